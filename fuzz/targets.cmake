# add_fuzz_target(<name> <fuzz source> <parser sources...>)
add_fuzz_target(fuzz_image_decode ${CMAKE_SOURCE_DIR}/fuzz/fuzz_image_decode.cpp ${CMAKE_SOURCE_DIR}/src/kit/image_decode.cpp)
target_link_libraries(fuzz_image_decode PRIVATE png)
add_fuzz_target(fuzz_settings_file ${CMAKE_SOURCE_DIR}/fuzz/fuzz_settings_file.cpp ${CMAKE_SOURCE_DIR}/src/resources/settings_image.cpp)
