# Everything here is installed by scripts/setup.

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ffi REQUIRED IMPORTED_TARGET libffi)
pkg_check_modules(jsoncpp REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(nettle REQUIRED IMPORTED_TARGET nettle hogweed)
pkg_check_modules(tinyxml REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(uv REQUIRED IMPORTED_TARGET libuv)
pkg_check_modules(x11 REQUIRED IMPORTED_TARGET x11 xtst)
pkg_check_modules(zlib REQUIRED IMPORTED_TARGET zlib)

# Debian ships V8 inside libnode. Only V8's own API is used.
set(ZODAR_V8_ROOT ${PROJECT_SOURCE_DIR}/.deps/v8 CACHE PATH "Where libnode108 and libnode-dev are unpacked")
find_path(ZODAR_V8_INCLUDE_DIR v8-inspector.h REQUIRED NO_DEFAULT_PATH
          PATHS ${ZODAR_V8_ROOT}/usr/include/nodejs/deps/v8/include)
find_library(ZODAR_V8_LIBRARY libnode.so.108 REQUIRED NO_DEFAULT_PATH
             PATHS ${ZODAR_V8_ROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
# The build tree's frameworks folder holds it, as an installation's does, so that the companions find it
# beside themselves in either.
file(MAKE_DIRECTORY ${ZODAR_FRAMEWORKS_DIR})
file(CREATE_LINK ${ZODAR_V8_LIBRARY} ${ZODAR_FRAMEWORKS_DIR}/libnode.so.108 SYMBOLIC)
add_library(V8::V8 SHARED IMPORTED)
set_target_properties(V8::V8 PROPERTIES
    IMPORTED_LOCATION ${ZODAR_V8_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${ZODAR_V8_INCLUDE_DIR}
    # V8 is built without RTTI, which this check needs.
    INTERFACE_COMPILE_OPTIONS "$<$<BOOL:${ZODAR_SANITIZE}>:-fno-sanitize=vptr>")
