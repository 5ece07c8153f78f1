# Settings shared by every directory's makefile.
VERSION := 1.2.0
PREFIX ?= /usr/local
DESTDIR ?=
CFLAGS ?= -O2 -Wall
AR ?= ar
OBJDIR := obj
