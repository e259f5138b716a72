// Designs: the geometry values, the counted iterator handle, the EXP reader (byte cases, split
// designs, streams cut short or crafted to overflow), the stitch, design and colour-block
// iterators with the byte displacements they hand out, the node allocation guard, and real EXP
// files from outside read by ours and by an independent reader written here in python3.
#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CDesignIterator.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/UEPExp/CStopLayerIterator.h"
#include "embroidery/UEPI/CSimpleStitchIterator.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace UEPDesignTestSupport
{

using UEPExp::CDesign;
using UEPExp::CStitchCoord;
using UEPExp::CStitchIterator;
using UEPExp::CStopLayer;
using UEPI::CRect;
using UEPI::CTransformation;
using UEPTest::bytesOf;
using UEPTest::findTestData;
using UEPTest::runPython;

// The designs one stream read into: the first and every one split off behind it.
struct DesignChain
{
    std::unique_ptr<CDesign> first;
    ~DesignChain()
    {
        CDesign* design = first ? first->getNext() : nullptr;
        while (design != nullptr)
        {
            CDesign* following = design->getNext();
            delete design;
            design = following;
        }
    }
    int count() const
    {
        int n = 0;
        for (CDesign* d = first.get(); d != nullptr; d = d->getNext())
            ++n;
        return n;
    }
};

void readInto(DesignChain& chain, const std::string& bytes)
{
    chain.first = std::make_unique<CDesign>();
    UEPTest::readBytes(*chain.first, bytes);
}

struct Node
{
    float x, y;
    int function;
};

std::vector<Node> nodesOf(CStopLayer* layer)
{
    std::vector<Node> out;
    for (CStitchCoord* n = layer->getFirstNode(); n != nullptr; n = n->next)
        out.push_back({n->x, n->y, n->function});
    return out;
}

struct Step
{
    int dx, dy, function;
    bool operator==(const Step&) const = default;
};

std::vector<Step> stepsOf(UEPI::IStitchIterator& it)
{
    std::vector<Step> out;
    char dx = 0, dy = 0;
    int function = 0;
    while (it.nextWithInfo(dx, dy, function))
    {
        out.push_back({static_cast<signed char>(dx), static_cast<signed char>(dy), function});
        if (out.size() > 100000)
            break;
    }
    return out;
}

// A block from positions (function 0 unless given).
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

// A design whose first stop layer runs over a test's array of nodes, followed by next when given.
// The array's nodes are not the pool's to free: they leave the layer before the design goes.
struct SArrayDesign
{
    explicit SArrayDesign(std::vector<CStitchCoord>& nodes, CStopLayer* next = nullptr)
    {
        layer->setFirstNode(nodes.data());
        if (next != nullptr)
            layer->setNext(next);
        design.setFirstLayer(layer);
    }
    ~SArrayDesign() { layer->setFirstNode(nullptr); }
    SArrayDesign(const SArrayDesign&) = delete;
    SArrayDesign& operator=(const SArrayDesign&) = delete;

    CStopLayer* layer = new CStopLayer;
    CDesign design;
};

// ---------------------------------------------------------------------------------------------
// Geometry values

TEST(UEPGeometry, RectangleEdgesAreInclusiveAndEmptyMeansAllZero)
{
    CRect empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.width(), 1);
    EXPECT_EQ(empty.height(), 1);
    CRect r(-3, 10, 0, 4); // left, top, right, bottom
    EXPECT_EQ(r.left, -3);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_EQ(r.width(), 4);
    EXPECT_EQ(r.height(), 7);
    EXPECT_EQ(r.centerX(), -1) << "truncation toward zero";
    EXPECT_EQ(r.centerY(), 7);
    EXPECT_FALSE(r.isEmpty());

    CRect far(5, 8, 9, 6);
    CRect copy = far.unite(CRect());
    EXPECT_EQ(far, CRect(0, 8, 9, 0)) << "uniting with the empty rectangle pulls the origin in";
    EXPECT_EQ(copy, far);
    far.offset(2, -1);
    EXPECT_EQ(far, CRect(2, 7, 11, -1));
}

TEST(UEPGeometry, RectanglesSharingOnlyAnEdgeIntersect)
{
    const CRect a(0, 10, 10, 0);
    struct Case
    {
        CRect other;
        bool hit;
    } cases[] = {
        {CRect(10, 20, 20, 10), true}, // corner
        {CRect(10, 5, 30, 3), true},   // right edge
        {CRect(11, 5, 30, 3), false},  {CRect(-5, -1, -1, -9), false},
        {CRect(2, 8, 3, 7), true}, // inside
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(a.intersects(c.other), c.hit) << c.other.left << "," << c.other.top;
        EXPECT_EQ(c.other.intersects(a), c.hit);
    }
}

void expectMaps(const CTransformation& t, double x, double y, double ex, double ey)
{
    EXPECT_NEAR(t.a * x + t.b * y + t.tx, ex, 1e-9);
    EXPECT_NEAR(t.c * x + t.d * y + t.ty, ey, 1e-9);
}

TEST(UEPGeometry, TransformationOperations)
{
    CTransformation r;
    r.rotate(10, 0, 90);
    expectMaps(r, 20, 0, 10, 10);
    EXPECT_EQ(r.scaleX, 1.0);

    CTransformation m;
    m.scale(-1, 1);
    EXPECT_EQ(m.scaleX, 1.0) << "a mirroring factor is not stored";
    expectMaps(m, 3, 4, -3, 4);
    m.scale(2.5, 0.5);
    EXPECT_EQ(m.scaleX, 2.5) << "stored factors are replaced";
    EXPECT_EQ(m.scaleY, 0.5);

    CTransformation singular;
    singular.scale(0, 1);
    singular.translate(4, 5);
    const CTransformation before = singular;
    const CTransformation copy = singular.invert();
    EXPECT_EQ(copy.a, before.a);
    EXPECT_EQ(singular.tx, 4.0);
    EXPECT_EQ(singular.scaleX, 1.0);

    // compose applies the argument first: move then scale by 2 maps (1, 1) to ((1+3)*2, (1+4)*2).
    CTransformation s;
    s.scale(2, 2);
    CTransformation move;
    move.translate(3, 4);
    s.compose(move);
    expectMaps(s, 1, 1, 8, 10);
    EXPECT_EQ(s.scaleX, 2.0);
    CTransformation inverse = s;
    inverse.invert();
    expectMaps(inverse, 8, 10, 1, 1);
    EXPECT_EQ(inverse.scaleX, 1.0);

    // Mirroring reflects first, then applies the existing move.
    CTransformation mirror;
    mirror.translate(100, 0);
    mirror.scale(3, 3);
    mirror.mirror(5, 7, true, false);
    expectMaps(mirror, 2, 1, (8 + 100) * 3.0, 3);
    EXPECT_EQ(mirror.scaleX, 3.0);
    CTransformation untouched;
    untouched.mirror(5, 7, false, false);
    EXPECT_EQ(untouched.tx, 0.0);
    EXPECT_NEAR(CTransformation().determinant(), 1.0, 0);
}

TEST(UEPGeometry, RecalculationParameters)
{
    UEPI::CRecalculationParameters p;
    EXPECT_FALSE(p.needsRecalculation());
    p.factor = 1.5f;
    EXPECT_TRUE(p.needsRecalculation());
    p.factor = 1.0f;
    p.valueEnabled = true;
    EXPECT_TRUE(p.needsRecalculation());
    p.settled = true;
    EXPECT_FALSE(p.needsRecalculation());
}

// ---------------------------------------------------------------------------------------------
// The counted handle

class CountedIterator : public UEPI::IDesignIterator
{
public:
    explicit CountedIterator(int& destroyed) : m_destroyed(destroyed) {}
    void destroy() override
    {
        ++m_destroyed;
        delete this;
    }
    int getCount() override { return 0; }
    UEPI::IDesign* current() override { return nullptr; }
    UEPI::IDesign* next() override { return nullptr; }

private:
    int& m_destroyed;
};

