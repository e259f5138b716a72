/*
 * Checks operands that point at an element by its pattern, segment and action index and read a
 * property, a width or a height from it. An operand finds its target only through a tree root,
 * which it gets when built or later from its owner element. The tests follow it through cloning,
 * storing as XML and binding, and then through changes of the tree, where its indices must move
 * along with the element. The fixture supplies a small tree shared by the operands of a test, and
 * the operand factory that recreates stored ones.
 */
#include "pattern_model/tests/USPStreamSupport.h"
#include "pattern_model/tests/USPTreeSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CHeightOfOperation.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_model/USP/CPropertyOperation.h"
#include "pattern_model/USP/CWidthOfOperation.h"

using namespace USPTest;
using USP::AElementPtr;
using USP::CElementPointer;
using USP::IOperandPtr;

namespace
{

class ReferenceOperationTest : public ModelTest
{
protected:
    // C > P0 (S00, S01), P1 (S10); S01 holds SEW_MAX_SPEED, P0 holds SEW_BALANCE_X.
    ReferenceOperationTest()
    {
        // The factory must exist before a test asks it to create an operand by name, and the
        // destructor takes it down again.
        USP::COperandFactory::createInstance();
        combination = new CTestContainer(1, "C");
        // `root` holds the tree for the fixture's lifetime; the other element members are plain
        // pointers into it.
        root = combination;
        p0 = combination->container(2, "P0");
        s00 = p0->container(3, "S00");
        s01 = p0->container(3, "S01");
        combination->container(2, "P1")->container(3, "S10");
        speed = makeParameter(PARI::SEW_MAX_SPEED, 800, 100, 2000);
        s01->setProperty(speed);
        p0->setProperty(makeParameter(PARI::SEW_BALANCE_X, 0.25, -1, 1));
    }
    ~ReferenceOperationTest() override { USP::COperandFactory::destroyInstance(); }

    // An index of -1 means that level is not addressed, so (0, 1, -1) is the second segment of the
    // first pattern. Without a root element the pointer is mere indices, which is enough for the
    // tests that only calculate with positions.
    static CElementPointer position(int p, int s, int a, USP::AElement* rootElement = nullptr)
    {
        CElementPointer pointer(rootElement, false);
        pointer.setIndices(p, s, a);
        return pointer;
    }
    static std::vector<int> indices(const CElementPointer& pointer)
    {
        return {pointer.getPatternIndex(), pointer.getSegmentIndex(), pointer.getActionIndex()};
    }

