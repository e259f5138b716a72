// The sewing control's statechart on a real window thread in virtual time: touched stitches
// loaded in single mode, inserted in combination mode, pattern families, the personal program,
// the saved combinations and the removals. Fake storage devices answer readers, writers and
// names when a test says so; a fake message-box factory answers the modal boxes; a recording
// bus handler stands in for the sewing controller. States are asserted by name.
//
//     Practical:       p1 (id 101)  p2 (id 102)  bh (id 103, family "BH")
//     Decorative:      d1 (id 201, family "BH")
//     PatternFamilies: b0 b1 b2 (family "BH", index 0 to 2)
//     Utility:         u44 (pattern type 44)
//     Personal:        m1 (number 9), or 100 entries
//     MyCombination:   1 (a thumbnail)  2 (none)  3 (read-only)
//
// Thumbnails are three quarters of the width and a ninth of the height of the screen the test
// makes, 320 x 234: 240 x 26.
#include "ui_subapps/tests/UICSewSnapshotTestSupport.h"
#include "ui_utilities/tests/UICITestSupport.h"
#include "ui_utilities/tests/UICUtilCatalogTestSupport.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSBI/CMsgSewLoadAndInsertCombination.h"
#include "runtime/MSBI/CMsgSewLoadCombinationAndReplacePattern.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewRemovePatternFromCombination.h"
#include "runtime/MSBI/CMsgSewSaveCombination.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelHistory.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sewcharttest
{

using UICI::CUIConfirmation;
using UICIParamTest::makeParameter;
using Control = UICSew::CUICSewControl;
using catalogtest::CLog;

// "WxH" of a thumbnail parameter's picture, "none" without a picture.
std::string pictureSize(const PARI::CParameterPtr& thumbnail)
{
    // Three different lacks all give "none": no value, a value that is no byte array, and a byte
    // array handle that is null. A stream that is there but yields no bitmap gives "undecodable"
    // further down, so a broken picture can't pass for a missing one in an expected line.
    if (!PARI::CParameter::hasValue(thumbnail, PARI::TEMP, true))
        return "none";
    const PARI::CVariant* value = thumbnail->getValue(PARI::TEMP, true);
    if (!value->isByteArray() || value->getByteArray() == nullptr)
        return "none";
    // The bitmap pointer comes from the provider, so the provider is held by a reference until
    // width and height have been read.
    UIF::TUIFRef<UIF::CUIFStreamedBitmapProvider> decoded(new UIF::CUIFStreamedBitmapProvider());
    decoded->setData(value->getByteArray()->getData(), value->getByteArray()->getSize());
    const PegBitmap* bitmap = decoded->getBitmap();
    if (bitmap == nullptr)
        return "undecodable";
    return std::to_string(bitmap->width) + "x" + std::to_string(bitmap->height);
}

// A white picture as a thumbnail parameter holds it.
PARI::CParameterPtr slotPicture(int width, int height)
{
    PegOwnedBitmap picture;
    picture.allocate(width, height, 16, 0);
    // The fill treats the pixels as one run of width * height 16-bit values, 400 of them for the
    // 40 x 10 slot picture, with no gap between rows.
    std::fill(picture.pixels16(), picture.pixels16() + width * height, uint16_t{0xFFFF});
    int32_t length = 0;
    std::unique_ptr<uint8_t[]> stream = UIF::createRawBitmapStream(&picture.bitmap, length);
    // The stream's own block is freed when the unique_ptr goes out of scope, so the parameter gets
    // a separate malloc copy that outlives this function. The length is narrowed to 16 bits on
    // attach, so keep the pictures small: 40 x 10 pixels are 800 bytes of pixel data, far below
    // 65535.
    void* bytes = std::malloc(static_cast<size_t>(length));
    std::memcpy(bytes, stream.get(), static_cast<size_t>(length));
    auto* array = new BTI::CByteArray();
    array->attach(bytes, static_cast<uint16_t>(length));
    return PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_THUMBNAIL, new PARI::CVariant(array)));
}

// The sewing controller's side of the bus and the bus message boxes, one line each.
class CControllerRecorder : public MSBI::CMsgHandler
{
public:
    CControllerRecorder()
    {
        // A new message type needs two additions here: its ID in this list and a handle() overload
        // that writes its line. With one of them missing, the tests would see an empty log where
        // they expect an entry.
        for (int id :
             {MSBI::CMsgSewLoadNewCombination::ID, MSBI::CMsgSewLoadAndInsertCombination::ID,
              MSBI::CMsgSewLoadCombinationAndReplacePattern::ID, MSBI::CMsgSewSaveCombination::ID,
              MSBI::CMsgSewRemovePatternFromCombination::ID, MSBI::CMsgUIMessageBox::ID})
            setSubscription(id, true);
    }
    const char* getName() const override { return "sewing controller"; }
    // Double dispatch: the message calls back the handle() overload for its own type, so no switch
    // over IDs is needed.
    void dispatchMsg(MSBI::IMsg& message) override { message.dispatch(*this); }
    void handle(MSBI::CMsgSewLoadNewCombination& m) override
    {
        // The suffix appears when the message came without a reader. An expectation of exactly
        // "LoadNew" therefore also proves that the reader the storage delivered travelled with it;
        // "Save" and its writer work the same way.
        seen.add(std::string("LoadNew") + (m.getReader().isNull() ? " no reader" : ""));
    }
    void handle(MSBI::CMsgSewLoadAndInsertCombination& m) override
    {
        // The number is the index of the pattern to insert after, so -1 means in front of the
        // first one.
        seen.add("Insert " + std::to_string(m.getInsertAfterIndex()));
    }
    void handle(MSBI::CMsgSewLoadCombinationAndReplacePattern& m) override
    {
        seen.add("Replace " + std::to_string(m.getReplaceIndex()));
    }
    void handle(MSBI::CMsgSewSaveCombination& m) override
    {
        seen.add(std::string("Save") + (m.getWriter().isNull() ? " no writer" : ""));
    }
    void handle(MSBI::CMsgSewRemovePatternFromCombination& m) override
    {
        seen.add("Remove " + std::to_string(m.getPatternIndex()));
    }
    void handle(MSBI::CMsgUIMessageBox& m) override
    {
        seen.add("Box " + m.getText() + "|" + m.getSecondText());
    }
    // The handlers fill this log while messages are dispatched; the test body empties it through
    // sent().
    CLog seen;
};

