// The embroidery control on the test's window thread, initialised as the sub-application does,
// beside the combined design, the hoop model and the embroidery module stand-in on the bus: the
// events its inputs post (stitching messages, bus messages, design and hoop notifications, the
// parameter service's publications, the catalog's callbacks), the hoop moves it asks for, the
// timeouts of its waiting states on the virtual clock, and the models the embroidery windows
// bind. Boxes are answered by a fake factory; events are read by the control's event observer.
#include "embroidery/UEPI/IThreadData.h"
#include "ui_embroidery/tests/EbyControlTestSupport.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ebycontrol
{

using Control = UICEby::CUICEbyControl;
using namespace UICEby;

class EbyControlInputs : public ebytest::CControlFixture
{
};

// Each stop reason of the controller's message becomes its event; reason 1 finishes the design
// only on the last stop layer; reason 6 asks the user, and only a confirmed box sends the hoop to
// its exchange position; a reason the controller never sends is a stop by the user, traced once.
TEST_F(EbyControlInputs, EachStopReasonPostsItsEvent)
{
    addMotif("Heart.exp");
    onDesign([](Design& d) { d.notifyDesignChanged(true); });
    ASSERT_EQ(design->getStopLayerCount(), 2);
    initialize();
    takeEvents();
    module->take();
    struct SCase
    {
        int reason;
        int stopLayer;
        int box; // -1: no box shown
        const char* event;
        bool exchange;
        int warnings;
    };
    const SCase cases[] = {
        {1, 1, -1, "DesignFinished", false, 0},
        {0, 1, -1, "DesignFinished", false, 0},
        {1, 0, -1, "LayerFinished", false, 0},
        {2, 0, -1, "BeginSecured", false, 0},
        {3, 0, -1, "StoppedByUser", false, 0},
        {4, 0, -1, "ThreadBreakage", false, 0},
        {5, 0, -1, "NextStitchOutOfHoop", false, 0},
        {6, 0, UICUtil::IUIWinMsgBox::kConfirmed, "StoppedByUser", true, 0},
        {6, 0, UICUtil::IUIWinMsgBox::kCancelled, "ThreadBreakage", false, 0},
        {7, 1, -1, "StoppedByUser", false, 1},
        {-1, 0, -1, "StoppedByUser", false, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("reason " + std::to_string(c.reason) + " on layer " +
                     std::to_string(c.stopLayer));
        onDesign([&](Design& d) { d.selectStopLayer(c.stopLayer); });
        takeEvents();
        boxes->answer = c.box < 0 ? UICUtil::IUIWinMsgBox::kConfirmed : c.box;
        boxes->shown.clear();
        CMDITest::CZoneTraces traces({"UICEby"});
        onUIThread([&] { stitching->stopped.send(c.reason); });
        OXF::waitAllIdle();
        EXPECT_EQ(takeEvents(), std::vector<std::string>{c.event});
        EXPECT_EQ(boxes->shown, c.box < 0 ? std::vector<std::string>{}
                                          : std::vector<std::string>{"2 htm://m2.htm"});
        EXPECT_EQ(module->take(), c.exchange
                                      ? std::vector<std::string>{"MsgEbyMoveHoopToExchangePos"}
                                      : std::vector<std::string>{});
        EXPECT_EQ(static_cast<int>(traces.take().size()), c.warnings);
    }
}

// The started and status messages carry over; the status values are taken by attribute.
TEST_F(EbyControlInputs, StartedAndStatusMessagesBecomeEvents)
{
    initialize();
    takeEvents();
    onUIThread([&] {
        stitching->started.send();
        stitching->status.send(int32_t(120), int32_t(-80), uint32_t(57), uint32_t(2), int32_t(3),
                               int32_t(11));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"StitchingStarted", "StitchingStatus 57 2 120 -80 3 11"}));
}

// A burst of design notifications before the statechart runs leaves one pending event; once it
// was taken, the next notification queues another. A stop-layer change is passed on only while a
// stitch-out is ready to stitch.
TEST_F(EbyControlInputs, DesignNotificationsCoalesceAndStopLayersCountOnlyWhenReady)
{
    addMotif("Heart.exp");
    initialize();
    takeEvents();
    onUIThread([&] {
        for (int i = 0; i < 10; ++i)
            design->notifyDesignChanged(i % 2 == 0);
        EXPECT_EQ(evUICEbyDesignChanged::getPoolUsedCount(), 1u);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"DesignChanged"});
    EXPECT_EQ(evUICEbyDesignChanged::getPoolUsedCount(), 0u);
    onDesign([](Design& d) { d.notifyDesignChanged(false); });
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"DesignChanged"});

    onDesign([](Design& d) { d.selectStopLayer(1); });
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"DesignChanged"});
    // Ready to stitch: the heart in a hoop it fits, its stitch data sent from the first block.
    selectRectangularHoop(1000, 1300);
    onDesign([](Design& d) { d.centreInHoop(nullptr); });
    onControl([](Control& c) { c.enterState("readyToStitch"); });
    ASSERT_TRUE(in("readyToStitch"));
    takeEvents();
    onDesign([](Design& d) { d.selectStopLayer(1); });
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"DesignChanged", "StopLayerSelected 0 1"}));
}

