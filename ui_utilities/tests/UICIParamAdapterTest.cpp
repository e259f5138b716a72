// The parameter cache and its adapters: what a widget bound to a public parameter shows (text,
// states, limits) for the parameters with rules of their own, which republished parameters reach
// the widgets, the change requests of setValue, the sharing of adapters, the detached adapters
// of a cache that went first, and the cache's save and clear actions.
#include "UICIParamTestSupport.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/CUIParameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using UICI::CUIParamAdapter;
using UICI::CUIParameters;
using UICIParamTest::makeParameter;

class UICIParamAdapter : public UICIParamTest::CParamFixture
{
};

// Parameters as the table writes them, published in order and separated by ';': the key's name,
// its type ('b' bool, 'l' long, 'f' float, 's' text), the DEFAULT value and, where given, the
// TEMP value ('-' for none) and the static minimum and maximum. "" is the empty text. A name
// alone is not published.
std::vector<std::string> splitTableText(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator))
    {
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        if (!piece.empty())
            pieces.push_back(piece);
    }
    return pieces;
}

template <class T>
PARI::CParameterPtr makeFromTable(int id, const std::vector<std::string>& fields,
                                  T (*read)(const std::string&))
{
    auto field = [&](std::size_t i) {
        return i < fields.size() && fields[i] != "-" ? std::optional<T>(read(fields[i]))
                                                     : std::nullopt;
    };
    return makeParameter<T>(id, *field(2), field(3), field(4), field(5));
}

// Publishes the table's parameters; the id of the last one.
int publishTable(const std::string& text,
                 const std::function<void(const PARI::CParameterPtr&)>& publish)
{
    int id = 0;
    for (const std::string& entry : splitTableText(text, ';'))
    {
        const std::vector<std::string> f = splitTableText(entry, ' ');
        id = PARI::CParameterKeyTable::getIdByName(f[0].c_str());
        if (f.size() == 1)
            continue;
        switch (f[1][0])
        {
        case 'b':
            publish(makeFromTable<bool>(id, f, [](const std::string& t) { return t == "true"; }));
            break;
        case 'l':
            publish(makeFromTable<int32_t>(
                id, f, [](const std::string& t) { return static_cast<int32_t>(std::stol(t)); }));
            break;
        case 'f':
            publish(makeFromTable<float>(id, f, [](const std::string& t) { return std::stof(t); }));
            break;
        default:
            publish(makeFromTable<std::string>(
                id, f, [](const std::string& t) { return t == "\"\"" ? std::string() : t; }));
            break;
        }
    }
    return id;
}

// One row: the parameters published, what a widget bound to the adapter of the last one sees
// (the states that hold, of "highlighted selected enabled visible"), and its maximum and
// minimum.
struct SAdapterCase
{
    const char* name;
    const char* published;
    const char* text;
    const char* states;
    float maximum;
    float minimum;
};

