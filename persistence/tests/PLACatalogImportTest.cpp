// The class catalog's import on a real data folder: the import file is kept aside only once
// the stored catalog is on the medium, a power cut at any step of the import leaves the import
// or the stored catalog to read, and a stored catalog that cannot be read is set aside,
// reported and made again from the kept import without handing out ids in use. An import read
// over a stored catalog keeps every stored class under its stored id.
#include "cmake/TestSourceRoot.h"
#include "persistence/PLA/CClassCatalog.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/tests/PLAStoreTestTools.h"
#include "platform/win/tests/WinFileFaults.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/tests/SERIFileContainerFake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

const std::string CATALOG_IMPORT = "EmulatorKR7_V28.45.90_1.xml";
const std::string KEPT_IMPORT = CATALOG_IMPORT + ".imported";

// The texts of the reports made while no exception manager runs, taken from the kept ones.
std::vector<std::string> takeReports()
{
    std::vector<std::string> texts;
    for (EXMI::IException* exception : EXMI::takeKeptExceptions())
    {
        texts.emplace_back(exception->getText());
        delete exception;
    }
    return texts;
}

} // namespace

class PLACatalogImport : public plastore::CStoreFolder
{
protected:
    void SetUp() override
    {
        const char* source = t52test::sourceRoot();
        ASSERT_NE(source, nullptr);
        importFile = std::string(source) + "/data/" + CATALOG_IMPORT;
        EXMI::forgetKeptExceptions();
    }
    void TearDown() override { EXMI::forgetKeptExceptions(); }

    // A data folder that has never been started: the import file and nothing of the catalog.
    void freshStart()
    {
        for (const std::string& name : std::vector<std::string>{
                 "ClassCatalog.oba", "ClassCatalog.oba.damaged", CATALOG_IMPORT, KEPT_IMPORT})
            std::filesystem::remove(path(name));
        std::filesystem::copy_file(importFile, path(CATALOG_IMPORT));
    }
    static bool readsTheCatalog()
    {
        PLA::CClassCatalog catalog;
        return catalog.findClass("ExpressionNamespace") != nullptr;
    }

    std::string importFile;
};

TEST_F(PLACatalogImport, TheImportFileIsKeptAsideOnlyOnceTheStoredCatalogIsOnTheMedium)
{
    freshStart();
    std::vector<std::string> log;
    {
        winfaults::CPowerCut recorder(folder.data());
        ASSERT_TRUE(readsTheCatalog());
        log = recorder.getLog();
    }
    const auto at = [&log](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    const auto fileSynced = at("fsync ClassCatalog.oba");
    const auto keptAside = at("rename " + CATALOG_IMPORT + " " + KEPT_IMPORT);
    ASSERT_LT(keptAside, static_cast<long>(log.size()));
    EXPECT_LT(fileSynced, keptAside);
    // The folder holding the new archive's name is synced before the import loses its name.
    const auto folderSynced = std::find(log.begin() + fileSynced, log.end(), "fsync AppData");
    EXPECT_LT(folderSynced - log.begin(), keptAside);
    EXPECT_FALSE(has(CATALOG_IMPORT));
    EXPECT_TRUE(has(KEPT_IMPORT));
    std::ifstream original(importFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(original)),
                            std::istreambuf_iterator<char>());
    EXPECT_TRUE(file(KEPT_IMPORT) == bytes) << "kept byte for byte";
    EXPECT_TRUE(readsTheCatalog()) << "from ClassCatalog.oba";
}