// Bus messages reach the control only once it is initialised: before, a message handed to the
// handler is dropped with its reference; after, each one sent is dispatched once (a load request
// becomes evUICEbyLoadDesign) and given back.
TEST_F(EbyControlInputs, BusMessagesAreDispatchedOnlyWhileInitialised)
{
    auto* message = new MSBI::CMsgEbyLoadStitchData(
        SDDI::CReaderHandle(), SDDI::CEntryHandle(new PCC::CCatalogEntry("a.exp", nullptr)));
    message->addRef();
    MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::getInstance()->getMsgBus();
    onControl([&](Control& c) { c.dispatchMsg(*message); });
    bus->sendMsg(message);
    OXF::waitAllIdle();
    EXPECT_EQ(takeEvents(), std::vector<std::string>{});
    EXPECT_EQ(message->getReferenceCount(), 1);

    initialize();
    for (int i = 0; i < 3; ++i)
        bus->sendMsg(message);
    OXF::waitAllIdle();
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"LoadDesign", "LoadDesign", "LoadDesign"}));
    EXPECT_EQ(message->getReferenceCount(), 1);

    onControl([](Control& c) {
        c.deInitialize(
            UICI::CUIConfirmation::create(static_cast<UICI::IUIConfirmationCB*>(nullptr)));
    });
    EXPECT_TRUE(in("uninitialized"));
    bus->sendMsg(message);
    OXF::waitAllIdle();
    EXPECT_EQ(takeEvents(), std::vector<std::string>{});
    EXPECT_EQ(message->getReferenceCount(), 1);
    message->release();
}

// Initialise and start lead to the design creation; calibrating is allowed there and not while a
// design is stitched out.
TEST_F(EbyControlInputs, StartingActivatesAndStitchingOutForbidsCalibrating)
{
    EXPECT_TRUE(in("uninitialized"));
    onControl([](Control& c) { c.start(); });
    EXPECT_TRUE(in("uninitialized")) << "a start before the initialisation is dropped";
    initialize();
    EXPECT_TRUE(in("waitingForStart"));
    onControl([](Control& c) { c.start(); });
    EXPECT_TRUE(in("createDesign"));
    EXPECT_TRUE(Control::isCalibrateAllowed());
    // The hoop detection of the stitch-out stays unanswered.
    module->answer("MsgEbyDetectHoop", {});
    onControl([](Control& c) { c.enterState("stitchOut"); });
    EXPECT_FALSE(Control::isCalibrateAllowed());
    EXPECT_FALSE(Control::CModelCalibrateAllowed::getInstance()->isEnabled());
    onControl([](Control& c) { c.enterState("editDesign"); });
    EXPECT_TRUE(Control::isCalibrateAllowed());
}

