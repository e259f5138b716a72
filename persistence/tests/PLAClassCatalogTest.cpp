// The class catalog entries: object id queues, stored records as python3's zlib sees them,
// uncompressed and EEPROM records, import files and name look-up.
#include "persistence/PLA/CClassClass.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "serialisation/SERI/CTextFileInput.h"

#include <gtest/gtest.h>

using PLA::CClassClass;
using plastore::CTestConfig;

// Gives each test a store folder with one archive and one catalog entry of class id 40. The entry
// works on the archive through a bare pointer, so archive is declared first and is destroyed last.
class PLAClassCatalogTest : public plastore::CStoreFolder
{
protected:
    PLAClassCatalogTest() { entry.setArchive(&archive); }

    PLA::CFlashFileArchive archive{"Test.oba"};
    CClassClass entry{nullptr, 40, "TESTCONFIG", "Test.oba", "TestConfig", ".xml"};
};

// The last number in the queue is the counter and those before it are freed ids. Taking from {5}
// gives 5 and leaves {6}, as the counter itself grows; taking from {3, 9} gives 3 and leaves 9
// untouched.
TEST_F(PLAClassCatalogTest, ObjectIdsComeFromTheFrontAndTheCounterGrows)
{
    entry.setNextObjIds({5});
    EXPECT_EQ(entry.takeNextObjectId(), 5);
    EXPECT_EQ(entry.getNextObjIds(), std::deque<uint16_t>({6}));

    entry.setNextObjIds({3, 9});
    EXPECT_EQ(entry.takeNextObjectId(), 3);
    EXPECT_EQ(entry.getNextObjIds(), std::deque<uint16_t>({9}));

    CTestConfig object;
    object.setObjectId(4);
    ASSERT_TRUE(entry.storeObject(&object));
    // The freed 4 goes in ahead of the counter, so {9} becomes {4, 9} and 4 would be the next id
    // given out.
    ASSERT_TRUE(entry.removeObject(4, true));
    EXPECT_EQ(entry.getNextObjIds(), std::deque<uint16_t>({4, 9}));

    object.setObjectId(9);
    ASSERT_TRUE(entry.storeObject(&object));
    ASSERT_TRUE(entry.removeObject(9, true));
    EXPECT_EQ(entry.getNextObjIds(), std::deque<uint16_t>({4, 9}))
        << "an id already free stays once";

    // The counter cannot grow past 0xFFFF in 16 bits, so 0 is returned in place of an id.
    entry.setNextObjIds({0xFFFF});
    EXPECT_EQ(entry.takeNextObjectId(), 0) << "the end of the id range";
}

TEST_F(PLAClassCatalogTest, StoringAnObjectWithoutIdGivesItAFreshOneAndReadsBack)
{
    entry.setNextObjIds({7});
    CTestConfig object;
    object.value = -12;
    object.text = "stitch";
    ASSERT_TRUE(entry.storeObject(&object));
    EXPECT_EQ(object.getObjectId(), 7);

    CTestConfig back;
    ASSERT_TRUE(entry.readObject(7, &back));
    EXPECT_EQ(back.value, -12);
    EXPECT_EQ(back.text, "stitch");
    EXPECT_EQ(back.getObjectId(), 7);
    // Numbers are little-endian: 0a00 is the length 10 of the class name, 0700 the object id, then
    // four bytes of version, f4ffffff is -12 and 0600 the length of "stitch". The name is spelled
    // as the object gives it, not in the entry's upper case.
    EXPECT_EQ(plastore::inflatedRecord(path("Test.oba"), 40, 7),
              "0a00" + plastore::hex("TestConfig") + "0700" + "00000000" + "f4ffffff" + "0600" +
                  plastore::hex("stitch"));
}

