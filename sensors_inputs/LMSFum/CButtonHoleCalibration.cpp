/*
 * Searches the sensitivities of channels A and B at which the counter just begins to count while
 * the fabric feed moves, and stores them as the calibration. Bus commands, condition results and
 * feed reports only post events; the chart does the work. It derives the feed's travel, then loops
 * between calibrating, where adjustStep writes a sensitivity and starts a move, and delay, after
 * which evaluateStep judges the counter. m_calibrationState holds the search phase both methods
 * share, while m_done and m_failed carry the outcome to completeRun, which leaves the loop.
 */
#include "sensors_inputs/LMSFum/CButtonHoleCalibration.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"
#include "sensors_inputs/LMSFum/CSensitivityAdjust.h"
#include "sensors_inputs/LMSFum/LMSFumEvents.h"
#include "sensors_inputs/LMSFum/LMSFumTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace LMSFum
{

namespace
{
// Timeout ids of the states.
constexpr uint16_t FEED_INITIALISATION_TIMEOUT = 1;
constexpr uint16_t MOVE_TIMEOUT = 2;
constexpr uint16_t SETTLE_TIMEOUT = 3;
constexpr uint16_t FAILED_TIMEOUT = 4;
// Behaviours of the feed's commands: calibrate inside the feed's window, move at once.
constexpr int32_t CALIBRATE_IN_WINDOW = 0;
constexpr int32_t MOVE_AT_ONCE = 1;
} // namespace

CButtonHoleCalibration::CButtonHoleCalibration(OMThread* thread)
    : TCSI::CObservableReactive(HANDLER_NAME)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "buttonhole calibration without a thread");
    buildStates();
    OMReactive::setThread(thread);
}

CButtonHoleCalibration::~CButtonHoleCalibration() = default;