// While editing, switching the hoop's following off stores its position and sends it to the
// exchange position; switching it on brings it back. In any other state nothing moves.
TEST_F(EbyControlInputs, MoveHoopWhileEditingFollowsTheParameterOnlyWhileEditing)
{
    report(13, 500, 400);
    addStitches({{600, 500, 0}, {700, 500, 0}, {800, 600, 0}});
    module->answer("MsgEbyMoveHoopToExchangePos",
                   [](t52process::CEmbroideryModuleStandIn& m, MSBI::IMsg&) {
                       m.moveNeedleTo(100, 100);
                       m.sendHoopStatus(t52process::CEmbroideryModuleStandIn::kAtRest);
                   });
    initialize();
    module->take();
    // Outside editing.
    publish(PARI::EBY_MOVE_HOOP_WHILE_EDITING, new PARI::CVariant(false));
    publish(PARI::EBY_MOVE_HOOP_WHILE_EDITING, new PARI::CVariant(true));
    EXPECT_EQ(module->take(), std::vector<std::string>{});

    // The design's current position: its second stitch.
    std::pair<int, int> designAt;
    onDesign([&](Design& d) {
        d.setCurrentStitchIndex(1);
        d.getCurrentPosition(designAt.first, designAt.second);
    });
    module->take();
    onControl([](Control& c) { c.enterState("editDesign"); });
    EXPECT_EQ(module->take(), std::vector<std::string>{"MsgEbyMoveHoopTo"});
    auto position = [this] {
        std::pair<int, int> at;
        onHoop([&](Hoop& h) { h.getPosition(at.first, at.second); });
        return at;
    };
    EXPECT_EQ(position(), designAt);
    publish(PARI::EBY_MOVE_HOOP_WHILE_EDITING, new PARI::CVariant(false));
    EXPECT_EQ(module->take(), std::vector<std::string>{"MsgEbyMoveHoopToExchangePos"});
    EXPECT_EQ(position(), std::make_pair(100, 100));
    publish(PARI::EBY_MOVE_HOOP_WHILE_EDITING, new PARI::CVariant(true));
    EXPECT_EQ(module->take(), std::vector<std::string>{"MsgEbyMoveHoopTo"});
    EXPECT_EQ(position(), designAt);
}

// Each waiting state's timeout expires once, on the virtual clock, and leads to its target; a
// state left before its time is up leaves no timeout behind.
TEST_F(EbyControlInputs, EachWaitingStateTimesOutOnceAndOnlyWhileActive)
{
    struct SCase
    {
        const char* state;
        uint32_t ms;
        const char* target;
    };
    const SCase cases[] = {
        {"detectingHoop", 45000, "stitchOut_noHoopAttached"},
        {"detectHoop", 30000, "noHoopAttached"},
        {"stitchOut_noHoopAttached", 3000, "editDesign"},
        {"noHoopAttached", 3000, "editDesign"},
        {"readyToStart", 4000, "stitchStopped"},
        {"saving", 80000, "saveDesign"},
    };
    // A design the stitch-out can send, so that its states are not left for editing.
    selectRectangularHoop(1000, 1300);
    addStitches({{100, 100, 0}, {110, 100, 0}, {120, 100, 0}});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.state);
        onControl([&](Control& cc) { cc.enterState(c.state); });
        ASSERT_TRUE(OXF::stepMs(c.ms - 10));
        OXF::waitAllIdle();
        EXPECT_TRUE(in(c.state));
        ASSERT_TRUE(OXF::stepMs(10));
        OXF::waitAllIdle();
        EXPECT_TRUE(in(c.target));
        // Left early: nothing follows.
        onControl([&](Control& cc) { cc.enterState(c.state); });
        ASSERT_TRUE(OXF::stepMs(c.ms / 2));
        onControl([](Control& cc) { cc.enterState("waitingForStart"); });
        ASSERT_TRUE(OXF::stepMs(c.ms));
        OXF::waitAllIdle();
        EXPECT_TRUE(in("waitingForStart"));
    }
}

// A folder of the user's own designs lists them by node index, newest first; any other folder
// is not sorted. Both number their entries by node index.
TEST_F(EbyControlInputs, FolderChangesSetTheSorting)
{
    onUIThread([this] {
        catalog = new UICUtil::CUIStorageDeviceCatalog();
        catalog->setCatalogCB(control);
    });
    for (const char* name : {"MyDesign", "Motifs"})
    {
        SCOPED_TRACE(name);
        const bool mine = std::string(name) == "MyDesign";
        onUIThread([&] {
            control->onFolderChanged(pcctest::makeRoot(name));
            EXPECT_EQ(catalog->getFolderKind(), PARI::TAV_CATALOG_NODE_INDEX);
            EXPECT_EQ(catalog->getSortProperty(), mine ? PARI::TAV_CATALOG_NODE_INDEX : -1);
            EXPECT_EQ(catalog->isSortAscending(), !mine);
        });
    }
}

