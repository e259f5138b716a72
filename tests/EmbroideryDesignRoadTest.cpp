// The designs of the running machine: the start-up routine registers the design provider, a
// fresh data folder holds the sample designs of the internal folder "Motifs", and the shared
// combined design loads them through the real catalog with their thread names and colours.
// Booted in this process on the virtual clock, in a fresh copy of the data folder.
#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPI/ILetteringData.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "runtime/tests/MSGITestSupport.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace embroideryroad
{

// The design provider is deleted at the machine's teardown.
class EmbroideryDesignRoad : public t52process::CBootedMachineTest
{
protected:
    // Checks the provider only after the base teardown, because the instance has to exist for as
    // long as the machine runs. The order of the two steps is the test: asked before the base
    // call, the pointer would still be set.
    void TearDown() override
    {
        CBootedMachineTest::TearDown();
        // With m_started false the check is skipped, so a run that never got that far reports its
        // own failure and not a second one here.
        if (m_started)
        {
            EXPECT_EQ(UEPI::IUepMGR::getInstance(), nullptr) << "deleted at teardown";
        }
    }
};

// Gives one string per stop layer, in the iterator's order, its four thread values joined by
// single spaces. Comparing two results therefore checks the number of layers, their order and each
// value at once; a thread used by two layers appears twice.
std::vector<std::string> threadsOf(UEPI::IDesign* design)
{
    std::vector<std::string> out;
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> blocks = design->createStopLayerIterator();
    // The iterator signals its end with a null layer, so a design without layers gives an empty
    // list.
    while (UEPI::IStopLayer* block = blocks->next())
    {
        UEPI::IThreadData* thread = block->getThreadData();
        out.push_back(std::string(thread->getName()) + " " + thread->getNumber() + " " +
                      thread->getBrand() + " " + std::to_string(thread->getColor3()));
    }
    return out;
}

TEST_F(EmbroideryDesignRoad, MotifsOfAFreshMachineLoadWithTheirThreads)
{
    UEPI::IUepMGR* provider = UEPI::IUepMGR::getInstance();
    ASSERT_NE(provider, nullptr) << "registered by the start-up routine";
    UEPI::ICombinedDesign* hoop = provider->getCombinedDesign();
    ASSERT_NE(hoop, nullptr);

    SDDI::CSynchronousStorageDeviceCatalog motifs("Motifs");
    SDDI::CFolderHandle root = motifs.getRootFolder();
    ASSERT_FALSE(root.isNull());
    // Three entries for the three cases below: a motif added to the sample folder needs a new
    // count here and a case of its own.
    EXPECT_EQ(motifs.countEntries(root, true), 3);

    struct Case
    {
        const char* name;
        std::vector<std::string> threads;
    };
    // The expected threads stand in stitching order, one for each stop layer, so Flower must have
    // exactly three layers and the other two motifs two each.
    for (const Case& c :
         {Case{"Heart.exp", {"Lumen 40 1147 Poppy 208", "Lumen 40 1121 Blush 240"}},
          Case{"Star.exp", {"Lumen 40 1024 Sunflower 248", "Lumen 40 1966 Navy 16"}},
          Case{"Flower.exp",
               {"Lumen 40 1049 Leaf 48", "Lumen 40 1119 Rose 224", "Lumen 40 1024 Sunflower 248"}}})
    {
        SCOPED_TRACE(c.name);
        SDDI::CEntryHandle entry = motifs.findEntryByProperty(
            root, PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_CATALOG_NODE_NAME,
                                                           new PARI::CVariant(c.name))));
        ASSERT_FALSE(entry.isNull());
        SDDI::CReaderHandle reader = motifs.openReader(entry);
        ASSERT_FALSE(reader.isNull());
        // The design stays in the shared combined design when the case ends. The sum after the
        // loop relies on this, as it reads designs 0 to 2.
        UEPI::IDesign* design = hoop->loadAndAddDesign(reader, entry, 0);
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(threadsOf(design), c.threads);
        EXPECT_GT(design->getStitchCount(), 50);
        UEPI::CRect extent;
        design->getBoundingRect(extent, true);
        // The limits are wide on purpose but still catch a wrong scale: a width of 400 read ten
        // times too large or too small gives 4000 or 40, and both fail.
        EXPECT_GT(extent.width(), 300);
        EXPECT_LT(extent.width(), 700);
    }
    // The total must equal its three parts, which also shows that the combined design was empty
    // before the first motif: a design left in it would raise only the total.
    EXPECT_EQ(hoop->getDesign(2)->getStitchCount() + hoop->getDesign(1)->getStitchCount() +
                  hoop->getDesign(0)->getStitchCount(),
              hoop->getStitchCount());
}

