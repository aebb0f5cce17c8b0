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
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/volhost)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/volhost/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.svg" PATTERN "*.png")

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
            -DOUTPUT=${VOLHOST_MAN} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS volhost ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Manual page of volhost")
  add_custom_target(volhost_man ALL DEPENDS ${VOLHOST_MAN})
  install(FILES ${VOLHOST_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: no manual page (scripts/install-packages.sh installs it)")
endif()

# The Debian package: `cmake --build --preset default --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME volhost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "host application and VOLDA28 plug-in: month-end profit-and-loss carry-forward")
set(CPACK_PACKAGE_DESCRIPTION
    "volhost opens an accounting ledger (SQLite, or SQL Server through ODBC), runs the VOLDA28 \
plug-in that posts the month-end period profit-and-loss carry-forward voucher, and lists, \
prints, posts and reverses vouchers.")
set(CPACK_PACKAGE_CONTACT "VOLDA28 developers <volda28@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries that volhost and its modules link, found by dpkg-shlibdeps: Qt 6, SQLite,
# unixODBC, the C++ runtime.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# What is loaded at run time and so escapes dpkg-shlibdeps: the SQLite ODBC driver for
# ledgers reached through ODBC, and a font with Chinese characters for the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsqliteodbc, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_PACKAGE_INSTALL_DIRECTORY volhost)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
