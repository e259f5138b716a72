// "List of Controls": one entry per item window, sorted by item id; the selected entries' windows
// are shown, the others hidden, and each entry's state is stored as the item's visibility.
// Made on first use, on the operating-item thread, where it lives and is served.
#pragma once

#include "platform/win/WinWindows.h"

#include <map>
#include <string>

namespace PFGWin32
{

class COperatingItemControl;

class COperatingItemList
{
public:
    static constexpr int WIDTH = 280;

    static COperatingItemList& getInstance();
    // Destroys the list and its windows when there is one.
    static void forget();
    // The class's window procedure.
    static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Enters the control's window under its title, selected when shown.
    void add(COperatingItemControl& control, bool visible);
    // Shows the windows of the selected entries and hides the others.
    void applySelection();

    HWND getFrame() const { return m_frame; }
    HWND getListBox() const { return m_listBox; }

private:
    COperatingItemList();
    ~COperatingItemList();

    std::map<std::string, COperatingItemControl*> m_controls;
    HWND m_frame = nullptr;
    HWND m_listBox = nullptr;
};

} // namespace PFGWin32
