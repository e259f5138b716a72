// The maintenance reminder's state as a value model: 0 nothing due, 1 lubrication due
// (TAV_STITCHES_OVER_LUBRICATION, 254, above 0), 2 service due (TAV_STITCHES_OVER_MAINTENANCE,
// 252, above 0). While enabled (the main application enables it by run mode) a publication of
// 254 sets 1 or 0; one of 252 sets 2, or clears a state 2. Observers hear only of a change of
// the state. Its confirm action asks the parameter's owner to reset the counter of the due
// reminder; the owner's publication of 0 that follows clears the state.
//
// Window thread: its receiver delivers on the thread that constructs it, moved along by
// setThread. The model lives while it is referenced: createThings takes its own reference and
// terminate gives it back.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIBehavior.h"

namespace UICUtil
{

class CUIModelMaintenance : public UIF::CUIFValueModel,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public UICI::IUIBehavior
{
public:
    static constexpr int kNothingDue = 0;
    static constexpr int kLubricationDue = 1;
    static constexpr int kServiceDue = 2;

    // Runs the model's confirm; the argument is ignored.
    class CActionConfirmMaintenance : public UICI::IUIAction
    {
    public:
        // A null model is a broken invariant.
        explicit CActionConfirmMaintenance(CUIModelMaintenance* model);
        void doExecute(int argument) override;

    private:
        CUIModelMaintenance* m_model;
    };

    CUIModelMaintenance();
    ~CUIModelMaintenance() override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    int getState() const { return m_state; }
    bool isDue() const { return m_state != kNothingDue; }
    CActionConfirmMaintenance* getConfirmAction() const { return m_confirmAction; }
    // State 1: 254 := 0; state 2: 252 := 0; state 0: nothing.
    void confirm();

    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return 2.0f; }
    float getValue() override { return static_cast<float>(m_state); }
    virtual const char* getModelName() const { return "CUIModelMaintenance"; }

    // Takes its own reference and makes the confirm action (one reference kept).
    bool createThings() override;
    // Subscribes to 254 and 252, then the children.
    void initialize(UICI::CUIConfirmationPtr handle) override;
    void deInitialize(UICI::CUIConfirmationPtr handle) override;
    // The receiver moves to the thread, and the children's behaviours.
    bool setThread(OMThread* thread) override;
    void start() override;
    // The confirm action goes, the children terminate, and the model's own reference.
    void terminate() override;

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;

private:
    void setState(int state);

    bool m_enabled = true;
    int m_state = kNothingDue;
    CActionConfirmMaintenance* m_confirmAction = nullptr;
};

} // namespace UICUtil
