foo:
	@echo old
	@echo more

foo: bar
	@echo new
$(error done)
