# What `cmake --install` lays out, and the packages CPack makes of it: a Debian package on
# Linux (cpack -G DEB), a ZIP elsewhere (cpack -G ZIP), and for the web page a ZIP of its site.
include(GNUInstallDirs)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

if(EMSCRIPTEN)
  # The site's files install themselves (web/); the licence goes beside them.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
else()
  install(TARGETS bspline_viewer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  if(UNIX AND NOT APPLE)
    # A stripped install (CPack's, or `cmake --install --strip`) also drops the .comment section,
    # which only names the compiler, as Debian's own packages do.
    install(
      CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/bspline_viewer\")
  endif()")

    # A desktop entry and its icon, so the viewer shows in the desktop's application menu.
    install(FILES ${packaging}/bspline-viewer.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${packaging}/bspline-viewer.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

    # The manual page and the changelog, gzipped as Debian wants them (-n: no time stamp, so the
    # same sources give the same files).
    # The page names the version the package carries (project()'s, which a release of an
    # untagged commit extends); its source names none.
    set(gzipped ${PROJECT_BINARY_DIR}/gzipped)
    file(READ ${packaging}/bspline_viewer.1 page)
    string(REPLACE "\"bspline_viewer\"" "\"bspline_viewer ${BSPLINE_VERSION}\"" page "${page}")
    file(
      GENERATE
      OUTPUT ${gzipped}/bspline_viewer.1
      CONTENT "${page}")
    set_property(
      DIRECTORY
      APPEND
      PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/bspline_viewer.1)
    foreach(file ${gzipped}/bspline_viewer.1 ${packaging}/debian/changelog)
      get_filename_component(name ${file} NAME)
      add_custom_command(
        OUTPUT ${gzipped}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${gzipped}
        COMMAND sh -c "gzip -9 -n -c '${file}' > '${gzipped}/${name}.gz'"
        DEPENDS ${file}
        VERBATIM)
      list(APPEND gzipped_files ${gzipped}/${name}.gz)
    endforeach()
    add_custom_target(gzipped_docs ALL DEPENDS ${gzipped_files})
    install(FILES ${gzipped}/bspline_viewer.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/bspline-viewer)
    install(FILES ${gzipped}/changelog.gz ${packaging}/debian/copyright DESTINATION ${doc})
    # The explanation, with its pictures where its links look for them.
    install(FILES ${PROJECT_SOURCE_DIR}/docs/how-it-works.md DESTINATION ${doc})
    file(GLOB doc_figures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/figures/*.webp)
    # The narrow versions are for the web page's phones; the Markdown shows the others.
    list(FILTER doc_figures EXCLUDE REGEX "-narrow\\.webp$")
    install(FILES ${doc_figures} DESTINATION ${doc}/figures)
    install(
      FILES ${packaging}/debian/lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
      RENAME bspline-viewer)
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
set(CPACK_PACKAGE_VENDOR "the bspline_viewer developers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(EMSCRIPTEN)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME web)
elseif(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR ZIP)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The project has no mail address yet; see packaging/debian/lintian-overrides.
set(CPACK_PACKAGE_CONTACT "bspline_viewer developers <bspline-viewer@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer of a clamped cubic B-spline curve")
# CPack puts the summary above these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Draws, in one window and in perspective, a clamped uniform cubic B-spline
over four fixed control points in 3D: the control polygon in purple, the
curve in green from the first control point to the last, and the points.
.
The + key takes one more sample along each of the curve's five segments,
and - one fewer, never fewer than 2, so you can watch the same curve
become finer or coarser. It is meant for learning how a B-spline is built.
.
It draws with OpenGL (fixed-function), GLU and freeglut.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a GPU driver, Mesa's software renderer draws the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
