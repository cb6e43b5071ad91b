# What `cmake --install` puts where, by the GNU directory names: the programs,
# their man pages, the desktop entry and icons of the window program, and the
# documentation with the examples.
include(GNUInstallDirs)

set(programmes volutra-script)
if(VOLUTRA_SDL)
  list(APPEND programmes volutra)
endif()
install(TARGETS ${programmes} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The man pages carry the project's version.
set(pages volutra-script)
if(VOLUTRA_SDL)
  list(APPEND pages volutra)
endif()
foreach(page ${pages})
  configure_file(docs/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

if(VOLUTRA_SDL)
  install(FILES hotes/sdl/volutra.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  set(icones ${CMAKE_BINARY_DIR}/outils/icones)
  set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${icones}/volutra-48.png DESTINATION ${theme}/48x48/apps RENAME volutra.png)
  install(FILES ${icones}/volutra-256.png DESTINATION ${theme}/256x256/apps RENAME volutra.png)
  install(FILES ${icones}/volutra.svg DESTINATION ${theme}/scalable/apps)
endif()

# The guide, in Markdown and in HTML, finds its pictures and the script
# manual beside it.
volutra_doc(guide_html guide ${CMAKE_BINARY_DIR}/doc/guide.html)
install(FILES README.md LICENSE docs/guide.md ${CMAKE_BINARY_DIR}/doc/guide.html docs/script.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/images/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/images
        FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
