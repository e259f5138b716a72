// Hostile scripts end in a clear refusal or a clean run, within bounded memory: includes that
// fan out, a file that includes itself under other spellings of its path, files whose text
// passes the byte bound together, an archive of a thousand start scripts (and a thousand that
// cannot be read), a script of fifty megabytes. Each case runs in a child process of its own,
// so that the peak resident size it is measured by (getrusage) is its own and not what earlier
// tests left behind; the bound is generous (several times what the case needs, a fraction of
// what it took before the bounds). A load also stops once the machine is terminating.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/CMDI/CScriptBudget.h"
#include "scripts/tests/CMDITestSupport.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace CMDITest;

namespace CmdScriptBoundsTestHelpers
{

// The growth of resident memory a case may show. The sanitizers' own bookkeeping (shadow
// memory, the address checker's quarantine of freed blocks) multiplies what a case touches.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long GROWTH_LIMIT_KB = 1500L * 1024;
#else
constexpr long GROWTH_LIMIT_KB = 400L * 1024;
#endif

long residentKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The fixture of one case, made and torn down inside the child.
class CChildFixture : public CMDIFixture
{
public:
    using CMDIFixture::m_thread;

    void TestBody() override {}
    void setUp()
    {
        SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_handler = std::make_unique<PLA::CZIPFileHandler>();
    }
    void tearDown()
    {
        if (m_kept != nullptr)
            m_thread->run([this] { m_kept->terminate(); });
        TearDown();
        m_handler.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // Loads the file into an executer that is kept, runs it, and answers the log and the
    // number of files the script loaded.
    std::string runKeptFile(const std::string& path)
    {
        bool loaded = false;
        m_thread->run([&] {
            m_kept = new CMDI::CCmdExecuter(m_thread->get());
            loaded = m_kept->load(path.c_str());
            if (loaded)
                m_kept->execute(&m_result, false);
        });
        OXF::waitAllIdle();
        if (!loaded)
            return "load failed";
        uint32_t files = 0;
        m_thread->run([&] { files = CMDI::CScriptBudget::of(m_kept->getSession()).getFiles(); });
        return "files " + std::to_string(files) + ": " + CLog::take();
    }

    std::unique_ptr<PLA::CZIPFileHandler> m_handler;
    CMDI::CCmdExecuter* m_kept = nullptr;
};

struct CChildResult
{
    std::string answer;
    long growthKb = 0;
};

// Runs the case in a child process on a fresh fixture; its answer comes back through a pipe,
// its peak resident size through wait4.
CChildResult runInChild(const std::function<std::string(CChildFixture&)>& body)
{
    CChildResult result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    const long before = residentKb();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        std::string answer;
        {
            CChildFixture fixture;
            fixture.setUp();
            answer = body(fixture);
            fixture.tearDown();
        }
        (void)!::write(fds[1], answer.data(), answer.size());
        ::close(fds[1]);
        // No exit handlers: the child's end is the parent's business.
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.answer.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result.answer += " [child ended with status " + std::to_string(status) + "]";
    result.growthKb = usage.ru_maxrss - before;
    return result;
}

class CmdScriptBoundsTest : public ::testing::Test
{
protected:
    void writeScript(const std::string& relative, const std::string& text)
    {
        m_folder.write("AppData/V/" + relative, text);
    }

    // A script of `commands` small commands, written in pieces so that the test itself never
    // holds it.
    void writeLargeScript(const std::string& relative, int commands)
    {
        std::ofstream out(m_folder.data() + "/V/" + relative, std::ios::binary);
        out << "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"" << commands << "\">";
        const std::string one = element("CCmdXXXYYY", "<MyArgument>7</MyArgument>") + "\r\n";
        std::string block;
        for (int i = 0; i < 1000; ++i)
            block += one;
        for (int i = 0; i < commands / 1000; ++i)
            out << block;
        out << "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
    }

    // A script of one step padded with blanks to about `bytes` bytes.
    void writePaddedScript(const std::string& relative, const std::string& name, size_t bytes)
    {
        std::ofstream out(m_folder.data() + "/V/" + relative, std::ios::binary);
        out << "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">";
        const std::string blanks(1 << 20, ' ');
        for (size_t written = 0; written < bytes; written += blanks.size())
            out << blanks;
        out << step(name) << "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
    }

