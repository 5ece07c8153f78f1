X = 1
$(info [$(X)] [$(origin ﻿X)])
