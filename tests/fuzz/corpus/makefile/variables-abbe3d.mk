rec = $(simple) here
simple := now
override ovr := 1
$(info [$(origin rec)] [$(origin nosuch)] [$(origin .SHELLFLAGS)] [$(origin HOME)] [$(origin cmd)] [$(origin ovr)])
$(info [$(flavor rec)] [$(flavor simple)] [$(flavor nosuch)])
$(info [$(value rec)] [$(value nosuch)] [$(origin rec )])
$(info [$(foreach v,x,$(origin v) $(flavor v))])