// A device whose reader opens at once, over the entry's bytes, or fails.
class CReadingDevice : public catalogtest::CFakeDevice
{
public:
    CReadingDevice(std::string bytes, catalogtest::CLog& log)
        : catalogtest::CFakeDevice("EmbroideryUserDesigns", log), m_bytes(std::move(bytes))
    {
    }
    void openReader(const SDDI::CEntryHandle&, SDDI::ILogicDeviceClientCB* callback) override
    {
        if (readable)
            callback->logicDeviceReceiveReader(
                SDDI::CReaderHandle(new UEPTest::CBytesReader(m_bytes)));
        else
            callback->logicDeviceError();
    }
    bool readable = true;

private:
    std::string m_bytes;
};

// The thumbnail of an entry comes from reading its design; an entry that cannot be read has
// none.
TEST_F(EbyControlInputs, EntryPropertiesGiveTheDesignsThumbnail)
{
    ebytest::STemporaryFolder folder;
    ebytest::writeDstMotifs(folder.path);
    catalogtest::CLog log;
    CReadingDevice device(UEPTest::readFile(folder.path / "Star.dst"), log);
    const SDDI::CFolderHandle root = pcctest::makeRoot("Motifs");
    const SDDI::CEntryHandle entry(pcctest::addEntry(root, "Star.dst"));
    // Thumbnails are drawn on the screen kit.
    PegKit kit;
    onControl([&](Control& c) {
        const PARI::CParameterPtr thumbnail = c.getEntryProperties(&device, root, entry);
        ASSERT_TRUE(PARI::CParameter::hasValue(thumbnail, PARI::TEMP, true));
        EXPECT_EQ(thumbnail->getId(), PARI::TAV_THUMBNAIL);
        EXPECT_TRUE(thumbnail->getValue(PARI::TEMP, true)->isByteArray());
        device.readable = false;
        EXPECT_TRUE(c.getEntryProperties(&device, root, entry).isNull());
    });
    EXPECT_EQ(design->getDesignCount(), 0) << "the designs in the hoop stay as they are";
}

// The stitch-out counters: total and layer remaining stitches with their texts, the remaining
// times, the skip count.
TEST_F(EbyControlInputs, CounterModelsShowTheStitchOutProgress)
{
    ebytest::Nodes nodes;
    for (int i = 0; i < 1000; ++i)
        nodes.emplace_back(static_cast<float>(i % 50), static_cast<float>(i / 50), 0);
    addStitches(nodes);
    onControl([](Control& c) {
        c.setCurrentStitchIndex(1);
        c.setCurrentStitchIndex(0);
        EXPECT_STREQ(c.getModelTotalRemainingStitches()->getTextProvider()->getText(), "1/1000");
        EXPECT_EQ(c.getModelTotalRemainingStitches()->getValue(), 1000.0f);
        EXPECT_EQ(c.getModelTotalRemainingStitches()->getMaximum(), 1000.0f);
        c.setCurrentStitchIndex(999);
        EXPECT_STREQ(c.getModelTotalRemainingStitches()->getTextProvider()->getText(), "1000/1000");
        EXPECT_EQ(c.getModelTotalRemainingStitches()->getValue(), 1.0f);

        struct STime
        {
            int minutes;
            const char* text;
        };
        for (const STime& t :
             {STime{5, "5 min."}, STime{0, "<1 min."}, STime{-3, "<1 min."}, STime{1, "1 min."}})
        {
            c.setLayerRemainingTime(t.minutes);
            c.setTotalRemainingTime(t.minutes);
            EXPECT_STREQ(c.getModelLayerRemainingStitchingTime()->getTextProvider()->getText(),
                         t.text);
            EXPECT_STREQ(c.getModelTotalRemainingStitchingTime()->getTextProvider()->getText(),
                         t.text);
        }

        c.setSkipCount(-12);
        EXPECT_STREQ(c.getModelSkipStitches()->getTextProvider()->getText(), "-12");
        EXPECT_TRUE(c.getModelSkipStitches()->isHighlighted());
        c.setSkipCount(0);
        EXPECT_FALSE(c.getModelSkipStitches()->isHighlighted());
    });
}

