// The bases that every window and UI action stands on: the action container, the window
// adapter with its close action and parameter cache, the debug-facility model and the debug word
// it reads from the machine's settings, and the clock registrations.
#include "UICIParamTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/win/WinRegistry.h"
#include "ui_utilities/UICI/CUIActionContainer.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICI/UICIDebugWord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using UICIParamTest::makeParameter;

// Logs "<name> <argument>" for every run and says when it goes.
class CLoggingAction : public UICI::IUIAction
{
public:
    CLoggingAction(std::string name, std::vector<std::string>& log, bool& gone)
        : m_name(std::move(name)), m_log(log), m_gone(gone)
    {
    }
    ~CLoggingAction() override { m_gone = true; }
    void doExecute(int argument) override
    {
        m_log.push_back(m_name + " " + std::to_string(argument));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool& m_gone;
};

class CTrackedContainer : public UICI::CUIActionContainer
{
public:
    explicit CTrackedContainer(bool& gone) : m_gone(gone) {}

protected:
    ~CTrackedContainer() override { m_gone = true; }

private:
    bool& m_gone;
};

TEST(UICIActionContainer, RunsEachActionOnceInOrderWithItsArgument)
{
    std::vector<std::string> log;
    bool aGone = false, bGone = false, containerGone = false;
    auto* a = new CLoggingAction("a", log, aGone);
    auto* b = new CLoggingAction("b", log, bGone);
    UIF::TUIFRef<UICI::CUIActionContainer> container(new CTrackedContainer(containerGone));
    container->addAction(a);
    container->addAction(b);
    container->addAction(a);
    EXPECT_EQ(container->getActionCount(), 2u);
    EXPECT_EQ(a->getRefCount(), 1);
    container->doExecute(7);
    container->execute();
    EXPECT_EQ(log, (std::vector<std::string>{"a 7", "b 7", "a 0", "b 0"}));

    // The container's last reference goes: it gives up its actions in order.
    UIF::TUIFRef<UICI::IUIAction> keptB(b);
    container.reset(nullptr);
    EXPECT_TRUE(containerGone);
    EXPECT_TRUE(aGone);
    EXPECT_FALSE(bGone);
    EXPECT_EQ(b->getRefCount(), 1);
}

TEST(UICIActionContainer, AsAThingItHoldsItselfFromCreateThingsToTerminate)
{
    bool gone = false;
    UIF::TUIFRef<UICI::CUIActionContainer> container(new CTrackedContainer(gone));
    EXPECT_TRUE(container->createThings());
    EXPECT_EQ(container->getRefCount(), 2);
    container->terminate();
    EXPECT_EQ(container->getRefCount(), 1);
    container->terminate();
    EXPECT_EQ(container->getRefCount(), 1);

    // Held only as a thing, it goes with terminate.
    UICI::CUIActionContainer* thing = container.get();
    thing->createThings();
    container.reset(nullptr);
    EXPECT_FALSE(gone);
    thing->terminate();
    EXPECT_TRUE(gone);
}

TEST(UICIActionsDeathTest, NullActionOrAdapterIsABrokenInvariant)
{
    EXPECT_DEATH(
        {
            UIF::TUIFRef<UICI::CUIActionContainer> container(new UICI::CUIActionContainer());
            container->addAction(nullptr);
        },
        "null action added to an action container");
    EXPECT_DEATH(
        {
            UIF::TUIFRef<UIF::IUIFActionCB> close(new UICI::IUIWinAdapter::CUIActionClose(nullptr));
        },
        "close action without a window adapter");
}

TEST(UICIClockRegistry, HoldsWhatTheClockAndItsWindowRegistered)
{
    EXPECT_EQ(UICI::getUIClock(), nullptr);
    EXPECT_EQ(UICI::getClockWindow(), nullptr);
    UIF::CUIFPresentationModel timeModel;
    std::vector<std::string> log;
    bool gone = false;
    UIF::TUIFRef<UICI::IUIAction> popup(new CLoggingAction("popup", log, gone));
    UICI::setUIClock(&timeModel);
    UICI::setClockWindow(popup.get());
    EXPECT_EQ(UICI::getUIClock(), &timeModel);
    EXPECT_EQ(UICI::getClockWindow(), popup.get());
    UICI::setUIClock(nullptr);
    UICI::setClockWindow(nullptr);
    EXPECT_EQ(UICI::getUIClock(), nullptr);
    EXPECT_EQ(UICI::getClockWindow(), nullptr);
}

// A window whose close is counted.
class CCountingWindow : public UICI::IUIWinAdapter
{
public:
    void close() override { ++closed; }
    int closed = 0;
};

// The window-thread tests with a registry of their own: the debug word is read from it.
class UICIWinAdapter : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        m_registry = (std::filesystem::temp_directory_path() /
                      ("t52-uici-registry-" + std::to_string(::getpid())))
                         .string();
        ::setenv("T52_REGISTRY", m_registry.c_str(), 1);
        std::filesystem::remove(m_registry);
        WinRegistry::reset();
        UICI::reloadDebugWord();
    }

    void TearDown() override
    {
        std::filesystem::remove(m_registry);
        ::unsetenv("T52_REGISTRY");
        WinRegistry::reset();
        UICI::reloadDebugWord();
        UICIParamTest::CParamFixture::TearDown();
    }

    void setDebugWordSetting(uint32_t type, const void* bytes, uint32_t size)
    {
        WinRegistryKey key;
        ASSERT_EQ(key.create(UICI::DEBUG_WORD_KEY), WinRegistryResult::Ok);
        ASSERT_EQ(key.setValue(UICI::DEBUG_WORD_VALUE, type, bytes, size), WinRegistryResult::Ok);
        UICI::reloadDebugWord();
    }

    void publishWelcomeText(const std::string& text)
    {
        publish(makeParameter<std::string>(PARI::TAV_WELCOME_TEXT, text));
    }

    std::string m_registry;
};

