/*
 * Checks the two parameter set classes against each other through their common interface: one
 * shares the objects it is given, the other clones them. Most checks therefore compare object
 * addresses as well as ids and values. The small helpers build long parameters whose value equals
 * their id and read a set back as a list of ids, so an expected result can be written as a plain
 * vector. Later tests cover observers, iteration, the DEFAULT, USER and TEMP layers, and the death
 * checks on forbidden arguments. The fixture must have installed the operating-system services
 * before a parameter is created.
 */
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CRwParamSet.h"

#include "ParameterTestSupport.h"
#include "parameters/PARI/EParameterId.h"

#include <vector>

using PARI::CParameter;
using PARI::CParameterHandle;
using PARI::CParameterPtr;
using PARI::CReadParamSet;
using PARI::CRwParamSet;
using PARI::CVariant;
using PARI::IParameterSet;

namespace
{

CParameter* makeLong(int id, int32_t value)
{
    return new CParameter(id, new CVariant(value));
}

// Fills a sharing set with long keys of the given ids, each valued with its id.
void fill(IParameterSet& set, std::vector<int> ids)
{
    for (int id : ids)
    {
        set.addParameter(makeLong(id, id));
    }
}

// Walks the set through its own iterator, so the vector also shows the order of iteration. An
// empty set gives an empty vector, because the first nextId already returns the end mark -1.
std::vector<int> idsOf(const IParameterSet& set)
{
    std::vector<int> ids;
    IParameterSet::Iterator it;
    set.begin(it);
    for (int16_t id = set.nextId(it); id != -1; id = set.nextId(it))
    {
        ids.push_back(id);
    }
    return ids;
}

// Long keys: 1 SEW_MAX_SPEED, 2 EBY_MAX_SPEED, 17 SEW_COMBINATION_ID... use ids of type 2.
constexpr int A = PARI::SEW_MAX_SPEED;                // 1, flags 0x0B
constexpr int B = PARI::EBY_MAX_SPEED;                // 2, flags 0x07
constexpr int C = PARI::SEW_COMBINATION_ID;           // 17, flags 0x00
constexpr int D = PARI::SEW_COMBINATION_REPEAT_COUNT; // 22, flags 0x0B

} // namespace

using ParameterSetTest = ParameterTest;

// Runs the three operations through member pointers, once into a sharing and once into a cloning
// output. With {A, B, C} and {B, C, D} the common ids are B and C, so the difference is {A, D} and
// the union has four ids.
TEST_F(ParameterSetTest, SetAlgebraGivesTheListedParameters)
{
    CReadParamSet left, right;
    fill(left, {A, B, C});
    fill(right, {B, C, D});

    struct Case
    {
        void (IParameterSet::*operation)(const IParameterSet&, IParameterSet&) const;
        std::vector<int> ids;
    };
    for (const Case& c :
         {Case{&IParameterSet::symmetricDifference, {A, D}},
          Case{&IParameterSet::intersection, {B, C}}, Case{&IParameterSet::unite, {A, B, C, D}}})
    {
        CReadParamSet shared;
        // The output starts with C in it to prove that an operation empties it first: C is not in
        // the symmetric difference {A, D}, so a leftover would show there.
        fill(shared, {C});
        (left.*c.operation)(right, shared);
        EXPECT_EQ(c.ids, idsOf(shared));
        // Common ids hold this set's objects, never the other's.
        for (int id : c.ids)
        {
            // For the common ids B and C the left object is expected. The right set is asked only
            // for D, which the left set does not hold.
            CParameter* expected =
                left.contains(id) ? left.findParameter(id) : right.findParameter(id);
            EXPECT_EQ(expected, shared.findParameter(id)) << id;
        }
        CRwParamSet cloned;
        (left.*c.operation)(right, cloned);
        EXPECT_EQ(c.ids, idsOf(cloned));
        for (int id : c.ids)
        {
            // findParameter gives null for an id that a source lacks, so the comparison with that
            // side passes trivially; the side that does hold the id proves the clone.
            EXPECT_NE(left.findParameter(id), cloned.findParameter(id)) << id;
            EXPECT_NE(right.findParameter(id), cloned.findParameter(id)) << id;
        }
    }
    EXPECT_EQ((std::vector<int>{A, B, C}), idsOf(left));
    EXPECT_EQ((std::vector<int>{B, C, D}), idsOf(right));

    CReadParamSet empty1, empty2, out;
    // Here too the old content A has to go, although both operands are empty and nothing is
    // written in its place.
    fill(out, {A});
    empty1.unite(empty2, out);
    EXPECT_EQ(0, out.size());
    CReadParamSet copy(left);
    left.symmetricDifference(copy, out);
    EXPECT_EQ(0, out.size());
    // The output may not be one of the operands, because it is emptied while they are still
    // needed. Both positions are tried: the set itself and the other operand. The pattern matches
    // the asserted condition, so rewording that assertion breaks this test.
    EXPECT_DEATH(left.unite(right, left),
                 "IParameterSet\\.cpp:[0-9]+\\) &out != this && &out != &other");
    EXPECT_DEATH(left.intersection(right, right),
                 "IParameterSet\\.cpp:[0-9]+\\) &out != this && &out != &other");
}

