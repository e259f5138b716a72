// Every text of every window the booted machine builds fits its widget, and no picture covers a
// text. The screens are walked as the machine shows them (Sewing after the boot, Setup, Service
// and Embroidery after a mode change each); the popups, dialogs, the welcome and the stitch
// regulator's window as their windows build them, from the machine's own window objects; every
// card of every deck.
//
// A text is laid out as the widget draws it (UIF::layoutText: one line when it fits across, else
// wrapped, with a smaller font while that helps) in what the widget's pictures leave of its client
// area, state by state (a bar graph draws its normal face only), with the texts its models give
// at the time of the walk; a list's row with every item of its list. It fits when the laid-out
// rectangle lies inside the widget. A picture covers a text when the picture's placed rectangle
// meets the text's normal-state rectangle and the picture's widget is drawn over the text's: built
// after it, and shown with it (not on another card of a deck), neither hidden by a model; a text
// inside a key drawn over the key's own picture (a key's value over its picture) is a fault as
// two texts that overlap are.
//
// Where a window's own description places a text that cannot fit, the widget is listed below
// with the reason, and the check expects it still to be out: an exception that fits again must
// leave the list.
#include "tests/T52UserInterfaceTools.h"

#include "ui_app/UICKR7/CUIActionContextHelp.h"
#include "ui_app/UICKR7/CUISubAppEmbroidery.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_app/UICKR7/CUIWinBobbinWinderSpeed.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_app/UICKR7/CUIWinExceptions.h"
#include "ui_app/UICKR7/CUIWinMaintenance.h"
#include "ui_app/UICKR7/CUIWinMsgBox.h"
#include "ui_app/UICKR7/CUIWinSystemMode.h"
#include "ui_app/UICKR7/CUIWinViolatedConditions.h"
#include "ui_app/UICKR7/CUIWinWelcome.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_embroidery/UICKR7/CUIWinEmbroidery.h"
#include "ui_embroidery/UICKR7/CUIWinEmbroiderySelectHoop.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_framework/UIF/IUIFNumericValueProvider.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_sewing_screen/UICKR7/CUICSewWinFabrisor.h"
#include "ui_subapps/UICKR7/CUIWinZLT.h"

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace textfitroad
{

using UIF::CUIFWidget;

// A text or a picture of a widget, placed in the root's coordinates.
struct SItem
{
    CUIFWidget* widget;
    PegRect rect;
};

// A widget's origin in the root's coordinates (every card of a deck at its own place).
struct SPlace
{
    int x;
    int y;
};

class CWalk
{
public:
    explicit CWalk(std::string window) : m_window(std::move(window)) {}

    void walk(CUIFWidget* root)
    {
        m_rows = UICKR7::CWindowDump::widgets(root);
        place(root, {0, 0});
        for (CUIFWidget* widget : m_rows)
            measure(widget);
        for (const SItem& picture : m_pictures)
            for (const SItem& text : m_texts)
            {
                if (covers(picture, text))
                    m_faults.push_back(name(text.widget) + " text " + rect(text.rect) +
                                       " covered by the picture of " + name(picture.widget) + " " +
                                       rect(picture.rect));
                // A key's text drawn over the key's own picture is seen as two texts that
                // overlap: neither reads. (Texts over a page's or a panel's picture, a
                // wallpaper, a scale, are laid out over it on purpose.)
                else if (dynamic_cast<UIF::CUIFClickable*>(picture.widget) != nullptr &&
                         isWithin(text.widget, picture.widget) && covers(text, picture))
                    m_faults.push_back(name(text.widget) + " text " + rect(text.rect) +
                                       " drawn over the picture of " + name(picture.widget) + " " +
                                       rect(picture.rect));
            }
    }
    const std::vector<std::string>& faults() const { return m_faults; }

private:
    void place(CUIFWidget* widget, SPlace at)
    {
        m_places[widget] = at;
        for (CUIFWidget* child : UICKR7::CWindowDump::children(widget))
        {
            const PegPoint p = child->getPosition();
            place(child, SPlace{at.x + p.x, at.y + p.y});
        }
    }

    std::string name(CUIFWidget* widget) const
    {
        return m_window + " #" + std::to_string(row(widget) + 1);
    }

    // The area left of area by a bitmap slot's picture; its placed rectangle in picture.
    static void placeBitmap(UIF::CUIFBitmapDescriptor* descriptor, UIF::IUIFBitmapProvider* given,
                            PegRect& area, std::optional<PegRect>& picture)
    {
        if (descriptor == nullptr)
            return;
        UIF::IUIFBitmapProvider* use =
            descriptor->getProvider() ? descriptor->getProvider() : given;
        PegBitmap* bitmap = use ? use->getBitmap() : nullptr;
        if (bitmap == nullptr)
            return;
        const PegRect in = area;
        const PegRect placed =
            descriptor->getPlacement().computeRect(in, bitmap->width, bitmap->height, &area);
        if (!picture)
            picture = placed;
    }

    // Lays out one text descriptor as the widget draws it; false when it shows nothing.
    static bool layText(UIF::CUIFTextDescriptor* descriptor, UIF::IUIFTextProvider* provider,
                        UIF::IUIFNumericValueProvider* numeric, PegRect& area, std::string& text,
                        UIF::STextLayout& laid)
    {
        if (!descriptor || !descriptor->getColor().isEnabled() || !descriptor->getFont())
            return false;
        if (!provider)
            provider = descriptor->getTextProvider();
        if (provider)
            text = provider->getText() ? provider->getText() : "";
        else if (numeric)
        {
            const float read = numeric->getValue();
            text = std::to_string(static_cast<int>(std::isnan(read) ? 0.0f : std::trunc(read)));
        }
        else
            return false;
        if (text.empty())
            return false;
        laid = UIF::layoutText(text, *descriptor->getFont(), descriptor->getPlacement(), area);
        area = laid.remaining;
        return true;
    }

    // The models a widget shows: a list's row shows each item of its list in turn, every other
    // widget its own model.
    static std::deque<UIF::TUIFRef<UIF::CUIFPresentationModel>> modelsOf(CUIFWidget* widget)
    {
        auto* list = dynamic_cast<UIF::CUIFList*>(widget->getParent());
        const auto& clicks = widget->getClickActions();
        const bool row = std::any_of(clicks.begin(), clicks.end(), [](UIF::IUIFActionCB* a) {
            return dynamic_cast<UIF::CUIFList::CListItem*>(a) != nullptr;
        });
        UIF::CUIFValueModel* items = list && row ? list->getValueModel() : nullptr;
        std::deque<UIF::TUIFRef<UIF::CUIFPresentationModel>> models;
        if (items == nullptr)
        {
            models.emplace_back(widget->getModel());
            return models;
        }
        for (int v = static_cast<int>(items->getMinimum());
             v <= static_cast<int>(items->getMaximum()); ++v)
        {
            if (UIF::CUIFPresentationModel* item = items->getItem(static_cast<float>(v)))
                models.emplace_back(item);
        }
        return models;
    }

    void measure(CUIFWidget* widget)
    {
        if (dynamic_cast<UIF::CUIFHTMLPanel*>(widget) != nullptr)
            return; // its pages lay themselves out and scroll
        bool first = true;
        for (const auto& model : modelsOf(widget))
        {
            measure(widget, model.get(), first);
            first = false;
        }
    }

    // The widget's texts and pictures as it draws them with the model, state by state; the
    // pictures and texts that may cover each other from its normal face with its first model.
    void measure(CUIFWidget* widget, UIF::CUIFPresentationModel* model, bool first)
    {
        // The stored geometry: a widget its model hides now has an empty rectangle.
        const PegRect client(0, 0, widget->getWidth() - 1, widget->getHeight() - 1);
        const SPlace at = m_places.at(widget);
        for (int state : {UIF::eVisualNormal, UIF::eVisualDisabled, UIF::eVisualHighlighted,
                          UIF::eVisualSelected})
        {
            // A bar graph draws its texts in its normal face only (its other faces colour the
            // bar).
            if (state != UIF::eVisualNormal && dynamic_cast<UIF::CUIFBarGraph*>(widget) != nullptr)
                continue;
            UIF::CUIFVisualAspect* aspect = widget->findVisualAspect(state);
            if (aspect == nullptr)
                continue;
            const bool placed = first && state == UIF::eVisualNormal;
            PegRect area = client;
            std::optional<PegRect> picture;
            placeBitmap(aspect->findFixedBitmap(), nullptr, area, picture);
            UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(model ? model->getBitmapProvider()
                                                                 : nullptr);
            if (provider)
                placeBitmap(aspect->getModelBitmap(), provider.get(), area, picture);
            else if (UIF::CUIFBitmapDescriptor* own = aspect->findModelBitmap();
                     own && own->getProvider())
                placeBitmap(own, nullptr, area, picture);
            bool shown = false;
            std::string text;
            UIF::STextLayout laid;
            std::optional<std::pair<PegRect, std::string>> fixed;
            if (first && layText(aspect->findFixedText(), nullptr, nullptr, area, text, laid))
            {
                check(widget, state, "fixed",
                      UICKR7::CWindowDump::placement(aspect->findFixedText()->getPlacement()), text,
                      laid, client, at, placed);
                shown = true;
                fixed.emplace(laid.rect, text);
            }
            if (model && aspect->findModelText())
            {
                UIF::TUIFRef<UIF::IUIFTextProvider> texts(model->getTextProvider());
                UIF::TUIFRef<UIF::IUIFNumericValueProvider> numeric(
                    texts ? nullptr : model->getNumericValueProvider());
                if (layText(aspect->findModelText(), texts.get(), numeric.get(), area, text, laid))
                {
                    check(widget, state, "model",
                          UICKR7::CWindowDump::placement(aspect->findModelText()->getPlacement()),
                          text, laid, client, at, placed);
                    shown = true;
                    // The model text is laid in what the fixed one leaves: side by side they
                    // read as one word unless a column lies between them.
                    if (fixed && runTogether(fixed->first, laid.rect))
                        m_faults.push_back(name(widget) + " state " + std::to_string(state) +
                                           " texts \"" + fixed->second + "\" " +
                                           rect(fixed->first) + " and \"" + text + "\" " +
                                           rect(laid.rect) + " run together");
                }
            }
            if (placed && picture && !shown)
                m_pictures.push_back({widget, shifted(*picture, at)});
        }
    }

    // Two texts share a pixel, or sit side by side on a common row with no column between.
    static bool runTogether(const PegRect& a, const PegRect& b)
    {
        if (a.overlaps(b))
            return true;
        const bool commonRow = a.top <= b.bottom && b.top <= a.bottom;
        return commonRow && (a.right + 1 == b.left || b.right + 1 == a.left);
    }

    static std::string rect(const PegRect& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " to " +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    }

    static PegRect shifted(PegRect rect, const SPlace& at)
    {
        rect.shift(at.x, at.y);
        return rect;
    }

    void check(CUIFWidget* widget, int state, const char* slot, const std::string& placement,
               const std::string& text, const UIF::STextLayout& laid, const PegRect& client,
               const SPlace& at, bool placed)
    {
        const PegRect& r = laid.rect;
        if (r.left < client.left || r.right > client.right || r.top < client.top ||
            r.bottom > client.bottom)
            m_faults.push_back(name(widget) + " state " + std::to_string(state) + " " + slot +
                               " \"" + text + "\" " + placement + " is " + rect(r) + " in " +
                               std::to_string(client.width()) + "x" +
                               std::to_string(client.height()));
        if (placed)
            m_texts.push_back({widget, shifted(r, at)});
    }

    // The item over is drawn over the item under: built after it (a parent draws before its
    // children, a sibling before the ones built after it), and the two show at once (they are
    // not on two cards of one deck), neither hidden by a model.
    bool covers(const SItem& over, const SItem& under) const
    {
        if (row(over.widget) <= row(under.widget) || hidden(over.widget) || hidden(under.widget) ||
            !over.rect.overlaps(under.rect))
            return false;
        std::vector<PegThing*> textLine;
        for (PegThing* up = under.widget; up != nullptr; up = up->getParent())
            textLine.push_back(up);
        PegThing* below = over.widget;
        for (PegThing* up = over.widget->getParent(); up != nullptr; up = up->getParent())
        {
            const auto common = std::find(textLine.begin(), textLine.end(), up);
            if (common != textLine.end())
                return common == textLine.begin() ||
                       dynamic_cast<UIF::CUIFCardDeck*>(up) == nullptr || *(common - 1) == below;
            below = up;
        }
        return false;
    }
    // The widget is the other or lies in it.
    static bool isWithin(PegThing* widget, PegThing* outer)
    {
        for (PegThing* up = widget; up != nullptr; up = up->getParent())
            if (up == outer)
                return true;
        return false;
    }
    // A model of the widget or of one it lies in says invisible (a debug key, a page of its
    // own), so it is not drawn now.
    static bool hidden(CUIFWidget* widget)
    {
        for (PegThing* up = widget; up != nullptr; up = up->getParent())
            if (auto* w = dynamic_cast<CUIFWidget*>(up);
                w && w->getModel() && !w->getModel()->isVisible())
                return true;
        return false;
    }
    long row(CUIFWidget* widget) const
    {
        return std::find(m_rows.begin(), m_rows.end(), widget) - m_rows.begin();
    }

    std::string m_window;
    std::vector<CUIFWidget*> m_rows;
    std::map<CUIFWidget*, SPlace> m_places;
    std::vector<SItem> m_pictures;
    std::vector<SItem> m_texts;
    std::vector<std::string> m_faults;
};

class TextFitRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("TextFitPeer", 0); }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    // The faults of a tree on the window thread, each prefixed by the window's name.
    void walk(const std::string& window, const std::function<CUIFWidget*()>& root)
    {
        onWin([&] {
            CUIFWidget* tree = root();
            ASSERT_NE(tree, nullptr) << window;
            CWalk walk(window);
            walk.walk(tree);
            m_faults.insert(m_faults.end(), walk.faults().begin(), walk.faults().end());
        });
    }
    // A tree the window builds for the walk and that goes with it.
    void walkBuilt(const std::string& window, const std::function<CUIFWidget*()>& build)
    {
        std::unique_ptr<CUIFWidget> tree;
        walk(window, [&] {
            tree.reset(build());
            return tree.get();
        });
        onWin([&] { tree.reset(); });
    }
    void enter(const std::string& runMode, const std::string& subMode)
    {
        runScriptOn(*m_peer, modeChangeScript(runMode, subMode), 500);
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::vector<std::string> m_faults;
};

