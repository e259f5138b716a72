// One parameter: a key id with DEFAULT, USER and TEMP values, a static minimum and maximum,
// and, when needed, additional data with dynamic limits, a clamped copy of the TEMP value and
// the observers to tell about changes. The effective value is getValue(TEMP, true): the TEMP
// value, else USER, else DEFAULT.
//
// Values and limits are pooled variants held by 16-bit handles; parameters come from a fixed
// pool of 25,000 and are shared by an intrusive 16-bit count changed through the atomic OS
// services. A parameter takes no lock: its layers are changed by one thread at a time, and
// observers are called on the thread that made the change.
#pragma once

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace PARI
{

class CParameterAdditionalData;
class CParameterPtr;
class CParameterHandle;

class CParameter
{
public:
    static constexpr uint16_t POOL_SIZE = 25000;

    // Observer of one parameter: told synchronously after every change is stored.
    class CParameterCB
    {
    public:
        virtual ~CParameterCB() = default;
        virtual void parameterChanged(CParameter*) {}
    };

    // Streams a parameter that a holder keeps by pointer: "PARAM_ID", "MIN_VALUE", "VALUE"
    // (the DEFAULT layer) and "MAX_VALUE". A filled slot is written; reading puts a new
    // parameter with one reference into the holder's empty slot, or leaves it empty when the
    // data does not fit the key (unknown id, values of another type).
    class CStreamer : public SERI::IComplexType
    {
    public:
        explicit CStreamer(CParameter*& slot);
        ~CStreamer() override;
        void read(SERI::IInputStreamer& streamer) override;
        const char* getName() const override { return "Parameter"; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }

    private:
        static bool fitsKey(uint16_t id, const CVariant* value, const CVariant* min,
                            const CVariant* max);

        uint16_t m_objectId = 0;
        uint16_t m_id = 0;
        CVariant* m_value = nullptr;
        CVariant* m_max = nullptr;
        CVariant* m_min = nullptr;
        CParameter*& m_slot;
        bool m_writing;
        bool m_refused = false;
    };

    // A null value makes an empty DEFAULT value; given values and limits must have the key's type.
    CParameter(int id, CVariant* value = nullptr, CVariant* min = nullptr, CVariant* max = nullptr);
    ~CParameter();
    CParameter(const CParameter&) = delete;
    CParameter& operator=(const CParameter& other);

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    // A new parameter (count 0) sharing the source's values and limits, with its dynamic limits.
    static CParameter* clone(const CParameter* source);

    void addRef();
    void release();
    uint16_t getRefCount() const { return m_refCount; }

    int16_t getId() const { return static_cast<int16_t>(m_id); }
    int32_t getType() const;
    const char* getName() const;

    CVariant* getValue(int layer, bool inherit) const;
    bool isLayerSet(int layer) const;
    bool isUndefined(int layer, bool inherit) const;
    bool hasNumericValue(int layer, bool inherit) const;
    CVariant* getMax() const;
    CVariant* getMin() const;
    bool isMaxUndefined() const;
    bool isMinUndefined() const;
    bool isOutOfRange(const CVariant* value) const;
    bool isEqual(const CParameter* other) const;
    bool isLess(const CParameter* other) const;
    bool isGreater(const CParameter* other) const;

    void setDefaultValue(CVariant* value);
    void setUserValue(CVariant* value);
    void setTempValue(CVariant* value);
    void setTempFloat(float value);
    void setTempLong(int32_t value);
    void setTempBool(bool value);
    void setUserFloat(float value);
    void setUserLong(int32_t value);
    void setUserBool(bool value);
    void setMax(CVariant* value);
    void setMin(CVariant* value);
    void setDynamicMax(CVariant* value);
    void setDynamicMin(CVariant* value);
    void clearDynamicMax();
    void clearDynamicMin();
    void clearTemp();
    // Clears USER (only for keys with the clearable flag) or TEMP; true when a value was removed.
    bool clearLayer(int layer);

    void addObserver(CParameterCB* callback);
    void removeObserver(CParameterCB* callback);
    void notifyObservers();

    static int32_t getCurrentCount(int id);
    static int32_t getPeakCount(int id);

    static bool hasValue(const CParameterPtr& parameter, int layer, bool inherit);
    static bool hasValue(const CParameterHandle& parameter, int layer, bool inherit);
    static int getIdOf(const CParameterPtr& parameter);
    static int getIdOf(const CParameterHandle& parameter);

    // Reads "KEY" or "KEY::LAYER"; the layer is TEMP unless a second piece names another one.
    static bool parseParameterReference(const std::string& text, int16_t& id, int& layer);

private:
    struct SUnset
    {
    };
    explicit CParameter(SUnset);

    static void countInstance(int id);
    static void uncountInstance(int id);

    CParameterAdditionalData* getOrCreateRecord();
    bool hasDynamicLimit() const;
    void clampToLimits(CVariant* value, const CVariant* min, const CVariant* max) const;
    void storeLayer(uint16_t& field, CVariant* value);
    void checkValueType(const CVariant* value) const;
    static uint16_t& layerField(CParameter* parameter, int layer);
    uint16_t layerHandle(int layer) const;

    uint16_t m_id;
    uint16_t m_refCount;
    // Dynamic limits, clamped copy and observers; made on first need. Held by pointer, so a
    // record that an exhausted pool served from the heap works like a pooled one.
    CParameterAdditionalData* m_additionalData;
    uint16_t m_default;
    uint16_t m_max;
    uint16_t m_min;
    uint16_t m_temp;
    uint16_t m_user;
};

// The two intrusive pointers to a parameter. Both hold one reference while set; messages and
// access operations take CParameterPtr, sets and element properties keep CParameterHandle.
template <typename Tag> class TParameterPointer
{
public:
    TParameterPointer() : m_parameter(nullptr) {}
    TParameterPointer(CParameter* parameter) : m_parameter(parameter)
    {
        if (m_parameter)
        {
            m_parameter->addRef();
        }
    }
    TParameterPointer(const TParameterPointer& other) : TParameterPointer(other.m_parameter) {}
    template <typename OtherTag>
    TParameterPointer(const TParameterPointer<OtherTag>& other) : TParameterPointer(other.get())
    {
    }
    ~TParameterPointer() { release(); }

    TParameterPointer& operator=(CParameter* parameter)
    {
        if (parameter != m_parameter)
        {
            if (parameter)
            {
                parameter->addRef();
            }
            CParameter* old = m_parameter;
            m_parameter = parameter;
            if (old)
            {
                old->release();
            }
        }
        return *this;
    }
    TParameterPointer& operator=(const TParameterPointer& other)
    {
        return *this = other.m_parameter;
    }
    template <typename OtherTag>
    TParameterPointer& operator=(const TParameterPointer<OtherTag>& other)
    {
        return *this = other.get();
    }

    CParameter* get() const { return m_parameter; }
    CParameter* operator->() const;
    CParameter& operator*() const { return *operator->(); }
    bool isNull() const { return m_parameter == nullptr; }
    void addRef()
    {
        if (m_parameter)
        {
            m_parameter->addRef();
        }
    }
    void release()
    {
        CParameter* old = m_parameter;
        m_parameter = nullptr;
        if (old)
        {
            old->release();
        }
    }

private:
    CParameter* m_parameter;
};

struct CParameterPtrTag
{
};
struct CParameterHandleTag
{
};

class CParameterPtr : public TParameterPointer<CParameterPtrTag>
{
public:
    using TParameterPointer::TParameterPointer;
    using TParameterPointer::operator=;
};

class CParameterHandle : public TParameterPointer<CParameterHandleTag>
{
public:
    using TParameterPointer::TParameterPointer;
    using TParameterPointer::operator=;
};

void parameterPointerNullDereference();

template <typename Tag> CParameter* TParameterPointer<Tag>::operator->() const
{
    if (m_parameter == nullptr)
    {
        parameterPointerNullDereference();
    }
    return m_parameter;
}

} // namespace PARI
