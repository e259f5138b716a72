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

void CObj2XMLStreamer::write(unsigned char value)
{
    if (!writeEscaped(value))
        put(value);
}

void CObj2XMLStreamer::write(const BTI::CByteArray& value)
{
    put(value);
}
void CObj2XMLStreamer::write(bool value)
{
    put(value);
}

void CObj2XMLStreamer::write(char value)
{
    if (!writeEscaped(static_cast<unsigned char>(value)))
        put(value);
}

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
    TCSI_ASSERT(getWriter() != nullptr);
    if (getWriter()->isOk())
        getWriter()->writeChars(text, length);
    return true;
}
void CObj2XMLStreamer::write(double value)
{
    put(value);
}
void CObj2XMLStreamer::write(float value)
{
    put(value);
}
void CObj2XMLStreamer::write(int32_t value)
{
    put(value);
}
void CObj2XMLStreamer::write(uint32_t value)
{
    put(value);
}
void CObj2XMLStreamer::write(int16_t value)
{
    put(value);
}
void CObj2XMLStreamer::write(uint16_t value)
{
    put(value);
}

void CObj2XMLStreamer::write(const std::string& value)
{
    if (value.find_first_of("<&") == std::string::npos)
    {
        put(value);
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
    put(m_escaped);
}

void CObj2XMLStreamer::emit()
{
    if (m_markupLength > 0)
        writeMarkup(m_markup, m_markupLength);
    m_markupLength = 0;
}

void CObj2XMLStreamer::writeMarkup(const char* data, std::size_t length)
{
    TCSI_ASSERT(getWriter() != nullptr);
    if (getWriter()->isOk())
        getWriter()->writeChars(data, static_cast<int>(length));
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
    const std::string_view name = object.getName();
    appendIndent();
    appendText("<");
    appendText(name);
    appendText(" ID=\"");
    emit();
    put(static_cast<int32_t>(object.getObjectId()));
    appendText("\"  VERSION=\"");
    emit();
    put(object.getVersion());
    appendText("\">\r\n");
    emit();
    ++m_depth;
    object.write(*this);
    --m_depth;
    appendIndent();
    appendText("</");
    appendText(name);
    appendText(">\r\n");
    emit();
    checkWriter();
}

void CObj2XMLStreamer::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    if (!attribute.isMandatory() && attribute.isDefault())
        return;
    const std::string_view name = attribute.getName();
    appendIndent();
    appendText("<");
    appendText(name);
    appendText(">");
    emit();
    attribute.write(*this);
    appendText("</");
    appendText(name);
    appendText(">\r\n");
    emit();
    checkWriter();
}

void CObj2XMLStreamer::writeComplexAttribute(CComplexAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    const std::string_view name = attribute.getName();
    appendIndent();
    appendText("<");
    appendText(name);
    appendText(" TYPE=");
    emit();
    if (attribute.isNull())
    {
        put("NULL");
        appendText("/>");
        emit();
        checkWriter();
        return;
    }
    put(attribute.getTypeName());
    appendText(">\r\n");
    emit();
    ++m_depth;
    attribute.write(*this);
    --m_depth;
    appendIndent();
    appendText("</");
    appendText(name);
    appendText(">\r\n");
    emit();
    checkWriter();
}

void CObj2XMLStreamer::writeCollection(ICollectionAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    const std::string_view name = attribute.getName();
    appendIndent();
    appendText("<");
    appendText(name);
    appendText(" SIZE=\"");
    emit();
    put(attribute.getSize());
    appendText("\">\r\n");
    emit();
    ++m_depth;
    appendIndent();
    emit();
    attribute.write(*this);
    --m_depth;
    appendText("\r\n");
    appendIndent();
    appendText("</");
    appendText(name);
    appendText(">\r\n");
    emit();
    checkWriter();
}

} // namespace SERI
