X = 1
NAMES = one.mk two.mk
include $(NAMES)
$(info main: $(X))
include
