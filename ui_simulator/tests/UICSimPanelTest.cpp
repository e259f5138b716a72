// The simulator window's machine panel: its widget tree against the golden text written from the
// panel's control and look tables (golden/README.txt), the root widget before and after the
// build, the fabric card chosen by the embroidery module's item, and the panel's pictures as
// libpng reads them.
#include "cmake/TestSourceRoot.h"
#include "ui_simulator/tests/UICSimTestSupport.h"

#include "platform/peg/tests/PegTestSupport.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_simulator/UICSim/CSimFabricObserver.h"
#include "ui_simulator/UICSim/CUICSimModelPFEItem.h"
#include "ui_simulator/UICSim/CUISimActionEncoder.h"
#include "ui_simulator/UICSim/CUISimActionKey.h"
#include "ui_simulator/UICSim/CUISimActionTerminate.h"
#include "ui_simulator/UICSim/CUISimModelContextHelp.h"
#include "ui_simulator/UICSim/CUISimModelKeyLED.h"
#include "ui_simulator/UICSim/CUISimulation.h"
#include "ui_simulator/UICSimKR7/CUIWinSimulation.h"
#include "ui_simulator/UICSimKR7/UICSimKR7PanelPictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

using UICKR7::CWindowDump;
using UICSimKR7::CUIWinSimulation;

// The fixture puts up a PEG kit, the simulation and the window, in that order, and touches them
// through onUIThread. CPanelDump walks a widget tree depth first and turns it into one text, which
// is compared whole, so a changed property or sibling order shows up as a difference. The tree
// test calls buildPanel itself and owns the result, while the tests of the root widget and the
// fabric card go through build(), which runs the window's own creation step. The picture tests
// need no window and read the embedded bytes directly.
std::string sourceDir()
{
    return t52test::sourceRoot();
}

