# Cross build for another Debian architecture with Debian's cross compiler,
# g++-CROSS_TRIPLE (aarch64-linux-gnu, s390x-linux-gnu, ...). Where the build
# machine cannot run the target's programs, CROSS_EMULATOR (a qemu-user
# program) runs them, and the tests run through it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLE CROSS_PROCESSOR CROSS_EMULATOR)
if(NOT CROSS_TRIPLE OR NOT CROSS_PROCESSOR)
  message(FATAL_ERROR "set CROSS_TRIPLE and CROSS_PROCESSOR")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(CROSS_EMULATOR)
  # The target's own libraries, for what is linked dynamically.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR} -L /usr/${CROSS_TRIPLE})
endif()
