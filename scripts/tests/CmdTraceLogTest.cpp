// The trace, log, copy, fail and abort commands: scripts that set variables and run one of them,
// checked through what they trace, what reaches the log-to-file output, the files they leave
// and the script's outcome.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinFileFaults.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/CMDI/CCmdLogVariables.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/tests/SERIFaultyFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>

namespace CmdTraceLogTests
{

using namespace CMDITest;

// A string value of the script format: in double quotes, a backslash before each double quote
// and backslash.
std::string quoted(const std::string& text)
{
    // V:\run.csv comes out as "V:\\run.csv" with its quotes. The expected traces show the path
    // with single backslashes again, so the loader undoes the escaping and the tests compare
    // against the plain text.
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string setValue(const std::string& name, double value)
{
    // Seventeen significant digits bring a double back unchanged when the script is parsed. The
    // longest such text, sign and three-digit exponent included, is 24 characters, so 40 are
    // enough.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return element("CCmdSetVariable",
                   "<Name>" + quoted(name) + "</Name><Value>" + text + "</Value>");
}

// The level goes into the script unchecked, so a case can pass an unknown or empty one and see
// what the command makes of it.
std::string traceText(const std::string& level, const std::string& text)
{
    return element("CCmdTrace",
                   "<Level>" + quoted(level) + "</Level><Text>" + quoted(text) + "</Text>");
}

// The level is fixed at Info, which the expected traces show as a leading 4. The failure cases
// expect 2 instead, because the command reports its own error at that level.
std::string traceVariable(const std::string& text, const std::string& variable,
                          const std::string& after)
{
    return element("CCmdTraceVariable", "<Level>\"Info\"</Level><Text>" + quoted(text) +
                                            "</Text><Variable>" + quoted(variable) +
                                            "</Variable><TextAfter>" + quoted(after) +
                                            "</TextAfter>");
}

// Names are given as one string separated by blanks, not as a list of elements. How that string is
// split is what several of the cases test. A successful trace shows the fixed Warning level as 3.
std::string traceVariables(const std::string& names)
{
    return element("CCmdTraceVariables",
                   "<Level>\"Warning\"</Level><FileName>\"unused.txt\"</FileName><Variables>" +
                       quoted(names) + "</Variables>");
}

// With newLine false the values stay in the session's line; with true the line is completed and
// goes to the output under this command's file name.
std::string logVariables(const std::string& file, const std::string& names, bool newLine)
{
    return element("CCmdLogVariables", "<FileName>" + quoted(file) + "</FileName><Variables>" +
                                           quoted(names) + "</Variables><NewLine>" +
                                           (newLine ? "1" : "0") + "</NewLine>");
}

std::string copyFile(const std::string& from, const std::string& to)
{
    return element("CCmdCopyFile", "<SourcePath>" + quoted(from) +
                                       "</SourcePath><DestinationPath>" + quoted(to) +
                                       "</DestinationPath>");
}

std::string compareFiles(const std::string& first, const std::string& second)
{
    return element("CCmdCompareFiles", "<FirstPath>" + quoted(first) + "</FirstPath><SecondPath>" +
                                           quoted(second) + "</SecondPath>");
}

std::string deleteFile(const std::string& name)
{
    return element("CCmdDeleteFile", "<FileName>" + quoted(name) + "</FileName>");
}

// The script output of every session as "<session id> <text>", taken on the sender's thread.
class COutputLines : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
    // Synchronous delivery calls receive() on the thread that sends, not on the listener thread
    // that creates this object.
    COutputLines() { setSynchronous(true); }
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        // The script's thread appends here while the test's own thread calls take(), so both go
        // through the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::to_string(message.getSessionId()) + " " + message.getText());
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The exchange leaves an empty vector behind, so a later call returns only what has
        // arrived since.
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A script of the given commands; its outcome, the traces of one command class and the script
// output are read.
class CTraceFixture : public CMDIFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the listener and its receiver
        // live entirely within its lifetime.
        CMDIFixture::SetUp();
        m_listener = std::make_unique<MSGITest::CTestThread>("Listener", 10);
        // The receiver is made on the listener's thread and destroyed there again in TearDown(),
        // so the thread has to outlive it.
        m_listener->run([this] { m_output = std::make_unique<COutputLines>(); });
    }
    void TearDown() override
    {
        // Wait until no thread has work left before the receiver goes; a script still running
        // could otherwise send to it while it is being destroyed.
        OXF::waitAllIdle();
        m_listener->run([this] { m_output.reset(); });
        m_listener.reset();
        CMDIFixture::TearDown();
    }

    std::string runCommands(const std::vector<std::string>& commands)
    {
        std::string body;
        for (const std::string& command : commands)
            body += command;
        // The executer is created, loaded and started on the script thread. The locals captured by
        // reference stay valid because they are in scope until this function returns.
        m_thread->run([&] {
            auto* executer = new CMDI::CCmdExecuter(m_thread->get());
            // The count given to script() is that of the top-level commands. A composite among
            // them counts as one, whatever it contains.
            if (executer->loadFromString(script(body, static_cast<int>(commands.size()))))
                m_sessionId = executer->execute(&m_result, true);
            else
                executer->terminate();
        });
        // execute() may return before the script has finished, so the log is taken only after all
        // threads are idle. It then holds the names of the steps that ran followed by the outcome,
        // for example "before =F".
        OXF::waitAllIdle();
        return CLog::take();
    }

    // take() is asked for one class at a time, so traces of other commands in the same script do
    // not disturb a comparison.
    CTraceCapture m_traces;
    std::unique_ptr<MSGITest::CTestThread> m_listener;
    std::unique_ptr<COutputLines> m_output;
    // Set only when the script loaded; after a failed load it keeps its earlier value. The output
    // lines are expected to start with this number.
    int32_t m_sessionId = 0;
};

