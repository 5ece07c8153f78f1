ifeq (a,a)
X = 1
