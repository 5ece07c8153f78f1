define $(EMPTY)
endef
