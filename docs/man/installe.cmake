# Run by `cmake --install` (installation.cmake sets the VOLUTRA_* variables):
# each man page made from its .1.in with the prefix of this install, which
# --prefix or CPack may have changed since the configure step, then
# installed (under DESTDIR when it is set); gzipped for a Debian package.
foreach(v VOLUTRA_DOCDIR VOLUTRA_MANDIR)
  if(IS_ABSOLUTE "${${v}}")
    set(${v}_PLEIN "${${v}}")
  else()
    set(${v}_PLEIN "${CMAKE_INSTALL_PREFIX}/${${v}}")
  endif()
endforeach()
# What the templates name (configure_file with @ONLY).
set(PROJECT_VERSION "${VOLUTRA_VERSION}")
set(CMAKE_INSTALL_FULL_DOCDIR "${VOLUTRA_DOCDIR_PLEIN}")
# volutra(1) in bold with its section where the build installs it, in bold
# alone elsewhere; SEE ALSO lists it only where it is installed.
if(VOLUTRA_SDL)
  set(VOLUTRA_SECTION "(1)")
  set(VOIR_VOLUTRA ".BR volutra (1)\n.PP")
else()
  set(VOLUTRA_SECTION "")
  set(VOIR_VOLUTRA ".\\\" The window program is not part of this build.")
endif()

file(MAKE_DIRECTORY "${VOLUTRA_SORTIE}")
foreach(page ${VOLUTRA_PAGES})
  set(fait "${VOLUTRA_SORTIE}/${page}.1")
  configure_file("${VOLUTRA_SOURCE}/docs/man/${page}.1.in" "${fait}" @ONLY)
  if(VOLUTRA_DEB)
    # -n: no name nor time in the header, the same bytes from each build.
    execute_process(COMMAND gzip -9nf "${fait}" RESULT_VARIABLE statut)
    if(NOT statut EQUAL 0)
      message(FATAL_ERROR "gzip ${fait}: ${statut}")
    endif()
    set(fait "${fait}.gz")
  endif()
  file(INSTALL DESTINATION "${VOLUTRA_MANDIR_PLEIN}/man1" TYPE FILE FILES "${fait}")
endforeach()
