y := $(addprefix a,b
