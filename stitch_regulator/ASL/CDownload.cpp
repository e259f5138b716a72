#include "stitch_regulator/ASL/CDownload.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/ASLTraceZone.h"
#include "stitch_regulator/ASL/CAckCommands.h"
#include "stitch_regulator/ASL/CGetIdentityText.h"
#include "stitch_regulator/ASL/CPageCommands.h"
#include "stitch_regulator/ASL/CUpdateTable.h"
#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"
#include "stitch_regulator/ASL/CZltQueries.h"

#include <mutex>

namespace ASL
{

CDownload::CDownload(OMThread* thread, CZltVersions* versions, CZLTReader& reader,
                     CZLTWriter& writer)
    : CZltCompositeCommand(thread, reader, writer, "CDownload"), m_versions(versions),
      m_updateTable(std::make_unique<CUpdateTable>(versions))
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    m_flashUnverified = files != nullptr && files->exists(UNVERIFIED_MARK);
    buildStates();
}

CDownload::~CDownload()
{
    stopTimer();
    clearPages();
    m_updateTable->clearVersions();
}

void CDownload::buildStates()
{
    OMOrState& working = root().orState("CDownload_working");
    OMOrState& downloadIdle = working.orState("CDownload_downloadIdle");
    OMLeafState& idle = downloadIdle.leaf("CDownload_idle");
    OMLeafState& tm1 = downloadIdle.leaf("CDownload_tm1");
    OMLeafState& tm2 = downloadIdle.leaf("CDownload_tm2");
    OMLeafState& tm3 = downloadIdle.leaf("CDownload_tm3");
    OMLeafState& readingFailed = downloadIdle.leaf("CDownload_readingFailed");
    OMLeafState& wrongResult = downloadIdle.leaf("CDownload_wrongResult");
    OMLeafState& timeout = downloadIdle.leaf("CDownload_timeout");
    OMOrState& downloadRunning = working.orState("CDownload_downloadRunning");
    OMOrState& preparingDownload = downloadRunning.orState("CDownload_preparingDownload");
    OMLeafState& gettingMode = preparingDownload.leaf("CDownload_gettingMode");
    OMLeafState& startingBootloaderMode =
        preparingDownload.leaf("CDownload_startingBootloaderMode");
    OMLeafState& gettingBootloaderVersion =
        preparingDownload.leaf("CDownload_gettingBootloaderVersion");
    OMLeafState& gettingApplicationVersion =
        preparingDownload.leaf("CDownload_gettingApplicationVersion");
    OMLeafState& gettingHardwareVersion =
        preparingDownload.leaf("CDownload_gettingHardwareVersion");
    OMLeafState& gettingPageSize = preparingDownload.leaf("CDownload_gettingPageSize");
    OMLeafState& erasingChip = preparingDownload.leaf("CDownload_erasingChip");
    OMLeafState& tm = preparingDownload.leaf("CDownload_tm");
    OMOrState& downloadingFirmware = downloadRunning.orState("CDownload_downloadingFirmware");
    OMLeafState& settingAddress = downloadingFirmware.leaf("CDownload_settingAddress");
    OMLeafState& firmwareTm2 = downloadingFirmware.leaf("CDownload_downloadingFirmware_tm2");
    OMLeafState& fillingBuffer = downloadingFirmware.leaf("CDownload_fillingBuffer");
    OMLeafState& firmwareTm3 = downloadingFirmware.leaf("CDownload_downloadingFirmware_tm3");
    OMLeafState& writingPage = downloadingFirmware.leaf("CDownload_writingPage");
    OMLeafState& tm5 = downloadingFirmware.leaf("CDownload_tm5");
    OMLeafState& tm4 = downloadingFirmware.leaf("CDownload_tm4");
    OMLeafState& firmwareTm1 = downloadingFirmware.leaf("CDownload_downloadingFirmware_tm1");
    OMOrState& verifying = downloadRunning.orState("CDownload_verifying");
    OMLeafState& settingStartAddress = verifying.leaf("CDownload_settingStartAddress");
    OMLeafState& readingProgrammMemory = verifying.leaf("CDownload_readingProgrammMemory");
    OMLeafState& startingApplication = downloadRunning.leaf("CDownload_startingApplication");
    OMFinalState& terminationPrepared = root().finalState("CDownload_terminationPrepared");
    working.setDefault(downloadIdle);

    working.on<evASLDoPrepareTerminate>(terminationPrepared);

    // ---- between runs, and the three ways a run fails ----
    downloadIdle.on<evASLCommandDone>(downloadRunning);
    downloadIdle.on<evASLCommandFailed>(wrongResult);
    downloadIdle.on<evASLCommandTimeout>(timeout);
    for (OMLeafState* pause : {&tm1, &tm2, &tm3})
        pause->onEntry([this] { startTimer(SHORT_PAUSE_MS); });
    tm1.on<evASLTimeElapsed>(readingFailed);
    tm2.on<evASLTimeElapsed>(wrongResult);
    tm3.on<evASLTimeElapsed>(timeout);
    readingFailed.onEntry([this] { reportReadingFailed(); });
    wrongResult.onEntry([this] {
        clearPages();
        reportWrongResult();
    });
    timeout.onEntry([this] {
        clearPages();
        // The command's own rule: the whole download again, twice at most, then the report.
        CZltCommand::onTimeout();
    });

    // ---- a run ----
    // An interrupted run ends without a report.
    downloadRunning.on<evASLDoPrepareTerminate>(idle);
    for (OMOrState* phase : {&preparingDownload, &downloadingFirmware, &verifying})
    {
        phase->on<evASLCommandFailed>(tm2);
        phase->on<evASLCommandTimeout>(tm3);
    }
    startingApplication.on<evASLCommandFailed>(tm2);
    startingApplication.on<evASLCommandTimeout>(tm3);

    // The default transition of preparingDownload.
    preparingDownload.onEntry([this] {
        m_retryCounter = 0;
        queueModeQuery();
    });
    gettingMode.on<evASLModeIs>(
        [this, &startingBootloaderMode, &gettingBootloaderVersion](evASLModeIs& e) {
            if (e.mode == 'a')
                transitionTo(startingBootloaderMode, [this] { queue(*m_bootloader); });
            else
                transitionTo(gettingBootloaderVersion, [this] { queueVersion('B'); });
        });
    startingBootloaderMode.on<evASLCommandDone>(gettingMode, [this] { queueModeQuery(); });
    gettingBootloaderVersion.on<evASLCommandDone>(gettingApplicationVersion,
                                                  [this] { queueVersion('E'); });
    gettingApplicationVersion.on<evASLCommandDone>(gettingHardwareVersion,
                                                   [this] { queueVersion('H'); });
    gettingHardwareVersion.on<evASLCommandDone>(gettingPageSize, [this] { queue(*m_pageSize); });
    gettingPageSize.on<evASLCommandDone>([this, &erasingChip, &tm1] {
        // Every check of the image comes before the erase: a bad file never touches the flash.
        if (readFirmwareFile() && !m_pages.empty())
        {
            // The erase is remembered on the medium before it goes out; without that memory a
            // cut after it would leave a foot that a restart starts half written.
            if (!markFlashUnverified())
            {
                postEvent(new evASLCommandFailed);
                return;
            }
            transitionTo(erasingChip, [this] {
                m_currentPage = 0;
                CCommand::setCommandByte(CCommand::CHIP_ERASE);
                queue(*m_erase);
            });
        }
        else
        {
            transitionTo(tm1, [this] { showCheckUsbStickMessage(); });
        }
    });
    erasingChip.on<evASLCommandDone>(tm);
    tm.onEntry([this] { startTimer(ERASE_PAUSE_MS); });
    tm.on<evASLTimeElapsed>(downloadingFirmware, [this] {
        m_retryCounter = 0;
        m_fill->setPage(m_pages[m_currentPage].get());
        sendPageAddress(m_pages[m_currentPage]->getWordAddress());
    });

    // ---- writing, page by page ----
    settingAddress.on<evASLCommandDone>(firmwareTm2);
    firmwareTm2.onEntry([this] { startTimer(ADDRESS_PAUSE_MS); });
    firmwareTm2.on<evASLTimeElapsed>(fillingBuffer, [this] { queue(*m_fill); });
    fillingBuffer.on<evASLCommandDone>(firmwareTm3);
    fillingBuffer.on<evASLCommandFailed>(tm4);
    tm4.onEntry([this] { startTimer(SHORT_PAUSE_MS); });
    tm4.on<evASLTimeElapsed>(settingAddress, [this] { retryFillBuffer(); });
    firmwareTm3.onEntry([this] { startTimer(SHORT_PAUSE_MS); });
    firmwareTm3.on<evASLTimeElapsed>(writingPage, [this] { queue(*m_pageWrite); });
    writingPage.on<evASLCommandDone>(tm5);
    tm5.onEntry([this] { startTimer(SHORT_PAUSE_MS); });
    tm5.on<evASLTimeElapsed>([this, &firmwareTm1, &verifying] {
        if (nextWritePage())
            transitionTo(firmwareTm1);
        else
            transitionTo(verifying, [this] {
                startVerification();
                m_retryCounter = 0;
            });
    });
    firmwareTm1.timeout(PAGE_TIMEOUT_ID, SHORT_PAUSE_MS, [this, &settingAddress] {
        transitionTo(settingAddress,
                     [this] { sendPageAddress(m_pages[m_currentPage]->getWordAddress()); });
    });

    // ---- reading everything back ----
    settingStartAddress.on<evASLCommandDone>(readingProgrammMemory, [this] { queue(*m_readBack); });
    readingProgrammMemory.on<evASLCommandDone>(
        [this, &startingApplication, &settingStartAddress, &readingProgrammMemory] {
            if (advanceVerification())
            {
                transitionTo(startingApplication, [this] {
                    clearFlashUnverified();
                    queue(*m_start);
                });
            }
            else if (m_newPage)
            {
                transitionTo(settingStartAddress,
                             [this] { sendPageAddress(m_pages[m_currentPage]->getWordAddress()); });
            }
            else
            {
                transitionTo(readingProgrammMemory, [this] { queue(*m_readBack); });
            }
        });
    readingProgrammMemory.on<evASLCommandFailed>(settingStartAddress,
                                                 [this] { retryVerification(); });

    startingApplication.on<evASLCommandDone>(idle, [this] {
        clearPages();
        reportDownloadDone();
    });
}

