// The script executer: scripts from strings, files and archive members made by zip, the abort
// request, the archive's start scripts, and bad scripts that fail their load; with the session,
// its variables and the command factory underneath.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/CMDI/CAttributeToVariableStreamer.h"
#include "scripts/CMDI/CCmdWait.h"
#include "scripts/CMDI/CVariableToAttributeStreamer.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/TCSI/CObservableRegistry.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace CMDITest;

namespace
{

// Adds to the command fixture what opening scripts by path needs: the file access factory, the
// handler for zip archives and a temporary folder. Tests that only run scripts from strings use
// CMDIFixture directly.
class CMDIFilesTest : public CMDIFixture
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
        // The base fixture is taken down first, while file access still exists. The handler then
        // goes before the factory, the reverse of SetUp, so that it does not outlive the factory
        // it was made under.
        CMDIFixture::TearDown();
        m_handler.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // An archive in the data folder, packed by the zip command from the given members.
    void zipArchive(const std::string& archive,
                    const std::vector<std::pair<std::string, std::string>>& members)
    {
        std::string names;
        for (const auto& [name, content] : members)
        {
            // The members are written below src and zip runs inside that folder, so the archive
            // holds bare member names without a path. They are named to zip in list order, which
            // the test of the coalesced reports relies on when it matches report i to member i.
            m_folder.write("src/" + name, content);
            names += " " + ziptest::shellQuote(name);
        }
        // zip adds to an archive that already exists, so a second call with the same archive name
        // in one test would keep the earlier members as well.
        ziptest::run("cd " + ziptest::shellQuote(m_folder.root + "/src") + " && zip -q -X " +
                     ziptest::shellQuote(m_folder.data() + "/" + archive) + names);
    }

    WinTestFolder m_folder;
    std::unique_ptr<PLA::CZIPFileHandler> m_handler;
};

TEST_F(CMDIFilesTest, ScriptsRunFromFilesStringsAndArchiveMembers)
{
    m_folder.write("AppData/V/plain.xml", script(step("file"), 1));
    m_folder.write("AppData/V/sub/deeper.xml", script(step("deeper"), 1));
    // The leading underscore keeps a member out of runArchiveScripts only; named explicitly after
    // the bar, as below, it runs like any other script.
    zipArchive("startupscripts.zip",
               {{"_action_calibratetta.xml", script(step("member") + step("two"), 2)}});

    EXPECT_EQ(runFile("plain.xml"), "file =S") << "a name without a folder is on V:";
    EXPECT_EQ(runFile("V:\\sub\\deeper.xml"), "deeper =S")
        << "the folder ends at the first backslash";
    EXPECT_EQ(runFile("startupscripts.zip|_action_calibratetta.xml"), "member two =S");
    EXPECT_EQ(run(script(step("string"), 1)), "string =S");
}

// What a diagnostic reader sees of the observables now, each value followed by "|".
std::string observedValues()
{
    std::string text;
    {
        // The callback replaces the text instead of appending to it. The inner block ends the
        // writer's life before the text is returned, so anything it hands over as late as its
        // destructor is still included.
        CTextWriter writer([&text](const std::string& written) { text = written; }, "|");
        TCSI::CObservableRegistry::getInstance()->writeObservables(writer);
    }
    return text;
}

