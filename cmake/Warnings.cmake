# Project warning set; applied to our own targets only.
function(shuriken_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
                                           -Wformat=2 -Wimplicit-fallthrough)
  if(SHURIKEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# shuriken_library(name SOURCES ... DEPS ...): a static library of ours rooted at the repository top.
function(shuriken_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  shuriken_warnings(${name})
endfunction()
