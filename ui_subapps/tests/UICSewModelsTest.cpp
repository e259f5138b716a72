// The sewing screens' models: stitch width and length, the state models and the presser-foot
// advice, each against a parameter cache on the window thread fed with published parameters
// (value, DEFAULT, limits) by an owner that also records the change requests it gets.
//
// Expected values follow the models' rules (the headers): the machine width is the span of
// SEW_MACHINE_RANGE_X's limits (5.5 at 1.0 or less); the class is 5.5, 9 or 11 by the foot's
// span cut to the machine width; the width is scale x machine width in hundredths (float,
// truncated), raised by 5 when the last digit is 5 or more, printed on one decimal and never
// above the class; the length is scale x measure (5.0 at 1.0 or less) in thousandths (float,
// truncated), to the nearest 50 with halves up, printed on two decimals. The float products of
// the rows were checked in single precision: 5.5 x 0.4 x 100 = 220, 20 x 0.158 x 100 = 316,
// 20 x 0.157 x 100 = 314, 2 x 0.125 x 100 = 25, 0.2174 x 10 x 1000 = 2174, 0.2175 x 10 x 1000 =
// 2175, 0.43 x 5 x 1000 = 2150.
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_subapps/UICSew/CUICSewModelBalanceFFYFFXUFY.h"
#include "ui_subapps/UICSew/CUICSewModelHasLengthControlFeature.h"
#include "ui_subapps/UICSew/CUICSewModelIsManualSegmentFeatureActive.h"
#include "ui_subapps/UICSew/CUICSewModelPositionAtCombiBegin.h"
#include "ui_subapps/UICSew/CUICSewModelPresserFootWarning.h"
#include "ui_subapps/UICSew/CUICSewModelRecommendedPresserFootAlert.h"
#include "ui_subapps/UICSew/CUICSewModelResetBalanceFFYFFX.h"
#include "ui_subapps/UICSew/CUICSewModelSecuritySelected.h"
#include "ui_subapps/UICSew/CUICSewModelStitchLength.h"
#include "ui_subapps/UICSew/CUICSewModelStitchWidth.h"
#include "ui_subapps/UICSew/CUICSewModelThreadlessStitching.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using UICIParamTest::makeParameter;
using namespace UICSew;

// Records the text of its model at each notification.
class CTextObserver : public UIF::CUIFModelCB
{
public:
    explicit CTextObserver(std::function<std::string()> text) : m_text(std::move(text)) {}
    void modelChanged(UIF::CUIFModel*) override { seen.push_back(m_text()); }
    std::vector<std::string> seen;

private:
    std::function<std::string()> m_text;
};

class UICSewModels : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        CParamFixture::SetUp();
        onWin([this] { m_parameters = std::make_unique<UICI::CUIParameters>(); });
    }

    void TearDown() override
    {
        onWin([this] { m_parameters.reset(); });
        CParamFixture::TearDown();
    }

    // A thing model made, referenced by the test and bound on the window thread.
    template <class M> M* bind()
    {
        M* model = nullptr;
        onWin([&] {
            model = new M(m_parameters.get());
            model->addRef();
            EXPECT_TRUE(model->createThings());
            model->addObserver(&m_observer);
        });
        return model;
    }

    // Unbinds it and drops the test's reference, which deletes it.
    template <class M> void unbind(M* model)
    {
        onWin([&] {
            model->removeObserver(&m_observer);
            model->terminate();
            EXPECT_EQ(model->getRefCount(), 1);
            model->release();
        });
    }

    // A stand-alone model, made and deleted on the window thread.
    template <class M> std::unique_ptr<M, std::function<void(M*)>> makeStandAlone()
    {
        M* model = nullptr;
        onWin([&] {
            model = new M();
            model->addRef();
            model->addObserver(&m_observer);
        });
        return {model, [this](M* m) {
                    onWin([&] {
                        m->removeObserver(&m_observer);
                        m->release();
                    });
                }};
    }

    template <class F> auto onWinValue(F fn)
    {
        decltype(fn()) result{};
        onWin([&] { result = fn(); });
        return result;
    }

    int takeNotifications() { return std::exchange(m_observer.count, 0); }

    void publishFloat(int id, float def, std::optional<float> value = std::nullopt,
                      std::optional<float> min = std::nullopt,
                      std::optional<float> max = std::nullopt)
    {
        publish(makeParameter<float>(id, def, value, min, max));
    }

    void publishBool(int id, bool value) { publish(makeParameter<bool>(id, false, value)); }
    void publishLong(int id, int32_t value) { publish(makeParameter<int32_t>(id, 0, value)); }
    void publishText(int id, const std::string& text)
    {
        publish(makeParameter<std::string>(id, text));
    }
    // A parameter with a TEMP value and no DEFAULT layer.
    void publishWithoutDefault(int id, float value)
    {
        PARI::CParameterPtr parameter(new PARI::CParameter(id, nullptr, nullptr, nullptr));
        parameter->setTempValue(new PARI::CVariant(value));
        publish(parameter);
    }
    // A foot width range from 0 to span.
    void publishFootRange(double span)
    {
        publish(makeParameter<std::vector<double>>(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE,
                                                   std::vector<double>{0.0, span}));
    }

    std::unique_ptr<UICI::CUIParameters> m_parameters;
    UICIParamTest::CCountingObserver m_observer;
};

