// The page fixture of the sewing window's tests: the machine booted in the test's process with
// its user interface in Sewing (a fresh copy of the data folder, the headless host window, the
// virtual clock), so the window is the real sewing frame's, built over the real sub-application
// on the window thread, with the machine's parameter owners, sewing controller, internal stitch
// folders (the catalogues of the data folder), fonts and pictures. The machine terminates in
// Sewing after each test, which closes the window before its frame deletes it.
//
// A page's tests play the page's parameters and the combination themselves: once Sewing is
// entered the sewing controller is silenced (it leaves its sewing mode and the bus, its set
// refuses requests), the test's owner publishes every row of the page and the window's
// combination is emptied. A change of run mode (a threading script's, say) takes it into a
// sewing mode again. A fixture that overrides keepsSewingController() keeps the controller
// sewing: a touched pattern is then loaded by it and answered with its snapshot.
//
// Usage (a page's tests):
//
//     class SewingPage5 : public sewingwindowtest::CSewingWindowTest
//     {
//     protected:
//         // Rows for the ids the page shows that no owner of the machine publishes.
//         std::vector<SParameterRow> pageParameters() const override
//         {
//             return {{PARI::SEW_STITCH_WIDTH, SParameterRow::eFloat, 3.5F, 0.0F, 9.0F}};
//         }
//     };
//     TEST_F(SewingPage5, ...)
//     {
//         showPage(5);                              // the page stack on card 5
//         touch(91, 61);                            // a press at a point of the screen
//         pressWidget(pageRow(5, 4));               // a press in the middle of a widget
//         turnKnob(1, 8);                           // encoder 1 by 8 of 96 ticks a turn
//         pressKey(code);                           // a machine key, down and up
//         setSecurity(true);                        // the upper shaft security's request:
//                                                   // locks the selection
//         EXPECT_EQ(value(PARI::SEW_STITCH_WIDTH), 3.5F);
//         request(PARI::SEW_STITCH_WIDTH, 4.0F);    // a change request, as a widget sends it
//         publish(PARI::SEW_STITCH_WIDTH, 2.0F);    // a new value from the test's owner
//         owner->takeRequests();                    // what the test's owner was asked
//         recordBus({MSBI::CMsgSewLoadNewCombination::ID});  // then bus.take() / bus.count()
//         recordControlEvents();                    // then controlEvents.take(): "select P12"
//         controlState();                           // the sewing control's state by name
//         expectScreen("page5_main");               // golden of the whole screen, or of a
//         expectRegion("page5_list", 10, 40, 100, 80);  // region (left, top, width, height)
//     }
//
// Golden files live in ui_sewing_screen/tests/golden (T52_UPDATE_GOLDEN rewrites them). Name the
// suites SewingWindow* or SewingPage* (the ThreadSanitizer build runs those).
#pragma once

#include "tests/WindowPageTools.h"

