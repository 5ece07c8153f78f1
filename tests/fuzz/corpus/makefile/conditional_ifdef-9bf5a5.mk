EMPTY =
REF = $(EMPTY)
NAME = REF
ifdef EMPTY
$(info EMPTY defined)
endif
ifdef REF
$(info REF defined)
endif
ifdef $(NAME)
$(info $$(NAME) defined)
endif
ifndef UNSET
$(info UNSET undefined)
endif
ifndef REF
$(info wrong)
endif