TEST_F(UICSewModels, TheStitchWidthFollowsMachineFootAndScale)
{
    struct Row
    {
        float machineRange;
        double footRange;
        float scale;
        float machineWidth, widthClass, width;
        const char* text;
    };
    const Row rows[] = {
        // A span of 1.0 or less is taken as 5.5; 5.5 x 0.4 = 2.2.
        {1.0f, 5.5, 0.4f, 5.5f, 5.5f, 2.2f, "2.2"},
        // 1.01 stands; the foot's 9 mm are cut to it, so the class is 5.5.
        {1.01f, 9.0, 1.0f, 1.01f, 5.5f, 1.01f, "1.0"},
        // 316 hundredths end in 6: 321, "3.2"; 314 end in 4: "3.1".
        {20.0f, 5.51, 0.158f, 20.0f, 9.0f, 3.16f, "3.2"},
        {20.0f, 9.0, 0.157f, 20.0f, 9.0f, 3.14f, "3.1"},
        // 25 hundredths end in 5: 30, "0.3" (printing 0.25 itself would give "0.2").
        {2.0f, 5.5, 0.125f, 2.0f, 5.5f, 0.25f, "0.3"},
        {20.0f, 9.01, 0.5f, 20.0f, 11.0f, 10.0f, "10.0"},
        // A foot wider than the machine is cut to it: 9.01 on an 8 mm machine is class 9.
        {8.0f, 9.01, 1.0f, 8.0f, 9.0f, 8.0f, "8.0"},
        // Above the class: the class in value and text.
        {20.0f, 5.5, 0.5f, 20.0f, 5.5f, 5.5f, "5.5"},
        {20.0f, 9.0, 0.5f, 20.0f, 9.0f, 9.0f, "9.0"},
    };
    for (const Row& row : rows)
    {
        publishFloat(PARI::SEW_MACHINE_RANGE_X, 0.0f, std::nullopt, 0.0f, row.machineRange);
        publishFootRange(row.footRange);
        publishFloat(PARI::SEW_SCALE_X, 0.25f, row.scale);
        auto* model = bind<CUICSewModelStitchWidth>();
        const std::string where = std::to_string(row.machineRange) + " " +
                                  std::to_string(row.footRange) + " " + std::to_string(row.scale);
        onWin([&] {
            CUICSewModelStitchWidth::CModelScaleX* scale = model->getModelScaleX();
            EXPECT_FLOAT_EQ(scale->getMaximum(), row.machineWidth) << where;
            EXPECT_FLOAT_EQ(scale->getValue(), row.widthClass) << where;
            EXPECT_FLOAT_EQ(model->getMaximum(), row.widthClass) << where;
            EXPECT_FLOAT_EQ(model->getValue(), row.width) << where;
            EXPECT_STREQ(model->getTextProvider()->getText(), row.text) << where;
            // The default is SEW_SCALE_X's default times the machine width.
            EXPECT_FLOAT_EQ(model->getDefaultValue(), 0.25f * row.machineWidth) << where;
            EXPECT_TRUE(model->isHighlighted()) << where;
        });
        unbind(model);
    }
    EXPECT_EQ(onWinValue([this] { return m_parameters->getAdapterCount(); }), 0u)
        << "terminate lets every adapter go";
}

