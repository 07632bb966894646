# Where an installation puts each kind of file, relative to its prefix. The
# programs compile in only where their companions lie relative to each other,
# never the prefix, so one build runs from any prefix and from the package.
include(GNUInstallDirs)

# The helper programs nobody starts by hand: a private folder of libexec.
set(HOLDARA_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/holdara)
file(RELATIVE_PATH HOLDARA_HELPERS_FROM_PROGRAMS
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/holdara)
