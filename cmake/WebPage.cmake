# The page: sunnyroad.js, sunnyroad.wasm, the packed assets (sunnyroad.data) and our own
# index.html, all in the build folder. The assets are a desktop build's (SR_WEB_ASSETS).
set(SR_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/release/assets" CACHE PATH "Built game assets to pack")
if(NOT EXISTS "${SR_WEB_ASSETS}/scenes")
  message(FATAL_ERROR "No built assets in ${SR_WEB_ASSETS}: build the desktop game first")
endif()
target_link_options(sunnyroad PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  # this emscripten's socket calls need these two kept alive by name
  "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  --preload-file "${SR_WEB_ASSETS}@/assets")
set_target_properties(sunnyroad PROPERTIES SUFFIX ".js")
set_property(TARGET sunnyroad APPEND PROPERTY LINK_DEPENDS "${SR_WEB_ASSETS}/scenes")
add_custom_command(TARGET sunnyroad POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html)
