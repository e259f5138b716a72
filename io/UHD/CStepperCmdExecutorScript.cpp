/*
 * Loads a command's script in prepare and runs it in execute, passing the script's result to the
 * kept callback. A loaded executer waits in m_executer and moves to m_running when started, so at
 * the end the destructor knows which one to terminate and which to discard.
 */
#include "io/UHD/CStepperCmdExecutorScript.h"

#include "io/UHD/CStepperCmdScript.h"
#include "io/UHD/UHDTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UHD
{

CStepperCmdExecutorScript::~CStepperCmdExecutorScript()
{
    dropExecuter();
    if (m_running != nullptr)
    {
        m_running->discard();
        m_running = nullptr;
    }
}

void CStepperCmdExecutorScript::dropExecuter()
{
    if (m_executer != nullptr)
    {
        m_executer->terminate();
        m_executer = nullptr;
    }
}

void CStepperCmdExecutorScript::prepare(IStepperCmd* command, IStepperCmdExecutorCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    // Dropped before anything else, so a failed prepare leaves no older script that execute could
    // start.
    dropExecuter();
    // A command of another type, or null, loads nothing and ends in the failure report below.
    auto* script = dynamic_cast<CStepperCmdScript*>(command);
    if (script != nullptr)
    {
        m_executer = new CMDI::CCmdExecuter();
        if (!m_executer->load(script->getScriptPath().c_str()))
        {
            trace(TCSI::eError,
                  "CStepperCmdExecutorScript: cannot load '" + script->getScriptPath() + "'");
            dropExecuter();
        }
    }
    if (m_executer != nullptr)
        callback->executorPrepared();
    else
        callback->executorFailed();
}

void CStepperCmdExecutorScript::execute(IStepperCmd* command, IStepperCmdExecutorCB* callback)
{
    (void)command;
    TCSI_ASSERT(callback != nullptr);
    if (m_executer == nullptr)
    {
        callback->executorFailed();
        return;
    }
    keepCallback(callback);
    // Both pointers are moved before the start, since the script's result may arrive within
    // execute and clear m_running. Setting it afterwards would keep a pointer to an executer that
    // has already ended itself.
    CMDI::CCmdExecuter* executer = m_executer;
    m_executer = nullptr;
    m_running = executer;
    executer->execute(this, true);
}

} // namespace UHD
