// The stitch-regulator window on the machine booted in this process on the virtual clock, driven
// as its user drives it: the stitch-regulator foot mounted with the panel's foot button plugs the
// foot in, the machine initialises it and takes the stitch-regulator mode, which shows the window
// in the screen; its tree, its pages, the keys and the panel's knobs on its setting pages, the
// sub-mode switch, the securing keys and the decks that follow the parameters. Every parameter
// the window binds is published and answered by its owner in the machine; the test publishes
// none. The thread tension is the loaded stitch's (0.5 in 0 to 1, which the tension key and page
// show as "5.0"), published by the sewing controller.
//
// golden/stitch_regulator_window.txt was written from the window's description before the window
// ran (by golden/stitch_regulator_window.py), one line per widget in build order, indented by
// depth: the class, the box, the flag 0x8000 on every widget that receives children and on the
// snapshot box, the style word of the two snapshot panels (0x2400 the box, 0x0400 the view), the
// style class, the name, the user value, the widget id (1 only for the blink deck's inset), the
// press mode of a clickable, the look by its name, the model (a parameter by its id: 14 tension,
// 15 tension offset, 43 combination number, 54 foot up, 56 securing, 65 needle, 67 plate, 84
// audio, 101 beep type, 102 shot mode, 214 offset, 215 width, 216 length, 260 needle stop, 292
// ZLT securing, 316 pressure, 337 bobbin; "own" a widget's own plain model; "by list" the items a
// list fills; else the model's class), the value-button settings (mode 1 with the fixed value,
// mode 2 reset), a bar's range where it is set in place of its model's limits, then the actions
// in the order they run: click, show, hide ("select n of #d": the deck of row d to its value n).
//
// The golden pictures were drawn on the first run and checked by eye against the tables: the grey
// utility panel on the right with the status keys (ZLT on, audio, lock, tension, pressure, clock
// at 10:30) over the stitch list of the machine's two stitch-regulator stitches (1, the
// free-motion straight stitch, selected and drawn in the stitch display; 2, the zigzag), the
// yellow stitch panel on the left with ZLT1 lit (shot mode off), the foot and the needle stop
// down (the stitch-regulator set's factory value), the stitch display
// without a number (the booted sewing controller publishes the combination's number empty, as its
// combination has none), the width "7.0" that its published scale and machine range give, over
// the 9 mm scale, the length "2.50" that its published length scale gives (0.5 of the feed's
// 5 mm measure SEW_SCALE_MEASURE_Y; in font 3, 28 pixels wide, whole in the 28 columns that the
// 30-pixel length picture leaves right of its offset of 2) with its bar at half height, and the
// position strip; the setting pages on yellow with
// their dialog bar at y 192; the needle page's twelve keys with the standard needle in its green
// frame and the three stitch plates; the tension page's scale, pictures, knob and value; the
// pressure page's scale and its hover card; the help page with "sewing.htm"; and the locked
// snapshot while the pedal sews: the combination's selected pattern, the zigzag touched in the
// list, drawn in the grey box while the lock key is greyed, the stitch being sewn (the zigzag's
// second point) marked by the green square in the stitch display and in the snapshot, the length
// field at the sewn zigzag's 1.00 (drawn anew when the lock came from the pedal in place of a
// message the test sent, and looked at; stable over runs, the clock being virtual). The wide list
// (selection type 2, a folder of folders) has no road: the machine's stitch-regulator stitches
// hold no folder.
#include "tests/RoadTestSupport.h"
#include "tests/ShownWidgetTools.h"
#include "tests/T52UserInterfaceTools.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/win/WinFolders.h"
#include "platform/win/tests/WinFixedHostTime.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_subapps/UICKR7/CUIWinZLT.h"
#include "ui_subapps/UICKR7/CUIWinZLTLooks.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace zltroadtest
{

using UICKR7::CUIWinZLT;
using UICKR7::CUIWinZLTLooks;
using UICKR7::CWindowDump;

const char* const kGoldenFolder = "tests/golden";

template <class T> std::string typeName(const T& object)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(object).name();
}

// The look lines of a widget's dump: its states and their items, without actions or children.
std::vector<std::string> lookLines(UIF::CUIFWidget* widget)
{
    std::istringstream in(CWindowDump::dump(widget));
    std::string line;
    std::vector<std::string> out;
    std::getline(in, line);
    while (std::getline(in, line))
    {
        const std::string text = line.substr(line.find_first_not_of(' '));
        if (text[0] == '#')
            break;
        if (text.rfind("click:", 0) == 0 || text.rfind("show:", 0) == 0 ||
            text.rfind("hide:", 0) == 0)
            continue;
        out.push_back(text);
    }
    return out;
}

