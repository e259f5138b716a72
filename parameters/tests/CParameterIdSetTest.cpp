/*
 * Checks the id set through its public calls: building from a list or a parameter set, walking,
 * the set algebra, and the assertion on ids out of range. Two helpers carry most tests: of builds
 * a set from ids, and walk turns a set back into a vector, so expected contents can be written as
 * plain lists.
 */
#include "parameters/PARI/CParameterIdSet.h"

#include "ParameterTestSupport.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/EParameterId.h"

#include <vector>

using PARI::CParameterIdSet;

namespace
{

std::vector<int32_t> walk(const CParameterIdSet& set)
{
    std::vector<int32_t> ids;
    CParameterIdSet::Iterator it;
    set.begin(it);
    // findNext must come before each next: it tells whether an id is left, and next then hands it
    // over.
    while (set.findNext(it))
    {
        ids.push_back(set.next(it));
    }
    return ids;
}

CParameterIdSet of(std::vector<int32_t> ids)
{
    CParameterIdSet set;
    set.assignFromIds(ids);
    return set;
}

} // namespace

using CParameterIdSetTest = ParameterTest;

TEST_F(CParameterIdSetTest, WalkYieldsAscendingIds)
{
    // 0 and 511 are the lowest and highest ids; 31 and 32, and 255 and 256, lie on either side of
    // multiples of 32.
    for (const std::vector<int32_t>& ids :
         {std::vector<int32_t>{0, 31, 32, 511}, std::vector<int32_t>{},
          std::vector<int32_t>{7, 8, 9, 255, 256, 300}})
    {
        EXPECT_EQ(ids, walk(of(ids)));
        // The 99 must be gone afterwards, which shows that toIds replaces the vector's content.
        std::vector<int32_t> listed = {99};
        of(ids).toIds(listed);
        EXPECT_EQ(ids, listed);
    }
    CParameterIdSet::Iterator it;
    CParameterIdSet empty;
    empty.begin(it);
    EXPECT_FALSE(empty.findNext(it));
    EXPECT_EQ(-1, it.id);
}

TEST_F(CParameterIdSetTest, AlgebraInPlaceAndAsCopies)
{
    const CParameterIdSet a = of({1, 2, 3});
    const CParameterIdSet b = of({2, 40});
    EXPECT_EQ(of({1, 3}), a.differenceCopy(b));
    EXPECT_EQ(of({1, 2, 3, 40}), a.unionCopy(b));
    EXPECT_EQ(of({2}), a.intersectionCopy(b));
    EXPECT_EQ(of({1, 2, 3}), a);
    EXPECT_EQ(of({2, 40}), b);

    CParameterIdSet c = of({3, 2, 1});
    EXPECT_EQ(a, c);
    // {1, 2, 3} less {2, 40} leaves {1, 3}; 40 was never there and is ignored.
    c.subtract(b).unite(of({500}));
    EXPECT_EQ(of({1, 3, 500}), c);
    c.intersect(of({3}));
    EXPECT_TRUE(c.contains(3));
    c.remove(3);
    EXPECT_TRUE(c.isEmpty());
}

TEST_F(CParameterIdSetTest, IdsOfAParameterSet)
{
    PARI::CReadParamSet set;
    set.addParameter(new PARI::CParameter(PARI::SEW_MAX_SPEED));
    set.addParameter(new PARI::CParameter(PARI::TAV_TTA_THREAD_CORRECTION_HIGH));
    // Starts with 5 so that the walk also proves the old ids are dropped.
    CParameterIdSet ids = of({5});
    ids.assignFromParameterSet(set);
    EXPECT_EQ((std::vector<int32_t>{1, 504}), walk(ids));
}

TEST_F(CParameterIdSetTest, IdsOutsideTheSetAreProgrammingErrors)
{
    CParameterIdSet set;
    EXPECT_DEATH(set.insert(512), "CParameterIdSet\\.cpp:[0-9]+\\) id >= 0 && id < ID_LIMIT");
    EXPECT_DEATH(set.insert(-1), "CParameterIdSet\\.cpp:[0-9]+\\) id >= 0 && id < ID_LIMIT");
    EXPECT_DEATH(set.contains(600), "CParameterIdSet\\.cpp:[0-9]+\\) id >= 0 && id < ID_LIMIT");
}
