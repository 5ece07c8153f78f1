X = from extra
