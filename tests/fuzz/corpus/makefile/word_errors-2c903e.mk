x := $(wordlist 0,2,a b)
