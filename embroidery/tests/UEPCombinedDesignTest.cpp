// The combined design: designs loaded from streams and catalog entries (DST by name, colours
// from property 79), inserted by position, added from stitch lists, duplicated, removed, combined
// by colour and written as one EXP stream that reads back at the same absolute positions; the
// design provider manager; a real DST file loaded from a card of a fresh data folder, written as
// EXP and held against an independent python3 reader; and the sample designs of "Motifs".
#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPExp/CDSTDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/UEPExp/CStopLayerIterator.h"
#include "embroidery/UEPExp/CThreadListWriter.h"
#include "embroidery/UEPExp/CUepExpMGR.h"
#include "embroidery/UEPI/CSimpleStitchIterator.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "platform/oxf/OMThread.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace UEPCombinedTestSupport
{

using UEPExp::CCombinedDesign;
using UEPExp::CDesign;
using UEPExp::CStitchCoord;
using UEPExp::CStitchIterator;
using UEPExp::CStopLayer;
using Points = std::vector<std::pair<int, int>>;
using UEPTest::bytesOf;
using UEPTest::CBytesReader;
using UEPTest::findTestData;
using UEPTest::load;
using UEPTest::readFile;
using UEPTest::runPython;

// Serialises the combined design into a string, which lets tests compare two states byte for byte.
// The tests use it both to check exact output and to show that a call changed nothing.
std::string written(CCombinedDesign& combined)
{
    // The writer holds a pointer to this string. The inner block therefore ends the lifetimes of
    // the streamer and the writer, after the explicit flush, before the string is returned.
    std::string out;
    {
        SERI::CBinaryBufferWriter writer(&out);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        combined.writeTo(streamer);
        streamer.flush();
    }
    return out;
}

// Lists the ids in list order by following the chain of next pointers. Ids are handed out at run
// time, so tests compare against ids they collected rather than fixed numbers.
std::vector<int> idsOf(CCombinedDesign& combined)
{
    std::vector<int> ids;
    for (CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext())
        ids.push_back(d->getId());
    return ids;
}

// The absolute positions a design's byte steps visit, from its first node on.
Points walkOf(CDesign* design)
{
    // The result starts with the first node's own position, then gains one entry for each step the
    // iterator hands out. A long move therefore shows up as several points although it is one
    // node. If the iterator has no current node, the list stays empty.
    Points out;
    CStitchIterator walk(design->getFirstLayer());
    CStitchCoord* start = walk.currentNode();
    if (start == nullptr)
        return out;
    // The start is truncated to whole units once, and from there the integer steps are summed. The
    // walk thus accumulates position the way a reader of the byte stream would, instead of taking
    // each node's float coordinates.
    int x = UEPExp::truncatePosition(start->x);
    int y = UEPExp::truncatePosition(start->y);
    out.emplace_back(x, y);
    char dx = 0, dy = 0;
    int function = 0;
    // The step that reports the end of the data is not a place, so it stops the loop before
    // anything is added.
    while (walk.nextWithInfo(dx, dy, function) && function != UEPI::eFunction_EndOfData)
    {
        // Whether plain char is signed depends on the platform. The cast makes a byte such as 0xFB
        // count as -5 and not as 251.
        x += static_cast<signed char>(dx);
        y += static_cast<signed char>(dy);
        out.emplace_back(x, y);
    }
    return out;
}

// Index i of the result is the walk of the i-th design in the list. A design without nodes still
// contributes an empty entry, so the indexes stay aligned with the designs.
std::vector<Points> walksOf(CCombinedDesign& combined)
{
    std::vector<Points> out;
    for (CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext())
        out.push_back(walkOf(d));
    return out;
}

// What a stream written by the combined design reads back as.
std::vector<Points> readBack(const std::string& bytes)
{
    // A fresh combined design is used so that nothing but the bytes can carry state over. One load
    // may produce several designs, since a separator in the stream starts the next one.
    CCombinedDesign again;
    load(again, bytes);
    return walksOf(again);
}

// Read back, a design visits what it visited before; the way to the next design's start is
// written at its end (as jumps), so it may go on to that start and no further.
void expectSamePlaces(const std::vector<Points>& again, const std::vector<Points>& before)
{
    // The loop below indexes both lists with the same i, so a differing design count must stop the
    // helper here. A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(again.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        SCOPED_TRACE("design " + std::to_string(i));
        // Keeps the comparison below in bounds, as it reads as many points from the read-back walk
        // as the earlier walk holds.
        ASSERT_GE(again[i].size(), before[i].size());
        EXPECT_TRUE(std::equal(before[i].begin(), before[i].end(), again[i].begin()));
        if (again[i].size() > before[i].size())
        {
            // Extra points are allowed only when another design follows. After the last design
            // there is nowhere to go, so any surplus there is a failure.
            ASSERT_LT(i + 1, before.size());
            EXPECT_EQ(again[i].back(), before[i + 1].front());
        }
    }
}

// One node as a test writes it: an absolute position in design units and the function code, where
// 0 is used for plain stitches.
struct Node
{
    float x, y;
    int function;
};

