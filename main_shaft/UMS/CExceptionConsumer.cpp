/*
 * Turns machine exceptions into start and stop events for the controller's statechart, and uses a
 * statechart of its own to decide when the needle window is watched. Exceptions enter through the
 * handler methods, shaft positions through onWindow and condition results through receive, while
 * each stop request leaves through stopMove. The window subscription and m_exceptionActive are
 * both set on entry to waitPosition and cleared on its exit, so they change together. doInitialize
 * has to run first, because it starts the exception handler and then the statechart.
 */
#include "main_shaft/UMS/CExceptionConsumer.h"

#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CPositionControllerEvents.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/ISpeedSensor.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UMS
{

namespace
{
// Local to this source, so only this class can raise these events; CDrive's events use the same
// numbers from 31000 on.
struct toActivate_CExceptionConsumer_Event : OMEventOf<31000>
{
};
struct toDeactivate_CExceptionConsumer_Event : OMEventOf<31001>
{
};
struct toResetException_CExceptionConsumer_Event : OMEventOf<31002>
{
};
struct toStartException_CExceptionConsumer_Event : OMEventOf<31003>
{
};
} // namespace

CExceptionConsumer::CExceptionConsumer(OMReactive* controller, unsigned long exceptionSpeed,
                                       OMThread* thread)
    : OMReactive(thread), EXMI::CExceptionHandler(thread),
      m_traceZone("UMS_CExceptionConsumer", TCSI::eWarning), m_exceptionSpeed(exceptionSpeed),
      m_controller(controller)
{
    setShouldDelete(false);
    setManager(CWindowEncoderManager::getInstance(thread));
    // A missing manager or window leaves m_window null without failing the construction;
    // doInitialize reports it later.
    if (m_manager != nullptr && m_manager->hasWindow(kWindowName))
    {
        m_window = m_manager->findWindow(kWindowName);
    }
    buildStates();
}

CExceptionConsumer::~CExceptionConsumer()
{
    setRegistered(false);
    // The subscription exists only while waitPosition is active, so the flag tells whether there
    // is one to withdraw.
    if (m_exceptionActive && m_window != nullptr)
    {
        m_window->unsubscribe(this);
    }
}

void CExceptionConsumer::buildStates()
{
    OMLeafState& inActive = root().leaf("inActive");
    OMOrState& active = root().orState("active");
    OMLeafState& init = active.leaf("init");
    OMLeafState& waitPosition = active.leaf("waitPosition");

    inActive
        .onEntry([this] {
            (void)CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender::
                send(std::string(kConditionSetName));
        })
        .on<toActivate_CExceptionConsumer_Event>(init);
    // Handled on the outer state, so it also leaves waitPosition, whose exit action then drops the
    // subscription.
    active.on<toDeactivate_CExceptionConsumer_Event>(inActive);
    init.on<toStartException_CExceptionConsumer_Event>(waitPosition);
    waitPosition
        .onEntry([this] {
            m_exceptionActive = true;
            if (m_window != nullptr)
            {
                m_window->subscribe(this, false);
            }
            // The shaft may already be in the window, so the position is tested now as well as on
            // later notifications.
            stopIfInWindow();
        })
        .onExit([this] {
            m_exceptionActive = false;
            if (m_window != nullptr)
            {
                m_window->unsubscribe(this);
            }
        })
        .on<toStartException_CExceptionConsumer_Event>([this] { stopIfInWindow(); })
        .on<toResetException_CExceptionConsumer_Event>(init);
}

void CExceptionConsumer::doInitialize(SYMI::CStepTokenPtr token)
{
    if (m_window == nullptr)
    {
        trace(TCSI::eError, std::string("exception consumer: the window \"") + kWindowName +
                                "\" is not in the window table");
        token.get()->fail();
        return;
    }
    setRegistered(true);
    if (!start())
    {
        trace(TCSI::eError, "exception consumer: the exception handler does not start");
        token.get()->fail();
    }
    // Kept for the thread check in handleException.
    m_handlerThread = OMReactive::getThread();
    startBehavior();
}

void CExceptionConsumer::activate()
{
    triggerEvent(new toActivate_CExceptionConsumer_Event());
}

void CExceptionConsumer::deactivate()
{
    triggerEvent(new toDeactivate_CExceptionConsumer_Event());
}

void CExceptionConsumer::handleException(EXMI::IException& exception)
{
    TCSI_ASSERT_TEXT(OMThread::getCurrentThread() == m_handlerThread,
                     "exceptions reach the exception consumer on the main shaft thread");
    const int severity = exception.getSeverity();
    // Lesser severities leave the running move and both statecharts untouched.
    if (severity != EXMI::eSeverityError && severity != EXMI::eSeverityFatal)
    {
        return;
    }
    // Has an effect only while active: inActive has no transition for it, and in waitPosition it
    // merely repeats the window test.
    triggerEvent(new toStartException_CExceptionConsumer_Event());
    if (m_controller != nullptr)
    {
        m_controller->triggerEvent(new toExceptionStart_CPositionController_Event());
    }
}

void CExceptionConsumer::handleTAV_CurrentOverload(EXMI::IException&)
{
    // Goes straight to the controller, without a severity test and whatever state this statechart
    // is in.
    stopMove();
}

void CExceptionConsumer::handleTAV_MainDriveBlocked(EXMI::CTAV_MainDriveBlocked&)
{
    stopMove();
}

void CExceptionConsumer::onWindow(const std::string&, bool, long, unsigned long, void*)
{
    ISpeedSensor* sensor = ISpeedSensor::getInstance();
    // Without a sensor the speed counts as exactly ExceptionSpeed, so the test below passes and
    // the move is stopped.
    const unsigned long speed =
        sensor != nullptr ? static_cast<unsigned long>(sensor->getSpeed()) : m_exceptionSpeed;
    // With an ExceptionSpeed of 100, a shaft at 120 rpm is stopped, while at 121 rpm the
    // subscription stays and a later notification decides.
    if (speed <= m_exceptionSpeed + kSpeedAllowance)
    {
        stopMove();
    }
}

void CExceptionConsumer::receive(const CCVI::CMsgCCVConditionSetResult& message)
{
    // Results for other condition sets are ignored; until the first matching one arrives the flag
    // keeps its initial true.
    if (message.getConditionName() == kConditionSetName)
    {
        m_conditionSetOk = message.getOk();
    }
}

void CExceptionConsumer::stopIfInWindow()
{
    if (m_window != nullptr && m_window->isInWindow())
    {
        stopMove();
    }
}

// Sends the event only; waitPosition is left by its own transitions, so a further notification
// before then can request another stop.
void CExceptionConsumer::stopMove()
{
    if (m_controller != nullptr)
    {
        m_controller->triggerEvent(new toExceptionStop_CPositionController_Event());
    }
}

} // namespace UMS
