/*
 * Streams an object graph as XML, holding markup back in a fixed buffer while values go straight
 * to the writer. Both end up in the same writer, so held markup must leave before anything else
 * does; putValue and the overrides that use the writer directly call emit for that. Objects and
 * attributes write themselves by calling back into the streamer between their start and end tags,
 * with m_depth counting the nesting. When an element ends, the writer is checked and a failure is
 * recorded in the state, which isOk consults as well.
 */
#include "serialisation/SERI/CObj2XMLStreamer.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>

namespace SERI
{

CObj2XMLStreamer::CObj2XMLStreamer(BTI::ITypedWriter* writer, std::vector<IReference*>* references)
    : AWriterStreamer(writer, this, references)
{
}

CObj2XMLStreamer::CObj2XMLStreamer(BTI::ITypedWriter* writer, IStreamer* owner,
                                   std::vector<IReference*>* references)
    : AWriterStreamer(writer, owner, references)
{
}

bool CObj2XMLStreamer::isOk()
{
    return getState() == eOk && getWriter() != nullptr && getWriter()->isOk();
}

void CObj2XMLStreamer::flush()
{
    emit();
    AWriterStreamer::flush();
}

int CObj2XMLStreamer::getCurrentPos()
{
    // Held markup counts towards the position only once the writer has it, so it goes out before
    // the position is asked for.
    emit();
    return AWriterStreamer::getCurrentPos();
}

void CObj2XMLStreamer::setCurrentPos(int position)
{
    // Markup still held belongs at the old position and would otherwise land at the new one.
    emit();
    AWriterStreamer::setCurrentPos(position);
}

void CObj2XMLStreamer::writeChars(const char* data, int length)
{
    emit();
    AWriterStreamer::writeChars(data, length);
}

void CObj2XMLStreamer::write(unsigned char value)
{
    if (!writeEscaped(value))
        putValue(value);
}

void CObj2XMLStreamer::write(const BTI::CByteArray& value)
{
    putValue(value);
}
void CObj2XMLStreamer::write(bool value)
{
    putValue(value);
}

void CObj2XMLStreamer::write(char value)
{
    if (!writeEscaped(static_cast<unsigned char>(value)))
        putValue(value);
}

// For a plain character nothing is written and the caller sends it as a value. The longest text,
// "&#255;", takes six characters and a terminating zero, so the eight bytes suffice.
bool CObj2XMLStreamer::writeEscaped(unsigned char value)
{
    // A byte above 127 is no character of its own in UTF-8: it goes as a character reference.
    char text[8];
    int length = 0;
    if (value == '<')
        length = std::snprintf(text, sizeof text, "&lt;");
    else if (value == '&')
        length = std::snprintf(text, sizeof text, "&amp;");
    else if (value > 127)
        length = std::snprintf(text, sizeof text, "&#%u;", static_cast<unsigned>(value));
    else
        return false;
    // writeMarkup goes past the buffer, so a start tag still held there has to leave first.
    emit();
    writeMarkup(text, static_cast<std::size_t>(length));
    return true;
}
void CObj2XMLStreamer::write(double value)
{
    putValue(value);
}
void CObj2XMLStreamer::write(float value)
{
    putValue(value);
}
void CObj2XMLStreamer::write(int32_t value)
{
    putValue(value);
}
void CObj2XMLStreamer::write(uint32_t value)
{
    putValue(value);
}
void CObj2XMLStreamer::write(int16_t value)
{
    putValue(value);
}
void CObj2XMLStreamer::write(uint16_t value)
{
    putValue(value);
}

// Escaping '&' as well as '<' keeps the text reversible: "a<b" becomes "a&lt;b", while data that
// already reads "&lt;" becomes "&amp;lt;". Bytes above 127 pass unchanged here, unlike in a single
// character value.
void CObj2XMLStreamer::write(const std::string& value)
{
    // Most values have neither character: one pass over them decides.
    bool plain = true;
    for (const char c : value)
        plain &= c != '<' && c != '&';
    if (plain)
    {
        putValue(value);
        return;
    }
    m_escaped.clear();
    for (char c : value)
    {
        if (c == '<')
            m_escaped += "&lt;";
        else if (c == '&')
            m_escaped += "&amp;";
        else
            m_escaped += c;
    }
    putValue(m_escaped);
}

void CObj2XMLStreamer::emitMarkup()
{
    // Reset first, so that no path can hand the same markup over twice.
    const std::size_t length = m_markupLength;
    m_markupLength = 0;
    writeMarkup(m_markup, length);
}

// Drops the text when the writer has already failed; the check at the end of the element reports
// that failure.
void CObj2XMLStreamer::writeMarkup(const char* data, std::size_t length)
{
    TCSI_ASSERT(getWriter() != nullptr);
    if (getWriter()->isOk())
        getWriter()->writeChars(data, static_cast<int>(length));
}

// Called once m_depth is back at the element's own level, so 0 means the outermost. Deeper down
// the end tag may still be held, and a failure to write it shows only at a later check.
void CObj2XMLStreamer::endElement()
{
    if (m_depth == 0)
        emit();
    checkWriter();
}

void CObj2XMLStreamer::checkWriter()
{
    if (!getWriter()->isOk())
    {
        setState(eReadWriteError);
        reportReadWriteError(getWriter()->getCurrentPos(), nullptr);
    }
}

void CObj2XMLStreamer::writeComplexType(IComplexType& object)
{
    TCSI_ASSERT(getWriter() != nullptr);
    // The view serves both the start and the end tag, so the name's storage must stay valid while
    // the object writes itself.
    const std::string_view name = object.getName();
    appendIndent();
    appendText("<");
    appendText(name);
    appendText(" ID=\"");
    putValue(static_cast<int32_t>(object.getObjectId()));
    appendText("\"  VERSION=\"");
    putValue(object.getVersion());
    appendText("\">\r\n");
    ++m_depth;
    object.write(*this);
    --m_depth;
    appendIndent();
    appendText("</");
    appendText(name);
    appendText(">\r\n");
    endElement();
}

void CObj2XMLStreamer::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    // An optional value at its default leaves no trace, not even an indent: with a default of 5, a
    // 5 is skipped and a 6 is written.
    if (!attribute.isMandatory() && attribute.isDefault())
        return;
    const std::string_view name = attribute.getName();
    appendIndent();
    appendText("<");
    appendText(name);
    appendText(">");
    attribute.write(*this);
    appendText("</");
    appendText(name);
    appendText(">\r\n");
    endElement();
}

