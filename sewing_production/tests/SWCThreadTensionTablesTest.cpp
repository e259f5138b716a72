// The thread-tension tables the machine ships, on the storage handler's road over a fresh data
// folder: the class catalog's import file enters them, each is imported from its file in V and
// then read from the archive, each answering the values of its source file; python3 checks
// every file's layout and key order, xmllint that it is well-formed XML.
#include "cmake/TestSourceRoot.h"
#include "io/PDU/CCorrectionTableHolder.h"
#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "persistence/tests/ZIPTestTools.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace swcthreadtensiontables
{

const std::vector<std::string>& tableNames()
{
    static const std::vector<std::string> names = {
        "SWC_TTARegPractical",   "SWC_TTARegPractFactor", "SWC_TTADirectionFactor",
        "SWC_TTA_0_AngleSector", "SWC_TTA_1_AngleSector", "SWC_TTA_2_AngleSector",
        "SWC_TTA_3_AngleSector", "SWC_TTA_4_AngleSector", "SWC_TTA_5_AngleSector",
        "SWC_TTA_6_AngleSector", "SWC_TTA_7_AngleSector"};
    return names;
}

std::string sourceData()
{
    const char* source = t52test::sourceRoot();
    return std::string(source != nullptr ? source : ".") + "/data";
}

// The pairs of a source file, as the file writes them.
std::vector<std::pair<double, double>> pairsOf(const std::string& xml)
{
    // The text between <tag> and </tag> at or after from; npos when there is none.
    const auto element = [&xml](const std::string& tag, size_t& from) -> std::string {
        const std::string open = "<" + tag + ">";
        const size_t start = xml.find(open, from);
        if (start == std::string::npos)
        {
            from = std::string::npos;
            return {};
        }
        const size_t end = xml.find("</" + tag + ">", start);
        from = end;
        return end == std::string::npos
                   ? std::string()
                   : xml.substr(start + open.size(), end - start - open.size());
    };
    std::vector<std::pair<double, double>> pairs;
    size_t at = 0;
    while (true)
    {
        const std::string target = element("SOLL_WERT", at);
        if (at == std::string::npos)
            break;
        const std::string setting = element("EINSTELL_WERT", at);
        if (at == std::string::npos)
            break;
        pairs.emplace_back(std::stod(target), std::stod(setting));
    }
    return pairs;
}

// The machine's class catalog import and the tables' import files in a fresh data folder,
// with a storage handler on its "PLA" thread behind the persistence manager's interface.
class SWCThreadTensionTablesTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    void SetUp() override
    {
        TStoreFolder::SetUp();
        const std::string catalog =
            ziptest::readFile(sourceData() + "/EmulatorKR7_V28.45.90_1.xml");
        ASSERT_FALSE(catalog.empty());
        put("EmulatorKR7_V28.45.90_1.xml", catalog);
        for (const std::string& name : tableNames())
        {
            const std::string text = ziptest::readFile(sourceData() + "/V/" + name + "1.xml");
            ASSERT_FALSE(text.empty()) << name;
            m_sources.push_back(text);
            put("V/" + name + "1.xml", text);
        }
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        m_pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        m_pla->run([this] {
            m_handler = std::make_unique<PLA::CStorageHandler>(m_pla->get());
            ASSERT_TRUE(m_handler->startBehavior());
        });
        m_persistence = std::make_unique<plastore::CHandlerPersistence>(m_handler.get());
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        m_persistence.reset();
        if (m_pla)
            m_pla->run([this] { m_handler.reset(); });
        m_pla.reset();
        TStoreFolder::TearDown();
    }

    // Every table loaded, each answering every fifth pair of its source exactly.
    void expectTablesAnswerTheirSources()
    {
        for (size_t i = 0; i < tableNames().size(); ++i)
        {
            const std::string& name = tableNames()[i];
            PDU::CCorrectionTableHolder table(name, 1);
            ASSERT_TRUE(table.isLoaded()) << name;
            const auto pairs = pairsOf(m_sources[i]);
            ASSERT_GE(pairs.size(), 2u) << name;
            for (size_t p = 0; p < pairs.size(); p += 5)
                EXPECT_EQ(table.interpolate(pairs[p].first), pairs[p].second)
                    << name << " at " << pairs[p].first;
            EXPECT_EQ(table.interpolate(pairs.back().first), pairs.back().second) << name;
        }
    }

    std::vector<std::string> m_sources;

private:
    std::unique_ptr<MSGITest::CTestThread> m_pla;
    std::unique_ptr<PLA::CStorageHandler> m_handler;
    std::unique_ptr<plastore::CHandlerPersistence> m_persistence;
};

