// The sewing control on the window thread with the real bus, in a fresh data folder, without
// storage devices: the pattern selection type and its lock while the machine runs (virtual
// time), its models and actions, the upper-feed filter of its listings and the history, the
// stitch the stopped drive adds to the history, and the room left in the combination.
#include "cmake/TestSourceRoot.h"
#include "ui_subapps/tests/UICSewSnapshotTestSupport.h"
#include "ui_utilities/tests/UICITestSupport.h"
#include "ui_utilities/tests/UICUtilCatalogTestSupport.h"

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelHistory.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace sewcontroltest
{

using UICI::CUIConfirmation;
using UICIParamTest::makeParameter;
using Control = UICSew::CUICSewControl;
using Entry = RcHandle<PCC::CCatalogEntry>;

// Counts notifications and keeps the value the model reported at the last one.
struct CValueObserver : UIF::CUIFModelCB
{
    // The cast is unchecked, so this observer may only be added to models that derive from
    // CUIFValueModel. The count rises before the value is stored, so a test reads both only after
    // the threads are idle.
    void modelChanged(UIF::CUIFModel* model) override
    {
        ++count;
        last = static_cast<UIF::CUIFValueModel*>(model)->getValue();
    }
    // Atomic because the callback runs on the window thread while test bodies also read the
    // counters from their own thread.
    std::atomic<int> count{0};
    std::atomic<float> last{-1.0F};
};

// Builds an entry in memory that carries nothing but its object id; a test that needs a number or
// another property adds it afterwards. Different ids stand for different stitches, as entry(3) and
// entry(4) do in the history test.
Entry entry(int32_t objectId)
{
    Entry e(new PCC::CCatalogEntry("stitch" + std::to_string(objectId), nullptr));
    e->setProperty(makeParameter<int32_t>(PARI::TAV_PERSISTENT_OBJECT_ID, objectId));
    return e;
}

} // namespace sewcontroltest

using namespace sewcontroltest;

// Runs one control against the real bus and window threads. The helpers share one pattern: do the
// work on the thread that owns the object, then wait until all threads are idle, so that an
// assertion after the call sees the final state. Derived fixtures add their surroundings through
// beforeControl() and afterControl().
class UICSewControlTest : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        CUIFixture::SetUp();
        // The last parameters are static state and would carry over from one test to the next, so
        // they are forgotten here and again in TearDown.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        // The senders are created, used and destroyed on the bus thread only; TearDown resets them
        // there for the same reason.
        onBusThread([this] {
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            m_uss = std::make_unique<USSI::CMsgUSSSet::CMsgUSSSetSender>();
            m_drive = std::make_unique<MSGI::TMsgSender<UMSI::CMsgUMSDriveState>>();
        });
        // The hook comes before the control is built, so that whatever a derived fixture installs,
        // such as a device manager, is already there when the control initialises.
        beforeControl();
        onUIThread([this] {
            control = new Control();
            EXPECT_TRUE(control->createThings());
            EXPECT_TRUE(control->setThread(uiThread()));
            control->resolveRelations();
            control->initialize(CUIConfirmation::create(&rootCB));
        });
        // initialize() reports through a confirmation, so the state is checked only once the
        // threads are idle. If the check fails, googletest skips the test body but still runs
        // TearDown.
        OXF::waitAllIdle();
        ASSERT_TRUE(control->isIn("ready"));
    }
    void TearDown() override
    {
        // The shutdown mirrors SetUp: the control is deactivated, then terminated, and only then
        // do the senders, the derived fixture's parts and the file factory go. The wait after each
        // step lets messages under way finish while the objects they reach still exist.
        onUIThread([this] { control->deInitialize(CUIConfirmation::create(&rootCB)); });
        OXF::waitAllIdle();
        onUIThread([this] { control->terminate(); });
        OXF::waitAllIdle();
        onBusThread([this] {
            m_drive.reset();
            m_uss.reset();
            m_publisher.reset();
        });
        OXF::waitAllIdle();
        afterControl();
        FSAI::IAbstractFactory::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CUIFixture::TearDown();
    }
    virtual void beforeControl() {}
    virtual void afterControl() {}

    void publish(const PARI::CParameterPtr& parameter)
    {
        // The lambda holds the parameter by reference, which is fine because the function does not
        // return before the bus is idle.
        onBusThread([&] { m_publisher->send(parameter); });
        OXF::waitAllIdle();
    }
    void machineRuns(bool on)
    {
        onBusThread([&] { m_uss->send(on); });
        OXF::waitAllIdle();
    }
    void driveState(int32_t state)
    {
        onBusThread([&] { m_drive->send(state); });
        OXF::waitAllIdle();
    }
    // A snapshot of the combination with that many patterns of one stitch each.
    void combinationOf(int patterns)
    {
        // The loop gives each pattern one segment with one stitch, so combinationOf(69) yields 69
        // patterns and 69 stitches. The source stays alive until the bus is idle, because the
        // message is built from it on the other thread.
        MSBI::CSewCombinationStitches source;
        for (int16_t i = 0; i < patterns; ++i)
            source.addPattern(i, 1, PARI::CReadParamSet())
                ->addSegment(0, 1)
                ->addStitch(0, 100, 0, 0, 0);
        onBusThread([&] { bus().sendMsg(new MSBI::CMsgSewStitchSnapShot(source, true)); });
        OXF::waitAllIdle();
    }
    void ui(std::function<void()> fn)
    {
        // The wait covers follow-up work that fn posts, not just fn itself. Checks that depend on
        // such work therefore sit in a second ui() call instead of at the end of the first.
        onUIThread(std::move(fn));
        OXF::waitAllIdle();
    }

    // Being a member, the folder is in place before SetUp creates the file factory and goes only
    // after TearDown has finished.
    WinTestFolder folder;
    // Not deleted by the fixture: the control's life ends through terminate(), so the pointer must
    // not be used after that.
    Control* control = nullptr;

