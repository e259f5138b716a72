// A public parameter set on the real road to its storage: factory values imported from an XML
// file under drive V:, stored into the class's flash file archive by the storage handler on its
// "PLA" thread, and loaded from there by the next public set of the same name.
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "platform/oxf/OXF.h"
#include "runtime/tests/MSGITestSupport.h"

#include <memory>
#include <string>

using PARI::CParameter;
using PARI::CPublicParamSetPacker;
using PARI::CVariant;

namespace pubsetstore
{

using plastore::CHandlerPersistence;

// The factory values of "TestSet" as a data folder holds them: SEW_MAX_SPEED 700 within 100 to
// 900 with the user value 800, and TAV_WELCOME_TEXT "Hi".
const char* const FACTORY_VALUES =
    "<OBJECT>\r\n"
    "<TestSet ID=\"1 \" VERSION=\"0 \">\r\n"
    " <ParameterSetRef TYPE=\"ParameterRef\"><Alias>\"ParameterSet\"</Alias><ObjectId>0 "
    "</ObjectId></ParameterSetRef>\r\n"
    " <ParameterSet ID=\"0 \" VERSION=\"0 \">\r\n"
    "  <Content SIZE=\"2 \">\r\n"
    "   <Element TYPE=\"Parameter\"><PARAM_ID>1 </PARAM_ID>\r\n"
    "    <MIN_VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>2 </VARIANT_TYPE><VARIANT_VALUE>100 "
    "</VARIANT_VALUE></MIN_VALUE>\r\n"
    "    <VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>2 </VARIANT_TYPE><VARIANT_VALUE>700 "
    "</VARIANT_VALUE></VALUE>\r\n"
    "    <MAX_VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>2 </VARIANT_TYPE><VARIANT_VALUE>900 "
    "</VARIANT_VALUE></MAX_VALUE>\r\n"
    "   </Element>\r\n"
    "   <Element TYPE=\"Parameter\"><PARAM_ID>259 </PARAM_ID>\r\n"
    "    <MIN_VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>0 </VARIANT_TYPE></MIN_VALUE>\r\n"
    "    <VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>4 "
    "</VARIANT_TYPE><VARIANT_VALUE>\"Hi\"</VARIANT_VALUE></VALUE>\r\n"
    "    <MAX_VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>0 </VARIANT_TYPE></MAX_VALUE>\r\n"
    "   </Element>\r\n"
    "  </Content>\r\n"
    " </ParameterSet>\r\n"
    " <Temp SIZE=\"0 \"></Temp>\r\n"
    " <User SIZE=\"1 \"><Id>1 </Id>\r\n"
    "  <Value TYPE=\"VARIANT\"><VARIANT_TYPE>2 </VARIANT_TYPE><VARIANT_VALUE>800 "
    "</VARIANT_VALUE></Value>\r\n"
    " </User>\r\n"
    "</TestSet>\r\n"
    "</OBJECT>\r\n";

} // namespace pubsetstore

