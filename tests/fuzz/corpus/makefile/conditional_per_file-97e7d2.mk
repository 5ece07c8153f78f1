include inc.mk
endif
