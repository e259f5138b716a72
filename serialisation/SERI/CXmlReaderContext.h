// The context of the XML reader at one object level: forwards every declared attribute to the
// reader and remembers the name of the element open at its level, against which the element's
// end tag is checked after everything inside it has been read.
#pragma once

#include "serialisation/SERI/ISerContext.h"

#include <string_view>

namespace SERI
{

class IStreamer;

class CXmlReaderContext : public ISerContext
{
public:
    // Set once.
    void bind(IStreamer* streamer);

    void serialize(ICollectionAttribute& attribute) override;
    void serialize(CComplexAttribute& attribute) override;
    void serialize(ISimpleAttribute& attribute) override;

    std::string_view getElementName() const { return m_elementName; }
    // The name is not copied: it belongs to the attribute or object being read at this level,
    // which outlasts the check of its end tag.
    void setElementName(std::string_view name) { m_elementName = name; }

private:
    std::string_view m_elementName;
    IStreamer* m_streamer = nullptr;
};

} // namespace SERI
