// The operator's settings of each stitch kept by the persistence manager of a fresh data folder
// with the machine's class catalog: a stored stream survives a restart, and the reset of the
// thread tension reaches every stored stream and changes nothing else.
#include "sewing_control/SWC/CPropertyStream.h"
#include "sewing_control/SWC/CResetSingleSetting.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using SWC::CPropertyStream;

// The manager is created and destroyed on the PLA test thread, while the test bodies call store
// and load from their own thread. One packer serves the whole fixture, so a tree set in it stays
// until packer.reset or the next setCombination.
class SWCStoredSettingsTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    void SetUp() override
    {
        TStoreFolder::SetUp();
        namespace fs = std::filesystem;
        // The catalog is looked up beside the test executable through /proc, so the test does not
        // depend on the working directory but does need Linux.
        const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "AppData";
        ASSERT_TRUE(fs::exists(data / "EmulatorKR7_V28.45.90_1.xml"))
            << "the build assembles " << data;
        fs::copy_file(data / "EmulatorKR7_V28.45.90_1.xml",
                      fs::path(folder.data()) / "EmulatorKR7_V28.45.90_1.xml");
        // These two static registrations name no manager object, so they are made once here and
        // stopManager followed by startManager need not repeat them.
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        startManager();

        USP::COperandFactory::createInstance();
        USP::CElementFactory::create();
        factory = USP::CElementFactory::getInstance();
        factory->setOperandFactory(USP::COperandFactory::getInstance());
        packer.setElementFactory(factory);
    }

    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the packer lets go first, then the element
        // factory, then the operand factory it was using.
        packer.reset();
        USP::CElementFactory::destroy();
        USP::COperandFactory::destroyInstance();
        OXF::waitAllIdle();
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp; pla is then still null and
        // there is no manager to stop.
        if (pla != nullptr)
            stopManager();
        pla.reset();
        TStoreFolder::TearDown();
    }

    void startManager()
    {
        pla->run([this] {
            manager = std::make_unique<PLA::CPersistenceMGR>();
            manager->setThread(pla->get());
            manager->doCreateSubSystem();
            // Published last, so that whoever asks getInstance meets a manager whose subsystem has
            // been created.
            PLAI::IPersistenceMGR::setInstance(manager.get());
        });
    }
    void stopManager()
    {
        // Waits for messages still under way before the manager goes; it is then detached and
        // destroyed on the thread that created it.
        OXF::waitAllIdle();
        pla->run([this] {
            manager->setThread(nullptr);
            manager.reset();
        });
    }

    // A stitch whose pattern holds the thread tension and an offset and whose segment holds
    // its repeat count, with those values in the layer.
    USP::AElementPtr makeTree(int layer, double tension, int offset, int repeats)
    {
        USP::AElementPtr root(factory->createCombination());
        USP::AElement* pattern = factory->createPattern();
        root->addChild(pattern);
        USP::AElement* segment = factory->createSegment();
        pattern->addChild(segment);
        add(pattern, PARI::SEW_THREAD_TENSION, layer, tension);
        add(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X, layer, offset);
        add(segment, PARI::SEW_SEGMENT_REPEAT_COUNT, layer, repeats);
        return root;
    }
    static void add(USP::AElement* element, int id, int layer, double value)
    {
        const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
        PARI::CParameterHandle parameter(new PARI::CParameter(id, new PARI::CVariant(0.0F, type),
                                                              new PARI::CVariant(-1000.0F, type),
                                                              new PARI::CVariant(1000.0F, type)));
        // A negative layer, as in makeTree(-1, 0, 0, 0), adds the property without a user or temp
        // value, which leaves apply something to fill in and ignores the zeros.
        if (layer >= 0)
        {
            auto* variant = new PARI::CVariant(static_cast<float>(value), type);
            if (layer == PARI::USER)
                parameter->setUserValue(variant);
            else
                parameter->setTempValue(variant);
        }
        element->setProperty(parameter);
    }
    static std::vector<double> settings(USP::AElement* root, int layer)
    {
        // Values come in the order tension, offset, repeat count, with -1 for a missing one; no
        // test here uses -1 as a real setting. The tree must have makeTree's shape, since children
        // and properties are used unchecked.
        std::vector<double> values;
        USP::AElement* pattern = root->getChild(0);
        const std::pair<USP::AElement*, int> keys[] = {
            {pattern, PARI::SEW_THREAD_TENSION},
            {pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X},
            {pattern->getChild(0), PARI::SEW_SEGMENT_REPEAT_COUNT}};
        for (auto [element, id] : keys)
        {
            PARI::CParameterHandle property;
            element->getOwnProperty(property, id);
            const PARI::CVariant* value = property->getValue(layer, false);
            values.push_back(value != nullptr ? value->getFloat() : -1);
        }
        return values;
    }

    CPropertyStream capture(uint16_t id, int layer, double tension, int offset, int repeats)
    {
        packer.setCombination(makeTree(layer, tension, offset, repeats));
        CPropertyStream stream;
        stream.setObjectId(id);
        stream.capture(packer, layer);
        // The tree was handed over as a temporary, so the packer may drop it just after the stream
        // has captured it.
        packer.reset();
        return stream;
    }
    bool store(CPropertyStream& stream)
    {
        PLAI::CAccessSynch synch;
        PLAI::IPersistenceMGR::getInstance()->storeObject(&stream, &synch);
        // storeObject gets the addresses of the stream and of a local synch, so the wait must
        // finish before this function returns.
        synch.wait();
        return synch.isSucceeded();
    }
    bool load(CPropertyStream& stream)
    {
        return PLAI::IPersistenceMGR::getInstance()->loadObject(&stream);
    }

    std::unique_ptr<MSGITest::CTestThread> pla;
    std::unique_ptr<PLA::CPersistenceMGR> manager;
    USP::CElementFactory* factory = nullptr;
    USP::CElementTreePacker packer;
};

