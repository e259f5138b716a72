// Stitch data around designs: the DST reader (record bits, kinds, files cut short), INF thread
// data read from arrays built by python3's struct and written arrays parsed back by python3,
// crafted INF arrays that lie about offsets and lengths, and the stitch-list preparation
// (connecting jumps, split moves, thread cuts, transformation). Real DST files from outside are
// read by ours and by an independent reader written here in python3, and held against their
// headers.
#include "embroidery/UEPExp/CDSTDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/UEPExp/CStopLayerIterator.h"
#include "embroidery/UEPExp/CThreadListWriter.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace UEPStitchDataTestSupport
{

using UEPExp::CDesign;
using UEPExp::CDSTDesign;
using UEPExp::CStitchCoord;
using UEPExp::CStitchIterator;
using UEPExp::CStopLayer;
using UEPTest::bytesOf;
using UEPTest::findTestData;
using UEPTest::kPythonDstReader;
using UEPTest::readBytes;
using UEPTest::readFile;
using UEPTest::runPython;

// A flat copy of one stitch node, used for what a test feeds in as well as for what it expects and
// gets back. The defaults let a test write just {x, y, function}; function is 0 for a stitch and 1
// for a jump. On the way in, makeLayer ignores stitch and cut, so setting them there changes
// nothing.
struct Node
{
    float x, y;
    int function;
    bool stitch = true;
    bool cut = false;
};

// Copies the list out by following next, so the result stays valid when a later call inserts or
// strips nodes. The layer must not be null; a layer without nodes gives an empty vector.
std::vector<Node> nodesOf(CStopLayer* layer)
{
    std::vector<Node> out;
    for (CStitchCoord* n = layer->getFirstNode(); n != nullptr; n = n->next)
        out.push_back({n->x, n->y, n->function, n->hasStitchFlag(), n->isThreadCut()});
    return out;
}

std::vector<std::vector<Node>> blocksOf(CDesign& design)
{
    std::vector<std::vector<Node>> out;
    for (CStopLayer* l = design.getFirstLayer(); l != nullptr; l = l->getNext())
        out.push_back(nodesOf(l));
    return out;
}

// Chains the nodes by hand, in the order given. The layer comes back as a bare pointer: the caller
// puts it in a unique_ptr or links it into a design. Coordinates and function are taken over; the
// stitch flag is left to the CStitchCoord constructor.
CStopLayer* makeLayer(std::initializer_list<Node> nodes)
{
    auto* layer = new CStopLayer;
    CStitchCoord* last = nullptr;
    for (const Node& n : nodes)
    {
        auto* node = new CStitchCoord(n.x, n.y, static_cast<uint8_t>(n.function));
        if (last == nullptr)
            layer->setFirstNode(node);
        else
            last->next = node;
        last = node;
    }
    return layer;
}

// Records start at byte 512. The header in front is blank, so what a test reads from such a stream
// comes from its records and not from header fields.
std::string dst(const std::string& records)
{
    return std::string(512, ' ') + records;
}

// Takes two digits at a time, so "0aff" gives the bytes 10 and 255. An odd digit at the end is
// dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::string fromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// ---------------------------------------------------------------------------------------------
// DST

TEST(UEPDstReader, RecordCases)
{
    // Expected blocks begin with a jump node: the first at (0, 0), a later one where its colour
    // change leads. In the third byte 0x80 marks a jump, 0x80 with 0x40 a colour change; 0xF3 ends
    // the design only after two zero bytes, which is why 0x01 0x00 0xF3 opens a block at (1, 0).
    // Steps add up bit by bit: 0x05 is +1 and +9, so x is 10, and 0x03 is +1 and -1, so x stays
    // there. The largest step is 1 + 3 + 9 + 27 + 81 = 121.
    struct Case
    {
        const char* what;
        std::string records;
        std::vector<std::vector<Node>> blocks;
    } cases[] = {
        {"header only", "", {{{0, 0, 1}}}},
        {"jump without steps", bytesOf({0, 0, 0x83, 0, 0, 0xF3}), {{{0, 0, 1}, {0, 0, 1}}}},
        {"colour change without steps",
         bytesOf({0, 0, 0xC3, 0, 0, 0xF3}),
         {{{0, 0, 1}}, {{0, 0, 1}}}},
        {"end, nothing after it is read", bytesOf({0, 0, 0xF3, 0x01, 0, 0x03}), {{{0, 0, 1}}}},
        {"0x01 0x00 0xF3 is a colour change",
         bytesOf({0x01, 0, 0xF3, 0, 0, 0xF3}),
         {{{0, 0, 1}}, {{1, 0, 1}}}},
        {"x +1 and x +9, x +1 and x -1",
         bytesOf({0x05, 0, 0x03, 0x03, 0, 0x03, 0, 0, 0xF3}),
         {{{0, 0, 1}, {10, 0, 0}, {10, 0, 0}}}},
        {"largest steps",
         bytesOf({0xA5, 0xA5, 0x27, 0x5A, 0x5A, 0x1B, 0, 0, 0xF3}),
         {{{0, 0, 1}, {121, 121, 0}, {0, 0, 0}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDSTDesign design;
        readBytes(design, dst(c.records));
        const auto got = blocksOf(design);
        // The sizes are asserted, not just expected, because the loops below index the expected
        // blocks and nodes with the counts that were read.
        ASSERT_EQ(got.size(), c.blocks.size());
        for (std::size_t b = 0; b < got.size(); ++b)
        {
            ASSERT_EQ(got[b].size(), c.blocks[b].size()) << "block " << b;
            for (std::size_t i = 0; i < got[b].size(); ++i)
            {
                EXPECT_EQ(got[b][i].x, c.blocks[b][i].x) << b << "/" << i;
                EXPECT_EQ(got[b][i].y, c.blocks[b][i].y) << b << "/" << i;
                EXPECT_EQ(got[b][i].function, c.blocks[b][i].function) << b << "/" << i;
            }
        }
        // The header-only stream has no end record, so its read error is left out of this check.
        // The other cases do have one and must read without an error.
        if (!c.records.empty())
        {
            EXPECT_TRUE(design.getReadError().empty()) << design.getReadError();
        }
    }
}

// Five colour changes make six blocks, and neither the blank header nor the records carry a
// colour, so the colours follow from the block's place. From one block to the next the expected
// values rise by 60, 90 and 80, less 255 once the sum passes 255: 255 + 60 = 315 becomes 60, and
// 210 + 90 = 300 becomes 45.
TEST(UEPDstReader, DerivedColoursOfSixBlocks)
{
    CDSTDesign design;
    std::string records;
    for (int i = 0; i < 5; ++i)
        records += bytesOf({0, 0, 0xC3});
    readBytes(design, dst(records + bytesOf({0, 0, 0xF3})));
    std::vector<std::vector<int>> colours;
    for (CStopLayer* l = design.getFirstLayer(); l != nullptr; l = l->getNext())
        colours.push_back({l->getColor3(), l->getColor2(), l->getColor1()});
    const std::vector<std::vector<int>> expected = {{255, 30, 150}, {60, 120, 230},  {120, 210, 55},
                                                    {180, 45, 135}, {240, 135, 215}, {45, 225, 40}};
    EXPECT_EQ(colours, expected);
}

TEST(UEPDstReader, FilesCutShortKeepWhatWasReadAndSaySo)
{
    // The node counts include the start node at (0, 0), which is there even when the stream ends
    // inside the header. In the second case the complete stitch is kept and the single byte after
    // it adds no node.
    struct Case
    {
        const char* what;
        std::string bytes;
        std::size_t nodes;
        const char* error;
    } cases[] = {
        {"inside the header", std::string(300, ' '), 1, "inside its header"},
        {"inside a record", dst(bytesOf({0x01, 0, 0x03, 0x01})), 2, "inside a record"},
        {"without an end record", dst(bytesOf({0x01, 0, 0x03})), 2, "without an end record"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The capture has to exist before the read, since the reader reports the fault while it
        // runs.
        CMDITest::CZoneTraces traces({"UEP"});
        CDSTDesign design;
        readBytes(design, c.bytes);
        EXPECT_EQ(nodesOf(design.getFirstLayer()).size(), c.nodes);
        EXPECT_NE(design.getReadError().find(c.error), std::string::npos) << design.getReadError();
        // Traced as an error with the byte where the file ends.
        const std::vector<std::string> lines = traces.take();
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(lines[0].rfind("UEP 2 DST stream at byte ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    }
}

TEST(UEPDstInterop, RealFilesAgreeWithAnIndependentReaderAndTheirHeaders)
{
    const auto folder = findTestData();
    UEP_REQUIRE_TEST_DATA(folder);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        // The comparison is case-sensitive: a file ending in ".DST" is passed over and not
        // counted.
        if (entry.path().extension() != ".dst")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        CDSTDesign design;
        readBytes(design, readFile(entry.path()));
        EXPECT_TRUE(design.getReadError().empty()) << design.getReadError();
        // Colours start at -1 because n blocks are parted by n - 1 colour changes; the loop adds
        // one per block.
        int stitches = 0, jumps = 0, colours = -1;
        for (CStopLayer* l = design.getFirstLayer(); l != nullptr; l = l->getNext())
        {
            ++colours;
            for (CStitchCoord* n = l->getFirstNode(); n != nullptr; n = n->next)
            {
                // A block's first node is the design's start or the place of a colour change. Its
                // function is 1 like a jump's, but no jump record stands behind it, so counting it
                // would put the jumps above the python reader's count.
                const bool startsSomething = n == l->getFirstNode();
                stitches += n->function == 0;
                jumps += n->function == 1 && !startsSomething;
            }
        }
        UEPI::CRect extent;
        design.getBoundingRect(extent, false);
        std::ostringstream ours;
        // Same order and spacing as the first line python prints: stitches, jumps, colour changes,
        // min x, max x, min y, max y. Bottom is thus the smaller y and top the larger. The closing
        // 1 requires that python found the end record too.
        ours << stitches << ' ' << jumps << ' ' << colours << ' ' << extent.left << ' '
             << extent.right << ' ' << extent.bottom << ' ' << extent.top << " 1";
        const std::string python = runPython(kPythonDstReader, entry.path().string());
        std::istringstream lines(python);
        std::string theirs, header;
        std::getline(lines, theirs);
        std::getline(lines, header);
        EXPECT_EQ(ours.str(), theirs);
        // Keeps two readers that both stop early from passing by agreeing on next to nothing.
        EXPECT_GT(stitches, 1000);

        // The header's own numbers: colour changes and the extents either side of the start.
        std::istringstream fields(header);
        std::string co, px, mx, py, my;
        fields >> co >> px >> mx >> py >> my;
        // oshlogo.dst: its header claims 5 colour changes ("CO:  5"), but its records hold 2
        // (both readers agree); the program that wrote it counted something else.
        if (entry.path().filename() != "oshlogo.dst")
        {
            EXPECT_EQ(co, std::to_string(colours));
        }
        EXPECT_EQ(px, std::to_string(extent.right));
        // The header gives the reach to the left and downwards as positive amounts, while the
        // rectangle holds them as coordinates at or below 0, hence the minus sign.
        EXPECT_EQ(mx, std::to_string(-extent.left));
        EXPECT_EQ(py, std::to_string(extent.top));
        EXPECT_EQ(my, std::to_string(-extent.bottom));
    }
    // Without this, a folder that holds no .dst file would pass with nothing compared.
    EXPECT_GE(files, 1);
}

// ---------------------------------------------------------------------------------------------
// INF thread data

// A design of n one-node blocks.
void makeBlocks(CDesign& design, int n)
{
    // Expects a design without layers: the first new block is set as the first layer, not appended
    // to what is there. Block i has its one node at (i, 0), and its name, brand and number are
    // left at their defaults.
    CStopLayer* last = nullptr;
    for (int i = 0; i < n; ++i)
    {
        CStopLayer* layer = makeLayer({{float(i), 0, 0}});
        if (last == nullptr)
            design.setFirstLayer(layer);
        else
            last->setNext(layer);
        last = layer;
    }
}

// python3 struct builds the array: records of (name, brand, red, green, blue, number).
const char* kPythonInfBuilder = R"PY(
import struct, sys
def inf(records, prefix=b'', h=8):
    body = b''
    for k, (name, brand, r, g, b, num) in enumerate(records, 1):
        body += struct.pack('>HHBBBH', 11 + len(name) + len(brand), k, r, g, b, num) + name + b'\0' + brand + b'\0'
    head = struct.pack('>3sB3sBHH3sB', b'\0\0\0', 1, b'\0\0\0', h, 0, 16 + len(body) - 8, b'\0\0\0', len(records))
    return prefix + head + b'\0' * (h - 8) + body
cases = {
    'plain': inf([(b'Red', b'Acme', 200, 10, 20, 1001), (b'x' * 80, b'B', 1, 2, 3, 4), (b'Blue', b'', 5, 6, 7, 65535)]),
    'prefixed': b'inf' + inf([(b'Red', b'Acme', 200, 10, 20, 1001), (b'x' * 80, b'B', 1, 2, 3, 4), (b'Blue', b'', 5, 6, 7, 65535)]),
    'offset': inf([(b'Red', b'Acme', 200, 10, 20, 1001)], h=12),
    'short': inf([(b'A', b'', 1, 2, 3, 4)])[:26],
}
for k, v in cases.items():
    print(k, v.hex())
)PY";

TEST(UEPInfData, RecordsFromAnIndependentBuilder)
{
    // Layout of the arrays: byte 7 holds an offset counted from byte 8, bytes 10 and 11 the size
    // less 8, byte 15 the number of records. A record is 9 fixed bytes, then name and brand with a
    // NUL each, so "Red" and "Acme" make 11 + 3 + 4 = 18 bytes.
    std::map<std::string, std::string> arrays;
    std::istringstream out(runPython(kPythonInfBuilder, ""));
    std::string name, hex;
    while (out >> name >> hex)
        arrays[name] = fromHex(hex);
    // When python3 cannot run, its output is empty and so is the map; stopping here keeps that
    // from showing up as a string of reader failures.
    ASSERT_EQ(arrays.size(), 4u) << "python3 built the arrays";

    // The second array has "inf" in front of the same bytes and must give the same result, so the
    // reader has to step over that prefix before it applies the offsets.
    for (const char* which : {"plain", "prefixed"})
    {
        SCOPED_TRACE(which);
        CDesign design;
        makeBlocks(design, 4);
        // Set beforehand so that the third record, whose brand is empty, has something it could
        // wrongly erase.
        design.getStopLayerAt(2)->setBrand("Old");
        const std::string& bytes = arrays[which];
        design.setupThreadDataFromINFData(
            BTI::CByteArray(bytes.data(), static_cast<uint16_t>(bytes.size())));
        CStopLayer* first = design.getStopLayerAt(0);
        EXPECT_STREQ(first->getName(), "Red");
        EXPECT_STREQ(first->getBrand(), "Acme");
        EXPECT_STREQ(first->getNumber(), "1001");
        EXPECT_EQ(first->getColor3(), 200);
        EXPECT_EQ(first->getColor2(), 10);
        EXPECT_EQ(first->getColor1(), 20);
        CStopLayer* skipped = design.getStopLayerAt(1);
        EXPECT_STREQ(skipped->getName(), "Default")
            << "an 80-character name is skipped with its colours";
        EXPECT_EQ(skipped->getColor3(), 0);
        // The skipped record still uses up its block: "Blue" is the third record and goes to the
        // third block, not to the second.
        CStopLayer* third = design.getStopLayerAt(2);
        EXPECT_STREQ(third->getName(), "Blue");
        EXPECT_STREQ(third->getNumber(), "65535");
        EXPECT_STREQ(third->getBrand(), "Old") << "an empty brand keeps the old one";
        EXPECT_STREQ(design.getStopLayerAt(3)->getName(), "Default");
    }
    CDesign offset;
    makeBlocks(offset, 1);
    // The offset here is 12 instead of 8, which puts four zero bytes between header and record;
    // the record starts at 8 + 12 = 20.
    const std::string& shifted = arrays["offset"];
    offset.setupThreadDataFromINFData(
        BTI::CByteArray(shifted.data(), static_cast<uint16_t>(shifted.size())));
    EXPECT_STREQ(offset.getStopLayerAt(0)->getName(), "Red")
        << "the first record follows the header offset";

    CDesign untouched;
    makeBlocks(untouched, 1);
    // The whole array would be 16 + 12 = 28 bytes. Cut to 26 it ends right after the name "A",
    // without either NUL, and a record that is not complete must leave the block as it was.
    const std::string& shortArray = arrays["short"];
    ASSERT_EQ(shortArray.size(), 26u);
    untouched.setupThreadDataFromINFData(BTI::CByteArray(shortArray.data(), 26));
    EXPECT_STREQ(untouched.getStopLayerAt(0)->getName(), "Default");
}

TEST(UEPInfData, CraftedArraysAreReadNoFurtherThanTheyGo)
{
    // A valid 2-record array to damage: names "AB" and "CD", empty brands.
    auto record = [](int length, const std::string& text) {
        // The length is passed apart from the text so that the two can disagree; the true length
        // is 9 plus the text, 13 for "AB" with its two NULs. Both records carry index 1, yet "CD"
        // is expected in the second block, so a record's place in the array decides where it goes,
        // not its index.
        return bytesOf({length >> 8, length & 0xFF, 0, 1, 9, 9, 9, 0, 7}) + text;
    };
    const std::string header = bytesOf({0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 30, 0, 0, 0, 2});
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* first;
        const char* second;
    } cases[] = {
        {"intact",
         header + record(13, std::string("AB\0\0", 4)) + record(13, std::string("CD\0\0", 4)), "AB",
         "CD"},
        {"length 0 would stall",
         header + record(0, std::string("AB\0\0", 4)) + record(13, std::string("CD\0\0", 4)),
         "Default", "Default"},
        {"length past the end",
         header + record(60000, std::string("AB\0\0", 4)) + record(13, std::string("CD\0\0", 4)),
         "AB", "Default"},
        {"name without its NUL",
         header + record(13, std::string("AB\0\0", 4)) + record(13, "CDEFGHIJ"), "AB", "Default"},
        {"brand without its NUL",
         header + record(13, std::string("AB\0\0", 4)) + record(13, std::string("CD\0EF", 5)), "AB",
         "Default"},
        {"first record beyond the end",
         bytesOf({0, 0, 0, 1, 0, 0, 0, 255, 0, 0, 0, 30, 0, 0, 0, 2}) +
             record(13, std::string("AB\0\0", 4)) + record(13, std::string("CD\0\0", 4)),
         "Default", "Default"},
        {"255 records claimed",
         bytesOf({0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 30, 0, 0, 0, 255}) +
             record(13, std::string("AB\0\0", 4)) + record(13, std::string("CD\0\0", 4)),
         "AB", "CD"},
    };
    // A record counts when its name and brand both end inside the array. With length 60000 the
    // first record is still taken, but the next would start past the end, so reading stops there.
    // Length 0 stops it before anything is applied. Offset 255 puts the first record at 8 + 255 =
    // 263, beyond the array's 42 bytes. The record count is just an upper limit: of 255 claimed,
    // the two present are read.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDesign design;
        makeBlocks(design, 2);
        design.setupThreadDataFromINFData(
            BTI::CByteArray(c.bytes.data(), static_cast<uint16_t>(c.bytes.size())));
        EXPECT_STREQ(design.getStopLayerAt(0)->getName(), c.first);
        EXPECT_STREQ(design.getStopLayerAt(1)->getName(), c.second);
    }
}

// Runs the writer over the design's blocks and returns the thread data, which is value 2 of the
// resulting parameter. The bytes are copied into a string, so they outlive the parameter list,
// which is local here.
std::string written(CDesign& design)
{
    OSSWin32::COSServiceMGR::installDefault(); // the writer warns through the trace
    UEPExp::CStopLayerIterator blocks(design.getFirstLayer());
    const PARI::CParameterPtr list = UEPExp::CThreadListWriter::createThreadList(blocks);
    EXPECT_EQ(list->getId(), PARI::EBY_DESIGN_COLOR_INFORMATION);
    const PARI::CVariant* value = list->getValue(2, true);
    EXPECT_TRUE(value != nullptr && value->isByteArray());
    const BTI::CByteArray* array = value->getByteArray();
    return std::string(reinterpret_cast<const char*>(array->getData()), array->getSize());
}

TEST(UEPInfData, WrittenListsParseWithPythonAndReadBack)
{
    CDesign design;
    makeBlocks(design, 2);
    design.getStopLayerAt(0)->setName("a");
    design.getStopLayerAt(1)->setName("bc");
    const std::string two = written(design);
    // 16 header bytes, then 9 + 1 + 1 + 1 = 12 for "a" and 13 for "bc", both with an empty brand.
    // The second record therefore starts at 16 + 12 = 28.
    ASSERT_EQ(two.size(), 41u);
    EXPECT_EQ(two[15], 2);
    EXPECT_EQ(two[16] * 256 + two[17], 12) << "first record length";
    EXPECT_EQ(two[28] * 256 + two[29], 13) << "second record at 28";

    CDesign source;
    makeBlocks(source, 3);
    const char* names[] = {"Red", "Light Blue", "x"};
    const char* numbers[] = {"1001", "65535", "x"};
    const char* brands[] = {"Acme", "", "Poly"};
    for (int i = 0; i < 3; ++i)
    {
        CStopLayer* l = source.getStopLayerAt(i);
        l->setName(names[i]);
        l->setNumber(numbers[i]);
        l->setBrand(brands[i]);
        // The three channels get different values, 1, 2, 3 in the first block and 11, 12, 13 in
        // the second, so that a swapped channel shows in python's output.
        l->setColor3(static_cast<unsigned char>(10 * i + 1));
        l->setColor2(static_cast<unsigned char>(10 * i + 2));
        l->setColor1(static_cast<unsigned char>(10 * i + 3));
    }
    const std::string bytes = written(source);
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("uep_inf_" + std::to_string(getpid()) + ".inf");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before python opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string parsed = runPython(R"PY(
import struct, sys
d = open(sys.argv[1], 'rb').read()
assert d[3] == 1 and d[7] == 8 and struct.unpack('>H', d[10:12])[0] == len(d) - 8
at = 8 + d[7]
for i in range(d[15]):
    length, index, r, g, b, num = struct.unpack('>HHBBBH', d[at:at + 9])
    name, brand = d[at + 9:].split(b'\0')[:2]
    assert length == 11 + len(name) + len(brand)
    print(index, r, g, b, num, name.decode(), '|' + brand.decode())
    at += length
assert at == len(d)
)PY",
                                         file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(parsed,
              "1 1 2 3 1001 Red |Acme\n2 11 12 13 65535 Light Blue |\n3 21 22 23 0 x |Poly\n");

    CDesign again;
    makeBlocks(again, 3);
    again.setupThreadDataFromINFData(
        BTI::CByteArray(bytes.data(), static_cast<uint16_t>(bytes.size())));
    for (int i = 0; i < 3; ++i)
    {
        CStopLayer* l = again.getStopLayerAt(i);
        EXPECT_STREQ(l->getName(), names[i]);
        EXPECT_STREQ(l->getBrand(), i == 1 ? "" : brands[i]);
        EXPECT_EQ(l->getColor3(), 10 * i + 1);
        EXPECT_EQ(l->getColor1(), 10 * i + 3);
    }
    EXPECT_STREQ(again.getStopLayerAt(2)->getNumber(), "0")
        << "a number that is not one comes back 0";
}

TEST(UEPInfData, TheWriterNeverWritesAHeaderThatLies)
{
    CDesign many;
    makeBlocks(many, 300);
    // Numbers are stored in 16 unsigned bits, 0 to 65535. These two miss that range on either
    // side, and both must be reported and written as 0.
    many.getStopLayerAt(0)->setNumber("70000");
    many.getStopLayerAt(1)->setNumber("-3");
    CMDITest::CZoneTraces traces({"UEP"});
    const std::string bytes = written(many);
    // Both caps are said: the 45 blocks beyond the 255 records, then each number that does not
    // fit, by its record number (counted from 1).
    EXPECT_EQ(traces.take(),
              (std::vector<std::string>{
                  "UEP 3 thread list: 45 colour blocks left out beyond the limit of 255 records "
                  "or 65535 bytes",
                  "UEP 3 thread list: number \"70000\" of colour block 1 does not fit 16 bits, "
                  "written as 0",
                  "UEP 3 thread list: number \"-3\" of colour block 2 does not fit 16 bits, "
                  "written as 0"}));
    EXPECT_EQ(static_cast<unsigned char>(bytes[15]), 255);
    // 16 + 255 * 18 = 4606 bytes: a record has 9 fixed bytes, 8 for "Default" with its NUL and 1
    // for the NUL of the empty brand.
    EXPECT_EQ(bytes.size(), 16u + 255u * (9u + 8u + 1u)) << "\"Default\" names, empty brands";
    // The casts matter where char is signed: 4606 - 8 = 4598 is stored as 17 and 246, and 246
    // would otherwise be read as -10.
    EXPECT_EQ((static_cast<unsigned char>(bytes[10]) << 8 | static_cast<unsigned char>(bytes[11])),
              bytes.size() - 8);
    // The number is the last of the fixed fields, in bytes 7 and 8 of a record, high byte first;
    // the first record starts at 16.
    EXPECT_EQ(bytes[16 + 7], 0) << "70000 does not fit 16 bits: written as 0";
    EXPECT_EQ(bytes[16 + 8], 0);

    // Names longer than a reader takes can still fill the 65,535 bytes before 255 records.
    CDesign big;
    makeBlocks(big, 250);
    const std::string longName(300, 'n');
    for (int i = 0; i < 250; ++i)
        big.getStopLayerAt(i)->setName(longName.c_str());
    const std::string large = written(big);
    const std::size_t record = 9 + 301 + 1;
    // A record takes 311 bytes, so 65519 / 311 leaves room for 210 whole ones, 65326 bytes with
    // the header. One more would make 65637 and overflow the 16-bit size. The 250 blocks stay
    // below the limit of 255, so the byte limit alone is at work.
    EXPECT_EQ(static_cast<unsigned char>(large[15]), (65535 - 16) / record);
    EXPECT_EQ(large.size(), 16 + record * static_cast<unsigned char>(large[15]));
    EXPECT_EQ((static_cast<unsigned char>(large[10]) << 8 | static_cast<unsigned char>(large[11])),
              large.size() - 8);
}

// ---------------------------------------------------------------------------------------------
// Stitch list preparation

std::vector<float> xsOf(CStopLayer* layer)
{
    // Just the x values, since the nodes compared through this lie along the x axis.
    std::vector<float> out;
    for (CStitchCoord* n = layer->getFirstNode(); n != nullptr; n = n->next)
        out.push_back(n->x);
    return out;
}

TEST(UEPStitchList, LongMovesAreHalvedUntilTheyFit)
{
    struct Case
    {
        float to;
        std::vector<float> xs;
    } cases[] = {
        {300, {0, 75, 150, 225, 300}},
        {127, {0, 127}},
        {128, {0, 64, 128}},
        {-255, {0, -127, -191, -255}},
    };
    // A move longer than 127 gets a node at its middle, and both halves are treated the same way:
    // 300 gives 150, then 75 and 225. Exactly 127 stays whole. Middles lose their fraction towards
    // zero: -255 gives -127, not -127.5; the 128 left from there to -255 is still too long and
    // gets -191.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        std::unique_ptr<CStopLayer> layer(makeLayer({{0, 0, 0}, {c.to, 0, 0}}));
        CStitchIterator it(layer.get());
        it.prepareMoves(127, false);
        EXPECT_EQ(xsOf(layer.get()), c.xs);
        const auto nodes = nodesOf(layer.get());
        // The first and last nodes were there before. What lies between was inserted and must be a
        // jump without the stitch flag, which is how it can be told from the design's own nodes
        // and stripped again.
        for (std::size_t i = 1; i + 1 < nodes.size(); ++i)
        {
            EXPECT_EQ(nodes[i].function, 1);
            EXPECT_FALSE(nodes[i].stitch);
        }
        EXPECT_TRUE(nodes.back().stitch) << "the stitch stays at its end";
    }
}

TEST(UEPStitchList, ConnectingJumpsAndMovesAcrossBlocks)
{
    CDesign design;
    CStopLayer* a = makeLayer({{0, 0, 0}, {10, 0, 0}});
    CStopLayer* same = makeLayer({{10, 0, 1}, {20, 0, 0}});  // starts where a ended
    CStopLayer* single = makeLayer({{50, 0, 1}});            // one node: no jump
    CStopLayer* far = makeLayer({{400, 0, 1}, {410, 0, 0}}); // elsewhere
    // The design is given the first layer alone and reaches the others through their next links.
    a->setNext(same);
    same->setNext(single);
    single->setNext(far);
    design.setFirstLayer(a);
    CStitchIterator it(&design);
    it.prepareMoves(127, true);
    // No connecting jump is added here because this block starts at 10, where the one before it
    // ended.
    EXPECT_EQ(xsOf(same), (std::vector<float>{10, 20}));
    EXPECT_EQ(xsOf(single), (std::vector<float>{50}));
    // The far block begins with a connecting jump from 50, and that jump's long move is split.
    const auto farNodes = nodesOf(far);
    // From 50 to 400 is 350, so the middle is 225. Both halves of 175 are still too long and get
    // 137 and 312, from 137.5 and 312.5. The steps are then 88 at most.
    EXPECT_EQ(xsOf(far), (std::vector<float>{50, 137, 225, 312, 400, 410}));
    ASSERT_FALSE(farNodes.empty());
    EXPECT_FALSE(farNodes[0].stitch);
    EXPECT_EQ(farNodes[0].function, 1);
    char dx, dy;
    int fn;
    CStitchIterator walk(&design);
    // Steps come out as char, which is why moves have to be split at 127 first. The cast to signed
    // char is needed because plain char is unsigned on some platforms, where a step to the left
    // would look like a large positive one.
    while (walk.nextWithInfo(dx, dy, fn))
        EXPECT_LE(std::abs(static_cast<signed char>(dx)), 127);
    EXPECT_EQ(walk.lastNode()->x, 410.0f);

    // Takes out the connecting jump and the split nodes, 50, 137, 225 and 312, and leaves the
    // block as it was built. The jump at 400 stays, since it was part of the design.
    it.stripNonStitches();
    EXPECT_EQ(xsOf(far), (std::vector<float>{400, 410}));
    EXPECT_EQ(xsOf(same), (std::vector<float>{10, 20}));
}

TEST(UEPStitchList, ThreadCutsAfterStitchesThatJumpFar)
{
    struct Case
    {
        const char* what;
        std::vector<Node> nodes;
        int flagged; // index of the flagged node, -1 for none
    } cases[] = {
        {"jump of 59",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {61, 0, 1}, {61, 1, 0}, {61, 2, 0}, {61, 0, 0}},
         -1},
        {"jump of 60",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {62, 0, 1}, {62, 1, 0}, {62, 2, 0}, {62, 0, 0}},
         2},
        {"two stitches before the jump",
         {{0, 0, 0}, {2, 0, 0}, {500, 0, 1}, {500, 1, 0}, {500, 2, 0}, {500, 0, 0}},
         -1},
    };
    // The cut belongs to the last stitch before the jump. From x = 2 a jump to 61 is 59 and too
    // short, one to 62 is 60 and enough. Distance alone does not do it: the third case jumps 498,
    // but two stitches before the jump are too few, where the second case has three.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built by hand because makeLayer takes an initializer list, which cannot be made from a
        // vector at run time.
        std::unique_ptr<CStopLayer> layer(new CStopLayer);
        CStitchCoord* last = nullptr;
        for (const Node& n : c.nodes)
        {
            auto* node = new CStitchCoord(n.x, n.y, static_cast<uint8_t>(n.function));
            if (last == nullptr)
                layer->setFirstNode(node);
            else
                last->next = node;
            last = node;
        }
        CStitchIterator it(layer.get());
        it.flagThreadCuts(true);
        const auto nodes = nodesOf(layer.get());
        // Checks the unflagged nodes as well, so a cut in the wrong place fails too. With -1 no
        // index matches, and no node may be flagged.
        for (std::size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i].cut, static_cast<int>(i) == c.flagged) << i;
        // Passing false has to clear the flags set just before, not merely add none.
        it.flagThreadCuts(false);
        for (const Node& n : nodesOf(layer.get()))
            EXPECT_FALSE(n.cut);
    }
}