bool CDownload::readUpdateTable()
{
    return m_updateTable->load();
}

bool CDownload::isDownloadNecessary()
{
    if (m_updateTable->findUpdateFile())
        return true;
    // A partly written application is never started: the foot gets the download again.
    return m_flashUnverified && m_updateTable->findCompatibleFile();
}

void CDownload::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    queueVersion('B');
}

void CDownload::pageSizeIs(unsigned char pageSize)
{
    CPage::setPageSize(pageSize);
    postEvent(new evASLCommandDone);
}

void CDownload::downloadIsNecessary()
{
    if (getCaller() != nullptr)
        getCaller()->downloadIsNecessary();
    finish();
}

void CDownload::receive(const MSGI::CMsgTimer& /*message*/)
{
    m_timerFired = true;
    postEvent(new evASLTimeElapsed);
}

void CDownload::startTimer(unsigned ms)
{
    if (!m_timerFired && isTimerRunning())
        stopTimer();
    m_timerFired = false;
    // Without a timer the pause would never end: the run fails instead.
    if (!startOneShotTimer(ms))
        postEvent(new evASLCommandFailed);
}

void CDownload::queueVersion(char type)
{
    TCSI_ASSERT(m_version != nullptr);
    CGetVersion::setVersionType(type);
    queue(*m_version);
}