    WinTestFolder m_folder;
};

} // namespace CmdScriptBoundsTestHelpers

using namespace CmdScriptBoundsTestHelpers;

TEST_F(CmdScriptBoundsTest, HostileScriptsEndInARefusalOrACleanRunWithinBoundedMemory)
{
    // Fan-out: eight files, each including the next ten times (10^8 loads unbounded).
    for (int i = 0; i < 8; ++i)
    {
        std::string includes;
        for (int k = 0; k < 10; ++k)
            includes += fromFile("fan" + std::to_string(i + 1) + ".xml");
        writeScript("fan" + std::to_string(i) + ".xml", script(includes, 10));
    }
    writeScript("fan8.xml", script(step("leaf"), 1));
    // One file including itself under nine spellings of its path, one of them a link.
    std::string spellings;
    for (const char* spelling : {"V:\\x\\self.xml", "V:\\x\\.\\self.xml", "V:\\X\\SELF.XML",
                                 "V:\\x\\\\self.xml", "V:\\x/self.xml", "V:\\.\\x\\self.xml",
                                 "v:\\x\\Self.Xml", "V:\\x\\./self.xml", "V:\\x\\link.xml"})
        spellings += fromFile(spelling);
    writeScript("x/self.xml", script(step("self") + spellings, 10));
    std::filesystem::create_symlink("self.xml", m_folder.data() + "/V/x/link.xml");
    // Two included files of 40 MiB each: together beyond the bytes one script may hold.
    writePaddedScript("first.xml", "first", 40u << 20);
    writePaddedScript("second.xml", "second", 40u << 20);
    writeScript("both.xml", script(fromFile("first.xml") + fromFile("second.xml"), 2));
    // Fifty megabytes of small commands (810,000).
    writeLargeScript("big.xml", 810000);
    ASSERT_GT(std::filesystem::file_size(m_folder.data() + "/V/big.xml"), 50u << 20);

    struct Case
    {
        const char* what;
        std::function<std::string(CChildFixture&)> body;
        std::string answer;
        std::string report;
        // How many reports the script makes (-1: not counted).
        int reports;
    };
    // A script refused at a bound runs nothing, not even what the files loaded before the
    // refusal hold (their leaves and "first" once ran), and says so once.
    const Case cases[] = {
        {"include fan-out", [](CChildFixture& f) { return f.runKeptFile("fan0.xml"); },
         "files 256: =F", "the script holds 256 files already, the most one script may include", 1},
        {"self-inclusion by other spellings",
         [](CChildFixture& f) { return f.runKeptFile("V:\\x\\self.xml"); },
         // The first spelling loads the file under the root; inside it the first inclusion of
         // itself refuses the whole script, and no other file is read.
         "files 1: =F", "includes itself", 1},
        {"text beyond the bytes one script holds",
         [](CChildFixture& f) { return f.runKeptFile("both.xml"); }, "files 1: =F",
         "more than 67108864", 1},
        {"fifty megabytes of commands", [](CChildFixture& f) { return f.runKeptFile("big.xml"); },
         "load failed", "the script would hold more than 20000 commands", 1},
    };
    for (const Case& c : cases)
    {
        formatReports().clear();
        const CChildResult result = runInChild([&c](CChildFixture& fixture) {
            formatReports().clear();
            std::string answer = c.body(fixture);
            for (const std::string& report : formatReports())
                answer += "\n" + report;
            return answer;
        });
        const std::string answer = result.answer.substr(0, result.answer.find('\n'));
        EXPECT_EQ(answer, c.answer) << c.what;
        if (!c.report.empty())
        {
            EXPECT_NE(result.answer.find(c.report), std::string::npos)
                << c.what << ": " << result.answer;
        }
        if (c.reports >= 0)
        {
            EXPECT_EQ(std::count(result.answer.begin(), result.answer.end(), '\n'), c.reports)
                << c.what << ": " << result.answer;
        }
        EXPECT_LT(result.growthKb, GROWTH_LIMIT_KB) << c.what;
    }
}

TEST_F(CmdScriptBoundsTest, AnArchiveOfAThousandScriptsRunsThemOneAfterAnother)
{
    // A thousand start scripts and a thousand members that cannot be read, packed by zip.
    for (int i = 0; i < 1000; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "s%04d", i);
        m_folder.write(std::string("src/") + name + ".xml", script(step(name), 1));
        m_folder.write(std::string("src/bad") + name + ".xml", "<OBJECT><CCmdComposite");
    }
    ziptest::run("cd " + ziptest::shellQuote(m_folder.root + "/src") + " && zip -q -X -r " +
                 ziptest::shellQuote(m_folder.data() + "/startupscripts.zip") + " .");
    // The scripts run in the order the archive's enumerator gives, by name: every start
    // script unzip lists, once.
    std::vector<std::string> members;
    std::istringstream listing(
        ziptest::run("unzip -Z1 " + ziptest::shellQuote(m_folder.data() + "/startupscripts.zip")));
    for (std::string member; std::getline(listing, member);)
        if (member.rfind("s", 0) == 0)
            members.push_back(member.substr(0, member.size() - 4));
    ASSERT_EQ(members.size(), 1000u);
    std::sort(members.begin(), members.end());
    std::string expected;
    for (const std::string& member : members)
        expected += (expected.empty() ? "" : " ") + member;

