// The logic half of the maintenance window: it follows the maintenance model and shows the
// reminder as a modal dialog over the whole screen while something is due. It opens when the
// model turns due and closes when the state returns to 0; a change between lubrication and
// service while open only moves the page (the layout's page deck follows the model). After
// cancel it stays closed until the state changes again.
//
// The model tells its observers inside the step in which its receiver took a publication, and
// the window loop that a modal dialog runs holds back the events of a reactive in the middle of
// its step. So the dialog never runs there: the notification hands the opening to a small
// reactive of the window thread, whose step runs the dialog, and the model's receiver stays free
// to take the publications that move the page or close the window while it is open. The layout
// half implements createLayout. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIModelMaintenance.h"

#include <memory>

class PegThing;

namespace UIF
{
class CUIFWidget;
}

namespace UICUtil
{

class IUIWinMaintenance : public UIF::CUIFModelCB, public UICI::IUIWinAdapter
{
public:
    // Takes a reference on the model and observes it; a null model is a broken invariant.
    explicit IUIWinMaintenance(CUIModelMaintenance* model);
    // Closes, stops observing and releases the model.
    ~IUIWinMaintenance() override;

    // Open and nothing due: close. Closed and due: the dialog opens in a step of its own.
    void modelChanged(UIF::CUIFModel* model) override;
    virtual UIF::CUIFWidget* createLayout() = 0;

    // When open: the tree destroys itself later and the modal call returns.
    void close() override;
    // When closed: beeps (event 0), builds the layout and runs it modally on the parent; returns
    // once the dialog has closed.
    void open(PegThing* parent);

    CUIModelMaintenance* getModel() const { return m_model; }
    bool isOpen() const { return m_open; }
    UIF::CUIFWidget* getContent() const { return m_content; }

private:
    class CModalRunner;

    bool m_open = false;
    UIF::CUIFWidget* m_content = nullptr;
    CUIModelMaintenance* m_model;
    std::unique_ptr<CModalRunner> m_runner;
    // Read after the modal call: the window may have gone meanwhile.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace UICUtil
