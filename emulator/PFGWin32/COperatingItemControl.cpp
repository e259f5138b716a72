/*
 * Carries an item's value from its announcement to a label, and a typed value back out.
 * createControl makes the control; createWindows builds its windows and enters the frame in a
 * second map, through which procedure finds the control for a window message. displayValue posts a
 * new value across threads, and showValue stores it and redraws the label if it can be seen.
 * applyInput goes the other way, through normalizeInput to the environment. Position and
 * visibility are read in createWindows and written by storePosition and setVisible.
 */
#include "emulator/PFGWin32/COperatingItemControl.h"

#include "emulator/PFGWin32/CBinaryOperatingItemControl.h"
#include "emulator/PFGWin32/CFloatingOperatingItemControl.h"
#include "emulator/PFGWin32/CGuiEnvironment.h"
#include "emulator/PFGWin32/COperatingItemList.h"
#include "emulator/PFGWin32/CRoundOperatingItemControl.h"
#include "platform/win/WinRegistry.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace PFGWin32
{

namespace
{

const char* const kKeyPrefix = "Software\\Quallex\\Tav\\PFGWin32\\OperatingItems\\";

// The controls by item id (made and looked up on the window thread; never removed while the
// front end runs).
std::map<std::string, std::unique_ptr<COperatingItemControl>>& controlsById()
{
    static std::map<std::string, std::unique_ptr<COperatingItemControl>> controls;
    return controls;
}

// The controls by frame window, and the cascade of default positions (operating-item thread).
std::map<HWND, COperatingItemControl*>& controlsByFrame()
{
    // Plain pointers: the controls belong to controlsById, so this map must be emptied no later
    // than that one.
    static std::map<HWND, COperatingItemControl*> controls;
    return controls;
}

struct CCascade
{
    int nextX = 0;
    int nextY = 0;
    // Read once, at the first position.
    int screenHeight = -1;
};

CCascade& cascade()
{
    static CCascade state;
    return state;
}

// The position for a new window; the cascade then moves on, by less for a window that grows.
void nextCascadePosition(bool settable, int& x, int& y)
{
    // On a screen 1080 high the limit is 1000: windows start at y 0, 50, up to 950, then the next
    // step gives 1000 and wraps to y 0, 150 further right. A settable window takes 25 more, 75 in
    // all for its height of 65. At y 0 nothing is added, since the next window opens a new column
    // and needs no extra gap.
    CCascade& c = cascade();
    if (c.screenHeight < 0)
        c.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    x = c.nextX;
    y = c.nextY;
    if (!settable)
        c.nextY += 50;
    else if (c.nextY != 0)
        c.nextY += 25;
    if (c.nextY >= c.screenHeight - 80)
    {
        c.nextY = 0;
        c.nextX += 150;
    }
}

void addToolTip(HWND window, const std::string& text)
{
    HWND tip = CreateWindowEx(WS_EX_TOPMOST, "tooltips_class32", "",
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, window);
    TCSI_ASSERT(tip != nullptr);
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TOOLINFO tool;
    // With TTF_SUBCLASS the tip watches the window's mouse messages itself; otherwise the window
    // procedure would have to relay them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window;
    GetWindowRect(window, tool.rect);
    tool.lpszText = text.c_str();
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    // The tip stays up for 30000 ms, to leave time for a long description.
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

// An open key of the item; a key that cannot be made is a broken invariant.
void openKey(WinRegistryKey& key, const std::string& path)
{
    TCSI_ASSERT_TEXT(key.create(path) == WinRegistryResult::Ok,
                     "the registry key of an operating item cannot be opened");
}

// A stored 4-byte position value; false when absent (or not 4 bytes).
bool readPosition(const WinRegistryKey& key, const char* name, int32_t& value)
{
    uint32_t type = 0;
    uint32_t size = sizeof value;
    // Read into a local, so that the caller's value changes only on success.
    int32_t read = 0;
    if (key.queryValue(name, type, &read, size) != WinRegistryResult::Ok)
        return false;
    TCSI_ASSERT_TEXT(type == REG_DWORD, "an operating item's position is not a number");
    if (size != sizeof value)
        return false;
    value = read;
    return true;
}

} // namespace

COperatingItemControl::COperatingItemControl(std::string itemId, std::string description,
                                             double value, double factor, double rangeMin,
                                             double rangeMax, std::string unit)
    : m_description(std::move(description)), m_factor(factor), m_itemId(std::move(itemId)),
      m_rangeMax(rangeMax), m_rangeMin(rangeMin), m_unit(std::move(unit)), m_value(value)
{
}

COperatingItemControl*
COperatingItemControl::createControl(const std::string& itemId, uint32_t itemType,
                                     const std::string& description, double value, double factor,
                                     double rangeMin, double rangeMax, const std::string& unit)
{
    // The map owns the control from here on. It holds pointers, so the returned address stays
    // valid while other items are added, and can travel in thread messages as wParam.
    auto& controls = controlsById();
    TCSI_ASSERT_TEXT(controls.count(itemId) == 0, "an operating item announced twice");
    std::unique_ptr<COperatingItemControl> control;
    switch (itemType)
    {
    case 0:
        control = std::make_unique<CBinaryOperatingItemControl>(itemId, description, value, factor,
                                                                rangeMin, rangeMax, unit);
        break;
    case 1:
        control = std::make_unique<CFloatingOperatingItemControl>(itemId, description, value,
                                                                  factor, rangeMin, rangeMax, unit);
        break;
    case 2:
        control = std::make_unique<CRoundOperatingItemControl>(itemId, description, value, factor,
                                                               rangeMin, rangeMax, unit);
        break;
    default:
        TCSI_FAIL("an operating item of an unknown item type");
        return nullptr;
    }
    // Taken before the move, which leaves control null.
    COperatingItemControl* made = control.get();
    controls.emplace(itemId, std::move(control));
    return made;
}

COperatingItemControl* COperatingItemControl::findControl(const std::string& itemId)
{
    auto found = controlsById().find(itemId);
    TCSI_ASSERT_TEXT(found != controlsById().end(), "no operating item of this item id");
    return found->second.get();
}

void COperatingItemControl::forgetAll()
{
    // Frames go first, while both maps are intact: DestroyWindow sends messages to procedure,
    // which still looks up the frame and uses its control. Child windows go with their frame.
    // Windows can only be destroyed by the thread that made them.
    for (const auto& [frame, control] : controlsByFrame())
        DestroyWindow(frame);
    controlsByFrame().clear();
    controlsById().clear();
    cascade() = CCascade();
}

std::string COperatingItemControl::formatText(double value, double factor)
{
    const double shown = value * factor;
    // The first call only measures, so large values are not cut off. The second may write one
    // character past size(), the string's own terminator. Value 0.5 with factor 100 gives "50.000"
    // padded with two spaces to 8 characters.
    const int length = std::snprintf(nullptr, 0, "%8.3lf", shown);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%8.3lf", shown);
    return text;
}

std::string COperatingItemControl::keyPath() const
{
    return kKeyPrefix + m_itemId;
}

void COperatingItemControl::createWindows()
{
    WinRegistryKey key;
    openKey(key, keyPath());
    bool visible = true;
    {
        uint32_t type = 0;
        uint8_t byte = 1;
        uint32_t size = 1;
        // A value of another size does not fit the one-byte read and counts as absent.
        if (key.queryValue("Visible", type, &byte, size) == WinRegistryResult::Ok)
        {
            TCSI_ASSERT_TEXT(type == REG_DWORD, "an operating item's visibility is not a number");
            // Only a stored single byte of 0 hides the window; with no stored value it stays
            // visible.
            visible = size != 1 || byte != 0;
        }
    }
    int x = 0;
    int y = 0;
    // The cascade moves on even if a stored position then replaces the result. Each coordinate is
    // replaced on its own, so one may be stored and the other come from the cascade.
    nextCascadePosition(false, x, y);
    int32_t storedX = 0;
    int32_t storedY = 0;
    if (readPosition(key, "xPosition", storedX))
        x = storedX;
    if (readPosition(key, "yPosition", storedY))
        y = storedY;
    key.close();

    // The item id becomes the title, which COperatingItemList reads back as the name of its entry.
    m_frame = CreateWindowEx(WS_EX_TOOLWINDOW, "OPERATING_ITEM_CONTROL", m_itemId,
                             visible ? DWORD{WS_VISIBLE} : DWORD{0}, x, y, WIDTH, HEIGHT, nullptr);
    TCSI_ASSERT_TEXT(m_frame != nullptr, "the window of an operating item was not made");
    m_text = formatText(m_value, m_factor);
    CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 150, 20, m_frame);
    m_valueLabel =
        CreateWindowEx(0, "STATIC", m_text, WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, m_frame);
    // The edit box and button start hidden and disabled, and stay so until makeSettable.
    m_editBox =
        CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_DISABLED | WS_BORDER, 0, 21, 70, 20, m_frame);
    m_setButton =
        CreateWindowEx(0, "BUTTON", "Set", WS_CHILD | WS_DISABLED, 80, 21, 60, 20, m_frame);
    addToolTip(m_frame, m_description);
    addToolTip(m_editBox, m_description);
    COperatingItemList::getInstance().add(*this, visible);
    // Entered last on purpose: messages the frame gets during creation find no control and take
    // the default path. Otherwise an initial WM_MOVE would store a position nobody chose, and
    // WM_SHOWWINDOW would update a label not yet made.
    TCSI_ASSERT_TEXT(controlsByFrame().emplace(m_frame, this).second,
                     "the window of an operating item is known already");
}

