/*
 * Keeps a multiple-selection list box in step with the item windows. add enters a control under
 * its window title, and applySelection walks the entries, finds each control by that text and has
 * it show or hide itself. The window procedure reaches the list through a window property and
 * applies the selection on focus and on selection changes. The entries point to controls owned
 * elsewhere, so they hold only until COperatingItemControl::forgetAll.
 */
#include "emulator/PFGWin32/COperatingItemList.h"

#include "emulator/PFGWin32/COperatingItemControl.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <vector>

namespace PFGWin32
{

namespace
{
COperatingItemList* s_list = nullptr;
} // namespace

COperatingItemList& COperatingItemList::getInstance()
{
    if (s_list == nullptr)
        s_list = new COperatingItemList();
    return *s_list;
}

void COperatingItemList::forget()
{
    delete s_list;
    s_list = nullptr;
}

COperatingItemList::COperatingItemList()
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // Full height at the right edge: on a screen 1920 wide it starts at x 1640.
    m_frame = CreateWindowEx(WS_EX_TOOLWINDOW, "OPERATING_ITEM_LIST", "List of Controls",
                             WS_VISIBLE, width - WIDTH, 0, WIDTH, height, nullptr);
    TCSI_ASSERT_TEXT(m_frame != nullptr, "the list of operating items was not made");
    // Until this is set, procedure finds no list and uses default handling, so a focus message
    // during creation cannot reach a list box not yet made.
    SetProp(m_frame, "this", this);
    m_listBox =
        CreateWindowEx(0, "LISTBOX", "",
                       WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_SORT | LBS_NOTIFY,
                       0, 0, 275, height - 15, m_frame);
}

COperatingItemList::~COperatingItemList()
{
    DestroyWindow(m_frame);
}

void COperatingItemList::add(COperatingItemControl& control, bool visible)
{
    char title[128] = {};
    GetWindowText(control.getFrame(), title, sizeof title);
    // The box sorts, so the returned index is where the entry landed, and LB_SETSEL needs it.
    const LRESULT index = SendMessage(m_listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    if (visible)
        SendMessage(m_listBox, LB_SETSEL, 1, index);
    m_controls[title] = &control;
}

void COperatingItemList::applySelection()
{
    const LRESULT count = SendMessage(m_listBox, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        const auto entry = static_cast<WPARAM>(i);
        const LRESULT length = SendMessage(m_listBox, LB_GETTEXTLEN, entry, 0);
        if (length < 0)
            continue;
        // One extra character for the terminator, which LB_GETTEXTLEN does not count.
        std::vector<char> text(static_cast<size_t>(length) + 1);
        SendMessage(m_listBox, LB_GETTEXT, entry, reinterpret_cast<LPARAM>(text.data()));
        const bool selected = SendMessage(m_listBox, LB_GETSEL, entry, 0) != 0;
        auto found = m_controls.find(text.data());
        if (found != m_controls.end())
            found->second->setVisible(selected);
    }
}

LRESULT COperatingItemList::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* list = static_cast<COperatingItemList*>(GetProp(window, "this"));
    if (list != nullptr)
    {
        if (message == WM_SETFOCUS)
        {
            list->applySelection();
            return 0;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE)
            list->applySelection();
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace PFGWin32