TEST(UEPIteratorAccess, CopiesShareOneIteratorThatIsDeletedOnce)
{
    int destroyed = 0;
    auto* it = new CountedIterator(destroyed);
    {
        UEPI::CIteratorAccess<UEPI::IDesignIterator> a(it);
        EXPECT_EQ(it->getRefCount(), 1);
        {
            UEPI::CIteratorAccess<UEPI::IDesignIterator> b(a);
            EXPECT_EQ(it->getRefCount(), 2);
            b = it; // its own pointer: no change
            EXPECT_EQ(it->getRefCount(), 2);
            b = b;
            EXPECT_EQ(it->getRefCount(), 2);
        }
        EXPECT_EQ(it->getRefCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);

    auto* first = new CountedIterator(destroyed);
    auto* second = new CountedIterator(destroyed);
    UEPI::CIteratorAccess<UEPI::IDesignIterator> h(first);
    h = second;
    EXPECT_EQ(destroyed, 2) << "reassigning releases the old iterator";
    EXPECT_EQ(h.get(), second);
}

TEST(UEPIteratorAccessDeathTest, ReleaseAtZeroIsABrokenInvariant)
{
    int destroyed = 0;
    EXPECT_DEATH(
        {
            CountedIterator it(destroyed);
            it.release();
        },
        "IRCIterator\\.cpp:[0-9]+\\) iterator released more often than held");
}

TEST(UEPIteratorAccess, DesignMadeHandleHoldsTheOnlyReference)
{
    CDesign design;
    DesignChain chain;
    readInto(chain, bytesOf({1, 1, 2, 2}));
    auto it = chain.first->createStitchIterator();
    ASSERT_NE(it.get(), nullptr);
    EXPECT_EQ(it->getRefCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// The EXP reader

TEST(UEPExpReader, EmptyStreamGivesOneDefaultBlockWithTheStartNode)
{
    DesignChain chain;
    readInto(chain, "");
    CStopLayer* layer = chain.first->getFirstLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getNext(), nullptr);
    const auto nodes = nodesOf(layer);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].x, 0.0f);
    EXPECT_EQ(nodes[0].function, 0);
    EXPECT_EQ(layer->getColor3(), 255);
    EXPECT_EQ(layer->getColor2(), 30);
    EXPECT_EQ(layer->getColor1(), 150);
    EXPECT_STREQ(layer->getName(), "Default");
    EXPECT_TRUE(chain.first->getReadError().empty());
}

TEST(UEPExpReader, ByteCases)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<std::vector<Node>> blocks; // of the first design
    } cases[] = {
        {"jump escape first", bytesOf({0x80, 0x04, 0x05, 0x06}), {{{0, 0, 1}, {5, 6, 1}}}},
        {"stitches", bytesOf({0x0A, 0xF6, 0x01, 0x02}), {{{0, 0, 0}, {10, -10, 0}, {11, -8, 0}}}},
        {"colour change", bytesOf({0x80, 0x01, 0x00, 0x00}), {{{0, 0, 0}}, {{0, 0, 1}}}},
        {"long move, low bytes signed",
         bytesOf({0x80, 0x82, 0x01, 0x80, 0xFF, 0x00}),
         {{{0, 0, 0}, {128, -256, 1}}}},
        {"unknown escapes ignored",
         bytesOf({0x80, 0x00, 0x80, 0x10, 0x80, 0xFF, 0x02, 0x03}),
         {{{0, 0, 0}, {2, 3, 0}}}},
        {"separator without colour change ignored",
         bytesOf({0x01, 0x01, 0x80, 0x80, 0x07, 0x00, 0x01, 0x01}),
         {{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}}},
        {"end mark, the pair after it ignored",
         bytesOf({0x01, 0x00, 0x80, 0x81, 0x05, 0x05, 0x06, 0x06}),
         {{{0, 0, 0}, {1, 0, 0}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DesignChain chain;
        readInto(chain, c.bytes);
        EXPECT_EQ(chain.count(), 1);
        std::vector<std::vector<Node>> got;
        for (CStopLayer* l = chain.first->getFirstLayer(); l != nullptr; l = l->getNext())
            got.push_back(nodesOf(l));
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
        EXPECT_TRUE(chain.first->getReadError().empty());
    }
}

TEST(UEPExpReader, ColourChangesDeriveColoursModulo255)
{
    DesignChain chain;
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += bytesOf({0x80, 0x01, 0x00, 0x00});
    readInto(chain, bytes);
    std::vector<int> reds, greens, blues;
    for (CStopLayer* l = chain.first->getFirstLayer(); l != nullptr; l = l->getNext())
    {
        reds.push_back(l->getColor3());
        greens.push_back(l->getColor2());
        blues.push_back(l->getColor1());
    }
    EXPECT_EQ(reds, (std::vector<int>{255, 60, 120, 180, 240}));
    EXPECT_EQ(greens, (std::vector<int>{30, 120, 210, 45, 135}));
    EXPECT_EQ(blues, (std::vector<int>{150, 230, 55, 135, 215}));
}

TEST(UEPExpReader, SeparatorAfterColourChangeSplitsTheStream)
{
    DesignChain chain;
    readInto(chain,
             bytesOf({0x0A, 0x05, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x02, 0x03}));
    ASSERT_EQ(chain.count(), 2);
    CDesign* second = chain.first->getNext();
    EXPECT_NE(second->getId(), chain.first->getId());
    EXPECT_EQ(chain.first->getFirstLayer()->getNext(), nullptr)
        << "the block begun by the colour change is dropped";
    const auto nodes = nodesOf(second->getFirstLayer());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].x, 10.0f) << "the second design starts at the running position";
    EXPECT_EQ(nodes[0].y, 5.0f);
    EXPECT_EQ(nodes[1].x, 12.0f);
    EXPECT_EQ(chain.first->getStopLayerAt(1), second->getFirstLayer());
    EXPECT_EQ(chain.first->getStopLayerAt(2), nullptr);
}