TEST_F(CMDIFilesTest, AnExecuterIsObservableWhileItsScriptRunsAndGoneAfter)
{
    m_folder.write("AppData/V/sub/waiting.xml", script(wait(1000) + step("after"), 2));
    EXPECT_EQ(observedValues().find("waiting.xml"), std::string::npos);
    bool loaded = false;
    // The executer is made, loaded and started on the session's thread. With true as the second
    // argument of execute it deletes itself after the run, so the pointer stays inside this
    // lambda; after a failed load nothing would run, and terminate disposes of it instead.
    m_thread->run([&] {
        auto* executer = new CMDI::CCmdExecuter(m_thread->get());
        loaded = executer->load("V:\\sub\\waiting.xml");
        if (loaded)
            executer->execute(&m_result, true);
        else
            executer->terminate();
    });
    ASSERT_TRUE(loaded);
    OXF::waitAllIdle();
    // The three values have to stand next to each other in this order: thread id, path as given to
    // load, command running now. For a thread id of 7 the text is "7|V:\sub\waiting.xml|CCmdWait
    // TimeoutMs=1000 |", where the blank before the last bar belongs to the command's own text.
    const std::string expected = std::to_string(m_thread->get()->getOsId()) +
                                 "|V:\\sub\\waiting.xml|CCmdWait  TimeoutMs=1000 |";
    EXPECT_NE(observedValues().find(expected), std::string::npos) << observedValues();
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "after =S");
    EXPECT_EQ(observedValues().find("waiting.xml"), std::string::npos)
        << "the executer deleted itself";
}

TEST_F(CMDIFilesTest, UnreadableScriptsFailTheirLoad)
{
    // The unknown class stands behind a good step, so this checks that one bad command fails the
    // load of the whole script.
    m_folder.write("AppData/V/misspelt.xml",
                   script(step("a") + element("CCmdWiat", "<TimeoutMs>5</TimeoutMs>"), 2));
    // The cut at 120 characters has to fall inside the script. Should the helpers ever produce a
    // shorter text, substr would return it whole and the case would no longer be a truncated one.
    m_folder.write("AppData/V/truncated.xml", script(step("a") + step("b"), 2).substr(0, 120));
    // The content is a good script, so it is the name's extension that makes this load fail.
    m_folder.write("AppData/V/script.bin", script(step("a"), 1));
    for (const char* path : {"misspelt.xml", "truncated.xml", "missing.xml", "script.bin",
                             "nothing.zip|a.xml", "startupscripts.zip|..\\..\\x.xml"})
        EXPECT_EQ(runFile(path), "load failed") << path;
    // The process lives on and the next script runs.
    EXPECT_EQ(run(script(step("fine"), 1)), "fine =S");
}

TEST_F(CMDIFilesTest, ArchiveScriptsRunOnlyXmlMembersNotStartingWithUnderscore)
{
    // Two members qualify: start.xml, and second.XML, which shows that the extension is compared
    // without regard to case. The other two hold equally good scripts and are passed over for
    // their names alone.
    zipArchive("startupscripts.zip", {{"_action.xml", script(step("action"), 1)},
                                      {"start.xml", script(step("start"), 1)},
                                      {"second.XML", script(step("second"), 1)},
                                      {"notes.txt", script(step("text"), 1)}});
    m_thread->run([] { CMDI::CCmdExecuter::runArchiveScripts("startupscripts.zip"); });
    OXF::waitAllIdle();
    std::string log = CLog::take();
    // The order in which the archive's scripts run is left open, so both are accepted. No "=S"
    // follows the names, because these runs do not report to the fixture's result object.
    EXPECT_TRUE(log == "start second" || log == "second start") << log;
    // A missing archive is only expected to let the call return; there is nothing to compare.
    m_thread->run([] { CMDI::CCmdExecuter::runArchiveScripts("missing.zip"); });
}

