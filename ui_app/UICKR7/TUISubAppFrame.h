// What the five sub-application frames share over their logic class: the frame's two manual
// increment encoders (1 the stitch-width knob, 2 the stitch-length knob), hooked into the
// logic's encoder map while the frame is active, and the switch of knobs and keys that setup
// turns off while it is open over a frame. Window thread.
#pragma once

#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"

namespace UICKR7
{

template <class Logic> class TUISubAppFrame : public Logic
{
public:
    UICUtil::CUIManualIncrementEncoder* getEncoder1() const { return m_encoder1; }
    UICUtil::CUIManualIncrementEncoder* getEncoder2() const { return m_encoder2; }

protected:
    explicit TUISubAppFrame(OMThread* thread) : Logic(thread) {}

    // Both encoders, without a thread, added to the children.
    void createEncoders()
    {
        m_encoder1 = new UICUtil::CUIManualIncrementEncoder(1, nullptr);
        this->getContainer()->add(m_encoder1);
        m_encoder2 = new UICUtil::CUIManualIncrementEncoder(2, nullptr);
        this->getContainer()->add(m_encoder2);
    }
    void hookEncoders(bool on)
    {
        auto* map = this->getMIEMapAction();
        if (map == nullptr)
            return;
        for (auto* encoder : {m_encoder1, m_encoder2})
        {
            if (on)
                map->addEncoder(encoder);
            else
                map->removeEncoder(encoder);
        }
    }
    // The knobs and the key bindings of the logic's delegator.
    void setInputsEnabled(bool enabled)
    {
        for (auto* encoder : {m_encoder1, m_encoder2})
            if (encoder != nullptr)
                encoder->setEnabled(enabled);
        if (auto* delegator = this->getVFMActionDelegator())
            delegator->setActive(enabled);
    }
    // A key binding; an action the logic does not have is not bound.
    void bind(int function, UICI::IUIAction* action)
    {
        if (action != nullptr)
            this->getVFMActionDelegator()->addAction(function, action);
    }
    // Mode buttons of the logic's run-mode factory.
    UICI::IUIAction* modeAction(int runMode, int subMode)
    {
        return this->getSYMModeFactory()->createAction(runMode, subMode);
    }

private:
    UICUtil::CUIManualIncrementEncoder* m_encoder1 = nullptr;
    UICUtil::CUIManualIncrementEncoder* m_encoder2 = nullptr;
};

} // namespace UICKR7
