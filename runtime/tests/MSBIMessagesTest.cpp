// The bus messages: names, ids and the typed dispatch of every class, the description texts
// (the system's own, spelling included), message-box numbers, the shared stitch-record buffer,
// and the stitch snapshot tree with its extent, total delta and pattern type.
#include "MSBTestSupport.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgAllowChangeRunMode.h"
#include "runtime/MSBI/CMsgAppModeStarted.h"
#include "runtime/MSBI/CMsgEbyCalibrate.h"
#include "runtime/MSBI/CMsgEbyDetectHoop.h"
#include "runtime/MSBI/CMsgEbyInitializeStitchData.h"
#include "runtime/MSBI/CMsgEbyLoadStitchData.h"
#include "runtime/MSBI/CMsgEbyMoveHoopTo.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToAndSetStitchIndex.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToExchangePos.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchData.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataAbort.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataProgress.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataResult.h"
#include "runtime/MSBI/CMsgEbyRunningAllowed.h"
#include "runtime/MSBI/CMsgEnterEmbroideryMode.h"
#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/CMsgEnterPreviousMode.h"
#include "runtime/MSBI/CMsgEnterPreviousRunMode.h"
#include "runtime/MSBI/CMsgEnterProductionTestMode.h"
#include "runtime/MSBI/CMsgEnterServiceMode.h"
#include "runtime/MSBI/CMsgEnterSetupMode.h"
#include "runtime/MSBI/CMsgEnterSewingMode.h"
#include "runtime/MSBI/CMsgEnterStitchRegulatorMode.h"
#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/CMsgPTStatus.h"
#include "runtime/MSBI/CMsgPTUserConfirmed.h"
#include "runtime/MSBI/CMsgSewLoadAndInsertCombination.h"
#include "runtime/MSBI/CMsgSewLoadCombinationAndReplacePattern.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewRemovePatternFromCombination.h"
#include "runtime/MSBI/CMsgSewResetStitchSettings.h"
#include "runtime/MSBI/CMsgSewRewindToStart.h"
#include "runtime/MSBI/CMsgSewSaveCombination.h"
#include "runtime/MSBI/CMsgSewSaveStitchSettings.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/CMsgSimEncoderValueChanged.h"
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/CMsgSystemInitialized.h"
#include "runtime/MSBI/CMsgTerminateSystem.h"
#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "runtime/MSBI/CMsgUIMessageBoxResult.h"

#include <memory>

namespace
{

using MSBTest::CTextWriter;

// Checks message objects and the stitch snapshot tree directly, without starting a bus or a
// thread. A table of factories drives the common checks: each message is built, its id and text
// are compared, and it is dispatched into a recorder that notes which typed overload was reached.
// The remaining tests look at state that outlives or spans single objects: the running message-box
// number, records shared between copies, reference counts, and the pool behind the stitches. The
// tree tests build combination, pattern, segment and stitches from the top down and read them back
// through iterators, which have to be positioned with a getFirst call before the matching getNext
// calls.
class MSBIMessages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The service manager is one instance for the whole process, and the bus fixture installs
        // it under the same condition. Without the check, a second suite in the same run would
        // replace the instance set by the first.
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }
};

// Records which typed handle operation a message called.
class CDispatchRecorder : public MSBI::CMsgHandler
{
public:
    const char* getName() const override { return "CDispatchRecorder"; }
    // Double dispatch: the message knows its own class, so it picks the handle overload that
    // matches it.
    void dispatchMsg(MSBI::IMsg& message) override { message.dispatch(*this); }
// Makes one override per message class, storing the class name as text. For CMsgSrcCommand it
// yields handle(MSBI::CMsgSrcCommand&), which sets handled to "CMsgSrcCommand". The override
// keyword makes the build fail if a listed class has no matching virtual in the handler base.
#define MSBI_TEST_RECORD(Class)                                                                    \
    void handle(MSBI::Class&) override                                                             \
    {                                                                                              \
        handled = #Class;                                                                          \
    }
    // The two lists supply the class names for the macro. A message class found in neither gets no
    // recording overload here, so handled would stay empty and the dispatch check would fail for
    // it.
    MSBI_BUS_MESSAGES_BEFORE_ANSWERS(MSBI_TEST_RECORD)
    MSBI_BUS_MESSAGES_AFTER_ANSWERS(MSBI_TEST_RECORD)
#undef MSBI_TEST_RECORD
    std::string handled;
};