// The modal boxes: "type text picture" each, answered with the answer set.
struct CBoxes
{
    CLog shown;
    // Written by the test body and read inside create() when the control opens a box, hence
    // atomic. The value stays in force until a test sets another, so a test with several boxes has
    // to set it before the touch that opens one.
    std::atomic<int> answer{UICUtil::IUIWinMsgBox::kConfirmed};
};

class CBoxFactory : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    explicit CBoxFactory(CBoxes& boxes) : m_boxes(boxes) {}
    // No window is made and the last argument is left alone: the return value is the user's
    // answer, so a modal box is over as soon as it is asked for. A null text is logged as "-",
    // which gives lines such as "7 - 240x26" for type 7, no text and a picture of that size.
    int create(int boxType, const char* text, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        m_boxes.shown.add(std::to_string(boxType) + " " + (text != nullptr ? text : "-") + " " +
                          pictureSize(parameter));
        return m_boxes.answer.load();
    }

private:
    CBoxes& m_boxes;
};

// MyCombination keeps the thumbnail each change carries: "slot WxH".
class CSlotDevice : public catalogtest::CFakeDevice
{
public:
    using CFakeDevice::CFakeDevice;
    // The picture is logged first and the call then goes on to the base class, which logs the
    // request and keeps the callback for a later answer. Properties without a thumbnail leave the
    // handle empty and give "none", as a discarded slot does: "2 none".
    void changeCatalogEntry(const SDDI::CEntryHandle& entry,
                            const SDDI::CNodePropertySetHandle& properties, bool discardData,
                            SDDI::ILogicDeviceClientCB* callback) override
    {
        PARI::CParameterPtr thumbnail;
        properties->getParameter(thumbnail, PARI::TAV_THUMBNAIL);
        thumbnails.add(entry->getName() + " " + pictureSize(thumbnail));
        CFakeDevice::changeCatalogEntry(entry, properties, discardData, callback);
    }
    CLog thumbnails;
};

} // namespace sewcharttest

using namespace sewcharttest;

// Runs one control on the UI thread against fakes on both sides. A test acts through touch(),
// publish() or ui(), lets the storage reply with the answer helpers, and compares state(), asked()
// and sent(). The helpers wait until the threads are idle, so a test reads as a plain sequence of
// steps.
class UICSewControlChart : public UICITest::CUIFixture
{
protected:
    // The order matters: file access, screen, box factory and devices stand before the control is
    // created, and the recorder is on the bus before the control can send to it. Remembered
    // parameter values are dropped first, so that a mode or family index published by an earlier
    // test doesn't reach this one.
    void SetUp() override
    {
        CUIFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        kit = std::make_unique<PegKit>(320, 234);
        UICUtil::IUIWinMsgBox::setFactory(new CBoxFactory(boxes));
        makeDevices();
        onBusThread([this] {
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            controller.registerAtMsgBus(1);
        });
        OXF::waitAllIdle();
        // Published before the control exists, so the control has to pick the mode up from the
        // remembered parameter. The combination fixture relies on this to find itself in
        // selectOrRemovePattern with no further step.
        if (combinationAtStart())
            publish(makeParameter<bool>(PARI::SEW_MODE_IS_COMBINATION, true));
        onUIThread([this] {
            control = new Control();
            EXPECT_TRUE(control->createThings());
            EXPECT_TRUE(control->setThread(uiThread()));
            control->resolveRelations();
            // Initializing reports through a confirmation, so its work may go on after the call
            // returns; start() follows once the threads are idle.
            control->initialize(CUIConfirmation::create(&rootCB));
        });
        OXF::waitAllIdle();
        onUIThread([this] { control->start(); });
        OXF::waitAllIdle();
        // Member 2 becomes the last family index for every test of this fixture, which is why the
        // first touch of "bh" asks for b2 and not b0.
        publish(makeParameter<int32_t>(PARI::SEW_PATTERN_FAMILY_INDEX, 2));
        ui([&] { control->openStitchCategory(Control::ePractical, PARI::CParameterPtr(), false); });
        // Drops the requests that starting and opening the category caused, so the first asked()
        // of a test holds nothing but what the test itself set off.
        requests.take();
    }
    // Takes things down from the control outwards. The control is deinitialized and terminated
    // while bus, devices and screen still exist, because it may still use them until then.
    void TearDown() override
    {
        onUIThread([this] { control->deInitialize(CUIConfirmation::create(&rootCB)); });
        OXF::waitAllIdle();
        onUIThread([this] { control->terminate(); });
        OXF::waitAllIdle();
        // The publisher was created on the bus thread and is released there too, together with the
        // recorder's registration.
        onBusThread([this] {
            controller.unregisterFromMsgBus();
            m_publisher.reset();
        });
        // A test may end with a request still open, such as the last deletion of a slot. Failing
        // the open requests lets go of their callbacks before the devices are destroyed.
        for (auto& d : m_devices)
            d->answerAllWithError();
        OXF::waitAllIdle();
        // The manager holds plain pointers to the devices that m_devices owns, so it has to go
        // before the vector is cleared.
        SDDI::IDeviceMGR::deleteInstance();
        m_devices.clear();
        UICUtil::IUIWinMsgBox::deleteFactory();
        kit.reset();
        FSAI::IAbstractFactory::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CUIFixture::TearDown();
    }
    // Hooks for the derived fixtures. They are called from SetUp() and makeDevices(), after
    // construction, so the overrides take effect; called from a constructor, they would not.
    virtual bool combinationAtStart() const { return false; }
    virtual int personalEntries() const { return 1; }