void CDownload::queueModeQuery()
{
    if (m_retryCounter < m_modeQueryLimit)
    {
        ++m_retryCounter;
        queue(*m_mode);
        return;
    }
    postEvent(new evASLCommandFailed);
}

void CDownload::sendPageAddress(uint32_t wordAddress)
{
    m_newPage = false;
    CSetAddress::setAddress(static_cast<uint16_t>(wordAddress));
    queue(*m_address);
}

bool CDownload::nextWritePage()
{
    ++m_currentPage;
    if (m_currentPage < m_pages.size())
    {
        m_fill->setPage(m_pages[m_currentPage].get());
        return true;
    }
    m_currentPage = 0;
    return false;
}

void CDownload::startVerification()
{
    m_newPage = false;
    m_byteIndex = 0;
    m_readBack->setIndex(0);
    m_currentPage = 0;
    m_readBack->setPage(m_pages.front().get());
    sendPageAddress(m_pages.front()->getWordAddress());
}

bool CDownload::advanceVerification()
{
    bool verified = false;
    m_byteIndex += 2;
    if (static_cast<uint32_t>(m_byteIndex) >= m_pages[m_currentPage]->getByteCount())
    {
        ++m_currentPage;
        m_byteIndex = 0;
        if (m_currentPage >= m_pages.size())
        {
            verified = true;
            m_currentPage = 0;
        }
        else
        {
            m_newPage = true;
            m_readBack->setPage(m_pages[m_currentPage].get());
        }
    }
    m_readBack->setIndex(m_byteIndex);
    return verified;
}

