// Writes an object graph in the XML object format through a typed writer whose values come out
// as text (numbers followed by one blank, strings quoted with backslash escapes).
//
// Element names are the class and attribute names; an object written as a whole carries its id
// and version, a nested object its class as TYPE, a collection its element count as SIZE. Each
// nesting level indents by two blanks and every line ends in CR LF. So that every file is
// well-formed XML, "<" and "&" inside string values and as character values are written as the
// entities "&lt;" and "&amp;", and a character value above 127 as a character reference such
// as "&#233;" (the reader turns them back). Used on the thread that writes the file.
#pragma once

#include "serialisation/SERI/AWriterStreamer.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace SERI
{

class CObj2XMLStreamer : public AWriterStreamer
{
public:
    CObj2XMLStreamer(BTI::ITypedWriter* writer, std::vector<IReference*>* references);
    // The context forwards to owner, a wrapper that checks every declared attribute.
    CObj2XMLStreamer(BTI::ITypedWriter* writer, IStreamer* owner,
                     std::vector<IReference*>* references);

    bool isOk() override;
    // Each hands the markup still held to the writer first.
    void flush() override;
    int getCurrentPos() override;
    void setCurrentPos(int position) override;
    void writeChars(const char* data, int length) override;

    using IOutputStreamer::write;
    void write(unsigned char value) override;
    void write(const BTI::CByteArray& value) override;
    void write(bool value) override;
    void write(char value) override;
    void write(const std::string& value) override;
    void write(double value) override;
    void write(float value) override;
    void write(int32_t value) override;
    void write(uint32_t value) override;
    void write(int16_t value) override;
    void write(uint16_t value) override;

    void writeComplexAttribute(CComplexAttribute& attribute) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& attribute) override;
    void writeComplexType(IComplexType& object) override;

private:
    // A character value that needs an entity or a reference; false for a plain one.
    bool writeEscaped(unsigned char value);
    // Markup is collected (indent, names, punctuation) in a small buffer of the streamer's own
    // and handed to the writer in one piece just before the next value, before anything else
    // the writer is given and once an element at the outermost level ends: the end of one
    // element and the start of the next go out together. A longer piece goes out at once.
    void appendIndent()
    {
        const std::size_t count = static_cast<std::size_t>(m_depth > 0 ? 2 * m_depth : 0);
        if (count > kMarkupSize - m_markupLength)
            emit();
        if (count > kMarkupSize)
        {
            m_markupOverflow.assign(count, ' ');
            writeMarkup(m_markupOverflow.data(), count);
            return;
        }
        std::memset(m_markup + m_markupLength, ' ', count);
        m_markupLength += count;
    }
    void appendText(std::string_view text)
    {
        if (text.size() > kMarkupSize - m_markupLength)
        {
            emit();
            if (text.size() > kMarkupSize)
            {
                writeMarkup(text.data(), text.size());
                return;
            }
        }
        std::memcpy(m_markup + m_markupLength, text.data(), text.size());
        m_markupLength += text.size();
    }
    void writeMarkup(const char* data, std::size_t length);
    void emit()
    {
        if (m_markupLength > 0)
            emitMarkup();
    }
    void emitMarkup();
    // A value goes to the writer behind the markup before it.
    template <typename T> void putValue(const T& value)
    {
        emit();
        put(value);
    }
    // The end of an element: the writer's state is checked, after its markup has gone out when
    // the element is at the outermost level.
    void endElement();
    void checkWriter();

    int32_t m_depth = 0;
    static constexpr std::size_t kMarkupSize = 256;
    char m_markup[kMarkupSize];
    std::size_t m_markupLength = 0;
    std::string m_markupOverflow;
    std::string m_escaped;
};

} // namespace SERI
