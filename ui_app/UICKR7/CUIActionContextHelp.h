// The context help: the help key (machine key function 39) runs this action, which lays the help
// layer over the screen as a context-help dialog. The next touch picks the control under the
// finger; the layer then turns into the help page window showing the page named after that
// control's help id ("w" and four digits, "w4724.htm" where no control is named). The page
// window has back and forward keys over the history of pages reached through links (enabled as
// the history allows), a close key, and while a page shows, knob 1 scrolls it by 10 and knob 2
// by 20; closing gives the knobs back their earlier mappings. Only one help dialog is open at a
// time: pressing help while one is open changes nothing. Its table is in
// CUIActionContextHelpLayout.cpp. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_framework/UIF/IUIFWinContextHelp.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace UIF
{
class CUIFHTMLPanel;
}

namespace UICKR7
{

class CUIActionContextHelp : public UICI::IUIAction
{
public:
    using CMIEMapAction = UICUtil::CUIManualIncrementEncoder::CMIEMapAction;

    // The help window: the content of the help dialog, which owns it. Its layout is built by the
    // constructor.
    class CWinContextHelp : public UIF::IUIFWinContextHelp, public UICI::IUIWinAdapter
    {
    public:
        // Knob steps while a page shows.
        static constexpr float kKnob1Step = 10.0f;
        static constexpr float kKnob2Step = 20.0f;

        // A null map is a broken invariant.
        explicit CWinContextHelp(CMIEMapAction* encoderMap);
        ~CWinContextHelp() override;

        // The root; null once closed.
        UIF::CUIFWidget* getWidget() override { return m_root; }
        UIF::CUIFWidget* getRootWidget() const { return m_root; }
        // The root destroys itself later; the dialog goes with it.
        void close() override;
        CMIEMapAction* getEncoderMap() const { return m_encoderMap; }
        // The page panel of the tree; null once closed.
        UIF::CUIFHTMLPanel* getPage() const { return m_root != nullptr ? m_page : nullptr; }

        static const CWindowLayout& layout();

    private:
        UIF::CUIFWidget* m_root = nullptr;
        CMIEMapAction* m_encoderMap;
        UIF::CUIFHTMLPanel* m_page = nullptr;
    };

    // A null map is a broken invariant.
    explicit CUIActionContextHelp(CMIEMapAction* encoderMap);

    // Opens a new help dialog on the window root, unless one is open already.
    void doExecute(int argument) override;

    CMIEMapAction* getEncoderMap() const { return m_encoderMap; }

private:
    CMIEMapAction* m_encoderMap;
};

} // namespace UICKR7
