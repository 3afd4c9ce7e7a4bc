# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all): a stack protector, checked string and memory calls where
# the compiler knows the sizes (which needs optimisation), format checks,
# position-independent code, and a program whose relocations are read-only
# and resolved at start (RELRO and BIND_NOW; on Windows, its equivalents).
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  add_compile_options(-fcf-protection)
endif()
if(WIN32)
  # A Windows program's relocations are the loader's; what it hardens is its
  # place in memory (ASLR, high-entropy) and no code run from data (DEP).
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
  # mingw-w64 keeps the stack protector and the checked calls in libssp.
  add_link_options(-fstack-protector-strong)
else()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
