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

# Car lists, GT7 outlines and world circuits, built into the program. Any of its files may be
# missing: what is, the build names at its end and the program in its log.
cmake_path(SET game_data NORMALIZE "${PROJECT_SOURCE_DIR}/../shared/games")
if(NOT IS_DIRECTORY "${game_data}")
  set(game_data "${PROJECT_SOURCE_DIR}/build/game-data")
endif()
set(CORVANE_GAME_DATA "${game_data}" CACHE PATH "The game data folder")
set(missing)
foreach(table IN ITEMS "gt7-cars.csv=the GT7 car list" "forza-cars.csv=the Forza car list"
                       "forza-tracks.csv=the Forza track list"
                       "tracks/gt7/index.json=the GT7 track outlines"
                       "tracks/world/circuits/Spa.csv=the world circuits")
  string(REPLACE "=" ";" table "${table}")
  list(GET table 0 file)
  list(GET table 1 name)
  if(NOT EXISTS "${CORVANE_GAME_DATA}/${file}")
    list(APPEND missing "${name}")
  endif()
endforeach()
list(POP_BACK missing last)
list(JOIN missing ", " CORVANE_MISSING_GAME_DATA)
if(missing)
  string(APPEND CORVANE_MISSING_GAME_DATA " and ${last}")
else()
  set(CORVANE_MISSING_GAME_DATA "${last}")
endif()
set(missing_note "${PROJECT_BINARY_DIR}/missing-game-data.txt")
if(CORVANE_MISSING_GAME_DATA)
  string(CONCAT note "Corvane is built without ${CORVANE_MISSING_GAME_DATA}, which the game data "
                     "folder ${CORVANE_GAME_DATA} lacks: those car and track tables are empty.")
  message(STATUS "${note}")
  file(WRITE "${missing_note}" "${note}\n")
else()
  file(REMOVE "${missing_note}")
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
