X = a \# b
Y = a # b
Z = a\\# b
V = $(info in#side)
# a whole comment line \
  continued here
$(info [$(X)] [$(Y)] [$(Z)] [$(value V)])
