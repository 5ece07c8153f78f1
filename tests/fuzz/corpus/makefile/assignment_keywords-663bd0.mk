include = 1
ifeq = 2
export = 3
x = a: b
y := c
z ::= d
$(info [$(include)] [$(ifeq)] [$(export)] [$(x)] [$(y)] [$(z)])
