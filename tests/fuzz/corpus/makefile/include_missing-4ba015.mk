-include missing1.mk
sinclude missing2.mk missing3.mk
$(info before)
include missing4.mk
$(info after)