TEST_F(PLAClassCatalogTest, UncompressedClassesAreStoredAsLevelZeroStreamsAndReadBack)
{
    CTestConfig object;
    object.setObjectId(2);
    object.text = std::string(200, 'a');
    // Reading the XML below fills this same entry again, and the archive set here stays attached
    // for storeObject.
    CClassClass plain(nullptr, 40, "TESTCONFIG", "Test.oba", "", ".xml");
    plain.setArchive(&archive);
    // The flag comes only from a catalog entry read with StoreCompressed false.
    {
        std::string xml =
            "<OBJECT>\n<CClassClass ID=\"40 \" VERSION=\"0 \">\n<ClsId>40 </ClsId>\n"
            "<Name>\"TestConfig\"</Name>\n<ArchiveName>\"Test.oba\"</ArchiveName>\n"
            "<ImportFileName>\"\"</ImportFileName>\n<ImportFileExt>\".xml\"</ImportFileExt>\n"
            "<nextObjIds SIZE=\"1 \">1 </nextObjIds>\n<StoreCompressed>0 </StoreCompressed>\n"
            "</CClassClass>\n</OBJECT>\n";
        // The folder V stands for drive v:, so this is the file the reader opens next.
        put("V/plain.xml", xml);
        SERI::CTextFileInput input("v:\\plain.xml", "", 2, false);
        ASSERT_TRUE(input.isOk());
        input.readComplexType(plain);
        ASSERT_EQ(input.getState(), 1);
    }
    EXPECT_FALSE(plain.isStoreCompressed());
    EXPECT_EQ(plain.getClassName(), "TESTCONFIG");
    ASSERT_TRUE(plain.storeObject(&object));
    // The first stream begins after eight bytes of the archive file. Compression would fold the
    // run of 200 letters into a few bytes, so finding it whole shows that the data was merely
    // wrapped.
    const std::string record = file("Test.oba").substr(8);
    EXPECT_EQ(static_cast<unsigned char>(record[0]), 0x78) << "a zlib stream";
    EXPECT_NE(record.find(std::string(200, 'a')), std::string::npos) << "stored, not compressed";
    CTestConfig back;
    ASSERT_TRUE(plain.readObject(2, &back));
    EXPECT_EQ(back.text, object.text);
}

TEST_F(PLAClassCatalogTest, EepromRecordsCarryNoNameIdOrVersion)
{
    // The archive name "Eeprom" picks the bare record form, while setArchive still sends the
    // record to Test.oba. What is left is the value 1 as 01000000 and the length 0 of the empty
    // text.
    CClassClass eeprom(nullptr, 41, "TESTCONFIG", "Eeprom", "", ".xml");
    eeprom.setArchive(&archive);
    CTestConfig object;
    object.setObjectId(3);
    object.value = 1;
    ASSERT_TRUE(eeprom.storeObject(&object));
    EXPECT_EQ(plastore::inflatedRecord(path("Test.oba"), 41, 3), "01000000"
                                                                 "0000");
    CTestConfig back;
    ASSERT_TRUE(eeprom.readObject(3, &back));
    EXPECT_EQ(back.value, 1);
}

TEST_F(PLAClassCatalogTest, AnImportFileIsTakenStoredAndExactlyThatFileKeptAside)
{
    const std::string xml = "<OBJECT>\n<TestConfig ID=\"1 \" VERSION=\"0 \">\n<Value>42 </Value>\n"
                            "<Text>\"imported\"</Text>\n</TestConfig>\n</OBJECT>\n";
    put("V/TestConfig1.xml", xml);
    // This decoy lies in the data folder, which a load also searches, but the V folder comes
    // first. It is no XML, so reading it could not give 42.
    put("TestConfig1.xml", "a file of the same name elsewhere");
    entry.setNextObjIds({2});
    CTestConfig object;
    object.setObjectId(1);
    SERI::IComplexType* target = &object;
    ASSERT_TRUE(entry.loadObject(target, 1, nullptr, nullptr));
    EXPECT_EQ(object.value, 42);
    EXPECT_EQ(object.text, "imported");
    EXPECT_FALSE(has("V/TestConfig1.xml"));
    EXPECT_EQ(file("V/TestConfig1.xml.imported"), xml) << "kept aside, not deleted";
    EXPECT_TRUE(has("TestConfig1.xml"));
    EXPECT_FALSE(has("TestConfig1.xml.imported"));

    CTestConfig again;
    again.setObjectId(1);
    target = &again;
    // With the decoy gone and the V file renamed, no import file is left to find. The second load
    // can succeed only if the first one stored what it imported.
    std::filesystem::remove(path("TestConfig1.xml"));
    ASSERT_TRUE(entry.loadObject(target, 1, nullptr, nullptr)) << "now from the archive";
    EXPECT_EQ(again.text, "imported");
}

