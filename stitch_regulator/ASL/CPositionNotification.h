// A receiver of one main-shaft position window that tells its callback, with its id, each time
// the shaft enters the window; leaving it tells nothing. The controller makes three for the
// sensor-data command: "ASL_NeedlePositionUp" (0), "ASL_NeedlePositionUpFabric" (1) and
// "ASL_NeedlePositionDown" (2), registered while the stitch-regulator mode lasts. Made, used and
// destroyed on the stitch-regulator subsystem's thread, where the window events arrive.
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"

#include <cstdint>
#include <string>

namespace ASL
{

class IPositionNotificationCB;

class CPositionNotification
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    static constexpr const char* NEEDLE_UP = "ASL_NeedlePositionUp";
    static constexpr const char* NEEDLE_UP_FABRIC = "ASL_NeedlePositionUpFabric";
    static constexpr const char* NEEDLE_DOWN = "ASL_NeedlePositionDown";

    CPositionNotification(IPositionNotificationCB* callback, uint16_t id, std::string windowName)
        : m_windowName(std::move(windowName)), m_id(id), m_callback(callback)
    {
    }

    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;

    virtual bool resolveRelations() { return true; }
    // Subscribes the window with a minimum window time of 0 (none is sent).
    virtual void registerWindow();
    virtual void unregisterWindow();

    const std::string& getWindowName() const { return m_windowName; }
    uint16_t getId() const { return m_id; }

private:
    std::string m_windowName;
    uint16_t m_id;
    IPositionNotificationCB* m_callback;
};

} // namespace ASL
