foo:: bar
foo: baz
