unexport A = 1
$(info [$(A)] $(origin A) $(origin =) $(origin 1))
