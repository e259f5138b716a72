// The combination suppliers on the package's real processor, tree editor and packer, the sewing
// controller's facade, and a persistence manager on a fresh data folder with the machine's
// internal stitch folders. Shipped stitches are read through their folders' catalog readers.
// Stitches with the marks a case needs are made here from copies of shipped patterns and handed
// in by a reader of the test: every made pattern carries its marker as the TEMP value of
// SEW_PATTERN_OFFSET_X and of each segment's SEW_SEGMENT_OFFSET_X, so where a pattern went and
// whether its offsets were negated reads off the combination. Saved combinations go to a new
// entry of the folder "MyCombination" and are read back through its reader.
#include "sewing_control/SWC/CSwcCombinationSupplierCombiMode.h"
#include "sewing_control/SWC/CSwcCombinationSupplierSingleMode.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/IElementTreeEditor.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "sewing_control/SWC/CPropertyStream.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/IStitchManager.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/tests/SWCFacadeFixture.h"
#include "tests/InternalStitchSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace swcsuppliers
{

using SWCTest::Lines;

// The stitch manager as the suppliers see it: the facade, and a hand-over that lets the facade
// take the combination as the stitch manager does (without the elongation editor).
class CRecordingStitchManager : public SWC::IStitchManager
{
public:
    void quitEditing() override { calls.push_back("quitEditing"); }
    SWC::CSewingController* getSewingController() override { return controller; }
    void createConnectingStitch(USP::AElementPtr& out) override { out = USP::AElementPtr(); }
    // Answers what the facade's reselectCombination says, or false when no controller is given.
    // The facade gets the handle itself, so the editor, the processor and the tests can compare
    // tree pointers.
    bool setCombination(USP::AElementPtr combination, SWC::CSewingController* given) override
    {
        // Recorded before the controller is looked at, so a refused hand-over counts in the tests'
        // totals as well.
        calls.push_back("setCombination");
        return given != nullptr && given->reselectCombination(combination);
    }

    // Not owned. It stays null until SetUp has built the facade, and the suppliers made after that
    // reach the facade through it.
    SWC::CSewingController* controller = nullptr;
    Lines calls;
};

// A catalog reader over a stitch made in the test: the packer gets a copy under the id.
class CMadeReader : public SDDI::CDeviceCatalogReader
{
public:
    CMadeReader(USP::AElementPtr stitch, uint16_t id) : m_stitch(std::move(stitch)), m_id(id) {}
    bool readObject(SERI::ISerializable* object) override
    {
        // Anything but a tree packer is refused with false, which a supplier sees as a failed
        // read.
        auto* packer = dynamic_cast<USP::IElementTreePacker*>(object);
        if (packer == nullptr)
            return false;
        // Each read hands out a fresh copy, so what a supplier does to the patterns it takes
        // (negated offsets, for one) never reaches m_stitch, and the same reader can be read
        // again.
        USP::AElementPtr copy(m_stitch->makeCopy());
        copy->initialize();
        packer->setCombination(copy);
        // The id travels beside the tree: a stitch made with id 207 answers 207 from getObjectId()
        // once it is loaded.
        packer->setObjectId(m_id);
        return true;
    }

private:
    USP::AElementPtr m_stitch;
    uint16_t m_id;
};

// Refuses each write with false, to drive the save path on which a writer exists but the entry
// can't be written.
class CFailingWriter : public SDDI::CDeviceCatalogWriter
{
public:
    bool writeObject(SERI::ISerializable*) override { return false; }
};

// One pattern of a made stitch.
struct SMade
{
    // Use a value other than zero with at most three decimals: own() rounds to thousandths, and a
    // negated zero could not be told from a plain one.
    double marker;
    bool allowed = true;
    // -1 leaves the type that the source pattern brings; any value from 0 up overwrites it.
    int type = -1;
    // False leaves the source pattern's own property alone; it does not write false.
    bool sideways = false;
    const char* source = "Practical/1.xml";
};

// Lies outside the values the tests set, so a missing property stays distinct from one that is
// present with the value 0.
constexpr double NONE = -999;

// The element's own property of the key in the layer (TEMP inheriting), NONE when absent.
double own(USP::AElement* element, int id, int layer = PARI::TEMP)
{
    PARI::CParameterHandle property;
    element->getOwnProperty(property, id);
    // Only a TEMP read may fall through to the layers below. A USER read sees that layer alone, so
    // a value set in TEMP or shipped with the stitch reads as NONE there.
    const PARI::CVariant* value =
        property.isNull() ? nullptr : property->getValue(layer, layer == PARI::TEMP);
    if (value == nullptr)
        return NONE;
    // The values are floats: 0.1F widens to about 0.1000000015, times 1000 rounds to 100, and 100
    // / 1000 is exactly the double that the literal 0.1 gives. Without this the EXPECT_EQ
    // comparisons with double literals would fail.
    return std::round(value->getDouble() * 1000) / 1000;
}

// Gives the element a clone of its own property of the key (a new one when it has none) with
// the value in the layer.
void setOwn(USP::AElement* element, int id, PARI::CVariant* value, int layer = PARI::TEMP)
{
    PARI::CParameterHandle property;
    element->getOwnProperty(property, id);
    // The value goes into a clone, so the parameter object found on the element, which others may
    // hold too, stays unchanged. The clone also keeps the other layers, so setting USER leaves an
    // existing TEMP value in place.
    PARI::CParameterHandle changed(property.isNull() ? new PARI::CParameter(id)
                                                     : PARI::CParameter::clone(property.get()));
    // USER is the one layer told apart here; any other layer argument writes to TEMP.
    if (layer == PARI::USER)
        changed->setUserValue(value);
    else
        changed->setTempValue(value);
    // The old property leaves before the clone with the same key goes in, so the element never has
    // to hold two for one key.
    element->removeProperty(id);
    element->setProperty(changed);
}

PARI::CParameterHandle withTemp(int id, PARI::CVariant* value)
{
    PARI::CParameterHandle property(new PARI::CParameter(id));
    property->setTempValue(value);
    return property;
}

// The facade's fixture (SWCFacadeFixture.h) with the real persistence manager in place of the
// in-memory one: started first on the fresh data folder, it gives the facade its set "SWC".
class SWCSuppliers : public plastore::TStoreFolder<VFMTest::CHandlerFixture>
{
protected:
    void SetUp() override
    {
        CHandlerFixture::SetUp();
        // A failed copy ends SetUp here, with both threads and the store still null. TearDown runs
        // all the same, which is why it and stopPersistence() check for null.
        ASSERT_NO_FATAL_FAILURE(stitchsupport::copyStitchData(folder.data()));
        namespace fs = std::filesystem;
        // Found from the running test binary through /proc, so the working directory plays no
        // part.
        const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "AppData" / "V";
        // copy_file without options throws when the target exists, so the stitch data copied above
        // must not bring these two files along.
        for (const char* file : {"SWC1.xml", "SWC_CSwcConfiguration1.xml"})
            fs::copy_file(data / file, fs::path(folder.data()) / "V" / file);
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        m_pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        // The import prefix and the archive creator are registered before the store comes up, and
        // the store is up before the facade below, whose set is read from it.
        startPersistence();

        CCVI::registerMessageCreators();
        UMSI::registerMessageCreators();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        USP::CUspManager::create();
        USP::IProcessor::setTraceLevel(0);
        VFM::CKeyCodeMap::installInstance(VFMTest::mapOf({{1, {3}}}));
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 13);
        // The manager gets its thread before it is published as the instance, so whoever asks for
        // the instance finds it ready.
        m_manager.setThread(m_swc->get());
        SWCI::ISewingControllerMGR::setInstance(&m_manager);
        SWC::CSwcCallLog::setRecording(true);
        // Built on the sewing controller thread, the one on which the tests later call the facade
        // and on which TearDown destroys it.
        onSwc([this] {
            m_facade = std::make_unique<SWC::CSewingController>(
                "SWC", &m_stitchManager, &m_manager,
                [](SWC::CSwcConfiguration* configuration, SWC::CSewingController* controller) {
                    return new SWCTest::CRecordingSewingWorker(configuration, controller);
                });
            SWC::getUspProcessor()->start(false);
        });
        // Set before the suppliers are made, since they get the address of m_stitches and may ask
        // it for the controller.
        m_stitches.controller = m_facade.get();
        // In the stitch manager's order: single mode first.
        onSwc([this] {
            m_single = std::make_unique<SWC::CSwcCombinationSupplierSingleMode>(&m_stitches);
            m_combi = std::make_unique<SWC::CSwcCombinationSupplierCombiMode>(&m_stitches);
        });
    }

    void TearDown() override
    {
        // Null when SetUp stopped early; there is then nothing to take down on that thread.
        if (m_swc != nullptr)
        {
            onSwc([this] {
                // Reverse order of creation: both suppliers point to m_stitches, which points to
                // the facade, so they go first.
                m_combi.reset();
                m_single.reset();
                m_facade.reset();
                // The tests don't create this instance themselves, so it is deleted only if the
                // code under test has brought one to life; otherwise it would carry over into the
                // next test.
                if (USCI::IUpperShaftControlMGR::getInstance() != nullptr)
                    USCI::IUpperShaftControlMGR::deleteInstance();
            });
        }
        SWC::CSwcCallLog::setRecording(false);
        m_manager.setThread(nullptr);
        m_swc.reset();
        USP::CUspManager::destroy();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        // Comes after the facade and the suppliers are gone, so nothing of theirs can still ask
        // for the store, and before m_pla goes, on whose thread the store must be destroyed.
        stopPersistence();
        m_pla.reset();
        CHandlerFixture::TearDown();
    }

    void onSwc(const std::function<void()>& fn)
    {
        // Waiting until all threads are idle lets the messages that fn set off be handled before
        // the test looks at logs or state.
        m_swc->run(fn);
        OXF::waitAllIdle();
    }
    // Runs fn on the sewing controller thread and answers the lines it logged.
    Lines logOf(const std::function<void()>& fn)
    {
        // The first take throws away what earlier steps logged, so the answer holds the lines of
        // fn and of the work it set off, nothing older.
        SWC::CSwcCallLog::take();
        onSwc(fn);
        return SWC::CSwcCallLog::take();
    }

    void startPersistence()
    {
        // Created on its own thread, as the sewing controller is on its thread. The published
        // instance is a bare pointer; m_store keeps the ownership.
        m_pla->run([this] {
            m_store = std::make_unique<PLA::CPersistenceMGR>();
            m_store->setThread(m_pla->get());
            m_store->doCreateSubSystem();
            PLAI::IPersistenceMGR::setInstance(m_store.get());
        });
    }
    void stopPersistence()
    {
        OXF::waitAllIdle();
        // Makes a second call, or one after a SetUp that broke off, do nothing. A test may
        // therefore stop the store itself and leave the rest to TearDown.
        if (m_store == nullptr || m_pla == nullptr)
            return;
        m_pla->run([this] {
            // The manager lets go of its thread before it is destroyed, while that thread still
            // runs this very function.
            m_store->setThread(nullptr);
            m_store.reset();
        });
    }

    // The shipped entry "<folder>/<entry>" with its device.
    stitchsupport::SEntry entryOf(const std::string& name)
    {
        // Listed anew on each call, so entries created during a test are found, and after a
        // restart the devices are those of the new store.
        const auto entries = stitchsupport::listEntries(m_store->getDevices(), false);
        const auto found = entries.find(name);
        // EXPECT and not ASSERT, because a function with a return value can't use ASSERT. The test
        // goes on with an empty entry, whose null device the caller has to expect.
        EXPECT_NE(found, entries.end()) << name;
        return found == entries.end() ? stitchsupport::SEntry{} : found->second;
    }
    SDDI::CReaderHandle shipped(const std::string& name)
    {
        const stitchsupport::SEntry entry = entryOf(name);
        plaplaces::CAnswer answer;
        // With an unknown name the answer stays empty and the reader is null, which readBack()
        // checks for.
        if (!entry.device.isNull())
            entry.device->openReader(entry.entry, &answer);
        return answer.reader;
    }
    // A real reader of an entry in the folder of "Practical" whose record does not exist.
    SDDI::CReaderHandle unreadable()
    {
        // Borrowed for its device and its parent folder; its own stitch is not read.
        const stitchsupport::SEntry practical = entryOf("Practical/1.xml");
        SDDI::CEntryHandle missing(
            new PCC::CCatalogEntry("9.xml", practical.entry->getParentFolder()));
        // The reader opens by this id. No record is stored under 99, so opening works and the
        // failure comes only with readObject, the case the tests want.
        missing->setProperty(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_PERSISTENT_OBJECT_ID, new PARI::CVariant(int32_t{99}))));
        plaplaces::CAnswer answer;
        practical.device->openReader(missing, &answer);
        return answer.reader;
    }
    // A writer of a new entry of the folder "MyCombination".
    SDDI::CWriterHandle newEntryWriter(const char* name)
    {
        // The shipped entry merely leads to the device and the folder; it is not changed.
        const stitchsupport::SEntry mine = entryOf("MyCombination/1.xml");
        plaplaces::CAnswer created;
        mine.device->createEntry(name, SDDI::CNodePropertySetHandle(),
                                 SDDI::CFolderHandle(mine.entry->getParentFolder()), &created);
        EXPECT_FALSE(created.entry.isNull()) << name;
        plaplaces::CAnswer opened;
        // Opening the new entry gives a writer without storing a stitch yet; the entry gets its
        // contents when a supplier saves through it.
        mine.device->openWriter(created.entry, &opened);
        return opened.writer;
    }
    // The combination stored in the entry, through a packer of the test.
    USP::AElementPtr readBack(const std::string& name)
    {
        USP::CElementTreePacker packer;
        // The packer builds the elements through this factory, so it has to be set before
        // readObject.
        packer.setElementFactory(USP::CElementFactory::getInstance());
        const SDDI::CReaderHandle reader = shipped(name);
        USP::AElementPtr root;
        // The root stays null both without a reader and after a failed read, so callers check a
        // single thing.
        if (!reader.isNull() && reader->readObject(&packer))
            packer.getCombination(root);
        // Clears the packer while the handle in root keeps the tree alive for the caller.
        packer.reset();
        return root;
    }
    // A copy of the shipped entry's first pattern.
    USP::AElementPtr shippedPattern(const std::string& name)
    {
        const USP::AElementPtr root = readBack(name);
        EXPECT_FALSE(root.isNull()) << name;
        // A copy, since the tree that was read goes away with root at the end of this function.
        return root.isNull() ? USP::AElementPtr() : USP::AElementPtr(root->getChild(0)->makeCopy());
    }
    SDDI::CReaderHandle made(uint16_t id, const std::vector<SMade>& patterns)
    {
        USP::AElementPtr stitch(USP::CElementFactory::getInstance()->createCombination());
        for (const SMade& wanted : patterns)
        {
            const USP::AElementPtr pattern = shippedPattern(wanted.source);
            // The marker goes on the pattern and on each of its segments, because mirroring has to
            // turn both signs and a test compares the two.
            setOwn(pattern.get(), PARI::SEW_PATTERN_OFFSET_X,
                   new PARI::CVariant(static_cast<float>(wanted.marker)));
            for (int s = 0; s < pattern->getChildCount(); ++s)
                setOwn(pattern->getChild(s), PARI::SEW_SEGMENT_OFFSET_X,
                       new PARI::CVariant(static_cast<float>(wanted.marker)));
            // Written in either case, so the wanted value counts and not what the shipped pattern
            // says about itself.
            setOwn(pattern.get(), PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE,
                   new PARI::CVariant(wanted.allowed));
            if (wanted.type >= 0)
                setOwn(pattern.get(), PARI::SEW_PATTERN_TYPE,
                       new PARI::CVariant(int32_t{wanted.type}));
            if (wanted.sideways)
                setOwn(pattern.get(), PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION,
                       new PARI::CVariant(true));
            stitch->addChild(pattern.get());
        }
        // Runs once all patterns are in, on the complete tree.
        stitch->initialize();
        return SDDI::CReaderHandle(new CMadeReader(stitch, id));
    }

    USP::AElementPtr edited()
    {
        // Gives the editor's live tree, not a copy: changes through it are changes to the edited
        // combination, and its address can be compared with that of the processor's tree.
        USP::AElementPtr root;
        SWC::getUspTreeEditor()->getCombination(root);
        return root;
    }
    // The markers of the edited combination's patterns.
    std::vector<double> markers()
    {
        std::vector<double> out;
        const USP::AElementPtr root = edited();
        // Without a combination the loop does not run, so no tree and a tree without patterns both
        // give an empty list.
        for (int p = 0; !root.isNull() && p < root->getChildCount(); ++p)
            out.push_back(own(root->getChild(p), PARI::SEW_PATTERN_OFFSET_X));
        return out;
    }
    // An empty combination in the editor and the processor in combination mode, then the made
    // patterns inserted.
    void startCombination(const std::vector<SMade>& patterns)
    {
        // Switched before the empty combination is handed over, so the processor is in combination
        // mode by the time patterns arrive.
        EXPECT_TRUE(SWC::getUspProcessor()->setControlLinkValue(
            PARI::CParameterPtr(
                new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))),
            true, true, false, PARI::TEMP));
        USP::AElementPtr empty;
        m_combi->getEmptyCombination(empty);
        // Counts as one recorded setCombination, and inserting patterns below adds another. Tests
        // that count hand-overs include these or clear the list first.
        m_stitches.setCombination(empty, m_facade.get());
        // Position -1 on the empty combination puts the first pattern at 0, so the markers come
        // out in the order given.
        if (!patterns.empty())
            m_combi->loadAndInsertCombination(made(300, patterns), -1, m_facade.get(), nullptr);
    }
    // The thrown texts but the processor's own reports ("USP Error - ...").
    Lines failures()
    {
        Lines out;
        // In the lines checked here a digit and a space come before the text, so the comparison
        // starts at index 2. "1 'clearParameterSingleSetting' NOT supported by USP" stays in the
        // list, because its text begins with a quote and not with "USP ".
        for (const std::string& line : m_exceptions.thrown())
            if (line.compare(2, 4, "USP ") != 0)
                out.push_back(line);
        return out;
    }

    EXMTest::CRecordingExm m_exceptions;
    SWCTest::CThreadOnlyMGR m_manager;
    SWCTest::CTestStitchManager m_stitchManager;
    std::unique_ptr<MSGITest::CTestThread> m_pla;
    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<SWC::CSewingController> m_facade;
    std::unique_ptr<PLA::CPersistenceMGR> m_store;
    CRecordingStitchManager m_stitches;
    std::unique_ptr<SWC::CSwcCombinationSupplierSingleMode> m_single;
    std::unique_ptr<SWC::CSwcCombinationSupplierCombiMode> m_combi;
};

