# The browser page: the program with the page's host, compiled to WebAssembly,
# and the static folder a web server serves: site/ holds index.html,
# volutra.js and volutra.wasm, the guide and its pictures.
add_library(hote_web OBJECT hote_web.cpp web_entree.cpp)
target_link_libraries(hote_web PUBLIC volutra_lib)

add_executable(volutra-web ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(volutra-web PRIVATE hote_web volutra_lib)
set(site ${CMAKE_BINARY_DIR}/site)
set_target_properties(volutra-web PROPERTIES
  OUTPUT_NAME volutra
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${site})
# Asyncify lets a poll give the browser its turn; no call through a pointer
# reaches a poll, so those are left as they are. The page's side comes first.
target_link_options(volutra-web PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=[web_cede] -sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_STACK_SIZE=65536
  -sEXPORTED_FUNCTIONS=[_main,_web_instantane]
  -sENVIRONMENT=web -sINITIAL_MEMORY=33554432
  -lidbfs.js
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js)
set_property(TARGET volutra-web APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js)

# The page, and the guide it links to with its pictures.
file(GLOB images ${PROJECT_SOURCE_DIR}/docs/images/*.png)
add_custom_command(TARGET volutra-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/guide.md ${site}/guide.md
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/images
  COMMAND ${CMAKE_COMMAND} -E copy ${images} ${site}/images
  VERBATIM)
