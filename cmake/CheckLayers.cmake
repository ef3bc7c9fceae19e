# Fails when a layer reaches above itself: model/ includes nothing of run/,
# analysis/, messages/ or a front end; run/ nothing of analysis/, messages/ or a
# front end; analysis/ nothing of messages/ or a front end; none includes Qt.
# Run as: cmake -DSOURCE_DIR=<project root> -P CheckLayers.cmake
set(forbidden_model "^(run|analysis|messages|cli|ui|app)/|^Q[A-Za-z]*(/|$|\\.h)")
set(forbidden_run "^(analysis|messages|cli|ui|app)/|^Q[A-Za-z]*(/|$|\\.h)")
set(forbidden_analysis "^(messages|cli|ui|app)/|^Q[A-Za-z]*(/|$|\\.h)")

set(violations "")
foreach(layer IN ITEMS model run analysis)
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
  message(FATAL_ERROR "A layer includes from above itself:${violations}")
endif()
