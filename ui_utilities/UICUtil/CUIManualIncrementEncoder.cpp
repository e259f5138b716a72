/*
 * Turns the movement of a hand knob into changes of a parameter, a value model or a call of an
 * action. Encoder messages become events of a small state machine, which sums the ticks of a burst
 * and, when it ends, hands the scaled sum to the top item of a stack. Screens choose what the knob
 * does by pushing and popping items, usually through actions made by CMIEMapAction, which find
 * their encoder by code. The increment items keep the part of a movement that was rounded away and
 * add it to the next one.
 */
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "platform/oxf/OMState.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/UICIParamRules.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace UICUtil
{

namespace
{

// The key table's value types the parameter increment knows.
constexpr int32_t kTypeBool = 1;
constexpr int32_t kTypeLong = 2;
constexpr int32_t kTypeFloat = 3;

} // namespace

// ----- items

CUIManualIncrementEncoder::CActionItem::CActionItem(UICI::IUIAction* action, float factor)
    : m_factor(factor)
{
    m_action = action;
}

CUIManualIncrementEncoder::CActionItem::~CActionItem() = default;

void CUIManualIncrementEncoder::CActionItem::execute(float increment)
{
    // The action's int argument carries the bits of the float, not its rounded value: 1.0f arrives
    // as 0x3F800000. The action has to convert it back with the same bit cast.
    if (m_action)
        m_action->doExecute(std::bit_cast<int32_t>(increment));
}

CUIManualIncrementEncoder::CIncrementItem::CIncrementItem(UIF::CUIFValueModel* model, float angle,
                                                          float step)
    : CActionItem(nullptr, 0.0f)
{
    TCSI_ASSERT(model != nullptr);
    m_model = model;
    m_angle = angle;
    // The sign of the angle or step only gives the direction, and both are stored as positive
    // sizes. The direction is set, not multiplied, so a negative angle together with a negative
    // step still reverses once.
    if (m_angle < 0)
    {
        m_angle = -m_angle;
        m_direction = -1;
    }
    m_step = step;
    if (m_step < 0)
    {
        m_step = -m_step;
        m_direction = -1;
    }
    computeFactor();
    // The model's range enters the factor, so the item watches the model and recomputes when it
    // changes. The destructor has to end this, or the model would notify a destroyed item.
    m_model->addObserver(this);
}

CUIManualIncrementEncoder::CIncrementItem::~CIncrementItem()
{
    m_model->removeObserver(this);
}

void CUIManualIncrementEncoder::CIncrementItem::modelChanged(UIF::CUIFModel*)
{
    computeFactor();
}

void CUIManualIncrementEncoder::CIncrementItem::computeFactor()
{
    // The factor is the change per full rotation. With an angle, turning that far covers the whole
    // range: for 0 to 100 and 180 degrees it is 100 * 360 / 180 = 200, so half a turn gives 100.
    // Without an angle a rotation makes 32 steps, or 32 units when there is no step either. An
    // empty range gives 0, which apply ignores.
    if (m_angle > 0)
        m_factor = (m_model->getMaximum() - m_model->getMinimum()) * 360.0f / m_angle;
    else if (m_step > 0)
        m_factor = 32.0f * m_step;
    else
        m_factor = 32.0f;
    m_factor *= static_cast<float>(m_direction);
}

float CUIManualIncrementEncoder::CIncrementItem::roundToStep(float r, float step)
{
    // Step 0 means no rounding, and returning here also avoids the division by zero below.
    if (step == 0)
        return r;
    // Adds half a step away from zero and then truncates, so halves round outwards: with step 5,
    // 7.4 becomes 5, 7.5 becomes 10 and -7.5 becomes -10.
    r = r >= 0 ? r + step / 2 : r - step / 2;
    return step * std::trunc(r / step);
}

CUIManualIncrementEncoder::CActionIncrementParam::CActionIncrementParam(
    UICI::CUIParamAdapter* adapter, float angle, float step)
    : CIncrementItem(adapter, angle, step)
{
}

void CUIManualIncrementEncoder::CActionIncrementParam::execute(float increment)
{
    // The cast holds because this class's constructor accepts nothing but a CUIParamAdapter as its
    // model.
    auto* adapter = static_cast<UICI::CUIParamAdapter*>(m_model.get());
    const int id = adapter->getId();
    float current = 0.0f;
    // Counts from the last published value, not from what the adapter holds; an id never
    // published, or without a numeric value, starts at 0.
    const PARI::CParameterPtr published = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (!published.isNull())
    {
        const PARI::CVariant* value = published->getValue(PARI::TEMP, true);
        if (UICI::ParamRules::isDefined(value) && UICI::ParamRules::isNumeric(value))
            current = value->getFloat();
    }
    switch (PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id)))
    {
    case kTypeBool:
        // Only the direction counts for a flag: a positive increment switches it on, anything else
        // off, and no remainder is kept.
        adapter->setValue(increment > 0 ? 1.0f : 0.0f);
        break;
    case kTypeLong:
    {
        // The remainder lets slow turning add up. From 10 without a step, three increments of 0.4
        // give 10.4, 10.8 and 11.2: the first two change nothing and leave 0.4 and 0.8, the third
        // sets 11 and leaves 0.2.
        const float v = current + increment + m_remainder;
        int32_t n = UICI::ParamRules::truncate(v);
        if (m_step != 0)
        {
            // Rounds in whole numbers, so half of step 5 is 2: 12 becomes 14 and falls back to 10,
            // while 13 becomes 15 and stays there.
            const int32_t half = UICI::ParamRules::truncate(m_step / 2);
            n = n >= 0 ? n + half : n - half;
            n = UICI::ParamRules::truncate(m_step * std::trunc(static_cast<float>(n) / m_step));
        }
        // Taken against the rounded number, so it can be negative: 13 rounded to 15 leaves -2, and
        // once 15 is published the next turn continues from 13.
        m_remainder = v - static_cast<float>(n);
        if (n != UICI::ParamRules::truncate(current))
            adapter->setValue(static_cast<float>(n));
        break;
    }
    case kTypeFloat:
    {
        const float v = current + increment + m_remainder;
        const float r = roundToStep(v, m_step);
        m_remainder = v - r;
        // No change is requested while rounding leads back to the current value; the movement is
        // already saved in the remainder.
        if (r != current)
            adapter->setValue(r);
        break;
    }
    default:
        TCSI_FAIL("a knob cannot change a text or list parameter");
    }
}

