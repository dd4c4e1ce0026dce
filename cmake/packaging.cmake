# Install rules and the Debian package. `cmake --install build --prefix ~/.local` lays the
# program out as the executable expects to find it; `cpack -G DEB` packs the same tree.

set(packagingDir ${CMAKE_SOURCE_DIR}/packaging)
# cpack packs the build as it stands and never rebuilds it: the package test runs cpack while
# other tests run the build's programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(appId org.vistrel.Vistrel)

install(TARGETS vistrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vistrel_window vistrel_pictures vistrel_metadata vistrel_video LIBRARY DESTINATION ${VISTREL_INSTALL_MODULEDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/appfiles/ DESTINATION ${VISTREL_INSTALL_DATADIR})

install(FILES ${packagingDir}/${appId}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packagingDir}/${appId}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packagingDir}/icons/${appId}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
    install(FILES ${packagingDir}/icons/${size}/${appId}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${packagingDir}/vistrel.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vistrel)

# Manual pages and the changelog go in compressed, as Debian's policy asks; -n keeps the
# archives the same from build to build.
set(compressed)
foreach(source IN ITEMS vistrel.1 changelog)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${source}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND gzip -9 -n -c ${packagingDir}/${source} > ${CMAKE_BINARY_DIR}/packaging/${source}.gz
        DEPENDS ${packagingDir}/${source})
    list(APPEND compressed ${CMAKE_BINARY_DIR}/packaging/${source}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/vistrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${packagingDir}/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vistrel)

set(CPACK_PACKAGE_NAME vistrel)
set(CPACK_PACKAGE_VENDOR "Vistrel developers")
set(CPACK_PACKAGE_CONTACT "Vistrel developers <vistrel@vistrel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web gallery generator for folders of pictures")
# CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vistrel turns a folder of pictures into a small static web site: gallery
pages of 2, 6 or 12 pictures with navigation, a table of contents, a
background and a text colour of your choice, and optionally web-ready
thumbnails and sized copies with pages that reflow on phones. It has a
window and a batch command (vistrel generate, vistrel regenerate).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vistrel.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the modules link come from dpkg-shlibdeps; Qt's platform plugins are loaded
# by name, so no linker records them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
