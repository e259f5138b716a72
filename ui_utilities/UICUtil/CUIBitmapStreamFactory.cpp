#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/CMemoryCard.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/peg/PegRunLength.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/UICUtilTraceZone.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace UICUtil
{

namespace
{

const char* const kScriptArchives[] = {"startupscripts.zip", "servicescripts.zip",
                                       "servicescriptsstandard.zip", "testscripts.zip"};
const char* const kPictureTypes[] = {"png", "bmp", "gif"};
const char kLanguagePrefix[] = "language::";

std::string lowerCase(std::string text)
{
    SERI::toLower(text);
    return text;
}

std::string formatted(const char* format, const std::string& value)
{
    const int size = std::snprintf(nullptr, 0, format, value.c_str());
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, value.c_str());
    out.resize(static_cast<size_t>(size));
    return out;
}

// The letters of the missing-bitmap picture, 5 x 8 each ('#' ink).
struct SGlyph
{
    char letter;
    const char* rows[8];
};

const SGlyph kGlyphs[] = {
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "....."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", "....."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", "....."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#", "....."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", "....."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", "....."}},
};

constexpr uint8_t kMissingBackground = 252;
constexpr uint8_t kMissingInk = 0;

void drawWord(uint8_t* pixels, const char* word, int top)
{
    const int count = static_cast<int>(std::strlen(word));
    int x = (CUIBitmapStreamFactory::MISSING_WIDTH - (count * 6 - 1)) / 2;
    for (const char* c = word; *c != '\0'; ++c, x += 6)
    {
        for (const SGlyph& glyph : kGlyphs)
        {
            if (glyph.letter != *c)
                continue;
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 5; ++column)
                    if (glyph.rows[row][column] == '#')
                        pixels[(top + row) * CUIBitmapStreamFactory::MISSING_WIDTH + x + column] =
                            kMissingInk;
        }
    }
}

} // namespace

// ---- CStreamReader

CUIBitmapStreamFactory::CStreamReader::CStreamReader(const RcPtr<FSAI::IReader>& reader,
                                                     const std::string& type, bool lasting)
    : m_reader(reader), m_type(type), m_lasting(lasting)
{
    if (m_reader.isNull() || !m_reader->isOk())
        return;
    const int start = m_reader->tell();
    m_reader->seek(0, 2);
    const int end = m_reader->tell();
    m_reader->seek(start, 0);
    m_size = m_reader->isOk() && end > start ? end - start : 0;
}

int CUIBitmapStreamFactory::CStreamReader::read(uint8_t* buffer, int count)
{
    if (m_reader.isNull() || !m_reader->isOk())
        return 0;
    return m_reader->read(buffer, count);
}

// ---- the factory

CUIBitmapStreamFactory::CUIBitmapStreamFactory()
{
    if (UIF::getBitmapStreamFactory() != nullptr)
        TCSI_FAIL("a bitmap stream factory is registered already");
    UIF::setBitmapStreamFactory(this);
}

CUIBitmapStreamFactory::~CUIBitmapStreamFactory()
{
    if (UIF::getBitmapStreamFactory() == this)
        UIF::setBitmapStreamFactory(nullptr);
}

UIF::CUIFValueModel* CUIBitmapStreamFactory::createLanguageModel()
{
    return new CModelLanguages();
}

std::string CUIBitmapStreamFactory::languageArchive(bool mapUndefined) const
{
    std::string language = lowerCase(m_language);
    if (mapUndefined && language == "undefined")
        language = "english";
    return LANGUAGE_PREFIX + language + ".zip";
}

bool CUIBitmapStreamFactory::openArchive(RcPtr<SERI::IFileContainer>& slot, const std::string& name)
{
    if (slot.isNull())
        SERI::IFileContainer::CFactory::getInstance().openContainer(slot, name);
    return !slot.isNull();
}

bool CUIBitmapStreamFactory::openLanguageArchive(const std::string& name)
{
    // Pictures read the language "undefined" as English, pages do not: the slot holds the archive
    // of the name last asked for.
    if (!m_languageArchive.isNull() && m_languageArchiveName != name)
        m_languageArchive = RcPtr<SERI::IFileContainer>();
    m_languageArchiveName = name;
    return openArchive(m_languageArchive, name);
}

CUIBitmapStreamFactory::IStreamReader*
CUIBitmapStreamFactory::findInArchive(RcPtr<SERI::IFileContainer>& archive,
                                      const std::string& member)
{
    if (member.empty() || archive.isNull())
        return nullptr;
    for (const char* type : kPictureTypes)
    {
        RcPtr<FSAI::IReader> reader;
        archive->openReader(reader, (member + "." + type).c_str());
        if (!reader.isNull())
            return new CStreamReader(reader, type, true);
    }
    return nullptr;
}

