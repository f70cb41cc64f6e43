# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVAVIZI_GUI=OFF
# It also builds Qt for Windows (scripts/build-qt-windows). How the project's programs link the C++
# runtime is set in the top-level CMakeLists.txt. Tests run under Wine (tests/wine/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VAVIZI_MINGW_TRIPLET x86_64-w64-mingw32)
# The POSIX thread model: std::thread and std::this_thread work in GCC 12's libstdc++ only there.
set(CMAKE_C_COMPILER ${VAVIZI_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VAVIZI_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VAVIZI_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VAVIZI_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

