// The completion token of one asynchronous phase step.
//
// The runner that starts a step makes a token and hands counted pointers (CStepTokenPtr) to the
// manager, which may copy them into events and members on any of its threads. The step is done
// when the last pointer is released (the token then reports onDone as it is deleted); it has
// failed when fail() is called (onFatalError at once, nothing when it is deleted). The 16-bit
// count changes only through the operating-system services' atomic operations.
#pragma once

#include "runtime/SYMI/IManagerCB.h"

#include <cstdint>

namespace SYMI
{

class CStepToken
{
public:
    // A null callback is a broken invariant.
    explicit CStepToken(IManagerCB* callback);
    // Reports onDone unless the step failed; a count other than 0 is a broken invariant.
    ~CStepToken();
    CStepToken(const CStepToken&) = delete;
    CStepToken& operator=(const CStepToken&) = delete;

    void addRef();
    // Releasing at count 0 is a broken invariant; the last release deletes the token.
    void release();
    // Marks the step failed and tells the callback at once. A second call reports again.
    void fail();

    bool isFailed() const { return m_failed != 0; }

private:
    uint16_t m_failed = 0;
    uint16_t m_count = 0;
    IManagerCB* m_callback;
};

} // namespace SYMI
