.POSIX:
$(info $(CC) $(CFLAGS) $(FFLAGS) $(ARFLAGS))
$(error done)
