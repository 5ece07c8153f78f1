$(error read makefile)
