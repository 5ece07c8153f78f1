$(info $(X) [$(MAKEFILE_LIST)])