#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/tests/ParameterOwnerSupport.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"
#include "persistence/tests/PCCTestTools.h"
#include "platform/oxf/OMState.h"
#include "platform/peg/PegMessageQueue.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "runtime/MSBI/CSewPatternStitches.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CSewingControllerMGR.h"
#include "sewing_control/SWC/CSwcModeChanger.h"
#include "sewing_control/SWCI/ISewingControllerMGR.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_subapps/UICSew/CUICSewModelHistory.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/UICSewEvents.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sewingwindowtest
{

inline const char* const GoldenFolder = "ui_sewing_screen/tests/golden";

// One row of the test's parameter owner, and the owner itself (tests/WindowPageTools.h).
using windowpage::CPageParameterOwner;
using windowpage::SParameterRow;

// A recorder of bus messages: the names of the messages of the ids it subscribes to, in order.
class CBusRecorder : public t52process::CBusNames
{
public:
    CBusRecorder() : CBusNames("SewingPageRecorder") {}
};

// A recorder of the events the sewing control takes (the control's observer, window thread):
// "select <entry>" for an entry a list hands it, "load <entry>" once the entry's reader is open,
// "event <id>" for the others.
class CControlEventRecorder
{
public:
    void record(const OMEvent& event)
    {
        std::string line = "event " + std::to_string(event.getId());
        if (const auto* select = dynamic_cast<const UICSew::evUICSewSelectCatalogEntry*>(&event))
            line = "select " + (select->entry.isNull() ? "-" : select->entry->getName());
        else if (const auto* load = dynamic_cast<const UICSew::evUICSewLoadCombination*>(&event))
            line = "load " + (load->entry.isNull() ? "-" : load->entry->getName());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    // The lines since the last call.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Refuses every change request to the sewing controller's own parameter set (a callback that
// lets nothing through is the set's way of refusing).
class CRefusingParameterSet : public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB
{
public:
    void adaptParameter(PARI::CParameterPtr& out, const PARI::CParameterPtr&) override
    {
        out = PARI::CParameterPtr();
    }
};

class CSewingWindowTest : public windowpage::CWindowPageTest
{
protected:
    CSewingWindowTest() : CWindowPageTest("SewingPageRecorder", GoldenFolder) {}

    UICI::IUIWinAdapter* pageWindow() override { return window; }
    UIF::CUIFWidget* windowRoot() override { return window->getRoot(); }
    // Whether the booted sewing controller keeps its say. A page's tests play the page's
    // parameters and the combination themselves, so by default the controller is silenced once
    // Sewing is entered (see silenceSewingController), the test's owner then publishes every row
    // of the page, the controller's included, and the window's combination is emptied. A road
    // through the controller (a touched pattern loaded and answered by its snapshot) keeps it.
    virtual bool keepsSewingController() const { return false; }

    // On the sewing controller thread: it leaves its sewing mode as for another run mode (its
    // axes send no more requests, its shaft control is given up), its bus client sends what it
    // still had and leaves the bus (no snapshot, no parameter, no load reaches it), and its
    // parameter set refuses change requests.
    void silenceSewingController()
    {
        auto* manager =
            dynamic_cast<SWC::CSewingControllerMGR*>(SWCI::ISewingControllerMGR::getInstance());
        if (manager == nullptr)
            return;
        MSGITest::CThreadRunner runner(manager->getThread());
        runner.run([this, manager] {
            SWC::CSwcModeChanger* changer = manager->getModeChanger();
            SWC::CSewingController* facade =
                changer != nullptr ? changer->getSewingController() : nullptr;
            if (facade == nullptr)
                return;
            changer->SWCPrepareModeChange(SYMI::Embroidery, SYMI::Default);
            facade->setMsgBusAllowed(false);
            if (PARI::CPublicParamSetPacker* set = facade->getParameterSet())
                set->addCallback(&m_refusingSet);
        });
        OXF::waitAllIdle();
    }
    // The controller silenced, the test's owners publish every parameter they play again (the
    // values the controller published before it was silenced would win otherwise).
    virtual void takeOverParameters()
    {
        onPeer([this] {
            for (const SParameterRow& row : pageParameters())
                owner->own(row, true);
        });
    }
    // The controller silenced, the test's owners take over their parameters, and the window's
    // combination is emptied by an empty complete snapshot.
    void takeOverFromSewingController()
    {
        silenceSewingController();
        stepMs(50);
        takeOverParameters();
        onWin([&] {
            MSBI::CSewCombinationStitchesPtr none(new MSBI::CSewCombinationStitches());
            window->getStitchSnapshotCombination()->onStitchSnapshot(none, true);
        });
        stepMs(50);
    }

    void TearDown() override
    {
        if (m_recordingEvents)
            onWin([&] { control()->setEventObserver({}); });
        windowpage::CWindowPageTest::TearDown();
    }

    void SetUp() override
    {
        windowpage::CWindowPageTest::SetUp();
        if (HasFatalFailure())
            return;
        onWin([&] {
            window = mainApp->getSewing()->getWindow();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(window->isShown());
        });
        // The run mode is entered: the screen panel shows, not the hourglass.
        for (int tick = 0; tick < 1000 && outerCard() != 0; ++tick)
            stepMs(10);
        ASSERT_EQ(outerCard(), 0);
        if (keepsSewingController())
            return;
        // The booted controller's pattern index reaches the window before the controller is
        // silenced: the pictures show the current pattern it published (it loads its combination
        // as Sewing begins, which a loaded machine delivers late).
        if (bootedHere())
            for (int tick = 0; tick < 1000 && publishedPatternIndex() < 0; ++tick)
                stepMs(10);
        // A suite that shares its boot silenced the controller in its first case; this case's
        // owner takes the page's parameters over again.
        if (bootedHere())
            takeOverFromSewingController();
        else
            takeOverParameters();
    }

    // The pattern index the window's combination holds as the controller's last publication.
    int32_t publishedPatternIndex()
    {
        int32_t index = -1;
        onWin([&] { index = window->getStitchSnapshotCombination()->getPublishedIndex(); });
        return index;
    }

    // The sewing control's pattern-selection type, set on the window thread.
    void setType(int type)
    {
        onWin([&] { control()->setPatternSelectionType(type); });
        stepMs(50);
    }
    // The widget of a page's row (the page's own numbering).
    UIF::CUIFWidget* pageRow(int page, int number)
    {
        return row(UICKR7::CUIWinSewingLayout::firstRow(page) + number - 1);
    }

    int outerCard()
    {
        int index = -1;
        onWin([&] { index = shownIndex(deckAt(UICKR7::CUIWinSewingLayout::OuterDeckRow)); });
        return index;
    }
    int helpCard()
    {
        int index = -1;
        onWin([&] { index = shownIndex(deckAt(UICKR7::CUIWinSewingLayout::HelpDeckRow)); });
        return index;
    }
    int pageShown()
    {
        int index = -1;
        onWin([&] { index = shownIndex(window->getPageStack()); });
        return index;
    }
    // The page stack's selector set to its minimum plus the card.
    void showPage(int card)
    {
        selectCard([&] { return window->getPageStack(); }, card);
    }

    // The dump of the tree with the widgets inside the pages left out (each page issue checks
    // its own) and the widget numbers, which follow the pages' sizes, erased.
    std::string topDump()
    {
        std::string text;
        onWin([&] {
            std::set<UIF::CUIFWidget*> pages;
            for (int page = 0; page <= UICKR7::CUIWinSewingLayout::HelpPage; ++page)
                pages.insert(pageRow(page, 1));
            text = dumpWithout(window->getRoot(), pages);
        });
        return text;
    }

    // The main drive's request to the upper shaft security (true locks the sewing selection,
    // false frees it), handed to the sewing control itself: on the bus the machine's own security
    // answers it and frees the selection again at a time that depends on what ran before.
    void setSecurity(bool active)
    {
        onWin([&] { control()->receive(USSI::CMsgUSSSet(active)); });
        stepMs(50);
    }

    // Starts recording the events the sewing control takes (controlEvents.take()).
    void recordControlEvents()
    {
        onWin([&] {
            control()->setEventObserver(
                [this](const OMEvent& event) { controlEvents.record(event); });
        });
        m_recordingEvents = true;
    }

    // The sewing control of the window's sub-application (window thread only).
    UICSew::CUICSewControl* control() const { return window->getControl(); }
    // The sewing control's innermost state by name ("" before it runs).
    std::string controlState()
    {
        std::string name;
        onWin([&] {
            const OMState* leaf = control() != nullptr ? control()->getCurrentLeaf() : nullptr;
            if (leaf != nullptr)
                name = leaf->getName();
        });
        return name;
    }

    UICKR7::CUIWinSewing* window = nullptr;
    CControlEventRecorder controlEvents;

private:
    bool m_recordingEvents = false;
    // Outlives the controller's set, which a suite's shared boot keeps beyond this case.
    static inline CRefusingParameterSet m_refusingSet;
};

// The parameters of the knob pages (balance, needle and stitch plate, thread tension,
// presser-foot pressure, the orientation angles), each at its default: the balances 0 within
// -1 to 1 and the upper feed's within -10 to 10 (room for a whole turn of 8), no sideways
// motion, the standard needle within 0 to 9 and the 9 mm plate (as the machine's set
// "UIISettings" publishes both: it answers the needle's requests too, so the two owners agree on
// its limits whichever answers last),
// the tension 5 within 0 to 10 with the offset 0 within -2 to 2, the pressure 0.5 within -1 to
// 3, and both angles 0 within 0 to 360 (one knob tick of 96 a turn is one degree).
inline std::vector<SParameterRow> knobPageParameters()
{
    using R = SParameterRow;
    return {
        {PARI::SEW_BALANCE_X, R::eFloat, 0.0F, -1.0F, 1.0F},
        {PARI::SEW_BALANCE_Y, R::eFloat, 0.0F, -1.0F, 1.0F},
        {PARI::SEW_BALANCE_UPPER_Y, R::eFloat, 0.0F, -10.0F, 10.0F},
        {PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, R::eBool, 0.0F, 0.0F, 1.0F},
        {PARI::TAV_NEEDLE_WIDTH, R::eFloat, 0.0F, 0.0F, 9.0F},
        {PARI::TAV_STITCH_PLATE_WIDTH, R::eFloat, 9.0F, 0.0F, 9.0F},
        {PARI::SEW_THREAD_TENSION, R::eFloat, 5.0F, 0.0F, 10.0F},
        {PARI::SEW_THREAD_TENSION_OFFSET, R::eFloat, 0.0F, -2.0F, 2.0F},
        {PARI::SEW_PRESSER_FOOT_PRESSURE, R::eFloat, 0.5F, -1.0F, 3.0F},
        {PARI::SEW_PATTERN_ORIENTATION_ANGLE, R::eFloat, 0.0F, 0.0F, 360.0F},
        {PARI::SEW_COMBINATION_ORIENTATION_ANGLE, R::eFloat, 0.0F, 0.0F, 360.0F},
    };
}
// The main sewing page's devices.

// A storage device served from a tree in memory, standing in for the machine's device of the
// same name: the catalogue is answered at once; a reader, a writer or a change is logged
// ("openReader P05") and fails when the test ends. Requests come on the "SDD" thread.
class CPageDevice : public SDDI::ILogicDeviceProvider
{
public:
    explicit CPageDevice(const std::string& name) : m_name(name), root(pcctest::makeRoot(name)) {}

    bool isProvider() override { return true; }
    const std::string& getName() const override { return m_name; }
    float getFreeSpace() override { return 1.0e6F; }
    float getTotalSpace() override { return 1.0e6F; }
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override
    {
        callback->logicDeviceReceiveFolder(root);
    }
    void openCatalogPF(PARI::IParameterSet*, SDDI::ILogicDeviceClientCB* callback) override
    {
        callback->logicDeviceReceiveFolder(root);
    }
    void openReader(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override
    {
        request("openReader " + entry->getName(), callback);
    }
    void openWriter(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override
    {
        request("openWriter " + entry->getName(), callback);
    }
    void changeCatalogEntry(const SDDI::CEntryHandle& entry, const SDDI::CNodePropertySetHandle&,
                            bool, SDDI::ILogicDeviceClientCB* callback) override
    {
        request("changeCatalogEntry " + entry->getName(), callback);
    }
    void createEntry(const char* name, const SDDI::CNodePropertySetHandle&,
                     const SDDI::CFolderHandle&, SDDI::ILogicDeviceClientCB* callback) override
    {
        request(std::string("createEntry ") + name, callback);
    }
    void createFolder(const char* name, const SDDI::CFolderHandle&,
                      SDDI::ILogicDeviceClientCB* callback) override
    {
        request(std::string("createFolder ") + name, callback);
    }
    void deleteEntry(const char* name, const SDDI::CFolderHandle&,
                     SDDI::ILogicDeviceClientCB* callback) override
    {
        request(std::string("deleteEntry ") + name, callback);
    }
    void deleteFolder(const char* name, const SDDI::CFolderHandle&,
                      SDDI::ILogicDeviceClientCB* callback) override
    {
        request(std::string("deleteFolder ") + name, callback);
    }
    void makeUniqueName(const SDDI::CFolderHandle&, SDDI::ILogicDeviceClientCB* callback) override
    {
        request("makeUniqueName", callback);
    }

    // The requests logged since the last call.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> lines;
        lines.swap(m_log);
        return lines;
    }
    void failAll()
    {
        std::deque<SDDI::ILogicDeviceClientCB*> pending;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            pending.swap(m_pending);
        }
        for (SDDI::ILogicDeviceClientCB* callback : pending)
            callback->logicDeviceError();
    }

private:
    void request(const std::string& line, SDDI::ILogicDeviceClientCB* callback)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(line);
        m_pending.push_back(callback);
    }

    std::string m_name;
    std::mutex m_mutex;
    std::vector<std::string> m_log;
    std::deque<SDDI::ILogicDeviceClientCB*> m_pending;

public:
    PCC::CCatalogFolderHandle root;
};

// The sewing window over devices named like the categories, each in place of the machine's own
// (the device manager keeps one device per name and serves it from the provider registered
// last): "Practical" 13 patterns P00..P12 numbered 1..13, "Decorative" 30 patterns D00..D29
// numbered 1..30 but D20 numbered 50, "Quilt" 7 sub-folders Q0..Q6 each with one pattern numbered
// 60 + folder, "Buttonhole" the folder "23_BannerStitches" of 4 patterns B0..B3, "SewAlphabets"
// 26 upper-case letters A..Z and 26 lower-case a..z. Every pattern carries its object id
// (counted from 1001). The stitches catalogue lists "Practical" when the test starts.
class CSewingMainPageTest : public CSewingWindowTest
{
protected:
    // The page's parameters that no owner of the machine publishes.
    std::vector<SParameterRow> pageParameters() const override
    {
        return {
            {PARI::SEW_MODE_IS_COMBINATION, SParameterRow::eBool, 0.0F, 0.0F, 1.0F},
            {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, SParameterRow::eInt, 0.0F, 0.0F, 1.0F},
            {PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, SParameterRow::eInt, 0.0F, 0.0F, 1.0F}};
    }
    void SetUp() override
    {
        CSewingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        int32_t objectId = 1000;
        auto pattern = [&objectId](CPageDevice&, const PCC::CCatalogFolderHandle& folder,
                                   const std::string& name, int number) {
            PCC::CCatalogEntry* entry = pcctest::addEntry(folder, name);
            entry->setProperty(pcctest::makeLong(PARI::TAV_PERSISTENT_OBJECT_ID, ++objectId));
            if (number > 0)
                entry->setProperty(pcctest::makeLong(PARI::SEW_COMBINATION_NUMBER, number));
            return entry;
        };
        auto named = [](const char* prefix, int i) {
            const std::string number = std::to_string(i);
            return prefix + std::string(number.size() < 2 ? 2 - number.size() : 0, '0') + number;
        };
        CPageDevice& practical = device("Practical");
        for (int i = 0; i < 13; ++i)
            pattern(practical, practical.root, named("P", i), i + 1);
        CPageDevice& decorative = device("Decorative");
        for (int i = 0; i < 30; ++i)
            pattern(decorative, decorative.root, named("D", i), i == 20 ? 50 : i + 1);
        CPageDevice& quilt = device("Quilt");
        for (int i = 0; i < 7; ++i)
        {
            PCC::CCatalogFolderHandle folder =
                pcctest::addFolder(quilt.root, "Q" + std::to_string(i));
            pattern(quilt, folder, "q" + std::to_string(i), 60 + i);
        }
        CPageDevice& buttonhole = device("Buttonhole");
        PCC::CCatalogFolderHandle banner = pcctest::addFolder(buttonhole.root, "23_BannerStitches");
        for (int i = 0; i < 4; ++i)
            pattern(buttonhole, banner, "B" + std::to_string(i), 0);
        CPageDevice& alphabets = device("SewAlphabets");
        for (bool upper : {true, false})
            for (char letter = 'A'; letter <= 'Z'; ++letter)
            {
                const char c = upper ? letter : static_cast<char>(letter - 'A' + 'a');
                pattern(alphabets, alphabets.root, std::string(1, c), 0)
                    ->setProperty(
                        pcctest::makeBool(PARI::SEW_PATTERN_IS_UPPERCASE_CHARACTER, upper));
            }

        SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
        ASSERT_NE(manager, nullptr);
        for (CPageDevice* d : m_devices)
        {
            // Unbinds the machine's provider of the name, then binds this one.
            manager->unregisterDevice(d);
            manager->registerDevice(d);
        }
        OXF::waitAllIdle();
        openCategory(UICSew::CUICSewControl::ePractical);
        ASSERT_EQ(listed(), 13);
    }
    void TearDown() override
    {
        for (CPageDevice* d : m_devices)
            d->failAll();
        CSewingWindowTest::TearDown();
        for (CPageDevice* d : m_devices)
            d->release();
        m_devices.clear();
    }

    CPageDevice& device(const std::string& name)
    {
        auto* made = new CPageDevice(name);
        made->addRef();
        m_devices.push_back(made);
        return *made;
    }
    CPageDevice& deviceNamed(const std::string& name)
    {
        for (CPageDevice* d : m_devices)
            if (d->getName() == name)
                return *d;
        throw std::logic_error("no page device " + name);
    }

    UICUtil::CUIStorageDeviceCatalog* catalog() { return window->getCatalogStitches(); }
    // Opens the category's device in the stitches catalogue, as the category buttons do.
    void openCategory(int category)
    {
        onWin([&] { control()->openStitchCategory(category, PARI::CParameterPtr(), false); });
        stepMs(50);
    }
    // The number of nodes the catalogue lists.
    int listed()
    {
        int count = 0;
        onWin([&] { count = static_cast<int>(catalog()->getMaximum()) + 1; });
        return count;
    }
    int selectionType()
    {
        int type = -1;
        onWin([&] { type = control()->getPatternSelectionType(); });
        return type;
    }

private:
    std::vector<CPageDevice*> m_devices;
};

// ---- the function bar and the segment cards

// The bar's parameters at their defaults: combination mode off, the tension 4.0 within 0 to 10
// and its offset 0, the pressure 0.5 within -1 to 3, the balances 0, both end counters 1 within 0
// to 9 with their remainders 0, the feed dog up, no securing stitches, manual mode and tapering
// off, the tapering pair at style 1 (position 0 within -1 to 1, angle 45 within 30 to 60), and
// the sewing position at the start (segment 0, action 1).
inline std::vector<SParameterRow> functionBarParameters()
{
    using R = SParameterRow;
    return {
        {PARI::SEW_MODE_IS_COMBINATION, R::eBool, 0.0F, 0.0F, 1.0F},
        {PARI::SEW_THREAD_TENSION, R::eFloat, 4.0F, 0.0F, 10.0F},
        {PARI::SEW_THREAD_TENSION_OFFSET, R::eFloat, 0.0F, -2.0F, 2.0F},
        {PARI::SEW_PRESSER_FOOT_PRESSURE, R::eFloat, 0.5F, -1.0F, 3.0F},
        {PARI::SEW_BALANCE_X, R::eFloat, 0.0F, -1.0F, 1.0F},
        {PARI::SEW_BALANCE_Y, R::eFloat, 0.0F, -1.0F, 1.0F},
        {PARI::SEW_BALANCE_UPPER_Y, R::eFloat, 0.0F, -10.0F, 10.0F},
        {PARI::SEW_PATTERN_REPEAT_COUNT, R::eInt, 1.0F, 0.0F, 9.0F},
        {PARI::SEW_PATTERN_REPEAT_REMAINDER, R::eInt, 0.0F, 0.0F, 9.0F},
        {PARI::SEW_COMBINATION_REPEAT_COUNT, R::eInt, 1.0F, 0.0F, 9.0F},
        {PARI::SEW_COMBINATION_REPEAT_REMAINDER, R::eInt, 0.0F, 0.0F, 9.0F},
        {PARI::TAV_FEED_DOG_IS_UP, R::eBool, 1.0F, 0.0F, 1.0F},
        {PARI::SEW_INSERT_SECURING_STITCHES, R::eBool, 0.0F, 0.0F, 1.0F},
        {PARI::SEW_MANUAL_IS_ACTIVE, R::eBool, 0.0F, 0.0F, 1.0F},
        {PARI::SEW_TAPERING_IS_ACTIVE, R::eBool, 0.0F, 0.0F, 1.0F},
        {PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, R::eFloat, 0.0F, -1.0F, 1.0F},
        {PARI::SEW_PATTERN_TAPERING_ANGLE, R::eFloat, 45.0F, 30.0F, 60.0F},
        {PARI::SEW_ELEMENT_SEGMENT_INDEX, R::eInt, 0.0F, 0.0F, 100.0F},
        {PARI::SEW_ELEMENT_ACTION_INDEX, R::eInt, 1.0F, 0.0F, 100.0F},
    };
}

// A combination snapshot of one pattern of the number of segments, handed to the window's
// combination as the sewing controller's snapshot would; window thread.
inline void showPatternOfSegments(UICKR7::CUIWinSewing* window, int16_t segments)
{
    MSBI::CSewCombinationStitchesPtr stitches(new MSBI::CSewCombinationStitches());
    MSBI::CSewPatternStitches* pattern = stitches->addPattern(0, 1, PARI::CReadParamSet());
    for (int16_t segment = 0; segment < segments; ++segment)
        pattern->addSegment(segment, 1)->addStitch(10, static_cast<int16_t>(10 + segment), 0, 0, 0);
    UICSew::CUICSewStitchSnapshotCombination* combination = window->getStitchSnapshotCombination();
    combination->onStitchSnapshot(stitches, true);
    combination->setValue(0.0F);
}

// ---- The storage pages' devices (memory and personal programs).

// A page device whose free space the test sets (bytes of 1e6, read on the "SDD" thread), which
// applies a folder's property changes and answers with the folder, as a rename needs, and which
// deletes an entry it is asked to (logged as a page device logs, and answered).
class CStoragePageDevice : public CPageDevice
{
public:
    using CPageDevice::CPageDevice;

    float getFreeSpace() override { return freeSpace.load(); }
    float getTotalSpace() override { return 1.0e6F; }
    void changeCatalogFolder(const SDDI::CFolderHandle& folder,
                             const SDDI::CNodePropertySetHandle& changes,
                             SDDI::ILogicDeviceClientCB* callback) override
    {
        const PARI::IParameterSet& set = changes->getParameterSet();
        PARI::IParameterSet::Iterator it;
        for (set.begin(it); set.iteratorValid(it);)
        {
            PARI::CParameterPtr parameter;
            set.getIterated(parameter, it);
            folder->setProperty(parameter);
        }
        callback->logicDeviceReceiveFolder(folder);
    }

    std::atomic<float> freeSpace{1.0e6F};
};

// A bus recorder that also keeps the messages themselves (a reference each), for their fields.
class CBusKeeper : public CBusRecorder
{
public:
    ~CBusKeeper() override { clear(); }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        CBusRecorder::dispatchMsg(message);
        message.addRef();
        std::lock_guard<std::mutex> lock(m_keptMutex);
        m_kept.push_back(&message);
    }
    // The kept messages of the class, in order.
    template <class Message> std::vector<const Message*> kept()
    {
        std::lock_guard<std::mutex> lock(m_keptMutex);
        std::vector<const Message*> found;
        for (MSBI::IMsg* message : m_kept)
            if (const auto* typed = dynamic_cast<const Message*>(message))
                found.push_back(typed);
        return found;
    }
    void clear()
    {
        std::vector<MSBI::IMsg*> kept;
        {
            std::lock_guard<std::mutex> lock(m_keptMutex);
            kept.swap(m_kept);
        }
        for (MSBI::IMsg* message : kept)
            message->release();
    }

private:
    std::mutex m_keptMutex;
    std::vector<MSBI::IMsg*> m_kept;
};

// A message-box factory that answers every box at once as confirmed and records its type and
// text; a text-entry box (type 5 or 6) takes the entry as its parameter's TEMP value. Window
// thread; installed in place of the main application's, which deletes it when it ends.
class CAnsweringBoxFactory : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    explicit CAnsweringBoxFactory(std::string text) : entry(std::move(text)) {}
    int create(int boxType, const char* text, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox** box) override
    {
        if (box != nullptr)
            *box = nullptr;
        boxes.push_back(std::to_string(boxType) + " " + (text != nullptr ? text : ""));
        if ((boxType == UICUtil::IUIWinMsgBox::kEditParameter ||
             boxType == UICUtil::IUIWinMsgBox::kEditParameterToo) &&
            !parameter.isNull())
            parameter->setTempValue(new PARI::CVariant(entry));
        return UICUtil::IUIWinMsgBox::kConfirmed;
    }

    std::string entry;
    std::vector<std::string> boxes;
};

