SUBDIRS = lib app doc
MAKEFLAGS += --no-print-directory -r
.PHONY: all $(SUBDIRS)
all: $(SUBDIRS)
$(SUBDIRS):
	+$(MAKE) -C $@ $(MAKECMDGOALS)
app: lib
VERSION := $(shell cat VERSION 2>/dev/null || echo 0.0)
$(warning building $(VERSION) in $(CURDIR))
list := $(sort $(strip $(subst :, ,$(PATH))))
n := $(words $(list)) $(firstword $(list)) $(lastword $(list)) $(word 2,$(list))
$(if $(n),$(info n=$(n)),$(error none))
x = $(let a b,1 2 3,$(a)-$(b))$(intcmp 1,2,lt,eq,gt)
y := $(value x) $(flavor x) $(origin x) $(abspath ../a/./b) $(realpath .)
