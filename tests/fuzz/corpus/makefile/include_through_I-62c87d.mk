include sub.mk
