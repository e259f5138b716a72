// Exception ids and classes: names from the id table, which handler operation each class
// reaches, the texts and fields of the fixed classes, and the reference count.
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/EXMI/CTAV_Abort.h"
#include "serialisation/EXMI/CTAV_DataNotFound.h"
#include "serialisation/EXMI/CTAV_Info.h"
#include "serialisation/EXMI/CTAV_MainDriveBlocked.h"
#include "serialisation/EXMI/CTAV_MemoryPoolEmpty.h"
#include "serialisation/EXMI/CTAV_MemoryPoolLow.h"
#include "serialisation/EXMI/CTAV_ThreadWatchdogDeadlineMissed.h"
#include "serialisation/EXMI/EExceptionId.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(EXMIExceptionIds, NamesComeFromTheIdTableAndUnknownIdsAreUndef)
{
    // Id 31 is still in the table and 32 is not, so the two mark its upper end. A negative id must
    // give UNDEF as well, not an index before the table.
    EXPECT_EQ(EXMI::getExceptionName(6), "TAV_ZltError");
    EXPECT_EQ(EXMI::getExceptionName(0), "TAV_Info");
    EXPECT_EQ(EXMI::getExceptionName(31), "TAV_LowMemory");
    EXPECT_EQ(EXMI::getExceptionName(32), "UNDEF");
    EXPECT_EQ(EXMI::getExceptionName(-1), "UNDEF");
}

// Records which operation ran; only the generic one and two typed ones are overridden.
class CDispatchProbe : public EXMI::IExceptionHandler
{
public:
    // Stays empty because the tests call dispatch directly, and that leads to the handle
    // operations.
    void receiveException(EXMI::IException&) override {}
    // Typed operations that are not overridden end here, so the recorded id tells which exception
    // came through.
    void handleException(EXMI::IException& e) override
    {
        last = "generic " + std::to_string(e.getId());
    }
    void handleTAV_Info(EXMI::CTAV_Info& e) override { last = "info " + std::to_string(e.getId()); }
    void handleTAV_MainDriveBlocked(EXMI::CTAV_MainDriveBlocked&) override { last = "blocked"; }
    std::string last;
};

TEST(EXMIExceptionClasses, DispatchReachesTheClassOperationWhateverTheId)
{
    CDispatchProbe probe;
    // Id 28 is also the id that CTAV_MainDriveBlocked carries. Dispatch by id would record
    // "blocked"; "info 28" shows that the class alone chooses the operation.
    EXMI::CTAV_Info infoWithId28(28, 1, "x");
    infoWithId28.dispatch(probe);
    EXPECT_EQ(probe.last, "info 28");
    EXMI::CTAV_MainDriveBlocked blocked("b");
    blocked.dispatch(probe);
    EXPECT_EQ(probe.last, "blocked");
    // Operations not overridden end in the generic one.
    EXMI::CTAV_ThreadWatchdogDeadlineMissed missed("late", 1);
    // The constructor was given no id, so the 26 comes from the class itself.
    missed.dispatch(probe);
    EXPECT_EQ(probe.last, "generic 26");
}

TEST(EXMIExceptionClasses, FixedTextsSeveritiesAndFields)
{
    // The class puts its fixed prefix before the given text, while CTAV_MemoryPoolLow below keeps
    // its text fixed and offers the pool name and value through getters.
    EXMI::CTAV_MemoryPoolEmpty empty("CContainerPoolCollection::allocate - invalid size requested");
    EXPECT_STREQ(empty.getText(),
                 "Memory Pool empty: CContainerPoolCollection::allocate - invalid size requested");
    EXPECT_EQ(empty.getSeverity(), 2);
    EXPECT_EQ(empty.getId(), EXMI::TAV_MemoryPoolEmpty);

    EXMI::CTAV_MemoryPoolLow low("CMsgTimer", 3);
    EXPECT_STREQ(low.getText(), "Memory Pool low");
    EXPECT_EQ(low.getSeverity(), 0);
    EXPECT_EQ(low.getValue(), 3);
    EXPECT_EQ(low.getPoolName(), "CMsgTimer");

    // Without a third argument the class supplies its default text; the second object shows that a
    // given text replaces it. Severity 2 is fatal to the exception manager, whatever the text.
    EXMI::CTAV_Abort abort(4, "client");
    EXPECT_STREQ(abort.getText(), "abort handler invoked");
    EXPECT_EQ(abort.getSeverity(), 2);
    EXPECT_EQ(abort.getDetail(), 4);
    EXPECT_EQ(abort.getInfo(), "client");
    EXMI::CTAV_Abort full(0, "UIC", "EventQueue is Full!");
    EXPECT_STREQ(full.getText(), "EventQueue is Full!");

    EXMI::CTAV_DataNotFound notFound("missing", 1, 7);
    EXPECT_EQ(notFound.getDetail(), 7);
    EXPECT_EQ(EXMI::CTAV_MainDriveBlocked("b").getSeverity(), 1);
}

// Reports its own destruction through a flag of the caller, which must outlive the exception:
// after the last release the object itself can no longer be asked.
class CLifeProbe : public EXMI::CTAV_Info
{
public:
    CLifeProbe(bool& destroyed) : CTAV_Info("p", 0), m_destroyed(destroyed) {}
    ~CLifeProbe() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

TEST(EXMIExceptionClasses, LastReleaseDeletesTheException)
{
    OSSWin32::COSServiceMGR::installDefault();
    bool destroyed = false;
    auto* exception = new CLifeProbe(destroyed);
    // A new exception starts with a count of 0, not 1. Two addRef calls make it 2, the first
    // release leaves 1, and the second deletes the object. Releasing without an addRef of one's
    // own would therefore take away another holder's reference.
    exception->addRef();
    exception->addRef();
    exception->release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(exception->getReferenceCount(), 1);
    exception->release();
    // The pointer dangles from here on, so only the flag is read.
    EXPECT_TRUE(destroyed);
}

} // namespace
