// Fuzz target: the actuator handlers fed messages made from bytes: the needle position, the
// fabric feed and the presser foot stepper. Each handler runs on its own thread over a fake
// stepper and is made afresh for each input from the machine's configuration (the fabric feed's
// with its adjustment table); each input is cut into records (a selector byte, a length byte, the
// bytes): the six needle position and the seven fabric feed messages, the six each of the fabric
// feed X and the upper feed (which nothing receives), the six presser foot messages and the
// named values (the presser foot stepper takes its strategy and calibration offset; the others
// go to nobody), made by the message factory and read from the bytes in
// the binary object format (a record that does not read is dropped, as a damaged message is), one
// of the band windows or the feed window entered or left, the presser foot position, stepper
// strategy or feed-dog balance parameter, and a system mode. Any sequence must leave the handlers
// working: never a crash, an assertion, undefined behaviour or a hang.
#include "actuators/FFXI/FFXIRegistration.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/FFYI/FFYIRegistration.h"
#include "actuators/FFYQD5/CFFYHandler.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "actuators/NPXI/NPXIRegistration.h"
#include "actuators/NPXQD5/CNPXHandler.h"
#include "actuators/UFYI/UFYIRegistration.h"
#include "actuators/tests/FFYTestSupport.h"
#include "actuators/tests/NPXTestSupport.h"
#include "fuzz/FuzzFramework.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "presser_foot/PFPI/PFPIRegistration.h"
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"
#include "presser_foot/tests/PFPTestSupport.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/MSGI/IMsgSender.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace
{

const char* const CLASSES[] = {
    "CMsgNPXSetCurrent", "CMsgNPXMoveToPositionSteps", "CMsgNPXSetMaxTraversingRangeMm",
    "CMsgNPXCalibrate",  "CMsgNPXStateChanged",        "CMsgNPXMoveToPositionMm"};
// Selectors 9 to 15.
const char* const FFY_CLASSES[] = {"CMsgFFYStepperStrategy",
                                   "CMsgFFYSetCurrent",
                                   "CMsgFFYMoveToPositionSteps",
                                   "CMsgFFYWorkFeedStateChanged",
                                   "CMsgFFYSetWorkFeedMm",
                                   "CMsgFFYSetMaxTraversingRangeMm",
                                   "CMsgFFYCalibrate"};
// Selectors 19 to 30: the interfaces without a component behind them, read and sent to nobody.
const char* const INTERFACE_CLASSES[] = {
    "CMsgFFXSetCurrent",    "CMsgFFXMoveToPositionSteps",     "CMsgFFXWorkFeedStateChanged",
    "CMsgFFXSetWorkFeedMm", "CMsgFFXSetMaxTraversingRangeMm", "CMsgFFXCalibrate",
    "CMsgUFYSetCurrent",    "CMsgUFYMoveToPositionSteps",     "CMsgUFYWorkFeedStateChanged",
    "CMsgUFYSetWorkFeedMm", "CMsgUFYSetMaxTraversingRangeMm", "CMsgUFYCalibrate"};
// Selectors 31 to 37: the presser foot's messages and the named values.
const char* const PFP_CLASSES[] = {"CMsgPFPStepperStrategy",
                                   "CMsgPFPStepperStateChanged",
                                   "CMsgPFPStepperMoveToPositionMm",
                                   "CMsgPFPStepperMoveToPosition",
                                   "CMsgPFPStepperCalibrate",
                                   "CMsgPFPControlUnit",
                                   "CMsgValue"};

using CRunner = fuzzframework::CClockSteppingRunner;

struct CRig
{
    CRig()
    {
        OSSWin32::COSServiceMGR::installDefault();
        OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual);
        MSGI::startMessaging();
        NPXI::registerMessageCreators();
        FFYI::registerMessageCreators();
        FFXI::registerMessageCreators();
        UFYI::registerMessageCreators();
        PFPI::registerMessageCreators();
        MSGI::CMsgValue::registerCreator();
        MACI::CMsgMACSystemModeChanged::registerCreator();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(NPXQD5::CNPXHandler::STEPPER_NAME,
                                                          &stepper);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(FFYQD5::CFFYHandler::STEPPER_NAME,
                                                          &feedStepper);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(PFPKR7::CPFPStepperHandler::STEPPER_NAME,
                                                          &footStepper);
        handlerThread = std::make_unique<OMThread>("NPX", 1);
        handlerThread->start();
        feedThread = std::make_unique<OMThread>("FFY", 1);
        feedThread->start();
        footThread = std::make_unique<OMThread>("PFP", 22);
        footThread->start();
        onFoot = std::make_unique<CRunner>(footThread.get());
        onFoot->startBehavior();
        feederThread = std::make_unique<OMThread>("Feeder", 10);
        feederThread->start();
        onHandler = std::make_unique<CRunner>(handlerThread.get());
        onHandler->startBehavior();
        onFeed = std::make_unique<CRunner>(feedThread.get());
        onFeed->startBehavior();
        feeder = std::make_unique<CRunner>(feederThread.get());
        feeder->startBehavior();

        // From the source root (where make fuzz-smoke runs the targets) or T52_SOURCE_DIR.
        configuration = NPXTest::machineConfiguration();
        if (configuration.empty())
        {
            std::fprintf(stderr, "npx_messages: no data/V/NPXQD5_CNPXHandler1.xml here\n");
            std::abort();
        }
        feedConfiguration = FFYTest::machineConfiguration();
        feedTable = FFYTest::machineTable();
        if (feedConfiguration.empty() || feedTable.empty())
        {
            std::fprintf(stderr, "npx_messages: no fabric feed configuration in data/V here\n");
            std::abort();
        }
        footConfiguration = PFPTest::dataFile("V/PFPKR7_PFPStepperHandler1.xml");
        if (footConfiguration.empty())
        {
            std::fprintf(stderr, "npx_messages: no data/V/PFPKR7_PFPStepperHandler1.xml here\n");
            std::abort();
        }
        feeder->run([this] {
            windows = std::make_unique<
                UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender>();
            parameters =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            modes =
                std::make_unique<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender>();
        });
    }

    void makeHandler()
    {
        NPXI::CMsgNPXStateChanged::resetLastMessage();
        onHandler->run([this] {
            handler.reset();
            handler = std::make_unique<NPXQD5::CNPXHandler>(handlerThread.get());
            if (!NPXTest::readConfiguration(configuration, *handler) || !handler->configure())
                __builtin_trap();
        });
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        onFeed->run([this] {
            feedHandler.reset();
            feedHandler = std::make_unique<FFYQD5::CFFYHandler>(feedThread.get());
            if (!FFYTest::readConfiguration(feedConfiguration, feedTable, *feedHandler) ||
                !feedHandler->configure())
                __builtin_trap();
        });
        onFoot->run([this] {
            footHandler.reset();
            footHandler = std::make_unique<PFPKR7::CPFPStepperHandler>(nullptr, footThread.get());
            if (!PFPTest::readConfiguration(footConfiguration, *footHandler) ||
                !footHandler->configure())
                __builtin_trap();
        });
    }

    // Lets every command end: each holds the handler's thread for a few milliseconds.
    static void settle()
    {
        OXF::waitAllIdle();
        OXF::stepTicks(2);
    }

    void feed(uint8_t selector, const uint8_t* bytes, size_t length)
    {
        const unsigned kind = selector % 38;
        if (kind < 6 || (kind >= 9 && kind < 16) || kind >= 19)
        {
            const char* name = kind < 6    ? CLASSES[kind]
                               : kind < 16 ? FFY_CLASSES[kind - 9]
                               : kind < 31 ? INTERFACE_CLASSES[kind - 19]
                                           : PFP_CLASSES[kind - 31];
            MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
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
        else if (kind == 16)
        {
            static const std::string feedWindow = FFYQD5::CFFYHandler::WINDOW_NAME;
            const bool in = length > 0 && (bytes[0] & 1) != 0;
            feeder->run([&] { windows->send(&feedWindow, in, 1, 0, nullptr, nullptr); });
        }
        else if (kind == 17)
        {
            int32_t number = 0;
            std::memcpy(&number, bytes, std::min(length, sizeof number));
            feeder->run([&] {
                parameters->send(PARI::CParameterPtr(new PARI::CParameter(
                    PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, new PARI::CVariant(number))));
            });
        }
        else if (kind == 18)
        {
            const int32_t subMode = length > 0 ? bytes[0] : 0;
            feeder->run([&] { modes->send(1, subMode); });
        }
        else if (kind == 6)
        {
            static const std::string bandWindows[] = {"NPX_EnableThin", "NPX_EnableThick"};
            const std::string& window = bandWindows[length > 0 && (bytes[0] & 2) != 0 ? 1 : 0];
            const bool in = length > 0 && (bytes[0] & 1) != 0;
            feeder->run([&] { windows->send(&window, in, 1, 0, nullptr, nullptr); });
        }
        else
        {
            PARI::CVariant* value = nullptr;
            float number = 0.0f;
            if (kind == 7 && length >= sizeof number)
            {
                std::memcpy(&number, bytes, sizeof number);
                value = new PARI::CVariant(number);
            }
            else if (kind == 8)
            {
                value =
                    new PARI::CVariant(std::string(reinterpret_cast<const char*>(bytes), length));
            }
            // A foot position too short for a float is published without a value (a value of
            // another type than its key's is refused where the parameter is made).
            const int id =
                kind == 7 ? PARI::TAV_PRESSER_FOOT_POSITION : PARI::TAV_NPX_STEPPER_STRATEGY;
            feeder->run(
                [&] { parameters->send(PARI::CParameterPtr(new PARI::CParameter(id, value))); });
        }
        settle();
    }

    IOPITest::CFakeStepper stepper;
    IOPITest::CFakeStepper feedStepper;
    IOPITest::CFakeStepper footStepper;
    std::unique_ptr<OMThread> footThread;
    std::unique_ptr<CRunner> onFoot;
    std::unique_ptr<PFPKR7::CPFPStepperHandler> footHandler;
    std::string footConfiguration;
    std::unique_ptr<OMThread> handlerThread;
    std::unique_ptr<OMThread> feedThread;
    std::unique_ptr<OMThread> feederThread;
    std::unique_ptr<CRunner> onHandler;
    std::unique_ptr<CRunner> feeder;
    std::unique_ptr<CRunner> onFeed;
    std::unique_ptr<FFYQD5::CFFYHandler> feedHandler;
    std::unique_ptr<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender> modes;
    std::string feedConfiguration;
    std::string feedTable;
    std::unique_ptr<NPXQD5::CNPXHandler> handler;
    std::unique_ptr<UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender> windows;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> parameters;
    std::string configuration;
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
