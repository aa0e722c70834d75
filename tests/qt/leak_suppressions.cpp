// Leaks inside the system libraries under Qt that the window tests cannot avoid; the leak
// checker of the sanitize build reads this list (unused elsewhere).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
