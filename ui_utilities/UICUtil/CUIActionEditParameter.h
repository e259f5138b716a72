// A button that lets the user type a new value of a parameter in the parameter-entry box
// (message box type 5) and, when confirmed, asks the owner to take it. Id -1 does nothing.
// Window thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "ui_utilities/UICI/IUIAction.h"

namespace UICUtil
{

class CUIActionEditParameter : public UICI::IUIAction,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    explicit CUIActionEditParameter(int id) : m_id(id) {}
    void doExecute(int argument) override;

private:
    int m_id;
};

} // namespace UICUtil
