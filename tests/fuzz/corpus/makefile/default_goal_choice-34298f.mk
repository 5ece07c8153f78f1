.PHONY: all
.c.o:
	cc
%.o: %.c
	cc
all: x
$(info goal=$(.DEFAULT_GOAL))
$(error done)
