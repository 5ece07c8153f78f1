: foo
	echo dropped
$(empty): bar
	echo dropped too
$(empty)
$(error done)