// The window's look the widget wears: the look whose aspects the widget's hold, in order, with
// the most lines ("?" for none); looks that give the same aspects are named together. Models may
// add to a widget's aspects (a list on an empty listing takes its derived disabled face, the
// clock its am/pm text): " (+n)" counts the lines beyond the look.
std::string lookName(UIF::CUIFWidget* widget)
{
    static std::vector<std::pair<std::vector<std::string>, std::string>> looks;
    if (looks.empty())
        for (int look = 0; look < CUIWinZLTLooks::LookCount; ++look)
        {
            auto* bare = new UIF::CUIFPanel(0, 0, 10, 10);
            CUIWinZLTLooks::apply(static_cast<CUIWinZLTLooks::ELook>(look), bare);
            const std::vector<std::string> lines = lookLines(bare);
            delete bare;
            const std::string name =
                CUIWinZLTLooks::getName(static_cast<CUIWinZLTLooks::ELook>(look));
            auto same = std::find_if(looks.begin(), looks.end(),
                                     [&](const auto& known) { return known.first == lines; });
            if (same != looks.end())
                same->second += " = " + name;
            else
                looks.emplace_back(lines, name);
        }
    const std::vector<std::string> lines = lookLines(widget);
    const std::pair<std::vector<std::string>, std::string>* best = nullptr;
    for (const auto& look : looks)
    {
        size_t at = 0;
        for (const std::string& line : lines)
            if (at < look.first.size() && line == look.first[at])
                ++at;
        if (at == look.first.size() && (!best || look.first.size() > best->first.size()))
            best = &look;
    }
    if (!best)
        return "?";
    const size_t extra = lines.size() - best->first.size();
    return extra == 0 ? best->second : best->second + " (+" + std::to_string(extra) + ")";
}

// The short form of the window's tree that golden/stitch_regulator_window.txt describes.
class CTreeText
{
public:
    explicit CTreeText(UIF::CUIFWidget* root)
    {
        const std::vector<UIF::CUIFWidget*> all = CWindowDump::widgets(root);
        for (size_t i = 0; i < all.size(); ++i)
        {
            m_rows[all[i]] = static_cast<int>(i) + 1;
            m_models.emplace(all[i]->getModel(), static_cast<int>(i) + 1);
            if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(all[i]))
                m_models.emplace(deck->getValueModel(), static_cast<int>(i) + 1);
        }
        widget(root, 0);
    }
    std::string text() const { return m_out.str(); }

private:
    void widget(UIF::CUIFWidget* w, int depth)
    {
        const PegPoint at = w->getPosition();
        m_out << std::string(static_cast<size_t>(depth) * 2, ' ') << "#" << m_rows[w] << " "
              << kind(w) << " " << at.x << "," << at.y << "," << w->getWidth() << ","
              << w->getHeight();
        if (w->getStatusFlags() & UIF::CUIFWidget::kPaintsUnderlay)
            m_out << " flags 0x8000";
        if (const uint16_t style = CWindowDump::styleWord(w))
            m_out << " style " << CWindowDump::hex(style);
        if (w->getStyleClass())
            m_out << " class \"" << w->getStyleClass() << "\"";
        if (w->getOwnName())
            m_out << " name \"" << w->getOwnName() << "\"";
        if (w->getUserValue() != 0.0F)
            m_out << " user " << CWindowDump::number(w->getUserValue());
        m_out << " id " << w->getId();
        if (auto* clickable = dynamic_cast<UIF::CUIFClickable*>(w))
            m_out << " press " << clickable->getPressMode();
        const std::string look = lookName(w);
        m_out << " look " << look;
        // A list gives its items their models.
        if (dynamic_cast<UIF::CUIFList*>(w->getParent()))
            m_out << " model by list";
        else
            m_out << " model " << model(w);
        if (auto* button = dynamic_cast<UIF::CUIFValueButton*>(w))
        {
            if (button->getMode() == 1)
                m_out << " fixed " << CWindowDump::number(button->getFixedValue());
            else if (button->getMode() == 2)
                m_out << " reset";
            if (button->getStep() != 1.0F)
                m_out << " step " << CWindowDump::number(button->getStep());
        }
        if (auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(w))
        {
            // Only a range set in place of the model's limits.
            float low = 0, high = 0;
            bar->getRange(low, high);
            UIF::CUIFValueModel* limits = bar->getValueModel();
            if (limits && (low != limits->getMinimum() || high != limits->getMaximum()))
                m_out << " range " << CWindowDump::number(low) << ".." << CWindowDump::number(high);
        }
        m_out << "\n";
        const std::string indent(static_cast<size_t>(depth) * 2 + 2, ' ');
        if (look == "?")
            for (const std::string& line : lookLines(w))
                m_out << indent << "| " << line << "\n";
        actions(indent, "click", w->getClickActions());
        actions(indent, "show", w->getShowActions());
        actions(indent, "hide", w->getHideActions());
        for (UIF::CUIFWidget* child : CWindowDump::children(w))
            widget(child, depth + 1);
    }

    static const char* kind(UIF::CUIFWidget* w)
    {
        if (dynamic_cast<UIF::CUIFHTMLPanel*>(w))
            return "HTMLPanel";
        if (dynamic_cast<UIF::CUIFPanel*>(w))
            return "Panel";
        if (dynamic_cast<UIF::CUIFCardDeck*>(w))
            return "Deck";
        if (dynamic_cast<UIF::CUIFActionButton*>(w))
            return "ActionButton";
        if (dynamic_cast<UIF::CUIFValueButton*>(w))
            return "ValueButton";
        if (dynamic_cast<UIF::CUIFList*>(w))
            return "List";
        if (dynamic_cast<UIF::CUIFBarGraph*>(w))
            return "Bar";
        return "?";
    }

    static std::string model(UIF::CUIFWidget* w)
    {
        UIF::CUIFPresentationModel* m = w->getModel();
        if (!m)
            return "none";
        if (auto* adapter = dynamic_cast<UICI::CUIParamAdapter*>(m))
            return std::to_string(adapter->getId());
        if (typeid(*m) == typeid(UIF::CUIFDefaultPresentationModel) ||
            (dynamic_cast<UIF::CUIFCardDeck*>(w) &&
             typeid(*m) == typeid(UIF::CUIFDefaultValueModel)))
            return "own";
        return typeName(*m);
    }

    void actions(const std::string& indent, const char* event,
                 const UIF::CUIFWidget::ActionList& list)
    {
        for (UIF::IUIFActionCB* action : list)
        {
            m_out << indent << event << ": ";
            if (auto* select = dynamic_cast<UIF::CUIFActionSelectValue*>(action))
            {
                m_out << "select " << CWindowDump::number(select->getValue());
                auto owner = m_models.find(select->getModel());
                if (owner != m_models.end())
                    m_out << " of #" << owner->second;
            }
            else
                m_out << typeName(*action);
            m_out << "\n";
        }
    }

    std::ostringstream m_out;
    std::map<UIF::CUIFWidget*, int> m_rows;
    std::map<UIF::CUIFPresentationModel*, int> m_models;
};

class StitchRegulatorWindowRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    // The clock key shows 10:30 on every run: the host's time stands at 2026-03-14 10:30.
    WinFixedHostTime m_clock{2026, 3, 14, 10, 30};

    // The stitch-regulator foot mounted on the panel: the machine finds the foot, initialises it
    // and takes the stitch regulator with the foot sewing (sub-mode 6).
    void enterStitchRegulator()
    {
        clickPanel(kPanelZltFoot, 1000);
        ASSERT_TRUE(settle([] { return lastMode() == "6/6"; }, 8000)) << "mode " << lastMode();
        // The sewing controller sews again in its stitch-regulator mode and has published what
        // the window shows (its scale and length) before anything is compared.
        for (int tick = 0; tick < 300 && t52road::sewingControllerState() != "sewingWorking";
             ++tick)
            stepMs(10);
        ASSERT_EQ(t52road::sewingControllerState(), "sewingWorking");
        stepMs(500);
        ASSERT_NE(window(), nullptr);
        ASSERT_NE(window()->getRoot(), nullptr);
    }
    static bool sewingControllerHoldsAStitch()
    {
        bool holds = false;
        t52road::onSewingController([&holds](SWC::CSwcModeChanger&) {
            const USP::AElementPtr combination = SWC::getUspProcessor()->getCombination();
            holds = !combination.isNull() && combination->getChildCount() > 0;
        });
        return holds;
    }
    CUIWinZLT* window() { return mainApp->getZLT()->getWindow(); }
    const CUIWinZLT::SRows& rows() { return CUIWinZLT::rows(); }
    UIF::CUIFWidget* at(int row) { return window()->getWidget(row); }

    // The index of the deck's shown card, -1 for none.
    int shownCard(int deckRow)
    {
        int index = -1;
        onWin([&] {
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(at(deckRow));
            ASSERT_NE(deck, nullptr);
            index = t52process::shownCardIndex(deck);
        });
        return index;
    }
    // The same, on the window thread (in a condition that settle reads).
    int shownCardHere(int deckRow)
    {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(at(deckRow));
        return deck != nullptr ? t52process::shownCardIndex(deck) : -1;
    }
    // A touch on the centre of the widget, which must be on the screen.
    void touch(UIF::CUIFWidget* widget)
    {
        PegPoint centre{-1, -1};
        onWin([&] {
            bool shown = false;
            for (PegThing* up = widget; up != nullptr && !shown; up = up->getParent())
                shown = up == UICUtil::getWindowRoot();
            ASSERT_TRUE(shown) << "the widget is not on the screen";
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            const PegRect r = widget->mReal;
            centre = {static_cast<int16_t>((r.left + r.right) / 2 - screen.left),
                      static_cast<int16_t>((r.top + r.bottom) / 2 - screen.top)};
        });
        if (centre.x >= 0)
            touchScreen(centre.x, centre.y, 50);
    }
    void click(int row)
    {
        UIF::CUIFWidget* widget = nullptr;
        onWin([&] { widget = dynamic_cast<UIF::CUIFClickable*>(at(row)); });
        ASSERT_NE(widget, nullptr) << row;
        touch(widget);
    }
    float value(int id)
    {
        float v = 0;
        onWin([&] {
            v = UIF::TUIFRef<UICI::CUIParamAdapter>(window()->getParameter(id))->getValue();
        });
        return v;
    }
    // The value once it is the expected one, or after 1.5 s: the owners answer a request on
    // their own time (the sewing controller with its next notification, some 300 ms later).
    float valueOnceItIs(int id, float expected)
    {
        for (int t = 0; t < 1500 && std::fabs(value(id) - expected) > 1e-4F; t += 10)
            stepMs(10);
        return value(id);
    }
    // A change request, as a widget sends it, answered by the owner: only for what neither the
    // window nor the panel offers a control for.
    void request(int id, float v)
    {
        onWin(
            [&] { UIF::TUIFRef<UICI::CUIParamAdapter>(window()->getParameter(id))->setValue(v); });
        stepMs(50);
    }
    // Clicks on the panel's knob (1 or 2) while the page turns parameter id with it: each click
    // turns it by 5 of its 96 ticks a turn, up for a positive count, down for a negative one.
    // The knob adds to the value last published, so each click waits for its answer (none comes
    // at a limit).
    void turnKnob(int knob, int id, int clicks)
    {
        const int16_t x = clicks > 0 ? 801 + 15 : 764 + 16;
        const int16_t y = knob == 1 ? 190 : 268;
        for (int i = 0; i < std::abs(clicks); ++i)
        {
            const float before = published(id);
            clickPanel({x, y}, 50);
            for (int t = 0; t < 500 && published(id) == before; t += 10)
                stepMs(10);
        }
        stepMs(100);
    }
    static float published(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? p->getValue(PARI::TEMP, true)->getFloat()
                   : -1000.0F;
    }
    // The value its owner last published, once it is the expected one (the owner answers the
    // mode's change on its own thread, some time after the window shows the mode).
    float publishedOnceItIs(int id, float expected)
    {
        for (int t = 0; t < 1500 && std::fabs(published(id) - expected) > 1e-4F; t += 10)
            stepMs(10);
        return published(id);
    }
    // The width and the length on the pictures come from the stitch that Sewing's entry loaded.
    // A machine whose load was lost on its way shows neither, and its frame, compared or written
    // as the golden picture (T52_UPDATE_GOLDEN), would be taken without them: no frame then.
    void expectScreen(const std::string& name)
    {
        stepMs(100);
        ASSERT_TRUE(sewingControllerHoldsAStitch())
            << "the sewing controller holds no stitch: the boot's load was lost; " << name
            << " not taken";
        // The controller's picture of it reaches the window on its next notification.
        ASSERT_TRUE(settle([this] {
            return window()
                       ->getStitchSnapshotCombination()
                       ->getSelectedPatternModel()
                       ->getMaximum() >= 0.0F;
        })) << "the window shows no current stitch; "
            << name << " not taken";
        t52process::CBootedUserInterfaceTest::expectScreen(name, kGoldenFolder);
    }
};