TEST(UEPExpReader, BadStreamsKeepWhatWasReadAndSaySo)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::size_t nodes;
        const char* error;
    } cases[] = {
        {"odd byte at the end", bytesOf({0x01, 0x01, 0x02}), 2, "inside a byte pair"},
        {"long move cut short", bytesOf({0x01, 0x01, 0x80, 0x82, 0x01, 0x00, 0x02}), 2,
         "inside a long move"},
        {"long move without its second pair", bytesOf({0x80, 0x82, 0x01, 0x00}), 1,
         "inside a long move"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMDITest::CZoneTraces traces({"UEP"});
        DesignChain chain;
        readInto(chain, c.bytes);
        EXPECT_EQ(nodesOf(chain.first->getFirstLayer()).size(), c.nodes);
        EXPECT_NE(chain.first->getReadError().find(c.error), std::string::npos)
            << chain.first->getReadError();
        const std::vector<std::string> lines = traces.take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("UEP 2 EXP stream at byte ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    }
}

TEST(UEPExpReader, PositionsBeyondWhatAFloatHoldsEndTheRead)
{
    // 0x7F 0xFF is 127 * 256 - 1 = 32511 (the low byte is signed); 517 of them pass 2^24.
    std::string bytes;
    for (int i = 0; i < 520; ++i)
        bytes += bytesOf({0x80, 0x82, 0x7F, 0xFF, 0x00, 0x00});
    bytes += bytesOf({0x01, 0x01});
    DesignChain chain;
    readInto(chain, bytes);
    const auto nodes = nodesOf(chain.first->getFirstLayer());
    EXPECT_EQ(nodes.size(), 1u + 516u) << "516 moves fit: 516 * 32511 <= 2^24";
    EXPECT_EQ(nodes.back().x, 516.0f * 32511.0f);
    EXPECT_NE(chain.first->getReadError().find("beyond the limit"), std::string::npos);
    // Every node still matches the position the stream reached before the fault.
    UEPI::CRect r;
    EXPECT_EQ(chain.first->getBoundingRect(r, false).right, 516 * 32511);
}

// ---------------------------------------------------------------------------------------------
// Design operations

TEST(UEPDesign, StitchCountRectanglesCloneAndClear)
{
    DesignChain chain;
    // start, 2 stitches, jump, colour change, 1 stitch
    readInto(chain, bytesOf({0x05, 0x00, 0x05, 0x0A, 0x80, 0x02, 0x32, 0x00, 0x80, 0x01, 0x00, 0x00,
                             0x01, 0xFF}));
    CDesign& d = *chain.first;
    EXPECT_EQ(d.getStitchCount(), 4) << "the start node, two stitches and the last stitch";
    UEPI::CRect stitches, all;
    d.getBoundingRect(stitches, true);
    d.getBoundingRect(all, false);
    EXPECT_EQ(stitches, CRect(0, 10, 61, 0));
    EXPECT_EQ(all, CRect(0, 10, 61, 0));

    d.setName("rose");
    std::unique_ptr<CDesign> copy(d.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getId(), d.getId());
    EXPECT_STREQ(copy->getName(), "rose");
    EXPECT_EQ(copy->getStitchCount(), 4);
    CStopLayer* copied = copy->getStopLayerAt(1);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getColor3(), 60);
    EXPECT_NE(copied, d.getStopLayerAt(1));
    d.setName(nullptr);
    EXPECT_STREQ(d.getName(), "rose");

    d.clear();
    EXPECT_EQ(d.getFirstLayer(), nullptr);
    EXPECT_EQ(d.getStitchCount(), 0);
    EXPECT_TRUE(d.getBoundingRect(all, false).isEmpty());
    EXPECT_STREQ(d.getName(), "rose");
    EXPECT_EQ(copy->getStitchCount(), 4) << "the clone is independent";
}

TEST(UEPDesign, OnlyItsStitchFilesAreADesignsOwnDataFiles)
{
    // What an import of a design may keep a local copy of.
    const CDesign design;
    for (const char* own : {"Star.exp", "x.EXP", "MyDesign12.Exp"})
        EXPECT_TRUE(design.isDataFile(own)) << own;
    for (const char* other : {"trusted-imports.txt", "startupscripts.zip", "Params.oba", "MAC1.xml",
                              ".exp", "x.exp.bak", "x.dst"})
        EXPECT_FALSE(design.isDataFile(other)) << other;
}

TEST(UEPDesign, PureMoveShiftsNodesAndCachedRectangles)
{
    DesignChain chain;
    readInto(chain, bytesOf({0x0A, 0x0A}));
    UEPI::CRect r;
    chain.first->getBoundingRect(r, true);
    CTransformation move;
    move.translate(100, -5);
    chain.first->applyTransformation(move);
    EXPECT_EQ(chain.first->getBoundingRect(r, true), CRect(100, 5, 110, -5));
    EXPECT_FALSE(chain.first->needsRecalculation());
    CTransformation grow;
    grow.scale(1.5, 1.5);
    chain.first->applyTransformation(grow);
    EXPECT_TRUE(chain.first->needsRecalculation());
    EXPECT_EQ(chain.first->getBoundingRect(r, true), CRect(150, 7, 165, -7));
}

// ---------------------------------------------------------------------------------------------
// Iterators

TEST(UEPIterators, BlocksOfThreeAndTwoNodes)
{
    CDesign design;
    CStopLayer* a = makeLayer({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}});
    CStopLayer* b = makeLayer({{15, 20, 1}, {15, 25, 0}});
    a->setNext(b);
    design.setFirstLayer(a);
    auto it = design.createStitchIterator();
    EXPECT_EQ(it->getCount(), 5);
    const std::vector<Step> expected = {{10, 0, 0}, {0, 20, 0}, {5, 0, 2}, {0, 5, 0}, {0, 0, 3}};
    EXPECT_EQ(stepsOf(*it.get()), expected);
    char dx = 9, dy = 9;
    int fn = 9;
    EXPECT_FALSE(it->nextWithInfo(dx, dy, fn));
    EXPECT_EQ(fn, 9) << "outputs unchanged after the end";

    auto fresh = design.createStitchIterator();
    UEPI::IStitchCoord* first = fresh->current();
    ASSERT_NE(first, nullptr);
    float x = -1, y = -1;
    first->getPosition(x, y);
    EXPECT_EQ(x, 0.0f);
    UEPI::IStitchCoord* viaNext = fresh->next();
    viaNext->getPosition(x, y);
    EXPECT_EQ(x, 0.0f) << "current then next show the same first node";
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(fresh->next(), nullptr);
    EXPECT_EQ(fresh->next(), nullptr);
    EXPECT_EQ(fresh->current(), nullptr);
    EXPECT_EQ(fresh->getCount(), 5) << "getCount does not depend on the position";

    auto layers = design.createStopLayerIterator();
    EXPECT_EQ(layers->getCount(), 2);
    EXPECT_EQ(layers->next(), a);
    EXPECT_EQ(layers->current(), b);
}

TEST(UEPIterators, FlagsDecideTheReportedFunction)
{
    CStopLayer* layer = makeLayer({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 1}});
    CStitchCoord* second = layer->getFirstNode()->next;
    second->flags = 0; // no stitch flag: a jump whatever its function
    second->next->setThreadCut(true);
    CDesign design;
    design.setFirstLayer(layer);
    auto it = design.createStitchIterator();
    const std::vector<Step> expected = {{1, 0, 1}, {1, 0, 4}, {1, 0, 1}, {0, 0, 3}};
    EXPECT_EQ(stepsOf(*it.get()), expected);
    auto views = design.createStitchIterator();
    EXPECT_TRUE(views->next()->isStitch());
    UEPI::IStitchCoord* unflagged = views->next();
    EXPECT_FALSE(unflagged->isStitch());
    EXPECT_EQ(unflagged->getFunction(), 0);
    EXPECT_TRUE(views->next()->isThreadCut());
}

// The walk stands on the first node; next() hands out the node it stands on and steps on, so a
// byte step after it starts from the node next() stepped to, and reset() starts over.
TEST(UEPIterators, ByteStepsGoOnFromWhereNextAndResetLeaveTheWalk)
{
    CDesign design;
    design.setFirstLayer(makeLayer({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {3, 5, 0}}));
    CStitchIterator walk(&design);
    const std::vector<Step> whole = {{1, 0, 0}, {2, 0, 0}, {0, 5, 0}, {0, 0, 3}};
    char dx = 0, dy = 0;
    int fn = 0;
    ASSERT_TRUE(walk.nextWithInfo(dx, dy, fn));
    EXPECT_EQ((Step{dx, dy, fn}), whole[0]);
    UEPI::IStitchCoord* passed = walk.next();
    ASSERT_NE(passed, nullptr);
    float x = -1, y = -1;
    passed->getPosition(x, y);
    EXPECT_EQ(x, 1.0f);
    ASSERT_TRUE(walk.nextWithInfo(dx, dy, fn));
    EXPECT_EQ((Step{dx, dy, fn}), whole[2]) << "from the third node to the fourth";
    walk.reset();
    EXPECT_EQ(stepsOf(walk), whole);
    walk.reset();
    EXPECT_EQ(stepsOf(walk), whole) << "a second walk after a whole one";
}

