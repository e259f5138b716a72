// The small state models and the diagnostic models of the screens: the modified percentage, the
// run mode, the free value, the observables list (fed as the registry writes, and refreshed from
// the registry in virtual time) and the vector parameter model against a parameter owner that
// publishes the lists and records the change requests.
#include "UICIParamTestSupport.h"
#include "UICUtilTestSupport.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/CObservableFloat.h"
#include "serialisation/TCSI/CObservableLong.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_framework/tests/HTMLTestSupport.h"
#include "ui_utilities/UICUtil/CUIModelIsSubSystemRegistered.h"
#include "ui_utilities/UICUtil/CUIModelModifiedPercentage.h"
#include "ui_utilities/UICUtil/CUIModelObservables.h"
#include "ui_utilities/UICUtil/CUIModelSYMRunMode.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"
#include "ui_utilities/UICUtil/CUIModelVectorParam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace statemodelstest
{

using UICIParamTest::CCountingObserver;

// A window built where no system manager runs (a screen's own test) shows no optional subsystem.
TEST(UICUtilSubSystemPresenceTest, WithoutASystemManagerNoSubsystemIsPresent)
{
    // The expectations below are about the absence of the manager, so one left running by another
    // test must stop this test here and not decide its result.
    ASSERT_FALSE(SYM::CSystemMGR::hasInstance());
    UIF::TUIFRef<UICUtil::CUIModelIsSubSystemRegistered> model(
        new UICUtil::CUIModelIsSubSystemRegistered("WFC"));
    EXPECT_FALSE(model->isEnabled());
    EXPECT_FALSE(model->isVisible());
}

// The percentage is the distance from the default divided by the distance to the limit on the same
// side. 75 gives (75 - 50) / (150 - 50) = 25 %, while 25 gives (25 - 50) / (50 - 0) = -50 %,
// though both values are 25 away from the default.
TEST(UICUtilModifiedPercentageTest, EachSideOfTheDefaultIsScaledToItsOwnLimit)
{
    // Default 50 in 0..150: +100 is 100 above, -100 is 50 below.
    const struct
    {
        float value;
        float percentage;
    } cases[] = {{100, 50}, {25, -50}, {50, 0}, {150, 100}, {0, -100}, {75, 25}};
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> source(new UIF::CUIFDefaultValueModel());
    source->setMinimum(0);
    source->setMaximum(150);
    source->setDefaultValue(50);
    // The source starts at its default, and each case in the table differs from the value before
    // it (50 to 100, 100 to 25 and so on). The count of six notifications below relies on this, so
    // a case that repeats its predecessor would change what is tested.
    source->setValue(50);
    UIF::TUIFRef<UICUtil::CUIModelModifiedPercentage> model(
        new UICUtil::CUIModelModifiedPercentage(source.get(), false));
    CCountingObserver observer;
    // The observer joins only after the source has been set up and the model built, so the count
    // covers the cases alone.
    model->addObserver(&observer);
    EXPECT_EQ(model->getMinimum(), -100.0f);
    EXPECT_EQ(model->getMaximum(), 100.0f);
    for (const auto& c : cases)
    {
        source->setValue(c.value);
        EXPECT_FLOAT_EQ(model->getValue(), c.percentage) << c.value;
        // It answers as its source does: highlighted away from the default.
        EXPECT_EQ(model->isHighlighted(), c.value != 50) << c.value;
    }
    EXPECT_EQ(observer.count, 6) << "one notification per change of the source";
    model->removeObserver(&observer);
    // This drops the test's reference to the model. Afterwards the source may hold no observer and
    // only the one reference of the test's own variable, which shows that the model gave back both
    // its registration and its reference.
    model = nullptr;
    EXPECT_EQ(source->getObserverCount(), 0u) << "the model left its source";
    EXPECT_EQ(source->getRefCount(), 1);
}

TEST(UICUtilModifiedPercentageTest, ALimitAtTheDefaultGivesTheFullPercentage)
{
    // Here the span between the default and the limit is 0, so a plain division has no result. 3
    // lies above a default of 2 that is also the maximum and gives +100. -1 lies below a default
    // of 0 that is also the minimum and gives -100. A value equal to the default gives 0 even when
    // both limits coincide with it.
    EXPECT_EQ(UICUtil::CUIModelModifiedPercentage::percentage(3, 2, 0, 2), 100.0f);
    EXPECT_EQ(UICUtil::CUIModelModifiedPercentage::percentage(-1, 0, 0, 2), -100.0f);
    EXPECT_EQ(UICUtil::CUIModelModifiedPercentage::percentage(2, 2, 2, 2), 0.0f);
}

TEST(UICUtilModifiedPercentageDeathTest, ANullSourceIsABrokenInvariant)
{
    // The death test runs the constructor in a child process and looks for the failed condition in
    // what the child writes to stderr. Rewording that condition in the constructor therefore fails
    // this test.
    EXPECT_DEATH(UICUtil::CUIModelModifiedPercentage(nullptr, false), "source != nullptr");
}

TEST(UICUtilRunModeModelTest, ANewRunModeNotifiesAndTheSameOneDoesNot)
{
    // The model is held by a plain pointer and not by a TUIFRef, because the test follows the
    // thing's own reference: it exists after createThings and is the last one when terminate is
    // called.
    auto* model = new UICUtil::CUIModelSYMRunMode();
    ASSERT_TRUE(model->createThings());
    CCountingObserver observer;
    model->addObserver(&observer);
    EXPECT_EQ(model->getValue(), 0.0f);
    // 0 is already the model's value, so setting it is no change and the count stays 0. Of the two
    // calls with 2 that follow, only the first changes something, which makes the count 1.
    model->setRunMode(0);
    EXPECT_EQ(observer.count, 0);
    model->setRunMode(2);
    model->setRunMode(2);
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(model->getValue(), 2.0f);
    // The observer lives on the stack and leaves before the model ends, so the model never keeps a
    // pointer to it.
    model->removeObserver(&observer);
    // The thing's own reference goes with terminate; the model with it.
    EXPECT_EQ(model->getRefCount(), 1);
    model->terminate();

    // The free value model goes through the same life: created, set, one reference left,
    // terminated.
    auto* value = new UICUtil::CUIModelValue();
    ASSERT_TRUE(value->createThings());
    value->setValue(4);
    EXPECT_EQ(value->getValue(), 4.0f);
    EXPECT_EQ(value->getRefCount(), 1);
    value->terminate();
}

// The model's timer receiver belongs to the window thread.
class UICUtilObservablesTest : public UICUtilTest::CUtilFixture
{
protected:
    // The lines of the model's items that belong to this test ("UIT-..."), or all of them.
    std::vector<std::string> lines(UICUtil::CUIModelObservables& model, bool ownOnly = true)
    {
        std::vector<std::string> found;
        onWin([&] {
            // The maximum is the last index and not the number of items. An empty model answers
            // -1, so the loop body does not run.
            for (int i = 0; i <= static_cast<int>(model.getMaximum()); ++i)
            {
                auto* item = static_cast<UICUtil::CUIModelObservables::CObservable*>(
                    model.getItem(static_cast<float>(i)));
                // Searching backwards from position 0 can match only at the start of the line,
                // which makes this a prefix test. A line that carries "UIT-" further in does not
                // count as the test's own.
                if (!ownOnly || item->getLine().rfind("UIT-", 0) == 0)
                    found.push_back(item->getLine());
            }
        });
        return found;
    }
};

// What the registry writes for one observable, and the lines the model makes of it.
TEST_F(UICUtilObservablesTest, EachObservableBecomesOneLine)
{
    using Write = std::function<void(BTI::ITypedWriter&)>;
    // Each case gives the model one record per entry of writes, in that order, and lists the lines
    // expected in the same order. A null filter keeps all observables, while a filter keeps only
    // the one it names.
    const struct
    {
        const char* name;
        const char* filter;
        std::vector<Write> writes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a float",
         nullptr,
         {[](auto& w) { w.write(uint32_t{3}).write("Speed").write(char{6}).write(1.5f); }},
         {"Speed: 1.500"}},
        {"a long",
         nullptr,
         {[](auto& w) {
             w.write(uint32_t{3}).write("CNS-Pos").write(char{7}).write(int32_t{-12});
         }},
         {"CNS-Pos: -12"}},
        {"a filter keeps its observable only",
         "CNS-Pos",
         {[](auto& w) { w.write(uint32_t{3}).write("Speed").write(char{6}).write(1.5f); },
          [](auto& w) {
              // The record for Speed comes before this one and must leave no line behind, so the
              // result has one line and not two.
              w.write(uint32_t{3}).write("CNS-Pos").write(char{7}).write(int32_t{-12});
          }},
         {"CNS-Pos: -12"}},
        {"a start script",
         nullptr,
         {[](auto& w) { w.write(int32_t{77}).write("startupscripts.zip|a.xml").write("x"); }},
         {"a.xml: x"}},
        {"another script",
         nullptr,
         {[](auto& w) { w.write(int32_t{77}).write("V:\\b.xml").write("CCmdWait"); }},
         {"V:\\b.xml: CCmdWait"}},
        {"a statechart",
         nullptr,
         {[](auto& w) { w.write(uint32_t{9}).write("class Foo").write("class Foo_Idle"); },
          [](auto& w) { w.write(uint32_t{9}).write("class Bar").write("not started"); }},
         {"Foo_Idle", "not started"}},
        {"an unnamed statechart stays one line",
         nullptr,
         {[](auto& w) { w.write(uint32_t{9}).write(static_cast<const char*>(nullptr)).write("s"); },
          [](auto& w) { w.write(uint32_t{3}).write("Speed").write(char{6}).write(2.0); }},
         {": s", "Speed: 2.000"}},
        {"a name that carries its colon shows it once",
         nullptr,
         {[](auto& w) {
             // The name already ends in a colon and a space, so the model must not add its own
             // separator. The value is shown with three decimals: 6.45215 becomes 6.452.
             w.write(uint32_t{3})
                 .write("PresserFootStepperPosition[mm]: ")
                 .write(char{6})
                 .write(6.45215f);
         }},
         {"PresserFootStepperPosition[mm]: 6.452"}},
        {"a bool",
         nullptr,
         {[](auto& w) { w.write(uint32_t{3}).write("Ready").write(char{0}).write(true); }},
         {"Ready: 1"}},
    };
    for (const auto& c : cases)
    {
        UIF::TUIFRef<UICUtil::CUIModelObservables> model;
        onWin([&] {
            model = new UICUtil::CUIModelObservables(c.filter);
            // As one refresh writes them.
            for (const Write& write : c.writes)
                write(*model);
        });
        // The names in the table do not begin with "UIT-", so the list is read without the prefix
        // test, which would drop every line.
        EXPECT_EQ(lines(*model, false), c.lines) << c.name;
        onWin([&] {
            if (c.filter != nullptr)
            {
                // Only a model with a filter offers a text of its own, the line of its one
                // observable. The text can be a literal because a single case in the table has a
                // filter.
                ASSERT_NE(model->getTextProvider(), nullptr) << c.name;
                EXPECT_STREQ(model->getTextProvider()->getText(), "CNS-Pos: -12");
            }
            else
                EXPECT_EQ(model->getTextProvider(), nullptr);
            // Filling the list selects nothing, so the value stays at -1.
            EXPECT_EQ(model->getValue(), -1.0f);
            model = nullptr;
        });
    }
}

