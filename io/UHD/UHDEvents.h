// The statechart events of the package: the input pollers' events, each class from a pool of
// 8, and the stepper command events, which the runner and the composite own and post again
// and again (never deleted by the framework).
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace UHD
{

class evUHDStart : public OMEventOf<27201>
{
    CMEMORYPOOL_DECLARE(evUHDStart)
};

class evUHDStop : public OMEventOf<27202>
{
    CMEMORYPOOL_DECLARE(evUHDStop)
};

// Carries a copy of the boot or shutdown step's token, released with the event once it has
// been taken: that completes the step.
class evUHDDeinit : public OMEventOf<27203>
{
    CMEMORYPOOL_DECLARE(evUHDDeinit)

public:
    explicit evUHDDeinit(const SYMI::CStepTokenPtr& token) : m_token(token) {}

private:
    SYMI::CStepTokenPtr m_token;
};

// Owned by a runner or a composite and reused for every posting.
template <uint16_t ID> class TStepperCmdEvent : public OMEventOf<ID>
{
public:
    TStepperCmdEvent() { this->setDeleteAfterConsume(false); }
};

// Prepared (for a composite also its own prepare request).
class evStepperCmdPrepared : public TStepperCmdEvent<27213>
{
};
// Triggered (for a composite also its own execute request).
class evStepperCmdTriggered : public TStepperCmdEvent<27214>
{
};
class evStepperCmdDone : public TStepperCmdEvent<27215>
{
};
// The runner's pending queue is not empty.
class evStepperCmdCheckPendingCmd : public TStepperCmdEvent<27216>
{
};
class evStepperCmdAbort : public TStepperCmdEvent<27217>
{
};
class evStepperCmdFailed : public TStepperCmdEvent<27218>
{
};

} // namespace UHD