// The byte steps of a design worked node by node: the move between truncated positions (a long
// one in parts ending at i/n of the way), the function by the flags, a stop into the next block,
// then the end; with the node each step reaches, its place in the walk and whether the step
// ends the move to it.
struct SStepsByRule
{
    explicit SStepsByRule(CDesign& design)
    {
        std::vector<const CStitchCoord*> order;
        std::vector<bool> startsBlock;
        for (CStopLayer* block = design.getFirstLayer(); block != nullptr; block = block->getNext())
            for (CStitchCoord* n = block->getFirstNode(); n != nullptr; n = n->next)
            {
                startsBlock.push_back(n == block->getFirstNode());
                order.push_back(n);
            }
        first = order.front();
        for (size_t i = 1; i < order.size(); ++i)
        {
            const CStitchCoord& n = *order[i];
            const int function = startsBlock[i]       ? 2
                                 : !n.hasStitchFlag() ? 1
                                 : n.isThreadCut()    ? 4
                                                      : n.function;
            const int64_t moveX =
                int64_t{UEPExp::truncatePosition(n.x)} - UEPExp::truncatePosition(order[i - 1]->x);
            const int64_t moveY =
                int64_t{UEPExp::truncatePosition(n.y)} - UEPExp::truncatePosition(order[i - 1]->y);
            const int64_t parts =
                std::max<int64_t>((std::max(std::llabs(moveX), std::llabs(moveY)) + 126) / 127, 1);
            for (int64_t part = 1; part <= parts; ++part)
            {
                steps.push_back(
                    {static_cast<int>(moveX * part / parts - moveX * (part - 1) / parts),
                     static_cast<int>(moveY * part / parts - moveY * (part - 1) / parts),
                     part == parts ? function : 1});
                reached.push_back(&n);
                into.push_back(i);
                whole.push_back(part == parts);
            }
        }
        steps.push_back({0, 0, 3});
        reached.push_back(nullptr);
        into.push_back(order.size());
        whole.push_back(true);
    }

    const CStitchCoord* first = nullptr;
    std::vector<Step> steps;
    std::vector<const CStitchCoord*> reached;
    std::vector<size_t> into;
    std::vector<bool> whole;
};

// Nodes side by side (read ahead several at a time) with every kind of node a block holds, a
// NaN, links that leave the array's order, and positions around 1e9 (moves of 64 units): the
// steps follow the rule, and a walk that stops after any step and asks for the node it stands on
// gets the node that step reached and goes on with the same steps; one that takes that node and
// steps on goes on with the steps from the node after it.
TEST(UEPIterators, ByteStepsOfNodesSideBySideFollowTheRuleNodeByNode)
{
    std::vector<CStitchCoord> mixed;
    mixed.reserve(300);
    for (int i = 0; i < 300; ++i)
        mixed.emplace_back(static_cast<float>((i % 7) * 3 - 9) + 0.5f,
                           i % 2 == 0 ? 20.25f : -20.75f);
    for (size_t i = 0; i + 1 < mixed.size(); ++i)
        mixed[i].next = &mixed[i + 1];
    mixed[9].flags = 0;
    mixed[10].setThreadCut(true);
    mixed[11].function = 2;
    mixed[12].function = 255;
    mixed[13].function = 1;
    mixed[14].flags = 0;
    mixed[14].function = 4;
    mixed[20].x = std::nanf("");
    mixed[33].y = 200.0f;
    mixed[70].next = &mixed[72];
    mixed[72].next = &mixed[71];
    mixed[71].next = &mixed[73];
    std::vector<CStitchCoord> far;
    far.reserve(300);
    for (int i = 0; i < 300; ++i)
        far.emplace_back(999999936.0f + static_cast<float>(64 * (i % 3)),
                         i % 2 == 0 ? 3.0f : -4.0f);
    for (size_t i = 0; i + 1 < far.size(); ++i)
        far[i].next = &far[i + 1];

    // Each followed by a block near its last node, whose second node ends the data.
    const std::pair<std::vector<CStitchCoord>*, float> cases[] = {{&mixed, -30.5f}, {&far, 1e9f}};
    for (const auto& [nodes, nextX] : cases)
    {
        SArrayDesign array(*nodes, makeLayer({{nextX, 30.5f, 0}, {nextX + 1.0f, 32.0f, 3}}));
        const SStepsByRule rule(array.design);
        ASSERT_GT(rule.steps.size(), 300u) << "more steps than two reads ahead hold";
        CStitchIterator whole(&array.design);
        EXPECT_EQ(stepsOf(whole), rule.steps);
        for (size_t taken = 0; taken <= rule.steps.size(); ++taken)
        {
            CStitchIterator walk(&array.design);
            char dx = 0, dy = 0;
            int function = 0;
            for (size_t i = 0; i < taken; ++i)
                ASSERT_TRUE(walk.nextWithInfo(dx, dy, function));
            EXPECT_EQ(walk.currentNode(), taken == 0 ? rule.first : rule.reached[taken - 1])
                << taken;
            EXPECT_EQ(stepsOf(walk),
                      std::vector<Step>(rule.steps.begin() + static_cast<std::ptrdiff_t>(taken),
                                        rule.steps.end()))
                << taken;
            if (taken > 0 && !rule.whole[taken - 1])
                continue;
            CStitchIterator stepping(&array.design);
            for (size_t i = 0; i < taken; ++i)
                ASSERT_TRUE(stepping.nextWithInfo(dx, dy, function));
            EXPECT_EQ(stepping.nextNode(), taken == 0 ? rule.first : rule.reached[taken - 1])
                << taken;
            const size_t after = taken == 0 ? 1 : rule.into[taken - 1] + 1;
            size_t from = taken;
            while (from < rule.steps.size() && rule.into[from] <= after)
                ++from;
            EXPECT_EQ(stepsOf(stepping),
                      std::vector<Step>(rule.steps.begin() + static_cast<std::ptrdiff_t>(from),
                                        rule.steps.end()))
                << taken;
        }
    }
}

TEST(UEPIterators, LongMovesAreHandedOutInStepsThatFitAByte)
{
    CDesign design;
    design.setFirstLayer(makeLayer({{0, 0, 0}, {300, -128, 0}, {300, 1000, 0}}));
    design.getFirstLayer()->setNext(makeLayer({{-1000, 1000, 1}}));
    auto it = design.createStitchIterator();
    const auto steps = stepsOf(*it.get());
    long x = 0, y = 0;
    std::vector<int> functions;
    for (const Step& s : steps)
    {
        EXPECT_LE(std::abs(s.dx), 127);
        EXPECT_LE(std::abs(s.dy), 127);
        x += s.dx;
        y += s.dy;
        functions.push_back(s.function);
    }
    EXPECT_EQ(x, -1000);
    EXPECT_EQ(y, 1000);
    // 300 in 3 parts (last a stitch), 1128 in 9 parts (last a stitch), 1300 in 11 (last a stop).
    ASSERT_EQ(steps.size(), 3u + 9u + 11u + 1u);
    EXPECT_EQ(functions[0], 1);
    EXPECT_EQ(functions[2], 0);
    EXPECT_EQ(functions[3 + 8], 0);
    EXPECT_EQ(functions[12 + 9], 1);
    EXPECT_EQ(functions[12 + 10], 2);
    EXPECT_EQ(functions.back(), 3);
}

TEST(UEPIterators, DesignChainsAndTheirIterators)
{
    DesignChain chain;
    readInto(chain,
             bytesOf({0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x03, 0x00}));
    ASSERT_EQ(chain.count(), 2);
    // From the design, the walk goes on into the next design; the design's own iterator stops.
    CStitchIterator across(chain.first.get());
    EXPECT_EQ(across.getCount(), 4);
    const std::vector<Step> expected = {{1, 0, 0}, {0, 0, 2}, {3, 0, 0}, {0, 0, 3}};
    EXPECT_EQ(stepsOf(across), expected);
    EXPECT_EQ(chain.first->createStitchIterator()->getCount(), 2);

    UEPExp::CDesignIterator designs(chain.first.get());
    EXPECT_EQ(designs.getCount(), 2);
    EXPECT_EQ(designs.next(), chain.first.get());
    EXPECT_EQ(designs.current(), chain.first->getNext());
    designs.next();
    EXPECT_EQ(designs.next(), nullptr);

    UEPExp::CStopLayerIterator layers(chain.first.get());
    EXPECT_EQ(layers.getCount(), 2);
    EXPECT_EQ(chain.first->createStopLayerIterator()->getCount(), 1);
}