// The panel as text: per widget its class, box, name, flags, model and settings, then its
// actions and looks. See golden/README.txt.
class CPanelDump
{
public:
    // The whole walk happens here and text() only hands out the result, so the widgets need to
    // live no longer than the constructor call.
    explicit CPanelDump(UIF::CUIFWidget* root) { widget(root, 0); }
    std::string text() const { return m_out.str(); }

private:
    static const char* className(UIF::CUIFWidget* w)
    {
        // The first matching cast wins, so a class derived from another one in this chain has to
        // be tested before its base. A class not listed is written as plain Widget.
        if (dynamic_cast<UIF::CUIFHTMLPanel*>(w))
            return "HTMLPanel";
        if (dynamic_cast<UIF::CUIFPanel*>(w))
            return "Panel";
        if (dynamic_cast<UIF::CUIFCardDeck*>(w))
            return "CardDeck";
        if (dynamic_cast<UIF::CUIFActionButton*>(w))
            return "ActionButton";
        if (dynamic_cast<UIF::CUIFValueButton*>(w))
            return "ValueButton";
        return "Widget";
    }
    static std::string item(UIF::CUIFPresentationModel* model)
    {
        // A null model fails the cast as well, so "?" stands both for no model and for a model of
        // another kind.
        auto* item = dynamic_cast<UICSim::CUICSimModelPFEItem*>(model);
        if (!item)
            return "?";
        return "item \"" + item->getItemId() + "\" default " +
               CWindowDump::number(item->getDefaultValue()) + " range " +
               CWindowDump::number(item->getMinimum()) + ".." +
               CWindowDump::number(item->getMaximum());
    }
    static std::string model(UIF::CUIFWidget* w)
    {
        UIF::CUIFPresentationModel* m = w->getModel();
        // A null model fails every cast and, like a model of a kind not listed here, adds nothing
        // to the widget's line.
        if (auto* led = dynamic_cast<UICSim::CUISimModelKeyLED*>(m))
            return " model LED " + std::to_string(led->getLEDId());
        if (dynamic_cast<UICSim::CUISimModelContextHelp*>(m))
            return " model help";
        if (dynamic_cast<UICSim::CSimFabricObserver::CFabric*>(m))
            return " model fabric";
        if (dynamic_cast<UICSim::CUICSimModelPFEItem*>(m))
            return " " + item(m);
        return "";
    }
    void widget(UIF::CUIFWidget* w, int depth)
    {
        const std::string indent(static_cast<size_t>(depth) * 2, ' ');
        const PegPoint at = w->getPosition();
        m_out << indent << className(w) << " " << at.x << "," << at.y << "," << w->getWidth() << ","
              << w->getHeight();
        // The name, flag, user value, press mode and scroll source are written only when they are
        // set, so their absence from the golden text is itself checked.
        if (w->getOwnName())
            m_out << " name \"" << w->getOwnName() << "\"";
        if (w->getStatusFlags() & UIF::CUIFWidget::kPaintsUnderlay)
            m_out << " transparent";
        if (w->getUserValue() != 0.0f)
            m_out << " user " << CWindowDump::number(w->getUserValue());
        m_out << model(w);
        // A value button holds either a fixed value or a step, and the mode decides which of the
        // two means anything. Only that one is written.
        if (auto* button = dynamic_cast<UIF::CUIFValueButton*>(w))
            m_out << (button->getMode() == UIF::CUIFValueButton::eModeSet
                          ? " fixed " + CWindowDump::number(button->getFixedValue())
                          : " step " + CWindowDump::number(button->getStep()));
        if (auto* clickable = dynamic_cast<UIF::CUIFClickable*>(w))
            if (clickable->getPressMode() != 0)
                m_out << " press " << clickable->getPressMode();
        // The scroll part appears only when the scroll model multiplies another model. The source
        // item and the factor are written separately, so a change of either one shows.
        if (auto* panel = dynamic_cast<UIF::CUIFPanel*>(w))
            if (auto* scroll =
                    dynamic_cast<UIF::CUIFMultipliedValueModel*>(panel->findScrollModel()))
                m_out << " scroll " << item(scroll->getSource()) << " x "
                      << CWindowDump::number(scroll->getFactor());
        // The widget's own line ends here whatever was left out above. Actions, looks and child
        // widgets follow on lines of their own, two spaces further in.
        m_out << "\n";
        for (UIF::IUIFActionPosCB* a : w->getPressActions())
            m_out << indent << "  press: " << posAction(a) << "\n";
        for (UIF::IUIFActionPosCB* a : w->getReleaseActions())
            m_out << indent << "  release: " << posAction(a) << "\n";
        for (UIF::IUIFActionCB* a : w->getClickActions())
            m_out << indent << "  click: " << action(a) << "\n";
        for (UIF::IUIFActionCB* a : w->getShowActions())
            m_out << indent << "  show: " << action(a) << "\n";
        // A state without a look of its own gives null and is skipped, so only the states that are
        // really set up reach the text.
        for (int state = 0; state < 4; ++state)
            if (UIF::CUIFVisualAspect* aspect = w->findVisualAspect(state))
                this->aspect(*aspect, indent + "  ");
        // Children are written in the order the list gives them, which makes the order of siblings
        // part of the comparison.
        for (UIF::CUIFWidget* child : CWindowDump::children(w))
            widget(child, depth + 1);
    }
    static std::string posAction(UIF::IUIFActionPosCB* a)
    {
        if (auto* key = dynamic_cast<UICSim::CUISimActionKey*>(a))
            return "key " + std::to_string(key->getKeyCode()) +
                   (key->isPressed() ? " pressed" : " released");
        return "?";
    }
    static std::string action(UIF::IUIFActionCB* a)
    {
        // std::to_string writes a sign only for negative numbers, so the plus is added by hand: an
        // increment of 1 reads "+1" and one of -1 reads "-1".
        if (auto* encoder = dynamic_cast<UICSim::CUISimActionEncoder*>(a))
            return "encoder " + std::to_string(encoder->getEncoderId()) + " " +
                   (encoder->getIncrement() > 0 ? "+" : "") +
                   std::to_string(encoder->getIncrement());
        if (dynamic_cast<UICSim::CUISimActionTerminate*>(a))
            return "terminate";
        // The suffix tells a selection that acts on the fabric model from one with the same value
        // that acts on another model.
        if (auto* select = dynamic_cast<UIF::CUIFActionSelectValue*>(a))
            return std::string("select ") + CWindowDump::number(select->getValue()) +
                   (dynamic_cast<UICSim::CSimFabricObserver::CFabric*>(select->getModel())
                        ? " of fabric"
                        : "");
        return "?";
    }
    static std::string colour(const UIF::CUIFColor& c)
    {
        // An undefined colour is written as "-" so that it cannot be mistaken for a defined black,
        // whose value is 0.
        return c.isDefined() ? CWindowDump::hex(c.getRGB565()) : "-";
    }
    void aspect(UIF::CUIFVisualAspect& a, const std::string& indent)
    {
        m_out << indent << "state " << a.getState() << " kind " << a.getKind() << " fill "
              << colour(a.getFillColor()) << " frame " << colour(a.getFrameColor()) << "\n";
        if (UIF::CUIFTextDescriptor* d = a.findFixedText())
        {
            // Both the provider and its text may be null. Streaming a null character pointer is
            // undefined, so an empty string is written in its place.
            const char* text = d->getTextProvider() ? d->getTextProvider()->getText() : nullptr;
            m_out << indent << "  text \"" << (text ? text : "") << "\" "
                  << CWindowDump::placement(d->getPlacement()) << " colour "
                  << colour(d->getColor()) << " font "
                  << (d->getFont() == UIF::getFont(3) ? "3" : "?") << "\n";
        }
        // Only the placement, colour and font are written, not the text, because that comes from
        // the model. Font 2 is the one expected here and 3 for fixed text; any other shows as "?".
        if (UIF::CUIFTextDescriptor* d = a.findModelText())
            m_out << indent << "  model text " << CWindowDump::placement(d->getPlacement())
                  << " colour " << colour(d->getColor()) << " font "
                  << (d->getFont() == UIF::getFont(2) ? "2" : "?") << "\n";
        // The first pair is spelled out in full to fix the element type of the list; the second
        // converts to it. The fixed picture is thus written before the model's.
        for (auto [slot, d] :
             {std::pair<const char*, UIF::CUIFBitmapDescriptor*>{"image", a.findFixedBitmap()},
              {"model image", a.findModelBitmap()}})
        {
            if (!d)
                continue;
            // A provider of another kind gives null here, so the key colour is read only after a
            // check. "none" means a descriptor without a known picture name; a missing descriptor
            // writes no line at all.
            auto* streamed = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(d->getProvider());
            const char* name = CUIWinSimulation::pictureName(streamed);
            m_out << indent << "  " << slot << " " << (name ? name : "none");
            if (streamed)
                m_out << " key " << CWindowDump::hex(streamed->getTransparentColor());
            m_out << " " << CWindowDump::placement(d->getPlacement()) << "\n";
        }
    }