// Joins name and description in one string, so a table row can check both at once. The two blanks
// are written even when describe adds nothing, which is why such rows end in blanks. Rows with
// three blanks before "SubMode:" or "Confirmation:" get the third from the description itself.
std::string textOf(const MSBI::IMsg& message)
{
    // The writer drops byte arrays and raw bytes, so a description shows up here just as far as it
    // is written as characters, strings or numbers.
    CTextWriter out;
    message.print(out);
    out.write("  ");
    message.describe(out);
    return out.text;
}

// One row of the table: how to make a message, and what it must then report.
struct SMessageCase
{
    // A factory rather than a finished message, so that each message is created inside the loop
    // and owned there. The caller takes over the returned pointer.
    std::function<MSBI::IMsg*()> make;
    int id;
    const char* text; // print, two blanks, describe
};

TEST_F(MSBIMessages, EveryClassHasItsIdNameDispatchAndDescription)
{
    // Has to outlive the loop below, because one factory captures it by reference and reads it
    // only when called. A count of 1 is the smallest that is accepted; 0 ends the program, as the
    // death test shows.
    MSBI::CMsgEbyInitializeStitchData::CData data(1);
    // A class has several rows where its text depends on its arguments, including values outside
    // the known range. These differ by class: command 3 gives "invalid command", while status 7
    // and confirmation 2 leave the text after the label blank. Index 4000000000 is above the
    // largest int32_t, 2147483647, so it would come out negative if it were printed as signed.
    const std::vector<SMessageCase> cases = {
        {[] { return new MSBI::CMsgException(1, static_cast<EXMI::EExceptionId>(5), nullptr); }, 1,
         "MsgException  "},
        {[] { return new MSBI::CMsgEbyCalibrate(); }, 2, "MsgEbyCalibrate  "},
        {[] { return new MSBI::CMsgEbyRunningAllowed(true); }, 3,
         "MsgEbyRunningAllowed  runnning allowed"},
        {[] { return new MSBI::CMsgEbyRunningAllowed(false); }, 3,
         "MsgEbyRunningAllowed  runnning Not allowed"},
        {[&] { return new MSBI::CMsgEbyInitializeStitchData(data); }, 4,
         "MsgEbyInitializeStitchData  "},
        {[] { return new MSBI::CMsgEbyDetectHoop(); }, 5, "MsgEbyDetectHoop  "},
        {[] { return new MSBI::CMsgEbyMoveHoopTo(-12, 34); }, 7,
         "MsgEbyMoveHoopTo  XPos (1/10mm): -12 YPos (1/10mm): 34"},
        {[] { return new MSBI::CMsgEbyMoveHoopToAndSetStitchIndex(5, -6, 4000000000u); }, 8,
         "MsgEbyMoveHoopToAndSetStitchIndex  XPos (1/10mm): 5 YPos (1/10mm): -6 Index: 4000000000"},
        {[] { return new MSBI::CMsgEbyMoveHoopToExchangePos(); }, 9,
         "MsgEbyMoveHoopToExchangePos  "},
        {[] { return new MSBI::CMsgEbyRecalculateStitchDataProgress(3, 50); }, 14,
         "MsgEbyRecalculateStitchDataProgress  "},
        {[] { return new MSBI::CMsgEbyRecalculateStitchDataAbort(3); }, 15,
         "MsgEbyRecalculateStitchDataAbort  "},
        {[] { return new MSBI::CMsgSrcCommand(0); }, 16, "MsgSrcCommand  eStart"},
        {[] { return new MSBI::CMsgSrcCommand(1); }, 16, "MsgSrcCommand  eStep"},
        {[] { return new MSBI::CMsgSrcCommand(2); }, 16, "MsgSrcCommand  eStop"},
        {[] { return new MSBI::CMsgSrcCommand(3); }, 16, "MsgSrcCommand  invalid command"},
        {[] { return new MSBI::CMsgSrcResponse(0); }, 17, "MsgSrcResponse  eTestNotYetStarted"},
        {[] { return new MSBI::CMsgSrcResponse(4); }, 17, "MsgSrcResponse  eTestFailed"},
        {[] { return new MSBI::CMsgSrcResponse(-1); }, 17, "MsgSrcResponse  invalid response!"},
        {[] { return new MSBI::CMsgSimKeyPressed(7); }, 18, "MsgSimKeyPressed  "},
        {[] { return new MSBI::CMsgSimKeyReleased(7); }, 19, "MsgSimKeyReleased  "},
        {[] { return new MSBI::CMsgSimEncoderValueChanged(1, -3); }, 20,
         "MsgSimEncoderValueChanged  "},
        {[] { return new MSBI::CMsgSystemInitialized("Welcome"); }, 21, "MsgSystemInitialized  "},
        {[] { return new MSBI::CMsgEnterInitialMode(); }, 22, "MsgEnterInitialMode  "},
        {[] { return new MSBI::CMsgEnterSewingMode(); }, 23, "MsgEnterSewingMode  "},
        {[] { return new MSBI::CMsgEnterEmbroideryMode(); }, 24, "MsgEnterEmbroideryMode  "},
        {[] { return new MSBI::CMsgEnterSetupMode(SYMI::Default); }, 25,
         "MsgEnterSetupMode   SubMode: Default"},
        {[] { return new MSBI::CMsgEnterServiceMode(SYMI::IdlePAM); }, 26,
         "MsgEnterServiceMode   SubMode: IdlePAM"},
        {[] { return new MSBI::CMsgEnterProductionTestMode(SYMI::PairingWirelessFootControl); }, 27,
         "MsgEnterProductionTestMode   SubMode: PairingWirelessFootControl"},
        {[] { return new MSBI::CMsgEnterPreviousMode(); }, 28, "MsgEnterPreviousMode  "},
        {[] { return new MSBI::CMsgEnterPreviousRunMode(); }, 29, "MsgEnterPreviousRunMode  "},
        {[] { return new MSBI::CMsgEnterStitchRegulatorMode(SYMI::StitchRegulatorFreeHand); }, 30,
         "MsgEnterStitchRegulatorMode   SubMode: StitchRegulatorFreeHand"},
        {[] { return new MSBI::CMsgTerminateSystem(); }, 31, "MsgTerminateSystem  "},
        {[] { return new MSBI::CMsgAllowChangeRunMode(true); }, 32,
         "MsgAllowChangeRunMode  Allowed"},
        {[] { return new MSBI::CMsgAllowChangeRunMode(false); }, 32,
         "MsgAllowChangeRunMode  NOT Allowed"},
        {[] { return new MSBI::CMsgSewRemovePatternFromCombination(-2); }, 37,
         "MsgSewRemovePatternFromCombination  PatternIndex: -2"},
        {[] { return new MSBI::CMsgSewRewindToStart(); }, 39, "MsgSewRewindToStart  "},
        {[] { return new MSBI::CMsgSewSaveStitchSettings(); }, 40, "MsgSewSaveStitchSettings  "},
        {[] { return new MSBI::CMsgSewResetStitchSettings(0); }, 41,
         "MsgSewResetStitchSettings  Layer: DEFAULT"},
        {[] { return new MSBI::CMsgSewResetStitchSettings(2); }, 41,
         "MsgSewResetStitchSettings  Layer: TEMP"},
        {[] { return new MSBI::CMsgSewResetStitchSettings(3); }, 41,
         "MsgSewResetStitchSettings  Layer: invalid layer!"},
        {[] { return new MSBI::CMsgPTStatus(SYMI::InfoVersions, true, 1); }, 42,
         "MsgPTStatus  Test: InfoVersions  Enabled: True  Status: eStatusPassed"},
        {[] { return new MSBI::CMsgPTStatus(SYMI::Default, false, 7); }, 42,
         "MsgPTStatus  Test: Default  Enabled: False  Status: "},
        {[] { return new MSBI::CMsgPTUserConfirmed(1); }, 43,
         "MsgPTUserConfirmed   Confirmation: eConfirmedCancelled"},
        {[] { return new MSBI::CMsgPTUserConfirmed(2); }, 43,
         "MsgPTUserConfirmed   Confirmation: "},
        {[] { return new MSBI::CMsgAppModeStarted(SYMI::Sewing, SYMI::Default); }, 44,
         "MsgAppModeStarted  "},
        {[] { return new MSBI::CMsgUIMessageBox("a", nullptr); }, 45, "MsgUIMessageBox  "},
        {[] { return new MSBI::CMsgUIMessageBoxResult(1, 0); }, 46, "MsgUIMessageBoxResult  "},
    };
    for (const SMessageCase& c : cases)
    {
        // Plain deletion is allowed here because nothing has taken a reference; the destructor
        // insists on a count of zero.
        std::unique_ptr<MSBI::IMsg> message(c.make());
        // Adds the message name to a failure report, since all rows share the same checking lines.
        SCOPED_TRACE(message->getName());
        EXPECT_EQ(c.id, message->getId());
        // The right side is a std::string, so this compares characters and not pointers.
        EXPECT_EQ(c.text, textOf(*message));
        // A new recorder for each row, so a name left from the row before cannot satisfy the
        // check.
        CDispatchRecorder recorder;
        message->dispatch(recorder);
        // Message names lack the leading C of the class: "MsgSrcCommand" is reported by
        // CMsgSrcCommand, so the C is put back before comparing.
        EXPECT_EQ(std::string("C") + message->getName(), recorder.handled);
    }
}

