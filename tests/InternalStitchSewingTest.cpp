// The machine's own stitch patterns sewn as the machine sews them: every pattern of every entry
// that the internal stitch folders' catalogs of the built data folder list goes through the
// processor in single mode (the plot tool's walk, tools/stitches/StitchPlot.h), and its needle
// path is checked for what the pattern is called: inside the needle's range, the zigzag
// swinging between its two widths, a buttonhole's beads on either side of the cut, the letter
// A's strokes. One golden plot per kind, worked out by hand from the pattern file (the working
// beside it in tests/golden/stitch_plots), is compared with the sewn path's plot pixel for pixel
// by ImageMagick; T52_UPDATE_GOLDEN redraws the golden plots from their way points.
#include "cmake/TestSourceRoot.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IErrorManager.h"
#include "pattern_processor/USP/CProcessor.h"
#include "platform/win/WinPng.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "tools/stitches/StitchPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace stitchsewing
{

namespace fs = std::filesystem;

fs::path builtData()
{
    return fs::read_symlink("/proc/self/exe").parent_path() / "AppData";
}

fs::path goldenFolder()
{
    const char* source = t52test::sourceRoot();
    return fs::path(source != nullptr ? source : ".") / "tests" / "golden" / "stitch_plots";
}

// The package's errors as text; warnings are let go.
class CErrors : public USP::IErrorHandler
{
public:
    void error(int id, const char* info) override { add(id, info); }
    void error(int id, int, const char* info) override { add(id, info); }
    void error(int id, int) override { add(id, ""); }
    void error(int id, const PARI::CParameterPtr&) override { add(id, ""); }
    void error(int id) override { add(id, ""); }
    void warning(int, const char*) override {}
    void warning(int, int, const char*) override {}
    void warning(int, int) override {}
    void warning(int, const PARI::CParameterPtr&) override {}
    void warning(int) override {}

    std::vector<std::string> log;

private:
    void add(int id, const char* info)
    {
        log.push_back("error " + std::to_string(id) + " " + info);
    }
};

// The points of one segment, in sewing order, and their X and Y ranges.
std::vector<stitchplot::SPoint> ofSegment(const stitchplot::SPath& path, int segment)
{
    std::vector<stitchplot::SPoint> points;
    for (const stitchplot::SPoint& point : path.points)
        if (point.segment == segment)
            points.push_back(point);
    return points;
}

double minX(const std::vector<stitchplot::SPoint>& points)
{
    double value = 1e9;
    for (const stitchplot::SPoint& point : points)
        value = std::min(value, point.x);
    return value;
}

double maxX(const std::vector<stitchplot::SPoint>& points)
{
    double value = -1e9;
    for (const stitchplot::SPoint& point : points)
        value = std::max(value, point.x);
    return value;
}

// The distance of a point from the line through a and b.
double offLine(const stitchplot::SPoint& p, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    return std::fabs(dy * (p.x - ax) - dx * (p.y - ay)) / std::hypot(dx, dy);
}

// A picture file of this test process in the temporary folder.
std::string tempPicture(const std::string& name)
{
    return (fs::temp_directory_path() /
            ("t52-stitches-" + name + "-" + std::to_string(::getpid()) + ".png"))
        .string();
}

// How many pixels of two pictures differ, as ImageMagick counts them.
std::string differingPixels(const std::string& expected, const std::string& actual)
{
    FILE* p =
        ::popen(("compare -metric AE '" + expected + "' '" + actual + "' null: 2>&1").c_str(), "r");
    if (p == nullptr)
        return "compare could not be started";
    char text[256] = {0};
    const size_t n = std::fread(text, 1, sizeof text - 1, p);
    ::pclose(p);
    return std::string(text, n);
}

class ShippedStitches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service manager this test installs goes with it: a machine booted later in the
        // process installs its own.
        ownServices = !OSSI::IOSServiceMGR::hasInstance();
        OSSWin32::COSServiceMGR::installDefault();
        USP::CUspManager::getInstance()->getErrorManager()->setErrorHandler(&errors);
        std::string error;
        ASSERT_TRUE(stitchplot::shippedEntries(builtData().string(), entries, error)) << error;
    }
    void TearDown() override
    {
        if (USP::CUspManager::exists())
            USP::CUspManager::getInstance()->getErrorManager()->setErrorHandler(nullptr);
        USP::CUspManager::destroy();
        if (ownServices)
            OSSI::IOSServiceMGR::deleteInstance();
    }

    // The entry "<folder>/<name>" read from the built data folder.
    USP::AElementPtr read(const std::string& name)
    {
        for (const stitchplot::SEntry& entry : entries)
        {
            if (entry.folder + "/" + entry.name == name)
            {
                USP::AElementPtr combination;
                std::string error;
                EXPECT_TRUE(stitchplot::readImportFile(entry.file, combination, error)) << error;
                return combination;
            }
        }
        ADD_FAILURE() << name << " is not listed";
        return USP::AElementPtr();
    }

    // Pattern `pattern` of the entry, sewn once; no error may be reported.
    stitchplot::SPath sew(const std::string& name, int pattern = 0)
    {
        stitchplot::SPath path;
        const USP::AElementPtr combination = read(name);
        if (combination.isNull())
            return path;
        errors.log.clear();
        std::string error;
        EXPECT_TRUE(
            stitchplot::sewPattern(combination, pattern, stitchplot::SSewOptions(), path, error))
            << name << ": " << error;
        EXPECT_EQ(errors.log, std::vector<std::string>{}) << name;
        return path;
    }

    static double ownDouble(USP::AElement* element, int id)
    {
        PARI::CParameterHandle property;
        element->getOwnProperty(property, id);
        return property.isNull() ? std::nan("") : property->getValue(PARI::TEMP, true)->getDouble();
    }

    CErrors errors;
    std::vector<stitchplot::SEntry> entries;
    bool ownServices = false;
};

