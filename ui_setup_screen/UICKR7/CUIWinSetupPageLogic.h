// The models and actions that the setup window's page tables take from the setup window logic,
// written once as factories the tables name: a row's model or action is a plain function of the
// window adapter, so each parameter, sub-mode and change a page uses is one instance of a
// template here, e.g.
//
//     .bind(SModel::parameter(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED))
//     .onShow(SetupPage::enterSubMode<28>)
//     .onClick(SetupPage::applyAndSave)
//     .onClick(SetupPage::clearSettings)
//     .onClick(SetupPage::changeParameter<PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, 1>)
//     .bind(SModel::logic(SetupPage::debugFacilityVisible))
//     .bind(SModel::logic(SetupPage::logicModel<&UICStp::CUICStpWinSetup::getModelState>))
//
// Every factory is called while the window is built, on the window thread, with the window's own
// adapter; a sub-application that has not made what a factory asks for is a broken invariant.
// A factory makes a new object that the widget takes over, or hands out the sub-application's
// own (the save and clear actions), which the widget holds a reference on. Named, not anonymous:
// the unity build joins the page files that include it.
#pragma once

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICUtil/CUIActionAlterParameterFactory.h"
#include "ui_utilities/UICUtil/CUIActionInvokeSYMModeFactory.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"

namespace UICKR7::SetupPage
{

inline CUIWinSetup& setupWin(UICI::IUIWinAdapter& window)
{
    auto* setup = dynamic_cast<CUIWinSetup*>(&window);
    TCSI_ASSERT_TEXT(setup != nullptr, "setup page built for a window that is no setup window");
    return *setup;
}

// The action of the panel of a card that enters the setup sub-mode when shown.
template <int SubMode> UIF::IUIFActionCB* enterSubMode(UICI::IUIWinAdapter& window)
{
    UICI::IUIAction* action = setupWin(window).createActionInvokeSYMMode(SubMode);
    TCSI_ASSERT_TEXT(action != nullptr, "setup window logic makes no run-mode action");
    return action;
}

// The run mode before Setup.
inline UIF::IUIFActionCB* previousRunMode(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIActionInvokeSYMModeFactory* factory = setupWin(window).getSYMModeFactory();
    TCSI_ASSERT_TEXT(factory != nullptr, "setup window logic has no run-mode factory");
    return factory->createPreviousRunModeAction();
}

// Saving the settings and clearing their temporary layer.
inline UIF::IUIFActionCB* applyAndSave(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIActionParamApplyAndSave* action = setupWin(window).getActionParamApplyAndSave();
    TCSI_ASSERT_TEXT(action != nullptr, "setup window logic has no save of the settings");
    return action;
}
inline UIF::IUIFActionCB* clearSettings(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIActionParamClearSettings* action = setupWin(window).getActionParamClearSettings();
    TCSI_ASSERT_TEXT(action != nullptr, "setup window logic has no clearing of the settings");
    return action;
}

// A change request of the parameter to the value on every click (the alter-parameter factory's:
// a bool is value > 0, a long the value). The value is a whole number: a float template argument
// is beyond some of the compilers the project builds with.
template <int Id, int Value> UIF::IUIFActionCB* changeParameter(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIActionAlterParameterFactory* factory = setupWin(window).getAlterParameterFactory();
    TCSI_ASSERT_TEXT(factory != nullptr, "setup window logic has no alter-parameter factory");
    return factory->createChangeAction(Id, static_cast<float>(Value));
}

// A model the setup logic hands out by the getter (the outer decks' page-selector models, the
// reset-to-factory model, the start/stop and state models).
template <auto Getter> UIF::CUIFPresentationModel* logicModel(UICI::IUIWinAdapter& window)
{
    UIF::CUIFPresentationModel* model = (setupWin(window).*Getter)();
    TCSI_ASSERT_TEXT(model != nullptr, "setup window logic has no such model");
    return model;
}

// Visible only while the welcome text is the debug word.
inline UIF::CUIFPresentationModel* debugFacilityVisible(UICI::IUIWinAdapter&)
{
    return UICI::IUIWinAdapter::createModelDebugFacilityVisible();
}

} // namespace UICKR7::SetupPage
