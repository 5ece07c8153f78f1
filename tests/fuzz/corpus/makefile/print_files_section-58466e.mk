a:: x | z
	@echo first
a:: y
	@echo second
