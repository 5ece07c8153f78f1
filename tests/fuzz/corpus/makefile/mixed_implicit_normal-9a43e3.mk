%.o b: x
	echo
