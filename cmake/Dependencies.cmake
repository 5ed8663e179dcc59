# Third-party libraries, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(box2d REQUIRED)
find_package(OpenAL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)  # screenshots at a fast compression level
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# OGG Vorbis headers are checked before libsndfile decodes them (engine/audio/VorbisHeaders.h).
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis ogg)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# Dear ImGui: Debian ships the core library; the SDL_Renderer backend is built from its sources.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIBRARY imgui REQUIRED)
# Debian's static imgui leaves its font rasteriser (stb_truetype, stb_rect_pack) to libstb.
find_library(STB_LIBRARY stb REQUIRED)
# Debian puts them among the package's documentation, which some systems leave out
# (dpkg path-exclude for /usr/share/doc): say so plainly instead of failing later.
find_path(IMGUI_BACKENDS_DIR imgui_impl_sdlrenderer.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends /usr/share/imgui/backends
        /usr/src/imgui/backends ${IMGUI_INCLUDE_DIR}/backends
  NO_DEFAULT_PATH)
if(NOT IMGUI_BACKENDS_DIR)
  message(FATAL_ERROR
    "The SDL2 backend sources of Dear ImGui (imgui_impl_sdlrenderer.cpp) were not found. "
    "They come with Debian's package libimgui-dev in /usr/share/doc/libimgui-dev/examples/backends; "
    "install it (apt-get install --reinstall libimgui-dev) on a system that keeps /usr/share/doc, "
    "or pass -DIMGUI_BACKENDS_DIR=<folder with the backend sources>.")
endif()
add_library(sr_imgui_backends STATIC
  ${IMGUI_BACKENDS_DIR}/imgui_impl_sdl.cpp ${IMGUI_BACKENDS_DIR}/imgui_impl_sdlrenderer.cpp)
target_include_directories(sr_imgui_backends SYSTEM PUBLIC ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends)
target_link_libraries(sr_imgui_backends PUBLIC SDL2::SDL2 ${IMGUI_LIBRARY} ${STB_LIBRARY})
set_target_properties(sr_imgui_backends PROPERTIES POSITION_INDEPENDENT_CODE ON)  # also in sr_runtime

add_library(sr_deps INTERFACE)
target_link_libraries(sr_deps INTERFACE
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
  box2d::box2d OpenAL::OpenAL CURL::libcurl
  PkgConfig::SNDFILE PkgConfig::VORBIS PkgConfig::LIBZIP Threads::Threads PNG::PNG sr_imgui_backends)
# nlohmann_json is linked only where JSON is parsed (engine .cpp files), never exposed in headers.
set(SR_JSON_TARGET nlohmann_json::nlohmann_json)