void CObj2XMLStreamer::writeComplexAttribute(CComplexAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    const std::string_view name = attribute.getName();
    appendIndent();
    appendText("<");
    appendText(name);
    appendText(" TYPE=");
    if (attribute.isNull())
    {
        putValue("NULL");
        appendText("/>");
        endElement();
        return;
    }
    // The writer's string form brings its own quotes, so none are added here, unlike around the
    // numbers of ID, VERSION and SIZE.
    putValue(attribute.getTypeName());
    appendText(">\r\n");
    ++m_depth;
    attribute.write(*this);
    --m_depth;
    appendIndent();
    appendText("</");
    appendText(name);
    appendText(">\r\n");
    endElement();
}

void CObj2XMLStreamer::writeCollection(ICollectionAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    const std::string_view name = attribute.getName();
    appendIndent();
    appendText("<");
    appendText(name);
    appendText(" SIZE=\"");
    putValue(attribute.getSize());
    appendText("\">\r\n");
    ++m_depth;
    // Basic values follow each other on one line and bring no indent of their own, so that line is
    // indented here and closed by the CR LF after them.
    appendIndent();
    attribute.write(*this);
    --m_depth;
    appendText("\r\n");
    appendIndent();
    appendText("</");
    appendText(name);
    appendText(">\r\n");
    endElement();
}

} // namespace SERI