// Texts the windows' own descriptions place where they cannot fit, by widget ("window #row"),
// with why they stay.
const std::map<std::string, std::string>& exceptions()
{
    static const std::string bar =
        "a bar 14 pixels high as the window's description gives it; the font's line is 15 "
        "(its last row below the digits' baseline)";
    static const std::string hoopSize =
        "a hoop's size on its framed panel 12 pixels high as the description gives it (widened "
        "across already); the 15-pixel line's rows above the digits and below the baseline fall "
        "outside";
    static const std::string deckValue =
        "the description gives the deck a look with a model text: the deck's own value is drawn "
        "under its cards, and a card's picture covers it";
    static const std::map<std::string, std::string> known = {
        {"context help #2", deckValue},
        {"sewing #197",
         "the pattern end's pressed slash: a panel 13 pixels high for a 15-pixel line"},
        {"sewing #234",
         "the pattern end's pressed slash: a panel 13 pixels high for a 15-pixel line"},
        {"sewing #423", "the presser foot's name on a 22-pixel tile: the shipped foot table names "
                        "the family \"FAMILY\", wider than the tile"},
        {"sewing #433", "the presser foot's name on a 22-pixel tile: the shipped foot table names "
                        "the family \"FAMILY\", wider than the tile"},
        {"sewing #658", "the knob page's value in bold on a panel 11 pixels high"},
        {"bobbin winder speed #14", bar},
        {"bobbin winder speed #23", bar},
        {"hoop selection #5", hoopSize},
        {"hoop selection #7", hoopSize},
        {"hoop selection #9", hoopSize},
        {"hoop selection #11", hoopSize},
        {"hoop selection #13", hoopSize},
        {"setup #34", bar},
        {"setup #54", bar},
        {"setup #92", bar},
        {"setup #101", bar},
        {"setup #455", deckValue},
        {"setup #248", "the presser-foot height in bold on a panel 14 pixels high"},
        {"service #432", bar},
        {"service #1002", "the hoop page's instruction, one line in the description's 23-pixel "
                          "panel, is wider than the screen and takes two"},
    };
    return known;
}

