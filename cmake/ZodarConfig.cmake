# find_package(Zodar) gives the target zodar::zodar.

include(CMakeFindDependencyMacro)
find_dependency(Qt5 5.15 COMPONENTS Core Gui)
find_dependency(PkgConfig)
pkg_check_modules(tinyxml REQUIRED QUIET IMPORTED_TARGET tinyxml)

include(${CMAKE_CURRENT_LIST_DIR}/ZodarTargets.cmake)
