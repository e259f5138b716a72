// The logic half shared by the windows that open by themselves while their model lists
// something (the violated conditions, the exceptions): it observes the model, opens with the
// select-function beep on the window root when the model's maximum rises above 0 and closes
// when it falls to 0; changes in between only reach the model's other observers. Each opening
// builds a new tree (createLayout, the layout half's) wrapped in a dialog that is not modal;
// each closing lets the tree destroy itself. Window thread.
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

class AUIWinModelDialog : public UICI::IUIWinAdapter, public UIF::CUIFModelCB
{
public:
    // The audio event of the opening beep: a selected function.
    static constexpr int SELECT_FUNCTION_BEEP = 0;

    // Detaches from the model (see detachModel).
    ~AUIWinModelDialog() override;

    // When open: the tree destroys itself later.
    void close() override;
    // When closed: beeps, builds the layout and opens it as a dialog on the parent.
    virtual void open(PegThing* parent);
    virtual UIF::CUIFWidget* createLayout() = 0;
    // Open and nothing listed: close; closed and something listed: open on the window root.
    void modelChanged(UIF::CUIFModel* model) override;

    bool isOpen() const { return m_open; }
    UIF::CUIFWidget* getContent() const { return m_content; }

protected:
    // Takes a reference on the model and observes it; a null model is a broken invariant,
    // reported with the text.
    AUIWinModelDialog(UIF::CUIFValueModel* model, const char* withoutModel);

    // Closes, then stops observing and releases the model; once.
    void detachModel();

private:
    bool m_open = false;
    UIF::CUIFWidget* m_content = nullptr;
    UIF::TUIFRef<UIF::CUIFValueModel> m_modelRef;
};

} // namespace UICUtil
