# Makes the manual page of volhost from its own help: help2man reads `volhost --help` and
# `--version`; then come the commands that `volhost help` lists, each with its help, their exit
# statuses, and the sections of EXTRA (the environment).
#   cmake -DVOLHOST=<volhost> -DHELP2MAN=<help2man> -DEXTRA=<volhost.h2m>
#         -DOUTPUT=<volhost.1.gz> -P ManPage.cmake
# A command's exit statuses are the paragraph of its help that begins "Exit status"; a command
# whose help has none, or only the one it inherits from volhost's own help, ends with those.
# So a new command, and its own statuses, reach the page without a change here.

function(volhost_output out)
  execute_process(COMMAND "${VOLHOST}" ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " arguments)
    message(FATAL_ERROR "volhost ${arguments} failed: ${status}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text that roff shows as it stands: a backslash is written twice, a line may not begin with
# a dot or an apostrophe.
function(roff_verbatim text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The paragraphs of TEXT (split at its blank lines) as variables PREFIX_0 … and PREFIX_COUNT.
# No CMake list: the help holds semicolons and brackets.
function(paragraphs text prefix)
  set(count 0)
  string(REGEX REPLACE "\n+$" "" rest "${text}")
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n\n" at)
    if(at EQUAL -1)
      set(paragraph "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${at} paragraph)
      string(SUBSTRING "${rest}" ${at} -1 rest)
      string(REGEX REPLACE "^\n+" "" rest "${rest}")
    endif()
    set(${prefix}_${count} "${paragraph}" PARENT_SCOPE)
    math(EXPR count "${count} + 1")
  endwhile()
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

function(starts_with_exit_status paragraph out)
  string(FIND "${paragraph}" "Exit status" at)
  if(at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# volhost's own help: the list of commands, then its footer, which every command inherits
# unless it has a footer of its own. The footer's exit statuses are the common ones.
volhost_output(help help)
paragraphs("${help}" root)
set(names "")
set(common "")
set(in_footer FALSE)
math(EXPR root_last "${root_COUNT} - 1")
foreach(i RANGE ${root_last})
  set(paragraph "${root_${i}}")
  if(in_footer)
    set(footer_${i} TRUE)
    starts_with_exit_status("${paragraph}" exit)
    if(exit)
      set(common "${paragraph}")
    endif()
  elseif(paragraph MATCHES "^Subcommands:\n")
    # A command's line: two spaces, its name, then its description on that line or the next.
    string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" lines "${paragraph}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" name)
      list(APPEND names "${name}")
    endforeach()
    set(in_footer TRUE)
  endif()
endforeach()
if(NOT names)
  message(FATAL_ERROR "'volhost help' lists no commands")
endif()
if(common STREQUAL "")
  message(FATAL_ERROR "'volhost help' gives no exit statuses")
endif()

set(commands "[COMMANDS]\n")
set(own "")
set(inherited "")
foreach(name IN LISTS names)
  volhost_output(text help ${name})
  paragraphs("${text}" part)
  set(kept "")
  set(statuses "")
  math(EXPR last "${part_COUNT} - 1")
  foreach(i RANGE ${last})
    set(paragraph "${part_${i}}")
    set(from_root FALSE)
    foreach(j RANGE ${root_last})
      if(footer_${j} AND paragraph STREQUAL "${root_${j}}")
        set(from_root TRUE)
      endif()
    endforeach()
    starts_with_exit_status("${paragraph}" exit)
    if(from_root)
      # volhost's footer, repeated in every command's help: said once, above and below.
    elseif(exit)
      string(APPEND statuses "${paragraph}\n")
    else()
      string(APPEND kept "${paragraph}\n\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n+$" "\n" kept "${kept}")
  roff_verbatim("${kept}" kept)
  string(APPEND commands ".SS ${name}\n.nf\n${kept}.fi\n")
  if(statuses STREQUAL "")
    list(APPEND inherited "\\fB\\%${name}\\fR")
  else()
    roff_verbatim("${statuses}" statuses)
    string(APPEND own ".SS ${name}\n.nf\n${statuses}.fi\n")
  endif()
endforeach()

roff_verbatim("${common}\n" common)
set(exit "[EXIT STATUS]\n.nf\n${common}.fi\n")
if(inherited)
  list(JOIN inherited ", " inherited)
  string(APPEND exit ".PP\nThese are the statuses of ${inherited}.")
  if(NOT own STREQUAL "")
    string(APPEND exit " Those of the other commands follow.")
  endif()
  string(APPEND exit "\n")
endif()
string(APPEND exit "${own}")

get_filename_component(folder "${OUTPUT}" DIRECTORY)
set(include "${folder}/commands.h2m")
file(WRITE "${include}" "${commands}${exit}")

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(
  COMMAND "${HELP2MAN}" --no-info --section=1 --locale=C.UTF-8 --include=${include}
          --include=${EXTRA}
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
