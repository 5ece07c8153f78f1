X = 1
define BODY
text
