// The EXP designs the sewing pattern becomes: the records of single moves, a whole design read
// by a python3 decoder and by the embroidery side's EXP reader, and the design saved into the
// storage device "MyDesign" through the real storage device manager and storage handler.
#include "sewing_control/SWC/CSwcExpGenerator.h"

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CFileBasedDevice.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/tests/PLAInternalDeviceTestTools.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "sewing_control/tests/SWCExpDecoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using SWC::CSwcExpGenerator;

std::string hex(const std::vector<uint8_t>& bytes)
{
    std::ostringstream out;
    for (uint8_t b : bytes)
        out << "0123456789abcdef"[b >> 4] << "0123456789abcdef"[b & 15];
    return out.str();
}

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The cases of single moves, each worked out from the format: Y is negated, each axis keeps a
// carry of the hundredths, a move beyond 12700 is split into equal steps.
TEST(SWCExpGenerator, SingleMovesGiveTheirRecords)
{
    struct SCase
    {
        const char* name;
        void (*write)(CSwcExpGenerator&);
        const char* bytes;
    };
    const SCase cases[] = {
        {"stitch (12700, -12700): Y negated",
         [](CSwcExpGenerator& g) { g.writeStitch(12700, -12700); }, "7f7f"},
        {"stitch (25400, 0): two steps of 12700",
         [](CSwcExpGenerator& g) { g.writeStitch(25400, 0); }, "7f007f00"},
        {"stitch (150, 0) twice: the carry of 50 joins the second",
         [](CSwcExpGenerator& g) {
             g.writeStitch(150, 0);
             g.writeStitch(150, 0);
         },
         "01000200"},
        {"jump (30000, 0): three steps of 10000",
         [](CSwcExpGenerator& g) { g.writeJump(30000, 0); }, "800264008002640080026400"},
        {"colour change", [](CSwcExpGenerator& g) { g.writeColorChange(); }, "800100000000"},
        {"end", [](CSwcExpGenerator& g) { g.writeEnd(); }, "8081"},
        {"stitch (-150, 150): negative carries keep their sign",
         [](CSwcExpGenerator& g) {
             g.writeStitch(-150, 150);
             g.writeStitch(-50, 50);
         },
         "ffff"
         "ffff"},
        {"stitch (-12700, 0): the limit is one step",
         [](CSwcExpGenerator& g) { g.writeStitch(-12700, 0); }, "8100"},
        // n = 2 (12701 / 12700 leaves a remainder), step -6350 (the 1 is dropped): -63 with a
        // carry of -50, then -64.
        {"stitch (-12701, 0): split, remainder dropped",
         [](CSwcExpGenerator& g) { g.writeStitch(-12701, 0); }, "c100c000"},
    };
    for (const SCase& c : cases)
    {
        CSwcExpGenerator generator;
        c.write(generator);
        EXPECT_EQ(hex(generator.getBytes()), c.bytes) << c.name;
    }
}

TEST(SWCExpGenerator, TheMostNegativeMoveIsSplitWithoutOverflow)
{
    CSwcExpGenerator generator;
    generator.writeStitch(INT32_MIN, 0);
    // 2147483648 / 12700 = 169093 and a remainder: 169094 steps of -12699 each.
    const std::vector<uint8_t>& bytes = generator.getBytes();
    ASSERT_EQ(bytes.size(), 2u * 169094u);
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        ASSERT_NE(bytes[i], 0x80) << "no stitch byte reads as an escape, at " << i;
}

TEST(SWCExpGenerator, TheNamesOfTheTwoDesigns)
{
    std::string name;
    CSwcExpGenerator::getMonochromeName(name);
    EXPECT_EQ(name, "Sew-Stitch-Monochrome");
    CSwcExpGenerator::getMultiColorName(name);
    EXPECT_EQ(name, "Sew-Stitch-Multi-Color");
}

// A design of plain, split and jumping moves around a colour change. The moves given add up to
// (-11900, -17298); the splits drop (+1, -1) of the jump (25402, -30001) in three steps and
// (-1, +3) of the stitch (-50001, 3) in four, so the records add up to (-11900, -17300) in
// hundredths: (-119, 173) in EXP units, Y negated.
void writeSampleDesign(CSwcExpGenerator& generator)
{
    generator.writeStitch(150, 0);
    generator.writeStitch(150, -250);
    generator.writeStitch(-37, 63);
    generator.writeJump(25402, -30001);
    generator.writeColorChange();
    generator.writeStitch(-263, 187);
    generator.writeStitch(12700, 12700);
    generator.writeStitch(-50001, 3);
    generator.writeStitch(-1, 0);
    generator.writeEnd();
}

