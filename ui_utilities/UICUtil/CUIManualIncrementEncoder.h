// One turning knob of the machine on the window thread: it collects the ticks of a burst of
// movement and, 50 ms after the last one, turns their sum into one change of the item on top of
// its stack. An item is a plain action, a parameter increment or a value-model increment; the
// increments scale the ticks so that a given angle of the knob sweeps the whole range (or 32
// steps per turn), round to their step and carry the rounding remainder to the next burst.
//
// The encoder message is taken only for the encoder's code and only while it is activated; at
// most 10 burst events wait at any time, a message beyond them is lost. The statechart nests in
// the reactive's started state:
//
//     started
//       working
//         idle (default)      entry: sum := 0; evUICUtilMIEValueChanged: sum += delta
//                             → valueChanged
//         valueChanged        50 ms timeout (armed on entry): apply the sum → idle;
//                             evUICUtilMIEValueChanged: sum += delta, re-entered (50 ms again)
//
// CMIEMapAction knows the encoders by code and makes the small actions with which a page pushes
// its items when shown and pops them when hidden. Everything runs on the window thread; the
// stack and the map are not locked.
#pragma once

#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIReactive.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace UICUtil
{

class CUIManualIncrementEncoder
    : public UICI::IUIReactive,
      public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver
{
public:
    static constexpr int32_t kBurstMs = 50;
    // Burst events in use from which a message is dropped.
    static constexpr int kMaxPendingEvents = 10;

    // A plain item: runs its action (when it has one) with the increment as argument: the
    // argument carries the 32 bits of the float, which the action reads back with incrementOf.
    class CActionItem
    {
    public:
        static float incrementOf(int argument) { return std::bit_cast<float>(argument); }

        CActionItem(UICI::IUIAction* action, float factor);
        virtual ~CActionItem();
        CActionItem(const CActionItem&) = delete;
        CActionItem& operator=(const CActionItem&) = delete;

        virtual void execute(float increment);
        float getFactor() const { return m_factor; }

    protected:
        float m_factor;
        UIF::TUIFRef<UICI::IUIAction> m_action;
    };

    // What both increments share: the direction from the signs of angle and step, the factor
    // recomputed at every change of the observed value model, the rounding to the step and the
    // remainder it leaves.
    class CIncrementItem : public CActionItem, public UIF::CUIFModelCB
    {
    public:
        // A null model is a broken invariant.
        CIncrementItem(UIF::CUIFValueModel* model, float angle, float step);
        ~CIncrementItem() override;

        void modelChanged(UIF::CUIFModel* model) override;
        // r rounded half away from zero to a multiple of step (unchanged for step 0).
        static float roundToStep(float r, float step);

        float getRemainder() const { return m_remainder; }
        int getDirection() const { return m_direction; }

    protected:
        void computeFactor();

        float m_angle = 360.0f;
        int m_direction = 1;
        float m_remainder = 0.0f;
        float m_step = 0.0f;
        UIF::TUIFRef<UIF::CUIFValueModel> m_model;
    };

    // Changes a parameter through its adapter, by the parameter's type: a bool turns on with any
    // positive turn, a long and a float move by the increment, held to the step.
    class CActionIncrementParam : public CIncrementItem
    {
    public:
        CActionIncrementParam(UICI::CUIParamAdapter* adapter, float angle, float step);
        void execute(float increment) override;
    };

    // Changes a value model, held to the step and to the model's limits.
    class CActionIncrementValue : public CIncrementItem
    {
    public:
        CActionIncrementValue(UIF::CUIFValueModel* model, float angle, float step);
        void execute(float increment) override;
    };

    // The encoders of a screen by code, and the actions that push and pop their items.
    class CMIEMapAction : public UICI::IUIThing
    {
    public:
        // Finds its encoder at each run; nothing when none has its code. A null map is a broken
        // invariant.
        class CAction : public UICI::IUIAction
        {
        public:
            CAction(CMIEMapAction* map, int16_t encoderCode);

        protected:
            CUIManualIncrementEncoder* encoder() const;

        private:
            CMIEMapAction* m_map;
            int16_t m_encoderCode;
        };

        class CActionPushAction : public CAction
        {
        public:
            CActionPushAction(CMIEMapAction* map, int16_t code, UICI::IUIAction* action,
                              float factor);
            void doExecute(int argument) override;

        private:
            float m_factor;
            UIF::TUIFRef<UICI::IUIAction> m_action;
        };

        class CActionPushNULLAction : public CAction
        {
        public:
            using CAction::CAction;
            void doExecute(int argument) override;
        };

        class CActionPopAction : public CAction
        {
        public:
            using CAction::CAction;
            void doExecute(int argument) override;
        };

        class CActionPushParamAction : public CAction
        {
        public:
            // A null adapter is a broken invariant.
            CActionPushParamAction(CMIEMapAction* map, int16_t code, UICI::CUIParamAdapter* adapter,
                                   float angle, float step);
            void doExecute(int argument) override;

        private:
            float m_angle;
            float m_step;
            UIF::TUIFRef<UICI::CUIParamAdapter> m_adapter;
        };

        class CActionPushValueAction : public CAction
        {
        public:
            // A null model is a broken invariant.
            CActionPushValueAction(CMIEMapAction* map, int16_t code, UIF::CUIFValueModel* model,
                                   float angle, float step);
            void doExecute(int argument) override;

        private:
            float m_angle;
            float m_step;
            UIF::TUIFRef<UIF::CUIFValueModel> m_model;
        };

        CUIManualIncrementEncoder* findEncoder(int16_t code) const;
        // Appended unless null or already there.
        void addEncoder(CUIManualIncrementEncoder* encoder);
        void removeEncoder(CUIManualIncrementEncoder* encoder);

        // New actions without a reference; the caller takes them over.
        UICI::IUIAction* popAction(int16_t code);
        UICI::IUIAction* pushAction(int16_t code, UICI::IUIAction* action, float factor);
        UICI::IUIAction* pushNULLAction(int16_t code);
        UICI::IUIAction* pushParamAction(int16_t code, UICI::CUIParamAdapter* adapter, float angle,
                                         float step);
        UICI::IUIAction* pushValueAction(int16_t code, UIF::CUIFValueModel* model, float angle,
                                         float step);

        // The thing's own terminate, then the map deletes itself.
        void terminate() override;

    private:
        std::vector<CUIManualIncrementEncoder*> m_encoders;
    };

    // Constructed on the thread whose messages it takes (the window thread).
    CUIManualIncrementEncoder(int16_t encoderCode, OMThread* thread);
    ~CUIManualIncrementEncoder() override;

    int16_t getEncoderCode() const { return m_encoderCode; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void pushItem(UICI::IUIAction* action, float factor);
    // While it is on top the knob does nothing.
    void pushNullItem();
    void pushIncrementParam(UICI::CUIParamAdapter* adapter, float angle, float step);
    void pushIncrementValue(UIF::CUIFValueModel* model, float angle, float step);
    // Deletes the top item; nothing when the stack is empty.
    void popItem();
    std::size_t getItemCount() const { return m_items.size(); }
    CActionItem* getTopItem() const { return m_items.empty() ? nullptr : m_items.back().get(); }

    // The statechart and the encoder message's receiver both move to the thread.
    bool setThread(OMThread* thread) override;
    // Subscribes or unsubscribes the encoder's code; the handle is released at once.
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void startThings() override {}
    void terminateThings() override {}

    using MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver::receive;
    void receive(const MIEI::CMsgMIEEncoderValueChanged& message) override;

private:
    void buildEncoderStates();
    // The burst's sum to the top item: the increment is sum × factor / ticks per rotation.
    void apply();

    int32_t m_accumulatedDelta = 0;
    std::vector<std::unique_ptr<CActionItem>> m_items;
    float m_ticksPerRotation = 1.0f;
    bool m_enabled = true;
    int16_t m_encoderCode;
};

} // namespace UICUtil
