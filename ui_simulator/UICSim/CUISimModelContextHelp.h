// The model of the panel's help area, an HTML panel: when the pointer rests over a widget of
// the window that carries a name (its help id), the help area opens that widget's page and,
// after a pause, scrolls slowly through it, waits at the bottom and starts again from the top.
//
// The help panel is the first HTML panel that draws with this model. From then on every pointing
// message (move, press or release anywhere in the window) restarts a periodic 600 ms check of
// the widget under the last pointer position: the kit's hit test, then up through the parents
// to the first framework widget with a name. A new name opens its page without history; the
// same name again starts the scroll cycle: 8 s at the top, one scroll unit every 100 ms, 4 s at
// the bottom, back to the top. A page that does not exist stays the current name (the panel
// shows what it shows for a missing page) and is not asked for again.
//
// Made on the window thread, where the pointing messages and the timer's expiries arrive.
#pragma once

#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"

#include <cstdint>
#include <string>

namespace UIF
{
class CUIFHTMLPanel;
}

namespace UICSim
{

class CUISimModelContextHelp
    : public UIF::CUIFPresentationModel,
      public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver,
      public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr unsigned kCheckMs = 600;
    static constexpr unsigned kTopWaitMs = 8000;
    static constexpr unsigned kScrollMs = 100;
    static constexpr unsigned kBottomWaitMs = 4000;

    CUISimModelContextHelp() = default;
    ~CUISimModelContextHelp() override;

    // Takes the first HTML panel that draws with the model as the help panel.
    void prepareDraw(UIF::CUIFWidget* widget) override;
    // The help panel going away unbinds it and stops the checks.
    void removeObserver(UIF::CUIFModelCB* observer) override;

    using PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver::receive;
    void receive(const PDCI::CMsgPDCPointingStateChanged& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

    const std::string& getCurrentPage() const { return m_currentPage; }
    UIF::CUIFHTMLPanel* getHelpPanel() const { return m_helpPanel; }

private:
    void restartTimer(unsigned ms);
    // The help id under the pointer, or null.
    const char* findHelpId() const;
    void scroll();

    std::string m_currentPage;
    UIF::CUIFHTMLPanel* m_helpPanel = nullptr;
    // false: the next check on the same page starts the wait at the top; true: it scrolls.
    bool m_scrollPhase = false;
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
};

} // namespace UICSim
