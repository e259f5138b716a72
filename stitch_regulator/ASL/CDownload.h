// Replaces the foot's application firmware with the image the update table names: switches the
// foot into its bootloader, reads its identities and flash page size, reads the image into
// pages, erases the flash, writes the image page by page, reads it all back word by word and
// starts the new application. One report per run: commandDone once the verified application
// runs, commandFailed or commandTimeout otherwise (a timeout runs the whole download again up to
// twice). It owns the update table, loads it at configuration time and answers whether a
// download is necessary.
//
// The image is read once and checked whole (its SHA-256 must be listed in the machine's trust
// list, and it must read as pages) before the flash is erased, so a bad file never touches the
// foot. 'Z' goes out only after every word was read back equal. A download that erased the flash
// and did not verify it is remembered, also across a restart: the mark "ZltFlashUnverified.txt"
// is put in the data folder (and on the medium) before the erase command goes out, and removed
// only after a whole verification. While it is there, a foot whose hardware and bootloader
// have an element in the table is offered the download again whatever application it reports,
// so the initialisation never starts a partly written application. A mark that cannot be
// written fails the download before the erase.
//
//     CDownload_ROOT
//       CDownload_working                        evASLDoPrepareTerminate --> terminationPrepared
//         CDownload_downloadIdle                 done --> downloadRunning
//                                                failed --> wrongResult; timeout --> timeout
//           CDownload_idle
//           CDownload_tm1 (10 ms) --> readingFailed    (box, pages and table emptied, failed)
//           CDownload_tm2 (10 ms) --> wrongResult      (UART reset, writer released, failed)
//           CDownload_tm3 (10 ms) --> timeout          (the command's own timeout rule)
//           CDownload_readingFailed, CDownload_wrongResult, CDownload_timeout
//         CDownload_downloadRunning              evASLDoPrepareTerminate --> idle (no report)
//           CDownload_preparingDownload          (default: 'J')  failed --> tm2, timeout --> tm3
//             gettingMode                        'a' / 'P' --> startingBootloaderMode
//                                                other / 'B' --> gettingBootloaderVersion
//             startingBootloaderMode             done / 'J' (five at most) --> gettingMode
//             gettingBootloaderVersion, gettingApplicationVersion, gettingHardwareVersion
//                                                done / 'E', 'H', 'S' in turn
//             gettingPageSize                    done [image read] / mark, 'e' --> erasingChip
//                                                (a mark not written: failed)
//                                                done [else] / box --> tm1
//             erasingChip                        done --> tm (1200 ms) / 0x40 --> writing
//           CDownload_downloadingFirmware        failed --> tm2, timeout --> tm3
//             settingAddress --> tm2 (160 ms) / 'M' --> fillingBuffer --> tm3 (10 ms) / 'm'
//             --> writingPage --> tm5 (10 ms) [next page] --> tm1 (framework, 10 ms) / 0x40
//             --> settingAddress;  tm5 [last page] / 0x40 --> verifying
//             fillingBuffer failed --> tm4 (10 ms) / retry the page (twice at most)
//           CDownload_verifying                  failed --> tm2, timeout --> tm3
//             settingStartAddress                done / 'R' --> readingProgrammMemory
//             readingProgrammMemory              done [all verified] / 'Z' --> startingApplication
//                                                done [new page] / 0x40 --> settingStartAddress
//                                                done [else] / 'R';  failed / restart (twice)
//           CDownload_startingApplication        done / commandDone --> idle
//       CDownload_terminationPrepared
//
// Runs on the stitch-regulator subsystem's thread; the timer receiver only posts.
#pragma once