// Position 5 on an empty combination counts as -1, so the first pattern lands at 0; position 1
// on three patterns puts the first new one at 2. The rewind goes to the last inserted pattern.
TEST_F(SWCSuppliers, InsertedPatternsGoInAfterThePosition)
{
    Lines log = logOf([this] {
        startCombination({});
        m_combi->loadAndInsertCombination(made(201, {{0.1}, {0.2}, {0.3}}), 5, m_facade.get(),
                                          nullptr);
        EXPECT_EQ(markers(), (std::vector<double>{0.1, 0.2, 0.3}));
        EXPECT_EQ(SWC::CSWCHelper::getCurrentPatternIndex(), 2);
        // 0.7 and 0.8 land at 2 and 3 and push 0.3 from 2 to 4; the rewind then goes to 3, the
        // last new one.
        m_combi->loadAndInsertCombination(made(202, {{0.7}, {0.8}}), 1, m_facade.get(), nullptr);
        EXPECT_EQ(markers(), (std::vector<double>{0.1, 0.2, 0.7, 0.8, 0.3}));
        EXPECT_EQ(SWC::CSWCHelper::getCurrentPatternIndex(), 3);
        // The processor has to sew the very tree that is being edited; an equal copy would miss
        // later edits.
        EXPECT_EQ(SWC::getUspProcessor()->getCombination().get(), edited().get());
    });
    EXPECT_EQ(std::count(log.begin(), log.end(), "BusClient.forceNotification"), 2);
    // One from the empty start and one for each of the two insertions. Of the three, the start
    // sends no forced notification, hence 2 above.
    EXPECT_EQ(std::count(m_stitches.calls.begin(), m_stitches.calls.end(), "setCombination"), 3);
    EXPECT_TRUE(failures().empty());
}

