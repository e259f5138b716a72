#include "serialisation/SERI/CXML2ObjStreamer.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace SERI
{

namespace
{

BTI::ITypedReader& xmlStreamerCheckedReader(BTI::ITypedReader* reader)
{
    TCSI_ASSERT(reader != nullptr);
    return *reader;
}

void xmlStreamerDecodeEntities(std::string& value)
{
    static const struct
    {
        const char* entity;
        char character;
    } kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::size_t out = 0;
    for (std::size_t in = 0; in < value.size();)
    {
        if (value[in] == '&')
        {
            bool replaced = false;
            for (const auto& entry : kEntities)
            {
                const std::size_t length = std::strlen(entry.entity);
                if (value.compare(in, length, entry.entity) == 0)
                {
                    value[out++] = entry.character;
                    in += length;
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        value[out++] = value[in++];
    }
    value.resize(out);
}

// The character of an entity or a one-byte character reference (name without "&" and ";"), -1
// for anything else.
int xmlStreamerCharacterOf(std::string_view name)
{
    static const struct
    {
        const char* name;
        char character;
    } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& entry : kNamed)
        if (name == entry.name)
            return static_cast<unsigned char>(entry.character);
    if (name.size() < 2 || name[0] != '#')
        return -1;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    unsigned number = 0;
    const auto [at, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || at != digits.data() + digits.size() ||
        number > 255)
        return -1;
    return static_cast<int>(number);
}

} // namespace

CXML2ObjStreamer::CXML2ObjStreamer(BTI::ITypedReader* reader, std::vector<IReference*>* references)
    : m_references(references), m_reader(reader), m_scanner(xmlStreamerCheckedReader(reader))
{
    m_contexts.push_back(std::make_unique<CXmlReaderContext>());
    m_contexts.back()->bind(this);
}

CXML2ObjStreamer::~CXML2ObjStreamer() = default;

ISerContext& CXML2ObjStreamer::getContext()
{
    ++m_top;
    if (m_top == m_contexts.size())
    {
        m_contexts.push_back(std::make_unique<CXmlReaderContext>());
        m_contexts.back()->bind(this);
    }
    return currentContext();
}

void CXML2ObjStreamer::releaseContext()
{
    TCSI_ASSERT(m_top > 0);
    --m_top;
}

template <typename T> void CXML2ObjStreamer::get(T& value)
{
    if (m_reader->isOk())
        m_reader->read(value);
}

void CXML2ObjStreamer::read(unsigned char& value)
{
    char character = 0;
    if (!m_reader->isOk())
        return;
    m_reader->read(character);
    if (character == '&')
        decodeCharacter(character);
    value = static_cast<unsigned char>(character);
}
void CXML2ObjStreamer::read(BTI::CByteArray& value)
{
    get(value);
}
void CXML2ObjStreamer::read(float& value)
{
    get(value);
}
void CXML2ObjStreamer::read(uint16_t& value)
{
    get(value);
}
void CXML2ObjStreamer::read(uint32_t& value)
{
    m_reader->read(value);
}
void CXML2ObjStreamer::read(int16_t& value)
{
    get(value);
}
void CXML2ObjStreamer::read(int32_t& value)
{
    get(value);
}
void CXML2ObjStreamer::read(double& value)
{
    get(value);
}
void CXML2ObjStreamer::read(char& value)
{
    if (!m_reader->isOk())
        return;
    m_reader->read(value);
    if (value == '&')
        decodeCharacter(value);
}

void CXML2ObjStreamer::decodeCharacter(char& value)
{
    // Up to the ";" of an entity or a reference such as "&#233;" or "&#xE9;".
    const int position = m_reader->getCurrentPos();
    char text[8];
    const int count = m_reader->readChars(text, static_cast<int>(sizeof text));
    int end = 0;
    while (end < count && text[end] != ';')
        ++end;
    const int decoded =
        end < count ? xmlStreamerCharacterOf(std::string_view(text, static_cast<std::size_t>(end)))
                    : -1;
    if (decoded >= 0)
    {
        value = static_cast<char>(decoded);
        m_reader->setCurrentPos(position + end + 1);
    }
    else if (count > 0)
    {
        // Not one of ours: the "&" stands for itself, as in files written by hand.
        m_reader->setCurrentPos(position);
    }
}
void CXML2ObjStreamer::read(bool& value)
{
    get(value);
}

void CXML2ObjStreamer::read(std::string& value)
{
    get(value);
    if (value.find('&') != std::string::npos)
        xmlStreamerDecodeEntities(value);
}

int CXML2ObjStreamer::readChars(void* data, int length)
{
    return m_reader->readChars(data, length);
}

void CXML2ObjStreamer::fail(int32_t state, std::string_view detail)
{
    if (getState() != eOk)
        return;
    setState(state);
    std::string name(m_currentName);
    name += detail;
    if (state == eBadFormat)
        reportFormatError(m_reader->getCurrentPos(), name.c_str());
    else
        reportReadWriteError(m_reader->getCurrentPos(), name.c_str());
}

void CXML2ObjStreamer::keepName(const char* name)
{
    if (m_currentName.data() != name)
        return;
    // Mostly the same name as the last time.
    if (m_keptName != m_currentName)
        m_keptName.assign(m_currentName);
    m_currentName = m_keptName;
}

bool CXML2ObjStreamer::refuseValueAt(int position)
{
    // The reader stopped inside the value: one that does not parse as its type (a number
    // beyond it among them) is a fault of the data, said with the value as written.
    m_reader->setCurrentPos(position);
    if (!m_reader->isOk())
        return false;
    char text[48] = {};
    const int count = m_reader->readChars(text, static_cast<int>(sizeof text) - 1);
    std::string value(text, static_cast<std::size_t>(count > 0 ? count : 0));
    value = value.substr(0, value.find('<'));
    const std::size_t first = value.find_first_not_of(" \t\r\n");
    value = first == std::string::npos
                ? std::string()
                : value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
    m_reader->setCurrentPos(position);
    fail(eBadFormat, " " + value + " does not fit its type");
    return true;
}

void CXML2ObjStreamer::closeElement()
{
    if (getState() != eOk)
        return;
    switch (m_scanner.expectEndTag(currentContext().getElementName()))
    {
    case CXmlScanner::eMatch:
        break;
    case CXmlScanner::eBadFormat:
        fail(eBadFormat);
        break;
    case CXmlScanner::eReadFailure:
        fail(eReadWriteError);
        break;
    }
}

bool CXML2ObjStreamer::hasCharactersLeft(int32_t count)
{
    if (count <= 0)
        return true;
    // A reader ignores positions beyond its data: whether the jump lands tells the length.
    const int position = m_reader->getCurrentPos();
    const int64_t target = int64_t(position) + count - 1;
    if (target > INT32_MAX)
        return false;
    m_reader->setCurrentPos(static_cast<int>(target));
    const bool landed = m_reader->getCurrentPos() == target;
    m_reader->setCurrentPos(position);
    return landed;
}

void CXML2ObjStreamer::readSimpleAttribute(ISimpleAttribute& attribute)
{
    m_currentName = attribute.getName();
    const int position = m_reader->getCurrentPos();
    bool selfClosing = false;
    if (m_scanner.expectStartTag(m_currentName, m_attributes, selfClosing))
    {
        if (!selfClosing)
        {
            const int valueAt = m_reader->getCurrentPos();
            attribute.read(*this);
            if (!m_reader->isOk() && getState() == eOk && refuseValueAt(valueAt))
                return;
            switch (m_scanner.expectEndTag(m_currentName))
            {
            case CXmlScanner::eMatch:
                break;
            case CXmlScanner::eBadFormat:
                fail(eBadFormat);
                return;
            case CXmlScanner::eReadFailure:
                fail(eReadWriteError);
                return;
            }
        }
        if (const std::string_view* alias = m_attributes.value("ALIAS"))
        {
            if (ISimpleAttribute* copy = attribute.clone())
            {
                copy->setAlias(std::string(*alias));
                getAliasList().push_back(RcPtr<ISimpleAttribute>(copy));
            }
        }
        return;
    }
    if (attribute.isMandatory())
        fail(eBadFormat);
    else if (!m_reader->isOk())
        fail(eReadWriteError);
    else
        m_reader->setCurrentPos(position);
}

template <typename T> void CXML2ObjStreamer::readContent(T& item, bool selfClosing)
{
    if (selfClosing)
        return;
    // Refused by the name of the element that opens the level too many.
    if (!readNested(item))
    {
        fail(eBadFormat);
        return;
    }
    closeElement();
}

void CXML2ObjStreamer::readComplexType(IComplexType& object)
{
    readComplexTypeHere(object);
    keepName(object.getName());
}

void CXML2ObjStreamer::readComplexTypeHere(IComplexType& object)
{
    m_currentName = object.getName();
    if (!m_reader->isOk())
    {
        fail(eReadWriteError);
        return;
    }
    bool selfClosing = false;
    if (!m_scanner.expectStartTag(m_currentName, m_attributes, selfClosing))
    {
        fail(eBadFormat);
        return;
    }
    currentContext().setElementName(m_currentName);
    const std::string_view* id = m_attributes.value("ID");
    if (id == nullptr)
    {
        fail(eBadFormat);
        return;
    }
    // An object id is 16 bits: another number would become another object's id.
    const int32_t objectId = CXmlScanner::toNumber(*id);
    if (objectId < 0 || objectId > UINT16_MAX)
    {
        fail(eBadFormat, " ID " + std::string(id->substr(0, id->find_last_not_of(' ') + 1)));
        return;
    }
    object.setObjectId(static_cast<uint16_t>(objectId));
    if (const std::string_view* version = m_attributes.value("VERSION"))
        object.setVersion(CXmlScanner::toNumber(*version));
    readContent(object, selfClosing);
}

bool CXML2ObjStreamer::openNestedElement(const char* name, bool& selfClosing)
{
    m_currentName = name;
    if (!m_reader->isOk())
    {
        fail(eReadWriteError);
        return false;
    }
    selfClosing = false;
    if (!m_scanner.expectStartTag(m_currentName, m_attributes, selfClosing))
    {
        // Nested objects and collections are never optional.
        fail(m_reader->isOk() ? eBadFormat : eReadWriteError);
        return false;
    }
    currentContext().setElementName(m_currentName);
    return true;
}

void CXML2ObjStreamer::readComplexAttribute(CComplexAttribute& attribute)
{
    readComplexAttributeHere(attribute);
    keepName(attribute.getName());
}

void CXML2ObjStreamer::readComplexAttributeHere(CComplexAttribute& attribute)
{
    bool selfClosing = false;
    if (!openNestedElement(attribute.getName(), selfClosing))
        return;
    const std::string_view* type = m_attributes.value("TYPE");
    if (type == nullptr)
    {
        fail(eBadFormat);
        return;
    }
    if (*type == "NULL")
    {
        // Only a slot that may be empty can be emptied by the data.
        if (!attribute.isDynamic())
        {
            fail(eBadFormat);
            return;
        }
        attribute.clearObject();
        if (!selfClosing)
            closeElement();
        return;
    }
    // A collection's elements are mostly of one class.
    if (m_typeName != *type)
        m_typeName.assign(*type);
    if (attribute.createObject(m_typeName) == nullptr)
    {
        fail(eBadFormat);
        return;
    }
    readContent(attribute, selfClosing);
}

void CXML2ObjStreamer::readCollection(ICollectionAttribute& attribute)
{
    readCollectionHere(attribute);
    keepName(attribute.getName());
}

void CXML2ObjStreamer::readCollectionHere(ICollectionAttribute& attribute)
{
    bool selfClosing = false;
    if (!openNestedElement(attribute.getName(), selfClosing))
        return;
    const std::string_view* sizeText = m_attributes.value("SIZE");
    if (sizeText == nullptr)
    {
        attribute.setSize(0);
        fail(eBadFormat);
        return;
    }
    const int32_t size = CXmlScanner::toNumber(*sizeText);
    // Every item takes at least one character.
    if (size < 0 || (!selfClosing && !hasCharactersLeft(size)))
    {
        attribute.setSize(0);
        fail(eBadFormat);
        return;
    }
    attribute.setSize(size);
    readContent(attribute, selfClosing);
}

} // namespace SERI