// Builds the chart once, from the constructor. The handlers capture references to the states, and
// m_idle and m_rootCalibrating keep the two that completeRun needs outside this method.
void CButtonHoleCalibration::buildStates()
{
    OMLeafState& idle = root().leaf("idle");
    OMLeafState& started = root().leaf("started");
    OMLeafState& conditionsValid = root().leaf("ConditionsValid");
    OMOrState& running = root().orState("running");
    OMLeafState& waitForFFYInitialization = running.leaf("waitForFFYInitialization");
    OMLeafState& calibrating = running.leaf("calibrating");
    OMLeafState& delay = running.leaf("delay");
    OMLeafState& done = running.leaf("done");
    OMLeafState& failed = running.leaf("failed");
    OMLeafState& rootCalibrating = root().leaf("ROOT_calibrating");
    OMLeafState& waitForTerminate = root().leaf("waitForTerminate");
    root().setDefault(idle);
    running.setDefault(waitForFFYInitialization);
    m_idle = &idle;
    m_rootCalibrating = &rootCalibrating;

    // A terminate ends whatever runs; the step token leaves with the event after it.
    root().on<evTerminateCalibration>([this, &idle, &running, &waitForTerminate] {
        // A further terminate changes nothing, so the bus is left and the unregistered event
        // awaited only once.
        if (waitForTerminate.isActive())
            return;
        // Both flags are read before the transition, because idle and running no longer tell what
        // was going on once the chart has moved to waitForTerminate.
        const bool inRun = !idle.isActive();
        const bool searching = running.isActive();
        transitionTo(waitForTerminate, [this, inRun, searching] {
            // Only a search needs the feed brought back here: leaving ROOT_calibrating requests
            // the feed calibration in its own exit action.
            if (searching)
            {
                moveFeedTo(0);
                calibrateFeed();
            }
            // This way out does not pass through idle, so the filter is switched off here, and the
            // run still gets an answer: a failed test.
            if (inRun)
            {
                trace(TCSI::eWarning, std::string(HANDLER_NAME) + ": run ended by the mode change");
                if (m_configuration->isFilterCircuitEnabled())
                    m_adjust->disableFilter();
                sendResponse(MSBI::CMsgSrcResponse::eTestFailed);
            }
            unregisterFromMsgBus();
        });
    });

    // The filter circuit, when configured, is on from leaving idle until idle is entered again, so
    // the ways back to idle need no filter handling of their own. Only idle reacts to the
    // precondition event, which means a start command during a run has no effect.
    idle.onEntry([this] {
            if (m_configuration->isFilterCircuitEnabled())
                m_adjust->disableFilter();
        })
        .on<evLMSFumCheckPreconditions>(started, [this] {
            if (m_configuration->isFilterCircuitEnabled())
                m_adjust->enableFilter();
        });

    started
        .onEntry([this] {
            CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender::send(
                std::string(CONDITION_SET));
        })
        .on<evLMSFumConditionsValid>([this, &idle, &conditionsValid] {
            // The feed's travel comes from its last state report.
            MSGI::CMsgPtr<FFYI::CMsgFFYWorkFeedStateChanged> last;
            FFYI::CMsgFFYWorkFeedStateChanged::getLastMessage(last);
            // Without a report there is no travel to size the moves with, so the run ends as
            // failed before anything moves.
            if (last.isNull())
            {
                trace(TCSI::eError, std::string(HANDLER_NAME) +
                                        ": the fabric feed has not reported its state: its "
                                        "travel is unknown");
                transitionTo(idle, [this] { sendResponse(MSBI::CMsgSrcResponse::eTestFailed); });
                return;
            }
            // The origin shifts both limits alike: reported limits of -400 and 600 steps with an
            // origin of 100 become -300 and 700.
            const int32_t origin = last->getWorkFeedMappingStepOrg();
            const int32_t min = last->getWorkFeedMinSteps() + origin;
            const int32_t max = last->getWorkFeedMaxSteps() + origin;
            transitionTo(conditionsValid, [this, min, max] {
                // The range travels as an event, so it is handled after the transition, when
                // ConditionsValid is active and can take it to running.
                post(new evLMSFumStepperRangeIs(min, max), evLMSFumStepperRangeIs::eventName);
            });
        })
        .on<evLMSFumCalibrationCanceled>(
            idle, [this] { sendResponse(MSBI::CMsgSrcResponse::eTestFailed); })
        .on<evLMSFumConditionNotValid>(idle);

    conditionsValid
        .on<evLMSFumStepperRangeIs>(
            running,
            [this](evLMSFumStepperRangeIs& range) { setStepperRange(range.min, range.max); })
        .on<evLMSFumCalibrationCanceled>(
            idle, [this] { sendResponse(MSBI::CMsgSrcResponse::eTestFailed); });

    running.onEntry([this] { resetCalibration(); });

    // resetCalibration has just asked for a feed calibration. This state waits a fixed 1000 ms and
    // has no handler for feed reports, so a report during that time does not start the search
    // early.
    waitForFFYInitialization.timeout(FEED_INITIALISATION_TIMEOUT, 1000, [this, &calibrating] {
        transitionTo(calibrating, [this] { moveFeedTo(0); });
    });

    // Each entry is one search step: write a sensitivity, start a move, then wait in this state
    // for a feed report. completeRun does nothing here unless the search has already failed.
    calibrating
        .onEntry([this] {
            adjustStep();
            completeRun();
        })
        .timeout(MOVE_TIMEOUT, 5000,
                 [this, &failed] {
                     fail("the fabric feed did not report the move within 5000 ms");
                     transitionTo(failed);
                 })
        .on<evLMSOnMoveDone>(delay);

    // The counter is read 50 ms after the feed's report. evaluateStep returns false for a failed
    // search as well: calibrating is then entered once more, adjustStep writes and moves again,
    // and completeRun finds m_failed and leaves for ROOT_calibrating.
    delay.timeout(SETTLE_TIMEOUT, 50, [this, &done, &calibrating] {
        if (evaluateStep())
            transitionTo(done);
        else
            transitionTo(calibrating);
    });

    done.onEntry([this] {
        m_done = true;
        moveFeedTo(0);
        completeRun();
    });

    failed.onEntry([this] {
        m_failed = true;
        completeRun();
    });

    // A failed run stays here for 1000 ms before the failure is sent and idle is entered. The feed
    // calibration sits in the exit action, so it is requested on a terminate too.
    rootCalibrating
        .timeout(FAILED_TIMEOUT, 1000,
                 [this, &idle] {
                     transitionTo(idle,
                                  [this] { sendResponse(MSBI::CMsgSrcResponse::eTestFailed); });
                 })
        .onExit([this] { calibrateFeed(); });

    waitForTerminate.on<evLMSFumUnregistered>([this] { OMReactive::terminate(); });
}