TEST_F(SWCSuppliers, AStitchWithoutAllowedPatternsAddsNothingButIsHandedOverAndRewound)
{
    onSwc([this] { startCombination({{0.1}, {0.2}, {0.3}}); });
    // Drops the hand-overs of the start, so the two expected below belong to the two loads alone.
    m_stitches.calls.clear();
    Lines log = logOf([this] {
        // With nothing inserted there is no last new pattern, so the rewind goes to the position
        // asked for: 1 here, 0 in the next load.
        m_combi->loadAndInsertCombination(shipped("Buttonhole/1.xml"), 1, m_facade.get(), nullptr);
        EXPECT_EQ(markers(), (std::vector<double>{0.1, 0.2, 0.3}));
        EXPECT_EQ(SWC::CSWCHelper::getCurrentPatternIndex(), 1);
        m_combi->loadAndInsertCombination(made(203, {{0.5, false}}), 0, m_facade.get(), nullptr);
        EXPECT_EQ(markers(), (std::vector<double>{0.1, 0.2, 0.3}));
        EXPECT_EQ(SWC::CSWCHelper::getCurrentPatternIndex(), 0);
    });
    EXPECT_EQ(m_stitches.calls, (Lines{"setCombination", "setCombination"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "BusClient.forceNotification"), 2);
}

TEST_F(SWCSuppliers, AMirroredCombinationNegatesTheXOffsetsOfTheInsertedPatternsOnly)
{
    onSwc([this] {
        startCombination({{0.1}, {0.2}});
        // The three -1 indices address the combination itself and not one of its patterns.
        m_combi->addProperty(
            withTemp(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, new PARI::CVariant(true)), -1, -1,
            -1);
        m_combi->loadAndInsertCombination(made(204, {{0.3}}), 0, m_facade.get(), nullptr);
        // 0.3 goes in after position 0 and comes out as -0.3. The patterns already there keep
        // their signs; turning them at each insertion would flip them back and forth.
        EXPECT_EQ(markers(), (std::vector<double>{0.1, -0.3, 0.2}));
        const USP::AElementPtr root = edited();
        for (int p = 0; p < 3; ++p)
        {
            USP::AElement* pattern = root->getChild(p);
            const double marker = own(pattern, PARI::SEW_PATTERN_OFFSET_X);
            // The segments must carry the sign of their pattern: -0.3 throughout pattern 1, the
            // plain markers in the other two.
            for (int s = 0; s < pattern->getChildCount(); ++s)
                EXPECT_EQ(own(pattern->getChild(s), PARI::SEW_SEGMENT_OFFSET_X), marker)
                    << p << " " << s;
        }
    });
}

// The last index is 2. Removing the last rewinds to the one before it; -1 removes them all.
TEST_F(SWCSuppliers, RemovingPatternsFromACombinationOfThree)
{
    struct SCase
    {
        int index;
        bool removed;
        std::vector<double> left;
        // The pattern current after the removal; -2 means the case doesn't check it.
        int current;
    };
    // Removing 0 or 1 leaves the index where it was, now on the pattern that moved up: after
    // removing 1 of 0.1, 0.2, 0.3 the current index 1 is 0.3. Index 3 is past the end, so the call
    // answers false and changes nothing.
    const SCase cases[] = {{2, true, {0.1, 0.2}, 1},
                           {0, true, {0.2, 0.3}, 0},
                           {1, true, {0.1, 0.3}, 1},
                           {3, false, {0.1, 0.2, 0.3}, -2}};
    for (const SCase& c : cases)
    {
        onSwc([&] {
            startCombination({{0.1}, {0.2}, {0.3}});
            EXPECT_EQ(m_combi->removePatternFromCombination(c.index, m_facade.get(), false),
                      c.removed)
                << c.index;
            EXPECT_EQ(markers(), c.left) << c.index;
            if (c.current != -2)
            {
                EXPECT_EQ(SWC::CSWCHelper::getCurrentPatternIndex(), c.current) << c.index;
            }
        });
    }
}

TEST_F(SWCSuppliers, RemovingEveryPatternEmptiesTheCombinationAndStopsTheStart)
{
    onSwc([this] {
        startCombination({{0.1}, {0.2}});
        // The count is set to 3 first, so that the 0 expected after the removal shows a reset and
        // not a value that was there all along.
        ASSERT_TRUE(SWC::getUspProcessor()->setControlLinkValue(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_REPEAT_COUNT,
                                                     new PARI::CVariant(int32_t{3}))),
            true, true, false, PARI::TEMP));
        ASSERT_EQ(own(edited().get(), PARI::SEW_COMBINATION_REPEAT_COUNT), 3);
    });
    Lines log = logOf([this] {
        EXPECT_TRUE(m_combi->removePatternFromCombination(-1, m_facade.get(), false));
        EXPECT_TRUE(m_combi->isEmpty());
        // Without patterns there is nothing to rotate, so the property itself is gone, while the
        // repeat count stays on the combination with the value 0.
        EXPECT_EQ(own(edited().get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE), NONE);
        EXPECT_EQ(own(edited().get(), PARI::SEW_COMBINATION_REPEAT_COUNT), 0);
        // On an empty combination even -1 has no pattern to remove, and the answer is false.
        EXPECT_FALSE(m_combi->removePatternFromCombination(-1, m_facade.get(), false))
            << "nothing left to remove";
    });
    EXPECT_NE(std::find(log.begin(), log.end(), "MainDrive.doDisableStart"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "BusClient.publishParameter 338"), log.end());
}

