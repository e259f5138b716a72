// The context-help dialog: the one-at-a-time rule and the touch that picks a widget's page.
#include "ui_framework/UIF/CUIFContextHelpDialog.h"

#include "platform/peg/PegScreen.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFKit.h"

namespace UIF
{

namespace
{
// Shared by all context-help dialogs: open sets it, and remove clears it when the help widget
// goes.
bool g_open = false;

CUIFWidget* checkedWidget(IUIFWinContextHelp* logic)
{
    TCSI_ASSERT_TEXT(logic != nullptr, "context-help dialog without its help window logic");
    CUIFWidget* widget = logic->getWidget();
    TCSI_ASSERT_TEXT(widget != nullptr, "context-help dialog without a help widget");
    return widget;
}
} // namespace

CUIFContextHelpDialog::CUIFContextHelpDialog(IUIFWinContextHelp* logic)
    : CUIFDialog(NoContent{}), m_logic(logic)
{
    // The base starts without content because the widget comes from the logic, and both are
    // checked first.
    setContent(checkedWidget(logic));
}

CUIFContextHelpDialog::~CUIFContextHelpDialog()
{
    delete m_logic;
}

bool CUIFContextHelpDialog::isOpen()
{
    return g_open;
}

bool CUIFContextHelpDialog::open(PegThing* parent)
{
    if (g_open)
    {
        // The dialog must have been created with new, and after a false result no member may be
        // touched.
        delete this;
        return false;
    }
    g_open = true;
    CUIFDialog::open(parent);
    return true;
}

void CUIFContextHelpDialog::execute(PegThing* parent)
{
    if (!open(parent))
        return;
    m_executing = true;
    PegDialog::execute();
}

PegThing* CUIFContextHelpDialog::remove(PegThing* what, bool draw)
{
    // The null test matters: without content, removing null would otherwise match m_content and
    // clear the flag.
    if (what && what == m_content)
        g_open = false;
    return CUIFDialog::remove(what, draw);
}

void CUIFContextHelpDialog::draw()
{
    if (!(getStatusFlags() & PegStatus::Visible) || !m_content)
        return;
    beginDraw();
    m_content->draw();
    endDraw();
}

// Descends into the first visible child that contains the point and never backs out to its
// siblings. The last name seen wins, so a touch on an unnamed label inside a named panel gives the
// panel's name.
const char* CUIFContextHelpDialog::findName(PegPoint p)
{
    const char* name = nullptr;
    PegThing* parent = getParent();
    PegThing* at = parent ? parent->getFirstChild() : nullptr;
    while (at)
    {
        if (at == this || !(at->getStatusFlags() & PegStatus::Visible) || !at->mClip.contains(p))
        {
            at = at->getNext();
            continue;
        }
        // The type byte is tested before the cast, as the tree may also hold things that are not
        // framework widgets.
        if (at->getType() == CUIFWidget::kWidgetTypeByte)
            if (const char* own = static_cast<CUIFWidget*>(at)->getName())
                name = own;
        at = at->getFirstChild();
    }
    return name;
}

int CUIFContextHelpDialog::message(const PegMessage& msg)
{
    if (msg.type != PegMsg::PointerDown)
        return CUIFDialog::message(msg);
    // findName passes over things without the Visible flag, so the covered screen gets Show before
    // the search and Hide straight after it.
    PegThing* below = getNext();
    if (below)
        below->message(PegMessage(PegMsg::Show, below));
    const char* name = findName(msg.point());
    if (below)
        below->message(PegMessage(PegMsg::Hide, below));
    m_logic->showHelp(name ? name : kDefaultPage);
    return 0;
}

} // namespace UIF
