all: one two
one: ; @echo out one; echo err one >&2
two: ; @echo out two
