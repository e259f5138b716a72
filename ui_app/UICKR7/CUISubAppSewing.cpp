/*
 * Connects the sewing logic to its window, knobs and keys for as long as the application is
 * active. Unlike embroidery and setup, the window is built in activate and not in enterRunMode,
 * which only selects the stitch category before the base enters the mode. Deactivation stops the
 * logic first and closes the window last.
 */
#include "ui_app/UICKR7/CUISubAppSewing.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_sewing_screen/UICKR7/CUICSewWinFabrisor.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_utilities/UICUtil/CUIActionSelectValue.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

namespace UICKR7
{

CUISubAppSewing::CUISubAppSewing(OMThread* thread) : TUISubAppSewFrame<CUIWinSewing>(thread) {}

void CUISubAppSewing::activate(UICI::CUIConfirmationPtr handle)
{
    // The last message for this parameter can be missing, and so can its TEMP value; in both cases
    // the history limit stays as it was.
    const PARI::CParameterPtr history =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_MAX_HISTORY_STITCHES);
    if (!history.isNull())
        if (const PARI::CVariant* value = history->getValue(PARI::TEMP, true))
            getControl()->setMaxHistoryItems(value->getLong());
    UICSew::CUICSewApp::activate(handle);
    m_window->build(UICUtil::getWindowRoot());
    setInputsEnabled(true);
    hookEncoders(true);
    bindRepeatingKeys();
    // Installed at each activation; deleteInstance in deactivate is the counterpart, so the two
    // must stay paired.
    UICSew::IUICSewWinFabrisor::IFactory::setInstance(new CUICSewWinFabrisor::CFactory());

    UICUtil::CUIActionInvokeSYMModeFactory* modes = getSYMModeFactory();
    bind(16, getActionRewindToStart());
    if (getSubMode() == SYMI::UserSewing)
        bind(17, modes->createPreviousModeAction());
    else
        bind(17, getActionClearStitchSettings());
    bind(18, modeAction(SYMI::Setup, SYMI::Idle));
    bind(19, new UICUtil::CUIActionSelectValue(getControl()->getModelTutorialIsActive(), 1.0f));
    bind(20, categoryAction(UICSew::CUICSewControl::ePersonal));
    bind(22, modeAction(SYMI::Embroidery, SYMI::Default));
    // The key is 22 plus the category: category 1 lands on key 23 and category 5 on key 27.
    // Starting at 0 would overwrite the embroidery key 22.
    for (int category = 1; category <= 5; ++category)
        bind(22 + category, categoryAction(category));
    bind(38, getActionShowFabrisor());
    bind(40, categoryAction(8));
    getContainer()->initialize(handle);
}

void CUISubAppSewing::deactivate(UICI::CUIConfirmationPtr handle)
{
    UICSew::CUICSewApp::deactivate(handle);
    hookEncoders(false);
    UICSew::IUICSewWinFabrisor::IFactory::deleteInstance();
    getContainer()->deInitialize(handle);
    m_window->close();
}

void CUISubAppSewing::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    getControl()->selectStitchCategory(UICSew::CUICSewControl::ePractical, false);
    UICSew::CUICSewApp::enterRunMode(runMode, subMode);
}

} // namespace UICKR7
