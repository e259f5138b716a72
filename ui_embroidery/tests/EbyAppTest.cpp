// The embroidery sub-application and its window logic, taken through the phases as the frame
// takes them: its members made and registered, the run-mode entries opening the designs'
// devices, the mode change never delayed, the window logic answering the members. The devices
// answer as the test says; the module stand-in answers the hoop requests.
#include "ui_embroidery/tests/EbyControlTestSupport.h"

#include "ui_embroidery/UICEby/CUIActionEbyCalibrate.h"
#include "ui_embroidery/UICEby/CUIActionEbySelectHoop.h"
#include "ui_embroidery/UICEby/CUIActionEbyTransformDesign.h"
#include "ui_embroidery/UICEby/CUICEbyApp.h"
#include "ui_embroidery/UICEby/CUICEbyDrawer.h"
#include "ui_embroidery/UICEby/CUICEbyEndlessEby.h"
#include "ui_embroidery/UICEby/CUICEbyModelIncrementKnobActions.h"
#include "ui_embroidery/UICEby/CUICEbyThreadBrand.h"
#include "ui_embroidery/UICEby/CUICEbyWinMain.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ebyapp
{

using App = UICEby::CUICEbyApp;
using Lines = std::vector<std::string>;

// The sub-application as the frame uses it: the children are created with it and initialised
// when it is activated.
class CFramedApp : public App
{
public:
    using App::App;
    // The sub-application goes first because its createThings fills the container; if it fails,
    // the children are not created at all.
    bool createThings() override { return App::createThings() && getContainer()->createThings(); }
    // The sub-application's own activation runs before the children are initialised, and both are
    // given the same confirmation handle.
    void activate(UICI::CUIConfirmationPtr handle) override
    {
        App::activate(handle);
        getContainer()->initialize(handle);
    }
    // Keeps the order of activate and does not reverse it: the sub-application first, then its
    // children.
    void deactivate(UICI::CUIConfirmationPtr handle) override
    {
        App::deactivate(handle);
        getContainer()->deInitialize(handle);
    }
};

// The window logic with the close its layout would have.
class CWindow : public UICEby::CUICEbyWinMain
{
public:
    using CUICEbyWinMain::CUICEbyWinMain;
    void close() override {}
};

class EbyApp : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        UICITest::CUIFixture::SetUp();
        // The last parameters and the hoop data cache are shared by the whole program. They are
        // emptied here and again in TearDown, so no test sees values left by another.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        HGD::clearHoopDataCache();
        module = std::make_unique<t52process::CEmbroideryModuleStandIn>();
        // An instance that is already set is deleted first, so that the watched one takes its
        // place. The same goes for the order in TearDown, which deletes the watched one before the
        // base fixture ends.
        UEPI::IUepMGR::deleteInstance();
        UEPI::IUepMGR::setInstance(new ebytest::CWatchedDesignManager());
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        OSSWin32::COSServiceMGR::installDefault();
        eeprom = new ebytest::CMemoryEeprom();
        // The word is written before the device is installed, so the control finds -1 from its
        // first read on.
        eeprom->words[UICEby::CUICEbyControl::kResumeIndexWord] = -1;
        FSAI::IEepromDevice::setInstance(eeprom);
        UICUtil::IUIWinMsgBox::setFactory(new ebytest::CFakeBoxes());
        // The manager and all its devices write into the same log, so requests shows lookups and
        // catalog openings in one sequence, as in "getDeviceByName EmbroideryUserDesigns" followed
        // by "openCatalog".
        manager = new catalogtest::CFakeDeviceMGR(requests);
        // Each device gets a root of its own with one folder, "Designs", which gives the resume
        // test a place below the root to go to.
        for (const char* name :
             {"EmbroideryUserDesigns", "EmbroideryTestDesigns", "EBY_PC_CARD", "MyDesign"})
        {
            auto device = std::make_unique<catalogtest::CFakeDevice>(name, requests);
            device->root = pcctest::makeRoot(name);
            pcctest::addFolder(device->root, "Designs");
            devices.push_back(std::move(device));
        }
        // The manager gets plain pointers only; the devices stay owned by the fixture and must
        // outlive it.
        for (const auto& device : devices)
            manager->devices.push_back(device.get());
    }
    void TearDown() override
    {
        endApp();
        // Requests still open are answered with an error, and the wait that follows lets those
        // answers be handled before the manager and the devices go.
        for (const auto& device : devices)
            device->answerAllWithError();
        OXF::waitAllIdle();
        // The manager goes before the devices, because it holds plain pointers to them.
        SDDI::IDeviceMGR::deleteInstance();
        devices.clear();
        UICUtil::IUIWinMsgBox::deleteFactory();
        FSAI::IEepromDevice::deleteInstance();
        UEPI::IUepMGR::deleteInstance();
        module.reset();
        HGD::clearHoopDataCache();
        FSAI::IAbstractFactory::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        // The base fixture is taken down last, since the steps above still need its window thread.
        UICITest::CUIFixture::TearDown();
    }

    // Runs the function on the window thread and then waits until the messages it caused have been
    // handled. Callers capture locals by reference and read the results right afterwards, so the
    // function must have run by the time this returns.
    void ui(const std::function<void()>& fn)
    {
        onUIThread(fn);
        OXF::waitAllIdle();
    }
    // A confirmation without a callback: nobody is told when it is done, and the tests rely on the
    // wait in ui instead.
    UICI::CUIConfirmationPtr handle()
    {
        return UICI::CUIConfirmation::create(static_cast<UICI::IUIConfirmationCB*>(nullptr));
    }
    // Through the phases of the main application: made, bound, initialised and started.
    void makeApp()
    {
        ui([this] {
            app = new CFramedApp(uiThread());
            ASSERT_TRUE(app->createThings());
            ASSERT_TRUE(app->setThread(uiThread()));
            app->resolveRelations();
            app->initialize(handle());
        });
        // Initialising and starting are separate ui calls, so everything the first one posts is
        // handled and "ready" is reached before start runs.
        ASSERT_TRUE(app->isIn("ready"));
        ui([this] { app->start(); });
        ASSERT_TRUE(app->getControl()->isInState("createDesign"));
        // Drops what the start itself asked for, so the first take in a test shows only the
        // requests that test caused.
        requests.take();
    }
    // Does nothing when no sub-application was made or it has already ended, so a test may call it
    // early and TearDown may call it again.
    void endApp()
    {
        if (app == nullptr)
            return;
        // Two ui calls, so that whatever deInitialize posts is handled before terminate.
        ui([this] { app->deInitialize(handle()); });
        ui([this] { app->terminate(); });
        // The pointer is dropped and not deleted here; terminate is the last call made through it.
        app = nullptr;
        // The hoop model is reached through a program-wide instance. Null here shows that it ended
        // with the sub-application and cannot leak into the next test.
        EXPECT_EQ(UICEby::CUICEbyModelHoop::getInstance(), nullptr);
    }
    // The value is set to 1 beforehand, the top of its range, so that the 0 read afterwards proves
    // that entering reset it and not that it was 0 all along.
    void enter(SYMI::ESYMISubModes subMode)
    {
        ui([&] {
            app->getModelValue()->setValue(1.0f);
            app->enterRunMode(SYMI::Embroidery, subMode);
        });
        EXPECT_EQ(app->getModelValue()->getValue(), 0.0f);
    }
    // The name is copied into a string on the window thread, so the result does not depend on the
    // catalog's own pointer. A catalog without a device gives "-", as a string cannot be made from
    // null.
    std::string device()
    {
        std::string name;
        ui([&] {
            const char* held = app->getCatalogDesigns()->getDeviceName();
            name = held != nullptr ? held : "-";
        });
        return name;
    }

    // The file-access factory enters a data folder of the test's own (the snapshot a
    // stitch-out saves, the factory's probe file), never the build's.
    WinTestFolder folder;
    ebytest::CHoopStore store;
    EXMTest::CRecordingExm exceptions;
    std::unique_ptr<t52process::CEmbroideryModuleStandIn> module;
    // Owned by the program-wide instance from SetUp on. TearDown deletes it there, so this pointer
    // is for use within a test only.
    ebytest::CMemoryEeprom* eeprom = nullptr;
    // Declared before the devices that write into it, so it is destroyed after them.
    catalogtest::CLog requests;
    catalogtest::CFakeDeviceMGR* manager = nullptr;
    std::vector<std::unique_ptr<catalogtest::CFakeDevice>> devices;
    CFramedApp* app = nullptr;
};

