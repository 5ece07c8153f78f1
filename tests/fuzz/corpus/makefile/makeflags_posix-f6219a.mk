.POSIX:
all: ; @echo '$(value MAKEFLAGS)'
