A = 1
B = 2
export A UNDEFINED
unexport B
$(info [$(shell echo $$A-$$B-$${UNDEFINED+set})] $(origin UNDEFINED))
export
C = 3
$(info [$(shell echo $$C)])
unexport
D = 4
$(info [$(shell echo $$C$$D)])