// Compares the two numbers with each other and not with fixed values, because boxes made earlier
// in the same process, such as the one in the table test, also use up numbers.
TEST_F(MSBIMessages, MessageBoxesAreNumberedInOrderAndAnswersCarryTheNumber)
{
    MSBI::CMsgUIMessageBox first("Thread", "");
    // A null text is accepted and reads back as an empty string, while the second text is kept
    // independently of it.
    MSBI::CMsgUIMessageBox second(nullptr, "thumb.png");
    EXPECT_EQ(first.getNumber() + 1, second.getNumber());
    EXPECT_EQ("", second.getText());
    EXPECT_EQ("thumb.png", second.getSecondText());
    EXPECT_EQ(0, second.getType());
    // The answer is tied to its box by this number alone, so a caller has to pass on the number of
    // the box being answered.
    MSBI::CMsgUIMessageBoxResult answer(second.getNumber(), 1);
    EXPECT_EQ(second.getNumber(), answer.getNumber());
}

TEST_F(MSBIMessages, CopiesOfStitchDataShareTheRecords)
{
    // Held by pointer so that the original can be destroyed before the copy, which a plain local
    // could not show.
    auto original = std::make_unique<MSBI::CMsgEbyInitializeStitchData::CData>(2);
    MSBI::CMsgEbyInitializeStitchData::CData copy(*original);
    // Writes 3 into byte 2 of record 1 through the original, after the copy was made. Reading it
    // through the copy proves that both look at the same records; a deep copy would still give 0.
    original->setByte2(1, 3);
    EXPECT_EQ(3, copy.getByte(1, 2));
    // Bytes nobody has written read as 0.
    EXPECT_EQ(0, copy.getByte(0, 0));
    // The records must survive as long as one copy remains, so destroying the original may not
    // free them.
    original.reset();
    EXPECT_TRUE(copy.isValid());
    EXPECT_EQ(3, copy.getByte(1, 2));
}

