// The logic half of the exceptions window: it follows the exceptions model, opening (with the
// select-function beep) on the window root when the first entry arrives and closing when the
// entries are confirmed; a new entry while it is open only reaches the model's observers. It
// owns a trace log for the window's log page. The layout half implements createLayout; the
// window wraps the layout's root in a dialog that is not modal. Window thread.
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

class CUIModelExceptions;
class CUITraceLog;

class IUIWinExceptions : public UICI::IUIWinAdapter, public UIF::CUIFModelCB
{
public:
    // The audio event of the opening beep: a selected function.
    static constexpr int SELECT_FUNCTION_BEEP = 0;

    // Takes a reference on the model and observes it (a null model is a broken invariant);
    // makes the trace log and its actions.
    explicit IUIWinExceptions(CUIModelExceptions* model);
    // Closes, stops observing and releases the model, and terminates the trace log.
    ~IUIWinExceptions() override;

    // When open: the tree destroys itself later.
    void close() override;
    // When closed: beeps, builds the layout and opens it as a dialog on the parent.
    virtual void open(PegThing* parent);
    virtual UIF::CUIFWidget* createLayout() = 0;
    // Open without entries: close; closed with entries: open on the window root.
    void modelChanged(UIF::CUIFModel* model) override;

    CUIModelExceptions* getModel() const { return m_model; }
    CUITraceLog* getTraceLog() const { return m_traceLog; }
    bool isOpen() const { return m_open; }
    UIF::CUIFWidget* getContent() const { return m_content; }

private:
    bool m_open = false;
    UIF::CUIFWidget* m_content = nullptr;
    CUIModelExceptions* m_model;
    UIF::TUIFRef<UIF::CUIFValueModel> m_modelRef;
    CUITraceLog* m_traceLog = nullptr;
};

} // namespace UICUtil
