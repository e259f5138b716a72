// The embroidery control's fifty events: the ids 11201 to 11250 in the order of the control's
// table, each class's type test and pool, the payloads in their order, the references their
// handles and bus messages hold and give back when an event is deleted unconsumed (also when a
// queue is purged), and the design-changed pool of eight.
#include "ui_embroidery/UICEby/UICEbyEvents.h"

#include "ExternalSource/tests/CMemoryPoolTestSupport.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "runtime/MSBI/CMsgEbyDetectHoop.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace UICEby;

struct SEvent
{
    const char* name;
    uint16_t id;
    std::function<OMEvent*()> make;
    CMemoryPool& (*pool)();
};

#define EBY_EVENT(Name)                                                                            \
    {                                                                                              \
#Name, Name::Id, [] { return new Name(); }, &Name::getMemoryPool                           \
    }

// The control's table, in its order.
const SEvent s_events[] = {
    EBY_EVENT(evUICEbyInitialize),
    EBY_EVENT(evUICEbyDeInitialize),
    EBY_EVENT(evUICEbyTerminate),
    EBY_EVENT(evUICEbyDispatchMsg),
    EBY_EVENT(evUICEbyStart),
    EBY_EVENT(evUICEbyLoadDesign),
    EBY_EVENT(evUICEbySelectCatalogEntry),
    EBY_EVENT(evUICEbyNewDesign),
    EBY_EVENT(evUICEbyStitchOut),
    EBY_EVENT(evUICEbyEditDesign),
    EBY_EVENT(evUICEbyAddDesign),
    EBY_EVENT(evUICEbyStitchingStarted),
    EBY_EVENT(evUICEbyStitchingStoppedByUser),
    EBY_EVENT(evUICEbyHoopAttached),
    EBY_EVENT(evUICEbyNoHoopAttached),
    EBY_EVENT(evUICEbyDesignChanged),
    EBY_EVENT(evUICEbyCheckDesignOutline),
    EBY_EVENT(evUICEbyCheckDesignTopLeft),
    EBY_EVENT(evUICEbyCheckDesignTopRight),
    EBY_EVENT(evUICEbyCheckDesignBottomLeft),
    EBY_EVENT(evUICEbyCheckDesignBottomRight),
    EBY_EVENT(evUICEbyHoopMovingNotAllowed),
    EBY_EVENT(evUICEbyStitchingStoppedLayerFinished),
    EBY_EVENT(evUICEbyStitchingStoppedBeginSecured),
    EBY_EVENT(evUICEbyStitchingStoppedDesignFinished),
    EBY_EVENT(evUICEbyEscape),
    EBY_EVENT(evUICEbySelectTestDesign),
    EBY_EVENT(evUICEbySelectDesignByNumber),
    EBY_EVENT(evUICEbySkipStitches),
    EBY_EVENT(evUICEbyUndoSkipStitches),
    EBY_EVENT(evUICEbyOK),
    EBY_EVENT(evUICEbyMoveHoopToThreadingPosition),
    EBY_EVENT(evUICEbyAdjustThreadTension),
    EBY_EVENT(evUICEbySaveDesign),
    EBY_EVENT(evUICEbyWriteDesign),
    EBY_EVENT(evUICEbyDeleteDesign),
    EBY_EVENT(evUICEbyError),
    EBY_EVENT(evUICEbyUniqueEntryName),
    EBY_EVENT(evUICEbyThreadBreakage),
    EBY_EVENT(evUICEbyChangeThreadBrand),
    EBY_EVENT(evUICEbyStitchingStoppedNextStitchOutOfHoop),
    EBY_EVENT(evUICEbyHoopPosChanged),
    EBY_EVENT(evUICEbyStitchingStatus),
    EBY_EVENT(evUICEbyStopLayerSelected),
    EBY_EVENT(evUICEbyChangeStitchSettings),
    EBY_EVENT(evUICEbyNearestStitchSelected),
    EBY_EVENT(evUICEbyAddBastingStitches),
    EBY_EVENT(evUICEbyRemoveBastingStitches),
    EBY_EVENT(evUICEbyEndlessEbyFillHoop),
    EBY_EVENT(evUICEbyResequenceColorLayers),
};

#undef EBY_EVENT

// The pools and counted handles use the operating-system services.
class EbyEvents : public ::testing::Test
{
protected:
    EbyEvents() { OSSWin32::COSServiceMGR::installDefault(); }
};

TEST_F(EbyEvents, IdsRunFrom11201InTheTablesOrderAndEachClassAnswersOnlyItsOwn)
{
    ASSERT_EQ(std::size(s_events), 50u);
    for (size_t i = 0; i < std::size(s_events); ++i)
    {
        const SEvent& e = s_events[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.id, 11201 + i);
        std::unique_ptr<OMEvent> event(e.make());
        EXPECT_EQ(event->getId(), e.id);
        EXPECT_TRUE(event->isTypeOf(e.id));
        EXPECT_FALSE(event->isTypeOf(static_cast<uint16_t>(e.id + 1)));
        EXPECT_FALSE(event->isTypeOf(static_cast<uint16_t>(e.id - 1)));
        EXPECT_EQ(std::string(e.pool().getName()), e.name);
    }
}