    void makeDevices()
    {
        m_manager = new catalogtest::CFakeDeviceMGR(requests);
        // Gives the device an empty root, lists it with the manager and moves it into m_devices.
        // The plain pointer is taken before the move, since made is empty afterwards. The root
        // handle is returned so that the caller can fill it.
        auto add = [this](std::unique_ptr<catalogtest::CFakeDevice> made) {
            made->root = pcctest::makeRoot(made->getName());
            m_manager->devices.push_back(made.get());
            m_devices.push_back(std::move(made));
            return m_devices.back()->root;
        };
        // Within this function the lambda hides the member function device(), which looks up a
        // device that was already made.
        auto device = [&](const char* name) {
            return add(std::make_unique<catalogtest::CFakeDevice>(name, requests));
        };
        // A null family leaves the family property out altogether, which is what makes p1 and p2
        // plain stitches. The entry is returned so that a caller can add the property its device
        // is searched by.
        auto stitch = [](const SDDI::CFolderHandle& root, const std::string& name, int32_t id,
                         const char* family) {
            PCC::CCatalogEntry* e = pcctest::addEntry(root, name);
            e->setProperty(makeParameter<int32_t>(PARI::TAV_PERSISTENT_OBJECT_ID, id));
            e->setProperty(
                makeParameter<bool>(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, true));
            if (family != nullptr)
                e->setProperty(PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_PATTERN_FAMILY, new PARI::CVariant(family))));
            return e;
        };
        const SDDI::CFolderHandle practical = device("Practical");
        stitch(practical, "p1", 101, nullptr);
        stitch(practical, "p2", 102, nullptr);
        stitch(practical, "bh", 103, "BH");
        stitch(device("Decorative"), "d1", 201, "BH");
        const SDDI::CFolderHandle families = device("PatternFamilies");
        for (int i = 0; i < 3; ++i)
            stitch(families, "b" + std::to_string(i), 500 + i, "BH")
                ->setProperty(makeParameter<int32_t>(PARI::SEW_PATTERN_FAMILY_INDEX, i));
        stitch(device("Utility"), "u44", 600, nullptr)
            ->setProperty(makeParameter<int32_t>(PARI::SEW_PATTERN_TYPE, 44));
        const SDDI::CFolderHandle personal = device("Personal");
        // Identifiers count up from 300 and combination numbers from 9: with 100 entries the last
        // is m100, id 399, number 108.
        for (int i = 0; i < personalEntries(); ++i)
            stitch(personal, "m" + std::to_string(i + 1), 300 + i, nullptr)
                ->setProperty(makeParameter<int32_t>(PARI::SEW_COMBINATION_NUMBER, 9 + i));
        auto slots = std::make_unique<CSlotDevice>("MyCombination", requests);
        // Kept as a CSlotDevice pointer before ownership passes to add(), because the tests read
        // its thumbnails and m_devices knows the base class alone.
        slotDevice = slots.get();
        const SDDI::CFolderHandle combinations = add(std::move(slots));
        PCC::CCatalogEntry* one = pcctest::addEntry(combinations, "1");
        // 40 x 10 differs on purpose from the 240 x 26 the control makes for a combination, so a
        // logged size tells whether the slot's old picture or the new one was used.
        one->setProperty(slotPicture(40, 10));
        pcctest::addEntry(combinations, "2");
        pcctest::addEntry(combinations, "3")
            ->setProperty(makeParameter<bool>(PARI::TAV_CATALOG_IS_READ_ONLY, true));
    }

    // Gives null for an unknown name. The answer helpers use the result unchecked, so the name has
    // to be one of those made in makeDevices().
    catalogtest::CFakeDevice* device(const std::string& name)
    {
        for (auto& d : m_devices)
            if (d->getName() == name)
                return d.get();
        return nullptr;
    }
    // Runs the function on the UI thread and waits until what it set off has been handled. The
    // callers capture locals by reference and read them afterwards, which relies on the function
    // being finished when this returns.
    void ui(std::function<void()> fn)
    {
        onUIThread(std::move(fn));
        OXF::waitAllIdle();
    }
    void publish(const PARI::CParameterPtr& parameter)
    {
        onBusThread([&] { m_publisher->send(parameter); });
        OXF::waitAllIdle();
    }
    std::string state()
    {
        std::string name;
        ui([&] { name = control->getCurrentStateName(); });
        // Cuts the class prefix, so "CUICSewControl_selectPattern" becomes "selectPattern". A name
        // without the prefix comes back whole and shows up as it is in a failed comparison.
        const std::string prefix = "CUICSewControl_";
        return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    }
    // A click on the named item of the listing the control is linked to.
    void touch(const std::string& name)
    {
        ui([&] {
            // Asks the control for its listing at the time of the touch, since the state decides
            // what is linked: the stitches while selecting, MyCombination while loading,
            // overwriting or deleting. An ASSERT in here leaves the lambda and not the test, so
            // the test goes on after a failure.
            UICUtil::CUIStorageDeviceCatalog* linked = control->getCatalog();
            ASSERT_NE(linked, nullptr);
            const int index = linked->indexOfName(name);
            ASSERT_GE(index, 0) << name << " is not listed in " << linked->getDeviceName();
            // The listing's value is the index of its selected item, and setting it is what a
            // click amounts to.
            linked->setValue(static_cast<float>(index));
        });
    }
    // The storage requests since the last call, without the device look-ups and catalogs.
    std::vector<std::string> asked()
    {
        // take() empties the log, so a request is reported once. Tests also call this for that
        // effect alone, to throw away what their preparation asked for before the step under test.
        std::vector<std::string> lines;
        for (const std::string& line : requests.take())
            if (line.rfind("getDeviceByName", 0) != 0 && line != "openCatalog")
                lines.push_back(line);
        return lines;
    }
    void answerReader(const std::string& name)
    {
        // Completes the request that is open at the device. The control acts on a touch in two
        // halves, asking for the reader and sending to the controller, and this call is what
        // starts the second.
        device(name)->answer([](SDDI::ILogicDeviceClientCB& cb) {
            cb.logicDeviceReceiveReader(SDDI::CReaderHandle(new catalogtest::CReader()));
        });
        OXF::waitAllIdle();
    }
    void answerWriter(const std::string& name)
    {
        device(name)->answer([](SDDI::ILogicDeviceClientCB& cb) {
            cb.logicDeviceReceiveWriter(SDDI::CWriterHandle(new catalogtest::CWriter()));
        });
        OXF::waitAllIdle();
    }
    void answerError(const std::string& name)
    {
        device(name)->answerError();
        OXF::waitAllIdle();
    }
    // A complete snapshot with that many patterns of one stitch each.
    void combinationOf(int patterns)
    {
        // Patterns get the indexes 0 to patterns - 1, and 0 patterns make an empty combination.
        // The snapshot is marked complete and so plays the controller's reply: besides setting
        // what the control shows, it ends waitCombinationChanged.
        MSBI::CSewCombinationStitches source;
        for (int16_t i = 0; i < patterns; ++i)
            source.addPattern(i, 1, PARI::CReadParamSet())
                ->addSegment(0, 1)
                ->addStitch(0, 100, 0, 0, 0);
        onBusThread([&] { bus().sendMsg(new MSBI::CMsgSewStitchSnapShot(source, true)); });
        OXF::waitAllIdle();
    }
    void selectPatternIndex(int32_t index)
    {
        publish(makeParameter<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, index));
    }
    int patternCount()
    {
        int n = 0;
        ui([&] {
            // The maximum is the last index and not a count: 2 for three patterns, and -1 for an
            // empty combination, which gives 0 here.
            n = static_cast<int>(control->getStitchSnapshotCombination()->getMaximum()) + 1;
        });
        return n;
    }
    bool modified()
    {
        bool on = false;
        ui([&] { on = control->isCombiModified(); });
        return on;
    }
    // Empties the recorder's log. Messages that don't matter to the next step have to be taken
    // before it, or they turn up in its comparison.
    std::vector<std::string> sent() { return controller.seen.take(); }

    using Lines = std::vector<std::string>;

    WinTestFolder folder;
    std::unique_ptr<PegKit> kit;
    CLog requests;
    CBoxes boxes;
    CControllerRecorder controller;
    // Not owned; it points into m_devices and is valid until TearDown() clears that.
    CSlotDevice* slotDevice = nullptr;
    Control* control = nullptr;

