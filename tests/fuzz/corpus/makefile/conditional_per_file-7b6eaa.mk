ifeq (a,a)
include inc.mk
endif
