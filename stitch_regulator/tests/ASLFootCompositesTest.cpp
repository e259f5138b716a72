// The composite foot commands (initialisation, service information, firmware download) run by a
// first runner stand-in that logs their end, with their own commands on the real second runner,
// reader and writer of an "ASL" thread on the virtual clock: against a scripted foot (each reply
// chosen by the test) and against the emulated foot. The request sequences expected are small
// text tables in golden/, each with its derivation; images are made by objcopy from a binary and
// their digests by sha256sum.
#include "cmake/TestSourceRoot.h"
#include "stitch_regulator/tests/ASLCommandTestSupport.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "emulator/PFE/CZltOutputPoint.h"
#include "emulator/tests/PFETestSupport.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IStreamWriter.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/oxf/OXF.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "stitch_regulator/ASL/CAckCommands.h"
#include "stitch_regulator/ASL/CDownload.h"
#include "stitch_regulator/ASL/CGetIdentityText.h"
#include "stitch_regulator/ASL/CGetResolution.h"
#include "stitch_regulator/ASL/CGetServiceInfo.h"
#include "stitch_regulator/ASL/CInitZltFoot.h"
#include "stitch_regulator/ASL/CPage.h"
#include "stitch_regulator/ASL/CPageCommands.h"
#include "stitch_regulator/ASL/CUpdateTable.h"
#include "stitch_regulator/ASL/CZltQueries.h"
#include "stitch_regulator/ASL/CZltVersions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Named: the test sources of this program share unity batches.
namespace ASLCompositeTest
{

using namespace ASL;
using asltest::CFakeUart;
using asltest::CFootLink;
using asltest::CRecordingCaller;
using Lines = std::vector<std::string>;
using Requests = std::vector<std::pair<uint64_t, std::string>>;
using Bytes = std::vector<unsigned char>;

// ---- helpers ----

using asltest::operator+;
using asltest::runShell;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a golden table without its comments.
Lines golden(const std::string& name)
{
    const char* root = t52test::sourceRoot();
    std::istringstream in(readAll(std::string(root != nullptr ? root : ".") +
                                  "/stitch_regulator/tests/golden/" + name));
    Lines lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// A request as the tables show it: one printable byte as its letter, a fill as 'M' and its word
// count, anything else in hex.
std::string shown(const std::string& request)
{
    if (request.size() == 1 && request[0] >= 0x21 && request[0] <= 0x7E)
        return request;
    if (request.size() > 2 && request[0] == 'M')
        return "M " + std::to_string(static_cast<unsigned char>(request[1])) + " words";
    return asltest::hex(request);
}

Lines letters(const Requests& requests)
{
    Lines lines;
    for (const auto& request : requests)
        lines.push_back(shown(request.second));
    return lines;
}

// "+ms request" per request, the time since the one before; runs of one request at +0 as
// "+0 R x n".
Lines timed(const Requests& requests)
{
    Lines lines;
    uint64_t last = requests.empty() ? 0 : requests.front().first;
    std::size_t run = 0;
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        const std::string line =
            "+" + std::to_string((requests[i].first - last) * 10) + " " + shown(requests[i].second);
        last = requests[i].first;
        const bool repeat = i > 0 && line.rfind("+0 ", 0) == 0 && !lines.empty() &&
                            (lines.back() == line || lines.back().rfind(line + " x ", 0) == 0);
        if (repeat)
        {
            ++run;
            lines.back() = line + " x " + std::to_string(run);
        }
        else
        {
            run = 1;
            lines.push_back(line);
        }
    }
    return lines;
}

// The timed requests against the table: the same requests, each pause as the table gives it or
// one tick (10 ms) shorter. A pause is counted in whole ticks from the tick in which it was
// started; a pause started in the tick of a framework timeout may start before or after that
// tick's count, as the threads of the link and the tick meet.
void expectPauses(const Lines& actual, const Lines& expected)
{
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        const std::size_t a = actual[i].find(' ');
        const std::size_t e = expected[i].find(' ');
        EXPECT_EQ(actual[i].substr(a), expected[i].substr(e)) << "line " << i + 1;
        const int got = std::stoi(actual[i].substr(1, a - 1));
        const int wanted = std::stoi(expected[i].substr(1, e - 1));
        EXPECT_TRUE(got == wanted || (wanted > 0 && got == wanted - 10))
            << "line " << i + 1 << ": " << actual[i] << ", expected " << expected[i];
    }
}

// The bus of the machine as far as the download uses it: it keeps the text of each message box.
class CBoxBus : public MSBI::IMsgBusMGR, public MSBI::IMsgBus
{
public:
    MSBI::IMsgBus* getMsgBus() const override { return const_cast<CBoxBus*>(this); }
    unsigned getPriority() const override { return 0; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    void sendMsg(MSBI::IMsg* message) override
    {
        message->addRef();
        if (auto* box = dynamic_cast<MSBI::CMsgUIMessageBox*>(message))
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_boxes.push_back(box->getText() + "|" + box->getSecondText());
        }
        message->release();
    }
    void subscribeMsgHandler(MSBI::IMsgHandler*, int) override {}
    void unsubscribeMsgHandler(MSBI::IMsgHandler*) override {}
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_boxes, {});
    }