// An archive of 120 members that do not load and one that does: the good one runs; the first
// 50 failures are reported one by one, naming their members, and the other 70 in one report
// that counts them, so the reports account for every member that did not load.
TEST_F(CMDIFilesTest, ArchiveMembersThatDoNotLoadAreEachAccountedForInCoalescedReports)
{
    std::vector<std::pair<std::string, std::string>> members;
    // Even members are XML that breaks off inside a tag, odd ones are no XML at all, so both kinds
    // of failure are counted alike. Starting at 1000 gives every name four digits, m1000.xml to
    // m1119.xml, so sorting by name would keep the list's order.
    for (int i = 0; i < 120; ++i)
        members.emplace_back("m" + std::to_string(1000 + i) + ".xml",
                             i % 2 == 0 ? "<OBJECT>\n<CCmdComposite" : "not a script at all");
    members.emplace_back("start.xml", script(step("start"), 1));
    zipArchive("startupscripts.zip", members);
    // Kept exceptions outlive the code that raised them. Dropping older ones first makes the count
    // below belong to this run alone.
    EXMI::forgetKeptExceptions();
    m_thread->run([] { CMDI::CCmdExecuter::runArchiveScripts("startupscripts.zip"); });
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "start");

    // No exception manager runs here: the reports are kept for one.
    std::vector<EXMI::IException*> reports = EXMI::takeKeptExceptions();
    uint32_t accounted = 0;
    std::string summary;
    // Reports 0 to 49 must name members m1000 to m1049 in turn, and anything after them is taken
    // as the summary. The expected total is therefore 50 single reports and 1 summary, 51,
    // standing for 50 + 70 = 120 members.
    for (size_t i = 0; i < reports.size(); ++i)
    {
        const std::string text = reports[i]->getText();
        if (i < 50)
        {
            EXPECT_NE(text.find("startupscripts.zip|m" + std::to_string(1000 + i) + ".xml"),
                      std::string::npos)
                << text;
            ++accounted;
        }
        else
            summary = text;
        // Taking the kept exceptions hands them to the caller, so each one is deleted here. The
        // count is checked with EXPECT after the loop, so a wrong number of reports does not keep
        // them from being freed.
        delete reports[i];
    }
    EXPECT_EQ(reports.size(), 51u);
    EXPECT_EQ(summary, "startupscripts.zip: \xE2\x80\xA6 and 70 more");
    EXPECT_EQ(accounted + 70, 120u);
}

TEST_F(CMDIFilesTest, MachineStartupArchiveHoldsScriptsThatRun)
{
    // Without the variable the archive is looked for below the current folder. A build that has
    // not assembled its data folder skips the test instead of failing it.
    const char* build = std::getenv("T52_BUILD_DIR");
    const std::filesystem::path archive =
        std::string(build != nullptr ? build : ".") + "/AppData/startupscripts.zip";
    if (!std::filesystem::exists(archive))
        GTEST_SKIP() << "the data folder is not assembled in this build";
    // The archive is copied because the scripts are opened through the test's own data folder,
    // which starts without one.
    std::filesystem::copy_file(archive, m_folder.data() + "/startupscripts.zip");
    // The machine's script contains none of the test's logging steps, so the outcome is all that
    // the log shows.
    EXPECT_EQ(runFile("startupscripts.zip|startup.xml"), "=S");
    m_thread->run([] { CMDI::CCmdExecuter::runArchiveScripts("startupscripts.zip"); });
}

TEST_F(CMDIFixture, AbortStopsAScriptThatDoesNotDefineTheVariable)
{
    CMDI::CCmdExecuter* executer = start(script(wait(100000) + step("never"), 2));
    ASSERT_NE(executer, nullptr);
    // The script defines neither variable, so the two calls differ only in the name: "other"
    // leaves the wait running, while "$abort" ends the session as failed, long before the 100000
    // ms are over.
    executer->setSessionVariable("other", 1.0);
    OXF::stepMs(100);
    EXPECT_EQ(CLog::take(), "") << "an undefined name other than $abort changes nothing";
    executer->setSessionVariable("$abort", 1.0);
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=F");
    // Stepping through the wait's full length shows that its timer went with it. If it still
    // fired, the step "never" or a second outcome would appear in the log.
    OXF::stepMs(100000);
    EXPECT_EQ(CLog::take(), "") << "the stopped wait reports nothing";
}

