// The script list over a real archive made by the zip tool: one script runs at a time, touching
// the running item stops it through "$abort", the item shows its script's own output, its picture
// and a load failure, and the two companion models follow the selection.
#include "UICUtilTestSupport.h"

#include "platform/peg/PegBitmap.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"

#include <gtest/gtest.h>

namespace FileContainerTests
{

using UICUtil::CUIModelFileContainer;
using namespace UICUtilTest;

std::string textOf(UIF::IUIFTextProvider* provider)
{
    return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "none";
}

class FileContainerTest : public CUtilFixture
{
protected:
    void SetUp() override
    {
        CUtilFixture::SetUp();
        // Each script says which it is, then runs until it is stopped.
        const std::string broken = "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"";
        data().zip("startupscripts.zip",
                   {{"a.xml", script(traceCommand("a says") + waitCommand(100000), 2)},
                    {"b.xml", script(traceCommand("b says") + waitCommand(100000), 2)},
                    {"calib.xml", script(waitCommand(100000), 1)},
                    {"calib.png", png(4, 3, 255, 0, 0)},
                    {"notes.txt", "not a script"},
                    {"x.xml", broken}});
    }
    void TearDown() override
    {
        onWin([this] { m_list = nullptr; });
        CUtilFixture::TearDown();
    }

    void make(bool runOnSelect)
    {
        onWin([&] {
            m_list = new CUIModelFileContainer("startupscripts.zip", "*.xml");
            if (runOnSelect)
                m_list->setRunOnSelect();
        });
    }
    // Item i: "name|text|running".
    std::string item(int index)
    {
        std::string out;
        onWin([&] {
            auto* file = static_cast<CUIModelFileContainer::CFile*>(
                m_list->getItem(static_cast<float>(index)));
            out = file->getMemberName() + "|" + textOf(file->getTextProvider()) + "|" +
                  (file->isSelected() ? "running" : "idle");
        });
        return out;
    }
    void touch(int index)
    {
        onWin([&] { m_list->setValue(static_cast<float>(index)); });
        OXF::waitAllIdle();
    }
    int indexOf(const std::string& name)
    {
        int found = -1;
        onWin([&] {
            for (int i = 0; i <= static_cast<int>(m_list->getMaximum()); ++i)
                if (static_cast<CUIModelFileContainer::CFile*>(
                        m_list->getItem(static_cast<float>(i)))
                        ->getMemberName() == name)
                    found = i;
        });
        return found;
    }