// Called from the entries of calibrating, done and failed. With neither flag set it returns
// without a transition, and the search goes on.
void CButtonHoleCalibration::completeRun()
{
    // Asked for from an entry, the transition runs after it and takes no action of its own;
    // leaving done and running does nothing, so the end of the run comes first.
    if (m_done)
    {
        calibrateFeed();
        finishCalibration();
        transitionTo(*m_idle);
    }
    else if (m_failed)
    {
        transitionTo(*m_rootCalibrating);
    }
}

// Hands an event to the chart's queue. A refused event would leave the chart waiting in its state,
// so it is treated as a broken invariant and not ignored.
void CButtonHoleCalibration::post(OMEvent* event, const char* name)
{
    const bool queued = OMReactive::send(event);
    if (!queued)
        TCSI_FAIL((std::string(name) + " refused by the length measurement's event queue").c_str());
}

// Starts the chart, joins the bus, loads the configuration, opens the counter and makes the two
// sensitivity parameters. A refusal does not cut this short: the parameters exist in either case,
// and the token is failed at the end.
void CButtonHoleCalibration::initialize(SYMI::CStepTokenPtr token)
{
    const bool started = startBehavior();
    TCSI_ASSERT_TEXT(started, "the buttonhole calibration's statechart does not start");
    registerAtMsgBus(1);
    setSubscription(SRC_COMMAND_BUS_ID, true);

    std::string refused;
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(m_configuration))
        refused = std::string("\"") + m_configuration->getName() + "\" does not load";
    // The stored calibration serves here only as the value of the two parameters made below;
    // resetCalibration sets both start values to 0 before a search.
    m_startSensitivityA = static_cast<uint32_t>(m_configuration->getCalibratedSensitivityA());
    m_startSensitivityB = static_cast<uint32_t>(m_configuration->getCalibratedSensitivityB());

    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    m_counter = points != nullptr ? IOPI::IDigitalInput::castFrom(points->getIOPoint(COUNTER_NAME))
                                  : nullptr;
    // Keeps the first refusal only, so when the configuration does not load, a counter problem
    // found afterwards does not replace that reason in the trace.
    const auto note = [&refused](const std::string& what) {
        if (refused.empty())
            refused = what;
    };
    if (m_counter == nullptr)
        note(std::string("\"") + COUNTER_NAME + "\" is missing or not a digital input");
    else if (!m_counter->open() || !m_counter->activate())
        note(std::string("\"") + COUNTER_NAME + "\" does not open");

    m_maxA = m_adjust->getMaxSensitivity();
    m_channelAParameter =
        new PARI::CParameter(PARI::TAV_LMS_CHANNEL_A_SENSITIVITY,
                             new PARI::CVariant(static_cast<int32_t>(m_startSensitivityA)),
                             new PARI::CVariant(int32_t{0}), new PARI::CVariant(m_maxA));
    m_maxB = m_adjust->getMaxSensitivity();
    m_channelBParameter =
        new PARI::CParameter(PARI::TAV_LMS_CHANNEL_B_SENSITIVITY,
                             new PARI::CVariant(static_cast<int32_t>(m_startSensitivityB)),
                             new PARI::CVariant(int32_t{0}), new PARI::CVariant(m_maxB));

    if (refused.empty())
        return;
    trace(TCSI::eError, std::string(HANDLER_NAME) + ": " + refused);
    // The token may be empty; the refusal is then only traced.
    if (token.get() != nullptr)
        token.get()->fail();
}

void CButtonHoleCalibration::terminate(SYMI::CStepTokenPtr token)
{
    post(new evTerminateCalibration(token), evTerminateCalibration::eventName);
}

void CButtonHoleCalibration::dispatchMsg(MSBI::IMsg& message)
{
    message.dispatch(*this);
}

