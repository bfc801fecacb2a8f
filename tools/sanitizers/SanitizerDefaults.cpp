// Linked into every program of a sanitizer build: the reports the system libraries make of their
// own (font caches, the GLib type system, X and audio drivers) are not ours to mend.
extern "C" {

const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libSDL2-2.0.so\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfluidsynth.so\n"
           "leak:libjvm.so\n"
#ifdef MELODRIFT_SANITIZE_WITH_JVM
           // The JVM's zip streams are held from its Java heap, which the leak scan cannot see;
           // the frames above them are compiled Java without symbols.
           "leak:libz.so\n"
           "leak:libzip.so\n"
#endif
        ;
}

#ifdef MELODRIFT_SANITIZE_WITH_JVM
// The JVM takes SIGSEGV for its own null checks and stack guards.
const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:strict_string_checks=1:handle_segv=0"; }
#else
const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:strict_string_checks=1"; }
#endif

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

} // extern "C"