    const CChildResult result = runInChild([](CChildFixture& fixture) {
        fixture.m_thread->run([] { CMDI::CCmdExecuter::runArchiveScripts("startupscripts.zip"); });
        OXF::waitAllIdle();
        // One script and its few events at a time: far below the queue's 100.
        const uint32_t highWater = fixture.m_thread->get()->getHighWaterMark();
        return CLog::take() + (highWater < 10 ? "" : "queue " + std::to_string(highWater));
    });
    EXPECT_EQ(result.answer, expected);
    EXPECT_LT(result.growthKb, GROWTH_LIMIT_KB);
}

TEST_F(CmdScriptBoundsTest, LoadsStopOnceTheMachineIsTerminating)
{
    writeLargeScript("big.xml", 10000);
    writeScript("first.xml", script(step("first"), 1));
    ziptest::run("cd " + ziptest::shellQuote(m_folder.data() + "/V") + " && zip -q -X " +
                 ziptest::shellQuote(m_folder.data() + "/startupscripts.zip") + " first.xml");

    formatReports().clear();
    const CChildResult result = runInChild([](CChildFixture& fixture) {
        // The query the start-up installs: here it answers true from the 100th command on.
        static std::atomic<int> asked{0};
        CMDI::CScriptBudget::setStopQuery([] { return ++asked >= 100; });
        std::string answer = fixture.runKeptFile("big.xml");
        answer += " after " + std::to_string(asked.load()) + " commands; ";
        fixture.m_thread->run([] { CMDI::CScriptBudget::setStopQuery([] { return true; }); });
        fixture.m_thread->run([] { CMDI::CCmdExecuter::runArchiveScripts("startupscripts.zip"); });
        OXF::waitAllIdle();
        answer += "archive: " + CLog::take() + ";";
        for (const std::string& report : formatReports())
            answer += " " + report;
        CMDI::CScriptBudget::setStopQuery(nullptr);
        return answer;
    });
    // Stopped at the 100th command, and not said: the machine is ending, and the script is not
    // at fault (the reader's report of the element it could not make once said it was). The
    // archive starts nothing.
    EXPECT_EQ(result.answer, "load failed after 100 commands; archive: ;");
}

TEST_F(CmdScriptBoundsTest, ALoadStopsWhileItsFileIsReadAndNoMemberIsBlamedForIt)
{
    // One step behind three megabytes of blanks: its file is read in several pieces before the
    // parser meets a command, so only a read that asks about the stop can see it in time.
    writePaddedScript("padded.xml", "late", 3u << 20);
    ziptest::run("cd " + ziptest::shellQuote(m_folder.data() + "/V") + " && zip -q -X " +
                 ziptest::shellQuote(m_folder.data() + "/startupscripts.zip") + " padded.xml");

    formatReports().clear();
    const CChildResult result = runInChild([](CChildFixture& fixture) {
        // The stop comes at the second question: the first piece of the file has been read,
        // and the archive's runner has asked before it loads its member.
        static std::atomic<int> asked{0};
        CMDI::CScriptBudget::setStopQuery([] { return ++asked >= 2; });
        std::string answer = fixture.runKeptFile("padded.xml");
        answer += " after " + std::to_string(asked.load()) + " questions; ";
        asked = 0;
        fixture.m_thread->run([] { CMDI::CCmdExecuter::runArchiveScripts("startupscripts.zip"); });
        OXF::waitAllIdle();
        answer += "archive: " + CLog::take() + ";";
        for (EXMI::IException* kept : EXMI::takeKeptExceptions())
        {
            answer += std::string(" ") + kept->getText();
            delete kept;
        }
        for (const std::string& report : formatReports())
            answer += " " + report;
        CMDI::CScriptBudget::setStopQuery(nullptr);
        return answer;
    });
    EXPECT_EQ(result.answer, "load failed after 2 questions; archive: ;");
}
