# Makes the manual page of volhost from its own help: help2man reads `volhost --help` and
# `--version`; the help of each command follows in a section of its own.
#   cmake -DVOLHOST=<volhost> -DHELP2MAN=<help2man> -DOUTPUT=<volhost.1.gz> -P ManPage.cmake
execute_process(COMMAND "${VOLHOST}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "volhost --help failed: ${status}")
endif()
# The command names: the lines of the help's list of subcommands.
string(REGEX MATCH "Subcommands:\n(.*)" list "${help}")
string(REGEX MATCHALL "\n  [a-z]+ " names "\n${CMAKE_MATCH_1}")

get_filename_component(folder "${OUTPUT}" DIRECTORY)
set(include "${folder}/volhost.h2m")
set(text "[COMMANDS]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  execute_process(COMMAND "${VOLHOST}" help ${name} OUTPUT_VARIABLE command RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "volhost help ${name} failed: ${status}")
  endif()
  # roff: a backslash is written twice, a line may not begin with a dot or an apostrophe.
  string(REPLACE "\\" "\\\\" command "${command}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" command "${command}")
  string(APPEND text ".SS ${name}\n.nf\n${command}.fi\n")
endforeach()
file(WRITE "${include}" "${text}")

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(
  COMMAND "${HELP2MAN}" --no-info --section=1 --locale=C.UTF-8 --include=${include}
          "--name=host application of the VOLDA28 period profit-and-loss carry-forward"
          --output=${page} "${VOLHOST}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed: ${status}")
endif()
# Debian keeps manual pages compressed; -n leaves out the time, so builds give the same bytes.
execute_process(COMMAND gzip -n -9 -f "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed: ${status}")
endif()
