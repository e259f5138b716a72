// Nesting is bounded in every object reader: data nested deeper than the limit is a format
// error naming the element, whatever the format, instead of a recursion that ends the process
// when the stack runs out.
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/CObj2StringStreamer.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CString2ObjStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/tests/SERIFileContainerFake.h"
#include "serialisation/tests/SERINestedNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace SERINestingTestHelpers
{

using SERITest::CNode;

// Pairs a writer with the reader of the same format behind one signature, so that a single test
// body can run over the whole table. The name serves only as the failure message.
struct SFormat
{
    const char* name;
    std::function<std::string(CNode&)> write;
    std::function<int32_t(const std::string&, CNode&)> read;
};

// The inner block ends the writer's life before data is returned, so nothing can still be pending
// in it when the string is handed out.
template <class Writer, class Streamer> std::string writeWith(CNode& node)
{
    std::string data;
    {
        Writer writer(&data);
        Streamer streamer(&writer, nullptr);
        // The cast names the interface, so the call goes to the overload for whole objects.
        streamer.stream(static_cast<SERI::IComplexType&>(node));
        streamer.flush();
    }
    return data;
}

// Hands back the streamer's state instead of checking it, because callers expect eOk for some data
// and eBadFormat for other data.
template <class Reader, class Streamer> int32_t readWith(const std::string& data, CNode& node)
{
    Reader reader(data.data(), static_cast<int>(data.size()));
    Streamer streamer(&reader, nullptr);
    streamer.stream(static_cast<SERI::IComplexType&>(node));
    return streamer.getState();
}

// The XML entry has to stay first: the test with hand-written XML picks it as kFormats[0].
const SFormat kFormats[] = {
    {"xml", writeWith<SERI::CStringBufferWriter, SERI::CObj2XMLStreamer>,
     readWith<SERI::CStringBufferReader, SERI::CXML2ObjStreamer>},
    {"text", writeWith<SERI::CStringBufferWriter, SERI::CObj2StringStreamer>,
     readWith<SERI::CStringBufferReader, SERI::CString2ObjStreamer>},
    {"binary", writeWith<SERI::CBinaryBufferWriter, SERI::CObj2ByteStream>,
     readWith<SERI::CBinaryBufferReader, SERI::CByteStream2Obj>},
};

// Counts the steps along the first children, so a root without children gives 0 and a root with
// one child below it gives 1.
int depthOf(const CNode& node)
{
    int depth = 0;
    for (const CNode* n = &node; !n->children.empty(); n = n->children.front().get())
        ++depth;
    return depth;
}

} // namespace SERINestingTestHelpers

using namespace SERINestingTestHelpers;

TEST(SERINesting, DataUpToTheLimitReadsAndDeeperDataIsAFormatErrorNamingTheElement)
{
    // The root is one level, each node below it two (its collection and its element).
    const int deepest = (SERI::IInputStreamer::MAX_NESTING - 1) / 2;
    for (const SFormat& format : kFormats)
    {
        CNode within;
        within.grow(deepest);
        CNode back;
        EXPECT_EQ(format.read(format.write(within), back), SERI::IStreamer::eOk) << format.name;
        EXPECT_EQ(depthOf(back), deepest) << format.name;

        CNode beyond;
        beyond.grow(deepest + 1);
        const std::string data = format.write(beyond);
        // The reports are shared by all rounds of the loop; without clearing them, front() could
        // show an entry left by the format before.
        SERIFilesTest::reports().clear();
        CNode refused;
        EXPECT_EQ(format.read(data, refused), SERI::IStreamer::eBadFormat) << format.name;
        // Has to be fatal, since front() on an empty container is undefined.
        ASSERT_FALSE(SERIFilesTest::reports().format.empty()) << format.name;
        EXPECT_EQ(SERIFilesTest::reports().format.front(), "Element") << format.name;
    }
}

TEST(SERINesting, TwentyThousandLevelsOfHandWrittenXmlEndInTheFormatError)
{
    // Built as text so that the test needs no object tree of this depth. Every opened tag is
    // closed again, which leaves the depth, not a missing end, as the reason for the error.
    std::string text = "<TEST::CNode ID=\"1 \">";
    for (int i = 0; i < 20000; ++i)
        text += "<Children SIZE=\"1 \"><Element TYPE=\"TEST::CNode\">";
    for (int i = 0; i < 20000; ++i)
        text += "</Element></Children>";
    text += "</TEST::CNode>";
    CNode node;
    EXPECT_EQ(kFormats[0].read(text, node), SERI::IStreamer::eBadFormat);
}
