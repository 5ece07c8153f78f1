foo: bar
foo:: baz
