# Platform libraries, all from Debian packages (see README). Only src/kit links them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(GAME_DEPS REQUIRED IMPORTED_TARGET
  sdl2 libpng zlib ogg vorbis vorbisfile freetype2 fontconfig
  libavformat libavcodec libavutil libswscale libswresample)
add_library(game_platform_deps INTERFACE)
target_link_libraries(game_platform_deps INTERFACE PkgConfig::GAME_DEPS Threads::Threads)
