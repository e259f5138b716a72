// Fuzz target: the thread tension and console stepper handlers fed messages made from bytes.
// Each handler runs on its own thread over a fake stepper and is made afresh for each input from
// the machine's configuration; each input is cut into records (a selector byte, a length byte,
// the bytes): the eight thread tension and the three console stepper messages made by the message
// factory and read from the bytes in the binary object format (a record that does not read is
// dropped, as a damaged message is), a tension request or one of the parameters the thread
// tension reads, and a named value (the calibrations' overruns). Each handler is calibrated
// first, by a script of the rig's own start-up archive that reports an overrun, so that tension
// requests reach the move code; a later calibration by message runs the same script. Any
// sequence must leave the handlers working: never a crash, an assertion, undefined behaviour or
// a hang.
#include "actuators/CNSI/CNSIRegistration.h"
#include "actuators/CNSKR7/CCNSHandler.h"
#include "actuators/TTAI/TTAIRegistration.h"
#include "actuators/TTAKR7/CTTAHandler.h"
#include "actuators/tests/TTATestSupport.h"
#include "fuzz/FuzzFramework.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/win/WinFolders.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CMyTimerFactory.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/MSGI/IMsgSender.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "scripts/CMDI/CMDIRegistration.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace
{

const char* const TTA_CLASSES[] = {"CMsgTTAStepperStateChanged",
                                   "CMsgTTAStepperMoveToTension",
                                   "CMsgTTAStepperMoveToRegulatorPosition",
                                   "CMsgTTAStepperMoveToPosition",
                                   "CMsgTTAStepperCalibrate",
                                   "CMsgTTASetTension",
                                   "CMsgTTAResetNoTension",
                                   "CMsgTTASetNoTension"};
const char* const CNS_CLASSES[] = {"CMsgCNSCalibrate", "CMsgCNSStepperMoveToPosition",
                                   "CMsgCNSStateChanged", "CMsgValue"};
// The parameters the thread tension reads, and the tension it answers requests for.
const int TTA_PARAMETERS[] = {PARI::TAV_THREAD_TENSION_ADJUSTMENT,
                              PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN,
                              PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX,
                              PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE,
                              PARI::SRC_TTA_LOWER_TENSION_STEPS,
                              PARI::SRC_TTA_HIGHER_TENSION_STEPS,
                              PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE,
                              PARI::TAV_THREAD_TENSION};

using CRunner = fuzzframework::CClockSteppingRunner;

// The overrun both calibration scripts report: the handlers stand at 100 + 6 afterwards.
const int32_t CALIBRATED_POSITION = 106;

void put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// A ZIP archive of stored members (no compression, no times).
std::string storedArchive(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string archive;
    std::string directory;
    for (const auto& [name, text] : members)
    {
        const auto crc = static_cast<uint32_t>(::crc32(
            0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
        const auto offset = static_cast<uint32_t>(archive.size());
        const auto size = static_cast<uint32_t>(text.size());
        put32(archive, 0x04034b50);
        for (uint32_t field : {20u, 0u, 0u, 0u, 0u})
            put16(archive, field);
        put32(archive, crc);
        put32(archive, size);
        put32(archive, size);
        put16(archive, static_cast<uint32_t>(name.size()));
        put16(archive, 0);
        archive += name + text;

        put32(directory, 0x02014b50);
        for (uint32_t field : {20u, 20u, 0u, 0u, 0u, 0u})
            put16(directory, field);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, static_cast<uint32_t>(name.size()));
        for (int i = 0; i < 4; ++i)
            put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    const auto directoryOffset = static_cast<uint32_t>(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<uint32_t>(members.size()));
    put16(archive, static_cast<uint32_t>(members.size()));
    put32(archive, static_cast<uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

// A calibration script that reports the overrun -6 under the name.
std::string calibrationScript(const std::string& overrunName)
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"2\">"
           "<Element TYPE=\"CCmdSetVariable\"><Name>\"" +
           overrunName +
           "\"</Name><Value>-6</Value></Element>"
           "<Element TYPE=\"CCmdSendVariable\"><Name>\"" +
           overrunName + "\"</Name></Element></Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

struct CRig
{
    CRig()
    {
        OSSWin32::COSServiceMGR::installDefault();
        (void)MSGI::CMyTimerFactory::getInstance();
        OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual);
        MSGI::startMessaging();
        MSGI::CMsgTimer::initTimerSlots();
        CMDI::registerCommandCreators();
        TTAI::registerMessageCreators();
        CNSI::registerMessageCreators();
        MSGI::CMsgValue::registerCreator();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(TTAKR7::CTTAHandler::STEPPER_NAME,
                                                          &tensionStepper);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CNSKR7::CCNSHandler::STEPPER_NAME,
                                                          &consoleStepper);
        tensionThread = std::make_unique<OMThread>("TTA", 1);
        tensionThread->start();
        onTension = std::make_unique<CRunner>(tensionThread.get());
        onTension->startBehavior();
        consoleThread = std::make_unique<OMThread>("CNS", 1);
        consoleThread->start();
        onConsole = std::make_unique<CRunner>(consoleThread.get());
        onConsole->startBehavior();
        feederThread = std::make_unique<OMThread>("Feeder", 10);
        feederThread->start();
        feeder = std::make_unique<CRunner>(feederThread.get());
        feeder->startBehavior();

        // From the source root (where make fuzz-smoke runs the targets) or T52_SOURCE_DIR.
        tensionConfiguration = TTATest::machineConfiguration();
        consoleConfiguration = StepperTest::dataFile("V/CNSKR7_CCNSHandler1.xml");
        if (tensionConfiguration.empty() || consoleConfiguration.empty())
        {
            std::fprintf(stderr, "tension_messages: no data/V/TTAKR7_CTTAHandler1.xml or "
                                 "CNSKR7_CCNSHandler1.xml here\n");
            std::abort();
        }
        // The file access for the calibration scripts, in an empty data folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "t52fuzz.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        std::filesystem::create_directories(std::string(pattern) + "/AppData/V");
        WinFolders::setModulePath(std::string(pattern) + "/t52sim");
        // The factory enters that data folder; the fuzzer's own paths stay where they were given.
        const std::filesystem::path started = std::filesystem::current_path();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        std::filesystem::current_path(started);
        std::ofstream(std::string(pattern) + "/AppData/startupscripts.zip", std::ios::binary)
            << storedArchive({{"_action_calibratetta.xml",
                               calibrationScript(TTAKR7::CTTAHandler::OVERRUN_VALUE)},
                              {"_action_calibratecnshandler.xml",
                               calibrationScript(CNSKR7::CCNSHandler::OVERRUN_VALUE)}});
        zipHandler = std::make_unique<PLA::CZIPFileHandler>();
        feeder->run([this] {
            parameters =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            requests =
                std::make_unique<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender>();
        });
    }

    void makeHandler()
    {
        TTAI::CMsgTTAStepperStateChanged::resetLastMessage();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        onTension->run([this] {
            tension.reset();
            tension = std::make_unique<TTAKR7::CTTAHandler>(tensionThread.get());
            if (!TTATest::readConfiguration(tensionConfiguration, *tension) ||
                !tension->configure())
                __builtin_trap();
        });
        CNSI::CMsgCNSStateChanged::resetLastMessage();
        onConsole->run([this] {
            console.reset();
            console = std::make_unique<CNSKR7::CCNSHandler>(consoleThread.get());
            if (!StepperTest::readConfiguration(consoleConfiguration, *console) ||
                !console->configure())
                __builtin_trap();
            console->calibrate();
        });
        onTension->run([this] { tension->startCalibration(); });
        settle();
        // Calibrated, as at boot: the tension requests reach the move code.
        int32_t tensionAt = 0;
        int32_t consoleAt = 0;
        onTension->run([&] { tensionAt = tension->getPosition(); });
        onConsole->run([&] { consoleAt = console->getPosition(); });
        if (tensionAt != CALIBRATED_POSITION || consoleAt != CALIBRATED_POSITION)
        {
            std::fprintf(stderr, "tension_messages: the calibrations ended at %d and %d\n",
                         static_cast<int>(tensionAt), static_cast<int>(consoleAt));
            std::abort();
        }
    }

    // Lets every command end: each holds the handler's thread for a few milliseconds.
    static void settle()
    {
        OXF::waitAllIdle();
        OXF::stepTicks(2);
    }

    void feed(uint8_t selector, const uint8_t* bytes, size_t length)
    {
        const unsigned kind = selector % 13;
        if (kind >= 9)
            sendMessage(CNS_CLASSES[kind - 9], bytes, length);
        else
            feedTension(kind, bytes, length);
        settle();
    }

    // The message of the class read from the bytes, sent from the feeder's thread.
    void sendMessage(const char* className, const uint8_t* bytes, size_t length)
    {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(className);
        if (message == nullptr)
            __builtin_trap();
        message->addRef();
        bool read = true;
        if (length > 0)
        {
            SERI::CBinaryBufferReader reader(reinterpret_cast<const char*>(bytes),
                                             static_cast<int>(length));
            SERI::CByteStream2Obj streamer(&reader, nullptr);
            message->read(streamer);
            read = streamer.getState() == SERI::IStreamer::eOk && reader.isOk();
        }
        if (read)
        {
            feeder->run([message] {
                MSGI::IMsgSender sender(message->getChannel());
                sender.send(message);
            });
        }
        message->release();
    }

    // A thread tension record: one of its messages, or a parameter (the tension as a change
    // request, with the first byte odd).
    void feedTension(unsigned kind, const uint8_t* bytes, size_t length)
    {
        if (kind < 8)
        {
            sendMessage(TTA_CLASSES[kind], bytes, length);
            return;
        }
        const int id = TTA_PARAMETERS[length > 0 ? bytes[0] % 8 : 0];
        PARI::CVariant* value = nullptr;
        if (length >= 5)
        {
            int32_t number = 0;
            std::memcpy(&number, bytes + 1, sizeof number);
            if (id == PARI::TAV_THREAD_TENSION)
            {
                float tensionValue = 0.0f;
                std::memcpy(&tensionValue, bytes + 1, sizeof tensionValue);
                value = new PARI::CVariant(tensionValue);
            }
            else if (id == PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE ||
                     id == PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE)
            {
                value = new PARI::CVariant(number != 0);
            }
            else
            {
                value = new PARI::CVariant(number);
            }
        }
        const bool request = id == PARI::TAV_THREAD_TENSION && length > 0 && (bytes[0] & 1) != 0;
        feeder->run([&] {
            PARI::CParameterPtr parameter(new PARI::CParameter(id, value));
            if (request)
                static_cast<void>(requests->send(parameter));
            else
                static_cast<void>(parameters->send(parameter));
        });
    }

    IOPITest::CFakeStepper tensionStepper;
    IOPITest::CFakeStepper consoleStepper;
    std::unique_ptr<OMThread> feederThread;
    std::unique_ptr<CRunner> feeder;
    std::unique_ptr<OMThread> tensionThread;
    std::unique_ptr<CRunner> onTension;
    std::unique_ptr<TTAKR7::CTTAHandler> tension;
    std::unique_ptr<OMThread> consoleThread;
    std::unique_ptr<CRunner> onConsole;
    std::unique_ptr<CNSKR7::CCNSHandler> console;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> parameters;
    std::unique_ptr<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender> requests;
    std::unique_ptr<PLA::CZIPFileHandler> zipHandler;
    std::string tensionConfiguration;
    std::string consoleConfiguration;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    static CRig* rig = new CRig();
    rig->makeHandler();
    rig->settle();
    size_t at = 0;
    for (int records = 0; records < 48 && at + 2 <= size; ++records)
    {
        const uint8_t selector = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        rig->feed(selector, data + at + 2, length);
        at += 2 + length;
    }
    return 0;
}
