$(info two: $(X))