TEST_F(CMDIFixture, AbortOfAScriptThatDefinesTheVariableOnlyChangesIt)
{
    CMDI::CCmdExecuter* executer =
        start(script(setter("set", "$abort") + wait(50) +
                         element("CCmdTestStep", "<Name>\"after\"</Name>"
                                                 "<Value ALIAS=\"$abort\"/>"
                                                 "<Sets>\"seen\"</Sets>"),
                     3));
    ASSERT_NE(executer, nullptr);
    // The setter has to run before the variable is changed from outside. Until the script has
    // defined $abort, setting it would abort the session, as in the test above; once this returns,
    // the script is in its 50 ms wait and the call merely stores 1.
    OXF::waitAllIdle();
    executer->setSessionVariable("$abort", 1.0);
    OXF::stepMs(50);
    EXPECT_EQ(CLog::take(), "set after =S");
}

TEST_F(CMDIFixture, WaitFailsWhenNoMessageTimerIsFree)
{
    struct CHog : MSGI::CMsgTimer::CMsgTimerReceiver
    {
        // The override alone would hide any other receive of the base class, so the using
        // declaration brings them back.
        void receive(const MSGI::CMsgTimer&) override {}
        using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    };
    std::vector<std::unique_ptr<CHog>> hogs;
    m_thread->run([&] {
        // Timers may already be running, so only the remaining slots are filled: with 3 in use,
        // SLOT_COUNT - 3 hogs are made. Each holds its slot for 600000 ms, far beyond the time
        // this test steps through, so none comes free by itself.
        const int free = MSGI::CMsgTimer::SLOT_COUNT - MSGI::CMsgTimer::getActiveCount();
        while (static_cast<int>(hogs.size()) < free)
        {
            hogs.push_back(std::make_unique<CHog>());
            ASSERT_TRUE(hogs.back()->startOneShotTimer(600000));
        }
    });
    ASSERT_NE(start(script(wait(50) + step("never"), 2)), nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=F") << "the wait cannot be timed and fails at once";
    // A count that is still full shows that the failed wait neither kept a slot nor released one
    // belonging to a hog.
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), MSGI::CMsgTimer::SLOT_COUNT);

    // With a slot free again the same wait runs.
    m_thread->run([&] { hogs.pop_back(); });
    ASSERT_NE(start(script(wait(50) + step("after"), 2)), nullptr);
    OXF::stepMs(60);
    EXPECT_EQ(CLog::take(), "after =S");
    m_thread->run([&] { hogs.clear(); });
}

TEST_F(CMDIFixture, TerminatedExecuterReportsNothing)
{
    CMDI::CCmdExecuter* executer = start(script(wait(20), 1));
    ASSERT_NE(executer, nullptr);
    executer->terminate();
    // 50 ms is more than the 20 ms of the wait, so an outcome that was still to come would be in
    // the log by now.
    OXF::stepMs(50);
    EXPECT_EQ(CLog::take(), "");
}

TEST_F(CMDIFixture, ExecuterRunsItsScriptAgainWithTheSameSession)
{
    std::unique_ptr<CMDI::CCmdExecuter> kept;
    int32_t first = 0;
    int32_t second = 0;
    m_thread->run([&] {
        auto* executer = new CMDI::CCmdExecuter(m_thread->get());
        // The step is given the outcomes S and F in turn. A second run that continued where the
        // first stopped would reach F; since each run starts afresh, both end with S.
        ASSERT_TRUE(executer->loadFromString(script(step("a", "S,F"), 1)));
        // With false as the second argument the executer survives its run, so it can be kept and
        // executed again. The returned numbers are compared at the end: equal ones show that both
        // runs used one session.
        first = executer->execute(&m_result, false);
        kept.reset(executer);
    });
    OXF::waitAllIdle();
    m_thread->run([&] { second = kept->execute(&m_result, false); });
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "a =S a =S") << "each run prepares its commands again";
    EXPECT_EQ(first, second);
    // Terminate disposes of the executer itself, so the unique_ptr has to give it up first;
    // otherwise it would be deleted twice.
    CMDI::CCmdExecuter* executer = kept.release();
    executer->terminate();
}

