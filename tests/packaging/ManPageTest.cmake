# cmake/ManPage.cmake on a stand-in volhost whose help has what real commands may have: a
# command that inherits volhost's footer, one with exit statuses of its own, a long name, and
# help text with semicolons and brackets. The page must give each command's help without the
# footer it repeats, the common exit statuses for the first, the command's own for the second.
#   cmake -DSOURCE_DIR=<repository> -DWORK=<folder> -P ManPageTest.cmake
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message("help2man is missing: skipped")
  return()  # the test is skipped (its SKIP_REGULAR_EXPRESSION)
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/bin")
set(volhost "${WORK}/bin/volhost")
file(WRITE "${volhost}" [=[#!/bin/sh
footer='Run '\''volhost help COMMAND'\'' for the options of a command.

Exit status: 0 done, 1 an error,
2 the command line cannot be run.'
case "$*" in
--version) echo "volhost 9.8.7" ;;
--help | help)
  printf '%s\n' "volhost: a stand-in" "Usage: volhost [OPTIONS] [SUBCOMMAND]" "" \
    "Options:" "  -h,--help                   Print this help message and exit" "" \
    "Subcommands:" "  alpha                       The first; it [may] take a list; or not" \
    "  an-overly-long-command-name-here" "                              The second" \
    "  beta                        The third" "" "$footer" ;;
"help alpha")
  printf '%s\n' "The first" "Usage: volhost alpha [OPTIONS] [item...]" "" \
    "Options:" "  --flag                      A flag; [with] brackets" "" "$footer" ;;
"help an-overly-long-command-name-here")
  printf '%s\n' "The second" "Usage: volhost an-overly-long-command-name-here" "" "$footer" ;;
"help beta")
  printf '%s\n' "The third" "Usage: volhost beta [OPTIONS]" "" \
    "Exit status:" "  0  done, or done already" "  5  beta's own status" "" \
    "A note after the statuses." ;;
*) exit 2 ;;
esac
]=])
file(CHMOD "${volhost}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DVOLHOST=${volhost} -DHELP2MAN=${HELP2MAN}
          -DEXTRA=${SOURCE_DIR}/cmake/volhost.h2m -DOUTPUT=${WORK}/volhost.1.gz
          -P ${SOURCE_DIR}/cmake/ManPage.cmake
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ManPage.cmake failed: ${status}")
endif()
execute_process(COMMAND gzip -dc ${WORK}/volhost.1.gz OUTPUT_VARIABLE page
                COMMAND_ERROR_IS_FATAL ANY)

# The text of the page from the line `from` to the next section heading.
function(section from out)
  string(FIND "${page}" "${from}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "the page has no ${from}:\n${page}")
  endif()
  string(SUBSTRING "${page}" ${start} -1 rest)
  string(LENGTH "${from}\n" skip)
  string(SUBSTRING "${rest}" ${skip} -1 rest)
  string(FIND "${rest}" "\n.SH " end)
  string(SUBSTRING "${rest}" 0 ${end} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "expected \"${what}\" in:\n${text}")
  endif()
endfunction()

function(expect_not text what)
  string(FIND "${text}" "${what}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "did not expect \"${what}\" in:\n${text}")
  endif()
endfunction()

section(".SH COMMANDS" commands)
foreach(name alpha an-overly-long-command-name-here beta)
  expect("${commands}" ".SS ${name}\n")
endforeach()
expect("${commands}" "A flag; [with] brackets")
expect("${commands}" "A note after the statuses.")
expect_not("${commands}" "Exit status")
expect_not("${commands}" "for the options of a command")

section(".SH \"EXIT STATUS\"" statuses)
expect("${statuses}" "Exit status: 0 done, 1 an error,\n2 the command line cannot be run.")
expect("${statuses}"
       "These are the statuses of \\fB\\%alpha\\fR, \\fB\\%an-overly-long-command-name-here\\fR.")
expect("${statuses}" ".SS beta\n.nf\nExit status:\n  0  done, or done already\n  5  beta's own status\n.fi")
expect_not("${statuses}" "A note after the statuses.")

section(".SH ENVIRONMENT" environment)
expect("${environment}" "VOLHOST_PLUGIN_PATH")
