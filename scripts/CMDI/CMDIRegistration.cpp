/*
 * Makes the package's command classes known to the command factory and its output message class
 * known to the message factory. The two functions are plain lists of calls that keep no state
 * here. They belong at start-up, before the first script is read, because commands nested in a
 * script are read through the command factory.
 */
#include "scripts/CMDI/CMDIRegistration.h"

#include "scripts/CMDI/CCmdAbortSession.h"
#include "scripts/CMDI/CCmdCalculateVariable.h"
#include "scripts/CMDI/CCmdCheckVariable.h"
#include "scripts/CMDI/CCmdCompareFiles.h"
#include "scripts/CMDI/CCmdCompareVariable.h"
#include "scripts/CMDI/CCmdComposite.h"
#include "scripts/CMDI/CCmdConditional.h"
#include "scripts/CMDI/CCmdCopyFile.h"
#include "scripts/CMDI/CCmdDeleteFile.h"
#include "scripts/CMDI/CCmdFail.h"
#include "scripts/CMDI/CCmdFromFile.h"
#include "scripts/CMDI/CCmdIncrementVariable.h"
#include "scripts/CMDI/CCmdLogVariables.h"
#include "scripts/CMDI/CCmdMapVariableValues.h"
#include "scripts/CMDI/CCmdMsg.h"
#include "scripts/CMDI/CCmdObserveVariable.h"
#include "scripts/CMDI/CCmdParallel.h"
#include "scripts/CMDI/CCmdReceiveMsg.h"
#include "scripts/CMDI/CCmdReceiveMsgToVariable.h"
#include "scripts/CMDI/CCmdRepeat.h"
#include "scripts/CMDI/CCmdSendVariable.h"
#include "scripts/CMDI/CCmdSetVariable.h"
#include "scripts/CMDI/CCmdTimeToVariable.h"
#include "scripts/CMDI/CCmdTrace.h"
#include "scripts/CMDI/CCmdTraceVariable.h"
#include "scripts/CMDI/CCmdTraceVariables.h"
#include "scripts/CMDI/CCmdTryCatch.h"
#include "scripts/CMDI/CCmdValueMapping.h"
#include "scripts/CMDI/CCmdWait.h"
#include "scripts/CMDI/CCmdWaitVariable.h"
#include "scripts/CMDI/CCmdXXXYYY.h"
#include "scripts/CMDI/CMsgCMDOutput.h"

namespace CMDI
{

// A new command class needs its include above and a line in this list.
void registerCommandCreators()
{
    CCmdComposite::registerClass();
    CCmdRepeat::registerClass();
    CCmdConditional::registerClass();
    // This class reads its try and catch commands through ICmdFactory. The lookup happens when a
    // script is read, not during registration, so a container may stand in this list before the
    // commands it will hold.
    CCmdTryCatch::registerClass();
    CCmdParallel::registerClass();
    CCmdWait::registerClass();
    CCmdCompareVariable::registerClass();
    CCmdCheckVariable::registerClass();
    CCmdSetVariable::registerClass();
    CCmdIncrementVariable::registerClass();
    CCmdCalculateVariable::registerClass();
    CCmdTimeToVariable::registerClass();
    CCmdValueMapping::registerClass();
    CCmdMapVariableValues::registerClass();
    CCmdFromFile::registerClass();
    CCmdMsg::registerClass();
    // The pattern command is registered like the others.
    CCmdXXXYYY::registerClass();
    CCmdReceiveMsg::registerClass();
    CCmdReceiveMsgToVariable::registerClass();
    CCmdSendVariable::registerClass();
    CCmdWaitVariable::registerClass();
    CCmdObserveVariable::registerClass();
    CCmdTrace::registerClass();
    CCmdTraceVariable::registerClass();
    CCmdTraceVariables::registerClass();
    CCmdLogVariables::registerClass();
    CCmdCopyFile::registerClass();
    CCmdCompareFiles::registerClass();
    CCmdDeleteFile::registerClass();
    CCmdFail::registerClass();
    CCmdAbortSession::registerClass();
}

void registerMessageCreators()
{
    // The message that the trace commands send with the session's id and the traced text as the
    // script's output.
    CMsgCMDOutput::registerCreator();
}

} // namespace CMDI