private:
    // Held by pointer so that they can be reset on the bus thread; plain members would be
    // destroyed with the fixture on the test's own thread.
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
    std::unique_ptr<USSI::CMsgUSSSet::CMsgUSSSetSender> m_uss;
    std::unique_ptr<MSGI::TMsgSender<UMSI::CMsgUMSDriveState>> m_drive;
};

// Each row starts at type 1 (previous 1) and sets the types in turn; the last call's outcome.
TEST_F(UICSewControlTest, ThePatternSelectionTypeKeepsTheTypeBeneathItsOverlays)
{
    struct Case
    {
        std::vector<int> steps;
        int stored;
        int previous;
        // Concerns the last step only, not the whole sequence.
        bool notified;
    };
    // Traced for {4, 2, 4}, from stored 1 and previous 1: 4 stores 4 and keeps 1 as previous; 2
    // leaves 4 stored and makes 2 the previous type; the second 4 stores 2, and observers are
    // told.
    const Case cases[] = {
        {{4}, 4, 1, true},       // an overlay remembers the type beneath
        {{4, 4}, 1, 1, true},    // 4 again returns to it
        {{4, 2}, 4, 2, false},   // another type while 4 only changes the type restored later
        {{4, 2, 4}, 2, 2, true}, // ... which 4 then returns to
        {{7}, 7, 1, true},       // the history view
        {{7, 2}, 7, 2, false},   // 7 keeps 7 and remembers
        {{7, 2, 0}, 2, 2, true}, // 0 restores
        {{2, 0}, 1, 1, true},    // 0 returns to the previous type
        {{2, 2}, 2, 1, false},   // the same type changes nothing
        {{6}, 6, 1, true},
    };
    for (const Case& c : cases)
    {
        // A control of its own, never initialised; it ends with its thread's next step.
        CValueObserver observer;
        ui([&] {
            auto* fresh = new Control();
            ASSERT_TRUE(fresh->createThings());
            ASSERT_TRUE(fresh->setThread(uiThread()));
            fresh->getModelPatternSelectionType()->addObserver(&observer);
            int before = 0;
            for (int step : c.steps)
            {
                // Read anew ahead of each step, so after the loop it holds the count before the
                // last one. For {4, 2} it ends as 1, the 2 adds nothing, and notified is false.
                before = observer.count.load();
                fresh->setPatternSelectionType(step);
            }
            std::string what;
            for (int step : c.steps)
                what += std::to_string(step) + " ";
            EXPECT_EQ(fresh->getPatternSelectionType(), c.stored) << what;
            EXPECT_EQ(fresh->getPreviousSelectionType(), c.previous) << what;
            EXPECT_EQ(observer.count.load() > before, c.notified) << what;
            // The observer is a local of the loop body, so it must be off the model before this
            // round ends.
            fresh->getModelPatternSelectionType()->removeObserver(&observer);
            fresh->terminate();
        });
    }
}

