// The pages of the length-controlled patterns and the presser foot on the booted machine in
// Sewing: the buttonhole length measurement (card 8), the tapering length (10), the presser foot
// (14), the cutting space width (15) and the darning length (16). Each page's tree against golden
// text, what the knobs do while a page shows, what OK, ESC and reset send, the buttonhole page's
// slide show in virtual ticks, its reduced length and its indicator, the presser foot list, its
// recognition and its lock, and the pages' pictures.
//
// The golden texts were written from the pages' tables before the pages were built, in the dump's
// notation (ui_app/UICKR7/CWindowDump.h): every widget with its place, flags, class, help name,
// widget id and style word, its looks state by state as the look templates give them (colours as
// RGB565: (128, 128, 128) 0x8410, (164, 164, 164) 0xA534, 0xC618 the silver buttons,
// (145, 205, 229) 0x967C the blue scroll keys, (128, 255, 255) shown 0xA79E, (0, 0, 255) 0x001F,
// (255, 0, 0) 0xF800; every picture of the sewing window keyed white 0xFFFF; a blue scroll key's
// disabled face its state 0 with kind 5 and no fill, taken before its model picture), and its
// actions in the order the page adds them, the page switch after the button's own click
// ("select 0": the page stack lies outside the dumped page, so its row is not named; the OK
// buttons that switch a parameter off show that switch as "select 0" too). The models that the
// booted machine fills (the selected pattern, the presser foot list and its cells) are read as
// the fixture's parameters leave them: the list's value is the index of the attached foot among
// the fixture's feet, its cells those feet.
#include "SewingWindowFixture.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include <zlib.h>

#include <fstream>
#include <mutex>
#include <utility>

namespace lengthpagestest
{

using sewingwindowtest::boolParameter;
using sewingwindowtest::CSewingWindowTest;
using sewingwindowtest::floatParameter;
using sewingwindowtest::GoldenFolder;

namespace
{

// Answers every change request of the parameters it publishes with the requested value, and
// records the requests ("<id> <value>", a boolean as 0 or 1, a string as it is).
class CPageParameters : public PARITest::CAnsweringParameterOwner
{
public:
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

protected:
    void record(int id, const PARI::CVariant& value) override
    {
        std::string text;
        if (value.isString())
            text = value.getString();
        else
        {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value.getFloat()));
            text = buffer;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(std::to_string(id) + " " + text);
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

PARI::CParameterPtr text(int id, const std::string& value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

PARI::CParameterPtr names(int id, const std::vector<std::string>& value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// A foot's picture as the memory card brings it: a PNG of one colour with a black frame, 8-bit RGB,
// written here with zlib.
void writeFootPicture(const std::filesystem::path& file)
{
    const int size = 40;
    std::string raw;
    for (int y = 0; y < size; ++y)
    {
        raw += '\0';
        for (int x = 0; x < size; ++x)
        {
            const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            raw += frame ? std::string(3, '\0') : std::string("\x20\xA0\x20", 3);
        }
    }
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        return be32(static_cast<uint32_t>(data.size())) + body + be32(crc);
    };
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size())),
              Z_OK);
    packed.resize(packedSize);
    const std::string header = be32(size) + be32(size) + std::string("\x08\x02\0\0\0", 5);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", header) << chunk("IDAT", packed)
        << chunk("IEND", "");
}

class SewingPageLengths : public CSewingWindowTest
{
protected:
    void SetUp() override
    {
        CSewingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_peer = std::make_unique<MSGITest::CTestThread>("LengthPagesPeer", 0);
        m_peer->run([this] { m_owner = std::make_unique<CPageParameters>(); });
        publish(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 20.0f, 0.0f, 60.0f, 20.0f));
        publish(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
        publish(floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 50.0f, 10.0f, 200.0f, 50.0f));
        publish(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
        publish(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 1.0f, 0.0f, 3.0f, 1.0f));
        publish(floatParameter(PARI::SEW_PATTERN_DARNING_LENGTH, 10.0f, 5.0f, 40.0f, 10.0f));
        publish(names(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES, {"1C", "2A", "3A", "20N"}));
        publish(text(PARI::TAV_PRESSER_FOOT_NAME, "2A"));
        publish(boolParameter(PARI::TAV_PRESSER_FOOT_RECOGNIZED, false));
        publish(text(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, "20N"));
        publish(text(PARI::TAV_PRESSER_FOOT_ALTERNATIVES, "1C, 3A"));
        publish(boolParameter(PARI::TAV_FEED_DOG_IS_UP, true));
        requests();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { m_owner.reset(); });
        m_peer.reset();
        CSewingWindowTest::TearDown();
    }

    void publish(PARI::CParameterPtr parameter)
    {
        m_peer->run([&] { m_owner->publishWhole(parameter); });
        stepMs(20);
    }
    std::vector<std::string> requests()
    {
        OXF::waitAllIdle();
        return m_owner->take();
    }
    // A turn of a knob by steps of 24 a full turn.
    void turn(int code, int delta) { turnKnob(code, delta, 24); }
    std::string textOf(UIF::CUIFWidget* widget)
    {
        UIF::IUIFTextProvider* provider = widget->getModel()->getTextProvider();
        const char* text = provider ? provider->getText() : nullptr;
        return text ? text : "";
    }
    void click(int page, int row)
    {
        onWin([&] {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(pageRow(page, row));
            ASSERT_NE(button, nullptr) << row;
            button->click();
        });
        stepMs(50);
    }
    int cardOf(int page, int row)
    {
        int index = -1;
        onWin([&] { index = shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(page, row))); });
        return index;
    }

    // The picture of the foot "2A" on the memory card, where the bitmap factory finds loose files.
    void attachFootPicture()
    {
        writeFootPicture(m_machine.data() / "PC_CARD" / "AppData" / "presser_foot_2A.png");
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CPageParameters> m_owner;
};

