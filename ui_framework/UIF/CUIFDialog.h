// The modal dialog: one content widget laid over the screen. Opening it hides every visible
// thing it covers (its parent's children); closing it (its content removed) shows them again
// down to the next dialog below, and redraws the screen. Executed, it covers the whole screen
// and runs the kit's modal loop until it closes. Window thread only.
#pragma once

#include "platform/peg/PegWindow.h"

namespace UIF
{

class CUIFWidget;

class CUIFDialog : public PegDialog
{
public:
    // Kit status bit of a dialog.
    static constexpr uint16_t kDialogStatus = 0x4000;

    // A null content is a broken invariant.
    explicit CUIFDialog(CUIFWidget* content);

    // Removing the content closes the dialog.
    PegThing* remove(PegThing* what, bool draw = true) override;
    // Closing (message 6) takes the dialog out first, showing what it covered.
    int message(const PegMessage& msg) override;

    // Hides the parent's visible children, centres the dialog and shows it; a null parent is
    // a broken invariant.
    void open(PegThing* parent);
    // Opens the dialog over the whole screen and returns once it has closed.
    void execute(PegThing* parent);

protected:
    // For the context-help dialog: content checked and added by the caller.
    struct NoContent
    {
    };
    explicit CUIFDialog(NoContent);
    void setContent(CUIFWidget* content);
    void hideSiblings(PegThing* parent);
    // Out of the parent; what it covered shown again when it lay on top.
    void leaveParent();
    // The content left: an executing dialog posts its own close, another destroys itself.
    void closeAfterContent();

    bool m_executing = false;
    CUIFWidget* m_content = nullptr;
};

} // namespace UIF
