/*
 * Turns foot control requests, drive results, condition results and parameter changes into
 * triggered operations that a variant's statechart takes, and supplies the moves, scripts, checks
 * and answers that chart acts with. A set message is stored first and dispatched second, because
 * answers and speeds are built from the stored request. A tracked move leaves its serial number
 * behind, and results are matched against that number before they reach the chart and the
 * observer, which calls the started and stopped callbacks. The limit and the commanded speed
 * decide together whether a speed change re-runs the shaft. makeParts has to run before results
 * arrive or the kickback check starts, since both parts are dereferenced there.
 */
#include "upper_shaft/USC/CUpperShaftControl.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMState.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USC/CCheckKickbackPosition.h"
#include "upper_shaft/USC/USCTraceZone.h"

#include <algorithm>

namespace USC
{

namespace
{
// The speed parameters whose changes re-run the shaft, in the order of subscription.
constexpr int SPEED_PARAMETERS[] = {PARI::SEW_MAX_SPEED, PARI::SEW_SPEED_LIMIT,
                                    PARI::TAV_SPEED_LIMIT, PARI::EBY_SPEED_LIMIT,
                                    PARI::TAV_PRESSER_FOOT_SPEED_MAX};
} // namespace

void CUpperShaftControl::CConfiguration::serializeAttributes(SERI::ISerContext& context)
{
    // The quoted names belong to the stored form of the configuration and are independent of the
    // field names, so a field can be renamed freely but its string cannot.
    SERI::declare(context, "MinMSSSpeed", minMSSSpeed);
    SERI::declare(context, "PosSpeed", posSpeed);
    SERI::declare(context, "FadingSpeed", fadingSpeed);
    SERI::declare(context, "WaitStartMs", waitStartMs);
}

// The actions read the callback pointers from the control when an event is taken, so callbacks may
// be set, replaced or cleared after construction.
CUpperShaftControl::CMachineStateObserver::CMachineStateObserver(CUpperShaftControl& control,
                                                                 OMThread* thread)
    : OMReactive(thread), m_control(control)
{
    // The control owns the observer through a unique_ptr, so the framework must not delete it as
    // well.
    setShouldDelete(false);
    OMLeafState& stop = root().leaf("stop");
    OMLeafState& softStop = root().leaf("softStop");
    OMLeafState& run = root().leaf("run");
    auto started = [this] {
        if (m_control.m_startedCallback != nullptr)
            m_control.m_startedCallback->onMachineStarted();
    };
    // The flag tells the callback which end it was: true for a soft stop, false for a full one.
    auto stopped = [this](bool soft) {
        if (m_control.m_stoppedCallback != nullptr)
            m_control.m_stoppedCallback->onMachineStopped(soft);
    };
    // Only toRun leads out of stop. A second toStop there has no transition, so an end reported
    // twice calls the stopped callback once.
    stop.on<toRun_CMachineStateObserver_Event>(run, started);
    // A soft stop followed by a full stop makes two callbacks, first stopped(true) and then
    // stopped(false); a new run in between reports started again.
    softStop.on<toRun_CMachineStateObserver_Event>(run, started)
        .on<toStop_CMachineStateObserver_Event>(stop, [stopped] { stopped(false); });
    run.on<toSoftStop_CMachineStateObserver_Event>(softStop, [stopped] { stopped(true); })
        .on<toStop_CMachineStateObserver_Event>(stop, [stopped] { stopped(false); });
}

CUpperShaftControl::CMachineStateObserver::~CMachineStateObserver()
{
    // An event still queued for this object must not be delivered once it is gone.
    cancelEvents();
}

void CUpperShaftControl::CMachineStateObserver::toRun()
{
    // The result is dropped on purpose: a state without a transition for the event is an ordinary
    // case, for example a further toRun while already in run.
    static_cast<void>(triggerEvent(new toRun_CMachineStateObserver_Event()));
}

void CUpperShaftControl::CMachineStateObserver::toSoftStop()
{
    static_cast<void>(triggerEvent(new toSoftStop_CMachineStateObserver_Event()));
}

void CUpperShaftControl::CMachineStateObserver::toStop()
{
    static_cast<void>(triggerEvent(new toStop_CMachineStateObserver_Event()));
}

// The caller's pointer is filled by the first control and stays filled even when loading failed,
// so a later control uses the same set and does not try to load it again.
CUpperShaftControl::CUpperShaftControl(std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet)
{
    if (parameterSet == nullptr)
    {
        parameterSet = std::make_unique<PARI::CPublicParamSetPacker>(PARAMETER_SET_NAME);
        if (!parameterSet->initialize())
            trace(TCSI::eError,
                  std::string("parameter set ") + PARAMETER_SET_NAME + " could not be loaded");
        parameterSet->setAutoSave(true);
    }
    // Only borrowed: the set belongs to the caller's unique_ptr and must outlive this control.
    m_parameterSet = parameterSet.get();
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(&m_configuration))
        trace(TCSI::eWarning,
              std::string(CConfiguration::CLASS_NAME) + " could not be loaded; the defaults apply");
    for (int id : SPEED_PARAMETERS)
        subscribe(id, true);
    // Sets the LEDs only. m_startDisabled stays false, so the drive gets no disable message from
    // construction.
    showStartDisabled();
}

