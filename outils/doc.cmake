# The pages of docs/ as HTML, made at build time by doc.sh through cmark-gfm.
find_program(CMARK_GFM cmark-gfm)
if(NOT CMARK_GFM)
  message(FATAL_ERROR "cmark-gfm makes the guide's HTML: install Debian's cmark-gfm "
                      "(sh scripts/paquets.sh does)")
endif()

# volutra_doc(TARGET NAME HTML [PAGE]): docs/NAME.md into the file HTML,
# made with the build; PAGE for the page served beside the browser page,
# its pictures linked to their drawings (docs/images/*.lien).
function(volutra_doc cible nom sortie)
  set(ici ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(entree ${PROJECT_SOURCE_DIR}/docs/${nom}.md)
  set(dependances ${entree} ${ici}/doc.sh ${ici}/doc.html)
  set(options "")
  if(ARGC GREATER 3 AND ARGV3 STREQUAL "PAGE")
    set(options --page)
    file(GLOB liens ${PROJECT_SOURCE_DIR}/docs/images/*.lien)
    list(APPEND dependances ${liens})
  endif()
  get_filename_component(dossier ${sortie} DIRECTORY)
  add_custom_command(OUTPUT ${sortie}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dossier}
    COMMAND ${CMAKE_COMMAND} -E env CMARK_GFM=${CMARK_GFM}
            sh ${ici}/doc.sh ${options} ${entree} ${sortie}
    DEPENDS ${dependances}
    VERBATIM)
  add_custom_target(${cible} ALL DEPENDS ${sortie})
endfunction()
