# A small C project with automatic dependencies.
CC ?= cc
CFLAGS := -O2 -Wall
SRCS := $(wildcard src/*.c) main.c
OBJS := $(patsubst %.c,build/%.o,$(notdir $(SRCS)))
DEPS := $(OBJS:.o=.d)
vpath %.c src
.PHONY: all clean install
.DEFAULT_GOAL := all
all: app
app: $(OBJS) | build
	$(CC) $(LDFLAGS) -o $@ $^ $(LDLIBS)
build/%.o: %.c | build
	$(CC) $(CFLAGS) -MMD -MP -c -o $@ $<
build:
	mkdir -p $@
clean:
	$(RM) -r build app
install: app
	install -m 755 app $(DESTDIR)$(PREFIX)/bin/
-include $(DEPS)