private:
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
    catalogtest::CFakeDeviceMGR* m_manager = nullptr;
    std::vector<std::unique_ptr<catalogtest::CFakeDevice>> m_devices;
};

class UICSewControlChartCombination : public UICSewControlChart
{
protected:
    bool combinationAtStart() const override { return true; }
};

class UICSewControlChartFullPersonal : public UICSewControlChart
{
protected:
    int personalEntries() const override { return 100; }
};

TEST_F(UICSewControlChart, ATouchInSingleModeLoadsTheStitchAsTheNewCombination)
{
    EXPECT_EQ(state(), "selectPattern");
    touch("p2");
    EXPECT_EQ(asked(), Lines{"openReader p2"});
    // Single mode has no state of its own for this wait. The control stays in selectPattern with
    // the request open, and the empty sent() shows that nothing goes out before the reader is
    // there.
    EXPECT_EQ(state(), "selectPattern") << "waits for the reader in its state";
    EXPECT_TRUE(sent().empty());
    answerReader("Practical");
    EXPECT_EQ(sent(), Lines{"LoadNew"});
    ui([&] {
        ASSERT_FALSE(control->getCurrentEntry().isNull());
        EXPECT_EQ(control->getCurrentEntry()->getName(), "p2");
        // Loading merely marks the stitch for the history. The entry is made by
        // addPatternToHistory(), which also clears the mark, as the second half of the test shows.
        EXPECT_TRUE(control->isHistoryPending());
        EXPECT_TRUE(control->getPatternFamily().isNull()) << "p2 has no family";
        EXPECT_NE(control->getModelSelectedStitch()->getTextProvider(), nullptr);
    });

    // The stitch goes to the history when the drive stops (here: asked directly).
    ui([&] {
        control->setMaxHistoryItems(5);
        control->addPatternToHistory();
    });
    ui([&] {
        EXPECT_EQ(control->getModelHistory()->getItemCount(), 1);
        EXPECT_FALSE(control->isHistoryPending());
    });
}