CUIManualIncrementEncoder::CActionIncrementValue::CActionIncrementValue(UIF::CUIFValueModel* model,
                                                                        float angle, float step)
    : CIncrementItem(model, angle, step)
{
}

void CUIManualIncrementEncoder::CActionIncrementValue::execute(float increment)
{
    const float current = m_model->getValue();
    const float v = current + increment + m_remainder;
    const float r = roundToStep(v, m_step);
    // Stored before the early return, or small movements would be lost. With step 5 at value 10,
    // an increment of 2 gives 12, which rounds to 10 and leaves 2; the next 2 gives 14, which
    // rounds to 15 and leaves -1.
    m_remainder = v - r;
    if (r == current)
        return;
    // Movement past a limit is dropped, not saved: at 98 with maximum 100 and no step, an
    // increment of 10 sets 100 and leaves remainder 0, so turning back takes effect at once.
    if (m_model->getMaximum() < r)
        m_model->setValue(m_model->getMaximum());
    else if (m_model->getMinimum() > r)
        m_model->setValue(m_model->getMinimum());
    else
    {
        // For a model that truncates, setting 12.6 stores 12, and the line below carries the 0.6
        // on to the next turn.
        m_model->setValue(r);
        // A model that changes what it is given leaves the difference in the remainder.
        m_remainder += r - m_model->getValue();
    }
}

// ----- map and its actions

CUIManualIncrementEncoder::CMIEMapAction::CAction::CAction(CMIEMapAction* map, int16_t encoderCode)
    : m_map(map), m_encoderCode(encoderCode)
{
    TCSI_ASSERT(map != nullptr);
}

CUIManualIncrementEncoder* CUIManualIncrementEncoder::CMIEMapAction::CAction::encoder() const
{
    // Looked up at each execution, so an action can be made before its encoder is added; if the
    // encoder is absent, the action does nothing.
    return m_map->findEncoder(m_encoderCode);
}

CUIManualIncrementEncoder::CMIEMapAction::CActionPushAction::CActionPushAction(
    CMIEMapAction* map, int16_t code, UICI::IUIAction* action, float factor)
    : CAction(map, code), m_factor(factor)
{
    m_action = action;
}