    CTestContainer* combination;
    AElementPtr root;
    CTestContainer* p0;
    CTestContainer* s00;
    CTestContainer* s01;
    PARI::CParameterHandle speed;
};

TEST_F(ReferenceOperationTest, ConstantsAndPlainReferences)
{
    IOperandPtr constant(new USP::CConstantOperation(2.5));
    double value = 0.0;
    EXPECT_TRUE(constant->isValid());
    EXPECT_TRUE(constant->clone()->evaluate(&value));
    EXPECT_EQ(value, 2.5);

    IOperandPtr reference(new USP::CReferencingOperation(position(0, 1, -1, combination)));
    EXPECT_TRUE(reference->isValid());
    EXPECT_EQ(reference->getElement().get(), s01);
    EXPECT_EQ(reference->getResolvedElement(), s01);
    // A plain reference is valid and finds its element, but it has no value to give, so evaluating
    // it fails.
    EXPECT_FALSE(reference->evaluate(&value));
    IOperandPtr copy = reference->clone();
    EXPECT_EQ(copy->getElement().get(), s01);
    EXPECT_EQ(reference->getDescription(),
              "does not return any value. this is neede to have parameter-links between elements");
}

// The XML carries the indices and the parameter id but not the tree, so the operand that was read
// stays invalid until it has an owner.
TEST_F(ReferenceOperationTest, AStoredPropertyReferenceWorksOnceItsOwnerBindsIt)
{
    IOperandPtr written(
        new USP::CPropertyOperation(position(0, 1, -1, combination), PARI::SEW_MAX_SPEED));
    const std::string xml = writeXml(*written);
    EXPECT_EQ(countXmlElements(xml, "PropertyOperation"), 1);
    EXPECT_EQ(countXmlElements(xml, "ElementPointer"), 1);

    IOperandPtr read(static_cast<USP::IOperand*>(
        USP::COperandFactory::getInstance()->create("PropertyOperation")));
    ASSERT_EQ(readXml(xml, *read), SERI::IStreamer::eOk) << xml;
    double value = 0.0;
    EXPECT_FALSE(read->evaluate(&value));
    EXPECT_FALSE(read->isValid());

    // The owner only gives access to the tree. It is S00, yet the indices (0, 1) lead to S01 and
    // its speed of 800.
    read->setOwnerElement(AElementPtr(s00));
    EXPECT_TRUE(read->evaluate(&value));
    EXPECT_EQ(value, 800.0);
    // The operand reads the parameter at each evaluation, so the new TEMP value shows without
    // binding again.
    speed->setTempLong(1200);
    EXPECT_TRUE(read->evaluate(&value));
    EXPECT_EQ(value, 1200.0);
    EXPECT_EQ(read->getParameter().get(), speed.get());

    // Taking the owner away clears the indices too, not just the root, so the position cannot be
    // bound again afterwards.
    read->setOwnerElement(AElementPtr());
    EXPECT_FALSE(read->isValid());
    EXPECT_EQ(read->getElementPointer().getRoot(), nullptr);
    EXPECT_EQ(indices(read->getElementPointer()), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(read->getResolvedElement(), nullptr);
}

// SEW_BALANCE_X sits on P0 and the operand points at S00 below it. Only a property held by the
// element itself counts, and the operand then reports the id -1 instead of the one it was built
// with.
TEST_F(ReferenceOperationTest, AnInheritedPropertyIsNoValue)
{
    IOperandPtr inherited(
        new USP::CPropertyOperation(position(0, 0, -1, combination), PARI::SEW_BALANCE_X));
    double value = 0.0;
    EXPECT_FALSE(inherited->evaluate(&value));
    EXPECT_FALSE(inherited->isValid());
    EXPECT_FALSE(inherited->resolveReverseReferenceInformation());
    EXPECT_EQ(static_cast<USP::CPropertyOperation*>(inherited.get())->getParameterId(), -1);
}

// Building and writing accept the unknown id 9999; the check comes when it is read back.
TEST_F(ReferenceOperationTest, AStoredParameterIdMustBeAKey)
{
    IOperandPtr written(new USP::CPropertyOperation(position(0, 1, -1, combination), 9999));
    const std::string xml = writeXml(*written);
    IOperandPtr read(static_cast<USP::IOperand*>(
        USP::COperandFactory::getInstance()->create("PropertyOperation")));
    EXPECT_EQ(readXml(xml, *read), SERI::IStreamer::eBadFormat);
}

TEST_F(ReferenceOperationTest, WidthAndHeightOfASegment)
{
    s01->width = 4.5;
    s01->height = 12.0;
    double value = 0.0;
    IOperandPtr width(new USP::CWidthOfOperation(position(0, 1, -1, combination)));
    EXPECT_TRUE(width->evaluate(&value));
    EXPECT_EQ(value, 4.5);
    // A null target is answered with false instead of being written to.
    EXPECT_FALSE(width->evaluate(nullptr));
    IOperandPtr height(new USP::CHeightOfOperation(position(0, 1, -1, combination)));
    EXPECT_TRUE(height->clone()->evaluate(&value));
    EXPECT_EQ(value, 12.0);
    EXPECT_EQ(height->getOperationType(), USP::OT_HEIGHT_OF);

    // Only segments measure themselves; a stored reference to a pattern gives no value.
    IOperandPtr pattern(new USP::CWidthOfOperation(position(0, -1, -1, combination)));
    // Being valid means only that the element was found; the pattern still gives no width.
    // Position (5, 0) names a pattern the tree does not have.
    EXPECT_TRUE(pattern->isValid());
    EXPECT_FALSE(pattern->evaluate(&value));
    IOperandPtr nowhere(new USP::CWidthOfOperation(position(5, 0, -1, combination)));
    EXPECT_FALSE(nowhere->evaluate(&value));
}

TEST_F(ReferenceOperationTest, AddingAPatternMovesReferencesAlong)
{
    struct Case
    {
        CElementPointer to;
        bool added;
        std::vector<int> expected;
    };
    // The reference starts at (0, 3, 4) and the first position given is (1, 0, -1). Adding pattern
    // 1 shifts the reference to pattern 1 and keeps segment and action, while adding pattern 3
    // yields (2, 0, -1). Adding pattern 0, removing a pattern or naming a segment leaves it as it
    // was.
    const Case cases[] = {
        {position(1, -1, -1), true, {1, 3, 4}}, {position(3, -1, -1), true, {2, 0, -1}},
        {position(0, -1, -1), true, {0, 3, 4}}, {position(1, -1, -1), false, {0, 3, 4}},
        {position(1, 2, -1), true, {0, 3, 4}},
    };
    for (const Case& c : cases)
    {
        USP::CReferencingOperation reference(position(0, 3, 4));
        reference.adjustElementPointer(position(1, 0, -1), c.to, c.added);
        EXPECT_EQ(indices(reference.getConstElementPointer()), c.expected);
    }
    USP::CReferencingOperation unowned(position(0, 3, 4));
    // With an empty first position there is nothing to compare against, so the indices stay.
    unowned.adjustElementPointer(CElementPointer(), position(0, -1, -1), true);
    EXPECT_EQ(indices(unowned.getConstElementPointer()), (std::vector<int>{0, 3, 4}));
}

TEST_F(ReferenceOperationTest, FindingAReferenceIntoAnElement)
{
    struct Case
    {
        CElementPointer from;
        CElementPointer to;
        bool found;
    };
    // The reference is (2, 4, -1). It is found when `from` covers it and `to` lies outside `from`:
    // pattern 2 covers it and (0, 1) is outside, but (2, 1) is inside pattern 2. An action as
    // `from` is narrower than the reference and cannot cover it.
    const Case cases[] = {
        {position(2, -1, -1), position(0, 1, -1), true},
        {position(2, -1, -1), position(2, 1, -1), false},
        {position(2, 4, -1), position(2, 1, -1), true},
        {position(2, 4, -1), position(2, 4, 0), false},
        {position(2, 4, 0), position(0, 1, -1), false},
        {position(1, -1, -1), position(0, 1, -1), false},
    };
    for (const Case& c : cases)
    {
        USP::CReferencingOperation reference(position(2, 4, -1));
        // The start value 9, 9, 9 shows whether the result was written: on success it becomes
        // `to`, otherwise it must stay.
        CElementPointer result = position(9, 9, 9);
        EXPECT_EQ(reference.findElementPointer(c.from, c.to, result), c.found);
        EXPECT_EQ(indices(result), c.found ? indices(c.to) : (std::vector<int>{9, 9, 9}));
    }
}

TEST_F(ReferenceOperationTest, ReverseResolvingFollowsTheElementThroughTheTree)
{
    IOperandPtr property(
        new USP::CPropertyOperation(position(0, 1, -1, combination), PARI::SEW_MAX_SPEED));
    IOperandPtr reference(new USP::CReferencingOperation(position(0, 1, -1, combination)));
    // The new segment pushes S01 from index 1 to 2. Both operands were bound to S01 when built, so
    // they follow the element; looking up the old index now would give S00.
    p0->insertChild(new CTestContainer(3, "Snew"), 0);
    EXPECT_TRUE(property->resolveReverseReferenceInformation());
    EXPECT_TRUE(reference->resolveReverseReferenceInformation());
    EXPECT_EQ(indices(property->getElementPointer()), (std::vector<int>{0, 2, -1}));
    EXPECT_EQ(reference->getElement().get(), s01);
    EXPECT_EQ(static_cast<USP::CPropertyOperation*>(property.get())->getParameterId(),
              PARI::SEW_MAX_SPEED);

    // The referenced segment leaves the tree and is gone: the reference no longer follows it.
    p0->removeChild(s01);
    // With its target gone the reference reports failure and keeps the last indices it knew. `s01`
    // must not be used after the removal.
    EXPECT_FALSE(reference->resolveReverseReferenceInformation());
    EXPECT_EQ(indices(reference->getElementPointer()), (std::vector<int>{0, 2, -1}));
}

} // namespace
