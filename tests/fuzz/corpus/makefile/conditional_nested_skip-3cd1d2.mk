ifeq (a,b)
ifeq ($(info expanded 1),)
$(info wrong 1)
else ifdef $(info expanded 2)
endif
define X
ifeq
endef
$(info wrong 2)
else
  ifeq (a,a)
  $(info nested yes)
  else
  $(info wrong 3)
  endif
endif
