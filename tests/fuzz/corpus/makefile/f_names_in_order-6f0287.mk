$(info one [$(MAKEFILE_LIST)])