// An import file not taken yet (a fresh machine's factory object, never loaded) is retired by
// the first store of its object, in every place a load looks in: the object stored is the one
// loaded, and the factory file is kept aside as an import keeps it. An entry of an internal
// device names its import file by the entry's name.
TEST_F(PLAClassCatalogTest, AStoredObjectWinsOverAnImportFileStillWaiting)
{
    const std::string xml = "<OBJECT>\n<TestConfig ID=\"1 \" VERSION=\"0 \">\n<Value>42 </Value>\n"
                            "<Text>\"factory\"</Text>\n</TestConfig>\n</OBJECT>\n";
    struct SCase
    {
        const char* fileName;
        std::vector<std::string> waiting;
    };
    // Without a file name the import file is the import name, the id and the extension, here
    // TestConfig1.xml, looked for in V and in the data folder. With one, it is that name in a
    // folder called after the import name.
    const SCase cases[] = {{nullptr, {"V/TestConfig1.xml", "TestConfig1.xml"}},
                           {"1.xml", {"V/TestConfig/1.xml"}}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.waiting.front());
        for (const std::string& name : c.waiting)
            put(name, xml);
        CTestConfig mine;
        mine.setObjectId(1);
        mine.value = 7;
        mine.text = "mine";
        // The second case stores over the record of the first under the same id, so the retired
        // files are what tells the two cases apart.
        ASSERT_TRUE(entry.storeObject(&mine, c.fileName));
        for (const std::string& name : c.waiting)
        {
            EXPECT_FALSE(has(name));
            EXPECT_EQ(file(name + ".imported"), xml);
        }
        // Loading twice shows that the first load neither took an import file nor changed the
        // stored record.
        for (int load = 0; load < 2; ++load)
        {
            CTestConfig back;
            back.setObjectId(1);
            SERI::IComplexType* target = &back;
            ASSERT_TRUE(entry.loadObject(target, 1, nullptr, c.fileName));
            EXPECT_EQ(back.value, 7);
            EXPECT_EQ(back.text, "mine");
        }
    }
    // A class without an import file name looks for none.
    put("V/1.xml", xml);
    // With an empty import name, id 1 and the extension would make up "1.xml". That file has to
    // stay, or a store could retire a file that belongs to no class.
    CClassClass unnamed(nullptr, 40, "TESTCONFIG", "Test.oba", "", ".xml");
    unnamed.setArchive(&archive);
    CTestConfig object;
    object.setObjectId(1);
    ASSERT_TRUE(unnamed.storeObject(&object));
    EXPECT_TRUE(has("V/1.xml"));
}

TEST_F(PLAClassCatalogTest, ABrokenImportFileStaysAndTheArchiveAnswers)
{
    // The XML breaks off inside a tag and names another class. Nothing was stored under id 1
    // either, so the archive has no object to give and the load fails. The file keeps its name, as
    // only an import that was taken is set aside.
    put("V/TestConfig1.xml", "<OBJECT>\n<Other ID=\"1 \"");
    CTestConfig object;
    object.setObjectId(1);
    SERI::IComplexType* target = &object;
    EXPECT_FALSE(entry.loadObject(target, 1, nullptr, nullptr));
    EXPECT_TRUE(has("V/TestConfig1.xml"));
}

TEST_F(PLAClassCatalogTest, ClassesAreFoundInAnyLetterCase)
{
    CClassClass a(nullptr, 2, "ALPHA", "", "", ".xml");
    CClassClass b(nullptr, 3, "BETA", "", "", ".xml");
    // The entries are listed in name order and carry upper-case names, so it is the name asked for
    // that may vary in case. An unknown name gives null. No archive is set, as the look-up needs
    // none.
    const std::vector<CClassClass*> sorted = {&a, &b};
    for (const char* name : {"beta", "Beta", "BETA", "bEtA"})
        EXPECT_EQ(CClassClass::findClass(sorted, name), &b) << name;
    EXPECT_EQ(CClassClass::findClass(sorted, "gamma"), nullptr);
}
