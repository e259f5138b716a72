/*
 * Registers the classes of this interface with their factories, messages in one function and
 * script commands in the other. Both are plain lists of static calls that check no result and keep
 * no state here.
 */
#include "machine_control/MACI/MACIRegistration.h"

#include "machine_control/MACI/ACmdMACCheckMode.h"
#include "machine_control/MACI/CCmdMACChangeSystemMode.h"
#include "machine_control/MACI/CCmdMACCheckSubSystemRegistered.h"
#include "machine_control/MACI/CCmdMACLockSystemMode.h"
#include "machine_control/MACI/CCmdMACWaitSystemDoCalibrate.h"
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACChangeToPreviousSystemMode.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemDoCalibrate.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/CMsgMACUnlockAndChangeToPreviousSystemMode.h"
#include "machine_control/MACI/TCmdMACPreviousMode.h"

namespace MACI
{

void registerMessageCreators()
{
    CMsgMACChangeSystemMode::registerCreator();
    // The commands that return to the previous mode listen for this message and the next one: this
    // one ends them as successful, a matching refusal as failed.
    CMsgMACSystemModeChanged::registerCreator();
    CMsgMACRequestedSystemModeNotSet::registerCreator();
    CMsgMACLockSystemMode::registerCreator();
    // Sent by the command that also removes a lock; the message after it is sent by the plain
    // return command.
    CMsgMACUnlockAndChangeToPreviousSystemMode::registerCreator();
    CMsgMACChangeToPreviousSystemMode::registerCreator();
    CMsgMACSystemDoCalibrate::registerCreator();
}

void registerCommandCreators()
{
    CCmdMACChangeSystemMode::registerClass();
    // This command and the next are instances of TCmdMACPreviousMode and differ in the message
    // they send.
    CCmdMACChangeToPreviousSystemMode::registerClass();
    CCmdMACUnlockAndChangeToPreviousSystemMode::registerClass();
    CCmdMACLockSystemMode::registerClass();
    CCmdMACCheckSystemMode::registerClass();
    CCmdMACCheckNotSystemMode::registerClass();
    CCmdMACCheckSubSystemRegistered::registerClass();
    CCmdMACWaitSystemDoCalibrate::registerClass();
}

} // namespace MACI