void COperatingItemControl::makeSettable()
{
    int x = 0;
    int y = 0;
    // Leaves room in the cascade for the taller window.
    nextCascadePosition(true, x, y);
    SetWindowPos(m_frame, nullptr, 0, 0, WIDTH, SETTABLE_HEIGHT, SWP_NOMOVE);
    ShowWindow(m_setButton, SW_SHOW);
    EnableWindow(m_setButton, true);
    ShowWindow(m_editBox, SW_SHOW);
    EnableWindow(m_editBox, true);
}

void COperatingItemControl::displayValue(double value)
{
    // The double's bits travel inside lParam, so no memory has to be shared or freed between the
    // threads; this needs a 64-bit LPARAM.
    static_assert(sizeof(LPARAM) == sizeof(double));
    TCSI_ASSERT(m_environment != nullptr);
    PostThreadMessage(m_environment->getItemThreadId(), WM_SHOW_VALUE,
                      reinterpret_cast<WPARAM>(this), std::bit_cast<LPARAM>(value));
}

void COperatingItemControl::showValue(double value)
{
    // Kept even while the window is hidden; procedure refreshes the label from it when the frame
    // is shown again.
    m_value = value;
    if (m_valueLabel != nullptr && IsWindowVisible(m_valueLabel))
        updateLabel();
}

