# Installing volhost as a program (GNUInstallDirs): volhost in bin/, its libraries, the
# plug-in with its message catalogue and the exact-sum module in lib/<multiarch>/volhost/,
# the manual page, the docs. The installed volhost finds them through its run path, relative
# to itself, without VOLHOST_PLUGIN_PATH. CPack makes the Debian package of it.
include(GNUInstallDirs)

set(VOLHOST_LIBDIR ${CMAKE_INSTALL_LIBDIR}/volhost)
file(RELATIVE_PATH VOLHOST_LIBDIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/volhost)
set_target_properties(volhost PROPERTIES INSTALL_RPATH "$ORIGIN/${VOLHOST_LIBDIR_FROM_BIN}")
foreach(library volhostapi volsql volruntime volsum VOLDA28)
  set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
endforeach()

install(TARGETS volhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS volhostapi volsql volruntime volsum VOLDA28
        LIBRARY DESTINATION ${VOLHOST_LIBDIR})
install(FILES plugin/VOLDA28.messages DESTINATION ${VOLHOST_LIBDIR})
# The docs a user of the installed program reads: a README of the package, the ledger's rules,
# a run's outcome, the ledger on a server. README.md and the other docs speak of the
# repository (scripts, builds, tests), which the package does not ship.
set(VOLHOST_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/volhost)
install(FILES cmake/debian/README.Debian DESTINATION ${VOLHOST_DOCDIR})
install(FILES docs/ledger.md docs/run-outcome.md docs/server.md docs/sql-server.md
        DESTINATION ${VOLHOST_DOCDIR}/docs)

# The manual page, from the help of the volhost just built.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(VOLHOST_MAN ${CMAKE_BINARY_DIR}/man/volhost.1.gz)
  add_custom_command(
    OUTPUT ${VOLHOST_MAN}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    # A sanitizer build's volhost must not report leaks into the page; the help has Chinese.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8
            ${CMAKE_COMMAND} -DVOLHOST=$<TARGET_FILE:volhost> -DHELP2MAN=${HELP2MAN}
            -DEXTRA=${CMAKE_SOURCE_DIR}/cmake/volhost.h2m -DOUTPUT=${VOLHOST_MAN}
            -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS volhost ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake ${CMAKE_SOURCE_DIR}/cmake/volhost.h2m
    COMMENT "Manual page of volhost")
  add_custom_target(volhost_man ALL DEPENDS ${VOLHOST_MAN})
  install(FILES ${VOLHOST_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: no manual page (scripts/install-packages.sh installs it)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)
