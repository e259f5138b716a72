// The I/O package's two-entry handler table: the first registration of an entry stays, invoke
// calls it, and an index outside the table is a broken invariant.
#include "io/IOPI/CIOHandlerTable.h"

#include <gtest/gtest.h>

namespace
{

int s_calls = 0;
void countCall()
{
    ++s_calls;
}
void otherCall()
{
    s_calls += 100;
}

TEST(IOPIHandlerTableTest, FirstRegistrationStaysAndIsInvoked)
{
    IOPI::CIOHandlerTable& table = IOPI::CIOHandlerTable::getInstance();
    table.registerHandler(0, &countCall);
    table.registerHandler(0, &otherCall);
    s_calls = 0;
    table.invoke(0);
    EXPECT_EQ(s_calls, 1);

    // The exception manager entered its serial-buffer overflow at index 1 when the program
    // started; without a manager it throws nothing.
    table.registerHandler(1, &otherCall);
    table.invoke(1);
    EXPECT_EQ(s_calls, 1);
}

TEST(IOPIHandlerTableTest, IndexOutsideTheTableIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(IOPI::CIOHandlerTable::getInstance().invoke(2), "out of range");
    EXPECT_DEATH(IOPI::CIOHandlerTable::getInstance().registerHandler(-1, &countCall),
                 "out of range");
}

} // namespace
