// The diagnostic list of every parameter key (order, labels, value texts and grey levels drawn
// into a widget's look) and the save/restore actions, against a parameter owner that publishes
// parameters and records the change requests. The list's edit box is tested with the message
// boxes.
#include "UICIParamTestSupport.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFTextDescriptor.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIModelParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace paramlisttest
{

using UICUtil::CUIModelParams;

// The key names as the key list declares them, sorted here by byte value.
std::vector<std::string> sortedKeyNames()
{
    std::vector<std::string> names = {
#define PARI_KEY(id, name, type, flags) #name,
#include "parameters/PARI/ParameterKeys.def"
#undef PARI_KEY
    };
    std::sort(names.begin(), names.end());
    return names;
}

class UICUtilParamListTest : public UICIParamTest::CParamFixture
{
protected:
    static constexpr int kBalanceX = 12;     // float
    static constexpr int kBalanceY = 13;     // float
    static constexpr int kFeatureText = 234; // string
    static constexpr int kMaxSpeed = 1;      // long
    static constexpr int kThreads = 501;     // string list, made by no test

    static std::string rgb(int r, int g, int b)
    {
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }
    // A grey level as the screen's colours hold it.
    static std::string grey(int level)
    {
        int r = -1;
        int g = -1;
        int b = -1;
        UIF::CUIFColor(level, level, level).getRGB(r, g, b);
        return rgb(r, g, b);
    }

    // What a row shows: "<label>|<value>|<colour>" after it prepared a panel's look.
    std::string row(int id)
    {
        std::string shown;
        onWin([&] {
            UIF::TUIFRef<CUIModelParams::CParamItemModel> item(
                new CUIModelParams::CParamItemModel(id));
            auto* panel = new UIF::CUIFPanel(0, 0, 100, 20);
            panel->addVisualAspect(new UIF::CUIFVisualAspect(UIF::eVisualNormal));
            item->prepareDraw(panel);
            UIF::CUIFTextDescriptor* label = panel->getCurrentVisualAspect()->findFixedText();
            int r = -1;
            int g = -1;
            int b = -1;
            label->getColor().getRGB(r, g, b);
            shown = std::string(label->getTextProvider()->getText()) + "|" +
                    item->getTextProvider()->getText() + "|" + rgb(r, g, b);
            delete panel;
        });
        return shown;
    }
};

TEST_F(UICUtilParamListTest, TheListHoldsEveryKeyInAlphabeticalOrder)
{
    const std::vector<std::string> names = sortedKeyNames();
    ASSERT_EQ(names.size(), 504u);
    onWin([&] {
        UIF::TUIFRef<CUIModelParams> list(new CUIModelParams());
        EXPECT_EQ(list->getMinimum(), 0.0f);
        EXPECT_EQ(list->getMaximum(), 503.0f);
        EXPECT_EQ(list->getValue(), -1.0f);
        for (int i = 0; i < 504; ++i)
        {
            UIF::TUIFRef<UIF::CUIFPresentationModel> item(list->getItem(static_cast<float>(i)));
            ASSERT_NE(item.get(), nullptr) << i;
            const int id = static_cast<CUIModelParams::CParamItemModel*>(item.get())->getId();
            EXPECT_EQ(PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id)), names[i])
                << i;
        }
        EXPECT_EQ(list->getItem(504), nullptr);
        EXPECT_EQ(list->getItem(-1), nullptr);
        // An index outside the list edits nothing (and needs no box).
        list->setValue(504);
        list->setValue(-0.5f);
    });
    EXPECT_TRUE(requests().empty());
}

TEST_F(UICUtilParamListTest, ARowShowsItsCountsValueAndGreyLevel)
{
    const std::string fortyChars(40, 'x');
    publish(UICIParamTest::makeParameter<float>(kBalanceX, 1.5f));
    publish(UICIParamTest::makeParameter<int32_t>(kMaxSpeed, 800));
    publish(UICIParamTest::makeParameter<std::string>(kFeatureText, fortyChars));
    // An object of the key without a value.
    publish(PARI::CParameterPtr(new PARI::CParameter(kBalanceY)));
    // Counts are those of the live objects now, so the expected labels are read now too.
    auto label = [](int id) {
        return std::string(PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id))) + "(" +
               std::to_string(PARI::CParameter::getCurrentCount(id)) + ")";
    };
    EXPECT_EQ(row(kBalanceX), label(kBalanceX) + "|1.50|" + grey(0));
    EXPECT_EQ(row(kMaxSpeed), label(kMaxSpeed) + "|800|" + grey(0));
    EXPECT_EQ(row(kFeatureText),
              label(kFeatureText) + "|" + fortyChars.substr(0, 30) + "|" + grey(0));
    EXPECT_EQ(row(kBalanceY), label(kBalanceY) + "||" + grey(70));
    EXPECT_EQ(row(kThreads), "TAV_TTA_AVAILABLE_THREADS(0)||" + grey(180));
    EXPECT_NE(grey(70), grey(180));
}

