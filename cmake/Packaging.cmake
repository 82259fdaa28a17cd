# The Debian package (cpack -G DEB; scripts/package.sh builds it). Its
# dependencies come from the shared libraries of the programs (dpkg-shlibdeps)
# plus what Qt loads at run time: the Japanese font, the SVG icon plugin and the
# X11 platform plugin.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <velmora@velmora.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "matrix calculator with a Japanese user interface")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Velmora is a desktop matrix calculator (Qt 6) with a Japanese user interface:\n"
  "matrix algebra, inverse, determinant, polynomial roots, eigenvalues and\n"
  "eigenvectors, statistics, the discrete Fourier transform and graphs. The\n"
  "command-line tool velmora-cli runs every command without a window.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libqt6svg6, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
