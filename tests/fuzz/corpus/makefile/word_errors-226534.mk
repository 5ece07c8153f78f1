ok := 1

x := $(word x,a b)
