// The window encoder manager: turns the main shaft's encoder position into named position
// windows. It encodes every window into the edges where the shaft enters and leaves it, asks the
// machine position point for callbacks around every edge some window needs, and decodes each
// callback into "entered" or "left" notifications for the window's subscribers. Edge e lies
// between positions e - 1 and e; the point reports the positions the shaft reaches, so edge e
// is crossed forward on reaching e and backward on reaching e - 1.
//
// One manager per process. It, its edge objects and its windows belong to the main shaft thread:
// a callback from the point (any thread) only queues an encoder event to the edge object, and
// all window decisions run when the edge object takes it. Until the first synchronisation edge
// events are dropped and subscriptions report nothing.
#pragma once

#include "io/IOPI/IInterruptCB.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMS/CManager2Encoder.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace IOPI
{
class IDigitalInput;
class IDigitalOutput;
class IMachinePosition;
} // namespace IOPI

namespace UMS
{

class CMinTimeCB;
class CPropagatePosParam;
class CSyncObserver;
class CWindow2Msg;
class CWindowData;
class ISpeedSensor;
class CWindowEncoderManager;

// One encoder position: the windows that have an edge there. Takes the encoder events of its
// position on the main shaft thread.
class CEncoder2Window : public OMReactive
{
public:
    CEncoder2Window(unsigned long index, CWindowEncoderManager* manager, OMThread* thread);

    unsigned long getIndex() const { return m_index; }
    // Attaches or detaches a window; the point's callbacks for this edge are requested while
    // some window is attached.
    void attachWindow(CManager2Encoder* window, bool attach);
    // Read by the point's callback on the propagating thread.
    bool isInterruptRegistered() const
    {
        return m_interruptRegistered.load(std::memory_order_acquire);
    }
    size_t getWindowCount() const { return m_windows.size(); }
    // Queues one crossing; false when the event pool or the thread refused it.
    bool post(bool forward, uint64_t timeStamp);

protected:
    bool takeEvent(OMEvent& event) override;

private:
    unsigned long m_index;
    CWindowEncoderManager* m_manager;
    std::vector<CManager2Encoder*> m_windows;
    std::atomic<bool> m_interruptRegistered{false};
};

class CWindowEncoderManager
    : public IOPI::IInterruptCB,
      public SERI::IComplexType,
      public SERI::IComplexTypeFactory,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender
{
public:
    using CWindow2Encoder = UMS::CWindow2Encoder;
    using CTrigger2Encoder = UMS::CTrigger2Encoder;

    // A second manager is a broken invariant.
    explicit CWindowEncoderManager(OMThread* thread);
    ~CWindowEncoderManager() override;

    // The manager when thread is its thread, else null.
    static CWindowEncoderManager* getInstance(OMThread* thread);

    // Configuration (before initialise): the encoder size and the window table.
    void setEncoderSize(unsigned long size) { m_encoderSize = size; }
    void addWindow(const std::string& name, std::unique_ptr<CManager2Encoder> window);
    // Loads the configuration object "UMS_WindowEncoderManager" (false when it cannot be read),
    // binds the probe output when the machine has one and makes the window data.
    bool readConfiguration();
    // The probe output and the window data, without loading (a configuration set up by code).
    void bindConfiguration();

    static constexpr const char* CLASS_NAME = "UMS_WindowEncoderManager";
    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }
    // "UMS_Window2Encoder" or "UMS_Trigger2Encoder"; any other type is traced and left out.
    SERI::IComplexType* create(const std::string& className) override;

    // Binds the position point and direction input, makes the edges, the sync observers, the
    // message bridge and the position propagation, and resolves the windows. False with the
    // reason in error when a point is missing, the encoder size is 0 or a window lies off the
    // circle. On the main shaft thread: the observers' timers and the bridge belong to it.
    bool initialize(std::string& error);
    // The initialise phase: as initialize, failing the step with the reason traced.
    void doInitialize(SYMI::CStepTokenPtr token);

