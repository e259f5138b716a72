// The pattern package's errors and warnings as the sewing controller reports them: one machine
// exception per report, its text built from the error table, the parameter key and the info.
#include "sewing_control/SWC/CSwcUSPErrorHandler.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IErrorManager.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/EXMI/EExceptionId.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// The recorder and the handler are members, so they exist before the constructor body creates the
// pattern package and outlive its destruction in the destructor body. The recorder is declared
// first and so also outlives the handler.
class SWCErrorHandlerTest : public ::testing::Test
{
protected:
    SWCErrorHandlerTest()
    {
        OSSWin32::COSServiceMGR::installDefault();
        USP::CUspManager::create();
    }
    ~SWCErrorHandlerTest() override { USP::CUspManager::destroy(); }

    EXMTest::CRecordingExm exceptions;
    SWC::CSwcUSPErrorHandler handler;
};

TEST_F(SWCErrorHandlerTest, EveryReportBecomesOneExceptionWithItsText)
{
    const PARI::CParameterPtr balance(new PARI::CParameter(PARI::SEW_BALANCE_X));
    // A null handle of the same type as balance, so both take the same overload and differ only in
    // the "Param" part.
    const PARI::CParameterPtr none;
    struct SCase
    {
        // Deferred, so that building the table reports nothing; the calls run one by one in the
        // loop below.
        std::function<void()> report;
        std::string thrown; // "severity text"
    };
    // After the table's text come the optional parts, each behind two spaces: the key's name, then
    // the info. An info that is passed but empty still writes its label, while the overloads
    // without one leave it out. Errors and warnings number their texts separately: id 1 reads
    // differently in each.
    const std::vector<SCase> cases = {
        {[&] { handler.error(9, "C/P1/S2"); },
         "1 USP Error - A segment needs at least 2 actions  Info: C/P1/S2"},
        {[&] { handler.error(17, PARI::SEW_MACHINE_RANGE_X, "P1"); },
         "1 USP Error - Invalid machine-range in x-direction  Param: SEW_MACHINE_RANGE_X  Info: "
         "P1"},
        {[&] { handler.error(17, PARI::SEW_MACHINE_RANGE_X); },
         "1 USP Error - Invalid machine-range in x-direction  Param: SEW_MACHINE_RANGE_X"},
        {[&] { handler.error(1, balance); },
         "1 USP Error - This file cannot be loaded  Param: SEW_BALANCE_X"},
        // A null parameter has no "Param" part.
        {[&] { handler.error(1, none); }, "1 USP Error - This file cannot be loaded"},
        {[&] { handler.error(1); }, "1 USP Error - This file cannot be loaded"},
        // Ids without text.
        {[&] { handler.error(12); }, "1 USP Error - unknown error"},
        {[&] { handler.warning(99, 0); }, "0 USP Warning - unknown warning  Param: UNDEF"},
        // The warning forms, severity 0.
        {[&] { handler.warning(3, "P2"); },
         "0 USP Warning - Cannot determine machine-range  Info: P2"},
        {[&] { handler.warning(3, PARI::SEW_MACHINE_RANGE_Y, ""); },
         "0 USP Warning - Cannot determine machine-range  Param: SEW_MACHINE_RANGE_Y  Info: "},
        {[&] { handler.warning(1, balance); },
         "0 USP Warning - This file cannot be reset completely  Param: SEW_BALANCE_X"},
        {[&] { handler.warning(1, none); }, "0 USP Warning - This file cannot be reset completely"},
        {[&] { handler.warning(2); }, "0 USP Warning - A missing default property was added"},
    };
    std::vector<std::string> expected;
    for (const SCase& c : cases)
    {
        c.report();
        expected.push_back(c.thrown);
    }
    // Comparing the whole list also catches a report that throws twice, not at all or out of
    // order.
    EXPECT_EQ(exceptions.thrown(), expected);
    // Searching backwards from position 0 can match only at the start of the line, so 0 means that
    // the line begins with the id. The slash keeps a longer id with the same leading digits from
    // matching.
    for (const std::string& line : exceptions.thrownWithIds())
        EXPECT_EQ(line.rfind(std::to_string(EXMI::TAV_DataNotFound) + "/", 0), 0u) << line;
}

// Installed at the package's error manager, the processor's own refusals reach it.
TEST_F(SWCErrorHandlerTest, TheErrorManagerHandsTheProcessorsErrorsOn)
{
    USP::IErrorManager* errors = USP::CUspManager::getInstance()->getErrorManager();
    errors->setErrorHandler(&handler);
    errors->error(24);
    // The error manager was given a plain pointer to a fixture member, so it is taken back before
    // the fixture goes.
    errors->setErrorHandler(nullptr);
    EXPECT_EQ(exceptions.thrown(),
              std::vector<std::string>{
                  "1 USP Error - Invalid request, because the processor is not set up"});
}

} // namespace
