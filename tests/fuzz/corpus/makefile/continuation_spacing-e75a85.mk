X = 1 \
    2
Y = a\
b
Z = a	  \
	\
  b
W = a \\\
  b
$(info [$(X)] [$(Y)] [$(Z)] [$(W)])
