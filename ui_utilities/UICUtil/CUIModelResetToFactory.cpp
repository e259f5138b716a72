#include "ui_utilities/UICUtil/CUIModelResetToFactory.h"

#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICI/UICIParamRules.h"
#include "ui_utilities/UICUtil/CUIActionParamResetAllToFactory.h"

namespace UICUtil
{

namespace
{
constexpr int kScopeUser = 4;
constexpr int kScopeFactory = 8;
constexpr int kScopeBoth = 12;
} // namespace

float CUIModelResetToFactory::getValue()
{
    if (m_scope == kScopeUser)
        return 1.0f;
    if (m_scope == kScopeFactory)
        return 0.0f;
    return 2.0f;
}

void CUIModelResetToFactory::setValue(float value)
{
    const int32_t n = UICI::ParamRules::truncate(value);
    m_scope = n == 0 ? kScopeFactory : n == 1 ? kScopeUser : kScopeBoth;
    if (m_resetAction != nullptr)
        m_resetAction->setScope(m_scope);
    notifyObservers();
}

bool CUIModelResetToFactory::createThings()
{
    addRef();
    m_resetAction = new CUIActionParamResetAllToFactory(m_scope);
    getContainer()->add(m_resetAction);
    return getContainer()->createThings();
}

void CUIModelResetToFactory::terminate()
{
    getContainer()->terminate();
    m_resetAction = nullptr;
    release();
}

} // namespace UICUtil