void COperatingItemControl::updateLabel()
{
    m_text = formatText(m_value, m_factor);
    SendMessage(m_valueLabel, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.c_str()));
}

void COperatingItemControl::applyInput()
{
    char typed[31] = {};
    GetWindowText(m_editBox, typed, sizeof typed);
    // The user types in displayed units, so the factor is divided out before the range or state
    // rule applies. With factor 100, "250" becomes 2.5; a floating item with range 0 to 1 then
    // sends 1. Text that is no number reads as 0. The label is not touched here: it follows when a
    // value change is reported.
    const double value = normalizeInput(std::atof(typed) / m_factor);
    TCSI_ASSERT(m_environment != nullptr);
    m_environment->send(m_itemId, value);
}

void COperatingItemControl::storePosition()
{
    RECT rect;
    // The outer corner in screen coordinates, which is what CreateWindowEx takes back. The
    // position in WM_MOVE's lParam is the client area's and would shift the window at each
    // restart.
    GetWindowRect(m_frame, rect);
    WinRegistryKey key;
    openKey(key, keyPath());
    const int32_t x = rect.left;
    const int32_t y = rect.top;
    TCSI_ASSERT_TEXT(key.setValue("xPosition", REG_DWORD, &x, sizeof x) == WinRegistryResult::Ok &&
                         key.setValue("yPosition", REG_DWORD, &y, sizeof y) ==
                             WinRegistryResult::Ok,
                     "an operating item's position cannot be stored");
}

void COperatingItemControl::setVisible(bool shown)
{
    WinRegistryKey key;
    openKey(key, keyPath());
    // One byte, the size createWindows expects when it reads the value.
    const uint8_t byte = shown ? 1 : 0;
    TCSI_ASSERT_TEXT(key.setValue("Visible", REG_DWORD, &byte, 1) == WinRegistryResult::Ok,
                     "an operating item's visibility cannot be stored");
    key.close();
    // Shown without activation, so that the focus stays where the user is working. The call below
    // then raises the window above others, again without activating it.
    ShowWindow(m_frame, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (shown)
        SetWindowPos(m_frame, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT COperatingItemControl::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = controlsByFrame().find(window);
    if (found == controlsByFrame().end())
        return DefWindowProc(window, message, wParam, lParam);
    COperatingItemControl& control = *found->second;
    switch (message)
    {
    case WM_SHOWWINDOW:
        if (wParam == 0)
            break;
        control.updateLabel();
        return 0;
    case WM_CHAR:
        // 13 is the Enter key; it counts only once makeSettable has enabled the button.
        if (wParam != 13 || !IsWindowEnabled(control.m_setButton))
            break;
        control.applyInput();
        return 0;
    case WM_COMMAND:
        // Edit box notifications also arrive as WM_COMMAND, with other codes, and must not send a
        // value.
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        control.applyInput();
        return 0;
    case WM_MOVE:
        control.storePosition();
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace PFGWin32
