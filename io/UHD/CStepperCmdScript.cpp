/*
 * A merge copies nothing from the other script: the waiting command simply stands for both.
 */
#include "io/UHD/CStepperCmdScript.h"

#include <utility>

namespace UHD
{

CStepperCmdScript::CStepperCmdScript(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor,
                                     std::string path, const int32_t* currentPosition)
    : IStepperCmd(trigger, executor), m_path(std::move(path)), m_currentPosition(currentPosition)
{
}

bool CStepperCmdScript::mergeWith(IStepperCmd* other)
{
    auto* script = dynamic_cast<CStepperCmdScript*>(other);
    return script != nullptr && script->m_path == m_path && script->getTrigger() == getTrigger() &&
           script->getExecutor() == getExecutor();
}

int32_t CStepperCmdScript::getTargetPosition()
{
    // Read through the pointer at each call, so a position changed while the script ran is the one
    // returned.
    return m_currentPosition != nullptr ? *m_currentPosition : 0;
}

} // namespace UHD