// The models are polled and not pushed: building one starts nothing, the first draw reads the
// registry at once, and after that a refresh follows every 1000 ms of virtual time.
TEST_F(UICUtilObservablesTest, TheListFollowsTheRegistryEverySecondFromTheFirstDraw)
{
    TCSI::CTraceZone zone("UIT", TCSI::eError);
    // Both observables exist before the first draw, and the list shows them in the order in which
    // they are made here: speed, then position.
    TCSI::CObservableFloat speed("UIT-Speed", zone, 1.5f);
    TCSI::CObservableLong position("UIT-Pos", zone, -12);
    UIF::TUIFRef<UICUtil::CUIModelObservables> all;
    UIF::TUIFRef<UICUtil::CUIModelObservables> one;
    CCountingObserver observer;
    onWin([&] {
        all = new UICUtil::CUIModelObservables(nullptr);
        one = new UICUtil::CUIModelObservables("UIT-Pos");
        all->addObserver(&observer);
    });
    EXPECT_EQ(all->getMaximum(), -1.0f) << "nothing before the first draw";
    // Two whole periods pass without a draw, and the list must still be empty. This shows that the
    // timer starts with prepareDraw and not with the constructor.
    OXF::stepMs(2000);
    EXPECT_EQ(all->getMaximum(), -1.0f);
    onWin([&] {
        all->prepareDraw(nullptr);
        one->prepareDraw(nullptr);
    });
    EXPECT_EQ(lines(*all), (std::vector<std::string>{"UIT-Speed: 1.500", "UIT-Pos: -12"}));
    EXPECT_EQ(lines(*one), std::vector<std::string>{"UIT-Pos: -12"});
    EXPECT_EQ(one->getMaximum(), 0.0f);
    // The observer is attached to the unfiltered model only, so the refresh of the other one does
    // not count here.
    EXPECT_EQ(observer.count, 1);

    // The new value does not reach the model by itself. At 990 ms after the draw the old line
    // still stands, and the remaining 10 ms complete the period and bring 2.250.
    speed.setValue(2.25f);
    OXF::stepMs(990);
    EXPECT_EQ(lines(*all), (std::vector<std::string>{"UIT-Speed: 1.500", "UIT-Pos: -12"}));
    OXF::stepMs(10);
    EXPECT_EQ(lines(*all), (std::vector<std::string>{"UIT-Speed: 2.250", "UIT-Pos: -12"}));
    EXPECT_EQ(observer.count, 2);
    onWin([&] {
        // A second draw starts nothing more.
        all->prepareDraw(nullptr);
        // The observer goes first, as it lives on the stack. Both models are then released on the
        // window thread, to which their timer receivers belong.
        all->removeObserver(&observer);
        all = nullptr;
        one = nullptr;
    });
}

