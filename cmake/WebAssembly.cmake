# The WebAssembly build (preset web): emscripten's toolchain finds nothing of the
# machine's own libraries, so the header-only ones the core uses (Boost.Math and
# Boost.Random, Random123, nlohmann's JSON, fmt and fast_float) are reached through links in the build
# tree, without the rest of /usr/include, whose C library is not emscripten's.
set(host_headers ${CMAKE_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(library IN ITEMS boost Random123 nlohmann fmt fast_float)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/install-dependencies.sh")
  endif()
  file(CREATE_LINK /usr/include/${library} ${host_headers}/${library} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${host_headers})

add_library(Boost::headers INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# The model reports its faults as C++ exceptions, which the page catches.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
