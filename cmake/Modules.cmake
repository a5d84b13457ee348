# corvane_library(<name> [USES <module>...] [LINKS <target>...] [TEST_USES <module>...]
#                 [TEST_LINKS <target>...] [EXCLUDE <regex>])
#
# Makes the current folder the library corvane_<name>. A source's name tells its role:
#   *_test.cpp        the test program build/tests/<name>_test
#   testing/*.cpp     fixtures, the library corvane_<name>_testing
#   any other *.cpp   the library itself
#
# USES names the modules that it may include. Each module has an include root of its own that holds
# only a link to its folder, so including a module that is not named here fails the build.
# LINKS names third-party targets, which stay private. TEST_USES names further modules, fixtures
# included, for the tests. EXCLUDE leaves out the sources whose relative path matches.
function(corvane_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "USES;LINKS;TEST_USES;TEST_LINKS")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *.cpp)
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  set(tests ${sources})
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  set(fixtures ${sources})
  list(FILTER fixtures INCLUDE REGEX "^testing/")
  list(FILTER sources EXCLUDE REGEX "^testing/")

  set(include_root "${PROJECT_BINARY_DIR}/include/${name}")
  file(MAKE_DIRECTORY "${include_root}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${include_root}/${name}" SYMBOLIC)

  list(TRANSFORM arg_USES PREPEND corvane_)
  _corvane_add_static(corvane_${name} ${sources})
  target_include_directories(corvane_${name} PUBLIC "${include_root}")
  target_link_libraries(corvane_${name} PUBLIC ${arg_USES} PRIVATE ${arg_LINKS})
  set_property(GLOBAL APPEND PROPERTY CORVANE_MODULES corvane_${name})

  list(TRANSFORM arg_TEST_USES PREPEND corvane_)
  list(TRANSFORM arg_TEST_USES APPEND _testing)
  _corvane_add_static(corvane_${name}_testing ${fixtures})
  target_link_libraries(corvane_${name}_testing PUBLIC corvane_${name} ${arg_TEST_USES}
                        ${arg_TEST_LINKS} PRIVATE ${arg_LINKS})
  if(NOT name STREQUAL "base")
    target_link_libraries(corvane_${name}_testing PUBLIC corvane_base_testing)
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVANE_FIXTURES corvane_${name}_testing)

  if(tests)
    add_executable(${name}_test ${tests})
    # Test bodies are most of the compile time and none of the run time.
    target_compile_options(${name}_test PRIVATE -O0)
    target_link_libraries(${name}_test PRIVATE corvane_${name}_testing ${arg_LINKS}
                          GTest::gmock_main)
    set_target_properties(${name}_test PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
    gtest_discover_tests(${name}_test TEST_PREFIX "${name}/" DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 300 ENVIRONMENT "LOCPATH=${CORVANE_LOCALES}"
                         ENVIRONMENT_MODIFICATION "${CORVANE_SANITIZER_ENVIRONMENT}")
  endif()
endfunction()

# A static library, also when it consists of headers only.
function(_corvane_add_static target)
  set(sources ${ARGN})
  if(NOT sources)
    set(sources "${PROJECT_BINARY_DIR}/empty.cpp")
    file(CONFIGURE OUTPUT "${sources}" CONTENT "")
  endif()
  add_library(${target} STATIC ${sources})
endfunction()

# Adds every folder below the current one that holds a CMakeLists.txt.
function(corvane_add_modules folder)
  file(GLOB lists CONFIGURE_DEPENDS "${folder}/*/CMakeLists.txt")
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH module)
    add_subdirectory("${module}")
  endforeach()
endfunction()

include(GoogleTest)

# What a sanitized build's tests need, and the others ignore.
set(CORVANE_SANITIZER_ENVIRONMENT
    "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/cmake/leak-suppressions.txt")

# Number texts are tested under Brazilian Portuguese too, whose decimal comma breaks printf and
# strtod. Debian's locales package holds the locale's source also where the locale is not installed;
# until that package is there (scripts/test installs it), each configure tries again.
set(CORVANE_LOCALES "${PROJECT_BINARY_DIR}/locale")
set(_corvane_pt_br "${CORVANE_LOCALES}/pt_BR.UTF-8")
find_program(LOCALEDEF localedef)
if(LOCALEDEF AND NOT EXISTS "${_corvane_pt_br}/LC_NUMERIC")
  file(MAKE_DIRECTORY "${CORVANE_LOCALES}")
  execute_process(COMMAND "${LOCALEDEF}" --inputfile pt_BR --charmap UTF-8 "${_corvane_pt_br}"
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS "${_corvane_pt_br}/LC_NUMERIC")
    file(REMOVE_RECURSE "${_corvane_pt_br}")
  endif()
endif()