// The main road: the foot mounted on the panel shows the window in the screen; the tension key
// opens the tension page, six clicks on knob 1 (30 of its 96 ticks a turn, 32 steps of 0.025 a
// turn) raise the tension by 0.25, ESC puts the first value back and shows the sewing page again.
TEST_F(StitchRegulatorWindowRoad, AModeChangeShowsTheWindowAndTheTensionPageTurnsAndRestores)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    int children = 0;
    onWin([&] {
        for (PegThing* c = UICUtil::getWindowRoot()->getFirstChild(); c; c = c->getNext())
            children += c == window()->getRoot() ? 1 : 0;
    });
    EXPECT_EQ(children, 1);
    expectScreen("stitch_regulator_sewing");

    const float first = value(PARI::SEW_THREAD_TENSION);
    click(rows().tensionButton);
    EXPECT_EQ(shownCard(rows().pageDeck), CUIWinZLT::ePageTension);
    turnKnob(1, PARI::SEW_THREAD_TENSION, 6);
    EXPECT_NEAR(valueOnceItIs(PARI::SEW_THREAD_TENSION, first + 0.25F), first + 0.25F, 1e-4);
    click(rows().tensionEsc);
    EXPECT_NEAR(valueOnceItIs(PARI::SEW_THREAD_TENSION, first), first, 1e-4);
    EXPECT_EQ(shownCard(rows().pageDeck), CUIWinZLT::ePageSewing);
}

// The GUI messages pushed while it is installed, passed on to the window thread's queue.
class CRecordingServer : public PegMessageQueue::Server
{
public:
    CRecordingServer() : m_next(UIF::getMessageQueue()->getServer())
    {
        UIF::getMessageQueue()->setServer(this);
    }
    ~CRecordingServer() override { UIF::getMessageQueue()->setServer(m_next); }
    void push(const PegMessage& msg) override
    {
        if (msg.type == PegMsg::Draw && msg.target == UIF::getPresentationManager())
            ++redraws;
        else if (msg.type == PegMsg::Destroy)
            ++destroys;
        m_next->push(msg);
    }
    bool pop(PegMessage& out) override { return m_next->pop(out); }
    void fold(const PegMessage& msg) override { m_next->fold(msg); }
    void purge(const PegThing* target) override { m_next->purge(target); }

    int redraws = 0;
    int destroys = 0;

private:
    PegMessageQueue::Server* m_next;
};

