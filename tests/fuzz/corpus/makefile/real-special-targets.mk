.SUFFIXES:
.SUFFIXES: .c .o .h
.SECONDEXPANSION:
.ONESHELL:
.DELETE_ON_ERROR:
.NOTPARALLEL:
.SECONDARY: gen.c
.INTERMEDIATE: tmp.o
.PRECIOUS: %.o
.EXPORT_ALL_VARIABLES:
.RECIPEPREFIX = >
out/%.txt: $$(wildcard in/$$*.txt) ; cat $< > $@
lib.a: lib.a(one.o two.o)
a b &: c
>@touch a b
x:: y
>echo first
x:: z
>echo second
%.o: %.c ; $(COMPILE.c) $(OUTPUT_OPTION) $<
target: private VAR = 1
%.x: export P := $(VAR)
.c.o:
>$(CC) -c $<
$(file >out.txt,hello)$(info $(file <out.txt))
include dir.d/inc.mk
