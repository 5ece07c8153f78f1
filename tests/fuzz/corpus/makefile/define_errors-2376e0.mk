define A = extra
body
endef extra
$(info [$(A)])