private:
    std::mutex m_mutex;
    Lines m_boxes;
};

const std::string kBox = std::string(CDownload::CHECK_USB_STICK) + "|";

class CParameterLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CParameterLog()
    {
        for (int id = 441; id <= 448; ++id)
            subscribe(id, true);
    }
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(std::to_string(p->getId()) + "=" +
                        (value->isString() ? "\"" + value->getString() + "\""
                                           : std::to_string(value->getFloat())));
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(lines, {});
    }
    std::mutex mutex;
    Lines lines;
};

// The controller's first runner as the composites see it: it starts a run, runs the composite
// again when it asks (as the runner does, without resetting its counters) and notes the end of
// the run in the caller's log, after whatever the caller heard.
class CFirstRunner : public IZltCommandExecutor
{
public:
    explicit CFirstRunner(CRecordingCaller& log) : m_log(log) {}
    void onCommandExecuted(CZltCommand*) override
    {
        m_log.note("first runner: executed");
        ended = true;
    }
    void onCommandFailed(CZltCommand* command, IZLTFootCB* callback) override
    {
        command->execute(callback, this);
    }
    void onCommandTimeout(CZltCommand* command, IZLTFootCB* callback) override
    {
        command->execute(callback, this);
    }
    std::atomic<bool> ended{false};

private:
    CRecordingCaller& m_log;
};

// Every foot command and the three composites on one link, wired as the controller wires them.
class CComposites
{
public:
    explicit CComposites(IOPI::IUartDevice& device) : link(device), first(caller)
    {
        link.thread->run([this] { versions = std::make_unique<CZltVersions>(); });
        OMThread* thread = link.thread->get();
        mode = &link.make<CGetMode>();
        version = &link.make<CGetVersion>();
        resolutionX = &link.make<CGetResolutionX>();
        resolutionY = &link.make<CGetResolutionY>();
        start = &link.make<CStartApplication>();
        bootloader = &link.make<CStartBootloaderMode>();
        address = &link.make<CSetAddress>();
        fill = &link.make<CFillBuffer>();
        pageWrite = &link.make<CPageWrite>();
        readBack = &link.make<CReadProgrammMemory>();
        erase = &link.make<CCommand>();
        pageSize = &link.make<CGetPageSize>();
        chassis = &link.make<CGetChassisNumber>();
        serial = &link.make<CGetSerialNumber>();
        date = &link.make<CGetProductionDate>();
        init = &link.make<CInitZltFoot>(thread);
        service = &link.make<CGetServiceInfo>(thread);
        download = &link.make<CDownload>(thread, versions.get());
        link.thread->run([this] {
            CZltVersions* record = versions.get();
            for (CGetIdentityText* text :
                 std::initializer_list<CGetIdentityText*>{version, chassis, serial, date})
                text->setVersions(record);
            resolutionX->setVersions(record);
            resolutionY->setVersions(record);
            resolutionX->setRequiredMatches(1);
            resolutionY->setRequiredMatches(1);

            init->setCommandRunner(link.runner.get());
            init->setVersions(record);
            init->setDownload(download);
            init->setModeCommand(mode);
            init->setResolutionXCommand(resolutionX);
            init->setResolutionYCommand(resolutionY);
            init->setVersionCommand(version);
            init->setStartCommand(start);

            service->setCommandRunner(link.runner.get());
            service->setChassisNumberCommand(chassis);
            service->setProductionDateCommand(date);
            service->setSerialNumberCommand(serial);
            service->setVersionCommand(version);

            download->setCommandRunner(link.runner.get());
            download->setEraseCommand(erase);
            download->setFillCommand(fill);
            download->setModeCommand(mode);
            download->setPageSizeCommand(pageSize);
            download->setVersionCommand(version);
            download->setPageWriteCommand(pageWrite);
            download->setReadBackCommand(readBack);
            download->setAddressCommand(address);
            download->setStartCommand(start);
            download->setBootloaderCommand(bootloader);

            init->start(SYMI::CStepTokenPtr());
            service->start(SYMI::CStepTokenPtr());
            download->start(SYMI::CStepTokenPtr());
        });
    }
    ~CComposites()
    {
        link.thread->run([this] { versions.reset(); });
    }

