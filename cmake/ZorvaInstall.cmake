# What `cmake --install` puts under its prefix, for a model program built
# outside this tree:
#   lib/        libzk.so, libzk_ui.so, libza_ui.so, libzk_parsers.a
#   include/zorva/  the headers, one include root (kernel/, activity/,
#               parsers/, platform/), as in the source tree
#   lib/cmake/zorva/  the CMake package: find_package(zorva) gives the
#               imported targets zorva::zk, zorva::zk_ui, zorva::za_ui,
#               zorva::zk_parsers and zorva::headers
#   lib/pkgconfig/    zorva-zk.pc, zorva-zk_ui.pc, zorva-za_ui.pc
# The same zorva:: names are aliases in this tree, so that a model's project
# reads the same through add_subdirectory.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

foreach(lib zk zk_ui za_ui zk_parsers)
  add_library(zorva::${lib} ALIAS ${lib})
endforeach()
add_library(zorva::headers ALIAS zorva_headers)

set(ZORVA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zorva)

install(TARGETS zk zk_ui za_ui zk_parsers zorva_headers EXPORT zorvaTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT zorvaTargets NAMESPACE zorva:: DESTINATION ${ZORVA_CMAKE_DIR})

# The headers: every header of the four folders, in their folders. The
# INSTALL_INTERFACE include directories of zorva_headers name this root.
foreach(dir kernel activity parsers platform)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorva/${dir}
    FILES_MATCHING PATTERN "*.h")
endforeach()

write_basic_package_version_file(${PROJECT_BINARY_DIR}/zorvaConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zorvaConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zorvaConfig.cmake INSTALL_DESTINATION ${ZORVA_CMAKE_DIR})
install(FILES ${PROJECT_BINARY_DIR}/zorvaConfig.cmake ${PROJECT_BINARY_DIR}/zorvaConfigVersion.cmake DESTINATION ${ZORVA_CMAKE_DIR})

# pkg-config: one module per library a model names; the kernels bring the
# parsers and libpq, the layer only its headers (it names no kernel). The
# files find the prefix from their own place, so that the prefix given to
# `cmake --install --prefix` holds.
file(RELATIVE_PATH ZORVA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZORVA_PC_TO_PREFIX "${ZORVA_PC_TO_PREFIX}")
foreach(module zk zk_ui za_ui)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zorva-${module}.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/zorva-${module}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/zorva-${module}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