// The controller listens to the bus only once it sews, and the system starts it in parallel with
// the screens: here the load of a touch reaches the bus before the controller listens and is
// lost. The controller's complete notifications that show nothing loaded bring the load again,
// twice at most; a delta, a pattern shown, or combination mode bring nothing.
TEST_F(UICSewControlChart, ALoadTheControllerMissedGoesOutAgainWhileItShowsNothingLoaded)
{
    // Like combinationOf(), but with the complete flag open to the caller, because the test has to
    // tell a delta from a full picture.
    auto notify = [this](int patterns, bool complete) {
        MSBI::CSewCombinationStitches source;
        for (int16_t i = 0; i < patterns; ++i)
            source.addPattern(i, 1, PARI::CReadParamSet())
                ->addSegment(0, 1)
                ->addStitch(0, 100, 0, 0, 0);
        onBusThread([&] { bus().sendMsg(new MSBI::CMsgSewStitchSnapShot(source, complete)); });
        OXF::waitAllIdle();
    };
    // Off the bus, the recorder can't see the load that follows. That plays a controller that
    // starts late.
    onBusThread([this] { controller.unregisterFromMsgBus(); });
    touch("p2");
    answerReader("Practical");
    onBusThread([this] { controller.registerAtMsgBus(1); });
    OXF::waitAllIdle();
    EXPECT_TRUE(sent().empty()) << "the load went out before the controller listened";

    notify(0, false);
    EXPECT_TRUE(sent().empty()) << "a delta is no picture of what is loaded";
    // Counted through: the load of p2 is lost, the first and second complete empty picture bring a
    // repeat each, and the third brings none. No reader is answered in between, yet the line is
    // "LoadNew" without "no reader", so a repeat carries a reader without a new answer from the
    // storage.
    notify(0, true);
    EXPECT_EQ(sent(), Lines{"LoadNew"});
    notify(0, true);
    EXPECT_EQ(sent(), Lines{"LoadNew"});
    notify(0, true);
    EXPECT_TRUE(sent().empty()) << "a stitch the controller cannot load is not asked for again";

    // Once the controller has shown a pattern it has heard every load: an empty picture after a
    // later load (one it could not load) brings nothing.
    touch("p1");
    answerReader("Practical");
    EXPECT_EQ(sent(), Lines{"LoadNew"});
    // One pattern shown tells the control that the controller is listening. From here on the empty
    // picture after p2 counts as a load that failed and not as one that was lost, so there is no
    // repeat.
    notify(1, true);
    touch("p2");
    answerReader("Practical");
    EXPECT_EQ(sent(), Lines{"LoadNew"});
    notify(0, true);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(state(), "selectPattern");
}

// A single-mode load lost before combination mode began is not what the screen shows there.
TEST_F(UICSewControlChart, ALostLoadIsNotRepeatedInCombinationMode)
{
    onBusThread([this] { controller.unregisterFromMsgBus(); });
    touch("p2");
    answerReader("Practical");
    onBusThread([this] { controller.registerAtMsgBus(1); });
    publish(makeParameter<bool>(PARI::SEW_MODE_IS_COMBINATION, true));
    EXPECT_EQ(state(), "selectOrRemovePattern");
    // The same empty, complete picture would bring the load again in single mode; the mode
    // published just before is what stops it.
    combinationOf(0);
    EXPECT_TRUE(sent().empty());
}

// The family index is published as 2. Each row touches a family stitch in a category and
// expects the member whose reader is asked for: the first touch uses the last index, another
// category than the last starts at 0, the same category again uses the last index.
TEST_F(UICSewControlChart, AFamilyPatternStartsAtItsFirstMemberOnlyInAnotherCategory)
{
    struct Row
    {
        int category;
        const char* stitch;
        const char* member;
    };
    // The rows depend on their order, as each compares its category with the one before, while the
    // published index stays 2. Practical comes first: b2. Decorative is new: b0. Decorative again:
    // back to index 2, b2. Practical is a change again: b0.
    const Row rows[] = {{Control::ePractical, "bh", "b2"},
                        {Control::eDecorative, "d1", "b0"},
                        {Control::eDecorative, "d1", "b2"},
                        {Control::ePractical, "bh", "b0"}};
    for (const Row& row : rows)
    {
        ui([&] { control->openStitchCategory(row.category, PARI::CParameterPtr(), false); });
        // Opening the category may cause requests of its own; they are dropped so that the next
        // comparison holds the member's reader alone.
        asked();
        touch(row.stitch);
        EXPECT_EQ(asked(), Lines{std::string("openReader ") + row.member}) << row.stitch;
        EXPECT_EQ(state(), "selectFamilyPattern");
        ui([&] {
            // While the member loads, the control is linked to the families' listing, but the
            // current entry is still the touched stitch. Code that reads the current entry in this
            // state gets "bh" or "d1" and not "b2".
            EXPECT_EQ(control->getCatalog(), control->getCatalogPatternFamilies());
            EXPECT_EQ(control->getCurrentEntry()->getName(), row.stitch);
        });
        answerReader("PatternFamilies");
        EXPECT_EQ(sent(), Lines{"LoadNew"});
        EXPECT_EQ(state(), "selectPattern");
        ui([&] {
            EXPECT_EQ(control->getCatalog(), control->getCatalogStitches()) << "linked again";
            ASSERT_FALSE(control->getPatternFamily().isNull());
            EXPECT_EQ(control->getPatternFamily()->getValue(PARI::TEMP, true)->getString(), "BH");
        });
    }
}