// Builds a block on the heap with its nodes linked in the given order. An empty list gives a block
// without a first node, which some tests need. Only the third colour component is set, and it is
// the one blockNames() prints. The caller receives a raw pointer and passes the block on to a
// design.
CStopLayer* makeLayer(std::initializer_list<Node> nodes, const char* name = "Default",
                      const char* number = "", unsigned char red = 0)
{
    auto* layer = new CStopLayer;
    layer->setName(name);
    layer->setNumber(number);
    layer->setColor3(red);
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

// A design of the given blocks, chained in order, put at the end of the list.
CDesign* addDesign(CCombinedDesign& combined, std::vector<CStopLayer*> layers)
{
    auto* design = new CDesign;
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for an empty
    // vector. The last block's next pointer is left untouched.
    for (std::size_t i = 0; i + 1 < layers.size(); ++i)
        layers[i]->setNext(layers[i + 1]);
    design->setFirstLayer(layers.empty() ? nullptr : layers.front());
    // Position 0 appends, so repeated calls leave the designs in call order. The combined design
    // holds the design from here on; the returned pointer is only for looking at it.
    combined.insertDesign(design, 0);
    return design;
}

// A straight run of stitches every 10 units.
CStopLayer* run(int x0, int y0, int x1, int y1, const char* name, const char* number,
                unsigned char red)
{
    auto* layer = makeLayer({}, name, number, red);
    // The longer side decides the number of steps. From (0, 300) to (100, 300) that is 100 / 10 =
    // 10 steps, hence 11 nodes, because the loop includes both ends.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 10;
    CStitchCoord* last = nullptr;
    for (int i = 0; i <= steps; ++i)
    {
        // Multiplying before dividing keeps the end point exact: at i == steps the offset is the
        // full distance. A length that is no multiple of 10 gives wider gaps, such as 0, 12, 25
        // for a run of 25. For a run shorter than 10 units steps is 0, and the max() avoids
        // dividing by zero and leaves one node at the start.
        auto* node = new CStitchCoord(float(x0 + (x1 - x0) * i / std::max(steps, 1)),
                                      float(y0 + (y1 - y0) * i / std::max(steps, 1)), 0);
        if (last == nullptr)
            layer->setFirstNode(node);
        else
            last->next = node;
        last = node;
    }
    return layer;
}

// Flattens the blocks of the whole list into "name/colour" strings. Design boundaries do not
// appear in the result, so a test that cares about them checks idsOf() as well.
std::vector<std::string> blockNames(CCombinedDesign& combined)
{
    std::vector<std::string> names;
    for (CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext())
        for (CStopLayer* l = d->getFirstLayer(); l != nullptr; l = l->getNext())
            names.push_back(std::string(l->getName()) + "/" + std::to_string(l->getColor3()));
    return names;
}

// ---------------------------------------------------------------------------------------------
// Loading and placing

// Only the name's ending says the format, in any letter case.
TEST(UEPCombinedDesign, CatalogEntriesEndingInDstInAnyCaseMakeDstDesigns)
{
    OSSWin32::COSServiceMGR::installDefault();
    // The smallest DST stream used here: a blank 512-byte header and a single end record. The same
    // bytes go to every name, so the class created can depend on the name alone.
    const std::string dst = std::string(512, ' ') + bytesOf({0x00, 0x00, 0xF3});
    struct Case
    {
        const char* name;
        bool dst;
    };
    // The false cases cover ".dst" in the middle of a name and a name that is just "dst" without a
    // dot.
    for (const Case& c :
         {Case{"ROSE.DST", true}, Case{"tulip.dst.exp", false}, Case{"x.dst.txt", false},
          Case{"rose.Dst", true}, Case{"tulip.exp", false}, Case{"dst", false}})
    {
        SCOPED_TRACE(c.name);
        CCombinedDesign combined;
        RcHandle<PCC::CCatalogEntry> entry(new PCC::CCatalogEntry(c.name, nullptr));
        RcHandle<SDDI::CDeviceCatalogReader> reader(new CBytesReader(dst));
        UEPI::IDesign* design = combined.loadAndAddDesign(reader, entry, 0);
        ASSERT_NE(design, nullptr);
        // The class of the object is what shows which format was chosen, so the cast must succeed
        // exactly for the names marked true.
        EXPECT_EQ(dynamic_cast<UEPExp::CDSTDesign*>(design) != nullptr, c.dst);
        EXPECT_EQ(combined.getDesign(0), design);
    }
}

TEST(UEPCombinedDesign, DesignStreamsBeyondTheStitchBoundAreRefusedAndNotReadToTheirEnd)
{
    OSSWin32::COSServiceMGR::installDefault();
    constexpr int kBound = CDesign::kMaxStitchRecords;
    // DST: a header and plain stitches (+1 in x), with an end record. EXP: plain stitch pairs;
    // one stream split into two designs by a colour change and a separator counts as one.
    auto repeat = [](const std::string& unit, int count) {
        std::string bytes;
        bytes.reserve(unit.size() * static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            bytes.append(unit);
        return bytes;
    };
    // Builds 512 header bytes, then records + extra stitches of three bytes, then the end record.
    // The end record counts towards the bound: with kBound - 1 stitches the total is exactly
    // kBound records and the stream is accepted, with the reader left at 512 + 3 * kBound.
    auto dst = [&](int records, int extra) {
        return std::string(512, ' ') + repeat(bytesOf({0x01, 0x00, 0x03}), records + extra) +
               bytesOf({0x00, 0x00, 0xF3});
    };
    auto exp = [&](int pairs) { return repeat(bytesOf({0x01, 0x00}), pairs); };
    // Two halves of plain pairs with eight bytes between them: a colour change with a zero move,
    // then the separator. Neither half exceeds the bound alone, so a count restarted for each
    // design would let this stream through.
    const std::string split = exp(kBound / 2) +
                              bytesOf({0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00}) +
                              exp(kBound / 2);
    struct Case
    {
        const char* what;
        const char* name;
        std::string bytes;
        bool refused;
        // Where reading stopped: at the record past the bound, not at the end of the stream.
        int readTo;
    };
    const Case cases[] = {
        {"DST at the bound (its end record read)", "at.dst", dst(kBound - 1, 0), false,
         512 + 3 * kBound},
        {"DST one record beyond and a megabyte more", "over.dst", dst(kBound, 350000), true,
         512 + 3 * (kBound + 1)},
        {"EXP one pair beyond", "over.exp", exp(kBound + 1), true, 2 * (kBound + 1)},
        // The first design counts its half and the four pairs of the split, so the second
        // passes the bound three pairs before its end.
        {"EXP split into two designs, beyond together", "split.exp", split, true,
         static_cast<int>(split.size()) - 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The class is picked from the case's name here because the stream is read directly into a
        // design. The catalog entry road, which chooses by name itself, is exercised further down.
        std::unique_ptr<CDesign> design(std::string(c.name).find(".dst") != std::string::npos
                                            ? new UEPExp::CDSTDesign()
                                            : new CDesign());
        SERI::CBinaryBufferReader reader(c.bytes.data(), static_cast<int>(c.bytes.size()));
        SERI::CByteStream2Obj streamer(&reader, nullptr);
        streamer.readSerializable(*design);
        // Refusal is asked of the first design even when the bound was passed while reading a
        // later one, so it has to be visible at the head of the chain.
        EXPECT_EQ(design->isRefused(), c.refused);
        // The position proves that reading stopped early. In the oversized DST case 350,000
        // records, over a million bytes, must remain untouched.
        EXPECT_EQ(reader.getCurrentPos(), c.readTo);
        // A stream with a separator yields a chain of designs, and the error text is found on the
        // one that was being read when the bound was passed, which is the last. The text contains
        // the number itself, so changing kMaxStitchRecords means changing this expectation too.
        const CDesign* last = design.get();
        while (last->getNext() != nullptr)
            last = last->getNext();
        EXPECT_EQ(last->getReadError().find("more than 2000000 stitch records") !=
                      std::string::npos,
                  c.refused)
            << last->getReadError();
        // The unique_ptr frees only the first design, so the ones chained behind it are deleted by
        // hand. The next pointer is read before the delete, since it is gone afterwards.
        for (CDesign* d = design->getNext(); d != nullptr;)
        {
            CDesign* following = d->getNext();
            delete d;
            d = following;
        }

        // Loaded from a card's entry, a refused design is not added (the same road for every
        // kind; the two DST cases show it).
        if (std::string(c.name).find(".dst") == std::string::npos)
            continue;
        CCombinedDesign combined;
        RcHandle<PCC::CCatalogEntry> entry(new PCC::CCatalogEntry(c.name, nullptr));
        RcHandle<SDDI::CDeviceCatalogReader> catalogReader(new CBytesReader(c.bytes));
        UEPI::IDesign* loaded = combined.loadAndAddDesign(catalogReader, entry, 0);
        // A refused design must give null and also leave the list empty; checking only the return
        // value would miss a design that stayed behind.
        EXPECT_EQ(loaded == nullptr, c.refused);
        EXPECT_EQ(combined.getFirstDesign() == nullptr, c.refused);
    }
}

TEST(UEPCombinedDesign, ColourInformationOfTheEntryNamesTheBlocks)
{
    OSSWin32::COSServiceMGR::installDefault();
    // The thread list of a design with two named blocks is the entry's property 79.
    CCombinedDesign source;
    addDesign(source, {makeLayer({{0, 0, 0}}, "Poppy", "1147", 200),
                       makeLayer({{0, 0, 0}}, "Navy", "1966", 16)});
    RcHandle<PCC::CCatalogEntry> entry(new PCC::CCatalogEntry("two.exp", nullptr));
    // The thread list is taken from a design built by hand, so the property has the form the
    // loader expects without spelling out its bytes here.
    entry->setProperty(source.getThreadList());

    CCombinedDesign combined;
    // The colour change in the middle splits this stream into two blocks, matching the two entries
    // of the thread list.
    RcHandle<SDDI::CDeviceCatalogReader> reader(
        new CBytesReader(bytesOf({1, 1, 0x80, 0x01, 5, 5, 2, 2})));
    ASSERT_NE(combined.loadAndAddDesign(reader, entry, 0), nullptr);
    EXPECT_EQ(blockNames(combined), (std::vector<std::string>{"Poppy/200", "Navy/16"}));

    // Without the property the reader's derived colours stay; an entry that cannot be read
    // adds nothing.
    RcHandle<PCC::CCatalogEntry> plain(new PCC::CCatalogEntry("plain.exp", nullptr));
    // The same reader is loaded a second time with an entry that has no thread list. The new
    // design is appended, so its block is the last name in the list.
    ASSERT_NE(combined.loadAndAddDesign(reader, plain, 0), nullptr);
    EXPECT_EQ(blockNames(combined).back(), "Default/60");
    RcHandle<SDDI::CDeviceCatalogReader> broken(new CBytesReader("", false));
    EXPECT_EQ(combined.loadAndAddDesign(broken, plain, 0), nullptr);
    // A null reader handle must be turned down in the same way as a reader that fails.
    EXPECT_EQ(combined.loadAndAddDesign(RcHandle<SDDI::CDeviceCatalogReader>(), plain, 0), nullptr);
    // Two loads succeeded and two failed, so exactly two designs remain.
    EXPECT_EQ(idsOf(combined).size(), 2u);
}

TEST(UEPCombinedDesign, PositionsPutDesignsInFrontAtTheEndOrBehindAnId)
{
    struct Case
    {
        const char* what;
        int position;           // 1000 stands for A's id
        std::vector<int> order; // 0 = A, 1 = B, 2 = C
    };
    // Negative positions put the design in front whatever their size, 0 puts it at the end, a
    // known id puts it directly behind that design, and an unknown id falls back to the end. For
    // -1 the order {2, 0, 1} reads as C, A, B.
    for (const Case& c :
         {Case{"-1", -1, {2, 0, 1}}, Case{"-7", -7, {2, 0, 1}}, Case{"0", 0, {0, 1, 2}},
          Case{"A's id", 1000, {0, 2, 1}}, Case{"unknown id", 99999, {0, 1, 2}}})
    {
        SCOPED_TRACE(c.what);
        CCombinedDesign combined;
        const int a = load(combined, bytesOf({1, 1}))->getId();
        const int b = load(combined, bytesOf({2, 2}))->getId();
        // A's id is known only once A has been loaded, so the placeholder from the table is
        // replaced here.
        const int cId =
            load(combined, bytesOf({3, 3}), c.position == 1000 ? a : c.position)->getId();
        const int ids[] = {a, b, cId};
        std::vector<int> expected;
        for (int i : c.order)
            expected.push_back(ids[i]);
        EXPECT_EQ(idsOf(combined), expected);
        // The owner must be set whichever way a design entered the list, at the front, in the
        // middle or at the end.
        for (CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext())
            EXPECT_EQ(d->getOwner(), &combined);
    }
    CCombinedDesign empty;
    const int first = load(empty, bytesOf({1, 1}), 12345)->getId();
    EXPECT_EQ(idsOf(empty), std::vector<int>{first}) << "an empty list takes any position";
}

TEST(UEPCombinedDesign, StitchCountIsTheSumAndBlocksCountAcrossDesigns)
{
    CCombinedDesign combined;
    EXPECT_EQ(combined.getStitchCount(), 0);
    EXPECT_EQ(combined.getDesign(0), nullptr);
    load(combined, bytesOf({1, 1, 2, 2, 0x80, 0x01, 0, 0, 3, 3}));
    load(combined, bytesOf({4, 4, 5, 5}));
    EXPECT_EQ(combined.getStitchCount(),
              combined.getDesign(0)->getStitchCount() + combined.getDesign(1)->getStitchCount());
    EXPECT_EQ(combined.getStitchCount(), 7);
    // Block indexes run on across designs. The first design holds blocks 0 and 1 because of its
    // colour change, so index 2 is the first block of the second design and index 3 is past the
    // end.
    EXPECT_EQ(combined.getStopLayer(2), combined.getFirstDesign()->getNext()->getFirstLayer());
    EXPECT_EQ(combined.getStopLayer(3), nullptr);
    const int removed = combined.getDesign(0)->getId();
    combined.removeDesign(removed);
    EXPECT_EQ(combined.findDesign(removed), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The EXP writer

TEST(UEPCombinedDesign, TwoDesignsAreWrittenApartByAColourChangeAndASeparator)
{
    CCombinedDesign combined;
    load(combined, bytesOf({5, 0, -5, 0}));
    load(combined, bytesOf({1, 2, 3, 4}));
    const std::string bytes = written(combined);
    // The first design goes 5 to the right and back (-5 is 0xFB), so it ends where the second
    // starts. The way between them is zero, and the colour change 80 01 carries the move 00 00.
    // The separator 80 80 07 00 follows, then the second design's pairs and the end mark 80 81.
    EXPECT_EQ(bytes, bytesOf({5, 0, 0xFB, 0, 0x80, 0x01, 0, 0, 0x80, 0x80, 0x07, 0, 1, 2, 3, 4,
                              0x80, 0x81}));
    const std::vector<Points> again = readBack(bytes);
    ASSERT_EQ(again.size(), 2u);
    // The walks may be compared for plain equality here, because no jumps to the next start had to
    // be written.
    EXPECT_EQ(again, walksOf(combined));
}

TEST(UEPCombinedDesign, DesignsFarApartAndLongMovesAreWrittenWhereTheyAre)
{
    CCombinedDesign combined;
    // A long move of (300, -1000) that nothing normalised, then designs 500 units apart.
    load(combined, bytesOf({10, 0, 0x80, 0x82, 0x01, 0x2C, 0xFC, 0x18, 10, 10}));
    load(combined, bytesOf({20, 0, 20, 0}));
    UEPI::CTransformation move;
    move.translate(500, 0);
    combined.getDesign(1)->applyTransformation(move);
    // This design is loaded at the origin and only then moved, so its start lies at the full
    // translation, (-1300, 2600).
    load(combined, bytesOf({0, 0}), 0);
    UEPI::CTransformation far;
    far.translate(-1300, 2600);
    combined.getDesign(2)->applyTransformation(far);

    const std::string bytes = written(combined);
    const std::vector<Points> again = readBack(bytes);
    ASSERT_EQ(again.size(), 3u);
    expectSamePlaces(again, walksOf(combined));
    // The starting points are checked against fixed numbers as well, so that an error shared by
    // the writer and walkOf() could not cancel itself out.
    EXPECT_EQ(again[1].front(), std::make_pair(500, 0));
    EXPECT_EQ(again[2].front(), std::make_pair(-1300, 2600));
    // Point 0 is the start and point 1 the stitch to (10, 0), so point 2 is the first part of the
    // long move. Seven parts would need about 143 units each in y; eight need 125. In x, 300 / 8
    // truncates to 37, giving (47, -125).
    EXPECT_EQ(again[0][2], std::make_pair(10 + 300 / 8, -1000 / 8))
        << "the long move is handed out in eight even parts of at most 127 units";
    // The second design ends at 500 + 20 + 20 = 540, so the third lies -1840 away in x and 2600 in
    // y. Twenty jumps would need 130 units each, which no signed byte holds; 21 need under 124.
    EXPECT_EQ(again[1].size(), walksOf(combined)[1].size() + 21)
        << "the way of (-1840, 2600) to the third design takes 21 jumps";
}

// ---------------------------------------------------------------------------------------------
// Adding, duplicating, removing

TEST(UEPCombinedDesign, AddedStitchListTakesTheThreadOfTheBlockInFront)
{
    struct Case
    {
        const char* name;
        const char* brand;
        const char* expectedName;
        const char* expectedBrand;
    };
    // Number and colour are taken over in each case. A name such as "Cut 2" is replaced by
    // "Default", and the brand "cutter" is replaced by an empty one, each without affecting the
    // other.
    for (const Case& c :
         {Case{"Poppy", "Standard", "Poppy", "Standard"},
          Case{"Cut 2", "Standard", "Default", "Standard"}, Case{"Poppy", "cutter", "Poppy", ""}})
    {
        SCOPED_TRACE(c.name + std::string(" ") + c.brand);
        CCombinedDesign combined;
        CStopLayer* reference = makeLayer({{0, 0, 0}, {10, 0, 0}}, c.name, "1147", 200);
        reference->setBrand(c.brand);
        // The reference block comes second, so a list added at the end must take its thread from
        // the block directly in front and not from the first block of the design.
        addDesign(combined, {makeLayer({{0, 0, 0}}, "first"), reference});

        auto* stitches = new UEPI::CSimpleStitchIterator;
        stitches->add(10, 0, 0);
        stitches->add(310, 0, 0);
        UEPI::CIteratorAccess<UEPI::IStitchIterator> access(stitches);
        auto* added = dynamic_cast<CDesign*>(combined.addDesignFromIterator(access, 0));
        ASSERT_NE(added, nullptr);
        CStopLayer* block = added->getFirstLayer();
        EXPECT_STREQ(block->getName(), c.expectedName);
        EXPECT_STREQ(block->getBrand(), c.expectedBrand);
        EXPECT_STREQ(block->getNumber(), "1147");
        EXPECT_EQ(block->getColor3(), 200);
        // Normalised: the 300-unit stitch reaches the machine in moves that fit a byte.
        EXPECT_EQ(block->getNodeCount(), 5) << "10, 85, 160, 235, 310";
    }
    // In front of a design it takes the first block behind it.
    CCombinedDesign combined;
    addDesign(combined, {makeLayer({{0, 0, 0}}, "Navy", "1966", 16)});
    // This stitch list is empty, yet a design with one block is still added and still receives a
    // thread.
    UEPI::CIteratorAccess<UEPI::IStitchIterator> access(new UEPI::CSimpleStitchIterator);
    ASSERT_NE(combined.addDesignFromIterator(access, -1), nullptr);
    EXPECT_EQ(blockNames(combined), (std::vector<std::string>{"Navy/16", "Navy/16"}));
}

TEST(UEPCombinedDesign, DuplicatesAndRemovals)
{
    CCombinedDesign combined;
    CDesign* a = load(combined, bytesOf({1, 1, 0x80, 0x01, 0, 0, 2, 2}));
    CDesign* b = load(combined, bytesOf({3, 3}));
    // Normalising first matters for the comparison further down, which sets nodes as they are held
    // against byte-sized walks. The two agree only when no single node needs several steps.
    combined.normalizeStitchData(); // B begins with a jump from where A ends
    const std::vector<Points> before = walksOf(combined);

    EXPECT_EQ(combined.duplicateDesign(99999, 0), nullptr);
    // Id 0 asks for a copy of the whole list. The result is one new design holding the blocks of
    // all designs in order, not one copy for each design.
    auto* all = dynamic_cast<CDesign*>(combined.duplicateDesign(0, 0));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(idsOf(combined), (std::vector<int>{a->getId(), b->getId(), all->getId()}));
    int blocks = 0;
    for (CStopLayer* l = all->getFirstLayer(); l != nullptr; l = l->getNext())
        ++blocks;
    EXPECT_EQ(blocks, 3) << "copies of both blocks of A and the block of B";
    // The copy is a single design, so its expected places are the two walks joined end to end.
    Points expected = before[0];
    expected.insert(expected.end(), before[1].begin(), before[1].end());
    Points copied;
    for (CStopLayer* l = all->getFirstLayer(); l != nullptr; l = l->getNext())
        for (CStitchCoord* n = l->getFirstNode(); n != nullptr; n = n->next)
            copied.emplace_back(int(n->x), int(n->y));
    EXPECT_EQ(copied, expected);

    // Copying a single design by its id, with -1 to put the copy in front of the list. The copy
    // needs an id of its own, as removal goes by id.
    auto* clone = dynamic_cast<CDesign*>(combined.duplicateDesign(b->getId(), -1));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->getId(), b->getId());
    EXPECT_EQ(combined.getFirstDesign(), clone);

    const std::string bytes = written(combined);
    combined.removeDesign(99999);
    EXPECT_EQ(written(combined), bytes) << "an unknown id changes nothing";
    combined.removeDesign(clone->getId());
    combined.removeDesign(all->getId());
    // With both copies gone the originals must visit the same places as before, which shows that
    // the copies shared no nodes or blocks with them.
    EXPECT_EQ(walksOf(combined), before);

    CCombinedDesign empty;
    // There is nothing to copy in an empty list, so no empty design may be added either.
    EXPECT_EQ(empty.duplicateDesign(0, 0), nullptr);
    EXPECT_EQ(empty.getFirstDesign(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Colour combining

TEST(UEPCombinedDesign, EqualColoursFromDifferentDesignsMergeIntoOneDesign)
{
    // A and C share name and number; B lies between them and overlaps neither.
    auto build = [](CCombinedDesign& combined, unsigned char redOfC) {
        addDesign(combined, {run(0, 300, 100, 300, "Poppy", "1147", 200),
                             run(200, 0, 300, 0, "Navy", "1966", 16)});
        addDesign(combined, {run(400, 0, 500, 0, "Poppy", "1147", redOfC)});
    };
    {
        // Different colours: the combined design leaves everything as it was.
        CCombinedDesign combined;
        build(combined, 100);
        const std::string bytes = written(combined);
        // The combined design counts the colour as part of the thread, so 200 against 100 is no
        // match. False means nothing to combine, and the bytes must then be unchanged.
        EXPECT_FALSE(combined.combineEqualColours());
        EXPECT_EQ(written(combined), bytes);
        // The single design compares names and numbers only and reorders A, C, B.
        CDesign* single = combined.getFirstDesign();
        CStopLayer* c = single->getNext()->getFirstLayer();
        // Hangs C's block behind the first design's last block, giving Poppy/200, Navy/16,
        // Poppy/100 within one design.
        single->getFirstLayer()->getNext()->setNext(c);
        // The block now belongs to the first design's chain, so the second design must let go of
        // it; otherwise two designs would hold the same block.
        single->getNext()->setFirstLayer(nullptr);
        EXPECT_TRUE(single->combineEqualColours());
        EXPECT_EQ(blockNames(combined),
                  (std::vector<std::string>{"Poppy/200", "Poppy/100", "Navy/16"}));
    }
    CCombinedDesign combined;
    build(combined, 200);
    const int firstId = combined.getFirstDesign()->getId();
    EXPECT_TRUE(combined.combineEqualColours());
    // The survivor is the first design with its old id, so an id remembered from before the call
    // stays valid.
    EXPECT_EQ(idsOf(combined), std::vector<int>{firstId});
    EXPECT_EQ(blockNames(combined), (std::vector<std::string>{"Poppy/200", "Navy/16"}));
    // A's last stitch carries the thread cut, and C's stitches follow it in the same block.
    CStitchCoord* lastOfA = nullptr;
    bool reachedC = false;
    for (CStitchCoord* n = combined.getFirstDesign()->getFirstLayer()->getFirstNode(); n != nullptr;
         n = n->next)
    {
        // Normalising may leave other nodes at the same place, hence the check for the stitch
        // flag. Later matches overwrite earlier ones, so the last such stitch is the one examined.
        if (n->x == 100 && n->y == 300 && n->hasStitchFlag())
            lastOfA = n;
        reachedC |= n->x == 500 && n->y == 0;
    }
    ASSERT_NE(lastOfA, nullptr);
    EXPECT_TRUE(lastOfA->isThreadCut());
    EXPECT_TRUE(reachedC);
}

// A block that takes several others in turn, the first of them empty: their stitches follow in
// order, each one's last stitch before the next carrying the thread cut.
TEST(UEPCombinedDesign, BlocksOfOneThreadMergeInTurnIntoOne)
{
    CCombinedDesign combined;
    addDesign(combined,
              {makeLayer({}, "Poppy", "1147", 200), run(0, 0, 20, 0, "Poppy", "1147", 200),
               run(0, 500, 20, 500, "Navy", "1966", 16), run(40, 0, 60, 0, "Poppy", "1147", 200),
               run(80, 0, 100, 0, "Poppy", "1147", 200)});
    EXPECT_TRUE(combined.combineEqualColours());
    EXPECT_EQ(blockNames(combined), (std::vector<std::string>{"Poppy/200", "Navy/16"}));
    std::vector<float> xs;
    std::vector<float> cuts;
    for (CStitchCoord* n = combined.getFirstDesign()->getFirstLayer()->getFirstNode(); n != nullptr;
         n = n->next)
        if (n->hasStitchFlag() && n->function == UEPI::eFunction_Design)
        {
            xs.push_back(n->x);
            if (n->isThreadCut())
                cuts.push_back(n->x);
        }
    // The runs 0 to 20, 40 to 60 and 80 to 100 follow one another in list order. The empty first
    // block contributes nothing, and the Navy block, 500 units away, does not hold them apart.
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 40, 50, 60, 80, 90, 100}));
    EXPECT_TRUE(std::find(cuts.begin(), cuts.end(), 20.0f) != cuts.end());
    EXPECT_TRUE(std::find(cuts.begin(), cuts.end(), 60.0f) != cuts.end());
}

// The combining as it was first written: the blocks chained in the order, then each block
// walking its grown chain to its end for every block of its thread it takes.
bool combineByWalking(CCombinedDesign& combined)
{
    CDesign* first = combined.getFirstDesign();
    std::vector<int> order;
    // On success, order[i] is the index of the block that comes i-th in the new sequence, counted
    // across all designs.
    if (first == nullptr || !UEPExp::CStopLayerIterator(first).selectByThreads(order))
        return false;
    // The selection was made before this step, so its indexes stay valid only because stripping
    // changes nodes and not the number or order of the blocks. Old thread cut flags are dealt with
    // here too, before merging sets new ones.
    combined.stripNonStitches();
    combined.flagThreadCuts(false);
    std::vector<CStopLayer*> layers;
    UEPExp::CStopLayerIterator blocks(first);
    // All blocks are collected before any is relinked, because the iterator follows the very next
    // pointers that the loop below rewrites.
    while (CStopLayer* layer = blocks.nextLayer())
        layers.push_back(layer);
    // Links each block to its successor in the new order and ends the chain with null. For the
    // order {0, 2, 1} block 0 leads to 2, 2 leads to 1, and 1 ends it.
    for (std::size_t i = 0; i < order.size(); ++i)
        layers[order[i]]->setNext(i + 1 < order.size() ? layers[order[i + 1]] : nullptr);
    first->setFirstLayer(layers[order.front()]);
    for (CDesign* further = first->getNext(); further != nullptr;)
    {
        CDesign* following = further->getNext();
        // The blocks of this design already hang in the first design's chain. Detaching them keeps
        // the delete from taking them along.
        further->setFirstLayer(nullptr);
        delete further;
        further = following;
    }
    // The designs behind the first have been deleted, so its next pointer would otherwise dangle.
    first->setNext(nullptr);
    // The inner loop keeps taking the following block while it has the same thread, and the outer
    // one moves on only at a different thread. Three equal blocks in a row therefore collapse into
    // the first.
    for (CStopLayer* layer = first->getFirstLayer(); layer != nullptr; layer = layer->getNext())
        while (layer->getNext() != nullptr &&
               UEPExp::CStopLayerIterator::equalThreads(layer, layer->getNext()))
        {
            CStopLayer* merged = layer->getNext();
            CStitchCoord* last = layer->getLastNode();
            // A block without nodes simply takes over the other's chain. There is no stitch before
            // the join, so no thread cut is set.
            if (last == nullptr)
                layer->setFirstNode(merged->getFirstNode());
            else
            {
                // Only a plain stitch can carry the cut; when the chain ends in a jump, the nodes
                // are joined without one.
                if (last->function == UEPI::eFunction_Design)
                    last->setThreadCut(true);
                last->next = merged->getFirstNode();
            }
            // The nodes now belong to the grown block, so they are detached before the emptied one
            // is deleted. Its next pointer is also read while it still exists.
            merged->setFirstNode(nullptr);
            layer->setNext(merged->getNext());
            delete merged;
        }
    // Joining blocks creates new distances between neighbouring nodes, so normalising comes after
    // the merging, and the thread cuts are flagged last, over the final nodes.
    combined.normalizeStitchData();
    combined.flagThreadCuts(true);
    return true;
}

// Every design's blocks, each its thread and its nodes as they are held.
std::string heldBlocks(CCombinedDesign& combined)
{
    std::ostringstream out;
    for (CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext())
    {
        out << "design\n";
        for (CStopLayer* l = d->getFirstLayer(); l != nullptr; l = l->getNext())
        {
            out << l->getName() << '/' << l->getNumber() << '/' << int(l->getColor1()) << ','
                << int(l->getColor2()) << ',' << int(l->getColor3()) << ':';
            for (CStitchCoord* n = l->getFirstNode(); n != nullptr; n = n->next)
                out << ' ' << n->x << ',' << n->y << ',' << int(n->flags) << ','
                    << int(n->function);
            out << '\n';
        }
    }
    return out.str();
}

// The merged chains written back into the nodes' places hold what walking them held, over
// designs drawn at random: blocks piled or apart, empty ones, jumps with and without the
// stitch flag, thread cuts already set, long moves, threads equal but for a colour, one to
// three designs.
TEST(UEPCombinedDesign, CombiningHoldsWhatWalkingTheChainsHeld)
{
    static const char* const names[] = {"Poppy", "Navy", "Moss"};
    const struct
    {
        const char* what;
        int designs;
        int blocks;
        int spread;
    } cases[] = {
        {"one design, blocks piled", 1, 40, 60},
        {"three designs, blocks piled", 3, 25, 60},
        {"two designs, blocks apart", 2, 30, 3000},
        {"single blocks", 3, 1, 60},
    };
    for (const auto& c : cases)
        for (uint32_t draw = 1; draw <= 4; ++draw)
        {
            SCOPED_TRACE(std::string(c.what) + ", draw " + std::to_string(draw));
            auto build = [&](CCombinedDesign& combined) {
                // The seed lives inside build(), so both calls draw the same numbers and produce
                // identical designs, and a failing draw can be repeated. It must not be zero,
                // since the shifts and xors below would then yield zero forever; draws 1 to 4 give
                // nonzero products.
                uint32_t seed = 2654435761u * draw;
                // Returns a number from 0 to range - 1, so random(6) == 0 holds about once in six
                // draws.
                auto random = [&seed](int range) {
                    seed ^= seed << 13;
                    seed ^= seed >> 17;
                    seed ^= seed << 5;
                    return static_cast<int>(seed % static_cast<uint32_t>(range));
                };
                for (int d = 0; d < c.designs; ++d)
                {
                    std::vector<CStopLayer*> layers;
                    for (int b = 0; b < c.blocks; ++b)
                    {
                        const int thread = random(3);
                        // About one block in eight gets colour 9 instead of 1 while its name and
                        // number stay the same. Such a block must not be merged with the others of
                        // its name.
                        auto* layer = makeLayer({}, names[thread], "10", random(8) == 0 ? 9 : 1);
                        // About one block in six has no nodes; the rest have one to six.
                        const int count = random(6) == 0 ? 0 : 1 + random(6);
                        float x = float(random(c.spread)), y = float(random(c.spread));
                        CStitchCoord* last = nullptr;
                        for (int k = 0; k < count; ++k)
                        {
                            const bool jump = random(5) == 0;
                            auto* node = new CStitchCoord(
                                x, y, jump ? UEPI::eFunction_Jump : UEPI::eFunction_Design);
                            if (jump && random(2) == 0)
                                node->flags = 0;
                            node->setThreadCut(random(7) == 0);
                            if (last == nullptr)
                                layer->setFirstNode(node);
                            else
                                last->next = node;
                            last = node;
                            // Steps are at most 4 units either way, with an occasional extra 300
                            // in x that normalising has to split.
                            x += float(random(9) - 4) + (random(6) == 0 ? 300.0f : 0.0f);
                            y += float(random(9) - 4);
                        }
                        layers.push_back(layer);
                    }
                    addDesign(combined, layers);
                }
            };
            CCombinedDesign walking;
            build(walking);
            CCombinedDesign combined;
            build(combined);
            // Confirms that both sides start out equal, so a later difference can come only from
            // the combining.
            ASSERT_EQ(heldBlocks(combined), heldBlocks(walking));
            const bool walked = combineByWalking(walking);
            EXPECT_EQ(combined.combineEqualColours(), walked);
            // Runs whatever the return value was: after a false result both sides must still hold
            // the untouched original.
            EXPECT_EQ(heldBlocks(combined), heldBlocks(walking));
            EXPECT_EQ(written(combined), written(walking));
        }
}

TEST(UEPCombinedDesign, ABlockMovesPastARectangleItOverlapsOnlyOutsideItsPieces)
{
    // B runs along the bottom and up the right side of its rectangle; C sits inside that
    // rectangle, far from B's stitches.
    auto build = [](CCombinedDesign& combined) {
        CStopLayer* b = run(200, 0, 400, 0, "Navy", "1966", 16);
        CStitchCoord* last = b->getLastNode();
        for (int y = 10; y <= 200; y += 10)
            last = last->next = new CStitchCoord(400, float(y), 0);
        // A small square from (250, 100) to (280, 130), at least 100 units away from B's bottom
        // run and 120 from its right side.
        CStopLayer* c = makeLayer({{250, 100, 0}, {280, 100, 0}, {280, 130, 0}, {250, 130, 0}},
                                  "Poppy", "1147", 200);
        addDesign(combined, {run(0, 300, 100, 300, "Poppy", "1147", 200), b, c});
    };
    CCombinedDesign single;
    build(single);
    // The call reports true although the order of the blocks stays as it was, so the result alone
    // does not tell whether anything moved.
    EXPECT_TRUE(single.getFirstDesign()->combineEqualColours());
    EXPECT_EQ(blockNames(single), (std::vector<std::string>{"Poppy/200", "Navy/16", "Poppy/200"}))
        << "the single design compares whole rectangles";
    CCombinedDesign combined;
    build(combined);
    EXPECT_TRUE(combined.combineEqualColours());
    // Comparing smaller pieces of B shows that C touches none of them. C may therefore be sewn
    // before B, which puts it next to A's block of the same thread, and the two merge.
    EXPECT_EQ(blockNames(combined), (std::vector<std::string>{"Poppy/200", "Navy/16"}));
}

// ---------------------------------------------------------------------------------------------
// The design provider manager

TEST(UEPDesignProvider, SharedAndTemporaryCombinedDesigns)
{
    // Starts from a known state, since the instance is global to the process and setInstance()
    // does not accept a second manager.
    UEPI::IUepMGR::deleteInstance();
    EXPECT_EQ(UEPI::IUepMGR::getInstance(), nullptr) << "deleting none does nothing";

    auto* manager = new UEPExp::CUepExpMGR;
    // Registering hands the manager over; it is released through deleteInstance() at the end of
    // the test and not deleted here.
    UEPI::IUepMGR::setInstance(manager);
    ASSERT_EQ(UEPI::IUepMGR::getInstance(), manager);

    OMThread worker("UEPWorker");
    manager->setWorkerThread(&worker);
    auto* shared = dynamic_cast<CCombinedDesign*>(manager->getCombinedDesign());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getWorkerThread(), &worker) << "made by setWorkerThread";
    EXPECT_EQ(manager->getCombinedDesign(), shared);
    // In contrast to the shared design, each call makes a new one that belongs to the caller,
    // hence the unique_ptr.
    std::unique_ptr<UEPI::ICombinedDesign> one(manager->createCombinedDesign());
    std::unique_ptr<UEPI::ICombinedDesign> two(manager->createCombinedDesign());
    EXPECT_NE(one.get(), two.get());
    EXPECT_NE(one.get(), shared);
    EXPECT_FALSE(manager->isSupported(1));
    EXPECT_FALSE(manager->setOption("any", 1));

    // The designs go with the manager.
    load(*shared, bytesOf({1, 1}));
    // Clearing the thread must reach designs that are already loaded in the shared design, not
    // just the manager, so that none keeps a pointer to the worker.
    manager->setWorkerThread(nullptr);
    EXPECT_EQ(shared->getFirstDesign()->getWorkerThread(), nullptr);
    UEPI::IUepMGR::deleteInstance();
    EXPECT_EQ(UEPI::IUepMGR::getInstance(), nullptr);
}

TEST(UEPDesignProviderDeathTest, ASecondRegistrationIsABrokenInvariant)
{
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, which is the dependable choice when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process, so the manager registered first never appears in
    // the parent and the following check starts without one.
    EXPECT_DEATH(
        {
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR);
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR);
        },
        "IUepMGR\\.cpp:[0-9]+\\) second embroidery-design manager");
    EXPECT_DEATH(UEPI::IUepMGR::setInstance(nullptr), "IUepMGR\\.cpp:[0-9]+\\) manager != nullptr");
}

// ---------------------------------------------------------------------------------------------
// Real files and the machine's own designs

// Every absolute position an EXP or DST file visits, one "x y" line each, from (0, 0).
const char* kPythonPositions = R"PY(
import sys
data = open(sys.argv[1], 'rb').read()
s = lambda b: b - 256 if b > 127 else b
def bit(b, m): return 1 if b & m else 0
x = y = 0
out = ['0 0']
if sys.argv[1].lower().endswith('.dst'):
    for i in range(512, len(data) - 2, 3):
        b0, b1, b2 = data[i], data[i + 1], data[i + 2]
        if b2 & 0xF0 == 0xF0 and b0 == 0 and b1 == 0:
            break
        x += bit(b0,1) - bit(b0,2) + 9*bit(b0,4) - 9*bit(b0,8) + 3*bit(b1,1) - 3*bit(b1,2) + 27*bit(b1,4) - 27*bit(b1,8) + 81*bit(b2,4) - 81*bit(b2,8)
        y += bit(b0,0x80) - bit(b0,0x40) + 9*bit(b0,0x20) - 9*bit(b0,0x10) + 3*bit(b1,0x80) - 3*bit(b1,0x40) + 27*bit(b1,0x20) - 27*bit(b1,0x10) + 81*bit(b2,0x20) - 81*bit(b2,0x10)
        out.append('%d %d' % (x, y))
else:
    i = 0
    while i + 1 < len(data):
        a, b = data[i], data[i + 1]
        i += 2
        if a == 0x80:
            if b == 0x81:
                break
            if b == 0x80:
                i += 2
                continue
            a, b = data[i], data[i + 1]
            i += 2
        x += s(a); y += s(b)
        out.append('%d %d' % (x, y))
print('\n'.join(out))
)PY";