TEST_F(UICIWinAdapter, GivesTheWindowACloseActionAndACacheMadeOnFirstUse)
{
    onWin([&] {
        auto window = std::make_unique<CCountingWindow>();
        EXPECT_FALSE(window->hasParameters());
        UIF::TUIFRef<UIF::IUIFActionCB> close(window->getCloseAction());
        EXPECT_EQ(close->getRefCount(), 2);
        close->execute(nullptr);
        EXPECT_EQ(window->closed, 1);

        UIF::TUIFRef<UICI::CUIParamAdapter> first(window->getParameter(PARI::SEW_BALANCE_X));
        UIF::TUIFRef<UICI::CUIParamAdapter> second(window->getParameter(PARI::SEW_BALANCE_X));
        EXPECT_TRUE(window->hasParameters());
        EXPECT_EQ(first.get(), second.get());
        EXPECT_EQ(first->getOwner(), window->getParameters());

        // Widgets that outlive their window by a dispatch round keep a detached adapter and a
        // close action that does nothing.
        window.reset();
        EXPECT_EQ(first->getOwner(), nullptr);
        EXPECT_EQ(close->getRefCount(), 1);
        close->execute(nullptr);
    });
}

TEST_F(UICIWinAdapter, DebugFacilitiesShowOnlyForTheDebugWord)
{
    UIF::CUIFPresentationModel* model = nullptr;
    UICIParamTest::CCountingObserver widget;
    onWin([&] {
        model = UICI::IUIWinAdapter::createModelDebugFacilityVisible();
        model->addRef();
        model->addObserver(&widget);
    });
    auto visible = [&] {
        bool result = false;
        onWin([&] { result = model->isVisible(); });
        return result;
    };
    EXPECT_FALSE(visible()); // never published
    const struct
    {
        const char* text;
        bool visible;
    } texts[] = {{"ZEMRA", true},   {"zemra", false}, {"Zemra", false},
                 {"ZEMRA ", false}, {"ZEMR", false},  {"", false},
                 {"XZEMRA", false}, {"ZEMRA", true},  {"DEBUG", false}};
    int published = 0;
    for (const auto& row : texts)
    {
        SCOPED_TRACE(row.text);
        publishWelcomeText(row.text);
        ++published;
        EXPECT_EQ(visible(), row.visible);
        onWin([&] { EXPECT_EQ(widget.count, published); });
    }
    onWin([&] {
        model->removeObserver(&widget);
        model->release();
    });
}

TEST_F(UICIWinAdapter, DebugWordIsTheMachinesSetting)
{
    EXPECT_EQ(UICI::getDebugWord(), "ZEMRA");

    static const char other[] = "QUIRK"; // with its terminating zero, as text values may be
    setDebugWordSetting(REG_SZ, other, sizeof other);
    EXPECT_EQ(UICI::getDebugWord(), "QUIRK");
    EXPECT_TRUE(UICI::isDebugWord("QUIRK"));
    EXPECT_FALSE(UICI::isDebugWord("ZEMRA"));
    UIF::CUIFPresentationModel* model = nullptr;
    publishWelcomeText("QUIRK");
    onWin([&] {
        model = UICI::IUIWinAdapter::createModelDebugFacilityVisible();
        model->addRef();
        EXPECT_TRUE(model->isVisible());
    });

    // Not text: reported, and the word stays the shipped one.
    const uint32_t number = 7;
    setDebugWordSetting(REG_DWORD, &number, sizeof number);
    EXPECT_EQ(UICI::getDebugWord(), "ZEMRA");
    onWin([&] { EXPECT_FALSE(model->isVisible()); });

    // Empty: no text is the debug word, the empty welcome text included.
    setDebugWordSetting(REG_SZ, "", 0);
    EXPECT_FALSE(UICI::isDebugWord(""));
    publishWelcomeText("");
    onWin([&] {
        EXPECT_FALSE(model->isVisible());
        model->release();
    });
}

} // namespace
