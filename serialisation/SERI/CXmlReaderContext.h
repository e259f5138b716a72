// The context of the XML reader at one object level: forwards every declared attribute to the
// reader and remembers the name of the element open at its level, against which the element's
// end tag is checked after everything inside it has been read.
#pragma once

#include "serialisation/SERI/ISerContext.h"

#include <string>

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

    const std::string& getElementName() const { return m_elementName; }
    void setElementName(const std::string& name) { m_elementName = name; }

private:
    std::string m_elementName;
    IStreamer* m_streamer = nullptr;
};

} // namespace SERI
