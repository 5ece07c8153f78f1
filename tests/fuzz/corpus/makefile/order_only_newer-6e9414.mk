t: | o
	echo build
