$(info one: $(X))
X = 2
