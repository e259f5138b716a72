// The message factory: creators by class name, pooled and heap messages, unknown names.
#include "MSGITestSupport.h"

#include "runtime/MSGI/CMsgPtr.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/MSGI/MSGIRegistration.h"

namespace
{

using MSGI::IMsgFactory;

class MSGIFactoryTest : public MSGITest::CMessagingFixture
{
protected:
    // The creators are registered before each test, so a name that one test gave to another
    // creator is set right for the next.
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        MSGI::registerMessageCreators();
    }
};

TEST_F(MSGIFactoryTest, CreatesAPooledMessageOfTheNamedClass)
{
    CMemoryPool& pool = MSGI::CMsgValue::getMemoryPool();
    const int usedBefore = pool.getUsedCount();
    MSGI::IMessage* message = IMsgFactory::getInstance().createMessage("CMsgValue");
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->getName(), "CMsgValue");
    EXPECT_NE(dynamic_cast<MSGI::CMsgValue*>(message), nullptr);
    EXPECT_TRUE(message->isPooled());
    // A new message belongs to nobody yet; without a holder its block would stay in use.
    EXPECT_EQ(message->getReferenceCount(), 0);
    EXPECT_EQ(pool.getUsedCount(), usedBefore + 1);
    {
        // Takes the count from 0 to 1 and, at the end of the block, back to 0, which returns the
        // message to its pool.
        MSGI::CMsgPtr<MSGI::IMessage> holder(message);
    }
    EXPECT_EQ(pool.getUsedCount(), usedBefore);
}

TEST_F(MSGIFactoryTest, NotPooledFactoryMakesHeapMessagesFreedToTheHeap)
{
    CMemoryPool& pool = MSGI::CMsgXXXYYY::getMemoryPool();
    const int usedBefore = pool.getUsedCount();
    SERI::IComplexType* object =
        IMsgFactory::IMsgFactoryNotPooled::getInstance().create("CMsgXXXYYY");
    // The factory returns the general serialisable type, so the cast also proves which class was
    // made.
    auto* message = dynamic_cast<MSGI::CMsgXXXYYY*>(object);
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isPooled());
    EXPECT_EQ(pool.getUsedCount(), usedBefore);
    // The address lies in none of the pool's blocks, so the message did not come from there.
    EXPECT_EQ(pool.indexOf(message), CMemoryPool::kNoIndex);
    // The last reference frees it on the heap (the sanitiser build checks the match).
    MSGI::CMsgPtr<MSGI::IMessage> holder(message);
    holder.reset();
    EXPECT_EQ(pool.getUsedCount(), usedBefore);
}

TEST_F(MSGIFactoryTest, UnknownNameYieldsNoMessage)
{
    EXPECT_EQ(IMsgFactory::findMsgCreator("CMsgNoSuchClass"), nullptr);
    EXPECT_EQ(IMsgFactory::getInstance().create("CMsgNoSuchClass"), nullptr);
    EXPECT_EQ(IMsgFactory::IMsgFactoryNotPooled::getInstance().create("CMsgNoSuchClass"), nullptr);
    // Names are case-sensitive.
    EXPECT_EQ(IMsgFactory::getInstance().create("cmsgvalue"), nullptr);
    // A name registered with a null creator behaves like an unknown one: create returns null and
    // does not call it.
    IMsgFactory::registerMsgCreator("CMsgRegisteredWithoutCreator", nullptr);
    EXPECT_EQ(IMsgFactory::getInstance().create("CMsgRegisteredWithoutCreator"), nullptr);
}

// Makes a message of another class than the name it is registered under, so the message's own name
// shows which creator ran.
MSGI::IMessage* createFactoryTestReplacement(bool pooled)
{
    return MSGI::CMsgXXXYYY::create(pooled);
}

TEST_F(MSGIFactoryTest, RegisteringANameAgainKeepsTheLaterCreator)
{
    EXPECT_EQ(IMsgFactory::findMsgCreator("CMsgValue"), &MSGI::CMsgValue::create);
    IMsgFactory::registerMsgCreator("CMsgValue", &createFactoryTestReplacement);
    EXPECT_EQ(IMsgFactory::findMsgCreator("CMsgValue"), &createFactoryTestReplacement);
    MSGI::CMsgPtr<MSGI::IMessage> message(IMsgFactory::getInstance().createMessage("CMsgValue"));
    // The registered name only selects the creator; the message reports the name of its real
    // class.
    EXPECT_STREQ(message->getName(), "CMsgXXXYYY");
    // Puts the class's own creator back, since the registry is shared with the other tests in this
    // process.
    MSGI::CMsgValue::registerCreator();
    EXPECT_EQ(IMsgFactory::findMsgCreator("CMsgValue"), &MSGI::CMsgValue::create);
}

} // namespace
