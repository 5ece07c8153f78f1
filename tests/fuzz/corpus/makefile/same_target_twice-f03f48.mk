x y x: ; @echo
$(error done)
