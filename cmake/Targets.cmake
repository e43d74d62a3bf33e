# The few kinds of target this project has. A target is made of all the sources below its folder.

add_compile_definitions(QT_NO_KEYWORDS)

# zodar_sources(<variable> <folder>...)
function(zodar_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# zodar_add_precompiled_header(<name> <header>...): a target whose header others share through REUSE_FROM.
function(zodar_add_precompiled_header name)
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE Qt5::Core)
    target_precompile_headers(${name} PRIVATE
        <algorithm> <functional> <map> <memory> <optional> <string> <unordered_map> <vector>
        <QString> <QStringList> <QVariant> ${ARGN})
endfunction()

zodar_add_precompiled_header(zodar_pch)

# zodar_add_companion(<name> <library>...): a library that is loaded at run time from the frameworks
# folder. It sees the public headers only.
function(zodar_add_companion name)
    zodar_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    add_library(${name} MODULE ${sources})
    target_link_libraries(${name} PRIVATE zodar ${ARGN})
    if(NOT V8::V8 IN_LIST ARGN)
        target_precompile_headers(${name} REUSE_FROM zodar_pch)
    endif()
    add_dependencies(zodar_runtime ${name})
endfunction()

# All that a run needs besides what it links: the companions and the resources.
add_custom_target(zodar_runtime ALL)