void CButtonHoleCalibration::handle(MSBI::CMsgSrcCommand& message)
{
    switch (message.getCommand())
    {
    case MSBI::CMsgSrcCommand::eStart:
        post(new evLMSFumCheckPreconditions(), evLMSFumCheckPreconditions::eventName);
        break;
    case MSBI::CMsgSrcCommand::eStop:
        post(new evLMSFumCalibrationCanceled(), evLMSFumCalibrationCanceled::eventName);
        break;
    default:
        break;
    }
}

// Second half of the termination: the terminate handler leaves the bus, and this call with done
// true posts the event on which waitForTerminate ends the object.
void CButtonHoleCalibration::onUnsubscribed(bool done)
{
    if (done)
        post(new evLMSFumUnregistered(), evLMSFumUnregistered::eventName);
}

void CButtonHoleCalibration::receive(const CCVI::CMsgCCVConditionSetResult& message)
{
    // The result of another condition set must not move this chart on.
    if (message.getConditionName() != CONDITION_SET)
        return;
    if (message.getOk())
        post(new evLMSFumConditionsValid(), evLMSFumConditionsValid::eventName);
    else
        post(new evLMSFumConditionNotValid(), evLMSFumConditionNotValid::eventName);
}

// The report's content is not looked at: any feed report counts as the end of the move, and
// calibrating is the only state that reacts to the event.
void CButtonHoleCalibration::receive(const FFYI::CMsgFFYWorkFeedStateChanged& /*message*/)
{
    post(new evLMSOnMoveDone(), evLMSOnMoveDone::eventName);
}

// Only the first reason is traced, because a failed search still passes through adjustStep, where
// a further failure can follow. The flag stays set until resetCalibration.
void CButtonHoleCalibration::fail(const std::string& reason)
{
    if (!m_failed)
        trace(TCSI::eError, std::string(HANDLER_NAME) + ": " + reason);
    m_failed = true;
}

// Tells whether the counter has changed by at least SIGNAL_COUNTS since the previous call. An
// unreadable counter fails the run and counts as no signal.
bool CButtonHoleCalibration::hasSignal()
{
    int value = 0;
    if (m_counter == nullptr || !m_counter->read(value))
    {
        fail(std::string("\"") + COUNTER_NAME + "\" cannot be read");
        return false;
    }
    const uint32_t current = static_cast<uint32_t>(value);
    bool moved = false;
    if (current != m_lastCounterValue)
    {
        // The smaller value is taken from the larger, as an unsigned difference must not go below
        // zero: 50 before and 30 now give 20.
        moved = std::max(current, m_lastCounterValue) - std::min(current, m_lastCounterValue) >=
                SIGNAL_COUNTS;
        // The reference moves on even when the change was too small, so small changes over several
        // calls do not add up to a signal.
        m_lastCounterValue = current;
    }
    return moved;
}

void CButtonHoleCalibration::moveFeedTo(int32_t position)
{
    FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender::send(position,
                                                                             MOVE_AT_ONCE);
}

// The target is a position and not a distance: with a step size of 500 the feed goes to 500 or to
// -500.
void CButtonHoleCalibration::moveFeed(bool forward)
{
    moveFeedTo(forward ? m_stepSize : -m_stepSize);
}

void CButtonHoleCalibration::calibrateFeed()
{
    FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender::send(CALIBRATE_IN_WINDOW);
}

// Prepares a new search on entering running. The final sensitivities need no reset, since the
// first phase sets them before they are used, and with m_direction false the first move goes to
// the negative side.
void CButtonHoleCalibration::resetCalibration()
{
    m_done = false;
    m_failed = false;
    m_calibrationState = eCS_InitSensitivity;
    m_startSensitivityA = 0;
    m_startSensitivityB = 0;
    m_adjust->setSensitivityA(0);
    m_adjust->setSensitivityB(0);
    calibrateFeed();
    m_direction = false;
    m_retries = 0;
}

void CButtonHoleCalibration::setStepperRange(int32_t min, int32_t max)
{
    // Half the travel becomes the amplitude of the moves: limits of -300 and 700 give a range of
    // 1000 and a step size of 500. An odd range loses its half step in the integer division.
    m_stepperRange = max - min;
    m_stepSize = m_stepperRange / 2;
    sendResponse(MSBI::CMsgSrcResponse::eTestRunning);
}

