// The fade-and-break statechart (see the header's diagram). Runs on the sewing controller thread.
#include "sewing_production/SWC/CSwcFadeAndBreakController.h"

#include "platform/oxf/OMOrState.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/SWCEvents.h"
#include "upper_shaft/USCI/IUpperShaftControl.h"

namespace SWC
{

CSwcFadeAndBreakController::CSwcFadeAndBreakController(OMThread* thread)
    : TCSI::CObservableReactive("CSwcFadeAndBreakController")
{
    TCSI_ASSERT(thread != nullptr);
    // The composition owns the controller and deletes it on this thread.
    setShouldDelete(false);
    buildStates();
    OMReactive::setThread(thread);
}

CSwcFadeAndBreakController::~CSwcFadeAndBreakController()
{
    cancelEvents();
}

void CSwcFadeAndBreakController::buildStates()
{
    OMOrState& main = root().orState("main");
    OMOrState& running = main.orState("running");
    OMLeafState& regularRunning = running.leaf("regularRunning");
    OMLeafState& fading = running.leaf("fading");
    OMLeafState& waitingForStopped = main.leaf("waitingForStopped");
    root().setDefault(main);
    main.setDefault(running);
    running.setDefault(regularRunning);

    // running is only ever entered by its default entry (at the start and after a stop), which
    // puts the normal speed limit back.
    running.onEntry([this] { cancelFading(); })
        .on<evSWCStopBottom>(waitingForStopped,
                             [this] {
                                 if (m_control != nullptr)
                                     m_control->stopAtNeedleBottom(false);
                             })
        .on<evSWCStopTop>(waitingForStopped,
                          [this] {
                              if (m_control != nullptr)
                                  m_control->stopAtNeedleTop(false);
                          })
        .on<evSWCStopPreselected>(waitingForStopped, [this] {
            if (m_control != nullptr)
                m_control->stopAtNeedleStopPosition(false);
        });
    regularRunning.on<evSWCStartFading>(fading, [this] {
        if (m_control != nullptr)
            m_control->startFading();
    });
    fading.on<evSWCCancelFading>(regularRunning, [this] { cancelFading(); });
    waitingForStopped.on<evSWCStopPositionReached>(running, [this] { cancelFading(); });
}

void CSwcFadeAndBreakController::cancelFading()
{
    if (m_control != nullptr)
        m_control->cancelFading();
}

template <class E> void CSwcFadeAndBreakController::post()
{
    // One of the same kind is still queued or being taken: it stands for this one.
    if (E::getNrOfInstances() > 0)
        return;
    TCSI_ASSERT(OMReactive::send(new E()));
}

void CSwcFadeAndBreakController::receiveEvSWCStopBottom()
{
    post<evSWCStopBottom>();
}

void CSwcFadeAndBreakController::receiveEvSWCStopPreselected()
{
    post<evSWCStopPreselected>();
}

void CSwcFadeAndBreakController::receiveEvSWCStopTop()
{
    post<evSWCStopTop>();
}

void CSwcFadeAndBreakController::receiveEvSWCCancelFading()
{
    post<evSWCCancelFading>();
}

void CSwcFadeAndBreakController::receiveEvSWCStartFading()
{
    post<evSWCStartFading>();
}

void CSwcFadeAndBreakController::receiveEvSWCStopPositionReached()
{
    post<evSWCStopPositionReached>();
}

} // namespace SWC
