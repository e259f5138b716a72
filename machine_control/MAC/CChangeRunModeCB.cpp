/*
 * Passes the system manager's run-mode callbacks on to the start-up investigator and the mode
 * controller. The mode controller must outlive this object, because the destructor still calls it.
 */
#include "machine_control/MAC/CChangeRunModeCB.h"

#include "machine_control/MAC/CModeController.h"
#include "machine_control/MAC/CStartupModeInvestigator.h"
#include "machine_control/MACI/TModeMessage.h"
#include "runtime/SYM/CBootLog.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <string>

namespace MAC
{

CChangeRunModeCB::CChangeRunModeCB(CModeController* modeController)
    : m_modeController(modeController)
{
    TCSI_ASSERT(m_modeController != nullptr);
    m_modeController->setChangeRunModeCB(this);
}

CChangeRunModeCB::~CChangeRunModeCB()
{
    m_modeController->setChangeRunModeCB(nullptr);
}

void CChangeRunModeCB::onRunModeChangeRejected()
{
    TCSI_FAIL("run-mode change rejected while none may run");
}

void CChangeRunModeCB::onSystemStarted()
{
    // The pointer is loaded once, so the test and the call use the same value even if
    // setInvestigator changes it in between.
    if (CStartupModeInvestigator* investigator = m_investigator.load())
        investigator->onSystemManagerDone();
}

void CChangeRunModeCB::onRunModeChanged(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    if (SYM::CBootLog::isEnabled())
        SYM::CBootLog::write("MAC", ("run mode " + MACI::modeText(runMode, subMode)).c_str());
    // Comes after the log entry, so the boot log names the mode before the controller reacts to
    // it.
    m_modeController->onSystemManagerDone();
}

} // namespace MAC