// The nodes of a walk as the views show them, one next at a time.
std::vector<std::string> viewsOf(UEPI::IStitchIterator& it)
{
    std::vector<std::string> nodes;
    while (UEPI::IStitchCoord* node = it.next())
    {
        float x = 0, y = 0;
        node->getPosition(x, y);
        std::ostringstream text;
        text << x << ',' << y << (node->isStitch() ? " s" : "")
             << (node->isThreadCut() ? " c" : "");
        nodes.push_back(text.str());
    }
    return nodes;
}

// The same walk read in batches of the capacity.
std::vector<std::string> batchesOf(UEPI::IStitchIterator& it, int capacity)
{
    std::vector<std::string> nodes;
    std::vector<UEPI::SStitchNode> batch(static_cast<size_t>(capacity));
    for (;;)
    {
        const int count = it.nextNodes(batch.data(), capacity);
        EXPECT_GE(count, 0);
        for (int i = 0; i < count; ++i)
        {
            std::ostringstream text;
            text << batch[i].x << ',' << batch[i].y << (batch[i].stitch ? " s" : "")
                 << (batch[i].threadCut ? " c" : "");
            nodes.push_back(text.str());
        }
        if (count < capacity)
            return nodes;
    }
}

TEST(UEPIterators, BatchReadsShowWhatTheViewsShowAcrossBlocksAndDesigns)
{
    DesignChain chain;
    readInto(chain,
             bytesOf({0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x03, 0x00}));
    ASSERT_EQ(chain.count(), 2);
    CStopLayer* layer = makeLayer({{0, 0, 0}, {1, 0, 1}, {2, 5, 0}, {3, 0, 0}, {4, 4, 2}});
    CStitchCoord* second = layer->getFirstNode()->next;
    second->flags = 0;
    second->next->next->setThreadCut(true);
    layer->setNext(makeLayer({{7, 7, 0}}));
    chain.first->getFirstLayer()->setNext(layer);

    CStitchIterator views(chain.first.get());
    const std::vector<std::string> expected = viewsOf(views);
    ASSERT_EQ(expected.size(), 10u);
    for (int capacity : {1, 2, 3, 4, 9, 10, 11, 256})
    {
        CStitchIterator walk(chain.first.get());
        EXPECT_EQ(batchesOf(walk, capacity), expected) << capacity;
        UEPI::SStitchNode none{};
        EXPECT_EQ(walk.nextNodes(&none, 1), 0) << "nothing after the end";
    }
    // After one node seen through next, a batch goes on from the second.
    CStitchIterator partly(chain.first.get());
    partly.next();
    EXPECT_EQ(batchesOf(partly, 4), std::vector<std::string>(expected.begin() + 1, expected.end()));

    // An iterator that only has views hands out the same through the interface's batch read.
    auto* simple = new UEPI::CSimpleStitchIterator;
    UEPI::CIteratorAccess<UEPI::IStitchIterator> handle(simple);
    simple->add(1, 2, 0);
    simple->add(3, 4, 1);
    simple->add(5, 6, 4);
    EXPECT_EQ(batchesOf(*handle.get(), 2), (std::vector<std::string>{"1,2 s", "3,4", "5,6 s c"}));
}

// The same walk read as truncated points in batches of the capacity.
std::vector<std::string> pointsOf(UEPI::IStitchIterator& it, int capacity)
{
    std::vector<std::string> nodes;
    std::vector<int32_t> xs(static_cast<size_t>(capacity)), ys(xs.size());
    std::vector<uint8_t> kinds(xs.size());
    for (;;)
    {
        const int count = it.nextPoints(xs.data(), ys.data(), kinds.data(), capacity);
        EXPECT_GE(count, 0);
        for (size_t i = 0; i < static_cast<size_t>(std::max(count, 0)); ++i)
            nodes.push_back(std::to_string(xs[i]) + ',' + std::to_string(ys[i]) +
                            ((kinds[i] & UEPI::eStitchPoint_Stitch) ? " s" : "") +
                            ((kinds[i] & UEPI::eStitchPoint_ThreadCut) ? " c" : ""));
        if (count < capacity)
            return nodes;
    }
}

// Positions truncated toward zero on both sides of 0; beyond the int range clamped (the lowest
// int itself kept), a NaN read as 0; the kinds as the views tell them. Through the design's
// iterator, whose batches cross blocks, and through the interface's own read.
TEST(UEPIterators, PointReadsTruncatePositionsAsTheViewsShowThem)
{
    const float nan = std::nanf("");
    CStopLayer* layer = makeLayer({{2.9f, -2.9f, 0},
                                   {-0.5f, 0.5f, 1},
                                   {3e9f, -3e9f, 0},
                                   {-2147483648.0f, 2147483520.0f, 0},
                                   {nan, 7.0f, 0},
                                   {12.0f, nan, 2}});
    layer->getFirstNode()->next->next->setThreadCut(true);
    layer->setNext(makeLayer({{-100000.75f, 100000.75f, 0}}));
    const std::vector<std::string> expected{"2,-2 s",
                                            "0,0",
                                            "2147483647,-2147483648 s c",
                                            "-2147483648,2147483520 s",
                                            "0,7 s",
                                            "12,0",
                                            "-100000,100000 s"};
    CDesign design;
    design.setFirstLayer(layer);
    for (int capacity : {1, 2, 3, 6, 7, 8, 512})
    {
        CStitchIterator walk(&design);
        EXPECT_EQ(pointsOf(walk, capacity), expected) << capacity;
        int32_t x = 0, y = 0;
        uint8_t kind = 0;
        EXPECT_EQ(walk.nextPoints(&x, &y, &kind, 1), 0) << "nothing after the end";
    }

    for (int capacity : {1, 2, 3, 100})
    {
        auto* simple = new UEPI::CSimpleStitchIterator;
        UEPI::CIteratorAccess<UEPI::IStitchIterator> handle(simple);
        simple->add(1.5f, -1.5f, 0);
        simple->add(-3e9f, nan, 1);
        simple->add(5.99f, 6.01f, 4);
        EXPECT_EQ(pointsOf(*handle.get(), capacity),
                  (std::vector<std::string>{"1,-1 s", "-2147483648,0", "5,6 s c"}))
            << capacity;
    }
}

