// The models and actions that the service window's tables take from the service window logic,
// written once as factories the tables name: a row's model or action is a plain function of the
// window adapter, so each sub-mode and parameter a page uses is one instance of a template here:
//
//     .bind(SModel::parameter(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON))
//     .onClick(SrcPage::subMode<68>)              // asks the mode master for sub-mode 68
//     .onShow(SrcPage::subMode<1>)                // back to Idle whenever the page shows
//     .onClick(SrcPage::confirmOK)                // the technician's OK to the running test
//     .onClick(SrcPage::confirmCancel)            // and ESC
//     .bind(SModel::logic(SrcPage::cancelConfirmationModel))  // ESC hidden while a test runs
//     .onShow(SrcPage::setParameter<PARI::TAV_UPPER_THREAD_MONITOR_IS_ON, 1>)  // through its
//     adapter .onClick(SrcPage::runScript, "servicescriptsstandard.zip|checkouttests.xml")
//     .bind(SModel::logic(SrcPage::subSystemPresent<SrcPage::EMC>))  // only on such a machine
//     .bind(SModel::logic(SrcPage::debugState))   // only while the welcome text is the debug word
//     .bind(SModel::logic(SrcPage::startStopModel))   // the test's tile
//     .bind(SModel::logic(SrcPage::scriptRunner))     // the test's status line
//
// A menu card or a card of a page's own deck is selected through the navigation list, not here
// (CUIWinServiceLayout). Every factory is called while the window is built, on the window thread,
// with the window's own adapter; a sub-application that has not made what a factory asks for is
// a broken invariant. Named, not anonymous: the unity build joins the group files that include it.
#pragma once

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_subapps/UICSrc/CUIActionSrc.h"
#include "ui_subapps/UICSrc/CUICSrcWinService.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICUtil/CUIActionExecuteCmd.h"
#include "ui_utilities/UICUtil/CUIModelIsSubSystemRegistered.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"

#include <string>

namespace UICKR7::SrcPage
{

inline UICSrc::CUICSrcWinService& srcWin(UICI::IUIWinAdapter& window)
{
    auto* service = dynamic_cast<UICSrc::CUICSrcWinService*>(&window);
    TCSI_ASSERT_TEXT(service != nullptr,
                     "service page built for a window that is no service window");
    return *service;
}

// What the sub-application handed out; one it has not made is a broken invariant.
template <class T> T* handedOut(T* made, const char* what)
{
    TCSI_ASSERT_TEXT(made != nullptr, (std::string("service window logic has no ") + what).c_str());
    return made;
}

// The service sub-mode as a value model: the test deck selects its card by it.
inline UIF::CUIFPresentationModel* subModeModel(UICI::IUIWinAdapter& window)
{
    return handedOut(srcWin(window).getModelSYMSubMode(), "sub-mode model");
}

// 1 while the sub-mode is a test's (neither 0 nor 1), else 0: the root deck's selector.
inline UIF::CUIFPresentationModel* testSelector(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFSelectedValueModel(subModeModel(window), false);
}

// Click or show: the mode master is asked for Service with the sub-mode; the screen follows once
// it has changed.
template <int SubMode> UIF::IUIFActionCB* subMode(UICI::IUIWinAdapter& window)
{
    return srcWin(window).createActionSrcMode(SubMode);
}

// The technician's answers to the running service test; the sub-application then returns to
// sub-mode 1.
inline UIF::IUIFActionCB* confirmOK(UICI::IUIWinAdapter& window)
{
    return handedOut(srcWin(window).getActionPTUserOKConfirmation(), "OK confirmation");
}
inline UIF::IUIFActionCB* confirmCancel(UICI::IUIWinAdapter& window)
{
    return handedOut(srcWin(window).getActionPTUserCancelConfirmation(), "cancel confirmation");
}
// Visible only once the test has passed (OK), and not while it runs (ESC).
inline UIF::CUIFPresentationModel* okConfirmationModel(UICI::IUIWinAdapter& window)
{
    return handedOut(srcWin(window).getModelPTUserOKConfirmation(), "OK confirmation model");
}
inline UIF::CUIFPresentationModel* cancelConfirmationModel(UICI::IUIWinAdapter& window)
{
    return handedOut(srcWin(window).getModelPTUserCancelConfirmation(),
                     "cancel confirmation model");
}

// The test's switch: 1 while it runs or steps; set to 1 it asks for "eStart", to 0 for "eStop".
inline UIF::CUIFPresentationModel* startStopModel(UICI::IUIWinAdapter& window)
{
    return handedOut(srcWin(window).getModelStartStop(), "start/stop model");
}
// The script runner's status line: "Running...", the script's lines, then its verdict.
inline UIF::CUIFPresentationModel* scriptRunner(UICI::IUIWinAdapter& window)
{
    return handedOut(srcWin(window).getScriptRunner(), "script runner");
}

// Click or show: the parameter's adapter is set to the value, which asks its owner for it.
template <int Id, int Value> UIF::IUIFActionCB* setParameter(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(srcWin(window).getParameter(Id),
                                          static_cast<float>(Value));
}

// Click: runs the command script (an archive member when the text ends in ".xml") on the window
// thread; nothing is shown when it cannot be loaded.
inline UIF::IUIFActionCB* runScript(UICI::IUIWinAdapter&, const char* command)
{
    return new UICUtil::CUIActionExecuteCmd(command);
}

// Visible only while the welcome text is the debug word.
inline UIF::CUIFPresentationModel* debugState(UICI::IUIWinAdapter&)
{
    return UICI::IUIWinAdapter::createModelDebugFacilityVisible();
}

// The optional subsystems a page asks for; enabled and visible only when the machine registered
// one of that name before the window was built.
inline constexpr char EMC[] = "EMC";
inline constexpr char WFC[] = "WFC";
inline constexpr char UFY[] = "UFY";
inline constexpr char FFX[] = "FFX";
template <const char* Name> UIF::CUIFPresentationModel* subSystemPresent(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIModelIsSubSystemRegistered(Name);
}

// The last value of the source from first to last, kept while the source holds another or none;
// 0 until it has held one. Always shown. A deck that selects its card by user value keeps its
// card over it when a value no card has arrives.
class CHeldValueModel : public UIF::CUIFDerivedValueModel
{
public:
    CHeldValueModel(UIF::CUIFValueModel* source, float first, float last)
        : m_first(first), m_last(last), m_source(source, this)
    {
        take();
    }

    void modelChanged(UIF::CUIFModel*) override
    {
        if (take())
            notifyObservers();
    }
    float getValue() override { return m_value; }
    float getMinimum() override { return m_first; }
    float getMaximum() override { return m_last; }

private:
    // Whether the value changed.
    bool take()
    {
        if (!m_source || !m_source->isVisible())
            return false;
        const float v = m_source->getValue();
        if (v < m_first || v > m_last || v == m_value)
            return false;
        m_value = v;
        return true;
    }

    float m_first;
    float m_last;
    float m_value = 0.0F;
    UIF::TUIFObservedSource<UIF::CUIFValueModel> m_source;
};

} // namespace UICKR7::SrcPage
