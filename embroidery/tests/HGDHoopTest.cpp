// Hoop descriptions: the geometry primitives, the edges and inside test of a hoop and of the
// large hoop's parts, the loader's cache with a stand-in store (loads counted, failures thrown
// and retried, several threads at once), stored data that cannot be used, and every authored
// description of the machine loaded from a fresh data folder through the real persistence
// manager.
#include "embroidery/HGD/CVastoHoop.h"
#include "embroidery/HGD/getHoopData.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "persistence/tests/PLAPersistenceStandIn.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/EXMI/CTAV_DataNotFound.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using HGD::CHoop;
using HGD::CHoopPtr;
using HGD::CPoint;

std::string toXml(SERI::IComplexType& object)
{
    std::string data;
    SERI::CStringBufferWriter writer(&data);
    SERI::CObj2XMLStreamer streamer(&writer, nullptr);
    streamer.stream(object);
    return data;
}

bool fromXml(const std::string& xml, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(object);
    return streamer.getState() == SERI::IStreamer::eOk;
}

// The rectangle (0, 0) to (w, h) as an outline.
void rectangle(CHoop& hoop, int w, int h, int top = 0)
{
    // The size stays (w, h) while top moves the four lines down or up, so callers set the vertical
    // offset to the same value. The lines come in the order left, right, top, bottom, and the
    // tests index the edges in that order.
    hoop.setSize(CPoint(w, h));
    hoop.outline().addLine(CPoint(0, top), CPoint(0, top + h));
    hoop.outline().addLine(CPoint(w, top + h), CPoint(w, top));
    hoop.outline().addLine(CPoint(0, top), CPoint(w, top));
    hoop.outline().addLine(CPoint(w, top + h), CPoint(0, top + h));
}

class HGDGeometry : public ::testing::Test
{
protected:
    // Done in the constructor so that the service manager is in place before the members of
    // derived fixtures, such as the store, are constructed.
    HGDGeometry() { OSSWin32::COSServiceMGR::installDefault(); }
};

TEST_F(HGDGeometry, PointsKeepSixteenBitCoordinatesAndComputeAsTheStoredValues)
{
    // The two ends of the signed 16-bit range, which a round trip through the XML has to keep.
    CPoint extreme(-32768, 32767);
    CPoint read;
    ASSERT_TRUE(fromXml(toXml(extreme), read));
    EXPECT_EQ(read.getX(), -32768);
    EXPECT_EQ(read.getY(), 32767);
    // Division rounds towards zero: -7 / 2 is -3, not -4.
    EXPECT_EQ(CPoint(7, -7) / 2, CPoint(3, -3));
    EXPECT_EQ(CPoint(3, 4) + CPoint(1, 1), CPoint(4, 5));
    EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CPoint(2, 3));
    EXPECT_EQ(CPoint(3, -4) * 3, CPoint(9, -12));
    EXPECT_NE(CPoint(1, 2), CPoint(2, 1));
    CPoint withId(1, 1);
    withId.setObjectId(9);
    // A copied point takes the coordinates but not the object id, which stays 0.
    CPoint copy(withId);
    EXPECT_EQ(copy.getObjectId(), 0);
}

TEST_F(HGDGeometry, LineCollectionsGiveTheirColourBytesAndReadTheirLines)
{
    // Passed to both collections as their factory. It is declared first and therefore outlives
    // them.
    CHoop factory;
    HGD::CLineCollection blue(&factory);
    ASSERT_TRUE(fromXml(
        "<CLineCollection ID=\"0\"><Color>255</Color><Lines SIZE=\"1\"><Element TYPE=\"CLine\">"
        "<StartPoint TYPE=\"CPoint\"><X>1</X><Y>2</Y></StartPoint>"
        "<EndPoint TYPE=\"CPoint\"><X>3</X><Y>4</Y></EndPoint></Element></Lines></CLineCollection>",
        blue));
    // The colour is one number with blue in the lowest byte and green in the next: 255 is pure
    // blue, and 65280, which is 255 * 256, is pure green.
    EXPECT_EQ(blue.getBlue(), 255);
    EXPECT_EQ(blue.getGreen(), 0);
    EXPECT_EQ(blue.getRed(), 0);
    ASSERT_EQ(blue.getLineCount(), 1u);
    CPoint start;
    CPoint end;
    blue.getLines()[0]->getStartPoint(start);
    blue.getLines()[0]->getEndPoint(end);
    EXPECT_EQ(start, CPoint(1, 2));
    EXPECT_EQ(end, CPoint(3, 4));

    HGD::CLineCollection green(&factory);
    green.setColor(65280);
    EXPECT_EQ(green.getGreen(), 255);
    EXPECT_EQ(green.getRed() + green.getBlue(), 0);
}