TEST_F(EbyEvents, PayloadsKeepTheirValuesInTheTablesOrder)
{
    const evUICEbyStitchingStatus status(120, 3, -250, 400, 7, 42);
    EXPECT_EQ(status.stitchIndex, 120);
    EXPECT_EQ(status.stopLayerIndex, 3);
    EXPECT_EQ(status.positionX, -250);
    EXPECT_EQ(status.positionY, 400);
    EXPECT_EQ(status.remainingLayerTime, 7);
    EXPECT_EQ(status.remainingTotalTime, 42);
    const evUICEbyNearestStitchSelected nearest(10, 25, 15);
    EXPECT_EQ(nearest.previousStitch, 10);
    EXPECT_EQ(nearest.newStitch, 25);
    EXPECT_EQ(nearest.stitchDelta, 15);
    const evUICEbyStopLayerSelected layer(2, 4);
    EXPECT_EQ(layer.previousStopLayer, 2);
    EXPECT_EQ(layer.newStopLayer, 4);
    EXPECT_EQ(evUICEbySkipStitches(-30).stitchCount, -30);
    EXPECT_TRUE(evUICEbyAddBastingStitches(true).alongHoop);
    EXPECT_FALSE(evUICEbyResequenceColorLayers(false).resequence);
    std::string name = "design 1";
    const evUICEbyUniqueEntryName unique(name);
    name[0] = 'D';
    EXPECT_EQ(unique.name, "design 1");
}

// A reader or writer whose end the test sees.
template <class Base> class TCounted : public Base
{
public:
    explicit TCounted(bool& deleted) : m_deleted(deleted) {}
    ~TCounted() override { m_deleted = true; }

private:
    bool& m_deleted;
};
class CReader : public TCounted<SDDI::CDeviceCatalogReader>
{
public:
    using TCounted::TCounted;
    bool readObject(SERI::ISerializable*) override { return false; }
};
class CWriter : public TCounted<SDDI::CDeviceCatalogWriter>
{
public:
    using TCounted::TCounted;
    bool writeObject(SERI::ISerializable*) override { return false; }
};

// An event deleted without being taken releases what it holds: the load and write events their
// handles (the last reference deletes the reader and writer), the dispatch event its reference
// to the bus message, which then is the caller's alone again.
TEST_F(EbyEvents, AnEventDeletedUnconsumedReleasesItsHandlesAndItsMessage)
{
    bool readerDeleted = false, writerDeleted = false;
    SDDI::CEntryHandle entry(new PCC::CCatalogEntry("design.exp", nullptr));
    auto* message = new MSBI::CMsgEbyDetectHoop();
    message->addRef();

    auto* load = new evUICEbyLoadDesign(new CReader(readerDeleted), entry);
    auto* write = new evUICEbyWriteDesign(new CWriter(writerDeleted), entry);
    auto* dispatch = new evUICEbyDispatchMsg(message);
    EXPECT_EQ(entry->getRefCount(), 3);
    EXPECT_EQ(message->getReferenceCount(), 2);
    EXPECT_EQ(dispatch->message.get(), message);

    delete load;
    delete write;
    delete dispatch;
    EXPECT_TRUE(readerDeleted);
    EXPECT_TRUE(writerDeleted);
    EXPECT_EQ(entry->getRefCount(), 1);
    EXPECT_EQ(message->getReferenceCount(), 1);
    message->release();
}

// Events queued for a reactive that goes before its thread ever took them are dropped with it
// and release the same way.
TEST_F(EbyEvents, EventsOfAPurgedQueueReleaseWhatTheyHold)
{
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    auto* message = new MSBI::CMsgEbyDetectHoop();
    message->addRef();
    SDDI::CEntryHandle entry(new PCC::CCatalogEntry("design.exp", nullptr));
    {
        OMThread thread("EbyQueue");
        auto reactive = std::make_unique<OMReactive>(&thread);
        ASSERT_TRUE(reactive->send(new evUICEbyDispatchMsg(message)));
        ASSERT_TRUE(reactive->send(new evUICEbySelectCatalogEntry(entry)));
        ASSERT_TRUE(reactive->send(new evUICEbyDesignChanged()));
        EXPECT_EQ(message->getReferenceCount(), 2);
        EXPECT_EQ(evUICEbyDesignChanged::getPoolUsedCount(), 1);
        reactive.reset();
    }
    EXPECT_EQ(message->getReferenceCount(), 1);
    EXPECT_EQ(entry->getRefCount(), 1);
    EXPECT_EQ(evUICEbyDesignChanged::getPoolUsedCount(), 0);
    message->release();
    OXF::end();
}

// Eight design-changed events fill the pool (its in-use count is the creator's test); a ninth
// comes from the heap and is reported once by the pool's name. The pool is the process's: heap
// blocks of earlier runs of this test are accounted for before the ninth is taken.
TEST_F(EbyEvents, TheDesignChangedPoolHoldsEightAndServesTheNinthFromTheHeap)
{
    CMemoryPool& pool = evUICEbyDesignChanged::getMemoryPool();
    EXPECT_EQ(pool.getCount(), 8);
    ASSERT_EQ(evUICEbyDesignChanged::getPoolUsedCount(), 0);
    CMemoryPoolTest::bringToOneBeforeTheNextReport(pool);
    static std::vector<std::string> s_empty;
    s_empty.clear();
    const CMemoryPool::PoolHandler previous = CMemoryPool::getPoolEmptyHandler();
    CMemoryPool::setPoolEmptyHandler([](const char* name, int) { s_empty.emplace_back(name); });
    const uint32_t heapBefore = pool.getHeapAllocationCount();
    std::vector<std::unique_ptr<evUICEbyDesignChanged>> alive;
    for (int i = 0; i < 9; ++i)
        alive.push_back(std::make_unique<evUICEbyDesignChanged>());
    EXPECT_EQ(evUICEbyDesignChanged::getPoolUsedCount(), 8);
    EXPECT_EQ(pool.getHeapAllocationCount() - heapBefore, 1u);
    alive.clear();
    EXPECT_EQ(evUICEbyDesignChanged::getPoolUsedCount(), 0);
    CMemoryPool::setPoolEmptyHandler(previous);
    EXPECT_EQ(s_empty, std::vector<std::string>{"evUICEbyDesignChanged"});
}

} // namespace