// Requests for one parameter id among those recorded.
std::vector<std::string> only(const std::vector<std::string>& lines, int id)
{
    std::vector<std::string> out;
    const std::string prefix = std::to_string(id) + " ";
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

using Lines = std::vector<std::string>;
constexpr int Length = PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH;

// The instruction deck runs through its four cards, 20 ticks of 50 ms each, and stops on the
// setting card; only then do the knobs take the length, a full turn 32 steps of 0.5 within the
// limits. Reopened, the page shows the setting card at once, maps the knobs again and saves the
// length afresh.
TEST_F(SewingPageLengths, TheButtonholePageShowsItsInstructionsOnceThenTakesTheKnobs)
{
    showPage(8);
    turn(2, 24);
    EXPECT_EQ(only(requests(), Length), Lines{});
    stepMs(350); // 500 ms after the page showed
    for (int card = 0; card < 4; ++card)
    {
        EXPECT_EQ(cardOf(8, 2), card);
        stepMs(1000);
    }
    EXPECT_EQ(cardOf(8, 2), 4);
    stepMs(5000);
    EXPECT_EQ(cardOf(8, 2), 4);

    turn(2, 24);
    EXPECT_EQ(only(requests(), Length), Lines{"167 36"});
    turn(1, -12);
    EXPECT_EQ(only(requests(), Length), Lines{"167 28"});
    turn(1, 48);
    EXPECT_EQ(only(requests(), Length), Lines{"167 60"});

    showPage(0);
    turn(2, -24);
    EXPECT_EQ(only(requests(), Length), Lines{});
    showPage(8);
    EXPECT_EQ(cardOf(8, 2), 4);
    turn(2, -24);
    EXPECT_EQ(only(requests(), Length), Lines{"167 44"});
    click(8, 24); // ESC: the length as the page opened the second time
    EXPECT_EQ(requests(), Lines{"167 60"});
    EXPECT_EQ(pageShown(), 0);
}

// The reduced length is the length less 2 to the nearest half: 10.3 reads "8.5", 10.2 "8.0".
// OK switches the measurement off, then shows the main page; ESC restores the length and leaves
// the measurement alone.
TEST_F(SewingPageLengths, TheButtonholePageReducesTheLengthAndItsButtonsSendWhatTheySay)
{
    const struct
    {
        float length;
        const char* reduced;
    } cases[] = {{10.3f, "8.5"}, {10.2f, "8.0"}, {20.0f, "18.0"}};
    for (const auto& c : cases)
    {
        publish(floatParameter(Length, c.length, 0.0f, 60.0f, 20.0f));
        std::string shown;
        onWin([&] { shown = textOf(pageRow(8, 25)); });
        EXPECT_EQ(shown, c.reduced) << c.length;
    }

    showPage(8);
    stepMs(4500);
    turn(2, 12);
    EXPECT_EQ(requests(), Lines{"167 28"});
    click(8, 24);
    EXPECT_EQ(requests(), Lines{"167 20"});
    EXPECT_EQ(pageShown(), 0);

    showPage(8);
    EXPECT_EQ(value(PARI::SEW_LMS_IS_ACTIVE), 1.0f);
    click(8, 23);
    EXPECT_EQ(requests(), Lines{"122 0"});
    EXPECT_EQ(pageShown(), 0);
}

// The indicator's right edge stands at the bar graph's left edge at the minimum (nothing of it
// inside the graph) and at its right edge at the maximum. The picture is 16 wide with its red stem
// in columns 7 and 8, centred in the graph's 131 rows: the stem's middle row is 5 + 60 below the
// graph's top.
TEST_F(SewingPageLengths, TheButtonholeIndicatorSpansTheBarGraph)
{
    showPage(8);
    stepMs(4500);
    ASSERT_EQ(cardOf(8, 2), 4);
    const int width = 188, stemRow = 103 + 5 + 60;
    publish(floatParameter(Length, 60.0f, 0.0f, 60.0f, 20.0f));
    std::vector<uint16_t> pixels = screenPixels();
    auto at = [&](int x) { return pixels[static_cast<size_t>(stemRow * 320 + x)]; };
    const uint16_t red = at(width - 16 + 8);
    EXPECT_NE(red, at(width - 16 + 5));
    auto stem = [&] {
        std::vector<int> columns;
        for (int x = 0; x < width; ++x)
            if (at(x) == red)
                columns.push_back(x);
        return columns;
    };
    EXPECT_EQ(stem(), (std::vector<int>{width - 16 + 7, width - 16 + 8}));

    publish(floatParameter(Length, 0.0f, 0.0f, 60.0f, 20.0f));
    pixels = screenPixels();
    EXPECT_EQ(stem(), std::vector<int>{});
}

// Knob 2 moves the tapering length in fives, knob 1 in ones, both within the limits 10 to 200;
// OK sends the millimetre counter off (also when it is off) before the main page; ESC restores
// only the length; once the page is left the knobs no longer reach it.
TEST_F(SewingPageLengths, TheTaperingPageMovesInFivesAndOnesAndItsButtonsSendWhatTheySay)
{
    constexpr int Tapering = PARI::SEW_PATTERN_TAPERING_LENGTH;
    showPage(10);
    const struct
    {
        int code;
        int delta;
        float value;
    } turns[] = {{2, 3, 70},   {1, 3, 74},    {2, 1, 80},  {1, 1, 81},
                 {2, 48, 200}, {1, -120, 40}, {2, -48, 10}};
    for (const auto& t : turns)
    {
        turn(t.code, t.delta);
        EXPECT_EQ(value(Tapering), t.value) << t.code << " " << t.delta;
    }
    requests();
    click(10, 7);
    EXPECT_EQ(requests(), Lines{"304 50"});
    EXPECT_EQ(pageShown(), 0);
    turn(2, 24);
    EXPECT_EQ(only(requests(), Tapering), Lines{});

    for (bool counter : {true, false})
    {
        publish(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, counter));
        showPage(10);
        click(10, 8);
        EXPECT_EQ(requests(), Lines{"314 0"}) << counter;
        EXPECT_EQ(pageShown(), 0);
    }
}