struct CTraceCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters, digits or underscores as googletest demands.
    const char* name;
    std::vector<std::string> commands;
    // The whole log of the run, not just the result: "=S" or "=F" alone also says that no step
    // command logged anything. That is how FailFails shows that the step after the failing command
    // did not run.
    const char* outcome;
    const char* className;
    // "<level> <class name>: <text>" lines of that class, joined by '\n'.
    const char* traced;
};

// Parameters are added through the interface class, so the same fixture also serves the plain
// TEST_F cases further down.
class CmdTraceTest : public CTraceFixture, public ::testing::WithParamInterface<CTraceCase>
{
};

TEST_P(CmdTraceTest, CommandTracesItsTextAndReportsItAsOutput)
{
    // The run has to come first: it fills the traces, the output and m_sessionId that the checks
    // below read.
    EXPECT_EQ(runCommands(GetParam().commands), GetParam().outcome);
    const std::string traced = GetParam().traced;
    EXPECT_EQ(m_traces.take(GetParam().className), traced);
    // What a successful trace command traced, without level and class name, is its output.
    std::vector<std::string> output;
    // For session 7, "4 CCmdTrace: hello" gives the expected output "7 hello". The search stops at
    // the first colon and blank, which end the class name, so a text containing the same pair
    // would stay whole. A failed command must leave the output empty.
    if (std::string(GetParam().outcome) == "=S")
        output.push_back(std::to_string(m_sessionId) + " " + traced.substr(traced.find(": ") + 2));
    EXPECT_EQ(m_output->take(), output);
}

