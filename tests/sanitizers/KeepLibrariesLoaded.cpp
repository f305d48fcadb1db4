// Preloaded into the sanitizer build's tests: dlclose leaves every library mapped. The GL driver
// is unloaded when the window closes, and whatever it still held would then be reported as
// leaks from an unknown module, which no suppression can name; kept mapped, its memory stays
// reachable from its own globals and only real leaks are reported.
extern "C" int dlclose(void* /*handle*/) { return 0; }