TEST_F(HGDGeometry, RectangleHasItsFourEdgesAndTheSameInsideForAnyOffset)
{
    // Outline and vertical offset move together, so the edges must come out with the same numbers
    // for each offset.
    for (int offset : {0, -300, 250})
    {
        CHoop hoop(5);
        rectangle(hoop, 1000, 1300, offset);
        hoop.setVerticalOffset(offset);
        // The edges are derived from the size, the outline and the offset, so this call comes
        // after all three are set.
        hoop.computeEdges();
        const auto& edges = hoop.getEdges();
        ASSERT_EQ(edges.size(), 4u);
        // Distance, normal x and normal y for left, right, top and bottom. Normals point outwards
        // and have length 1000. Distances are measured from the middle of the field in the same
        // scale: half the width of 1000 gives 500 * 1000 = 500000, half the height of 1300 gives
        // 650 * 1000 = 650000.
        const int expected[4][3] = {
            {500000, -1000, 0}, {500000, 1000, 0}, {650000, 0, -1000}, {650000, 0, 1000}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(edges[i].distance, expected[i][0]) << i;
            EXPECT_EQ(edges[i].normalX, expected[i][1]) << i;
            EXPECT_EQ(edges[i].normalY, expected[i][2]) << i;
        }
        EXPECT_TRUE(hoop.isInside(500, 650 + offset)) << offset;
        EXPECT_FALSE(hoop.isInside(1001, 650 + offset)) << offset;
        EXPECT_FALSE(hoop.isInside(500, 1301 + offset)) << offset;
        // The corner itself counts as inside: it lies 500 left of the middle, and 500 * 1000
        // equals the edge's distance. At x = 1001 the value is 501000, which is beyond 500000.
        EXPECT_TRUE(hoop.isInside(CPoint(0, offset))) << offset;
        EXPECT_EQ(hoop.getHoopIdAt(CPoint(500, 650 + offset)), 5);
        // A point off the hoop gives 1 instead of the hoop's own id.
        EXPECT_EQ(hoop.getHoopIdAt(CPoint(-1, 650 + offset)), 1);
    }
    CHoop empty;
    // Without edges there is nothing a point could be beyond, yet a hoop with no outline must
    // contain no point.
    EXPECT_FALSE(empty.isInside(0, 0));
}

TEST_F(HGDGeometry, DiagonalEdgesNeedTheInsideOnTheirRightHandSide)
{
    // A diamond around (500, 500); drawn one way round each normal points outwards.
    CHoop hoop(2);
    hoop.setSize(CPoint(1000, 1000));
    const CPoint top(500, 0), left(0, 500), bottom(500, 1000), right(1000, 500);
    hoop.outline().addLine(top, left);
    hoop.outline().addLine(left, bottom);
    hoop.outline().addLine(bottom, right);
    hoop.outline().addLine(right, top);
    hoop.computeEdges();
    ASSERT_EQ(hoop.getEdges().size(), 4u);
    // The first line runs from (500, 0) to (0, 500). Its outward normal points up and to the left
    // at 45 degrees, and 1000 times the cosine of 45 degrees is 707 in each direction.
    EXPECT_EQ(hoop.getEdges()[0].normalX, -707);
    EXPECT_EQ(hoop.getEdges()[0].normalY, -707);
    EXPECT_TRUE(hoop.isInside(500, 500));
    EXPECT_TRUE(hoop.isInside(500, 10));
    // One point just beyond each slanted edge. The first edge lies on x + y = 500, and (240, 240)
    // adds up to 480, so it is outside although it is well within the 1000 x 1000 size.
    for (const CPoint& outside :
         {CPoint(240, 240), CPoint(760, 240), CPoint(240, 760), CPoint(760, 760)})
        EXPECT_FALSE(hoop.isInside(outside)) << outside.getX() << "," << outside.getY();
}