// The memory and personal program pages over devices of the test in place of the machine's:
// "MyCombination" 7 entries M0..M6 (node index and combination number 1..7); "Personal" 7
// programs, folders Program1..Program7 (their SEW_PATTERN_ID their name, numbered 1..7), the
// first holding the 12 patterns p01..p12 numbered 1..12, each other one pattern; "Practical" 3
// patterns P00..P02 numbered 1..3, listed by the stitches catalogue. The sewing control starts
// in single mode (SEW_MODE_IS_COMBINATION is the test owner's, false).
class CSewingStoragePageTest : public CSewingWindowTest
{
protected:
    std::vector<SParameterRow> pageParameters() const override
    {
        return {{PARI::SEW_MODE_IS_COMBINATION, SParameterRow::eBool, 0.0F, 0.0F, 1.0F}};
    }
    void SetUp() override
    {
        CSewingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        auto numbered = [](const PCC::CCatalogFolderHandle& folder, const std::string& name,
                           int number) {
            PCC::CCatalogEntry* entry = pcctest::addEntry(folder, name);
            entry->setProperty(pcctest::makeLong(PARI::TAV_CATALOG_NODE_INDEX, number));
            entry->setProperty(pcctest::makeLong(PARI::SEW_COMBINATION_NUMBER, number));
            return entry;
        };
        CStoragePageDevice& combinations = storageDevice("MyCombination");
        for (int i = 0; i < 7; ++i)
            numbered(combinations.root, "M" + std::to_string(i), i + 1);
        CStoragePageDevice& personal = storageDevice("Personal");
        for (int i = 1; i <= 7; ++i)
        {
            const std::string name = "Program" + std::to_string(i);
            PCC::CCatalogFolderHandle folder = pcctest::addFolder(personal.root, name);
            folder->setProperty(pcctest::makeString(PARI::SEW_PATTERN_ID, name));
            folder->setProperty(pcctest::makeLong(PARI::SEW_COMBINATION_NUMBER, i));
            folder->setProperty(pcctest::makeLong(PARI::TAV_CATALOG_NODE_INDEX, i));
            for (int p = 1; p <= (i == 1 ? 12 : 1); ++p)
                numbered(folder, std::string(p < 10 ? "p0" : "p") + std::to_string(p), p);
        }
        CStoragePageDevice& practical = storageDevice("Practical");
        for (int i = 0; i < 3; ++i)
            numbered(practical.root, "P0" + std::to_string(i), i + 1);

        for (CStoragePageDevice* d : m_storageDevices)
            rebind(*d);
        onWin([&] {
            control()->openStitchCategory(UICSew::CUICSewControl::ePractical, PARI::CParameterPtr(),
                                          false);
        });
        stepMs(50);
        ASSERT_EQ(nodes(window->getCatalogMyCombination()), 7);
        ASSERT_EQ(nodes(window->getCatalogPersonal()), 7);
    }
    void TearDown() override
    {
        if (kept.isRegistered())
            kept.unregisterFromMsgBus();
        for (CStoragePageDevice* d : m_storageDevices)
            d->failAll();
        CSewingWindowTest::TearDown();
        kept.clear();
        for (CStoragePageDevice* d : m_storageDevices)
            d->release();
        m_storageDevices.clear();
    }

