# One line per fuzz target: name and the libraries its parser lives in.
