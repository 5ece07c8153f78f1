$(info makefile: $(A) $(B))