TEST_F(ShippedStitches, TheCatalogsListEveryShippedEntry)
{
    std::vector<std::string> names;
    for (const stitchplot::SEntry& entry : entries)
    {
        names.push_back(entry.folder + "/" + entry.name);
        EXPECT_TRUE(fs::is_regular_file(entry.file)) << entry.file;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SewAlphabets/1.xml",
                                               "Buttonhole/1.xml",
                                               "Buttonhole/2.xml",
                                               "Buttonhole/3.xml",
                                               "Buttonhole/4.xml",
                                               "Buttonhole/5.xml",
                                               "Buttonhole/6.xml",
                                               "Decorative/1.xml",
                                               "Decorative/2.xml",
                                               "Quilt/1.xml",
                                               "Practical/1.xml",
                                               "Practical/2.xml",
                                               "MyCombination/1.xml",
                                               "PatternFamilies/1.xml",
                                               "PatternFamilies/2.xml",
                                               "PatternFamilies/3.xml",
                                               "Utility/1.xml",
                                               "Utility/2.xml",
                                               "Utility/3.xml",
                                               "Utility/4.xml",
                                               "Utility/5.xml",
                                               "Utility/6.xml",
                                               "Utility/7.xml",
                                               "Utility/8.xml",
                                               "Utility/9.xml",
                                               "ZLT/1.xml",
                                               "ZLT/2.xml",
                                               "SrcFeedDogBalanceStitches/1.xml",
                                               "SrcDurationRunStitches/1.xml",
                                               "PTButtonhole/1.xml",
                                               "PTFeedDogBalanceStitches/1.xml"}));
}

