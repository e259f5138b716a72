// The stitch data the combined design model hands the embroidery module (the stand-in on the
// bus): DST designs written by tools/designs/make_dst.py and the real DST files of the shared
// test data, each with its INF threads, are loaded as a card's design is, sent, and held against
// the independent python3 DST reader of embroidery/tests/UEPTestSupport.h:
// - one "MsgEbyInitializeStitchData" with one record per node of the combined design; its steps
//   summed from the first node visit the positions the reader finds, in order (a position
//   repeated in a row counts once on both sides: the combined design puts a connecting jump at
//   the end of a block before the next block, the files have records that do not move);
// - then one "MsgEbyMoveHoopToAndSetStitchIndex" to the first of two stitches inside the hoop
//   that follow each other (jumps and colour changes between them allowed, a stitch outside
//   parts them), found by the Part's rule over the reader's records, and with the index whose
//   summed position that is.
// A second copy placed beside the first and both turned by 45 degrees hold moves beyond 127
// units; they are split first, so every node still gives one record.
#include "ui_embroidery/tests/EbyDesignTestSupport.h"

#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "runtime/MSBI/CMsgEbyInitializeStitchData.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToAndSetStitchIndex.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/BTI/CByteArray.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Design = UICEby::CUICEbyCombinedDesign;
using Requests = std::vector<std::string>;

struct SPosition
{
    int x;
    int y;
    bool operator==(const SPosition&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SPosition& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}
using Positions = std::vector<SPosition>;

// The positions without repeats in a row.
Positions collapsed(const Positions& positions)
{
    Positions out;
    for (const SPosition& p : positions)
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    return out;
}

// What the python3 reader finds in a DST file: every position from the start (0, 0), with the
// kind of the record that leads there ('-' for the start).
struct SDstFile
{
    Positions positions;
    std::string kinds;
};

SDstFile readWithPython(const std::filesystem::path& file)
{
    SDstFile out;
    for (const UEPTest::SDstPoint& point : UEPTest::readDstWithPython(file))
    {
        out.positions.push_back({point.x, point.y});
        out.kinds.push_back(point.kind);
    }
    return out;
}

// The first stitch of the first pair of stitches inside the rectangle (0, 0)-(width, height).
std::optional<SPosition> firstPairInside(const SDstFile& file, int width, int height)
{
    std::optional<SPosition> previous;
    for (size_t i = 0; i < file.positions.size(); ++i)
    {
        if (file.kinds[i] != 's')
            continue;
        const SPosition p = file.positions[i];
        const bool inside = p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height;
        if (inside && previous)
            return previous;
        previous = inside ? std::optional<SPosition>(p) : std::nullopt;
    }
    return std::nullopt;
}

class EbyStitchData : public ebytest::CCombinedDesignFixture
{
protected:
    void SetUp() override
    {
        CCombinedDesignFixture::SetUp();
        module->answer("MsgEbyInitializeStitchData", [this](t52process::CEmbroideryModuleStandIn&,
                                                            MSBI::IMsg& request) {
            const auto& data = dynamic_cast<MSBI::CMsgEbyInitializeStitchData&>(request).getData();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.clear();
            for (uint32_t i = 0; i < data.getCount(); ++i)
                m_records.push_back({static_cast<int8_t>(data.getByte(i, 0)),
                                     static_cast<int8_t>(data.getByte(i, 1)),
                                     static_cast<int8_t>(data.getByte(i, 2))});
        });
        module->answer("MsgEbyMoveHoopToAndSetStitchIndex",
                       [this](t52process::CEmbroideryModuleStandIn&, MSBI::IMsg& request) {
                           const auto& move =
                               dynamic_cast<MSBI::CMsgEbyMoveHoopToAndSetStitchIndex&>(request);
                           std::lock_guard<std::mutex> lock(m_mutex);
                           m_move = {move.getX(), move.getY()};
                           m_index = static_cast<int>(move.getIndex());
                       });
    }

    // A design file as the catalog of a card hands it over, its INF threads as the entry's
    // colour information.
    void loadDst(const std::filesystem::path& file)
    {
        const std::string bytes = UEPTest::readFile(file);
        auto inf = file;
        inf.replace_extension(".inf");
        const std::string threads = UEPTest::readFile(inf);
        ASSERT_FALSE(threads.empty()) << inf;
        onUIThread([&] {
            RcHandle<PCC::CCatalogEntry> entry(
                new PCC::CCatalogEntry(file.filename().string().c_str(), nullptr));
            entry->setProperty(PARI::CParameterPtr(
                new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION,
                                     new PARI::CVariant(new BTI::CByteArray(
                                         threads.data(), static_cast<uint16_t>(threads.size()))))));
            RcHandle<SDDI::CDeviceCatalogReader> reader(new UEPTest::CBytesReader(bytes));
            ASSERT_NE(combined().loadAndAddDesign(reader, entry, 0), nullptr) << file;
        });
    }

