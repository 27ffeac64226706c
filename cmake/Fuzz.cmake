# STATION_FUZZ builds the fuzz targets under fuzz/ (scripts/fuzz). It needs clang:
# every object gets coverage for libFuzzer and the address and undefined-behaviour
# sanitizers, which stop at the first fault.
option(STATION_FUZZ "Build the fuzz targets (clang, libFuzzer, sanitizers)" OFF)
if(STATION_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "STATION_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# STATION_SANITIZE builds with the address and undefined-behaviour sanitizers alone
# (gcc or clang), for the replay of the fuzz corpora (scripts/sanitize).
option(STATION_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(STATION_SANITIZE AND NOT STATION_FUZZ)
  # gcc leaves float-to-integer overflow out of "undefined"; clang has it in.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
