export GREETING := hello
hidden := secret
$(info [$(shell echo a; echo b)] [$(shell printf 'x\r\ny\n\n\n')] [$(shell printf z; exit 3)])
$(info [$(shell printf 'not run\n'; exit 127)] [$(shell )])
$(info [$(shell echo $$GREETING "$${hidden-unset}")])
