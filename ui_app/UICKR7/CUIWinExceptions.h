// The exceptions window: the popup that lists the machine errors waiting for the user, two at a
// time under the error picture, red on grey, oldest first (an entry too long for its line ends in
// "..." and a touch on it shows it whole in a message box), with "OK" to confirm them all (which
// empties the model and so closes the window) and "Log" for the trace log's page, six rows at a
// time at the end of the log, a line longer than a row broken onto as many rows as it needs
// (CUIWrappedTraceLog), errors red, warnings orange, the rest grey; "ESC" goes back. The
// log page takes a new snapshot whenever it shows, and every opening starts on the exceptions
// page. Each opening builds a new tree from the table in CUIWinExceptionsLayout.cpp. Window
// thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_utilities/UICUtil/IUIWinExceptions.h"

namespace UICKR7
{

class CUIWinExceptions : public UICUtil::IUIWinExceptions
{
public:
    explicit CUIWinExceptions(UICUtil::CUIModelExceptions* model) : UICUtil::IUIWinExceptions(model)
    {
    }
    ~CUIWinExceptions() override = default;

    UIF::CUIFWidget* createLayout() override;

    static const CWindowLayout& layout();
};

} // namespace UICKR7