    std::vector<std::string> threadNames()
    {
        std::vector<std::string> names;
        onUIThread([&] {
            for (int i = 0;
                 UEPI::IStopLayer* layer = combined().getStopLayer(static_cast<unsigned short>(i));
                 ++i)
                names.push_back(std::string(layer->getThreadData()->getName()) + " " +
                                layer->getThreadData()->getBrand());
        });
        return names;
    }

    bool send()
    {
        module->take();
        bool sent = false;
        onDesign([&](Design& d) { sent = d.sendStitchData(0); });
        return sent;
    }

    // Every node's position as the combined design walks them, truncated.
    Positions nodePositions()
    {
        Positions out;
        onUIThread([&] {
            UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = combined().createStitchIterator();
            while (UEPI::IStitchCoord* node = nodes->next())
            {
                float x = 0, y = 0;
                node->getPosition(x, y);
                out.push_back({static_cast<int>(x), static_cast<int>(y)});
            }
        });
        return out;
    }

    // The records summed from the first node: one position per node, the end record adding
    // none.
    Positions summedRecords(const SPosition& first)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Positions out{first};
        for (size_t i = 0; i + 1 < m_records.size(); ++i)
            out.push_back({out.back().x + m_records[i][0], out.back().y + m_records[i][1]});
        return out;
    }
    std::array<int8_t, 3> lastRecord()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records.empty() ? std::array<int8_t, 3>{} : m_records.back();
    }
    size_t recordCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records.size();
    }
    std::pair<SPosition, int> move()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return {m_move, m_index};
    }

    // Sends the designs in the hoop and checks the records and the move against the nodes and
    // the python reader's view of the file.
    void expectSentAsTheFileReads(const SDstFile& file, int hoopWidth, int hoopHeight)
    {
        ASSERT_TRUE(send());
        EXPECT_EQ(module->take(),
                  (Requests{"MsgEbyInitializeStitchData", "MsgEbyMoveHoopToAndSetStitchIndex"}));
        const Positions nodes = nodePositions();
        ASSERT_EQ(recordCount(), nodes.size()) << "one record per node";
        EXPECT_EQ(lastRecord(), (std::array<int8_t, 3>{0, 0, 3})) << "the end record";
        const Positions summed = summedRecords(nodes.front());
        EXPECT_EQ(summed, nodes);
        EXPECT_EQ(collapsed(summed), collapsed(file.positions));

        const std::optional<SPosition> start = firstPairInside(file, hoopWidth, hoopHeight);
        ASSERT_TRUE(start.has_value());
        const auto [position, index] = move();
        EXPECT_EQ(position, *start);
        ASSERT_LT(static_cast<size_t>(index), summed.size());
        EXPECT_EQ(summed[static_cast<size_t>(index)], *start);
        onDesign([&](Design& d) { EXPECT_EQ(d.getCurrentStitchIndex(), index); });
    }

    // A second copy of the file 700 units up and right of the first, then both turned by 45
    // degrees about (x, y); true when a move then exceeds 127 units on an axis (the connecting
    // jumps between the copies were dropped by the turn, and a turn stretches diagonal steps).
    bool addCopyAndTurn(const std::filesystem::path& file, int x, int y)
    {
        loadDst(file);
        onUIThread([&] {
            UEPI::CTransformation away;
            away.translate(700, 700);
            combined().getDesign(1)->applyTransformation(away);
            UEPI::CTransformation rotation;
            rotation.rotate(x, y, 45.0);
            combined().applyTransformation(rotation);
        });
        const Positions nodes = nodePositions();
        for (size_t i = 1; i < nodes.size(); ++i)
            if (std::abs(nodes[i].x - nodes[i - 1].x) > 127 ||
                std::abs(nodes[i].y - nodes[i - 1].y) > 127)
                return true;
        return false;
    }

    // Sends the turned designs: one record per node, summing to every node.
    void expectTurnedSentWhole()
    {
        ASSERT_TRUE(send());
        EXPECT_EQ(module->count("MsgEbyInitializeStitchData"), 1);
        const Positions nodes = nodePositions();
        ASSERT_EQ(recordCount(), nodes.size());
        EXPECT_EQ(summedRecords(nodes.front()), nodes);
        const auto [position, index] = move();
        EXPECT_EQ(nodes.at(static_cast<size_t>(index)), position);
    }

private:
    std::mutex m_mutex;
    std::vector<std::array<int8_t, 3>> m_records;
    SPosition m_move{};
    int m_index = -1;
};

