# One line per fuzz target: name and the libraries its parser lives in.
brontal_fuzz_target(table_text LIBS core)
brontal_fuzz_target(key_value LIBS appearance core)
brontal_fuzz_target(language_file LIBS appearance core)
brontal_fuzz_target(decompress LIBS core)
brontal_fuzz_target(results_file LIBS bench core)
brontal_fuzz_target(media_open LIBS platform_media)
brontal_fuzz_target(peer_message LIBS network)