TEST_F(MSBIMessages, BrokenInvariantsOfMessagesEndTheProgram)
{
    // This style runs the test program again for each death test instead of continuing in a bare
    // fork, which matters when other tests in the process have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern matches file name, any line number and the text of the failed condition.
    // Rewording the condition or moving it to another source file therefore breaks this test,
    // while shifting lines does not.
    EXPECT_DEATH(MSBI::CMsgEbyInitializeStitchData::CData(0),
                 "CMsgEbyInitializeStitchData\\.cpp:[0-9]+\\) count > 0");
    // Index equal to count is the first bad one: with one record, 0 is valid and 1 ends the
    // program.
    EXPECT_DEATH(
        {
            MSBI::CMsgEbyInitializeStitchData::CData data(1);
            data.setByte0(1, 0);
        },
        "CMsgEbyInitializeStitchData\\.cpp:[0-9]+\\) index < m_shared->count");
    // Deleting a message that still has a holder is refused. Once addRef has been called, the
    // object must go through release.
    EXPECT_DEATH(
        {
            auto* held = new MSBI::CMsgTerminateSystem();
            held->addRef();
            delete held;
        },
        "CMsg\\.cpp:[0-9]+\\) m_refCount == 0");
}

// A combination at (0, 0) with one pattern of one segment: (+10, 0), (-30, +5), (+5, -20).
MSBI::CSewCombinationStitches& buildExample(MSBI::CSewCombinationStitches& combination,
                                            const PARI::IParameterSet& parameters,
                                            int16_t repeat = 1)
{
    // The returned pointer is borrowed: the combination owns the pattern, and the pattern owns its
    // segments.
    MSBI::CSewPatternStitches* pattern = combination.addPattern(0, 1, parameters);
    MSBI::CSewSegmentStitches* segment = pattern->addSegment(0, repeat);
    segment->addStitch(10, 0, 0, 0, 0);
    // The arguments are first delta, second delta, x balance, y balance and the move flag. This
    // stitch is the one with non-zero balance and flag, so a mix-up of arguments shows when it is
    // read back.
    segment->addStitch(-30, 5, 1, -1, 1);
    segment->addStitch(5, -20, 0, 0, 0);
    return combination;
}

