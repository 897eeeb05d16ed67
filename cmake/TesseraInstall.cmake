# Installing Tessera as a CMake package.
#
# Each layer (Core, Widgets, Database, ...) installs and exports itself with
# one call to tessera_install_layer() in its own CMakeLists; the root calls
# tessera_install_package() once after all layers, which writes
# TesseraConfig.cmake for exactly the layers that were built. An application
# then says find_package(Tessera [COMPONENTS <layer>...]) and links
# Tessera::<layer>; a layer brings the layers it builds on and the Qt modules
# it needs.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TESSERA_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Tessera"
    CACHE STRING "Where the Tessera CMake package is installed, relative to the prefix")

# tessera_install_layer(<Layer> TARGETS <target>...
#                       [DEPENDS <layer>...] [QT_COMPONENTS <component>...]
#                       [PACKAGES <package>...])
#
# Installs the targets (libraries, their FILE_SET HEADERS under
# include/tessera/) into the export set Tessera<Layer>Targets. Unless a target
# Tessera::<Layer> exists already, an interface target of that name linking all
# TARGETS is made, so that the layer is one name to link both in the tree and
# after installation. DEPENDS names the layers the targets link; QT_COMPONENTS
# the Qt6 modules their interface needs and PACKAGES other packages their
# static libraries link, both looked up again by the consumer. Call it for the
# layers a layer builds on first.
function(tessera_install_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TARGETS;DEPENDS;QT_COMPONENTS;PACKAGES")
  if(NOT arg_TARGETS)
    message(FATAL_ERROR "tessera_install_layer(${layer}): no TARGETS")
  endif()
  set(targets ${arg_TARGETS})
  if(NOT TARGET Tessera::${layer})
    string(TOLOWER "tessera_${layer}" umbrella)
    add_library(${umbrella} INTERFACE)
    target_link_libraries(${umbrella} INTERFACE ${arg_TARGETS})
    set_target_properties(${umbrella} PROPERTIES EXPORT_NAME ${layer})
    add_library(Tessera::${layer} ALIAS ${umbrella})
    list(APPEND targets ${umbrella})
  endif()
  install(TARGETS ${targets} EXPORT Tessera${layer}Targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT Tessera${layer}Targets
    NAMESPACE Tessera::
    DESTINATION ${TESSERA_INSTALL_CMAKEDIR})
  # The reference documentation covers the installed headers and nothing else.
  foreach(target IN LISTS arg_TARGETS)
    get_target_property(dirs ${target} HEADER_DIRS)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(NOT dirs)
      continue()
    endif()
    foreach(dir IN LISTS dirs)
      cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${source_dir}")
      set_property(GLOBAL APPEND PROPERTY TESSERA_PUBLIC_HEADER_DIRS "${dir}")
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TESSERA_LAYERS ${layer})
  set_property(GLOBAL PROPERTY TESSERA_LAYER_DEPENDS_${layer} ${arg_DEPENDS})
  set_property(GLOBAL PROPERTY TESSERA_LAYER_QT_${layer} ${arg_QT_COMPONENTS})
  set_property(GLOBAL PROPERTY TESSERA_LAYER_PACKAGES_${layer} ${arg_PACKAGES})
endfunction()

# Writes and installs TesseraConfig.cmake and TesseraConfigVersion.cmake for
# the layers installed so far.
function(tessera_install_package)
  get_property(layers GLOBAL PROPERTY TESSERA_LAYERS)
  set(TESSERA_LAYER_TABLE "set(_tessera_layers ${layers})\n")
  foreach(layer IN LISTS layers)
    get_property(depends GLOBAL PROPERTY TESSERA_LAYER_DEPENDS_${layer})
    get_property(qt GLOBAL PROPERTY TESSERA_LAYER_QT_${layer})
    get_property(packages GLOBAL PROPERTY TESSERA_LAYER_PACKAGES_${layer})
    string(APPEND TESSERA_LAYER_TABLE
      "set(_tessera_depends_${layer} ${depends})\n"
      "set(_tessera_qt_${layer} ${qt})\n"
      "set(_tessera_packages_${layer} ${packages})\n")
  endforeach()
  configure_package_config_file(
    "${PROJECT_SOURCE_DIR}/cmake/TesseraConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/TesseraConfig.cmake"
    INSTALL_DESTINATION ${TESSERA_INSTALL_CMAKEDIR})
  write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/TesseraConfigVersion.cmake"
    COMPATIBILITY SameMinorVersion)
  install(FILES
    "${PROJECT_BINARY_DIR}/TesseraConfig.cmake"
    "${PROJECT_BINARY_DIR}/TesseraConfigVersion.cmake"
    "${PROJECT_SOURCE_DIR}/cmake/FindMariaDBClient.cmake"
    DESTINATION ${TESSERA_INSTALL_CMAKEDIR})
endfunction()
