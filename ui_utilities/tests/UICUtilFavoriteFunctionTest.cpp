// The favourite-function key on the kit: buttons register under their numbers while shown (as
// the screens wire them, through show and hide actions) and the favourite clicks the first one
// of its number as a touch would.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "runtime/tests/MSGITestSupport.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICUtil/CUIFavoriteFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using UICUtil::CUIFavoriteFunction;

class CClickLog : public UIF::IUIFActionCB
{
public:
    CClickLog(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log)
    {
    }
    void execute(UIF::CUIFWidget*) override { m_log.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// The set's receivers belong to a framework thread: everything runs on "WinThread".
class UICUtilFavoriteFunctionTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        win = std::make_unique<MSGITest::CTestThread>("WinThread", 0);
        win->run([this] {
            kit = std::make_unique<PegKit>();
            favourites = std::make_unique<CUIFavoriteFunction>();
            EXPECT_TRUE(favourites->createThings());
        });
    }
    void TearDown() override
    {
        win->run([this] {
            favourites->terminate();
            EXPECT_EQ(CUIFavoriteFunction::getInvokeAction(), nullptr);
            favourites.reset();
            kit.reset();
            UIF::flushPendingRedraw();
        });
        win.reset();
        MSGITest::CMessagingFixture::TearDown();
    }

    // A button that logs its clicks and is registered under the number while it is shown.
    UIF::CUIFActionButton* button(const std::string& name, int functionNumber, int x)
    {
        auto* b = new UIF::CUIFActionButton(static_cast<int16_t>(x), 10, 40, 30);
        b->addClickAction(new CClickLog(name, clicks));
        b->addShowAction(CUIFavoriteFunction::createRegisterWidgetAction(functionNumber, b));
        b->addHideAction(CUIFavoriteFunction::createUnregisterWidgetAction(b));
        return b;
    }
    // The favourite key, then the kit's queue (the click's pointer-up is posted).
    void pressFavouriteKey()
    {
        CUIFavoriteFunction::getInvokeAction()->execute();
        kit->run();
    }

    std::unique_ptr<MSGITest::CTestThread> win;
    std::unique_ptr<PegKit> kit;
    std::unique_ptr<CUIFavoriteFunction> favourites;
    std::vector<std::string> clicks;
};

TEST_F(UICUtilFavoriteFunctionTest,
       WithoutAStoredNumberTheFavouriteIsFiveAndAnEmptyNumberDoesNothing)
{
    win->run([this] {
        EXPECT_EQ(CUIFavoriteFunction::getFavoriteFunction(), 5);
        kit->pm->add(button("stitch", 4, 10));
        pressFavouriteKey();
        EXPECT_TRUE(clicks.empty());

        // The set as a load leaves it, with the number 4 stored.
        favourites->getParameterSet().getSet().addParameter(
            new PARI::CParameter(PARI::TAV_FAVORITE_FUNCTION, new PARI::CVariant(int32_t{4})));
        EXPECT_EQ(CUIFavoriteFunction::getFavoriteFunction(), 4);
        pressFavouriteKey();
        EXPECT_EQ(clicks, (std::vector<std::string>{"stitch"}));
    });
}

TEST_F(UICUtilFavoriteFunctionTest, TheFirstShownButtonOfTheNumberIsClickedWhileShownAndEnabled)
{
    win->run([this] {
        UIF::CUIFActionButton* first = button("first", 5, 10);
        UIF::CUIFActionButton* second = button("second", 5, 60);
        kit->pm->add(first);
        kit->pm->add(second);
        // Shown twice: registered twice.
        first->message(PegMessage(UIF::ePegMsgShow));
        pressFavouriteKey();
        EXPECT_EQ(clicks, (std::vector<std::string>{"first"}));

        kit->pm->remove(first);
        pressFavouriteKey();
        EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));

        second->getModel()->setEnabled(false);
        pressFavouriteKey();
        EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));
        delete first;
    });
}

} // namespace