TEST_F(UICSewControlTest, TheModelsFollowTheControl)
{
    ui([&] {
        // The file action takes 0 to 2 only.
        auto* file = control->getModelFileAction();
        file->setValue(2.0F);
        file->setValue(3.0F);
        // With -1 as the last input, the expected 2 shows that values out of range are ignored and
        // not clamped: clamping would have left 0.
        file->setValue(-1.0F);
        EXPECT_EQ(file->getValue(), 2.0F);

        // The tutorial switch: 1 toggles, 0 always clears.
        UIF::CUIFValueModel* tutorial = control->getModelTutorialIsActive();
        tutorial->setValue(1.0F);
        EXPECT_EQ(tutorial->getValue(), 1.0F);
        tutorial->setValue(1.0F);
        EXPECT_EQ(tutorial->getValue(), 0.0F);
        tutorial->setValue(1.0F);
        tutorial->setValue(0.0F);
        EXPECT_EQ(tutorial->getValue(), 0.0F);
        tutorial->setValue(0.0F);
        EXPECT_EQ(tutorial->getValue(), 0.0F);

        // The history view shows as category 8 whatever is stored; choosing 8 opens no device.
        auto* category = control->getModelStitchCategory();
        category->setValue(8.0F);
        EXPECT_EQ(control->getStitchCategory(), Control::eHistory);
        EXPECT_EQ(control->getPatternSelectionType(), 7);
        EXPECT_EQ(control->getCatalogStitches()->getDeviceName(), nullptr);
        category->setValue(2.0F);
        EXPECT_EQ(control->getPatternSelectionType(), 1) << "leaving the history view";
        // Setting type 7 directly changes what the category model reports but not the stored
        // category: the model says 8 while getStitchCategory() still gives the decorative category
        // chosen just before. Code that needs the real category must ask the control, not the
        // model.
        control->setPatternSelectionType(7);
        EXPECT_EQ(category->getValue(), 8.0F);
        EXPECT_EQ(control->getStitchCategory(), Control::eDecorative);

        // Combination modified: its model and the file action.
        file->setValue(0.0F);
        control->setCombiModified(true);
        EXPECT_EQ(control->getModelIsCombiModified()->getValue(), 1.0F);
        EXPECT_EQ(file->getValue(), 1.0F);
    });
}

TEST_F(UICSewControlTest, TheSelectedStitchShowsItsNumberAndThumbnail)
{
    struct Case
    {
        const char* what;
        // A null pointer means the entry gets no such property at all. The model then still has a
        // text provider, but its text is null, not an empty string.
        PARI::CParameterPtr number;
        const char* text;
    };
    const Case cases[] = {
        // The key is an integer: a real or a string value cannot be made for it.
        {"integer", makeParameter<int32_t>(43, 412), "412"},
        {"negative", makeParameter<int32_t>(43, -7), "-7"},
        {"none", PARI::CParameterPtr(), nullptr},
    };
    for (const Case& c : cases)
    {
        ui([&] {
            Entry e = entry(1);
            if (!c.number.isNull())
                e->setProperty(c.number);
            auto* model = control->getModelSelectedStitch();
            EXPECT_EQ(model->getTextProvider(), nullptr) << "no entry yet: " << c.what;
            control->setCurrentEntry(e);
            // Guards the calls below, which go through the provider. A failed ASSERT leaves only
            // this lambda, so the remaining cases still run.
            ASSERT_NE(model->getTextProvider(), nullptr) << c.what;
            if (c.text == nullptr)
                EXPECT_EQ(model->getTextProvider()->getText(), nullptr);
            else
                EXPECT_STREQ(model->getTextProvider()->getText(), c.text) << c.what;
            EXPECT_EQ(model->getBitmapProvider(), nullptr) << "no thumbnail: " << c.what;
            // The control is shared by all cases, so the entry is cleared again; otherwise the
            // check for a missing text provider would fail in the next round.
            model->setEntry(Entry());
        });
    }
}

