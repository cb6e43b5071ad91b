# The desktop icons are drawn by the program's own code at build time: the
# icon at 48 and 256 pixels as PNG and as SVG, from the shapes of icone.cpp.
add_executable(gen_icone gen_icone.cpp)
target_link_libraries(gen_icone PRIVATE volutra_lib)

set(VOLUTRA_ICONES
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra-48.png
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra-256.png
  ${CMAKE_CURRENT_BINARY_DIR}/icones/volutra.svg)
add_custom_command(
  OUTPUT ${VOLUTRA_ICONES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icones
  COMMAND gen_icone ${CMAKE_CURRENT_BINARY_DIR}/icones
  DEPENDS gen_icone
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(icones ALL DEPENDS ${VOLUTRA_ICONES})
