// The logic half of the violated-conditions window: it follows the violated-conditions model,
// opening (with the select-function beep) on the window root as soon as the model lists a
// condition and closing when the list is empty; conditions added or removed while it is open
// only change the list, which follows the model by itself. Each opening builds a new tree
// (createLayout, the layout half's), wrapped in a dialog that is not modal; each closing lets the
// tree destroy itself. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

class PegThing;

namespace UIF
{
class CUIFValueModel;
class CUIFWidget;
} // namespace UIF

namespace UICUtil
{

class CUIModelViolatedConditions;

class IUIWinViolatedConditions : public UICI::IUIWinAdapter, public UIF::CUIFModelCB
{
public:
    // The audio event of the opening beep: a selected function.
    static constexpr int SELECT_FUNCTION_BEEP = 0;

    // Takes a reference on the model and observes it; a null model is a broken invariant.
    explicit IUIWinViolatedConditions(CUIModelViolatedConditions* model);
    // Closes, then stops observing and releases the model.
    ~IUIWinViolatedConditions() override;

    // When open: the tree destroys itself later.
    void close() override;
    // When closed: beeps, builds the layout and opens it as a dialog on the parent.
    virtual void open(PegThing* parent);
    virtual UIF::CUIFWidget* createLayout() = 0;
    // Open and nothing listed: close; closed and something listed: open on the window root.
    void modelChanged(UIF::CUIFModel* model) override;

    CUIModelViolatedConditions* getModel() const { return m_model; }
    bool isOpen() const { return m_open; }
    UIF::CUIFWidget* getContent() const { return m_root; }

private:
    bool m_open = false;
    UIF::CUIFWidget* m_root = nullptr;
    CUIModelViolatedConditions* m_model;
    UIF::TUIFRef<UIF::CUIFValueModel> m_modelRef;
};

} // namespace UICUtil
