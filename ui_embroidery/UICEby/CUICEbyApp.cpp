/*
 * Builds the sub-application's things in dependency order and takes them down again. The designs
 * and the hoop model come first because the drawer, endless embroidery and the control are built
 * over them, and the control comes before the actions that drive it. Some members are counted
 * references or owned here, others are bare pointers to things that end themselves, and
 * terminateThings treats the two groups differently. Between those two calls, entering a run mode
 * or resuming goes to the control and the catalog.
 */
#include "ui_embroidery/UICEby/CUICEbyApp.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_embroidery/UICEby/CUIActionEbyCalibrate.h"
#include "ui_embroidery/UICEby/CUIActionEbySelectHoop.h"
#include "ui_embroidery/UICEby/CUIActionEbyTransformDesign.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/UICEby/CUICEbyDrawer.h"
#include "ui_embroidery/UICEby/CUICEbyEndlessEby.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/CUICEbyModelIncrementKnobActions.h"
#include "ui_embroidery/UICEby/CUICEbyThreadBrand.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <string>

namespace UICEby
{

CUICEbyApp::CUICEbyApp(OMThread* thread) : UICUtil::CUISubAppLogic(thread) {}

// Defined here, where CUICEbyEndlessEby is a complete type; the unique_ptr could not delete it
// from the header, which only declares the class.
CUICEbyApp::~CUICEbyApp() = default;

// The action's constructor asserts a control, so m_control must be set before this runs. The slot
// keeps a reference beside the container's entry.
template <class A> void CUICEbyApp::makeAction(UIF::TUIFRef<A>& slot)
{
    slot = new A(m_control);
    getContainer()->add(slot.get());
}

bool CUICEbyApp::createThings()
{
    if (!makeCommonThings())
        return false;
    UICI::CUIThingContainer* things = getContainer();

    m_combinedDesign = new CUICEbyCombinedDesign();
    things->add(m_combinedDesign.get());

    m_threadBrand = new CUICEbyThreadBrand(m_combinedDesign.get());
    things->add(static_cast<UICI::IUIBehavior*>(m_threadBrand));

    m_modelHoop = new CUICEbyModelHoop();
    things->add(m_modelHoop.get());
    m_combinedDesign->setHoopModel(m_modelHoop.get());

    // Entries show their thumbnail (their name when they have none), numbered by node index.
    m_catalog = new UICUtil::CUIStorageDeviceCatalog(nullptr);
    m_catalog->setEntryTextProperty(PARI::TAV_THUMBNAIL);
    m_catalog->setFolderKind(PARI::TAV_CATALOG_NODE_INDEX);
    m_catalog->setShowNameWithoutThumbnail(true);
    things->add(static_cast<UICI::IUIBehavior*>(m_catalog));

    m_drawer = new CUICEbyDrawer();
    things->add(m_drawer.get());
    m_drawer->setCombinedDesign(m_combinedDesign.get());
    m_drawer->setHoopModel(m_modelHoop.get());

    m_endless = std::make_unique<CUICEbyEndlessEby>(m_combinedDesign.get(), m_modelHoop.get());
    things->add(m_endless.get());

    m_control = new CUICEbyControl(m_combinedDesign.get(), m_modelHoop.get());
    m_control->setEndlessEby(m_endless.get());
    m_control->setDrawer(m_drawer.get());
    things->add(static_cast<UICI::IUIBehavior*>(m_control));
    // The catalog is made before the control, so its callback can only be set once the control
    // exists.
    m_catalog->setCatalogCB(m_control);

    m_knobActions = new CUICEbyModelIncrementKnobActions(this);
    things->add(m_knobActions.get());

    // The comma fold runs from left to right, so the actions are made and added in the order of
    // the tuple.
    std::apply([this](auto&... slot) { (makeAction(slot), ...); }, m_actions);
    m_selectHoop = new CUIActionEbySelectHoop(this);
    things->add(m_selectHoop.get());

    addMIEMapAction();
    addVFMActionDelegator();
    addSYMModeFactory();

    m_saveRestoreParams = new UICUtil::CUIActionSaveRestoreParams(getParameters());
    things->add(m_saveRestoreParams);

    m_calibrate = new CUIActionEbyCalibrate();
    things->add(m_calibrate.get());

    m_modelValue = new UICUtil::CUIModelValue();
    m_modelValue->setMinimum(0.0f);
    m_modelValue->setMaximum(1.0f);
    m_modelValue->setValue(0.0f);
    things->add(m_modelValue);
    return true;
}

void CUICEbyApp::terminateThings()
{
    // The base ends the children first, while the members they may still reach are in place. The
    // bare pointers are then cleared because their objects may already be gone.
    UICUtil::CUISubAppLogic::terminateThings();
    // Those that ended themselves with the children.
    m_threadBrand = nullptr;
    m_catalog = nullptr;
    m_control = nullptr;
    m_saveRestoreParams = nullptr;
    m_modelValue = nullptr;
    // Those held here: endless embroidery lets the designs and the hoop go first.
    m_endless.reset();
    std::apply([](auto&... slot) { ((slot = nullptr), ...); }, m_actions);
    m_selectHoop = nullptr;
    m_calibrate = nullptr;
    m_knobActions = nullptr;
    m_drawer = nullptr;
    m_modelHoop = nullptr;
    m_combinedDesign = nullptr;
}

void CUICEbyApp::resume()
{
    if (m_catalog != nullptr && m_catalog->getDeviceName() != nullptr)
    {
        // The name is the catalog's own: a copy, since acquiring may replace it.
        const std::string device = m_catalog->getDeviceName();
        m_catalog->acquireDevice(device.c_str(), PARI::CParameterPtr(), true);
    }
}

void CUICEbyApp::prepareModeChange(UICI::CUIConfirmationPtr handle)
{
    handle.release();
}

void CUICEbyApp::enterRunMode(SYMI::ERunModes, SYMI::ESYMISubModes subMode)
{
    if (m_control != nullptr)
    {
        // A device already chosen in the catalog is kept, so coming back to embroidery does not
        // reset the user's place. The null checks cover a call outside the time between
        // createThings and terminateThings.
        if (subMode == kTestDesignSubMode)
            m_control->postSelectTestDesign();
        else if (m_catalog != nullptr && m_catalog->getDeviceName() == nullptr)
            m_control->openUserDesigns();
    }
    if (m_modelValue != nullptr)
        m_modelValue->setValue(0.0f);
}

CUIActionEbyTransformDesign* CUICEbyApp::createTransformDesignAction(int kind)
{
    // The action asserts a design, so this may be called only after createThings and before
    // terminateThings.
    return new CUIActionEbyTransformDesign(m_combinedDesign.get(), kind);
}

CUICEbyModelHoop* CUICEbyApp::getModelHoop() const
{
    return m_modelHoop.get();
}

CUIActionEbyCalibrate* CUICEbyApp::getActionCalibrate() const
{
    return m_calibrate.get();
}

CUIActionEbySelectHoop* CUICEbyApp::getActionSelectHoop() const
{
    return m_selectHoop.get();
}

} // namespace UICEby
