/*
 * Rebuilds an object graph from the indented text form, matching names character by character and
 * letting the typed reader parse the values. The text has to hold the attributes in the order in
 * which the objects declare them, since a name is only compared with the expected one and never
 * searched for. Each structured read checks the reader, matches the name and then lets the object
 * or attribute read itself through this streamer. The first failure sets the state and is
 * reported; later ones are ignored.
 */
#include "serialisation/SERI/CString2ObjStreamer.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

namespace
{

// The white space of the C library's isspace in the C locale, without a call per character.
bool stringStreamerIsSpace(char c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

CString2ObjStreamer::CString2ObjStreamer(BTI::ITypedReader* reader,
                                         std::vector<IReference*>* references)
    : m_references(references), m_reader(reader)
{
    TCSI_ASSERT(reader != nullptr);
    m_context.bind(this);
}

CString2ObjStreamer::CString2ObjStreamer(BTI::ITypedReader* reader, IStreamer* outer,
                                         std::vector<IReference*>* references)
    : m_references(references), m_reader(reader)
{
    TCSI_ASSERT(reader != nullptr);
    m_context.bind(outer);
}

// Leaves the value as it was once the reader has failed, so callers preset one they can rely on: 0
// for an object id, -1 for a collection size.
template <typename T> void CString2ObjStreamer::get(T& value)
{
    if (m_reader->isOk())
        m_reader->read(value);
}

void CString2ObjStreamer::read(unsigned char& value)
{
    get(value);
}
void CString2ObjStreamer::read(BTI::CByteArray& value)
{
    get(value);
}
void CString2ObjStreamer::read(float& value)
{
    get(value);
}
void CString2ObjStreamer::read(uint16_t& value)
{
    get(value);
}
void CString2ObjStreamer::read(uint32_t& value)
{
    get(value);
}
void CString2ObjStreamer::read(std::string& value)
{
    get(value);
}
void CString2ObjStreamer::read(int16_t& value)
{
    get(value);
}
void CString2ObjStreamer::read(int32_t& value)
{
    get(value);
}
void CString2ObjStreamer::read(double& value)
{
    get(value);
}
void CString2ObjStreamer::read(char& value)
{
    get(value);
}
void CString2ObjStreamer::read(bool& value)
{
    get(value);
}

int CString2ObjStreamer::readChars(void* data, int length)
{
    return m_reader->readChars(data, length);
}

// The position reported is where the reader stands after the mismatch, not where the name began.
void CString2ObjStreamer::fail(int32_t state)
{
    if (getState() != eOk)
        return;
    setState(state);
    if (state == eBadFormat)
        reportFormatError(m_reader->getCurrentPos(), nullptr);
    else
        reportReadWriteError(m_reader->getCurrentPos(), nullptr);
}

void CString2ObjStreamer::failTooDeep(const char* name)
{
    if (getState() != eOk)
        return;
    setState(eBadFormat);
    // Unlike other format errors of this reader, this one names where the data went too deep.
    reportFormatError(m_reader->getCurrentPos(), name);
}

// Consumes the white space and also the first character behind it, which comes back in c. Callers
// must start with that character, because the next read continues after it.
bool CString2ObjStreamer::skipWhitespace(char& c)
{
    do
    {
        if (!m_reader->isOk())
            return false;
        m_reader->read(c);
    } while (stringStreamerIsSpace(c));
    return true;
}

// Also consumes the one character behind the name, which must be white space. For "Foo", the text
// "Foo 7" matches and leaves the reader at the 7, while "Foobar" fails at the 'b'.
bool CString2ObjStreamer::matchClassName(std::string_view name)
{
    char c = 0;
    if (!skipWhitespace(c))
        return false;
    for (char expected : name)
    {
        if (c != expected || !m_reader->isOk())
            return false;
        m_reader->read(c);
    }
    return stringStreamerIsSpace(c);
}

// Reads on to the '=' even after a mismatch. Counting the characters catches names that are too
// short or too long: for "Key", "Ke=" ends with a count of 2 and "Keys=" runs past the end. A
// blank before the '=' counts as a character too, so "Key =" does not match.
bool CString2ObjStreamer::matchAttributeName(std::string_view name)
{
    char c = 0;
    if (!skipWhitespace(c))
        return false;
    std::size_t at = 0;
    bool matches = true;
    while (c != '=')
    {
        if (!m_reader->isOk())
            return false;
        if (at >= name.size() || c != name[at])
            matches = false;
        ++at;
        m_reader->read(c);
    }
    return matches && at == name.size();
}

bool CString2ObjStreamer::hasCharactersLeft(int32_t count)
{
    if (count <= 0)
        return true;
    // A reader ignores positions beyond its data: whether the jump lands tells the length.
    const int position = m_reader->getCurrentPos();
    // The position of the last character needed: 100 with a count of 50 gives 149. The sum is
    // formed in 64 bits because a corrupt count near INT32_MAX would overflow an int.
    const int64_t target = int64_t(position) + count - 1;
    if (target > INT32_MAX)
        return false;
    m_reader->setCurrentPos(static_cast<int>(target));
    const bool landed = m_reader->getCurrentPos() == target;
    // The items are read from here, so the probe has to put the position back.
    m_reader->setCurrentPos(position);
    return landed;
}

void CString2ObjStreamer::readComplexType(IComplexType& object)
{
    if (!m_reader->isOk())
    {
        fail(eReadWriteError);
        return;
    }
    if (!matchClassName(object.getName()))
    {
        // If the reader is still in order, the text itself was wrong; otherwise the data ended or
        // could not be read.
        fail(m_reader->isOk() ? eBadFormat : eReadWriteError);
        return;
    }
    uint16_t id = 0;
    get(id);
    object.setObjectId(id);
    if (!readNested(object))
        failTooDeep(object.getName());
}

void CString2ObjStreamer::readSimpleAttribute(ISimpleAttribute& attribute)
{
    if (!m_reader->isOk())
    {
        fail(eReadWriteError);
        return;
    }
    if (!matchAttributeName(attribute.getName()))
    {
        fail(m_reader->isOk() ? eBadFormat : eReadWriteError);
        return;
    }
    attribute.read(*this);
}

void CString2ObjStreamer::readCollection(ICollectionAttribute& attribute)
{
    if (!m_reader->isOk())
    {
        fail(eReadWriteError);
        return;
    }
    // White space ends the name here, not '=', because the size stands between the two.
    if (!matchClassName(attribute.getName()))
    {
        fail(m_reader->isOk() ? eBadFormat : eReadWriteError);
        return;
    }
    int32_t size = -1;
    get(size);
    char c = 0;
    // Skips whatever separates the size from the '='. If the reader gives out first, c holds
    // something else and the check below rejects the collection.
    while (m_reader->isOk())
    {
        m_reader->read(c);
        if (c == '=')
            break;
    }
    // Every item takes at least one character.
    if (c != '=' || size < 0 || !hasCharactersLeft(size))
    {
        attribute.setSize(0);
        fail(m_reader->isOk() ? eBadFormat : eReadWriteError);
        return;
    }
    // The size has to be set before the items are read, because collections such as
    // CSimpleCollection and CSimpleMap loop up to getSize().
    attribute.setSize(size);
    if (!readNested(attribute))
    {
        attribute.setSize(0);
        failTooDeep(attribute.getName());
    }
}

void CString2ObjStreamer::readComplexAttribute(CComplexAttribute& attribute)
{
    if (!m_reader->isOk())
    {
        fail(eReadWriteError);
        return;
    }
    if (!matchAttributeName(attribute.getName()))
    {
        fail(m_reader->isOk() ? eBadFormat : eReadWriteError);
        return;
    }
    m_className.clear();
    char c = 0;
    // The class name runs up to the next white space, normally the line end, which is consumed
    // with it.
    if (skipWhitespace(c))
    {
        m_className += c;
        while (m_reader->isOk())
        {
            m_reader->read(c);
            if (stringStreamerIsSpace(c))
                break;
            m_className += c;
        }
    }
    if (m_className == "NULL")
    {
        // Only a slot that may be empty can be emptied by the data.
        if (!attribute.isDynamic())
        {
            fail(eBadFormat);
            return;
        }
        attribute.clearObject();
        return;
    }
    // The name is empty when no character could be read; that counts as bad format, just like a
    // class for which no object can be created.
    if (m_className.empty() || attribute.createObject(m_className) == nullptr)
    {
        fail(eBadFormat);
        return;
    }
    if (!readNested(attribute))
        failTooDeep(attribute.getName());
}

} // namespace SERI