TEST_F(TextFitRoad, EveryTextOfEveryWindowFitsItsWidgetAndNoPictureCoversOne)
{
    walk("sewing", [&] { return mainApp->getSewing()->getWindow()->getRoot(); });
    walkBuilt("system mode", [&] { return mainApp->getSystemModeWindow()->createLayout(); });
    walkBuilt("clock", [&] { return mainApp->getClockWindow()->createLayout(); });
    walkBuilt("maintenance", [&] { return mainApp->getMaintenanceWindow()->createLayout(); });
    walkBuilt("bobbin winder speed",
              [&] { return mainApp->getBobbinWinderSpeedWindow()->createLayout(); });
    walkBuilt("exceptions", [&] { return mainApp->getExceptionsWindow()->createLayout(); });
    walkBuilt("violated conditions",
              [&] { return mainApp->getViolatedConditionsWindow()->createLayout(); });
    walkBuilt("welcome", [&] {
        return UICKR7::CWindowBuilder::build(UICKR7::CUIWinWelcome::layout(),
                                             *mainApp->getWelcomeWindow());
    });
    walkBuilt("stitch regulator", [&] {
        return UICKR7::CWindowBuilder::build(UICKR7::CUIWinZLT::layout(),
                                             *mainApp->getZLT()->getWindow());
    });
    // Every card of a box shows its message: one of the machine's own that every card's field
    // must hold.
    std::unique_ptr<UICKR7::CUIWinMsgBox> box;
    onWin([&] {
        box = std::make_unique<UICKR7::CUIWinMsgBox>(0, "Calibration failed!",
                                                     PARI::CParameterHandle());
    });
    walkBuilt("message box", [&] { return box->createLayout(); });
    onWin([&] { box.reset(); });

    std::unique_ptr<UICKR7::CUIActionContextHelp::CWinContextHelp> help;
    onWin([&] {
        help = std::make_unique<UICKR7::CUIActionContextHelp::CWinContextHelp>(
            mainApp->getMIEMapAction());
    });
    walk("context help", [&] { return help->getWidget(); });
    onWin([&] {
        help->close();
        help.reset();
    });

    std::unique_ptr<UICKR7::CUICSewWinFabrisor> advisor;
    onWin([&] {
        advisor = std::make_unique<UICKR7::CUICSewWinFabrisor>(mainApp->getSewing()->getFabrisor());
    });
    walkBuilt("fabric advisor", [&] { return advisor->createLayout(); });
    onWin([&] { advisor.reset(); });

    std::unique_ptr<UICKR7::CUIWinEmbroiderySelectHoop> hoops;
    onWin([&] {
        hoops = std::make_unique<UICKR7::CUIWinEmbroiderySelectHoop>(mainApp->getEmbroidery());
    });
    walkBuilt("hoop selection", [&] {
        return UICKR7::CWindowBuilder::build(UICKR7::CUIWinEmbroiderySelectHoop::layout(), *hoops);
    });
    onWin([&] { hoops.reset(); });

    enter("Setup", "Idle");
    walk("setup", [&] { return mainApp->getSetup()->getWindow()->getRoot(); });
    enter("Service", "Idle");
    walk("service", [&] { return mainApp->getService()->getServiceWindow()->getRoot(); });
    enter("Embroidery", "Default");
    walk("embroidery", [&] { return mainApp->getEmbroidery()->getWindow()->getRoot(); });

    // A fault per widget is enough to find it: its first, and how many more it has.
    std::map<std::string, std::vector<std::string>> byWidget;
    std::vector<std::string> order;
    for (const std::string& fault : m_faults)
    {
        const std::string widget = fault.substr(0, fault.find(' ', fault.find('#')));
        if (byWidget[widget].empty())
            order.push_back(widget);
        byWidget[widget].push_back(fault);
    }
    std::string unexpected, stale;
    for (const std::string& widget : order)
        if (exceptions().count(widget) == 0)
        {
            const auto& faults = byWidget[widget];
            unexpected += faults.front();
            if (faults.size() > 1)
                unexpected += " (and " + std::to_string(faults.size() - 1) + " more)";
            unexpected += "\n";
        }
    for (const auto& [widget, reason] : exceptions())
        if (byWidget.count(widget) == 0)
            stale += widget + " (" + reason + ")\n";
    EXPECT_EQ(unexpected, "");
    EXPECT_EQ(stale, "") << "listed as not fitting, and fit now";
}