    std::ostringstream m_out;
};

class UICSimPanelTest : public UICSimTest::CSimFixture
{
protected:
    void SetUp() override
    {
        UICSimTest::CSimFixture::SetUp();
        // The kit comes first because the window answers with the presentation manager as its root
        // widget until it has a screen panel.
        m_kit = std::make_unique<PegKit>(930, 576);
        onUIThread([this] {
            simulation = new UICSim::CUISimulation();
            // A fatal failure leaves only this lambda, so the window stays null. GoogleTest then
            // skips the test body but still runs TearDown, which copes with an empty window
            // pointer.
            ASSERT_TRUE(simulation->createThings());
            window = std::make_unique<CUIWinSimulation>(simulation);
        });
    }
    void TearDown() override
    {
        onUIThread([this] {
            // Redraws still waiting are run while the presentation manager exists. It then goes
            // before the window, as the built machine panel hangs below it.
            UIF::flushPendingRedraw();
            m_kit->pm.reset();
            window.reset();
            // The window was given this raw pointer, so the simulation is shut down and deleted
            // only after the window is gone.
            simulation->terminateThings();
            delete simulation;
        });
        m_kit.reset();
        UICSimTest::CSimFixture::TearDown();
    }
    void build()
    {
        // Creation may leave messages on their way, so the caller gets control back only when
        // everything is idle.
        onUIThread([this] { window->onWindowCreated(); });
        OXF::waitAllIdle();
    }

