// The serial-protocol interface's pieces that exist without a protocol: the two data messages
// (a copy of the sender's variant travels, and the message streams its channel and payload) and
// the manager holder's broken invariants.
#include "io/SPDI/ISerialProtokollMGR.h"
#include "io/SPDS/CMsgSPDReceive.h"
#include "io/SPDS/CMsgSPDSend.h"
#include "io/SPDS/SPDSRegistration.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Notes what the last message carried. The using declaration keeps the base's other receive
// overloads visible, which the override below would otherwise hide.
class CProtocolData : public SPDS::CMsgSPDSend::CMsgSPDSendReceiver
{
public:
    using SPDS::CMsgSPDSend::CMsgSPDSendReceiver::receive;
    void receive(const SPDS::CMsgSPDSend& m) override
    {
        channel = m.getChannelNumber();
        text = m.getMessage()->getString();
        // Only the address is kept, for comparison with the sender's variant. It must not be
        // followed once receive has returned, as the message may be gone by then; the text is
        // copied for that reason.
        copy = m.getMessage().get();
    }
    int32_t channel = 0;
    std::string text;
    const PARI::CVariant* copy = nullptr;
};

class SPDSMessages : public MSGITest::CMessagingFixture
{
};

TEST_F(SPDSMessages, TheSenderSendsACopyOfItsVariantOnTheChannelNumber)
{
    SPDS::registerMessageCreators();
    MSGITest::CTestThread thread("Protocol", 5);
    std::unique_ptr<CProtocolData> receiver;
    std::unique_ptr<SPDS::CMsgSPDSend::CMsgSPDSendSender> sender;
    // The receiver is built on its own thread, and before the client sends, so that it is there
    // when the message comes.
    thread.run([&] { receiver = std::make_unique<CProtocolData>(); });
    MSGITest::CTestThread client("Client", 6);
    PARI::CVariant mine(std::string("G0 X1"));
    client.run([&] {
        sender = std::make_unique<SPDS::CMsgSPDSend::CMsgSPDSendSender>();
        sender->send(81, mine);
    });
    // Delivery happens on the other thread, so the receiver's fields may be read only after all
    // threads are idle.
    OXF::waitAllIdle();
    EXPECT_EQ(81, receiver->channel);
    EXPECT_EQ("G0 X1", receiver->text);
    // A different address shows that the variant received is not the sender's own object.
    EXPECT_NE(&mine, receiver->copy);
    // Each end is destroyed on the thread that made it, while that thread still runs, the sender
    // first.
    client.run([&] { sender.reset(); });
    thread.run([&] { receiver.reset(); });
}

TEST_F(SPDSMessages, BothMessagesStreamChannelAndPayloadAndComeFromTheFactory)
{
    SPDS::registerMessageCreators();
    std::string bytes;
    {
        SPDS::CMsgSPDReceive message(80, new PARI::CVariant(int32_t{42}));
        SERI::CBinaryBufferWriter writer(&bytes);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(message));
        // The bytes are read back further down, so everything must have left the streamer before
        // this block ends.
        streamer.flush();
    }
    MSGI::IMessage* made = MSGI::IMsgFactory::getInstance().createMessage("CMsgSPDReceive");
    ASSERT_NE(nullptr, made);
    // The factory hands out the general message type; the cast proves that the name led to the
    // right class and gives access to channel and payload.
    auto* read = dynamic_cast<SPDS::CMsgSPDReceive*>(made);
    ASSERT_NE(nullptr, read);
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.readComplexType(*read);
    EXPECT_TRUE(streamer.isOk());
    EXPECT_EQ(80, read->getChannelNumber());
    ASSERT_FALSE(read->getMessage().isNull());
    EXPECT_EQ(42, read->getMessage()->getLong());
    // A message made by the factory is ended through destroyMessage, not with delete.
    made->destroyMessage();
    MSGI::IMessage* send = MSGI::IMsgFactory::getInstance().createMessage("CMsgSPDSend");
    ASSERT_NE(nullptr, send);
    EXPECT_STREQ("CMsgSPDSend", send->getName());
    send->destroyMessage();
}

TEST(SPDIHolderDeathTest, NoneOrASecondManagerIsABrokenInvariant)
{
    // In this style the child process starts the test program afresh instead of only forking, so
    // threads left by earlier tests cannot upset it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The deaths below depend on this: with a manager set, getInstance would simply return. Each
    // death happens in a child process, so the next check still runs, and the text is matched
    // against the child's stderr.
    EXPECT_FALSE(SPDI::ISerialProtokollMGR::hasInstance());
    EXPECT_DEATH(SPDI::ISerialProtokollMGR::getInstance(), "no serial-protocol manager");
    EXPECT_DEATH(SPDI::ISerialProtokollMGR::deleteInstance(), "no serial-protocol manager");
    EXPECT_DEATH(SPDI::ISerialProtokollMGR::setInstance(nullptr), "null serial-protocol manager");
}

} // namespace
