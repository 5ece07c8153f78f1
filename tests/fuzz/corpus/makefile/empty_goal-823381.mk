all: ; @echo all
