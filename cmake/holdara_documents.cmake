# What a Debian system expects beside every package's programs: the copyright
# in the machine-readable format, the changelog and a manual page for each
# program a person starts from a terminal, written by help2man from the
# program's own --help, so it never drifts from it. Compressed with gzip -9n
# (no name, no time stamp), as Debian policy asks.
find_program(HOLDARA_HELP2MAN help2man REQUIRED)
find_program(HOLDARA_GZIP gzip REQUIRED)

set(HOLDARA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/holdara)
set(documents ${CMAKE_CURRENT_BINARY_DIR}/documents)

# The configure date, or SOURCE_DATE_EPOCH's for a reproducible build.
string(TIMESTAMP HOLDARA_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${documents}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${documents}/changelog.Debian.gz
  COMMAND ${HOLDARA_GZIP} -9nkf changelog.Debian
  DEPENDS ${documents}/changelog.Debian
  WORKING_DIRECTORY ${documents} VERBATIM)

set(HOLDARA_WHATIS_holdara "brokerage holdings in the tray, desktop panels and widgets")
set(HOLDARA_WHATIS_holdara-cli "read and refresh Holdara's brokerage holdings in a terminal")
set(pages "")
foreach(program holdara holdara-cli)
  set(page ${documents}/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${HOLDARA_HELP2MAN} --no-info --section=1 --source=Zelmor
            "--name=${HOLDARA_WHATIS_${program}}" --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${HOLDARA_GZIP} -9nf ${page}
    DEPENDS ${program} VERBATIM)
  list(APPEND pages ${page}.gz)
endforeach()
add_custom_target(holdara_documents ALL DEPENDS ${documents}/changelog.Debian.gz ${pages})

install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${documents}/changelog.Debian.gz
  DESTINATION ${HOLDARA_DOC_DIR})
install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