// Nodes side by side in their pool are read four at a time: the same points and kinds as read
// one by one (a capacity of 1), truncated toward zero on both sides, with thread cuts, other
// functions and nodes without the stitch flag among them, a group with a NaN or a value beyond
// the int range read one by one, and a chain that leaves the pool's order in the middle.
TEST(UEPIterators, PointReadsOfNodesSideBySideMatchOneByOne)
{
    const float nan = std::nanf("");
    struct SNode
    {
        float x;
        float y;
        int function;
    };
    const std::vector<SNode> made{{2.9f, -2.9f, 0},     {-0.5f, 0.5f, 1},    {-7.99f, 8.99f, 0},
                                  {100.5f, -100.5f, 2}, {3.0f, 4.0f, 0},     {5.5f, -6.5f, 0},
                                  {nan, 1.0f, 0},       {3e9f, 2.0f, 0},     {9.0f, 9.0f, 4},
                                  {-1e6f, 1e6f, 0},     {11.25f, -0.75f, 0}, {12.0f, 13.0f, 0},
                                  {-14.5f, 15.5f, 0},   {16.0f, -17.0f, 0},  {18.9f, 19.9f, 0},
                                  {20.0f, 21.0f, 0},    {22.0f, 23.0f, 0}};
    // Side by side in one array (the pool hands out nodes in no set order), linked in order.
    std::vector<CStitchCoord> nodes;
    nodes.reserve(made.size());
    for (const SNode& n : made)
        nodes.emplace_back(n.x, n.y, static_cast<uint8_t>(n.function));
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i].next = &nodes[i + 1];
    nodes[2].setThreadCut(true);
    nodes[4].flags = 0;
    nodes[11].setThreadCut(true);
    // Node 13 goes on with node 15 and node 15 with node 14, which ends the block.
    nodes[13].next = &nodes[15];
    nodes[15].next = &nodes[14];
    nodes[14].next = nullptr;
    SArrayDesign array(nodes, makeLayer({{-30.5f, 30.5f, 0}, {31.0f, 32.0f, 0}}));
    CDesign& design = array.design;

    CStitchIterator single(&design);
    const std::vector<std::string> expected = pointsOf(single, 1);
    ASSERT_EQ(expected.size(), 18u) << "node 16 is no longer in the chain";
    EXPECT_EQ(expected[0], "2,-2 s");
    EXPECT_EQ(expected[2], "-7,8 s c");
    EXPECT_EQ(expected[4], "3,4");
    EXPECT_EQ(expected[6], "0,1 s");
    EXPECT_EQ(expected[7], "2147483647,2 s");
    for (int capacity : {5, 6, 8, 9, 512})
    {
        CStitchIterator walk(&design);
        EXPECT_EQ(pointsOf(walk, capacity), expected) << capacity;
    }
}

// Every mix of the stitch flag, the thread-cut flag, another flag bit and functions 0, 1, 4 and
// 255, on nodes side by side (read four at a time): a node is a stitch only with the flag and
// function 0, a thread cut by its flag alone, as read one by one.
TEST(UEPIterators, PointKindsOfNodesSideBySideTellEveryFlagAndFunction)
{
    constexpr uint8_t kFunctions[] = {0, 1, 4, 255};
    std::vector<CStitchCoord> nodes;
    std::vector<std::string> expected;
    for (int i = 0; i < 64; ++i)
    {
        const uint8_t function = kFunctions[(i >> 3) & 3];
        const bool stitchFlag = (i & 1) != 0, cut = (i & 2) != 0;
        nodes.emplace_back(static_cast<float>(i), static_cast<float>(-i), function);
        nodes.back().flags = static_cast<uint8_t>((stitchFlag ? CStitchCoord::kStitchFlag : 0) |
                                                  (cut ? CStitchCoord::kThreadCutFlag : 0) |
                                                  ((i & 4) != 0 ? 0x21 : 0));
        expected.push_back(std::to_string(i) + ',' + std::to_string(-i) +
                           (stitchFlag && function == 0 ? " s" : "") + (cut ? " c" : ""));
    }
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i].next = &nodes[i + 1];
    SArrayDesign array(nodes);
    CDesign& design = array.design;
    for (int capacity : {1, 7, 512})
    {
        CStitchIterator walk(&design);
        EXPECT_EQ(pointsOf(walk, capacity), expected) << capacity;
    }
}

// A block's own iterator keeps what a whole read of its nodes gave, and reads that from then on.
// Each way to a node that may change it is taken after two reads: the next read shows what a
// walk of the changed nodes shows (an iterator that knows no block), in batches of three, as does
// a block with a position beyond 16 bits, which keeps none.
TEST(UEPIterators, ABlocksKeptPointsFollowEveryWayItsNodesChange)
{
    struct SCase
    {
        const char* way;
        std::function<void(CStopLayer&)> change;
    };
    const std::vector<SCase> cases = {
        {"first node", [](CStopLayer& b) { b.getFirstNode()->next->x = 40.5f; }},
        {"last node", [](CStopLayer& b) { b.getLastNode()->next = new CStitchCoord(50, 60, 0); }},
        {"new first node",
         [](CStopLayer& b) {
             auto* first = new CStitchCoord(-7, 8, 0);
             first->next = b.firstNodeKeepingPoints();
             b.setFirstNode(first);
         }},
        {"clear", [](CStopLayer& b) { b.clear(); }},
        {"walk's current node", [](CStopLayer& b) { CStitchIterator(&b).currentNode()->y = 3; }},
        {"walk's last node", [](CStopLayer& b) { CStitchIterator(&b).lastNode()->flags = 0; }},
        {"walk's thread cuts", [](CStopLayer& b) { CStitchIterator(&b).flagThreadCuts(false); }},
        {"walk's move",
         [](CStopLayer& b) {
             CTransformation move;
             move.translate(5, -5);
             CStitchIterator(&b).transform(move);
         }},
    };
    auto nodesRead = [](CStopLayer& b) {
        CStitchIterator plain(b.firstNodeKeepingPoints());
        return pointsOf(plain, 3);
    };
    for (float far : {20.0f, 40000.0f})
        for (const SCase& c : cases)
        {
            std::unique_ptr<CStopLayer> block(
                makeLayer({{0, 0, 0}, {10, 0, 0}, {10, 20, 1}, {far, -5, 0}, {-3.5f, 7.9f, 0}}));
            block->getFirstNode()->next->setThreadCut(true);
            const std::vector<std::string> before = nodesRead(*block);
            // Read from the nodes and kept, then from the kept points.
            for (int read = 0; read < 2; ++read)
                EXPECT_EQ(pointsOf(*block->createStitchIterator().get(), 3), before) << c.way;
            c.change(*block);
            const std::vector<std::string> after = nodesRead(*block);
            EXPECT_NE(after, before) << c.way;
            EXPECT_EQ(pointsOf(*block->createStitchIterator().get(), 3), after) << c.way << far;
        }

    // Views, byte steps and nodes after a batch from kept points go on from the node after it; a
    // walk left before its end keeps nothing.
    std::unique_ptr<CStopLayer> block(makeLayer({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {3, 5, 0}}));
    int32_t xs[2], ys[2];
    uint8_t kinds[2];
    ASSERT_EQ(block->createStitchIterator()->nextPoints(xs, ys, kinds, 2), 2);
    EXPECT_EQ(block->keptPoints(), nullptr);
    EXPECT_EQ(pointsOf(*block->createStitchIterator().get(), 4).size(), 4u);
    EXPECT_NE(block->keptPoints(), nullptr);
    auto it = block->createStitchIterator();
    ASSERT_EQ(it->nextPoints(xs, ys, kinds, 2), 2);
    float x = 0, y = 0;
    it->current()->getPosition(x, y);
    EXPECT_EQ(x, 3.0f);
    char dx = 0, dy = 0;
    int function = 0;
    ASSERT_TRUE(it->nextWithInfo(dx, dy, function));
    EXPECT_EQ(std::make_pair(int{dx}, int{dy}), std::make_pair(0, 5));
    auto last = block->createStitchIterator();
    ASSERT_EQ(last->nextPoints(xs, ys, kinds, 2), 2);
    UEPI::SStitchNode rest[4];
    ASSERT_EQ(last->nextNodes(rest, 4), 2);
    EXPECT_EQ(rest[1].y, 5.0f);
}

TEST(UEPIterators, SelectByThreadsGroupsEqualThreadsThatDoNotOverlap)
{
    CDesign design;
    CStopLayer* blocks[4] = {
        makeLayer({{0, 0, 0}, {10, 10, 0}}), makeLayer({{100, 0, 0}, {110, 10, 0}}),
        makeLayer({{200, 0, 0}, {210, 10, 0}}), makeLayer({{300, 0, 0}, {310, 10, 0}})};
    for (int i = 0; i < 4; ++i)
    {
        blocks[i]->setName(i % 2 == 0 ? "t1" : "t2");
        if (i > 0)
            blocks[i - 1]->setNext(blocks[i]);
    }
    design.setFirstLayer(blocks[0]);
    std::vector<int> order;
    auto it = design.createStopLayerIterator();
    EXPECT_TRUE(it->selectByThreads(order));
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(it->current(), blocks[0]) << "reset to its start";

    // Block 2 crossing block 1's path piece by piece blocks it.
    blocks[2]->getFirstNode()->x = 105;
    blocks[2]->getFirstNode()->y = 5;
    blocks[2]->getFirstNode()->next->x = 106;
    EXPECT_TRUE(it->selectByThreads(order)); // block 3 can still join block 1
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 2}));
}

