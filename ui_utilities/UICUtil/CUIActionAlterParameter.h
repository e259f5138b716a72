// The base of the parameter-changing buttons that take part in the user interface's phases: an
// action bound to a parameter id and a value (or step), which works only between initialise and
// deinitialise, so a button pressed while the user interface is not initialised sends nothing.
// The action keeps itself alive from createThings to terminate. The user interface never writes
// a parameter itself: every action ends in a change request that the parameter's owner answers.
// Window thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{

class CUIActionAlterParameter : public UICI::IUIAction, public UICI::IUIThing
{
public:
    // Active until createThings.
    CUIActionAlterParameter(int id, float value) : m_id(id), m_value(value) {}

    // Inactive; takes one reference on the action.
    bool createThings() override;
    // Active (initialise) or inactive (deinitialise); the handle goes at once.
    void initialize(UICI::CUIConfirmationPtr handle) override;
    void deInitialize(UICI::CUIConfirmationPtr handle) override;
    bool resolveRelations() override { return true; }
    // Drops the reference of createThings.
    void terminate() override;

    bool isActive() const { return m_active; }
    int getId() const { return m_id; }
    float getValue() const { return m_value; }

    // A parameter of the id whose DEFAULT is the value in the key's type: bool (greater than
    // 0), long (truncated toward zero) or float; any other key is a broken invariant.
    static PARI::CParameterPtr makeParameter(int id, float value);

private:
    bool m_active = true;
    int m_id;
    float m_value;
};

} // namespace UICUtil
