$(file >>/dev/full,text)
