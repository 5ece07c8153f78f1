define make_rule
$(1)_name := $(1)
$(1): ; @echo building $$@ from $$($(1)_name)
endef
$(foreach t,first second,$(eval $(call make_rule,$(t))))
$(info [$(first_name)] [$(second_name)])
