# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, for
# std::thread), and runs what it builds (tests, try_run) under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRIMLINE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIMLINE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIMLINE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIMLINE_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${BRIMLINE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program carries its runtime (libgcc, libstdc++, winpthread): a bare Wine prefix runs it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Windows 10's calls (GetFinalPathNameByHandleW and the rest are older); windows.h without the
# min and max macros, which hide std::min and std::max, nor the rarely used headers; and the C
# library's localtime_r and gmtime_r, which MinGW-w64 declares for POSIX's thread-safe functions.
add_compile_definitions(_WIN32_WINNT=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
    _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
# ctest and gtest_discover_tests run the programs through scripts/wine-run.sh, which starts them
# under Wine in the build's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
    ${CMAKE_BINARY_DIR}/wine-prefix)