CUIBitmapStreamFactory::IStreamReader*
CUIBitmapStreamFactory::openLooseFile(const std::string& member)
{
    if (!isPlainName(member))
    {
        traceWarning("bitmap '" + member + "' is not looked for on the card: not a plain name");
        return nullptr;
    }
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    // Most names no archive holds are on no card either, and a card without the folder is
    // the rule: one look at the folder spares the case-blind search of each file's path.
    const std::string folder = FSAI::CMemoryCard::IMPORT_FOLDER;
    if (files == nullptr || !files->exists(folder.substr(0, folder.size() - 1)))
        return nullptr;
    for (const char* type : {"png", "gif"})
    {
        const std::string path = FSAI::CMemoryCard::IMPORT_FOLDER + member + "." + type;
        RcPtr<FSAI::IReader> reader(files->createReader(true, path));
        if (!reader.isNull() && reader->isOk())
            return new CStreamReader(reader, path.substr(path.size() - 3));
    }
    return nullptr;
}

CUIBitmapStreamFactory::IStreamReader* CUIBitmapStreamFactory::openStream(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    const std::string language = languageArchive(true);
    const std::string english = std::string(LANGUAGE_PREFIX) + "english.zip";
    std::string member = name;
    IStreamReader* found = nullptr;
    if (member.rfind(kLanguagePrefix, 0) == 0)
    {
        member = member.substr(sizeof kLanguagePrefix - 1);
        openLanguageArchive(language);
        found = findInArchive(m_languageArchive, member);
    }
    if (found == nullptr)
    {
        openArchive(m_graphics, GRAPHICS_ARCHIVE);
        found = findInArchive(m_graphics, member);
    }
    if (found == nullptr)
    {
        openLanguageArchive(language);
        found = findInArchive(m_languageArchive, member);
    }
    if (found == nullptr && language != english)
    {
        openArchive(m_english, english);
        found = findInArchive(m_english, member);
    }
    if (found == nullptr && !member.empty())
        found = openLooseFile(member);
    return found;
}

