// The key code map as the machine ships it and as a store may hand it over (unsorted, with
// duplicate codes, with an element of a foreign class), and the script command that waits for a
// virtual function, run as XML scripts on a script thread in virtual time with keys from a panel
// thread.
#include "cmake/TestSourceRoot.h"
#include "machine_control/VFM/CCmdVFMCheckFunction.h"
#include "machine_control/tests/VFMTestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/IStreamer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// In the helpers' namespace, so that their names win over those of other tests built in the
// same unity batch.
namespace VFMTest
{
using VFM::CKeyCodeMap;

std::vector<int> keysOf(const VFM::CKeyCodeMapEntry* entry)
{
    if (entry == nullptr)
        return {-1};
    return std::vector<int>(entry->getKeyCodes().begin(), entry->getKeyCodes().end());
}

// The readers trace and report through the operating-system services: the messaging fixture
// provides them.
class VFMKeyCodeMap : public CMDITest::CMDIFixture
{
protected:
    void TearDown() override
    {
        CKeyCodeMap::deleteInstance();
        CMDITest::CMDIFixture::TearDown();
    }
};

TEST_F(VFMKeyCodeMap, TheAuthoredMapLoadsWithThePanelKeysOfTheMachineFunctions)
{
    const char* source = t52test::sourceRoot();
    const std::string file =
        std::string(source != nullptr ? source : ".") + "/data/V/VFM_CKeyCodeMap1.xml";
    EXPECT_EQ(std::system(("xmllint --noout '" + file + "' 2>/dev/null").c_str()), 0);
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    ASSERT_FALSE(text.str().empty()) << file;
    const std::string content = text.str();
    CKeyCodeMap map;
    SERI::CTextFileInput input(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                   content.data(), static_cast<int>(content.size()))),
                               SERI::CTextFileOutput::eXml);
    input.readComplexType(map);
    ASSERT_TRUE(input.isOk());

    // code, keys, on press (the rows data/README.md lists)
    const struct
    {
        int code;
        std::vector<int> keys;
        bool onPress;
    } rows[] = {{1, {3}, true},    {2, {9}, true},     {3, {9}, false},     {6, {5}, true},
                {7, {2}, true},    {8, {5}, false},    {9, {2}, false},     {12, {10}, true},
                {14, {1}, true},   {16, {0}, true},    {17, {521}, true},   {18, {508}, true},
                {19, {509}, true}, {20, {510}, true},  {21, {507}, true},   {22, {507}, true},
                {23, {501}, true}, {24, {502}, true},  {25, {503}, true},   {26, {504}, true},
                {27, {505}, true}, {28, {3, 9}, true}, {29, {4, 10}, true}, {30, {7}, true},
                {31, {7}, false},  {32, {6}, true},    {33, {6}, false},    {38, {520}, false},
                {39, {523}, true}, {40, {522}, true},  {42, {4}, true}};
    EXPECT_EQ(map.getEntries().size(), std::size(rows));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.code);
        const VFM::CKeyCodeMapEntry* entry = map.findEntry(static_cast<uint16_t>(row.code));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(keysOf(entry), row.keys);
        EXPECT_EQ(entry->isActivationOnPressed(), row.onPress);
        EXPECT_EQ(entry->getPriority(), 0);
    }
    EXPECT_TRUE(map.hasKeyCode(28, 9));
    EXPECT_FALSE(map.hasKeyCode(28, 4));
}

TEST_F(VFMKeyCodeMap, LookupsFindStoredCodesInAnyOrderAndNothingElse)
{
    // Stored out of order, with code 9 twice.
    const auto map = mapOf({{40, {1}}, {9, {2}}, {3, {5}}, {9, {7}}, {65535, {}}, {0, {8}}});
    std::vector<int> codes;
    for (const auto& entry : map->getEntries())
        codes.push_back(entry->getVirtualFunctionCode());
    EXPECT_EQ(codes, (std::vector<int>{0, 3, 9, 9, 40, 65535}));

    for (int code : {0, 3, 40})
        EXPECT_NE(map->findEntry(static_cast<uint16_t>(code)), nullptr) << code;
    const std::vector<int> nine = keysOf(map->findEntry(9));
    EXPECT_TRUE(nine == std::vector<int>{2} || nine == std::vector<int>{7});
    EXPECT_TRUE(map->hasKeyCode(9, 2));
    EXPECT_TRUE(map->hasKeyCode(9, 7));
    // An entry without keys is found and lists none.
    EXPECT_EQ(keysOf(map->findEntry(65535)), std::vector<int>{});

    for (int code : {1, 4, 41, 65534})
    {
        EXPECT_EQ(map->findEntry(static_cast<uint16_t>(code)), nullptr) << code;
        EXPECT_FALSE(map->hasKeyCode(static_cast<uint16_t>(code), 1)) << code;
    }
    EXPECT_FALSE(map->hasKeyCode(40, 2));
    EXPECT_EQ(CKeyCodeMap().findEntry(0), nullptr) << "an empty map";
}

