/*
 * Answers each query with a constant and gives the setters empty bodies, so a value set through
 * this base is dropped and the query still returns its constant until a subclass overrides both
 * sides.
 */
#include "ui_framework/UIF/CUIFPresentationModel.h"

namespace UIF
{

const char* CUIFPresentationModel::getName()
{
    return nullptr;
}

bool CUIFPresentationModel::isSelected()
{
    return false;
}

bool CUIFPresentationModel::isEnabled()
{
    return true;
}

bool CUIFPresentationModel::isHighlighted()
{
    return false;
}

bool CUIFPresentationModel::isVisible()
{
    return true;
}

void CUIFPresentationModel::prepareDraw(CUIFWidget*) {}
void CUIFPresentationModel::setSelected(bool) {}
void CUIFPresentationModel::setEnabled(bool) {}
void CUIFPresentationModel::setHighlighted(bool) {}
void CUIFPresentationModel::setVisible(bool) {}

} // namespace UIF
