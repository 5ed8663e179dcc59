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
# Debian's static imgui leaves its font rasteriser (stb_truetype, stb_rect_pack) to libstb;
# the content tools read and write pictures with stb too. Debian keeps its headers in stb/.
find_library(STB_LIBRARY stb REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
# The backend sources: Debian puts them among the package's documentation, which some systems
# leave out (dpkg path-exclude for /usr/share/doc); other systems and newer releases name
# them imgui_impl_sdlrenderer2.cpp. Found by search; -DIMGUI_BACKENDS_DIR=<folder> names one.
find_path(IMGUI_BACKENDS_DIR NAMES imgui_impl_sdlrenderer.cpp imgui_impl_sdlrenderer2.cpp
  HINTS ${IMGUI_INCLUDE_DIR}/backends ${IMGUI_INCLUDE_DIR}/../backends
  PATHS /usr/share/doc/libimgui-dev/examples/backends /usr/share/imgui/backends /usr/src/imgui/backends
  PATH_SUFFIXES imgui/backends share/imgui/backends)
if(NOT IMGUI_BACKENDS_DIR)
  message(FATAL_ERROR
    "The SDL_Renderer backend source of Dear ImGui (imgui_impl_sdlrenderer.cpp or "
    "imgui_impl_sdlrenderer2.cpp) was not found. "
    "It comes with Debian's package libimgui-dev in /usr/share/doc/libimgui-dev/examples/backends; "
    "install it (apt-get install --reinstall libimgui-dev) on a system that keeps /usr/share/doc, "
    "or pass -DIMGUI_BACKENDS_DIR=<folder with the backend sources>.")
endif()
if(EXISTS ${IMGUI_BACKENDS_DIR}/imgui_impl_sdlrenderer2.cpp)
  add_library(sr_imgui_backends STATIC ${IMGUI_BACKENDS_DIR}/imgui_impl_sdlrenderer2.cpp)
  target_compile_definitions(sr_imgui_backends PUBLIC SR_IMGUI_SDLRENDERER2)
else()
  add_library(sr_imgui_backends STATIC ${IMGUI_BACKENDS_DIR}/imgui_impl_sdlrenderer.cpp)
endif()
target_include_directories(sr_imgui_backends SYSTEM PUBLIC ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends ${IMGUI_BACKENDS_DIR})
target_link_libraries(sr_imgui_backends PUBLIC SDL2::SDL2 ${IMGUI_LIBRARY} ${STB_LIBRARY})
set_target_properties(sr_imgui_backends PROPERTIES POSITION_INDEPENDENT_CODE ON)  # also in sr_runtime

add_library(sr_deps INTERFACE)
target_link_libraries(sr_deps INTERFACE
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
  box2d::box2d OpenAL::OpenAL CURL::libcurl
  PkgConfig::SNDFILE PkgConfig::VORBIS PkgConfig::LIBZIP Threads::Threads PNG::PNG sr_imgui_backends)
# nlohmann_json is linked only where JSON is parsed (engine .cpp files), never exposed in headers.
set(SR_JSON_TARGET nlohmann_json::nlohmann_json)