TEST_F(UICSewControlTest, TheUpperFeedListsOnlyStitchesWithoutSidewaysMotion)
{
    // Gives three answers, because a filter that is absent differs from one that is set: "none"
    // means the listing is not filtered by sideways motion, "false" that it takes only stitches
    // without it.
    auto sideways = [&](UICUtil::CUIStorageDeviceCatalog* catalog) {
        std::string text = "none";
        ui([&] {
            PARI::CParameterPtr p;
            catalog->getFilterSet().getParameter(p, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
            if (!p.isNull())
                text = p->getValue(PARI::TEMP, true)->getBool() ? "true" : "false";
        });
        return text;
    };
    auto historyFilter = [&] {
        int size = 0;
        ui([&] { size = control->getModelHistory()->getFilter().size(); });
        return size;
    };
    // Activating the feed puts the same condition on both listings and one entry into the
    // history's filter. Switching it off removes the condition instead of turning it to true,
    // which would list only the stitches with sideways motion.
    publish(makeParameter<bool>(PARI::TAV_UPPER_FEED_IS_ACTIVATED, true));
    EXPECT_EQ(sideways(control->getCatalogStitches()), "false");
    EXPECT_EQ(sideways(control->getCatalogPersonal()), "false");
    EXPECT_EQ(historyFilter(), 1);
    publish(makeParameter<bool>(PARI::TAV_UPPER_FEED_IS_ACTIVATED, false));
    EXPECT_EQ(sideways(control->getCatalogStitches()), "none");
    EXPECT_EQ(sideways(control->getCatalogPersonal()), "none");
    EXPECT_EQ(historyFilter(), 0);
}

TEST_F(UICSewControlTest, TheSelectionLocksOnlyWhenTheMachineStillRunsAfter600ms)
{
    CValueObserver type;
    CValueObserver category;
    // The catalogs tell their observers when they are disabled or enabled (without a device
    // they list nothing, so their enabled flag reads false either way).
    CValueObserver catalogs[4];
    // The order fixes the meaning of the digits in told(): stitches, saved combinations, personal,
    // pattern families. A change here changes the expected strings below.
    auto catalogList = [&] {
        return std::vector<UICUtil::CUIStorageDeviceCatalog*>{
            control->getCatalogStitches(), control->getCatalogMyCombination(),
            control->getCatalogPersonal(), control->getCatalogPatternFamilies()};
    };
    // One digit per catalog, which is readable only while each count stays below 10.
    auto told = [&] {
        std::string text;
        for (CValueObserver& c : catalogs)
            text += std::to_string(c.count.load());
        return text;
    };
    ui([&] {
        control->getModelPatternSelectionType()->addObserver(&type);
        control->getModelStitchCategory()->addObserver(&category);
        for (int i = 0; i < 4; ++i)
            catalogList()[static_cast<size_t>(i)]->addObserver(&catalogs[i]);
    });
    machineRuns(true);
    EXPECT_EQ(told(), "1110") << "stitches, saved combinations, personal; not the families";
    ui([&] { EXPECT_FALSE(control->getModelStitchCategory()->isEnabled()); });
    // The category is locked at once when the machine starts, whereas the selection type is not
    // reported before the 600 ms are over.
    EXPECT_EQ(category.count.load(), 1);
    EXPECT_EQ(type.count.load(), 0);
    // A second start within the 600 ms changes nothing.
    OXF::stepMs(300);
    // The times add up to 300 + 280 = 580 ms without a report and 620 ms with one. Had this second
    // start restarted the wait, the report would have come at 900 ms.
    machineRuns(true);
    OXF::stepMs(280);
    EXPECT_EQ(type.count.load(), 0);
    OXF::stepMs(40);
    EXPECT_EQ(type.count.load(), 1);
    EXPECT_EQ(type.last.load(), 5.0F);
    OXF::stepMs(700);
    EXPECT_EQ(type.count.load(), 1) << "one refresh, 600 ms after the first start";

    // The stop takes effect without any delay: the type goes back from 5 to the 1 that lay
    // beneath, and the same three catalogs are told once more.
    machineRuns(false);
    EXPECT_EQ(type.count.load(), 2);
    EXPECT_EQ(type.last.load(), 1.0F);
    EXPECT_EQ(told(), "2220");
    ui([&] { EXPECT_TRUE(control->getModelStitchCategory()->isEnabled()); });

    // A short run leaves the screen as it was.
    machineRuns(true);
    OXF::stepMs(300);
    // The stop itself brings the third report, with the type still 1. The 700 ms that follow pass
    // the 600 ms mark of this run, so an unchanged count shows that the wait ended with the stop.
    machineRuns(false);
    OXF::stepMs(700);
    EXPECT_EQ(type.count.load(), 3);
    EXPECT_EQ(type.last.load(), 1.0F);
    ui([&] {
        // The observers are locals of the test, while the control lives on until TearDown, so they
        // are removed here.
        control->getModelPatternSelectionType()->removeObserver(&type);
        control->getModelStitchCategory()->removeObserver(&category);
        for (int i = 0; i < 4; ++i)
            catalogList()[static_cast<size_t>(i)]->removeObserver(&catalogs[i]);
    });
}

TEST_F(UICSewControlTest, TheStoppedDriveAddsThePendingStitchToTheHistoryOnce)
{
    // The history takes the stitch in single mode, while a stitch is selected.
    ui([&] { control->start(); });
    // Asked in a call of its own, so that the state change begun by start() is complete.
    ui([&] { EXPECT_STREQ(control->getCurrentStateName(), "CUICSewControl_selectPattern"); });
    ui([&] { control->setMaxHistoryItems(5); });
    auto items = [&] {
        int n = 0;
        ui([&] { n = control->getModelHistory()->getItemCount(); });
        return n;
    };
    driveState(0);
    EXPECT_EQ(items(), 0) << "no stitch loaded yet";

    // Choosing an entry makes it pending; the next drive state 0 moves it into the history and
    // clears the mark, while state 1 leaves it pending.
    ui([&] { control->setCurrentEntry(entry(3)); });
    driveState(1);
    EXPECT_EQ(items(), 0) << "the drive runs";
    driveState(0);
    EXPECT_EQ(items(), 1);
    ui([&] { EXPECT_FALSE(control->isHistoryPending()); });
    // The history reaches the disk as soon as the item is added; nothing in the test asks for it
    // to be saved.
    EXPECT_TRUE(folder.has("AppData/sewhistory.bin"));

    // A new stitch is pending once; a second stop adds nothing.
    ui([&] { control->setCurrentEntry(entry(4)); });
    driveState(0);
    driveState(0);
    EXPECT_EQ(items(), 2);
    ui([&] { EXPECT_FALSE(control->isHistoryPending()); });

    // A remembered setting asked to change makes it pending again; others do not.
    onBusThread([] {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
        // The setting that must not count comes first: once the thread tension has made the stitch
        // pending, a wrong reaction to the pressure could no longer be seen.
        static_cast<void>(requests.sendFloat(PARI::SEW_PRESSER_FOOT_PRESSURE, 2.0F));
    });
    OXF::waitAllIdle();
    ui([&] { EXPECT_FALSE(control->isHistoryPending()); });
    onBusThread([] {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
        static_cast<void>(requests.sendFloat(PARI::SEW_THREAD_TENSION, 2.0F));
    });
    OXF::waitAllIdle();
    ui([&] { EXPECT_TRUE(control->isHistoryPending()); });
}

TEST_F(UICSewControlTest, ACombinationTakesPatternsUpTo70)
{
    // The two counts lie on either side of the limit: with 69 patterns there is room for one more,
    // with 70 there is none. The control learns the count from the snapshot message alone.
    combinationOf(69);
    ui([&] { EXPECT_TRUE(control->canAddPattern()); });
    combinationOf(70);
    ui([&] { EXPECT_FALSE(control->canAddPattern()); });
}

TEST_F(UICSewControlTest, AnUnknownNumberShowsQuestionMarksUntilTheNextInput)
{
    ui([&] {
        UICUtil::CUIModelText* text = control->getModelText();
        EXPECT_FALSE(control->selectPatternByNumber(123));
        EXPECT_STREQ(text->getText(), "???");
        text->addText("4");
        EXPECT_STREQ(text->getText(), "4");
    });
}

// ---- with storage devices: fakes that answer at once, over these listings
//
//     Practical:   p1 (number 5, id 101, sideways)  p2 (number 6, id 102)  p3 (id 103, sideways
//                  false)
//     Decorative:  d1 (number 5, id 201)  d2 (number 7, id 202)
//     Quilt:       the folder Motifs            SewAlphabets: A (id 401)
//     Personal:    m1 (number 9, id 301) on a device without free space
//     PatternFamilies: b0 b1 b2 (family "BH", index 0 to 2)  x0 (family "X", index 0)

namespace sewcontroltest
{

// The message boxes that went over the bus: "text|picture".
class CMessageBoxRecorder : public MSBI::CMsgHandler
{
public:
    // This only declares which message is wanted; messages arrive once the recorder is registered
    // at the bus, which the fixture does on the bus thread.
    CMessageBoxRecorder() { setSubscription(MSBI::CMsgUIMessageBox::ID, true); }
    const char* getName() const override { return "message boxes"; }
    void dispatchMsg(MSBI::IMsg& message) override { message.dispatch(*this); }
    void handle(MSBI::CMsgUIMessageBox& m) override
    {
        seen.add(m.getText() + "|" + m.getSecondText());
    }
    catalogtest::CLog seen;
};

} // namespace sewcontroltest

// Supplies storage devices through the two hooks and logs each request made to them, so that tests
// can check which device the control asked for as well as what it shows.
class UICSewControlDevices : public UICSewControlTest
{
protected:
    void beforeControl() override
    {
        manager = new catalogtest::CFakeDeviceMGR(requests);
        auto device = [this](const char* name) {
            auto made = std::make_unique<catalogtest::CFakeDevice>(name, requests);
            made->root = pcctest::makeRoot(name);
            // The manager gets plain pointers while m_devices owns the fakes. Moving the
            // unique_ptr afterwards does not move the device, so the pointers stay valid until
            // m_devices is cleared.
            manager->devices.push_back(made.get());
            catalogtest::CFakeDevice* raw = made.get();
            m_devices.push_back(std::move(made));
            return raw;
        };
        // A number or sideways value of -1 leaves the property out. Thus p2 has no sideways
        // property at all, whereas p3 has one that is false; the upper-feed test needs both kinds.
        auto stitch = [](catalogtest::CFakeDevice* d, const char* name, int32_t id, int number,
                         int sideways) {
            PCC::CCatalogEntry* e = pcctest::addEntry(d->root, name);
            e->setProperty(makeParameter<int32_t>(PARI::TAV_PERSISTENT_OBJECT_ID, id));
            if (number >= 0)
                e->setProperty(makeParameter<int32_t>(PARI::SEW_COMBINATION_NUMBER, number));
            if (sideways >= 0)
                e->setProperty(
                    makeParameter<bool>(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, sideways == 1));
        };
        catalogtest::CFakeDevice* practical = device("Practical");
        stitch(practical, "p1", 101, 5, 1);
        stitch(practical, "p2", 102, 6, -1);
        stitch(practical, "p3", 103, -1, 0);
        catalogtest::CFakeDevice* decorative = device("Decorative");
        stitch(decorative, "d1", 201, 5, -1);
        stitch(decorative, "d2", 202, 7, -1);
        device("Buttonhole");
        // Quilt holds a folder and no stitch, which is what makes the screen show it with
        // selection type 2.
        pcctest::addFolder(device("Quilt")->root, "Motifs");
        stitch(device("SewAlphabets"), "A", 401, -1, 1);
        catalogtest::CFakeDevice* personal = device("Personal");
        stitch(personal, "m1", 301, 9, -1);
        personal->freeSpace = 0.0F;
        catalogtest::CFakeDevice* families = device("PatternFamilies");
        for (int i = 0; i < 4; ++i)
        {
            // For i = 0 to 2 this gives b0, b1 and b2 in family BH with index 0 to 2; i = 3 gives
            // x0 in family X, whose index 0 repeats that of b0, so an index is unique only within
            // its family.
            PCC::CCatalogEntry* e =
                pcctest::addEntry(families->root, (i < 3 ? "b" : "x") + std::to_string(i % 3));
            e->setProperty(PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_PATTERN_FAMILY, new PARI::CVariant(i < 3 ? "BH" : "X"))));
            e->setProperty(makeParameter<int32_t>(PARI::SEW_PATTERN_FAMILY_INDEX, i % 3));
        }
        onBusThread([this] { boxes.registerAtMsgBus(1); });
    }
    void afterControl() override
    {
        // Runs after the control has terminated. Requests still open are answered with an error
        // and the replies left to finish; then the manager goes before the devices, because it
        // holds plain pointers to them.
        onBusThread([this] { boxes.unregisterFromMsgBus(); });
        for (auto& d : m_devices)
            d->answerAllWithError();
        OXF::waitAllIdle();
        SDDI::IDeviceMGR::deleteInstance();
        m_devices.clear();
    }

    int category()
    {
        int value = -1;
        ui([&] { value = control->getStitchCategory(); });
        return value;
    }
    // The devices asked for since the last call.
    std::string asked()
    {
        // take() empties the log, so each call covers only what came since the previous one. The
        // prefix with its blank is 16 characters long, so "getDeviceByName Practical" yields
        // "Practical"; several names are joined by blanks.
        std::string text;
        for (const std::string& line : requests.take())
            if (line.rfind("getDeviceByName ", 0) == 0)
                text += (text.empty() ? "" : " ") + line.substr(16);
        return text;
    }
    // The stitch listing's device and selected entry: "Device/entry" ("-" for none).
    std::string shown()
    {
        std::string text;
        ui([&] {
            UICUtil::CUIStorageDeviceCatalog* c = control->getCatalogStitches();
            const char* device = c->getDeviceName();
            text = std::string(device ? device : "-") + "/";
            // The listing's value is the index of the selected entry, held as a float, hence the
            // cast.
            auto node = c->getNodeAt(static_cast<int>(c->getValue()));
            text += node.isNull() ? "-" : node->getName();
        });
        return text;
    }

    // One log shared by the manager and all fakes, so the requests stand in the order they were
    // made.
    catalogtest::CLog requests;
    catalogtest::CFakeDeviceMGR* manager = nullptr;
    CMessageBoxRecorder boxes;