// Runs the same example with repeat 1 and 3 and expects equal results, so a segment's repeat must
// not multiply its steps in either figure.
TEST_F(MSBIMessages, ExtentAndTotalDeltaFollowEveryStepOnceFromTheOrigin)
{
    PARI::CReadParamSet parameters;
    for (int16_t repeat : {1, 3})
    {
        SCOPED_TRACE(repeat);
        MSBI::CSewCombinationStitchesPtr combination(new MSBI::CSewCombinationStitches());
        buildExample(*combination, parameters, repeat);
        int32_t minX, minY, maxX, maxY, sumX, sumY;
        combination->getExtent(minX, minY, maxX, maxY);
        // From (0, 0) the needle positions are (10, 0), (-20, 5) and (-15, -15). X thus spans -20
        // to 10 and Y spans -15 to 5.
        EXPECT_EQ((std::vector<int32_t>{-20, -15, 10, 5}),
                  (std::vector<int32_t>{minX, minY, maxX, maxY}));
        combination->getTotalDelta(sumX, sumY);
        // The sum of the steps: 10 - 30 + 5 = -15 in X and 0 + 5 - 20 = -15 in Y.
        EXPECT_EQ(-15, sumX);
        EXPECT_EQ(-15, sumY);
    }

    MSBI::CSewCombinationStitchesPtr empty(new MSBI::CSewCombinationStitches());
    // With no stitches the extent shrinks to the origin itself, so minimum and maximum are both
    // (7, -3) and not zero or some start value.
    empty->setOrigin(7, -3);
    int32_t minX, minY, maxX, maxY;
    empty->getExtent(minX, minY, maxX, maxY);
    EXPECT_EQ((std::vector<int32_t>{7, -3, 7, -3}), (std::vector<int32_t>{minX, minY, maxX, maxY}));
}

