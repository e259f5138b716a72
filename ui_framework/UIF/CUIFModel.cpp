#include "ui_framework/UIF/CUIFModel.h"

#include <algorithm>

namespace UIF
{

IUIFBitmapProvider* CUIFModel::getBitmapProvider()
{
    return nullptr;
}

IUIFNumericValueProvider* CUIFModel::getNumericValueProvider()
{
    return nullptr;
}

IUIFTextProvider* CUIFModel::getTextProvider()
{
    return nullptr;
}

void CUIFModel::notifyObservers()
{
    // A round works on the list as it began; an observer may add or remove observers (itself
    // included) while it is told.
    TUIFSmallVector<CUIFModelCB*, 8> round;
    for (CUIFModelCB* observer : m_observers)
        round.push_back(observer);
    for (CUIFModelCB* observer : round)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->modelChanged(this);
}

void CUIFModel::addObserver(CUIFModelCB* observer)
{
    if (observer &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CUIFModel::removeObserver(CUIFModelCB* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

} // namespace UIF
