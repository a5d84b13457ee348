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
  DEPENDS ${page_sources} "${ui}/index.html" "${ui}/vite.config.ts" "${ui}/sharedScripts.ts"
          "${PROJECT_SOURCE_DIR}/package-lock.json" "${CORVANE_BUILD_SETTINGS}"
  COMMENT "Building the page"
  VERBATIM)

# The voice clips, spoken from the scripts of ui/voice and cached by their words. Without the tools
# the page carries no clips: the engineer and Max stay silent, and the clip test says why.
set(voice_folder "${CMAKE_CURRENT_BINARY_DIR}/voice-clips")
set(voice_stamp "${CMAKE_CURRENT_BINARY_DIR}/voice-clips.stamp")
set(CORVANE_VOICE_JOBS 3 CACHE STRING "how many processes speak the voice clips at once")
find_program(FESTIVAL festival)
find_program(ESPEAK_NG espeak-ng)
find_program(FFMPEG ffmpeg)
find_path(FESTIVAL_VOICE cmu_us_slt_arctic_hts PATHS /usr/share/festival/voices/us NO_DEFAULT_PATH)
if(FESTIVAL AND FESTIVAL_VOICE AND ESPEAK_NG AND FFMPEG)
  set(CORVANE_VOICE_CLIPS 1)
  file(GLOB voice_sources CONFIGURE_DEPENDS "${ui}/voice/*.txt" "${ui}/voice/*.mjs")
  file(GLOB_RECURSE voice_recordings CONFIGURE_DEPENDS "${ui}/voice/recorded/*.mp3")
  add_custom_command(
    OUTPUT "${voice_stamp}"
    COMMAND "${NODE}" "${ui}/voice/synthesize.mjs" "${voice_folder}"
            --cache "${PROJECT_BINARY_DIR}/voice-cache" --jobs ${CORVANE_VOICE_JOBS}
    COMMAND "${CMAKE_COMMAND}" -E touch "${voice_stamp}"
    DEPENDS ${voice_sources} ${voice_recordings}
    COMMENT "Speaking the voice clips"
    VERBATIM)
else()
  set(CORVANE_VOICE_CLIPS 0)
  message(WARNING "festival with festvox-us-slt-hts, espeak-ng or ffmpeg is missing: the page "
                  "carries no voice clips (scripts/build installs them)")
  add_custom_command(
    OUTPUT "${voice_stamp}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${voice_folder}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${voice_stamp}"
    VERBATIM)
endif()

add_executable(corvane-pack-page tools/pack_page.cpp)
target_link_libraries(corvane-pack-page PRIVATE corvane_assets)
set_target_properties(corvane-pack-page PROPERTIES
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
add_custom_command(
  OUTPUT "${page_blob}"
  COMMAND corvane-pack-page "${page_blob}" "${page_folder}" "${voice_folder}"
  DEPENDS corvane-pack-page "${page_folder}/index.html" "${voice_stamp}"
  COMMENT "Packing the page"
  VERBATIM)

add_library(corvane_page STATIC src/embedded_page.cpp)
target_link_libraries(corvane_page PUBLIC corvane_assets)
corvane_embed(corvane_page page_blob "${page_blob}")

# Reads the page and its clips out of the embedded table, as the window and the Discord bot do.
pkg_check_modules(mpg123 REQUIRED IMPORTED_TARGET libmpg123)
add_executable(page_test src/voice_clips_test.cpp src/page_document_test.cpp)
target_compile_options(page_test PRIVATE -O0)
target_compile_definitions(page_test PRIVATE CORVANE_VOICE_CLIPS=${CORVANE_VOICE_CLIPS})
target_link_libraries(page_test PRIVATE corvane_page corvane_engineer corvane_max
                      PkgConfig::mpg123 GTest::gmock_main)
set_target_properties(page_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
gtest_discover_tests(page_test TEST_PREFIX "page/" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                     NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
