$(info [$(MAKEFLAGS)] [$(MFLAGS)] [$(MAKECMDGOALS)] [$(A)] [$(origin A)] [$(-*-command-variables-*-)])
