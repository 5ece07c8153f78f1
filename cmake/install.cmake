# Installation and packaging: the program, its manual page, the bash
# completion and the header for extension authors, laid out as a make
# utility's users expect (cmake --install build/default --prefix DIR), and
# a Debian package of the same files (cpack -G DEB, see scripts/package-deb.sh).
include(GNUInstallDirs)

# On Windows the import library (lib/libqormake.dll.a) goes along: extension
# DLLs link against it to reach the interface in qormake.exe.
install(TARGETS qormake RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${QORMAKE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# bash-completion loads completions/NAME when NAME is first completed.
install(FILES ${PROJECT_SOURCE_DIR}/completion/qormake.bash
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
        RENAME qormake)
# The public header of the extension interface.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qormake
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(CPACK_PACKAGE_NAME qormake)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Qor Make developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make utility for POSIX systems and the Windows console")
set(CPACK_PACKAGE_DESCRIPTION
    "qormake reads makefiles in the usual makefile language and its extensions, "
    "decides from modification times what is out of date and brings it up to date "
    "by running recipes, one at a time or in parallel with a jobserver shared by "
    "recursive invocations.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Qor Make developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
  # Depends (libc6, libstdc++6, ...) is computed by dpkg-shlibdeps (dpkg-dev).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