// A parameter owner that publishes the lists; items are looked at on the window thread.
class UICUtilVectorParamTest : public UICIParamTest::CParamFixture
{
protected:
    // The parameters are used in pairs, a list and the parameter that holds the chosen element:
    // 212 with 378 for strings, 379 with 380 for integers.
    static constexpr int kNeedleTypes = 212; // string list
    static constexpr int kNeedleType = 378;  // string
    static constexpr int kNeedleSizes = 379; // long list
    static constexpr int kNeedleSize = 380;  // long

    // The model is released on the window thread while the parameter owner of the base fixture
    // still exists, so it must go before the base class is torn down.
    void TearDown() override
    {
        onWin([this] { m_model = nullptr; });
        UICIParamTest::CParamFixture::TearDown();
    }

    // The list may be published before or after this call, and the tests do both. The observer is
    // attached after construction, so only later changes count.
    void make(int list, int value, const char* prefix, const char* filter)
    {
        onWin([&] {
            m_model = new UICUtil::CUIModelVectorParam(list, value, prefix, filter);
            m_model->addObserver(&m_observer);
        });
    }
    // Per item: "<name>|<text or -> |<picture or ->".
    std::vector<std::string> items()
    {
        std::vector<std::string> found;
        onWin([&] {
            for (int i = 0; i <= static_cast<int>(m_model->getMaximum()); ++i)
            {
                UIF::CUIFPresentationModel* item = m_model->getItem(static_cast<float>(i));
                UIF::IUIFTextProvider* text = item->getTextProvider();
                UIF::IUIFBitmapProvider* bitmap = item->getBitmapProvider();
                // A picture is reported only when the provider exists and also has a bitmap. An
                // item without a name prefix has an empty name, so the string "A" reads "|A|-".
                found.push_back(
                    std::string(item->getName()) + "|" + (text != nullptr ? text->getText() : "-") +
                    "|" + (bitmap != nullptr && bitmap->getBitmap() != nullptr ? "picture" : "-"));
            }
        });
        return found;
    }
    float value()
    {
        float v = 0;
        onWin([&] { v = m_model->getValue(); });
        return v;
    }

