// Reads the foot's application image, an Intel HEX text file, and cuts it into flash pages.
//
// Accepted: data records (type 00) of at most 16 bytes, then one end-of-file record (type 01);
// every line ':' + count + address + type + data + checksum in hex digits of either case, ended
// by CR LF or LF; data addresses that start even and run on without gaps. Anything else refuses
// the whole image, naming file, line, field, value and limit: a record whose checksum does not
// match, a longer record, a character that is not a hex digit, a cut line, a missing
// end-of-file record, another record type (an extended-address record would move the data), an
// odd start, a gap. Whatever follows the end-of-file record is not read.
//
// Pages are cut exactly every 2 x page size bytes from the image's start: a record that crosses
// a boundary is split and its rest starts the next page at its own word address, so no page is
// longer than the foot's page. The last page is never empty, and an odd last page is padded
// with 0xFF so that every byte goes out in whole words and is verified. An image without data
// reads well and gives no page. Used on the stitch-regulator subsystem's thread.
#pragma once

#include "stitch_regulator/ASL/CPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ASL
{

class CImageReader
{
public:
    using PageList = std::vector<std::unique_ptr<CPage>>;

    // Largest data record and largest image text accepted.
    static constexpr unsigned MAX_RECORD_BYTES = 16;
    static constexpr std::size_t MAX_TEXT_BYTES = 1u << 20;

    // Reads the file (a plain name: the data folder's, else the card's "PC_CARD\AppData\") once,
    // takes it only when the SHA-256 of its bytes is listed in the machine's trust list, and cuts
    // those bytes into pages of the class-wide page size. False, no page and the reason in error
    // (naming the file, and the digest of an unlisted one) otherwise.
    static bool readFile(const std::string& fileName, PageList& pages, std::string& error);
    // The same for text at hand; fileName only names it in the reason.
    static bool readText(std::string_view text, const std::string& fileName, uint16_t pageWords,
                         PageList& pages, std::string& error);
};

} // namespace ASL