// Rotatable patterns give the combination the angle 0.0 in 0.0..360.0; a connecting stitch or a
// pattern with sideway motion takes it away.
TEST_F(SWCSuppliers, TheOrientationAngleFollowsThePatterns)
{
    struct SCase
    {
        const char* what;
        std::vector<SMade> patterns;
        double angle;
    };
    const SCase cases[] = {
        {"rotatable", {{0.1}, {0.2}}, 0.0},
        {"connecting stitch", {{0.1}, {0.2, true, 44}}, NONE},
        {"sideway motion", {{0.1, true, -1, true}, {0.2}}, NONE},
    };
    for (const SCase& c : cases)
    {
        Lines log = logOf([&] {
            startCombination(c.patterns);
            EXPECT_EQ(own(edited().get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE), c.angle)
                << c.what;
            // Without an angle the handle would be null, so the range is read only where the case
            // expects one.
            if (c.angle != NONE)
            {
                PARI::CParameterHandle angle;
                edited()->getOwnProperty(angle, PARI::SEW_COMBINATION_ORIENTATION_ANGLE);
                EXPECT_EQ(angle->getMin()->getFloat(), 0.0F);
                EXPECT_EQ(angle->getMax()->getFloat(), 360.0F);
            }
        });
        // This line is logged in exactly those cases that end without an angle; the rotatable one
        // must not produce it.
        EXPECT_EQ(std::count(log.begin(), log.end(), "BusClient.publishParameter 338") > 0,
                  c.angle == NONE)
            << c.what;
    }
    onSwc([this] {
        startCombination({{0.1}});
        m_combi->addProperty(
            withTemp(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, new PARI::CVariant(90.0F)), -1, -1,
            -1);
        // Inserting settles the angle again. It gives 0.0 only where none is present, so the 90
        // set before survives.
        m_combi->loadAndInsertCombination(made(205, {{0.2}}), 0, m_facade.get(), nullptr);
        EXPECT_EQ(own(edited().get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE), 90.0)
            << "an existing angle stays";
    });
}

