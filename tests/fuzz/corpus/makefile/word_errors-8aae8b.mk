x := $(wordlist 1,two,a b)
