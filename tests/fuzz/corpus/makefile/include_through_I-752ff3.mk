$(info sub [$(MAKEFILE_LIST)])
$(error in sub)