    UICSim::CUISimulation* simulation = nullptr;
    std::unique_ptr<CUIWinSimulation> window;

private:
    std::unique_ptr<PegKit> m_kit;
};

TEST_F(UICSimPanelTest, TheTreeIsTheControlTableWithItsLooks)
{
    // Built without being shown: drawing adds what the kit makes on the way (the model's picture
    // slot of a self-drawn view, the disabled face of a disabled button).
    std::string actual;
    // The caller owns the panel that buildPanel returns. The unique_ptr destroys it inside this
    // lambda, on the UI thread, after the dump has been copied out.
    onUIThread([&] {
        std::unique_ptr<UIF::CUIFPanel> panel(window->buildPanel());
        actual = CPanelDump(panel.get()).text();
    });
    const std::string golden = sourceDir() + "/ui_simulator/tests/golden/machine_panel.txt";
    std::ifstream in(golden);
    std::stringstream expected;
    expected << in.rdbuf();
    // A golden file that cannot be opened leaves the expected text empty. The dump holds at least
    // the root's line, so the test then fails and writes out what it found instead of passing.
    if (actual != expected.str())
    {
        const std::string written = ::testing::TempDir() + "machine_panel.actual.txt";
        std::ofstream(written) << actual;
        ADD_FAILURE() << "the panel differs from " << golden << "; it is written to " << written;
    }
}

TEST_F(UICSimPanelTest, TheRootWidgetIsThePresentationManagerUntilTheScreenPanelExists)
{
    PegThing* before = nullptr;
    onUIThread([&] { before = window->getRootWidget(); });
    // Before the build the window has neither a screen panel nor a screen widget, so the root can
    // only be the manager.
    EXPECT_EQ(before, UIF::getPresentationManager());
    EXPECT_EQ(window->getScreenWidget(), nullptr);
    build();
    onUIThread([&] {
        PegThing* root = window->getRootWidget();
        ASSERT_EQ(root, window->getScreenPanel());
        // The right and bottom edges are the last pixels inside, so the corners (284, 41) and
        // (603, 274) enclose 320 x 234 pixels.
        EXPECT_EQ(root->mReal, PegRect(284, 41, 284 + 319, 41 + 233));
        EXPECT_EQ(window->getMachinePanel()->getParent(), UIF::getPresentationManager());
    });
    // Building makes the screen panel but puts no screen widget into it, so this is still null.
    EXPECT_EQ(window->getScreenWidget(), nullptr);
}

TEST_F(UICSimPanelTest, TheEmbroideryModuleAtItsMinimumShowsTheFabricAndOneAboveTheEmptyCard)
{
    build();
    // Looks through the direct children of the machine panel for a card deck and returns the
    // position of its shown card. It stays at -1 when there is no deck or no card is shown, which
    // fails either expectation.
    auto shown = [this] {
        int index = -1;
        onUIThread([&] {
            for (UIF::CUIFWidget* w : {static_cast<UIF::CUIFWidget*>(window->getMachinePanel())})
                for (PegThing* t = w->getFirstChild(); t; t = t->getNext())
                    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(t))
                    {
                        const auto& cards = deck->getCards();
                        for (size_t i = 0; i < cards.size(); ++i)
                            if (cards[i] == deck->getShownCard())
                                index = static_cast<int>(i);
                    }
        });
        return index;
    };
    // The announcement sets the range 0 to 1, which makes 0 the minimum and selects card 0. The
    // report of 1 lies above it and selects card 1, and the last report shows that the choice
    // works in both directions.
    announce("EmbroideryModule", 0, 1, 0, 1);
    EXPECT_EQ(shown(), 0);
    report("EmbroideryModule", 1);
    EXPECT_EQ(shown(), 1);
    report("EmbroideryModule", 0);
    EXPECT_EQ(shown(), 0);
}