void CUIManualIncrementEncoder::CMIEMapAction::CActionPushAction::doExecute(int)
{
    if (CUIManualIncrementEncoder* target = encoder())
        target->pushItem(m_action.get(), m_factor);
}

void CUIManualIncrementEncoder::CMIEMapAction::CActionPushNULLAction::doExecute(int)
{
    if (CUIManualIncrementEncoder* target = encoder())
        target->pushNullItem();
}

void CUIManualIncrementEncoder::CMIEMapAction::CActionPopAction::doExecute(int)
{
    if (CUIManualIncrementEncoder* target = encoder())
        target->popItem();
}

CUIManualIncrementEncoder::CMIEMapAction::CActionPushParamAction::CActionPushParamAction(
    CMIEMapAction* map, int16_t code, UICI::CUIParamAdapter* adapter, float angle, float step)
    : CAction(map, code), m_angle(angle), m_step(step)
{
    TCSI_ASSERT(adapter != nullptr);
    m_adapter = adapter;
}

void CUIManualIncrementEncoder::CMIEMapAction::CActionPushParamAction::doExecute(int)
{
    if (CUIManualIncrementEncoder* target = encoder())
        target->pushIncrementParam(m_adapter.get(), m_angle, m_step);
}

CUIManualIncrementEncoder::CMIEMapAction::CActionPushValueAction::CActionPushValueAction(
    CMIEMapAction* map, int16_t code, UIF::CUIFValueModel* model, float angle, float step)
    : CAction(map, code), m_angle(angle), m_step(step)
{
    TCSI_ASSERT(model != nullptr);
    m_model = model;
}

void CUIManualIncrementEncoder::CMIEMapAction::CActionPushValueAction::doExecute(int)
{
    if (CUIManualIncrementEncoder* target = encoder())
        target->pushIncrementValue(m_model.get(), m_angle, m_step);
}

CUIManualIncrementEncoder* CUIManualIncrementEncoder::CMIEMapAction::findEncoder(int16_t code) const
{
    // The first encoder with the code wins. addEncoder refuses the same encoder twice but does not
    // compare codes.
    for (CUIManualIncrementEncoder* encoder : m_encoders)
        if (encoder->getEncoderCode() == code)
            return encoder;
    return nullptr;
}

void CUIManualIncrementEncoder::CMIEMapAction::addEncoder(CUIManualIncrementEncoder* encoder)
{
    if (encoder != nullptr &&
        std::find(m_encoders.begin(), m_encoders.end(), encoder) == m_encoders.end())
        m_encoders.push_back(encoder);
}

void CUIManualIncrementEncoder::CMIEMapAction::removeEncoder(CUIManualIncrementEncoder* encoder)
{
    // The list holds plain pointers that findEncoder dereferences, so an encoder has to be removed
    // before it is destroyed.
    if (encoder != nullptr)
        std::erase(m_encoders, encoder);
}

UICI::IUIAction* CUIManualIncrementEncoder::CMIEMapAction::popAction(int16_t code)
{
    return new CActionPopAction(this, code);
}

UICI::IUIAction* CUIManualIncrementEncoder::CMIEMapAction::pushAction(int16_t code,
                                                                      UICI::IUIAction* action,
                                                                      float factor)
{
    return new CActionPushAction(this, code, action, factor);
}

UICI::IUIAction* CUIManualIncrementEncoder::CMIEMapAction::pushNULLAction(int16_t code)
{
    return new CActionPushNULLAction(this, code);
}

UICI::IUIAction* CUIManualIncrementEncoder::CMIEMapAction::pushParamAction(
    int16_t code, UICI::CUIParamAdapter* adapter, float angle, float step)
{
    return new CActionPushParamAction(this, code, adapter, angle, step);
}

UICI::IUIAction*
CUIManualIncrementEncoder::CMIEMapAction::pushValueAction(int16_t code, UIF::CUIFValueModel* model,
                                                          float angle, float step)
{
    return new CActionPushValueAction(this, code, model, angle, step);
}

void CUIManualIncrementEncoder::CMIEMapAction::terminate()
{
    // The base class terminates first because the object deletes itself next. It therefore has to
    // be created with new, and nothing may touch it after this call.
    UICI::IUIThing::terminate();
    delete this;
}

// ----- encoder

CUIManualIncrementEncoder::CUIManualIncrementEncoder(int16_t encoderCode, OMThread* thread)
    : UICI::IUIReactive(thread), m_encoderCode(encoderCode)
{
    buildEncoderStates();
}

