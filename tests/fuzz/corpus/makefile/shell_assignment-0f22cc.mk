CMD = printf 'a\nb\n\n'
X != $(CMD)
$(info [$(X)] $(flavor X))
