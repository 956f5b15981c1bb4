# The Debian package: the program directory as one piece under /opt/fieldmate, links in /usr/bin, the
# desktop entry, icon and AppStream file, and the Wireshark dissector. `scripts/package.sh` builds it.
set(FIELDMATE_PACKAGE_DIR opt/fieldmate)
set(FIELDMATE_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

foreach(program fieldmate fieldmate-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${FIELDMATE_PACKAGE_DIR})
    install(CODE "
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin\")
      file(CREATE_LINK /${FIELDMATE_PACKAGE_DIR}/${program}
           \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin/${program}\" SYMBOLIC)")
  endif()
endforeach()
install(TARGETS LocalAdapter LIBRARY DESTINATION ${FIELDMATE_PACKAGE_DIR})
install(TARGETS FileServer RUNTIME DESTINATION ${FIELDMATE_PACKAGE_DIR}/service)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${FIELDMATE_PACKAGE_DIR}
  PATTERN CMakeLists.txt EXCLUDE PATTERN SOURCES.md EXCLUDE)

install(FILES ${FIELDMATE_PACKAGING}/fieldmate.desktop DESTINATION usr/share/applications)
install(FILES ${FIELDMATE_PACKAGING}/fieldmate.png DESTINATION usr/share/icons/hicolor/256x256/apps)
install(FILES ${FIELDMATE_PACKAGING}/example.fieldmate.Fieldmate.metainfo.xml DESTINATION usr/share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/contrib/wireshark/fieldmate.lua
  DESTINATION usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/wireshark/plugins)
install(FILES ${FIELDMATE_PACKAGING}/copyright DESTINATION usr/share/doc/fieldmate)
install(FILES ${FIELDMATE_PACKAGING}/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME fieldmate)
# Debian wants the changelog compressed, without a time stamp in the gzip header.
install(CODE "
  execute_process(COMMAND gzip -9n -c ${FIELDMATE_PACKAGING}/changelog
    OUTPUT_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/share/doc/fieldmate/changelog.gz\")")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fieldmate)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Fieldmate developers <dev@fieldmate.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.fieldmate.example/product)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# setcap, for the capabilities the post-install step grants.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libcap2-bin)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tshark | wireshark")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set up outdoor wireless CPE and access points on a LAN")
# CPack puts the summary first; this is the long text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Fieldmate finds the outdoor wireless devices on the same LAN segment without
knowing their addresses, lists them with their live state, and changes their
settings on one device or many at once: addressing, name, wireless and
security, VLAN, reboot schedule, TDMA, bridging, reboot, factory restore and
firmware upgrade. fieldmate-cli does the same from scripts.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${FIELDMATE_PACKAGING}/postinst ${FIELDMATE_PACKAGING}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
