/*
 * Loads a font file front to back: loadFont measures the file, checks the magic and header, then
 * asks readPage for one page after another and links them in order. The count of unread bytes
 * travels by reference through readAll and readPage, so a page can't ask for more than the file
 * still holds. readPage keeps its buffers in unique pointers until every check has passed, so a
 * refused page frees itself. releaseFont walks the finished chain and frees it.
 */
#include "ui_utilities/UICUtil/UICUtilFontLoader.h"

#include "persistence/FSAI/IAbstractFactory.h"

#include <memory>

namespace UICUtil
{

namespace
{

constexpr uint8_t kMagic0 = 0x34;
constexpr uint8_t kMagic1 = 0x12;
constexpr int kHeaderArea = 144;
constexpr int kFixedPart = 26;

uint16_t little16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Reads exactly count bytes, counting them off the bytes that remain; false when fewer came.
bool readAll(FSAI::IReader& reader, void* buffer, int count, int& remaining)
{
    // Refused before a byte is read, so the reader's position and remaining stay as they were.
    if (count > remaining)
        return false;
    int got = 0;
    while (got < count)
    {
        // A reader may deliver less than asked, so the loop continues behind the bytes already
        // received.
        const int n = reader.read(static_cast<uint8_t*>(buffer) + got, count - got);
        if (n <= 0)
            break;
        got += n;
    }
    remaining -= got;
    return got == count;
}

void freePage(PegFont* page)
{
    delete[] page->offsets;
    delete[] page->bitmap;
    delete page;
}

// One page from the reader, checked whole; null when it is cut short or fails a check.
PegFont* readPage(FSAI::IReader& reader, int& remaining)
{
    uint8_t fixed[kFixedPart];
    if (!readAll(reader, fixed, kFixedPart, remaining))
        return nullptr;
    std::unique_ptr<PegFont> page(new PegFont());
    page->kind = fixed[0];
    page->ascent = fixed[1];
    page->descent = fixed[2];
    page->height = fixed[3];
    page->bytesPerRow = little16(fixed + 4);
    page->first = little16(fixed + 6);
    page->last = little16(fixed + 8);
    const int count = little16(fixed + 24);
    // The table has one entry per character plus a closing one: characters 32 to 126 need 126 - 32
    // + 2 = 96 entries.
    if (page->first > page->last || count != page->last - page->first + 2)
        return nullptr;

    std::unique_ptr<uint16_t[]> offsets(new uint16_t[static_cast<size_t>(count)]);
    std::unique_ptr<uint8_t[]> raw(new uint8_t[static_cast<size_t>(count) * 2]);
    if (!readAll(reader, raw.get(), count * 2, remaining))
        return nullptr;
    // Offsets count pixel columns, eight to a byte: 10 bytes per line allow offsets up to 80.
    const int columns = 8 * page->bytesPerRow;
    for (int i = 0; i < count; ++i)
    {
        offsets[static_cast<size_t>(i)] = little16(raw.get() + 2 * i);
        if (offsets[static_cast<size_t>(i)] > columns ||
            (i > 0 && offsets[static_cast<size_t>(i)] < offsets[static_cast<size_t>(i - 1)]))
            return nullptr;
    }

    uint8_t size[4] = {0, 0, 0, 0};
    if (!readAll(reader, size, 4, remaining))
        return nullptr;
    // Each byte is widened before its shift, so a high top byte can't run into the sign bit of an
    // int.
    const uint32_t glyphBytes =
        static_cast<uint32_t>(size[0]) | (static_cast<uint32_t>(size[1]) << 8) |
        (static_cast<uint32_t>(size[2]) << 16) | (static_cast<uint32_t>(size[3]) << 24);
    // The upper limit bounds the allocation below and keeps the later cast to int in range.
    if (glyphBytes == 0 || glyphBytes > static_cast<uint32_t>(MAX_GLYPH_BITMAP) ||
        glyphBytes != static_cast<uint32_t>(page->height) * page->bytesPerRow)
        return nullptr;
    std::unique_ptr<uint8_t[]> bitmap(new uint8_t[glyphBytes]);
    if (!readAll(reader, bitmap.get(), static_cast<int>(glyphBytes), remaining))
        return nullptr;
    // No return with null follows from here on, so the page may now own both arrays.
    page->offsets = offsets.release();
    page->bitmap = bitmap.release();
    return page.release();
}

} // namespace

PegFont* loadFont(const std::string& path)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return nullptr;
    std::unique_ptr<FSAI::IReader> reader(files->createReader(true, path));
    if (!reader || !reader->isOk())
        return nullptr;
    reader->seek(0, 2);
    int remaining = reader->tell();
    reader->seek(0, 0);
    if (!reader->isOk() || remaining < 0)
        return nullptr;

    uint8_t magic[2] = {0, 0};
    // The second byte is read only when the first one matched.
    if (!readAll(*reader, magic, 1, remaining) || magic[0] != kMagic0 ||
        !readAll(*reader, magic + 1, 1, remaining) || magic[1] != kMagic1)
        return nullptr;
    uint8_t header[kHeaderArea];
    if (!readAll(*reader, header, kHeaderArea, remaining))
        return nullptr;

    PegFont* first = nullptr;
    PegFont* last = nullptr;
    while (remaining > 0 && reader->isOk())
    {
        PegFont* page = readPage(*reader, remaining);
        if (page == nullptr)
            break;
        if (last == nullptr)
            first = page;
        else
            last->next = page;
        last = page;
    }
    return first;
}

void releaseFont(PegFont* font)
{
    while (font != nullptr)
    {
        // The link is read before freePage deletes the page that holds it.
        PegFont* next = const_cast<PegFont*>(font->next);
        freePage(font);
        font = next;
    }
}

} // namespace UICUtil