// Expected values from the adapter's rules, in single precision.
const SAdapterCase s_adapterCases[] = {
    // 0.125 x 100 = 12.5, + 0.5 = 13; the value is not its default (0), so highlighted.
    {"BalanceRoundsHalfUp", "SEW_BALANCE_X f 0 0.125 -1 1", "13", "highlighted enabled visible",
     1.0f, -1.0f},
    // -12.5 - 0.5 = -13: halves away from zero.
    {"BalanceRoundsHalfDownBelowZero", "SEW_BALANCE_X f 0 -0.125 -1 1", "-13",
     "highlighted enabled visible", 1.0f, -1.0f},
    // 45.7 + 0.125 = 45.825, /0.25 = 183.3, trunc 183, x 0.25 = 45.75; hundredths 4575 ->
    // "%.2f". Highlighted: (4570 + 12) div 25 x 25 = 4575 against (4000 + 12) div 25 x 25 = 4000.
    {"TensionOnTheQuarterGrid",
     "SEW_SHOW_THREAD_TENSION_STRATEGY b false; SEW_THREAD_TENSION f 4 4.57 0 9", "45.75",
     "highlighted enabled visible", 9.0f, 0.0f},
    // 45.5 + 0.125 = 45.625, /0.25 = 182.5 -> 182 x 0.25 = 45.5; hundredths 4550 -> "%.1f".
    {"TensionWholeTenthHasOneDecimal",
     "SEW_SHOW_THREAD_TENSION_STRATEGY b false; SEW_THREAD_TENSION f 4 4.55 0 9", "45.5",
     "highlighted enabled visible", 9.0f, 0.0f},
    // Relative: (4.5 - 4.0) x 10 = 5, + 0.125, grid 5.0 -> "%+.1f".
    {"TensionRelativeToTheDefault",
     "SEW_SHOW_THREAD_TENSION_STRATEGY b true; SEW_THREAD_TENSION f 4 4.5 0 9", "+5.0",
     "highlighted enabled visible", 9.0f, 0.0f},
    // Relative and at the default: 0 -> the empty text; equal on the grid, not highlighted.
    {"TensionAtTheDefaultIsEmptyWhenRelative",
     "SEW_SHOW_THREAD_TENSION_STRATEGY b true; SEW_THREAD_TENSION f 4 4 0 9", "", "enabled visible",
     9.0f, 0.0f},
    // trunc(229.99998) = 229, (229 + 25) div 50 x 50 = 250 -> "2.5"; the maximum is 60
    // whatever the parameter says.
    {"LengthInHalfMillimetresUp", "SEW_LMS_LENGTH f 2 2.3 0 20", "2.5",
     "highlighted enabled visible", 60.0f, 0.0f},
    // trunc(220.00000) = 220, (220 + 25) div 50 x 50 = 200 -> "2.0".
    {"LengthInHalfMillimetresDown", "SEW_LMS_LENGTH f 2 2.2 0 20", "2.0",
     "highlighted enabled visible", 60.0f, 0.0f},
    // 3725 div 60 = 62, 3725 mod 60 = 5; no static limits: maximum 1, minimum 0.
    {"OperatingTimeInMinutesAndSeconds", "TAV_TIME_POWER_ON l 0 3725", "62:5",
     "highlighted enabled visible", 1.0f, 0.0f},
    // Selected at 8 and below, highlighted at 25 and below, neither while the monitor is off.
    {"BobbinLevelFiveIsLowAndAlmostEmpty",
     "TAV_LOWER_THREAD_MONITOR_IS_ON b true; TAV_LOWER_BOBBIN_FILL_LEVEL l 100 5 0 100", "<8",
     "highlighted selected enabled visible", 100.0f, 0.0f},
    {"BobbinLevelEightIsStillSelected",
     "TAV_LOWER_THREAD_MONITOR_IS_ON b true; TAV_LOWER_BOBBIN_FILL_LEVEL l 100 8 0 100", "<8",
     "highlighted selected enabled visible", 100.0f, 0.0f},
    {"BobbinLevelNineIsOnlyHighlighted",
     "TAV_LOWER_THREAD_MONITOR_IS_ON b true; TAV_LOWER_BOBBIN_FILL_LEVEL l 100 9 0 100", "9",
     "highlighted enabled visible", 100.0f, 0.0f},
    {"BobbinLevelTwentyFiveIsHighlighted",
     "TAV_LOWER_THREAD_MONITOR_IS_ON b true; TAV_LOWER_BOBBIN_FILL_LEVEL l 100 25 0 100", "25",
     "highlighted enabled visible", 100.0f, 0.0f},
    {"BobbinLevelTwentySixIsPlain",
     "TAV_LOWER_THREAD_MONITOR_IS_ON b true; TAV_LOWER_BOBBIN_FILL_LEVEL l 100 26 0 100", "26",
     "enabled visible", 100.0f, 0.0f},
    {"BobbinLevelIsNotWarnedWhileTheMonitorIsOff",
     "TAV_LOWER_THREAD_MONITOR_IS_ON b false; TAV_LOWER_BOBBIN_FILL_LEVEL l 100 5 0 100", "<8",
     "enabled visible", 100.0f, 0.0f},
    // 190 + 180 = 370 >= 360 -> 10.0.
    {"OrientationShownFromTheOtherSide", "SEW_PATTERN_ORIENTATION_ANGLE f 0 190", "10.0",
     "highlighted enabled visible", 1.0f, 0.0f},
    // A final 'N' is not shown; a text has the numeric value 0, equal to its default 0.
    {"FootNameLosesItsFinalN", "TAV_PRESSER_FOOT_NAME s \"\" ABCN", "ABC", "enabled visible", 1.0f,
     0.0f},
    // A bool shows 1 and is highlighted while true; the monitors are disabled while stitching
    // without thread.
    {"MonitorSwitchIsDisabledWhileStitchingWithoutThread",
     "TAV_THREADLESS_STITCHING b true; TAV_LOWER_THREAD_MONITOR_IS_ON b false true", "1",
     "highlighted visible", 1.0f, 0.0f},
    // Value, default, minimum and maximum all equal: selected and disabled.
    {"FixedParameterIsSelectedAndDisabled", "SEW_MAX_SPEED l 5 5 5 5", "5", "selected visible",
     5.0f, 5.0f},
    {"NeverPublishedShowsNothing", "SEW_BALANCE_Y", "", "enabled", 1.0f, 0.0f},
    {"PresserFootUpIsAlwaysVisible", "TAV_PRESSER_FOOT_IS_UP", "", "enabled visible", 1.0f, 0.0f},
};