// A field's label and its model's value, built as a window's table builds them: side by side in
// font 2 they are a fault when they run together (the value laid at the left of what the label
// leaves, no column between), not when the value stands apart at the right of a wide field.
TEST_F(TextFitRoad, TwoTextsOfOneWidgetThatRunTogetherAreAFault)
{
    const struct
    {
        const char* name;
        UIF::CUIFPlacement value;
        uint16_t width;
        bool runTogether;
    } rows[] = {
        {"the value right after the label", UICKR7::place(0, 0, 1, 0, false), 200, true},
        {"the value at the right of a wide field", UICKR7::place(2, 3, 1, 0, false), 300, false},
    };
    for (const auto& row : rows)
    {
        UICKR7::CWindowLayout layout;
        layout.widgets.push_back(
            UICKR7::SWidget(1, UICKR7::EWidget::Panel, 0, 0, 0, row.width, 30)
                .bind(UICKR7::SModel::created([](UICI::IUIWinAdapter&) {
                    auto* value = new UIF::CUIFSimpleTextPresentationModel("0.5000", true);
                    UIF::CUIFPresentationModel* model = value;
                    model->addRef();
                    return model;
                }))
                .look({UICKR7::SAspect(UIF::eVisualNormal, UIF::eAspectFill)
                           .text("Thread tension:", UICKR7::place(0, 2, 1, 0, false),
                                 UICKR7::black(), 2)
                           .modelText(row.value, UICKR7::black(), 2)}));
        m_faults.clear();
        walkBuilt("field", [&] {
            return UICKR7::CWindowBuilder::build(layout, *mainApp->getWelcomeWindow());
        });
        const bool found =
            std::any_of(m_faults.begin(), m_faults.end(), [](const std::string& fault) {
                return fault.find("run together") != std::string::npos;
            });
        EXPECT_EQ(found, row.runTogether) << row.name;
    }
}

