// The companions of the window encoder manager that tie the windows to the shaft's absolute
// position: the sync observer lets the manager decide every active window from the position
// the machine position point reports on synchronisation; the sync-lost observer reports a loss
// of synchronisation. Both take their events on the main shaft thread, the manager's own, so
// synchronize and throwSyncError never race the windows.
#pragma once

#include "io/IOPI/IInterruptCB.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"

#include <cstdint>

namespace UMS
{

class CWindowEncoderManager;

class CSyncObserver : public OMReactive, public IOPI::IInterruptCB
{
public:
    // lost: a sync-lost observer (its events report the loss) instead of a sync observer.
    CSyncObserver(CWindowEncoderManager* manager, bool lost);

    // The point's report (any thread): queues the position and direction (level > 0 forward).
    void onInterruptData(int32_t position, int level) override;
    // A report without data: the manager's position and direction input.
    void onInterrupt() override;
    bool isSynchronized() const { return m_synchronized; }

protected:
    bool takeEvent(OMEvent& event) override;

private:
    CWindowEncoderManager* m_manager;
    bool m_lost;
    bool m_synchronized = false;
};

// Publishes the shaft position in degrees (SRC_PPRINT_POSITION) and the two bits of
// "eDI_AbsoluteMachinePosition" (SRC_PPRINT_1, SRC_PPRINT_2) when they change, while the drive
// stands (drive state other than 1).
class CPropagatePosParam : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    explicit CPropagatePosParam(CWindowEncoderManager* manager);
    virtual ~CPropagatePosParam() = default;

    // Publishes forcibly once; the owner calls it again every 100 ms while isPublishing.
    void start();
    void propagate();
    void onDriveState(int state) { m_publishing = state != 1; }
    bool isPublishing() const { return m_publishing; }
    float getAngle() const { return m_angle; }

protected:
    virtual void publishAngle(float angle);
    virtual void publishBit(int parameterId, bool value);

private:
    CWindowEncoderManager* m_manager;
    bool m_firstRun = true;
    bool m_publishing = true;
    float m_angle = 0.0F;
    bool m_lastA = false;
    bool m_lastB = false;
    unsigned long m_lastPosition = 0;
};

} // namespace UMS
