all:
foo: ; @echo old
foo: ; @echo new
$(error done)
