/*
 * Loads a table of application revisions, checks it as a whole and picks the file that fits the
 * connected foot. load() has to come first: it empties the table, has the persistence manager fill
 * it and lets validate() keep or discard the result. findUpdateFile() and findCompatibleFile()
 * then differ only in the condition they give findFile(), which compares the elements with the
 * versions in m_record and leaves the name in m_updateFileName.
 */
#include "stitch_regulator/ASL/CUpdateTable.h"

#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLTraceZone.h"
#include "stitch_regulator/ASL/CZltVersions.h"

namespace ASL
{

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of the leading digits of the two characters at from; 0 when there is none.
int pieceValue(const std::string& text, std::size_t from)
{
    // "7x" gives 7 and "x7" gives 0, because reading stops at the first character that is no
    // digit.
    int value = 0;
    for (std::size_t i = from; i < from + 2 && i < text.size() && isDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

CUpdateTable::CUpdateTable(CZltVersions* versions) : m_record(versions)
{
    TCSI_ASSERT(versions != nullptr);
}

CUpdateTable::~CUpdateTable() = default;

void CUpdateTable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Date", m_date);
    SERI::declare(context, "Updatetablerevision", m_tableRevision);
    // Passing this makes the table the factory for the elements, through create().
    SERI::declare(context, "Versions", m_versions, this);
}

SERI::IComplexType* CUpdateTable::create(const std::string& className)
{
    if (className != CZltVersionElement::CLASS_NAME)
    {
        // Only the first foreign class name is kept, for the message in validate(), which refuses
        // the table because of it.
        if (m_foreignClass.empty())
            m_foreignClass = className.empty() ? "(none)" : className;
        return nullptr;
    }
    return new CZltVersionElement();
}

bool CUpdateTable::load()
{
    clearVersions();
    m_foreignClass.clear();
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool read = persistence != nullptr && persistence->loadObject(this);
    if (!read)
        traceError(std::string(CLASS_NAME) + ": the table cannot be loaded; no update is proposed");
    // Called after a failed read as well, so that elements already read are discarded.
    return validate(read);
}

bool CUpdateTable::validate(bool read)
{
    bool valid = read;
    if (valid && !m_foreignClass.empty())
    {
        traceError(std::string(CLASS_NAME) + ": \"Versions\" holds an element of class \"" +
                   m_foreignClass + "\", not " + CZltVersionElement::CLASS_NAME +
                   "; the table is refused");
        valid = false;
    }
    // Stops at the first bad field; the trace counts elements from 1.
    for (std::size_t i = 0; valid && i < m_versions.size(); ++i)
    {
        const CZltVersionElement& element = *m_versions[i];
        const std::pair<const char*, const std::string*> fields[] = {
            {"ZLTHardwarerevision", &element.getHardwareRevision()},
            {"ZLTBootloaderrevision", &element.getBootloaderRevision()},
            {"ZLTApplicationrevision", &element.getApplicationRevision()}};
        for (const auto& [name, value] : fields)
        {
            if (!isRevision(*value))
            {
                traceError(std::string(CLASS_NAME) + ": element " + std::to_string(i + 1) +
                           " field \"" + name + "\" value \"" + *value +
                           "\" is not two digits, a separator and two digits; the table is "
                           "refused");
                valid = false;
                break;
            }
        }
    }
    m_foreignClass.clear();
    // All or nothing: one bad element empties the table, and the searches then find no file.
    if (!valid)
        clearVersions();
    return valid;
}

bool CUpdateTable::isRevision(const std::string& text)
{
    // "01.23" passes and "1.234" does not; the separator may be any printable ASCII character.
    return text.size() == 5 && isDigit(text[0]) && isDigit(text[1]) && text[2] >= 0x20 &&
           text[2] <= 0x7E && isDigit(text[3]) && isDigit(text[4]);
}

int CUpdateTable::footNumber(const std::string& identity)
{
    // The identity has no separator: "0123" gives 1 * 100 + 23 = 123, the same number
    // revisionNumber() gives for "01.23", so the two can be compared.
    return pieceValue(identity, 0) * 100 + pieceValue(identity, 2);
}

int CUpdateTable::revisionNumber(const std::string& revision)
{
    return pieceValue(revision, 0) * 100 + pieceValue(revision, 3);
}

bool CUpdateTable::findUpdateFile()
{
    const std::string application = m_record->getApplicationVersion();
    const int current = application == "Invalid" ? 0 : footNumber(application);
    return findFile([current](int revision) { return revision > current; });
}

bool CUpdateTable::findCompatibleFile()
{
    // Takes any application revision, including the current one or an older one; bootloader and
    // hardware still have to match.
    return findFile([](int) { return true; });
}

bool CUpdateTable::findFile(const std::function<bool(int)>& wanted)
{
    const int bootloader = footNumber(m_record->getBootloaderVersion());
    const int hardware = footNumber(m_record->getHardwareRevision());
    // The first match in table order wins, not the highest revision.
    for (const std::unique_ptr<CZltVersionElement>& element : m_versions)
    {
        const std::string& revision = element->getApplicationRevision();
        // Only checked revisions reach a file name.
        if (!isRevision(revision))
            continue;
        if (wanted(revisionNumber(revision)) &&
            revisionNumber(element->getBootloaderRevision()) == bootloader &&
            revisionNumber(element->getHardwareRevision()) == hardware)
        {
            // The separator is left out: "01.23" becomes ZLTApplication0123.hex.
            m_updateFileName =
                "ZLTApplication" + revision.substr(0, 2) + revision.substr(3, 2) + ".hex";
            return true;
        }
    }
    // m_updateFileName keeps its former value here, so callers must go by the result.
    return false;
}

void CUpdateTable::clearVersions()
{
    m_versions.clear();
}

} // namespace ASL
