/*
 * Adds the machine's screen to the embroidery logic through one window object that outlives its
 * openings. It is created after the base logic, built on the window root at each run-mode entry,
 * closed on deactivation and deleted on termination. Activation enables the inputs and binds the
 * keys before it initializes the container.
 */
#include "ui_app/UICKR7/CUISubAppEmbroidery.h"

#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/UICKR7/CUIWinEmbroiderySelectHoop.h"
#include "ui_utilities/UICUtil/CUIActionSelectValue.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

namespace UICKR7
{

CUISubAppEmbroidery::CUISubAppEmbroidery(OMThread* thread)
    : TUISubAppFrame<UICEby::CUICEbyApp>(thread)
{
}

bool CUISubAppEmbroidery::createThings()
{
    // A failed base start returns before the window exists, so m_window stays null and the delete
    // in terminateThings does nothing.
    if (!UICEby::CUICEbyApp::createThings())
        return false;
    m_window = new CUIWinEmbroidery(this);
    createEncoders();
    return getContainer()->createThings();
}

void CUISubAppEmbroidery::activate(UICI::CUIConfirmationPtr handle)
{
    setInputsEnabled(true);
    hookEncoders(true);
    const SYMI::ESYMISubModes subMode = getSubMode();
    // In other sub-modes key 17 gets no binding here.
    if (subMode == SYMI::UserEbyTestPattern || subMode == SYMI::UserEmbroidery)
        bind(17, getSYMModeFactory()->createPreviousModeAction());
    bind(18, modeAction(SYMI::Setup, SYMI::Idle));
    if (getRunMode() == SYMI::Embroidery)
        bind(19, new UICUtil::CUIActionSelectValue(getControl()->getSelectorModel(), 1.0f));
    bind(21, modeAction(SYMI::Sewing, SYMI::Default));
    bind(32, getActionStitchOut());
    getContainer()->initialize(handle);
}

void CUISubAppEmbroidery::deactivate(UICI::CUIConfirmationPtr handle)
{
    // Closing keeps the object, so a later enterRunMode can build it again.
    m_window->close();
    hookEncoders(false);
    getContainer()->deInitialize(handle);
}

void CUISubAppEmbroidery::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    UICEby::CUICEbyApp::enterRunMode(runMode, subMode);
    m_window->build(UICUtil::getWindowRoot());
}

void CUISubAppEmbroidery::terminateThings()
{
    // The window was given this application, so it goes before the base logic ends.
    delete m_window;
    m_window = nullptr;
    UICEby::CUICEbyApp::terminateThings();
}

void CUISubAppEmbroidery::suspend()
{
    UICEby::CUICEbyApp::suspend();
    setInputsEnabled(false);
}

void CUISubAppEmbroidery::resume()
{
    UICEby::CUICEbyApp::resume();
    setInputsEnabled(true);
}

void CUISubAppEmbroidery::selectHoop()
{
    // The dialog is a local object, destroyed when this method returns.
    CUIWinEmbroiderySelectHoop window(this);
    window.build(UICUtil::getWindowRoot());
}

} // namespace UICKR7
