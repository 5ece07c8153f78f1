override export private A = 1
private override B := 2
export export C = 3
override override D = 4
$(info $(origin A) $(origin B) $(origin C) $(origin D) [$(A)$(B)$(C)$(D)])
$(info [$(shell echo $$A$$C)])