TEST_F(PLACatalogImport, APowerCutAtAnyStepOfTheImportLeavesTheImportOrTheStoredCatalog)
{
    bool finished = false;
    int step = 1;
    for (; !finished; ++step)
    {
        freshStart();
        {
            winfaults::CPowerCut power(folder.data());
            power.cutAt(step);
            PLA::CClassCatalog catalog;
            finished = !power.isCut();
            power.powerCut();
        }
        EXPECT_TRUE(has(CATALOG_IMPORT) || has(KEPT_IMPORT)) << "cut at " << step;
        // An import kept aside means its stored catalog reached the medium first: nothing has
        // to be made again from it.
        const bool keptAside = !has(CATALOG_IMPORT);
        takeReports();
        EXPECT_TRUE(readsTheCatalog()) << "cut at " << step;
        if (keptAside)
        {
            EXPECT_TRUE(takeReports().empty()) << "cut at " << step << ": catalog lost";
        }
        // From here on the stored catalog alone holds it.
        std::filesystem::remove(path(CATALOG_IMPORT));
        std::filesystem::remove(path(KEPT_IMPORT));
        EXPECT_TRUE(readsTheCatalog()) << "cut at " << step << ", then started again";
        ASSERT_LT(step, 50);
    }
    EXPECT_GT(step, 4) << "the import took fewer steps than it writes files";
}

TEST_F(PLACatalogImport, ACatalogThatCannotBeReadIsSetAsideReportedAndMadeAgainFromTheKeptImport)
{
    struct SCase
    {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* report;
    };
    const SCase cases[] = {
        {"garbled", [](std::string& bytes) { bytes.replace(40, 40, std::string(40, '\xff')); },
         "ClassCatalog.oba cannot be read: kept as ClassCatalog.oba.damaged, the class catalog is "
         "made again from EmulatorKR7_V28.45.90_1.xml.imported"},
        {"zeroed", [](std::string& bytes) { bytes.assign(bytes.size(), '\0'); },
         "ClassCatalog.oba cannot be read: kept as ClassCatalog.oba.damaged, the class catalog is "
         "made again from EmulatorKR7_V28.45.90_1.xml.imported"},
        {"missing", nullptr,
         "ClassCatalog.oba is missing: the class catalog is made again from "
         "EmulatorKR7_V28.45.90_1.xml.imported"},
    };
    for (const SCase& c : cases)
    {
        freshStart();
        ASSERT_TRUE(readsTheCatalog()) << c.what;
        // A hoop stored since the import, under an id past the import's counter (116).
        {
            PLA::CFlashFileArchive hoops("HoopData.oba");
            ASSERT_TRUE(hoops.write(60, 120, "a hoop of the user"));
        }
        std::string catalog = file("ClassCatalog.oba");
        if (c.damage)
        {
            c.damage(catalog);
            put("ClassCatalog.oba", catalog);
        }
        else
        {
            std::filesystem::remove(path("ClassCatalog.oba"));
        }
        takeReports();

        PLA::CClassCatalog rebuilt;
        ASSERT_NE(rebuilt.findClass("ExpressionNamespace"), nullptr) << c.what;
        const std::vector<std::string> reports = takeReports();
        EXPECT_NE(std::find(reports.begin(), reports.end(), c.report), reports.end())
            << c.what << ": " << (reports.empty() ? "no report" : reports.back());
        // Kept aside whole (a file of zeros has its damage sealed by the scan that found it).
        if (c.damage)
        {
            EXPECT_EQ(file("ClassCatalog.oba.damaged").size(), catalog.size()) << c.what;
        }
        EXPECT_TRUE(has(KEPT_IMPORT)) << c.what;
        EXPECT_EQ(rebuilt.findClass("HoopData")->getNextObjIds().back(), 121) << c.what;
        // Stored again, with the id in use: a start without the kept import reads the same.
        std::filesystem::remove(path(KEPT_IMPORT));
        PLA::CClassCatalog stored;
        ASSERT_NE(stored.findClass("HoopData"), nullptr) << c.what;
        EXPECT_EQ(stored.findClass("HoopData")->getNextObjIds().back(), 121) << c.what;
        std::filesystem::remove(path("HoopData.oba"));
    }
}

