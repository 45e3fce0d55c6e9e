# Cross-build of the core for another Linux architecture with Debian's cross
# compilers (g++-TRIPLE), so the core is built and tested big-endian and
# 32-bit too.  SORIKA_CROSS_TRIPLE picks the target:
#   s390x-linux-gnu      64-bit, big-endian      tests under qemu-s390x
#   aarch64-linux-gnu    64-bit ARM              tests under qemu-aarch64
#   arm-linux-gnueabihf  32-bit ARM (armhf)      tests under qemu-arm
#   i686-linux-gnu       32-bit x86              tests run natively
# The core only (Qt is not installed for these architectures):
#   cmake -S . -B build-s390x -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORIKA_CORE_ONLY=ON \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake -DSORIKA_CROSS_TRIPLE=s390x-linux-gnu
#   cmake --build build-s390x && ctest --test-dir build-s390x
set(SORIKA_CROSS_TRIPLE "aarch64-linux-gnu" CACHE STRING
    "Debian cross compiler's target: s390x-linux-gnu, aarch64-linux-gnu, arm-linux-gnueabihf or i686-linux-gnu")
# The compiler checks configure projects of their own: they need the triple too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SORIKA_CROSS_TRIPLE)
set(triple ${SORIKA_CROSS_TRIPLE})
string(REGEX MATCH "^[^-]+" cpu ${triple})

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cpu})
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(cpu MATCHES "^i[3-6]86$")
  # An x86-64 kernel runs 32-bit x86 programs itself, and qemu-i386 hangs
  # in waits with a timeout.  Linked statically, the programs need none of
  # the i386 libraries installed: the cross compiler's are in /usr/${triple}.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
else()
  # Test programs, the test discovery and the tools the tests start run
  # under qemu-user; -L is QEMU_LD_PREFIX, where the target's dynamic loader
  # and libraries are.
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${cpu} -L /usr/${triple})
endif()
