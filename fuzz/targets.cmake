# add_fuzz_target(<name> <fuzz source> <parser sources...>)