CUIManualIncrementEncoder::~CUIManualIncrementEncoder() = default;

void CUIManualIncrementEncoder::buildEncoderStates()
{
    OMOrState& working = getStartedState().orState("CUIManualIncrementEncoder_working");
    OMLeafState& idle = working.leaf("CUIManualIncrementEncoder_idle");
    OMLeafState& valueChanged = working.leaf("CUIManualIncrementEncoder_valueChanged");

    // Entering idle starts a new sum. The event that leaves idle already carries the first ticks
    // of the burst, so its action has to count them too.
    idle.onEntry([this] { m_accumulatedDelta = 0; })
        .on<evUICUtilMIEValueChanged>(valueChanged, [this](evUICUtilMIEValueChanged& event) {
            m_accumulatedDelta += event.getDelta();
        });
    // The timeout ends the burst. apply is given as the transition's action because it has to read
    // the sum before idle's entry clears it.
    valueChanged.timeout(1, kBurstMs, [this, &idle] { transitionTo(idle, [this] { apply(); }); })
        .on<evUICUtilMIEValueChanged>(valueChanged, [this](evUICUtilMIEValueChanged& event) {
            m_accumulatedDelta += event.getDelta();
        });
}

void CUIManualIncrementEncoder::pushItem(UICI::IUIAction* action, float factor)
{
    // The encoder owns its items, and only the top one receives the knob's movement; those below
    // wait until it is popped.
    m_items.push_back(std::make_unique<CActionItem>(action, factor));
}

void CUIManualIncrementEncoder::pushNullItem()
{
    // An item with factor 0 makes apply return early, so the knob is dead while it is on top and
    // the items beneath are kept.
    m_items.push_back(std::make_unique<CActionItem>(nullptr, 0.0f));
}

void CUIManualIncrementEncoder::pushIncrementParam(UICI::CUIParamAdapter* adapter, float angle,
                                                   float step)
{
    m_items.push_back(std::make_unique<CActionIncrementParam>(adapter, angle, step));
}

void CUIManualIncrementEncoder::pushIncrementValue(UIF::CUIFValueModel* model, float angle,
                                                   float step)
{
    m_items.push_back(std::make_unique<CActionIncrementValue>(model, angle, step));
}

void CUIManualIncrementEncoder::popItem()
{
    // Popping an empty stack is harmless. Popping an increment item also discards its remainder
    // and ends its watch on the model.
    if (!m_items.empty())
        m_items.pop_back();
}

bool CUIManualIncrementEncoder::setThread(OMThread* thread)
{
    // If the reactive part refuses the thread, the message part is left where it was, so the two
    // are not split by a failed move.
    if (!UICI::IUIReactive::setThread(thread))
        return false;
    MSGI::IMsgReceiverThread::setThread(thread);
    return true;
}

void CUIManualIncrementEncoder::activate(UICI::CUIConfirmationPtr)
{
    registerCode(m_encoderCode, true);
}

void CUIManualIncrementEncoder::deactivate(UICI::CUIConfirmationPtr)
{
    registerCode(m_encoderCode, false);
}

void CUIManualIncrementEncoder::receive(const MIEI::CMsgMIEEncoderValueChanged& message)
{
    // A knob turned faster than the window thread follows loses the surplus, never the thread's
    // queue.
    if (evUICUtilMIEValueChanged::getPoolUsedCount() >= kMaxPendingEvents)
        return;
    // Kept outside the event, so apply scales a whole burst by the resolution that came with the
    // latest accepted message.
    m_ticksPerRotation = static_cast<float>(message.getTicksPerRotation());
    const bool queued = sendKept(new evUICUtilMIEValueChanged(message.getDelta()));
    TCSI_ASSERT_TEXT(queued, "the encoder's burst event could not be queued");
}

void CUIManualIncrementEncoder::apply()
{
    CActionItem* top = getTopItem();
    // These tests also protect the division by the ticks per rotation. A burst that ends here is
    // lost, not postponed, since idle clears the sum.
    if (!m_enabled || top == nullptr || m_ticksPerRotation <= 0 || top->getFactor() == 0)
        return;
    // Ticks over ticks per rotation gives the share of a turn: 25 ticks of 100 with factor 32 make
    // an increment of 8.
    top->execute(static_cast<float>(m_accumulatedDelta) * top->getFactor() / m_ticksPerRotation);
}

} // namespace UICUtil
