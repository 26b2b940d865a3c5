// Checks of programmer errors (a call the code's own rules forbid, never bad data): active in
// debug builds and the sanitizer build, compiled out in release (NDEBUG). A failed check logs one
// error line with the condition, the message and the place, then aborts. Bad data (JSON, saved
// documents, the database) logs and takes its documented fallback instead.
#pragma once

#if defined(NDEBUG) && !defined(SW_FORCE_ASSERTS)
#define SW_ASSERTS_ON 0
#else
#define SW_ASSERTS_ON 1
#endif

namespace sw::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace sw::detail

#if SW_ASSERTS_ON
#define SW_ASSERT(condition, message)                                                   \
    do {                                                                                \
        if (!(condition)) ::sw::detail::assertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)
#else
// Not evaluated, but still compiled, so a check cannot rot in release.
#define SW_ASSERT(condition, message) \
    do {                              \
        (void)sizeof(!(condition));   \
    } while (false)
#endif
