a.o: b.o: b.c