    // The table holds one element: application, bootloader, hardware; the versions record
    // holds what the initialisation read of the foot (application 00.33).
    void table(const char* application, const char* bootloader = "00.27",
               const char* hardware = "00.30")
    {
        link.thread->run([&] {
            versions->setApplicationVersion("0033");
            versions->setBootloaderVersion("0027");
            versions->setHardwareRevision("0030");
            download->getUpdateTable().clearVersions();
            download->getUpdateTable().addVersion(
                std::make_unique<CZltVersionElement>(application, bootloader, hardware));
        });
    }
    void begin(CZltCompositeCommand& composite)
    {
        first.ended = false;
        link.thread->run([&] {
            composite.resetRetryCounters();
            composite.execute(&caller, &first);
        });
    }
    template <class F> auto onThread(F f)
    {
        decltype(f()) result{};
        link.thread->run([&] { result = f(); });
        return result;
    }

    CFootLink link;
    CRecordingCaller caller;
    CFirstRunner first;
    std::unique_ptr<CZltVersions> versions;
    CGetMode* mode = nullptr;
    CGetVersion* version = nullptr;
    CGetResolutionX* resolutionX = nullptr;
    CGetResolutionY* resolutionY = nullptr;
    CStartApplication* start = nullptr;
    CStartBootloaderMode* bootloader = nullptr;
    CSetAddress* address = nullptr;
    CFillBuffer* fill = nullptr;
    CPageWrite* pageWrite = nullptr;
    CReadProgrammMemory* readBack = nullptr;
    CCommand* erase = nullptr;
    CGetPageSize* pageSize = nullptr;
    CGetChassisNumber* chassis = nullptr;
    CGetSerialNumber* serial = nullptr;
    CGetProductionDate* date = nullptr;
    CInitZltFoot* init = nullptr;
    CGetServiceInfo* service = nullptr;
    CDownload* download = nullptr;
};

// Writes the bytes as an Intel HEX image (objcopy) into the data folder under name, and lists
// its digest (sha256sum) in the machine's trust list when trusted.
void writeImage(WinTestFolder& folder, const std::string& name, const Bytes& bytes,
                bool trusted = true)
{
    const std::string binary = folder.data() + "/" + name + ".bin";
    const std::string image = folder.data() + "/" + name;
    std::ofstream(binary, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    runShell("objcopy -I binary -O ihex '" + binary + "' '" + image + "'");
    std::filesystem::remove(binary);
    if (!trusted)
        return;
    const std::string digest = runShell("sha256sum '" + image + "'").substr(0, 64);
    std::ofstream(folder.data() + "/trusted-imports.txt", std::ios::app) << digest << "\n";
}

Bytes pattern(std::size_t count, unsigned seed)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>((i * 37 + seed) & 0xFF);
    return bytes;
}

// ---- the scripted foot ----

std::string ack()
{
    return std::string(1, '\x06');
}

CFakeUart::SStep reply(const std::string& bytes)
{
    return CFakeUart::reply(bytes);
}

const std::string kX800("K\x44\x48\x00\x00", 5);
const std::string kY1("Y\x3f\x80\x00\x00", 5);

// The replies of a foot that runs its application: versions, mode 'a', resolutions.
std::vector<CFakeUart::SStep> identities(const char* application = "E0033")
{
    return {reply(application), reply("B0027"), reply("H0030")};
}
std::vector<CFakeUart::SStep> resolutions()
{
    return {reply(kX800), reply(kX800), reply(kY1), reply(kY1)};
}

// The test image of the scripted foot: 8 bytes in pages of 2 words (4 bytes), word addresses
// 0 and 2.
const Bytes kImage = {0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23};

std::string fillReply(unsigned words, unsigned address)
{
    const unsigned end = address + words;
    return std::string{static_cast<char>(words), static_cast<char>(address >> 8),
                       static_cast<char>(address), static_cast<char>(end >> 8),
                       static_cast<char>(end)};
}
std::string word(const Bytes& image, std::size_t at)
{
    return std::string{static_cast<char>(image[at + 1]), static_cast<char>(image[at])};
}

using Script = std::vector<CFakeUart::SStep>;

// From the first 'B' to 'e' of a foot that runs its application.
Script preparation()
{
    return {reply("B0027"), reply("a"),     reply(ack()),   reply("p"),  reply("B0027"),
            reply("E0033"), reply("H0030"), reply("S\x02"), reply(ack())};
}
// Address, fill and page write of one page of kImage.
Script writing(unsigned page)
{
    return {reply(ack()), reply(fillReply(2, 2 * page)), reply(ack())};
}
// The address and the words of one page of kImage read back.
Script readingBack(unsigned page)
{
    return {reply(ack()), reply(word(kImage, 4 * page)), reply(word(kImage, 4 * page + 2))};
}