// Leaves the other subsystems without a claim by this control, then drops the parts that hold a
// pointer or reference to it, and last ends the scripts.
CUpperShaftControl::~CUpperShaftControl()
{
    // Takes back only a disable that this control sent itself; without one the drive hears nothing
    // here.
    if (m_startDisabled)
        static_cast<void>(m_disableStartSender.send(false));
    showStartDisabled();
    answerFootControl(5);
    ignoreRunningConditionSet();
    m_kickbackCheck.reset();
    m_observer.reset();
    for (CMDI::CCmdExecuter* executer :
         {m_stopScript, m_startScript, m_kickbackScript, m_resumeScript})
    {
        // terminate hands the executer to the framework for deletion. A null pointer stands for a
        // script that was not loaded.
        if (executer != nullptr)
            executer->terminate();
    }
}

void CUpperShaftControl::makeParts(OMThread* thread)
{
    m_kickbackCheck = std::make_unique<CCheckKickbackPosition>();
    m_observer = std::make_unique<CMachineStateObserver>(*this, thread);
    TCSI_ASSERT_TEXT(m_observer->startBehavior(), "the machine state observer did not start");
}

void CUpperShaftControl::notTaken(const char* operation)
{
    TCSI_FAIL((std::string("upper shaft control: ") + operation + " is not taken by this variant")
                  .c_str());
}

void CUpperShaftControl::disableStart()
{
    // Remembered so that the destructor knows whether a disable is still in force.
    m_startDisabled = true;
    static_cast<void>(m_disableStartSender.send(true));
    showStartDisabled();
}

void CUpperShaftControl::enableStart()
{
    m_startDisabled = false;
    static_cast<void>(m_disableStartSender.send(false));
    showStartEnabled();
}

void CUpperShaftControl::setStartedCallback(USCI::IUpperShaftControlCB* callback)
{
    m_startedCallback = callback;
}

void CUpperShaftControl::setStoppedCallback(USCI::IUpperShaftControlCB* callback)
{
    m_stoppedCallback = callback;
}

void CUpperShaftControl::setMaxSpeed(uint32_t speed)
{
    // Kept as asked for, before any lowering: with a request of 900 and a parameter maximum of 600
    // the limit becomes 600, while getCallersMaxSpeed still gives a variant 900 to apply again
    // later.
    m_callersMaxSpeed = speed;
    setSpeedLimit(speed);
}

void CUpperShaftControl::reportKickbackPosition(bool)
{
    // The kickback check calls this while its window report is being delivered, so a variant that
    // starts the check must override it.
    notTaken("reportKickbackPosition");
}

// clang-format off
void CUpperShaftControl::toChangeMaxSpeed() { notTaken("toChangeMaxSpeed"); }
void CUpperShaftControl::toConditionsFailed() { notTaken("toConditionsFailed"); }
void CUpperShaftControl::toConditionsOk() { notTaken("toConditionsOk"); }
void CUpperShaftControl::toDisableStart() { notTaken("toDisableStart"); }
void CUpperShaftControl::toEnableStart() { notTaken("toEnableStart"); }
void CUpperShaftControl::toMSSAbort() { notTaken("toMSSAbort"); }
void CUpperShaftControl::toMSSChange() { notTaken("toMSSChange"); }
void CUpperShaftControl::toMSSKickback() { answerFootControl(0); }
void CUpperShaftControl::toMSSStart() { notTaken("toMSSStart"); }
void CUpperShaftControl::toMSSStop() { notTaken("toMSSStop"); }
void CUpperShaftControl::toMSSStopNozero() { notTaken("toMSSStopNozero"); }
void CUpperShaftControl::toPresserFootIsDown() { notTaken("toPresserFootIsDown"); }
void CUpperShaftControl::toPresserFootIsUp() { notTaken("toPresserFootIsUp"); }
void CUpperShaftControl::toStartAccept() { notTaken("toStartAccept"); }
void CUpperShaftControl::toStop() { notTaken("toStop"); }
void CUpperShaftControl::toUMSResultSoftStop() { notTaken("toUMSResultSoftStop"); }
void CUpperShaftControl::toUMSResultStart() { notTaken("toUMSResultStart"); }
void CUpperShaftControl::toUMSResultStop() { notTaken("toUMSResultStop"); }
// clang-format on

