define chain
ifeq ($(1),a)
$$(info $(1): first)
else ifeq ($(1),b)
$$(info $(1): second)
else ifdef $(1)
$$(info $(1): third)
else ifneq ($(1),b)
$$(info $(1): fourth)
else
$$(info $(1): last)
endif
endef
c = set
$(eval $(call chain,a))
$(eval $(call chain,b))
$(eval $(call chain,c))
$(eval $(call chain,d))
