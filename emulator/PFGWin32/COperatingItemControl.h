// The window of one emulator item in the operating-item front end: the item's value as a label,
// and, once an input item of the same id is announced, an edit box and a "Set" button that send
// a new value for the item. Window position and visibility are kept per item in the registry
// store under "Software\Quallex\Tav\PFGWin32\OperatingItems\<item id>".
//
// Threads: controls are made and found by item id on the window thread (the announcements
// arrive there); their windows are made, changed and served on the operating-item thread. The
// value and display text belong to the operating-item thread: the window thread posts each new
// value to it, so the two never share them.
#pragma once

#include "platform/win/WinWindows.h"

#include <cstdint>
#include <string>

namespace PFGWin32
{

class CGuiEnvironment;

class COperatingItemControl
{
public:
    // Thread messages of the operating-item thread; wParam is the control.
    static constexpr UINT WM_CREATE_WINDOWS = WM_USER;
    static constexpr UINT WM_MAKE_SETTABLE = WM_USER + 1;
    // lParam carries the new value's bits.
    static constexpr UINT WM_SHOW_VALUE = WM_USER + 2;

    static constexpr int WIDTH = 150;
    static constexpr int HEIGHT = 45;
    static constexpr int SETTABLE_HEIGHT = 65;

    virtual ~COperatingItemControl() = default;
    COperatingItemControl(const COperatingItemControl&) = delete;
    COperatingItemControl& operator=(const COperatingItemControl&) = delete;

    // The value to send for a value typed in (already divided by the factor).
    virtual double normalizeInput(double value) const = 0;

    // Makes the control of the item type (0 binary, 1 floating, 2 round) and enters it under
    // its item id; a known item id or another type is a broken invariant. Window thread.
    static COperatingItemControl* createControl(const std::string& itemId, uint32_t itemType,
                                                const std::string& description, double value,
                                                double factor, double rangeMin, double rangeMax,
                                                const std::string& unit);
    // The control of the item id; a broken invariant when there is none. Window thread.
    static COperatingItemControl* findControl(const std::string& itemId);
    // Deletes every control and destroys its windows, and starts the cascade afresh. Only when
    // neither thread uses them any more.
    static void forgetAll();
    // The class's window procedure.
    static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void setEnvironment(CGuiEnvironment* environment) { m_environment = environment; }

    // Operating-item thread.
    void createWindows();
    void makeSettable();
    void showValue(double value);
    void applyInput();
    void storePosition();
    void setVisible(bool shown);

    // Window thread: hands the value to the operating-item thread.
    void displayValue(double value);

    const std::string& getItemId() const { return m_itemId; }
    HWND getFrame() const { return m_frame; }
    HWND getValueLabel() const { return m_valueLabel; }
    HWND getEditBox() const { return m_editBox; }
    HWND getSetButton() const { return m_setButton; }

    // "%8.3f" of value × factor, at any magnitude.
    static std::string formatText(double value, double factor);

    // Abstract: the item type's class is made through createControl.
    COperatingItemControl(std::string itemId, std::string description, double value, double factor,
                          double rangeMin, double rangeMax, std::string unit);

protected:
    double getRangeMin() const { return m_rangeMin; }
    double getRangeMax() const { return m_rangeMax; }

private:
    void updateLabel();
    std::string keyPath() const;

    std::string m_description;
    double m_factor;
    std::string m_itemId;
    double m_rangeMax;
    double m_rangeMin;
    std::string m_unit;
    std::string m_text;
    double m_value;
    HWND m_frame = nullptr;
    HWND m_valueLabel = nullptr;
    HWND m_editBox = nullptr;
    HWND m_setButton = nullptr;
    CGuiEnvironment* m_environment = nullptr;
};

} // namespace PFGWin32
