/*
 * Checks operand expressions, the trees of arithmetic, comparison and conditional operations over
 * constants: their values, when they yield none, how they are cloned, and how they are written as
 * XML and read back. Parents hold their children through counted pointers, so a tree can be built
 * from nested new expressions and goes away with its root. Reading starts from an empty root made
 * by the operand factory, which also has to supply the children, so the fixture keeps that factory
 * alive around each test.
 */
#include "pattern_model/tests/USPTreeSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CBiggerOperation.h"
#include "pattern_model/USP/CBiggerOrEqualOperation.h"
#include "pattern_model/USP/CConditionalOperation.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CDifferenceOperation.h"
#include "pattern_model/USP/CDivisionOperation.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/CEqualOperation.h"
#include "pattern_model/USP/CNegativeOperation.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_model/USP/CProductOperation.h"
#include "pattern_model/USP/CSmallerOperation.h"
#include "pattern_model/USP/CSmallerOrEqualOperation.h"
#include "pattern_model/USP/CSumOperation.h"
#include "pattern_model/tests/USPStreamSupport.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace USPTest;
using USP::IOperandPtr;

namespace
{

class OperandExpressionTest : public ModelTest
{
protected:
    OperandExpressionTest() { USP::COperandFactory::createInstance(); }
    ~OperandExpressionTest() override { USP::COperandFactory::destroyInstance(); }