// The width moves by 3.2 a turn in tenths and stops at 0 and 3; its text has one decimal; ESC
// after the knobs and reset brings back the width from the showing, not the default.
TEST_F(SewingPageLengths, TheCuttingSpaceWidthPageStopsAtItsLimitsAndRestoresAfterReset)
{
    constexpr int Width = PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH;
    publish(floatParameter(Width, 1.5f, 0.0f, 3.0f, 1.0f));
    showPage(15);
    turn(2, 3);
    EXPECT_FLOAT_EQ(value(Width), 1.9f);
    turn(1, 24);
    EXPECT_FLOAT_EQ(value(Width), 3.0f);
    turn(2, -48);
    EXPECT_FLOAT_EQ(value(Width), 0.0f);
    std::string shown;
    onWin([&] { shown = textOf(pageRow(15, 4)); });
    EXPECT_EQ(shown, "0.0");
    requests();
    click(15, 8);
    EXPECT_EQ(requests(), Lines{"128 1"});
    click(15, 10);
    EXPECT_EQ(requests(), Lines{"128 1.5"});
    EXPECT_EQ(pageShown(), 0);
    onWin([&] { shown = textOf(pageRow(15, 4)); });
    EXPECT_EQ(shown, "1.5");
}

// Knob 2 moves the darning length in whole units and knob 1 in tenths; tenths snap to a whole unit
// as soon as knob 2 turns; the limits hold; the text has two decimals; ESC after reset restores.
TEST_F(SewingPageLengths, TheDarningLengthPageSnapsTenthsToWholeUnitsOnKnobTwo)
{
    constexpr int Darning = PARI::SEW_PATTERN_DARNING_LENGTH;
    publish(floatParameter(Darning, 12.0f, 5.0f, 40.0f, 10.0f));
    showPage(16);
    turn(1, 3);
    EXPECT_FLOAT_EQ(value(Darning), 12.4f);
    std::string shown;
    onWin([&] { shown = textOf(pageRow(16, 4)); });
    EXPECT_EQ(shown, "12.40");
    turn(2, 3);
    EXPECT_FLOAT_EQ(value(Darning), 16.0f);
    turn(2, 48);
    EXPECT_FLOAT_EQ(value(Darning), 40.0f);
    turn(1, -240);
    EXPECT_FLOAT_EQ(value(Darning), 8.0f);
    turn(2, -24);
    EXPECT_FLOAT_EQ(value(Darning), 5.0f);
    requests();
    click(16, 10);
    EXPECT_EQ(requests(), Lines{"395 10"});
    click(16, 7);
    EXPECT_EQ(requests(), Lines{"395 12"});
    EXPECT_EQ(pageShown(), 0);
}

