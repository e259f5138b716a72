// The USER values of EEPROM keys in a stored parameter set: writing them feeds the EEPROM
// parameter archive, which writes the EEPROM only when one of them changed; reading takes the
// archive's value over the one in the stored set.
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/EParameterId.h"

#include "ParameterTestSupport.h"
#include "PublicSetTestSupport.h"
#include "emulator/tests/PFESimEeprom.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CEepromDevice.h"
#include "platform/win/tests/WinTestFolder.h"

#include <filesystem>
#include <string>

using PARI::CParameter;
using PARI::CParameterEEPromArchive;
using PARI::CParamSetPacker;
using PARI::CVariant;
using PARI::CVariantPtr;

// Sets up a parameter set with one EEPROM key and one ordinary key, so that each test can tell the
// two paths apart. Values set on the packer reach the archive only when the set is streamed
// through the pubset functions; the tests then look at the archive and at the backup file.
class PublicSetEepromTest : public ParameterTest
{
protected:
    PublicSetEepromTest()
    {
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice(0));
        // An archive left from earlier would not have been built on the device set just above, so
        // it goes before getInstance() makes a new one.
        CParameterEEPromArchive::deleteInstance();
        archive = CParameterEEPromArchive::getInstance();
        // SRC_CALIBRATION_LOWSPEED_FACTOR (139) keeps its user value in the EEPROM, SEW_MAX_SPEED
        // not.
        packer.getSet().addSharedParameter(
            new CParameter(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR, new CVariant(1)));
        packer.getSet().addSharedParameter(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700)));
    }
    // This body runs before the members are destroyed, so the folder and simEeprom still exist
    // while the singletons go, in the reverse order of their setup.
    ~PublicSetEepromTest() override
    {
        CParameterEEPromArchive::deleteInstance();
        FSAI::IEepromDevice::deleteInstance();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // The result of findParameter() is used unchecked, so id must be one of the two keys added in
    // the constructor.
    void setUser(int16_t id, int32_t value)
    {
        packer.getSet().findParameter(id)->setUserValue(new CVariant(value));
    }
    // Answers -999 when the archive holds nothing for the key; no test here stores that value.
    int32_t archived(int16_t id)
    {
        CVariantPtr value = archive->readValue(id);
        return value.isNull() ? -999 : value->getLong();
    }
    bool hasBackup() const { return folder.has("AppData/ParamEEPromBackup.bin"); }

    WinTestFolder folder;
    PFETest::CSimEeprom simEeprom;
    CParameterEEPromArchive* archive = nullptr;
    CParamSetPacker packer{"TestSet"};
};

TEST_F(PublicSetEepromTest, StoringWritesTheEepromOnlyWhenAnEepromValueChanged)
{
    setUser(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR, 9);
    setUser(PARI::SEW_MAX_SPEED, 800);
    pubset::writeBinary(packer);
    EXPECT_EQ(9, archived(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR));
    EXPECT_EQ(-999, archived(PARI::SEW_MAX_SPEED));
    EXPECT_FALSE(archive->isDirty());
    ASSERT_TRUE(hasBackup());

    // With the file gone, a later hasBackup() can only be true if a new write made it again.
    std::filesystem::remove(folder.data() + "/ParamEEPromBackup.bin");
    // Only the ordinary key moves, from 800 to 810; the EEPROM key is still 9, as archived.
    setUser(PARI::SEW_MAX_SPEED, 810);
    pubset::writeBinary(packer);
    EXPECT_FALSE(hasBackup()) << "no EEPROM value changed: neither block nor backup written";
    EXPECT_FALSE(archive->isDirty());

    // The change from 9 to 10 goes out as XML this time, so both formats are shown to feed the
    // archive.
    setUser(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR, 10);
    pubset::writeXml(packer);
    EXPECT_TRUE(hasBackup());
    EXPECT_EQ(10, archived(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR));
}

TEST_F(PublicSetEepromTest, ReadingTakesTheArchiveValueOverTheStoredOne)
{
    setUser(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR, 7);
    setUser(PARI::SEW_MAX_SPEED, 800);
    // The stored bytes keep 7 for the EEPROM key from here on.
    const std::string stored = pubset::writeBinary(packer);
    // The EEPROM learnt a newer value meanwhile (a calibration written by another set).
    archive->writeValue(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR, CVariantPtr(new CVariant(5)));
    // Brings the 5 into the EEPROM itself, which the new archive instance further down depends on.
    archive->synchronizeEEProm();

    CParamSetPacker back("TestSet");
    ASSERT_EQ(SERI::IStreamer::eOk, pubset::readBinary(stored, back));
    EXPECT_EQ(5, back.getSet()
                     .findParameter(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR)
                     ->getValue(PARI::USER, false)
                     ->getLong());
    EXPECT_EQ(
        800,
        back.getSet().findParameter(PARI::SEW_MAX_SPEED)->getValue(PARI::USER, false)->getLong());
    // Taking 5 in place of the stored 7 does not count as a change to the set.
    EXPECT_FALSE(back.isModified());

    // After a restart the archive reads the EEPROM again and still answers 5.
    CParameterEEPromArchive::deleteInstance();
    // The old pointer died with the deleted instance, so the member must be fetched again.
    archive = CParameterEEPromArchive::getInstance();
    CParamSetPacker again("TestSet");
    ASSERT_EQ(SERI::IStreamer::eOk, pubset::readBinary(stored, again));
    EXPECT_EQ(5, again.getSet()
                     .findParameter(PARI::SRC_CALIBRATION_LOWSPEED_FACTOR)
                     ->getValue(PARI::USER, false)
                     ->getLong());
}