TEST_F(PLACatalogImport, WithoutAKeptImportADamagedCatalogStaysWhereItIs)
{
    freshStart();
    ASSERT_TRUE(readsTheCatalog());
    std::filesystem::remove(path(KEPT_IMPORT));
    const std::string zeroed(file("ClassCatalog.oba").size(), '\0');
    put("ClassCatalog.oba", zeroed);
    EXPECT_FALSE(readsTheCatalog());
    EXPECT_FALSE(has("ClassCatalog.oba.damaged"));
}

TEST_F(PLACatalogImport, AnImportOverTheStoredCatalogKeepsEveryStoredClassUnderItsId)
{
    freshStart();
    ASSERT_TRUE(readsTheCatalog());
    takeReports();
    // An import again, over the stored catalog: a stored class moved to an id that names
    // nothing, a new class under the id the stored one had, a new class under the catalog's own
    // id, and a new class under a free id.
    std::string import = file(KEPT_IMPORT);
    const auto replace = [&import](const std::string& from, const std::string& to) {
        const size_t at = import.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        import.replace(at, from.size(), to);
    };
    replace("<ClsId>10 </ClsId>", "<ClsId>999 </ClsId>");
    const auto entry = [](int id, const char* name) {
        return "<Element TYPE=\"CClassClass\"><ClsId>" + std::to_string(id) + " </ClsId><Name>\"" +
               name +
               "\"</Name><ArchiveName>\"Extra.oba\"</ArchiveName><ImportFileName>\"\"</"
               "ImportFileName><ImportFileExt>\".xml\"</ImportFileExt><nextObjIds SIZE=\"1 "
               "\">1 </nextObjIds></Element>";
    };
    replace("<CLASS_CATALOG SIZE=\"108 \">", "<CLASS_CATALOG SIZE=\"111 \">" +
                                                 entry(10, "Intruder") + entry(1, "CatalogTwin") +
                                                 entry(4000, "NewClass"));
    put(CATALOG_IMPORT, import);
    SERIFilesTest::reports().clear();

    PLA::CClassCatalog catalog;
    ASSERT_NE(catalog.findClass("INTERN_SEW_STITCHES"), nullptr);
    EXPECT_EQ(catalog.findClass("INTERN_SEW_STITCHES")->getClsId(), 10);
    EXPECT_EQ(catalog.findClass("INTERN_SEW_STITCHES")->getNextObjIds().back(), 17);
    EXPECT_EQ(catalog.findClass("Intruder"), nullptr);
    EXPECT_EQ(catalog.findClass("CatalogTwin"), nullptr);
    ASSERT_NE(catalog.findClass("NewClass"), nullptr) << "the rest of the import is taken";
    EXPECT_EQ(catalog.findClass("ExpressionNamespace")->getClsId(), 70);
    // Said as the format errors of the import they are.
    const std::vector<std::string> reports = SERIFilesTest::reports().format;
    for (const char* said :
         {"class \"INTERN_SEW_STITCHES\": ClsId 999 is not its class id 10 in ClassCatalog.oba; "
          "the stored class is kept",
          "class \"INTRUDER\": ClsId 10 is the class id of \"INTERN_SEW_STITCHES\" in "
          "ClassCatalog.oba; the class is not taken",
          "class \"CATALOGTWIN\": ClsId 1 is the class catalog's own id; the class is not taken"})
        EXPECT_TRUE(std::any_of(
            reports.begin(), reports.end(),
            [said](const std::string& report) { return report.find(said) != std::string::npos; }))
            << said << "\nreports: " << ::testing::PrintToString(reports);
    // The catalog stored from that import reads the same without it.
    PLA::CClassCatalog again;
    ASSERT_NE(again.findClass("INTERN_SEW_STITCHES"), nullptr);
    EXPECT_EQ(again.findClass("INTERN_SEW_STITCHES")->getClsId(), 10);
    EXPECT_NE(again.findClass("NewClass"), nullptr);
}
