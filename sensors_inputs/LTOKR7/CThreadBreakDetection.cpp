/*
 * Turns movement messages that arrive at any time into one judgement per stitch. Most receive
 * methods store the latest movement or feed; the one for the shaft window raises the trigger,
 * which in Observing leads through onObservingTrigger to evaluateDetectors. There the counter is
 * read, the stored movement is used up and the detectors are asked. The configuration has to be
 * read by serializeAttributes before initialize checks it, and initialize has to start the
 * statechart before start can leave WaitOnStart.
 */
#include "sensors_inputs/LTOKR7/CThreadBreakDetection.h"

#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LTOKR7/CAverager.h"
#include "sensors_inputs/LTOKR7/CTBDMirel.h"
#include "sensors_inputs/LTOKR7/CTBDSimple.h"
#include "sensors_inputs/LTOKR7/CTBDSorvint.h"
#include "sensors_inputs/LTOKR7/CTBDVaro.h"
#include "sensors_inputs/LTOKR7/LTOKR7Events.h"
#include "sensors_inputs/LTOKR7/LTOKR7TraceZone.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace LTOKR7
{

CThreadBreakDetection::CThreadBreakDetection(OMThread* thread)
    : m_counterReader(std::make_unique<CAbCounterReader>())
{
    TCSI_ASSERT_TEXT(thread != nullptr, "thread break detection without a thread");
    // The observer owns the detection and deletes it when the subsystem ends.
    setShouldDelete(false);
    // The trigger is a member raised anew for each stitch, not a heap object, so the framework
    // must not delete it after handling.
    m_trigger.setDeleteAfterConsume(false);
    buildStates();
    OMReactive::setThread(thread);
}

CThreadBreakDetection::~CThreadBreakDetection()
{
    // Holds when initialize never got the statechart running, for instance after a refused
    // configuration, or when evLTODeInit has been handled.
    TCSI_ASSERT_TEXT(!isBehaviorStarted() || isIn(*m_deinitialized),
                     "thread break detection destroyed before it was deinitialised");
    // Events still queued for this object would otherwise be delivered after its destruction.
    cancelEvents();
    enableObservingTrigger(false);
}

void CThreadBreakDetection::buildStates()
{
    OMOrState& working = root().orState("Working");
    OMLeafState& waitOnStart = working.leaf("WaitOnStart");
    OMLeafState& reset = working.leaf("reset");
    OMLeafState& observing = working.leaf("Observing");
    OMLeafState& deinitialized = root().leaf("Deinitialized");
    root().setDefault(working);
    working.setDefault(waitOnStart);
    // Kept because start and the destructor ask isIn for these two states.
    m_waitOnStart = &waitOnStart;
    m_deinitialized = &deinitialized;

    // The step token leaves with the event once it has been handled.
    working.on<evLTODeInit>(deinitialized);

    waitOnStart.on<evLTOStart>(reset);

    // The state is passed through within its own entry action: the detectors are already reset
    // when Observing is entered, and no further event is needed.
    reset.onEntry([this, &observing] {
        onReset();
        transitionTo(observing);
    });

    // Entering again through evLTOIgnoreStitches restarts the ignore count but bypasses onReset,
    // so the detectors' history and the direction balance survive; evLTOReset clears them as well.
    observing
        .onEntry([this] {
            m_stitchCount = 0;
            m_counterReader->resynchronize();
        })
        .on<evLTOReset>(reset)
        .on<evLTOIgnoreStitches>(observing)
        .on<toUMSPositionChanged_CThreadBreakDetection_Event>([this] { onObservingTrigger(); });
}

void CThreadBreakDetection::post(OMEvent* event, const char* name)
{
    const bool queued = OMReactive::send(event);
    if (!queued)
        TCSI_FAIL((std::string(name) + " refused by the lower-thread event queue").c_str());
}

void CThreadBreakDetection::resolveRelations()
{
    static_cast<void>(EXMI::IExmMGR::getInstance());
}

void CThreadBreakDetection::initialize(SYMI::CStepTokenPtr token)
{
    m_counterReader->initialize(token);
    const std::string refused = checkConfiguration();
    if (!refused.empty())
    {
        trace(TCSI::eError, refused);
        if (token.get() != nullptr)
            token.get()->fail();
        // The statechart stays unstarted, so no stitch is evaluated with a refused configuration.
        return;
    }
    // The order matters: startBehavior must run even with a null token, which only means that
    // nobody is told of a failure.
    if (!startBehavior() && token.get() != nullptr)
        token.get()->fail();
}

void CThreadBreakDetection::start()
{
    if (isIn(*m_waitOnStart))
        post(new evLTOStart(), evLTOStart::eventName);
}

void CThreadBreakDetection::deInitialize(SYMI::CStepTokenPtr token)
{
    post(new evLTODeInit(token), evLTODeInit::eventName);
}

void CThreadBreakDetection::requestReset()
{
    post(new evLTOReset(), evLTOReset::eventName);
}

void CThreadBreakDetection::requestIgnoreStitches()
{
    post(new evLTOIgnoreStitches(), evLTOIgnoreStitches::eventName);
}

void CThreadBreakDetection::enableObservingTrigger(bool on)
{
    // Repeated calls with the same value do nothing, so the window is neither registered twice nor
    // left without a registration; the destructor relies on this.
    if (on == m_windowRegistered)
        return;
    m_windowRegistered = on;
    if (on)
        registerWindow(TRIGGER_WINDOW, 0);
    else
        unregisterWindow(TRIGGER_WINDOW);
}

// The caller takes over the new object.
IThreadBreakDetector* CThreadBreakDetection::createDetector(const std::string& name)
{
    if (name == CTBDMirel::className)
        return new CTBDMirel();
    if (name == CTBDSorvint::className)
        return new CTBDSorvint();
    if (name == CTBDSimple::className)
        return new CTBDSimple();
    if (name == CTBDVaro::className)
        return new CTBDVaro();
    // Only the first unknown name is kept for the refusal text, while each one is traced: with two
    // unknown names in the list, the refusal names the first.
    if (m_unknownClass.empty())
        m_unknownClass = name;
    trace(TCSI::eError, std::string(className) + ": unknown detector class \"" + name +
                            "\" in ThreadBreakDetectors");
    return nullptr;
}

SERI::IComplexType* CThreadBreakDetection::create(const std::string& name)
{
    return createDetector(name);
}

std::string CThreadBreakDetection::checkConfiguration() const
{
    // Comes before the look at the list, so that a misspelt class is reported by its name and not
    // as a missing detector.
    if (!m_unknownClass.empty())
        return std::string(className) + ": unknown detector class \"" + m_unknownClass +
               "\" in ThreadBreakDetectors";
    if (m_detectors.empty())
        return std::string(className) + ": ThreadBreakDetectors holds no detector";
    for (const auto& detector : m_detectors)
    {
        std::string refused = detector->checkConfiguration();
        if (!refused.empty())
            return std::string(className) + ": " + refused;
    }
    return {};
}

void CThreadBreakDetection::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "SewingIgnoreStitches", m_sewingIgnoreStitches);
    SERI::declare(context, "EmbroideryIgnoreStitches", m_embroideryIgnoreStitches);
    SERI::declare(context, "ZltIgnoreStitches", m_zltIgnoreStitches);
    // Each reading judges its own list.
    m_unknownClass.clear();
    // Passing this makes the object the list's factory, so elements are made through create and an
    // unknown name ends up in m_unknownClass, cleared just before.
    SERI::declare(context, "ThreadBreakDetectors", m_detectors, this);
}

