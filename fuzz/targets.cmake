# add_fuzz_target(<name> <fuzz source> <parser sources...>)
add_fuzz_target(fuzz_wav_decode ${CMAKE_SOURCE_DIR}/fuzz/fuzz_wav_decode.cpp ${CMAKE_SOURCE_DIR}/src/kit/wav_decode.cpp)