    // The raw pointer turns into a counted one on return, so the caller needs no delete.
    static IOperandPtr constant(double value) { return new USP::CConstantOperation(value); }
    static double valueOf(const IOperandPtr& operand)
    {
        // An unlikely start value: if evaluate reported success without writing, the comparison in
        // the test would show -12345.
        double value = -12345.0;
        EXPECT_TRUE(operand->evaluate(&value));
        return value;
    }
};

TEST_F(OperandExpressionTest, ArithmeticValues)
{
    struct Case
    {
        IOperandPtr operation;
        double expected;
    };
    // Three rules are easy to miss here. A sum counts an operand without a value as 0, so 1/0 + 5
    // gives 5. A conditional takes its second operand only for a condition above zero: 0.5 gives
    // 10, while 0 and -1 both give 20. Equality has no tolerance: 0.1 + 0.2 is slightly more than
    // 0.3 in doubles, so the last case gives 0.
    const Case cases[] = {
        {new USP::CSumOperation(constant(2), constant(3)), 5.0},
        {new USP::CDifferenceOperation(constant(2), constant(3)), -1.0},
        {new USP::CProductOperation(constant(2), constant(3)), 6.0},
        {new USP::CDivisionOperation(constant(2), constant(3)), 2.0 / 3.0},
        {new USP::CNegativeOperation(constant(2)), -2.0},
        {new USP::CSumOperation(new USP::CDivisionOperation(constant(1), constant(0)), constant(5)),
         5.0},
        {new USP::CConditionalOperation(constant(-1.0), constant(10), constant(20)), 20.0},
        {new USP::CConditionalOperation(constant(0.0), constant(10), constant(20)), 20.0},
        {new USP::CConditionalOperation(constant(0.5), constant(10), constant(20)), 10.0},
        {new USP::CBiggerOrEqualOperation(constant(1), constant(1)), 1.0},
        {new USP::CBiggerOperation(constant(1), constant(1)), 0.0},
        {new USP::CEqualOperation(constant(1), constant(1)), 1.0},
        {new USP::CSmallerOperation(constant(1), constant(1)), 0.0},
        {new USP::CSmallerOrEqualOperation(constant(1), constant(1)), 1.0},
        {new USP::CEqualOperation(new USP::CSumOperation(constant(0.1), constant(0.2)),
                                  constant(0.3)),
         0.0},
    };
    for (const Case& c : cases)
    {
        // Exact comparison is intended; 2.0 / 3.0 is computed here with the same double division
        // that the operation is expected to use.
        EXPECT_EQ(valueOf(c.operation), c.expected) << c.operation->getName();
        EXPECT_TRUE(c.operation->isValid());
    }
}

TEST_F(OperandExpressionTest, MissingOperandsAndZeroDivisorsGiveNoValue)
{
    // Negative zero compares equal to zero, so it must be refused as a divisor too instead of
    // giving minus infinity.
    for (double zero : {0.0, -0.0})
    {
        IOperandPtr division(new USP::CDivisionOperation(constant(1), constant(zero)));
        double value = 7.0;
        EXPECT_FALSE(division->evaluate(&value));
        // On failure the caller's variable stays as it was, so a default put there beforehand
        // survives.
        EXPECT_EQ(value, 7.0);
    }
    // The constructor takes its operands together or not at all: with one of them null, the valid
    // constant is dropped as well and the count is 0.
    IOperandPtr sum(new USP::CSumOperation(constant(1), IOperandPtr()));
    EXPECT_EQ(sum->getOperandCount(), 0U);
    // One of two required operands is present now. That is not the same as an operand without a
    // value: a missing one makes the whole sum fail, and value keeps its 7.
    sum->addOperand(constant(1));
    double value = 7.0;
    EXPECT_FALSE(sum->evaluate(&value));
    EXPECT_FALSE(sum->isValid());
    EXPECT_EQ(value, 7.0);
    // The second operand completes the sum, 1 + 2 = 3, so an operation can be filled step by step
    // after construction.
    sum->addOperand(constant(2));
    EXPECT_TRUE(sum->isValid());
    EXPECT_EQ(valueOf(sum), 3.0);
    // A null result pointer is answered with false even though the sum is complete.
    EXPECT_FALSE(sum->evaluate(nullptr));

    IOperandPtr conditional(new USP::CConditionalOperation());
    // Only the last of three places is filled. The condition and the first branch are still
    // missing, so the conditional has no value and is not valid.
    conditional->setOperand(2, constant(1));
    EXPECT_FALSE(conditional->evaluate(&value));
    EXPECT_FALSE(conditional->isValid());
    // The control link is present though nothing has been linked to it, and that is enough for the
    // sum to evaluate.
    EXPECT_TRUE(IOperandPtr(new USP::CSumOperation(new USP::CControlLink(), constant(1)))
                    ->evaluate(&value));
}

TEST_F(OperandExpressionTest, KindsNameAndDescribeThemselves)
{
    struct Case
    {
        IOperandPtr operation;
        const char* name;
        int type;
        unsigned operands;
        const char* description;
    };
    // The operations are made without operands, since name, type, required count and description
    // must not depend on them. The type numbers are written out as literals so that a renumbering
    // of the enumeration fails here.
    const Case cases[] = {
        {new USP::CSumOperation(), "SumOperation", 15, 2,
         "returns the value of ( OPERAND 1 + OPERAND 2 )"},
        {new USP::CDifferenceOperation(), "DifferenceOperation", 16, 2,
         "returns the value of ( OPERAND 1 - OPERAND 2 )"},
        {new USP::CProductOperation(), "ProductOperation", 17, 2,
         "returns the value of ( OPERAND 1 * OPERAND 2 )"},
        {new USP::CDivisionOperation(), "DivisionOperation", 18, 2,
         "returns the value of ( OPERAND 1 / OPERAND 2 )"},
        {new USP::CNegativeOperation(), "NegativeOperation", 19, 1,
         "returns the negative value of OPERAND 1"},
        {new USP::CConditionalOperation(), "ConditionalOperation", 20, 3,
         "returns the value of OPERAND 2, if OPERAND 1 is true, otherwise returns the value of "
         "OPERAND 3"},
        {new USP::CBiggerOrEqualOperation(), "BiggerOrEqualOperation", 21, 2,
         "returns true, if OPERAND 1 is bigger than or equal to OPERAND 2"},
        {new USP::CBiggerOperation(), "BiggerOperation", 22, 2,
         "returns true, if OPERAND 1 is bigger than OPERAND 2"},
        {new USP::CEqualOperation(), "EqualOperation", 23, 2,
         "returns true, if the values of OPERAND 1 and OPERAND 2 are the same"},
        {new USP::CSmallerOperation(), "SmallerOperation", 24, 2,
         "returns true, if OPERAND 1 is smaller than OPERAND 2"},
        {new USP::CSmallerOrEqualOperation(), "SmallerOrEqualOperation", 25, 2,
         "returns true, if OPERAND 1 is smaller than or equal to OPERAND 2"},
        {new USP::CConstantOperation(), "ConstantOperation", 1, 0, "returns a constant value"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.operation->getName(), c.name);
        EXPECT_EQ(c.operation->getOperationType(), c.type) << c.name;
        EXPECT_EQ(c.operation->getRequiredOperandCount(), static_cast<int>(c.operands)) << c.name;
        EXPECT_EQ(c.operation->getDescription(), c.description);
    }
    IOperandPtr sum(new USP::CSumOperation());
    // Refused and accepted numbers lie side by side: 25, the smaller-or-equal operation, is the
    // last one accepted, and 26 is already refused.
    for (int type : {0, 4, 7, 26})
    {
        EXPECT_FALSE(sum->acceptsOperandType(type)) << type;
    }
    for (int type : {1, 5, 8, 25})
    {
        EXPECT_TRUE(sum->acceptsOperandType(type)) << type;
    }
}

TEST_F(OperandExpressionTest, ACloneIsDeep)
{
    // The raw pointer is kept only to change the constant later; the product owns it and must
    // outlive its use.
    auto* first = new USP::CConstantOperation(2.0);
    IOperandPtr product(new USP::CProductOperation(first, constant(4)));
    product->setObjectId(5);
    IOperandPtr copy = product->clone();
    // Changing the original after cloning tells a deep copy from a shared one: the copy stays at 2
    // * 4 = 8 while the product moves to 10 * 4 = 40.
    first->setValue(10.0);
    EXPECT_EQ(valueOf(copy), 8.0);
    EXPECT_EQ(valueOf(product), 40.0);
    // The object id 5 is not carried over, and copy is the only holder of the new operand.
    EXPECT_EQ(copy->getObjectId(), 0);
    EXPECT_EQ(copy->getRefCount(), 1);

    IOperandPtr partial(new USP::CSumOperation());
    partial->addOperand(constant(1));
    // An incomplete operation clones to an empty one: the single operand of the sum is not taken
    // along.
    EXPECT_EQ(partial->clone()->getOperandCount(), 0U);
    EXPECT_EQ(valueOf(constant(2.5)->clone()), 2.5);
}

TEST_F(OperandExpressionTest, StoredExpressionsReadBackThroughTheFactory)
{
    // 3 > 2 gives 1, which is above zero, so the conditional yields its second operand, -1.5. The
    // tree holds five constants: 3, 2, 1.5, 1 and 2.
    IOperandPtr expression(
        new USP::CConditionalOperation(new USP::CBiggerOperation(constant(3), constant(2)),
                                       new USP::CNegativeOperation(constant(1.5)),
                                       new USP::CSumOperation(constant(1), constant(2))));
    const std::string xml = writeXml(*expression);
    EXPECT_EQ(countXmlElements(xml, "ConditionalOperation"), 1);
    EXPECT_EQ(countXmlElements(xml, "ConstantOperation"), 5);

    // The root must be of the kind named in the text, as readXml fills an existing object; its
    // children are created during reading.
    IOperandPtr read(static_cast<USP::IOperand*>(
        USP::COperandFactory::getInstance()->create("ConditionalOperation")));
    ASSERT_EQ(readXml(xml, *read), SERI::IStreamer::eOk) << xml;
    EXPECT_EQ(read->getOperandCount(), 3U);
    EXPECT_EQ(valueOf(read), -1.5);
    // Children made while reading carry the factory too, not just the root requested from it.
    EXPECT_EQ(read->getOperand(0)->getFactory(), USP::COperandFactory::getInstance());
}

TEST_F(OperandExpressionTest, StoredSumWithThreeChildrenKeepsTheFirstTwo)
{
    // Written through a conditional, read as a sum: the third child is more than a sum takes.
    IOperandPtr three(new USP::CConditionalOperation(constant(1), constant(2), constant(4)));
    std::string xml = writeXml(*three);
    // The text now describes a sum with the children 1, 2 and 4. Reading succeeds, the 4 is left
    // out, and the value is 1 + 2 = 3.
    replaceAll(xml, "ConditionalOperation", "SumOperation");
    IOperandPtr sum(
        static_cast<USP::IOperand*>(USP::COperandFactory::getInstance()->create("SumOperation")));
    ASSERT_EQ(readXml(xml, *sum), SERI::IStreamer::eOk) << xml;
    EXPECT_EQ(sum->getOperandCount(), 2U);
    EXPECT_EQ(valueOf(sum), 3.0);
}

TEST_F(OperandExpressionTest, AStoredControlLinkIsRefused)
{
    IOperandPtr negative(new USP::CNegativeOperation(constant(1)));
    std::string xml = writeXml(*negative);
    // The factory can create a ControlOperation by name, so the refusal concerns its use as a
    // stored child and not an unknown kind.
    replaceAll(xml, "ConstantOperation", "ControlOperation");
    IOperandPtr read(static_cast<USP::IOperand*>(
        USP::COperandFactory::getInstance()->create("NegativeOperation")));
    EXPECT_EQ(readXml(xml, *read), SERI::IStreamer::eBadFormat) << xml;
}

TEST_F(OperandExpressionTest, FactoryCreatesTheKnownNamesOnly)
{
    USP::COperandFactory* factory = USP::COperandFactory::getInstance();
    const char* names[] = {
        "ConstantOperation",    "ControlOperation",       "MachineControlOperation",
        "ReferencingOperation", "PropertyOperation",      "HeightOfOperation",
        "WidthOfOperation",     "SumOperation",           "DifferenceOperation",
        "ProductOperation",     "DivisionOperation",      "NegativeOperation",
        "ConditionalOperation", "BiggerOrEqualOperation", "BiggerOperation",
        "EqualOperation",       "SmallerOperation",       "SmallerOrEqualOperation"};
    for (const char* name : names)
    {
        // The dynamic_cast also turns a null result into a null operand, which the assertion then
        // reports together with the name.
        IOperandPtr operand(dynamic_cast<USP::IOperand*>(factory->create(name)));
        ASSERT_FALSE(operand.isNull()) << name;
        EXPECT_STREQ(operand->getName(), name);
        EXPECT_EQ(operand->getFactory(), factory);
    }
    // An element pointer is created by the same factory but is handled here as a plain complex
    // type, hence the unique_ptr instead of a counted pointer.
    std::unique_ptr<SERI::IComplexType> pointer(factory->create("ElementPointer"));
    auto* elementPointer = dynamic_cast<USP::CElementPointer*>(pointer.get());
    ASSERT_NE(elementPointer, nullptr);
    EXPECT_EQ(elementPointer->getPatternIndex(), -1);
    EXPECT_EQ(elementPointer->getRoot(), nullptr);
    // Names are matched with their case, and an unknown or empty name gives null rather than an
    // error.
    for (const char* name : {"sumoperation", "LinkingOperation", ""})
    {
        EXPECT_EQ(factory->create(name), nullptr) << name;
    }
}

} // namespace