constexpr int Feet = 13;      // the foot list's row
constexpr int FirstCell = 14; // its eight cells follow it
constexpr int ScrollUp = 22;
constexpr int ScrollDown = 23;

// A cell shows its foot's name while the foot has no picture; the cells after the last foot are
// invisible and, with four feet, both scroll keys too; the attached foot's cell is highlighted;
// touching a cell declares its foot.
TEST_F(SewingPageLengths, ThePresserFootListShowsTheKnownFeetAndDeclaresTheTouchedOne)
{
    showPage(14);
    onWin([&] {
        const char* shown[] = {"1C", "2A", "3A", "20N"};
        for (int cell = 0; cell < 8; ++cell)
        {
            UIF::CUIFWidget* widget = pageRow(14, FirstCell + cell);
            if (cell < 4)
            {
                ASSERT_NE(widget->getModel(), nullptr) << cell;
                EXPECT_TRUE(widget->isVisible()) << cell;
                EXPECT_EQ(textOf(widget), shown[cell]);
                EXPECT_EQ(widget->getModel()->getBitmapProvider(), nullptr) << cell;
                EXPECT_EQ(widget->getModel()->isHighlighted(), cell == 1) << cell;
            }
            else
                EXPECT_FALSE(widget->isVisible()) << cell;
        }
        EXPECT_FALSE(pageRow(14, ScrollUp)->isVisible());
        EXPECT_FALSE(pageRow(14, ScrollDown)->isVisible());
    });
    touch(42 + 122 + 27, 6 + 3 + 27); // the third cell
    EXPECT_EQ(requests(), Lines{"350 3A"});
}