// The motifs in a hoop of 280 x 1000: their first stitches (x 300) lie outside it.
TEST_F(EbyStitchData, DstMotifsGoToTheModuleOneRecordPerNodeAndStartInsideTheHoop)
{
    ebytest::STemporaryFolder folder;
    ebytest::writeDstMotifs(folder.path);
    selectRectangularHoop(280, 1000);
    struct SMotif
    {
        const char* file;
        std::vector<std::string> threads;
    };
    for (const SMotif& motif :
         {SMotif{"Heart.dst", {"Lumen 40 Poppy", "Lumen 40 Blush"}},
          SMotif{"Star.dst", {"Lumen 40 Sunflower", "Lumen 40 Navy"}},
          SMotif{"Flower.dst", {"Lumen 40 Leaf", "Lumen 40 Rose", "Lumen 40 Sunflower"}}})
    {
        SCOPED_TRACE(motif.file);
        renew();
        loadDst(folder.path / motif.file);
        EXPECT_EQ(threadNames(), motif.threads) << "the INF file names the threads";
        expectSentAsTheFileReads(readWithPython(folder.path / motif.file), 280, 1000);
        EXPECT_TRUE(addCopyAndTurn(folder.path / motif.file, 300, 300));
        expectTurnedSentWhole();
    }
}

// The real files lie around their start (0, 0); the hoop of 1000 x 1000 holds their upper
// right quarter.
TEST_F(EbyStitchData, RealDstFilesGoToTheModuleAsAnIndependentReaderReadsThem)
{
    const auto folder = UEPTest::findTestData();
    UEP_REQUIRE_TEST_DATA(folder);
    selectRectangularHoop(1000, 1000);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".dst")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        renew();
        loadDst(entry.path());
        expectSentAsTheFileReads(readWithPython(entry.path()), 1000, 1000);
        EXPECT_TRUE(addCopyAndTurn(entry.path(), 0, 0));
        expectTurnedSentWhole();
    }
    EXPECT_GE(files, 1);
}

// Without the split, the turned design's walk hands its long moves out in several steps: more
// records than nodes. Nothing is sent then, the answer is false and the zone "UICEby" says why.
TEST_F(EbyStitchData, AWalkWithMoreRecordsThanNodesSendsNothing)
{
    ebytest::STemporaryFolder folder;
    ebytest::writeDstMotifs(folder.path);
    selectRectangularHoop(1000, 1000);
    loadDst(folder.path / "Star.dst");
    manager->combined.normalizes = false;
    ASSERT_TRUE(addCopyAndTurn(folder.path / "Star.dst", 300, 300));
    CMDITest::CZoneTraces traces({"UICEby"});
    EXPECT_FALSE(send());
    EXPECT_EQ(module->take(), Requests{});
    const std::vector<std::string> lines = traces.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nothing sent"), std::string::npos) << lines[0];
}

// An empty hoop sends nothing; designs without two stitches inside the hoop are handed over but
// the hoop is not moved, and the answer is false.
TEST_F(EbyStitchData, NothingToEmbroiderAnswersFalse)
{
    selectRectangularHoop(1000, 1000);
    EXPECT_FALSE(send());
    EXPECT_EQ(module->take(), Requests{});

    addStitches({{-50, -50, 0}, {-40, -40, 0}, {-30, -30, 0}});
    addStitches({{500, 500, 0}, {-20, -20, 0}});
    EXPECT_FALSE(send());
    EXPECT_EQ(module->take(), Requests{"MsgEbyInitializeStitchData"});
}

// The DST writer: the same motifs give the same bytes, and the header's colour changes and
// extents are what the records hold.
TEST(EbyDstWriter, WritesTheSameBytesTwiceAndAHeaderThatMatchesTheRecords)
{
    ebytest::STemporaryFolder first;
    ebytest::STemporaryFolder second;
    ebytest::writeDstMotifs(first.path);
    ebytest::writeDstMotifs(second.path);
    for (const char* name :
         {"Heart.dst", "Heart.inf", "Star.dst", "Star.inf", "Flower.dst", "Flower.inf"})
    {
        SCOPED_TRACE(name);
        const std::string bytes = UEPTest::readFile(first.path / name);
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, UEPTest::readFile(second.path / name));
    }
    for (const char* name : {"Heart.dst", "Star.dst", "Flower.dst"})
    {
        SCOPED_TRACE(name);
        std::istringstream lines(
            UEPTest::runPython(UEPTest::kPythonDstReader, (first.path / name).string()));
        int stitches = 0, jumps = 0, colours = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
        int ended = 0;
        lines >> stitches >> jumps >> colours >> minX >> maxX >> minY >> maxY >> ended;
        std::string co, px, mx, py, my;
        lines >> co >> px >> mx >> py >> my;
        EXPECT_GT(stitches, 100);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(co, std::to_string(colours));
        EXPECT_EQ(px, std::to_string(maxX));
        EXPECT_EQ(mx, std::to_string(-minX));
        EXPECT_EQ(py, std::to_string(maxY));
        EXPECT_EQ(my, std::to_string(-minY));
    }
}

} // namespace