class ASLFootComposites : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        m_folder = std::make_unique<WinTestFolder>();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        MSBI::IMsgBusMGR::setInstance(&bus);
        pagesBefore = CPage::getPageSize();
        foot = std::make_unique<CComposites>(uart);
        parameters = std::make_unique<MSGITest::CTestThread>("PAR", 20);
        parameters->run([this] { log = std::make_unique<CParameterLog>(); });
    }
    void TearDown() override
    {
        settle();
        parameters->run([this] { log.reset(); });
        parameters.reset();
        foot.reset();
        uart.waitIdle();
        CPage::setPageSize(pagesBefore);
        FSAI::IAbstractFactory::deleteInstance();
        m_folder.reset();
        CMessagingFixture::TearDown();
    }
    void settle()
    {
        for (int round = 0; round < 100; ++round)
        {
            const uint64_t before = uart.waitIdle();
            OXF::waitAllIdle();
            if (uart.waitIdle() == before)
                return;
        }
        FAIL() << "the link did not settle";
    }
    // Starts the composite with the replies and steps the virtual time until the first runner
    // heard the end (at most a minute), and a little beyond; what the caller heard.
    Lines run(CZltCompositeCommand& composite, Script replies)
    {
        m_from = uart.requests().size();
        uart.script(std::move(replies));
        foot->begin(composite);
        for (int tick = 0; tick < 6000 && !foot->first.ended; ++tick)
        {
            settle();
            if (!foot->first.ended)
                OXF::stepTicks(1);
        }
        OXF::stepTicks(5);
        settle();
        return foot->caller.take();
    }
    // The requests of the last run.
    Requests requests()
    {
        const Requests all = uart.requests();
        return Requests(all.begin() + static_cast<std::ptrdiff_t>(m_from), all.end());
    }
    Lines sent() { return letters(requests()); }
    std::size_t count(const std::string& request)
    {
        std::size_t n = 0;
        for (const auto& r : requests())
            n += shown(r.second) == request ? 1 : 0;
        return n;
    }

    CFakeUart uart;
    EXMTest::CRecordingExm exceptions;
    CBoxBus bus;
    std::unique_ptr<WinTestFolder> m_folder;
    std::unique_ptr<CComposites> foot;
    std::unique_ptr<MSGITest::CTestThread> parameters;
    std::unique_ptr<CParameterLog> log;
    uint16_t pagesBefore = 0;
    std::size_t m_from = 0;
};

// ---- the initialisation ----

TEST_F(ASLFootComposites, TheInitialisationOfThreeFeetFollowsItsTablesAndReportsOnce)
{
    struct SRow
    {
        const char* golden;
        Script replies;
        Lines heard;
    };
    const std::vector<SRow> rows = {
        {"init_application.txt",
         identities() + Script{reply("a")} + resolutions(),
         {"applicationStarted", "first runner: executed"}},
        {"init_bootloader.txt",
         identities() + Script{reply("p"), reply("E0033"), reply(ack()), reply("a")} +
             resolutions(),
         {"applicationStarted", "first runner: executed"}},
        {"init_outdated.txt",
         identities("E0032"),
         {"downloadIsNecessary", "first runner: executed"}},
    };
    foot->table("00.33");
    for (const SRow& row : rows)
    {
        EXPECT_EQ(run(*foot->init, row.replies), row.heard) << row.golden;
        EXPECT_EQ(sent(), golden(row.golden)) << row.golden;
        EXPECT_TRUE(foot->onThread([&] { return foot->init->isIn("CInitZltFoot_idle"); }));
    }
    EXPECT_EQ(foot->onThread([&] { return foot->versions->getSensorResolutionX(); }), 800.0F);
}

TEST_F(ASLFootComposites, NoAnswerToTheFirstReadClearsTheVersionsAndFails)
{
    log->take();
    EXPECT_EQ(run(*foot->init, {CFakeUart::silence(), CFakeUart::silence(), CFakeUart::silence()}),
              (Lines{"failed", "first runner: executed"}));
    EXPECT_EQ(sent(), (Lines{"E", "E", "E"}));
    OXF::waitAllIdle();
    EXPECT_EQ(log->take(), (Lines{"441=\"\"", "442=\"\"", "443=\"\"", "444=\"\"", "445=\"\"",
                                  "446=0.000000", "447=0.000000", "448=\"\""}));
}

TEST_F(ASLFootComposites, ARejectedResolutionIsRememberedUntilTheNextRun)
{
    const std::string wrong("X\x44\x48\x00\x00", 5);
    EXPECT_EQ(run(*foot->init,
                  identities() + Script{reply("a"), reply(wrong), reply(wrong), reply(wrong)}),
              (Lines{"failed", "first runner: executed"}));
    EXPECT_TRUE(foot->onThread([&] { return foot->init->hasResolutionFailed(); }));
    EXPECT_EQ(run(*foot->init, identities() + Script{reply("a")} + resolutions()),
              (Lines{"applicationStarted", "first runner: executed"}));
    EXPECT_FALSE(foot->onThread([&] { return foot->init->hasResolutionFailed(); }));
}

// ---- the service information ----

