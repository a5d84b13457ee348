# What a distributor may change with -D. A feature whose address is empty sends nothing and says
# that this build has no such service. The values reach C++ through "base/build_settings.h" and the
# page through build-settings.json.

set(CORVANE_ONLINE_SERVICE "" CACHE STRING "Origin of the online service")
set(CORVANE_WEB_SITE "" CACHE STRING "Origin of the web site")
set(CORVANE_UPDATE_SERVER "" CACHE STRING "Origin of the update server")
set(CORVANE_UPDATE_PUBLIC_KEY "" CACHE STRING "The minisign public key that updates are signed for")
set(CORVANE_RELAY "" CACHE STRING "HOST:PORT of the remote engineer relay")
set(CORVANE_GT7_TRACKS_URL
    "https://raw.githubusercontent.com/jbhoorasingh/gt7-datalogger-track-data/main/"
    CACHE STRING "Base address of the GT7 track outlines")
set(CORVANE_WORLD_TRACKS_URL
    "https://raw.githubusercontent.com/TUMFTM/racetrack-database/master/tracks/"
    CACHE STRING "Base address of the circuit centre lines")
set(CORVANE_SPEECH_MODEL_URL
    "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-base-q5_1.bin"
    CACHE STRING "Address of the speech model")
set(CORVANE_DEVELOPMENT_SERVER "" CACHE STRING
    "Makes a development build, whose windows load the page from here: http://127.0.0.1:1420/")

# Car lists and GT7 outlines, embedded at build time. Any of its files may be missing.
cmake_path(SET game_data NORMALIZE "${PROJECT_SOURCE_DIR}/../shared/games")
if(NOT IS_DIRECTORY "${game_data}")
  set(game_data "${PROJECT_SOURCE_DIR}/build/game-data")
endif()
set(CORVANE_GAME_DATA "${game_data}" CACHE PATH "The game data folder")
if(NOT EXISTS "${CORVANE_GAME_DATA}/gt7-cars.csv")
  message(STATUS "No game data in ${CORVANE_GAME_DATA}: building with empty car and track tables")
endif()

set(CORVANE_BUILD_SETTINGS "${PROJECT_BINARY_DIR}/build-settings.json")
file(CONFIGURE OUTPUT "${CORVANE_BUILD_SETTINGS}" @ONLY CONTENT [[
{
  "version": "@PROJECT_VERSION@",
  "onlineService": "@CORVANE_ONLINE_SERVICE@",
  "webSite": "@CORVANE_WEB_SITE@",
  "updateServer": "@CORVANE_UPDATE_SERVER@",
  "relay": "@CORVANE_RELAY@",
  "gt7TracksUrl": "@CORVANE_GT7_TRACKS_URL@",
  "worldTracksUrl": "@CORVANE_WORLD_TRACKS_URL@"
}
]])
