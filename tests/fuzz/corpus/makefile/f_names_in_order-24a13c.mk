$(error the default makefile was read)
