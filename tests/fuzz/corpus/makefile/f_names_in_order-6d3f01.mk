$(info two [$(MAKEFILE_LIST)])
$(error stop)
