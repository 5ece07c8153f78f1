.POSIX:
A = 1
X = 1 \
    2
$(info [$(X)])