TEST_F(EmbroideryDesignRoad, TheMachinesFontsLayATextOut)
{
    UEPI::ICombinedDesign* hoop = UEPI::IUepMGR::getInstance()->getCombinedDesign();
    SDDI::CSynchronousStorageDeviceCatalog fonts("EbyAlphabets");
    ASSERT_FALSE(fonts.getRootFolder().isNull());
    EXPECT_EQ(fonts.countEntries(fonts.getRootFolder(), true), 2);
    struct Case
    {
        const char* font;
        bool vertical;
    };
    for (const Case& c : {Case{"Block.exp", false}, Case{"Column.exp", true}})
    {
        SCOPED_TRACE(c.font);
        SDDI::CEntryHandle entry = fonts.findEntryByProperty(
            fonts.getRootFolder(), PARI::CParameterPtr(new PARI::CParameter(
                                       PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant(c.font))));
        ASSERT_FALSE(entry.isNull());
        UEPI::IDesign* design = hoop->loadAndAddLetteringDesign(fonts.openReader(entry), entry, 0);
        ASSERT_NE(design, nullptr);
        UEPI::ILetteringData* lettering = design->getLetteringData();
        ASSERT_NE(lettering, nullptr);
        // The count and the rectangle are read right after this call with no clock step between,
        // so the new layout must be available without waiting for another thread.
        lettering->setText("HELLO WORLD");
        EXPECT_GT(design->getStitchCount(), 200);
        UEPI::CRect text;
        design->getBoundingRect(text, true);
        // Eleven letters (the space made from 'C') one behind the other, each 4 cells wide
        // or 6 high, with a cell between them.
        if (c.vertical)
            EXPECT_GT(text.height(), 10 * 6 * 30);
        else
            EXPECT_GT(text.width(), 10 * 4 * 40);
        // The size across the line stays below 300 while the size along it exceeds 1800 (10 * 6 *
        // 30) or 1600 (10 * 4 * 40), so a text laid out along the wrong axis fails both checks.
        EXPECT_LT(c.vertical ? text.width() : text.height(), 300);
    }
}

// What the user interface's progress model would hear; any thread.
class CProgress : public UEPI::IUepProgressCB
{
public:
    void progress(int percent) override { last.store(percent); }
    // Counters instead of a flag, so that a recalculation reporting its end twice is seen as 2.
    void finished(bool ok) override { (ok ? succeeded : failed).fetch_add(1); }
    // Starts at -1 to tell "no progress heard" from a reported 0 percent.
    std::atomic<int> last{-1};
    std::atomic<int> succeeded{0};
    std::atomic<int> failed{0};
};

TEST_F(EmbroideryDesignRoad, AMotifResizedByOneAndAHalfIsRecalculatedByTheMachine)
{
    UEPI::IUepMGR* provider = UEPI::IUepMGR::getInstance();
    ASSERT_NE(provider, nullptr);
    // The embroidery screen's control thread stands in as the designs' worker thread.
    MSGITest::CTestThread control("EbyControl", 0);
    // Set before the recalculation is requested. The provider gets a thread that belongs to this
    // test, so the pointer has to be taken back before control goes out of scope.
    provider->setWorkerThread(control.get());
    UEPI::ICombinedDesign* hoop = provider->getCombinedDesign();

    SDDI::CSynchronousStorageDeviceCatalog motifs("Motifs");
    SDDI::CEntryHandle entry = motifs.findEntryByProperty(
        motifs.getRootFolder(), PARI::CParameterPtr(new PARI::CParameter(
                                    PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant("Star.exp"))));
    ASSERT_FALSE(entry.isNull());
    UEPI::IDesign* design = hoop->loadAndAddDesign(motifs.openReader(entry), entry, 0);
    ASSERT_NE(design, nullptr);
    const std::vector<std::string> threads = threadsOf(design);
    UEPI::CRect before;
    design->getBoundingRect(before, false);

    UEPI::CTransformation resize;
    resize.scale(1.5, 1.5);
    design->applyTransformation(resize);
    // The transformation only marks the design; its stitches are made anew by the request below,
    // which clears the mark.
    EXPECT_TRUE(design->needsRecalculation());
    CProgress progress;
    ASSERT_NE(hoop->recalculateStitchData(&progress), nullptr);
    // Advances the virtual clock so that the worker can run; the whole recalculation has to end
    // within these 600 ms.
    OXF::stepMs(600);
    EXPECT_EQ(progress.succeeded.load(), 1);
    EXPECT_EQ(progress.failed.load(), 0);
    EXPECT_EQ(progress.last.load(), 100);
    EXPECT_FALSE(design->needsRecalculation());

    UEPI::CRect after;
    design->getBoundingRect(after, false);
    // The width counts both edge units, so the distance that scales is one less: a width of 401
    // spans 400, which becomes 600, and 601 is expected, give or take one unit for rounding.
    EXPECT_NEAR(after.width() - 1, (before.width() - 1) * 1.5, 1.0);
    EXPECT_NEAR(after.height() - 1, (before.height() - 1) * 1.5, 1.0);
    EXPECT_EQ(after.left, before.left) << "the new stitches start where the old ones did";
    EXPECT_EQ(threadsOf(design), threads);
    provider->setWorkerThread(nullptr);
    // Waits while progress and control still exist, since both are destroyed at the end of this
    // scope.
    OXF::waitAllIdle();
}

} // namespace embroideryroad
