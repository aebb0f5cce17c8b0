# The Debian package volhost, made by CPack from the install rules (cmake/Install.cmake):
#   cmake --preset package && cmake --build --preset package
# gives build/package/volhost_<version>-<revision>_<arch>.deb and, beside it, the debug symbols
# as volhost-dbgsym_<version>-<revision>_<arch>.ddeb. scripts/package.sh makes both, runs
# lintian on them and the demo from the unpacked package.
#
# The files of cmake/debian/ are Debian's: the machine-readable copyright, the changelog
# (its first entry gives the package's version and revision), the README of the installed
# package and lintian's overrides, each with the reason it stands.
set(VOLHOST_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
# The project's maintainers, as its commits name them; the changelog's entries give the same.
set(VOLHOST_MAINTAINER "VOLDA28 maintainers <maintainers@users.noreply.c-seed-9ee3e9af.example>")

# The version the package gets is the changelog's latest; it must be the project's.
file(STRINGS ${VOLHOST_DEBIAN_DIR}/changelog VOLHOST_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT VOLHOST_CHANGELOG_TOP MATCHES "^volhost \\(([^-]+)-([^)]+)\\) ")
  message(FATAL_ERROR "cmake/debian/changelog: the first line names no version: "
                      "${VOLHOST_CHANGELOG_TOP}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "cmake/debian/changelog ends at ${CMAKE_MATCH_1}, the project is at "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
set(VOLHOST_DEBIAN_REVISION ${CMAKE_MATCH_2})

# Debian keeps the changelog compressed; -n leaves out the time, so builds give the same bytes.
set(VOLHOST_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${VOLHOST_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND ${CMAKE_COMMAND} -E copy ${VOLHOST_DEBIAN_DIR}/changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian
  COMMAND gzip -n -9 -f ${CMAKE_BINARY_DIR}/debian/changelog.Debian
  DEPENDS ${VOLHOST_DEBIAN_DIR}/changelog
  COMMENT "Debian changelog of volhost")
add_custom_target(volhost_changelog ALL DEPENDS ${VOLHOST_CHANGELOG_GZ})

install(FILES ${VOLHOST_DEBIAN_DIR}/copyright ${VOLHOST_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/volhost)
install(FILES ${VOLHOST_DEBIAN_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME volhost)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME volhost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VOLHOST_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "host application and VOLDA28 plug-in: month-end profit-and-loss carry-forward")
# The long description, in lines that Debian's tools show as they stand (at most 79 characters).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "volhost opens an accounting ledger, a SQLite file or a database reached\n"
       "through ODBC such as SQL Server, and holds its system parameters. It runs\n"
       "the VOLDA28 plug-in, which posts the month-end profit-and-loss carry-forward\n"
       "voucher, either unattended or through a two-page wizard, and it keeps the\n"
       "vouchers: it lists, prints, posts and reverses them.\n"
       "\n"
       "The package holds volhost with its libraries, the VOLDA28 plug-in and the\n"
       "module of exact sums that SQLite ledgers reached through ODBC load.")
set(CPACK_PACKAGE_CONTACT ${VOLHOST_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VOLHOST_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries that volhost and its modules link, found by dpkg-shlibdeps: Qt 6, SQLite,
# unixODBC, the C++ runtime. Its own libraries are private (lib/<multiarch>/volhost/).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# What is loaded at run time and so escapes dpkg-shlibdeps: the SQLite ODBC driver for
# ledgers reached through ODBC, a font with Chinese characters for the window, and Qt's own
# texts in Chinese (volhost warns without them).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libsqliteodbc, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
# Stripped binaries; their debug symbols go to volhost-dbgsym, by build id, as Debian's own
# packages keep them (usr/lib/debug/.build-id/). The build must carry them: RelWithDebInfo.
# CPack strips with --strip-unneeded, which keeps the compiler's .comment section: lintian
# notes that as information only (binary-has-unneeded-section), no warning.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/FinishDbgsym.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY volhost)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