// Writes the next sensitivity of the current phase and starts a move in the opposite direction to
// the one before. The first phase raises both channels by 20 a step; afterwards one channel goes
// down by 5 a step and then up by 1.
void CButtonHoleCalibration::adjustStep()
{
    const auto write = [this](uint32_t& sensitivity, int32_t change, bool channelA) {
        // A negative change works through unsigned wrap-around: 70 plus the converted -5 gives 65.
        sensitivity += static_cast<uint32_t>(change);
        if (channelA)
            m_adjust->setSensitivityA(static_cast<int32_t>(sensitivity));
        else
            m_adjust->setSensitivityB(static_cast<int32_t>(sensitivity));
    };
    switch (m_calibrationState)
    {
    case eCS_InitSensitivity:
        write(m_startSensitivityA, 20, true);
        write(m_startSensitivityB, 20, false);
        break;
    case eCS_CoraseAdjustA:
        write(m_finalSensitivityA, -5, true);
        break;
    case eCS_FineAdjustA:
        write(m_finalSensitivityA, 1, true);
        break;
    case eCS_CoraseAdjustB:
        write(m_finalSensitivityB, -5, false);
        break;
    case eCS_FineAdjustB:
        write(m_finalSensitivityB, 1, false);
        break;
    default:
        TCSI_FAIL("buttonhole calibration in an unknown search state");
    }
    // The counter before the move is the reference of the next evaluation.
    static_cast<void>(hasSignal());
    moveFeed(m_direction);
    m_direction = !m_direction;
}

// Judges the move just made and picks the next phase; true means that both channels are found.
// Suppose the first signal comes at 60: both channels go to 70, A goes down by 5 until it is
// silent, say at 50, then up by 1 until it counts again, say at 53. B then follows the same path
// from 70.
bool CButtonHoleCalibration::evaluateStep()
{
    const bool signal = hasSignal();
    switch (m_calibrationState)
    {
    case eCS_InitSensitivity:
        if (signal)
        {
            // The extra 10 puts both channels above the value that gave the signal, so the
            // downward search starts from a level that counts.
            m_startSensitivityA += 10;
            m_startSensitivityB += 10;
            m_finalSensitivityA = m_startSensitivityA;
            m_adjust->setSensitivityA(static_cast<int32_t>(m_finalSensitivityA));
            m_finalSensitivityB = m_startSensitivityB;
            m_adjust->setSensitivityB(static_cast<int32_t>(m_finalSensitivityB));
            m_calibrationState = eCS_CoraseAdjustA;
        }
        else if (m_startSensitivityA > MAX_SEARCH_SENSITIVITY)
        {
            // The sweep starts over from 0, so the next step writes 20 again. The limit is tested
            // after a value has been tried, which is why the last value lies above
            // MAX_SEARCH_SENSITIVITY, by at most 20.
            ++m_retries;
            m_startSensitivityA = 0;
            m_startSensitivityB = 0;
            if (m_retries >= MAX_SWEEPS)
                fail("no signal in " + std::to_string(MAX_SWEEPS) + " sweeps up to " +
                     std::to_string(MAX_SEARCH_SENSITIVITY + 20));
        }
        break;
    case eCS_CoraseAdjustA:
        // Silence ends the coarse descent. A channel that still counts below
        // MIN_SEARCH_SENSITIVITY has no threshold in the search range, and the run fails.
        if (!signal)
            m_calibrationState = eCS_FineAdjustA;
        else if (m_finalSensitivityA < MIN_SEARCH_SENSITIVITY)
            fail("channel A still counts at " + std::to_string(m_finalSensitivityA));
        break;
    case eCS_FineAdjustA:
        if (signal)
        {
            // Channel B is searched with A counting reliably.
            m_adjust->setSensitivityA(static_cast<int32_t>(m_startSensitivityA));
            m_calibrationState = eCS_CoraseAdjustB;
        }
        else if (m_finalSensitivityA > MAX_SEARCH_SENSITIVITY)
        {
            fail("channel A does not count again up to " + std::to_string(m_finalSensitivityA));
        }
        break;
    case eCS_CoraseAdjustB:
        if (!signal)
            m_calibrationState = eCS_FineAdjustB;
        else if (m_finalSensitivityB < MIN_SEARCH_SENSITIVITY)
            fail("channel B still counts at " + std::to_string(m_finalSensitivityB));
        break;
    case eCS_FineAdjustB:
        if (signal)
        {
            // During the search for B, channel A stood at its start value; now it gets the value
            // found for it. B already has its own from the last step.
            m_adjust->setSensitivityA(static_cast<int32_t>(m_finalSensitivityA));
            return true;
        }
        if (m_finalSensitivityB > MAX_SEARCH_SENSITIVITY)
            fail("channel B does not count again up to " + std::to_string(m_finalSensitivityB));
        break;
    default:
        TCSI_FAIL("buttonhole calibration in an unknown search state");
    }
    return false;
}

