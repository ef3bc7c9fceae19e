# Whether the Python module can be built here: Debian's Python 3 with numpy,
# and pybind11. Another python3 earlier on PATH may lack numpy, so Debian's
# interpreter is taken unless Python3_EXECUTABLE names one. Sets
# FEEDZONE_PYTHON_TOOLS_FOUND.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python 3 interpreter the module is built for and tested with")
endif()
find_package(Python3 QUIET COMPONENTS Interpreter Development.Module)
find_package(pybind11 2.10 CONFIG QUIET)
set(FEEDZONE_PYTHON_TOOLS_FOUND OFF)
if(Python3_FOUND AND pybind11_FOUND)
  execute_process(COMMAND ${Python3_EXECUTABLE} -c "import numpy"
                  RESULT_VARIABLE numpy_status OUTPUT_QUIET ERROR_QUIET)
  if(numpy_status EQUAL 0)
    set(FEEDZONE_PYTHON_TOOLS_FOUND ON)
  endif()
endif()
