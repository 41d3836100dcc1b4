// A check for the properties the fuzz targets assert: a failure prints what
// broke and aborts, which libFuzzer reports as a crash and keeps the input.
#ifndef KOMPENDIUM_FUZZ_FUZZ_CHECK_H_
#define KOMPENDIUM_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                               \
  do {                                                                      \
    if (!(condition)) {                                                     \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                   #condition);                                             \
      std::abort();                                                         \
    }                                                                       \
  } while (false)

#endif  // KOMPENDIUM_FUZZ_FUZZ_CHECK_H_
