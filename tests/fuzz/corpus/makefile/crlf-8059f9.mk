X = 1 \
    2
ifeq ($(X),1 2)
$(info [$(X)])
endif
define B
body
endef
$(info [$(B)])
