all: ; @echo '[$(MAKEFLAGS)] [$(MFLAGS)]'
