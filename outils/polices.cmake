# The fonts are converted at build time from the Debian packages' files into a
# C++ source compiled into volutra_lib.
set(VOLUTRA_POLICE_8X8 /usr/share/consolefonts/Lat15-VGA8.psf.gz CACHE FILEPATH
  "8 x 8 bitmap font, PSF1 with a Unicode table (Debian package console-setup-linux)")
set(VOLUTRA_POLICE_TRAITS /usr/share/hershey-fonts/rowmans.jhf CACHE FILEPATH
  "Stroked Roman simplex font, Hershey JHF (Debian package hershey-fonts-data)")

foreach(police_paquet "VOLUTRA_POLICE_8X8;console-setup-linux"
                      "VOLUTRA_POLICE_TRAITS;hershey-fonts-data")
  list(GET police_paquet 0 police)
  list(GET police_paquet 1 paquet)
  if(NOT EXISTS "${${police}}")
    # The leading blank keeps CMake from wrapping the line.
    message(FATAL_ERROR " ${${police}} is missing: install the Debian package ${paquet}")
  endif()
  # A font file that disappears later takes the build back through this check.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${${police}})
endforeach()

# The converter reads the PSF font through the code page 850 table. A build
# for the browser cannot run it: it takes the file a native build wrote.
set(VOLUTRA_POLICES_DONNEES "" CACHE FILEPATH
  "Fonts already converted to C++ by a native build (for the browser build)")
if(VOLUTRA_POLICES_DONNEES)
  set(polices_cpp ${CMAKE_CURRENT_BINARY_DIR}/polices_donnees.cpp)
  configure_file(${VOLUTRA_POLICES_DONNEES} ${polices_cpp} COPYONLY)
else()
  add_executable(gen_polices gen_polices.cpp ${PROJECT_SOURCE_DIR}/plateforme/cp850.cpp)
  target_include_directories(gen_polices PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(gen_polices PRIVATE ZLIB::ZLIB)

  set(polices_cpp ${CMAKE_CURRENT_BINARY_DIR}/polices_donnees.cpp)
  add_custom_command(
    OUTPUT ${polices_cpp}
    COMMAND gen_polices ${VOLUTRA_POLICE_8X8} ${VOLUTRA_POLICE_TRAITS} ${polices_cpp}
    DEPENDS gen_polices ${VOLUTRA_POLICE_8X8} ${VOLUTRA_POLICE_TRAITS}
    COMMENT "Converting the fonts to C++ data"
    VERBATIM)
endif()

# volutra_lib is defined one folder up: the generated file is marked there, and
# a target of this folder carries the rule that writes it.
add_custom_target(polices DEPENDS ${polices_cpp})
set_source_files_properties(${polices_cpp} DIRECTORY ${PROJECT_SOURCE_DIR}
  PROPERTIES GENERATED TRUE)
target_sources(volutra_lib PRIVATE ${polices_cpp})
add_dependencies(volutra_lib polices)
