define OUTER
first
  define INNER
  body
  endef
last \
  joined
endef # the end
$(info [$(OUTER)])
define EMPTY
endef
$(info [$(EMPTY)])
