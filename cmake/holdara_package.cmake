# The Debian package: `cpack -G DEB` in the build folder. It installs under the
# configured prefix (CMAKE_INSTALL_PREFIX), because the programs look for their
# helper in the libexec folder of that prefix; configure with
# -DCMAKE_INSTALL_PREFIX=/usr for a package that follows Debian's layout.
set(CPACK_PACKAGE_NAME holdara)
set(CPACK_PACKAGE_VENDOR Zelmor)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brokerage holdings at a glance")
set(CPACK_PACKAGE_DESCRIPTION
  "Holdara shows a private investor's brokerage holdings (Fidelity and Public) in the tray, in desktop panels and in desktop widgets.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://zelmor.com)
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Zelmor <holdara@zelmor.com>")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${HOLDARA_BUILD})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Linked libraries come from dpkg-shlibdeps; what Qt loads at run time (QML
# modules, the SVG image plug-ins, the time zone database) no linker sees, so
# it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "tzdata, libqt6svg6, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtqml-workerscript, qml6-module-qtquick-shapes, qml6-module-qtquick-dialogs")
# Secrets need a Secret Service provider; the GTK platform theme follows the desktop's palette.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "gnome-keyring | keepassxc | kwalletmanager, qt6-gtk-platformtheme")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

include(CPack)
