/*
 * Checks how a reference-counted command from the small-object pool is built, changed, merged,
 * copied and rebuilt. A command starts in create, which stores its arguments raw; later changes go
 * through setters that round to a 0.001 grid and, for the absolute and relative X, clamp to limits
 * taken from the command's own X range. Merging and copying apply those limits to some values too,
 * so a raw value can change there. Handles keep the reference count, and the pool's live count is
 * compared with a baseline to show when a block is taken or given back.
 */
#include "pattern_processor/USP/CCommand.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"

#include "pattern_model/tests/USPTestSupport.h"
#include "serialisation/BTI/TextUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using USP::CCommand;
using USP::CCommandPtr;

// Commands come from a pool whose lock needs the operating-system services.
class USPCommand : public USPTest::ModelTest
{
};
// GoogleTest runs suites whose names end in DeathTest ahead of the others, so the death checks get
// a fixture name of their own although their set-up is the same.
class USPCommandDeathTest : public USPTest::ModelTest
{
};

// Relative X and both feeds are zero here, so a test varies just the absolute X and the range.
CCommandPtr sew(double absX = 0.0, double xMin = -10.0, double xMax = 10.0)
{
    return CCommand::create(USP::eSew, absX, 0.0, 0.0, xMin, xMax, 0.0);
}

TEST_F(USPCommand, CreateStoresArgumentsInTheirOrderUnchecked)
{
    // The argument order is kind, absolute X, relative X, feed Y, X minimum, X maximum, feed X:
    // feed Y comes before the range and feed X after it. 20.0 lies outside [-10, 10] and 1.00049
    // is off the grid, so both would change if create used the setters.
    CCommandPtr c = CCommand::create(USP::eMove, 20.0, 1.00049, 3.0, -10.0, 10.0, 4.0);
    EXPECT_EQ(c->getKind(), USP::eMove);
    EXPECT_DOUBLE_EQ(c->getMyAbsX(), 20.0);
    EXPECT_DOUBLE_EQ(c->getMyRelX(), 1.00049);
    EXPECT_DOUBLE_EQ(c->getMyFFY(), 3.0);
    EXPECT_DOUBLE_EQ(c->getMyXMin(), -10.0);
    EXPECT_DOUBLE_EQ(c->getMyXMax(), 10.0);
    EXPECT_DOUBLE_EQ(c->getMyFFX(), 4.0);
    EXPECT_FLOAT_EQ(c->getMyThreadTension(), -1.0F);
    EXPECT_EQ(c->getMyRepeatCount(), 1);
    EXPECT_EQ(c->getRefCount(), 1);
    // The same 20.0 that create kept is cut to the maximum of 10 once it passes through the
    // setter.
    c->setMyAbsX(20.0);
    EXPECT_DOUBLE_EQ(c->getMyAbsX(), 10.0);
}

TEST_F(USPCommand, SettersRoundToTheGridAndClampToTheRange)
{
    struct Case
    {
        double value;
        // Halves round away from zero, as 0.0005 gives 0.001. Rounding works on the magnitude's
        // nearest step for negative values too: -2.0006 becomes -2.001.
        double absX;
    } cases[] = {{2.0004, 2.0}, {-2.0006, -2.001}, {12.0, 10.0}, {-12.0, -10.0}, {0.0005, 0.001}};
    for (const Case& k : cases)
    {
        CCommandPtr c = sew();
        c->setMyAbsX(k.value);
        EXPECT_DOUBLE_EQ(c->getMyAbsX(), k.absX) << k.value;
    }
    CCommandPtr c = sew(3.0);
    // Relative X is limited by the width of the range, not by its ends: 10 - (-10) = 20, so 25
    // becomes 20 and -25 becomes -20. The absolute X of 3 is not recomputed from it.
    c->setMyRelX(25.0);
    EXPECT_DOUBLE_EQ(c->getMyRelX(), 20.0);
    EXPECT_DOUBLE_EQ(c->getMyAbsX(), 3.0);
    c->setMyRelX(-25.0);
    EXPECT_DOUBLE_EQ(c->getMyRelX(), -20.0);
    c->setMyFFX(1.23449);
    c->setMyFFY(-1.2346);
    EXPECT_DOUBLE_EQ(c->getMyFFX(), 1.234);
    EXPECT_DOUBLE_EQ(c->getMyFFY(), -1.235);
}