TEST_F(VFMKeyCodeMap, AnElementOfAForeignClassIsLeftOutWithAnErrorAndTheRestLoads)
{
    CMDITest::CZoneTraces traces({"VFM"}, TCSI::eError);
    int state = -1;
    const auto map = readMap(
        mapText({entry({5, {1}}), entry({6, {2}}, "KeyCodeMapEntryX"), entry({4, {3}})}), &state);
    EXPECT_EQ(state, SERI::IStreamer::eOk);
    EXPECT_EQ(map->getEntries().size(), 2u);
    EXPECT_NE(map->findEntry(4), nullptr);
    EXPECT_NE(map->findEntry(5), nullptr);
    EXPECT_EQ(map->findEntry(6), nullptr);
    const std::vector<std::string> lines = traces.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"KeyCodeMapEntryX\""), std::string::npos) << lines[0];

    // One of another shape ends the reading there; what was read before stays.
    const auto cut =
        readMap(mapText({entry({5, {1}}), "<Element TYPE=\"Other\"><Name>\"x\"</Name></Element>",
                         entry({4, {3}})}),
                &state);
    EXPECT_NE(state, SERI::IStreamer::eOk);
    EXPECT_NE(cut->findEntry(5), nullptr);
    EXPECT_EQ(cut->findEntry(4), nullptr);
}

TEST_F(VFMKeyCodeMap, TheProcessHasOneMapMadeOnFirstUse)
{
    CKeyCodeMap::deleteInstance();
    // No persistence manager here: the first use makes an empty map and keeps it.
    CKeyCodeMap& first = CKeyCodeMap::getInstance();
    EXPECT_TRUE(first.getEntries().empty());
    EXPECT_EQ(&CKeyCodeMap::getInstance(), &first);
    CKeyCodeMap::deleteInstance();
    CKeyCodeMap::deleteInstance();
    CKeyCodeMap& installed = CKeyCodeMap::installInstance(mapOf({{1, {3}}}));
    EXPECT_EQ(&CKeyCodeMap::getInstance(), &installed);
    EXPECT_NE(CKeyCodeMap::getInstance().findEntry(1), nullptr);
    CKeyCodeMap::deleteInstance();
}

class VFMCheckFunction : public CHandlerFixture
{
protected:
    void SetUp() override
    {
        CHandlerFixture::SetUp();
        CKeyCodeMap::installInstance(mapOf({{32, {6}}, {33, {6}, false}}));
    }

    void check(int32_t functionId, int32_t timeoutMs)
    {
        ASSERT_NE(nullptr, start(CMDITest::script(
                               CMDITest::element("CCmdVFMCheckFunction",
                                                 "<TimeoutMs>" + std::to_string(timeoutMs) +
                                                     "</TimeoutMs><FunctionId>" +
                                                     std::to_string(functionId) + "</FunctionId>"),
                               1)));
        OXF::waitAllIdle();
    }
};

TEST_F(VFMCheckFunction, SucceedsWhenAKeyTriggersTheFunction)
{
    check(33, 1000);
    key(6, true);
    EXPECT_EQ(CMDITest::CLog::take(), "") << "33 is the release";
    OXF::stepMs(500);
    key(6, false);
    EXPECT_EQ(CMDITest::CLog::take(), "=S");
    // The key no longer reaches a finished command.
    tap(6);
    OXF::stepMs(1000);
    EXPECT_EQ(CMDITest::CLog::take(), "");
}

TEST_F(VFMCheckFunction, FailsWhenItsTimeoutRunsOut)
{
    check(32, 1000);
    OXF::stepMs(990);
    EXPECT_EQ(CMDITest::CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CMDITest::CLog::take(), "=F");
    tap(6);
    EXPECT_EQ(CMDITest::CLog::take(), "");

    // A function the map does not hold is never triggered.
    check(34, 200);
    tap(6);
    OXF::stepMs(210);
    EXPECT_EQ(CMDITest::CLog::take(), "=F");
}

TEST_F(VFMCheckFunction, WithoutATimeoutWaitsUntilTheFunctionIsTriggered)
{
    check(32, 0);
    OXF::stepMs(60000);
    EXPECT_EQ(CMDITest::CLog::take(), "");
    key(6, true);
    EXPECT_EQ(CMDITest::CLog::take(), "=S");
    key(6, false);
}

} // namespace VFMTest
