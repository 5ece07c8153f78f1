t: p
	echo build