// The decoded size and colour type of a PNG, or false.
bool readPng(const UICSimKR7::SPanelPicture& picture, png_uint_32& width, png_uint_32& height,
             int& colourType, std::vector<uint8_t>& rgba)
{
    png_image image{};
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    // The stored bytes start with the three letters "png" ahead of the real PNG signature, and the
    // length includes them. The length is tested first so that the comparison cannot read past a
    // shorter array.
    if (picture.length < 3 || std::string(reinterpret_cast<const char*>(picture.bytes), 3) != "png")
        return false;
    const uint8_t* png = picture.bytes + 3;
    const size_t size = static_cast<size_t>(picture.length) - 3;
    // The header's own fields, then the pixels through the simplified reader.
    if (size < 33)
        return false;
    // The signature takes 8 bytes and the header chunk's length and type 4 each, so width starts
    // at 16, height at 20 and the colour type is at 25. With 13 bytes of data and a 4-byte
    // checksum the header ends at 33, the least size accepted above.
    width = png_get_uint_32(png + 16);
    height = png_get_uint_32(png + 20);
    colourType = png[25];
    if (!png_image_begin_read_from_memory(&image, png, size))
        return false;
    // Starting the read fills in the file's own format, so the wanted one is set afterwards and
    // before the buffer is sized from it. Every picture then has 4 bytes per pixel, even one
    // stored as RGB.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    // A picture counts as read only if libpng agrees with the size taken from the raw header.
    return read && image.width == width && image.height == height;
}

// The start/stop key's two LEDs are told apart by their colour: LED 3 lights red, LED 4 green.
TEST(UICSimPanelPictures, TheStartStopKeysLedThreeIsRedAndLedFourGreen)
{
    const struct
    {
        const char* name;
        bool red;
    } leds[] = {{"L3", true}, {"L4", false}};
    for (const auto& led : leds)
    {
        const UICSimKR7::SPanelPicture* picture = UICSimKR7::findPanelPicture(led.name);
        ASSERT_NE(picture, nullptr) << led.name;
        png_uint_32 width = 0, height = 0;
        int colourType = -1;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(readPng(*picture, width, height, colourType, rgba)) << led.name;
        // Rows are packed without padding, 4 bytes per pixel. For a picture of 32 x 28 the middle
        // pixel is (14 * 32 + 16) * 4 = 1856 bytes in.
        const size_t centre = (static_cast<size_t>(height / 2) * width + width / 2) * 4;
        const int red = rgba[centre], green = rgba[centre + 1];
        // The wanted channel must be more than twice the other: red 200 passes with green 99 but
        // not with 100. A black centre fails too, since 0 is not greater than 0.
        if (led.red)
            EXPECT_GT(red, 2 * green) << led.name;
        else
            EXPECT_GT(green, 2 * red) << led.name;
    }
}

