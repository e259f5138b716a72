/*
 * Routes a run-mode entry from one dispatcher through virtual handlers that a subclass can replace
 * at several depths. The dispatcher stores run mode and sub-mode first, and later handlers read
 * these two fields instead of receiving the values again. Service, Setup and ProductionTest
 * converge on one shared handler, while the other modes pass through their token-only entry.
 * Unless overridden, the paths end in an empty hook, and the step then completes by reference
 * counting alone.
 */
#include "runtime/SYMI/ISubSystemMGR.h"

#include "runtime/THM/CThreadMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SYMI
{

ISubSystemMGR::~ISubSystemMGR()
{
    // A manager that never got a thread has nothing to give back.
    if (hasThread())
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(this);
}

void ISubSystemMGR::doCalibrate(CStepTokenPtr) {}

void ISubSystemMGR::doEnterEmbroideryMode(CStepTokenPtr token)
{
    onEnterRunMode(m_runMode, m_subMode, token);
}

void ISubSystemMGR::doEnterEmbroideryMode(ESYMISubModes subMode, CStepTokenPtr token)
{
    m_runMode = Embroidery;
    m_subMode = subMode;
    doEnterEmbroideryMode(token);
}

// Shares the Service path, so the run mode must be stored before the call: it is the only thing
// that tells doEnterServiceMode which mode is meant.
void ISubSystemMGR::doEnterProductionTestMode(ESYMISubModes subMode, CStepTokenPtr token)
{
    m_runMode = ProductionTest;
    doEnterServiceMode(subMode, token);
}

void ISubSystemMGR::doEnterServiceMode(ESYMISubModes subMode, CStepTokenPtr token)
{
    // With ProductionTest stored, the shared handler receives ProductionTest; with Sewing or
    // Service stored, it receives Service.
    doEnterServiceOrSetupMode(m_runMode == ProductionTest ? ProductionTest : Service, subMode,
                              token);
}

void ISubSystemMGR::doEnterSetupMode(ESYMISubModes subMode, CStepTokenPtr token)
{
    doEnterServiceOrSetupMode(Setup, subMode, token);
}

void ISubSystemMGR::doEnterSewingMode(CStepTokenPtr token)
{
    onEnterRunMode(m_runMode, m_subMode, token);
}

void ISubSystemMGR::doEnterSewingMode(ESYMISubModes subMode, CStepTokenPtr token)
{
    m_runMode = Sewing;
    m_subMode = subMode;
    doEnterSewingMode(token);
}

void ISubSystemMGR::doEnterStitchRegulatorMode(CStepTokenPtr token)
{
    onEnterRunMode(m_runMode, m_subMode, token);
}

void ISubSystemMGR::doEnterStitchRegulatorMode(ESYMISubModes subMode, CStepTokenPtr token)
{
    m_runMode = StitchRegulator;
    m_subMode = subMode;
    doEnterStitchRegulatorMode(token);
}

void ISubSystemMGR::doEnterUICalibrationMode(CStepTokenPtr token)
{
    onEnterRunMode(m_runMode, m_subMode, token);
}

void ISubSystemMGR::doEnterUICalibrationMode(ESYMISubModes subMode, CStepTokenPtr token)
{
    m_runMode = UICalibration;
    m_subMode = subMode;
    doEnterUICalibrationMode(token);
}

void ISubSystemMGR::doPostCalibrate(CStepTokenPtr) {}

void ISubSystemMGR::doPrepareModeChange(CStepTokenPtr)
{
    onPrepareModeChange();
}

// The target mode is dropped here and not stored, so getRunMode still returns the mode being left
// during preparation.
void ISubSystemMGR::doPrepareModeChange(ERunModes, ESYMISubModes, CStepTokenPtr token)
{
    doPrepareModeChange(token);
}

void ISubSystemMGR::doPrepareTerminate(CStepTokenPtr) {}

// Each forwarding level holds its own by-value token copy, so onDone cannot come before the
// outermost entry has returned.
void ISubSystemMGR::onEnterRunMode(ERunModes, ESYMISubModes, CStepTokenPtr) {}

void ISubSystemMGR::doEnterServiceOrSetupMode(ERunModes runMode, ESYMISubModes subMode,
                                              CStepTokenPtr token)
{
    onEnterRunMode(runMode, subMode, token);
}

void ISubSystemMGR::doEnterRunMode(ERunModes runMode, ESYMISubModes subMode, CStepTokenPtr token)
{
    // Stored ahead of the switch because the Service and Setup entries do not store the mode
    // themselves; without this, Service after ProductionTest would be entered as ProductionTest.
    m_runMode = runMode;
    m_subMode = subMode;
    switch (runMode)
    {
    case Sewing:
        doEnterSewingMode(subMode, token);
        break;
    case Embroidery:
        doEnterEmbroideryMode(subMode, token);
        break;
    case Service:
        doEnterServiceMode(subMode, token);
        break;
    case Setup:
        doEnterSetupMode(subMode, token);
        break;
    case ProductionTest:
        doEnterProductionTestMode(subMode, token);
        break;
    case UICalibration:
        doEnterUICalibrationMode(subMode, token);
        break;
    case StitchRegulator:
        doEnterStitchRegulatorMode(subMode, token);
        break;
    default:
        TCSI_FAIL("unknown run mode");
    }
}

void registerThreadOwner(THMI::IThreadOwner* owner)
{
    THM::CThreadMGR::getInstance()->registerThreadOwner(owner);
}

} // namespace SYMI