TEST_F(CMDIFixture, RunningCommandsTextShowsTheCommandStartedLast)
{
    CMDI::CCmdExecuter* executer = start(script(wait(1000), 1));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    std::string text;
    // The text is fetched on the session's thread, where commands start and end, so the running
    // command cannot change while it is being written.
    m_thread->run([&] { executer->getSession().getRunningCommandsText(text); });
    EXPECT_EQ(text, "CCmdWait  TimeoutMs=1000 ");
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "=S");
}

TEST_F(CMDIFixture, SessionsCountUpAndVariablesNotifyOnlyOnChange)
{
    // The observer is declared outside the lambda because it has to outlive the session that holds
    // a pointer to it, and because its text is read after the lambda has ended.
    struct CObserver : CMDI::CCmdSession::CVariableContext::IVariableChangedCB
    {
        void onVariableChanged(const std::string& name, double value) override
        {
            seen += name + "=" + std::to_string(static_cast<int>(value)) + " ";
        }
        std::string seen;
    } observer;
    m_thread->run([&] {
        CMDI::CCmdSession one(m_thread->get(), nullptr);
        CMDI::CCmdSession two(m_thread->get(), nullptr);
        EXPECT_EQ(two.getId(), one.getId() + 1);
        // Asking with false only looks, so it gives null until a call with true has made the
        // context; from then on both calls return the same object.
        EXPECT_EQ(one.getVariableContext(false), nullptr);
        std::string text;
        one.getRunningCommandsText(text);
        EXPECT_EQ(text, "not running");
        auto* variables = one.getVariableContext(true);
        EXPECT_EQ(one.getVariableContext(false), variables);
        variables->addVariableChangedCB(&observer);
        // The first setting of a variable counts as a change even when the value is 0. The
        // repeated 0 is not reported and the 3 is, which gives "v=0 v=3".
        variables->setVariable("v", 0.0);
        variables->setVariable("v", 0.0);
        variables->setVariable("v", 3.0);
        EXPECT_TRUE(variables->hasVariableValue("v", 3.0));
        int32_t truncated = 0;
        // Reading into an integer cuts towards zero, so -2.9 becomes -2 and not -3. The observer's
        // own cast does the same, hence "w=-2" in its text.
        variables->setVariable("w", -2.9);
        EXPECT_TRUE(variables->getVariable("w", truncated));
        EXPECT_EQ(truncated, -2);
        // The running count stops at zero: 0 - 5 stays 0 instead of going negative.
        one.addRunningCount(-5);
        EXPECT_EQ(one.getRunningCount(), 0);
    });
    EXPECT_EQ(observer.seen, "v=0 v=3 w=-2 ");
}

// An observer that ends its command on a change takes itself off, and the next command's observer
// comes on, while the context calls its observers: each observer on the list when the change
// came is told once, a later one from the next change, one taken off no more.
TEST_F(CMDIFixture, AnObserverThatLeavesAndBringsAnotherWhileToldDoesNotUpsetTheOthers)
{
    using CContext = CMDI::CCmdSession::CVariableContext;
    struct CObserver : CContext::IVariableChangedCB
    {
        void onVariableChanged(const std::string& name, double) override
        {
            seen += name + " ";
            if (then)
                then();
        }
        std::string seen;
        // An optional action run after the change has been noted, so that an observer can alter
        // the list from inside the context's own notification loop.
        std::function<void()> then;
    };
    std::vector<std::unique_ptr<CObserver>> observers;
    for (int i = 0; i < 4; ++i)
        observers.push_back(std::make_unique<CObserver>());
    m_thread->run([&] {
        CMDI::CCmdSession session(m_thread->get(), nullptr);
        CContext* variables = session.getVariableContext(true);
        CObserver& leaving = *observers[0];
        CObserver& left = *observers[1];
        CObserver& next = *observers[2];
        CObserver& staying = *observers[3];
        // On "a" the first observer removes itself and its neighbour, which has not been told yet,
        // and adds a new one. The neighbour must then hear nothing, the new one must wait for "b",
        // and the last must still hear "a" although the list changed under the loop. The lambda
        // captures locals by reference, so it may run only within this block.
        leaving.then = [&] {
            variables->removeVariableChangedCB(&leaving);
            variables->removeVariableChangedCB(&left);
            variables->addVariableChangedCB(&next);
        };
        // The order of registration matters: the leaving observer must come before the one it
        // removes, or that one would already have been told about "a".
        variables->addVariableChangedCB(&leaving);
        variables->addVariableChangedCB(&left);
        variables->addVariableChangedCB(&staying);
        variables->setVariable("a", 1.0);
        variables->setVariable("b", 1.0);
        variables->removeVariableChangedCB(&next);
        variables->removeVariableChangedCB(&staying);
    });
    EXPECT_EQ(observers[0]->seen, "a ");
    EXPECT_EQ(observers[1]->seen, "");
    EXPECT_EQ(observers[2]->seen, "b ");
    EXPECT_EQ(observers[3]->seen, "a b ");
}