TEST_F(HGDGeometry, AnOutlineLineWithEqualEndsIsLeftOutAndReported)
{
    // Capturing starts before the edges are computed, as that is when the line is reported.
    CMDITest::CZoneTraces traces({"HGD"});
    CHoop hoop(10);
    rectangle(hoop, 1000, 1000);
    // Equal ends give a line no direction, so no normal can be derived from it. It is dropped, and
    // the four edges of the rectangle go on working.
    hoop.outline().addLine(CPoint(20, 20), CPoint(20, 20));
    hoop.computeEdges();
    EXPECT_EQ(hoop.getEdges().size(), 4u);
    EXPECT_TRUE(hoop.isInside(500, 500));
    EXPECT_EQ(traces.take(), std::vector<std::string>{
                                 "HGD 2 Hoop data 10: outline line with equal ends at (20, 20) "
                                 "left out"});
}

// A stand-in store: descriptions as XML texts by (class, id), loads counted.
class CTextStore : public platest::CPersistenceStandIn
{
public:
    bool hasClass(const char*) override { return true; }
    // The key is the class name followed by the object id, such as "HoopData13", so the caller has
    // to set the id before loading. False means that there is no such text or that it could not be
    // read.
    bool loadObject(SERI::IComplexType* object, const char* className) override
    {
        std::string text;
        {
            // Several threads may load at once. The lock covers the two maps, while the text is
            // copied out and parsed after it is released, so slow parsing does not hold up other
            // loads.
            std::lock_guard<std::mutex> lock(mutex);
            // Counted before the lookup, so a load that finds nothing counts as well.
            ++loads[std::string(className) + std::to_string(object->getObjectId())];
            auto found = texts.find(std::string(className) + std::to_string(object->getObjectId()));
            if (found == texts.end())
                return false;
            text = found->second;
        }
        return fromXml(text, *object);
    }
    using platest::CPersistenceStandIn::loadObject;

    // Takes no lock, so it has to be called before other threads start loading.
    void put(SERI::IComplexType& object)
    {
        texts[std::string(object.getName()) + std::to_string(object.getObjectId())] = toXml(object);
    }

    std::mutex mutex;
    std::map<std::string, std::string> texts;
    std::map<std::string, int> loads;
};

// Notes the detail of the data-not-found exceptions too.
class CExceptions : public EXMTest::CRecordingExm
{
public:
    void throwException(EXMI::IException* exception) override
    {
        // Exceptions of other types give null here and add no detail. The detail is read before
        // the base class gets the exception, which then records it as usual.
        if (auto* notFound = dynamic_cast<EXMI::CTAV_DataNotFound*>(exception))
            details.push_back(notFound->getDetail());
        EXMTest::CRecordingExm::throwException(exception);
    }
    std::vector<int> details;
};

class HGDLoader : public HGDGeometry
{
protected:
    // The cache outlives a single test. Left filled, it would hand the next test hoops from a
    // store that no longer exists, and the load counts would be wrong.
    ~HGDLoader() override { HGD::clearHoopDataCache(); }

    void storeRectangle(int id, int w, int h)
    {
        CHoop hoop(static_cast<uint16_t>(id));
        // The edges are not computed here. The tests use isInside on what getHoopData returns, so
        // the edges have to be worked out on the loading side.
        rectangle(hoop, w, h);
        store.put(hoop);
    }

    // The large hoop 6: parts of 1000 x 1000 stacked at the offsets 2000 (lower), 1000, 0.
    void storeVasto()
    {
        HGD::CVastoHoop vasto(6);
        vasto.setSize(CPoint(1000, 3000));
        // The parts belong to the large hoop, and drawing through these pointers changes what is
        // stored with it. Lower covers y from 2000 to 3000, middle 1000 to 2000 and upper 0 to
        // 1000.
        const std::pair<HGD::CHoopPtr, int> parts[] = {
            {vasto.getLowerHoop(), 2000}, {vasto.getMiddleHoop(), 1000}, {vasto.getUpperHoop(), 0}};
        for (const auto& [part, offset] : parts)
        {
            rectangle(*part, 1000, 1000, offset);
            part->setVerticalOffset(offset);
        }
        store.put(vasto);
    }

    CTextStore store;
    CExceptions exceptions;
};