// The operator moved the pattern (the processor's change offsets of pattern 0); the stitch that
// replaces it comes in moved the same way.
TEST_F(SWCSuppliers, ReplacingAPatternKeepsItsChangeOffsetsOnEveryNewPattern)
{
    onSwc([this] {
        startCombination({{0.1}});
        // The two values differ in size and sign, so swapped axes or a lost sign would show. Index
        // 0 with -1, -1 addresses the pattern as a whole.
        for (auto [id, value] : {std::pair{PARI::SEW_CHANGE_PATTERN_OFFSET_X, 3},
                                 std::pair{PARI::SEW_CHANGE_PATTERN_OFFSET_Y, -2}})
            ASSERT_TRUE(SWC::getUspProcessor()->setElementControlLinkValue(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(int32_t{value}))),
                0, -1, -1, true, PARI::TEMP));
        // One pattern gives way to two, and both must carry 3 and -2, not just the one that takes
        // over index 0.
        m_combi->loadCombinationAndReplacePattern(made(206, {{0.7}, {0.8}}), 0, m_facade.get());
        EXPECT_EQ(markers(), (std::vector<double>{0.7, 0.8}));
        const USP::AElementPtr root = edited();
        for (int p = 0; p < root->getChildCount(); ++p)
        {
            EXPECT_EQ(own(root->getChild(p), PARI::SEW_CHANGE_PATTERN_OFFSET_X), 3) << p;
            EXPECT_EQ(own(root->getChild(p), PARI::SEW_CHANGE_PATTERN_OFFSET_Y), -2) << p;
        }
    });
    EXPECT_TRUE(failures().empty());
}

