# The browser build's libraries: cross-built from Debian's sources by scripts/web-deps into
# SR_WEB_DEPS. OpenAL is Emscripten's own (over Web Audio); web requests go through the
# browser's fetch, and clips are decoded by stb_vorbis, so neither libcurl nor libsndfile.
set(SR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Cross-built libraries for the browser")
if(NOT EXISTS "${SR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${SR_WEB_DEPS}: run scripts/web-deps first")
endif()

function(sr_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${SR_WEB_DEPS}/lib/${file}")
endfunction()
sr_web_library(sr_web_sdl2 libSDL2.a)
sr_web_library(sr_web_sdl2_image libSDL2_image.a)
sr_web_library(sr_web_sdl2_ttf libSDL2_ttf.a)
sr_web_library(sr_web_freetype libfreetype.a)
sr_web_library(sr_web_box2d libbox2d.a)
sr_web_library(sr_web_zip libzip.a)
sr_web_library(sr_web_png libpng16.a)
sr_web_library(sr_web_z libz.a)
sr_web_library(sr_web_imgui libimgui.a)

add_library(sr_deps INTERFACE)
target_include_directories(sr_deps SYSTEM INTERFACE
  "${SR_WEB_DEPS}/include" "${SR_WEB_DEPS}/include/SDL2" "${SR_WEB_DEPS}/include/imgui")
target_link_libraries(sr_deps INTERFACE
  sr_web_imgui sr_web_sdl2_ttf sr_web_freetype sr_web_sdl2_image sr_web_sdl2
  sr_web_box2d sr_web_zip sr_web_png sr_web_z openal)
add_library(sr_web_json INTERFACE)
set(SR_JSON_TARGET sr_web_json)

# The engine and the game are linked whole (components register from static initialisers);
# CMake knows no whole-archive form for this platform, wasm-ld takes the usual one.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Routines are coroutines, whose symmetric transfer needs WebAssembly tail calls (every
# current browser has them).
add_compile_options(-mtail-call)
# What a component throws is caught and logged, as on the desktop (by default a throw would stop
# the page). WebAssembly's own exceptions (every current browser has them) cost nothing until
# one is thrown; Emscripten's JavaScript ones made a frame's work half as much again.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
