t: p
	false