TEST_F(HGDLoader, PartIdsLoadTheLargeHoopOnceAndGiveItsParts)
{
    storeVasto();
    CHoopPtr lower, middle, upper, whole;
    // Parts are asked for by the large hoop's id plus 1, 3 and 5, which gives 7, 9 and 11 for hoop
    // 6. The first request loads the whole description and the other three are answered from it.
    HGD::getHoopData(lower, 7);
    HGD::getHoopData(middle, 9);
    HGD::getHoopData(upper, 11);
    HGD::getHoopData(whole, 6);
    EXPECT_EQ(store.loads["VastoHoopData6"], 1);
    ASSERT_FALSE(lower.isNull());
    ASSERT_FALSE(whole.isNull());
    auto& vasto = dynamic_cast<HGD::CVastoHoop&>(*whole);
    // The same objects, not copies: a part obtained by its id is the one inside the large hoop.
    EXPECT_EQ(lower.get(), vasto.getLowerHoop().get());
    EXPECT_EQ(middle.get(), vasto.getMiddleHoop().get());
    EXPECT_EQ(upper.get(), vasto.getUpperHoop().get());
    EXPECT_EQ(lower->getObjectId(), 7);
    EXPECT_EQ(upper->getObjectId(), 11);
    // The y coordinate picks the part: 2500 falls into the lower one, 1500 into the middle one and
    // 500 into the upper one. An x of 1500 is beyond the width of 1000 and gives 1.
    EXPECT_EQ(whole->getHoopIdAt(CPoint(500, 2500)), 7);
    EXPECT_EQ(whole->getHoopIdAt(CPoint(500, 1500)), 9);
    EXPECT_EQ(whole->getHoopIdAt(CPoint(500, 500)), 11);
    EXPECT_EQ(whole->getHoopIdAt(CPoint(1500, 500)), 1);
    EXPECT_TRUE(whole->isInside(500, 2900));
    EXPECT_FALSE(whole->isInside(500, 3100));
    // The large hoop has no edges of its own, so its inside test rests on those of its parts.
    EXPECT_TRUE(whole->getEdges().empty());
    EXPECT_TRUE(exceptions.thrown().empty());
}

TEST_F(HGDLoader, UnknownIdsGiveNothingAndThrowNothing)
{
    // 8 lies between the part ids 7 and 9 but names no part. The ids are turned down before the
    // store is asked, which is why no load is counted below.
    for (int id : {3, 0, -1, 8, 101, 200})
    {
        CHoopPtr result;
        EXPECT_TRUE(HGD::getHoopData(result, id).isNull()) << id;
    }
    EXPECT_TRUE(exceptions.thrown().empty());
    EXPECT_TRUE(store.loads.empty());
}

TEST_F(HGDLoader, AMissingDescriptionIsThrownAsNotFoundAndLoadedOnTheNextRequest)
{
    CHoopPtr result;
    // The failure goes to the exception manager, which here records it, and control returns with a
    // null pointer. Callers therefore have to test the result.
    EXPECT_TRUE(HGD::getHoopData(result, 13).isNull());
    EXPECT_EQ(exceptions.thrownWithIds(),
              std::vector<std::string>{"23/1 Unable to load Hoop Data. Data not found."});
    EXPECT_EQ(exceptions.details, std::vector<int>{1});

    storeRectangle(13, 800, 600);
    // A failed load is not remembered, so the same id works as soon as its description exists.
    ASSERT_FALSE(HGD::getHoopData(result, 13).isNull());
    EXPECT_EQ(result->getSize(), CPoint(800, 600));
    EXPECT_TRUE(result->isInside(400, 300));
    CHoopPtr again;
    HGD::getHoopData(again, 13);
    EXPECT_EQ(again.get(), result.get());
    // One load that failed and one that succeeded. The third request was served from the cache.
    EXPECT_EQ(store.loads["HoopData13"], 2);
}