// The layer counter counts from the first stitch of the layer at the needle.
TEST_F(EbyControlInputs, TheLayerCounterCountsFromTheLayersFirstStitch)
{
    addMotif("Heart.exp");
    onControl([](Control& c) {
        Design* d = c.getCombinedDesign();
        const int first = d->getStopLayerStitchCount(0);
        const int count = d->getStopLayerStitchCount(1);
        ASSERT_GT(count, 5);
        c.setCurrentStitchIndex(first + 4);
        EXPECT_EQ(std::string(c.getModelLayerRemainingStitches()->getTextProvider()->getText()),
                  "5/" + std::to_string(count));
        EXPECT_EQ(c.getModelLayerRemainingStitches()->getMaximum(), static_cast<float>(count));
        EXPECT_EQ(c.getModelLayerRemainingStitches()->getValue(), static_cast<float>(count - 4));
    });
}

// The layer counter's pressed look takes the thread colour of the current colour block; its
// other looks stay, and a widget without a pressed look is left as it is.
TEST_F(EbyControlInputs, TheLayerCountersPressedLookTakesTheCurrentBlocksThreadColour)
{
    addMotif("Heart.exp");
    onControl([](Control& c) {
        Design* d = c.getCombinedDesign();
        ASSERT_GE(d->getStopLayerCount(), 2);
        auto colourOf = [d](int index) {
            UEPI::IThreadData* thread = d->getStopLayer(index)->getThreadData();
            // The thread keeps blue, green, red as its colours 1, 2, 3.
            return UIF::CUIFColor(thread->getColor3(), thread->getColor2(), thread->getColor1());
        };
        ASSERT_NE(colourOf(0), colourOf(1)) << "the blocks must differ to show which one is taken";
        const UIF::CUIFColor untouched(1, 2, 3);
        UIF::CUIFPanel widget(0, 0, 60, 20);
        UIF::TUIFRef<UIF::CUIFVisualAspect> normal(new UIF::CUIFVisualAspect(UIF::eVisualNormal));
        UIF::TUIFRef<UIF::CUIFVisualAspect> pressed(
            new UIF::CUIFVisualAspect(UIF::eVisualHighlighted));
        normal->getFillColor() = untouched;
        pressed->getFillColor() = untouched;
        pressed->getFrameColor() = untouched;
        widget.addVisualAspect(normal.get());
        widget.addVisualAspect(pressed.get());

        d->selectStopLayer(1);
        c.getModelLayerRemainingStitches()->prepareDraw(&widget);
        EXPECT_EQ(pressed->getFillColor(), colourOf(1));
        EXPECT_EQ(pressed->getFrameColor(), colourOf(1));
        EXPECT_EQ(normal->getFillColor(), untouched);
        d->selectStopLayer(0);
        c.getModelLayerRemainingStitches()->prepareDraw(&widget);
        EXPECT_EQ(pressed->getFillColor(), colourOf(0));

        UIF::CUIFPanel plain(0, 0, 60, 20);
        UIF::TUIFRef<UIF::CUIFVisualAspect> only(new UIF::CUIFVisualAspect(UIF::eVisualNormal));
        only->getFillColor() = untouched;
        plain.addVisualAspect(only.get());
        c.getModelLayerRemainingStitches()->prepareDraw(&plain);
        EXPECT_EQ(only->getFillColor(), untouched);
        c.getModelLayerRemainingStitches()->prepareDraw(nullptr);
    });
}

// The tutorial toggles; the options go through the parameter service and come back as events.
TEST_F(EbyControlInputs, TutorialAndOptionModels)
{
    initialize();
    onControl([](Control& c) {
        auto* tutorial = c.getModelTutorialIsActive();
        tutorial->setValue(1.0f);
        EXPECT_EQ(tutorial->getValue(), 1.0f);
        tutorial->setValue(1.0f);
        EXPECT_EQ(tutorial->getValue(), 0.0f);
        tutorial->setValue(1.0f);
        tutorial->setValue(0.0f);
        EXPECT_FALSE(c.isTutorialActive());
    });

    // The resequence option: its own value sends nothing.
    onControl([](Control& c) { c.getModelResequenceColorLayers()->setValue(0.0f); });
    EXPECT_EQ(requests->take(), std::vector<std::string>{});
    onControl([](Control& c) { c.getModelResequenceColorLayers()->setValue(1.0f); });
    EXPECT_EQ(requests->take(), (std::vector<std::string>{"change 498 1", "save"}));
    publish(PARI::EBY_RESEQUENCE_COLOR_LAYERS, new PARI::CVariant(true));
    onControl([](Control& c) {
        EXPECT_EQ(c.getModelResequenceColorLayers()->getValue(), 1.0f);
        c.getModelResequenceColorLayers()->setValue(1.0f);
    });
    EXPECT_EQ(requests->take(), std::vector<std::string>{});
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"Resequence on"});

    // The basting option: each publication posts what it asks for.
    onControl([](Control& c) { c.getModelAddBastingStitches()->setValue(2.0f); });
    EXPECT_EQ(requests->take(), (std::vector<std::string>{"change 366 2", "save"}));
    for (int value : {1, 2, 0})
        publish(PARI::EBY_INSERT_BASTING_STITCHES, new PARI::CVariant(static_cast<int32_t>(value)));
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"AddBasting design", "AddBasting hoop", "RemoveBasting"}));
    onControl([](Control& c) { EXPECT_FALSE(c.getModelAddBastingStitches()->isHighlighted()); });
}

