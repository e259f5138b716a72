// Whether the bobbin winder is switched on, as a value model (1 on, 0 off) for the bobbin-winder
// speed window, with what that window binds to: its own parameter cache, and a knob 1 with an
// encoder map of its own, so that the window's speed group can take the stitch-width knob
// whatever the screen below has pushed on the application's knobs.
//
// It follows TAV_BOBBIN_WINDER_IS_ACTIVATED (181) only while enabled (the main application
// enables it by run mode and sub-mode): a publication sets the flag from the effective value; a
// change request for 181 reads the last publication again (not the requested value), so that an
// open window is rebuilt. Either way the observers are told, also when the flag stays the same.
// Enabling does not look back: a winder switched on while disabled opens nothing until the next
// change of 181.
//
// A reactive on the window thread (its two receivers share one receiver-thread base bound to the
// thread that constructs it, moved along by setThread). When its last value-model reference
// goes, it deletes its parameter cache and ends its behaviour.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace UICI
{
class CUIParameters;
}

namespace UICUtil
{

class CUIModelBobbinWinderSpeed
    : public UICI::IUIReactiveAndMsgHandler,
      public UIF::CUIFValueModel,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    static constexpr int16_t kEncoderCode = 1;

    explicit CUIModelBobbinWinderSpeed(OMThread* thread);
    ~CUIModelBobbinWinderSpeed() override;

    const char* getName() const override { return "CUIModelBobbinWinderSpeed"; }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isWinderOn() const { return m_winderOn; }
    CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const { return m_encoderMap; }
    CUIManualIncrementEncoder* getEncoder() const { return m_encoder; }
    UICI::CUIParameters* getParameters() const { return m_parameters; }

    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return 1.0f; }
    float getValue() override { return m_winderOn ? 1.0f : 0.0f; }

    // Takes a reference on its value model; makes the parameters, knob 1 (no thread yet) and its
    // map as children, then creates the children.
    bool createThings() override;
    // The reactive's thread and the receivers' move together.
    bool setThread(OMThread* thread) override;
    // The children's terminate, then the model's own reference goes.
    void terminate() override;
    // Subscribes both receivers to 181 and puts the knob into the map; the children initialise.
    void activate(UICI::CUIConfirmationPtr handle) override;
    // The knob leaves the map; the children deinitialise. The subscriptions stay.
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void terminateThings() override {}

    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const PARI::CMsgPARChangeParameter& message) override;

    // The last reference: the parameters go and the behaviour ends (the framework deletes it).
    void destroy() override;

private:
    void follow(const PARI::CParameterPtr& parameter);

    bool m_enabled = false;
    bool m_winderOn = false;
    CUIManualIncrementEncoder::CMIEMapAction* m_encoderMap = nullptr;
    CUIManualIncrementEncoder* m_encoder = nullptr;
    UICI::CUIParameters* m_parameters = nullptr;
};

} // namespace UICUtil