uint32_t CUpperShaftControl::footControlSpeed(uint32_t maximum, uint32_t minimum, uint32_t value)
{
    // Wide, so that a large maximum cannot wrap the product; a maximum below the minimum is the
    // maximum itself rather than a wrapped difference.
    if (maximum <= minimum)
        return maximum;
    // The pedal spans the range above the minimum: maximum 1000, minimum 5 and value 50 give 995 *
    // 50 / 100 + 5 = 502, with the fraction cut off. Value 0 gives the minimum and 100 the
    // maximum. A value above 100 goes past the maximum, and only the result type bounds it here.
    const uint64_t speed = uint64_t{maximum - minimum} * value / 100 + minimum;
    return static_cast<uint32_t>(std::min<uint64_t>(speed, UINT32_MAX));
}

uint32_t CUpperShaftControl::getFootControlSpeed() const
{
    return footControlSpeed(getMaxSpeed(), m_configuration.minMSSSpeed, m_footControlValue);
}

void CUpperShaftControl::setSpeedLimit(uint32_t limit)
{
    // Taken before the limit is overwritten, because the test below compares the pedal's speed
    // with the limit that held until now.
    const uint32_t old = m_speedLimit;
    const uint32_t maximum = getMaxSpeed();
    uint32_t footSpeed = getFootControlSpeed();
    m_speedLimit = std::min(limit, maximum);
    footSpeed = std::min(footSpeed, m_speedLimit);
    // Re-runs the shaft in two cases. Lowering 500 to 300 while 500 is commanded makes the present
    // speed too high. Raising 300 to 500 with the pedal at 400 lets the shaft go faster than the
    // old limit allowed. With the pedal at 200 and 200 commanded, neither change matters and the
    // move is left alone.
    if (m_commandedSpeed > m_speedLimit || footSpeed > old)
        toChangeMaxSpeed();
}

void CUpperShaftControl::sendMoveToWindow(const char* window, bool softStop, int32_t direction,
                                          uint32_t rotations, uint32_t speed, bool tracked)
{
    const auto serial = static_cast<int32_t>(
        m_moveSender.send(std::string(window), softStop, direction, rotations, speed));
    // An untracked move leaves the older number in place, so its results do not count as those of
    // the tracked move.
    if (tracked)
        m_trackedMove = serial;
}

void CUpperShaftControl::moveToKickbackStop()
{
    // The last report survives the end of the check, so this also works after stopKickbackCheck.
    // In the window the needle is down and goes to the top; outside it, or without a check, it
    // goes to the bottom.
    const bool inWindow = m_kickbackCheck != nullptr && m_kickbackCheck->isInWindow();
    sendMoveToWindow(inWindow ? WINDOW_NEEDLE_STOP_TOP : WINDOW_NEEDLE_STOP_BOTTOM, false, 1, 0,
                     m_configuration.posSpeed, true);
}

void CUpperShaftControl::reportReady()
{
    answerFootControl(4);
}

bool CUpperShaftControl::prepareStart(const OMReactive& chart)
{
    TCSI_ASSERT_TEXT(!MSGI::IThreadDirectory::isFrameworkMainThread(chart.getThread()),
                     "upper shaft control on the framework's main thread");
    // A second start returns before reportReady, so the foot control is not told again that the
    // control is ready.
    if (chart.isBehaviorStarted())
        return false;
    reportReady();
    return true;
}

void CUpperShaftControl::runWithFootControl(uint32_t rotations)
{
    // Recorded as well as sent, because setSpeedLimit compares it with a new limit. A pedal speed
    // of 502 under a limit of 400 is commanded as 400.
    m_commandedSpeed = std::min(getFootControlSpeed(), m_speedLimit);
    sendMoveToWindow(WINDOW_NONE, false, 1, rotations, m_commandedSpeed, true);
}

