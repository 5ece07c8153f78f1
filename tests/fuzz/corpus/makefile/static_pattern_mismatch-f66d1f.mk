OBJS = a.o b.c c.o
$(OBJS): %.o: %.c
$(error done)
