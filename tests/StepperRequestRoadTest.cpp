// Move requests that reach the presser foot stepper while an earlier command still holds it, on
// the whole machine booted in this process on the virtual clock. The stepper's handler knows the
// position its last finished command reached; a request for that position while a command runs
// or waits must go behind it, never be taken as "already there". A script plays the technician:
// with the shaft turned out of the foot's clearance window ("PFP_Clearance", positions 116 to 28)
// a calibration of the stepper waits for the window; the script then asks for a move away and a
// second move, and the shaft is turned back into the window, where the calibration runs and the
// two moves follow. The stepper's last report names the second target.
//
// (The emulated console stepper ends each move in the tick it began, and nothing a user does
// holds its handler's commands, so its road has no window for a second request: its handler's
// test shows the rule with a stepper held in the middle of a move.)
#include "presser_foot/PFPI/CMsgPFPStepperStateChanged.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace StepperRequestRoad
{

// The test sends nothing itself: its scripts' commands do.
struct CNoSenders
{
};

class StepperRequestRoad : public t52road::CProbedMachineTest<CNoSenders>
{
protected:
    static std::string reported()
    {
        MSGI::CMsgPtr<PFPI::CMsgPFPStepperStateChanged> last;
        PFPI::CMsgPFPStepperStateChanged::getLastMessage(last);
        if (last.isNull())
            return "none";
        const PARI::CNullableValue<int32_t> position = last->getPositionSteps();
        return position.isNull() ? "null" : std::to_string(position.getValue());
    }

    // Runs a script of message commands, each given as its message's class and attributes.
    void sendMessages(const std::vector<std::string>& messages)
    {
        std::string commands;
        for (const std::string& message : messages)
            commands += "<Element TYPE=\"CCmdMsg\">" + message + "</Element>";
        ASSERT_EQ(runScript("<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"" +
                                std::to_string(messages.size()) + "\">" + commands +
                                "</Commands></CCmdComposite>\r\n</OBJECT>\r\n",
                            100),
                  1);
    }

    static std::string moveTo(int32_t steps)
    {
        return "<Message TYPE=\"CMsgPFPStepperMoveToPosition\"><PositionSteps>" +
               std::to_string(steps) + "</PositionSteps></Message>";
    }
};

TEST_F(StepperRequestRoad, ASecondFootRequestWhileACommandHoldsTheStepperIsMovedTo)
{
    ASSERT_TRUE(m_started);
    struct SRow
    {
        int32_t second;
    };
    // The calibration ends at StepPositionAfterCalibration 0 (its script reports no offset),
    // the position its start sets; the first request goes to -300, the second back to 0 or on
    // to -200.
    for (const SRow& row : {SRow{0}, SRow{-200}})
    {
        SCOPED_TRACE(row.second);
        ASSERT_NO_FATAL_FAILURE(shaftTo("USC_NeedleStopBottom"));
        ASSERT_NO_FATAL_FAILURE(sendMessages(
            {"<Message TYPE=\"CMsgPFPStepperCalibrate\"/>", moveTo(-300), moveTo(row.second)}));
        OXF::stepMs(200);
        EXPECT_NE(reported(), std::to_string(row.second)) << "the stepper waits for the window";
        ASSERT_NO_FATAL_FAILURE(shaftTo("USC_NeedleStopTop"));
        for (int tick = 0; tick < 300 && reported() != std::to_string(row.second); ++tick)
            OXF::stepTicks(1);
        EXPECT_EQ(reported(), std::to_string(row.second));
        OXF::stepMs(500);
        EXPECT_EQ(reported(), std::to_string(row.second)) << "and stays there";
    }
}

} // namespace StepperRequestRoad