// The tree as built, before anything draws it (drawing adds aspects of the moment, such as the
// disabled face of an empty list), compared with the tables; a second build, a close before any
// build, and a build after a close.
TEST_F(StitchRegulatorWindowRoad, TheTreeIsTheOneOfTheTablesAndBuildsOnceUntilClosed)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    onWin([&] {
        CUIWinZLT fresh(mainApp->getZLT());
        auto* holder = new UIF::CUIFPanel(0, 0, 320, 234);
        {
            CRecordingServer queue;
            fresh.close();
            EXPECT_EQ(queue.redraws + queue.destroys, 0) << "close before any build";
            fresh.build(holder);
        }
        UIF::CUIFPanel* root = fresh.getRoot();
        ASSERT_NE(root, nullptr);
        windowtest::expectGoldenText(CTreeText(root).text(), "stitch_regulator_window",
                                     kGoldenFolder);
        EXPECT_EQ(windowtest::unshippedPictures(root), std::vector<std::string>{});
        int plain = 0;
        for (UIF::CUIFWidget* w : CWindowDump::widgets(root))
            plain += lookName(w).rfind("Plain", 0) == 0 ? 1 : 0;
        EXPECT_EQ(plain, 57);
        fresh.close();
        delete holder;
    });

    onWin([&] {
        UIF::CUIFPanel* root = window()->getRoot();
        CRecordingServer queue;
        window()->build(UICUtil::getWindowRoot());
        EXPECT_EQ(window()->getRoot(), root);
        EXPECT_EQ(queue.redraws, 1);
        int shown = 0;
        for (PegThing* c = UICUtil::getWindowRoot()->getFirstChild(); c; c = c->getNext())
            shown += c == root ? 1 : 0;
        EXPECT_EQ(shown, 1);
    });

    // Close and build again: a fresh tree of the same shape.
    onWin([&] {
        UIF::CUIFPanel* first = window()->getRoot();
        CRecordingServer queue;
        window()->close();
        EXPECT_EQ(window()->getRoot(), nullptr);
        EXPECT_EQ(first->getParent(), nullptr);
        EXPECT_EQ(queue.redraws, 1);
        EXPECT_EQ(queue.destroys, 1);
    });
    stepMs(50);
    onWin([&] {
        window()->build(UICUtil::getWindowRoot());
        ASSERT_NE(window()->getRoot(), nullptr);
        EXPECT_EQ(window()->getRoot()->getParent(), UICUtil::getWindowRoot());
        EXPECT_EQ(CWindowDump::widgets(window()->getRoot()).size(), 192U);
    });
}

// ESC on each setting page puts back what the page saved when it showed, then the sewing page
// shows; OK keeps the new values. The values change by 0.25 on the panel's knobs: six clicks of
// knob 1 on the tension (steps of 0.025, 32 a turn), three of knob 2 on the pressure (steps of
// 0.05, 32 a turn).
TEST_F(StitchRegulatorWindowRoad, EscapeRestoresWhatThePageSavedAndOKKeepsTheNewValues)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    struct SPage
    {
        int key;
        int page;
        int ok;
        int esc;
        int id;
        int knob;
        int clicks; // a change of 0.25
    };
    const SPage pages[] = {
        {rows().tensionButton, CUIWinZLT::ePageTension, rows().tensionOk, rows().tensionEsc,
         PARI::SEW_THREAD_TENSION, 1, 6},
        {rows().pressureButton, CUIWinZLT::ePagePressure, rows().pressureOk, rows().pressureEsc,
         PARI::SEW_PRESSER_FOOT_PRESSURE, 2, 3},
    };
    for (const SPage& page : pages)
    {
        const float first = value(page.id);
        click(page.key);
        ASSERT_EQ(shownCard(rows().pageDeck), page.page);
        const int clicks = first > 0.5F ? -page.clicks : page.clicks;
        const float other = first > 0.5F ? first - 0.25F : first + 0.25F;
        turnKnob(page.knob, page.id, clicks);
        EXPECT_NEAR(valueOnceItIs(page.id, other), other, 1e-4) << page.id;
        click(page.esc);
        EXPECT_NEAR(valueOnceItIs(page.id, first), first, 1e-4) << page.id;
        EXPECT_EQ(shownCard(rows().pageDeck), CUIWinZLT::ePageSewing);

        click(page.key);
        turnKnob(page.knob, page.id, clicks);
        click(page.ok);
        EXPECT_NEAR(valueOnceItIs(page.id, other), other, 1e-4) << page.id;
        EXPECT_EQ(shownCard(rows().pageDeck), CUIWinZLT::ePageSewing);
        click(page.key);
        turnKnob(page.knob, page.id, -clicks);
        click(page.ok);
        EXPECT_NEAR(valueOnceItIs(page.id, first), first, 1e-4) << page.id;
    }

    // The needle page saves the needle and the plate together.
    const float needle = value(PARI::TAV_NEEDLE_WIDTH);
    const float plate = value(PARI::TAV_STITCH_PLATE_WIDTH);
    click(rows().securityButton);
    ASSERT_EQ(shownCard(rows().pageDeck), CUIWinZLT::ePageNeedle);
    // The key of the second "3.0" (3.51) shows state 2 while the needle is its value, the first
    // (3.42) does not.
    const int second30 = rows().firstNeedle + 6;
    click(second30);
    EXPECT_FLOAT_EQ(valueOnceItIs(PARI::TAV_NEEDLE_WIDTH, 3.51F), 3.51F);
    onWin([&] {
        EXPECT_EQ(at(second30)->getVisualState(), UIF::eVisualHighlighted);
        EXPECT_NE(at(rows().firstNeedle + 4)->getVisualState(), UIF::eVisualHighlighted);
    });
    // The other plate's key.
    const float otherPlate = plate == 9.0F ? 5.5F : 9.0F;
    UIF::CUIFWidget* plateKey = nullptr;
    onWin([&] {
        for (UIF::CUIFWidget* w : CWindowDump::widgets(window()->getRoot()))
        {
            auto* key = dynamic_cast<UIF::CUIFValueButton*>(w);
            auto* adapter = key ? dynamic_cast<UICI::CUIParamAdapter*>(key->getModel()) : nullptr;
            if (adapter && adapter->getId() == PARI::TAV_STITCH_PLATE_WIDTH &&
                key->getFixedValue() == otherPlate)
                plateKey = key;
        }
    });
    ASSERT_NE(plateKey, nullptr);
    touch(plateKey);
    EXPECT_FLOAT_EQ(valueOnceItIs(PARI::TAV_STITCH_PLATE_WIDTH, otherPlate), otherPlate);
    click(rows().needleEsc);
    EXPECT_FLOAT_EQ(valueOnceItIs(PARI::TAV_NEEDLE_WIDTH, needle), needle);
    EXPECT_FLOAT_EQ(valueOnceItIs(PARI::TAV_STITCH_PLATE_WIDTH, plate), plate);
    EXPECT_EQ(shownCard(rows().pageDeck), CUIWinZLT::ePageSewing);
}

