// The logic half of the bobbin-winder speed window: it follows the bobbin-winder model and shows
// the window, a dialog over the window root that is not modal, while the winder is on. Every
// notification while the winder stays on builds the window anew; cancel only closes it, until
// the model notifies again. Its widgets bind to the model's parameter cache and push their knob
// items through the model's encoder map. The layout half implements createLayout. Window
// thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/CUIModelBobbinWinderSpeed.h"

class PegThing;

namespace UIF
{
class CUIFWidget;
}

namespace UICUtil
{

class IUIWinBobbinWinderSpeed : public UICI::IUIWinAdapter, public UIF::CUIFModelCB
{
public:
    // Takes a reference on the model and observes it; a null model is a broken invariant.
    explicit IUIWinBobbinWinderSpeed(CUIModelBobbinWinderSpeed* model);
    // Closes, stops observing and releases the model.
    ~IUIWinBobbinWinderSpeed() override;

    // When open: the tree destroys itself later.
    void close() override;
    // The adapter of the id from the model's cache.
    UICI::CUIParamAdapter* getParameter(int id) override;
    virtual UIF::CUIFWidget* createLayout() = 0;

    // When closed: beeps (event 0), builds the layout and opens it as a dialog on the parent.
    void open(PegThing* parent);
    // Closes on off; rebuilds on on.
    void modelChanged(UIF::CUIFModel* model) override;

    CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const
    {
        return m_model->getMIEMapAction();
    }
    CUIModelBobbinWinderSpeed* getModel() const { return m_model; }
    bool isOpen() const { return m_open; }
    UIF::CUIFWidget* getContent() const { return m_content; }

private:
    bool m_open = false;
    UIF::CUIFWidget* m_content = nullptr;
    CUIModelBobbinWinderSpeed* m_model;
};

} // namespace UICUtil