void CThreadBreakDetection::report(CCVI::ECCVConditionItem item, bool fulFilled)
{
    m_conditions.send(item, fulFilled, false);
}

void CThreadBreakDetection::onReset()
{
    m_counterReader->resynchronize();
    m_directionBalance = 0;
    report(CCVI::LowerBobbinThreadedCorrectly, true);
    CCVI::CMsgCCVConditionItemStateChanged::setViolationReportCount(
        CCVI::LowerBobbinThreadedCorrectly, 1);
    report(CCVI::LowerThreadInserted, true);
    report(CCVI::LowerThreadNotInserted, true);
    for (const auto& detector : m_detectors)
        detector->reset();
}

bool CThreadBreakDetection::evaluateDetectors(bool ignore)
{
    int32_t increments = 0;
    if (!m_counterReader->getIncrements(increments))
    {
        // No reading for this stitch: its movement is dropped with it, as the next reading
        // starts from the count read then.
        m_deltaXMm = 0.0f;
        m_deltaYMm = 0.0f;
        return false;
    }
    // Only the sign counts, not the size: a stitch of -7 raises the balance by one, one of +2
    // lowers it by one, and zero leaves it.
    if (increments < 0)
        m_directionBalance = wrappingSum(m_directionBalance, 1);
    else if (increments > 0)
        m_directionBalance = wrappingDifference(m_directionBalance, 1);
    // Compared for equality, so a bobbin that runs on to 11, 12 and further is not reported at
    // every stitch, only when the balance stands at exactly 10.
    if (m_directionBalance == BACKWARD_BALANCE)
        report(CCVI::LowerBobbinThreadedCorrectly, false);
    if (m_directionBalance == BACKWARD_BALANCE || m_directionBalance == -BACKWARD_BALANCE)
        report(CCVI::LowerThreadNotInserted, false);
    // A bobbin that runs backwards is judged as if it ran forwards.
    if (m_directionBalance >= BACKWARD_BALANCE)
        increments = wrappingDifference(0, increments);

    MSGI::CMsgPtr<NBCI::CMsgNBCStateChanged> clutch;
    NBCI::CMsgNBCStateChanged::getLastMessage(clutch);
    // Without any clutch message so far the needle bar counts as clutched.
    const bool declutched = clutch.get() != nullptr && !clutch->getNeedleBarClutchStateClutched();

    // The feed is a length per stitch, not a movement, so it is added here once per evaluation and
    // not when its message arrives.
    m_deltaYMm += m_feedPerStitchMm;
    const PARI::CParameterPtr tension =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_THREAD_TENSION);
    // Without a tension value the cross movement is kept.
    if (PARI::CParameter::hasValue(tension, PARI::TEMP, true) &&
        tension->getValue(PARI::TEMP, true)->getFloat() < MIN_THREAD_TENSION)
        m_deltaXMm = 0.0f;

    bool broken = false;
    // Detectors behind the one that answers true do not see this stitch.
    for (const auto& detector : m_detectors)
    {
        broken = detector->detect(increments, m_deltaXMm, m_deltaYMm, declutched, ignore);
        if (broken)
            break;
    }
    // Used up here, so that a stitch without a new movement message does not count the old
    // movement again.
    m_deltaXMm = 0.0f;
    m_deltaYMm = 0.0f;
    return broken;
}

