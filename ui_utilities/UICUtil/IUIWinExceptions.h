// The logic half of the exceptions window: it opens when the first entry of the exceptions
// model arrives and closes when the entries are confirmed; a new entry while it is open only
// reaches the model's observers (see AUIWinModelDialog). It owns a trace log for the window's
// log page. Window thread.
#pragma once

#include "ui_utilities/UICUtil/AUIWinModelDialog.h"

namespace UICUtil
{

class CUIModelExceptions;
class CUITraceLog;

class IUIWinExceptions : public AUIWinModelDialog
{
public:
    // Takes a reference on the model and observes it (a null model is a broken invariant);
    // makes the trace log and its actions.
    explicit IUIWinExceptions(CUIModelExceptions* model);
    // Closes, stops observing and releases the model, and terminates the trace log.
    ~IUIWinExceptions() override;

    CUIModelExceptions* getModel() const { return m_model; }
    CUITraceLog* getTraceLog() const { return m_traceLog; }

private:
    CUIModelExceptions* m_model;
    CUITraceLog* m_traceLog = nullptr;
};

} // namespace UICUtil
