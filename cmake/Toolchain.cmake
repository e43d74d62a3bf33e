# Compiler and linker settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${ZODAR_WERROR})

add_compile_options(-fPIC -fno-semantic-interposition -Wall -Wextra -Wpedantic -Wshadow -Wimplicit-fallthrough
                    -Wno-missing-field-initializers)

if(ZODAR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
else()
    add_link_options(LINKER:--no-undefined)
endif()
if(ZODAR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=fuzzer-no-link)
endif()
# A library calls its own exported functions directly, not through the loader's table.
add_link_options(LINKER:--as-needed,-Bsymbolic-functions)

find_program(ZODAR_CCACHE ccache)
if(ZODAR_CCACHE)
    # Precompiled headers need the sloppiness, and without the inode cache they are hashed for every file.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${ZODAR_CCACHE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
endif()

find_program(ZODAR_MOLD mold)
if(ZODAR_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# The build tree is laid out like an installation; the library finds its folders relative to its own file.
set(ZODAR_FRAMEWORKS_DIR ${PROJECT_BINARY_DIR}/lib/zodar)
set(ZODAR_RESOURCES_DIR ${PROJECT_BINARY_DIR}/share/zodar)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${ZODAR_FRAMEWORKS_DIR})
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH $ORIGIN)