TEST_F(MSBIMessages, ASnapshotTakesOverTheTreeAndThePatternsOutliveIt)
{
    PARI::CReadParamSet parameters;
    MSBI::CSewCombinationStitches source;
    source.addRef(); // a member of the sewing controller, never freed through its count
    buildExample(source, parameters);
    source.setOrigin(100, 200);

    // Declared outside the block so that this reference is still held when the snapshot and its
    // combination are gone.
    MSBI::CSewPatternStitchesPtr kept;
    {
        // Building the snapshot moves the patterns out of the source, which is empty afterwards.
        // The origin is copied instead: the source keeps its (100, 200) and the snapshot's
        // combination has it too. The second argument is what isComplete reports.
        auto* snapshot = new MSBI::CMsgSewStitchSnapShot(source, true);
        // Taken for the matching release at the end of the block, which drops the count to zero
        // and frees the message.
        snapshot->addRef();
        EXPECT_EQ(0, source.getPatternCount());
        int32_t x, y;
        source.getOrigin(x, y);
        EXPECT_EQ(100, x);
        MSBI::CSewCombinationStitchesPtr stitches = snapshot->getStitches();
        EXPECT_TRUE(snapshot->isComplete());
        EXPECT_EQ(1, stitches->getPatternCount());
        stitches->getOrigin(x, y);
        EXPECT_EQ(200, y);
        MSBI::CSewCombinationStitches::CPatternIterator it;
        stitches->getFirstPattern(it);
        EXPECT_TRUE(stitches->getNextPattern(it, kept));
        // Filled in advance to show that a call past the last pattern returns false and leaves its
        // output as it was, rather than clearing it. Loops can therefore not use the pointer to
        // detect the end.
        MSBI::CSewPatternStitchesPtr unchanged = kept;
        EXPECT_FALSE(stitches->getNextPattern(it, unchanged));
        EXPECT_EQ(kept.get(), unchanged.get());
        snapshot->release();
    }
    // The message and its combination are gone; the pattern and its stitches are not.
    MSBI::CSewPatternStitches::CSegmentIterator segments;
    kept->getFirstSegment(segments);
    MSBI::CSewSegmentStitchesPtr segment;
    // Stops the test on failure, because the segment is dereferenced straight afterwards.
    ASSERT_TRUE(kept->getNextSegment(segments, segment));
    MSBI::CSewSegmentStitches::CSewStitchIterator stitches;
    segment->getFirstStitch(stitches);
    // Steps over the first stitch, so that the next call gives the second one, the move (-30, +5).
    segment->getNextStitch(stitches);
    const MSBI::CSewSegmentStitches::CStitch* second = segment->getNextStitch(stitches);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->isMove());
    EXPECT_EQ(-30, second->getFirstDelta());
    EXPECT_EQ(5, second->getSecondDelta());
    EXPECT_EQ(1, second->getXBalance());
    EXPECT_EQ(-1, second->getYBalance());
    // Consumes the third and last stitch; the call after it must return null, which is how a
    // stitch iteration ends.
    segment->getNextStitch(stitches);
    EXPECT_EQ(nullptr, segment->getNextStitch(stitches));
    source.clearPatterns();
}

// Covers the three cases of the lookup: parameter missing, parameter with a number, and parameter
// present without a value. The first and the last both fall back to 4, so presence alone is not
// enough.
TEST_F(MSBIMessages, PatternTypeComesFromANumericParameterElseFour)
{
    PARI::CReadParamSet none;
    PARI::CReadParamSet numeric;
    numeric.addParameter(
        new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(int32_t{2})));
    PARI::CReadParamSet empty;
    empty.addParameter(new PARI::CParameter(PARI::SEW_PATTERN_TYPE));

    MSBI::CSewCombinationStitchesPtr combination(new MSBI::CSewCombinationStitches());
    EXPECT_EQ(4, combination->addPattern(0, 1, none)->getPatternType());
    EXPECT_EQ(2, combination->addPattern(1, 1, numeric)->getPatternType());
    EXPECT_EQ(4, combination->addPattern(2, 1, empty)->getPatternType());
}

