ifeq (a,a) extra
$(info read)
else junk
endif trailing # comment
ifneq "a" "b" more
$(info read too)
endif
