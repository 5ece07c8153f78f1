t: gone
	echo build