// Levels trace as 4 for Info, 3 for Warning and 2 for Error; anything else, even "warning", counts
// as Info. A single variable is written without decimals when it is whole and fits 32 bits,
// otherwise with two: 12.345 gives 12.35, and 3e9, above 2147483647, gives 3000000000.00. The list
// command writes four decimals and a blank after each entry, and a name without a value stands for
// itself: "  a   b " gives "1.0000 b ". An empty list is one empty name and leaves a single blank,
// while a list of blanks leaves nothing.
const CTraceCase kTraceCases[] = {
    {"InfoLevel", {traceText("Info", "hello")}, "=S", "CCmdTrace", "4 CCmdTrace: hello"},
    {"WarningLevel", {traceText("Warning", "hello")}, "=S", "CCmdTrace", "3 CCmdTrace: hello"},
    {"ErrorLevel", {traceText("Error", "hello")}, "=S", "CCmdTrace", "2 CCmdTrace: hello"},
    {"LowerCaseLevelIsInfo",
     {traceText("warning", "hello")},
     "=S",
     "CCmdTrace",
     "4 CCmdTrace: hello"},
    {"EmptyLevelIsInfo", {traceText("", "hello")}, "=S", "CCmdTrace", "4 CCmdTrace: hello"},
    {"WholeValue",
     {setValue("v", 12), traceVariable("Speed", "v", "rpm")},
     "=S",
     "CCmdTraceVariable",
     "4 CCmdTraceVariable: Speed 12 rpm"},
    {"FractionRounded",
     {setValue("v", 12.345), traceVariable("Speed", "v", "rpm")},
     "=S",
     "CCmdTraceVariable",
     "4 CCmdTraceVariable: Speed 12.35 rpm"},
    {"NegativeFraction",
     {setValue("v", -2.5), traceVariable("Pos", "v", "mm")},
     "=S",
     "CCmdTraceVariable",
     "4 CCmdTraceVariable: Pos -2.50 mm"},
    {"NegativeWhole",
     {setValue("v", -2.0), traceVariable("Pos", "v", "mm")},
     "=S",
     "CCmdTraceVariable",
     "4 CCmdTraceVariable: Pos -2 mm"},
    {"BeyondThirtyTwoBits",
     {setValue("v", 3e9), traceVariable("Pos", "v", "mm")},
     "=S",
     "CCmdTraceVariable",
     "4 CCmdTraceVariable: Pos 3000000000.00 mm"},
    {"MissingVariableFails",
     {setValue("x", 1), traceVariable("Pos", "v", "mm")},
     "=F",
     "CCmdTraceVariable",
     "2 CCmdTraceVariable: Context contains no variable: v"},
    {"NoContextFails",
     {traceVariable("Pos", "v", "mm")},
     "=F",
     "CCmdTraceVariable",
     "2 CCmdTraceVariable: Context contains no variable: v"},
    {"ListSkipsExtraBlanks",
     {setValue("a", 1), traceVariables("  a   b ")},
     "=S",
     "CCmdTraceVariables",
     "3 CCmdTraceVariables: 1.0000 b "},
    {"EmptyListIsOneEmptyName",
     {setValue("a", 1), traceVariables("")},
     "=S",
     "CCmdTraceVariables",
     "3 CCmdTraceVariables:  "},
    {"BlanksOnlyListIsEmpty",
     {setValue("a", 1), traceVariables("   ")},
     "=S",
     "CCmdTraceVariables",
     "3 CCmdTraceVariables: "},
    {"TabsDoNotSeparate",
     {setValue("a", -0.5), traceVariables("a a\tb")},
     "=S",
     "CCmdTraceVariables",
     "3 CCmdTraceVariables: -0.5000 a\tb "},
    {"ListWithoutContextFails",
     {traceVariables("a")},
     "=F",
     "CCmdTraceVariables",
     "2 CCmdTraceVariables: error context"},
    {"FailFails", {element("CCmdFail", ""), step("after")}, "=F", "CCmdFail", ""},
};

