// Sanitizer builds only: the options every program of the build starts with, so that a test,
// the game started by hand and a benchmark check alike. Options in the environment
// (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) still add to these and win.

extern "C" {

// intercept_tls_get_addr=0: the runtime's record of each thread's dynamic TLS is wrong for a
// library whose TLS glibc places in the static block (the graphics driver's); the leak check
// then scans a range such as 0x136d-0x180000246f and dies ("Tracer caught signal 11") in about
// one run in forty. Without the record, static TLS, stacks, globals and the heap are still
// scanned; only blocks glibc allocates for dynamically loaded libraries' TLS are not roots.
const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// Leaks of system libraries that hold an allocation until exit: see lsan.supp.
const char* __lsan_default_options() { return "suppressions=" SR_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1"; }
}
