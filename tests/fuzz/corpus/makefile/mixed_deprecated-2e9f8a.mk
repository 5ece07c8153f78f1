a %.o: x
$(error done)