void CUpperShaftControl::moveToNeedleTopSlow()
{
    m_commandedSpeed = m_configuration.posSpeed;
    sendMoveToWindow(WINDOW_NEEDLE_STOP_TOP, false, 0, 0, SLOW_TOP_SPEED, true);
}

void CUpperShaftControl::moveToNeedleStop(bool readParameter)
{
    // Without reading, the window chosen last is used again, even if the parameter has changed
    // since.
    if (readParameter)
        m_needleStopWindow = isNeedleStopUp() ? WINDOW_NEEDLE_STOP_TOP : WINDOW_NEEDLE_STOP_BOTTOM;
    m_commandedSpeed = m_configuration.posSpeed;
    sendMoveToWindow(m_needleStopWindow, false, 1, 1, m_configuration.posSpeed, true);
}

void CUpperShaftControl::moveToBigWindow()
{
    // A following moveToNeedleStop(false) therefore ends at the top, whatever the parameter says.
    m_needleStopWindow = WINDOW_NEEDLE_STOP_TOP;
    m_commandedSpeed = m_configuration.posSpeed;
    sendMoveToWindow(WINDOW_BIG, false, 0, 0, m_configuration.posSpeed, true);
}

bool CUpperShaftControl::isNeedleStopUp() const
{
    PARI::CParameterPtr parameter;
    m_parameterSet->getParameter(parameter, PARI::SEW_NEEDLE_STOP_POSITION_IS_UP);
    // hasValue is asked first, so getValue is reached only when there is a value. A missing one
    // counts as not up, which selects the bottom window.
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true) &&
           parameter->getValue(PARI::TEMP, true)->getBool();
}

void CUpperShaftControl::toggleNeedleStopPosition(int parameterId, const char* key)
{
    const PARI::CParameterPtr parameter =
        PARI::CMsgPARParameterChanged::getLastParameter(parameterId);
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        trace(TCSI::eError, std::string("needle stop toggle: ") + key +
                                " was never published; nothing is changed");
        return;
    }
    const bool up = parameter->getValue(PARI::TEMP, true)->getBool();
    // Nothing is stored here. The flip starts from the last published value, so a published true
    // sends false.
    static_cast<void>(m_changeSender.sendBool(parameterId, !up));
}

void CUpperShaftControl::startKickbackCheck()
{
    m_kickbackCheck->start(this);
}

void CUpperShaftControl::stopKickbackCheck()
{
    m_kickbackCheck->stop();
}

void CUpperShaftControl::loadScript(CMDI::CCmdExecuter*& executer, const char* path)
{
    executer = new CMDI::CCmdExecuter();
    if (!executer->load(path))
    {
        trace(TCSI::eWarning,
              std::string("script ") + path + " could not be loaded; it is skipped");
        executer->terminate();
        // The null pointer is what makes runScript answer false and abortScript do nothing for
        // this script.
        executer = nullptr;
    }
}

void CUpperShaftControl::abortScript(CMDI::CCmdExecuter* executer)
{
    // An executer whose run has ended ignores the request.
    if (executer != nullptr)
        executer->setSessionVariable("$abort", 1.0);
}

// True means that execute was called, not that the script succeeded; its end comes through
// scriptSuccessful or scriptFailed. After false no such call follows, so the caller must go on by
// itself.
bool CUpperShaftControl::runScript(CMDI::CCmdExecuter* executer)
{
    if (executer == nullptr)
        return false;
    static_cast<void>(executer->execute(this, false));
    return true;
}

void CUpperShaftControl::checkKickbackConditionSet()
{
    static_cast<void>(m_checkSender.send(m_kickbackConditionSet));
}

void CUpperShaftControl::checkStartConditionSet()
{
    static_cast<void>(m_checkSender.send(m_startConditionSet));
}

void CUpperShaftControl::checkAndAssertRunningConditionSet()
{
    // The pointer marks who asserts the set. ignoreRunningConditionSet converts this in the same
    // class and so sends an equal pointer; a derived class could get another address, because
    // several bases are involved.
    static_cast<void>(m_assertSender.send(m_runningConditionSet, static_cast<const void*>(this)));
}

void CUpperShaftControl::ignoreRunningConditionSet()
{
    static_cast<void>(m_ignoreSender.send(m_runningConditionSet, static_cast<const void*>(this)));
}

