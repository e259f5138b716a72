// The message-box window: the widgets of every message box of the touch screen. The logic half
// (UICUtil::IUIWinMsgBox) holds the box's models and answers; this half builds one root with a
// top card deck on the box-type model and all eleven cards, one per box type, of which the deck
// shows the card whose user value is the box type: the plain message (0), the dismissible
// message (1), the question (2), the switch-on and switch-off questions (3, 4), the keyboard
// (5), the number pad (6), the trash-can question (7), the notice without buttons (8), the
// full-screen notice (9) and the language choice (10). Every box builds its tree anew, so no
// keyboard page or list position survives a box; a card or keyboard page is built when the box
// first shows it (or a dump asks for it). The table is in CUIWinMsgBoxLayout.cpp.
//
// The factory shows one box per call: the box lives on the stack of create, runs modally over
// the window root (the window thread keeps dispatching inside, so a box asked for meanwhile opens
// over it and returns first) and is gone when create returns the answer. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

namespace UICKR7
{

class CUIWinMsgBox : public UICUtil::IUIWinMsgBox
{
public:
    class CFactory : public UICUtil::IUIWinMsgBox::IFactory
    {
    public:
        // Shows the box and answers its result; boxOut, when given, points at the box until
        // create returns (then null).
        int create(int boxType, const char* text, const PARI::CParameterHandle& value,
                   UICUtil::IUIWinMsgBox** boxOut) override;
    };

    // The keyboard: 6 pages of 4 rows of 8 places; each key is one byte that is both its label
    // and the text it types. A place without a key is null; the wide space key (columns 3 and 4
    // of row 3) is not in the grid.
    static constexpr int kPages = 6;
    static constexpr int kRows = 4;
    static constexpr int kColumns = 8;
    using KeyPage = const char* const[kRows][kColumns];
    static const KeyPage& keyPage(int page);
    static const char* const TAB_LABELS[kPages];
    static constexpr const char* SPACE = " ";

    CUIWinMsgBox(int boxType, const char* text, const PARI::CParameterHandle& value);

    UIF::CUIFWidget* createLayout() override;

    static const CWindowLayout& layout();
};

} // namespace UICKR7
