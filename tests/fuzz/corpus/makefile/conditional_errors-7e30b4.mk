X = 1
endif
