# The Debian package of the install tree, made by CPack (`cpack -G DEB` in a
# Release build configured with VOLUTRA_DEB, as scripts/paquet.sh does):
# volutra, or volutra-script alone from a build without the window. Its
# dependencies come from the programs themselves (dpkg-shlibdeps); its
# copyright and changelog sit in the documentation's folder.
set(VOLUTRA_MAINTENEUR "The VOLUTRA developers <volutra@users.noreply.github.com>"
    CACHE STRING "The package's maintainer, name <address>")

# The release's date as a Debian changelog writes it, "Fri, 25 Dec 2026
# 00:00:00 +0000": the weekday by Zeller's congruence (0 a Saturday), January
# and February counted as months 13 and 14 of the year before.
if(NOT VOLUTRA_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "VOLUTRA_DATE is not YYYY-MM-DD: ${VOLUTRA_DATE}")
endif()
set(jj ${CMAKE_MATCH_3})
math(EXPR annee "${CMAKE_MATCH_1}")
math(EXPR mois "1${CMAKE_MATCH_2} - 100")
math(EXPR jour "1${jj} - 100")
set(a ${annee})
set(m ${mois})
if(m LESS 3)
  math(EXPR m "${m} + 12")
  math(EXPR a "${a} - 1")
endif()
math(EXPR semaine "(${jour} + 13 * (${m} + 1) / 5 + ${a} + ${a} / 4 - ${a} / 100 + ${a} / 400) % 7")
set(noms_jours Sat Sun Mon Tue Wed Thu Fri)
list(GET noms_jours ${semaine} nom_jour)
math(EXPR i "${mois} - 1")
set(noms_mois Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET noms_mois ${i} nom_mois)
set(VOLUTRA_DATE_RFC "${nom_jour}, ${jj} ${nom_mois} ${annee} 00:00:00 +0000")

# The copyright in Debian's machine-readable format; the changelog gzipped
# with no name nor time in its header, the same bytes from each build.
set(ici ${CMAKE_BINARY_DIR}/paquet)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${ici}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${ici}/changelog @ONLY)
add_custom_command(OUTPUT ${ici}/changelog.gz
  COMMAND gzip -9nc ${ici}/changelog > ${ici}/changelog.gz
  DEPENDS ${ici}/changelog)
add_custom_target(changelog_gz ALL DEPENDS ${ici}/changelog.gz)
install(FILES ${ici}/copyright ${ici}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The guide registered with doc-base, by the path where this install puts it.
install(CODE "
  set(PAQUET ${VOLUTRA_PAQUET})
  set(GUIDE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/guide.html\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/doc-base.in\" \"${ici}/${VOLUTRA_PAQUET}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc-base\"
       TYPE FILE FILES \"${ici}/${VOLUTRA_PAQUET}\")")

# strip leaves the compiler's .comment section, of no use in a package.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(p ${programmes})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${p}\"
        RESULT_VARIABLE statut)
      if(NOT statut EQUAL 0)
        message(FATAL_ERROR \"objcopy \${p}: \${statut}\")
      endif()
    endforeach()
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VOLUTRA_PAQUET})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # NAME_VERSION_ARCH.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOLUTRA_MAINTENEUR}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VOLUTRA_SITE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(resume "plotter of parametric curves and surfaces typed as formulas")
set(description "VOLUTRA draws the mathematical formulas you type, for students and
teachers who want to see a parametric curve or surface at once: a curve
x(t), y(t) over a range of t, or a surface x(t, u), y(t, u), z(t, u) over a
rectangle of t and u, in an isometric view, as a wire frame, with hidden
faces or as facets shaded in grey. Everything happens on one screen of
640 x 480 pixels in 16 colours, a plot area and a panel of push buttons
driven by the mouse and the keyboard; its texts are in French. A library
of fifteen named drawings is kept in a file.")
# Both packages hold volutra-script: one or the other is installed.
if(VOLUTRA_SDL)
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS volutra-script)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${resume}")
  set(CPACK_PACKAGE_DESCRIPTION "${description}

The package holds the program in its window, volutra, and volutra-script,
which runs the same program without a window from a script of mouse and
keyboard input and writes its screen as PNG pictures.")
else()
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS volutra)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${resume}, without a window")
  set(CPACK_PACKAGE_DESCRIPTION "${description}

The package holds volutra-script alone, which runs the program without a
window from a script of mouse and keyboard input and writes its screen as
PNG pictures.")
endif()
include(CPack)