TEST(UEPStitchList, TransformStripsAndMaps)
{
    std::unique_ptr<CStopLayer> layer(makeLayer({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
    // Without its flag the middle node counts as an inserted one, so transform has to drop it
    // before mapping; that leaves two nodes of three.
    layer->getFirstNode()->next->flags = 0; // a splitting jump
    UEPI::CTransformation t;
    // The steps apply in the order they are added: (20, 0) turns to (0, 20) and then moves to (5,
    // 20). Moving first would give (25, 0) and then (0, 25).
    t.rotate(0, 0, 90);
    t.translate(5, 0);
    CStitchIterator it(layer.get());
    it.transform(t);
    const auto nodes = nodesOf(layer.get());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_NEAR(nodes[1].x, 5.0f, 1e-4);
    EXPECT_NEAR(nodes[1].y, 20.0f, 1e-4);
    UEPI::CTransformation move;
    move.translate(3, 4);
    // A second transform works on the positions the first one left: the first node went from (0,
    // 0) to (5, 0) and now goes on to x = 8.
    it.transform(move);
    EXPECT_NEAR(layer->getFirstNode()->x, 8.0f, 1e-4);
    EXPECT_EQ(it.currentNode(), layer->getFirstNode()) << "ends at its start";
}

} // namespace UEPStitchDataTestSupport
