all: ; @echo all
1: ; @echo one
.: ; @echo dot
