x := 1
$(file out,text)
