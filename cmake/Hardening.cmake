# The hardening of Debian's own packages (dpkg-buildflags with hardening=+all): a stack
# protector, format strings checked, the checked forms of libc's string and memory calls where
# the compiler optimises (_FORTIFY_SOURCE needs it), relocations read-only and bound at start
# (relro, now), and position-independent executables as well as libraries.
include(CheckPIESupported)
check_pie_supported()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