TEST_F(ASLFootComposites, TheServiceInformationReadsSixValuesWithItsPauseAndPublishesThem)
{
    log->take();
    EXPECT_EQ(run(*foot->service, {reply("B0027"), reply("E0033"), reply("H0030"),
                                   reply("C06333355"), reply("N3333335566"), reply("D06122006")}),
              (Lines{"done", "first runner: executed"}));
    expectPauses(timed(requests()), golden("service_info.txt"));
    OXF::waitAllIdle();
    EXPECT_EQ(log->take(), (Lines{"444=\"0027\"", "445=\"0033\"", "448=\"0030\"",
                                  "442=\"06333355\"", "441=\"3333335566\"", "443=\"06122006\""}));

    // A timeout of 'E' (after its repetitions) fails the run; nothing more is asked.
    EXPECT_EQ(run(*foot->service, {reply("B0027"), CFakeUart::silence(), CFakeUart::silence(),
                                   CFakeUart::silence()}),
              (Lines{"failed", "first runner: executed"}));
    EXPECT_EQ(sent(), (Lines{"B", "E", "E", "E"}));
}

// ---- termination ----

class CStep : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

TEST_F(ASLFootComposites, ATerminationDuringARunEndsItWithoutAReport)
{
    struct SRow
    {
        CZltCompositeCommand* composite;
        Script replies; // the foot answers the first request only
        const char* afterFirst;
    };
    const std::vector<SRow> rows = {
        {foot->init, {reply("E0033")}, "CInitZltFoot_idle"},
        {foot->download, {reply("B0027")}, "CDownload_idle"},
        // The service information leaves at once, from whatever state.
        {foot->service, {reply("B0027")}, "CGetServiceInfo_terminationPrepared"},
    };
    for (const SRow& row : rows)
    {
        CZltCompositeCommand& composite = *row.composite;
        uart.script(row.replies);
        foot->begin(composite);
        settle();
        CStep step;
        composite.prepareTerminate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)));
        settle();
        EXPECT_EQ(step.done.load(), 1) << row.afterFirst;
        EXPECT_STREQ(foot->onThread([&] { return composite.getCurrentLeaf()->getName(); }),
                     row.afterFirst);
        composite.prepareTerminate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)));
        // The request still outstanding runs out; its reports reach nobody.
        OXF::stepTicks(100);
        settle();
        EXPECT_TRUE(foot->onThread([&] { return composite.isTerminated(); })) << row.afterFirst;
        EXPECT_EQ(step.done.load(), 2) << row.afterFirst;
        EXPECT_EQ(foot->caller.take(), Lines{}) << row.afterFirst;
        EXPECT_FALSE(foot->first.ended.load()) << row.afterFirst;
    }
}

// ---- the download on the scripted foot ----

class ASLFootDownload : public ASLFootComposites
{
protected:
    void SetUp() override
    {
        ASLFootComposites::SetUp();
        writeImage(*m_folder, "ZLTApplication0034.hex", kImage);
        foot->table("00.34");
        ASSERT_TRUE(foot->onThread([&] { return foot->download->isDownloadNecessary(); }));
    }
    std::size_t pagesInUse() { return static_cast<std::size_t>(CPage::getPoolUsedCount()); }
};

TEST_F(ASLFootDownload, AFillFailingTwiceIsRetriedAndAThirdFailureFailsTheDownload)
{
    const std::string bad = fillReply(2, 7);
    // The first page's fill fails twice, then passes: three address-and-fill cycles for it.
    Script replies = preparation() + Script{reply(ack()), reply(bad), reply(ack()), reply(bad)} +
                     writing(0) + writing(1) + readingBack(0) + readingBack(1) +
                     Script{reply(ack())};
    EXPECT_EQ(run(*foot->download, replies), (Lines{"done", "first runner: executed"}));
    const Lines line = sent();
    const Lines firstPage = {"400000", "M 2 words", "400000", "M 2 words",
                             "400000", "M 2 words", "m",      "400002"};
    EXPECT_EQ(Lines(line.begin() + 9, line.begin() + 17), firstPage);
    EXPECT_EQ(pagesInUse(), 0u);

    // Two failures on the first page and one on the second: the third fails the download, and
    // its flash was erased and never verified.
    replies = preparation() + Script{reply(ack()), reply(bad), reply(ack()), reply(bad)} +
              writing(0) + Script{reply(ack()), reply(bad)};
    EXPECT_EQ(run(*foot->download, replies), (Lines{"failed", "first runner: executed"}));
    EXPECT_EQ(count("M 2 words"), 4u);
    EXPECT_EQ(count("Z"), 0u);
    EXPECT_EQ(pagesInUse(), 0u);
}

