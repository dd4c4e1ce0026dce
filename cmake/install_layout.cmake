# Where an installation puts the program's parts (GNU folders under the prefix), and the
# relative paths by which the executable finds them from its own place, so that an installed
# tree still works when moved or unpacked elsewhere.
include(GNUInstallDirs)

set(VISTREL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vistrel)
set(VISTREL_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/vistrel)

# Any absolute root serves: only the folders' places against each other count.
file(RELATIVE_PATH VISTREL_DATA_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR}
    /prefix/${VISTREL_INSTALL_DATADIR})
file(RELATIVE_PATH VISTREL_MODULES_FROM_DATA /prefix/${VISTREL_INSTALL_DATADIR}
    /prefix/${VISTREL_INSTALL_MODULEDIR})
