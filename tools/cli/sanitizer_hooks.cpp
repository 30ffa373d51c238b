// SPDX-License-Identifier: Apache-2.0
// What LeakSanitizer is told about the libraries the tool uses, in builds
// with it. gettext's libgettextpo keeps a message's context and, after a
// broken file, what its parser had read, past po_file_free: memory of its
// own that the tool cannot give back, and that ends with the process.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define RYXTOOL_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RYXTOOL_LEAK_CHECKED 1
#endif

#ifdef RYXTOOL_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgettextpo.so\n";
}
#endif
