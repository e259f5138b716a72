// The page fixture of the sewing window's tests: the machine booted in the test's process with
// its user interface in Sewing (a fresh copy of the data folder, the headless host window, the
// virtual clock), so the window is the real sewing frame's, built over the real sub-application
// on the window thread, with the machine's parameter owners, sewing controller, fonts and
// pictures. The tests reach the window on the window thread (onWin), set its decks, touch the
// screen as the touch panel does and compare the tree's dump and the screen with golden text and
// pictures of ui_sewing_screen/tests/golden. The machine terminates in Sewing after each test,
// which closes the window before its frame deletes it.
#pragma once

#include "tests/T52UserInterfaceTools.h"

#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_subapps/UICSew/CUICSewControl.h"

#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"
#include "persistence/tests/PCCTestTools.h"
#include "ui_subapps/UICSew/CUICSewModelHistory.h"

#include <deque>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sewingwindowtest
{

inline const char* const GoldenFolder = "ui_sewing_screen/tests/golden";

class CSewingWindowTest : public t52process::CBootedUserInterfaceTest
{
protected:
    void SetUp() override
    {
        t52process::CBootedUserInterfaceTest::SetUp();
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
    }

    // The shown card's index of a deck (-1: none); window thread.
    static int shownIndex(UIF::CUIFCardDeck* deck)
    {
        if (deck == nullptr || deck->getShownCard() == nullptr)
            return -1;
        const auto& cards = deck->getCards();
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i] == deck->getShownCard())
                return static_cast<int>(i);
        return -1;
    }
    // The widget of the whole table's row in the built tree; window thread.
    UIF::CUIFWidget* row(int number)
    {
        const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(window->getRoot());
        return all.at(static_cast<size_t>(number - 1));
    }
    UIF::CUIFCardDeck* deckAt(int number) { return dynamic_cast<UIF::CUIFCardDeck*>(row(number)); }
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
        onWin([&] {
            UIF::CUIFValueModel* model = window->getPageStack()->getValueModel();
            model->setValue(model->getMinimum() + static_cast<float>(card));
        });
        stepMs(50);
    }

    // A touch, down and up, at a point of the user interface's screen.
    void touch(int x, int y)
    {
        onWin([&] {
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            for (uint16_t type : {PegMsg::PointerDown, PegMsg::PointerUp})
            {
                PegMessage message(type, nullptr);
                message.setPoint(PegPoint{static_cast<int16_t>(screen.left + x),
                                          static_cast<int16_t>(screen.top + y)});
                UIF::getMessageQueue()->push(message);
            }
        });
        stepMs(50);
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
            const std::vector<UIF::CUIFWidget*> all =
                UICKR7::CWindowDump::widgets(window->getRoot());
            std::istringstream lines(UICKR7::CWindowDump::dump(window->getRoot()));
            std::string line;
            size_t widget = 0;
            size_t cutBelow = std::string::npos; // indentation of the page being cut
            while (std::getline(lines, line))
            {
                const size_t indent = line.find_first_not_of(' ');
                const bool widgetLine = line[indent] == '#';
                if (widgetLine)
                {
                    UIF::CUIFWidget* current = all.at(widget++);
                    if (cutBelow != std::string::npos && indent <= cutBelow)
                        cutBelow = std::string::npos;
                    if (cutBelow == std::string::npos && pages.count(current) != 0)
                    {
                        text += line + "\n";
                        cutBelow = indent;
                        continue;
                    }
                }
                if (cutBelow != std::string::npos && (indent > cutBelow + 2 || widgetLine))
                    continue;
                text += line + "\n";
            }
        });
        // Widget numbers follow the sizes of the pages before: "#12" reads "#".
        std::string out;
        for (size_t i = 0; i < text.size(); ++i)
        {
            out += text[i];
            if (text[i] == '#')
                while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
                    ++i;
        }
        return out;
    }

    UICKR7::CUIWinSewing* window = nullptr;
};

// ---- the main sewing page's devices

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
            char text[8];
            std::snprintf(text, sizeof text, "%s%02d", prefix, i);
            return std::string(text);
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

    UICSew::CUICSewControl* control() { return window->getControl(); }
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

} // namespace sewingwindowtest