TEST_F(ASLFootDownload, AWordReadBackWrongRestartsTheVerificationAndTheThirdFails)
{
    const std::string wrong = std::string("\x00\x00", 2);
    // The second page's first word differs once: the verification starts again at page 1.
    Script replies = preparation() + writing(0) + writing(1) + readingBack(0) +
                     Script{reply(ack()), reply(wrong)} + readingBack(0) + readingBack(1) +
                     Script{reply(ack())};
    EXPECT_EQ(run(*foot->download, replies), (Lines{"done", "first runner: executed"}));
    Lines line = sent();
    EXPECT_EQ(
        Lines(line.begin() + 15, line.end()),
        (Lines{"400000", "R", "R", "400002", "R", "400000", "R", "R", "400002", "R", "R", "Z"}));

    // Three differences: the download fails, no 'Z'; the foot is offered the download again.
    replies =
        preparation() + writing(0) + writing(1) +
        Script{reply(ack()), reply(wrong), reply(ack()), reply(wrong), reply(ack()), reply(wrong)};
    EXPECT_EQ(run(*foot->download, replies), (Lines{"failed", "first runner: executed"}));
    line = sent();
    EXPECT_EQ(Lines(line.begin() + 15, line.end()),
              (Lines{"400000", "R", "400000", "R", "400000", "R"}));
}

TEST_F(ASLFootDownload, AFootThatStaysInItsApplicationGetsFiveModeQueriesAndFiveStarts)
{
    Script replies = {reply("B0027")};
    for (int i = 0; i < 5; ++i)
        replies = replies + Script{reply("a"), reply(ack())};
    EXPECT_EQ(run(*foot->download, replies), (Lines{"failed", "first runner: executed"}));
    EXPECT_EQ(count("J"), 5u);
    EXPECT_EQ(count("P"), 5u);
    EXPECT_EQ(count("e"), 0u);
}

TEST_F(ASLFootDownload, ATimeoutRunsTheDownloadAgainFromItsStartAndTheThirdReportsIt)
{
    // 'S' never answered: three requests each run, three runs.
    Script once = {reply("B0027"),       reply("p"),          reply("B0027"),
                   reply("E0033"),       reply("H0030"),      CFakeUart::silence(),
                   CFakeUart::silence(), CFakeUart::silence()};
    EXPECT_EQ(run(*foot->download, once + once + once),
              (Lines{"timeout", "first runner: executed"}));
    const Lines one = {"B", "J", "B", "E", "H", "S", "S", "S"};
    EXPECT_EQ(sent(), one + one + one);
}

TEST_F(ASLFootDownload, ABadImageNeverReachesTheFlash)
{
    struct SRow
    {
        const char* name;
        std::function<void()> prepare;
        std::string trace;
    };
    const std::string image = m_folder->data() + "/ZLTApplication0034.hex";
    const std::string digest = runShell("sha256sum '" + image + "'").substr(0, 64);
    const std::vector<SRow> rows = {
        {"unlisted digest",
         [&] { std::ofstream(m_folder->data() + "/trusted-imports.txt") << "# nothing\n"; },
         "(SHA-256 " + digest + "): not listed in trusted-imports.txt"},
        {"corrupt image",
         [&] {
             std::string text = readAll(image);
             // The first data digit: the record's checksum no longer fits.
             text[9] = text[9] == '0' ? '1' : '0';
             std::ofstream(image, std::ios::binary) << text;
             std::ofstream(m_folder->data() + "/trusted-imports.txt")
                 << runShell("sha256sum '" + image + "'").substr(0, 64) << "\n";
         },
         "checksum"},
        {"missing file", [&] { std::filesystem::remove(image); }, "cannot be opened"},
    };
    for (const SRow& row : rows)
    {
        row.prepare();
        foot->table("00.34");
        ASSERT_TRUE(foot->onThread([&] { return foot->download->isDownloadNecessary(); }));
        CMDITest::CZoneTraces traces({"ASLANS"}, TCSI::eError);
        Script upToThePageSize = preparation();
        upToThePageSize.pop_back();
        EXPECT_EQ(run(*foot->download, upToThePageSize),
                  (Lines{"failed", "first runner: executed"}))
            << row.name;
        EXPECT_EQ(sent(), (Lines{"B", "J", "P", "J", "B", "E", "H", "S"})) << row.name;
        EXPECT_EQ(bus.take(), Lines{kBox}) << row.name;
        const Lines traced = traces.take();
        ASSERT_EQ(traced.size(), 1u) << row.name;
        EXPECT_NE(traced[0].find("ZLTApplication0034.hex"), std::string::npos) << traced[0];
        EXPECT_NE(traced[0].find(row.trace), std::string::npos) << traced[0];
        // The table is emptied: nothing is proposed until it is loaded again.
        EXPECT_FALSE(foot->onThread([&] { return foot->download->isDownloadNecessary(); }));
        EXPECT_EQ(pagesInUse(), 0u);
    }
    // A table that cannot be loaded (no persistence manager here) stays empty.
    foot->table("00.34");
    EXPECT_FALSE(foot->onThread([&] { return foot->download->readUpdateTable(); }));
    EXPECT_FALSE(foot->onThread([&] { return foot->download->isDownloadNecessary(); }));
}

