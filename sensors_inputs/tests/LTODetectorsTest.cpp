// The four thread-break detectors and their rings, each over a synthetic sequence of stitches
// (increments, cross and lengthwise movement in mm, needle bar declutched) with the expected
// answer per stitch worked out by hand beside the table; the rolling buffer of the history
// detector is also cross-checked against a python3 reimplementation in single precision over
// a seeded random sequence.
#include "sensors_inputs/LTOKR7/CAverager.h"
#include "sensors_inputs/LTOKR7/CTBDMirel.h"
#include "sensors_inputs/LTOKR7/CTBDSimple.h"
#include "sensors_inputs/LTOKR7/CTBDSorvint.h"
#include "sensors_inputs/LTOKR7/CTBDVaro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace LTODetectors
{

using namespace LTOKR7;

struct SStitch
{
    int32_t increments;
    float dx;
    float dy;
    bool declutched;
    bool broken; // the expected answer
};

// The answers of detector over the stitches, one character each ('1' broken, '0' not).
std::string answers(IThreadBreakDetector& detector, const std::vector<SStitch>& stitches)
{
    std::string out;
    for (const SStitch& s : stitches)
        out += detector.detect(s.increments, s.dx, s.dy, s.declutched, false) ? '1' : '0';
    return out;
}

std::string expected(const std::vector<SStitch>& stitches)
{
    std::string out;
    for (const SStitch& s : stitches)
        out += s.broken ? '1' : '0';
    return out;
}

TEST(LTOAverager, RingKeepsTheLastValuesAndTheirSum)
{
    CAverager ring(3);
    EXPECT_EQ(ring.count(), 0u);
    ring.push(4);
    ring.push(8);
    EXPECT_EQ(ring.count(), 2u);
    EXPECT_EQ(ring.last(), 8);
    EXPECT_EQ(ring.average(), 6);
    ring.push(3);
    ring.push(10); // 4 leaves
    EXPECT_EQ(ring.count(), 3u);
    EXPECT_EQ(ring.sum(), 21);
    EXPECT_EQ(ring.last(), 10);
    EXPECT_EQ(ring.average(), 7);
    ring.clear();
    EXPECT_EQ(ring.count(), 0u);
    EXPECT_EQ(ring.sum(), 0);
    EXPECT_EQ(ring.last(), 0);
}

// ObservingStitches 3, IncrementThreshold 10: a stitch counts when the needle bar is clutched
// and dx² + dy² >= 0.2 (0.45 mm); once 3 have counted, a sum of |increments| below 10 breaks.
TEST(LTOSimpleDetector, CountsOnlyClutchedStitchesOfAtLeastAboutHalfAMillimetre)
{
    CTBDSimple detector;
    detector.setObservingStitches(3);
    detector.setIncrementThreshold(10);
    const std::vector<SStitch> stitches = {
        {5, 0.0f, 1.0f, false, false},  // ring 5
        {5, 0.0f, 1.0f, false, false},  // ring 5 5
        {0, 0.0f, 0.44f, false, false}, // 0.1936 mm²: not counted
        {-3, 0.0f, 1.0f, true, false},  // declutched: not counted
        {0, 0.3f, 0.4f, false, false},  // 0.25 mm²: ring 5 5 0, sum 10 is not below 10
        {-2, 0.0f, 1.0f, false, true},  // |-2| replaces the oldest 5: ring 2 5 0, sum 7
        {0, 0.0f, 0.3f, false, false},  // too short: no answer even with a full ring
        {20, 0.0f, 1.0f, false, false}, // ring 2 20 0, sum 22
        {0, 0.0f, 1.0f, false, false},  // the 0 replaced: sum 22
        {0, 0.0f, 1.0f, false, false},  // the 2 replaced: sum 20
        {0, 0.0f, 1.0f, false, true},   // the 20 replaced: sum 0
    };
    EXPECT_EQ(answers(detector, stitches), expected(stitches));

    // After a reset three counted stitches are needed again.
    detector.reset();
    const std::vector<SStitch> afterReset = {
        {0, 0.0f, 1.0f, false, false},
        {0, 0.0f, 1.0f, false, false},
        {0, 0.0f, 1.0f, false, true},
    };
    EXPECT_EQ(answers(detector, afterReset), expected(afterReset));
}

TEST(LTOSimpleDetector, ObservingStitchesBelowOneIsRefusedByName)
{
    CTBDSimple detector;
    EXPECT_EQ(detector.checkConfiguration(), "");
    detector.setObservingStitches(0);
    EXPECT_EQ(detector.checkConfiguration(),
              "SimpleThreadBreakDetector: ObservingStitches 0 is below 1");
    // Never a ring without slot.
    EXPECT_FALSE(detector.detect(0, 0.0f, 1.0f, false, false));
}

// Each stitch with forward increments grants Factor × distance^Exponent stitches (truncated);
// each other stitch uses one; the first with none left is a break.
TEST(LTOSorvintDetector, CreditOfStitchesFollowsFactorAndExponent)
{
    struct SCase
    {
        const char* name;
        float factor;
        float exponent;
        std::vector<SStitch> stitches;
    };
    const std::vector<SCase> cases = {
        // Factor 0 (the default): no credit at all.
        {"factor 0", 0.0f, 0.0f, {{5, 0, 2, false, false}, {0, 0, 2, false, true}}},
        {"still from the start", 0.0f, 0.0f, {{0, 0, 2, false, true}}},
        // Exponent 0: 2.7 → 2 stitches of credit whatever the distance.
        {"exponent 0",
         2.7f,
         0.0f,
         {{3, 0, 5, false, false},
          {0, 0, 5, false, false},
          {0, 0, 5, false, false},
          {0, 0, 5, false, true}}},
        // Negative increments count as no movement: 1 × 1.5 mm → 1 stitch.
        {"negative increments",
         1.0f,
         1.0f,
         {{2, 0, 1.5f, false, false}, {-1, 0, 2, false, false}, {-1, 0, 2, false, true}}},
        // The declutched stitch hands its 1.5 mm on: 1 × 3² = 9 stitches of credit.
        {"declutched carries",
         1.0f,
         2.0f,
         {{0, 0, 1.5f, true, false},
          {1, 0, 1.5f, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, false},
          {0, 0, 1, false, true}}},
        // 3-4-5: the cross movement counts with the lengthwise one.
        {"distance",
         1.0f,
         1.0f,
         {{1, 3, 4, false, false},
          {0, 0, 0, false, false},
          {0, 0, 0, false, false},
          {0, 0, 0, false, false},
          {0, 0, 0, false, false},
          {0, 0, 0, false, false},
          {0, 0, 0, false, true}}},
    };
    for (const SCase& c : cases)
    {
        CTBDSorvint detector;
        detector.setFactor(c.factor);
        detector.setExponent(c.exponent);
        EXPECT_EQ(answers(detector, c.stitches), expected(c.stitches)) << c.name;
    }
}

TEST(LTOSorvintDetector, CreditBeyondThirtyTwoBitsIsClamped)
{
    CTBDSorvint huge;
    huge.setFactor(1e10f);
    huge.setExponent(1.0f);
    EXPECT_FALSE(huge.detect(1, 0.0f, 10.0f, false, false));
    EXPECT_EQ(huge.getCredit(), std::numeric_limits<int32_t>::max());

    // 0 mm to the power -1 is infinite: clamped as well; times Factor 0 it is no number and
    // grants nothing.
    CTBDSorvint infinite;
    infinite.setFactor(2.0f);
    infinite.setExponent(-1.0f);
    EXPECT_FALSE(infinite.detect(1, 0.0f, 0.0f, false, false));
    EXPECT_EQ(infinite.getCredit(), std::numeric_limits<int32_t>::max());
    CTBDSorvint none;
    none.setExponent(-1.0f);
    EXPECT_FALSE(none.detect(1, 0.0f, 0.0f, false, false));
    EXPECT_EQ(none.getCredit(), 0);
    EXPECT_TRUE(none.detect(0, 0.0f, 1.0f, false, false));
}

// AveragersOffset 0. B is the 30-ring (holds one 0 from the start), A the 4-ring; v = 100 ×
// increments.
//   1: v 200: B [0 200] avg 100, A [200]; Avg 100; Acc = A.sum 200
//   2: v 0: d = 100 - 200/2 = 0; 200 > 0 and Avg != 0: B [0 200 0] avg 66, Acc 134
//   3: v -300: nothing changes
//   4: v 0: d = 66 - 0/3 = 66: B count 4 avg 50, Acc 84
//   5: v 0: d = 50: B count 5 avg 40, Acc 44
//   6: v 0: d = 40: B count 6 avg 33, Acc 11
//   7: v 0: d = 33: Acc 11 <= 33: Stop 1 → broken when 1 >= Max
//   8: v 0: Stop 2
//   9: v 100: B count 7 sum 300 avg 42, A [200 100]; t = 42 × 2 = 84 < 300: Acc 216, Stop 0
TEST(LTOMirelDetector, StillStitchesUseTheCreditThenCountToTheMaximum)
{
    const std::vector<int32_t> increments = {2, 0, -3, 0, 0, 0, 0, 0, 1};
    struct SCase
    {
        uint32_t maxStopped;
        const char* answers;
    };
    for (const SCase& c : {SCase{0, "000000110"}, SCase{1, "000000110"}, SCase{2, "000000010"},
                           SCase{3, "000000000"}})
    {
        CTBDMirel detector;
        detector.setMaxBobbinStoppedStitches(c.maxStopped);
        std::string got;
        for (int32_t i : increments)
            got += detector.detect(i, 1.0f, 1.0f, false, false) ? '1' : '0';
        EXPECT_EQ(got, c.answers) << "MaxBobbinStoppedStitches " << c.maxStopped;
        EXPECT_EQ(detector.getAvg(), 42);
        EXPECT_EQ(detector.getAcc(), 216);
        EXPECT_EQ(detector.getStop(), 0);
    }
}

TEST(LTOMirelDetector, NegativeIncrementsNeitherMoveNorStandAndResetClearsTheStopCount)
{
    CTBDMirel detector;
    detector.setMaxBobbinStoppedStitches(2);
    // The first still stitch of a fresh detector: Acc 0 <= d 0: Stop 1.
    EXPECT_FALSE(detector.detect(0, 0.0f, 0.0f, false, false));
    EXPECT_FALSE(detector.detect(-5, 0.0f, 0.0f, false, false));
    EXPECT_EQ(detector.getStop(), 1);
    detector.reset();
    EXPECT_EQ(detector.getStop(), 0);
    EXPECT_FALSE(detector.detect(0, 0.0f, 0.0f, false, false));
    EXPECT_TRUE(detector.detect(0, 0.0f, 0.0f, false, false));
}

// ObservingThreadMm 10, IncrementThreshold 5, 2 mm of thread a stitch. With no increments the
// first 10 stitches take their expected 3 increments from the pool of 30 (AdjInc 3), from the
// 11th on AdjInc is 0. The answer comes only once more than 30 entries are held: stitch 31
// sums the 5 newest (10 mm) to 0 < 5 and its 3 newest to 0.0.
TEST(LTOVaroDetector, StillBobbinBreaksOnlyAfterMoreThanThirtyStitches)
{
    CTBDVaro detector;
    detector.setObservingThreadMm(10);
    detector.setIncrementThreshold(5);
    std::string got;
    for (int k = 1; k <= 33; ++k)
        got += detector.detect(0, 0.0f, 2.0f, false, false) ? '1' : '0';
    EXPECT_EQ(got, std::string(30, '0') + "111");
    EXPECT_EQ(detector.getBuffer().newest(33 - 10).AdjInc, 3.0f); // stitch 10
    EXPECT_EQ(detector.getBuffer().newest(33 - 11).AdjInc, 0.0f); // stitch 11

    // Reset empties the buffer: 30 stitches without an answer again.
    detector.reset();
    got.clear();
    for (int k = 1; k <= 31; ++k)
        got += detector.detect(0, 0.0f, 2.0f, false, false) ? '1' : '0';
    EXPECT_EQ(got, std::string(30, '0') + "1");
}

TEST(LTOVaroDetector, NeverBreaksWhileTheBufferHoldsLessThreadThanObserved)
{
    // 60 entries of 2 mm hold 120 mm, less than 200.
    CTBDVaro detector;
    detector.setObservingThreadMm(200);
    detector.setIncrementThreshold(5);
    for (int k = 1; k <= 150; ++k)
        ASSERT_FALSE(detector.detect(0, 0.0f, 2.0f, false, false)) << "stitch " << k;
}

// As the first test, but stitch 31 gives 12 increments where 3 are expected: the surplus 9 is
// more than the expected amount, so the pool restarts at 9 and the stitch shows AdjInc 3; its
// 3 among the newest keeps stitch 31 from breaking. Stitch 32 (none): the rate is now
// (12 - 9) / 62 mm, expected 2 × 3/62 = 3/31, taken from the pool (9 - 3/31), so AdjInc
// 3/31 is not 0 either, and so on while the pool lasts.
TEST(LTOVaroDetector, SurplusIncrementsFillThePoolThatLaterStillStitchesDrawOn)
{
    CTBDVaro detector;
    detector.setObservingThreadMm(10);
    detector.setIncrementThreshold(5);
    for (int k = 1; k <= 30; ++k)
        detector.detect(0, 0.0f, 2.0f, false, false);
    EXPECT_FALSE(detector.detect(12, 0.0f, 2.0f, false, false));
    EXPECT_EQ(detector.getBuffer().newest(0).AdjInc, 3.0f);
    EXPECT_EQ(detector.getBuffer().getInPool(), 9.0f);
    EXPECT_FALSE(detector.detect(0, 0.0f, 2.0f, false, false));
    EXPECT_FLOAT_EQ(detector.getBuffer().newest(0).AdjInc, 3.0f / 31.0f);
    EXPECT_FLOAT_EQ(detector.getBuffer().getInPool(), 9.0f - 3.0f / 31.0f);
    for (int k = 33; k <= 90; ++k)
    {
        ASSERT_FALSE(detector.detect(0, 0.0f, 2.0f, false, false)) << "stitch " << k;
        ASSERT_GT(detector.getBuffer().getInPool(), 0.0f);
    }
}

TEST(LTOVaroDetector, DeclutchedStitchesAddTheirThreadToTheNextClutchedOne)
{
    CTBDVaro detector;
    EXPECT_FALSE(detector.detect(1, 0.0f, 1.5f, true, false));
    EXPECT_EQ(detector.getBuffer().count(), 0u);
    EXPECT_FALSE(detector.detect(2, 2.0f, 0.5f, false, false));
    ASSERT_EQ(detector.getBuffer().count(), 1u);
    EXPECT_FLOAT_EQ(detector.getBuffer().newest(0).ThreadMm, 2.8284271f); // √(2² + 2²)
    EXPECT_EQ(detector.getBuffer().newest(0).Inc, 3);
}

TEST(LTOVaroDetector, ThreadLengthZeroPutsAllIncrementsIntoThePool)
{
    CTBDVaro::CRollingBuffer buffer;
    buffer.add(0.0f, 5);
    EXPECT_EQ(buffer.newest(0).AdjInc, 0.0f);
    EXPECT_EQ(buffer.getInPool(), 35.0f);
}

// The python3 model of the rolling buffer and the detector's decision, every operation
// rounded to single precision as the C++ does it.
const char* const PYTHON_VARO = R"(import struct, random
f = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]
class Buf:
    def __init__(s):
        s.cap = 60; s.e = [[0.0, 0.0, 0, 0.0, 0.0] for _ in range(60)]
        s.av = 1.5; s.i = 0; s.full = False; s.pool = 30.0; s.si = 0; s.sm = 0.0
    def count(s): return s.cap if s.full else s.i
    def add(s, mm, inc):
        if s.full:
            s.si -= s.e[s.i][2]; s.sm = f(s.sm - s.e[s.i][4])
        if s.sm > 0 and s.si > 5:
            s.av = f(f(s.si - s.pool) / s.sm) if f(s.si) > s.pool else f(f(s.si) / s.sm)
        s.si += inc; s.sm = f(s.sm + mm)
        exp = f(mm * s.av); d = f(inc - exp); adj = float(inc)
        if d > 0:
            s.pool = d if exp > 0 and f(d / exp) > 1.0 else f(s.pool + d)
            adj = exp
        elif d < 0:
            if f(d + s.pool) >= 0:
                s.pool = f(s.pool + d); adj = exp
            else:
                adj = max(f(inc + s.pool), 0.0); s.pool = 0.0
        s.e[s.i] = [adj, s.av, inc, s.pool, mm]
        s.i = (s.i + 1) % s.cap
        if s.i == 0: s.full = True
    def order(s):
        idx = list(range(s.i - 1, -1, -1))
        if s.full: idx += list(range(s.cap - 1, s.i - 1, -1))
        return idx
    def sumBack(s, length):
        cov = 0.0; sm = 0.0; n = 0
        for j in s.order():
            if n >= 2 and cov >= length: break
            cov = f(cov + s.e[j][4]); sm = f(sm + s.e[j][0]); n += 1
        return cov, int(sm)
    def sumLast(s, k):
        sm = 0.0
        for j in s.order()[:k]: sm = f(sm + s.e[j][0])
        return sm
