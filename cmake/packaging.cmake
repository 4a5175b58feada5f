# What `cmake --install` lays out, and the packages CPack makes of it: a ZIP for Windows (cpack
# -G ZIP) and for the web page a ZIP of its site. The Debian package is debian/'s
# (dpkg-buildpackage), which installs this and adds what Debian's tools install.
include(GNUInstallDirs)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

if(EMSCRIPTEN)
  # The site's files install themselves (web/); the licence goes beside them.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
else()
  install(TARGETS bspline_viewer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  if(UNIX AND NOT APPLE)
    # The manual page, naming the version the package carries (project()'s, which a release of an
    # untagged commit extends; its source names none); debian/ installs it, with the desktop entry
    # and its icon.
    file(READ ${packaging}/bspline_viewer.1 page)
    string(REPLACE "\"bspline_viewer\"" "\"bspline_viewer ${BSPLINE_VERSION}\"" page "${page}")
    file(
      GENERATE
      OUTPUT ${PROJECT_BINARY_DIR}/bspline_viewer.1
      CONTENT "${page}")
    set_property(
      DIRECTORY
      APPEND
      PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/bspline_viewer.1)
    # The explanation, with its pictures where its links look for them.
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/bspline-viewer)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/how-it-works.md DESTINATION ${doc})
    file(GLOB doc_figures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/figures/*.webp)
    # The narrow versions are for the web page's phones; the Markdown shows the others.
    list(FILTER doc_figures EXCLUDE REGEX "-narrow\\.webp$")
    install(FILES ${doc_figures} DESTINATION ${doc}/figures)
  else()
    # A folder to unpack anywhere: the program, what it needs beside it, and what to read.
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  endif()
  if(WIN32)
    # freeglut is the one library not linked into the program; its DLL goes beside it, from
    # where freeglut installed it next to its import library.
    get_filename_component(glut_prefix "${GLUT_glut_LIBRARY}" DIRECTORY)
    file(GLOB glut_dlls "${glut_prefix}/../bin/*freeglut*.dll")
    install(FILES ${glut_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endif()

set(CPACK_PACKAGE_NAME bspline-viewer)
set(CPACK_PACKAGE_VERSION ${BSPLINE_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
if(EMSCRIPTEN)
  set(CPACK_SYSTEM_NAME web)
endif()
include(CPack)