private:
    std::vector<std::unique_ptr<catalogtest::CFakeDevice>> m_devices;
};

TEST_F(UICSewControlDevices, ANumberIsFoundInTheFirstCategoryThatHoldsItAndLoaded)
{
    // Both p1 and d1 carry number 5; Practical is searched before Decorative and wins. Number 7
    // exists only in Decorative, so that search passes Practical and changes the category.
    ui([&] { EXPECT_TRUE(control->selectPatternByNumber(5)); });
    EXPECT_EQ(category(), Control::ePractical);
    EXPECT_EQ(shown(), "Practical/p1");
    ui([&] { EXPECT_TRUE(control->selectPatternByNumber(7)); });
    EXPECT_EQ(shown(), "Decorative/d2");
    ui([&] {
        EXPECT_EQ(control->getStitchCategory(), Control::eDecorative);
        EXPECT_STREQ(control->getModelText()->getText(), "");
    });
    // The number entry's end selects too.
    ui([&] {
        control->getModelText()->setText("6");
        control->getModelText()->notifyFinished();
    });
    EXPECT_EQ(shown(), "Practical/p2");
    // By key: the Personal listing is searched once the catalogs list it.
    ui([&] { EXPECT_FALSE(control->selectStitchByKey(makeParameter<int32_t>(45, 999), true)); });
    ui([&] { EXPECT_TRUE(control->selectStitchByKey(makeParameter<int32_t>(45, 102), true)); });
    EXPECT_EQ(shown(), "Practical/p2");
}