// The entry is read before the old pattern goes, so an unreadable one costs nothing.
TEST_F(SWCSuppliers, AnUnreadableReplacementKeepsTheOldPattern)
{
    onSwc([this] {
        startCombination({{0.1}, {0.2}});
        // The handle keeps the old pattern alive, so its address can't be reused by another one
        // and the pointer comparison below really means the same object.
        const USP::AElementPtr kept(edited()->getChild(1));
        m_combi->loadCombinationAndReplacePattern(unreadable(), 1, m_facade.get());
        EXPECT_EQ(markers(), (std::vector<double>{0.1, 0.2}));
        EXPECT_EQ(edited()->getChild(1), kept.get());
    });
    EXPECT_EQ(failures(), (Lines{"1 Selected Stitch not found"}));
}

TEST_F(SWCSuppliers, LoadingInCombinationModeMakesTheStoredCombinationTheEditedOne)
{
    onSwc([this] {
        startCombination({{0.1}});
        USP::AElementPtr loaded;
        m_combi->loadCombination(loaded, made(207, {{0.4}, {0.5}}), true);
        EXPECT_EQ(loaded.get(), edited().get());
        EXPECT_EQ(markers(), (std::vector<double>{0.4, 0.5}));
        EXPECT_EQ(loaded->getObjectId(), 207);
        // Loading puts the stitch into the editor but leaves the processor without a combination;
        // it gets one again by a hand-over such as the one in startCombination().
        EXPECT_TRUE(SWC::getUspProcessor()->getCombination().isNull()) << "detached";

        // In this mode a failed read gives an empty combination with id 0, whereas single mode
        // answers a null handle and reports a message.
        m_combi->loadCombination(loaded, unreadable(), true);
        ASSERT_FALSE(loaded.isNull());
        EXPECT_EQ(loaded.get(), edited().get());
        EXPECT_EQ(loaded->getChildCount(), 0);
        EXPECT_EQ(loaded->getObjectId(), 0);
        // 0 and not NONE: the empty combination has these three properties, each with the value 0.
        EXPECT_EQ(own(loaded.get(), PARI::SEW_COMBINATION_REPEAT_COUNT), 0);
        EXPECT_EQ(own(loaded.get(), PARI::SEW_COMBINATION_MIRROR_HORIZONTAL), 0);
        EXPECT_EQ(own(loaded.get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE), 0);
    });
    EXPECT_TRUE(failures().empty()) << "no message in combination mode";
}

