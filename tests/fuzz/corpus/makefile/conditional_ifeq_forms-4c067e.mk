a = x
sp = x 
ifeq ($(a), x)
$(info 1 yes)
endif
ifeq ( x,x)
$(info 2 wrong)
endif
ifeq (x,x )
$(info 3 wrong)
endif
ifeq "x" 'x'
$(info 4 yes)
endif
ifneq '$(sp)' "x"
$(info 5 yes)
endif
ifeq ($(a),$(sp))
$(info 6 wrong)
endif
ifeq (f(a,b),f(a,b))
$(info 7 yes)
endif
ifeq (,$(undefined))
$(info 8 yes)
endif
ifneq ($(a),x)
$(info 9 wrong)
else
$(info 9 else)
endif