TEST_F(UICSewControlDevices, EachCategoryOpensItsDeviceAndTheChosenOneOpensOnce)
{
    // Drops the requests logged while the control was set up, so that the first case starts from
    // an empty log.
    asked();
    struct Case
    {
        int category;
        const char* device;
    };
    // Categories 0 and 8 are taken over without asking for a device. MyCombination, ZLT and
    // PTButtonhole are not among the fakes, yet the request is logged and the category kept.
    const Case cases[] = {{0, ""},
                          {8, ""},
                          {1, "Practical"},
                          {6, "Personal"},
                          {7, "MyCombination"},
                          {9, "ZLT"},
                          {13, "PTButtonhole"}};
    for (const Case& c : cases)
    {
        ui([&] { control->openStitchCategory(c.category, PARI::CParameterPtr(), false); });
        EXPECT_EQ(asked(), c.device) << c.category;
        EXPECT_EQ(category(), c.category);
    }

    // The listing tells how the screen shows it: a folder of folders 2, the alphabets 3, else 1.
    const std::pair<int, int> looks[] = {{5, 2}, {3, 3}, {1, 1}};
    for (const auto& [category, type] : looks)
    {
        ui([&] { control->openStitchCategory(category, PARI::CParameterPtr(), false); });
        // Read in a second call because the type depends on what the device lists, and that
        // arrives only after the opening call.
        ui([&] { EXPECT_EQ(control->getPatternSelectionType(), type) << category; });
    }
    asked();

    // The category chosen is not opened again; after a deactivation it is.
    ui([&] { control->selectStitchCategory(1, false); });
    // The loop above has just opened category 1 through openStitchCategory(), and still the device
    // is asked for: only a choice made through selectStitchCategory() counts as already chosen.
    EXPECT_EQ(asked(), "Practical");
    ui([&] { control->selectStitchCategory(1, false); });
    EXPECT_EQ(asked(), "");
    onUIThread([this] { control->deInitialize(CUIConfirmation::create(&rootCB)); });
    OXF::waitAllIdle();
    onUIThread([this] { control->initialize(CUIConfirmation::create(&rootCB)); });
    OXF::waitAllIdle();
    ui([&] { control->selectStitchCategory(1, false); });
    EXPECT_EQ(asked(), "Practical");

    // In single mode with a current pattern only a forced choice opens the category.
    ui([&] {
        // The current entry blocks the unforced choice completely: no device is asked for and the
        // category stays Practical. The forced call then opens Decorative with the same entry
        // still current.
        control->setCurrentEntry(entry(101));
        control->selectStitchCategory(2, false);
    });
    EXPECT_EQ(asked(), "");
    EXPECT_EQ(category(), Control::ePractical);
    ui([&] { control->selectStitchCategory(2, true); });
    EXPECT_EQ(asked(), "Decorative");
}

