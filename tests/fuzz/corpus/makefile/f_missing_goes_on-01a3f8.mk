$(error stop)
