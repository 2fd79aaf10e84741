# Project-wide compile settings, applied through one interface target that
# every library, test and tool links.
add_library(ondulix_settings INTERFACE)
target_compile_options(ondulix_settings INTERFACE -Wall -Wextra -Wpedantic)
if(ONDULIX_WERROR)
  target_compile_options(ondulix_settings INTERFACE -Werror)
endif()
if(ONDULIX_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_compile_options(ondulix_settings INTERFACE ${_san})
  target_link_options(ondulix_settings INTERFACE ${_san})
endif()
if(ONDULIX_FUZZ)
  # Coverage instrumentation for libFuzzer on every target, with the sanitizers;
  # the fuzz executables add -fsanitize=fuzzer (libFuzzer's main) themselves.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ONDULIX_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  target_compile_options(ondulix_settings INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(ondulix_settings INTERFACE -fsanitize=address,undefined)
endif()