// Without this generator the cases would be numbered, and inserting one in the table would rename
// those after it.
INSTANTIATE_TEST_SUITE_P(Cases, CmdTraceTest, ::testing::ValuesIn(kTraceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CTraceFixture, AbortSessionEndsTheScriptAsFailedAndSkipsTheRest)
{
    // The abort sits inside a nested composite, so the run shows both levels ending: "after" in
    // the same composite and "last" in the outer script are missing from the log.
    EXPECT_EQ(runCommands({element("CCmdComposite", "<Commands SIZE=\"3\">" + step("before") +
                                                        element("CCmdAbortSession", "") +
                                                        step("after") + "</Commands>"),
                           step("last")}),
              "before =F");
    // An abort is a requested end, so its class must not trace a failure although the outcome is
    // =F.
    EXPECT_EQ(m_traces.take("CCmdAbortSession").find("failed"), std::string::npos);
}

TEST_F(CTraceFixture, HugeValueIsTracedInFull)
{
    // 1e300 has 301 digits before the point; with the point, two decimals and the terminator that
    // is 305 characters. The expected text comes from the same double, so it matches every digit
    // the command should write, and a shorter buffer in the command would show as a cut number.
    char number[400];
    std::snprintf(number, sizeof number, "%.2f", 1e300);
    EXPECT_EQ(runCommands({setValue("v", 1e300), traceVariable("Pos", "v", "mm")}), "=S");
    EXPECT_EQ(m_traces.take("CCmdTraceVariable"),
              std::string("4 CCmdTraceVariable: Pos ") + number + " mm");
}

// The log line: one per session, values in order each followed by ", ".
class CmdLogVariablesTest : public CTraceFixture
{
protected:
    // Runs the script and answers its outcome and the line left in its session.
    std::string runAndKeepLine(const std::vector<std::string>& commands, std::string& line)
    {
        std::string body;
        for (const std::string& command : commands)
            body += command;
        // Declared outside the lambda because the executer is needed again, in a second visit to
        // the script thread, after the script has finished.
        CMDI::CCmdExecuter* executer = nullptr;
        m_thread->run([&] {
            executer = new CMDI::CCmdExecuter(m_thread->get());
            // Passing false to execute() keeps the executer and its session after the run, so the
            // line can still be read; in exchange this function must terminate the executer
            // itself. runCommands() passes true and does not touch it again after starting it.
            if (executer->loadFromString(script(body, static_cast<int>(commands.size()))))
                executer->execute(&m_result, false);
        });
        OXF::waitAllIdle();
        m_thread->run([&] {
            CMDI::ICmdContext* context =
                executer->getSession().findContext(typeid(CMDI::CCmdLogVariables::CLogContext));
            line = context == nullptr
                       ? "<none>"
                       : static_cast<CMDI::CCmdLogVariables::CLogContext*>(context)->getLine();
            // The line has been copied into the caller's string by now; after this call neither
            // the executer nor its session may be used.
            executer->terminate();
        });
        // A second wait, so that whatever terminate() sets off is finished before the log is taken
        // and the test goes on.
        OXF::waitAllIdle();
        return CLog::take();
    }
};

TEST_F(CmdLogVariablesTest, LineHoldsWholeFractionAndMissingValues)
{
    // True switches the log-to-file output on for the capture's lifetime.
    CLogToFileCapture log(true);
    std::string line;
    EXPECT_EQ(
        runAndKeepLine(
            {setValue("a", 3), setValue("b", 2.5), logVariables("vars.csv", "a b c", true)}, line),
        "=S");
    // The whole value 3 has no decimals and 2.5 has two. The name c was never set, yet the command
    // succeeds and writes the name in that column.
    EXPECT_EQ(log.take(), std::vector<std::string>{"vars.csv: 3, 2.50, \"c\"\", \""});
    EXPECT_EQ(line, "");
    EXPECT_TRUE(m_output->take().empty());
}

TEST_F(CmdLogVariablesTest, LinesWithoutNewLineWaitForTheNextThatEndsTheLine)
{
    CLogToFileCapture log(true);
    std::string line;
    // The first three commands add "1, ", "-4, " and "1, ", the fourth adds "-4, " and ends the
    // line. One entry results, under the file name of the command that ended it; "first", "second"
    // and "third" appear nowhere. The last command starts a new line that nobody ends, so "1, " is
    // still in the session.
    EXPECT_EQ(
        runAndKeepLine({setValue("a", 1), setValue("b", -4), logVariables("first", "a", false),
                        logVariables("second", "b", false), logVariables("third", "a", false),
                        logVariables("last.csv", "b", true), logVariables("open", "a", false)},
                       line),
        "=S");
    EXPECT_EQ(log.take(), std::vector<std::string>{"last.csv: 1, -4, 1, -4, "});
    EXPECT_EQ(line, "1, ");
}

TEST_F(CmdLogVariablesTest, DisabledOutputAppendsAndWritesNothing)
{
    // With the output off the commands still succeed, and the one with newLine true still empties
    // the line. A script therefore behaves the same whether or not logging is enabled.
    CLogToFileCapture log(false);
    std::string line;
    EXPECT_EQ(
        runAndKeepLine(
            {setValue("a", 1), logVariables("x", "a", false), logVariables("x", "a", true)}, line),
        "=S");
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(line, "");
}

TEST_F(CmdLogVariablesTest, NoVariableContextFails)
{
    CLogToFileCapture log(true);
    std::string line;
    // No setValue() comes first, so the session has no variables at all. That fails the command,
    // unlike a single missing name in an existing context, which is written out by its name.
    EXPECT_EQ(runAndKeepLine({logVariables("x", "a", true)}, line), "=F");
    EXPECT_EQ(m_traces.take("CCmdLogVariables"), "2 CCmdLogVariables: error context");
    EXPECT_TRUE(log.take().empty());
}

// Copies inside the machine's folders; anything that leaves them is refused before a file is
// touched.
class CmdCopyFileTest : public CTraceFixture
{
protected:
    void SetUp() override
    {
        CTraceFixture::SetUp();
        // The copy commands reach files through this global factory, so it must be in place before
        // a script runs. The instance is released by deleteInstance(), not by the test.
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    void TearDown() override
    {
        // The base teardown waits for all threads to be idle, so no command can still be using the
        // factory when it is deleted.
        CTraceFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // As a member it is built before SetUp() and destroyed after TearDown(), so the files exist
    // for as long as a command could touch them.
    WinTestFolder m_folder;
};

TEST_F(CmdCopyFileTest, CopiesFromTheDataFolderToTheDrive)
{
    m_folder.write("AppData/Logs/run.csv", "1, 2, \r\n");
    EXPECT_EQ(runCommands({copyFile("Logs\\run.csv", "V:\\run.csv")}), "=S");
    EXPECT_EQ(m_folder.read("AppData/V/run.csv"), "1, 2, \r\n");
}

TEST_F(CmdCopyFileTest, MissingSourceFailsNamingBothPaths)
{
    EXPECT_EQ(runCommands({copyFile("none.csv", "V:\\none.csv")}), "=F");
    // The paths appear as the script wrote them, not as the host paths they were resolved to.
    EXPECT_EQ(m_traces.take("CCmdCopyFile"),
              "2 CCmdCopyFile: Failed to copy from none.csv to V:\\none.csv: cannot open "
              "'none.csv': No such file or directory");
}

// A copy that fails says so once, in one line naming both paths and why: a disk without room
// for the copy, a card file that ends before its length while it is read (pulled out). The
// destination stays as it was.
TEST_F(CmdCopyFileTest, AFailedCopySaysWhyOnceAndLeavesTheDestination)
{
    // Ten thousand bytes, so that the second fault, at 6000, falls in the middle of the copy.
    std::string content;
    for (int i = 0; i < 10000; ++i)
        content += static_cast<char>('a' + i % 26);
    m_folder.write("AppData/PC_CARD/AppData/design.exp", content);
    m_folder.write("AppData/V/design.exp", "kept");
    {
        // The block limits the full disk to this one run; it must be over before the second fault
        // is tried, or the two reasons could not be told apart.
        winfaults::CFullDisk full(winfaults::CFullDisk::eRefuseWrite, 4096);
        EXPECT_EQ(runCommands({copyFile("PC_CARD\\AppData\\design.exp", "V:\\design.exp")}), "=F");
    }
    // Taking the traces here also clears them, so the comparison after the second run sees that
    // run alone.
    const std::string noRoom = m_traces.take("CCmdCopyFile");
    EXPECT_EQ(noRoom.rfind("2 CCmdCopyFile: Failed to copy from PC_CARD\\AppData\\design.exp to "
                           "V:\\design.exp: ",
                           0),
              0u)
        << noRoom;
    EXPECT_NE(noRoom.find(std::strerror(ENOSPC)), std::string::npos) << noRoom;
    // Several traces of one class would be joined by a line break, so its absence proves that the
    // failure was reported once.
    EXPECT_EQ(noRoom.find('\n'), std::string::npos) << "one line: " << noRoom;

    // The old factory is deleted before the faulty one is installed. TearDown() later deletes
    // whichever is installed, so the pointer kept here must not be deleted.
    FSAI::IAbstractFactory::deleteInstance();
    auto* files = new SERIFilesTest::CFaultyFiles();
    files->cutSource = "design.exp";
    files->cutAfter = 6000;
    FSAI::IAbstractFactory::setInstance(files);
    EXPECT_EQ(runCommands({copyFile("PC_CARD\\AppData\\design.exp", "V:\\design.exp")}), "=F");
    EXPECT_EQ(m_traces.take("CCmdCopyFile"),
              "2 CCmdCopyFile: Failed to copy from PC_CARD\\AppData\\design.exp to V:\\design.exp: "
              "'PC_CARD\\AppData\\design.exp' ended after 6000 of its 10000 bytes while it was "
              "copied");
    // Checked after both failures: neither the full disk nor the shortened source may have altered
    // the old content, and no .new file may be left beside it.
    EXPECT_EQ(m_folder.read("AppData/V/design.exp"), "kept");
    EXPECT_FALSE(m_folder.has("AppData/V/design.exp.new"));
}

TEST_F(CmdCopyFileTest, PathsLeavingTheMachineFoldersAreRefused)
{
    m_folder.write("AppData/run.csv", "data");
    m_folder.write("outside.txt", "secret");
    // The link lies inside the data folder but points to its parent, so link\outside.txt looks
    // harmless as text. Only a check that resolves links can refuse it.
    std::filesystem::create_symlink(m_folder.root, m_folder.data() + "/link");
    const std::string outside = m_folder.root + "/outside.txt";
    const std::string written = m_folder.root + "/written.txt";
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"..\\outside.txt", "V:\\copy.txt"},   {outside, "V:\\copy.txt"},
        {"link\\outside.txt", "V:\\copy.txt"}, {"V:\\..\\run.csv", "V:\\copy.txt"},
        {"C:\\outside.txt", "V:\\copy.txt"},   {"", "V:\\copy.txt"},
        {"run.csv", "..\\written.txt"},        {"run.csv", written},
        {"run.csv", "link\\written.txt"},      {"run.csv", "V:\\..\\..\\written.txt"},
    };
    for (const auto& [from, to] : refused)
    {
        SCOPED_TRACE(from + " -> " + to);
        EXPECT_EQ(runCommands({copyFile(from, to)}), "=F");
        const std::string traced = m_traces.take("CCmdCopyFile");
        // run.csv is a valid source, so in those pairs the refusal must name the destination; in
        // the others it must name the source.
        EXPECT_NE(traced.find("Refused path " + (from == "run.csv" ? to : from) + ": "),
                  std::string::npos);
        EXPECT_NE(traced.find("Failed to copy from " + from + " to " + to), std::string::npos);
    }
    // The copies refused for their source all aim at V:\copy.txt, so this one check covers them.
    // The next does the same for the refused destinations, which all lead to written.txt in the
    // root.
    EXPECT_FALSE(m_folder.has("AppData/V/copy.txt"));
    EXPECT_FALSE(m_folder.has("written.txt"));
    EXPECT_EQ(m_folder.read("outside.txt"), "secret");
}

TEST_F(CmdCopyFileTest, TheTrustListIsNeverADestination)
{
    const std::string list = "# by hand\n" + std::string(64, 'a') + "\n";
    m_folder.write("AppData/trusted-imports.txt", list);
    m_folder.write("AppData/PC_CARD/AppData/list.txt", std::string(64, 'b') + "\n");
    std::filesystem::create_symlink(m_folder.data() + "/trusted-imports.txt",
                                    m_folder.data() + "/V/list.lnk");
    // The plain name, the same name in other letter case, and a link under a different name all
    // reach the one file. The source is a readable file on the card, so the refusal can come only
    // from the destination.
    for (const char* to : {"trusted-imports.txt", "Trusted-Imports.TXT", "V:\\list.lnk"})
    {
        SCOPED_TRACE(to);
        EXPECT_EQ(runCommands({copyFile("PC_CARD\\AppData\\list.txt", to)}), "=F");
        EXPECT_NE(m_traces.take("CCmdCopyFile")
                      .find(std::string("Refused path ") + to +
                            ": trusted-imports.txt is the machine's own and no script changes it"),
                  std::string::npos);
    }
    EXPECT_EQ(m_folder.read("AppData/trusted-imports.txt"), list);
    // Reading it is no change.
    EXPECT_EQ(runCommands({copyFile("trusted-imports.txt", "V:\\copy.txt")}), "=S");
    EXPECT_EQ(m_folder.read("AppData/V/copy.txt"), list);
}

// A file written to a card compares with the one it came from, read back: equal files pass; a
// difference, a missing file or a path outside the machine's folders fails with one line.
TEST_F(CmdCopyFileTest, CompareFilesPassesOnlyForEqualFiles)
{
    std::string content;
    for (int i = 0; i < 10000; ++i)
        content += static_cast<char>('a' + i % 26);
    std::string changed = content;
    // The index counts from zero, and so does the "byte 5000" in the expected message.
    changed[5000] = '!';
    m_folder.write("AppData/test.bin", content);
    m_folder.write("AppData/PC_CARD/same.bin", content);
    m_folder.write("AppData/PC_CARD/changed.bin", changed);
    m_folder.write("AppData/PC_CARD/short.bin", content.substr(0, 9999));
    // Same content as test.bin, so if the path were accepted the comparison would pass; the
    // failure expected below can come only from the refusal.
    m_folder.write("outside.bin", content);
    const struct
    {
        const char* second;
        const char* outcome;
        const char* why;
    } cases[] = {
        {"PC_CARD\\same.bin", "=S", ""},
        {"PC_CARD\\changed.bin", "=F", "they differ at byte 5000"},
        {"PC_CARD\\short.bin", "=F", "they differ in length, 10000 and 9999 bytes"},
        {"PC_CARD\\none.bin", "=F", "cannot read PC_CARD\\none.bin"},
        {"..\\outside.bin", "=F",
         "refused path ..\\outside.bin: only the data folder and the machine's drives may be "
         "compared"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        // The copy runs first in every case, so "=S" needs both commands to succeed. The failing
        // cases are told apart by the trace of the comparison, since the outcome alone does not
        // say which command failed.
        EXPECT_EQ(runCommands({copyFile("test.bin", "PC_CARD\\copy.bin"),
                               compareFiles("test.bin", c.second)}),
                  c.outcome);
        const std::string traced = m_traces.take("CCmdCompareFiles");
        EXPECT_EQ(traced, *c.why == 0 ? std::string()
                                      : std::string("2 CCmdCompareFiles: Files test.bin and ") +
                                            c.second + " are not equal: " + c.why);
    }
    // A plain truth check, so that a mismatch does not print ten thousand bytes twice.
    EXPECT_TRUE(m_folder.read("AppData/PC_CARD/copy.bin") == content);
}

// A script removes only a file on a memory card: the file goes, one that is not there is
// nothing to remove; a folder, a link to the trust list or out of the machine's folders, the
// machine's own files and paths leaving the machine's folders are refused with one line and
// stay.
TEST_F(CmdCopyFileTest, DeleteFileRemovesOnlyAFileOnACard)
{
    m_folder.write("AppData/PC_CARD/test.bin", "test");
    m_folder.write("AppData/EBY_PC_CARD/design.bin", "design");
    m_folder.write("AppData/PC_CARD/Folder/inner.txt", "inner");
    m_folder.write("AppData/trusted-imports.txt", "list");
    m_folder.write("AppData/ClassCatalog.oba", "catalog");
    // Two links on the card, one to the trust list and one out of the data folder. The first is
    // refused with the trust list's own reason, the second with the general card reason.
    std::filesystem::create_symlink(m_folder.data() + "/trusted-imports.txt",
                                    m_folder.data() + "/PC_CARD/list.lnk");
    m_folder.write("outside.bin", "outside");
    std::filesystem::create_symlink(m_folder.root + "/outside.bin",
                                    m_folder.data() + "/PC_CARD/link.bin");
    const char* const card = "only a file on a memory card may be removed";
    const struct
    {
        const char* name;
        const char* outcome;
        const char* why;
        // The path that must have disappeared, or null where nothing is removed: for the refused
        // names, and for none.bin, which succeeds without there being a file.
        const char* gone;
    } cases[] = {
        {"PC_CARD\\test.bin", "=S", "", "AppData/PC_CARD/test.bin"},
        {"EBY_PC_CARD\\design.bin", "=S", "", "AppData/EBY_PC_CARD/design.bin"},
        {"PC_CARD\\none.bin", "=S", "", nullptr},
        {"PC_CARD\\link.bin", "=F", card, nullptr},
        {"PC_CARD\\Folder", "=F", "it is a folder", nullptr},
        {"PC_CARD\\list.lnk", "=F", "trusted-imports.txt is the machine's own", nullptr},
        {"ClassCatalog.oba", "=F", card, nullptr},
        {"PC_CARD\\..\\ClassCatalog.oba", "=F", card, nullptr},
        {"..\\outside.bin", "=F", card, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCommands({deleteFile(c.name)}), c.outcome);
        const std::string traced = m_traces.take("CCmdDeleteFile");
        // The whole trace is compared, so a second line or a different reason fails the case; a
        // successful removal traces nothing.
        EXPECT_EQ(traced, *c.why == 0 ? std::string()
                                      : std::string("2 CCmdDeleteFile: Cannot remove ") + c.name +
                                            ": " + c.why);
        if (c.gone != nullptr)
        {
            EXPECT_FALSE(m_folder.has(c.gone));
        }
    }
    // Checked after all cases, so no refused removal may have had a delayed or partial effect: the
    // link targets keep their content, and the links themselves are still on the card.
    EXPECT_EQ(m_folder.read("outside.bin"), "outside");
    EXPECT_EQ(m_folder.read("AppData/PC_CARD/Folder/inner.txt"), "inner");
    EXPECT_EQ(m_folder.read("AppData/trusted-imports.txt"), "list");
    EXPECT_TRUE(m_folder.has("AppData/PC_CARD/list.lnk"));
    EXPECT_TRUE(m_folder.has("AppData/PC_CARD/link.bin"));
    EXPECT_EQ(m_folder.read("AppData/ClassCatalog.oba"), "catalog");
}

} // namespace CmdTraceLogTests
