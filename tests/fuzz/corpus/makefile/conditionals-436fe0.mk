empty :=
$(info [$(if  ,a,b)] [$(if x,a,b)] [$(if $(empty),a)] [$(if $(empty),a,b,c)])
$(info [$(or ,, x)] [$(or $(empty),)] [$(and a,,b)] [$(and a, b )])
$(info [$(if x,yes,$(error never expanded))] [$(or x,$(error never))] [$(and ,$(error never))])