// Follows one object through the ways into and out of a set. What counts is whether the address
// stays the same, since a shared object carries a later change to its other holders and a clone
// does not.
TEST_F(ParameterSetTest, ReadSetSharesAndRwSetClones)
{
    CParameterHandle parameter(makeLong(A, 5));
    CReadParamSet shared;
    shared.addParameter(parameter);
    EXPECT_EQ(parameter.get(), shared.findParameter(A));
    CRwParamSet owned;
    owned.addParameter(parameter);
    EXPECT_NE(parameter.get(), owned.findParameter(A));
    EXPECT_EQ(5, owned.findParameter(A)->getValue(PARI::TEMP, true)->getLong());
    // Changing the clone to 9 must leave the original at 5, which shows that the values were
    // copied along with the parameter object.
    owned.findParameter(A)->setTempValue(new CVariant(9));
    EXPECT_EQ(5, parameter->getValue(PARI::TEMP, true)->getLong());

    // addSharedParameter is the way to put an object itself into a cloning set; it takes the place
    // of the clone with the same id. The raw-pointer addParameter below also leaves that object in
    // place, unlike the handle overload used above.
    owned.addSharedParameter(parameter);
    EXPECT_EQ(parameter.get(), owned.findParameter(A));
    owned.addParameter(parameter.get());
    EXPECT_EQ(parameter.get(), owned.findParameter(A));

    // The class being constructed decides: a read-write set clones what it copies, even from a
    // sharing set, while a read set built from it shares the clones.
    CRwParamSet copy(shared);
    EXPECT_NE(parameter.get(), copy.findParameter(A));
    CReadParamSet view(copy);
    EXPECT_EQ(copy.findParameter(A), view.findParameter(A));
    CParameterHandle copied = copy.getParameterCopy(A);
    EXPECT_NE(copy.findParameter(A), copied.get());
    EXPECT_TRUE(copy.getParameterCopy(B).isNull());

    // takeParameter hands the object out and removes it from the set, so a second take of the same
    // id gives a null handle and does not fail.
    CParameterHandle taken = copy.takeParameter(A);
    EXPECT_FALSE(taken.isNull());
    EXPECT_FALSE(copy.contains(A));
    EXPECT_TRUE(copy.takeParameter(A).isNull());
}

TEST_F(ParameterSetTest, MergeReplacesCommonIdsAndReportsTheReplaced)
{
    CReadParamSet mine, theirs;
    fill(mine, {A, B});
    fill(theirs, {B, C});
    // The addresses are noted before merging, because afterwards the id B leads to another object.
    CParameter* myA = mine.findParameter(A);
    CParameter* myB = mine.findParameter(B);
    CParameter* theirB = theirs.findParameter(B);

    CReadParamSet sharing(mine), replaced;
    sharing.merge(theirs, replaced);
    EXPECT_EQ((std::vector<int>{A, B, C}), idsOf(sharing));
    EXPECT_EQ(myA, sharing.findParameter(A));
    EXPECT_EQ(theirB, sharing.findParameter(B));
    EXPECT_EQ((std::vector<int>{B}), idsOf(replaced));
    EXPECT_EQ(myB, replaced.findParameter(B));

    // The cloning set is given the original objects on purpose. Had it cloned them on the way in,
    // the later check that merge made a new object for A would prove nothing.
    CRwParamSet cloning;
    cloning.addSharedParameter(myA);
    cloning.addSharedParameter(myB);
    RecordingObserver observer;
    cloning.addObserver(&observer);
    cloning.merge(theirs, replaced);
    EXPECT_EQ((std::vector<int>{A, B, C}), idsOf(cloning));
    EXPECT_NE(myA, cloning.findParameter(A)) << "unchanged ids are new objects too";
    EXPECT_NE(theirB, cloning.findParameter(B));
    EXPECT_EQ(B, cloning.findParameter(B)->getValue(PARI::TEMP, true)->getLong());
    EXPECT_EQ(myB, replaced.findParameter(B));
    cloning.findParameter(C)->notifyObservers();
    EXPECT_EQ(1u, observer.changed.size()) << "the set observes its new parameters";
}

