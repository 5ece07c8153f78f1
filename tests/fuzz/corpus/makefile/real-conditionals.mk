ifeq ($(origin DEBUG),undefined)
  DEBUG := 0
endif
ifneq (,$(filter 1 yes,$(DEBUG)))
  CFLAGS += -g -O0
else ifdef RELEASE
  CFLAGS += -O3
else
  CFLAGS += -O2
endif
define RULE_template
$(1)_OBJS := $$(addsuffix .o,$$(basename $$($(1)_SRCS)))
$(1): $$($(1)_OBJS)
	$$(CC) -o $$@ $$^
endef
PROGRAMS := foo bar
foo_SRCS := foo.c common.c
bar_SRCS := bar.c common.c
$(foreach prog,$(PROGRAMS),$(eval $(call RULE_template,$(prog))))
override undefine RELEASE
export PATH
unexport CFLAGS
