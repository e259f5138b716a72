// The program-wide handler of broken invariants. Any thread, at any time (also before the
// framework or the operating-system services exist). It never returns: it writes the failure
// to stderr, lets a registered trace controller record it, then ends the process at once,
// without unwinding and without exit handlers.
#pragma once

namespace TCSI
{

// Generated code passes "?" and 0; our own code goes through TCSI_ASSERT below.
[[noreturn]] void assertionFailed(const char* file, int line);
[[noreturn]] void assertionFailed(const char* file, int line, const char* expression);

// The hook a trace controller installs as the operating-system abort handler: reports with the
// thread id 0xffff, then ends the process like assertionFailed.
[[noreturn]] void assertionAbortHook(int line, const char* file);

} // namespace TCSI

// Checks an invariant of our own code; the report names the real file, line and expression.
#define TCSI_ASSERT(condition)                                                                     \
    ((condition) ? static_cast<void>(0) : ::TCSI::assertionFailed(__FILE__, __LINE__, #condition))

// Same, with the text of the report given by the caller.
#define TCSI_ASSERT_TEXT(condition, text)                                                          \
    ((condition) ? static_cast<void>(0) : ::TCSI::assertionFailed(__FILE__, __LINE__, text))

// An unconditional broken invariant (an impossible state reached).
#define TCSI_FAIL(text) ::TCSI::assertionFailed(__FILE__, __LINE__, text)
