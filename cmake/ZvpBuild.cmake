# Build flavour, warnings, sanitizers and the helpers that every folder uses to
# declare its libraries, tests and benchmarks.
if(WIN32)
    set(ZVP_WINDOWS ON)
    set(ZVP_NATIVE OFF)
else()
    set(ZVP_WINDOWS OFF)
    set(ZVP_NATIVE ON)
endif()

option(ZVP_SANITIZE "Build the native tree with AddressSanitizer and UBSan" ON)

if(ZVP_WINDOWS)
    # Unicode everywhere so the Korean texts show whatever the system code page.
    add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
    add_link_options(-static -static-libgcc -static-libstdc++)
    # SSE2 is the floor of the machines the viewer supports: every pixel loop
    # may use it, and floating point goes through it instead of the x87 stack.
    # SSSE3 and AVX2 paths stay chosen at run time.
    add_compile_options(-msse2 -mfpmath=sse)
    # Every Win32 program and test is started under Wine by this wrapper; it
    # owns the build's Wine prefix and a virtual display when none is set.
    set(ZVP_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of this build")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_SOURCE_DIR}/scripts/wine-exec.sh;--prefix;${ZVP_WINEPREFIX})
elseif(ZVP_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors in our own targets only; third-party sources keep theirs.
function(zvp_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()

# zvp_library(name SOURCES ... [LIBS ...]) — a static library of ours with the
# repository root as its include root (headers are included as "imaging/x.h").
function(zvp_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    zvp_warnings(${name})
endfunction()

# zvp_test(name SOURCES ... [LIBS ...] [TIMEOUT s] [PORTABLE] [EMULATOR command...]
#          [PROPERTIES ...]) — a GoogleTest program. Its cases are discovered
# when ctest runs, so the Windows build never needs Wine to build. A PORTABLE
# suite (code without <windows.h>, also tested natively case by case) runs as
# one program under Wine: starting Wine once per case would cost more than the
# cases themselves. EMULATOR replaces the Wine wrapper's command line;
# PROPERTIES are further test properties of its cases.
function(zvp_test name)
    cmake_parse_arguments(ARG "PORTABLE" "TIMEOUT" "SOURCES;LIBS;EMULATOR;PROPERTIES" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_EMULATOR)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_EMULATOR}")
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    zvp_warnings(${name})
    if(ARG_PORTABLE AND ZVP_WINDOWS)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
        return()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 180
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
endfunction()

# zvp_benchmark(name SOURCES ... [LIBS ...]) — a Google Benchmark program
# (native build only; run with scripts/bench.sh for meaningful figures).
function(zvp_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    zvp_warnings(${name})
endfunction()
