// The sewing controller's manager: the phases, the run-mode entries by sub-mode and the four
// queries. Sewing controller thread, except the queries.
#include "sewing_control/SWC/CSewingControllerMGR.h"

#include "pattern_model/USP/CUspManager.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcModeChanger.h"

namespace SWC
{

namespace
{

// The sub-modes in which the sewing controller sews whatever run mode calls them.
bool isSewingSubModeOfAnyMode(SYMI::ESYMISubModes subMode)
{
    switch (subMode)
    {
    case SYMI::StitchRegulatorFreeHand:
    case SYMI::StitchRegulatorZLTSewing:
    case SYMI::UserSewing:
    case SYMI::AdjustmentBalance:
    case SYMI::ResetTension:
    case SYMI::ResetToFactorySewing:
    case SYMI::ResetToFactoryTAV:
    case SYMI::TestStitchoutButtonhole:
        return true;
    default:
        return false;
    }
}

bool isPlainSubMode(SYMI::ESYMISubModes subMode)
{
    return subMode == SYMI::Default || subMode == SYMI::Idle;
}

// The run modes whose sub-modes decide whether the controller sews.
bool isSewingRunMode(SYMI::ERunModes runMode)
{
    return runMode == SYMI::Sewing || runMode == SYMI::Service || runMode == SYMI::ProductionTest ||
           runMode == SYMI::StitchRegulator;
}

} // namespace

void CSewingControllerMGR::create()
{
    auto* manager = new CSewingControllerMGR();
    SYMI::registerThreadOwner(manager);
    SWCI::ISewingControllerMGR::setInstance(manager);
}

CSewingControllerMGR::CSewingControllerMGR(StitchManagerFactory makeStitchManager,
                                           CSewingController::WorkerFactory makeWorker)
    : m_makeStitchManager(std::move(makeStitchManager)), m_makeWorker(std::move(makeWorker))
{
}

CSewingControllerMGR::~CSewingControllerMGR() = default;

CSwcModeChanger& CSewingControllerMGR::modeChanger() const
{
    CSwcModeChanger* changer = itsCSwcModeChanger.load();
    TCSI_ASSERT_TEXT(changer != nullptr, "the sewing controller has no mode changer");
    return *changer;
}

void CSewingControllerMGR::doCreateSubSystem()
{
    OMThread* thread = getThread();
    // The pattern package the stitch manager and the facade work with, made afresh: nothing of
    // an earlier user in this process (its combination, its wiring) carries over.
    USP::CUspManager::destroy();
    USP::CUspManager::create();
    itsCStitchManager =
        m_makeStitchManager ? m_makeStitchManager(thread) : new CStitchManager(thread);
    TCSI_ASSERT(itsCStitchManager != nullptr);
    itsCSwcModeChanger =
        new CSwcModeChanger(getName(), itsCStitchManager, this, thread, m_makeWorker);
}

bool CSewingControllerMGR::doResolveRelations()
{
    static_cast<void>(LMSI::ILengthMeasurementSystemMGR::getInstance());
    const bool bus = MSBI::IMsgBusMGR::getInstance() != nullptr;
    const bool persistence = bus || PLAI::IPersistenceMGR::getInstance() != nullptr;
    return bus || persistence;
}

bool CSewingControllerMGR::doReadConfiguration()
{
    return modeChanger().readConfiguration();
}

void CSewingControllerMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    TCSI_ASSERT(itsCStitchManager != nullptr);
    // Both are started, whatever the first answered.
    const bool stitchManager = itsCStitchManager->startBehavior();
    const bool changer = modeChanger().startBehavior();
    if (!(stitchManager && changer) && !token.isNull())
        token.get()->fail();
}

void CSewingControllerMGR::doStart()
{
    modeChanger().receiveEvSWCDoStart();
}

void CSewingControllerMGR::doPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                               SYMI::CStepTokenPtr)
{
    modeChanger().SWCPrepareModeChange(runMode, subMode);
}

void CSewingControllerMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    CSwcModeChanger* changer = itsCSwcModeChanger.load();
    // A mode changer that never started has no mode to stop.
    if (changer == nullptr || !changer->isBehaviorStarted())
        return;
    // The event keeps the token: the step completes once the sewing mode is stopped.
    changer->receiveEvSWCPrepareTerminate(token);
}

void CSewingControllerMGR::doTerminate()
{
    CSwcModeChanger* changer = itsCSwcModeChanger.exchange(nullptr);
    CStitchManager* stitchManager = itsCStitchManager;
    itsCStitchManager = nullptr;
    if (changer == nullptr)
        return;
    if (changer->isBehaviorStarted() && !changer->isTerminated())
    {
        // The mode changer deletes the facade and the stitch manager, the framework the mode
        // changer.
        changer->receiveEvSWCTerminate();
        return;
    }
    // Never started (termination during the boot): nothing runs that could delete them.
    delete changer;
    delete stitchManager;
}

void CSewingControllerMGR::doEnterSewingMode(SYMI::CStepTokenPtr token)
{
    modeChanger().receiveEvSWCEnterSewingMode(token);
}

void CSewingControllerMGR::doEnterEmbroideryMode(SYMI::CStepTokenPtr token)
{
    modeChanger().receiveEvSWCEnterEmbroideryMode(token);
}

void CSewingControllerMGR::doEnterStitchRegulatorMode(SYMI::ESYMISubModes subMode,
                                                      SYMI::CStepTokenPtr token)
{
    if (subMode == SYMI::StitchRegulatorFreeHand)
        modeChanger().receiveEvSWCEnterFreeHandSewing(token);
    else if (subMode == SYMI::StitchRegulatorZLTSewing)
        modeChanger().receiveEvSWCEnterZLTSewingMode(token);
}

void CSewingControllerMGR::doEnterServiceMode(SYMI::ESYMISubModes subMode,
                                              SYMI::CStepTokenPtr token)
{
    switch (subMode)
    {
    case SYMI::StitchRegulatorFreeHand:
        modeChanger().receiveEvSWCEnterFreeHandSewing(token);
        break;
    case SYMI::StitchRegulatorZLTSewing:
        modeChanger().receiveEvSWCEnterZLTSewingMode(token);
        break;
    case SYMI::UserSewing:
    case SYMI::ResetTension:
    case SYMI::ResetToFactorySewing:
    case SYMI::ResetToFactoryTAV:
    case SYMI::TestStitchoutButtonhole:
        doEnterSewingMode(token);
        break;
    case SYMI::AdjustmentBalance:
        doEnterServiceBalanceAdjustmentMode(token);
        break;
    default:
        break;
    }
}

void CSewingControllerMGR::doEnterServiceBalanceAdjustmentMode(SYMI::CStepTokenPtr token)
{
    modeChanger().receiveEvSWCEnterServiceBalanceAdjustmentMode(token);
}

bool CSewingControllerMGR::isInSewingMode()
{
    CSwcModeChanger* changer = itsCSwcModeChanger.load();
    return changer != nullptr && changer->isInSewingMode();
}

bool CSewingControllerMGR::isSilent()
{
    CSwcModeChanger* changer = itsCSwcModeChanger.load();
    return changer != nullptr && changer->isSilent();
}

bool CSewingControllerMGR::isSilentSubMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    if (runMode == SYMI::Setup)
        return true;
    if (!isSewingRunMode(runMode))
        return false;
    return !isPlainSubMode(subMode) && !isSewingSubModeOfAnyMode(subMode);
}

bool CSewingControllerMGR::isSewingSubMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    if (!isSewingRunMode(runMode))
        return false;
    if (isPlainSubMode(subMode))
        return runMode == SYMI::Sewing || runMode == SYMI::StitchRegulator;
    return isSewingSubModeOfAnyMode(subMode);
}

} // namespace SWC
