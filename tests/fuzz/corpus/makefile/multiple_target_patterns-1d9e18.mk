a.o: %.o %.x: %.c