// The resequence option is shown only while the designs' colour blocks can be brought together.
TEST_F(EbyControlInputs, ResequenceVisibilityFollowsTheDesigns)
{
    addMotif("Heart.exp");
    for (int round = 0; round < 2; ++round)
    {
        if (round == 1)
            addMotif("Heart.exp");
        onControl([](Control& c) {
            ebytest::CNotifications notifications;
            auto* model = c.getModelResequenceColorLayers();
            model->addObserver(&notifications);
            model->setDefaultValue(0.0f);
            EXPECT_EQ(model->isVisible(), c.getCombinedDesign()->canResequenceColorLayers());
            EXPECT_EQ(notifications.take(), 1);
            model->removeObserver(&notifications);
        });
    }
}

// A recalculation reports its progress; its end posts OK or Escape; an abort stops it once.
TEST_F(EbyControlInputs, RecalculationProgressEndsWithOKOrEscape)
{
    initialize();
    takeEvents();
    ebytest::SStopHandle handle;
    onControl([&](Control& c) {
        auto* progress = c.getModelRecalculateStitchesProgress();
        progress->setStopHandle(&handle);
        progress->progress(40);
        EXPECT_EQ(progress->getValue(), 40.0f);
        progress->abort();
        progress->finished(true);
        EXPECT_EQ(progress->getValue(), 0.0f);
        EXPECT_EQ(progress->getStopHandle(), nullptr);
        progress->abort();
        progress->setStopHandle(&handle);
        progress->finished(false);
    });
    EXPECT_EQ(handle.stops, 1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"OK", "Escape"}));
}

// Typing a number selects the listed entry of that node index without choosing it; finishing
// chooses it; finishing a number nobody has shows "???", which the next digit replaces.
TEST_F(EbyControlInputs, DesignByNumberSelectsAndChoosesCatalogEntries)
{
    const SDDI::CFolderHandle root = pcctest::makeRoot("Motifs");
    for (int index : {3, 12, 20})
        pcctest::addEntry(root, "d" + std::to_string(index) + ".exp")
            ->setProperty(pcctest::makeLong(PARI::TAV_CATALOG_NODE_INDEX, index));
    initialize();
    takeEvents();
    onUIThread([&] {
        catalog = new UICUtil::CUIStorageDeviceCatalog();
        catalog->setCatalogCB(control);
        catalog->setCurrentFolder(root);
    });
    onControl([](Control& c) {
        UICUtil::CUIModelText* text = c.getModelNumberText();
        text->addText("1");
        text->addText("2");
    });
    onUIThread([&] { EXPECT_EQ(catalog->getValue(), 1.0f); });
    EXPECT_EQ(takeEvents(), std::vector<std::string>{});
    onControl([](Control& c) { c.getModelNumberText()->notifyFinished(); });
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"SelectCatalogEntry d12.exp"});
    onControl([](Control& c) {
        UICUtil::CUIModelText* text = c.getModelNumberText();
        EXPECT_STREQ(text->getText(), "");
        text->addText("13");
        text->notifyFinished();
        EXPECT_STREQ(text->getText(), "???");
        text->addText("3");
        EXPECT_STREQ(text->getText(), "3");
    });
    onUIThread([&] { EXPECT_EQ(catalog->getValue(), 0.0f); });
    EXPECT_EQ(takeEvents(), std::vector<std::string>{});
}

} // namespace ebycontrol