TEST_F(SWCSuppliers, ACombinationSavedInCombinationModeReadsBackWithItsLayers)
{
    onSwc([this] {
        startCombination(
            {{0.1, true, -1, false, "Practical/1.xml"}, {0.2, true, -1, false, "Practical/2.xml"}});
        m_combi->saveCombination(newEntryWriter("2.xml"));
        // Read through the packer of the test and not through a supplier, so the check sees what
        // the entry itself holds.
        const USP::AElementPtr back = readBack("MyCombination/2.xml");
        ASSERT_FALSE(back.isNull());
        ASSERT_EQ(back->getChildCount(), 2);
        EXPECT_EQ(own(back->getChild(0), PARI::SEW_PATTERN_OFFSET_X), 0.1);
        EXPECT_EQ(own(back->getChild(1), PARI::SEW_PATTERN_OFFSET_X), 0.2);

        // These two calls together leave exactly one message, while the save above leaves none.
        m_combi->saveCombination(SDDI::CWriterHandle());
        m_combi->saveCombination(SDDI::CWriterHandle(new CFailingWriter));
    });
    EXPECT_EQ(failures(), (Lines{"1 Combination save failed"}));
}

TEST_F(SWCSuppliers, FailuresOfBothModesAreReportedWithTheirTexts)
{
    onSwc([this] {
        USP::AElementPtr out(edited());
        m_combi->clearParameterSingleSetting(out, 0, 0);
        EXPECT_TRUE(out.isNull());
        // The first call has cleared the handle, so it is filled again before the other supplier
        // gets it.
        out = edited();
        m_single->clearParameterSingleSetting(out, 0, 0);
        EXPECT_TRUE(out.isNull());

        USP::AElementPtr a;
        m_single->loadCombination(a, shipped("Practical/1.xml"), true);
        // Two results in one: the caller's handle becomes null, yet the supplier still answers A
        // as its current stitch.
        m_single->loadCombination(out, unreadable(), true);
        EXPECT_TRUE(out.isNull());
        USP::AElementPtr current;
        m_single->getCombination(current);
        EXPECT_EQ(current.get(), a.get()) << "the current stitch stays";
    });
    // Called from the test's own thread, since it waits for all threads to be idle. Without a
    // store the save that follows has to fail.
    stopPersistence();
    onSwc([this] { m_single->saveSettings(); });
    // The store is back before TearDown destroys the suppliers and the facade.
    startPersistence();
    // One text per failing call, in the order of the calls; both modes give the same one for the
    // unsupported call.
    EXPECT_EQ(failures(),
              (Lines{"1 'clearParameterSingleSetting' NOT supported by USP",
                     "1 'clearParameterSingleSetting' NOT supported by USP",
                     "1 Selected Stitch not found", "1 User Settings could not be saved"}));
}

// Single mode: A, change the width, B, change its width, A again, B again.
TEST_F(SWCSuppliers, EachStitchComesBackWithItsOwnTempSettings)
{
    onSwc([this] {
        USP::AElementPtr a, b;
        m_single->loadCombination(a, shipped("Practical/1.xml"), true);
        ASSERT_FALSE(a.isNull());
        const double shippedWidth = own(a->getChild(0), PARI::SEW_PATTERN_SCALE_X);
        // If the shipped width were 1.5 already, finding 1.5 after coming back to A would prove
        // nothing.
        ASSERT_NE(shippedWidth, 1.5);
        // a is the supplier's live stitch, so this stands for an operator's change. Loading B next
        // is what makes the supplier keep A's TEMP values.
        setOwn(a->getChild(0), PARI::SEW_PATTERN_SCALE_X, new PARI::CVariant(1.5F));
        m_single->loadCombination(b, shipped("Practical/2.xml"), true);
        setOwn(b->getChild(0), PARI::SEW_PATTERN_SCALE_X, new PARI::CVariant(0.75F));
        m_single->loadCombination(a, shipped("Practical/1.xml"), true);
        EXPECT_EQ(own(a->getChild(0), PARI::SEW_PATTERN_SCALE_X), 1.5);
        m_single->loadCombination(b, shipped("Practical/2.xml"), true);
        EXPECT_EQ(own(b->getChild(0), PARI::SEW_PATTERN_SCALE_X), 0.75);
        EXPECT_EQ(m_single->getKeptSettingsCount(), 3u) << "A, B and the empty start";

        // Single mode has one stitch, so replacing a pattern amounts to loading the entry: A comes
        // back with its kept width 1.5, and index 7 plays no part.
        m_single->loadCombinationAndReplacePattern(shipped("Practical/1.xml"), 7, m_facade.get());
        USP::AElementPtr current;
        m_single->getCombination(current);
        EXPECT_EQ(current->getObjectId(), a->getObjectId()) << "whatever the index";
        EXPECT_EQ(own(current->getChild(0), PARI::SEW_PATTERN_SCALE_X), 1.5);

        m_single->clearAllSettings(8);
        EXPECT_EQ(m_single->getKeptSettingsCount(), 0u);
    });
}

