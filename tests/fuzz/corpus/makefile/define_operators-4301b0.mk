V = early
define SIMPLE :=
$(V)
endef
define RECURSIVE =
$(V)
endef
define APPENDED
one
endef
define APPENDED +=
two
endef
define KEPT ?=
new
endef
define KEPT ?=
newer
endef
V = late
$(info [$(SIMPLE)] [$(RECURSIVE)] [$(APPENDED)] [$(KEPT)])