// A command with one attribute of each kind, to bind to variables.
class CCmdKinds : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdKinds)

public:
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Long", m_long);
        SERI::declare(context, "Flag", m_flag);
        SERI::declare(context, "Short", m_short);
        SERI::declare(context, "Text", m_text);
    }
    // The command ends within its own call, yet its caller hears of it later, because the
    // notification is posted.
    void doExecute() override { notifySuccessful(); }

    // The fields are public so that the test can point attributes straight at them and read back
    // the converted values.
    int32_t m_long = 0;
    bool m_flag = false;
    uint16_t m_short = 0;
    std::string m_text;
};

TEST_F(CMDIFixture, VariablesConvertToTheAttributeTypes)
{
    struct CCase
    {
        const char* attribute;
        double value;
        double expected;
    };
    // Integers are cut towards zero. A flag is true for any value other than 0, so 0.5 gives 1 and
    // is not cut to 0 first. A short keeps the low 16 bits: 65537 is 65536 + 1 and gives 1, and -1
    // gives 65535.
    const CCase cases[] = {{"Long", 2.9, 2},  {"Long", -2.9, -2},  {"Flag", 0.0, 0},
                           {"Flag", 0.5, 1},  {"Short", 65537, 1}, {"Short", -1, 65535},
                           {"Long", 1e30, -1}};
    m_thread->run([&] {
        CMDI::CCmdSession session(m_thread->get(), nullptr);
        CCmdKinds command;
        // The streamer is given only the command, so the command has to know its session before a
        // variable can be found through it.
        command.initialize(&session);
        auto* variables = session.getVariableContext(true);
        CMDI::CVariableToAttributeStreamer streamer(&command);
        for (const CCase& c : cases)
        {
            variables->setVariable("x", c.value);
            std::unique_ptr<SERI::ISimpleAttribute> attribute;
            if (std::string(c.attribute) == "Long")
                attribute = std::make_unique<SERI::CSimpleAttribute<int32_t>>(
                    "Long", &command.m_long, true);
            else if (std::string(c.attribute) == "Flag")
                attribute =
                    std::make_unique<SERI::CSimpleAttribute<bool>>("Flag", &command.m_flag, true);
            else
                attribute = std::make_unique<SERI::CSimpleAttribute<uint16_t>>(
                    "Short", &command.m_short, true);
            // The alias names the variable that supplies the value; "Long", "Flag" and "Short" are
            // only the attributes' own names.
            attribute->setAlias("x");
            streamer.readSimpleAttribute(*attribute);
            ASSERT_TRUE(streamer.isOk()) << streamer.getErrorText();
            const double got = std::string(c.attribute) == "Long"   ? command.m_long
                               : std::string(c.attribute) == "Flag" ? command.m_flag
                                                                    : command.m_short;
            // 1e30 saturates at the largest signed 64-bit value, 2^63 - 1. Its low 32 bits are all
            // ones, which read as a signed 32-bit number is -1.
            if (c.value == 1e30)
                EXPECT_EQ(command.m_long, -1) << "beyond 64 bits: saturated, then the low 32 bits";
            else
                EXPECT_EQ(got, c.expected) << c.attribute << " " << c.value;
        }
        // The variable x exists at this point, so it is the attribute's type that is refused. With
        // the alias "missing" the lookup fails instead, and the new error text replaces the
        // earlier one.
        SERI::CSimpleAttribute<std::string> text("Text", &command.m_text, true);
        text.setAlias("x");
        streamer.readSimpleAttribute(text);
        EXPECT_FALSE(streamer.isOk());
        EXPECT_EQ(streamer.getErrorText(), "String not supported");
        text.setAlias("missing");
        streamer.readSimpleAttribute(text);
        EXPECT_EQ(streamer.getErrorText(), "Variable: missing for Attribute: Text not found");

        CMDI::CAttributeToVariableStreamer back(&command);
        // 65535 has every bit of the short set, so a conversion by way of a signed type would
        // store -1. Writing also creates the variable u, which did not exist before.
        command.m_short = 65535;
        SERI::CSimpleAttribute<uint16_t> unsignedShort("Short", &command.m_short, true);
        unsignedShort.setAlias("u");
        back.writeSimpleAttribute(unsignedShort);
        double stored = 0;
        EXPECT_TRUE(back.isOk());
        EXPECT_TRUE(variables->getVariable("u", stored));
        EXPECT_EQ(stored, 65535.0);
        back.writeSimpleAttribute(text);
        EXPECT_EQ(back.getErrorText(), "String not supported");
    });
}

