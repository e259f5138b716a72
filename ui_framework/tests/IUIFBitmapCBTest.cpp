#include "ui_framework/UIF/IUIFBitmapCB.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace UIF;

namespace bitmapcbtest
{

std::vector<std::string> g_log;

struct Provider : IUIFBitmapProvider
{
    Provider(const char* name, bool animated) : m_name(name), m_animated(animated) {}
    bool isAnimated() override { return m_animated; }
    PegBitmap* getBitmap() override { return nullptr; }
    void startAnimation(IUIFBitmapCB*) override { g_log.push_back(std::string("start ") + m_name); }
    void toggleAnimation(IUIFBitmapCB*) override
    {
        g_log.push_back(std::string("toggle ") + m_name);
    }
    void seekAnimation(IUIFBitmapCB*, bool relative, int amount) override
    {
        // The sign of the amount follows the mark for relative, so a relative seek by -2 reads
        // "+-2".
        g_log.push_back(std::string("seek ") + m_name + (relative ? " +" : " ") +
                        std::to_string(amount));
    }
    const char* m_name;
    bool m_animated;
};

struct Widget : IUIFBitmapCB
{
    explicit Widget(const char* name) : m_name(name) {}
    void bitmapChanged(IUIFBitmapProvider* provider) override
    {
        // The cast holds because the tests register no other kind of provider.
        g_log.push_back(std::string(m_name) + " <- " + static_cast<Provider*>(provider)->m_name);
    }
    const char* m_name;
};

std::vector<std::string> take()
{
    // Moves the lines out and leaves the log empty, so each check sees only the calls since the
    // one before.
    return std::exchange(g_log, {});
}

TEST(IUIFBitmapCB, AnimatedProvidersNotifyTheirWidgetsUntilHidden)
{
    Provider still("still", false), wave("wave", true), spin("spin", true);
    Widget a("a"), b("b");

    // A provider that is not animated is not recorded and not started.
    a.registerProvider(&still);
    EXPECT_FALSE(a.isRegistered());
    EXPECT_FALSE(IUIFBitmapCB::isRegisteredProvider(&still));
    a.toggleAnimations(nullptr); // not registered: nothing
    EXPECT_TRUE(take().empty());

    // b goes first although a is declared first, so the order checked below can come only from
    // registration.
    b.registerProvider(&wave);
    a.registerProvider(&wave);
    a.registerProvider(&wave); // the pair once, started once
    a.registerProvider(&spin);
    EXPECT_EQ(3u, IUIFBitmapCB::getRegistrationCount());
    EXPECT_EQ(take(), (std::vector<std::string>{"start wave", "start wave", "start spin"}));

    // Registration order.
    EXPECT_TRUE(IUIFBitmapCB::notifyProvider(&wave));
    EXPECT_EQ(take(), (std::vector<std::string>{"b <- wave", "a <- wave"}));

    // Null stands for all providers of the widget; the seek below names one and leaves wave alone.
    a.toggleAnimations(nullptr);
    a.seekAnimations(&spin, true, -2);
    EXPECT_EQ(take(), (std::vector<std::string>{"toggle wave", "toggle spin", "seek spin +-2"}));

    // Hidden: every pair of a goes, b keeps its own.
    a.unregister(nullptr);
    EXPECT_FALSE(a.isRegistered());
    EXPECT_TRUE(IUIFBitmapCB::notifyProvider(&wave));
    // False, because a was the only widget of spin.
    EXPECT_FALSE(IUIFBitmapCB::notifyProvider(&spin));
    EXPECT_EQ(take(), (std::vector<std::string>{"b <- wave"}));

    // A provider that unloads drops its pairs.
    IUIFBitmapCB::unregisterProvider(&wave);
    EXPECT_FALSE(IUIFBitmapCB::isRegisteredProvider(&wave));
    // Dropping the pairs does not reset the widget's own state: b still counts as registered with
    // no pair left.
    EXPECT_TRUE(b.isRegistered());
    EXPECT_EQ(0u, IUIFBitmapCB::getRegistrationCount());
}

TEST(IUIFBitmapCB, AWidgetThatGoesOrHidesWhileToldIsNotToldAgain)
{
    Provider wave("wave", true);
    auto* a = new Widget("a");
    Widget b("b");
    a->registerProvider(&wave);
    b.registerProvider(&wave);
    // Deleted without unregistering first, so the destructor itself has to remove the pair.
    delete a;
    EXPECT_EQ(1u, IUIFBitmapCB::getRegistrationCount());

    struct Hider : Widget
    {
        Hider(Widget& other) : Widget("hider"), m_other(other) {}
        void bitmapChanged(IUIFBitmapProvider* p) override
        {
            Widget::bitmapChanged(p);
            // Takes b's pair away in the middle of the notification, before b has had its turn.
            m_other.unregister(nullptr);
        }
        Widget& m_other;
    } hider(b);
    // Drops b's old pair, so that b comes after hider when both register again; otherwise b would
    // be told first.
    IUIFBitmapCB::unregisterProvider(&wave);
    take();
    hider.registerProvider(&wave);
    b.registerProvider(&wave);
    IUIFBitmapCB::notifyProvider(&wave);
    EXPECT_EQ(take(), (std::vector<std::string>{"start wave", "start wave", "hider <- wave"}));
    hider.unregister(nullptr);
}

} // namespace bitmapcbtest
