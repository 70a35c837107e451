# Third-party libraries: GoogleTest from Debian's sources in both builds;
# FFmpeg and libjpeg-turbo from the system natively, and from the mingw builds
# that scripts/build-deps.sh makes (ZVP_DEPS_PREFIX) for Windows.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(ZVP_WINDOWS)
    set(ZVP_DEPS_PREFIX "/var/cache/zvp-deps/mingw-i686" CACHE PATH
        "Install prefix of the mingw builds of FFmpeg and libjpeg-turbo")
    if(NOT EXISTS ${ZVP_DEPS_PREFIX}/include/libavcodec/avcodec.h)
        message(FATAL_ERROR "No mingw FFmpeg under ${ZVP_DEPS_PREFIX}: run scripts/build-deps.sh")
    endif()
    # FFmpeg is linked as DLLs that ship beside the program: a user may put
    # their own build of it in their place, as its licence (LGPL) requires.
    add_library(zvp_ffmpeg INTERFACE)
    foreach(part avformat avcodec swscale avutil)
        file(GLOB dll ${ZVP_DEPS_PREFIX}/bin/${part}-*.dll)
        if(NOT EXISTS ${ZVP_DEPS_PREFIX}/lib/lib${part}.dll.a OR NOT dll)
            message(FATAL_ERROR "No mingw ${part} DLL under ${ZVP_DEPS_PREFIX}: run scripts/build-deps.sh")
        endif()
        add_library(zvp_ffmpeg_${part} SHARED IMPORTED)
        set_target_properties(zvp_ffmpeg_${part} PROPERTIES
            IMPORTED_IMPLIB ${ZVP_DEPS_PREFIX}/lib/lib${part}.dll.a
            IMPORTED_LOCATION ${dll})
        target_include_directories(zvp_ffmpeg_${part} SYSTEM INTERFACE ${ZVP_DEPS_PREFIX}/include)
        target_link_libraries(zvp_ffmpeg INTERFACE zvp_ffmpeg_${part})
    endforeach()
    include(ZvpRuntimeDlls)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zvp_copy_runtime_dlls)
    add_library(zvp_turbojpeg INTERFACE)
    target_include_directories(zvp_turbojpeg SYSTEM INTERFACE ${ZVP_DEPS_PREFIX}/include)
    target_link_libraries(zvp_turbojpeg INTERFACE ${ZVP_DEPS_PREFIX}/lib/libturbojpeg.a)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(ZVP_AV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
    pkg_check_modules(ZVP_TJ REQUIRED IMPORTED_TARGET libturbojpeg)
    add_library(zvp_ffmpeg INTERFACE)
    target_link_libraries(zvp_ffmpeg INTERFACE PkgConfig::ZVP_AV)
    add_library(zvp_turbojpeg INTERFACE)
    target_link_libraries(zvp_turbojpeg INTERFACE PkgConfig::ZVP_TJ)
    find_package(benchmark REQUIRED)
endif()
add_library(Zvp::FFmpeg ALIAS zvp_ffmpeg)
add_library(Zvp::TurboJpeg ALIAS zvp_turbojpeg)