// The states that hold, in the tables' words.
std::string statesOf(CUIParamAdapter& adapter)
{
    std::string states;
    auto add = [&](bool holds, const char* word) {
        if (holds)
            states += (states.empty() ? "" : " ") + std::string(word);
    };
    add(adapter.isHighlighted(), "highlighted");
    add(adapter.isSelected(), "selected");
    add(adapter.isEnabled(), "enabled");
    add(adapter.isVisible(), "visible");
    return states;
}

TEST_F(UICIParamAdapter, ShowsEachParameterByItsRules)
{
    for (const SAdapterCase& row : s_adapterCases)
    {
        SCOPED_TRACE(row.name);
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        const int id = publishTable(
            row.published, [this](const PARI::CParameterPtr& parameter) { publish(parameter); });
        ASSERT_GT(id, 0);
        onWin([&] {
            CUIParameters cache;
            UIF::TUIFRef<CUIParamAdapter> adapter(cache.getParamAdapter(id));
            EXPECT_STREQ(adapter->getTextProvider()->getText(), row.text);
            EXPECT_EQ(statesOf(*adapter), row.states);
            EXPECT_EQ(adapter->getMaximum(), row.maximum);
            EXPECT_EQ(adapter->getMinimum(), row.minimum);
            adapter.reset(nullptr);
        });
    }
}

TEST_F(UICIParamAdapter, LongTextIsShownWholeAfterOneRegrowth)
{
    const struct
    {
        const char* name;
        PARI::CParameterPtr parameter;
        std::string text;
    } rows[] = {
        // 30 characters: the first format fills the 20-byte buffer with 19 and answers 31.
        {"FootName",
         makeParameter<std::string>(PARI::TAV_PRESSER_FOOT_NAME, "",
                                    std::string("FOOT-0123456789ABCDEFGHIJKLMNO")),
         "FOOT-0123456789ABCDEFGHIJKLMNO"},
        // 1e30 in single precision is 13234890 x 2^76 = 1000000015047466219876688855040;
        // "%.2f" of it has 34 characters.
        {"HugeFloat", makeParameter<float>(PARI::SEW_PATTERN_OFFSET_X, 0.0f, 1e30f),
         "1000000015047466219876688855040.00"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        publish(row.parameter);
        const int id = row.parameter->getId();
        const int needed = static_cast<int>(row.text.size()) + 1;
        onWin([&] {
            CUIParameters cache;
            UIF::TUIFRef<CUIParamAdapter> adapter(cache.getParamAdapter(id));
            auto* provider =
                static_cast<CUIParamAdapter::CValueTextProvider*>(adapter->getTextProvider());
            char small[CUIParamAdapter::CValueTextProvider::INITIAL_SIZE];
            EXPECT_EQ(CUIParamAdapter::CValueTextProvider::format(*adapter, small, sizeof small),
                      needed);
            EXPECT_EQ(std::string(small), row.text.substr(0, sizeof small - 1));
            EXPECT_EQ(provider->getText(), row.text);
            EXPECT_EQ(provider->getBufferSize(), needed);
            adapter.reset(nullptr);
        });
    }
}

TEST_F(UICIParamAdapter, OnlyChangesOfWhatIsShownReachTheWidgets)
{
    UIF::TUIFRef<CUIParamAdapter> adapter;
    UICIParamTest::CCountingObserver widget;
    CUIParameters* cache = nullptr;
    onWin([&] {
        cache = new CUIParameters();
        adapter = cache->getParamAdapter(PARI::SEW_BALANCE_X);
        adapter->addObserver(&widget);
    });
    auto seen = [&] {
        int count = 0;
        onWin([&] { count = widget.count; });
        return count;
    };
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 0.0f, 0.5f, -1.0f, 1.0f));
    EXPECT_EQ(seen(), 1);
    // A new parameter object with the same value, default and limits.
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 0.0f, 0.5f, -1.0f, 1.0f));
    EXPECT_EQ(seen(), 1);
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 0.0f, 0.5f, -1.0f, 2.0f));
    EXPECT_EQ(seen(), 2);
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 0.0f, 0.5f, -0.5f, 2.0f));
    EXPECT_EQ(seen(), 3);
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 0.25f, 0.5f, -0.5f, 2.0f));
    EXPECT_EQ(seen(), 4);
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 0.25f, 0.75f, -0.5f, 2.0f));
    EXPECT_EQ(seen(), 5);
    onWin([&] {
        EXPECT_EQ(adapter->getValue(), 0.75f);
        EXPECT_STREQ(adapter->getTextProvider()->getText(), "75");
        adapter->removeObserver(&widget);
        adapter.reset(nullptr);
        EXPECT_EQ(cache->getAdapterCount(), 0u);
        delete cache;
    });
}

