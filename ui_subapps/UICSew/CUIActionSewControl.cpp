/*
 * Forwards each button press to one operation of the sewing control, with the pointer checked once
 * in the shared base constructor.
 */
#include "ui_subapps/UICSew/CUIActionSewControl.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_subapps/UICSew/CUICSewControl.h"

namespace UICSew
{

CUIActionSewControl::CUIActionSewControl(CUICSewControl* control) : m_control(control)
{
    // The doExecute overrides call through m_control without a check of their own, so a null must
    // be stopped here. The control is not owned and has to outlive its actions.
    TCSI_ASSERT(control != nullptr);
}

void CUIActionSewAddPatternToPersonalProgram::doExecute(int)
{
    m_control->addPatternToPersonalProgram();
}

void CUIActionSewRemovePatternFromPersonalProgram::doExecute(int)
{
    m_control->removePatternFromPersonalProgram();
}

void CUIActionSewModeOverwriteCombination::doExecute(int)
{
    m_control->modeOverwriteCombination();
}

void CUIActionSewModeLoadNewCombination::doExecute(int)
{
    m_control->modeLoadNewCombination();
}

void CUIActionSewModeDeleteCombination::doExecute(int)
{
    m_control->modeDeleteCombination();
}

void CUIActionSewEscape::doExecute(int)
{
    m_control->escape();
}

void CUIActionSewRemovePattern::doExecute(int)
{
    m_control->removePattern();
}

void CUIActionSewRemoveAllPatterns::doExecute(int)
{
    m_control->removeAllPatterns();
}

} // namespace UICSew
