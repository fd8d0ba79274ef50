# add_fuzz_target(<name> <fuzz source> <parser sources...>)
add_fuzz_target(fuzz_text_lines ${CMAKE_SOURCE_DIR}/fuzz/fuzz_text_lines.cpp ${CMAKE_SOURCE_DIR}/src/kit/kit_text.cpp)
add_fuzz_target(fuzz_text_pieces ${CMAKE_SOURCE_DIR}/fuzz/fuzz_text_pieces.cpp ${CMAKE_SOURCE_DIR}/src/core/text_layout.cpp ${CMAKE_SOURCE_DIR}/src/kit/kit_text.cpp)