TEST_F(UICSewModels, AWidthChangeNotifiesOnceWithTheNewText)
{
    publishFloat(PARI::SEW_MACHINE_RANGE_X, 0.0f, std::nullopt, 0.0f, 20.0f);
    publishFootRange(9.0);
    publishFloat(PARI::SEW_SCALE_X, 0.25f);
    auto* model = bind<CUICSewModelStitchWidth>();
    CTextObserver texts([model] { return std::string(model->getWidthText()); });
    onWin([&] {
        EXPECT_FALSE(model->isHighlighted());
        EXPECT_STREQ(model->getWidthText(), "5.0");
        model->addObserver(&texts);
    });
    publishFloat(PARI::SEW_SCALE_X, 0.25f, 0.158f);
    // The machine narrows to 10: the class and the width follow through the class model.
    publishFloat(PARI::SEW_MACHINE_RANGE_X, 0.0f, std::nullopt, 0.0f, 10.0f);
    EXPECT_EQ(texts.seen, (std::vector<std::string>{"3.2", "1.6"}));
    onWin([&] { model->removeObserver(&texts); });
    unbind(model);
}

TEST_F(UICSewModels, TheStitchLengthIsShownOnSteps)
{
    struct Row
    {
        float measure, scale;
        const char* text;
    };
    const Row rows[] = {
        {10.0f, 0.2174f, "2.15"},
        {10.0f, 0.2175f, "2.20"},
        // A measure of 1.0 or less measures with 5.0.
        {1.0f, 0.43f, "2.15"},
    };
    for (const Row& row : rows)
    {
        publishFloat(PARI::SEW_SCALE_MEASURE_Y, 0.0f, std::nullopt, 0.0f, row.measure);
        publishFloat(PARI::SEW_SCALE_Y, row.scale, row.scale);
        auto* model = bind<CUICSewModelStitchLength>();
        onWin([&] {
            EXPECT_STREQ(model->getTextProvider()->getText(), row.text) << row.scale;
            EXPECT_FALSE(model->isHighlighted());
        });
        unbind(model);
    }
    publishFloat(PARI::SEW_SCALE_MEASURE_Y, 0.0f, std::nullopt, 0.0f, 10.0f);
    publishFloat(PARI::SEW_SCALE_Y, 0.2f);
    auto* model = bind<CUICSewModelStitchLength>();
    CTextObserver texts([model] { return std::string(model->getLengthText()); });
    onWin([&] { model->addObserver(&texts); });
    publishFloat(PARI::SEW_SCALE_Y, 0.2f, 0.3f);
    EXPECT_EQ(texts.seen, (std::vector<std::string>{"3.00"}));
    EXPECT_TRUE(onWinValue([&] { return model->isHighlighted(); }));
    onWin([&] { model->removeObserver(&texts); });
    unbind(model);
}

TEST_F(UICSewModels, ThreadlessStitchingSwitchesOffWithThePunchFootsRecognition)
{
    auto model = makeStandAlone<CUICSewModelThreadlessStitching>();
    EXPECT_FALSE(onWinValue([&] { return model->isVisible(); }));
    publishBool(PARI::TAV_THREADLESS_STITCHING, true);
    // The button hears of the change at once.
    EXPECT_EQ(takeNotifications(), 1);
    onWin([&] {
        EXPECT_TRUE(model->isVisible());
        EXPECT_EQ(model->getValue(), 1.0f);
        EXPECT_TRUE(model->isHighlighted());
    });
    struct Row
    {
        const char* foot; // nullptr: no foot name published
        float value;
        std::vector<std::string> requests;
    };
    const Row rows[] = {
        {nullptr, 0.5f, {"change 440 bool false"}},
        {"PUNCH", 0.0f, {"change 440 bool false", "change 369 bool false"}},
        {"PUNCH", 0.5f, {"change 440 bool false", "change 369 bool false"}},
        {"A", 0.0f, {"change 440 bool false"}},
        {"PUNCH", 1.0f, {"change 440 bool true"}},
    };
    for (const Row& row : rows)
    {
        if (row.foot != nullptr)
            publishText(PARI::TAV_PRESSER_FOOT_NAME, row.foot);
        onWin([&] { model->setValue(row.value); });
        EXPECT_EQ(requests(), row.requests) << (row.foot ? row.foot : "-") << " " << row.value;
    }
}

