all:
foo bar
