define nl
a
b
endef
$(info [$(word 2,a b c)] [$(word 4,a b c)] [$(word 99999999999999999999,a b)])
$(info [$(wordlist 2,3,a  b   c d)] [$(wordlist 3,2,a b c)] [$(wordlist 2,9,a b c)])
$(info [$(words a b  c)] [$(words )] [$(words $(nl))])
$(info [$(firstword  x y z)] [$(lastword x y z )] [$(lastword )])