b = Buf()
rows = []
for mm, inc in STITCHES:
    mm = f(mm)
    b.add(mm, inc)
    r = False
    if b.count() > b.cap // 2:
        cov, adj = b.sumBack(float(OBSERVED))
        if not (float(OBSERVED) > cov): r = adj < THRESHOLD
        if r: r = b.sumLast(3) == 0.0
    e = b.e[(b.i - 1) % b.cap]
    rows.append('%.9g %.9g %.9g %d' % (e[0], e[1], e[3], r))
print('\n'.join(rows))
)";

TEST(LTOVaroDetector, RollingBufferAgreesWithPythonOverASeededRandomSequence)
{
    // Stretches of stitches with and without increments, of varied length, so that the pool
    // fills, drains and restarts and the detector answers both ways; 400 stitches wrap the
    // buffer several times.
    std::mt19937 random(20261214);
    std::vector<std::pair<float, int32_t>> stitches;
    while (stitches.size() < 400)
    {
        const bool still = random() % 3 == 0;
        const uint32_t run = 5 + random() % 40;
        for (uint32_t k = 0; k < run; ++k)
        {
            const float mm = static_cast<float>(random() % 400) / 100.0f;
            const int32_t inc = still ? 0 : static_cast<int32_t>(random() % 12) - 1;
            stitches.emplace_back(mm, inc);
        }
    }
    const int32_t observed = 12;
    const int32_t threshold = 6;

    CTBDVaro detector;
    detector.setObservingThreadMm(observed);
    detector.setIncrementThreshold(threshold);
    std::ostringstream mine;
    std::ostringstream list;
    char line[160];
    int breaks = 0;
    for (const auto& [mm, inc] : stitches)
    {
        // The stitch's thread length is exactly mm: all of it lengthwise.
        const bool broken = detector.detect(inc, 0.0f, mm, false, false);
        breaks += broken ? 1 : 0;
        const auto& e = detector.getBuffer().newest(0);
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g %d\n", static_cast<double>(e.AdjInc),
                      static_cast<double>(e.AvIncPerThreadMm), static_cast<double>(e.InPool),
                      broken ? 1 : 0);
        mine << line;
        std::snprintf(line, sizeof line, "(%.9g, %d),", static_cast<double>(mm), inc);
        list << line;
    }
    std::string script = PYTHON_VARO;
    script = "STITCHES = [" + list.str() + "]\nOBSERVED = " + std::to_string(observed) +
             "\nTHRESHOLD = " + std::to_string(threshold) + "\n" + script;

    const std::string path =
        ::testing::TempDir() + std::to_string(::getpid()) + "_lto_varo_buffer.py";
    {
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(script.c_str(), file);
        std::fclose(file);
    }
    FILE* pipe = ::popen(("python3 '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        printed.append(chunk, got);
    ASSERT_EQ(::pclose(pipe), 0);
    std::remove(path.c_str());
    EXPECT_EQ(printed, mine.str());
    // The sequence must exercise both answers to be worth comparing.
    EXPECT_GT(breaks, 0);
    EXPECT_LT(breaks, 400);
}

} // namespace LTODetectors