    UIF::TUIFRef<UICUtil::CUIModelVectorParam> m_model;
    // Declared after m_model and therefore destroyed before it. The release in TearDown keeps the
    // model from outliving its observer.
    CCountingObserver m_observer;
};

// An element passes when its name stands in the filter with a comma on both sides. ",A,C,"
// contains ",A," and ",C,", but "A,C" contains neither, so it drops all three. A null filter keeps
// everything.
TEST_F(UICUtilVectorParamTest, AStringListIsFilteredByItsCommaFramedNames)
{
    publish(UICIParamTest::makeParameter<std::vector<std::string>>(kNeedleTypes, {"A", "B", "C"}));
    const struct
    {
        const char* filter;
        std::vector<std::string> items;
    } cases[] = {
        {",A,C,", {"|A|-", "|C|-"}},
        {"A,C", {}},
        {nullptr, {"|A|-", "|B|-", "|C|-"}},
        {"", {"|A|-", "|B|-", "|C|-"}},
    };
    for (const auto& c : cases)
    {
        make(kNeedleTypes, kNeedleType, nullptr, c.filter);
        EXPECT_EQ(items(), c.items) << (c.filter != nullptr ? c.filter : "(null)");
        onWin([this] { m_model = nullptr; });
    }
}

// Indices count the filtered list. With A and C left, a published "C" has index 1 and not 2, and
// "B" has no index and gives -1.
TEST_F(UICUtilVectorParamTest, TheValueIsTheIndexOfThePublishedElement)
{
    publish(UICIParamTest::makeParameter<std::vector<std::string>>(kNeedleTypes, {"A", "B", "C"}));
    make(kNeedleTypes, kNeedleType, nullptr, ",A,C,");
    EXPECT_EQ(value(), -1.0f) << "nothing published";
    publish(UICIParamTest::makeParameter<std::string>(kNeedleType, "C"));
    EXPECT_EQ(value(), 1.0f);
    publish(UICIParamTest::makeParameter<std::string>(kNeedleType, "B"));
    EXPECT_EQ(value(), -1.0f) << "filtered out";
    EXPECT_EQ(m_observer.count, 2) << "each change of the value notifies";

    // Choosing asks the owner; the value changes only when it publishes.
    // Indices are truncated: 0.7 chooses A.
    onWin([this] { m_model->setValue(0.7f); });
    EXPECT_EQ(requests(), std::vector<std::string>{"change 378 string A"});
    EXPECT_EQ(value(), -1.0f);
    // None of these three asks the owner. The last index is 1, so 5 and -1 lie outside, and so
    // does 1.5: the range is checked on the value as given, before it is truncated to 1.
    onWin([this] {
        m_model->setValue(5);
        m_model->setValue(1.5f);
        m_model->setValue(-1);
    });
    EXPECT_TRUE(requests().empty());
    // Two notifications came from the published values and four from the choices 0.7, 5, 1.5 and
    // -1, so a choice that is turned down notifies as well.
    EXPECT_EQ(m_observer.count, 6) << "every choice notifies";
}

