/*
 * Creates and destroys objects of two classes derived from CMemObserver and checks the living
 * count and the peak held for each class. Both figures sit in one map keyed by class name, and the
 * test keeps a reference to it while objects come and go.
 */
#include "ExternalSource/PrecompiledHeader/CMemObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class CObservedWidget : public CMemObserver
{
};
class CObservedGadget : public CMemObserver
{
};
} // namespace

TEST(MemObserver, CountsLivingInstancesAndKeepsPeak)
{
    // The keys use the spelling GCC and Clang give an unnamed namespace. A name that does not
    // match finds no counted entry.
    const std::string widget = "(anonymous namespace)::CObservedWidget";
    const std::string gadget = "(anonymous namespace)::CObservedGadget";
    {
        std::vector<std::unique_ptr<CObservedWidget>> widgets;
        for (int i = 0; i < 3; ++i)
            widgets.push_back(std::make_unique<CObservedWidget>());
        CObservedGadget gadgetObject;
        CMemObserver::StatisticsMap& statistics = CMemObserver::getStatistics();
        EXPECT_EQ(statistics[widget].count, 3);
        EXPECT_EQ(statistics[widget].peak, 3);
        EXPECT_EQ(statistics[gadget].count, 1);

        widgets.resize(1);
        // The result is dropped because statistics already refers to the map; its entries are read
        // again after this call.
        CMemObserver::getStatistics();
        EXPECT_EQ(statistics[widget].count, 1);
        EXPECT_EQ(statistics[widget].peak, 3);
    }
    // Nothing alive: counts drop to 0, peaks stay.
    CMemObserver::StatisticsMap& statistics = CMemObserver::getStatistics();
    EXPECT_EQ(statistics[widget].count, 0);
    EXPECT_EQ(statistics[widget].peak, 3);
    EXPECT_EQ(statistics[gadget].count, 0);
    EXPECT_EQ(statistics[gadget].peak, 1);
}
