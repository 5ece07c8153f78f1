t: p
