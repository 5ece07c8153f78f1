list := a.c b.h  c.c
sp := $(subst ,, )
$(info [$(subst a,b,banana)] [$(subst ,X,abc)] [$(subst a,b,c,d)])
$(info [$(patsubst %.c,%.o,$(list))] [$(patsubst %.c,,a.c b.c)] [$(patsubst a,x,a ab a)])
$(info [$(patsubst \%.c,lit,%.c a.c)] [$(list:.c=.o)] [$(list:%.c=%)])
$(info [$(strip   a$(sp)$(sp)b  )] [$(findstring an,banana)] [$(findstring x,banana)])
$(info [$(filter %.c a,a b.c b)] [$(filter %,x)] [$(filter-out a a,a a b)] [$(filter-out %.h,$(list))])
$(info [$(sort b a b C)] [$(sort )] [$(sort c  b a c)])
