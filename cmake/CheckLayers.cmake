# Fails when a layer reaches above itself or out of the portable core:
# numerics/, the transcendental functions, includes nothing of the project but
# itself; model/ includes nothing of the layers above it; run/ and analysis/ nothing of the
# report file, the words or a front end; none of the three includes Qt, CLI11
# or an operating system's header, so they build for any target, WebAssembly
# included. report_file/ and messages/ stay below the front ends; output/, the
# CSV and JSON every front end writes alike, and figures/, what every front
# end's figures show, are portable too. No front end includes another's code:
# python/ and web/ include nothing of cli/, ui/ or app/, nor each other.
# Run as: cmake -DSOURCE_DIR=<project root> -P CheckLayers.cmake
set(front_ends "cli|ui|app|python|web")
set(not_portable "^Q[A-Za-z]*(/|$|\\.h)|^CLI/|^(unistd|fcntl|poll|dirent|pthread|dlfcn|termios|signal)\\.h$|^(sys|arpa|netinet)/")
set(forbidden_numerics "^(model|run|analysis|report_file|messages|output|figures|${front_ends})/|${not_portable}")
set(forbidden_model "^(run|analysis|report_file|messages|${front_ends})/|${not_portable}")
set(forbidden_run "^(analysis|report_file|messages|${front_ends})/|${not_portable}")
set(forbidden_analysis "^(report_file|messages|${front_ends})/|${not_portable}")
set(forbidden_report_file "^(analysis|messages|${front_ends})/|^Q[A-Za-z]*(/|$|\\.h)")
set(forbidden_messages "^(report_file|${front_ends})/|${not_portable}")
set(forbidden_output "^(report_file|figures|${front_ends})/|${not_portable}")
set(forbidden_figures "^(report_file|output|${front_ends})/|${not_portable}")
set(forbidden_python "^(report_file|cli|ui|app|web)/")
set(forbidden_web "^(report_file|cli|ui|app|python)/")

set(violations "")
foreach(layer IN ITEMS numerics model run analysis report_file messages output figures python web)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" included "${line}")
      if(included MATCHES "${forbidden_${layer}}")
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(APPEND violations "\n  ${shown} includes ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "A layer includes from above itself or outside the portable core:${violations}")
endif()
