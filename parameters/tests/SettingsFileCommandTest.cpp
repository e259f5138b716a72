// The two commands that carry the customer's settings to a card and back: what the writer picks
// (saved keys of the scope, USER values over the factory ones, never TEMP), the file as a
// parameter set that the reader turns into change requests again, and the card's files that the
// reader refuses whole before it sends anything.
#include "parameters/PARI/CCmdPARFileToParameters.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/tests/ParameterCommandTestSupport.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace PARTest;
using CMDITest::element;

namespace
{

using Lines = std::vector<std::string>;

// A path as the script format writes it: each backslash doubled.
std::string scriptPath(const std::string& path)
{
    std::string out;
    for (const char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

std::string toFile(const std::string& file, int scope)
{
    return element("CCmdPARUserValuesToFile", text("FileName", scriptPath(file)) + "<AppScope>" +
                                                  std::to_string(scope) + "</AppScope>");
}

std::string fromFile(const std::string& file, int scope)
{
    return element("CCmdPARFileToParameters", text("FileName", scriptPath(file)) + "<AppScope>" +
                                                  std::to_string(scope) + "</AppScope>");
}

// A parameter with its factory value and, where given, a USER and a TEMP value.
CParameter* withLayers(int id, CVariant* factory, CVariant* user = nullptr,
                       CVariant* temp = nullptr)
{
    auto* parameter = new CParameter(id, factory);
    if (user != nullptr)
        parameter->setUserValue(user);
    if (temp != nullptr)
        parameter->setTempValue(temp);
    return parameter;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class SettingsFileCommandTest : public CParameterCommandFixture
{
protected:
    void SetUp() override
    {
        CParameterCommandFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        std::filesystem::create_directories(m_folder.data() + "/PC_CARD");
        // Only this test's owner has published: the writer takes every published setting.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }
    void TearDown() override
    {
        CParameterCommandFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }

    // Embroidery speed (scope 4 and 8) with USER under TEMP, the needle stop (8 only) with a USER
    // value, the welcome text (4 and 8) at its factory value, the model (4 and 8, not saved) and
    // a balance offset (saved, in no scope).
    COwner& makeSettingsOwner()
    {
        return makeOwner({
            withLayers(PARI::EBY_MAX_SPEED, new CVariant(800), new CVariant(600),
                       new CVariant(700)),
            withLayers(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, new CVariant(true),
                       new CVariant(false)),
            withLayers(PARI::TAV_WELCOME_TEXT, new CVariant("Hello")),
            withLayers(PARI::TAV_MODEL, new CVariant(3), new CVariant(4)),
            withLayers(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, new CVariant(0), new CVariant(5)),
        });
    }

    WinTestFolder m_folder;
    CMDITest::CTraceCapture m_traces;
};

// Written with one scope and read back with it: the requests are the USER values (else the
// factory values) of that scope's saved keys, in ascending id.
TEST_F(SettingsFileCommandTest, TheScopesSettingsComeBackAsChangeRequests)
{
    COwner& owner = makeSettingsOwner();
    const struct
    {
        int scope;
        Lines requests;
    } cases[] = {
        {12, {"EBY_MAX_SPEED=600", "SEW_NEEDLE_STOP_POSITION_IS_UP=0", "TAV_WELCOME_TEXT=Hello"}},
        {4, {"EBY_MAX_SPEED=600", "TAV_WELCOME_TEXT=Hello"}},
        {16, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scope);
        EXPECT_EQ(runCommands({toFile("PC_CARD\\Settings.xml", c.scope)}), "=S");
        const std::string file = m_folder.read("AppData/PC_CARD/Settings.xml");
        EXPECT_EQ(file.rfind("<OBJECT>", 0), 0u) << file;
        EXPECT_NE(file.find("<ParameterSet"), std::string::npos) << file;
        EXPECT_EQ(runCommands({fromFile("PC_CARD\\Settings.xml", c.scope)}), "=S");
        EXPECT_EQ(owner.takeRequests(), c.requests);
    }
    EXPECT_EQ(m_traces.take("CCmdPARUserValuesToFile"),
              "4 CCmdPARUserValuesToFile: 3 settings written to PC_CARD\\Settings.xml\n"
              "4 CCmdPARUserValuesToFile: 2 settings written to PC_CARD\\Settings.xml\n"
              "4 CCmdPARUserValuesToFile: 0 settings written to PC_CARD\\Settings.xml");
}

// No card, a path out of the machine's folders or the trust list: the writer fails with one
// line and leaves what was there.
TEST_F(SettingsFileCommandTest, TheWriterFailsWithoutTheCard)
{
    makeSettingsOwner();
    m_folder.write("AppData/trusted-imports.txt", "kept");
    const struct
    {
        const char* file;
        const char* why;
    } cases[] = {
        {"PC_CARD\\Settings.xml", "the file cannot be written"},
        {"..\\Settings.xml", "only the data folder and the machine's drives may be written"},
        {"trusted-imports.txt", "trusted-imports.txt is the machine's own"},
    };
    std::filesystem::remove_all(m_folder.data() + "/PC_CARD");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(runCommands({toFile(c.file, 12)}), "=F");
        EXPECT_EQ(m_traces.take("CCmdPARUserValuesToFile"),
                  std::string("2 CCmdPARUserValuesToFile: Cannot write ") + c.file + ": " + c.why);
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.data() + "/PC_CARD"));
    EXPECT_FALSE(m_folder.has("Settings.xml"));
    EXPECT_EQ(m_folder.read("AppData/trusted-imports.txt"), "kept");
}

// A card's file is checked whole: anything wrong in it fails the reader before one request.
TEST_F(SettingsFileCommandTest, TheReaderRefusesABadFileWhole)
{
    COwner& owner = makeSettingsOwner();
    ASSERT_EQ(runCommands({toFile("PC_CARD\\Settings.xml", 12)}), "=S");
    const std::string good = m_folder.read("AppData/PC_CARD/Settings.xml");
    // The embroidery speed (2, a long) is the first parameter of the set, the welcome text (259,
    // a text) the last.
    const struct
    {
        const char* name;
        std::string text;
        const char* why;
        bool written = true;
    } cases[] = {
        {"missing", "", "the file cannot be read", false},
        {"empty", "", "the file is empty"},
        {"too long", std::string(PARI::CCmdPARFileToParameters::MAX_FILE_BYTES + 1, ' '),
         "the file has 1048577 bytes, more than 1048576"},
        {"not a set", "<OBJECT>\r\n<CCmdComposite ID=\"0\"></CCmdComposite>\r\n</OBJECT>\r\n",
         "the file is no parameter set"},
        {"cut short", good.substr(0, good.size() / 2), "the file is no parameter set"},
        {"dealer data", replaced(good, "<PARAM_ID>259 ", "<PARAM_ID>284 "),
         "key 284 is no setting of scope 12"},
        {"not saved", replaced(good, "<PARAM_ID>2 ", "<PARAM_ID>256 "),
         "key 256 is no setting of scope 12"},
        {"no key", replaced(good, "<PARAM_ID>259 ", "<PARAM_ID>30000 "),
         "the file is no parameter set"},
        {"wrong type", replaced(good, "<PARAM_ID>2 ", "<PARAM_ID>6 "),
         "the file is no parameter set"},
        {"no value",
         replaced(
             good,
             "<VARIANT_TYPE>4 </VARIANT_TYPE>\r\n        <VARIANT_VALUE>\"Hello\"</VARIANT_VALUE>",
             "<VARIANT_TYPE>0 </VARIANT_TYPE>"),
         "TAV_WELCOME_TEXT has no value of its key's type"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_folder.data() + "/PC_CARD/Bad.xml");
        if (c.written)
            m_folder.write("AppData/PC_CARD/Bad.xml", c.text);
        EXPECT_EQ(runCommands({fromFile("PC_CARD\\Bad.xml", 12)}), "=F");
        const std::string traced = m_traces.take("CCmdPARFileToParameters");
        EXPECT_NE(traced.find(std::string("2 CCmdPARFileToParameters: Cannot read "
                                          "PC_CARD\\Bad.xml: ") +
                              c.why),
                  std::string::npos)
            << traced;
        EXPECT_EQ(owner.takeRequests(), Lines{});
        EXPECT_NE(c.text, good);
    }
    // The same set read with a narrower scope holds a key outside it.
    EXPECT_EQ(runCommands({fromFile("PC_CARD\\Settings.xml", 4)}), "=F");
    EXPECT_EQ(owner.takeRequests(), Lines{});
}

// A value of the right type that the machine cannot use refuses the file whole as well: judged by
// the limits of the machine's own parameter, not those the file writes beside the value.
TEST_F(SettingsFileCommandTest, TheReaderRefusesValuesTheMachineCannotUse)
{
    COwner& owner = makeOwner({
        new CParameter(PARI::EBY_MAX_SPEED, new CVariant(800), new CVariant(100),
                       new CVariant(1000)),
        withLayers(PARI::SEW_THREAD_TENSION_OFFSET, new CVariant(0.0f), new CVariant(0.5f)),
        withLayers(PARI::TAV_WELCOME_TEXT, new CVariant("Hello")),
        withLayers(PARI::TAV_CURRENT_LANGUAGE, new CVariant("English")),
    });
    // The languages this machine has are its language archives.
    m_folder.write("AppData/ui_language_english.zip", "");
    ASSERT_EQ(runCommands({toFile("PC_CARD\\Settings.xml", 12)}), "=S");
    const std::string good = m_folder.read("AppData/PC_CARD/Settings.xml");
    auto withValue = [&](const std::string& from, const std::string& to) {
        const std::string text = replaced(good, "<VARIANT_VALUE>" + from, "<VARIANT_VALUE>" + to);
        EXPECT_NE(text, good) << from;
        return text;
    };
    const struct
    {
        const char* name;
        std::string text;
        std::string why;
    } cases[] = {
        {"over the maximum", withValue("800 ", "1001 "),
         "EBY_MAX_SPEED is 1001, outside 100 to 1000"},
        {"under the minimum", withValue("800 ", "99 "), "EBY_MAX_SPEED is 99, outside 100 to 1000"},
        {"the file's own limits",
         replaced(withValue("800 ", "5000 "), "<VARIANT_VALUE>1000 ", "<VARIANT_VALUE>9000 "),
         "EBY_MAX_SPEED is 5000, outside 100 to 1000"},
        {"minus infinity", withValue("5.000000e-01", "-inf"),
         "SEW_THREAD_TENSION_OFFSET is -inf, no finite number"},
        {"not a number", withValue("5.000000e-01", "nan"),
         "SEW_THREAD_TENSION_OFFSET is nan, no finite number"},
        {"welcome text beyond its field",
         withValue("\"Hello\"", "\"" + std::string(100, 'W') + "\""),
         "TAV_WELCOME_TEXT has a text of 100 characters, more than 99"},
        {"a language without its archive", withValue("\"English\"", "\"Klingon\""),
         "TAV_CURRENT_LANGUAGE is \"Klingon\", a language this machine has no archive for"},
        {"a language that is a pattern", withValue("\"English\"", "\"*\""),
         "TAV_CURRENT_LANGUAGE is \"*\", a language this machine has no archive for"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_folder.write("AppData/PC_CARD/Bad.xml", c.text);
        EXPECT_EQ(runCommands({fromFile("PC_CARD\\Bad.xml", 12)}), "=F");
        EXPECT_EQ(m_traces.take("CCmdPARFileToParameters"),
                  "2 CCmdPARFileToParameters: Cannot read PC_CARD\\Bad.xml: " + c.why);
        EXPECT_EQ(owner.takeRequests(), Lines{});
    }
    // At the limits, with a welcome text that fills its field and with a language in any case
    // or none chosen, the file is taken.
    for (const char* language : {"ENGLISH", "Undefined"})
    {
        SCOPED_TRACE(language);
        m_folder.write("AppData/PC_CARD/Edge.xml",
                       replaced(replaced(withValue("800 ", "1000 "), "<VARIANT_VALUE>\"Hello\"",
                                         "<VARIANT_VALUE>\"" + std::string(99, 'W') + "\""),
                                "\"English\"", std::string("\"") + language + "\""));
        EXPECT_EQ(runCommands({fromFile("PC_CARD\\Edge.xml", 12)}), "=S");
        EXPECT_EQ(owner.takeRequests().size(), 4u);
    }
}

// A setting that no set of this machine answers is passed over; the others are requested.
TEST_F(SettingsFileCommandTest, ASettingNobodyAnswersIsPassedOver)
{
    makeSettingsOwner();
    ASSERT_EQ(runCommands({toFile("PC_CARD\\Settings.xml", 12)}), "=S");
    m_ownerThread->run([this] { m_owner.reset(); });
    COwner& owner = makeOwner({withLayers(PARI::TAV_WELCOME_TEXT, new CVariant("Other"))});
    EXPECT_EQ(runCommands({fromFile("PC_CARD\\Settings.xml", 12)}), "=S");
    EXPECT_EQ(owner.takeRequests(), Lines{"TAV_WELCOME_TEXT=Hello"});
    EXPECT_EQ(m_traces.take("CCmdPARFileToParameters"),
              "3 CCmdPARFileToParameters: No Receiver for ParamName: EBY_MAX_SPEED\n"
              "3 CCmdPARFileToParameters: No Receiver for ParamName: "
              "SEW_NEEDLE_STOP_POSITION_IS_UP\n"
              "4 CCmdPARFileToParameters: 1 settings requested from PC_CARD\\Settings.xml");
}

} // namespace
