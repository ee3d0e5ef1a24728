# The two Debian packages, made by `cpack` in the build folder (scripts/package) into
# packages/: vintra_<version>_<arch>.deb from the launcher component and
# vintra-service_<version>_<arch>.deb from the service component. Their library dependencies are
# read from the programs by dpkg-shlibdeps; the programs are stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vintra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vintra developers <packages@vintra.vn>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL launcher service)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VINTRA_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE vintra)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vintra.vn)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Maintainer scripts 0755 and the other control files 0644, whatever the checkout's modes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_LAUNCHER_PACKAGE_NAME vintra)
# Not "games": Debian keeps the programs of that section in /usr/games, which is not on every
# PATH (root's), and the launcher is on the PATH as vintra. Its menu entry is in category Game.
set(CPACK_DEBIAN_LAUNCHER_PACKAGE_SECTION web)
set(CPACK_DEBIAN_LAUNCHER_DESCRIPTION
    "launcher and play assistant for Gunny
Vintra takes the place of the web browser for Gunny, a Flash browser game: the
player signs in on the publisher's login, keeps saved accounts whose logins are
reused, picks a game server and plays in Vintra's own game window, which hosts
the Ruffle Flash player. Tools around the game cover picture quality, speed,
mail, bag cleaning, sale hunting and world-boss damage plans, with screenshots
and unattended play of many accounts.
.
This package also holds vintra-cli, the support tool that deciphers Vintra's
log, data and account files.")

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME vintra-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICE_DESCRIPTION
    "HTTPS service for the Vintra launcher
The service answers the launcher's API (start-up, saved accounts, boss
configurations, game resources) and serves the launcher's pages, with its data
in SQLite and a self-signed certificate of its own. An optional publisher
sandbox stands in for the game publisher in offline demos and tests.
.
A systemd unit runs it under a user of its own, with its data in
/var/lib/vintra-service and its options in /etc/default/vintra-service.")
set(service_scripts ${CMAKE_CURRENT_SOURCE_DIR}/vintra-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
    ${service_scripts}/postinst ${service_scripts}/prerm ${service_scripts}/postrm
    ${service_scripts}/conffiles)

include(CPack)