void CDownload::retryFillBuffer()
{
    std::lock_guard<OMOSMutex> lock(m_lock);
    if (m_retryCounter > 1)
    {
        postEvent(new evASLCommandFailed);
        return;
    }
    ++m_retryCounter;
    m_fill->setPage(m_pages[m_currentPage].get());
    sendPageAddress(m_pages[m_currentPage]->getWordAddress());
}

void CDownload::retryVerification()
{
    if (m_retryCounter > 1)
    {
        postEvent(new evASLCommandFailed);
        return;
    }
    ++m_retryCounter;
    startVerification();
}

void CDownload::clearPages()
{
    m_pages.clear();
    m_currentPage = 0;
}

bool CDownload::readFirmwareFile()
{
    std::string error;
    if (CImageReader::readFile(m_updateTable->getUpdateFileName(), m_pages, error))
        return true;
    traceError("CDownload: " + error);
    return false;
}

void CDownload::showCheckUsbStickMessage()
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    if (bus == nullptr)
    {
        traceError(std::string("CDownload: no message bus for \"") + CHECK_USB_STICK + "\"");
        return;
    }
    bus->sendMsg(new MSBI::CMsgUIMessageBox(CHECK_USB_STICK, nullptr));
}

bool CDownload::markFlashUnverified()
{
    static const char text[] = "erased, not verified\n";
    if (SERI::writeFileWhole(UNVERIFIED_MARK, text, static_cast<int>(sizeof text - 1), false))
    {
        m_flashUnverified = true;
        return true;
    }
    traceError(std::string("CDownload: \"") + UNVERIFIED_MARK +
               "\" cannot be written: the flash is not erased");
    return false;
}

void CDownload::clearFlashUnverified()
{
    m_flashUnverified = false;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files != nullptr && files->exists(UNVERIFIED_MARK) && !files->deleteFile(UNVERIFIED_MARK))
        traceError(std::string("CDownload: \"") + UNVERIFIED_MARK + "\" cannot be removed");
}

void CDownload::reportReadingFailed()
{
    clearPages();
    m_updateTable->clearVersions();
    fail();
}

void CDownload::reportWrongResult()
{
    getReader().resetUartDevice();
    getWriter().onStreamSent();
    fail();
}

void CDownload::reportDownloadDone()
{
    succeed();
}

} // namespace ASL