// The rule of the order step by step as it reads, going over the blocks in between for every
// pair: each block not yet placed is followed by every later one of its threads that no block
// in between (still unplaced) touches, bounds first, then piece by piece. canMove: whether any
// block joined another.
std::vector<int> referenceThreadOrder(const std::vector<CStopLayer*>& blocks,
                                      bool* canMove = nullptr)
{
    const int n = static_cast<int>(blocks.size());
    std::vector<bool> present(blocks.size(), true);
    std::vector<std::vector<UEPI::CRect>> pieces(blocks.size());
    std::vector<int> order;
    bool moved = false;
    for (int i = 0; i < n; ++i)
    {
        if (!present[i])
            continue;
        order.push_back(i);
        for (int j = i + 1; j < n; ++j)
        {
            if (!present[j] || !UEPExp::CStopLayerIterator::equalThreads(blocks[j], blocks[i]))
                continue;
            bool blocked = false;
            UEPI::CRect rj;
            blocks[j]->getBoundingRect(rj, true);
            for (int k = i + 1; k < j && !blocked; ++k)
            {
                if (!present[k])
                    continue;
                UEPI::CRect rk;
                if (!rj.intersects(blocks[k]->getBoundingRect(rk, true)))
                    continue;
                if (pieces[j].empty())
                    UEPExp::CStopLayerIterator::computeSubRects(blocks[j], pieces[j]);
                if (pieces[k].empty())
                    UEPExp::CStopLayerIterator::computeSubRects(blocks[k], pieces[k]);
                for (const UEPI::CRect& pj : pieces[j])
                    for (const UEPI::CRect& pk : pieces[k])
                        blocked = blocked || pj.intersects(pk);
            }
            if (!blocked)
            {
                order.push_back(j);
                present[j] = false;
                moved = true;
            }
        }
    }
    if (canMove != nullptr)
        *canMove = moved;
    return order;
}

// Many blocks of few threads, scattered so that some touch, a few of them wide: the order found by
// sorting the threads and looking only near each block is the one the rule gives.
TEST(UEPIterators, SelectByThreadsKeepsTheRuleOverManyBlocks)
{
    CDesign design;
    std::vector<CStopLayer*> blocks;
    uint32_t seed = 12345;
    auto random = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < 600; ++i)
    {
        const float x = static_cast<float>(random(40) * 30);
        const float y = static_cast<float>(random(10) * 30);
        // Every 50th block runs far across the others.
        const float reach = i % 50 == 0 ? 3000.0f : 40.0f;
        blocks.push_back(makeLayer({{x, y, 0}, {x + 20, y + 20, 0}, {x + reach, y, 0}}));
        const char* names[] = {"t1", "t2", "t3"};
        blocks.back()->setName(names[random(3)]);
        blocks.back()->setNumber(random(4) == 0 ? "7" : "");
        if (i > 0)
            blocks[i - 1]->setNext(blocks.back());
    }
    design.setFirstLayer(blocks[0]);
    const std::vector<int> expected = referenceThreadOrder(blocks);
    std::vector<int> order;
    auto it = design.createStopLayerIterator();
    EXPECT_TRUE(it->selectByThreads(order));
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(std::is_sorted(expected.begin(), expected.end())) << "the case moves blocks";
}

// The order over a table of designs, each against the rule step by step: blocks at random
// places, all near one another (touching, or their bounds meeting while no pieces touch), equal
// threads far apart with others between, long lines crossing, ties (blocks on top of each other,
// threads equal but for one colour or the number, blocks without stitches), and blocks spread
// over chained designs. Each design in three draws of its random places.
TEST(UEPIterators, SelectByThreadsGivesTheRuleOrderWhereverTheBlocksLie)
{
    struct SBlock
    {
        std::vector<Node> nodes;
        int threadCutAt = -1; // the node that ends a piece with a thread cut
        int thread = 0;
        int number = 0;
        int red = 0;
    };
    using Random = std::function<int(int)>;
    const struct
    {
        const char* what;
        int count;
        std::function<SBlock(int, Random&)> make;
    } designs[] = {
        {"random places", 300,
         [](int, Random& r) {
             const float x = static_cast<float>(r(600)), y = static_cast<float>(r(300));
             return SBlock{{{x, y, 0}, {x + r(30), y + r(30), 0}, {x + r(60), y - r(20), 0}},
                           -1,
                           r(4),
                           r(2),
                           0};
         }},
        {"all near one another, touching", 300,
         [](int, Random& r) {
             const float x = static_cast<float>(r(40)), y = static_cast<float>(r(40));
             return SBlock{{{x, y, 0}, {x + 3, y + 3, 0}}, -1, r(3), 0, 0};
         }},
        {"all near one another, bounds meeting, pieces apart", 300,
         [](int i, Random& r) {
             // Two pieces each: one in a row from the left, one in a row from the right, so
             // that every block's bounds meet every other's while no two pieces touch.
             const float x = static_cast<float>(3 * i), far = static_cast<float>(2000 - 3 * i);
             return SBlock{
                 {{x, 0, 0}, {x + 1, 1, 0}, {far, 500, 0}, {far + 1, 501, 0}}, 1, r(3), 0, 0};
         }},
        {"some pieces apart, some touching, bounds all meeting", 300,
         [](int i, Random& r) {
             const float x = static_cast<float>(3 * (i % 100)), y = static_cast<float>(r(3) * 2);
             const float far = static_cast<float>(900 - 3 * (i % 100));
             return SBlock{
                 {{x, y, 0}, {x + 1, y + 1, 0}, {far, 300, 0}, {far + 1, 301, 0}}, 1, r(4), 0, 0};
         }},
        {"equal threads far apart, others between", 300,
         [](int, Random& r) {
             const int thread = r(5);
             // Threads 0 and 1 far to the left and right; the others anywhere between, some
             // across both.
             float x = thread == 0   ? static_cast<float>(r(50))
                       : thread == 1 ? static_cast<float>(100000 + r(50))
                                     : static_cast<float>(r(100050));
             const float reach = r(10) == 0 ? 100000.0f : 20.0f;
             return SBlock{{{x, 0, 0}, {x + 20, 20, 0}, {x + reach, 0, 0}}, -1, thread, 0, 0};
         }},
        {"long lines crossing", 200,
         [](int i, Random& r) {
             const float at = static_cast<float>(r(100) * 10);
             if (i % 2 == 0) // along x: never split into pieces
                 return SBlock{{{0, at, 0}, {500, at, 0}, {1000, at, 0}}, -1, r(3), 0, 0};
             return SBlock{{{at, 0, 0}, {at, 500, 0}, {at, 1000, 0}}, -1, r(3), 0, 0};
         }},
        {"ties", 300,
         [](int i, Random& r) {
             SBlock b;
             b.thread = r(2);
             b.number = r(2);
             b.red = r(2);
             switch (r(5))
             {
             case 0: // on top of another
                 b.nodes = {{100, 100, 0}, {110, 110, 0}};
                 break;
             case 1: // no stitches at all
                 break;
             case 2: // jumps only, no design stitch
                 b.nodes = {{100, 100, 1}, {300, 300, 1}};
                 break;
             case 3: // a thread cut as its last stitch: that piece twice
                 b.nodes = {{120, 100, 0}, {125, 104, 0}, {126, 106, 0}};
                 b.threadCutAt = 2;
                 break;
             default: // side by side, sharing an edge with the next
                 b.nodes = {{static_cast<float>(10 * (i % 30)), 0, 0},
                            {static_cast<float>(10 * (i % 30) + 10), 10, 0}};
             }
             return b;
         }},
    };
    const char* names[] = {"t0", "t1", "t2", "t3", "t4"};
    for (const auto& d : designs)
        for (uint32_t draw = 1; draw <= 3; ++draw)
        {
            uint32_t seed = draw * 7919u;
            Random random = [&seed](int range) {
                seed = seed * 1103515245u + 12345u;
                return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
            };
            // Over three chained designs, so that the walk goes on into the next.
            CDesign first, second, third;
            first.setNext(&second);
            second.setNext(&third);
            CDesign* parts[] = {&first, &second, &third};
            std::vector<CStopLayer*> blocks;
            for (int i = 0; i < d.count; ++i)
            {
                const SBlock b = d.make(i, random);
                auto* layer = new CStopLayer;
                CStitchCoord* last = nullptr;
                for (std::size_t k = 0; k < b.nodes.size(); ++k)
                {
                    auto* node = new CStitchCoord(b.nodes[k].x, b.nodes[k].y,
                                                  static_cast<uint8_t>(b.nodes[k].function));
                    node->setThreadCut(static_cast<int>(k) == b.threadCutAt);
                    if (last == nullptr)
                        layer->setFirstNode(node);
                    else
                        last->next = node;
                    last = node;
                }
                layer->setName(names[b.thread]);
                layer->setNumber(b.number == 0 ? "" : "7");
                layer->setColor3(static_cast<unsigned char>(b.red));
                // Each design's chain ends at its own last block.
                CDesign* part = parts[3 * i / d.count];
                if (part->getFirstLayer() == nullptr)
                    part->setFirstLayer(layer);
                else
                    blocks.back()->setNext(layer);
                blocks.push_back(layer);
            }
            bool expectedMove = false;
            const std::vector<int> expected = referenceThreadOrder(blocks, &expectedMove);
            std::vector<int> order;
            UEPExp::CStopLayerIterator it(&first);
            EXPECT_EQ(it.selectByThreads(order), expectedMove) << d.what << ", draw " << draw;
            EXPECT_EQ(order, expected) << d.what << ", draw " << draw;
            EXPECT_EQ(it.current(), blocks.front()) << "reset to its start";
            EXPECT_TRUE(expectedMove) << d.what << ": the case moves blocks";
            first.setNext(nullptr);
            second.setNext(nullptr);
        }
}

