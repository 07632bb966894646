# The Debian package: `cpack -G DEB` in the build folder. It installs under
# /usr whatever prefix the build was configured with: the programs find their
# companions relative to their own folder, so nothing in them names a prefix.
set(CPACK_PACKAGE_NAME holdara)
set(CPACK_PACKAGE_VENDOR Zelmor)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brokerage holdings at a glance")
# Debian shows each line as it is: within 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Holdara shows a private investor's brokerage holdings (Fidelity and Public)"
  "in the tray, in desktop panels and in desktop widgets.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://zelmor.com)
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Zelmor <holdara@zelmor.com>")
endif()
set(HOLDARA_PACKAGE_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX ${HOLDARA_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# Folders the package creates get Debian's usual mode whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${HOLDARA_BUILD})
set(HOLDARA_PACKAGE_VERSION ${PROJECT_VERSION}-${HOLDARA_BUILD})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Linked libraries come from dpkg-shlibdeps; what Qt loads at run time (QML
# modules, the SVG image plug-ins, the time zone database) no linker sees, so
# it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "tzdata, libqt6sql6-sqlite, libqt6svg6, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtqml-workerscript, qml6-module-qtquick-shapes, qml6-module-qtquick-dialogs, qt6-wayland")
# Secrets need a Secret Service provider; the GTK platform theme follows the desktop's palette.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "gnome-keyring | keepassxc | kwalletmanager, qt6-gtk-platformtheme")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

include(${CMAKE_CURRENT_LIST_DIR}/holdara_documents.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME holdara)

include(CPack)
