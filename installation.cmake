# What `cmake --install` puts where, by the GNU directory names: the programs,
# their man pages, the desktop entry, software-centre metadata and icons of
# the window program, and the documentation with the examples.

# VOLUTRA_DEB lays the documentation out as a Debian package has it: the
# licence as copyright, a changelog.gz, the man pages compressed, and the
# folder named after the package (scripts/paquet.sh sets it).
option(VOLUTRA_DEB "Lay the documentation out as the Debian package has it" OFF)
if(VOLUTRA_SDL)
  set(VOLUTRA_PAQUET volutra)
else()
  set(VOLUTRA_PAQUET volutra-script)  # the package of a build without the window
endif()
if(VOLUTRA_DEB)
  set(CMAKE_INSTALL_DOCDIR share/doc/${VOLUTRA_PAQUET})
endif()
include(GNUInstallDirs)
# Folders made by the install are 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Where the project is published; the software centre's screenshots are the
# guide's pictures there, at the release's tag.
set(VOLUTRA_SITE "https://github.com/volutra/volutra" CACHE STRING
    "The project's home page, for the software centre and the package")
set(VOLUTRA_IMAGES
    "https://raw.githubusercontent.com/volutra/volutra/v${PROJECT_VERSION}/docs/images"
    CACHE STRING "Where the software centre finds the guide's pictures")

set(programmes volutra-script)
if(VOLUTRA_SDL)
  list(APPEND programmes volutra)
endif()
install(TARGETS ${programmes} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The man pages carry the project's version and the documentation's folder
# under the prefix given to the install, which may not be the configure
# step's (cmake --install --prefix): docs/man/installe.cmake makes them then.
# A page refers to volutra(1) only where it is installed.
set(pages volutra-script)
if(VOLUTRA_SDL)
  list(APPEND pages volutra)
endif()
install(CODE "
  set(VOLUTRA_PAGES \"${pages}\")
  set(VOLUTRA_VERSION \"${PROJECT_VERSION}\")
  set(VOLUTRA_SDL \"${VOLUTRA_SDL}\")
  set(VOLUTRA_DEB \"${VOLUTRA_DEB}\")
  set(VOLUTRA_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(VOLUTRA_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(VOLUTRA_SOURCE \"${PROJECT_SOURCE_DIR}\")
  set(VOLUTRA_SORTIE \"${CMAKE_BINARY_DIR}/man\")
  include(\"${PROJECT_SOURCE_DIR}/docs/man/installe.cmake\")")

if(VOLUTRA_SDL)
  # The desktop entry's file name is the program's id, the metadata's too.
  set(id io.github.volutra.volutra)
  install(FILES hotes/sdl/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(hotes/sdl/${id}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${id}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  set(icones ${CMAKE_BINARY_DIR}/outils/icones)
  set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${icones}/volutra-48.png DESTINATION ${theme}/48x48/apps RENAME volutra.png)
  install(FILES ${icones}/volutra-256.png DESTINATION ${theme}/256x256/apps RENAME volutra.png)
  install(FILES ${icones}/volutra.svg DESTINATION ${theme}/scalable/apps)
endif()

# The guide, in Markdown and in HTML, finds its pictures and the script
# manual beside it; so does the README, its links to docs/ made to lead
# there, and to the licence under its installed name.
if(VOLUTRA_DEB)
  set(licence copyright)  # installed by paquet/paquet.cmake
else()
  set(licence LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
volutra_doc(guide_html guide ${CMAKE_BINARY_DIR}/doc/guide.html)
set(lisezmoi ${CMAKE_BINARY_DIR}/doc/README.md)
add_custom_command(OUTPUT ${lisezmoi}
  COMMAND ${CMAKE_COMMAND} -DENTREE=${PROJECT_SOURCE_DIR}/README.md -DSORTIE=${lisezmoi}
          -DLICENCE=${licence} -P ${PROJECT_SOURCE_DIR}/outils/lisezmoi.cmake
  DEPENDS README.md outils/lisezmoi.cmake
  VERBATIM)
add_custom_target(lisezmoi ALL DEPENDS ${lisezmoi})
install(FILES ${lisezmoi} docs/guide.md ${CMAKE_BINARY_DIR}/doc/guide.html docs/script.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/images/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/images
        FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

if(VOLUTRA_DEB)
  include(paquet/paquet.cmake)
endif()