TEST(UEPIterators, SimpleStitchIterator)
{
    auto* simple = new UEPI::CSimpleStitchIterator;
    UEPI::CIteratorAccess<UEPI::IStitchIterator> handle(simple);
    simple->add(1, 2, 0);
    simple->add(3, 4, 1);
    EXPECT_EQ(handle->getCount(), 2);
    float x = 0, y = 0;
    handle->next()->getPosition(x, y);
    EXPECT_EQ(x, 1.0f);
    UEPI::IStitchCoord* second = handle->next();
    second->getPosition(x, y);
    EXPECT_EQ(y, 4.0f);
    EXPECT_FALSE(second->isStitch());
    EXPECT_EQ(handle->next(), nullptr);
    simple->add(5, 6, 4);
    ASSERT_NE(handle->current(), nullptr);
    handle->current()->getPosition(x, y);
    EXPECT_EQ(x, 1.0f) << "add puts the position back to the first element";
    handle->next();
    handle->next();
    UEPI::IStitchCoord* cut = handle->next();
    EXPECT_TRUE(cut->isStitch());
    EXPECT_TRUE(cut->isThreadCut());
}

// ---------------------------------------------------------------------------------------------
// The node allocation guard

class FatalExm : public EXMTest::CRecordingExm
{
public:
    bool hasFatalError() override { return fatal; }
    bool fatal = false;
};

TEST(UEPNodeGuardDeathTest, AFatalErrorStopsNodeAllocationsForGood)
{
    // In a child process: the guard's state lasts for the rest of the run.
    EXPECT_EXIT(
        {
            static FatalExm exm;
            std::vector<CStitchCoord*> nodes;
            for (int i = 0; i < 1500; ++i)
                nodes.push_back(new CStitchCoord);
            for (CStitchCoord* n : nodes)
                if (n == nullptr)
                    std::_Exit(1);
            exm.fatal = true;
            int made = 0;
            for (int i = 0; i < 1100; ++i)
            {
                CStitchCoord* n = new CStitchCoord;
                if (n != nullptr)
                {
                    ++made;
                    nodes.push_back(n);
                }
            }
            exm.fatal = false;
            // The refusal lasts; a design read now keeps its empty first block.
            DesignChain chain;
            readInto(chain, bytesOf({0x01, 0x01}));
            const bool refused = chain.first->getFirstLayer() != nullptr &&
                                 chain.first->getFirstLayer()->getFirstNode() == nullptr;
            for (CStitchCoord* n : nodes)
                delete n;
            std::_Exit(made > 0 && made <= 1001 && UEPExp::CStitchCoord::isOutOfMemory() && refused
                           ? 0
                           : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------------------------
// Real files written by other programs

const char* kPythonExpReader = R"PY(
import sys
data = open(sys.argv[1], 'rb').read()
s = lambda b: b - 256 if b > 127 else b
x = y = 0
xs, ys = [0], [0]
stitches = jumps = colours = 0
i = 0
last_colour = False
def move(dx, dy):
    global x, y
    x += dx; y += dy
    xs.append(x); ys.append(y)
while i + 1 < len(data):
    a, b = data[i], data[i + 1]
    i += 2
    if a != 0x80:
        move(s(a), s(b)); stitches += 1; last_colour = False
        continue
    if i + 1 >= len(data) and b != 0x81:
        break
    if b in (1, 3, 5, 7, 9, 11, 13, 15):
        move(s(data[i]), s(data[i + 1])); i += 2; colours += 1; last_colour = True
    elif b in (2, 4, 6, 8, 10, 12, 14):
        move(s(data[i]), s(data[i + 1])); i += 2; jumps += 1; last_colour = False
    elif b == 0x82:
        move(s(data[i]) * 256 + s(data[i + 1]), s(data[i + 2]) * 256 + s(data[i + 3])); i += 4; jumps += 1
        last_colour = False
    elif b == 0x80:
        if data[i] == 7 and last_colour:
            colours -= 1  # a design separator: the colour change before it is dropped
        i += 2; last_colour = False
    elif b == 0x81:
        break
print(stitches, jumps, colours, min(xs), max(xs), min(ys), max(ys))
)PY";

TEST(UEPExpInterop, RealFilesAgreeWithAnIndependentReader)
{
    const auto folder = findTestData();
    UEP_REQUIRE_TEST_DATA(folder);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".exp")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        DesignChain chain;
        readInto(chain, bytes);
        EXPECT_TRUE(chain.first->getReadError().empty()) << chain.first->getReadError();

        int stitches = 0, jumps = 0, colours = 0;
        CStitchIterator it(chain.first.get());
        char dx = 0, dy = 0;
        int fn = 0;
        while (it.nextWithInfo(dx, dy, fn))
        {
            stitches += fn == 0;
            jumps += fn == 1;
            colours += fn == 2;
        }
        UEPI::CRect extent;
        chain.first->getBoundingRect(extent, false);
        for (CDesign* d = chain.first->getNext(); d != nullptr; d = d->getNext())
        {
            UEPI::CRect r;
            extent.unite(d->getBoundingRect(r, false));
        }
        std::ostringstream ours;
        ours << stitches << ' ' << jumps << ' ' << colours << ' ' << extent.left << ' '
             << extent.right << ' ' << extent.bottom << ' ' << extent.top << '\n';
        EXPECT_EQ(ours.str(), runPython(kPythonExpReader, entry.path().string()));
        EXPECT_GT(stitches, 1000);
    }
    EXPECT_GE(files, 1);
}

} // namespace UEPDesignTestSupport
