// A parameter set made storable as one object of the persistence subsystem, whose class name is
// the set's name. The packer owns a CRwParamSet and streams it after a reference to it, followed
// by the set's TEMP and USER values ("Temp" and "User"); it watches the set and knows whether
// anything changed since it was last read or written.
//
// Used on the thread of its owner; while it is loaded or stored, the storage handler's thread
// reads or writes it and the owner's thread waits.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CRwParamSet.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IReference.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PARI
{

class CParamSetPacker : public SERI::IComplexType, public CParameter::CParameterCB
{
public:
    // The reference ("ParameterRef", alias "ParameterSet") under which the packer's set is
    // streamed. It always stands for the packer's own set: reading fills that set.
    class CParameterRef : public SERI::IReference
    {
    public:
        explicit CParameterRef(CParamSetPacker* packer);

        // The packer streams its set in place right after the reference, so the reference is
        // not put on the streamer's list: a storage streamer would store the set a second time
        // as an object of its own.
        void read(SERI::IInputStreamer& streamer) override;
        void write(SERI::IOutputStreamer& streamer) override;

        SERI::IComplexType* getReferencedObject() const override;
        SERI::IComplexType* createReferencedObject() override;
        // Only the packer's set is accepted (a programming error otherwise); nothing is kept.
        void setReferencedObject(SERI::IComplexType* object) override;
        // The set belongs to the packer.
        void releaseReferencedObject() override {}

    private:
        CParamSetPacker* m_packer;
    };

    explicit CParamSetPacker(const std::string& name);
    // A packer without a name over clones of the given parameters.
    explicit CParamSetPacker(const IParameterSet& values);
    // Neither set nor reference: only a name and an id.
    CParamSetPacker();
    ~CParamSetPacker() override;
    CParamSetPacker(const CParamSetPacker&) = delete;
    CParamSetPacker& operator=(const CParamSetPacker&) = delete;

    // Both directions stream the reference, the set, "Temp" and "User", and leave the packer
    // not modified. A read that fails leaves the set with the parameters it held before.
    void read(SERI::IInputStreamer& streamer) override;
    void write(SERI::IOutputStreamer& streamer) override;
    const char* getName() const override { return m_name.c_str(); }
    // "ParameterSetRef", the reference to the set.
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Any change of a parameter of the set, relayed by the set.
    void parameterChanged(CParameter* parameter) override;

    // A packer without a set is a programming error.
    CRwParamSet& getSet() const;
    bool hasSet() const { return m_set != nullptr; }
    // The packer itself (the object to store or load) or its set (the object referenced).
    SERI::IComplexType* getSerializable(bool packer);
    bool isModified() const { return m_modified; }
    // A store that failed after the packer was written must not lose the change.
    void setModified() { m_modified = true; }

    CParameterHandle getParameter(int16_t id);
    void getParameter(CParameterPtr& out, int16_t id) const;
    CParameterPtr setTempValueFrom(const CParameterPtr& parameter);
    void setTempValuesFrom(const IParameterSet& values, IParameterSet& changed);
    void addToTempValue(const CParameterPtr& parameter, IParameterSet& changed);
    void addToTempValues(const IParameterSet& values, IParameterSet& changed);
    // Clears one layer of the parameter of the id (never DEFAULT); the parameter, empty when the
    // set lacks it. cleared (when given) tells whether the clear removed a value.
    CParameterPtr clearParameterLayer(int16_t id, int layer, bool* cleared = nullptr);
    void clearLayer(int layer, IParameterSet& changed);
    // TEMP, then USER, of the parameters whose key flags share a bit with the mask.
    void clearLayers(IParameterSet& changed, int32_t flagMask);
    void commitTempValues(IParameterSet& changed);
    void addObserver(CParameter::CParameterCB* observer);
    void removeObserver(CParameter::CParameterCB* observer);

private:
    void stream(SERI::IStreamer& streamer);

    bool m_modified = false;
    std::string m_name;
    uint16_t m_objectId = 1;
    std::unique_ptr<CRwParamSet> m_set;
    std::unique_ptr<CParameterRef> m_reference;
};

} // namespace PARI
