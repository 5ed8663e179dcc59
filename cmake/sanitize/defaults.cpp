// Sanitizer builds only: the options every program of the build starts with, so that a test,
// the game started by hand and a benchmark check alike. Options in the environment
// (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) still add to these and win.

extern "C" {

// intercept_tls_get_addr=0: with the graphics driver's libraries loaded, this runtime (GCC 12
// on glibc 2.36) records a bogus dynamic-TLS block for a thread now and then; the leak check
// then scans a range such as 0x136d-0x180000246f and dies ("Tracer caught signal 11"), in
// about one GL run in forty under ctest. Without the record, static TLS, stacks, globals and the heap are still
// scanned; only blocks glibc allocates for dynamically loaded libraries' TLS are not roots.
//
// The rest make the check stricter than its defaults: a reference to a local used after its
// function returned, a static initialiser that reads another file's statics before they are
// made (components register from static initialisers), a C string read without its end.
const char* __asan_default_options() {
    return "intercept_tls_get_addr=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:"
           "strict_string_checks=1";
}

// Leaks of system libraries that hold an allocation until exit: see lsan.supp.
const char* __lsan_default_options() { return "suppressions=" SR_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1"; }
}
