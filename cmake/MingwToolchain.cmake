# Cross build for Windows with Debian's mingw-w64 (posix thread model), for
# the processor that the including toolchain file sets.
set(CMAKE_SYSTEM_NAME Windows)
set(oskal_mingw_triple ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${oskal_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${oskal_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${oskal_mingw_triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${oskal_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
