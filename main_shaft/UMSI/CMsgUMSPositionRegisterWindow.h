// A named window gained its first subscriber (Add true) or lost its last (Add false). Sent by
// the window registry only; it carries, unserialised, the window's receiver list, which the
// encoder manager puts into every window event it sends for that window.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace UMSI
{

class CWindow2ReceiverList;

class CMsgUMSPositionRegisterWindow : public MSGI::TMessage<CMsgUMSPositionRegisterWindow>
{
    MSGI_MESSAGE(CMsgUMSPositionRegisterWindow, 120)

public:
    CMsgUMSPositionRegisterWindow() = default;
    CMsgUMSPositionRegisterWindow(std::string windowName, bool add, CWindow2ReceiverList* list)
        : m_windowName(std::move(windowName)), m_add(add), m_list(list)
    {
    }

    const std::string& getWindowName() const { return m_windowName; }
    bool getAdd() const { return m_add; }
    CWindow2ReceiverList* getReceiverList() const { return m_list; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "WindowName", m_windowName);
        SERI::declare(context, "Add", m_add);
    }

private:
    std::string m_windowName;
    bool m_add = false;
    CWindow2ReceiverList* m_list = nullptr;
};

} // namespace UMSI