class SWCExpDesign : public ::testing::Test
{
protected:
    std::string write(const std::vector<uint8_t>& bytes)
    {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("swc_exp_" + std::to_string(getpid()) + ".exp"))
                                     .string();
        std::ofstream(path, std::ios::binary) << text(bytes);
        m_path = path;
        return path;
    }
    ~SWCExpDesign() override
    {
        if (!m_path.empty())
            std::filesystem::remove(m_path);
    }
    std::string m_path;
};

TEST_F(SWCExpDesign, AnIndependentDecoderSumsTheRecordsToTheMovesLessTheDroppedRemainders)
{
    CSwcExpGenerator generator;
    writeSampleDesign(generator);
    const std::string out = UEPTest::runPython(SWCTest::EXP_DECODER, write(generator.getBytes()));
    const std::size_t totals = out.find("totals ");
    ASSERT_NE(totals, std::string::npos) << out;
    // 11 stitch records (3, the colour change's trailing pair, 1, 1, 4 and 1), the jump's 3
    // steps, one colour change, one end, nothing after it.
    EXPECT_EQ(out.substr(totals), "totals 11 3 1 1 -119 173 0\n");
}

TEST_F(SWCExpDesign, TheEmbroideryReaderVisitsTheSamePositions)
{
    CSwcExpGenerator generator;
    writeSampleDesign(generator);
    const std::string out = UEPTest::runPython(SWCTest::EXP_DECODER, write(generator.getBytes()));
    // The decoder's records behind the reader's start node at the origin; the reader makes a
    // jump node of each jump and colour change.
    std::vector<std::string> expected{"0 0 0"};
    std::istringstream lines(out);
    for (std::string kind; lines >> kind && kind != "totals";)
    {
        int x = 0, y = 0;
        lines >> x >> y;
        expected.push_back(
            std::to_string(kind == "stitch" ? UEPI::eFunction_Design : UEPI::eFunction_Jump) + " " +
            std::to_string(x) + " " + std::to_string(y));
    }
    ASSERT_EQ(expected.size(), 16u);

    UEPExp::CDesign design;
    UEPTest::readBytes(design, text(generator.getBytes()));
    EXPECT_EQ(design.getReadError(), "");
    EXPECT_EQ(design.getNext(), nullptr) << "one design";
    std::vector<std::string> visited;
    UEPExp::CStitchIterator nodes(design.getFirstLayer());
    for (UEPExp::CStitchCoord* node = nodes.nextNode(); node != nullptr; node = nodes.nextNode())
    {
        visited.push_back(std::to_string(node->function) + " " +
                          std::to_string(static_cast<int>(node->x)) + " " +
                          std::to_string(static_cast<int>(node->y)));
    }
    EXPECT_EQ(visited, expected);
}

// A file access factory whose replacements of files whose path holds the marker fail, as on a
// full disk.
class CFailingReplacements : public FSAWin32::CFileAccessFactory
{
public:
    explicit CFailingReplacements(std::string marker) : m_marker(std::move(marker)) {}
    FSAI::IWriter* createReplacement(const std::string& path, const std::string& backup) override
    {
        if (path.find(m_marker) != std::string::npos)
            return new CBroken();
        return FSAWin32::CFileAccessFactory::createReplacement(path, backup);
    }

private:
    class CBroken : public FSAI::IWriter
    {
    public:
        int tell() override { return 0; }
        bool isOk() override { return false; }
        void seek(int, int) override {}
        int write(const void*, int) override { return 0; }
        bool flush() override { return false; }
        bool sync() override { return false; }
        bool close() override { return false; }
    };
    std::string m_marker;
};

const char* const USER_DESIGNS = "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns";
const std::string MY_DESIGN_FOLDER =
    "V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/";

// The storage handler on its thread with the designs' folder catalogs, the storage device
// manager on its "SDD" thread, and the design folder "MyDesign" registered with it as the
// persistence manager registers it.
class SWCExpSave : public plaplaces::CPlacesFixture
{
protected:
    void SetUp() override
    {
        plaplaces::CPlacesFixture::SetUp();
        seedTree();
        THM::CThreadMGR::createInstance();
        SDD::CDeviceMGR::create();
        device = RcHandle<PLA::CFileBasedDevice>(new PLA::CFileBasedDevice(
            "INTERN_EBY_DESIGNS", "MyDesign", 3, handler.get(), USER_DESIGNS));
        SDDI::IDeviceMGR::getInstance()->registerDevice(device.get());
        OXF::waitAllIdle();
    }
    void TearDown() override
    {
        if (SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance())
        {
            if (!device.isNull())
                manager->unregisterDevice(device.get());
            OXF::waitAllIdle();
            SDDI::IDeviceMGR::deleteInstance();
        }
        THM::CThreadMGR::deleteInstance();
        device.reset();
        plaplaces::CPlacesFixture::TearDown();
    }

