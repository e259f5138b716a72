// The two bootloader commands that carry a firmware page (CPage), given by the download before
// each run. Neither repeats a rejected reply: the download decides what comes next.
//
//     CFillBuffer          'M', n, 2n bytes   5 bytes   2000 ms   n = the page's bytes / 2 (every
//                          page holds whole words, 1 to 128); accepted when the reply is n, the
//                          page's word address and that address + n (high bytes first). A
//                          rejected reply (UART reset) or a UART error fails at once.
//     CReadProgrammMemory  'R'                2 bytes   100 ms    the program word at the foot's
//                          address, high byte first, must equal page bytes [index + 1] and
//                          [index]; a mismatch fails at once (UART reset).
//
// Used on the stitch-regulator subsystem's thread.
#pragma once

#include "stitch_regulator/ASL/CZltCommand.h"

#include <cstdint>

namespace ASL
{

class CPage;

class CFillBuffer : public CZltCommand
{
public:
    static constexpr int MAX_PAGE_BYTES = 256;

    CFillBuffer(CZLTReader& reader, CZLTWriter& writer) : CZltCommand(reader, writer) {}

    void setPage(const CPage* page) { m_page = page; }
    // A missing page, or one of 0, an odd number or more than 256 bytes, is a broken invariant:
    // the image reader cuts only whole-word pages of the foot's page size.
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override { checkReply(); }
    void checkReply() override;
    void onReplyError(const char* name, char firstByte) override;
    void onStreamError(bool retry) override;

    uint32_t getWordCount() const { return m_wordCount; }

private:
    char m_request[2 + MAX_PAGE_BYTES] = {};
    uint32_t m_wordCount = 0;
    char m_reply[5] = {};
    const CPage* m_page = nullptr;
};

class CReadProgrammMemory : public CZltCommand
{
public:
    CReadProgrammMemory(CZLTReader& reader, CZLTWriter& writer) : CZltCommand(reader, writer) {}

    void setPage(const CPage* page) { m_page = page; }
    // The byte index of the word in the page (even).
    void setIndex(int index) { m_index = index; }
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override { checkReply(); }
    void checkReply() override;

private:
    void mismatch(unsigned char received, const char* expected);

    char m_reply[2] = {};
    int m_index = 0;
    const CPage* m_page = nullptr;
};

} // namespace ASL
