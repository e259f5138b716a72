// A placeholder for another object that is streamed separately and found again by name and id.
//
// Reading or writing a reference registers it with the streamer; the referenced objects follow
// the main object when the owner of the stream asks for streamReferences, in the order their
// references were met. The reference does not own its object: the owner calls
// releaseReferencedObject.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace SERI
{

class IReference : public IComplexType
{
public:
    IReference() = default;
    explicit IReference(const std::string& className) : m_name(className) {}
    IReference(const std::string& className, const std::string& alias)
        : m_name(className), m_alias(alias)
    {
    }
    IReference(const std::string& className, const std::string& alias, uint16_t referencedId)
        : m_name(className), m_alias(alias), m_referencedId(referencedId)
    {
    }

    void read(IInputStreamer& streamer) override;
    const char* getName() const override { return m_name.c_str(); }
    void write(IOutputStreamer& streamer) override;
    // "Alias", then "ObjectId" (the referenced id).
    void serializeAttributes(ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    virtual IComplexType* getReferencedObject() const { return m_referencedObject; }
    // A new object of the referenced class; each concrete reference makes its own kind.
    virtual IComplexType* createReferencedObject() = 0;
    // Stores the object and, when it is not null, takes its object id as the referenced id.
    virtual void setReferencedObject(IComplexType* object);
    // Destroys the referenced object, if any.
    virtual void releaseReferencedObject();

    const std::string& getAlias() const { return m_alias; }
    uint16_t getReferencedId() const { return m_referencedId; }
    void setReferencedId(uint16_t id) { m_referencedId = id; }
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }

    // Equal when the own ids, aliases and referenced ids are equal.
    bool operator==(const IReference& other) const;
    bool operator!=(const IReference& other) const { return !(*this == other); }

private:
    bool m_flag = true;
    std::string m_name;
    uint16_t m_objectId = 0;
    IComplexType* m_referencedObject = nullptr;
    std::string m_alias;
    uint16_t m_referencedId = 0;
};

} // namespace SERI