TEST_F(UICSewControlChart, APatternGoesIntoThePersonalProgramUnderAUniqueName)
{
    ui([&] { control->addPatternToPersonalProgram(); });
    EXPECT_EQ(state(), "selectPattern") << "no current pattern: nothing to save";
    EXPECT_TRUE(asked().empty());

    touch("p1");
    answerReader("Practical");
    sent();
    asked();
    ui([&] { control->addPatternToPersonalProgram(); });
    EXPECT_EQ(state(), "savePattern");
    EXPECT_EQ(asked(), Lines{"makeUniqueName in Personal"});
    // Saving is a chain in which each answer sets off the next request: a unique name, an entry of
    // that name, a writer for the entry, then the message to the controller. The state stays
    // savePattern until the writer has been handed over.
    device("Personal")->answer([](SDDI::ILogicDeviceClientCB& cb) {
        cb.logicDeviceReceiveEntryName("P0001");
    });
    OXF::waitAllIdle();
    EXPECT_EQ(asked(), Lines{"createEntry P0001 in Personal"});
    device("Personal")->answer([](SDDI::ILogicDeviceClientCB& cb) {
        cb.logicDeviceReceiveEntry(SDDI::CEntryHandle(new PCC::CCatalogEntry("P0001", nullptr)));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(asked(), Lines{"openWriter P0001"});
    answerWriter("Personal");
    EXPECT_EQ(sent(), Lines{"Save"});
    EXPECT_EQ(state(), "selectPattern");
    ui([&] { EXPECT_EQ(control->getCatalog(), control->getCatalogStitches()); });
}

TEST_F(UICSewControlChartFullPersonal, APersonalProgramOf100EntriesTakesNoMore)
{
    touch("p1");
    answerReader("Practical");
    sent();
    asked();
    ui([&] { control->addPatternToPersonalProgram(); });
    // This box is a message on the bus, so it appears in sent() and not in boxes.shown. Exactly
    // 100 entries are enough to refuse the next one, and the count is checked before a name is
    // asked for.
    EXPECT_EQ(sent(), Lines{"Box More than 100 Designs in Folder! Can NOT save Design!|"
                            "TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE"});
    EXPECT_EQ(state(), "selectPattern");
    EXPECT_TRUE(asked().empty()) << "no name asked for";
}

TEST_F(UICSewControlChart, ARemovedPersonalPatternIsTheSelectedOneElseTheCurrent)
{
    ui([&] { control->removePatternFromPersonalProgram(); });
    EXPECT_TRUE(asked().empty()) << "neither a selection nor a current pattern";
    // Nothing is selected in the Personal listing, so the request names the current pattern p2,
    // although it was loaded from Practical.
    touch("p2");
    answerReader("Practical");
    asked();
    ui([&] { control->removePatternFromPersonalProgram(); });
    EXPECT_EQ(asked(), Lines{"deleteEntry p2 in Personal"});
    // The deletion has to be answered before the next one starts, so that the second request
    // begins from selectPattern.
    device("Personal")->answer([](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceSuccess(); });
    OXF::waitAllIdle();
    // Selects m1 in the Personal listing. The current pattern is still p2, so the next request
    // shows that the selection goes before it.
    ui([&] { control->getCatalogPersonal()->setValue(0.0F); });
    ui([&] { control->removePatternFromPersonalProgram(); });
    EXPECT_EQ(asked(), Lines{"deleteEntry m1 in Personal"});
    EXPECT_EQ(state(), "selectPattern");
    ui([&] { EXPECT_EQ(control->getCatalog(), control->getCatalogStitches()); });
}

TEST_F(UICSewControlChartCombination, ATouchInCombinationModeIsInsertedAfterTheSelectedPattern)
{
    EXPECT_EQ(state(), "selectOrRemovePattern");
    combinationOf(2);
    selectPatternIndex(1);
    touch("p1");
    EXPECT_EQ(asked(), Lines{"openReader p1"});
    answerReader("Practical");
    // The selected index itself is sent, as the index to insert after: 1 of the patterns 0 and 1,
    // which puts the new one at the end.
    EXPECT_EQ(sent(), Lines{"Insert 1"});
    EXPECT_EQ(state(), "waitCombinationChanged");
    EXPECT_TRUE(modified());

    // A second touch while the controller answers is not taken.
    touch("p2");
    EXPECT_TRUE(asked().empty());
    combinationOf(3);
    EXPECT_EQ(state(), "selectOrRemovePattern");

    // Before the first pattern: -1; without an answer the wait ends after 800 ms.
    selectPatternIndex(0);
    // With the first pattern selected, index 0 would mean after it. The flag turns that into -1,
    // the place in front.
    ui([&] { control->getStitchSnapshotCombination()->setInsertBeforeFirst(true); });
    touch("p2");
    answerReader("Practical");
    EXPECT_EQ(sent(), Lines{"Insert -1"});
    // 790 ms leave the wait running and 20 more make 810, past the limit of 800. The time is
    // virtual, so the test doesn't really wait. No snapshot is sent here, as that would end the
    // state early.
    OXF::stepMs(790);
    EXPECT_EQ(state(), "waitCombinationChanged");
    OXF::stepMs(20);
    EXPECT_EQ(state(), "selectOrRemovePattern");

    // A full combination takes nothing and waits all the same.
    combinationOf(70);
    touch("p1");
    answerReader("Practical");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(state(), "waitCombinationChanged");
}

TEST_F(UICSewControlChartCombination, FamilyAndUtilityPatternsGoIntoTheCombination)
{
    combinationOf(2);
    selectPatternIndex(1);
    // A family stitch touched: its member is inserted.
    touch("bh");
    EXPECT_EQ(asked(), Lines{"openReader b2"});
    EXPECT_EQ(state(), "insertFamilyPattern");
    answerReader("PatternFamilies");
    EXPECT_EQ(sent(), Lines{"Insert 1"});
    combinationOf(3);

    // Another member asked for: it replaces the selected pattern.
    onBusThread([] {
        // This is a request for change on the bus, unlike publish(), which announces a value that
        // is already set. The control reacts by loading the member with that index.
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
        static_cast<void>(requests.sendLong(PARI::SEW_PATTERN_FAMILY_INDEX, 1));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(asked(), Lines{"openReader b1"});
    EXPECT_EQ(state(), "combiMode_selectFamilyPattern");
    answerReader("PatternFamilies");
    // The 1 is the selected pattern in the combination. It has nothing to do with the family index
    // 1 asked for above, which chose b1.
    EXPECT_EQ(sent(), Lines{"Replace 1"});
    combinationOf(3);

    // A utility pattern by its type.
    ui([&] { control->selectUtilityEntry(makeParameter<int32_t>(PARI::SEW_PATTERN_TYPE, 44)); });
    EXPECT_EQ(asked(), Lines{"openReader u44"});
    EXPECT_EQ(state(), "selectUtilityPattern");
    answerReader("Utility");
    EXPECT_EQ(sent(), Lines{"Insert 1"});
    EXPECT_EQ(state(), "waitCombinationChanged");
    combinationOf(4);
    // The Utility device holds type 44 alone. The lookup fails before a reader is asked for, so
    // the control is back at once and there is no request to answer.
    ui([&] { control->selectUtilityEntry(makeParameter<int32_t>(PARI::SEW_PATTERN_TYPE, 31)); });
    EXPECT_EQ(state(), "selectOrRemovePattern") << "a type the device lacks is an error";
    EXPECT_TRUE(asked().empty());
}

// Each row takes the control into a state that waits for a storage answer; the device fails;
// the control is back where the operation started and nothing went to the controller.
TEST_F(UICSewControlChart, AnErrorInEveryWaitingStateReturnsAndSendsNothing)
{
    // Describes one way into a waiting state: the mode to begin in, the state expected, the device
    // that then fails, the state to come back to, and the steps that lead there.
    struct Row
    {
        bool combination;
        const char* waiting;
        const char* device;
        const char* back;
        std::function<void()> start;
    };
    auto familyIndex = [] {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
        static_cast<void>(requests.sendLong(PARI::SEW_PATTERN_FAMILY_INDEX, 1));
    };
    const Row rows[] = {
        {false, "selectFamilyPattern", "PatternFamilies", "selectPattern", [&] { touch("bh"); }},
        {false, "savePattern", "Personal", "selectPattern",
         [&] {
             touch("p1");
             answerReader("Practical");
             ui([&] { control->addPatternToPersonalProgram(); });
         }},
        {true, "selectUtilityPattern", "Utility", "selectOrRemovePattern",
         [&] {
             ui([&] {
                 control->selectUtilityEntry(makeParameter<int32_t>(PARI::SEW_PATTERN_TYPE, 44));
             });
         }},
        {true, "combiMode_selectFamilyPattern", "PatternFamilies", "selectOrRemovePattern",
         [&] {
             onBusThread(familyIndex);
             OXF::waitAllIdle();
         }},
        {true, "insertFamilyPattern", "PatternFamilies", "selectOrRemovePattern",
         [&] { touch("bh"); }},
        {true, "loadNewCombination", "MyCombination", "selectOrRemovePattern",
         [&] {
             ui([&] { control->modeLoadNewCombination(); });
             touch("2");
         }},
    };
    for (const Row& row : rows)
    {
        // The rows share one control, so a row also depends on the one before having returned
        // properly. Publishing the mode and sending a snapshot of one pattern gives each row the
        // same starting point.
        publish(makeParameter<bool>(PARI::SEW_MODE_IS_COMBINATION, row.combination));
        combinationOf(1);
        row.start();
        // The savePattern row has to load p1 first, which sends a "LoadNew". It is dropped here so
        // that the empty log after the error speaks for the error alone.
        sent();
        EXPECT_EQ(state(), row.waiting);
        asked();
        answerError(row.device);
        EXPECT_EQ(state(), row.back) << row.waiting;
        EXPECT_TRUE(sent().empty()) << row.waiting;
        ui([&] { EXPECT_EQ(control->getCatalog(), control->getCatalogStitches()) << row.waiting; });
    }
}

TEST_F(UICSewControlChartCombination, RemovingThePatternsKeepsTrackOfTheChange)
{
    // The only pattern removed: the combination is as good as new.
    combinationOf(1);
    selectPatternIndex(0);
    // Set by hand, so that the false expected below must come from the removal. Taking away one of
    // two patterns, in the next step, sets the flag instead.
    ui([&] { control->setCombiModified(true); });
    ui([&] { control->removePattern(); });
    EXPECT_EQ(sent(), Lines{"Remove 0"});
    EXPECT_FALSE(modified());
    EXPECT_EQ(state(), "waitCombinationChanged");
    // The snapshot ends the wait after the first removal; without it the second removePattern()
    // would meet the control in waitCombinationChanged.
    combinationOf(2);
    selectPatternIndex(1);
    ui([&] { control->removePattern(); });
    EXPECT_EQ(sent(), Lines{"Remove 1"});
    EXPECT_TRUE(modified());
    combinationOf(0);
    ui([&] { control->removePattern(); });
    EXPECT_TRUE(sent().empty()) << "nothing selected in an empty combination";

    // Removing all asks with the combination's picture; only 0 clears.
    combinationOf(3);
    boxes.answer = UICUtil::IUIWinMsgBox::kCancelled;
    ui([&] { control->removeAllPatterns(); });
    EXPECT_EQ(boxes.shown.take(), Lines{"7 - 240x26"});
    EXPECT_EQ(patternCount(), 3);
    EXPECT_TRUE(sent().empty());
    boxes.answer = UICUtil::IUIWinMsgBox::kConfirmed;
    ui([&] { control->removeAllPatterns(); });
    EXPECT_EQ(boxes.shown.take(), Lines{"7 - 240x26"});
    // The recorder sends no snapshot back, so the control has emptied its own picture. It also
    // stays in selectOrRemovePattern instead of waiting, unlike after a single removal. The -1
    // stands for all patterns.
    EXPECT_EQ(patternCount(), 0);
    EXPECT_EQ(sent(), Lines{"Remove -1"});
    EXPECT_FALSE(modified());
    EXPECT_EQ(state(), "selectOrRemovePattern");
}

TEST_F(UICSewControlChartCombination, SavedCombinationsAreLoadedOverwrittenAndDeleted)
{
    combinationOf(2);
    ui([&] {
        control->setCombiModified(true);
        // Cleared first, so that the 1 read after modeLoadNewCombination() can come from nothing
        // but that call and the modified combination.
        control->getModelFileAction()->setFileAction(0);
    });
    ui([&] { control->modeLoadNewCombination(); });
    EXPECT_EQ(state(), "loadNewCombination");
    ui([&] {
        EXPECT_EQ(control->getCatalog(), control->getCatalogMyCombination());
        EXPECT_EQ(control->getModelFileAction()->getValue(), 1.0F) << "the combination changed";
    });
    touch("2");
    EXPECT_EQ(asked(), Lines{"openReader 2"});
    answerReader("MyCombination");
    EXPECT_EQ(sent(), Lines{"LoadNew"});
    EXPECT_FALSE(modified());
    EXPECT_EQ(state(), "selectOrRemovePattern");

    // Overwriting. Each row: the slot, the answer to a question, the boxes shown, whether the
    // slot is overwritten.
    struct Row
    {
        const char* slot;
        int answer;
        const char* box;
        bool written;
    };
    // Slot 2 has no picture and is written without a question, so its answer 1 goes unused. Slot 1
    // has one and is asked about: 1 refuses, 0 agrees. Slot 3 is read-only and gets a notice of
    // type 0 without a picture; it is not written although the answer is 0.
    const Row rows[] = {
        {"2", 1, nullptr, true},
        {"1", 1, "7 1 40x10", false},
        {"1", 0, "7 1 40x10", true},
        {"3", 0, "0 Cant Overwrite Combination - it is read only! none", false},
    };
    for (const Row& row : rows)
    {
        // Set again for each row, since a successful save clears it; otherwise the check after
        // "Save" would prove nothing from the second written row on.
        ui([&] { control->setCombiModified(true); });
        ui([&] { control->modeOverwriteCombination(); });
        EXPECT_EQ(state(), "overwriteCombination");
        boxes.answer = row.answer;
        touch(row.slot);
        EXPECT_EQ(boxes.shown.take(), row.box ? Lines{row.box} : Lines{}) << row.slot;
        // A refused slot ends the overwrite mode as well, with no request to the storage. That is
        // why each row enters the mode anew.
        if (!row.written)
        {
            EXPECT_TRUE(asked().empty()) << row.slot;
            EXPECT_EQ(state(), "selectOrRemovePattern") << row.slot;
            continue;
        }
        EXPECT_EQ(asked(), Lines{std::string("changeCatalogEntry ") + row.slot});
        EXPECT_EQ(slotDevice->thumbnails.take(), Lines{std::string(row.slot) + " 240x26"});
        // Overwriting takes two answers: the changed entry, which brings the request for a writer,
        // and then the writer, which brings the save. The new thumbnail is already part of the
        // first request.
        slotDevice->answer([&](SDDI::ILogicDeviceClientCB& cb) {
            cb.logicDeviceReceiveEntry(
                SDDI::CEntryHandle(new PCC::CCatalogEntry(row.slot, nullptr)));
        });
        OXF::waitAllIdle();
        EXPECT_EQ(asked(), Lines{std::string("openWriter ") + row.slot});
        answerWriter("MyCombination");
        EXPECT_EQ(sent(), Lines{"Save"});
        EXPECT_FALSE(modified());
        EXPECT_EQ(state(), "selectOrRemovePattern");
    }

    // Deleting: a slot without a picture goes at once, one with a picture on 0 only; the state
    // stays for the next slot.
    ui([&] { control->modeDeleteCombination(); });
    EXPECT_EQ(state(), "deleteCombination");
    // Refusing leaves the delete state in force, unlike overwriting, so the next touch needs no
    // new call of modeDeleteCombination().
    boxes.answer = 1;
    touch("1");
    EXPECT_EQ(boxes.shown.take(), Lines{"7 1 40x10"});
    EXPECT_TRUE(asked().empty());
    touch("2");
    EXPECT_TRUE(boxes.shown.take().empty());
    EXPECT_EQ(asked(), Lines{"changeCatalogEntry 2 discard"});
    EXPECT_EQ(slotDevice->thumbnails.take(), Lines{"2 none"});
    // Closes the request for slot 2 before slot 1 is touched again.
    slotDevice->answer([](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceSuccess(); });
    OXF::waitAllIdle();
    boxes.answer = 0;
    touch("1");
    EXPECT_EQ(asked(), Lines{"changeCatalogEntry 1 discard"});
    EXPECT_EQ(state(), "deleteCombination");
    // The selection is taken back after a touch, so no slot stays marked while the state waits for
    // the next one.
    ui([&] { EXPECT_EQ(control->getCatalogMyCombination()->getValue(), -1.0F); });
    // Leaving this mode takes an explicit escape, which also links the stitches' listing again.
    // The change of slot 1 is still unanswered at this point; TearDown() fails it.
    ui([&] { control->escape(); });
    EXPECT_EQ(state(), "selectOrRemovePattern");
    ui([&] { EXPECT_EQ(control->getCatalog(), control->getCatalogStitches()); });
}

TEST_F(UICSewControlChartCombination, SingleModeWithoutAChosenCategoryOpensPractical)
{
    ui([&] { control->openStitchCategory(Control::eDecorative, PARI::CParameterPtr(), false); });
    asked();
    // The first change to single mode drops Decorative for Practical and loads its first stitch,
    // p1, without a touch.
    publish(makeParameter<bool>(PARI::SEW_MODE_IS_COMBINATION, false));
    EXPECT_EQ(state(), "selectPattern");
    ui([&] { EXPECT_EQ(control->getStitchCategory(), Control::ePractical); });
    // The first stitch is selected and loaded.
    EXPECT_EQ(asked(), Lines{"openReader p1"});

    // A chosen category stays.
    publish(makeParameter<bool>(PARI::SEW_MODE_IS_COMBINATION, true));
    EXPECT_EQ(state(), "selectOrRemovePattern");
    ui([&] { control->openStitchCategory(Control::eDecorative, PARI::CParameterPtr(), false); });
    asked();
    publish(makeParameter<bool>(PARI::SEW_MODE_IS_COMBINATION, false));
    EXPECT_EQ(state(), "selectPattern");
    ui([&] { EXPECT_EQ(control->getStitchCategory(), Control::eDecorative); });
    EXPECT_TRUE(asked().empty());
}
