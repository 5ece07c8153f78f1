define nl


endef
$(file >out,first)
$(file >>out,second)
$(file >> out,third$(nl))
$(file >empty)
$(file >newline,)
$(info [$(file <out)] [$(file <missing)])
$(file >out2,x,y)