TEST_F(UICSewModels, TheBalanceModelsCountOnlyParametersWithADefault)
{
    auto reset = makeStandAlone<CUICSewModelResetBalanceFFYFFX>();
    auto lamp = makeStandAlone<CUICSewModelBalanceFFYFFXUFY>();
    const auto states = [&] {
        return onWinValue([&] {
            return std::to_string(static_cast<int>(reset->getValue())) +
                   (reset->isEnabled() ? "e" : "") + (reset->isHighlighted() ? "h" : "") + " " +
                   std::to_string(static_cast<int>(lamp->getValue())) +
                   (lamp->isEnabled() ? "e" : "") + (lamp->isHighlighted() ? "h" : "");
        });
    };
    EXPECT_EQ(states(), "0 0e");
    // Without a DEFAULT layer a balance never counts as changed and is not reset.
    publishWithoutDefault(PARI::SEW_BALANCE_X, 0.3f);
    EXPECT_EQ(states(), "0 0e");
    onWin([&] { reset->setValue(1.0f); });
    EXPECT_EQ(requests(), std::vector<std::string>{});
    publishFloat(PARI::SEW_BALANCE_UPPER_Y, 0.0f, 0.2f);
    EXPECT_EQ(states(), "0 1eh");
    publishFloat(PARI::SEW_BALANCE_X, 0.1f, 0.2f);
    publishFloat(PARI::SEW_BALANCE_Y, -0.5f, -0.5f);
    EXPECT_EQ(states(), "1eh 1eh");
    // Y first, then X, each back to its DEFAULT.
    onWin([&] { reset->setValue(0.0f); });
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"change 13 float -0.500000", "change 12 float 0.100000"}));
    // Every publication of a balance tells both (X, UPPER_Y, X, Y to each).
    EXPECT_EQ(takeNotifications(), 7);
}

TEST_F(UICSewModels, ADismissedSegmentFeatureReturnsWithTheNextChange)
{
    auto* model = bind<CUICSewModelIsManualSegmentFeatureActive>();
    const auto value = [&] { return onWinValue([&] { return model->getValue(); }); };
    EXPECT_EQ(value(), 0.0f);
    publishBool(PARI::SEW_MANUAL_IS_ACTIVE, true);
    EXPECT_EQ(value(), 1.0f);
    publishBool(PARI::SEW_TAPERING_IS_ACTIVE, true);
    EXPECT_EQ(value(), 2.0f);
    takeNotifications();
    onWin([&] { model->setValue(1.0f); });
    EXPECT_EQ(value(), 2.0f) << "only 0 dismisses";
    onWin([&] { model->setValue(0.0f); });
    EXPECT_EQ(value(), 0.0f);
    EXPECT_EQ(takeNotifications(), 1);
    publishBool(PARI::SEW_MANUAL_IS_ACTIVE, true);
    EXPECT_EQ(value(), 2.0f);
    EXPECT_GE(takeNotifications(), 1);
    publishBool(PARI::SEW_TAPERING_IS_ACTIVE, false);
    EXPECT_EQ(value(), 1.0f);
    unbind(model);
}

TEST_F(UICSewModels, TheLengthControlFeatureExistsWhileItsModeIsDefined)
{
    auto* model = bind<CUICSewModelHasLengthControlFeature>();
    EXPECT_EQ(onWinValue([&] { return model->getValue(); }), 0.0f);
    publishBool(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true);
    EXPECT_EQ(takeNotifications(), 1);
    publishLong(PARI::SEW_LENGTH_CONTROL_MODE, 0);
    EXPECT_EQ(onWinValue([&] { return model->getValue(); }), 1.0f);
    unbind(model);
}