TEST_F(SWCSuppliers, AUserResetReplacesTheStoredSettingsAlsoAcrossARestart)
{
    // Every round starts from the same state: A is loaded last, which makes it the current stitch,
    // and is then handed to the facade.
    auto loadAB = [this](USP::AElementPtr& a) {
        USP::AElementPtr b;
        m_single->loadCombination(b, shipped("Practical/2.xml"), true);
        m_single->loadCombination(a, shipped("Practical/1.xml"), true);
        m_stitches.setCombination(a, m_facade.get());
    };
    onSwc([&] {
        USP::AElementPtr a;
        loadAB(a);
        // USER and not TEMP, as this is the layer expected to come back after the restart.
        setOwn(a->getChild(0), PARI::SEW_PATTERN_SCALE_X, new PARI::CVariant(2.0F), PARI::USER);
        m_single->saveSettings();
    });
    // The restart builds a new persistence manager on the same data folder; the supplier and the
    // facade live on through it.
    stopPersistence();
    startPersistence();
    onSwc([&] {
        USP::AElementPtr a;
        loadAB(a);
        EXPECT_EQ(own(a->getChild(0), PARI::SEW_PATTERN_SCALE_X, PARI::USER), 2.0);
        // No saveSettings() follows, so the reset itself must replace the stored 2.0; otherwise
        // the last round would find it again.
        m_single->clearParameterLayer(PARI::USER);
        EXPECT_EQ(own(a->getChild(0), PARI::SEW_PATTERN_SCALE_X, PARI::USER), NONE);
    });
    stopPersistence();
    startPersistence();
    onSwc([&] {
        USP::AElementPtr a;
        loadAB(a);
        EXPECT_EQ(own(a->getChild(0), PARI::SEW_PATTERN_SCALE_X, PARI::USER), NONE);
    });
    EXPECT_TRUE(failures().empty());
}

TEST_F(SWCSuppliers, SettingsOfAStitchWithoutIdAreNeverStored)
{
    onSwc([this] {
        // Nothing has been loaded yet, so the current stitch is the empty start with id 0. Saving
        // and resetting must both leave the store alone for it.
        EXPECT_EQ(m_single->getCombinationObjectId(), 0);
        m_single->saveSettings();
        m_single->clearParameterLayer(PARI::USER);
        SWC::CPropertyStream stored;
        stored.setObjectId(0);
        EXPECT_FALSE(PLAI::IPersistenceMGR::getInstance()->loadObject(&stored));
    });
    // Looks at the data folder too: not one property stream was written, under this id or another.
    EXPECT_FALSE(has("PropertyStream.oba"));
    EXPECT_TRUE(failures().empty());
}

// The saved entry's stitch has the TEMP values as USER values and no TEMP layer: the entry holds
// no TEMP layer, and its stored settings (under the id the writer gave it) the USER values.
TEST_F(SWCSuppliers, ACombinationSavedInSingleModeComesBackWithItsTempValuesAsUserValues)
{
    onSwc([this] {
        USP::AElementPtr a;
        m_single->loadCombination(a, shipped("Practical/1.xml"), true);
        setOwn(a->getChild(0), PARI::SEW_PATTERN_SCALE_X, new PARI::CVariant(1.5F));
        m_single->saveCombination(newEntryWriter("3.xml"));

        // Shows the bare entry. Loading it through the supplier, as done further down, also brings
        // in the settings stored for its id.
        const USP::AElementPtr raw = readBack("MyCombination/3.xml");
        ASSERT_FALSE(raw.isNull());
        PARI::CParameterHandle width;
        raw->getChild(0)->getOwnProperty(width, PARI::SEW_PATTERN_SCALE_X);
        ASSERT_FALSE(width.isNull());
        EXPECT_FALSE(width->isLayerSet(PARI::TEMP));

        USP::AElementPtr saved;
        m_single->loadCombination(saved, shipped("MyCombination/3.xml"), true);
        ASSERT_FALSE(saved.isNull());
        // The writer gave the new entry an id of its own, so its settings and those of A are kept
        // apart.
        EXPECT_NE(saved->getObjectId(), a->getObjectId());
        // Fetched again, because width still points to the property of the raw tree.
        saved->getChild(0)->getOwnProperty(width, PARI::SEW_PATTERN_SCALE_X);
        EXPECT_EQ(own(saved->getChild(0), PARI::SEW_PATTERN_SCALE_X, PARI::USER), 1.5);
        // Asked of the layer directly: own() for TEMP would fall through to the USER value and
        // answer 1.5 even with no TEMP value set.
        EXPECT_FALSE(width->isLayerSet(PARI::TEMP));
        m_single->loadCombination(a, shipped("Practical/1.xml"), true);
        // Saving turned TEMP into USER in the saved stitch, not in A, which still has its 1.5 in
        // TEMP and nothing in USER.
        EXPECT_EQ(own(a->getChild(0), PARI::SEW_PATTERN_SCALE_X), 1.5) << "kept as it was";
        EXPECT_EQ(own(a->getChild(0), PARI::SEW_PATTERN_SCALE_X, PARI::USER), NONE);
    });
    EXPECT_TRUE(failures().empty());
}

} // namespace swcsuppliers
