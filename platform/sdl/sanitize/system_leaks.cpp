// Sanitizer builds only, linked straight into every program on the SDL
// backend: the leak checker's built-in suppressions, so that a run shows only
// our own faults without a suppression file passed by hand. libdbus keeps its
// session-bus buffers until dbus_shutdown, which SDL 2.26 never calls.
// Nothing of ours is suppressed here.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
