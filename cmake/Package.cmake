# The Debian package built by `cpack -G DEB` from what cmake/Install.cmake installs.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/main/version.h RASKROY_VERSION_LINE
     REGEX "^#define RASKROY_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" RASKROY_VERSION "${RASKROY_VERSION_LINE}")

set(CPACK_PACKAGE_NAME raskroy)
set(CPACK_PACKAGE_VERSION ${RASKROY_VERSION})
set(CPACK_PACKAGE_VENDOR "The raskroy developers")
set(CPACK_PACKAGE_CONTACT "The raskroy developers <raskroy@raskroy.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cutting layouts of flat parts on a sheet blank")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/raskroy/raskroy)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The long description, under the summary line of CPACK_PACKAGE_DESCRIPTION_SUMMARY.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "raskroy computes the cutting layout of rectangular parts, or of round discs
with a central hole in staggered rows, on a rectangular sheet blank, and shows
the blank, the parts, their dimensions and a table of areas, volumes and
masses. The drawing is printed at scale over several sheets and exported as
UGF, HPGL, DXF, GEO and TRE files, also from the command line.")

set(CPACK_GENERATOR DEB)
include(CPack)