// A key's value over the key's own picture, as the tension key drew its "5.0" over the tension
// gauge: the key (32 x 32) centres the "ESC" picture, the value's panel (10, 3, 21 x 10) lies in
// it. The value over the picture is a fault; the same value in a panel beside
// the key, over nothing, is none.
TEST_F(TextFitRoad, AKeysTextOverTheKeysPictureIsAFault)
{
    const struct
    {
        const char* name;
        int parent;
        int16_t x;
        bool over;
    } rows[] = {
        {"the value inside the key, over its picture", 2, 10, true},
        {"the value beside the key", 1, 40, false},
    };
    for (const auto& row : rows)
    {
        UICKR7::CWindowLayout layout;
        layout.bitmaps.push_back(UICKR7::CWindowLayout::unkeyed("ESC"));
        layout.widgets.push_back(
            UICKR7::SWidget(1, UICKR7::EWidget::Panel, 0, 0, 0, 80, 32).asContainer());
        layout.widgets.push_back(UICKR7::SWidget(2, UICKR7::EWidget::ActionButton, 1, 0, 0, 32, 32)
                                     .asContainer()
                                     .look({UICKR7::SAspect(UIF::eVisualNormal, UIF::eAspectFill)
                                                .bitmap("ESC", UICKR7::place(1, 0, 1, 0, false))}));
        layout.widgets.push_back(
            UICKR7::SWidget(3, UICKR7::EWidget::Panel, row.parent, row.x, 3, 21, 16)
                .look({UICKR7::SAspect(UIF::eVisualNormal, UIF::eAspectFill)
                           .text("5.0", UICKR7::place(1, 0, 1, 0, true), UICKR7::black(), 2)}));
        m_faults.clear();
        walkBuilt("key", [&] {
            return UICKR7::CWindowBuilder::build(layout, *mainApp->getWelcomeWindow());
        });
        const bool found =
            std::any_of(m_faults.begin(), m_faults.end(), [](const std::string& fault) {
                return fault.find("drawn over the picture of key #2") != std::string::npos;
            });
        EXPECT_EQ(found, row.over) << row.name << ": " << ::testing::PrintToString(m_faults);
    }
}

} // namespace textfitroad
