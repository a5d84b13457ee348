# `cpack --config build/CPackConfig.cmake` makes the Debian package.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane-app)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Corvane — desktop shell")
set(CPACK_PACKAGE_CONTACT "The Corvane maintainers")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Live dashboards, lap timing and analysis, and a spoken race engineer for sim racers.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
include(CPack)
