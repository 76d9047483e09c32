# MinGW-w64 has UEFI's image format and calling convention. None of its Windows runtime is linked.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
set(RESOURCE_COMPILER x86_64-w64-mingw32-windres)

string(JOIN " " CMAKE_C_FLAGS_INIT
  -O2 -D_CRTIMP= -fno-stack-protector -mno-stack-arg-probe -fno-asynchronous-unwind-tables -fno-ident
  # Packed structs are laid out as in the native build.
  -mno-ms-bitfields
  # String instructions are slow under emulation; the runtime's memcpy moves words.
  -mstringop-strategy=libcall)
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT} -fno-exceptions -fno-threadsafe-statics")
