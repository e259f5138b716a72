/*
 * Keeps error and warning texts by number in two maps and answers a lookup with a reference to the
 * stored text. The first getInstance wires the package, then create makes the table and fills both
 * maps from the constant rows below. A number without a row gets a fixed "unknown" text instead of
 * a failure, so callers need no check of their own. After destroy the next getInstance builds a
 * new table.
 */
#include "pattern_model/USP/CDefaultErrorTable.h"

#include "pattern_model/USP/CUspManager.h"
namespace USP
{

namespace
{

// The text is a literal, and addError or addWarning copies it into a std::string when the maps are
// filled.
struct STextRow
{
    int id;
    const char* text;
};

// Error 12 is not assigned.
constexpr STextRow kErrors[] = {
    {1, "This file cannot be loaded"},
    {2, "This file cannot be saved"},
    {3, "This file cannot be edited"},
    {4, "Invalid edit-state"},
    {5, "Invalid arguments supplied in edit-command"},
    {6, "The edit command failed"},
    {7, "This file cannot be processed"},
    {8, "The geometrical reference information in this file is not valid"},
    {9, "A segment needs at least 2 actions"},
    {10, "A pattern needs at least 1 segment"},
    {11, "Invalid combination child count"},
    {13, "Invalid design-scale-restriction in x-direction"},
    {14, "Invalid design-scale-restriction in y-direction"},
    {15, "Invalid actuator-scale-restriction in x-direction"},
    {16, "Invalid actuator-scale-restriction in y-direction"},
    {17, "Invalid machine-range in x-direction"},
    {18, "Invalid machine-range in y-direction"},
    {19, "Invalid constellation-range (from presser-foot, needle and stitchplate) in x-direction"},
    {20, "Fatal scale restriction in x-direction"},
    {21, "Fatal scale restriction in y-direction"},
    {22, "Cannot have more than one pattern in single mode"},
    {23, "Invalid snapshot request"},
    {24, "Invalid request, because the processor is not set up"},
    {25, "Invalid request, because the processor is not initialized (no valid combination!?)"},
    {26, "Invalid request, because the combination is not processed."},
    {27, "Invalid rewind request"},
    {28, "Not all properties needed for LMS are found."},
    {29, "The sewing mode is inconsistent."},
    {30, "Invalid sewing mode for snapshot"},
    {31, "The geometry of all segments in a buttonhole must be defined using references at least "
         "in x-direction"},
    {32, "The owner of a referenced property cannot be found"},
    {33, "The control link of a referenced property cannot be found"},
    {34, "Invalid request, because the element is not processed."},
    {35, "Segments with satin-elongation need an even number of actions"},
    {36, "Memory is low for CVariant"},
    {37, "Memory is empty for CVariant"},
    {38, "Memory is low for CParameter"},
    {39, "Memory is empty for CParameter"},
    {40, "Memory is low for CCommand"},
    {41, "Memory is empty for CCommand"},
    {42, "Memory is low for CAction"},
    {43, "Memory is empty for CAction"},
    {44, "Memory is low for CSegment"},
    {45, "Memory is empty for CSegment"},
    {46, "Memory is low for CPattern"},
    {47, "Memory is empty for CPattern"},
    {48, "Memory is low for CCombination"},
    {49, "Memory is empty for CCombination"},
    {50, "Operation failed due to lack of memory"},
    {51, "Geometry of a segment and its functionality in X-direction are inconsistent. Cannot "
         "determine scaling behaviour."},
    {52, "Geometry of a segment and its functionality in Y-direction are inconsistent. Cannot "
         "determine scaling behaviour."},
    {53, "Geometry of a pattern and its functionality in X-direction are inconsistent. Cannot "
         "determine scaling behaviour."},
    {54, "Geometry of a pattern and its functionality in Y-direction are inconsistent. Cannot "
         "determine scaling behaviour."},
    {55, "The combination supplied cannot be used for securing stitches."},
    {56, "The combination contains at least one misplaced subdivider."},
    {57, "Owner with reference dependency to this element found"},
};

// Numbered apart from the errors: 11 is a child count problem there and a cut pass here, so an id
// means nothing without knowing which table it belongs to.
constexpr STextRow kWarnings[] = {
    {1, "This file cannot be reset completely"},
    {2, "A missing default property was added"},
    {3, "Cannot determine machine-range"},
    {4, "Cannot determine constellation-range (from presser-foot, needle and stitchplate)"},
    {5, "Cannot determine sewable range"},
    {6, "Rewind cannot be done completely"},
    {7, "Cannot necessarily fade in time under all circumstances"},
    {8, "An invalid property is ignored"},
    {9, "A command update is only possible, if the processor is positioned on an action."},
    {10, "Coordinates in X-direction are ignored for securing stitches."},
    {11, "A pass without an end was cut at its command limit"},
};

} // namespace

CDefaultErrorTable* CDefaultErrorTable::s_instance = nullptr;

void CDefaultErrorTable::create()
{
    // A second call does nothing, so a table that already exists keeps its texts and the
    // references to them.
    if (s_instance == nullptr)
    {
        s_instance = new CDefaultErrorTable();
        s_instance->initializeTexts();
    }
}

CDefaultErrorTable* CDefaultErrorTable::getInstance()
{
    if (s_instance == nullptr)
    {
        // Wiring comes first; the create below then makes the table if the wiring has not, and
        // otherwise leaves it alone.
        CUspManager::wirePackage();
    }
    create();
    return s_instance;
}

void CDefaultErrorTable::destroy()
{
    // References to this table's texts end here. The pointer goes back to null so that create can
    // build again; without a table the delete has no effect.
    delete s_instance;
    s_instance = nullptr;
}

const std::string& CDefaultErrorTable::unknownErrorText()
{
    // Never deleted, so the reference holds even while other static objects are being destroyed,
    // and it does not depend on a table being alive.
    static const std::string* text = new std::string("unknown error");
    return *text;
}

const std::string& CDefaultErrorTable::unknownWarningText()
{
    static const std::string* text = new std::string("unknown warning");
    return *text;
}

const std::string& CDefaultErrorTable::getErrorText(int id) const
{
    // find rather than operator[], which would add an empty text for the missing id and cannot be
    // used in a const method. Error 12 has no row and so answers "unknown error".
    auto found = m_errors.find(id);
    return found != m_errors.end() ? found->second : unknownErrorText();
}

const std::string& CDefaultErrorTable::getWarningText(int id) const
{
    auto found = m_warnings.find(id);
    return found != m_warnings.end() ? found->second : unknownWarningText();
}

void CDefaultErrorTable::addError(int id, const std::string& text)
{
    // emplace leaves an existing entry untouched, so running initializeTexts twice changes
    // nothing. Map entries do not move when others are added, which keeps earlier references
    // valid.
    m_errors.emplace(id, text);
}

void CDefaultErrorTable::addWarning(int id, const std::string& text)
{
    m_warnings.emplace(id, text);
}

void CDefaultErrorTable::initializeTexts()
{
    for (const STextRow& row : kErrors)
    {
        addError(row.id, row.text);
    }
    for (const STextRow& row : kWarnings)
    {
        addWarning(row.id, row.text);
    }
}

} // namespace USP