    // The entries of the design folder as "name" or "name (read-only)", sorted by name.
    std::vector<std::string> entries()
    {
        SDDI::CSynchronousStorageDeviceCatalog catalog("MyDesign");
        std::vector<std::string> out;
        if (catalog.getRootFolder().isNull())
            return out;
        std::vector<PCC::CCatalogNodeHandle> children;
        catalog.getRootFolder()->getSortedChildren(PARI::TAV_CATALOG_NODE_NAME, true, children);
        for (const PCC::CCatalogNodeHandle& child : children)
            out.push_back(child->getName() + (child->isReadOnly() ? " (read-only)" : ""));
        return out;
    }

    static CSwcExpGenerator design(int32_t dx)
    {
        CSwcExpGenerator generator;
        generator.writeStitch(dx, 0);
        generator.writeEnd();
        return generator;
    }

    RcHandle<PLA::CFileBasedDevice> device;
    EXMTest::CRecordingExm exceptions;
};

TEST_F(SWCExpSave, ADesignOfTheSameNameIsReplacedByAReadOnlyEntry)
{
    const std::string file = MY_DESIGN_FOLDER + "Sew-Stitch-Monochrome";
    CSwcExpGenerator first = design(100);
    ASSERT_TRUE(first.saveAs("Sew-Stitch-Monochrome"));
    EXPECT_EQ(entries(), std::vector<std::string>{"Sew-Stitch-Monochrome (read-only)"});
    EXPECT_EQ(this->file(file), text(first.getBytes()));

    CSwcExpGenerator second = design(-300);
    ASSERT_TRUE(second.saveAs("Sew-Stitch-Monochrome"));
    CSwcExpGenerator other = design(700);
    ASSERT_TRUE(other.saveAs("Sew-Stitch-Multi-Color"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"Sew-Stitch-Monochrome (read-only)",
                                                   "Sew-Stitch-Multi-Color (read-only)"}));
    EXPECT_EQ(this->file(file), text(second.getBytes()));
    EXPECT_FALSE(has(file + CSwcExpGenerator::PENDING_SUFFIX));
    EXPECT_EQ(exceptions.thrown(), std::vector<std::string>{});
}

TEST_F(SWCExpSave, AFailedWriteKeepsTheOldDesignAndIsReported)
{
    const std::string file = MY_DESIGN_FOLDER + "Sew-Stitch-Monochrome";
    CSwcExpGenerator old = design(100);
    ASSERT_TRUE(old.saveAs("Sew-Stitch-Monochrome"));

    OXF::waitAllIdle();
    FSAI::IAbstractFactory::deleteInstance();
    FSAI::IAbstractFactory::setInstance(new CFailingReplacements("Sew-Stitch-Monochrome"));
    CSwcExpGenerator failing = design(-300);
    EXPECT_FALSE(failing.saveAs("Sew-Stitch-Monochrome"));

    EXPECT_EQ(entries(), std::vector<std::string>{"Sew-Stitch-Monochrome (read-only)"});
    EXPECT_EQ(this->file(file), text(old.getBytes()));
    EXPECT_FALSE(has(file + CSwcExpGenerator::PENDING_SUFFIX));
    EXPECT_EQ(exceptions.thrownWithIds(),
              std::vector<std::string>{
                  "3/1 SWC::CSwcExpGenerator: the design \"Sew-Stitch-Monochrome\" was not saved "
                  "in MyDesign: the design could not be written"});

    // A first design of a name fails the same way and leaves no entry.
    EXPECT_FALSE(failing.saveAs("Sew-Stitch-Monochrome-2"));
    EXPECT_EQ(entries(), std::vector<std::string>{"Sew-Stitch-Monochrome (read-only)"});
}

TEST_F(SWCExpSave, WithoutTheDeviceTheSaveIsReported)
{
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(device.get());
    OXF::waitAllIdle();
    device.reset();
    EXPECT_FALSE(design(100).saveAs("Sew-Stitch-Monochrome"));
    EXPECT_EQ(exceptions.thrown(),
              std::vector<std::string>{
                  "1 SWC::CSwcExpGenerator: the design \"Sew-Stitch-Monochrome\" was not saved "
                  "in MyDesign: the device or its catalog is missing"});
}

} // namespace
