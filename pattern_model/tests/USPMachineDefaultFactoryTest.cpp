/*
 * Checks the shared set of default machine parameters: which ids it offers as control inputs and
 * which as state outputs, what value and limits a link carries, and how the set is replaced or
 * rebuilt. The fixture creates the instance before a test and destroys it afterwards, so a value
 * or map changed by one test does not reach the next. Values are read by evaluating a link, limits
 * through the link's parameter.
 */
#include "pattern_model/tests/USPTestSupport.h"

#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"

#include <gmock/gmock.h>

using namespace USPTest;
using USP::IOperandPtr;

namespace
{

class MachineDefaultFactoryTest : public ModelTest
{
protected:
    MachineDefaultFactoryTest()
    {
        USP::CMachineDefaultFactory::create();
        factory = USP::CMachineDefaultFactory::getInstance();
    }
    ~MachineDefaultFactoryTest() override { USP::CMachineDefaultFactory::destroy(); }

    static std::vector<int32_t> ids(const PARI::CParameterIdSet& keys)
    {
        std::vector<int32_t> result;
        keys.toIds(result);
        return result;
    }
    // EXPECT_TRUE records a failure without leaving the method, so the caller still gets a number
    // when the link yields none.
    static double valueOf(const IOperandPtr& link)
    {
        double value = 0.0;
        EXPECT_TRUE(link->evaluate(&value));
        return value;
    }

    USP::IMachineDefaultFactory* factory;
};

TEST_F(MachineDefaultFactoryTest, KeySetsHoldExactlyTheBuiltInIds)
{
    PARI::CParameterIdSet keys;
    // This id is in neither expected list, so the call below must replace the contents of the set,
    // not add to them. Reusing the set for the state outputs checks the same again.
    keys.insert(PARI::SEW_BALANCE_X);
    factory->getMachineControlInputKeys(keys);
    EXPECT_THAT(ids(keys),
                testing::ElementsAre(1, 72, 73, 81, 99, 105, 106, 107, 162, 163, 164, 196, 199, 200,
                                     226, 251, 262, 294, 316, 319, 329, 339, 381, 385));
    factory->getMachineStateOutputKeys(keys);
    EXPECT_THAT(ids(keys), testing::ElementsAre(68, 69, 70, 71, 182));
}

TEST_F(MachineDefaultFactoryTest, LinksCarryTheDefaultsAndLimits)
{
    struct Case
    {
        int id;
        bool stateOutput;
        double value, min, max;
    };
    // SEW_MAX_SPEED starts at its own upper limit, and the two index outputs start at -1, their
    // lower limit.
    const Case cases[] = {
        {PARI::SEW_MAX_SPEED, false, 2147483647.0, 100.0, 2147483647.0},
        {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH, false, 10.0, 0.0, 100.0},
        {PARI::SEW_MODE_IS_COMBINATION, false, 0.0, 0.0, 1.0},
        {PARI::SEW_MACHINE_RANGE_FFX, false, 0.0, -1.08, 1.08},
        {PARI::SEW_ELEMENT_COMBINATION_INDEX, true, -1.0, -1.0, 9999.0},
        {PARI::SEW_ELEMENT_PATTERN_INDEX, true, -1.0, -1.0, 9999.0},
        {PARI::SEW_ELONGATION_STYLE, true, 2.0, 1.0, 2.0},
    };
    for (const Case& c : cases)
    {
        IOperandPtr link = c.stateOutput ? factory->getMachineStateOutput(c.id)
                                         : factory->getMachineControlInput(c.id);
        ASSERT_FALSE(link.isNull()) << c.id;
        EXPECT_EQ(link->getOperationType(), USP::OT_MACHINE_CONTROL_LINK);
        EXPECT_DOUBLE_EQ(valueOf(link), c.value) << c.id;
        PARI::CParameterHandle parameter = link->getParameter();
        // A limit such as 1.08 has no exact binary form, hence the tolerance.
        EXPECT_NEAR(parameter->getMin()->getDouble(), c.min, 1e-5) << c.id;
        EXPECT_NEAR(parameter->getMax()->getDouble(), c.max, 1e-5) << c.id;
        // The default just read must come from a layer other than TEMP.
        EXPECT_FALSE(parameter->isLayerSet(PARI::TEMP));
    }
    // The two maps are separate: an id known in one direction gives a null link in the other.
    EXPECT_TRUE(factory->getMachineControlInput(PARI::SEW_ELEMENT_COMBINATION_INDEX).isNull());
    EXPECT_TRUE(factory->getMachineStateOutput(PARI::SEW_MAX_SPEED).isNull());
}

TEST_F(MachineDefaultFactoryTest, LookUpsShareOneLinkPerId)
{
    IOperandPtr first = factory->getMachineStateOutput(PARI::SEW_ELEMENT_PATTERN_INDEX);
    IOperandPtr second = factory->getMachineStateOutput(PARI::SEW_ELEMENT_PATTERN_INDEX);
    EXPECT_EQ(first.get(), second.get());
    // The 3 written through one handle must show through the other, as both lead to the same
    // parameter.
    first->getParameter()->setTempLong(3);
    EXPECT_EQ(valueOf(second), 3.0);
}

TEST_F(MachineDefaultFactoryTest, SetMachineDefaultsReplacesBothMapsByClones)
{
    // This handle keeps its link alive after the map has dropped it, so the old default can still
    // be read below.
    IOperandPtr held = factory->getMachineControlInput(PARI::SEW_MAX_SPEED);
    PARI::CReadParamSet inputs;
    PARI::CReadParamSet outputs;
    factory->setMachineDefaults(inputs, outputs);
    PARI::CParameterIdSet keys;
    factory->getMachineControlInputKeys(keys);
    EXPECT_TRUE(keys.isEmpty());
    factory->getMachineStateOutputKeys(keys);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_TRUE(factory->getMachineControlInput(PARI::SEW_MAX_SPEED).isNull());
    EXPECT_EQ(valueOf(held), 2147483647.0);

    // The handle is kept so that the link's parameter can be compared with it: the value 900 must
    // arrive, but in a different object.
    PARI::CParameterHandle speed = makeParameter(PARI::SEW_MAX_SPEED, 900, 100, 1000);
    inputs.addParameter(speed);
    outputs.addParameter(makeParameter(PARI::SEW_ELONGATION_STYLE, 1, 1, 2));
    factory->setMachineDefaults(inputs, outputs);
    IOperandPtr link = factory->getMachineControlInput(PARI::SEW_MAX_SPEED);
    ASSERT_FALSE(link.isNull());
    EXPECT_NE(link->getParameter().get(), speed.get());
    EXPECT_EQ(valueOf(link), 900.0);
    EXPECT_EQ(valueOf(factory->getMachineStateOutput(PARI::SEW_ELONGATION_STYLE)), 1.0);
}

TEST_F(MachineDefaultFactoryTest, GetInstanceAfterDestroyBuildsAFreshSet)
{
    // The 500 goes into the instance about to be destroyed and must not reappear in the next one.
    factory->getMachineControlInput(PARI::SEW_MAX_SPEED)->getParameter()->setTempLong(500);
    USP::CMachineDefaultFactory::destroy();
    // No create() is needed first. The member factory still holds the earlier address, so only
    // fresh is used from here on; the fixture's destructor takes the new instance down.
    USP::IMachineDefaultFactory* fresh = USP::CMachineDefaultFactory::getInstance();
    IOperandPtr link = fresh->getMachineControlInput(PARI::SEW_MAX_SPEED);
    ASSERT_FALSE(link.isNull());
    EXPECT_EQ(valueOf(link), 2147483647.0);
}

} // namespace