void CUpperShaftControl::showLEDs(bool startDisabled, bool startEnabled)
{
    static_cast<void>(m_ledSender.send(LED_START_DISABLED, startDisabled));
    static_cast<void>(m_ledSender.send(LED_START_ENABLED, startEnabled));
}

void CUpperShaftControl::answerFootControl(int32_t state)
{
    // Before the first set message the request number is 0, so the ready report at start-up goes
    // out with Id 0.
    static_cast<void>(m_footControlSender.send(m_footControlRequest, state));
}

void CUpperShaftControl::storeFootControlRequest(const MSSI::CMsgMSSSet& message)
{
    m_footControlRequest = static_cast<int32_t>(message.getSerialNumber());
    m_footControlState = message.getState();
    m_footControlValue = message.getValue();
}

void CUpperShaftControl::receive(const MSSI::CMsgMSSSet& message)
{
    // Must come before the dispatch: the operations answer with this serial number and compute the
    // speed from this value.
    storeFootControlRequest(message);
    switch (m_footControlState)
    {
    case 0:
        toMSSStop();
        break;
    // Both start states call the same operation; a variant tells them apart through
    // getFootControlState.
    case 1:
    case 2:
        toMSSStart();
        break;
    case 3:
        toMSSChange();
        break;
    // One state carries both ends of a kickback: a value other than 0 begins it, 0 ends it.
    case 6:
        if (m_footControlValue != 0)
            toMSSKickback();
        else
            toMSSKickbackEnd();
        break;
    case 8:
        toMSSStopNozero();
        break;
    case -1:
        toMSSAbort();
        break;
    default:
        // Scripts send this message too: a State outside the table is their mistake, not ours.
        trace(TCSI::eError, "foot control set message with State " +
                                std::to_string(m_footControlState) +
                                " (allowed -1, 0, 1, 2, 3, 6, 8) is dropped");
        break;
    }
}

void CUpperShaftControl::receive(const UMSI::CMsgUMSResult& message)
{
    const int32_t id = message.getId();
    const int32_t state = message.getState();
    const int32_t reason = message.getReason();
    // With 17 as the tracked move, a result for 16 is outdated and matches neither branch. A
    // result for 17 is taken by state and reason, and one for 18 counts only when it reports an
    // end with state 0 and a reason other than 5.
    if (id == m_trackedMove)
    {
        // Has to be tested before the plain -1 below, which would treat it as a stop. The observer
        // is not told, so this result causes no stopped callback.
        if (state == -1 && reason == 3)
            toUMSControlLost();
        else if (state == -1)
        {
            toUMSResultStop();
            m_observer->toStop();
        }
        else if (state == 0 && reason == 5)
        {
            toUMSResultSoftStop();
            m_observer->toSoftStop();
        }
        else if (state == 0)
        {
            toUMSResultStop();
            m_observer->toStop();
        }
        else if (state == 1)
            m_observer->toRun();
    }
    else if (id > m_trackedMove && state == 0 && reason != 5)
    {
        // A later move of somebody else ended normally: the machine's move is over.
        toUMSResultStop();
        m_observer->toStop();
    }
}

void CUpperShaftControl::receive(const CCVI::CMsgCCVConditionSetResult& message)
{
    const std::string& name = message.getConditionName();
    // This test and the one below do not exclude each other. By default the start set and the
    // running set have the same name, so a failed result calls toConditionsFailed twice, while a
    // good one calls toConditionsOk once.
    if (name == m_startConditionSet || name == m_kickbackConditionSet)
    {
        if (message.getOk())
            toConditionsOk();
        else
            toConditionsFailed();
    }
    // A good result for the running set alone is ignored; only its violation matters to the chart.
    if (name == m_runningConditionSet && !message.getOk())
        toConditionsFailed();
}

void CUpperShaftControl::receive(const MSSI::CMsgMSSToggleStopPosition&)
{
    onToggleStopPosition();
}

void CUpperShaftControl::receive(const PARI::CMsgPARParameterChanged&)
{
    // The message is not examined: the constructor subscribes to speed parameters only, and
    // getMaxSpeed supplies the current maximum when it is needed.
    toChangeMaxSpeed();
}

void CUpperShaftControl::receive(const MACI::CMsgMACSystemModeChanged& message)
{
    // Any submode other than 0 counts as entered, so a change from one submode to another calls
    // toEnterSubmode again without a leave in between.
    if (message.getSubMode() != 0)
        toEnterSubmode();
    else
        toLeaveSubmode();
}

} // namespace USC
