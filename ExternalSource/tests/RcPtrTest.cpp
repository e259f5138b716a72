/*
 * Checks RcPtr, which shares an object through a CCountHolder taken from a pool and deletes the
 * object with the last reference. The tests watch two things: deaths, raised by the destructor of
 * CCountedThing, and the number of holders in use. The last test drives CCountHolder directly,
 * without a pointer around it.
 */
#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

class CCountedThing
{
public:
    explicit CCountedThing(std::atomic<int>& deaths) : m_deaths(deaths) {}
    virtual ~CCountedThing() { ++m_deaths; }
    // Lets one object keep another alive. It is destroyed after the destructor's body, so an
    // object is counted before the one it holds.
    RcPtr<CCountedThing> next;

private:
    std::atomic<int>& m_deaths;
};

} // namespace

class CountedPointer : public ::testing::Test
{
protected:
    CountedPointer()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        OSSWin32::COSServiceMGR::installDefault();
    }
    // Atomic because in the threaded test the last reference may be dropped on any of the threads.
    std::atomic<int> deaths{0};
};

TEST_F(CountedPointer, EmptyPointersHaveHoldersOfTheirOwn)
{
    // The holder pool serves the whole process, so the test compares with the count at its start
    // and not with 0.
    const int usedBefore = CCountHolder::getMemoryPool().getUsedCount();
    {
        RcPtr<CCountedThing> empty;
        RcPtr<CCountedThing> copy(empty);
        RcPtr<CCountedThing> fromNull(nullptr);
        EXPECT_TRUE(empty.isNull());
        EXPECT_TRUE(copy.isNull());
        EXPECT_TRUE(fromNull.isNull());
        EXPECT_EQ(copy.getRefCount(), 0);
        // Copying an empty pointer does not share its holder: three empty pointers take three
        // blocks.
        EXPECT_EQ(CCountHolder::getMemoryPool().getUsedCount(), usedBefore + 3);
        copy = empty;
        EXPECT_TRUE(copy.isNull());
    }
    EXPECT_EQ(CCountHolder::getMemoryPool().getUsedCount(), usedBefore);
}

TEST_F(CountedPointer, LastCopyDeletesPointeeAndReturnsHolder)
{
    const int usedBefore = CCountHolder::getMemoryPool().getUsedCount();
    EXPECT_STREQ(CCountHolder::getMemoryPool().getName(), "CCountHolder");
    EXPECT_EQ(CCountHolder::getMemoryPool().getCount(), 5000);
    auto* first = new RcPtr<CCountedThing>(new CCountedThing(deaths));
    auto* second = new RcPtr<CCountedThing>(*first);
    EXPECT_EQ(first->get(), second->get());
    EXPECT_EQ(second->getRefCount(), 2);
    delete first;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(second->getRefCount(), 1);
    delete second;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(CCountHolder::getMemoryPool().getUsedCount(), usedBefore);
}

TEST_F(CountedPointer, AssignmentReleasesOldAndSharesNew)
{
    RcPtr<CCountedThing> a(new CCountedThing(deaths));
    RcPtr<CCountedThing> b(new CCountedThing(deaths));
    CCountedThing* pointeeOfA = a.get();

    // Treated as a new object, this pointer would get a second holder, and the object would be
    // deleted twice.
    a = a.get(); // its own pointee again: nothing changes
    a = a;
    EXPECT_EQ(a.getRefCount(), 1);
    EXPECT_EQ(deaths, 0);

    a = b;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(b.getRefCount(), 2);
    EXPECT_NE(a.get(), pointeeOfA);

    a = new CCountedThing(deaths);
    // Pointing a elsewhere only drops its share: b still holds the object, so nothing is deleted
    // here.
    EXPECT_EQ(b.getRefCount(), 1);
    a = static_cast<CCountedThing*>(nullptr);
    // The two dead are a's first object and the one just created; the object held by b lives on.
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(a.isNull());
}

TEST_F(CountedPointer, AssigningFromInsideThePointeeIsSafe)
{
    // The list head is replaced by the node its own pointee keeps alive.
    RcPtr<CCountedThing> head(new CCountedThing(deaths));
    head->next = new CCountedThing(deaths);
    // The right-hand side lives inside the object that head is about to release. The new reference
    // must therefore be taken before the old one is dropped, or next would be destroyed while it
    // is still being read.
    head = head->next;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(head.getRefCount(), 1);
}

TEST_F(CountedPointer, DereferencingEmptyPointerIsFatal)
{
    RcPtr<CCountedThing> empty;
    // get() does not return null for an empty pointer, so callers have to ask isNull() first.
    EXPECT_DEATH(empty.get(), "Assertion failed!");
    EXPECT_DEATH((void)empty->next, "Assertion failed!");
}

TEST_F(CountedPointer, SixteenBitCountOverflowIsFatal)
{
    // The original and 65534 copies make 65535, the most a 16-bit count holds. One more wraps it
    // to 0, which the check after counting refuses.
    EXPECT_DEATH(
        {
            std::atomic<int> local{0};
            RcPtr<CCountedThing> original(new CCountedThing(local));
            std::vector<RcPtr<CCountedThing>> copies(65534, original);
            RcPtr<CCountedThing> last(original); // the 65,536th reference
        },
        "countHolder->refCount > 0");
}

TEST_F(CountedPointer, CopiesReleasedOnManyThreads)
{
    for (int round = 0; round < 20; ++round)
    {
        RcPtr<CCountedThing> shared(new CCountedThing(deaths));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([copy = shared] {
                for (int i = 0; i < 200; ++i)
                {
                    RcPtr<CCountedThing> local(copy);
                    RcPtr<CCountedThing> other;
                    // The empty holder that other had is given up here, so the threads also return
                    // holders to the pool at the same time.
                    other = local;
                }
            });
        // The workers have their own copies, so whichever thread lets go last deletes the object,
        // and it must happen once per round.
        shared = static_cast<CCountedThing*>(nullptr);
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(deaths, round + 1);
    }
}

TEST_F(CountedPointer, CountHolderReleaseOfEmptyHolder)
{
    CCountHolder empty;
    // release() answers true when no reference is left. A holder without an object never had one,
    // and its count stays at 0.
    EXPECT_TRUE(empty.release());
    EXPECT_EQ(empty.refCount, 0);
    int object = 0;
    CCountHolder holder(&object);
    // A new holder starts at 0, so the first addRef() gives 1.
    EXPECT_EQ(holder.addRef(), 1);
    EXPECT_EQ(holder.addRef(), 2);
    EXPECT_FALSE(holder.release());
    EXPECT_TRUE(holder.release());
    CCountHolder broken;
    // A count without an object contradicts itself and is fatal.
    broken.refCount = 1;
    EXPECT_DEATH(broken.release(), "refCount == 0");
}