// A segment built whole (more stitches than one batch of the pool) holds the stitches one by
// one would give it, after those it had, and gives every stitch back to the pool when it goes.
TEST_F(MSBIMessages, StitchesAddedTogetherFollowThoseAddedOneByOne)
{
    CSmallObjectPool& pool = MSBI::CSewSegmentStitches::CStitch::getSmallObjectPool();
    // A baseline, because the pool is shared and stitches from elsewhere may still be alive. The
    // checks below look at differences from it.
    const std::size_t live = pool.getLiveCount();
    std::vector<MSBI::CSewSegmentStitches::CStitch> made;
    // The values vary with i so that a lost, doubled or swapped stitch is noticed. For i = 149
    // they are 149, -298, 2, -149 and 1.
    for (int i = 0; i < 150; ++i)
        made.emplace_back(i, -2 * i, static_cast<int16_t>(i % 7), static_cast<int16_t>(-i),
                          static_cast<uint8_t>(i % 2));
    {
        MSBI::CSewSegmentStitchesPtr segment(new MSBI::CSewSegmentStitches(0));
        // Added singly beforehand, so the batch has to append and may not overwrite what the
        // segment already holds.
        segment->addStitch(-5, 6, 7, -8, 1);
        segment->addStitches(made.data(), made.size());
        // One single stitch plus 150 from the batch. The stitches in the vector do not count, as
        // they are stored by value in the vector's own memory.
        EXPECT_EQ(live + 151, pool.getLiveCount());
        MSBI::CSewSegmentStitches::CSewStitchIterator it;
        segment->getFirstStitch(it);
        const MSBI::CSewSegmentStitches::CStitch* first = segment->getNextStitch(it);
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(-5, first->getFirstDelta());
        // The iterator already stands behind the single stitch, so each step here lines up with
        // the next element of the source vector.
        for (const MSBI::CSewSegmentStitches::CStitch& expected : made)
        {
            const MSBI::CSewSegmentStitches::CStitch* stitch = segment->getNextStitch(it);
            ASSERT_NE(nullptr, stitch);
            // All five values are compared as one vector, so a failure prints the whole stitch and
            // not just the first field that differs.
            EXPECT_EQ((std::vector<int32_t>{expected.getFirstDelta(), expected.getSecondDelta(),
                                            expected.getXBalance(), expected.getYBalance(),
                                            expected.isMove()}),
                      (std::vector<int32_t>{stitch->getFirstDelta(), stitch->getSecondDelta(),
                                            stitch->getXBalance(), stitch->getYBalance(),
                                            stitch->isMove()}));
        }
        EXPECT_EQ(nullptr, segment->getNextStitch(it));
    }
    // The smart pointer has dropped the segment at the end of the block, so a count above the
    // baseline would mean that stitches were not returned.
    EXPECT_EQ(live, pool.getLiveCount());
}

TEST_F(MSBIMessages, SegmentVectorsStartWithRoomForEightAndStitchVectorsForThirty)
{
    PARI::CReadParamSet parameters;
    MSBI::CSewCombinationStitchesPtr combination(new MSBI::CSewCombinationStitches());
    MSBI::CSewPatternStitches* pattern = combination->addPattern(0, 1, parameters);
    MSBI::CSewSegmentStitches* segment = pattern->addSegment(0, 1);
    // Read after the first segment and before any stitch was added, so this is the reserved room
    // and not the result of growth.
    EXPECT_EQ(8u, pattern->getSegmentCapacity());
    EXPECT_EQ(30u, segment->getStitchCapacity());
    // Eight more make nine segments, one beyond the reserved room, which forces the vector to
    // grow.
    for (int16_t i = 1; i < 9; ++i)
        pattern->addSegment(i, 1);
    // Checks for more than eight and not for an exact figure, because the growth factor is up to
    // the standard library.
    EXPECT_GT(pattern->getSegmentCapacity(), 8u);
}

} // namespace
