// Reads an object graph in the indented text form written by CObj2StringStreamer, through a
// typed reader that parses text values.
//
// Names are matched character by character; white space before every name and number is
// skipped, so extra blanks and line ends are accepted. A class name, collection name or
// attribute name that does not match exactly (also one that is only a leading part of the
// expected name) is a format error: the state becomes 3 and one report is made, after which
// the rest of the graph is skipped. Collection counts are checked against the characters left,
// so a forged count cannot make a collection allocate more than the input could fill. Other
// components also use this reader alone for line formats of their own, through
// readSerializable and the typed reads. Used on the thread that reads.
#pragma once

#include "serialisation/BTI/ITypedReader.h"
#include "serialisation/SERI/CSContext.h"
#include "serialisation/SERI/IInputStreamer.h"

#include <string>
#include <string_view>
#include <vector>

namespace SERI
{

class CString2ObjStreamer : public IInputStreamer
{
public:
    // reader must be given; references may be null.
    CString2ObjStreamer(BTI::ITypedReader* reader, std::vector<IReference*>* references);
    // The context forwards to outer, a wrapper that checks every declared attribute.
    CString2ObjStreamer(BTI::ITypedReader* reader, IStreamer* outer,
                        std::vector<IReference*>* references);

    ISerContext& getContext() override { return m_context; }
    void releaseContext() override {}
    std::vector<IReference*>* getReferenceList() override { return m_references; }
    int getCurrentPos() override { return m_reader->getCurrentPos(); }
    void setCurrentPos(int position) override { m_reader->setCurrentPos(position); }
    // The reader's condition only: ok while unread characters remain.
    bool isOk() override { return m_reader->isOk(); }

    void read(unsigned char& value) override;
    void read(BTI::CByteArray& value) override;
    void read(float& value) override;
    void read(uint16_t& value) override;
    void read(uint32_t& value) override;
    void read(std::string& value) override;
    void read(int16_t& value) override;
    void read(int32_t& value) override;
    void read(double& value) override;
    void read(char& value) override;
    void read(bool& value) override;
    int readChars(void* data, int length) override;

    void readComplexType(IComplexType& object) override;
    void readSimpleAttribute(ISimpleAttribute& attribute) override;
    void readCollection(ICollectionAttribute& attribute) override;
    void readComplexAttribute(CComplexAttribute& attribute) override;

private:
    template <typename T> void get(T& value);
    // Sets the state and reports, unless an earlier failure is already visible.
    void fail(int32_t state);
    // The format error of data nested deeper than MAX_NESTING, naming the element.
    void failTooDeep(const char* name);
    // The next character that is not white space; false when the text has run out.
    bool skipWhitespace(char& c);
    // The whole name followed by white space.
    bool matchClassName(std::string_view name);
    // The characters up to "=" must be exactly the name.
    bool matchAttributeName(std::string_view name);
    bool hasCharactersLeft(int32_t count);

    CSContext m_context;
    std::vector<IReference*>* m_references;
    BTI::ITypedReader* m_reader;
    std::string m_className;
};

} // namespace SERI