// Until the foot is recognised the list's frame is red (state 0) and the big foot's question
// mark blinks every 20 ticks, starting again on the question mark whenever its card shows; once
// recognised the frame is grey (state 2) and the OK mark shows. Reset forgets the recognition.
TEST_F(SewingPageLengths, TheRecognitionColoursTheFrameAndBlinksTheQuestionMark)
{
    constexpr int StateDeck = 24, BlinkDeck = 26;
    showPage(14);
    int frame = -1;
    onWin([&] { frame = pageRow(14, Feet)->getVisualState(); });
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(cardOf(14, StateDeck), 0);
    stepMs(450);
    EXPECT_EQ(cardOf(14, BlinkDeck), 0);
    stepMs(1000);
    EXPECT_EQ(cardOf(14, BlinkDeck), 1);
    stepMs(1000);
    EXPECT_EQ(cardOf(14, BlinkDeck), 0);
    stepMs(1000);
    EXPECT_EQ(cardOf(14, BlinkDeck), 1);
    showPage(0);
    showPage(14);
    EXPECT_EQ(cardOf(14, BlinkDeck), 0);

    publish(boolParameter(PARI::TAV_PRESSER_FOOT_RECOGNIZED, true));
    onWin([&] { frame = pageRow(14, Feet)->getVisualState(); });
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(cardOf(14, StateDeck), 1);
    requests();
    click(14, 12);
    EXPECT_EQ(requests(), Lines{"369 0"});
    EXPECT_EQ(cardOf(14, StateDeck), 0);
    stepMs(450);
    EXPECT_EQ(cardOf(14, BlinkDeck), 0);
}

// ESC brings back the foot's name and the feed dog as the page found them; OK keeps the chosen
// foot. While the pattern selection is locked (kind 5) ESC and the cells take no touch; OK does.
// All by touches. The feet here are feet of the machine: declaring one makes the machine's
// presser foot recognition load the foot's parameter set, and a foot without a set in the class
// catalog (the other tests' "1C") raises the machine's error window over the sewing screen,
// which would take the touches.
TEST_F(SewingPageLengths, EscRestoresTheFootAndTheFeedDogAndTakesNoTouchWhileTheSelectionIsLocked)
{
    publish(names(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES, {"1A", "2B", "5E", "6F"}));
    publish(text(PARI::TAV_PRESSER_FOOT_NAME, "2B"));
    requests();
    auto covered = [&] {
        bool hidden = true;
        onWin([&] { hidden = !(window->getRoot()->getStatusFlags() & PegStatus::Visible); });
        return hidden;
    };
    showPage(14);
    pressWidget(pageRow(14, FirstCell));
    EXPECT_EQ(requests(), Lines{"350 1A"});
    ASSERT_FALSE(covered());
    publish(boolParameter(PARI::TAV_FEED_DOG_IS_UP, false));
    pressWidget(pageRow(14, 11));
    EXPECT_EQ(requests(), (Lines{"350 2B", "55 1"}));
    EXPECT_EQ(pageShown(), 0);

    showPage(14);
    pressWidget(pageRow(14, FirstCell + 2));
    pressWidget(pageRow(14, 9));
    EXPECT_EQ(requests(), Lines{"350 5E"});
    EXPECT_EQ(pageShown(), 0);

    setSecurity(true);
    float type = 0;
    onWin([&] { type = window->getModelPatternSelectionType()->getValue(); });
    ASSERT_EQ(type, 5.0f);
    showPage(14);
    onWin([&] {
        EXPECT_FALSE(pageRow(14, 11)->isEnabled());
        EXPECT_FALSE(pageRow(14, FirstCell)->isEnabled());
    });
    pressWidget(pageRow(14, 11));
    pressWidget(pageRow(14, FirstCell + 3));
    EXPECT_EQ(requests(), Lines{});
    EXPECT_EQ(pageShown(), 14);
    ASSERT_FALSE(covered());
    pressWidget(pageRow(14, 9));
    EXPECT_EQ(pageShown(), 0);
}

