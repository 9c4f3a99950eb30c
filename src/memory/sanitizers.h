// Whether this build has the address sanitizer, whose shadow memory and
// checks change what time and address space a run needs, and whose leak
// checker must be shown memory that it does not scan by itself.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ISOMORFISMO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ISOMORFISMO_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ISOMORFISMO_ADDRESS_SANITIZER
#define ISOMORFISMO_ADDRESS_SANITIZER 0
#endif

inline constexpr bool kSanitized = ISOMORFISMO_ADDRESS_SANITIZER;