TEST_F(SWCThreadTensionTablesTest, TheShippedTablesAreImportedThenReadFromTheArchive)
{
    expectTablesAnswerTheirSources();
    for (const std::string& name : tableNames())
        EXPECT_FALSE(has("V/" + name + "1.xml")) << name << ": imported and removed";
    EXPECT_TRUE(has("SewingController.oba"));
    expectTablesAnswerTheirSources();
}

// python3's reading of each source file: the object named like the file with id 1, the
// collection "VALUE_TABLE" whose SIZE is its count of "KeyValuePair" items, each with just
// "SOLL_WERT" and "EINSTELL_WERT", keys strictly ascending; the two-key tables at 10 w + l for
// w 0..9 and l 0..9.5 by halves, the direction table from -360 to 720 degrees; values near 1
// (the factors and emphases) or tensions times ten within 0..10.
TEST(SWCThreadTensionTableFiles, EveryFileHasTheLayoutAndKeyOrderOfACorrectionTable)
{
    std::string files;
    for (const std::string& name : tableNames())
    {
        const std::string path = sourceData() + "/V/" + name + "1.xml";
        files += " " + ziptest::shellQuote(path);
        EXPECT_EQ(std::system(("xmllint --noout " + ziptest::shellQuote(path)).c_str()), 0) << path;
    }
    const std::string out = ziptest::run(
        ziptest::python() +
        " -c '\n"
        "import os, sys, xml.etree.ElementTree as ET\n"
        "for path in sys.argv[1:]:\n"
        "    name = os.path.basename(path)[:-len(\"1.xml\")]\n"
        "    root = ET.parse(path).getroot()\n"
        "    assert root.tag == \"OBJECT\" and len(root) == 1, path\n"
        "    table = root[0]\n"
        "    assert table.tag == name and table.get(\"ID\").strip() == \"1\", path\n"
        "    assert len(table) == 1 and table[0].tag == \"VALUE_TABLE\", path\n"
        "    items = list(table[0])\n"
        "    assert int(table[0].get(\"SIZE\")) == len(items), path\n"
        "    keys, values = [], []\n"
        "    for item in items:\n"
        "        assert item.tag == \"Element\" and item.get(\"TYPE\") == \"KeyValuePair\", path\n"
        "        assert [c.tag for c in item] == [\"SOLL_WERT\", \"EINSTELL_WERT\"], path\n"
        "        keys.append(float(item[0].text)); values.append(float(item[1].text))\n"
        "    assert all(a < b for a, b in zip(keys, keys[1:])), path\n"
        "    if name == \"SWC_TTADirectionFactor\":\n"
        "        assert keys[0] == -360 and keys[-1] == 720, path\n"
        "    else:\n"
        "        assert keys == [10 * w + h / 2 for w in range(10) for h in range(20)], path\n"
        "    low, high = (0, 10) if name == \"SWC_TTARegPractical\" else (0.8, 1.3)\n"
        "    assert all(low <= v <= high for v in values), path\n"
        "print(\"checked\", len(sys.argv) - 1)\n"
        "'" +
        files + " 2>&1");
    EXPECT_EQ(out, "checked 11\n");
}

} // namespace swcthreadtensiontables
