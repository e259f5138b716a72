/*
 * Routes the four setters through change, which notifies nobody when the flag already has that
 * value.
 */
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"

namespace UIF
{

void CUIFDefaultPresentationModel::change(bool& flag, bool value)
{
    if (flag == value)
        return;
    // Stored before notifying, so an observer that reads the flag back sees the new state.
    flag = value;
    notifyObservers();
}

void CUIFDefaultPresentationModel::setSelected(bool selected)
{
    change(m_selected, selected);
}

void CUIFDefaultPresentationModel::setEnabled(bool enabled)
{
    change(m_enabled, enabled);
}

void CUIFDefaultPresentationModel::setHighlighted(bool highlighted)
{
    change(m_highlighted, highlighted);
}

void CUIFDefaultPresentationModel::setVisible(bool visible)
{
    change(m_visible, visible);
}

} // namespace UIF
