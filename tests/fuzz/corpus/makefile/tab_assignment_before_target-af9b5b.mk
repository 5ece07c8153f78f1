	X = 1
$(info X=$(X))
$(error done)