TEST(UICSimPanelPictures, EachDecodesAtItsSizeAndColourTypeAndEveryKeyLiesOnACap)
{
    // Sizes and colour types as the panel's picture list gives them: 6 RGBA, 2 RGB.
    const struct
    {
        const char* name;
        png_uint_32 width, height;
        int colourType;
    } expected[] = {
        {"BACKGROUND", 931, 575, 6}, {"K5", 24, 21, 6},        {"K2", 23, 21, 6},
        {"E1P", 29, 26, 6},          {"E1M", 30, 27, 6},       {"K3", 20, 19, 6},
        {"K1", 36, 41, 6},           {"EXIT", 64, 64, 6},      {"E2M", 30, 24, 6},
        {"E2P", 30, 27, 6},          {"K0", 19, 19, 6},        {"K7", 20, 19, 6},
        {"K9", 19, 19, 6},           {"FOOT", 46, 114, 6},     {"NEEDLEBAR", 33, 108, 6},
        {"BOBBIN", 51, 56, 6},       {"L3", 32, 28, 6},        {"L4", 30, 27, 6},
        {"K6", 27, 21, 6},           {"L1", 29, 27, 6},        {"K10", 21, 21, 6},
        {"L2", 29, 27, 6},           {"K4", 19, 19, 6},        {"FABRIC", 131, 210, 2},
        {"PRESSERFOOT", 87, 93, 6},  {"PEDAL_UP", 100, 41, 6}, {"PEDAL_DOWN", 100, 41, 6},
        {"F5", 21, 20, 6},           {"FZ", 22, 20, 6},
    };
    int count = 0;
    UICSimKR7::getPanelPictures(count);
    // The loop below finds expected pictures that are gone; this count finds a picture that was
    // added to the panel but not to the list.
    EXPECT_EQ(count, static_cast<int>(std::size(expected)));
    std::vector<uint8_t> background;
    for (const auto& e : expected)
    {
        const UICSimKR7::SPanelPicture* picture = UICSimKR7::findPanelPicture(e.name);
        ASSERT_NE(picture, nullptr) << e.name;
        png_uint_32 width = 0, height = 0;
        int colourType = -1;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(readPng(*picture, width, height, colourType, rgba)) << e.name;
        EXPECT_EQ(width, e.width) << e.name;
        EXPECT_EQ(height, e.height) << e.name;
        // The type comes from the file's header, as the decoded pixels always have four channels.
        // Only so can FABRIC, stored without alpha, be told from the others.
        EXPECT_EQ(colourType, e.colourType) << e.name;
        if (std::string(e.name) == "BACKGROUND")
            background = rgba;
    }
    // The key caps are drawn in (60, 60, 66) with labels in (236, 236, 230); the hot spots are the
    // key and knob boxes of the panel's control table.
    const int hotSpots[][4] = {
        {765, 318, 30, 30}, {803, 318, 30, 30}, {801, 151, 31, 78}, {764, 148, 33, 81},
        {288, 278, 42, 35}, {335, 279, 41, 33}, {61, 409, 22, 22},  {150, 414, 39, 45},
        {381, 279, 42, 33}, {764, 229, 33, 81}, {801, 229, 31, 78}, {34, 433, 22, 22},
        {29, 409, 22, 22},  {427, 279, 42, 33}, {473, 279, 42, 33}, {519, 279, 41, 33},
        {63, 433, 22, 22},  {169, 382, 31, 31}, {23, 383, 22, 22},  {58, 383, 22, 22},
        {608, 43, 44, 38},  {609, 82, 44, 38},  {608, 121, 44, 38}, {608, 160, 44, 38},
        {608, 199, 44, 38}, {608, 237, 44, 38}, {609, 277, 44, 38},
    };
    // The size checks above do not stop the test, while the indexing below relies on rows of 931
    // pixels, so a wrong size has to end it here.
    ASSERT_EQ(background.size(), 931u * 575u * 4u);
    for (const auto& box : hotSpots)
    {
        // The middle of the box is probed, with halves rounded down. The first box gives x = 765 +
        // 15 = 780 and y = 318 + 15 = 333, so its pixel starts at (333 * 931 + 780) * 4.
        const int x = box[0] + box[2] / 2, y = box[1] + box[3] / 2;
        const uint8_t* p = &background[(static_cast<size_t>(y) * 931 + x) * 4];
        // The middle of a key may fall on its label, so either colour will do. Both must match
        // exactly, so a blended shade at the edge of a letter would fail, and alpha is not looked
        // at.
        const bool cap = p[0] == 60 && p[1] == 60 && p[2] == 66;
        const bool label = p[0] == 236 && p[1] == 236 && p[2] == 230;
        EXPECT_TRUE(cap || label) << "hot spot at " << box[0] << "," << box[1];
    }
}

} // namespace
