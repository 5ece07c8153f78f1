include ~/common.mk
$(error done)
