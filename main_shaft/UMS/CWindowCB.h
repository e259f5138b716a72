// Client side of the position windows: a window calls onWindow when the shaft enters or leaves
// it. Direction is 1 forward, -1 backward; the window time is the time in the window at the
// commanded speed (0 when the window has no minimum time).
#pragma once

#include <string>

namespace UMS
{

class CManager2Encoder;
class CWindowEncoderManager;

class CWindowCB
{
public:
    virtual ~CWindowCB() = default;

    virtual void onWindow(const std::string& name, bool inWindow, long direction,
                          unsigned long windowTimeUs, void* receiverList) = 0;

    void setManager(CWindowEncoderManager* manager) { m_manager = manager; }
    CWindowEncoderManager* getManager() const { return m_manager; }

    // Subscribes (add) or unsubscribes this client; a receiver list given with add is stored in
    // the window. Returns the window on add, null otherwise. A name the window table lacks is a
    // broken invariant (check messages with CWindowEncoderManager::hasWindow first).
    CManager2Encoder* registerWindow(const std::string& name, bool add, bool notifyNow,
                                     void* receiverList = nullptr);
    // A name the window table lacks is a broken invariant.
    void setWindowMaxSpeed(const std::string& name, unsigned long speedRpm, bool useBrake);
    void setWindowMinTime(const std::string& name, unsigned long us, bool useBrake);

protected:
    CWindowEncoderManager* m_manager = nullptr;
};

// The minimum-time manager's view of the windows.
class CMinTimeCB
{
public:
    virtual ~CMinTimeCB() = default;
    virtual void onWindowTimeChanged(CManager2Encoder* window) = 0;
    virtual void addWindow(CManager2Encoder* window) = 0;
    virtual void removeWindow(CManager2Encoder* window) = 0;
};

} // namespace UMS
