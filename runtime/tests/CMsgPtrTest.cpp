/*
 * Checks with a plain counter that the pointer adds one reference when it takes a message and
 * releases it when it is overwritten, reset or destroyed.
 */
#include "runtime/MSGI/CMsgPtr.h"

#include <gtest/gtest.h>

namespace
{

struct CCountingMessage
{
    void addRef() { ++refCount; }
    void release() { --refCount; }
    int refCount = 0;
};

} // namespace

TEST(MessagePointer, HoldsOneReferenceWhileSet)
{
    CCountingMessage first;
    CCountingMessage second;
    MSGI::CMsgPtr<CCountingMessage> pointer;
    EXPECT_TRUE(pointer.isNull());
    pointer = &first;
    EXPECT_EQ(first.refCount, 1);
    pointer = &first; // the same message again keeps the count
    EXPECT_EQ(first.refCount, 1);
    {
        MSGI::CMsgPtr<CCountingMessage> copy(pointer);
        EXPECT_EQ(copy.get(), &first);
        EXPECT_EQ(first.refCount, 2);
        // Both pointers already hold the first message, so the count must stay at 2.
        copy = pointer;
        EXPECT_EQ(first.refCount, 2);
    }
    // The inner copy's destructor has given its reference back.
    EXPECT_EQ(first.refCount, 1);
    pointer = &second;
    EXPECT_EQ(first.refCount, 0);
    EXPECT_EQ(second.refCount, 1);
    pointer.reset();
    EXPECT_TRUE(pointer.isNull());
    EXPECT_EQ(second.refCount, 0);
    // Copying a null pointer has no message to count and must stay null.
    MSGI::CMsgPtr<CCountingMessage> copyOfNull(pointer);
    EXPECT_TRUE(copyOfNull.isNull());
    pointer = nullptr;
    EXPECT_TRUE(pointer.isNull());
}
