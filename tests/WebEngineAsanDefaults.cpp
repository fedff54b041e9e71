// Under AddressSanitizer, the web engine (Chromium inside Qt WebEngine) frees some of its own
// objects through a base type of another size when a page goes away, which ASan reports as a
// new/delete size mismatch deep inside libQt6WebEngineCore. ASan cannot suppress that report by
// library, so this one check is off in the test binaries that show web pages (the web-page and
// the application tests) and in the client they start; every other test binary keeps it.
// Ignored in builds without ASan.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