// The tension pictures follow the percentage of the tension's way from its default to a limit,
// turned on the tension page with knob 1 to each limit (12 clicks from the middle reach one: 30
// are sure to) and put back with the page's reset key; a pressure below 0 shows the hover card.
TEST_F(StitchRegulatorWindowRoad, TensionPicturesAndTheHoverCardFollowTheirParameters)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    float minimum = 0, maximum = 0, standard = 0;
    onWin([&] {
        UIF::TUIFRef<UICI::CUIParamAdapter> tension(
            window()->getParameter(PARI::SEW_THREAD_TENSION));
        minimum = tension->getMinimum();
        maximum = tension->getMaximum();
        standard = tension->getDefaultValue();
    });
    ASSERT_LT(minimum, standard);
    ASSERT_LT(standard, maximum);
    // Card 0 is "Tension card 8", card 7 "Tension card 1", card 3 "Tension card 5".
    click(rows().tensionButton);
    ASSERT_EQ(shownCard(rows().pageDeck), CUIWinZLT::ePageTension);
    turnKnob(1, PARI::SEW_THREAD_TENSION, -30);
    EXPECT_FLOAT_EQ(valueOnceItIs(PARI::SEW_THREAD_TENSION, minimum), minimum);
    EXPECT_EQ(shownCard(rows().tensionPictures), 0);
    turnKnob(1, PARI::SEW_THREAD_TENSION, 60);
    EXPECT_FLOAT_EQ(valueOnceItIs(PARI::SEW_THREAD_TENSION, maximum), maximum);
    EXPECT_EQ(shownCard(rows().tensionPictures), 7);
    click(rows().tensionReset);
    EXPECT_FLOAT_EQ(valueOnceItIs(PARI::SEW_THREAD_TENSION, standard), standard);
    EXPECT_EQ(shownCard(rows().tensionPictures), 3);
    click(rows().tensionOk);

    float pressureMinimum = 0;
    onWin([&] {
        pressureMinimum = UIF::TUIFRef<UICI::CUIParamAdapter>(
                              window()->getParameter(PARI::SEW_PRESSER_FOOT_PRESSURE))
                              ->getMinimum();
    });
    EXPECT_EQ(shownCard(rows().pressureDeck), 0);
    // A pressure that may go below 0: knob 2 down on the pressure page (steps of 0.05) until it
    // does, then ESC puts it back.
    if (pressureMinimum < 0.0F)
    {
        click(rows().pressureButton);
        for (int i = 0; i < 40 && value(PARI::SEW_PRESSER_FOOT_PRESSURE) >= 0.0F; ++i)
            turnKnob(2, PARI::SEW_PRESSER_FOOT_PRESSURE, -1);
        EXPECT_EQ(shownCard(rows().pressureDeck), 1);
        expectScreen("stitch_regulator_pressure_hover");
        click(rows().pressureEsc);
        EXPECT_EQ(shownCard(rows().pressureDeck), 0);
    }
}

