// Seams on the whole machine booted in this process on the virtual clock, sewn from the pedal
// with the zigzag ("Practical", "2.xml") the screen loads over the bus: the tie-up stitches at
// the seam's start, the thread tension set where the needle is out of the fabric, the default
// thread tension on the patterns' scale, and back-stepping past the seam's first stitch with the
// panel's back-stepping key.
//
// The zigzag's pass (four stitches, the needle at -2.5, 2.5, -2.5, 2.5 mm, each fed 0.4 mm) is
// taken from the processor before the pedal goes down; the loaded seam stands on its first
// stitch, the needle at -2.5.
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "tests/SewingRoadSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace SeamRoad
{

using t52sew::SHeard;
using t52sew::SSewnStitch;
using t52sew::SStitch;

// The panel's back-stepping key (its press is the machine function 2, its release 3).
constexpr int32_t kBackSteppingKey = 9;

class SeamRoad : public t52sew::CSewingRoadTest
{
protected:
    // Steps on, listening, until count stitch entries were heard or maxTicks have passed.
    void untilEntries(size_t count, int maxTicks)
    {
        for (int tick = 0; tick < maxTicks && stitchEntries().size() < count; ++tick)
            stepAndListen();
    }

    // The needle and feed a stitch leaves the steppers with: the last of each it sent (a stitch
    // that is placed again sends them again).
    static SStitch lastOf(const SSewnStitch& stitch)
    {
        return {stitch.npx.empty() ? -1000.0 : stitch.npx.back().value,
                stitch.ffy.empty() ? -1000.0 : stitch.ffy.back().value};
    }

    // The first entry's tick at or after tick, or 0.
    uint64_t entryAtOrAfter(uint64_t tick) const
    {
        for (uint64_t entry : stitchEntries())
            if (entry >= tick)
                return entry;
        return 0;
    }
};

// A fresh copy's sewing controller configuration with its keys replaced (the file keeps its
// CRLF lines), before the machine boots from it.
void configure(const std::filesystem::path& data,
               const std::vector<std::pair<std::string, std::string>>& keys)
{
    const std::filesystem::path file = data / "V" / "SWC_CSwcConfiguration1.xml";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (const auto& [key, value] : keys)
    {
        const std::string open = "<" + key + ">";
        const size_t at = text.find(open);
        ASSERT_NE(at, std::string::npos) << key;
        const size_t end = text.find("</" + key + ">", at);
        text.replace(at + open.size(), end - at - open.size(), value + " ");
    }
    std::ofstream(file, std::ios::binary) << text;
}

// The tie-up stitches are asked for as the machine's setting asks for them: a change request of
// TAV_TIE_UP_STITCHES to the set "SWC" that holds it, which publishes it; the tie-up
// in-operation then inserts the regular tie-up stitches. No screen sets that count: the setup
// screen's sewing settings page switches TAV_TIE_UP_STITCHES_ENABLED, which nothing on the
// machine reads, so the road asks for the count itself. Worked out from the data before the run:
// - "Tie-up regular" (Utility "6.xml", written by tools/stitches/make_stitches.py) compiles into
//   four stitches that keep the needle where it stands and feed 0.3, -0.3, 0.3 and 0.3 mm;
// - inserted at the needle's position, -2.5: the first is placed at once (the seam stands), the
//   pedal's start places it again, and the first three entries sew the other three;
// - then the seam goes on from the stitch it stood on when they began: the pass's first stitch
//   (-2.5, 0.4), so entry 3 + k sews stitch k of the pass, pass after pass: the needle alternates
//   -2.5 and 2.5 and every feed is 0.4.
TEST_F(SeamRoad, TieUpStitchesSewAtTheNeedleAndHandTheSeamBackToItsFirstStitch)
{
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(requestZigzag());
    const std::vector<SStitch> pass = expectedPass();
    ASSERT_EQ(pass.size(), 4u);
    m_probe->take();
    send([](t52sew::CSewingProbe& p) {
        ASSERT_TRUE(p.setting.sendLong(PARI::TAV_TIE_UP_STITCHES, 3));
    });
    OXF::stepMs(200);
    const std::vector<SHeard> inserted = m_probe->take();

    pressPedal();
    sewFor(16, 3000);
    releasePedal();
    const std::vector<SSewnStitch> sewn = sewnStitches();
    ASSERT_GE(sewn.size(), 16u) << "stitches sewn";

    // Before the first entry the seam stands on the first tie-up stitch.
    std::vector<SHeard> placed = inserted;
    for (const SHeard& heard : m_heard)
        if (heard.tick < sewn[0].in)
            placed.push_back(heard);
    std::vector<double> needle;
    std::vector<double> feed;
    for (const SHeard& heard : placed)
    {
        if (heard.kind == "npx")
            needle.push_back(heard.value);
        else if (heard.kind == "ffy")
            feed.push_back(heard.value);
    }
    ASSERT_FALSE(needle.empty());
    ASSERT_FALSE(feed.empty());
    EXPECT_NEAR(needle.back(), -2.5, 1e-4) << "the first tie-up stitch at the needle";
    EXPECT_NEAR(feed.back(), 0.3, 1e-4);

    const SStitch tieUps[] = {{-2.5, -0.3}, {-2.5, 0.3}, {-2.5, 0.3}};
    for (size_t k = 0; k < 16; ++k)
    {
        SCOPED_TRACE("entry " + std::to_string(k));
        const SStitch expected = k < 3 ? tieUps[k] : pass[(k - 3) % pass.size()];
        const std::string around = heardBetween(sewn[k].in, sewn[k].next);
        ASSERT_EQ(sewn[k].npx.size(), 1u) << around;
        ASSERT_EQ(sewn[k].ffy.size(), 1u) << around;
        EXPECT_NEAR(sewn[k].npx[0].value, expected.x, 1e-4) << around;
        EXPECT_NEAR(sewn[k].ffy[0].value, expected.feedY, 1e-4) << around;
    }
}

// The panel's back-stepping key held while the pedal is down: ten stitches forward, then twelve
// back, then the release. Worked out from the Parts before the run:
// - the seam's history, restarted where the seam starts, holds the stitches that precede its
//   first in the pattern: the zigzag's pass repeating, so they alternate as the seam does;
// - each back step sews at the needle position of the next older entry and moves the fabric
//   back by the feed of the one older still: needles alternating, feeds -0.4, past the seam's
//   first stitch as well (ten steps reach it, twelve go two beyond);
// - the release restores: each stitch hands out the next newer entry up to the newest, which is
//   handed out once more as regular sewing resumes with the walk's next stitch; it sews as many
//   stitches as were sewn back, needles still alternating, feeds 0.4.
// The key goes down in the tick of the tenth entry and up in the tick of the twenty-second: the
// stitches of entries 10 to 21 (twelve) step back, those of 22 to 33 (twelve) restore. The
// published SEW_BACK_STEPPING_MODE goes 1, 2, 0.
TEST_F(SeamRoad, BackSteppingPastTheSeamsStartKeepsTheZigzagAndTheReleaseWalksBackToTheNewest)
{
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(requestZigzag());
    ASSERT_EQ(expectedPass().size(), 4u);
    pressPedal();
    untilEntries(10, 2000);
    MSBI::IMsgBusMGR::findMsgBus()->sendMsg(new MSBI::CMsgSimKeyPressed(kBackSteppingKey));
    untilEntries(22, 2000);
    MSBI::IMsgBusMGR::findMsgBus()->sendMsg(new MSBI::CMsgSimKeyReleased(kBackSteppingKey));
    untilEntries(46, 2000);
    releasePedal();

    // The seam's start publishes regular sewing (0) as well: the modes from the key's on.
    std::vector<std::pair<double, uint64_t>> modes;
    for (const SHeard& heard : m_heard)
        if (heard.kind == "mode" && (!modes.empty() || heard.value != 0.0))
            modes.push_back({heard.value, heard.tick});
    ASSERT_EQ(modes.size(), 3u) << heardBetween(m_pressedAt, m_pressedAt + 2000);
    EXPECT_EQ(modes[0].first, 1.0);
    EXPECT_EQ(modes[1].first, 2.0);
    EXPECT_EQ(modes[2].first, 0.0);

    const std::vector<SSewnStitch> sewn = sewnStitches();
    ASSERT_GE(sewn.size(), 45u);
    size_t back = 0;
    size_t restoring = 0;
    for (size_t k = 0; k < 45; ++k)
    {
        SCOPED_TRACE("entry " + std::to_string(k));
        const SStitch stitch = lastOf(sewn[k]);
        const std::string around = heardBetween(sewn[k].in, sewn[k].next);
        EXPECT_NEAR(std::fabs(stitch.x), 2.5, 1e-4) << around;
        if (k > 0)
        {
            EXPECT_NEAR(stitch.x, -lastOf(sewn[k - 1]).x, 1e-4) << "the needle alternates";
        }
        EXPECT_NEAR(std::fabs(stitch.feedY), 0.4, 1e-4) << around;
        const bool stepsBack = sewn[k].in >= modes[0].second && sewn[k].in < modes[1].second;
        const bool restores = sewn[k].in >= modes[1].second && sewn[k].in < modes[2].second;
        EXPECT_EQ(stitch.feedY < 0.0, stepsBack) << around;
        back += stepsBack ? 1 : 0;
        restoring += restores ? 1 : 0;
    }
    EXPECT_EQ(back, 12u);
    EXPECT_EQ(restoring, 12u) << "the release walks forward as far as the key walked back";
}

// The sewing controller's configuration of a fresh copy of the data folder with keys replaced
// before the machine boots from it.
class SeamRoadConfigured : public SeamRoad
{
protected:
    explicit SeamRoadConfigured(std::vector<std::pair<std::string, std::string>> keys)
        : m_keys(std::move(keys))
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(configure(m_machine.data(), m_keys));
        SeamRoad::SetUp();
    }

private:
    std::vector<std::pair<std::string, std::string>> m_keys;
};

