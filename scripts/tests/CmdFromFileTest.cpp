// Included script files: the included script shares the session's variables, is read once and
// kept, is tried again while it cannot be opened, and a script that includes itself, directly
// or through other files, or a card's file, is refused whole instead of loading for ever.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/CMDI/CCmdFromFile.h"
#include "scripts/CMDI/CScriptBudget.h"
#include "scripts/tests/CMDITestSupport.h"

using namespace CMDITest;

namespace
{

std::string checkValue(const std::string& name, const std::string& value)
{
    return element("CCmdCheckVariable", "<TimeoutMs>0</TimeoutMs><Name>\"" + name +
                                            "\"</Name><Value>" + value + "</Value>");
}

class CmdFromFileTest : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_handler = std::make_unique<PLA::CZIPFileHandler>();
    }
    void TearDown() override
    {
        if (m_kept != nullptr)
            m_thread->run([this] { m_kept->terminate(); });
        CMDIFixture::TearDown();
        m_handler.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    void writeScript(const std::string& name, const std::string& text)
    {
        m_folder.write("AppData/V/" + name, text);
    }

    // Runs the script of the kept executer (made at the first call) once more.
    std::string runKept(const std::string& text)
    {
        m_thread->run([&] {
            if (m_kept == nullptr)
            {
                m_kept = new CMDI::CCmdExecuter(m_thread->get());
                ASSERT_TRUE(m_kept->loadFromString(text));
            }
            m_kept->execute(&m_result, false);
        });
        OXF::waitAllIdle();
        return CLog::take();
    }

    WinTestFolder m_folder;
    std::unique_ptr<PLA::CZIPFileHandler> m_handler;
    CMDI::CCmdExecuter* m_kept = nullptr;
};

TEST_F(CmdFromFileTest, IncludedScriptSharesTheSessionSoItsVariableIsSeenAfterIt)
{
    writeScript("inc.xml", script(setter("inc", "x"), 1));
    writeScript("sub/deeper.xml", script(step("deeper"), 1));
    // Archives are opened in the machine's own folder, not on V:.
    m_folder.write("src/_inc.xml", script(step("member"), 1));
    ziptest::run("cd " + ziptest::shellQuote(m_folder.root + "/src") + " && zip -q -X " +
                 ziptest::shellQuote(m_folder.data() + "/startupscripts.zip") + " _inc.xml");

    EXPECT_EQ(
        run(script(step("before") + fromFile("inc.xml") + checkValue("x", "2") + step("after"), 4)),
        "before inc after =S");
    EXPECT_EQ(
        run(script(fromFile("V:\\sub\\deeper.xml") + fromFile("startupscripts.zip|_inc.xml"), 2)),
        "deeper member =S");
}

TEST_F(CmdFromFileTest, IncludedFileIsReadOnceAndTriedAgainWhileItCannotBeOpened)
{
    const std::string main = script(
        element("CCmdRepeat", "<RepeatCount>3</RepeatCount><AbortOnFailure>1</AbortOnFailure>"
                              "<CommandRepeat TYPE=\"CCmdFromFile\"><FileName>\"inc.xml\""
                              "</FileName></CommandRepeat>"),
        1);
    EXPECT_EQ(runKept(main), "=F") << "no file yet";
    writeScript("inc.xml", script(step("first"), 1));
    EXPECT_EQ(runKept(main), "first first first =S") << "the next run opens it";
    writeScript("inc.xml", script(step("second"), 1));
    EXPECT_EQ(runKept(main), "first first first =S") << "and keeps what it read";
}

TEST_F(CmdFromFileTest, UnreadableIncludedFileFailsWithoutRunningAnyOfIt)
{
    writeScript("truncated.xml", script(step("a") + step("b"), 2).substr(0, 120));
    writeScript("script.bin", script(step("a"), 1));
    for (const char* path :
         {"truncated.xml", "missing.xml", "script.bin", "nothing.zip|a.xml", "..\\outside.xml"})
        EXPECT_EQ(run(script(fromFile(path) + step("after"), 2)), "=F") << path;
}

TEST_F(CmdFromFileTest, ScriptsAreNeverTakenFromTheCard)
{
    // The card's copies of names the machine lacks, and a path naming the card itself.
    m_folder.write("AppData/PC_CARD/AppData/cardonly.xml", script(step("card"), 1));
    m_folder.write("AppData/PC_CARD/AppData/deeper.xml", script(step("card"), 1));
    m_folder.write("AppData/EBY_PC_CARD/design.xml", script(step("card"), 1));
    for (const char* path :
         {"cardonly.xml", "V:\\sub\\deeper.xml", "PC_CARD\\AppData\\cardonly.xml",
          "pc_card\\AppData\\CARDONLY.xml", "EBY_PC_CARD\\design.xml"})
        EXPECT_EQ(run(script(fromFile(path) + step("after"), 2)), "=F") << path;

    // The executer loads no card file either.
    bool loaded = true;
    m_thread->run([&] {
        auto* executer = new CMDI::CCmdExecuter(m_thread->get());
        loaded = executer->load("cardonly.xml") || executer->load("PC_CARD\\AppData\\cardonly.xml");
        executer->terminate();
    });
    OXF::waitAllIdle();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(CLog::take(), "");

    // A script of the machine's own under the same name runs.
    writeScript("cardonly.xml", script(step("machine"), 1));
    EXPECT_EQ(run(script(fromFile("cardonly.xml"), 1)), "machine =S");
}

TEST_F(CmdFromFileTest, ScriptThatIncludesItselfFailsAtABoundedDepth)
{
    writeScript("self.xml", script(step("self") + fromFile("self.xml"), 2));
    writeScript("spelt.xml", script(step("spelt") + fromFile("V:\\SPELT.XML"), 2));
    writeScript("a.xml", script(step("a") + fromFile("b.xml"), 2));
    writeScript("b.xml", script(step("b") + fromFile("a.xml"), 2));
    // Twenty files in a chain: each name is new, only the depth stops it.
    for (int i = 0; i < 20; ++i)
    {
        const std::string name = "d" + std::to_string(i);
        writeScript(name + ".xml",
                    script(step(name) + fromFile("d" + std::to_string(i + 1) + ".xml"), 2));
    }
    // A refused include refuses the whole script: not one step runs, not even those before it.
    writeScript("card.xml", script(step("before") + fromFile("PC_CARD\\AppData\\c.xml"), 2));
    m_folder.write("AppData/PC_CARD/AppData/c.xml", script(step("card"), 1));

    EXPECT_EQ(runFile("self.xml"), "=F");
    EXPECT_EQ(runFile("spelt.xml"), "=F");
    EXPECT_EQ(runFile("a.xml"), "=F");
    EXPECT_EQ(runFile("d0.xml"), "=F");
    EXPECT_EQ(runFile("card.xml"), "=F");
    // The refusal says why, and the kept script stays refused.
    EXPECT_EQ(runKept(script(step("first") + fromFile("self.xml"), 2)), "=F");
    EXPECT_EQ(runKept(""), "=F");
    std::string error;
    m_thread->run([&] { error = CMDI::CScriptBudget::of(m_kept->getSession()).getRefusal(); });
    EXPECT_EQ(error, "FileName: self.xml includes itself");
    // The process lives on and the next script runs.
    EXPECT_EQ(run(script(step("fine"), 1)), "fine =S");
}

} // namespace
