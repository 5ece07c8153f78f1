foo: define X
