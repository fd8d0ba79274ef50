# add_fuzz_target(<name> <fuzz source> <parser sources...>)
add_fuzz_target(fuzz_archive_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_archive_reader.cpp ${CMAKE_SOURCE_DIR}/src/archive/archive_format.cpp ${CMAKE_SOURCE_DIR}/src/archive/archive_decoder.cpp)
add_fuzz_target(fuzz_archive_decoder ${CMAKE_SOURCE_DIR}/fuzz/fuzz_archive_decoder.cpp ${CMAKE_SOURCE_DIR}/src/archive/archive_decoder.cpp)
