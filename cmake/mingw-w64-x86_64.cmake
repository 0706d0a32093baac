# Cross-compiles for 64-bit Windows with mingw-w64 (Debian's
# g++-mingw-w64-x86-64). The C++ and GCC run-times are linked in, so the
# .exe runs on its own with only the system's DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TYPOSIM_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TYPOSIM_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${TYPOSIM_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${TYPOSIM_MINGW_PREFIX}-windres)

# Headers and libraries come from the cross tree only; programs run here.
set(CMAKE_FIND_ROOT_PATH /usr/${TYPOSIM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
