# Every environment variable that volhost, its libraries or the plug-in read is named in the
# ENVIRONMENT section of the manual page (cmake/volhost.h2m): the names given to getenv and
# Qt's environment functions, and every VOLHOST_ name in the sources.
#   cmake -DSOURCE_DIR=<repository> -P EnvironmentTest.cmake
file(READ "${SOURCE_DIR}/cmake/volhost.h2m" page)
string(FIND "${page}" "[ENVIRONMENT]" start)
if(start EQUAL -1)
  message(FATAL_ERROR "cmake/volhost.h2m has no [ENVIRONMENT] section")
endif()
string(SUBSTRING "${page}" ${start} -1 environment)
string(REGEX REPLACE "\n\\[[A-Z ]+\\].*" "" environment "${environment}")
# roff writes a name's underscores as they are, its hyphens as \-.
string(REPLACE "\\-" "-" environment "${environment}")

set(names "")
foreach(folder app host runtime ledger sql plugin generation wizard data)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    string(REGEX MATCHALL
           "(getenv|qgetenv|qEnvironmentVariable[A-Za-z]*)\\(\"[A-Za-z_][A-Za-z0-9_]*\""
           calls "${text}")
    string(REGEX MATCHALL "\"VOLHOST_[A-Z0-9_]+\"" constants "${text}")
    foreach(match IN LISTS calls constants)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\"$" "\\1" name "${match}")
      list(APPEND names "${name}")
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
if(NOT names)
  message(FATAL_ERROR "no environment variable found in the sources: is the search wrong?")
endif()

set(missing "")
foreach(name IN LISTS names)
  string(REGEX MATCH "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)" found "${environment}")
  if(NOT found)
    list(APPEND missing "${name}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "read by volhost but missing in the ENVIRONMENT of cmake/volhost.h2m: "
                      "${missing}")
endif()
list(JOIN names ", " names)
message("documented: ${names}")