// The setters' rounding takes a product for the general rounding's quotient: it must give the
// general rounding's double bit for bit, most of all at the half-grid values where the two
// quotients may fall on either side of a whole number, for large values (the general way) and
// for values that are not numbers.
TEST_F(USPCommand, SettersRoundAsTheGeneralRoundingBitForBit)
{
    auto expectSame = [](double value) {
        double expected = value;
        // Minus zero compares equal to zero and so takes the other branch, which expects plus
        // zero. The bitwise comparison below would notice a sign left on the result. A NaN
        // compares unequal to zero and goes through the general rounding.
        if (value != 0.0)
        {
            BTI::roundToStep(expected, 0.001);
        }
        else
        {
            expected = 0.0;
        }
        CCommandPtr c = sew();
        // Feed X is used because its setter rounds without clamping to the X range; through the
        // absolute X, large values such as 1e12 would come back as 10.
        c->setMyFFX(value);
        const double got = c->getMyFFX();
        // Two NaNs may differ in their bits and do not compare equal, so it is enough that the
        // result is a NaN too.
        if (std::isnan(expected))
        {
            EXPECT_TRUE(std::isnan(got)) << value;
            return;
        }
        // Comparing bytes also tells 0.0 from -0.0 and catches a difference in the last bit, which
        // a tolerant floating-point check would let through.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << value << ": " << got << " against " << expected;
    };
    for (const double value : {0.0005,
                               -0.0005,
                               0.0015,
                               1.2345,
                               -1.2345,
                               2.0004,
                               -2.0006,
                               1e-12,
                               -1e-12,
                               0.0004999999,
                               999.9995,
                               1000.0005,
                               1e5 + 0.0005,
                               1e6 - 0.0005,
                               1e6 + 0.0005,
                               2.5e6,
                               -3e6,
                               1e12,
                               -1e300,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               -0.0})
    {
        expectSame(value);
    }
    // Every half and whole grid step up to 200 mm either way, and their neighbours.
    for (int32_t k = -400000; k <= 400000; ++k)
    {
        // Odd k give the half steps and even k the whole ones: k = 3 gives 0.0015, k = 4 gives
        // 0.002. The ends are -200 and 200.
        const double value = static_cast<double>(k) * 0.0005;
        expectSame(value);
        // The far targets merely set the direction, so these are the next representable doubles
        // above and below the value, for negative values as well.
        expectSame(std::nextafter(value, 1e9));
        expectSame(std::nextafter(value, -1e9));
    }
    // A spread of values of every size the machine meets, from a fixed sequence.
    uint64_t state = 88172645463325252ULL;
    for (int i = 0; i < 200000; ++i)
    {
        // The shifts and exclusive-ors need a state other than zero, since zero would map to
        // itself and the sequence would stand still.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Dropping 11 of 64 bits leaves 53, which a double holds exactly; dividing by 2 to the
        // power 53 gives a unit in [0, 1).
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        // The exponent i % 9 - 3 runs from -3 to 5, so magnitudes reach from below 0.0005 up to
        // 50000.
        const double value = (unit - 0.5) * std::pow(10.0, static_cast<double>(i % 9) - 3.0);
        expectSame(value);
    }
}

TEST_F(USPCommand, IncrementValuesAccumulatesAndTakesTheBreak)
{
    CCommandPtr a = CCommand::create(USP::eSew, 1.0, 1.0, 0.5, -10.0, 10.0, 0.25);
    // b's absolute X of 15 fits its own range of 30 but not a's of 10, so the merged value shows
    // whose range counts.
    CCommandPtr b = CCommand::create(USP::eMove, 15.0, 2.0, 0.5, -30.0, 30.0, 0.25);
    a->setMyAuxValue1(1.0F);
    b->setMyAuxValue1(2.0F);
    b->setMyAuxValue2(3.0F);
    b->setMyBreakAtEnd(2);
    // a has a fade flag but no break, so it takes b's break together with b's flag, and its own
    // true is lost. Kind also comes from b, while the angle stays a's.
    a->setMyFadeAndBreak(true);
    a->setMyAngle(30.0);
    a->incrementValues(b);
    EXPECT_DOUBLE_EQ(a->getMyRelX(), 3.0);
    EXPECT_DOUBLE_EQ(a->getMyAbsX(), 10.0); // clamped to this command's range
    EXPECT_DOUBLE_EQ(a->getMyFFX(), 0.5);
    EXPECT_DOUBLE_EQ(a->getMyFFY(), 1.0);
    EXPECT_FLOAT_EQ(a->getMyAuxValue1(), 3.0F);
    EXPECT_FLOAT_EQ(a->getMyAuxValue2(), 3.0F);
    EXPECT_EQ(a->getMyBreakAtEnd(), 2);
    EXPECT_FALSE(a->getMyFadeAndBreak());
    EXPECT_EQ(a->getKind(), USP::eMove);
    EXPECT_DOUBLE_EQ(a->getMyAngle(), 30.0);

    // A break already set stays; the fade flag is the or of both.
    for (bool otherFade : {false, true})
    {
        CCommandPtr c = sew();
        c->setMyBreakAtEnd(1);
        CCommandPtr d = sew();
        // Because c already holds break 1, this 2 is dropped, yet d's fade flag still reaches c.
        d->setMyBreakAtEnd(2);
        d->setMyFadeAndBreak(otherFade);
        c->incrementValues(d);
        EXPECT_EQ(c->getMyBreakAtEnd(), 1);
        EXPECT_EQ(c->getMyFadeAndBreak(), otherFade);
    }
    CCommandPtr unchanged = sew(2.0);
    // Merging an empty handle is allowed and changes nothing.
    unchanged->incrementValues(CCommandPtr());
    EXPECT_DOUBLE_EQ(unchanged->getMyAbsX(), 2.0);
}