void CThreadBreakDetection::onObservingTrigger()
{
    // With an ignore count of 3, the stitches counted 0, 1 and 2 are ignored and the fourth is the
    // first that can report a break.
    const bool ignore = m_stitchCount < m_ignoreStitches;
    ++m_stitchCount;
    // evaluateDetectors stands first so that it also runs for ignored stitches: the counter, the
    // balance and the detectors must follow them too.
    const bool broken = evaluateDetectors(ignore) && !ignore;
    if (!broken)
        return;
    report(CCVI::LowerThreadInserted, false);
    report(CCVI::LowerThreadNotInserted, true);
    const PARI::CParameterPtr threadless =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_THREADLESS_STITCHING);
    // Threadless stitching suppresses only the history dump; the condition items have already been
    // reported.
    if (PARI::CParameter::hasValue(threadless, PARI::TEMP, true) &&
        threadless->getValue(PARI::TEMP, true)->getBool())
        return;
    for (const auto& detector : m_detectors)
        detector->dumpHistory();
}

void CThreadBreakDetection::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Leaving the window, or passing it in the other direction, is no stitch.
    if (message.getInWindow() && message.getDirection() == 1)
        static_cast<void>(triggerEvent(&m_trigger));
}

void CThreadBreakDetection::receive(const FFYI::CMsgFFYWorkFeedStateChanged& message)
{
    const PARI::CNullableValue<double> feed = message.getWorkFeedMm();
    // A null feed keeps the last known one.
    if (!feed.isNull())
        m_feedPerStitchMm = static_cast<float>(feed.getValue());
}

// Writes the same field as the work feed message, so the later of the two counts. A length of 2500
// gives 2.5 mm.
void CThreadBreakDetection::receive(const ASLI::CMsgASLSetStitchLength& message)
{
    // Micrometres to millimetres with the fraction kept.
    m_feedPerStitchMm = static_cast<float>(message.getStitchLength()) / 1000.0f;
}

void CThreadBreakDetection::receive(const NPXI::CMsgNPXStateChanged& message)
{
    const PARI::CNullableValue<int32_t> steps = message.getPositionSteps();
    // The last position stays untouched, so the next valid message measures from there: from 1.5
    // mm to 4.0 mm gives 2.5 mm.
    if (steps.isNull())
        return;
    const PARI::CNullableValue<float> mm =
        NPXI::CMsgNPXStateChanged::convertStepsToMm(steps.getValue());
    if (mm.isNull())
        return;
    m_deltaXMm = mm.getValue() - m_lastNeedleXMm;
    m_lastNeedleXMm = mm.getValue();
}

void CThreadBreakDetection::receive(const EMMI::CMsgEMMEbyModuleMoved& message)
{
    // Widened to 64 bits because the difference of two 32-bit positions can overflow. Old minus
    // new: from 120 to 95 gives 2.5 mm.
    m_deltaXMm = static_cast<float>(
        static_cast<double>(static_cast<int64_t>(m_lastHoopX) - message.getHoopPositionX()) / 10.0);
    m_deltaYMm = static_cast<float>(
        static_cast<double>(static_cast<int64_t>(m_lastHoopY) - message.getHoopPositionY()) / 10.0);
    m_lastHoopX = message.getHoopPositionX();
    m_lastHoopY = message.getHoopPositionY();
}

} // namespace LTOKR7
