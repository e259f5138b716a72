// What the page fixtures of the generated windows share (the sewing window's, the setup
// window's): the machine booted in the test's process with its user interface (a fresh copy of
// the data folder, the headless host window, the virtual clock), a peer thread with the test's
// parameter owner, a knob and a key sender, and the user's inputs and what the test compares:
// touches and held presses on the screen, knob turns and keys, the value a widget sees of a
// parameter and the change requests a widget sends, the bus messages of chosen ids, the screen
// or a region of it against a golden picture, and what every window's tree must show: its build
// and close, every card with every picture found, the global windows over it.
//
// A window's fixture derives CWindowPageTest, names its bus recorder and golden folder, and says
// which window adapter the parameters are read through:
//
//     class CSetupWindowTest : public windowpage::CWindowPageTest
//     {
//     protected:
//         CSetupWindowTest() : CWindowPageTest("SetupPageRecorder", GoldenFolder) {}
//         UICI::IUIWinAdapter* pageWindow() override { return window; }
//         UIF::CUIFWidget* windowRoot() override { return window->getRoot(); }
//     };
//
// All helpers are called on the test's thread; the ones marked "window thread" run inside onWin.
#pragma once

#include "tests/ShownWidgetTools.h"
#include "tests/T52UserInterfaceTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/tests/ParameterOwnerSupport.h"
#include "platform/peg/PegMessageQueue.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFContextHelpDialog.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace windowpage
{

// One row of the test's parameter owner: a parameter with its value and limits.
using PARITest::SParameterRow;

// The test's parameter owner, on the fixture's peer thread: it publishes the rows no owner of the
// machine has published (the machine's own owners come first), records every change request for
// its ids and applies it (the new value published as the request's temporary value).
class CPageParameterOwner : public PARITest::CAnsweringParameterOwner
{
public:
    // Publishes the row unless somebody has; false when somebody had. Taking over publishes it
    // all the same (its former owner has been silenced).
    bool own(const SParameterRow& row, bool takeOver = false)
    {
        if (!takeOver && !PARI::CMsgPARParameterChanged::getLastParameter(row.id).isNull())
            return false;
        PARI::CParameterPtr parameter = PARITest::newParameter(row);
        if (!owns(row.id))
        {
            subscribe(row.id, true);
            std::lock_guard<std::mutex> lock(m_typesMutex);
            m_types.emplace_back(row.id, row.type);
        }
        send(parameter);
        return true;
    }
    bool owns(int id) const
    {
        std::lock_guard<std::mutex> lock(m_typesMutex);
        return std::any_of(m_types.begin(), m_types.end(),
                           [id](const auto& entry) { return entry.first == id; });
    }
    // Publishes a new value of an owned parameter (its limits kept); false for another's id.
    bool publish(int id, float value)
    {
        SParameterRow::EType type = SParameterRow::eFloat;
        {
            std::lock_guard<std::mutex> lock(m_typesMutex);
            auto found = std::find_if(m_types.begin(), m_types.end(),
                                      [id](const auto& entry) { return entry.first == id; });
            if (found == m_types.end())
                return false;
            type = found->second;
        }
        PARI::CParameterPtr next(
            PARI::CParameter::clone(PARI::CMsgPARParameterChanged::getLastParameter(id).get()));
        next->setTempValue(PARITest::newVariant(type, value));
        send(next);
        return true;
    }

private:
    mutable std::mutex m_typesMutex;
    std::vector<std::pair<int, SParameterRow::EType>> m_types;
};

class CWindowPageTest : public t52process::CBootedUserInterfaceTest
{
protected:
    // The bus recorder's handler name and the folder of the window's golden pictures.
    CWindowPageTest(const char* busName, const char* goldenFolder)
        : bus(busName), m_goldenFolder(goldenFolder)
    {
    }

    // The rows the test's parameter owner publishes when no owner of the machine does; a page's
    // fixture adds its own.
    virtual std::vector<SParameterRow> pageParameters() const { return {}; }
    // The window whose parameter adapters value() and request() use, and the root of its tree
    // (window thread).
    virtual UICI::IUIWinAdapter* pageWindow() = 0;
    virtual UIF::CUIFWidget* windowRoot() = 0;

    // The widget of the whole table's row in the built tree, and the deck of a row; window
    // thread.
    UIF::CUIFWidget* row(int number)
    {
        const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(windowRoot());
        return all.at(static_cast<size_t>(number - 1));
    }
    UIF::CUIFCardDeck* deckAt(int number) { return dynamic_cast<UIF::CUIFCardDeck*>(row(number)); }

    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("WindowPagePeer", 0);
        m_peer->run([this] {
            owner = std::make_unique<CPageParameterOwner>();
            m_knob = std::make_unique<
                MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender>();
            m_key = std::make_unique<KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender>();
            // In a suite that shares its boot, the owner of the case before has gone: this
            // case's owner takes its rows over, at their values of the row.
            for (const SParameterRow& row : pageParameters())
                owner->own(row, !bootedHere());
        });
        OXF::waitAllIdle();
    }

    void TearDown() override
    {
        if (bus.isRegistered())
            bus.unregisterFromMsgBus();
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] {
                m_knob.reset();
                m_key.reset();
                owner.reset();
            });
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    // Runs on the peer thread, where the test's owner lives.
    void onPeer(const std::function<void()>& fn) { m_peer->run(fn); }
    MSGITest::CTestThread& peer() { return *m_peer; }

    // Runs on the window thread and answers.
    template <class T> T onWinGet(const std::function<T()>& read)
    {
        T result{};
        onWin([&] { result = read(); });
        return result;
    }

    // The shown card's index of a deck (-1: none); window thread.
    static int shownIndex(UIF::CUIFCardDeck* deck)
    {
        return deck == nullptr ? -1 : t52process::shownCardIndex(deck);
    }
    // A widget's child by build order, a deck's card by index, the deck's shown card (-1: none);
    // window thread.
    static UIF::CUIFWidget* child(UIF::CUIFWidget* parent, size_t index)
    {
        return UICKR7::CWindowDump::children(parent).at(index);
    }
    static UIF::CUIFWidget* cardOf(UIF::CUIFWidget* deck, size_t index)
    {
        return dynamic_cast<UIF::CUIFCardDeck*>(deck)->getCards().at(index)->getWidget();
    }
    static int shown(UIF::CUIFWidget* deck)
    {
        return shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(deck));
    }
    // The tree's dump with what lies inside the widgets of cut left out (their own lines kept)
    // and the widget numbers erased ("#12" reads "#"), as they follow the sizes of what is cut;
    // window thread.
    static std::string dumpWithout(UIF::CUIFWidget* root, const std::set<UIF::CUIFWidget*>& cut)
    {
        std::string text;
        const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(root);
        std::istringstream lines(UICKR7::CWindowDump::dump(root));
        std::string line;
        size_t widget = 0;
        size_t cutBelow = std::string::npos; // indentation of the widget being cut
        while (std::getline(lines, line))
        {
            const size_t indent = line.find_first_not_of(' ');
            const bool widgetLine = line[indent] == '#';
            if (widgetLine)
            {
                UIF::CUIFWidget* current = all.at(widget++);
                if (cutBelow != std::string::npos && indent <= cutBelow)
                    cutBelow = std::string::npos;
                if (cutBelow == std::string::npos && cut.count(current) != 0)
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

    // The deck's selector set to its minimum plus the card (the deck found on the window thread).
    void selectCard(const std::function<UIF::CUIFCardDeck*()>& deck, int card)
    {
        onWin([&] {
            UIF::CUIFValueModel* model = deck()->getValueModel();
            model->setValue(model->getMinimum() + static_cast<float>(card));
        });
        stepMs(50);
    }

    // The loadable picture providers a widget's aspects hold, each once.
    static std::set<UIF::CUIFLoadableBitmapProvider*> providersOf(UIF::CUIFWidget* widget)
    {
        std::set<UIF::CUIFLoadableBitmapProvider*> providers;
        for (int state = 0; state < 4; ++state)
            if (UIF::CUIFVisualAspect* aspect = widget->findVisualAspect(state))
                for (UIF::CUIFBitmapDescriptor* slot :
                     {aspect->findFixedBitmap(), aspect->findModelBitmap()})
                    if (slot != nullptr)
                        if (auto* p =
                                dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(slot->getProvider()))
                            providers.insert(p);
        return providers;
    }

    // Every card of every deck of the tree shown once (but the decks of the rows left out), each
    // deck back on its card afterwards: so every picture a card shows has been asked for.
    void showEveryCard(const std::function<UIF::CUIFWidget*()>& root,
                       const std::set<int>& leftOut = {})
    {
        auto deckAt = [&](int row) {
            return dynamic_cast<UIF::CUIFCardDeck*>(
                UICKR7::CWindowDump::widgets(root()).at(static_cast<size_t>(row - 1)));
        };
        std::vector<int> decks;
        onWin([&] {
            const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(root());
            for (size_t i = 0; i < all.size(); ++i)
                if (dynamic_cast<UIF::CUIFCardDeck*>(all[i]) != nullptr &&
                    leftOut.count(static_cast<int>(i) + 1) == 0)
                    decks.push_back(static_cast<int>(i) + 1);
        });
        ASSERT_FALSE(decks.empty());
        for (int number : decks)
        {
            int cards = 0;
            float first = 0.0F, was = 0.0F;
            onWin([&] {
                UIF::CUIFCardDeck* deck = deckAt(number);
                cards = static_cast<int>(deck->getCards().size());
                first = deck->getValueModel()->getMinimum();
                was = deck->getValueModel()->getValue();
            });
            for (int card = 0; card < cards; ++card)
            {
                onWin([&] { deckAt(number)->getValueModel()->setValue(first + card); });
                stepMs(20);
            }
            onWin([&] { deckAt(number)->getValueModel()->setValue(was); });
            stepMs(20);
        }
    }
    // The pictures of the tree that the data folder does not have, and those larger than the
    // widget that draws them, each named by where(row): "<picture> at <where>".
    void findEveryPicture(const std::function<UIF::CUIFWidget*()>& root,
                          const std::function<std::string(int row)>& where,
                          std::vector<std::string>& missing, std::vector<std::string>& tooLarge)
    {
        onWin([&] {
            UIF::IUIFBitmapStreamFactory* factory = UIF::getBitmapStreamFactory();
            ASSERT_NE(factory, nullptr);
            const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(root());
            for (size_t i = 0; i < all.size(); ++i)
                for (UIF::CUIFLoadableBitmapProvider* provider : providersOf(all[i]))
                {
                    const std::string at =
                        provider->getName() + " at " + where(static_cast<int>(i) + 1);
                    if (!factory->exists(provider->getName().c_str()))
                    {
                        missing.push_back(at);
                        continue;
                    }
                    const PegBitmap* bitmap = provider->getBitmap();
                    if (bitmap == nullptr)
                        missing.push_back(at);
                    else if (bitmap->width > all[i]->getWidth() ||
                             bitmap->height > all[i]->getHeight())
                        tooLarge.push_back(at + ": " + std::to_string(bitmap->width) + " x " +
                                           std::to_string(bitmap->height) + " in " +
                                           std::to_string(all[i]->getWidth()) + " x " +
                                           std::to_string(all[i]->getHeight()));
                }
        });
    }

    // A second build of the shown window posts one redraw and adds no tree; close takes the root
    // off its parent and posts the destroy (3) and then the redraw (14) to the presentation
    // manager; a second close posts nothing. The window thread's queue keeps what the window
    // posts on its own list while the test looks, and hands it on afterwards. Window: build,
    // close, getRoot and isShown, as the screen windows have them.
    template <class Window> void expectBuildAndCloseActOnce(Window* window)
    {
        onWin([&] {
            PegMessageQueue* queue = UIF::getMessageQueue();
            PegMessageQueue::Server* server = queue->getServer();
            queue->setServer(nullptr);
            std::vector<PegMessage> posted;
            auto take = [&] {
                std::string types;
                for (PegMessage message; queue->pop(message);)
                {
                    types += std::to_string(message.type) +
                             (message.target == UIF::getPresentationManager() ? " " : "? ");
                    posted.push_back(message);
                }
                return types;
            };
            PegThing* parent = UICUtil::getWindowRoot();
            UIF::CUIFWidget* root = window->getRoot();
            ASSERT_NE(root, nullptr);
            const size_t widgets = UICKR7::CWindowDump::widgets(root).size();
            window->build(parent);
            EXPECT_EQ(take(), "14 ");
            EXPECT_EQ(window->getRoot(), root);
            EXPECT_EQ(UICKR7::CWindowDump::widgets(root).size(), widgets);
            int roots = 0;
            for (PegThing* child = parent->getFirstChild(); child; child = child->getNext())
                roots += child == root ? 1 : 0;
            EXPECT_EQ(roots, 1);

            window->close();
            EXPECT_EQ(take(), "3 14 ");
            EXPECT_FALSE(window->isShown());
            EXPECT_EQ(window->getRoot(), nullptr);
            for (PegThing* child = parent->getFirstChild(); child; child = child->getNext())
                EXPECT_NE(child, root);
            window->close();
            EXPECT_EQ(take(), "");

            queue->setServer(server);
            for (const PegMessage& message : posted)
                queue->push(message);
        });
        stepMs(50);
    }

    // The tree's dump once it reads as tree: the clock is stepped tick by tick until it does, at
    // most boundMs. A tree whose slide shows run (a blinking icon) changes its shown cards with
    // time, so it reads as it did only in the same phase of its slide shows; a snapshot that comes
    // again after a mode change comes at the controller's next notification.
    std::string dumpOnceItReads(const std::function<UIF::CUIFWidget*()>& root,
                                const std::string& tree, int boundMs = 3000)
    {
        std::string now;
        settle(
            [&] {
                now = UICKR7::CWindowDump::dump(root());
                return now == tree;
            },
            boundMs);
        return now;
    }

    // The global windows over the window's tree: openFirst's (may be none), the clock, the
    // context help (its layer, then the page of the widget at the point helpAt of the screen)
    // and a message box, opened one over the other and closed in turn, closeLast's last. The tree
    // stays as it was, widget for widget, and once the last window is gone the screen is drawn
    // again as it was before. The widgets of all of them come from the same named pools of
    // panels and of action and value buttons, which grow by chunks: their high-water marks cover
    // the tree with every window open, and closing gives back every block the windows took.
    // The tree is compared in the phase of its slide shows it was first taken in
    // (dumpOnceItReads); a fixture whose tree still changes when the window is first shown (a
    // load on its way) waits for that in its SetUp.
    void expectGlobalWindowsLeaveTheTreeWhole(const std::function<UIF::CUIFWidget*()>& root,
                                              PegPoint helpAt,
                                              const std::function<void()>& openFirst = {},
                                              const std::function<void()>& closeLast = {})
    {
        struct SPool
        {
            CSmallObjectPool& pool;
            const char* name;
            size_t alone = 0;
            size_t open = 0;
        } pools[] = {{UIF::CUIFPanel::getSmallObjectPool(), "CUIFPanel"},
                     {UIF::CUIFActionButton::getSmallObjectPool(), "CUIFActionButton"},
                     {UIF::CUIFValueButton::getSmallObjectPool(), "CUIFValueButton"}};
        stepMs(500);
        std::string tree;
        onWin([&] { tree = UICKR7::CWindowDump::dump(root()); });
        const std::vector<uint16_t> before = screenPixels();
        for (SPool& p : pools)
        {
            EXPECT_STREQ(p.pool.getName(), p.name);
            p.alone = p.pool.getLiveCount();
        }

        if (openFirst)
            openFirst();
        MSGITest::CThreadRunner modal(getWinThread());
        onWin([&] {
            mainApp->getClockWindow()->open(UICUtil::getWindowRoot());
            ASSERT_TRUE(mainApp->getClockWindow()->isOpen());
        });
        pressPanelKey(523); // the help key
        auto helpDialog = [] {
            for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t; t = t->getNext())
                if (auto* dialog = dynamic_cast<UIF::CUIFContextHelpDialog*>(t))
                    return dialog;
            return static_cast<UIF::CUIFContextHelpDialog*>(nullptr);
        };
        onWin([&] {
            UIF::CUIFContextHelpDialog* layer = helpDialog();
            ASSERT_NE(layer, nullptr);
            PegMessage down(PegMsg::PointerDown, layer);
            down.setPoint(
                PegPoint{static_cast<int16_t>(UICUtil::getWindowRoot()->mReal.left + helpAt.x),
                         static_cast<int16_t>(UICUtil::getWindowRoot()->mReal.top + helpAt.y)});
            layer->message(down); // the layer becomes the help page
        });
        stepMs(100);
        UICUtil::IUIWinMsgBox* box = nullptr;
        std::atomic<int> answer{-1};
        modal.post([&] {
            answer = UICUtil::IUIWinMsgBox::showMessageBox(0, "over the screen",
                                                           PARI::CParameterHandle(), &box);
        });
        stepMs(100);

        EXPECT_EQ(dumpOnceItReads(root, tree), tree);
        onWin([&] {
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(mainApp->getClockWindow()->isOpen());
            EXPECT_TRUE(UIF::CUIFContextHelpDialog::isOpen());
        });
        for (SPool& p : pools)
        {
            p.open = p.pool.getLiveCount();
            EXPECT_GE(p.pool.getHighWaterMark(), p.open) << p.name;
            EXPECT_GE(p.pool.getChunkCount() * p.pool.getBlocksPerChunk(), p.open) << p.name;
        }
        EXPECT_FALSE(screenPixels() == before);   // the windows cover the screen
        EXPECT_GT(pools[0].open, pools[0].alone); // every window has panels
        EXPECT_GT(pools[1].open, pools[1].alone);

        onWin([&] { box->confirm(UICUtil::IUIWinMsgBox::kCancelled); });
        stepMs(100);
        EXPECT_EQ(answer.load(), UICUtil::IUIWinMsgBox::kCancelled);
        onWin([&] {
            UIF::CUIFContextHelpDialog* page = helpDialog();
            ASSERT_NE(page, nullptr);
            const auto widgets =
                UICKR7::CWindowDump::widgets(dynamic_cast<UIF::CUIFWidget*>(page->getFirstChild()));
            widgets.at(6)->runClickActions(); // the help page's ESC
        });
        stepMs(100);
        onWin([&] {
            EXPECT_FALSE(UIF::CUIFContextHelpDialog::isOpen());
            mainApp->getClockWindow()->close();
        });
        if (closeLast)
            closeLast();
        stepMs(200);

        onWin([&] { EXPECT_FALSE(mainApp->getClockWindow()->isOpen()); });
        EXPECT_EQ(dumpOnceItReads(root, tree), tree);
        EXPECT_TRUE(screenPixels() == before);
        for (SPool& p : pools)
            EXPECT_EQ(p.pool.getLiveCount(), p.alone) << p.name;
    }

    // The shown card of the deck the function finds on the window thread.
    int shownOf(const std::function<UIF::CUIFWidget*()>& deck)
    {
        return onWinGet<int>([&] { return shown(deck()); });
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
    // A press, down and up, in the middle of a widget of the tree.
    void pressWidget(UIF::CUIFWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        int x = 0, y = 0;
        onWin([&] {
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            x = (widget->mReal.left + widget->mReal.right) / 2 - screen.left;
            y = (widget->mReal.top + widget->mReal.bottom) / 2 - screen.top;
        });
        touch(x, y);
    }
    // A press in the middle of the widget the function finds on the window thread.
    void press(const std::function<UIF::CUIFWidget*()>& which)
    {
        pressWidget(onWinGet<UIF::CUIFWidget*>(which));
    }
    // A touch at a point of the widget (from its top left). A button with fields inside is
    // touched beside its fields: a touch on a child of a button stays with the child.
    void pressAt(const std::function<UIF::CUIFWidget*()>& which, int dx, int dy)
    {
        PegPoint at{};
        onWin([&] {
            UIF::CUIFWidget* widget = which();
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            at = {static_cast<int16_t>(widget->mReal.left - screen.left + dx),
                  static_cast<int16_t>(widget->mReal.top - screen.top + dy)};
        });
        touch(at.x, at.y);
    }
    // A press held for the time at a point of the widget (-1: its middle), then released.
    void hold(const std::function<UIF::CUIFWidget*()>& which, int ms, int dx = -1, int dy = -1)
    {
        onWin([&] {
            UIF::CUIFWidget* widget = which();
            const PegPoint at{
                static_cast<int16_t>(dx < 0 ? (widget->mReal.left + widget->mReal.right) / 2
                                            : widget->mReal.left + dx),
                static_cast<int16_t>(dy < 0 ? (widget->mReal.top + widget->mReal.bottom) / 2
                                            : widget->mReal.top + dy)};
            PegMessage down(PegMsg::PointerDown, nullptr);
            down.setPoint(at);
            UIF::getMessageQueue()->push(down);
        });
        stepMs(ms);
        onWin([&] {
            PegMessage up(PegMsg::PointerUp, nullptr);
            UIF::getMessageQueue()->push(up);
        });
        stepMs(50);
    }

    // The value a widget of the window sees for the parameter (window thread's adapter).
    float value(int id)
    {
        float v = 0.0F;
        onWin([&] {
            UIF::TUIFRef<UICI::CUIParamAdapter> adapter(pageWindow()->getParameter(id));
            ASSERT_NE(adapter.get(), nullptr);
            v = adapter->getValue();
        });
        return v;
    }
    // A change request, as a widget sends it; the parameter's owner answers.
    void request(int id, float v)
    {
        onWin([&] {
            UIF::TUIFRef<UICI::CUIParamAdapter> adapter(pageWindow()->getParameter(id));
            ASSERT_NE(adapter.get(), nullptr);
            adapter->setValue(v);
        });
        stepMs(50);
    }
    // A new value of the parameter: published by the test's owner when it is one of its rows;
    // otherwise a machine's owner holds it, so it is asked for by a change request, which that
    // owner answers (a second at most is waited for the answer).
    void publish(int id, float v)
    {
        bool owned = false;
        m_peer->run([&] { owned = owner->publish(id, v); });
        if (owned)
        {
            stepMs(50);
            return;
        }
        request(id, v);
        for (int tick = 0; tick < 100 && value(id) != v; ++tick)
            stepMs(10);
        stepMs(50);
    }

    // The machine's messages: a turn of a knob (encoder 1 or 2) by ticks of ticksPerTurn a turn;
    // a key's state and a key pressed and released.
    void turnKnob(int knob, int ticks, int ticksPerTurn = 96)
    {
        m_peer->run([&] { EXPECT_TRUE(m_knob->send(knob, ticks, ticksPerTurn)); });
        stepMs(100);
    }
    void setKey(int code, bool pressed)
    {
        m_peer->run([&] { EXPECT_TRUE(m_key->send(code, pressed)); });
        stepMs(50);
    }
    void pressKey(int code)
    {
        setKey(code, true);
        setKey(code, false);
    }

    // Starts recording the bus messages of the ids (bus.take(), bus.count(name)).
    void recordBus(std::initializer_list<int> ids)
    {
        for (int id : ids)
            bus.setSubscription(id, true);
        if (!bus.isRegistered())
            bus.registerAtMsgBus(1);
        OXF::waitAllIdle();
    }

    using t52process::CBootedUserInterfaceTest::expectScreen;
    // The screen, or a region of it (relative to the user interface's screen), against a golden
    // picture of the window's golden folder; what was asked for draws first.
    void expectScreen(const std::string& name)
    {
        stepMs(100);
        t52process::CBootedUserInterfaceTest::expectScreen(name, m_goldenFolder);
    }
    void expectRegion(const std::string& name, int left, int top, int width, int height)
    {
        stepMs(100);
        const int screenWidth = UICKR7::CUIMainApp::kScreenWidth;
        const int screenHeight = UICKR7::CUIMainApp::kScreenHeight;
        ASSERT_TRUE(left >= 0 && top >= 0 && width > 0 && height > 0 &&
                    left + width <= screenWidth && top + height <= screenHeight);
        const std::vector<uint16_t> pixels = screenPixels();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(screenWidth * screenHeight));
        std::vector<uint16_t> region;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                region.push_back(pixels[static_cast<size_t>(y * screenWidth + x)]);
        goldenpicture::expectGoldenPicture(region.data(), name, m_goldenFolder, width, height);
    }

    std::unique_ptr<CPageParameterOwner> owner;
    t52process::CBusNames bus;

private:
    const char* m_goldenFolder;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender> m_knob;
    std::unique_ptr<KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender> m_key;
};

} // namespace windowpage