TEST_F(USPCommand, CloneResetsTheAngleAndCopiesTheParameters)
{
    // Absolute X 20 and relative X 30 both exceed what the setters allow. The copy keeps the 20
    // raw but limits the 30 to the range width of 20, so a clone can differ from its source.
    CCommandPtr source = CCommand::create(USP::eSew, 20.0, 30.0, 1.0, -10.0, 10.0, 2.0);
    source->setMyAngle(30.0);
    source->setMyBreakAtEnd(3);
    source->setMyIsConnectingStitch(true);
    PARI::CParameterHandle p = USPTest::makeParameter(PARI::SEW_BALANCE_X, 5);
    source->setParameter(p);

    CCommandPtr copy(CCommand::clone(source.get()));
    EXPECT_DOUBLE_EQ(copy->getMyAngle(), 0.0);
    EXPECT_DOUBLE_EQ(copy->getMyAbsX(), 20.0);
    EXPECT_DOUBLE_EQ(copy->getMyRelX(), 20.0); // copied through the clamping setter
    EXPECT_EQ(copy->getMyBreakAtEnd(), 3);
    EXPECT_TRUE(copy->getMyIsConnectingStitch());
    EXPECT_EQ(copy->getRefCount(), 1);

    PARI::CParameterHandle a;
    PARI::CParameterHandle b;
    source->getParameter(a, PARI::SEW_BALANCE_X);
    copy->getParameter(b, PARI::SEW_BALANCE_X);
    // Both handles must be filled before the pointers are compared, as a null beside a filled one
    // would also count as different.
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    // The clone has a parameter object separate from the source's, and the one read back from the
    // source is not the object handed to setParameter either.
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a.get(), p.get());
    EXPECT_TRUE(copy->hasParameter(PARI::SEW_BALANCE_X));
    EXPECT_FALSE(copy->hasParameter(PARI::SEW_BALANCE_Y));
}

