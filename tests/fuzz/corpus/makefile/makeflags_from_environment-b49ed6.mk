all: ; echo $(FOO)
