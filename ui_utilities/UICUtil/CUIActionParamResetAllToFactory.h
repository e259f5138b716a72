// A button that asks every parameter set to reset the parameters whose key flags share a bit
// with the scope to their factory values. Window thread.
#pragma once

#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "ui_utilities/UICUtil/CUIActionParamSettings.h"

namespace UICUtil
{

class CUIActionParamResetAllToFactory
    : public CUIActionParamSettings,
      public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender
{
public:
    explicit CUIActionParamResetAllToFactory(int scope) : m_scope(scope) {}
    void setScope(int scope) { m_scope = scope; }
    int getScope() const { return m_scope; }
    void doExecute(int argument) override;

private:
    int m_scope;
};

} // namespace UICUtil
