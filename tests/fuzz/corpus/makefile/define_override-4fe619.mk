override define X
from file
endef
define Y
from file
endef
$(info [$(X)] [$(Y)] $(origin X) $(origin Y))