TEST_F(UICUtilParamListTest, ARowFollowsItsParameter)
{
    UIF::TUIFRef<CUIModelParams::CParamItemModel> item;
    UICIParamTest::CCountingObserver observer;
    onWin([&] {
        item = new CUIModelParams::CParamItemModel(kMaxSpeed);
        item->addObserver(&observer);
        EXPECT_STREQ(item->getTextProvider()->getText(), "");
        EXPECT_FALSE(item->isEnabled());
    });
    publish(UICIParamTest::makeParameter<int32_t>(kMaxSpeed, 700));
    // Another key.
    publish(UICIParamTest::makeParameter<int32_t>(2, 5));
    onWin([&] {
        EXPECT_STREQ(item->getTextProvider()->getText(), "700");
        EXPECT_TRUE(item->isEnabled());
        item->removeObserver(&observer);
        item = nullptr;
    });
    EXPECT_EQ(observer.count, 1) << "only its own key";
}

TEST_F(UICUtilParamListTest, APeakAbove100ShowsBesideTheCount)
{
    // Peaks only grow: 101 live objects of one key make it show for the rest of the process.
    const int id = 502;
    char label[96];
    std::vector<PARI::CParameterPtr> many;
    for (int i = 0; i < 101; ++i)
        many.emplace_back(new PARI::CParameter(id));
    many.erase(many.begin() + 3, many.end());
    CUIModelParams::CParamItemModel::formatLabel(id, label, sizeof label);
    EXPECT_EQ(std::string(label), std::string(PARI::CParameterKeyTable::getNameById(id)) + "(3/" +
                                      std::to_string(PARI::CParameter::getPeakCount(id)) + ")");
    EXPECT_GE(PARI::CParameter::getPeakCount(id), 101);
}

TEST_F(UICUtilParamListTest, RestoreSendsTheSavedParametersAgainAndAgain)
{
    publish(UICIParamTest::makeParameter<float>(kBalanceX, 1.0f));
    publish(UICIParamTest::makeParameter<float>(kBalanceY, 2.0f));
    UICI::CUIParameters* cache = nullptr;
    UICUtil::CUIActionSaveRestoreParams* saver = nullptr;
    UIF::TUIFRef<UICI::IUIAction> save;
    UIF::TUIFRef<UICI::IUIAction> saveUnpublished;
    UIF::TUIFRef<UICI::IUIAction> restore;
    onWin([&] {
        cache = new UICI::CUIParameters();
        saver = new UICUtil::CUIActionSaveRestoreParams(cache);
        EXPECT_TRUE(saver->createThings());
        EXPECT_TRUE(saver->resolveRelations());
        save = saver->createSaveAction(kBalanceX, kBalanceY);
        saveUnpublished = saver->createSaveAction(kMaxSpeed, kBalanceX);
        restore = saver->createRestoreAction();
        save->execute();
    });
    publish(UICIParamTest::makeParameter<float>(kBalanceX, 5.0f));
    publish(UICIParamTest::makeParameter<float>(kBalanceX, 6.0f));
    for (int round = 0; round < 2; ++round)
    {
        onWin([&] { restore->execute(); });
        EXPECT_EQ(requests(), (std::vector<std::string>{"change 12 float 1.000000",
                                                        "change 13 float 2.000000"}))
            << round;
    }
    // A key never published is remembered as nothing and skipped.
    onWin([&] {
        saveUnpublished->execute();
        restore->execute();
    });
    EXPECT_EQ(requests(), std::vector<std::string>{"change 12 float 6.000000"});
    onWin([&] {
        save = nullptr;
        saveUnpublished = nullptr;
        restore = nullptr;
        saver->terminate();
        delete cache;
    });
}

TEST(UICUtilSaveRestoreDeathTest, AMissingCacheOrOwnerIsABrokenInvariant)
{
    EXPECT_DEATH(UICUtil::CUIActionSaveRestoreParams(nullptr), "parameters != nullptr");
    EXPECT_DEATH(UICUtil::CUIActionSaveRestoreParams::CActionRestore(nullptr), "owner != nullptr");
    EXPECT_DEATH(UICUtil::CUIActionSaveRestoreParams::CActionSave(nullptr, {1}),
                 "owner != nullptr");
}

} // namespace paramlisttest
