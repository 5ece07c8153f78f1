x := outer
$(info [$(foreach x,a b c,<$(x)>)] [$(x)] [$(foreach x,a b,)] [$(foreach x,,y)])
$(info [$(foreach x,a b,$(foreach y,1 2,$(x)$(y)))])
pair = ($(0):$(1),$(2))
$(info [$(call pair,a,b)] [$(call pair,a)] [$(call pair)] [$(call nosuch,a)])
reverse = $(if $(1),$(call reverse,$(wordlist 2,$(words $(1)),$(1))) $(firstword $(1)))
$(info [$(strip $(call reverse,a b c d))])
inner = [$(1)|$(2)]
outer = $(call inner,$(1))
$(info $(call outer,A,B))
quiet := $(call info,direct)$(call info)
