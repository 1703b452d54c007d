# One line per fuzz target: name and the libraries its parser lives in.
brontal_fuzz_target(media_open LIBS platform_media)
