# What `cmake --install` puts under the prefix: the program, its manual and pictures (where
# the program looks for them: ../share/doc/raskroy beside bin/), the desktop entry, icons,
# the .SRZ file type, AppStream metainfo, the man page, copyright and changelog.
include(GNUInstallDirs)

set(RASKROY_APP_ID org.raskroy.Raskroy)
set(RASKROY_DATA ${CMAKE_SOURCE_DIR}/data)

# Man page and changelog are installed gzipped (-n: no name or time stamp inside).
set(RASKROY_GZIPPED)
foreach(file raskroy.1 changelog)
  set(out ${CMAKE_BINARY_DIR}/data/${file}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
    COMMAND ${CMAKE_COMMAND} -E copy ${RASKROY_DATA}/${file} ${CMAKE_BINARY_DIR}/data/${file}
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/data/${file}
    DEPENDS ${RASKROY_DATA}/${file} VERBATIM)
  list(APPEND RASKROY_GZIPPED ${out})
endforeach()
add_custom_target(raskroy_data ALL DEPENDS ${RASKROY_GZIPPED})

install(TARGETS raskroy RUNTIME DESTINATION bin)
# The window and CUPS plugins where the program looks for them: ../lib/raskroy from bin/.
install(TARGETS raskroy_gtk raskroy_cups LIBRARY DESTINATION lib/raskroy)

file(GLOB RASKROY_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${CMAKE_SOURCE_DIR}/docs/TT.HTM ${RASKROY_PICTURES} ${RASKROY_DATA}/copyright
              ${CMAKE_BINARY_DIR}/data/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/data/raskroy.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${RASKROY_DATA}/${RASKROY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RASKROY_DATA}/${RASKROY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RASKROY_DATA}/${RASKROY_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${RASKROY_APP_ID}.xml)

install(FILES ${RASKROY_DATA}/icons/raskroy.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${RASKROY_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${RASKROY_DATA}/icons/raskroy-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${RASKROY_APP_ID}.png)
endforeach()

# A build of the program alone (scripts/run.sh) has what its installation needs.
add_dependencies(raskroy raskroy_data)
