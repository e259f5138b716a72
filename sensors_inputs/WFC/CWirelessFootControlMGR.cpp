/*
 * Holds the control object in m_control and hands the system's phases on to it. The object exists
 * from doCreateSubSystem until doTerminate, so the phase methods test the pointer first; resolving
 * relations and reading the configuration report false without it. Two variables of this file live
 * longer than the object: the slot behind getInstance and a shared reference to the pedal's
 * points.
 */
#include "sensors_inputs/WFC/CWirelessFootControlMGR.h"

#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/SYMI/TManagerInstance.h"
#include "sensors_inputs/WFC/CFootControlDataChanged.h"
#include "sensors_inputs/WFC/CWirelessFootControl.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace WFC
{

namespace
{
SYMI::TManagerInstance<CWirelessFootControlMGR> s_instance;
// Beside the control's own reference, so the points survive the end of m_control until
// releasePoints drops this one.
std::shared_ptr<CWirelessPoints> s_points;
} // namespace

void CWirelessFootControlMGR::releasePoints()
{
    s_points.reset();
}

void CWirelessFootControlMGR::create()
{
    auto* manager = new CWirelessFootControlMGR();
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CWirelessFootControlMGR::setInstance(THMI::IThreadOwner* manager)
{
    auto* wireless = dynamic_cast<CWirelessFootControlMGR*>(manager);
    // The cast gives null for a null manager as well as for one of another class, so one check
    // covers both.
    TCSI_ASSERT_TEXT(wireless != nullptr,
                     "the wireless foot control's slot takes its manager only");
    s_instance.set(wireless);
}

CWirelessFootControlMGR* CWirelessFootControlMGR::getInstance()
{
    return s_instance.get();
}

CWirelessFootControlMGR::CWirelessFootControlMGR() = default;

CWirelessFootControlMGR::~CWirelessFootControlMGR()
{
    // The control is destroyed while getInstance still finds this manager; only then is the slot
    // cleared. After doTerminate the reset has nothing left to do.
    m_control.reset();
    s_instance.forget(this);
}

void CWirelessFootControlMGR::doCreateSubSystem()
{
    m_control = std::make_unique<CWirelessFootControl>(getThread());
    s_points = m_control->getDataCommand().sharePoints();
}

bool CWirelessFootControlMGR::doResolveRelations()
{
    // Asking for the persistence manager has it boot first: the next phase loads from it.
    static_cast<void>(PLAI::IPersistenceMGR::getInstance());
    if (m_control)
        m_control->resolveRelations();
    return m_control != nullptr;
}

bool CWirelessFootControlMGR::doReadConfiguration()
{
    if (m_control)
        m_control->readConfiguration();
    return m_control != nullptr;
}

void CWirelessFootControlMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (m_control)
        m_control->initialize(token);
}

void CWirelessFootControlMGR::doStart()
{
    if (m_control)
        m_control->publishInitialAvailability();
}

void CWirelessFootControlMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    // Never started (no channel): nothing would take the event.
    if (m_control && m_control->isHardwarePresent())
        m_control->prepareTerminate(token);
}

void CWirelessFootControlMGR::doTerminate()
{
    m_control.reset();
}

void CWirelessFootControlMGR::onEnterRunMode(SYMI::ERunModes, SYMI::ESYMISubModes subMode,
                                             SYMI::CStepTokenPtr)
{
    if (!m_control)
        return;
    // Leaving the pairing sub-mode has no call of its own: the next mode with another sub-mode
    // takes the else branch, which therefore also runs when pairing was never on.
    if (subMode == SYMI::PairingWirelessFootControl)
        m_control->enterPairingMode();
    else
        m_control->enterOtherMode();
}

void CWirelessFootControlMGR::onRunModeChangeRejected()
{
    TCSI_FAIL("the wireless foot control is never the mode master");
}

void CWirelessFootControlMGR::onSystemStarted()
{
    TCSI_FAIL("the wireless foot control is never the mode master");
}

} // namespace WFC
