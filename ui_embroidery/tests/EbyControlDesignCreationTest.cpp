// The design creation of the embroidery control, driven as the embroidery screen drives it: the
// design catalog over devices that answer as the test says ("EmbroideryUserDesigns",
// "EmbroideryTestDesigns", "MyDesign"), the sample motifs as DST files, boxes answered by the
// fake factory, the module stand-in answering the hoop requests. Each test is a road through the
// branch: the pages shown in order, the catalog's requests, the bus messages and the designs in
// the hoop afterwards. Saving, a full card, the recalculations' ends and the endless fill's
// markers are tested over the machine's own devices (EbyControlDesignCreationOnDevicesTest.cpp).
#include "ui_embroidery/tests/EbyControlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ebycreation
{

using Control = UICEby::CUICEbyControl;
using Design = UICEby::CUICEbyCombinedDesign;

class EbyControlDesignCreation : public ebytest::CControlFixture
{
protected:
    void SetUp() override
    {
        ebytest::CControlFixture::SetUp();
        ebytest::writeDstMotifs(motifs.path);
        eeprom->words[Control::kResumeIndexWord] = -1;
        for (const char* name : {"EmbroideryUserDesigns", "EmbroideryTestDesigns", "MyDesign"})
        {
            auto device = std::make_unique<catalogtest::CFakeDevice>(name, deviceRequests);
            device->root = pcctest::makeRoot(name);
            device->freeSpace = 1.0e6F;
            for (const char* motif : {"Star.dst", "Flower.dst"})
                pcctest::addEntry(device->root, motif)->setSize(1000);
            devices.push_back(std::move(device));
        }
        manager = new catalogtest::CFakeDeviceMGR(deviceRequests);
        for (const auto& device : devices)
            manager->devices.push_back(device.get());
        bus = std::make_unique<ebytest::CBusRecorder>();
        onUIThread([this] {
            catalog = new UICUtil::CUIStorageDeviceCatalog();
            catalog->createThings();
            ASSERT_TRUE(catalog->setThread(uiThread()));
            catalog->resolveRelations();
            catalog->initialize(
                UICI::CUIConfirmation::create(static_cast<UICI::IUIConfirmationCB*>(nullptr)));
            catalog->setCatalogCB(control);
            control->getSelectorModel()->addObserver(&pages);
        });
        initialize(true);
        // The screen shows the user's designs.
        onUIThread([this] { catalog->acquireDevice("EmbroideryUserDesigns", {}, true); });
        OXF::waitAllIdle();
        deviceRequests.take();
        module->take();
        bus->take();
    }
    void TearDown() override
    {
        onUIThread([this] {
            control->getSelectorModel()->removeObserver(&pages);
            catalog->deInitialize(
                UICI::CUIConfirmation::create(static_cast<UICI::IUIConfirmationCB*>(nullptr)));
            catalog->terminate();
        });
        for (const auto& device : devices)
            device->answerAllWithError();
        OXF::waitAllIdle();
        bus.reset();
        ebytest::CControlFixture::TearDown();
        SDDI::IDeviceMGR::deleteInstance();
        devices.clear();
    }

    catalogtest::CFakeDevice& device(const std::string& name)
    {
        for (const auto& d : devices)
            if (d->getName() == name)
                return *d;
        throw std::runtime_error("no device " + name);
    }
    SDDI::CEntryHandle entry(const std::string& deviceName, const std::string& name)
    {
        return SDDI::CEntryHandle(
            static_cast<PCC::CCatalogEntry*>(device(deviceName).root->findChild(name)));
    }
    // The user touches the entry in the list.
    void touch(const std::string& deviceName, const std::string& name)
    {
        const SDDI::CEntryHandle chosen = entry(deviceName, name);
        onUIThread([&] { control->visitEntry(PCC::CCatalogEntryConstHandle(chosen.get())); });
        OXF::waitAllIdle();
    }
    // The device answers the reader request with the motif's bytes (or unreadable ones).
    void answerReader(const std::string& deviceName, const std::string& motif, bool readable = true)
    {
        const std::string bytes = readable ? UEPTest::readFile(motifs.path / motif) : "";
        device(deviceName).answer([&](SDDI::ILogicDeviceClientCB& cb) {
            cb.logicDeviceReceiveReader(
                SDDI::CReaderHandle(new UEPTest::CBytesReader(bytes, readable)));
        });
        OXF::waitAllIdle();
    }
    // Chooses the motif of the user's designs: touched, its reader answered.
    void choose(const std::string& motif, bool readable = true)
    {
        touch("EmbroideryUserDesigns", motif);
        EXPECT_EQ(deviceRequests.take(), std::vector<std::string>{"openReader " + motif});
        answerReader("EmbroideryUserDesigns", motif, readable);
    }
    int designCount()
    {
        int count = 0;
        onDesign([&](Design& d) { count = d.getDesignCount(); });
        return count;
    }
    void post(void (Control::*operation)())
    {
        onControl([&](Control& c) { (c.*operation)(); });
    }

    ebytest::STemporaryFolder motifs;
    PegKit kit;
    catalogtest::CLog deviceRequests;
    std::vector<std::unique_ptr<catalogtest::CFakeDevice>> devices;
    catalogtest::CFakeDeviceMGR* manager = nullptr;
    std::unique_ptr<ebytest::CBusRecorder> bus;
    ebytest::CPages pages;
};

// With no design and nothing to resume the screen opens the new-design selection; Escape there
// leaves embroidery and stays in the selection. A chosen design is loaded (page 28) and edited
// (page 6), monochrome stitching switched off; a new design goes back to the selection, and
// Escape with a design returns to editing.
TEST_F(EbyControlDesignCreation, ChoosingANewDesignLoadsItForEditing)
{
    EXPECT_TRUE(in("newDesign_select"));
    EXPECT_EQ(pages.take(), std::vector<int>{});
    post(&Control::postEscape);
    EXPECT_EQ(bus->take(), std::vector<std::string>{"MsgEnterPreviousMode"});
    EXPECT_TRUE(in("newDesign_select"));

    choose("Star.dst");
    EXPECT_EQ(pages.take(), (std::vector<int>{28, 6}));
    EXPECT_TRUE(in("editDesign"));
    EXPECT_EQ(designCount(), 1);
    EXPECT_EQ(requests->take(), std::vector<std::string>{"change 135 0"});

    post(&Control::postNewDesign);
    EXPECT_EQ(pages.take(), std::vector<int>{0});
    EXPECT_TRUE(in("newDesign_select"));
    post(&Control::postEscape);
    EXPECT_EQ(pages.take(), std::vector<int>{6});
    EXPECT_EQ(bus->take(), std::vector<std::string>{});
}

// Adding puts a second design beside the first; an entry that cannot be read sends the user back
// to the add selection with the catalog's selection cleared.
TEST_F(EbyControlDesignCreation, AddingADesignKeepsTheFirst)
{
    choose("Star.dst");
    pages.take();
    post(&Control::postAddDesign);
    EXPECT_TRUE(in("select"));
    EXPECT_EQ(pages.take(), std::vector<int>{0});
    choose("Flower.dst");
    EXPECT_EQ(pages.take(), (std::vector<int>{28, 6}));
    EXPECT_EQ(designCount(), 2);

    post(&Control::postAddDesign);
    pages.take();
    choose("Flower.dst", false);
    EXPECT_EQ(pages.take(), (std::vector<int>{28, 6, 0}));
    EXPECT_TRUE(in("select"));
    EXPECT_EQ(designCount(), 2);
    onUIThread([this] { EXPECT_EQ(catalog->getValue(), -1.0f); });
}

// Deleting from the selection asks with the entry's name; declined keeps it, confirmed deletes
// it. Escape returns to the selection that was shown, with its number entry.
TEST_F(EbyControlDesignCreation, DeletingFromTheSelectionAsksFirst)
{
    post(&Control::postSelectDesignByNumber);
    EXPECT_TRUE(in("newDesign_findByNumber"));
    post(&Control::postDeleteDesign);
    EXPECT_TRUE(in("createDesign_deleteDesign"));
    EXPECT_EQ(pages.take(), (std::vector<int>{1, 4}));

    boxes->answer = UICUtil::IUIWinMsgBox::kCancelled;
    touch("EmbroideryUserDesigns", "Star.dst");
    EXPECT_EQ(boxes->shown, std::vector<std::string>{"7 Star.dst"});
    EXPECT_EQ(deviceRequests.take(), std::vector<std::string>{});
    boxes->answer = UICUtil::IUIWinMsgBox::kConfirmed;
    touch("EmbroideryUserDesigns", "Star.dst");
    const std::vector<std::string> deleted = deviceRequests.take();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_NE(deleted[0].find("deleteEntry Star.dst"), std::string::npos) << deleted[0];

    post(&Control::postEscape);
    EXPECT_TRUE(in("newDesign_findByNumber"));
    EXPECT_EQ(pages.take(), std::vector<int>{1});
}

// Saving as new: the designs' folder is acquired and filtered to writable entries; a design
// whose twice stitch count is exactly the free space is refused with the bus message box and
// the user is back at the save page. Escape while saving is ignored, and a writer that never
// comes gives the run-mode changes back after 80 s.
TEST_F(EbyControlDesignCreation, SavingChecksTheSpaceAndWaitsForTheWriter)
{
    choose("Star.dst");
    post(&Control::postSaveDesign);
    EXPECT_TRUE(in("saveDesign"));
    pages.take();
    const std::vector<std::string> acquired = deviceRequests.take();
    EXPECT_NE(std::find(acquired.begin(), acquired.end(), "getDeviceByName MyDesign"),
              acquired.end());
    onUIThread([this] {
        EXPECT_TRUE(catalog->getFilterSet().contains(PARI::TAV_CATALOG_IS_READ_ONLY));
        EXPECT_STREQ(catalog->getDeviceName(), "MyDesign");
    });

    int stitches = 0;
    onDesign([&](Design& d) { stitches = d.getStitchCount(nullptr); });
    device("MyDesign").freeSpace = static_cast<float>(2 * stitches);
    post(&Control::postSaveDesign);
    EXPECT_EQ(bus->take(), (std::vector<std::string>{
                               "MsgUIMessageBox Not enough free Storage-Space! Can NOT save "
                               "Design! | TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE",
                               "MsgAllowChangeRunMode false", "MsgAllowChangeRunMode true"}));
    EXPECT_EQ(pages.take(), (std::vector<int>{3, 2}));
    EXPECT_TRUE(in("saveDesign"));

    device("MyDesign").freeSpace = static_cast<float>(2 * stitches + 1);
    post(&Control::postSaveDesign);
    EXPECT_EQ(deviceRequests.take(), std::vector<std::string>{"makeUniqueName in MyDesign"});
    EXPECT_EQ(bus->take(), std::vector<std::string>{"MsgAllowChangeRunMode false"});
    post(&Control::postEscape);
    EXPECT_TRUE(in("saving"));
    ASSERT_TRUE(OXF::stepMs(Control::kSavingMs - 10));
    OXF::waitAllIdle();
    EXPECT_TRUE(in("saving"));
    ASSERT_TRUE(OXF::stepMs(10));
    OXF::waitAllIdle();
    EXPECT_TRUE(in("saveDesign"));
    EXPECT_EQ(bus->take(), std::vector<std::string>{"MsgAllowChangeRunMode true"});
    post(&Control::postEscape);
    EXPECT_TRUE(in("editDesign"));
    onUIThread([this] { EXPECT_EQ(catalog->getFilterSet().size(), 0); });
}

// Checking the outline: the hoop is detected (page 10); without an answer the user sees that no
// hoop is attached (page 9 after 30 s) and is back at editing 3 s later. With the hoop attached
// and the design fitting, the corner checks move the hoop to the design's corners (page 12).
TEST_F(EbyControlDesignCreation, CheckingTheOutlineDetectsTheHoopAndVisitsTheCorners)
{
    module->attachHoop(13);
    module->reportHoopStatus();
    OXF::waitAllIdle();
    choose("Star.dst");
    module->answer("MsgEbyDetectHoop", {});
    module->take();
    pages.take();
    post(&Control::postCheckDesignOutline);
    EXPECT_EQ(module->take(), std::vector<std::string>{"MsgEbyDetectHoop"});
    ASSERT_TRUE(OXF::stepMs(Control::kDetectHoopMs));
    OXF::waitAllIdle();
    ASSERT_TRUE(OXF::stepMs(Control::kNoHoopMs));
    OXF::waitAllIdle();
    EXPECT_EQ(pages.take(), (std::vector<int>{10, 9, 6}));
    EXPECT_TRUE(in("editDesign"));

    module->answer("MsgEbyDetectHoop", [](t52process::CEmbroideryModuleStandIn& m, MSBI::IMsg&) {
        m.sendHoopStatus(t52process::CEmbroideryModuleStandIn::kAtRest);
    });
    module->take();
    post(&Control::postCheckDesignOutline);
    EXPECT_TRUE(in("checkDesignPositions"));
    EXPECT_EQ(pages.take(), (std::vector<int>{10, 12}));
    UEPI::CRect rect;
    onDesign([&](Design& d) { d.getDesignRect(rect, d.getSelectedDesign()); });
    std::pair<int, int> at;
    auto position = [&] {
        onHoop([&](Hoop& h) { h.getPosition(at.first, at.second); });
        return at;
    };
    EXPECT_EQ(position(), std::make_pair(rect.left, rect.top));
    post(&Control::postCheckDesignBottomRight);
    EXPECT_EQ(position(), std::make_pair(rect.right, rect.bottom));
    post(&Control::postCheckDesignTopRight);
    EXPECT_EQ(position(), std::make_pair(rect.right, rect.top));
    post(&Control::postEditDesign);
    EXPECT_TRUE(in("editDesign"));
}

// The test designs open from any sub-state of the design creation, at the new-design selection.
TEST_F(EbyControlDesignCreation, TheTestDesignsOpenAtTheNewDesignSelection)
{
    choose("Star.dst");
    post(&Control::postChangeStitchSettings);
    EXPECT_TRUE(in("change"));
    pages.take();
    post(&Control::postSelectTestDesign);
    EXPECT_TRUE(in("newDesign_select"));
    EXPECT_EQ(pages.take(), std::vector<int>{0});
    onUIThread([this] { EXPECT_STREQ(catalog->getDeviceName(), "EmbroideryTestDesigns"); });
}

// A load request on the bus while editing replaces the designs.
TEST_F(EbyControlDesignCreation, ALoadRequestOnTheBusReplacesTheDesigns)
{
    choose("Star.dst");
    post(&Control::postAddDesign);
    choose("Flower.dst");
    ASSERT_EQ(designCount(), 2);
    auto* message = new MSBI::CMsgEbyLoadStitchData(
        SDDI::CReaderHandle(new UEPTest::CBytesReader(UEPTest::readFile(motifs.path / "Star.dst"))),
        SDDI::CEntryHandle(new PCC::CCatalogEntry("Star.dst", nullptr)));
    MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(message);
    OXF::waitAllIdle();
    EXPECT_EQ(designCount(), 1);
    EXPECT_TRUE(in("editDesign"));
}

// Saving over an entry asks with its name first: declined returns to the save page, confirmed
// changes the entry.
TEST_F(EbyControlDesignCreation, SavingOverAnEntryAsksFirst)
{
    choose("Star.dst");
    post(&Control::postSaveDesign);
    deviceRequests.take();
    pages.take();
    boxes->answer = UICUtil::IUIWinMsgBox::kCancelled;
    touch("MyDesign", "Flower.dst");
    EXPECT_EQ(boxes->shown, std::vector<std::string>{"7 Flower.dst"});
    EXPECT_TRUE(in("saveDesign"));
    EXPECT_EQ(pages.take(), (std::vector<int>{3, 2}));
    EXPECT_EQ(deviceRequests.take(), std::vector<std::string>{});

    boxes->answer = UICUtil::IUIWinMsgBox::kConfirmed;
    touch("MyDesign", "Flower.dst");
    EXPECT_EQ(deviceRequests.take(), std::vector<std::string>{"changeCatalogEntry Flower.dst"});
    EXPECT_TRUE(in("saving"));
}

// Stitch settings and the endless fill end with a recalculation of the stitches (page 21 while it
// runs); its end returns to editing.
TEST_F(EbyControlDesignCreation, StitchSettingsAndTheEndlessFillRecalculateAndReturnToEditing)
{
    choose("Star.dst");
    pages.take();
    post(&Control::postChangeStitchSettings);
    post(&Control::postOK);
    EXPECT_EQ(pages.take(), (std::vector<int>{24, 21, 6}));
    post(&Control::postEndlessEbyFillHoop);
    EXPECT_EQ(pages.take(), std::vector<int>{27});
    post(&Control::postOK);
    EXPECT_EQ(pages.take(), (std::vector<int>{21, 6}));
    EXPECT_TRUE(in("editDesign"));
    post(&Control::postChangeThreadBrand);
    post(&Control::postEscape);
    EXPECT_EQ(pages.take(), (std::vector<int>{22, 6}));
}

// Without a hoop the outline check ends at once; a design that does not fit into the selected
// hoop is shown (page 20), and OK still goes on to the corners.
TEST_F(EbyControlDesignCreation, TheOutlineCheckEndsWithoutAHoopAndGoesOnForADesignTooLarge)
{
    choose("Star.dst");
    pages.take();
    module->attachHoop(0);
    post(&Control::postCheckDesignOutline);
    EXPECT_EQ(pages.take(), (std::vector<int>{10, 6}));
    EXPECT_TRUE(in("editDesign"));

    // The attached hoop is far too small for the design (5 x 5 mm).
    store.replace(13, ebytest::SHoopText::rectangle(50, 50).toXml(13));
    HGD::clearHoopDataCache();
    module->attachHoop(13);
    pages.take();
    post(&Control::postCheckDesignOutline);
    EXPECT_TRUE(in("checkDesignFitsIntoHoop"));
    EXPECT_EQ(pages.take(), (std::vector<int>{10, 20}));
    post(&Control::postOK);
    EXPECT_TRUE(in("checkDesignPositions"));
    EXPECT_EQ(pages.take(), std::vector<int>{12});
}

} // namespace ebycreation
