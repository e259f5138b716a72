// The position controller's exception handler. A machine error (severity error or fatal) thrown
// anywhere turns a running move into an exception move at ExceptionSpeed, which ends when the
// needle reaches its top position: the shaft in "USC_NeedleStopTop" at no more than
// ExceptionSpeed + 20 rpm, or at once when the shaft already stands in it. A blocked drive or a
// current overload stops the move at once. While the controller is idle the consumer asks the
// condition checking for the condition set "UMS" and remembers the result, which the controller
// consults before every start.
//
//     ROOT
//       inActive          entry: check and assert "UMS"; toActivate --> active/init
//       active            toDeactivate --> inActive
//         init            toStartException --> waitPosition
//         waitPosition    entry: exception active, watch the window, in it: stop;
//                         exit: not active, leave the window;
//                         toStartException: in the window: stop; toResetException --> init
//
// The controller's events (toExceptionStart, toExceptionStop) are delivered synchronously to the
// controller's statechart. Everything, exceptions included, is handled on the main shaft thread.
#pragma once

#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "main_shaft/UMS/CWindowCB.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/EXMI/CExceptionHandler.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace UMS
{

class CExceptionConsumer
    : public OMReactive,
      public EXMI::CExceptionHandler,
      public CWindowCB,
      public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender,
      public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver
{
public:
    static constexpr const char* kWindowName = "USC_NeedleStopTop";
    static constexpr const char* kConditionSetName = "UMS";
    static constexpr unsigned long kSpeedAllowance = 20;

    // controller: the position controller's statechart. On thread, the main shaft thread, whose
    // window encoder manager must hold "USC_NeedleStopTop"; when it does not, doInitialize
    // fails the step naming the window.
    CExceptionConsumer(OMReactive* controller, unsigned long exceptionSpeed, OMThread* thread);
    ~CExceptionConsumer() override;

    // Registers the handler with the exception manager and starts it, then the statechart.
    void doInitialize(SYMI::CStepTokenPtr token);

    // The controller leaves (activate) or enters (deactivate) its waitForCommand.
    void activate();
    void deactivate();

    bool isConditionSetOk() const { return m_conditionSetOk; }
    bool isExceptionActive() const { return m_exceptionActive; }
    bool hasWindow() const { return m_window != nullptr; }

    void handleException(EXMI::IException& exception) override;
    void handleTAV_CurrentOverload(EXMI::IException& exception) override;
    void handleTAV_MainDriveBlocked(EXMI::CTAV_MainDriveBlocked& exception) override;

    void onWindow(const std::string& name, bool inWindow, long direction,
                  unsigned long windowTimeUs, void* receiverList) override;
    void receive(const CCVI::CMsgCCVConditionSetResult& message) override;

private:
    void buildStates();
    void stopIfInWindow();
    void stopMove();

    TCSI::CTraceZone m_traceZone;
    bool m_conditionSetOk = true;
    unsigned long m_exceptionSpeed;
    bool m_exceptionActive = false;
    OMThread* m_handlerThread = nullptr;
    CManager2Encoder* m_window = nullptr;
    OMReactive* m_controller;
};

} // namespace UMS
