$(file >no/such/dir,text)