TEST_F(UICSewModels, ThePositionIsAtTheBeginningOnlyWhileTheShaftRests)
{
    auto* model = bind<CUICSewModelPositionAtCombiBegin>();
    std::unique_ptr<USSI::CMsgUSSSet::CMsgUSSSetSender> security;
    onWin([&] { security = std::make_unique<USSI::CMsgUSSSet::CMsgUSSSetSender>(); });
    const auto highlighted = [&] { return onWinValue([&] { return model->isHighlighted(); }); };
    struct Row
    {
        int32_t combination, pattern, segment, action;
        bool highlighted;
    };
    const Row rows[] = {
        {0, 3, 0, 1, true},  {0, 3, 1, 1, false}, {0, 0, 0, 0, false},
        {1, 3, 0, 1, false}, {1, 0, 0, 1, true},
    };
    for (const Row& row : rows)
    {
        publishBool(PARI::SEW_MODE_IS_COMBINATION, row.combination != 0);
        publishLong(PARI::SEW_ELEMENT_PATTERN_INDEX, row.pattern);
        publishLong(PARI::SEW_ELEMENT_SEGMENT_INDEX, row.segment);
        publishLong(PARI::SEW_ELEMENT_ACTION_INDEX, row.action);
        EXPECT_EQ(highlighted(), row.highlighted)
            << row.combination << row.pattern << row.segment << row.action;
    }
    takeNotifications();
    onWin([&] { static_cast<void>(security->send(true)); });
    EXPECT_EQ(takeNotifications(), 1);
    EXPECT_FALSE(highlighted());
    // While the shaft may move, parameter changes tell nobody.
    publishLong(PARI::SEW_ELEMENT_ACTION_INDEX, 2);
    publishLong(PARI::SEW_ELEMENT_ACTION_INDEX, 1);
    EXPECT_EQ(takeNotifications(), 0);
    onWin([&] { static_cast<void>(security->send(false)); });
    EXPECT_EQ(takeNotifications(), 1);
    EXPECT_TRUE(highlighted());
    onWin([&] { security.reset(); });
    unbind(model);
}

TEST_F(UICSewModels, TheSecurityFollowsNeedleOrPlateOffTheirDefaults)
{
    auto* model = bind<CUICSewModelSecuritySelected>();
    const auto highlighted = [&] { return onWinValue([&] { return model->isHighlighted(); }); };
    publishFloat(PARI::TAV_NEEDLE_WIDTH, 0.0f, 0.0f);
    EXPECT_FALSE(highlighted());
    publishFloat(PARI::TAV_STITCH_PLATE_WIDTH, 0.0f, 0.0f);
    EXPECT_FALSE(highlighted());
    publishFloat(PARI::TAV_NEEDLE_WIDTH, 0.0f, 2.0f);
    EXPECT_TRUE(highlighted());
    publishFloat(PARI::TAV_NEEDLE_WIDTH, 0.0f, 0.0f);
    publishFloat(PARI::TAV_STITCH_PLATE_WIDTH, 0.0f, 5.5f);
    EXPECT_TRUE(highlighted());
    EXPECT_GE(takeNotifications(), 4);
    unbind(model);
}

