A = 1
B = 2
undefine A
undefine $(if x,B)
undefine C
override undefine D
$(info $(origin A) $(origin B) $(origin C) $(origin D))