// Registering the same observer twice counts once, so one notification adds one entry. The counts
// run on through the test: 1 after the first parameter, 2 after its replacement changes, 3 after B
// reports.
TEST_F(ParameterSetTest, ObserversHearChangesOfCurrentParametersOnly)
{
    CReadParamSet set;
    fill(set, {A});
    RecordingObserver observer;
    set.addObserver(&observer);
    set.addObserver(&observer);
    CParameter* first = set.findParameter(A);
    // This reference keeps the first parameter alive after the set replaces it; without it the
    // later call through the raw pointer could reach a deleted object.
    CParameterPtr keep(first);
    first->notifyObservers();
    EXPECT_EQ(1u, observer.changed.size());

    set.addParameter(makeLong(A, 2));
    first->notifyObservers();
    EXPECT_EQ(1u, observer.changed.size()) << "a replaced parameter no longer reports";
    set.findParameter(A)->setTempValue(new CVariant(3));
    EXPECT_EQ(2u, observer.changed.size());

    // B joins after the observer was registered and is still heard, so the set has to attach
    // itself to parameters as they are added.
    set.addParameter(makeLong(B, 1));
    set.findParameter(B)->notifyObservers();
    EXPECT_EQ(3u, observer.changed.size());

    set.removeObserver(&observer);
    EXPECT_FALSE(set.hasObservers());
    set.findParameter(B)->notifyObservers();
    EXPECT_EQ(3u, observer.changed.size());
}

TEST_F(ParameterSetTest, IterationWalksAscendingIds)
{
    CReadParamSet set;
    fill(set, {D, A, C});
    IParameterSet::Iterator it;
    set.begin(it);
    CParameterPtr parameter;
    std::vector<int> seen;
    while (set.iteratorValid(it))
    {
        set.getIterated(parameter, it);
        seen.push_back(parameter->getId());
        // Removes C while the iterator stands between A and D. The walk must go on to D without
        // stopping at the removed id, and the second removal, of an id already gone, must do no
        // harm.
        set.removeParameter(C);
    }
    EXPECT_EQ((std::vector<int>{A, D}), seen);
    // Reading past the end is allowed: the pointer is set to null, which also drops the D it held
    // from the loop.
    set.getIterated(parameter, it);
    EXPECT_TRUE(parameter.isNull());
    EXPECT_EQ(-1, set.nextId(it));

    CRwParamSet rw(set);
    rw.begin(it);
    EXPECT_EQ(A, rw.getNextParameter(it)->getId());
    EXPECT_EQ(D, rw.getNextParameter(it)->getId());
    EXPECT_TRUE(rw.getNextParameter(it).isNull());
}