#include "platform/oxf/OMOSMutex.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "stitch_regulator/ASL/CImageReader.h"
#include "stitch_regulator/ASL/CZltCompositeCommand.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ASL
{

class CAslConfigurations;
class CCommand;
class CFillBuffer;
class CGetMode;
class CGetPageSize;
class CGetVersion;
class CPageWrite;
class CReadProgrammMemory;
class CSetAddress;
class CStartApplication;
class CStartBootloaderMode;
class CUpdateTable;
class CZltVersions;

class CDownload : public CZltCompositeCommand, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr uint32_t MODE_QUERY_LIMIT = 5;
    static constexpr unsigned ERASE_PAUSE_MS = 1200;
    static constexpr unsigned ADDRESS_PAUSE_MS = 160;
    static constexpr unsigned SHORT_PAUSE_MS = 10;
    static constexpr uint16_t PAGE_TIMEOUT_ID = 1;
    static constexpr const char* CHECK_USB_STICK =
        "Please check if USB-stick is connected and if update software is on USB-stick.";
    // The mark of an erased flash not verified since, in the data folder.
    static constexpr const char* UNVERIFIED_MARK = "ZltFlashUnverified.txt";

    // A null versions record or thread is a broken invariant. Reads the mark of an erased,
    // unverified flash that an earlier run left.
    CDownload(OMThread* thread, CZltVersions* versions, CZLTReader& reader, CZLTWriter& writer);
    ~CDownload() override;

    // Collaborators, set once by the controller right after construction; none is owned.
    void setConfiguration(CAslConfigurations* configuration) { m_configuration = configuration; }
    void setEraseCommand(CCommand* command) { m_erase = command; }
    void setFillCommand(CFillBuffer* command) { m_fill = command; }
    void setModeCommand(CGetMode* command) { m_mode = command; }
    void setPageSizeCommand(CGetPageSize* command) { m_pageSize = command; }
    void setVersionCommand(CGetVersion* command) { m_version = command; }
    void setPageWriteCommand(CPageWrite* command) { m_pageWrite = command; }
    void setReadBackCommand(CReadProgrammMemory* command) { m_readBack = command; }
    void setAddressCommand(CSetAddress* command) { m_address = command; }
    void setStartCommand(CStartApplication* command) { m_start = command; }
    void setBootloaderCommand(CStartBootloaderMode* command) { m_bootloader = command; }

    // Loads the update table through the persistence manager; false when it cannot be loaded
    // or is refused (the table then proposes nothing).
    virtual bool readUpdateTable();
    // Whether the foot of the versions record needs a download (and which image then).
    bool isDownloadNecessary();
    CUpdateTable& getUpdateTable() { return *m_updateTable; }
    // A download erased the flash and none has verified it since, in this run or an earlier.
    bool isFlashUnverified() const { return m_flashUnverified; }

    using CZltCompositeCommand::start;
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;

    // Stores the class-wide page size and counts as the page-size read's end.
    void pageSizeIs(unsigned char pageSize) override;
    void downloadIsNecessary() override;

    void receive(const MSGI::CMsgTimer& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

protected:
    // The caller's commandFailed after a UART reset and the writer's release, then finish.
    virtual void reportWrongResult();
    virtual void reportDownloadDone();

private:
    void buildStates();
    void startTimer(unsigned ms);
    void queueVersion(char type);
    void queueModeQuery();
    void sendPageAddress(uint32_t wordAddress);
    bool nextWritePage();
    void startVerification();
    bool advanceVerification();
    void retryFillBuffer();
    void retryVerification();
    void clearPages();
    // Reads the image the table named into pages; false (traced) when it cannot be used.
    bool readFirmwareFile();
    void showCheckUsbStickMessage();
    void reportReadingFailed();
    // Puts the mark on the medium; false (traced) when it is not there.
    bool markFlashUnverified();
    // Removes the mark after a whole verification; a mark that stays is traced (it only offers
    // the download once more).
    void clearFlashUnverified();

    OMOSMutex m_lock;
    std::size_t m_currentPage = 0;
    bool m_newPage = false;
    bool m_timerFired = false;
    uint32_t m_retryCounter = 0;
    uint32_t m_modeQueryLimit = MODE_QUERY_LIMIT;
    int m_byteIndex = 0;
    bool m_flashUnverified = false;
    CAslConfigurations* m_configuration = nullptr;
    CZltVersions* m_versions;
    CCommand* m_erase = nullptr;
    CFillBuffer* m_fill = nullptr;
    CGetMode* m_mode = nullptr;
    CGetPageSize* m_pageSize = nullptr;
    CGetVersion* m_version = nullptr;
    CImageReader::PageList m_pages;
    CPageWrite* m_pageWrite = nullptr;
    CReadProgrammMemory* m_readBack = nullptr;
    CSetAddress* m_address = nullptr;
    CStartApplication* m_start = nullptr;
    CStartBootloaderMode* m_bootloader = nullptr;
    std::unique_ptr<CUpdateTable> m_updateTable;
};

} // namespace ASL