// The erase is remembered in the data folder before it goes out: a controller made afresh on the
// same folder (a restart after a download cut short) offers the foot the download again and
// sends no 'Z'; a verified download removes the mark, and a mark that cannot be written fails
// the download before the erase.
TEST_F(ASLFootDownload, AnEraseNotVerifiedIsRememberedAcrossARestart)
{
    const std::string mark = m_folder->data() + "/" + CDownload::UNVERIFIED_MARK;
    const Script failing = preparation() + Script{reply(ack()), reply(fillReply(2, 0)),
                                                  reply("\x15"), reply("\x15"), reply("\x15")};
    EXPECT_EQ(run(*foot->download, failing), (Lines{"failed", "first runner: executed"}));
    EXPECT_EQ(count("e"), 1u);
    EXPECT_TRUE(std::filesystem::exists(mark));

    const auto restart = [this] {
        settle();
        foot.reset();
        uart.waitIdle();
        foot = std::make_unique<CComposites>(uart);
        foot->table("00.33");
    };
    restart();
    EXPECT_TRUE(foot->onThread([&] { return foot->download->isFlashUnverified(); }));
    EXPECT_EQ(run(*foot->init, identities("E0033")),
              (Lines{"downloadIsNecessary", "first runner: executed"}));
    EXPECT_EQ(count("Z"), 0u);

    // The download again, verified this time: the mark goes, and the next start forgets.
    foot->table("00.34");
    ASSERT_TRUE(foot->onThread([&] { return foot->download->isDownloadNecessary(); }));
    EXPECT_EQ(run(*foot->download, preparation() + writing(0) + writing(1) + readingBack(0) +
                                       readingBack(1) + Script{reply(ack())}),
              (Lines{"done", "first runner: executed"}));
    EXPECT_FALSE(std::filesystem::exists(mark));
    restart();
    EXPECT_FALSE(foot->onThread([&] { return foot->download->isFlashUnverified(); }));

    // No room for the mark (a folder in its place): no erase, the download fails.
    std::filesystem::create_directory(mark);
    foot->table("00.34");
    ASSERT_TRUE(foot->onThread([&] { return foot->download->isDownloadNecessary(); }));
    CMDITest::CZoneTraces traces({"ASLANS"}, TCSI::eError);
    EXPECT_EQ(run(*foot->download, preparation()), (Lines{"failed", "first runner: executed"}));
    EXPECT_EQ(count("e"), 0u);
    const Lines traced = traces.take();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("cannot be written: the flash is not erased"), std::string::npos)
        << traced[0];
}

TEST_F(ASLFootDownload, AFailureAfterTheEraseSendsNoStartAndTheFootIsOfferedTheDownloadAgain)
{
    // The first page write is refused (a NAK three times).
    const Script replies = preparation() + Script{reply(ack()), reply(fillReply(2, 0)),
                                                  reply("\x15"), reply("\x15"), reply("\x15")};
    EXPECT_EQ(run(*foot->download, replies), (Lines{"failed", "first runner: executed"}));
    EXPECT_EQ(count("e"), 1u);
    EXPECT_EQ(count("Z"), 0u);
    EXPECT_TRUE(foot->onThread([&] { return foot->download->isFlashUnverified(); }));

    // The foot now answers with the application it had, which the table does not call older:
    // it is still offered the download, and its partial application is not started.
    foot->table("00.33");
    EXPECT_EQ(run(*foot->init, identities("E0033")),
              (Lines{"downloadIsNecessary", "first runner: executed"}));
    EXPECT_EQ(sent(), (Lines{"E", "B", "H"}));
    // Another bootloader: no element fits, nothing is proposed.
    EXPECT_EQ(run(*foot->init, Script{reply("E0033"), reply("B0028"), reply("H0030"), reply("a")} +
                                   resolutions()),
              (Lines{"applicationStarted", "first runner: executed"}));
}

// ---- the download on the emulated foot ----

// The emulated foot's UART with every request noted with its tick on the way.
class CRecordingUart : public IOPI::IUartDevice, public IOPI::IStreamWriter
{
public:
    explicit CRecordingUart(IOPI::IUartDevice& device) : m_device(device) {}
    IOPI::IStreamReader* getStreamReader() override { return m_device.getStreamReader(); }
    IOPI::IStreamWriter* getStreamWriter() override { return this; }
    bool setUartDeviceCB(IOPI::IUartDeviceCB* callback) override
    {
        return m_device.setUartDeviceCB(callback);
    }
    bool configure(const IOPI::CUartSettings* settings) override
    {
        return m_device.configure(settings);
    }
    uint32_t getRangeMax() override { return m_device.getRangeMax(); }
    uint32_t getRangeMin() override { return m_device.getRangeMin(); }
    bool open() override { return m_device.open(); }
    bool activate() override { return m_device.activate(); }
    bool deactivate() override { return m_device.deactivate(); }