TEST_F(HGDLoader, AStoredDescriptionNamingAnotherClassIsNotLoaded)
{
    storeRectangle(14, 800, 600);
    // A reference into the store, so the replacement below changes the text that will be loaded.
    // The first line's class name is altered and the rest stays valid: one unknown class is enough
    // to refuse the whole description.
    std::string& text = store.texts["HoopData14"];
    const size_t line = text.find("TYPE=\"CLine\"");
    ASSERT_NE(line, std::string::npos);
    text.replace(line, 12, "TYPE=\"CEvil\"");
    CMDITest::CZoneTraces traces({"HGD"});
    CHoopPtr result;
    EXPECT_TRUE(HGD::getHoopData(result, 14).isNull());
    const std::vector<std::string> lines = traces.take();
    ASSERT_FALSE(lines.empty());
    // The first trace is the one that names the cause; any traces after it are left open. To the
    // caller the failure looks just like a missing description.
    EXPECT_EQ(lines[0], "HGD 2 Hoop data 14: unknown class \"CEvil\" in the description");
    EXPECT_EQ(exceptions.thrown(),
              std::vector<std::string>{"1 Unable to load Hoop Data. Data not found."});
}

TEST_F(HGDLoader, ManyThreadsAtOnceShareOneLoadedDescription)
{
    storeRectangle(15, 1000, 1000);
    storeVasto();
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes its own element, so no lock is
    // needed. The pointers are later compared but not followed.
    std::vector<CHoop*> seen(16);
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&seen, i] {
            CHoopPtr hoop;
            // Even threads ask for the plain hoop 15 and odd ones for part 9, whose request loads
            // the large hoop 6. Both ways of loading are thus under way at the same time.
            HGD::getHoopData(hoop, i % 2 == 0 ? 15 : 9);
            seen[i] = hoop.get();
            // Copying and dropping the pointer over and over makes the threads change the
            // reference count of the same hoop at once.
            for (int n = 0; n < 100; ++n)
            {
                CHoopPtr copy(hoop);
                (void)copy->isInside(500, 500);
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Read without the store's lock, which is fine once all threads have been joined.
    EXPECT_EQ(store.loads["HoopData15"], 1);
    EXPECT_EQ(store.loads["VastoHoopData6"], 1);
    for (int i = 2; i < 16; ++i)
        EXPECT_EQ(seen[i], seen[i % 2]);
    // Without this, a load that gave null everywhere would pass the comparisons above.
    EXPECT_NE(seen[0], nullptr);
}

// The data folder the build assembles, with the real persistence manager on its thread.
class HGDMachineHoops : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    void SetUp() override
    {
        TStoreFolder::SetUp();
        namespace fs = std::filesystem;
        // The data folder is looked up beside the running test program, so the working directory
        // does not matter.
        const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "AppData";
        ASSERT_TRUE(fs::exists(data / "EmulatorKR7_V28.45.90_1.xml"))
            << "the build assembles " << data;
        // The import removes the files it reads, so the test works on copies in its own folder and
        // leaves the build's data as it was.
        fs::copy_file(data / "EmulatorKR7_V28.45.90_1.xml",
                      fs::path(folder.data()) / "EmulatorKR7_V28.45.90_1.xml");
        for (const fs::directory_entry& file : fs::directory_iterator(data / "V"))
            if (file.path().filename().string().find("HoopData") != std::string::npos)
            {
                fs::copy_file(file.path(), fs::path(folder.data()) / "V" / file.path().filename());
                // Keeps the path of the source and not of the copy, since the copy is gone after
                // the import while the test still wants to check the XML.
                importFiles.push_back(file.path().string());
            }
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        // The manager is created on its own thread and becomes the global instance as the last
        // step, after its subsystem has been created.
        pla->run([this] {
            manager = std::make_unique<PLA::CPersistenceMGR>();
            manager->setThread(pla->get());
            manager->doCreateSubSystem();
            PLAI::IPersistenceMGR::setInstance(manager.get());
        });
    }

    // Also after a set-up that stopped early (no catalog import in the build's data folder):
    // there is then no manager to take down.
    void TearDown() override
    {
        // The cached hoops go first and the threads come to rest before the manager is destroyed.
        // That happens on its own thread, so the thread has to be ended after it, and the base
        // class's tear-down comes last.
        HGD::clearHoopDataCache();
        OXF::waitAllIdle();
        if (pla)
        {
            pla->run([this] {
                manager->setThread(nullptr);
                manager.reset();
            });
            pla.reset();
        }
        TStoreFolder::TearDown();
    }

    std::vector<std::string> importFiles;
    std::unique_ptr<MSGITest::CTestThread> pla;
    std::unique_ptr<PLA::CPersistenceMGR> manager;
    EXMTest::CRecordingExm exceptions;
};

