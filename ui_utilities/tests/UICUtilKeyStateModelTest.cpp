// The key-state models against key messages from a panel thread, with the key code handler as
// the machine's audio feedback handler: a model follows its own key only, is highlighted while
// the key is held and asks for the key click on press and release; a model made for a virtual
// function takes the function's first key from the key code map, or has none.
#include "machine_control/tests/VFMTestSupport.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include "ui_utilities/UICUtil/CUIModelKeyState.h"

#include <gtest/gtest.h>

#include <memory>

namespace keystatetest
{

using UICUtil::CUIModelKeyState;
using VFMTest::CLog;

class UICUtilKeyStateModelTest : public VFMTest::CHandlerFixture
{
protected:
    void SetUp() override
    {
        CHandlerFixture::SetUp();
        m_window = std::make_unique<MSGITest::CTestThread>("Window", 13);
        m_window->run([this] { m_factory = new CUIModelKeyState::CUIModelKeyStateFactory(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_window->run([this] {
            m_model = nullptr;
            m_factory->terminate();
        });
        m_window.reset();
        CHandlerFixture::TearDown();
    }

    // The model's state now: "enabled" or "disabled", then "held" or "up".
    std::string state()
    {
        std::string text;
        m_window->run([&] {
            text = std::string(m_model->isEnabled() ? "enabled" : "disabled") + " " +
                   (m_model->isHighlighted() ? "held" : "up");
        });
        return text;
    }

    std::unique_ptr<MSGITest::CTestThread> m_window;
    CUIModelKeyState::CUIModelKeyStateFactory* m_factory = nullptr;
    UIF::TUIFRef<CUIModelKeyState> m_model;
    UICIParamTest::CCountingObserver m_observer;
};

TEST_F(UICUtilKeyStateModelTest, AKeyModelFollowsItsKeyAndAsksForTheClick)
{
    // The handler knows a function on another key only; it plays what is asked of it.
    makeHandler({{60, {9}}});
    VFMTest::CFeedback feedback;
    onHandler([&] { m_handler->setAudioFeedback(&feedback); });
    m_window->run([&] {
        m_model = m_factory->createByKey(5);
        m_model->addObserver(&m_observer);
    });
    EXPECT_EQ(state(), "enabled up");

    key(6, true);
    EXPECT_EQ(state(), "enabled up");
    EXPECT_EQ(m_observer.count, 0) << "another key";
    key(5, true);
    EXPECT_EQ(state(), "enabled held");
    EXPECT_EQ(CLog::take(), "beep down");
    // The click has a gap of 50 ms.
    OXF::stepMs(60);
    key(5, false);
    EXPECT_EQ(state(), "enabled up");
    EXPECT_EQ(CLog::take(), "beep up");
    key(6, false);
    EXPECT_EQ(m_observer.count, 2);
    m_window->run([&] { m_model->removeObserver(&m_observer); });
    onHandler([&] { m_handler->clearAudioFeedback(); });
}

TEST_F(UICUtilKeyStateModelTest, AFunctionModelTakesTheFunctionsFirstKeyOrHasNone)
{
    makeHandler({{60, {9, 4}}, {61, {}}});
    const struct
    {
        int function;
        const char* afterPressOf9;
    } cases[] = {
        {60, "enabled held"},
        {61, "disabled up"}, // an entry without keys
        {62, "disabled up"}, // no entry
    };
    for (const auto& c : cases)
    {
        m_window->run([&] { m_model = m_factory->createByFunction(c.function); });
        key(9, true);
        EXPECT_EQ(state(), c.afterPressOf9) << c.function;
        key(9, false);
        m_window->run([&] { m_model = nullptr; });
    }
}

} // namespace keystatetest