// The storage handler is made and deleted on its "PLA" thread, as the persistence manager does.
class PublicSetStorageTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    // Builds from the bottom up: archive creator and catalogue first, then the handler, then the
    // persistence that points to it, and last the thread on which the sets live.
    void SetUp() override
    {
        TStoreFolder::SetUp();
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        // Ties the class name TestSet to Params.oba, the file the test looks for after saving.
        plastore::writeCatalog({{50, "TestSet", "Params.oba", {1}}});
        m_pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        m_pla->run([this] {
            m_handler = std::make_unique<PLA::CStorageHandler>(m_pla->get());
            // A failed ASSERT here leaves only the lambda; SetUp() itself goes on.
            ASSERT_TRUE(m_handler->startBehavior());
        });
        // Receives the raw handler pointer, so the lambda above must have filled m_handler by now,
        // and the handler must outlive this object.
        m_persistence = std::make_unique<pubsetstore::CHandlerPersistence>(m_handler.get());
        m_owner = std::make_unique<MSGITest::CTestThread>("PARStore", 0);
    }

    // Takes down in the reverse order. The owner thread ends first, then waitAllIdle() lets
    // pending work finish while handler and persistence still exist.
    void TearDown() override
    {
        m_owner.reset();
        OXF::waitAllIdle();
        m_persistence.reset();
        // The handler is deleted on its own thread, so m_pla may only go after this.
        m_pla->run([this] { m_handler.reset(); });
        m_pla.reset();
        TStoreFolder::TearDown();
    }

    // TearDown() resets these explicitly, because plain member destruction would delete the
    // handler on the test's thread instead of "PLA".
    std::unique_ptr<MSGITest::CTestThread> m_pla;
    std::unique_ptr<PLA::CStorageHandler> m_handler;
    std::unique_ptr<pubsetstore::CHandlerPersistence> m_persistence;
    std::unique_ptr<MSGITest::CTestThread> m_owner;
};

TEST_F(PublicSetStorageTest, FactoryValuesAreImportedStoredAndLoadedBack)
{
    put("V/TestSet1.xml", pubsetstore::FACTORY_VALUES);
    // The set is created, used and destroyed inside the lambda, so it stays on the owner thread
    // and is gone before the second set is made.
    m_owner->run([] {
        CPublicParamSetPacker set("TestSet");
        ASSERT_TRUE(set.initialize());
        const CParameter* speed = set.getSet().findParameter(PARI::SEW_MAX_SPEED);
        ASSERT_NE(nullptr, speed);
        // The 700 comes from the parameter's VALUE element and the 800 from the User section,
        // which lists key 1 only.
        EXPECT_EQ(700, speed->getValue(PARI::DEFAULT, false)->getLong());
        EXPECT_EQ(800, speed->getValue(PARI::USER, false)->getLong());
        EXPECT_EQ(900, speed->getMax()->getLong());
        // The imported text has neither a TEMP nor a USER value, so asking for TEMP with true
        // falls back to the factory value "Hi".
        EXPECT_EQ("Hi", set.getSet()
                            .findParameter(PARI::TAV_WELCOME_TEXT)
                            ->getValue(PARI::TEMP, true)
                            ->getString());

        // 1000 lies above the imported maximum of 900, so the request is clamped to 900; save()
        // then makes that the USER value in place of 800.
        set.requestChange(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(1000)));
        EXPECT_TRUE(set.save());
        EXPECT_FALSE(set.getPacker()->isModified());
    });
    // Since the import file is gone, the second set cannot get its values from it and has to load
    // them from Params.oba.
    EXPECT_FALSE(has("V/TestSet1.xml")) << "an import file is taken once";
    EXPECT_TRUE(has("Params.oba"));

    m_owner->run([] {
        CPublicParamSetPacker set("TestSet");
        ASSERT_TRUE(set.initialize());
        // Both keys must be back before the lookup below, whose result is used without a null
        // check.
        ASSERT_EQ(2, set.getSet().size());
        const CParameter* speed = set.getSet().findParameter(PARI::SEW_MAX_SPEED);
        EXPECT_EQ(900, speed->getValue(PARI::USER, false)->getLong())
            << "the clamped request, saved";
        // The saved change came back as a USER value alone, with nothing left in the TEMP layer,
        // while the factory value and the limits kept their imported numbers.
        EXPECT_FALSE(speed->isLayerSet(PARI::TEMP));
        EXPECT_EQ(700, speed->getValue(PARI::DEFAULT, false)->getLong());
        EXPECT_EQ(100, speed->getMin()->getLong());
        // A count of 1 means that the loaded set answers for the key and that the first set,
        // destroyed with its lambda, no longer does; a leftover registration would give 2.
        EXPECT_EQ(1, PARI::CMsgPARChangeParameter::getReceiverCount(PARI::TAV_WELCOME_TEXT));
    });
}