// A command its handle alone holds is built again in its block as create builds one, its
// parameters dropped; one held elsewhere too stays as it was beside a new one.
TEST_F(USPCommand, RenewRebuildsOnlyACommandNoOneElseHolds)
{
    CSmallObjectPool& pool = CCommand::getSmallObjectPool();
    CCommandPtr c = CCommand::create(USP::eMove, 20.0, 30.0, 1.0, -10.0, 10.0, 2.0);
    c->setMyAngle(30.0);
    c->setMyBreakAtEnd(3);
    c->setMyIsSecuringStitch(true);
    c->setMyRepeatCount(4);
    c->setParameter(USPTest::makeParameter(PARI::SEW_BALANCE_X, 5));
    // A raw pointer remembers the address without adding a reference. A second handle here would
    // make the command shared and send renew down its other path.
    const CCommand* block = c.get();
    const std::size_t live = pool.getLiveCount();

    CCommand::renew(c, USP::eSew, 1.5, 0.25, 3.0, -5.0, 5.0, 4.0);
    EXPECT_EQ(c.get(), block);
    EXPECT_EQ(pool.getLiveCount(), live);
    EXPECT_EQ(c->getRefCount(), 1);
    EXPECT_EQ(c->getKind(), USP::eSew);
    // The angle is no argument of renew, so its 0 shows that the old 30 was reset.
    EXPECT_EQ((std::vector<double>{c->getMyAbsX(), c->getMyRelX(), c->getMyFFY(), c->getMyXMin(),
                                   c->getMyXMax(), c->getMyFFX(), c->getMyAngle()}),
              (std::vector<double>{1.5, 0.25, 3.0, -5.0, 5.0, 4.0, 0.0}));
    EXPECT_EQ(c->getMyBreakAtEnd(), 0);
    EXPECT_FALSE(c->getMyIsSecuringStitch());
    EXPECT_EQ(c->getMyRepeatCount(), 1);
    EXPECT_FALSE(c->hasParameter(PARI::SEW_BALANCE_X));

    // This second handle raises the count to 2, so renew must leave the block to it and give c a
    // new one. Both counts are 1 afterwards.
    CCommandPtr kept = c;
    CCommand::renew(c, USP::eStopSkip, 2.0, 0.0, 0.0, -5.0, 5.0, 0.0);
    EXPECT_NE(c.get(), block);
    EXPECT_EQ(kept.get(), block);
    EXPECT_EQ(kept->getKind(), USP::eSew);
    EXPECT_EQ(c->getKind(), USP::eStopSkip);
    EXPECT_EQ(c->getRefCount(), 1);
    EXPECT_EQ(kept->getRefCount(), 1);

    CCommandPtr none;
    // An empty handle simply receives a new command. The baseline already counts the first block,
    // now held by kept; c's new block and this one make live + 2.
    CCommand::renew(none, USP::eSew, 0.0, 0.0, 0.0, -1.0, 1.0, 0.0);
    ASSERT_FALSE(none.isNull());
    EXPECT_EQ(pool.getLiveCount(), live + 2);
}

TEST_F(USPCommand, WithoutParametersGetYieldsNull)
{
    CCommandPtr c = sew();
    // Starting with a filled handle proves that getParameter clears it when nothing is found,
    // instead of leaving the old content.
    PARI::CParameterHandle out = USPTest::makeParameter(PARI::SEW_BALANCE_X, 0);
    c->getParameter(out, PARI::SEW_BALANCE_X);
    EXPECT_TRUE(out.isNull());
    EXPECT_FALSE(c->hasParameter(PARI::SEW_BALANCE_X));
    c->setParameter(PARI::CParameterHandle());
    EXPECT_FALSE(c->hasParameter(PARI::SEW_BALANCE_X));
}

TEST_F(USPCommand, KindNames)
{
    struct Case
    {
        int32_t kind;
        const char* name;
    } cases[] = {{1, "eCombinationOrigin"},
                 {4, "eSew"},
                 {8, "eStopSkipMove"},
                 {10, "eSewDualLayered"},
                 {11, "eMoveDualLayered"},
                 {12, "eInvalidCommandType"},
                 {999, "eAlsoInvalidCommandType"}};
    for (const Case& k : cases)
    {
        // Positive kinds outside the named ones, such as 999, are accepted by create and just get
        // an invalid name; zero and below end the process.
        CCommandPtr c = CCommand::create(k.kind, 0, 0, 0, -1, 1, 0);
        std::string name;
        c->getCommandTypeName(name);
        EXPECT_EQ(name, k.name);
    }
}

TEST_F(USPCommand, HandlesCountAndTheLastOneDestroys)
{
    // Taken as a baseline because the pool is shared by commands in general, so absolute counts
    // would depend on what else is alive.
    const std::size_t live = CCommand::getSmallObjectPool().getLiveCount();
    {
        CCommandPtr a = sew();
        CCommandPtr b = a;
        EXPECT_EQ(a->getRefCount(), 2);
        b = CCommandPtr();
        EXPECT_EQ(a->getRefCount(), 1);
        EXPECT_EQ(CCommand::getSmallObjectPool().getLiveCount(), live + 1);
    }
    EXPECT_EQ(CCommand::getSmallObjectPool().getLiveCount(), live);
}

TEST_F(USPCommandDeathTest, KindZeroOrBelowIsABrokenInvariant)
{
    EXPECT_DEATH(CCommand::create(0, 0, 0, 0, -1, 1, 0),
                 "CCommand\\.cpp:[0-9]+\\) CCommand: invalid command kind eInvalidCommandType");
    EXPECT_DEATH(CCommand::create(-1, 0, 0, 0, -1, 1, 0),
                 "CCommand\\.cpp:[0-9]+\\) CCommand: invalid command kind eInvalidCommandType");
    // Unlike incrementValues, which ignores an empty handle, clone demands a source.
    EXPECT_DEATH(CCommand::clone(nullptr), "CCommand\\.cpp:[0-9]+\\) source != nullptr");
}

} // namespace