TEST_F(SWCStoredSettingsTest, AStoredStreamAppliedAfterARestartGivesTheSameTempValues)
{
    CPropertyStream stream = capture(12, PARI::TEMP, 6.25, -40, 5);
    ASSERT_TRUE(store(stream));
    EXPECT_TRUE(has("PropertyStream.oba")) << "the class keeps an archive of its own";

    // A new manager has nothing of the old one's in memory, so what loads next comes from the data
    // folder.
    stopManager();
    startManager();

    CPropertyStream loaded;
    loaded.setObjectId(12);
    ASSERT_TRUE(load(loaded));
    EXPECT_EQ(loaded.getData(), stream.getData());
    USP::AElementPtr fresh = makeTree(-1, 0, 0, 0);
    packer.setCombination(fresh);
    loaded.apply(packer, PARI::TEMP);
    EXPECT_EQ(settings(fresh.get(), PARI::TEMP), (std::vector<double>{6.25, -40, 5}));

    // Id 13 was never stored: the load fails and leaves the stream empty.
    CPropertyStream missing;
    missing.setObjectId(13);
    EXPECT_FALSE(load(missing));
    EXPECT_TRUE(missing.getData().empty());
}

TEST_F(SWCStoredSettingsTest, TheThreadTensionResetRemovesItFromEveryStoredStreamAndNothingElse)
{
    std::vector<CPropertyStream> streams = {capture(3, PARI::USER, 2.5, 10, 2),
                                            capture(7, PARI::USER, 7.0, -250, 9),
                                            capture(9, PARI::USER, 4.75, 0, 1)};
    for (CPropertyStream& stream : streams)
        ASSERT_TRUE(store(stream));

    // The local streams are not touched and still hold the tension, which lets them serve as the
    // reference below.
    ASSERT_TRUE(SWC::CResetSingleSetting::removeFromAllStored(PARI::SEW_THREAD_TENSION));

    // Stream 7 goes in as {7.0, -250, 9} and comes back as {-1, -250, 9}: the -1 marks the removed
    // tension.
    const std::vector<std::vector<double>> expected = {{-1, 10, 2}, {-1, -250, 9}, {-1, 0, 1}};
    for (std::size_t i = 0; i < streams.size(); ++i)
    {
        CPropertyStream loaded;
        loaded.setObjectId(streams[i].getObjectId());
        ASSERT_TRUE(load(loaded)) << i;
        // Removing the tension from a copy gives the exact data expected, which also catches a
        // change that settings does not read.
        CPropertyStream wanted = streams[i];
        ASSERT_TRUE(wanted.removeParameter(PARI::SEW_THREAD_TENSION));
        EXPECT_EQ(loaded.getData(), wanted.getData()) << i;
        USP::AElementPtr fresh = makeTree(-1, 0, 0, 0);
        packer.setCombination(fresh);
        loaded.apply(packer, PARI::USER);
        EXPECT_EQ(settings(fresh.get(), PARI::USER), expected[i]) << i;
        packer.reset();
    }
}

TEST_F(SWCStoredSettingsTest, WithoutAPersistenceManagerTheResetReportsFailure)
{
    stopManager();
    EXPECT_FALSE(SWC::CResetSingleSetting::removeFromAllStored(PARI::SEW_THREAD_TENSION));
    // TearDown stops the manager whenever pla exists and would use a null pointer without this
    // restart.
    startManager();
}

} // namespace