    UIF::TUIFRef<CUIModelFileContainer> m_list;
};

TEST_F(FileContainerTest, RunsOneScriptAtATimeAndStopsTheRunningOneWhenTouchedAgain)
{
    make(true);
    const int a = indexOf("a.xml");
    const int b = indexOf("b.xml");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    onWin([&] { EXPECT_EQ(m_list->getMaximum(), 3.0f); });

    touch(a);
    EXPECT_EQ(item(a), "a.xml|a.xml: a says|running");
    // Another item while a runs: nothing.
    touch(b);
    EXPECT_EQ(item(b), "b.xml|b.xml|idle");
    onWin([&] { EXPECT_EQ(m_list->getValue(), static_cast<float>(a)); });
    // Touching the running item asks it to stop; it ends by itself.
    touch(a);
    OXF::stepMs(20);
    OXF::waitAllIdle();
    EXPECT_EQ(item(a), "a.xml|a.xml|idle");
    touch(b);
    EXPECT_EQ(item(b), "b.xml|b.xml: b says|running");
    // Past the list: nothing.
    touch(9);
    onWin([&] { EXPECT_EQ(m_list->getValue(), static_cast<float>(b)); });
    touch(b);
    OXF::stepMs(20);
    OXF::waitAllIdle();
    EXPECT_EQ(item(b), "b.xml|b.xml|idle");
}

TEST_F(FileContainerTest, ItemShowsOnlyTheOutputOfItsOwnSession)
{
    make(true);
    const int a = indexOf("a.xml");
    touch(a);
    EXPECT_EQ(item(a), "a.xml|a.xml: a says|running");
    MSGITest::CTestThread other("Other", 0);
    other.run([] {
        CMDI::CMsgCMDOutput::CMsgCMDOutputSender sender;
        sender.send(int32_t{-7}, std::string("someone else"));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(item(a), "a.xml|a.xml: a says|running");
    touch(a);
    OXF::stepMs(20);
    OXF::waitAllIdle();
}

TEST_F(FileContainerTest, PictureLoadFailureAndCompanionModels)
{
    make(true);
    const int calib = indexOf("calib.xml");
    const int x = indexOf("x.xml");
    UIF::TUIFRef<UIF::CUIFPresentationModel> selected;
    UICIParamTest::CCountingObserver observer;
    onWin([&] {
        selected = m_list->getSelectedFile(true);
        selected->addObserver(&observer);
        EXPECT_FALSE(selected->isVisible());
        EXPECT_FALSE(m_list->getStartStopModel()->isEnabled());
        auto* file =
            static_cast<CUIModelFileContainer::CFile*>(m_list->getItem(static_cast<float>(calib)));
        UIF::IUIFBitmapProvider* picture = file->getBitmapProvider();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->getBitmap(), nullptr);
        EXPECT_EQ(picture->getBitmap()->width, 4);
        EXPECT_EQ(picture->getBitmap()->height, 3);
        // With a picture, an idle item shows no text.
        EXPECT_EQ(textOf(file->getTextProvider()), "");
    });

    touch(x);
    EXPECT_EQ(item(x), "x.xml|x.xml: Failed to Load: startupscripts.zip|x.xml|idle");
    touch(calib);
    onWin([&] {
        EXPECT_TRUE(selected->isVisible());
        EXPECT_TRUE(selected->isSelected());
        EXPECT_EQ(textOf(selected->getTextProvider()), "Running. Press to stop");
        EXPECT_NE(selected->getBitmapProvider(), nullptr);
        CUIModelFileContainer::CModelStartStopScript* startStop = m_list->getStartStopModel();
        EXPECT_EQ(startStop->getValue(), 1.0f);
        EXPECT_TRUE(startStop->isHighlighted());
        std::string name;
        m_list->getSelectedName(name);
        EXPECT_EQ(name, "calib.xml");
        // The switch to 0 stops the script.
        startStop->setValue(0.0f);
    });
    OXF::stepMs(20);
    OXF::waitAllIdle();
    onWin([&] {
        EXPECT_EQ(m_list->getStartStopModel()->getValue(), 0.0f);
        EXPECT_FALSE(selected->isSelected());
        EXPECT_GE(observer.count, 3);
        selected->removeObserver(&observer);
        selected = nullptr;
    });
}

TEST_F(FileContainerTest, WithoutRunOnSelectAnyIndexIsSelectedAndNothingRuns)
{
    data().zip("two.zip", {{"one.xml", "1"}, {"two.xml", "2"}});
    onWin([&] {
        m_list = new CUIModelFileContainer("two.zip", "*.xml");
        m_list->setValue(5.0f);
        EXPECT_EQ(m_list->getValue(), 5.0f);
        EXPECT_EQ(m_list->getSelectedFile(false), nullptr);
        EXPECT_FALSE(m_list->getSelectedFile(true)->isVisible());
        EXPECT_FALSE(m_list->getStartStopModel()->isEnabled());
        m_list->setValue(1.0f);
        std::string name;
        m_list->getSelectedName(name);
        EXPECT_EQ(name, "two.xml");
        EXPECT_FALSE(m_list->getSelectedFile(false)->isSelected());
        // A container that does not open lists nothing.
        UIF::TUIFRef<CUIModelFileContainer> none(new CUIModelFileContainer("none.zip", "*.xml"));
        EXPECT_EQ(none->getMaximum(), -1.0f);
        EXPECT_EQ(none->getItem(0.0f), nullptr);
    });
}

} // namespace FileContainerTests