// A shifter that changes the thread tension with every stitch: the needle-position shifter as
// the machine's default, emphasis 0.1.
class SeamTensionRoad : public SeamRoadConfigured
{
protected:
    SeamTensionRoad()
        : SeamRoadConfigured({{"DefaultThreadTensionShifter", "\"TTSNeedlePositionControlled\""},
                              {"DefaultThreadTensionShifterEmphasis", "0.1"}})
    {
    }
};

// Where the needle is out of the fabric: from position 108 of the shaft's 144 on, over the
// top, to 36, where it goes in again.
bool needleOut(int32_t position)
{
    return position >= 108 || (position >= 0 && position < 36);
}

// The tension follows the stitch only where the needle is out of the fabric. The needle-position
// shifter offsets the zigzag's 0.5 by 0.1 x (x + 4.5) / 9 for the needle's new position x, so the
// tension requested alternates between 0.5222 (x -2.5) and 0.5778 (x 2.5), sent when the stitch is
// taken, at the entry into "NPX_Enable" (positions 109 to 113, the needle just out); on the
// stepper's line (1250 t - 150) that is about 70 steps a stitch. Each tick in which the emulated
// stepper "stThreadTension" moves ends with the needle out of the fabric: it moves from the
// needle's exit and has stood still before the next penetration.
TEST_F(SeamTensionRoad, APerStitchTensionMovesTheStepperOnlyWhileTheNeedleIsOut)
{
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(requestZigzag());
    pressPedal();
    sewFor(20, 3000);
    releasePedal();
    const std::vector<SSewnStitch> sewn = sewnStitches();
    ASSERT_GE(sewn.size(), 20u);

    std::vector<double> requests;
    for (const SHeard& heard : m_heard)
        if (heard.kind == "tension" && heard.tick >= sewn[0].in && heard.tick < sewn[19].next)
            requests.push_back(heard.value);
    ASSERT_FALSE(requests.empty());
    for (double request : requests)
        EXPECT_TRUE(std::fabs(request - 0.52222) < 1e-4 || std::fabs(request - 0.57778) < 1e-4)
            << request;

    size_t moves = 0;
    for (auto tick = m_steppers.begin(); tick != m_steppers.end(); ++tick)
    {
        if (tick == m_steppers.begin() || tick->first < sewn[0].in || tick->first > sewn[19].next)
            continue;
        const double before = std::prev(tick)->second.tension;
        if (tick->second.tension == before)
            continue;
        ++moves;
        EXPECT_TRUE(needleOut(tick->second.shaft))
            << "the tension stepper moved from " << before << " to " << tick->second.tension
            << " in the tick ending at tick " << tick->first << ", the shaft at "
            << tick->second.shaft;
    }
    EXPECT_GE(moves, 19u) << "the tension changes with every stitch";
}

