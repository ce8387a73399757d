#pragma once

// CHEREPAKHA_SANITIZED is defined in a build under AddressSanitizer, which
// stops the program on an allocation it cannot make instead of throwing
// std::bad_alloc; tests of running out of memory are left out there.
#if defined(__SANITIZE_ADDRESS__)
#define CHEREPAKHA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHEREPAKHA_SANITIZED 1
#endif
#endif