    CStoragePageDevice& storageDevice(const std::string& name)
    {
        auto* made = new CStoragePageDevice(name);
        made->addRef();
        m_storageDevices.push_back(made);
        return *made;
    }
    CStoragePageDevice& storage(const std::string& name)
    {
        for (CStoragePageDevice* d : m_storageDevices)
            if (d->getName() == name)
                return *d;
        throw std::logic_error("no storage page device " + name);
    }
    // Unbinds the provider of the device's name, then binds the device: the catalogues that
    // list the name read it again, free space included.
    void rebind(CStoragePageDevice& d)
    {
        SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
        ASSERT_NE(manager, nullptr);
        manager->unregisterDevice(&d);
        manager->registerDevice(&d);
        OXF::waitAllIdle();
        stepMs(50);
    }
    // The device's free space in bytes of its 1e6, read again by its catalogues.
    void setFreeSpace(const std::string& name, float bytes)
    {
        storage(name).freeSpace = bytes;
        rebind(storage(name));
    }

    // The number of nodes a catalogue lists (window thread's read).
    int nodes(UICUtil::CUIStorageDeviceCatalog* catalog)
    {
        int count = 0;
        onWin([&] { count = static_cast<int>(catalog->getMaximum()) + 1; });
        return count;
    }
    // SEW_MODE_IS_COMBINATION asked for as the mode button asks (the sewing controller owns
    // it on the booted machine): the sewing control follows its owner's answer.
    void setCombinationMode(bool on)
    {
        request(PARI::SEW_MODE_IS_COMBINATION, on ? 1.0F : 0.0F);
        stepMs(50);
    }
    // Starts keeping the bus messages of the ids (kept.kept<T>(), kept.take()).
    void keepBus(std::initializer_list<int> ids)
    {
        for (int id : ids)
            kept.setSubscription(id, true);
        if (!kept.isRegistered())
            kept.registerAtMsgBus(1);
        OXF::waitAllIdle();
    }