    bool hasWindow(const std::string& name) const { return m_windows.count(name) != 0; }
    // A name the table lacks is a broken invariant.
    CManager2Encoder* findWindow(const std::string& name);

    bool getPosition(long& position);
    // 1 or -1 while the speed sensor reports a speed (after the direction input), else 0.
    long getDirection();
    int readDirectionInput();
    unsigned long getEncoderSize() const { return m_encoderSize; }
    // An index off the circle is a broken invariant.
    CEncoder2Window* getEdge(unsigned long index);
    bool isSynchronized() const { return m_synchronized; }
    long getCommandedSpeed() const { return m_commandedSpeed; }
    void setCommandedSpeed(long speed) { m_commandedSpeed = speed; }
    void setMinTimeCB(CMinTimeCB* cb);
    OMThread* getThread() const { return m_thread; }

    // Every active window decides its state from the position, then edges count.
    void synchronize(unsigned long position, bool forward);
    // A loss of synchronisation: the machine error CTAV_MainDriveBlocked "Sync Error" and the
    // condition item MainShaftPositionSynchronized unfulfilled, to be confirmed by the user. The
    // windows keep running.
    void throwSyncError();
    uint32_t getSyncErrors() const { return m_syncErrors; }
    CSyncObserver* getSyncObserver() { return m_syncObserver.get(); }
    CSyncObserver* getSyncLostObserver() { return m_syncLostObserver.get(); }
    CWindow2Msg* getMessageBridge() { return m_bridge.get(); }
    CPropagatePosParam* getPositionPropagation() { return m_propagation.get(); }
    CWindowData* getWindowData() { return m_windowData.get(); }
    // The probe output ("doProbe1") is written 1 when the shaft crosses this edge forward.
    bool hasProbeOutput() const { return m_probeOutput != nullptr; }
    unsigned long getProbeEdge() const { return m_probeEdge; }
    // Enables at the point the two positions on either side of the edge (on the main shaft
    // thread).
    void registerEdgeInterrupt(CEncoder2Window* edge);
    void unregisterEdgeInterrupt(CEncoder2Window* edge);

    // The machine position point's callback (any thread): the shaft reached position, forward
    // when level is non-zero. Queues the crossing of the edge that move passed, when a window
    // needs that edge.
    void onInterruptData(int32_t position, int level) override;
    void onInterrupt() override;

    // Crossings lost because the event pool or the thread queue was full.
    uint32_t getLostCrossings() const { return m_lostCrossings; }

private:
    friend class CEncoder2Window;
    void takeEdge(CEncoder2Window& edge, bool forward,
                  const std::vector<CManager2Encoder*>& windows);

    OMThread* m_thread;
    long m_commandedSpeed = 0;
    unsigned long m_encoderSize = 10;
    bool m_synchronized = false;
    std::vector<std::unique_ptr<CEncoder2Window>> m_edges;
    // Per position, how many registered edges need the point's callback there (0 to 2).
    std::vector<uint8_t> m_positionUsers;
    std::map<std::string, std::unique_ptr<CManager2Encoder>> m_windows;
    CMinTimeCB* m_minTimeCB = nullptr;
    IOPI::IDigitalInput* m_directionInput = nullptr;
    IOPI::IMachinePosition* m_positionPoint = nullptr;
    ISpeedSensor* m_speedSensor = nullptr;
    uint32_t m_lostCrossings = 0;
    uint32_t m_syncErrors = 0;
    unsigned long m_probeEdge = 0;
    std::string m_probeOutputName{"doProbe1"};
    IOPI::IDigitalOutput* m_probeOutput = nullptr;
    std::unique_ptr<CSyncObserver> m_syncObserver;
    std::unique_ptr<CSyncObserver> m_syncLostObserver;
    std::unique_ptr<CWindow2Msg> m_bridge;
    std::unique_ptr<CPropagatePosParam> m_propagation;
    std::unique_ptr<CWindowData> m_windowData;
};

} // namespace UMS