bool CUIBitmapStreamFactory::exists(const char* name)
{
    std::unique_ptr<IStreamReader> reader(openStream(name));
    return reader != nullptr;
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::imageBody(const std::string& source)
{
    return new UIF::CUIFSimpleTextProvider(
        formatted("<body><img src=\"%s\"/></body>", source).c_str(), true);
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::findPagePicture(RcPtr<SERI::IFileContainer>& archive,
                                                               const std::string& stem)
{
    if (archive.isNull())
        return nullptr;
    for (const char* type : {".png", ".gif", ".bmp"})
        if (archive->findMember((stem + type).c_str()) != 0)
            return imageBody(stem + type);
    return nullptr;
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::readPage(const std::string& name,
                                                        RcPtr<FSAI::IReader>& reader)
{
    reader->seek(0, 2);
    const int size = reader->tell();
    reader->seek(0, 0);
    if (!reader->isOk() || size < 0)
        return nullptr;
    if (size > MAX_PAGE_SIZE)
    {
        traceWarning("page '" + name + "' of " + std::to_string(size) +
                     " bytes is not shown: more than " + std::to_string(MAX_PAGE_SIZE));
        return nullptr;
    }
    std::string text(static_cast<size_t>(size), '\0');
    int got = 0;
    while (got < size)
    {
        const int count = reader->read(text.data() + got, size - got);
        if (count <= 0)
            break;
        got += count;
    }
    text.resize(static_cast<size_t>(got));
    return new UIF::CUIFSimpleTextProvider(text.c_str(), true);
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::getPageText(const char* page)
{
    if (page == nullptr || *page == '\0')
        return nullptr;
    const std::string name = page;
    m_lastPage = name;
    // A name shorter than an extension has none: it is its own stem.
    const bool hasExtension = name.size() >= 4;
    const std::string extension = hasExtension ? name.substr(name.size() - 4) : std::string();
    const std::string stem = hasExtension ? name.substr(0, name.size() - 4) : name;
    if (extension == ".gif" || extension == ".png" || extension == ".bmp")
        return imageBody(name);

    const std::string language = languageArchive(false);
    const std::string english = std::string(LANGUAGE_PREFIX) + "english.zip";
    auto good = [](RcPtr<FSAI::IReader>& reader) { return !reader.isNull() && reader->isOk(); };

    RcPtr<FSAI::IReader> reader;
    if (openLanguageArchive(language))
        m_languageArchive->openReader(reader, name.c_str());
    if (!good(reader))
    {
        if (UIF::IUIFTextProvider* picture = findPagePicture(m_languageArchive, stem))
            return picture;
    }
    if (!good(reader) && language != english && openArchive(m_english, english))
        m_english->openReader(reader, name.c_str());
    if (reader.isNull())
    {
        RcPtr<SERI::IFileContainer> service;
        if (openArchive(service, SERVICE_SCRIPTS))
            service->openReader(reader, name.c_str());
    }
    if (reader.isNull())
    {
        FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
        if (!isPlainName(name))
            traceWarning("page '" + name + "' is not looked for on the card: not a plain name");
        else if (files != nullptr)
            reader = files->createReader(true, FSAI::CMemoryCard::IMPORT_FOLDER + name);
    }
    if (good(reader))
    {
        if (UIF::IUIFTextProvider* text = readPage(name, reader))
            return text;
    }
    else if (language != english)
    {
        if (UIF::IUIFTextProvider* picture = findPagePicture(m_english, stem))
            return picture;
    }
    return new UIF::CUIFSimpleTextProvider(
        formatted("<body><font color=red>Page %s not found!</font></body>", name).c_str(), true);
}

UIF::CUIFValueModel* CUIBitmapStreamFactory::getParameterModel(const char* key)
{
    if (key == nullptr)
        return nullptr;
    const int id = PARI::CParameterKeyTable::getIdByName(key);
    if (id < 0)
        return nullptr;
    if (!m_parameters)
        m_parameters = std::make_unique<UICI::CUIParameters>();
    return m_parameters->getParamAdapter(id);
}

const PegBitmap& CUIBitmapStreamFactory::getMissingBitmap()
{
    static const std::vector<uint8_t> code = [] {
        std::array<uint8_t, MISSING_WIDTH * MISSING_HEIGHT> pixels;
        pixels.fill(kMissingBackground);
        drawWord(pixels.data(), "missing", 4);
        drawWord(pixels.data(), "image!", 16);
        return pegRunLengthEncode(pixels.data(), pixels.size());
    }();
    static const PegBitmap bitmap = [] {
        PegBitmap b;
        b.flags = PegBitmap::RunLength;
        b.bitsPerPixel = 8;
        b.width = MISSING_WIDTH;
        b.height = MISSING_HEIGHT;
        b.transparentColor = 0;
        b.pixels = code.data();
        b.codeSize = static_cast<uint32_t>(code.size());
        return b;
    }();
    return bitmap;
}

const uint8_t* CUIBitmapStreamFactory::getMissingBitmapStream(const char*, int32_t& length)
{
    static int32_t s_length = 0;
    static const std::unique_ptr<uint8_t[]> s_stream =
        UIF::createRawBitmapStream(&getMissingBitmap(), s_length);
    length = s_length;
    return s_stream.get();
}

bool CUIBitmapStreamFactory::isPlainName(const std::string& name)
{
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

bool CUIBitmapStreamFactory::isRunnableScript(const std::string& path)
{
    const size_t bar = path.find('|');
    if (bar == std::string::npos)
        return false;
    const std::string archive = lowerCase(path.substr(0, bar));
    const std::string member = path.substr(bar + 1);
    bool known = false;
    for (const char* name : kScriptArchives)
        known = known || archive == name;
    return known && !member.empty() && member.find_first_of("/\\|") == std::string::npos &&
           member.find("..") == std::string::npos;
}

void CUIBitmapStreamFactory::runScript(const char* path)
{
    const std::string script = path != nullptr ? path : "";
    if (!isRunnableScript(script))
    {
        traceWarning("script link of page '" + m_lastPage + "' refused: '" + script +
                     "' is no member of the machine's script archives");
        return;
    }
    auto* executer = new CMDI::CCmdExecuter();
    if (executer->load(script.c_str()))
        (void)executer->execute(nullptr, true);
    else
        executer->terminate();
}

void CUIBitmapStreamFactory::setLanguage(const char* language)
{
    const std::string name = language != nullptr ? language : "";
    if (name == m_language)
        return;
    m_language = name;
    m_languageArchive = RcPtr<SERI::IFileContainer>();
    m_english = RcPtr<SERI::IFileContainer>();
    UIF::CUIFLoadableBitmapProvider::unloadAll();
    send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_CURRENT_LANGUAGE, new PARI::CVariant(name))));
}

void CUIBitmapStreamFactory::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != PARI::TAV_CURRENT_LANGUAGE)
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (value == nullptr || value->isEmpty())
        return;
    std::string name;
    if (value->isString())
        name = value->getString();
    else
        value->toText(name);
    setLanguage(name.c_str());
}

bool CUIBitmapStreamFactory::createThings()
{
    return UICI::IUIBehavior::createThings();
}

void CUIBitmapStreamFactory::terminate()
{
    UICI::IUIBehavior::terminate();
}

bool CUIBitmapStreamFactory::setThread(OMThread* thread)
{
    return getContainer()->setThread(thread);
}

void CUIBitmapStreamFactory::start()
{
    getContainer()->start();
}

void CUIBitmapStreamFactory::initialize(UICI::CUIConfirmationPtr handle)
{
    subscribe(PARI::TAV_CURRENT_LANGUAGE, true);
    UICI::IUIBehavior::initialize(handle);
}

void CUIBitmapStreamFactory::deInitialize(UICI::CUIConfirmationPtr handle)
{
    subscribe(PARI::TAV_CURRENT_LANGUAGE, false);
    UICI::IUIBehavior::deInitialize(handle);
}

} // namespace UICUtil
