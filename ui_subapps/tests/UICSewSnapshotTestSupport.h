// Fixtures of the stitch previews' tests: a 16-bit kit screen with nothing published yet and a
// parameter owner recording change requests, a bitmap factory that delivers one red square
// for every name, hand-built bus stitches and a fake combination as the patterns' owner.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include "parameters/PARI/CReadParamSet.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "platform/win/WinPng.h"
#include "runtime/MSBI/CSewPatternStitches.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotPattern.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace UICSewTest
{

using Snapshot = UICSew::CUICSewStitchSnapshot;
using Pattern = UICSew::CUICSewStitchSnapshotPattern;

const uint16_t kRangeGrey = UIF::makeRgb565(180, 180, 180);
const uint16_t kLineGrey = UIF::makeRgb565(70, 70, 70);
const uint16_t kBlue = UIF::makeRgb565(0, 0, 255);
const uint16_t kGreen = UIF::makeRgb565(0, 221, 0);
const uint16_t kRed = 0xB800;
const uint16_t kIconRed = 0xF800;

// Every bitmap name opens a 4 x 4 square of pure red (a BMP file).
class CRedSquareFactory : public UIF::IUIFBitmapStreamFactory
{
public:
    CRedSquareFactory()
    {
        PegOwnedBitmap square;
        square.allocate(4, 4, 16, 0);
        std::fill(square.pixels16(), square.pixels16() + 16, kIconRed);
        int32_t length = 0;
        std::unique_ptr<uint8_t[]> stream = UIF::createBmpStream(&square.bitmap, length);
        m_bmp.assign(stream.get() + 3, stream.get() + length);
    }
    UIF::CUIFValueModel* createLanguageModel() override { return nullptr; }
    const uint8_t* getMissingBitmapStream(const char*, int32_t& length) override
    {
        length = 0;
        return nullptr;
    }
    IStreamReader* openStream(const char*) override { return new CReader(m_bmp); }
    bool exists(const char*) override { return true; }
    void setLanguage(const char*) override {}

private:
    class CReader : public IStreamReader
    {
    public:
        explicit CReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
        int getSize() override { return static_cast<int>(m_bytes.size()); }
        std::string getType() override { return "bmp"; }
        int read(uint8_t* buffer, int count) override
        {
            const int n = std::min<int>(count, static_cast<int>(m_bytes.size() - m_at));
            std::memcpy(buffer, m_bytes.data() + m_at, static_cast<size_t>(n));
            m_at += static_cast<size_t>(n);
            return n;
        }

    private:
        const std::vector<uint8_t>& m_bytes;
        size_t m_at = 0;
    };

    std::vector<uint8_t> m_bmp;
};

// The patterns' owner: the combination's position as the test sets it.
struct CFakeOwner : Pattern::IOwner
{
    float getValue() override { return static_cast<float>(current); }
    float getMaximum() override { return static_cast<float>(last); }
    int32_t getActionIndex() override { return action; }
    int32_t getSegmentIndex() override { return segment; }
    int32_t getSegmentRepetition() override { return repetition; }
    bool isInsertBeforeFirst() override { return insertBeforeFirst; }

    int32_t current = 0;
    int32_t last = 0;
    int32_t action = 0;
    int32_t segment = 0;
    int32_t repetition = 0;
    bool insertBeforeFirst = false;
};

// One stitch of a hand-built segment.
struct CStep
{
    int32_t dx;
    int32_t dy;
    int16_t xBalance = 0;
    int16_t yBalance = 0;
    bool move = false;
};

struct CSegmentPlan
{
    int16_t index;
    int16_t repeat;
    std::vector<CStep> steps;
};

// A pattern of the bus: index, repetition count, type and sideways flag when given, segments.
inline MSBI::CSewPatternStitchesPtr makePattern(int16_t index, int16_t repetitions,
                                                const std::vector<CSegmentPlan>& segments,
                                                int32_t type = -1, bool sideways = false)
{
    PARI::CReadParamSet parameters;
    if (type >= 0)
        parameters.addParameter(
            new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(type)));
    if (sideways)
        parameters.addParameter(
            new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true)));
    MSBI::CSewPatternStitchesPtr pattern(
        new MSBI::CSewPatternStitches(index, repetitions, parameters));
    for (const CSegmentPlan& plan : segments)
    {
        MSBI::CSewSegmentStitches* segment = pattern->addSegment(plan.index, plan.repeat);
        for (const CStep& s : plan.steps)
            segment->addStitch(s.dx, s.dy, s.xBalance, s.yBalance, s.move ? 1 : 0);
    }
    return pattern;
}

// The 320 x 240 frame against ui_subapps/tests/golden/<name>.png, compared by ImageMagick; on a
// mismatch the actual picture stays in the temporary folder, and T52_UPDATE_GOLDEN rewrites the
// golden one.
inline void expectGoldenPicture(const uint16_t* frame, const std::string& name)
{
    const char* source = t52test::sourceRoot();
    ASSERT_NE(nullptr, source) << "T52_SOURCE_DIR names the source tree";
    const std::string golden = std::string(source) + "/ui_subapps/tests/golden/" + name + ".png";
    const std::string actual = (std::filesystem::temp_directory_path() /
                                ("t52-" + name + "-" + std::to_string(::getpid()) + ".png"))
                                   .string();
    ASSERT_TRUE(WinPng::writeRgb565(actual, frame, 320, 320, 240, ""));
    if (std::getenv("T52_UPDATE_GOLDEN"))
        std::filesystem::copy_file(actual, golden,
                                   std::filesystem::copy_options::overwrite_existing);
    FILE* p =
        ::popen(("compare -metric AE '" + golden + "' '" + actual + "' null: 2>&1").c_str(), "r");
    ASSERT_NE(nullptr, p);
    char buf[256] = {0};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    EXPECT_EQ("0", std::string(buf, n)) << "actual picture: " << actual;
    if (std::string(buf, n) == "0")
        std::filesystem::remove(actual);
}

// Publishing, the kit screen (320 x 240 unless told), the red-square factory; the display
// width, the icon table and the loaded pictures are put back afterwards.
class CSnapshotFixture : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        kit = std::make_unique<PegKit>(m_screenWidth, 240);
        UIF::setBitmapStreamFactory(&m_factory);
        UIF::CUIFLoadableBitmapProvider::unloadAll();
    }
    void TearDown() override
    {
        Snapshot::getPatternTypeIcons().clear();
        Snapshot::setDisplayWidth(Snapshot::MIN_DISPLAY_WIDTH);
        UIF::CUIFLoadableBitmapProvider::unloadAll();
        UIF::setBitmapStreamFactory(nullptr);
        kit.reset();
        UICIParamTest::CParamFixture::TearDown();
    }

    template <class T> void publishValue(int id, T value)
    {
        publish(UICIParamTest::makeParameter<T>(id, value));
    }
    void publishList(int id, const std::vector<double>& values)
    {
        publish(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(values))));
    }

    uint16_t pixel(int x, int y) { return kit->screen.getPixel(x, y); }
    // Pixels of the colour in the rectangle.
    int count(const PegRect& r, uint16_t colour)
    {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                n += pixel(x, y) == colour;
        return n;
    }
    // The columns of row y holding the colour.
    std::vector<int> columns(int y, uint16_t colour, int from = 0, int to = 319)
    {
        std::vector<int> found;
        for (int x = from; x <= to; ++x)
            if (pixel(x, y) == colour)
                found.push_back(x);
        return found;
    }

    int m_screenWidth = 320;
    std::unique_ptr<PegKit> kit;
    CRedSquareFactory m_factory;
};

} // namespace UICSewTest
