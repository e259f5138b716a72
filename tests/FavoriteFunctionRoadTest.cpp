// The favourite-function set in the running machine: booted in this process on the virtual
// clock in a fresh copy of the data folder, the user interface's favourite-function object
// imports the set "UIIFavoriteFunctions" from the data folder through the class catalog,
// publishes TAV_FAVORITE_FUNCTION without a number, and the favourite is then 5.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "tests/T52ProcessTools.h"
#include "ui_utilities/UICUtil/CUIFavoriteFunction.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class FavoriteFunctionRoad : public t52process::CBootedMachineTest
{
};

TEST_F(FavoriteFunctionRoad, TheShippedSetLoadsWithoutANumberAndTheFavouriteIsFive)
{
    // The user interface's own favourite-function object, on the window thread.
    MSGITest::CThreadRunner ui(THMI::IWinThread::getInstance()->getThread());
    ui.run([] {
        UICUtil::CUIFavoriteFunction* favourites = UICUtil::CUIFavoriteFunction::getInstance();
        ASSERT_NE(favourites, nullptr);
        PARI::CParameterPtr stored;
        favourites->getParameterSet().getParameter(stored, PARI::TAV_FAVORITE_FUNCTION);
        EXPECT_FALSE(stored.isNull());
        EXPECT_EQ(UICUtil::CUIFavoriteFunction::getFavoriteFunction(), 5);
    });
    OXF::waitAllIdle();
    EXPECT_FALSE(
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_FAVORITE_FUNCTION).isNull());
}

} // namespace
