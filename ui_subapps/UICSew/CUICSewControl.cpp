#include "ui_subapps/UICSew/CUICSewControl.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UICSew
{

CUICSewControl::CActionSelectStitchCategory::CActionSelectStitchCategory(CUICSewControl* control,
                                                                         int category)
    : m_control(control), m_category(category)
{
    TCSI_ASSERT(control != nullptr);
}

void CUICSewControl::CActionSelectStitchCategory::doExecute(int)
{
    m_control->selectStitchCategory(m_category, false);
}

CUICSewControl::CUICSewControl() : m_tutorial(new UIF::CUIFDefaultValueModel())
{
    m_tutorial->setMaximum(1.0f);
}

void CUICSewControl::selectStitchCategory(int category, bool force)
{
    if (!force && category == m_category)
        return;
    m_category = category;
    ++m_openCount;
}

CUICSewControl::CActionSelectStitchCategory*
CUICSewControl::createSelectStitchCategoryAction(int category)
{
    return new CActionSelectStitchCategory(this, category);
}

void CUICSewControl::terminate()
{
    UICI::IUIThing::terminate();
    delete this;
}

} // namespace UICSew
