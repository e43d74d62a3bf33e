# An installation has the layout of the build tree, and can be moved: every file finds the others relative to
# itself.

set(frameworks lib/zodar)
set(package lib/cmake/Zodar)

set_target_properties(zodar_platform PROPERTIES EXPORT_NAME platform)
install(TARGETS zodar EXPORT Zodar LIBRARY DESTINATION ${frameworks} INCLUDES DESTINATION include)
install(TARGETS zodar_platform EXPORT Zodar LIBRARY DESTINATION ${frameworks}
        INCLUDES DESTINATION include/zodar/platform)
install(DIRECTORY include/zodar DESTINATION include)
install(DIRECTORY platform/ DESTINATION include/zodar/platform FILES_MATCHING PATTERN *.h
        PATTERN value_text.h EXCLUDE)

get_target_property(runtime zodar_runtime MANUALLY_ADDED_DEPENDENCIES)
foreach(target ${runtime})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL UTILITY)
        install(TARGETS ${target} DESTINATION ${frameworks})
        list(APPEND installed ${target})
    endif()
endforeach()
install(FILES ${ZODAR_V8_LIBRARY} DESTINATION ${frameworks})
install(DIRECTORY ${ZODAR_RESOURCES_DIR} DESTINATION share)

set_target_properties(zodar_command PROPERTIES INSTALL_RPATH $ORIGIN/../${frameworks})
install(TARGETS zodar_command DESTINATION bin)

# What is installed is linked with the search path that it is installed with, which the build tree's layout
# serves as well. A search path that the installation rewrote would be padded with empty entries, and the
# loader reads an empty entry as the current folder.
set_target_properties(zodar zodar_platform zodar_command ${installed} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)

include(CMakePackageConfigHelpers)
write_basic_package_version_file(ZodarConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/ZodarConfig.cmake ${PROJECT_BINARY_DIR}/ZodarConfigVersion.cmake DESTINATION ${package})
install(EXPORT Zodar NAMESPACE zodar:: FILE ZodarTargets.cmake DESTINATION ${package})
