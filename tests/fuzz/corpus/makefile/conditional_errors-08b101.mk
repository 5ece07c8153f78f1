
ifeq a b
endif