// No cell is highlighted while the attached foot is not among the known feet: whether the name
// or the list changes, while the page shows or before it shows again. (The list brings its cells
// up to date only while it is on the screen: read under a window that covers the sewing screen,
// a cell keeps the highlight it had.)
TEST_F(SewingPageLengths, AnAttachedFootMissingFromTheListHighlightsNoCell)
{
    using Names = std::vector<std::string>;
    const Names fixture{"1C", "2A", "3A", "20N"};
    const struct
    {
        bool hidden; // changed while page 0 shows
        Names feet;
        const char* attached;
        int value;
        std::vector<int> lit;
    } steps[] = {
        {false, fixture, "3A", 2, {2}}, {false, fixture, "9Z", -1, {}},
        {false, fixture, "2A", 1, {1}}, {false, {"1C", "3A", "20N", "4B"}, "2A", -1, {}},
        {false, fixture, "2A", 1, {1}}, {true, fixture, "9Z", -1, {}},
        {true, fixture, "3A", 2, {2}},  {true, {"1C", "2A", "20N", "4B"}, "3A", -1, {}},
    };
    showPage(14);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.attached) + (step.hidden ? " hidden" : " shown"));
        if (step.hidden)
            showPage(0);
        publish(names(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES, step.feet));
        publish(text(PARI::TAV_PRESSER_FOOT_NAME, step.attached));
        if (step.hidden)
            showPage(14);
        onWin([&] {
            ASSERT_TRUE(window->getRoot()->getStatusFlags() & PegStatus::Visible);
            auto* list = dynamic_cast<UIF::CUIFList*>(pageRow(14, Feet));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getValueModel()->getValue(), static_cast<float>(step.value));
            std::vector<int> lit;
            for (int cell = 0; cell < 4; ++cell)
            {
                UIF::CUIFWidget* widget = pageRow(14, FirstCell + cell);
                EXPECT_EQ(textOf(widget), step.feet[static_cast<size_t>(cell)]);
                if (widget->getVisualState() == UIF::eVisualHighlighted)
                    lit.push_back(cell);
            }
            EXPECT_EQ(lit, step.lit);
        });
    }
}

// Without a picture of the recommended foot the panel shows the generic foot and the name without
// its trailing "N" (state 3); the alternatives show as they are.
TEST_F(SewingPageLengths, ARecommendationWithoutPictureShowsTheGenericFootAndTheName)
{
    showPage(14);
    onWin([&] {
        UIF::CUIFWidget* recommended = pageRow(14, 5);
        EXPECT_EQ(recommended->getVisualState(), 3);
        EXPECT_TRUE(recommended->isVisible());
        EXPECT_EQ(textOf(recommended), "20");
        EXPECT_EQ(textOf(pageRow(14, 6)), "1C, 3A");
    });
}

// The pages as drawn: the buttonhole page on its first instruction card and on its setting card,
// the tapering, cutting space width and darning length pages, and the presser foot page before
// the foot is recognised (no pictures of feet: names, the generic foot with "20") and after it,
// with a picture of the attached and recommended foot "2A". Drawn on their first run and checked
// by eye against the tables.
TEST_F(SewingPageLengths, ThePagesDrawAsTheirGoldenPictures)
{
    showPage(8);
    expectScreen("sewing_buttonhole_length_page_first_card", GoldenFolder);
    stepMs(4500);
    expectScreen("sewing_buttonhole_length_page", GoldenFolder);
    for (const auto& [page, name] : {std::pair<int, const char*>{10, "sewing_tapering_length_page"},
                                     {15, "sewing_cutting_space_width_page"},
                                     {16, "sewing_darning_length_page"},
                                     {14, "sewing_presser_foot_page"}})
    {
        showPage(page);
        expectScreen(name);
    }

    attachFootPicture();
    publish(names(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES, {"1C", "2A", "3A", "20N"}));
    publish(text(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, "2A"));
    publish(boolParameter(PARI::TAV_PRESSER_FOOT_RECOGNIZED, true));
    onWin([&] {
        UIF::CUIFWidget* cell = pageRow(14, FirstCell + 1);
        EXPECT_NE(cell->getModel()->getBitmapProvider(), nullptr);
        EXPECT_EQ(textOf(cell), "");
        EXPECT_EQ(pageRow(14, 5)->getVisualState(), 0);
    });
    expectScreen("sewing_presser_foot_page_recognised", GoldenFolder);
}

TEST_F(SewingPageLengths, EachPageDumpsAsItsGolden)
{
    const struct
    {
        int page;
        const char* golden;
    } pages[] = {{8, "sewing_buttonhole_length_page"},
                 {10, "sewing_tapering_length_page"},
                 {14, "sewing_presser_foot_page"},
                 {15, "sewing_cutting_space_width_page"},
                 {16, "sewing_darning_length_page"}};
    for (const auto& p : pages)
    {
        std::string dump;
        onWin([&] { dump = UICKR7::CWindowDump::dump(pageRow(p.page, 1)); });
        windowtest::expectGoldenText(dump, p.golden, GoldenFolder);
    }
}

} // namespace

} // namespace lengthpagestest
