# The browser build's libraries: static archives that scripts/build-web-deps compiled with
# emscripten from Debian's source packages into PELMORA_WEB_PREFIX. The targets carry the names the
# desktop build's packages give them, so engine/ and game/ link the same way on both.
set(PELMORA_WEB_PREFIX "" CACHE PATH "Where scripts/build-web-deps installed the browser build's libraries")
if(NOT EXISTS "${PELMORA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in '${PELMORA_WEB_PREFIX}' (run scripts/build-web-deps, or make web)")
endif()
set(_web ${PELMORA_WEB_PREFIX})

function(pelmora_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(archive ${ARGN})
    if(TARGET ${archive})
      list(APPEND libs ${archive})
    else()
      list(APPEND libs ${_web}/lib/${archive})
    endif()
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
  target_include_directories(${name} SYSTEM INTERFACE ${_web}/include)
endfunction()

pelmora_web_library(SDL2::SDL2 libSDL2.a)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${_web}/include/SDL2)
pelmora_web_library(PkgConfig::SDL2_EXTRA libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libfreetype.a SDL2::SDL2)
pelmora_web_library(box2d::box2d libbox2d.a)
pelmora_web_library(pugixml::pugixml libpugixml.a)
pelmora_web_library(ZLIB::ZLIB libz.a)
pelmora_web_library(mbedcrypto_lib libmbedcrypto.a)
pelmora_web_library(rapidjson_headers)
# No threads on a page served from a plain static host (no SharedArrayBuffer): the save thread's
# write-at-once path is taken.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# By default emscripten turns every throw into an abort; the game's readers report bad files with
# exceptions, so they are on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
