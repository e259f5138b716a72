/*
 * Checks the built-in table of error and warning texts and the manager that looks texts up in it
 * and passes reports on to a handler. Both are singletons, so the fixture creates and wires them
 * for each test and destroys them afterwards. The manager works without a table or a handler:
 * texts then fall back to a fixed wording and reports are dropped.
 */
#include "pattern_model/tests/USPTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CDefaultErrorTable.h"
#include "pattern_model/USP/CErrorManager.h"
#include "pattern_model/USP/CUspManager.h"

#include <gmock/gmock.h>

using namespace USPTest;

namespace
{

class ErrorManagerTest : public ModelTest
{
protected:
    // The table must exist before it can be given to the manager, so it is created first.
    ErrorManagerTest()
    {
        USP::CDefaultErrorTable::create();
        USP::CErrorManager::create();
        manager = USP::CErrorManager::getInstance();
        manager->setErrorTable(USP::CDefaultErrorTable::getInstance());
    }
    ~ErrorManagerTest() override
    {
        // Destroyed in reverse order, so the manager does not outlive the table it points to.
        USP::CErrorManager::destroy();
        USP::CDefaultErrorTable::destroy();
    }

    USP::CErrorManager* manager;
};

TEST_F(ErrorManagerTest, TableHoldsEveryTextAndFallsBackForUnknownIds)
{
    USP::CDefaultErrorTable* table = USP::CDefaultErrorTable::getInstance();
    EXPECT_EQ(table->getErrorCount(), 56U);
    EXPECT_EQ(table->getWarningCount(), 11U);
    // Ids have gaps: 0, 12 and 58 have no error text and give the fallback instead of failing.
    // Warnings have a fallback of their own.
    EXPECT_EQ(table->getErrorText(0), "unknown error");
    EXPECT_EQ(table->getErrorText(12), "unknown error");
    EXPECT_EQ(table->getErrorText(58), "unknown error");
    EXPECT_EQ(table->getWarningText(12), "unknown warning");
    EXPECT_EQ(table->getErrorText(1), "This file cannot be loaded");
    EXPECT_EQ(
        table->getErrorText(19),
        "Invalid constellation-range (from presser-foot, needle and stitchplate) in x-direction");
    EXPECT_EQ(table->getWarningText(10),
              "Coordinates in X-direction are ignored for securing stitches.");
    EXPECT_EQ(table->getWarningText(11), "A pass without an end was cut at its command limit");

    // An id that already has a text keeps it; adding it again does not replace the first.
    table->addError(1, "replaced");
    EXPECT_EQ(table->getErrorText(1), "This file cannot be loaded");
}

TEST_F(ErrorManagerTest, TextsLookedUpOneAfterTheOtherStayDistinctAndUnchanged)
{
    // The results are held as references on purpose. If the lookups shared one buffer, the second
    // call would change what the first reference shows.
    const std::string& first = manager->getErrorText(57);
    const std::string& second = manager->getErrorText(9);
    const std::string& warning = manager->getWarningText(2);
    EXPECT_EQ(first, "Owner with reference dependency to this element found");
    EXPECT_EQ(second, "A segment needs at least 2 actions");
    EXPECT_EQ(warning, "A missing default property was added");

    // Taking the table away affects later lookups, but the text behind the earlier reference lives
    // in the table, which still exists.
    manager->setErrorTable(nullptr);
    EXPECT_EQ(manager->getErrorText(57), "unknown error");
    EXPECT_EQ(manager->getWarningText(1), "unknown warning");
    EXPECT_EQ(first, "Owner with reference dependency to this element found");
}

TEST_F(ErrorManagerTest, ReportsReachTheHandlerUnchangedInTheirOverload)
{
    CRecordingErrorHandler handler;
    PARI::CParameterPtr parameter(makeParameter(PARI::SEW_MAX_SPEED, 800).get());
    // Calls each overload of error and warning once, with ids 1 to 10, so a report sent through
    // the wrong overload shows up by its number.
    auto reportAll = [&] {
        manager->error(1, "file");
        manager->error(2, 17, "path");
        manager->error(3, 18);
        manager->error(4, parameter);
        manager->error(5);
        manager->warning(6, "file");
        manager->warning(7, 19, "path");
        manager->warning(8, 20);
        manager->warning(9, PARI::CParameterPtr());
        manager->warning(10);
    };

    // The same ten reports are made before, during and after the handler is installed. Just the
    // middle round may be recorded, and nothing from the first is delivered late.
    reportAll();
    manager->setErrorHandler(&handler);
    reportAll();
    manager->setErrorHandler(nullptr);
    reportAll();

    EXPECT_THAT(handler.reports,
                testing::ElementsAre("error 1 info=file", "error 2 p=17 info=path", "error 3 p=18",
                                     "error 4 parameter", "error 5", "warning 6 info=file",
                                     "warning 7 p=19 info=path", "warning 8 p=20",
                                     "warning 9 parameter", "warning 10"));
    // The empty parameter of warning 9 reaches the handler as null, so handlers have to expect
    // that.
    EXPECT_THAT(handler.parameters, testing::ElementsAre(parameter.get(), nullptr));
}

TEST_F(ErrorManagerTest, SingletonsAreMadeOnceAndAnewAfterDestroy)
{
    EXPECT_EQ(USP::CErrorManager::getInstance(), manager);
    // A second create keeps the existing instance along with its table and handler.
    USP::CErrorManager::create();
    EXPECT_EQ(USP::CErrorManager::getInstance(), manager);
    USP::CErrorManager::destroy();
    // A manager asked for after destroy comes with its table, never unwired.
    USP::CErrorManager* fresh = USP::CErrorManager::getInstance();
    EXPECT_EQ(fresh->getErrorTable(), USP::CDefaultErrorTable::getInstance());
    EXPECT_EQ(fresh->getErrorHandler(), nullptr);
    // Clears away what getInstance set up anew. The fixture's destructor still runs its own
    // destroy calls afterwards, so these must cope with instances that are already gone.
    USP::CUspManager::destroy();
}

} // namespace
