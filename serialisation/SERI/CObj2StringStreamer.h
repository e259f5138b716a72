// Writes an object graph in the indented text form, one attribute per line, through a typed
// writer whose values come out as text.
//
// An object is its class name and id on one line, its attributes indented by two blanks per
// level and an empty line after them; a simple attribute is "Name=value"; a collection is
// "Name count =" followed by its items; a nested object is "Name=ClassName" (or "Name=NULL")
// followed by its attributes one level deeper. Names and punctuation are plain characters;
// values take the text forms of the writer. Used on the thread that writes.
#pragma once

#include "serialisation/SERI/AWriterStreamer.h"

#include <string>
#include <vector>

namespace SERI
{

class CObj2StringStreamer : public AWriterStreamer
{
public:
    CObj2StringStreamer(BTI::ITypedWriter* writer, std::vector<IReference*>* references);
    // The context forwards to outer, a wrapper that checks every declared attribute.
    CObj2StringStreamer(BTI::ITypedWriter* writer, IStreamer* outer,
                        std::vector<IReference*>* references);

    // The writer's condition only; the state is not consulted.
    bool isOk() override;

    using IOutputStreamer::write;
    // Characters and byte arrays are followed by one blank.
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

    void writeComplexType(IComplexType& object) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& attribute) override;
    void writeComplexAttribute(CComplexAttribute& attribute) override;

private:
    void appendIndent();
    void emit();
    void checkWriter();

    int32_t m_level = 0;
    std::string m_text;
};

} // namespace SERI