TEST_F(UICSewControlDevices, TheUpperFeedHidesStitchesWithSidewaysMotion)
{
    ui([&] { control->openStitchCategory(1, PARI::CParameterPtr(), false); });
    auto listed = [&] {
        std::string names;
        ui([&] {
            UICUtil::CUIStorageDeviceCatalog* c = control->getCatalogStitches();
            // The maximum is the last index and not the number of items, so the loop includes it.
            for (int i = 0; i <= static_cast<int>(c->getMaximum()); ++i)
                if (c->getItem(static_cast<float>(i))->isEnabled())
                    names += c->getNodeAt(i)->getName() + " ";
        });
        return names;
    };
    EXPECT_EQ(listed(), "p1 p2 p3 ");
    // Only p1, whose property is true, disappears. p3 has the value false and p2 has no value, and
    // both stay: a stitch that says nothing about sideways motion passes the filter.
    publish(makeParameter<bool>(PARI::TAV_UPPER_FEED_IS_ACTIVATED, true));
    EXPECT_EQ(listed(), "p2 p3 ");
    publish(makeParameter<bool>(PARI::TAV_UPPER_FEED_IS_ACTIVATED, false));
    EXPECT_EQ(listed(), "p1 p2 p3 ");
}

TEST_F(UICSewControlDevices, AFamilyIndexRequestSelectsThatMemberOfTheFamily)
{
    onUIThread([this] { control->start(); });
    OXF::waitAllIdle();
    // The index request names no family, so the family has to be published first; the index is
    // then looked up among the members of BH.
    publish(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_PATTERN_FAMILY, new PARI::CVariant("BH"))));
    auto request = [&](int32_t index) {
        onBusThread([index] {
            // This sender hides the fixture's request log of the same name inside the lambda.
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
            static_cast<void>(requests.sendLong(PARI::SEW_PATTERN_FAMILY_INDEX, index));
        });
        OXF::waitAllIdle();
        int32_t kept = -1;
        ui([&] {
            const PARI::CParameterPtr p = control->getPatternFamilyIndex();
            if (!p.isNull())
                kept = p->getValue(PARI::TEMP, true)->getLong();
        });
        return kept;
    };
    EXPECT_EQ(request(2), 2);
    // BH has the indexes 0 to 2, so 5 finds no member and the 2 from the request before remains.
    EXPECT_EQ(request(5), 2) << "an index the family lacks changes nothing";
    EXPECT_EQ(request(1), 1);
}

