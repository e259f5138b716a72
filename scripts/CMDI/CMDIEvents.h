// The statechart events of the command package: the command runner's (execute, arm and cancel
// the command timeout), the caller notifier's (its two events are members of the notifier and
// posted again and again), the script executer's (terminate, set a session variable) and the
// archive script runner's (next member, script ended).
// Pooled events take their memory from a pool named after the event class.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>
#include <string>

namespace CMDI
{

class evCMDIDoExecute : public OMEventOf<7201>
{
    CMEMORYPOOL_DECLARE(evCMDIDoExecute)
};

class evCMDINotifySuccessful : public OMEventOf<7202>
{
public:
    evCMDINotifySuccessful() { setDeleteAfterConsume(false); }
};

class evCMDINotifyFailed : public OMEventOf<7203>
{
public:
    evCMDINotifyFailed() { setDeleteAfterConsume(false); }
};

class evCMDIWaitForTimeout : public OMEventOf<7204>
{
    CMEMORYPOOL_DECLARE(evCMDIWaitForTimeout)

public:
    explicit evCMDIWaitForTimeout(int32_t ms) : timeoutMs(ms) {}
    int32_t timeoutMs;
};

class evCMDICancelTimeout : public OMEventOf<7205>
{
    CMEMORYPOOL_DECLARE(evCMDICancelTimeout)
};

class evCMDITerminate : public OMEventOf<7206>
{
    CMEMORYPOOL_DECLARE(evCMDITerminate)
};

class evCMDISetSessionVariable : public OMEventOf<7207>
{
    CMEMORYPOOL_DECLARE(evCMDISetSessionVariable)

public:
    evCMDISetSessionVariable(std::string variableName, double variableValue)
        : name(std::move(variableName)), value(variableValue)
    {
    }
    std::string name;
    double value;
};

// The archive script runner's: load the next member; the running script has ended.
class evCMDIRunnerNext : public OMEventOf<7208>
{
    CMEMORYPOOL_DECLARE(evCMDIRunnerNext)
};

class evCMDIRunnerScriptEnded : public OMEventOf<7209>
{
    CMEMORYPOOL_DECLARE(evCMDIRunnerScriptEnded)
};

} // namespace CMDI