    // Every message box from now on is answered at once (see CAnsweringBoxFactory).
    CAnsweringBoxFactory* answerBoxes(const std::string& entry)
    {
        auto* factory = new CAnsweringBoxFactory(entry);
        onWin([&] { UICUtil::IUIWinMsgBox::setFactory(factory); });
        return factory;
    }
    // The boxes answered so far.
    std::vector<std::string> boxesOf(CAnsweringBoxFactory* factory)
    {
        std::vector<std::string> boxes;
        onWin([&] { boxes = factory->boxes; });
        return boxes;
    }

    CBusKeeper kept;

private:
    std::vector<CStoragePageDevice*> m_storageDevices;
};

// ---- The stitch view: whole parameters, a combination of patterns, families, bobbin and foot.

// An owner of whole parameters on a peer thread: it publishes a parameter as given (its own
// default, limits and current value, a text), answers every change request of its ids with the
// requested value and records the requests. A parameter published again takes new limits, as
// when another pattern is selected.
class CWholeParameterOwner : public PARITest::CAnsweringParameterOwner
{
protected:
    // A text request is answered, not recorded.
    void record(int id, const PARI::CVariant& value) override
    {
        if (!value.isString())
            PARITest::CAnsweringParameterOwner::record(id, value);
    }
};

// A number parameter with its default, limits and current value.
template <class T>
PARI::CParameterPtr numberParameter(int id, T value, T minimum, T maximum, T byDefault)
{
    PARI::CParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(byDefault),
                                                       new PARI::CVariant(minimum),
                                                       new PARI::CVariant(maximum)));
    parameter->setTempValue(new PARI::CVariant(value));
    return parameter;
}
inline PARI::CParameterPtr floatParameter(int id, float value, float minimum, float maximum,
                                          float byDefault)
{
    return numberParameter<float>(id, value, minimum, maximum, byDefault);
}
inline PARI::CParameterPtr intParameter(int id, int32_t value, int32_t minimum, int32_t maximum,
                                        int32_t byDefault)
{
    return numberParameter<int32_t>(id, value, minimum, maximum, byDefault);
}
inline PARI::CParameterPtr boolParameter(int id, bool value)
{
    PARI::CParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(false)));
    parameter->setTempValue(new PARI::CVariant(value));
    return parameter;
}
// A range parameter: its lower and upper end as a list.
inline PARI::CParameterPtr rangeParameter(int id, double lower, double upper)
{
    return PARI::CParameterPtr(
        new PARI::CParameter(id, new PARI::CVariant(std::vector<double>{lower, upper})));
}
inline PARI::CParameterPtr textParameter(int id, const char* text)
{
    PARI::CParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(text)));
    parameter->setTempValue(new PARI::CVariant(text));
    return parameter;
}