// The sub-mode switch, the stitch regulator's securing key, the free-hand securing key and the
// keys a locked selection disables.
TEST_F(StitchRegulatorWindowRoad, TheSubModeKeysSwitchAndTheSecuringKeyFollowsTheSubMode)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    // Sub-mode 6: the ZLT on key; the securing key only while shot mode is on.
    EXPECT_EQ(shownCard(rows().subModeDeck), 0);
    EXPECT_EQ(valueOnceItIs(PARI::ZLT_SHOTMODE_IS_ENABLED, 0.0F), 0.0F) << "shot mode starts off";
    const int shotDeck = rows().shotDeck;
    EXPECT_EQ(shownCard(shotDeck), 0);
    click(rows().zlt1Button);
    EXPECT_EQ(valueOnceItIs(PARI::ZLT_SHOTMODE_IS_ENABLED, 1.0F), 1.0F);
    EXPECT_EQ(shownCard(shotDeck), 1);
    const float zltSecuring = value(PARI::ZLT_INSERT_SECURING_STITCHES);
    click(rows().securingZLT);
    EXPECT_EQ(valueOnceItIs(PARI::ZLT_INSERT_SECURING_STITCHES, 1.0F - zltSecuring),
              1.0F - zltSecuring);

    click(rows().zltOnButton);
    EXPECT_TRUE(settle([] { return lastMode() == "6/5"; })) << "free-hand; mode " << lastMode();
    EXPECT_EQ(shownCard(rows().subModeDeck), 1);
    // Sub-mode 5 (free-hand): the securing key switches the stitch's own securing request, which
    // the sewing controller publishes (off, as the stitch carries it) and answers, on and off.
    EXPECT_EQ(publishedOnceItIs(PARI::SEW_INSERT_SECURING_STITCHES, 0.0F), 0.0F)
        << "published by its owner";
    EXPECT_EQ(valueOnceItIs(PARI::SEW_INSERT_SECURING_STITCHES, 0.0F), 0.0F);
    for (const float on : {1.0F, 0.0F})
    {
        click(rows().securingFreeHand);
        EXPECT_EQ(valueOnceItIs(PARI::SEW_INSERT_SECURING_STITCHES, on), on);
        EXPECT_EQ(publishedOnceItIs(PARI::SEW_INSERT_SECURING_STITCHES, on), on);
    }
    click(rows().zltOffButton);
    stepMs(500);
    EXPECT_EQ(lastMode(), "6/6");

    // A locked selection (the upper shaft security the pedal sets, while it sews) disables five
    // keys; they come back once the machine stands. Shot mode is switched off first: with it on,
    // the selection stayed locked after the pedal's release.
    click(rows().zlt1Button);
    EXPECT_EQ(valueOnceItIs(PARI::ZLT_SHOTMODE_IS_ENABLED, 0.0F), 0.0F);
    const std::vector<int> locked = {rows().saveButton, rows().resetButton, rows().securityButton,
                                     rows().zltOnButton, rows().zltOffButton};
    clickPanel(kPanelPedal, 100);
    ASSERT_TRUE(settle([&] { return window()->getControl()->getPatternSelectionType() == 5; }))
        << "the pedal locks the selection";
    onWin([&] {
        for (int row : locked)
            EXPECT_FALSE(at(row)->isEnabled()) << row;
    });
    clickPanel(kPanelPedal, 100);
    ASSERT_TRUE(settle(
        [&] {
            return window()->getControl()->getPatternSelectionType() != 5 &&
                   UMSI::CMsgUMSDriveState::getLastState() == 0;
        },
        5000))
        << "the selection unlocks once the machine stands";
    onWin([&] {
        for (int row : locked)
            EXPECT_TRUE(at(row)->isEnabled()) << row;
    });
}

// The width scale deck shows the card of the width class, 5.5 or 9.0, that the mounted foot's
// width range gives (the machine's range, 9 mm, limits it); 11.0 has no card. The stitch-regulator
// foot's range is 9 mm (-4.5 to 4.5 in its set, TAV_PFT_ZLT1.xml).
TEST_F(StitchRegulatorWindowRoad, TheWidthClassChoosesItsScale)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    EXPECT_EQ(shownCard(rows().widthScaleDeck), 1) << "the 9.0 card";
    onWin([&] {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(at(rows().widthScaleDeck));
        ASSERT_NE(deck, nullptr);
        const auto& cards = deck->getCards();
        ASSERT_EQ(cards.size(), 2U);
        EXPECT_EQ(cards[0]->getWidget()->getUserValue(), 5.5F);
        EXPECT_EQ(cards[1]->getWidget()->getUserValue(), 9.0F);
    });
}

// A machine whose stitch-regulator foot is a 5.5 mm one: its set's width range, -2.75 to 2.75, put
// into the data folder before the machine first starts.
class StitchRegulatorNarrowFootRoad : public StitchRegulatorWindowRoad
{
protected:
    void SetUp() override
    {
        const std::filesystem::path file = m_machine.data() / "V" / "TAV_PFT_ZLT1.xml";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string set = text.str();
        const std::string range = "-4.5 4.5 ";
        const size_t at = set.find(range);
        ASSERT_NE(at, std::string::npos) << "no width range in " << file;
        set.replace(at, range.size(), "-2.75 2.75 ");
        std::ofstream(file, std::ios::trunc) << set;
        StitchRegulatorWindowRoad::SetUp();
    }
};