// The middle of the hoop's field is inside, and a point just outside the middle of every outline
// line is outside: a line drawn the wrong way round fails here.
void expectWellFormed(CHoop& hoop)
{
    SCOPED_TRACE("hoop " + std::to_string(hoop.getObjectId()));
    // A part of a large hoop lies shifted by its vertical offset, so half of its size alone would
    // miss its middle.
    const CPoint middle(hoop.getSize().getX() / 2,
                        hoop.getSize().getY() / 2 + hoop.getVerticalOffset());
    EXPECT_TRUE(hoop.isInside(middle));
    // The loop below pairs edge i with outline line i. A line left out for equal ends would shift
    // the pairs, and the counts would differ here.
    EXPECT_EQ(hoop.getEdges().size(), hoop.getOutline().getLineCount());
    for (size_t i = 0; i < hoop.getEdges().size(); ++i)
    {
        CPoint a;
        CPoint b;
        hoop.getOutline().getLines()[i]->getStartPoint(a);
        hoop.getOutline().getLines()[i]->getEndPoint(b);
        const HGD::CHoopEdge& edge = hoop.getEdges()[i];
        // Steps 3 units outwards from the middle of the line along each axis where the normal, of
        // length 1000, has a share above 300. With the normal (-707, -707) the point (250, 250)
        // becomes (247, 247); with (0, -1000) just y changes.
        const int x = (a.getX() + b.getX()) / 2 + (edge.normalX > 300    ? 3
                                                   : edge.normalX < -300 ? -3
                                                                         : 0);
        const int y = (a.getY() + b.getY()) / 2 + (edge.normalY > 300    ? 3
                                                   : edge.normalY < -300 ? -3
                                                                         : 0);
        EXPECT_FALSE(hoop.isInside(x, y)) << "beyond line " << i;
    }
    EXPECT_TRUE(hoop.isInside(*hoop.getStartPoint()));
}

TEST_F(HGDMachineHoops, EveryAuthoredDescriptionLoadsAndHasItsInsideWhereItsOutlineSays)
{
    // Twelve single hoops and the two large ones, as listed in the loops below. A new description
    // needs its id there as well as a higher count here.
    ASSERT_EQ(importFiles.size(), 14u);
    // Needs xmllint on the machine running the test; a missing tool fails just like malformed XML.
    for (const std::string& file : importFiles)
        EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0) << file;

    for (int id : {1, 2, 5, 10, 13, 14, 15, 105, 110, 113, 114, 115})
    {
        CHoopPtr hoop;
        ASSERT_FALSE(HGD::getHoopData(hoop, id).isNull()) << id;
        EXPECT_EQ(hoop->getObjectId(), id);
        EXPECT_GT(hoop->getGridVertical().getLineCount(), 0u);
        EXPECT_EQ(hoop->getCrossHair().getLineCount(), 2u);
        expectWellFormed(*hoop);
        EXPECT_EQ(hoop->getHoopIdAt(hoop->getHoopCentre()), id);
    }
    for (int id : {6, 106})
    {
        CHoopPtr whole;
        ASSERT_FALSE(HGD::getHoopData(whole, id).isNull()) << id;
        // For hoop 106 the parts are 107, 109 and 111.
        for (int part : {id + 1, id + 3, id + 5})
        {
            CHoopPtr hoop;
            ASSERT_FALSE(HGD::getHoopData(hoop, part).isNull()) << part;
            EXPECT_EQ(hoop->getObjectId(), part);
            expectWellFormed(*hoop);
        }
        // The lower part lies at the larger y. The points for hoop 106 are moved down by 50: y =
        // 4950 has to give 107 and y = 150 has to give 111.
        EXPECT_EQ(whole->getHoopIdAt(CPoint(1000, 4900 + (id == 106 ? 50 : 0))), id + 1);
        EXPECT_EQ(whole->getHoopIdAt(CPoint(1000, 100 + (id == 106 ? 50 : 0))), id + 5);
    }
    EXPECT_TRUE(exceptions.thrown().empty());
    // Imported: the import files are gone and the descriptions are in their archive.
    EXPECT_TRUE(has("HoopData.oba"));
    EXPECT_FALSE(has("V/HoopData5.xml"));
}

} // namespace
