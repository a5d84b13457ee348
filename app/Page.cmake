# The target corvane_page: the built interface, packed into one blob and embedded.

find_program(NODE node REQUIRED)
set(ui "${PROJECT_SOURCE_DIR}/ui")
set(page_folder "${CMAKE_CURRENT_BINARY_DIR}/page")
set(page_blob "${CMAKE_CURRENT_BINARY_DIR}/page.blob")

file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS "${ui}/src/*" "${ui}/public/*")
list(FILTER page_sources EXCLUDE REGEX "\\.test\\.tsx?$")
add_custom_command(
  OUTPUT "${page_folder}/index.html"
  COMMAND "${CMAKE_COMMAND}" -E env CORVANE_UI_OUT=${page_folder}
          CORVANE_BUILD_SETTINGS=${CORVANE_BUILD_SETTINGS}
          "${NODE}" "${PROJECT_SOURCE_DIR}/node_modules/vite/bin/vite.js" build --logLevel warn
  WORKING_DIRECTORY "${ui}"
  DEPENDS ${page_sources} "${ui}/index.html" "${ui}/vite.config.ts"
          "${PROJECT_SOURCE_DIR}/package-lock.json" "${CORVANE_BUILD_SETTINGS}"
  COMMENT "Building the page"
  VERBATIM)

add_executable(corvane-pack-page tools/pack_page.cpp)
target_link_libraries(corvane-pack-page PRIVATE corvane_assets)
set_target_properties(corvane-pack-page PROPERTIES
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
add_custom_command(
  OUTPUT "${page_blob}"
  COMMAND corvane-pack-page "${page_blob}" "${page_folder}"
  DEPENDS corvane-pack-page "${page_folder}/index.html"
  COMMENT "Packing the page"
  VERBATIM)

add_library(corvane_page STATIC src/embedded_page.cpp)
target_link_libraries(corvane_page PUBLIC corvane_assets)
corvane_embed(corvane_page page_blob "${page_blob}")
