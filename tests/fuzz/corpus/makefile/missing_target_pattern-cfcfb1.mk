all: a.o
a.o: : %.c