// Every pattern ends its pass within the needle's range, and every one of its segments sews.
TEST_F(ShippedStitches, EveryPatternIsSewnInsideTheNeedleRangeWithAllItsSegments)
{
    int patterns = 0;
    for (const stitchplot::SEntry& entry : entries)
    {
        const std::string name = entry.folder + "/" + entry.name;
        const USP::AElementPtr combination = read(name);
        ASSERT_FALSE(combination.isNull()) << name;
        for (int p = 0; p < combination->getChildCount(); ++p)
        {
            SCOPED_TRACE(name + " pattern " + std::to_string(p));
            const stitchplot::SPath path = sew(name, p);
            ++patterns;
            EXPECT_DOUBLE_EQ(path.xMin, -4.5);
            EXPECT_DOUBLE_EQ(path.xMax, 4.5);
            EXPECT_GE(path.points.size(), 3U);
            std::set<int> segments;
            for (const stitchplot::SPoint& point : path.points)
            {
                EXPECT_TRUE(point.x >= path.xMin && point.x <= path.xMax) << point.x;
                EXPECT_TRUE(point.stitch);
                segments.insert(point.segment);
            }
            EXPECT_EQ(static_cast<int>(segments.size()), combination->getChild(p)->getChildCount());
        }
    }
    // 24 before the seven single-pattern utility entries (types 37, 38, 39, 43, 48, 49, 50),
    // and the stitch regulator's two.
    EXPECT_EQ(patterns, 33);
}

// The sewing controller hands the tension axis the processor's control link SEW_THREAD_TENSION
// once it has taken a command; a pattern without it is sewn with no tension at all. Every
// shipped pattern carries the pattern level's default, 0.5 in 0 to 1.
TEST_F(ShippedStitches, EveryPatternHandsTheSewingControllerItsThreadTension)
{
    USP::CProcessor* processor = USP::CProcessor::getInstance();
    for (const stitchplot::SEntry& entry : entries)
    {
        const std::string name = entry.folder + "/" + entry.name;
        const USP::AElementPtr combination = read(name);
        ASSERT_FALSE(combination.isNull()) << name;
        for (int p = 0; p < combination->getChildCount(); ++p)
        {
            SCOPED_TRACE(name + " pattern " + std::to_string(p));
            processor->start(false);
            ASSERT_TRUE(processor->setCombination(combination) && processor->process(false));
            ASSERT_TRUE(p == 0 || processor->rewind(p, -1, -1));
            ASSERT_FALSE(processor->computeNextSewCommand(false).isNull());
            const PARI::CParameterPtr tension =
                processor->getControlLinkParameter(PARI::SEW_THREAD_TENSION);
            processor->reset();
            ASSERT_FALSE(tension.isNull());
            ASSERT_TRUE(tension->hasNumericValue(PARI::TEMP, true));
            ASSERT_NE(tension->getMin(), nullptr);
            ASSERT_NE(tension->getMax(), nullptr);
            EXPECT_FLOAT_EQ(tension->getValue(PARI::TEMP, true)->getFloat(), 0.5F);
            EXPECT_FLOAT_EQ(tension->getMin()->getFloat(), 0.0F);
            EXPECT_FLOAT_EQ(tension->getMax()->getFloat(), 1.0F);
        }
    }
}

TEST_F(ShippedStitches, ZigzagSwingsBetweenItsTwoWidthsForItsSixPasses)
{
    const stitchplot::SPath path = sew("Practical/2.xml");
    // Four stitches a pass, six passes.
    ASSERT_EQ(path.points.size(), 24U);
    for (size_t k = 0; k < path.points.size(); ++k)
    {
        EXPECT_DOUBLE_EQ(path.points[k].x, k % 2 == 0 ? -2.5 : 2.5) << k;
        EXPECT_NEAR(path.points[k].y, 0.4 * static_cast<double>(k), 0.0005) << k;
    }
}