TEST_F(UICSewModels, TheFootAlertClearsForTheRecommendationOrAnAlternative)
{
    struct Row
    {
        const char* foot;           // nullptr: not published
        const char* recommendation; // nullptr: not published
        const char* alternatives;   // nullptr: not published
        bool alert;
    };
    const Row rows[] = {
        {"A", "A", nullptr, false},
        {"B", "A", "C,B", false},
        // A label before a blank; blanks in the rest are dropped.
        {"B", "A", "C,label B", false},
        {"B2", "A", "C,label B 2", false},
        // A blank right after the comma is dropped alone.
        {"B", "A", "C, B", false},
        {"B", "A", "C,label X B", true},
        {"B", "A", "C", true},
        {"B", "A", nullptr, true},
        // No recommendation or no foot name: the alert stays.
        {"B", nullptr, "B", true},
        {nullptr, "A", "A", true},
    };
    for (const Row& row : rows)
    {
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        if (row.foot != nullptr)
            publishText(PARI::TAV_PRESSER_FOOT_NAME, row.foot);
        if (row.recommendation != nullptr)
            publishText(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, row.recommendation);
        if (row.alternatives != nullptr)
            publishText(PARI::TAV_PRESSER_FOOT_ALTERNATIVES, row.alternatives);
        auto* model = bind<CUICSewModelRecommendedPresserFootAlert>();
        EXPECT_EQ(onWinValue([&] { return model->isSelected(); }), row.alert)
            << (row.foot ? row.foot : "-") << " / "
            << (row.recommendation ? row.recommendation : "-") << " / "
            << (row.alternatives ? row.alternatives : "-");
        unbind(model);
    }
    // A change decides again and tells the observers.
    publishText(PARI::TAV_PRESSER_FOOT_NAME, "B");
    publishText(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, "A");
    auto* model = bind<CUICSewModelRecommendedPresserFootAlert>();
    EXPECT_TRUE(onWinValue([&] { return model->isSelected(); }));
    publishText(PARI::TAV_PRESSER_FOOT_NAME, "A");
    EXPECT_FALSE(onWinValue([&] { return model->isSelected(); }));
    EXPECT_EQ(takeNotifications(), 1);
    unbind(model);
}

TEST_F(UICSewModels, TheFootWarningPutsAMissingUpperFeedBeforeRecognition)
{
    struct Row
    {
        bool recognized;
        int32_t warningLevel;
        bool footUpperFeed, upperFeedOn;
        float level;
        bool selected, highlighted;
    };
    const Row rows[] = {
        {true, 1, false, true, 2.0f, true, false},    {false, 1, false, true, 2.0f, true, false},
        {false, 1, true, true, 1.0f, false, true},    {false, 1, false, false, 1.0f, false, true},
        {false, 0, false, false, 0.0f, false, false}, {true, 1, true, true, 0.0f, false, false},
    };
    auto* model = bind<CUICSewModelPresserFootWarning>();
    EXPECT_EQ(onWinValue([&] { return model->getValue(); }), 0.0f);
    for (const Row& row : rows)
    {
        publishBool(PARI::TAV_PRESSER_FOOT_RECOGNIZED, row.recognized);
        publishLong(PARI::TAV_PRESSER_FOOT_WARNING_LEVEL, row.warningLevel);
        publishBool(PARI::TAV_PRESSER_FOOT_UPPER_FEED, row.footUpperFeed);
        publishBool(PARI::TAV_UPPER_FEED_IS_ACTIVATED, row.upperFeedOn);
        onWin([&] {
            const std::string where =
                std::to_string(row.recognized) + std::to_string(row.warningLevel) +
                std::to_string(row.footUpperFeed) + std::to_string(row.upperFeedOn);
            EXPECT_EQ(model->getValue(), row.level) << where;
            EXPECT_EQ(model->isSelected(), row.selected) << where;
            EXPECT_EQ(model->isHighlighted(), row.highlighted) << where;
        });
    }
    unbind(model);
}

TEST_F(UICSewModels, AModelWithoutParametersIsABrokenInvariant)
{
    EXPECT_DEATH(CUICSewModelStitchWidth(nullptr), "needs the parameters");
    EXPECT_DEATH(CUICSewModelStitchWidth::CModelScaleX(nullptr), "needs the parameters");
    EXPECT_DEATH(CUICSewModelStitchLength(nullptr), "needs the parameters");
    EXPECT_DEATH(CUICSewModelHasLengthControlFeature(nullptr), "needs the parameters");
    EXPECT_DEATH(CUICSewModelSecuritySelected(nullptr), "needs the parameters");
    EXPECT_DEATH(CUICSewModelRecommendedPresserFootAlert(nullptr), "needs the parameters");
    EXPECT_DEATH(CUICSewModelPresserFootWarning(nullptr), "needs the parameters");
    // These two receive messages: they are made on the window thread.
    onWin([] {
        EXPECT_DEATH(CUICSewModelIsManualSegmentFeatureActive(nullptr), "needs the parameters");
        EXPECT_DEATH(CUICSewModelPositionAtCombiBegin(nullptr), "needs the parameters");
    });
}

} // namespace
