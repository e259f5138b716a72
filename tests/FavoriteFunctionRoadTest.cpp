// The favourite-function set in the running machine: booted in this process on the virtual
// clock in a fresh copy of the data folder, the set "UIIFavoriteFunctions" is imported from the
// data folder through the class catalog, publishes TAV_FAVORITE_FUNCTION without a number, and
// the favourite is then 5.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/THM/CThreadMGR.h"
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
    MSGITest::CTestThread ui("FavouriteProbe", 0);
    THM::CThreadMGR::getInstance()->registerThread(ui.get(), "FavouriteProbe");
    ui.run([] {
        UICUtil::CUIFavoriteFunction favourites;
        EXPECT_TRUE(favourites.createThings());
        EXPECT_TRUE(favourites.getParameterSet().initialize());
        PARI::CParameterPtr stored;
        favourites.getParameterSet().getParameter(stored, PARI::TAV_FAVORITE_FUNCTION);
        EXPECT_FALSE(stored.isNull());
        EXPECT_EQ(UICUtil::CUIFavoriteFunction::getFavoriteFunction(), 5);
        favourites.terminate();
    });
    OXF::waitAllIdle();
    EXPECT_FALSE(
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_FAVORITE_FUNCTION).isNull());
}

} // namespace