// Keeps what the card device answers.
class CAnswer : public SDDI::ILogicDeviceClientCB
{
public:
    void logicDeviceCatalogChanged(const SDDI::CFolderHandle&) override {}
    // Errors are only counted, so a refused request shows up in the tests as a handle that stayed
    // null.
    void logicDeviceError() override { ++errors; }
    void logicDeviceReceiveEntry(const SDDI::CEntryHandle& e) override { entry = e; }
    void logicDeviceReceiveEntryName(const std::string&) override {}
    void logicDeviceReceiveFolder(const SDDI::CFolderHandle& f) override { folder = f; }
    void logicDeviceReceiveReader(const SDDI::CReaderHandle& r) override { reader = r; }
    void logicDeviceReceiveWriter(const SDDI::CWriterHandle& w) override { writer = w; }
    void logicDeviceSuccess() override {}

    // The tests look at these handles directly after the call that was given this object, so they
    // rely on the device answering before that call returns. A new object for each request keeps
    // an earlier answer from passing as a later one.
    int errors = 0;
    SDDI::CEntryHandle entry;
    SDDI::CFolderHandle folder;
    SDDI::CReaderHandle reader;
    SDDI::CWriterHandle writer;
};

class UEPCardRoad : public ::testing::Test
{
protected:
    // The service manager and the file factory are process-wide and must be in place before a card
    // device is created, so they are set up ahead of each test body.
    void SetUp() override
    {
        OSSWin32::COSServiceMGR::installDefault();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    // Runs before the fixture's members are destroyed, so the factory is gone by the time the
    // temporary folder is.
    void TearDown() override { FSAI::IAbstractFactory::deleteInstance(); }

    WinTestFolder disk;
};

TEST_F(UEPCardRoad, ARealDstFileFromTheCardIsWrittenAsExpAtTheSamePositions)
{
    const auto folder = findTestData();
    UEP_REQUIRE_TEST_DATA(folder);
    int files = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder))
    {
        if (file.path().extension() != ".dst")
            continue;
        ++files;
        const std::string stem = file.path().stem().string();
        SCOPED_TRACE(stem);
        // The device opened below under the name "EBY_PC_CARD" finds its files in this folder, so
        // both files must be there before the catalog is opened.
        disk.write("AppData/EBY_PC_CARD/" + stem + ".dst", readFile(file.path()));
        auto inf = file.path();
        inf.replace_extension(".inf");
        // The companion file supplies the thread names checked further down, so a design without
        // one stops the test here.
        ASSERT_TRUE(std::filesystem::exists(inf));
        disk.write("AppData/EBY_PC_CARD/" + stem + ".inf", readFile(inf));

        SDDWin32::CWin32FsDevice card("EBY_PC_CARD", true);
        CAnswer opened;
        card.openCatalog(&opened);
        ASSERT_FALSE(opened.folder.isNull());
        // The child found may be missing or of another node type; either way the cast gives null
        // and the check below catches it.
        SDDI::CEntryHandle entry(
            dynamic_cast<PCC::CCatalogEntry*>(opened.folder->findChild(stem + ".dst")));
        ASSERT_FALSE(entry.isNull());
        CAnswer reading;
        card.openReader(entry, &reading);
        ASSERT_FALSE(reading.reader.isNull());

        CCombinedDesign combined;
        UEPI::IDesign* design = combined.loadAndAddDesign(reading.reader, entry, 0);
        ASSERT_NE(dynamic_cast<UEPExp::CDSTDesign*>(design), nullptr);
        // The companion's thread names replaced the derived "Default".
        EXPECT_STRNE(combined.getFirstDesign()->getFirstLayer()->getName(), "Default");

        // Written as EXP through the card's own writer.
        CAnswer created;
        card.createEntry((stem + "-copy.exp").c_str(), SDDI::CNodePropertySetHandle(),
                         opened.folder, &created);
        ASSERT_FALSE(created.entry.isNull());
        CAnswer writing;
        card.openWriter(created.entry, &writing);
        ASSERT_FALSE(writing.writer.isNull());
        ASSERT_TRUE(combined.writeTo(writing.writer));

        const std::string original = disk.data() + "/EBY_PC_CARD/" + stem + ".dst";
        const std::string copy = disk.data() + "/EBY_PC_CARD/" + stem + "-copy.exp";
        // The script picks its decoder from the file ending, so one script reads both files. A DST
        // record moves at most 81 + 27 + 9 + 3 + 1 = 121 units per axis, which fits a signed EXP
        // byte, so one record need not become several moves and the position lists can match line
        // for line.
        const std::string theirs = runPython(kPythonPositions, original);
        // Two empty outputs would compare equal, for instance if the script failed on both files.
        // Asking for more than a thousand positions rules that out.
        EXPECT_GT(std::count(theirs.begin(), theirs.end(), '\n'), 1000);
        EXPECT_EQ(runPython(kPythonPositions, copy), theirs);
    }
    // Without this check a folder that holds no DST file would let the test pass without having
    // compared anything.
    EXPECT_GE(files, 1);
}

} // namespace UEPCombinedTestSupport
