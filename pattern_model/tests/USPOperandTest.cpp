/*
 * Checks the operand base through CTestOperand: handles and reference counts, the bounded operand
 * list, the fan-out of reference resolution and the answers a plain operand gives. Each test
 * builds its own operands, so their order does not matter. Operations the base refuses are run as
 * death tests, whose patterns fix the source file and message but accept any line number.
 */
#include "pattern_model/tests/USPTestSupport.h"

#include "pattern_model/USP/CElementPointer.h"

using namespace USPTest;
using USP::IOperandPtr;

namespace
{

class OperandTest : public ModelTest
{
};

TEST_F(OperandTest, ANewOperandIsUnownedUntilTheFirstHandle)
{
    bool deleted = false;
    auto* operand = new CTestOperand(2, 0.0, true, &deleted);
    EXPECT_EQ(operand->getRefCount(), 0);
    EXPECT_EQ(operand->getObjectId(), 0);
    EXPECT_EQ(operand->getOperandCount(), 0U);
    EXPECT_EQ(operand->getFactory(), nullptr);
    {
        IOperandPtr handle(operand);
        EXPECT_EQ(operand->getRefCount(), 1);
        // Assigning the pointer already held must not let the count fall to 0 on the way, or the
        // operand would be deleted while the handle still points at it.
        handle = operand;
        EXPECT_EQ(operand->getRefCount(), 1);
    }
    EXPECT_TRUE(deleted);
    // The operand is built inside the death statement, so only the child process holds the object
    // released at count 0.
    EXPECT_DEATH(
        {
            CTestOperand unowned;
            unowned.release();
        },
        "IOperand\\.cpp:[0-9]+\\) operation not supported by this operand");
}

TEST_F(OperandTest, OperandListKeepsWhatTheKindTakes)
{
    IOperandPtr sum(new CTestOperand(2));
    IOperandPtr first(new CTestOperand(0, 1.0));
    IOperandPtr second(new CTestOperand(0, 2.0));
    IOperandPtr third(new CTestOperand(0, 3.0));
    // The empty handle takes no slot: first lands at 0, second at 1, and third is dropped because
    // the kind takes two.
    sum->addOperand(IOperandPtr());
    sum->addOperand(first);
    sum->addOperand(second);
    sum->addOperand(third);
    EXPECT_EQ(sum->getOperandCount(), 2U);
    EXPECT_EQ(sum->indexOf(second), 1);
    EXPECT_EQ(sum->indexOf(third), -1);
    EXPECT_EQ(sum->indexOf(IOperandPtr()), -1);
    EXPECT_TRUE(sum->getOperand(2).isNull());

    double value = 0.0;
    EXPECT_TRUE(sum->evaluateOperand(1, value));
    EXPECT_EQ(value, 2.0);
    EXPECT_FALSE(sum->evaluateOperand(2, value));
}

TEST_F(OperandTest, SetOperandGrowsTheListWithEmptyEntries)
{
    IOperandPtr operation(new CTestOperand(1));
    // Unlike addOperand, setOperand is not held to the kind's limit: index 3 on a one-operand kind
    // gives a list of 4.
    operation->setOperand(3, new CTestOperand(0));
    operation->setOperand(1, IOperandPtr());
    ASSERT_EQ(operation->getOperandCount(), 4U);
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(operation->getOperand(i).isNull());
    }
    EXPECT_FALSE(operation->getOperand(3).isNull());
    double value = 5.0;
    EXPECT_FALSE(operation->evaluateOperand(0, value));
}

TEST_F(OperandTest, ReferenceResolutionAsksEveryOperand)
{
    IOperandPtr operation(new CTestOperand(3));
    auto* good = new CTestOperand(0, 0.0, true);
    auto* bad = new CTestOperand(0, 0.0, false);
    auto* last = new CTestOperand(0, 0.0, true);
    operation->addOperand(good);
    operation->addOperand(bad);
    operation->addOperand(last);
    USP::CElementPointer from;
    USP::CElementPointer to;
    EXPECT_FALSE(operation->resolveReferenceInformation(from, to, false));
    // The failure of the operand before it must not cut the walk short, so last is still asked,
    // exactly once.
    EXPECT_EQ(last->resolveCalls, 1);

    IOperandPtr allGood(new CTestOperand(2));
    allGood->addOperand(new CTestOperand(0));
    allGood->addOperand(new CTestOperand(0));
    EXPECT_TRUE(allGood->resolveReferenceInformation(from, to, true));
    EXPECT_TRUE(allGood->resolveReverseReferenceInformation());
}

TEST_F(OperandTest, BaseAnswersAndStops)
{
    IOperandPtr operand(new CTestOperand(0));
    EXPECT_EQ(operand->getDescription(), "...default operand description...");
    EXPECT_EQ(operand->getResolvedElement(), nullptr);
    USP::CElementPointer pointer;
    EXPECT_FALSE(operand->findElementPointer(pointer, pointer, pointer));
    EXPECT_DEATH(operand->notify(),
                 "IOperand\\.cpp:[0-9]+\\) operation not supported by this operand");
    EXPECT_DEATH(operand->getParameter(),
                 "IOperand\\.cpp:[0-9]+\\) operation not supported by this operand");
    EXPECT_DEATH(operand->reset(),
                 "IOperand\\.cpp:[0-9]+\\) operation not supported by this operand");
    // Here the handle itself stops the call, before any operand is reached.
    EXPECT_DEATH(IOperandPtr()->isValid(), "TIntrusivePtr\\.h:[0-9]+\\) m_object != nullptr");
}

} // namespace
