// The sanitizer runtime's options for a test program, read before ASAN_OPTIONS (which still overrides them).
// The runtimes of GCC 12 and clang 14 take a loaded library's thread-local block that starts 16 bytes into a page
// for one laid out by glibc before 2.25 and read the allocator's header in front of it as its bounds: the leak
// check at exit then crashes scanning them. Without that interceptor the blocks are still scanned, as heap blocks
// reached from the thread's own table of them, so no leak goes unseen.
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
