# Every outside library comes from Debian packages (see scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_EXTRA REQUIRED IMPORTED_TARGET SDL2_image SDL2_ttf SDL2_mixer)
find_package(box2d REQUIRED)
find_package(RapidJSON REQUIRED)
find_package(pugixml REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)

find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
find_path(MBEDTLS_INCLUDE_DIR mbedtls/aes.h REQUIRED)
add_library(mbedcrypto_lib INTERFACE)
target_link_libraries(mbedcrypto_lib INTERFACE ${MBEDCRYPTO_LIBRARY})
target_include_directories(mbedcrypto_lib INTERFACE ${MBEDTLS_INCLUDE_DIR})

find_path(STB_INCLUDE_DIR stb_rect_pack.h PATH_SUFFIXES stb REQUIRED)
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers INTERFACE ${STB_INCLUDE_DIR})

if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_include_directories(SDL2::SDL2 INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(SDL2::SDL2 INTERFACE ${SDL2_LIBRARIES})
endif()

add_library(rapidjson_headers INTERFACE)
target_include_directories(rapidjson_headers INTERFACE ${RAPIDJSON_INCLUDE_DIRS})

# The Java VM, only for the JNI library and the Java host's test (scripts/install-deps --java).
# Debian's JDK by its own JAVA_HOME: other VMs may sit in /usr/lib/jvm and are not picked by chance.
set(PELMORA_JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64 CACHE PATH "JDK whose VM the JNI library is built for")
set(PELMORA_JNI_FOUND OFF)
# Sanitized builds leave it out: their runtimes would have to be preloaded into the VM.
if(EXISTS ${PELMORA_JAVA_HOME}/include/jni.h AND NOT (PELMORA_SANITIZE OR PELMORA_TSAN OR PELMORA_FUZZ))
  set(JAVA_HOME ${PELMORA_JAVA_HOME})
  find_package(JNI COMPONENTS JVM)
  find_program(PELMORA_JAVAC javac HINTS ${PELMORA_JAVA_HOME}/bin NO_DEFAULT_PATH)
  find_program(PELMORA_JAVA java HINTS ${PELMORA_JAVA_HOME}/bin NO_DEFAULT_PATH)
  find_program(PELMORA_JAVAP javap HINTS ${PELMORA_JAVA_HOME}/bin NO_DEFAULT_PATH)
  if(JNI_FOUND AND PELMORA_JAVAC AND PELMORA_JAVA AND PELMORA_JAVAP)
    set(PELMORA_JNI_FOUND ON)
    add_library(jni_headers INTERFACE)
    target_include_directories(jni_headers SYSTEM INTERFACE ${JNI_INCLUDE_DIRS})
  endif()
endif()
if(NOT PELMORA_JNI_FOUND)
  message(STATUS "No JDK at ${PELMORA_JAVA_HOME}: libpelmora.so and the Java host test are not built "
                 "(scripts/install-deps --java)")
endif()
