# Every outside dependency of the project, in one place. All are Debian 12 packages
# (see tools/setup/debian-packages.txt), except the Fredoka font which set-up fetches from npm.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 REQUIRED CONFIG)                 # window, GL context, input, audio device
find_package(Freetype REQUIRED)                    # glyph rasterising
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
pkg_check_modules(TOMLPP REQUIRED IMPORTED_TARGET tomlplusplus)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)   # its CMake config is broken on Debian 12
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)     # headers only: entry points come through SDL

find_path(PCG_INCLUDE_DIR pcg_random.hpp REQUIRED)
add_library(plinvor_pcg INTERFACE)
target_include_directories(plinvor_pcg SYSTEM INTERFACE ${PCG_INCLUDE_DIR})

find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
add_library(plinvor_stb INTERFACE)
target_include_directories(plinvor_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(PLINVOR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(PLINVOR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The interface typeface, fetched by set-up (tools/setup/fetch-font.sh) into the build tree's
# font cache; the embedding step lives with the text renderer.
set(PLINVOR_FONT_DIR "${PROJECT_SOURCE_DIR}/third_party/fredoka" CACHE PATH "Fetched Fredoka font files")

# OpenSSL: the HTTP client tests run their own loopback HTTPS server with a per-run certificate.
if(PLINVOR_BUILD_TESTS)
  find_package(OpenSSL REQUIRED)
endif()