TEST_F(StitchRegulatorNarrowFootRoad, TheWidthClassOfANarrowFootIs5_5)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    EXPECT_EQ(shownCard(rows().widthScaleDeck), 0) << "the 5.5 card";
}

// The foot up: the foot deck's blink deck changes its picture every 16 ticks of the UI timer
// (50 ms each). Neither the panel nor the window lifts the foot; the request goes to the machine
// controller's set that owns the lift, as its sensor would set it.
TEST_F(StitchRegulatorWindowRoad, TheFootUpBlinks)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    request(PARI::TAV_PRESSER_FOOT_IS_UP, 1.0F);
    ASSERT_EQ(valueOnceItIs(PARI::TAV_PRESSER_FOOT_IS_UP, 1.0F), 1.0F);
    ASSERT_EQ(shownCard(rows().footDeck), 1);
    expectScreen("stitch_regulator_foot_up");
    // Each deck's card changes once per period.
    auto changesOver = [this](int deckRow, int ms) {
        const int first = shownCard(deckRow);
        int changes = 0, last = first;
        for (int t = 0; t < ms; t += 50)
        {
            stepMs(50);
            const int now = shownCard(deckRow);
            changes += now != last ? 1 : 0;
            last = now;
        }
        return changes;
    };
    EXPECT_EQ(changesOver(rows().blinkDeck, 16 * 50 * 4), 4);
    request(PARI::TAV_PRESSER_FOOT_IS_UP, 0.0F);
    EXPECT_EQ(valueOnceItIs(PARI::TAV_PRESSER_FOOT_IS_UP, 0.0F), 0.0F);
    EXPECT_EQ(shownCard(rows().footDeck), 0);
}

// The selection cards with the machine's two stitch-regulator stitches: the stitch list as the
// category lists them; the zigzag touched in it is the combination's selected pattern, whose
// locked snapshot shows while the pedal sews (the upper shaft security the pedal sets locks the
// selection once the drive start has waited its 600 ms) and goes once the machine stands.
TEST_F(StitchRegulatorWindowRoad, TheSelectionCardsShowTheShippedStitches)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    UIF::CUIFList* list = nullptr;
    onWin([&] {
        for (UIF::CUIFWidget* widget : CWindowDump::widgets(at(rows().selectionDeck)))
            if (list == nullptr)
                list = dynamic_cast<UIF::CUIFList*>(widget);
    });
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(settle([&] {
        UICUtil::CUIStorageDeviceCatalog* catalog = window()->getControl()->getCatalogStitches();
        return !catalog->getNodeAt(1).isNull() && catalog->getNodeAt(2).isNull();
    })) << "the stitch-regulator catalog lists its two stitches";
    EXPECT_EQ(shownCard(rows().selectionDeck), 0);

    // The list's second item, the zigzag.
    UIF::CUIFWidget* zigzag = nullptr;
    onWin([&] {
        const auto items = CWindowDump::widgets(list);
        ASSERT_GT(items.size(), 2U);
        zigzag = items[2];
    });
    ASSERT_NE(zigzag, nullptr);
    touch(zigzag);
    ASSERT_TRUE(settle([&] {
        const auto& entry = window()->getControl()->getCurrentEntry();
        return !entry.isNull() && entry->getName() == "2.xml";
    })) << "the touched zigzag is selected";
    clickPanel(kPanelPedal, 100);
    ASSERT_TRUE(settle([&] { return shownCardHere(rows().selectionDeck) == 2; }))
        << "the selection locks while the pedal sews";
    expectScreen("stitch_regulator_locked_snapshot");
    clickPanel(kPanelPedal, 100);
    EXPECT_TRUE(settle([&] { return shownCardHere(rows().selectionDeck) == 0; }, 5000))
        << "the selection unlocks once the machine stands";
}

// The pictures of the pages.
TEST_F(StitchRegulatorWindowRoad, ThePagesLookAsTheirTablesSay)
{
    ASSERT_NO_FATAL_FAILURE(enterStitchRegulator());
    click(rows().stitchDisplay);
    expectScreen("stitch_regulator_settings");
    click(rows().settingsEsc);
    click(rows().securityButton);
    expectScreen("stitch_regulator_needle");
    click(rows().needleOk);
    click(rows().tensionButton);
    expectScreen("stitch_regulator_tension");
    click(rows().tensionOk);
    click(rows().pressureButton);
    expectScreen("stitch_regulator_pressure");
    click(rows().pressureOk);
    // The help key below the screen (509) opens the help page.
    pressPanelKey(509, 0, 100);
    ASSERT_TRUE(settle([&] { return shownCardHere(rows().helpDeck) == 1; }))
        << "the help key shows no help page";
    onWin([&] {
        auto* help = dynamic_cast<UIF::CUIFHTMLPanel*>(at(rows().helpText));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getPageName(), "sewing.htm");
    });
    expectScreen("stitch_regulator_help");
    click(rows().helpEsc);
    EXPECT_EQ(shownCard(rows().helpDeck), 0);
}

} // namespace zltroadtest
