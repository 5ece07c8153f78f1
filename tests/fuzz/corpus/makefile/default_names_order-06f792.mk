$(error read QORmakefile)
