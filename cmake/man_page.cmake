# The manual page as installed and packaged: the hand-written doc/qormake.1
# with the release number (project(VERSION), the one place it is set) added to
# the source field of its title line, "Qor Make" -> "Qor Make 5.0.0".
set(QORMAKE_MAN_PAGE ${PROJECT_BINARY_DIR}/doc/qormake.1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/qormake.1)
file(READ ${PROJECT_SOURCE_DIR}/doc/qormake.1 qormake_page)
string(REGEX REPLACE "(\n\\.TH QORMAKE 1 [^\n\"]*\"Qor Make)\"" "\\1 ${PROJECT_VERSION}\""
       qormake_versioned_page "${qormake_page}")
if(qormake_versioned_page STREQUAL qormake_page)
  message(FATAL_ERROR "doc/qormake.1: no title line .TH QORMAKE 1 DATE \"Qor Make\" to put the version into")
endif()
# Written only when it changes, so that an install after a reconfigure stays up to date.
set(qormake_old_page "")
if(EXISTS ${QORMAKE_MAN_PAGE})
  file(READ ${QORMAKE_MAN_PAGE} qormake_old_page)
endif()
if(NOT qormake_old_page STREQUAL qormake_versioned_page)
  file(WRITE ${QORMAKE_MAN_PAGE} "${qormake_versioned_page}")
endif()
