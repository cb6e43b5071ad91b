# The icons are drawn by the program's own code at build time, from the
# shapes of icone.cpp: the desktop's at 48 and 256 pixels and as SVG, the
# browser page's at 192 and 512 and for a mask.
add_executable(gen_icone gen_icone.cpp)
target_link_libraries(gen_icone PRIVATE volutra_lib)

set(VOLUTRA_ICONES
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra-48.png
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra-192.png
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra-256.png
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra-512.png
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra-masque-512.png
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra.svg)
add_custom_command(
  OUTPUT ${VOLUTRA_ICONES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icones
  COMMAND gen_icone ${CMAKE_CURRENT_BINARY_DIR}/icones
  DEPENDS gen_icone
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(icones ALL DEPENDS ${VOLUTRA_ICONES})