TEST(CMDIFactory, CreatesRegisteredCommandsAndNothingForUnknownNames)
{
    OSSWin32::COSServiceMGR::installDefault(); // the error trace of an unknown name
    CMDI::registerCommandCreators();
    // The caller owns what create returns, hence the unique_ptr. Two calls with one name must give
    // two separate objects, each with the class's default timeout of 1 ms.
    std::unique_ptr<SERI::IComplexType> one(CMDI::ICmdFactory::getInstance()->create("CCmdWait"));
    std::unique_ptr<SERI::IComplexType> two(CMDI::ICmdFactory::getInstance()->create("CCmdWait"));
    ASSERT_NE(dynamic_cast<CMDI::CCmdWait*>(one.get()), nullptr);
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(static_cast<CMDI::CCmdWait*>(one.get())->getTimeoutMs(), 1);
    EXPECT_EQ(CMDI::ICmdFactory::getInstance()->create("CCmdWiat"), nullptr);
    EXPECT_EQ(CMDI::ICmdFactory::getInstance()->create("ccmdwait"), nullptr)
        << "names are case-sensitive";

    // This creator is registered but returns null itself, and create passes that on, unlike an
    // unknown name, which ends in the error trace.
    CMDI::ICmdFactory::getInstance()->registerClassCreator(
        "CCmdSecond", []() -> SERI::IComplexType* { return nullptr; });
    CMDI::ICmdFactory::registerCommand<CCmdKinds>();
    CMDI::ICmdFactory::getInstance()->registerClassCreator(
        "CCmdKinds", []() -> SERI::IComplexType* { return new CMDI::CCmdWait(); });
    std::unique_ptr<SERI::IComplexType> replaced(
        CMDI::ICmdFactory::getInstance()->create("CCmdKinds"));
    EXPECT_NE(dynamic_cast<CMDI::CCmdWait*>(replaced.get()), nullptr)
        << "the second registration holds";
    EXPECT_EQ(CMDI::ICmdFactory::getInstance()->create("CCmdSecond"), nullptr);
    // The factory is shared by the whole process, so the replaced creator would still be there for
    // later tests. Registering the class again restores the proper one.
    CMDI::ICmdFactory::registerCommand<CCmdKinds>();
}

} // namespace
