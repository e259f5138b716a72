// One named value of a basic type, bound to a member of the declaring object. Attribute objects
// are temporaries of one serializeAttributes call and never own the values they point at.
#pragma once

#include "serialisation/SERI/ISerializable.h"

#include <string>

namespace SERI
{

class IStreamer;

class ISimpleAttribute : public ISerializable
{
public:
    // name is not copied: a literal of the declaring class.
    explicit ISimpleAttribute(const char* name) : m_name(name != nullptr ? name : "") {}

    // Every concrete attribute overrides these two with its typed read and write.
    void read(IInputStreamer& streamer) override;
    const char* getName() const override { return m_name; }
    void write(IOutputStreamer& streamer) override;

    virtual void accept(IStreamer& streamer);
    // A copy bound to the same value storage, alias included; null when not supported.
    virtual ISimpleAttribute* clone() const { return nullptr; }
    virtual bool isDefault() const { return false; }
    virtual bool isMandatory() const = 0;

    // The session variable a reader bound this attribute to (empty when none).
    const std::string& getAlias() const { return m_alias; }
    void setAlias(const std::string& alias) { m_alias = alias; }

private:
    std::string m_alias;
    const char* m_name;
};

} // namespace SERI