    int getErrorState() override { return m_device.getStreamWriter()->getErrorState(); }
    bool isReady() override { return m_device.getStreamWriter()->isReady(); }
    void control(int32_t code, int32_t value) override
    {
        m_device.getStreamWriter()->control(code, value);
    }
    int write(const char* data, int length) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.emplace_back(OXF::getTicks(), std::string(data, length));
        }
        return m_device.getStreamWriter()->write(data, length);
    }
    Requests take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

private:
    IOPI::IUartDevice& m_device;
    std::mutex m_mutex;
    Requests m_requests;
};

std::string footGraph()
{
    using namespace PFETest;
    return file({input("Connected", "1"), input("X", "0"), input("Y", "0"),
                 node("Zlt", "ZltOutputPoint",
                      {attribute("PointId", "String", "uartZlt"),
                       attribute("Description", "String", "uartZlt"),
                       attribute("RangeMin", "UnsignedInteger", "0"),
                       attribute("RangeMax", "UnsignedInteger", "255")},
                      {reference("Connected", "Connected"), reference("PositionX", "X"),
                       reference("PositionY", "Y"), constant("ResolutionX", "800"),
                       constant("ResolutionY", "1"), constant("Behavior", "0")})});
}

class ASLEmulatedFootDownload : public PFETest::CEmulatorFixture
{
protected:
    void SetUp() override
    {
        CEmulatorFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        MSBI::IMsgBusMGR::setInstance(&bus);
        pagesBefore = CPage::getPageSize();
        PFE::CZltOutputPoint::setApplicationMode(true);
        ASSERT_TRUE(load(footGraph())) << errorText();
        device =
            IOPI::IUartDevice::castFrom(IOPI::IIOPointMGR::getInstance()->getIOPoint("uartZlt"));
        ASSERT_NE(device, nullptr);
        line = std::make_unique<CRecordingUart>(*device);
        foot = std::make_unique<CComposites>(*line);
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        foot.reset();
        line.reset();
        PFE::CZltOutputPoint::setApplicationMode(false);
        CPage::setPageSize(pagesBefore);
        CEmulatorFixture::TearDown();
        IOPI::IIOPointMGR::deleteInstance();
    }
    Lines run(CZltCompositeCommand& composite)
    {
        foot->begin(composite);
        for (int tick = 0; tick < 6000 && !foot->first.ended; ++tick)
        {
            OXF::waitAllIdle();
            if (!foot->first.ended)
                OXF::stepTicks(1);
        }
        OXF::waitAllIdle();
        return foot->caller.take();
    }

    CBoxBus bus;
    IOPI::IUartDevice* device = nullptr;
    std::unique_ptr<CRecordingUart> line;
    std::unique_ptr<CComposites> foot;
    uint16_t pagesBefore = 0;
};

TEST_F(ASLEmulatedFootDownload, TheFlashEndsEqualToTheImageAfterEachOfTwoDownloads)
{
    auto& emulated = dynamic_cast<PFE::CZltOutputPoint&>(at("Zlt"));
    // 140 bytes: pages of 64, 64 and 12 bytes.
    const Bytes first = pattern(140, 1);
    writeImage(*m_folder, "ZLTApplication0034.hex", first);
    foot->table("00.34");
    ASSERT_TRUE(foot->onThread([&] { return foot->download->isDownloadNecessary(); }));
    EXPECT_EQ(run(*foot->download), (Lines{"done", "first runner: executed"}));
    expectPauses(timed(line->take()), golden("download_emulated.txt"));
    EXPECT_EQ(emulated.getFlash(0, first.size() + 2), (first + Bytes{0xFF, 0xFF}));
    EXPECT_EQ(CPage::getPoolUsedCount(), 0);
    EXPECT_TRUE(PFE::CZltOutputPoint::isApplicationMode());
    EXPECT_FALSE(foot->onThread([&] { return foot->download->isFlashUnverified(); }));

    // A second, different image in the same run replaces the first and verifies.
    const Bytes second = pattern(100, 5);
    writeImage(*m_folder, "ZLTApplication0035.hex", second);
    foot->table("00.35");
    ASSERT_TRUE(foot->onThread([&] { return foot->download->isDownloadNecessary(); }));
    EXPECT_EQ(run(*foot->download), (Lines{"done", "first runner: executed"}));
    EXPECT_EQ(emulated.getFlash(0, 142), (second + Bytes(42, 0xFF)));
    EXPECT_EQ(CPage::getPoolUsedCount(), 0);
    EXPECT_EQ(bus.take(), Lines{});
}

} // namespace ASLCompositeTest