// "UseDefaultThreadTension" puts the configured default in place of every pattern's tension,
// on the patterns' scale and within the pattern's limits: the zigzag's tension runs from 0 to 1,
// so 0.3 is sewn as it is, while 4.0 (the value the machine once shipped) is sewn as 1 and -2.0
// as 0. The tension the sewing controller publishes for the screens (SEW_THREAD_TENSION) and
// every tension it requests from the load on carry that value.
struct SDefaultTension
{
    const char* configured;
    double sewn;
};

void PrintTo(const SDefaultTension& row, std::ostream* out)
{
    *out << row.configured;
}

class SeamDefaultTensionRoad : public SeamRoadConfigured,
                               public ::testing::WithParamInterface<SDefaultTension>
{
protected:
    SeamDefaultTensionRoad()
        : SeamRoadConfigured(
              {{"UseDefaultThreadTension", "1"}, {"DefaultThreadTension", GetParam().configured}})
    {
    }
};

TEST_P(SeamDefaultTensionRoad, TheDefaultTensionIsSewnWithinThePatternsLimits)
{
    ASSERT_TRUE(m_started);
    m_probe->take();
    ASSERT_TRUE(requestZigzag());
    const PARI::CParameterPtr published =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_THREAD_TENSION);
    ASSERT_TRUE(PARI::CParameter::hasValue(published, PARI::TEMP, true));
    const double value = published->getValue(PARI::TEMP, true)->getFloat();
    EXPECT_NEAR(value, GetParam().sewn, 1e-6);
    ASSERT_NE(published->getMin(), nullptr);
    ASSERT_NE(published->getMax(), nullptr);
    EXPECT_GE(value, published->getMin()->getFloat());
    EXPECT_LE(value, published->getMax()->getFloat());

    size_t requests = 0;
    for (const SHeard& heard : m_probe->take())
    {
        if (heard.kind != "tension")
            continue;
        ++requests;
        EXPECT_NEAR(heard.value, GetParam().sewn, 1e-6) << "at tick " << heard.tick;
    }
    EXPECT_GT(requests, 0u);
}

INSTANTIATE_TEST_SUITE_P(Values, SeamDefaultTensionRoad,
                         ::testing::Values(SDefaultTension{"0.3", 0.3}, SDefaultTension{"4.0", 1.0},
                                           SDefaultTension{"-2.0", 0.0}),
                         [](const ::testing::TestParamInfo<SDefaultTension>& info) {
                             return info.index == 0   ? std::string("Within")
                                    : info.index == 1 ? std::string("Above")
                                                      : std::string("Below");
                         });

} // namespace SeamRoad
