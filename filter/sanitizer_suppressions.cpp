// Linked into the filters of the sanitizer build only. The scheduler hands
// a filter none of the sanitizer options of the test run, so what the leak
// checker must pass over is built in: libcups never frees the duplex names
// of the PPD cache that cupsMarkOptions makes (40 bytes a process; ppdClose
// keeps them too), and the filter marks the PPD for every job.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdCacheCreateWithPPD\n"; }