TEST_F(ParameterSetTest, LayerOperationsOfTheReadWriteSet)
{
    CRwParamSet set;
    set.addParameter(
        CParameterHandle(new CParameter(A, new CVariant(5), new CVariant(0), new CVariant(10))));
    set.addParameter(CParameterHandle(makeLong(B, 1)));
    set.addParameter(CParameterHandle(makeLong(C, 1)));

    // The request carries 20 and the limits are 0 to 10, so TEMP becomes 10. A request for D,
    // which the set does not hold, returns null and adds nothing.
    CParameterPtr request(makeLong(A, 20));
    CParameterPtr changed = set.setTempValueFrom(request);
    EXPECT_EQ(set.findParameter(A), changed.get());
    EXPECT_EQ(10, changed->getValue(PARI::TEMP, false)->getLong()) << "clamped into the limits";
    EXPECT_TRUE(set.setTempValueFrom(CParameterPtr(makeLong(D, 1))).isNull());

    // B has no TEMP value yet, so the sum starts from its default: 1 + 4 = 5. After this A and B
    // have a TEMP value and C has none, hence the count of 2.
    CParameterPtr step = set.addToTempValue(CParameterPtr(makeLong(B, 4)));
    EXPECT_EQ(5, step->getValue(PARI::TEMP, false)->getLong());
    EXPECT_EQ(2, set.countWithValue(PARI::TEMP));
    EXPECT_EQ(0, set.countWithValue(PARI::USER));

    CReadParamSet temps;
    set.getTempLayerParameters(temps);
    EXPECT_EQ((std::vector<int>{A, B}), idsOf(temps));

    CReadParamSet committed;
    // Committing copies TEMP into USER and leaves TEMP set, as the last check of this step shows;
    // clearing TEMP is a separate call.
    set.commitTempValues(committed);
    EXPECT_EQ((std::vector<int>{A, B}), idsOf(committed));
    EXPECT_EQ(10, set.findParameter(A)->getValue(PARI::USER, false)->getLong());
    EXPECT_TRUE(set.findParameter(A)->isLayerSet(PARI::TEMP));

    CReadParamSet users;
    set.getUserLayerParameters(users);
    EXPECT_EQ((std::vector<int>{A, B}), idsOf(users));

    // USER of A (flags 0x0B) and B (0x07) is clearable; only B shares a bit with 0x04.
    CReadParamSet cleared;
    set.clearLayer(PARI::USER, cleared, 0x04);
    EXPECT_EQ((std::vector<int>{B}), idsOf(cleared));
    set.clearLayer(PARI::TEMP, cleared);
    EXPECT_EQ((std::vector<int>{A, B}), idsOf(cleared)) << "cleared is added to, not emptied";
    EXPECT_EQ(0, set.countWithValue(PARI::TEMP));

    CRwParamSet values;
    values.addParameter(CParameterHandle(makeLong(C, 42)));
    set.setUserValuesFrom(values);
    EXPECT_EQ(42, set.findParameter(C)->getValue(PARI::USER, false)->getLong());
    CReadParamSet changedByTemp;
    // C already reads 42 through USER, and is still reported as changed when the same 42 is put
    // into TEMP.
    set.setTempValuesFrom(values, changedByTemp);
    EXPECT_EQ((std::vector<int>{C}), idsOf(changedByTemp));

    CParameterHandle withoutValue(new CParameter(A));
    withoutValue->setDefaultValue(nullptr);
    EXPECT_DEATH(set.setUserValueFrom(withoutValue),
                 "CRwParamSet\\.cpp:[0-9]+\\) value != nullptr");
}

TEST_F(ParameterSetTest, ReplaceSharedAndCopyTo)
{
    CReadParamSet set, other, out;
    fill(set, {A, B});
    fill(other, {B, C});
    // Only ids present in both sets are replaced: B now points to the other set's object, the old
    // B goes to the output, and C is not brought in.
    set.replaceShared(other, out);
    EXPECT_EQ(other.findParameter(B), set.findParameter(B));
    EXPECT_EQ((std::vector<int>{B}), idsOf(out));
    EXPECT_FALSE(set.contains(C));

    CReadParamSet target;
    // copyTo makes clones even between two sharing sets, whereas the assignment below shares the
    // objects. Copying a set onto itself must not empty it.
    set.copyTo(target);
    EXPECT_EQ(idsOf(set), idsOf(target));
    EXPECT_NE(set.findParameter(A), target.findParameter(A));
    set.copyTo(set);
    EXPECT_EQ(2, set.size());

    target = set;
    EXPECT_EQ(set.findParameter(A), target.findParameter(A));
    target.addAll(other);
    EXPECT_EQ((std::vector<int>{A, B, C}), idsOf(target));
}

TEST_F(ParameterSetTest, SetsComeFromTheirPoolAndDerivedSetsFromTheHeap)
{
    // Adds eight ints, so the object is larger than its base class. The sets are deleted through
    // the interface pointer when the test ends, which must release each one the way it was
    // allocated.
    struct Derived : CReadParamSet
    {
        int extra[8] = {};
    };
    std::unique_ptr<IParameterSet> rw(new CRwParamSet);
    std::unique_ptr<IParameterSet> read(new CReadParamSet);
    std::unique_ptr<IParameterSet> derived(new Derived);
    fill(*derived, {A});
    EXPECT_EQ(1, derived->size());
}
