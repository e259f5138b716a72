// Whether a machine key is held, for a widget that shows the key: highlighted while the key is
// down, disabled when the model found no key. It follows the key's state messages from the moment
// it subscribes, and asks for the key click on every press and release it hears. The factory
// makes the models by key code or by the virtual function whose first key it takes from the key
// code map. Window thread: the receiver belongs to the thread that makes the model.
#pragma once

#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_utilities/UICI/IUIBehavior.h"

#include <cstdint>

namespace UICUtil
{

class CUIModelKeyState : public UIF::CUIFPresentationModel,
                         public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver
{
public:
    // Stateless; held by the service sub-app, which terminate deletes.
    class CUIModelKeyStateFactory : public UICI::IUIBehavior
    {
    public:
        // A new model (count 0) subscribed to the key.
        CUIModelKeyState* createByKey(int keyCode);
        // A new model of the function's first key in the key code map; without an entry or a key
        // the model has no key: disabled and never highlighted.
        CUIModelKeyState* createByFunction(int virtualFunction);

        bool resolveRelations() override { return true; }
        void terminate() override;
        bool setThread(OMThread* thread) override { return thread != nullptr; }
        void start() override {}
    };

    // Without a key.
    CUIModelKeyState() = default;
    explicit CUIModelKeyState(uint16_t keyCode);
    ~CUIModelKeyState() override;

    bool isEnabled() override { return m_subscribed; }
    bool isHighlighted() override { return m_pressed; }

    using KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver::receive;
    void receive(const KICI::CMsgKICKeyStateChanged& message) override;

private:
    bool m_pressed = false;
    bool m_subscribed = false;
    uint16_t m_keyCode = 0;
};

} // namespace UICUtil