TEST_F(UICSewControlDevices, APersonalProgramOnAFullDeviceGetsAMessageBox)
{
    // Personal is the device with free space 0, so adding to it raises the box. With Practical
    // open the same call raises none, which the emptied recorder shows.
    ui([&] { control->openStitchCategory(6, PARI::CParameterPtr(), false); });
    ui([&] { control->addPatternToPersonalProgram(); });
    EXPECT_EQ(boxes.seen.take(),
              std::vector<std::string>{"Not enough free Storage-Space! Can NOT save Design!|"
                                       "TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE"});
    ui([&] { control->openStitchCategory(1, PARI::CParameterPtr(), false); });
    ui([&] { control->addPatternToPersonalProgram(); });
    EXPECT_TRUE(boxes.seen.take().empty());
    // The picture the box names is shipped, as python3's zipfile lists the archive.
    const char* build = std::getenv("T52_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    // The script exits with 0 only if the archive lists the picture, and std::system() passes that
    // on as 0; a missing archive or python3 gives another value and fails the test too.
    const std::string command = "python3 -c \"import sys, zipfile; sys.exit(0 if "
                                "'TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE.png' in "
                                "zipfile.ZipFile(sys.argv[1]).namelist() else 1)\" '" +
                                std::string(build) + "/AppData/ui_graphics.zip'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The shipped folder catalogs, as python3's own XML parser reads them: per entry the folder id,
// the name, the combination number, whether combination mode allows it, sideways motion, the
// utility type, the family and its index, and whether a PNG thumbnail is there. Expected from
// the data README: numbers unique over Practical (7), Buttonhole (4), Quilt (6) and Decorative
// (5); the buttonholes not in combinations; Utility 44, 31, 37, 38, 39, 43, 48, 49 and 50; the
// family of three.
TEST(UICSewShippedCatalogs, EveryEntryCarriesWhatTheSewingScreensRead)
{
    const char* source = t52test::sourceRoot();
    ASSERT_NE(source, nullptr);
    // Fields read with p.get() may be missing and print as "-", but p[116] and p[120] must exist:
    // without them the script stops with an error and the ASSERT on the command fails. chr(34)
    // stands for the double quote, which would end the shell's quoted argument. The thumbnail test
    // compares 7 bytes: the 3 of "png" and the first 4 of the PNG signature.
    const std::string script =
        "import base64, sys, xml.etree.ElementTree as E\n"
        "for fid in (7, 4, 6, 5, 11, 10):\n"
        "  r = E.parse(sys.argv[1] + '/data/V/INTERN_SEW_STITCHES%d.xml' % fid).getroot()\n"
        "  for e in r.iter('Element'):\n"
        "    if e.get('TYPE') != 'CatalogEntry': continue\n"
        "    p = {}\n"
        "    for q in e.iter('Element'):\n"
        "      if q.get('TYPE') != 'Parameter': continue\n"
        "      v = q.find('VALUE').find('VARIANT_VALUE')\n"
        "      p[int(q.find('PARAM_ID').text)] = v.text.strip().strip(chr(34)) if v is not None "
        "else '-'\n"
        "    png = base64.b64decode(p.get(44, ''))[:7] == b'png\\x89PNG'\n"
        "    print(fid, e.find('Name').text.strip(chr(34)), p.get(43, '-'), p[116], p[120], "
        "p.get(59, '-'), p.get(202, '-'), p.get(203, '-'), png)\n";
    // The process id keeps test runs at the same time from writing to one file.
    const std::string out = "/tmp/t52-catalogs-" + std::to_string(::getpid()) + ".txt";
    ASSERT_EQ(std::system(("python3 -c \"" + script + "\" '" + source + "' > " + out).c_str()), 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the comparison, so that a mismatch does not leave the file behind.
    std::remove(out.c_str());
    // The rows follow the script's order of folder ids. For example "4 1.xml 51 0 1 - Buttonhole -
    // True" is entry 1.xml of folder 4 with number 51, not allowed in combinations, with sideways
    // motion, no utility type, family Buttonhole without an index, and a thumbnail.
    EXPECT_EQ(text, "7 1.xml 1 1 0 - - - True\n"
                    "7 2.xml 2 1 1 - - - True\n"
                    "4 1.xml 51 0 1 - Buttonhole - True\n"
                    "4 2.xml 52 0 1 - - - True\n"
                    "4 3.xml 53 0 1 - - - True\n"
                    "4 4.xml 54 0 1 - - - True\n"
                    "4 5.xml 55 0 1 - - - True\n"
                    "4 6.xml 56 0 1 - - - True\n"
                    "6 1.xml 71 1 1 - - - True\n"
                    "5 1.xml 101 1 1 - - - True\n"
                    "5 2.xml 102 1 1 - - - True\n"
                    "11 1.xml - 1 0 44 - - True\n"
                    "11 2.xml - 1 0 31 - - True\n"
                    "11 3.xml - 1 0 37 - - True\n"
                    "11 4.xml - 1 0 38 - - True\n"
                    "11 5.xml - 1 0 39 - - True\n"
                    "11 6.xml - 1 0 43 - - True\n"
                    "11 7.xml - 1 0 48 - - True\n"
                    "11 8.xml - 1 0 49 - - True\n"
                    "11 9.xml - 1 0 50 - - True\n"
                    "10 1.xml - 0 1 - Buttonhole 0 True\n"
                    "10 2.xml - 0 1 - Buttonhole 1 True\n"
                    "10 3.xml - 0 1 - Buttonhole 2 True\n");
}
