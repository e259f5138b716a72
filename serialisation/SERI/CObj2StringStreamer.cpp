/*
 * Turns an object graph into indented text by gathering names, indents and punctuation in m_text
 * and sending each value to the writer behind them. Both end up in one writer, so the order holds
 * only because the structured writes empty m_text with emit before a value or nested content goes
 * out. Objects, collections and complex attributes call back into the streamer through their own
 * write, and m_level follows that recursion. Each structured write ends with a check of the
 * writer, which turns its failure into the streamer's error state.
 */
#include "serialisation/SERI/CObj2StringStreamer.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

CObj2StringStreamer::CObj2StringStreamer(BTI::ITypedWriter* writer,
                                         std::vector<IReference*>* references)
    : AWriterStreamer(writer, this, references)
{
}

CObj2StringStreamer::CObj2StringStreamer(BTI::ITypedWriter* writer, IStreamer* outer,
                                         std::vector<IReference*>* references)
    : AWriterStreamer(writer, outer, references)
{
}

bool CObj2StringStreamer::isOk()
{
    return getWriter() != nullptr && getWriter()->isOk();
}

void CObj2StringStreamer::write(unsigned char value)
{
    put(value);
    put(' ');
}

void CObj2StringStreamer::write(const BTI::CByteArray& value)
{
    put(value);
    put(' ');
}

void CObj2StringStreamer::write(char value)
{
    put(value);
    put(' ');
}

void CObj2StringStreamer::write(const std::string& value)
{
    TCSI_ASSERT(getWriter() != nullptr);
    getWriter()->write(value);
}

void CObj2StringStreamer::write(bool value)
{
    put(value);
}
void CObj2StringStreamer::write(double value)
{
    put(value);
}
void CObj2StringStreamer::write(float value)
{
    put(value);
}
void CObj2StringStreamer::write(int32_t value)
{
    put(value);
}
void CObj2StringStreamer::write(uint32_t value)
{
    put(value);
}
void CObj2StringStreamer::write(int16_t value)
{
    put(value);
}
void CObj2StringStreamer::write(uint16_t value)
{
    put(value);
}

// Adds two blanks per level to the pending text: level 3 gives six, level 0 none. Nothing reaches
// the writer until emit.
void CObj2StringStreamer::appendIndent()
{
    m_text.append(static_cast<std::size_t>(m_level > 0 ? 2 * m_level : 0), ' ');
}

// Hands the pending text over in one piece. It is cleared even when the writer has failed and
// nothing was written, so old text neither piles up nor comes out later.
void CObj2StringStreamer::emit()
{
    TCSI_ASSERT(getWriter() != nullptr);
    if (getWriter()->isOk() && !m_text.empty())
        getWriter()->writeChars(m_text.data(), static_cast<int>(m_text.size()));
    m_text.clear();
}

void CObj2StringStreamer::checkWriter()
{
    if (!getWriter()->isOk())
    {
        setState(eReadWriteError);
        reportReadWriteError(getWriter()->getCurrentPos(), nullptr);
    }
}

void CObj2StringStreamer::writeComplexType(IComplexType& object)
{
    TCSI_ASSERT(getWriter() != nullptr);
    appendIndent();
    m_text += object.getName();
    m_text += ' ';
    emit();
    put(object.getObjectId());
    m_text += "\r\n";
    emit();
    // Raised only while the object writes itself, so its attributes are indented one step more
    // than its own line.
    ++m_level;
    object.write(*this);
    --m_level;
    m_text += "\r\n";
    emit();
    checkWriter();
}

void CObj2StringStreamer::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    appendIndent();
    m_text += attribute.getName();
    m_text += '=';
    emit();
    attribute.write(*this);
    m_text += "\r\n";
    emit();
    checkWriter();
}

void CObj2StringStreamer::writeCollection(ICollectionAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    appendIndent();
    m_text += attribute.getName();
    // A blank rather than '=' ends the name, because the count comes before the '='.
    m_text += ' ';
    emit();
    put(attribute.getSize());
    m_text += '=';
    emit();
    attribute.write(*this);
    m_text += "\r\n";
    emit();
    checkWriter();
}

void CObj2StringStreamer::writeComplexAttribute(CComplexAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    m_text += attribute.getName();
    m_text += '=';
    if (attribute.isNull())
    {
        // The word takes the place of the class name; with no attributes to follow, the level
        // stays untouched.
        m_text += "NULL\r\n";
        emit();
        checkWriter();
        return;
    }
    m_text += attribute.getTypeName();
    m_text += "\r\n";
    emit();
    ++m_level;
    attribute.write(*this);
    --m_level;
    checkWriter();
}

} // namespace SERI
