// The shaft entered (InWindow true) or left a named window, turning in Direction (1 forward,
// -1 backward); WindowTimeUs is the time in the window at the commanded speed, 0 for a window
// without minimum time. The pulse of the machine: whatever must act at a shaft angle
// subscribes the window by name.
//
// Delivery goes through the window registry (CWindowManager), never to the channel's receivers
// as such: an event reaches the subscribers of its window only. The encoder manager's events
// carry the window's receiver list and refer to the list's name, so delivery needs neither a
// lookup nor a copy; an event without a list is looked up by name, and one for an unknown
// window reaches nobody. Serialising an event writes the name it refers to.
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionRegisterWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMinWindowTime.h"
#include "runtime/MSGI/TMessage.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSPositionWindowReached : public MSGI::TMessage<CMsgUMSPositionWindowReached>
{
    MSGI_MESSAGE_BASE(CMsgUMSPositionWindowReached, 288)

public:
    class CWindowManager;

    CMsgUMSPositionWindowReached() = default;
    // windowName must outlive the message (a receiver list's name does); null names nothing.
    CMsgUMSPositionWindowReached(const std::string* windowName, bool inWindow, int32_t direction,
                                 int32_t windowTimeUs, CWindow2ReceiverList* list)
        : m_nameRef(windowName != nullptr ? windowName : &m_windowName), m_inWindow(inWindow),
          m_direction(direction), m_windowTimeUs(windowTimeUs), m_list(list)
    {
    }

    const std::string& getWindowName() const { return *m_nameRef; }
    bool getInWindow() const { return m_inWindow; }
    int32_t getDirection() const { return m_direction; }
    int32_t getWindowTimeUs() const { return m_windowTimeUs; }
    CWindow2ReceiverList* getReceiverList() const { return m_list; }

    void serializeAttributes(SERI::ISerContext& context) override;
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    class CMsgUMSPositionWindowReachedSender : public MSGI::TMsgSender<CMsgUMSPositionWindowReached>
    {
    public:
        // To every subscriber of the window, or to target alone.
        void send(const std::string* windowName, bool inWindow, int32_t direction,
                  int32_t windowTimeUs, MSGI::IMsgReceiver* target, CWindow2ReceiverList* list);
    };

    // A subscriber gets the events of the windows it registered, and can send their minimum
    // window time. Destroying it leaves every window.
    class CMsgUMSPositionWindowReachedReceiver
        : public MSGI::TMsgReceiver<CMsgUMSPositionWindowReached>,
          public CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeSender
    {
    public:
        ~CMsgUMSPositionWindowReachedReceiver() override;

        // Subscribes; a minTimeUs other than 0 is then sent as the window's minimum time.
        void registerWindow(const std::string& windowName, uint32_t minTimeUs = 0);
        void unregisterWindow(const std::string& windowName);
    };

private:
    std::string m_windowName;
    const std::string* m_nameRef = &m_windowName;
    bool m_inWindow = false;
    int32_t m_direction = 0;
    int32_t m_windowTimeUs = 0;
    CWindow2ReceiverList* m_list = nullptr;
};

// The subscribers of one window and its last state, which a late subscriber is told at once.
// Made with the first subscription of its name; lives to the end of the process. Guarded by
// the window event channel's mutex.
class CWindow2ReceiverList : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender
{
public:
    explicit CWindow2ReceiverList(std::string windowName) : m_windowName(std::move(windowName)) {}

    void setLastState(int32_t direction, bool inWindow, int32_t windowTimeUs);
    // Sends the last state to receiver alone, when there is one.
    void sendLastState(MSGI::IMsgReceiver* receiver);

    MSGI::IMsgReceiverList& getReceivers() { return m_receivers; }
    const std::string& getWindowName() const { return m_windowName; }
    bool hasLastState() const { return m_lastStateValid; }

private:
    int32_t m_lastDirection = 0;
    bool m_lastInWindow = false;
    bool m_lastStateValid = false;
    std::string m_windowName;
    int32_t m_lastWindowTimeUs = 0;
    MSGI::IMsgReceiverList m_receivers;
};

// The window registry: one receiver list per window name ever subscribed. Announces a window's
// first subscriber and its last leaving with CMsgUMSPositionRegisterWindow, outside the lock.
// Made on first use; guarded by the window event channel's mutex.
class CMsgUMSPositionWindowReached::CWindowManager
    : public CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowSender
{
public:
    using CWindow2ReceiverList = UMSI::CWindow2ReceiverList;

    static CWindowManager& getInstance();

    void registerReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver);
    // An empty name means every window.
    void unregisterReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver);
    // The delivery step of a window event; runs under the channel's mutex.
    bool deliver(CMsgUMSPositionWindowReached& message, MSGI::IMsgReceiver* target);

    // The list of a window, or null; under the channel's mutex.
    CWindow2ReceiverList* findList(const std::string& windowName);
    int getReceiverCount(const std::string& windowName);

private:
    std::map<std::string, std::unique_ptr<CWindow2ReceiverList>> m_lists;
    std::atomic<bool> m_overuseTraced{false};
};

} // namespace UMSI
