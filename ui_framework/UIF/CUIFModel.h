// An observable model: an ordered list of observers told of every change, and the three provider
// queries through which a widget finds what to show (a bitmap, a number, a text). There is no
// queue and no re-entrancy guard: an observer that changes another model inside modelChanged
// starts that model's notification inside this one. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_framework/UIF/TUIFSmallVector.h"

namespace UIF
{

class IUIFBitmapProvider;
class IUIFNumericValueProvider;
class IUIFTextProvider;

class CUIFModel : public IUIFReferenceCounted
{
public:
    // Null each here.
    virtual IUIFBitmapProvider* getBitmapProvider();
    virtual IUIFNumericValueProvider* getNumericValueProvider();
    virtual IUIFTextProvider* getTextProvider();

    // Tells every observer, in the order they were added. An observer removed by an earlier one
    // during the round is not told.
    virtual void notifyObservers();
    // Appends the observer unless it is already there.
    virtual void addObserver(CUIFModelCB* observer);
    // Removes every occurrence.
    virtual void removeObserver(CUIFModelCB* observer);

    std::size_t getObserverCount() const { return m_observers.size(); }

private:
    // Most models have one observer, the widget that shows them.
    TUIFSmallVector<CUIFModelCB*, 1> m_observers;
};

} // namespace UIF
