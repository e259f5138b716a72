// The context-help dialog: the help window as a dialog that, while it is up, turns a touch on
// any named widget of the screen it covers into the help page of that widget ("w4724.htm"
// where no widget is named). Only one is open at a time: a second one deletes itself on open,
// and its execute returns at once without touching it. It owns its help window logic. Window
// thread only.
#pragma once

#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/IUIFWinContextHelp.h"

namespace UIF
{

class CUIFContextHelpDialog : public CUIFDialog
{
public:
    // The page shown for a touch on no named widget.
    static constexpr const char* kDefaultPage = "w4724.htm";

    // A null logic is a broken invariant; the dialog owns it.
    explicit CUIFContextHelpDialog(IUIFWinContextHelp* logic);
    ~CUIFContextHelpDialog() override;

    // A touch: the screen below is shown long enough to find the deepest named widget under
    // the touch, and its page is shown.
    int message(const PegMessage& msg) override;
    // Only the help widget, while shown.
    void draw() override;
    // Removing the help widget also lets another context-help dialog open.
    PegThing* remove(PegThing* what, bool draw = true) override;

    // False when a context-help dialog is already open: this one is then deleted.
    bool open(PegThing* parent);
    // Returns at once when open fails (the dialog is then gone).
    void execute(PegThing* parent);

    static bool isOpen();

private:
    // The name of the deepest named framework widget under p, searched from the first child
    // of the dialog's parent, the dialog itself passed over.
    const char* findName(PegPoint p);

    IUIFWinContextHelp* m_logic;
};

} // namespace UIF