// A combination snapshot of patterns, each one segment of a zigzag, handed to the
// window's combination as the sewing controller's snapshot would; window thread.
inline void showCombinationOf(UICKR7::CUIWinSewing* window, int16_t patterns)
{
    MSBI::CSewCombinationStitchesPtr stitches(new MSBI::CSewCombinationStitches());
    for (int16_t index = 0; index < patterns; ++index)
    {
        MSBI::CSewSegmentStitches* segment =
            stitches->addPattern(index, 1, PARI::CReadParamSet())->addSegment(0, 1);
        // Micrometres: 4 mm wide, 0.5 mm a stitch.
        for (int stitch = 0; stitch < 16; ++stitch)
            segment->addStitch(stitch % 2 == 0 ? 2000 : -2000, 500, 0, 0, 0);
    }
    UICSew::CUICSewStitchSnapshotCombination* combination = window->getStitchSnapshotCombination();
    combination->onStitchSnapshot(stitches, true);
    combination->setValue(0.0F);
}

// The main page with the stitch view's parameters published by the test, before Sewing is
// entered: a zigzag at its defaults on the 9 mm machine with a 9 mm foot (SEW_SCALE_X 0.5 of
// the range, SEW_SCALE_Y 0.5 of a 5 mm length), the needle in the middle, single-pattern mode,
// no segment change pending, the foot down and not recognised, the feed dog up, a full bobbin,
// the elongation 1 of 1..5, no long stitch (0 of 0..9), mirrors and counter off, the needle bar
// free from -4.5 to 4.5 mm.
class CSewingStitchViewTest : public CSewingWindowTest
{
protected:
    void onBooted() override
    {
        CSewingWindowTest::onBooted();
        m_wholePeer = std::make_unique<MSGITest::CTestThread>("StitchViewPeer", 0);
        m_wholePeer->run([this] { m_whole = std::make_unique<CWholeParameterOwner>(); });
        for (const PARI::CParameterPtr& parameter : stitchViewParameters())
            publishWhole(parameter, false);
        OXF::waitAllIdle();
    }
    // The stitch view's parameters, published before Sewing, are taken over as the page's rows
    // are.
    void takeOverParameters() override
    {
        CSewingWindowTest::takeOverParameters();
        for (const PARI::CParameterPtr& parameter : stitchViewParameters())
            publishWhole(parameter, false);
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_wholePeer)
            m_wholePeer->run([this] { m_whole.reset(); });
        m_wholePeer.reset();
        CSewingWindowTest::TearDown();
    }

    // The parameters published before Sewing; a fixture may change them.
    virtual std::vector<PARI::CParameterPtr> stitchViewParameters() const
    {
        using namespace PARI;
        return {
            boolParameter(SEW_MODE_IS_COMBINATION, false),
            boolParameter(SEW_SEGMENT_CHANGE, true),
            floatParameter(SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F, 0.0F),
            rangeParameter(TAV_PRESSER_FOOT_WIDTH_RANGE, -4.5, 4.5),
            floatParameter(SEW_SCALE_X, 0.5F, 0.0F, 1.0F, 0.5F),
            floatParameter(SEW_SCALE_Y, 0.5F, 0.0F, 1.0F, 0.5F),
            floatParameter(SEW_SCALE_MEASURE_Y, 0.0F, 0.0F, 5.0F, 0.0F),
            floatParameter(SEW_OFFSET_X, 0.0F, -1.0F, 1.0F, 0.0F),
            intParameter(SEW_ELONGATION_FACTOR, 1, 1, 5, 1),
            boolParameter(SEW_PATTERN_MIRROR_HORIZONTAL, false),
            boolParameter(SEW_PATTERN_MIRROR_VERTICAL, false),
            intParameter(SEW_SKIP_STITCHES_COUNT, 0, 0, 9, 0),
            boolParameter(SEW_STITCH_COUNTER_IS_ACTIVE, false),
            boolParameter(TAV_PRESSER_FOOT_IS_UP, false),
            boolParameter(TAV_PRESSER_FOOT_RECOGNIZED, false),
            boolParameter(TAV_FEED_DOG_IS_UP, true),
            intParameter(TAV_LOWER_BOBBIN_FILL_LEVEL, 100, 0, 100, 100),
            boolParameter(SEW_NEEDLE_STOP_POSITION_IS_UP, false),
            // Stitches within the needle bar's range draw in black.
            rangeParameter(TAV_ALLOWED_NEEDLE_BAR_RANGE, -4.5, 4.5),
        };
    }

    // Publishes the whole parameter (new limits, a text) and lets the screen follow.
    void publishWhole(const PARI::CParameterPtr& parameter, bool step = true)
    {
        m_wholePeer->run([&] { m_whole->publishWhole(parameter); });
        if (step)
            stepMs(50);
    }
    // The change requests the whole-parameter owner answered since the last call.
    std::vector<std::pair<int, float>> wholeRequests()
    {
        OXF::waitAllIdle();
        std::vector<std::pair<int, float>> requests;
        m_wholePeer->run([&] { requests = m_whole->takeRequests(); });
        return requests;
    }

    // A buttonhole of the "Buttonhole" folder as its parameters show it: the length-control
    // mode (here 0, none shown), the cutting space width and length, the recording and
    // millimetre counters, manual sewing and tapering off.
    void selectButtonhole()
    {
        using namespace PARI;
        publishWhole(intParameter(SEW_LENGTH_CONTROL_MODE, 0, 0, 7, 0));
        publishWhole(floatParameter(SEW_PATTERN_CUTTING_SPACE_WIDTH, 1.0F, 0.0F, 3.0F, 1.0F));
        publishWhole(floatParameter(SEW_PATTERN_CUTTING_SPACE_LENGTH, 20.0F, 0.0F, 60.0F, 20.0F));
        publishWhole(boolParameter(SEW_LMS_IS_ACTIVE, false));
        publishWhole(boolParameter(SEW_MANUAL_IS_ACTIVE, false));
        publishWhole(boolParameter(SEW_TAPERING_IS_ACTIVE, false));
    }
    // A pattern family of the sizes (index 0 to sizes - 1, default 0) at the index.
    void selectFamily(int32_t sizes, int32_t index)
    {
        publishWhole(intParameter(PARI::SEW_PATTERN_FAMILY_INDEX, index, 0, sizes - 1, 0));
    }
    void setBobbinLevel(int32_t level)
    {
        publishWhole(intParameter(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, level, 0, 100, 100));
    }
    // The lower-thread monitor starts off and the bobbin's level shows only while it is on: the
    // monitor switched on as the setup page's eye does it, by a change request its owner (the
    // lower-thread set) answers, waited for until the machine publishes it.
    void switchLowerThreadMonitorOn()
    {
        m_wholePeer->run([] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            EXPECT_TRUE(sender.sendBool(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true));
        });
        auto published = [] {
            bool on = false;
            return UICI::ParamRules::publishedBool(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, on) && on;
        };
        for (int tick = 0; tick < 500 && !published(); ++tick)
            stepMs(10);
        ASSERT_TRUE(published()) << "the lower-thread monitor was not switched on";
    }
    void setFootName(const char* name)
    {
        publishWhole(textParameter(PARI::TAV_PRESSER_FOOT_NAME, name));
    }
    void showCombination(int16_t patterns)
    {
        onWin([&] { showCombinationOf(window, patterns); });
        stepMs(50);
    }

private:
    std::unique_ptr<MSGITest::CTestThread> m_wholePeer;
    std::unique_ptr<CWholeParameterOwner> m_whole;
};

} // namespace sewingwindowtest
