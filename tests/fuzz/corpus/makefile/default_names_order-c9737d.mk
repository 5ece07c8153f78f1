$(error read Makefile)