// Adds the signed correction in 64 bits, so that a negative sum can be clamped before it becomes
// unsigned: 3 found with a correction of -10 gives -7 and thus 0. The upper bound is
// MAX_SEARCH_SENSITIVITY.
uint32_t CButtonHoleCalibration::corrected(uint32_t found, int32_t correction)
{
    const int64_t sum = static_cast<int64_t>(found) + correction;
    return static_cast<uint32_t>(std::clamp<int64_t>(sum, 0, MAX_SEARCH_SENSITIVITY));
}

// Applies the configured correction to both channels, writes them and stores them in two stages,
// first in the calibration set and then through the persistence manager. Exactly one response
// leaves on each path, and a failure in either stage returns before the parameters change.
void CButtonHoleCalibration::finishCalibration()
{
    const int32_t correction = m_configuration->getCalibrationCorrection();
    m_finalSensitivityA = corrected(m_finalSensitivityA, correction);
    m_adjust->setSensitivityA(static_cast<int32_t>(m_finalSensitivityA));
    m_finalSensitivityB = corrected(m_finalSensitivityB, correction);
    m_adjust->setSensitivityB(static_cast<int32_t>(m_finalSensitivityB));
    // Passed only once the calibration set holds the values found and has stored them.
    const int32_t a = static_cast<int32_t>(m_finalSensitivityA);
    const int32_t b = static_cast<int32_t>(m_finalSensitivityB);
    if (!m_configuration->storeCalibration(a, b))
    {
        trace(TCSI::eError, std::string(HANDLER_NAME) + ": the calibration A " + std::to_string(a) +
                                ", B " + std::to_string(b) + " was not kept in the set \"" +
                                CLMSFumConfiguration::PARAMETER_SET_NAME + "\"");
        sendResponse(MSBI::CMsgSrcResponse::eTestFailed);
        return;
    }

    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    bool stored = false;
    if (persistence != nullptr)
    {
        PLAI::CAccessSynch synch;
        persistence->storeObject(m_configuration, &synch);
        // Blocks the calling thread until the store has ended, as the response depends on its
        // result.
        synch.wait();
        stored = synch.isSucceeded();
    }
    if (!stored)
    {
        trace(TCSI::eError, std::string(HANDLER_NAME) + ": \"" + m_configuration->getName() +
                                "\" was not stored");
        sendResponse(MSBI::CMsgSrcResponse::eTestFailed);
        return;
    }
    // The new defaults are set and announced only after the store succeeded, so listeners do not
    // hear of values that were not kept.
    m_channelAParameter->setDefaultValue(
        new PARI::CVariant(static_cast<int32_t>(m_finalSensitivityA)));
    m_channelBParameter->setDefaultValue(
        new PARI::CVariant(static_cast<int32_t>(m_finalSensitivityB)));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(m_channelAParameter));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(m_channelBParameter));
    sendResponse(MSBI::CMsgSrcResponse::eTestPassed);
}

void CButtonHoleCalibration::sendResponse(int32_t response)
{
    // Without a bus the response is dropped and the chart carries on.
    if (MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::findMsgBus())
        bus->sendMsg(new MSBI::CMsgSrcResponse(response));
}

} // namespace LMSFum
