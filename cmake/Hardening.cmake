# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all): a stack protector, checked string and memory calls where
# the compiler knows the sizes (which needs optimisation), format checks,
# position-independent code, and a program whose relocations are read-only
# and resolved at start (RELRO and BIND_NOW).
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  add_compile_options(-fcf-protection)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