// Every member is made, each added once to the children, in the order the frame relies on (the
// designs before those that draw and stitch them, the actions after the control); the hoop
// model is the program's one, and all of them end with the sub-application.
TEST_F(EbyApp, MakesItsMembersAndRegistersEachOnceInOrder)
{
    // The constructor makes no members: before createThings the getters answer null. This one is
    // never created or started, so it is simply destroyed at the end of the block.
    ui([this] {
        CFramedApp fresh(uiThread());
        EXPECT_EQ(fresh.getControl(), nullptr);
        EXPECT_EQ(fresh.getCombinedDesign(), nullptr);
        EXPECT_EQ(fresh.getActionOK(), nullptr);
        EXPECT_EQ(fresh.getModelValue(), nullptr);
    });
    makeApp();
    ui([this] {
        // The container is compared by address, and an object with several bases can have a
        // different address for each. So every member is cast to the IUIThing that the container
        // hands out, where needed along the path through IUIBehavior.
        const std::vector<const void*> expected = {
            static_cast<UICI::IUIThing*>(app->getCombinedDesign()),
            static_cast<UICI::IUIThing*>(static_cast<UICI::IUIBehavior*>(app->getThreadBrand())),
            static_cast<UICI::IUIThing*>(static_cast<UICI::IUIBehavior*>(app->getModelHoop())),
            static_cast<UICI::IUIThing*>(static_cast<UICI::IUIBehavior*>(app->getCatalogDesigns())),
            static_cast<UICI::IUIThing*>(app->getDrawer()),
            static_cast<UICI::IUIThing*>(app->getEndlessEby()),
            static_cast<UICI::IUIThing*>(static_cast<UICI::IUIBehavior*>(app->getControl())),
            static_cast<UICI::IUIThing*>(app->getModelIncrementKnobActions()),
            static_cast<UICI::IUIThing*>(app->getActionOK()),
            static_cast<UICI::IUIThing*>(app->getActionEscape()),
            static_cast<UICI::IUIThing*>(app->getActionEditDesign()),
            static_cast<UICI::IUIThing*>(app->getActionNewDesign()),
            static_cast<UICI::IUIThing*>(app->getActionAddDesign()),
            static_cast<UICI::IUIThing*>(app->getActionEndlessFillHoop()),
            static_cast<UICI::IUIThing*>(app->getActionCheckDesignOutline()),
            static_cast<UICI::IUIThing*>(app->getActionCheckDesignTopLeft()),
            static_cast<UICI::IUIThing*>(app->getActionCheckDesignTopRight()),
            static_cast<UICI::IUIThing*>(app->getActionCheckDesignBottomLeft()),
            static_cast<UICI::IUIThing*>(app->getActionCheckDesignBottomRight()),
            static_cast<UICI::IUIThing*>(app->getActionStitchOut()),
            static_cast<UICI::IUIThing*>(app->getActionSelectDesignByNumber()),
            static_cast<UICI::IUIThing*>(app->getActionSkipStitches()),
            static_cast<UICI::IUIThing*>(app->getActionGoToUserStitch()),
            static_cast<UICI::IUIThing*>(app->getActionUndoSkipStitches()),
            static_cast<UICI::IUIThing*>(app->getActionMoveHoopToThreadingPosition()),
            static_cast<UICI::IUIThing*>(app->getActionAdjustThreadTension()),
            static_cast<UICI::IUIThing*>(app->getActionSaveDesign()),
            static_cast<UICI::IUIThing*>(app->getActionDeleteDesign()),
            static_cast<UICI::IUIThing*>(app->getActionChangeThreadBrand()),
            static_cast<UICI::IUIThing*>(app->getActionChangeStitchSettings()),
            static_cast<UICI::IUIThing*>(app->getActionSelectHoop()),
            static_cast<UICI::IUIThing*>(app->getMIEMapAction()),
            static_cast<UICI::IUIThing*>(app->getVFMActionDelegator()),
            static_cast<UICI::IUIThing*>(app->getSYMModeFactory()),
            static_cast<UICI::IUIThing*>(app->getActionSaveRestoreParams()),
            static_cast<UICI::IUIThing*>(app->getActionCalibrate()),
            static_cast<UICI::IUIThing*>(app->getModelValue()),
        };
        ASSERT_EQ(expected.size(), 37u);
        // A set keeps equal addresses once, so 37 entries mean no member is listed twice. A single
        // null would still pass as one of the 37, which is why nulls are counted separately.
        EXPECT_EQ(std::set<const void*>(expected.begin(), expected.end()).size(), 37u);
        EXPECT_EQ(std::count(expected.begin(), expected.end(), nullptr), 0);
        UICI::CUIThingContainer* things = app->getContainer();
        // Equal sizes rule out an extra child at the end and keep the loop below within the
        // container.
        ASSERT_EQ(things->getThingCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(things->getThing(i), expected[i]) << "child " << i;

        // From here on the wiring between the members is checked: the designs, the drawer, the
        // control, the catalog and the thread brand must all refer to the same objects the
        // sub-application hands out, not to copies of their own.
        EXPECT_EQ(app->getModelHoop(), UICEby::CUICEbyModelHoop::getInstance());
        EXPECT_EQ(app->getCombinedDesign()->getHoopModel(), app->getModelHoop());
        EXPECT_EQ(app->getDrawer()->getCombinedDesign(), app->getCombinedDesign());
        EXPECT_EQ(app->getDrawer()->getHoopModel(), app->getModelHoop());
        EXPECT_EQ(app->getControl()->getCombinedDesign(), app->getCombinedDesign());
        EXPECT_EQ(app->getControl()->getDrawer(), app->getDrawer());
        EXPECT_EQ(app->getCatalogDesigns()->getCatalogCB(), app->getControl());
        EXPECT_EQ(app->getCatalogDesigns()->getFolderKind(), PARI::TAV_CATALOG_NODE_INDEX);
        EXPECT_EQ(app->getThreadBrand()->getCombinedDesign(), app->getCombinedDesign());
        EXPECT_EQ(app->getModelValue()->getMinimum(), 0.0f);
        EXPECT_EQ(app->getModelValue()->getMaximum(), 1.0f);
        EXPECT_STREQ(static_cast<MSBI::CMsgHandler*>(app)->getName(), "UISubAppEmbroidery");
    });
}

// Sub-mode 123 ends in the test designs' selection whatever was loaded; any other opens the
// user's designs once, and keeps a device the catalog already holds (the card among them). The
// value model reads 0 after every entry.
TEST_F(EbyApp, EnteringTheRunModeOpensTheDesignsTheSubModeAsksFor)
{
    makeApp();
    enter(SYMI::UserEmbroidery);
    EXPECT_EQ(requests.take(), (Lines{"getDeviceByName EmbroideryUserDesigns", "openCatalog"}));
    EXPECT_EQ(device(), "EmbroideryUserDesigns");
    // The catalog still holds the user's designs from the first entry, so the second asks the
    // devices for nothing.
    enter(SYMI::UserEmbroidery);
    EXPECT_EQ(requests.take(), Lines{});

    // The card is put into the catalog directly. Its own requests are dropped, so the empty list
    // after the next entry speaks for that entry alone.
    ui([this] { app->getCatalogDesigns()->acquireDevice("EBY_PC_CARD", {}, true); });
    requests.take();
    enter(SYMI::UserEmbroidery);
    EXPECT_EQ(requests.take(), Lines{});
    EXPECT_EQ(device(), "EBY_PC_CARD");

    // As if a design were being edited.
    ui([this] { app->getControl()->enterState("editDesign"); });
    // The catalog holds the card and the control is in "editDesign", so both the device and the
    // state have to change for the checks below to pass.
    enter(SYMI::UserEbyTestPattern);
    EXPECT_TRUE(app->getControl()->isInState("newDesign_select"));
    EXPECT_EQ(device(), "EmbroideryTestDesigns");
    EXPECT_EQ(app->getControl()->getPage(), 0);
}

// A mode change is confirmed before prepareModeChange returns, also while stitching.
TEST_F(EbyApp, AModeChangeIsConfirmedAtOnceEvenWhileStitching)
{
    makeApp();
    UICITest::CLog log;
    UICITest::CHandleCB callback("change", log);
    // The states are set directly with enterState, so no real stitch-out is needed to have the
    // control in "stitchRunning".
    for (const char* state : {"createDesign", "stitchRunning"})
    {
        SCOPED_TRACE(state);
        ui([&] {
            app->getControl()->enterState(state);
            app->prepareModeChange(UICI::CUIConfirmation::create(&callback));
            // Checked inside the same function on the window thread, before any posted message can
            // be handled. A confirmation that came later through the queue would still count 0
            // here.
            EXPECT_EQ(log.count("change done"), 1);
        });
        // Emptied so that the second state is again expected to give exactly one line.
        log.clear();
    }
    // Puts the control back into "createDesign", so that the sub-application is not ended from the
    // stitching state.
    ui([this] { app->getControl()->enterState("createDesign"); });
}

// Coming back from setup asks the catalog to acquire its device again, which lists the device
// anew from its root; a catalog without a device asks for nothing.
TEST_F(EbyApp, ResumingAcquiresTheCurrentDeviceAgain)
{
    makeApp();
    // No device has been acquired yet, so there is nothing to acquire again.
    ui([this] { app->resume(); });
    EXPECT_EQ(requests.take(), Lines{});
    ui([this] { app->getCatalogDesigns()->acquireDevice("EBY_PC_CARD", {}, true); });
    ui([this] {
        UICUtil::CUIStorageDeviceCatalog* catalog = app->getCatalogDesigns();
        // The catalog's value is the index of an entry, passed as a float; setting it to the index
        // of "Designs" goes into that folder.
        catalog->setValue(static_cast<float>(catalog->indexOfName("Designs")));
    });
    requests.take();
    ui([this] {
        // Makes sure the catalog really is below the root. Otherwise the null parent folder after
        // resuming would prove nothing.
        ASSERT_FALSE(app->getCatalogDesigns()->getParentFolder().isNull()) << "in Designs";
        app->resume();
    });
    EXPECT_EQ(requests.take(), (Lines{"getDeviceByName EBY_PC_CARD", "openCatalog"}));
    ui([this] {
        UICUtil::CUIStorageDeviceCatalog* catalog = app->getCatalogDesigns();
        EXPECT_STREQ(catalog->getDeviceName(), "EBY_PC_CARD");
        EXPECT_TRUE(catalog->getParentFolder().isNull());
    });
}

// The window logic answers the sub-application's members, makes a new transform action on each
// call and keeps one parameter adapter per id.
TEST_F(EbyApp, TheWindowLogicAnswersTheSubApplicationsMembers)
{
    makeApp();
    ui([this] {
        CWindow window(app);
        // Each pair holds the window's answer and the sub-application's. A new getter of the
        // window logic belongs here as a further pair.
        const std::vector<std::pair<const void*, const void*>> pairs = {
            {window.getActionAddDesign(), app->getActionAddDesign()},
            {window.getActionAdjustThreadTension(), app->getActionAdjustThreadTension()},
            {window.getActionCalibrate(), app->getActionCalibrate()},
            {window.getActionChangeStitchSettings(), app->getActionChangeStitchSettings()},
            {window.getActionChangeThreadBrand(), app->getActionChangeThreadBrand()},
            {window.getActionCheckDesignBottomLeft(), app->getActionCheckDesignBottomLeft()},
            {window.getActionCheckDesignBottomRight(), app->getActionCheckDesignBottomRight()},
            {window.getActionCheckDesignOutline(), app->getActionCheckDesignOutline()},
            {window.getActionCheckDesignTopLeft(), app->getActionCheckDesignTopLeft()},
            {window.getActionCheckDesignTopRight(), app->getActionCheckDesignTopRight()},
            {window.getActionDeleteDesign(), app->getActionDeleteDesign()},
            {window.getActionEditDesign(), app->getActionEditDesign()},
            {window.getActionEndlessFillHoop(), app->getActionEndlessFillHoop()},
            {window.getActionEscape(), app->getActionEscape()},
            {window.getActionGoToUserStitch(), app->getActionGoToUserStitch()},
            {window.getActionMoveHoopToThreadingPosition(),
             app->getActionMoveHoopToThreadingPosition()},
            {window.getActionNewDesign(), app->getActionNewDesign()},
            {window.getActionOK(), app->getActionOK()},
            {window.getActionSaveDesign(), app->getActionSaveDesign()},
            {window.getActionSelectDesignByNumber(), app->getActionSelectDesignByNumber()},
            {window.getActionSelectHoop(), app->getActionSelectHoop()},
            {window.getActionSkipStitches(), app->getActionSkipStitches()},
            {window.getActionStitchOut(), app->getActionStitchOut()},
            {window.getActionUndoSkipStitches(), app->getActionUndoSkipStitches()},
            {window.getSYMModeFactory(), app->getSYMModeFactory()},
            {window.getActionSaveRestoreParams(), app->getActionSaveRestoreParams()},
            {window.getMIEMapAction(), app->getMIEMapAction()},
            {window.getCombinedDesign(), app->getCombinedDesign()},
            {window.getDrawer(), app->getDrawer()},
            {window.getControl(), app->getControl()},
            {window.getModelDesignNumber(), app->getControl()->getModelNumberText()},
            {window.getEndlessEby(), app->getEndlessEby()},
            {window.getModelHoop(), app->getModelHoop()},
            {window.getModelIncrementKnobActions(), app->getModelIncrementKnobActions()},
            {window.getModelValue(), app->getModelValue()},
            {window.getCatalogDesigns(), app->getCatalogDesigns()},
            {window.getThreadBrand(), app->getThreadBrand()},
            {window.getVFMActionDelegator(), app->getVFMActionDelegator()},
        };
        for (std::size_t i = 0; i < pairs.size(); ++i)
        {
            // Two nulls would compare equal, so a getter that answers nothing has to be caught
            // separately. The number in the message is the pair's position, counted from 0.
            EXPECT_NE(pairs[i].first, nullptr) << "getter " << i;
            EXPECT_EQ(pairs[i].first, pairs[i].second) << "getter " << i;
        }

        // Both actions are held at the same time. If the first were released before the second was
        // made, its memory could be used again and two different objects could show the same
        // address.
        UIF::TUIFRef<UICEby::CUIActionEbyTransformDesign> first(
            window.createActionTransformDesign(3));
        UIF::TUIFRef<UICEby::CUIActionEbyTransformDesign> second(
            window.createActionTransformDesign(3));
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->getKind(), 3);

        // Held as the widgets that bind them hold them.
        UIF::TUIFRef<UICI::CUIParamAdapter> adapter(window.getParameter(PARI::TAV_THUMBNAIL));
        EXPECT_NE(adapter.get(), nullptr);
        // Asked again with the same id while the first adapter is still held, so an equal address
        // means the same adapter. The other id below must give a different one.
        EXPECT_EQ(window.getParameter(PARI::TAV_THUMBNAIL), adapter.get());
        UIF::TUIFRef<UICI::CUIParamAdapter> other(
            window.getParameter(PARI::TAV_CATALOG_NODE_INDEX));
        EXPECT_NE(other.get(), adapter.get());
    });
}

} // namespace ebyapp