// The model is built before any list exists and starts empty. Each published list replaces the one
// before it as a whole: after {"X"}, neither A nor B remains.
TEST_F(UICUtilVectorParamTest, AChangedListReplacesTheItems)
{
    make(kNeedleTypes, kNeedleType, nullptr, nullptr);
    EXPECT_EQ(items(), std::vector<std::string>{});
    publish(UICIParamTest::makeParameter<std::vector<std::string>>(kNeedleTypes, {"A", "B"}));
    EXPECT_EQ(items(), (std::vector<std::string>{"|A|-", "|B|-"}));
    publish(UICIParamTest::makeParameter<std::vector<std::string>>(kNeedleTypes, {"X"}));
    EXPECT_EQ(items(), std::vector<std::string>{"|X|-"});
    EXPECT_EQ(m_observer.count, 2);
}

TEST_F(UICUtilVectorParamTest, IntegerElementsShowThePicturesTheFactoryHas)
{
    // The factory knows a bitmap for "P2" alone. Item names are the prefix and the number, so 2
    // shows a picture and no text, while 1 and 3 fall back to their number as text.
    htmltest::TestFactory factory;
    factory.bitmaps["P2"] = htmltest::bmp(4, 3, 0x00FF00, 0x000000);
    publish(UICIParamTest::makeParameter<std::vector<int32_t>>(kNeedleSizes, {1, 2, 3}));
    publish(UICIParamTest::makeParameter<int32_t>(kNeedleSize, 3));
    // The filter is for strings only.
    make(kNeedleSizes, kNeedleSize, "P", ",1,");
    // All three items are present although the filter names only 1, which shows that the filter is
    // ignored for integers.
    EXPECT_EQ(items(), (std::vector<std::string>{"P1|1|-", "P2|-|picture", "P3|3|-"}));
    EXPECT_EQ(value(), 2.0f);
    // The request carries the element and not the index: choosing index 0 asks for the value 1.
    onWin([this] { m_model->setValue(0); });
    EXPECT_EQ(requests(), std::vector<std::string>{"change 380 long 1"});
    // The pictures' providers go with the model, before the factory.
    onWin([this] { m_model = nullptr; });
}

} // namespace statemodelstest
