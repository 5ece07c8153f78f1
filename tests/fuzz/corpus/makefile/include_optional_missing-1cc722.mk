-include nothere.mk
$(error done)