TEST_F(ShippedStitches, ButtonholeBeadsLieOnEitherSideOfTheCutWithTheCuttingSpaceBetween)
{
    std::set<std::pair<double, double>> shapes;
    for (int mode = 2; mode <= 7; ++mode)
    {
        const std::string name = "Buttonhole/" + std::to_string(mode - 1) + ".xml";
        SCOPED_TRACE(name);
        const USP::AElementPtr combination = read(name);
        ASSERT_FALSE(combination.isNull());
        EXPECT_EQ(ownDouble(combination.get(), PARI::SEW_LENGTH_CONTROL_MODE), mode);
        const double cut =
            ownDouble(combination->getChild(0), PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
        EXPECT_NEAR(cut, 0.37, 1e-6);

        const stitchplot::SPath path = sew(name);
        const auto left = ofSegment(path, 1);
        const auto right = ofSegment(path, 3);
        ASSERT_GE(left.size(), 8U);
        ASSERT_GE(right.size(), 8U);
        // The beads: left of the cut and right of it, the cutting space between their inner
        // edges, as wide as each other.
        EXPECT_NEAR(maxX(left), -cut / 2, 1e-6);
        EXPECT_NEAR(minX(right), cut / 2, 1e-6);
        const double width = maxX(right);
        EXPECT_NEAR(minX(left), -width, 1e-6);
        // Both bar tacks reach over both beads.
        for (int bar : {0, 2})
        {
            const auto tack = ofSegment(path, bar);
            EXPECT_NEAR(minX(tack), -width, 1e-6) << bar;
            EXPECT_NEAR(maxX(tack), width, 1e-6) << bar;
        }
        // The left bead is sewn forward, the right one back beside it: the seam turns.
        for (size_t i = 1; i < left.size(); ++i)
            EXPECT_GT(left[i].y, left[i - 1].y) << i;
        for (size_t i = 1; i < right.size(); ++i)
            EXPECT_LT(right[i].y, right[i - 1].y) << i;
        const double step = left[1].y - left[0].y;
        EXPECT_NEAR(right.front().y, left.back().y, 2 * step);
        EXPECT_NEAR(right.back().y, left.front().y, 4 * step);
        shapes.insert({width, step});
    }
    EXPECT_EQ(shapes.size(), 6U) << "each mode has a buttonhole of its own";
}

TEST_F(ShippedStitches, LetterAIsTwoSlantedStrokesAndABar)
{
    const stitchplot::SPath path = sew("SewAlphabets/1.xml");
    // The glyph's way points, in sewing order: left foot, apex, right foot, the bar's ends.
    struct SWay
    {
        double x, y;
    };
    const SWay ways[] = {{-2.0, 0.0}, {0.0, -5.0}, {2.0, 0.0}, {1.2, -2.0}, {-1.2, -2.0}};
    size_t at = 0;
    for (const SWay& way : ways)
    {
        while (at < path.points.size() && (std::fabs(path.points[at].x - way.x) > 0.01 ||
                                           std::fabs(path.points[at].y - way.y) > 0.01))
            ++at;
        EXPECT_LT(at, path.points.size()) << "no way point (" << way.x << ", " << way.y << ")";
    }
    for (const stitchplot::SPoint& p : ofSegment(path, 0))
        EXPECT_LT(offLine(p, -2.0, 0.0, 0.0, -5.0), 0.01) << p.x << " " << p.y;
    for (const stitchplot::SPoint& p : ofSegment(path, 1))
        EXPECT_LT(offLine(p, 0.0, -5.0, 2.0, 0.0), 0.01) << p.x << " " << p.y;
    // The bar: from the right stroke across to the left one at one height.
    const auto bar = ofSegment(path, 2);
    ASSERT_GE(bar.size(), 3U);
    EXPECT_LT(offLine(bar.front(), 0.0, -5.0, 2.0, 0.0), 0.01);
    for (size_t i = 1; i < bar.size(); ++i)
    {
        EXPECT_LT(offLine(bar[i], 1.2, -2.0, -1.2, -2.0), 0.01);
        EXPECT_LT(bar[i].x, bar[i - 1].x);
    }
    EXPECT_LT(offLine(bar.back(), -2.0, 0.0, 0.0, -5.0), 0.01);
}

// The satins taper in over their intro, keep their width and taper out over their finish.
TEST_F(ShippedStitches, TaperedSatinsWidenKeepTheirWidthAndNarrow)
{
    for (const char* name : {"Decorative/1.xml", "Decorative/2.xml"})
    {
        SCOPED_TRACE(name);
        const stitchplot::SPath path = sew(name);
        const auto intro = ofSegment(path, 0);
        const auto main = ofSegment(path, 1);
        const auto finish = ofSegment(path, 2);
        ASSERT_GE(intro.size(), 4U);
        ASSERT_GE(finish.size(), 4U);
        for (size_t i = 2; i < intro.size(); ++i)
            EXPECT_GE(std::fabs(intro[i].x) + 1e-9, std::fabs(intro[i - 2].x)) << i;
        EXPECT_LT(std::fabs(intro.front().x), 1.0);
        for (const stitchplot::SPoint& p : main)
            EXPECT_DOUBLE_EQ(std::fabs(p.x), 2.5);
        for (size_t i = 2; i < finish.size(); ++i)
            EXPECT_LE(std::fabs(finish[i].x), std::fabs(finish[i - 2].x) + 1e-9) << i;
        EXPECT_LT(std::fabs(finish.back().x), 1.0);
    }
}

// The quilt pattern sews its wave segment four times a pass and its pattern three times.
TEST_F(ShippedStitches, CountedSegmentAndPatternRepeatsAreSewnTheirCount)
{
    const stitchplot::SPath path = sew("Quilt/1.xml");
    std::vector<int> crests; // the wave's swings to the right, one a pass, per visit
    int previous = -1;
    for (const stitchplot::SPoint& point : path.points)
    {
        if (point.segment == 1 && previous != 1)
            crests.push_back(0);
        if (point.segment == 1 && point.x == 2.5)
            ++crests.back();
        previous = point.segment;
    }
    EXPECT_EQ(crests, (std::vector<int>{4, 4, 4}));
}

// One golden plot per kind. The way points worked out by hand draw the golden plot; the sewn
// path draws the same picture.
TEST_F(ShippedStitches, PlotsOfEachKindMatchTheirGoldenPlots)
{
    struct SKind
    {
        const char* kind;
        const char* entry;
    };
    const SKind kinds[] = {{"straight", "Practical/1.xml"},
                           {"zigzag", "Practical/2.xml"},
                           {"buttonhole", "Buttonhole/2.xml"},
                           {"letter", "SewAlphabets/1.xml"}};
    for (const SKind& k : kinds)
    {
        SCOPED_TRACE(k.kind);
        const std::string golden = (goldenFolder() / (std::string(k.kind) + ".png")).string();
        std::ifstream list(goldenFolder() / (std::string(k.kind) + ".txt"));
        stitchplot::SPath expected;
        std::string error;
        ASSERT_TRUE(list && stitchplot::readPoints(list, expected, error)) << error;
        const std::string drawn = tempPicture(std::string(k.kind) + "-expected");
        ASSERT_TRUE(stitchplot::writePlot(drawn, expected, error)) << error;
        if (std::getenv("T52_UPDATE_GOLDEN") != nullptr)
            fs::copy_file(drawn, golden, fs::copy_options::overwrite_existing);
        EXPECT_EQ(differingPixels(golden, drawn), "0") << "the way points draw " << drawn;

        const stitchplot::SPath sewn = sew(k.entry);
        std::ostringstream sewnText;
        std::ostringstream expectedText;
        stitchplot::writePoints(sewnText, {"", sewn.xMin, sewn.xMax, sewn.points});
        stitchplot::writePoints(expectedText, expected);
        EXPECT_EQ(sewnText.str(), expectedText.str());
        const std::string actual = tempPicture(k.kind);
        ASSERT_TRUE(stitchplot::writePlot(actual, sewn, error)) << error;
        const std::string differing = differingPixels(golden, actual);
        EXPECT_EQ(differing, "0") << "sewn plot: " << actual;
        fs::remove(drawn);
        if (differing == "0")
            fs::remove(actual);
    }
}

// The tool that the build runs draws every shipped pattern and its path.
TEST_F(ShippedStitches, ThePlotToolDrawsEveryShippedPattern)
{
    const fs::path plots =
        fs::temp_directory_path() / ("t52-stitch-plots-" + std::to_string(::getpid()));
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "t52stitchplot";
    const std::string command =
        "'" + tool.string() + "' '" + builtData().string() + "' '" + plots.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> drawn;
    for (const fs::directory_entry& file : fs::directory_iterator(plots))
        drawn.push_back(file.path().filename().string());
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::string> expected;
    for (const stitchplot::SEntry& entry : entries)
    {
        const std::string stem = entry.folder + "-" + fs::path(entry.name).stem().string();
        const int patterns = entry.folder == "MyCombination" ? 3 : 1;
        for (int p = 1; p <= patterns; ++p)
        {
            const std::string name = patterns > 1 ? stem + "-" + std::to_string(p) : stem;
            expected.push_back(name + ".png");
            expected.push_back(name + ".txt");
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
    // Each plot is a picture that ImageMagick reads, of the path's size.
    std::ifstream path(plots / "SewAlphabets-1.txt");
    stitchplot::SPath letter;
    std::string error;
    ASSERT_TRUE(stitchplot::readPoints(path, letter, error)) << error;
    const stitchplot::SPicture picture = stitchplot::draw(letter);
    FILE* p = ::popen(
        ("identify -format '%w %h' '" + (plots / "SewAlphabets-1.png").string() + "' 2>&1").c_str(),
        "r");
    ASSERT_NE(p, nullptr);
    char size[64] = {0};
    std::fread(size, 1, sizeof size - 1, p);
    ::pclose(p);
    EXPECT_EQ(std::string(size),
              std::to_string(picture.width) + " " + std::to_string(picture.height));
    fs::remove_all(plots);
}

// Bad input is a clear error: a file that is no object file, a way-point list with a line that
// is not a point.
TEST_F(ShippedStitches, BadFilesAreErrorsNamingWhatIsWrong)
{
    const fs::path folder =
        fs::temp_directory_path() / ("t52-stitch-bad-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct SCase
    {
        const char* text;
        const char* error;
    };
    const SCase files[] = {{"", "not an object file"},
                           {"<OBJECT>\r\n<Elem", "not an object file"},
                           {"<OBJECT>\r\n<ElementTreePacker ID=\"1 \"  VERSION=\"2 \">\r\n"
                            "</OBJECT>\r\n",
                            "the element tree cannot be read"}};
    for (const SCase& c : files)
    {
        const std::string file = (folder / "bad.xml").string();
        std::ofstream(file, std::ios::binary) << c.text;
        USP::AElementPtr combination;
        std::string error;
        EXPECT_FALSE(stitchplot::readImportFile(file, combination, error)) << c.text;
        EXPECT_EQ(error, file + ": " + c.error);
        EXPECT_TRUE(combination.isNull());
    }
    USP::AElementPtr none;
    std::string error;
    EXPECT_FALSE(stitchplot::readImportFile((folder / "missing.xml").string(), none, error));
    EXPECT_EQ(error, (folder / "missing.xml").string() + ": cannot be read");
    EXPECT_FALSE(stitchplot::shippedEntries((folder / "nothing").string(), entries, error));

    const std::pair<const char*, const char*> lists[] = {
        {"range 1 -1\n", "line 1: a range needs min and max"},
        {"0 1.0\n", "line 1: expected <segment> <x> <y> [move]"},
        {"# fine\n0 1 2\nx 1 2\n", "line 3: expected <segment> <x> <y> [move]"},
        {"0 1 2 jump\n", "line 1: unknown word jump"},
        {"0 nan 2\n", "line 1: expected <segment> <x> <y> [move]"}};
    for (const auto& [text, expected] : lists)
    {
        std::istringstream in(text);
        stitchplot::SPath path;
        std::string message;
        EXPECT_FALSE(stitchplot::readPoints(in, path, message)) << text;
        EXPECT_EQ(message, expected);
    }
    fs::remove_all(folder);
}

} // namespace stitchsewing
