x := 1
y := $(subst a,b)