TEST_F(UICIParamAdapter, SetValueAsksTheOwnerByTheKeysType)
{
    publish(makeParameter<float>(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0f, 0.0f, -180.0f, 180.0f));
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 0.0f, 0.0f, -1.0f, 1.0f));
    onWin([&] {
        CUIParameters cache;
        auto set = [&](int id, float value) {
            UIF::TUIFRef<CUIParamAdapter> adapter(cache.getParamAdapter(id));
            const PARI::CParameter* shown = adapter->getParameter().get();
            adapter->setValue(value);
            // The adapter shows what the owner publishes, not what was asked for.
            EXPECT_EQ(adapter->getParameter().get(), shown);
        };
        set(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, 0.4f);
        set(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, 0.0f);
        set(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, 2.9f);
        set(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, -2.9f);
        // Never published: no limits, sent as it is.
        set(PARI::SEW_BALANCE_Y, 7.5f);
        set(PARI::SEW_BALANCE_X, 1.5f);
        set(PARI::SEW_BALANCE_X, -3.0f);
        // The orientation wraps by its range: -180 + 200 - 180, 180 + (-200) + 180.
        set(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 200.0f);
        set(PARI::SEW_PATTERN_ORIENTATION_ANGLE, -200.0f);
        // A text key cannot take a number.
        set(PARI::TAV_PRESSER_FOOT_NAME, 1.0f);
    });
    EXPECT_EQ(requests(), (std::vector<std::string>{
                              "change 89 bool true", "change 89 bool false", "change 337 long 2",
                              "change 337 long -2", "change 13 float 7.500000",
                              "change 12 float 1.000000", "change 12 float -1.000000",
                              "change 334 float -160.000000", "change 334 float 160.000000"}));
}

TEST_F(UICIParamAdapter, AdaptersAreSharedWithinACacheAndNotAcrossCaches)
{
    publish(makeParameter<int32_t>(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, 100, 40, 0, 100));
    onWin([&] {
        CUIParameters first;
        CUIParameters second;
        UIF::TUIFRef<CUIParamAdapter> a(first.getParamAdapter(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL));
        UIF::TUIFRef<CUIParamAdapter> b(first.getParamAdapter(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL));
        UIF::TUIFRef<CUIParamAdapter> c(second.getParamAdapter(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL));
        EXPECT_EQ(a.get(), b.get());
        EXPECT_NE(a.get(), c.get());
        EXPECT_EQ(
            PARI::CMsgPARParameterChanged::getReceiverCount(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL), 2);
        // The last widget lets go: the adapter leaves its cache and its subscription.
        a.reset(nullptr);
        b.reset(nullptr);
        EXPECT_EQ(first.getAdapterCount(), 0u);
        EXPECT_EQ(
            PARI::CMsgPARParameterChanged::getReceiverCount(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL), 1);
        // A new one starts from the last published parameter.
        a = first.getParamAdapter(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL);
        EXPECT_EQ(a->getValue(), 40.0f);
        a.reset(nullptr);
        c.reset(nullptr);
    });
}

TEST_F(UICIParamAdapter, AdapterOfAGoneCacheKeepsItsValueAndAsksNothing)
{
    publishTable("TAV_LOWER_THREAD_MONITOR_IS_ON b false",
                 [this](const PARI::CParameterPtr& p) { publish(p); });
    publish(makeParameter<int32_t>(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, 100, 5, 0, 100));
    UIF::TUIFRef<CUIParamAdapter> adapter;
    onWin([&] {
        auto* cache = new CUIParameters();
        adapter = cache->getParamAdapter(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL);
        EXPECT_FALSE(adapter->isSelected());
        delete cache;
        EXPECT_EQ(adapter->getOwner(), nullptr);
        adapter->setValue(30.0f);
    });
    publish(makeParameter<int32_t>(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, 100, 60, 0, 100));
    onWin([&] {
        EXPECT_EQ(adapter->getValue(), 5.0f);
        // Without an owner the monitor's state is not asked.
        EXPECT_TRUE(adapter->isSelected());
        EXPECT_TRUE(adapter->isHighlighted());
        adapter.reset(nullptr);
    });
    EXPECT_TRUE(requests().empty());
}

TEST_F(UICIParamAdapter, CacheActionsAskTheSetsToSaveAndToDropTheTempLayer)
{
    onWin([&] {
        CUIParameters cache;
        UICI::IUIAction* save = cache.getSaveSettingsAction();
        UICI::IUIAction* clear = cache.getClearSettingsAction();
        EXPECT_EQ(save, cache.getSaveSettingsAction());
        EXPECT_EQ(clear, cache.getClearSettingsAction());
        save->execute();
        clear->doExecute(5);
    });
    EXPECT_EQ(requests(), (std::vector<std::string>{"save", "clear 2"}));
}

} // namespace
