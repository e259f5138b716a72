// The typed value of the parameter system: empty, bool, long, float, string, lists of longs,
// doubles or strings, or a byte array. A variant is small (count, type, one payload word),
// comes from a fixed pool of 40,000 and can be addressed by its 16-bit pool index, so that a
// parameter keeps its five values in 16-bit fields.
//
// Variants are shared by an intrusive 16-bit count changed through the atomic OS services;
// a variant is filled before it is shared and read-only afterwards (except the clamping of a
// value that a parameter receives), so any thread may hold and read one.
#pragma once

#include "parameters/PARI/EVariantType.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BTI
{
class CByteArray;
}

namespace PARI
{

class CVariantPtr;

class CVariant
{
public:
    static constexpr uint16_t POOL_SIZE = 40000;
    static constexpr uint16_t NO_HANDLE = 0xFFFF;

    CVariant();
    explicit CVariant(int32_t value);
    explicit CVariant(uint32_t value);
    explicit CVariant(bool value);
    explicit CVariant(float value);
    explicit CVariant(const std::string& value);
    explicit CVariant(const char* value);
    explicit CVariant(const std::vector<int32_t>& value);
    explicit CVariant(const std::vector<double>& value);
    explicit CVariant(const std::vector<std::string>& value);
    // Takes ownership of the array, which must not be null.
    explicit CVariant(BTI::CByteArray* value);
    CVariant(const CVariant& other);
    // The default value of a type code.
    explicit CVariant(EVariantType type);
    // Conversion of a float to type 1, 2 or 3.
    CVariant(float value, int type);
    ~CVariant();

    CVariant& operator=(int32_t value);
    CVariant& operator=(float value);
    CVariant& operator=(double value);
    CVariant& operator=(bool value);
    CVariant& operator=(const std::string& value);
    CVariant& operator=(const char* value);
    CVariant& operator=(const std::vector<int32_t>& value);
    CVariant& operator=(const std::vector<double>& value);
    CVariant& operator=(const std::vector<std::string>& value);
    CVariant& operator=(const BTI::CByteArray& value);
    CVariant& operator=(const CVariant& other);

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    void addRef();
    void release();
    uint16_t getRefCount() const { return m_refCount; }

    int getType() const { return m_type; }
    bool isEmpty() const { return m_type == VT_EMPTY; }
    bool isBool() const { return m_type == VT_BOOL; }
    bool isLong() const { return m_type == VT_LONG; }
    bool isFloat() const { return m_type == VT_FLOAT; }
    bool isString() const { return m_type == VT_STRING; }
    bool isLongList() const { return m_type == VT_LONG_LIST; }
    bool isDoubleList() const { return m_type == VT_DOUBLE_LIST; }
    bool isStringList() const { return m_type == VT_STRING_LIST; }
    bool isByteArray() const { return m_type == VT_BYTE_ARRAY; }
    bool isNumeric() const { return m_type == VT_LONG || m_type == VT_FLOAT; }

    bool getBool() const;
    int32_t getLong() const;
    float getFloat() const;
    double getDouble() const;
    const std::string& getString() const;
    BTI::CByteArray* getByteArray() const;
    const std::vector<int32_t>& getLongList() const;
    const std::vector<double>& getDoubleList() const;
    const std::vector<std::string>& getStringList() const;

    // Sum of this value and the other's as this variant's type (long, float or string); a new
    // pooled variant with count 0, or null when the other holds nothing.
    CVariant* add(const CVariantPtr& other) const;
    void toText(std::string& out) const;

    static CVariant* clone(const CVariant* variant);
    static bool isEqual(const CVariant* a, const CVariant* b);
    static bool isEqualAs(const CVariant* a, const CVariant* b, int type);
    static bool isLessAs(const CVariant* a, const CVariant* b, int type);
    static bool isGreaterAs(const CVariant* a, const CVariant* b, int type);
    static CVariant* getByHandle(uint16_t handle);
    static uint16_t getHandle(const CVariant* variant);
    // The handle of a variant that a handle field is to hold; null gives NO_HANDLE. A variant
    // that the exhausted pool served from the heap has no handle and cannot be held that way.
    static uint16_t getHandleForHolding(const CVariant* variant);
    // Free blocks of the pool, for diagnostics.
    static uint32_t getPoolFreeCount();

    // Streams one variant that a holder keeps by pointer: "VARIANT_TYPE" and, for a variant
    // that is not empty, "VARIANT_VALUE". Reading fills an empty slot with a new variant.
    class CStreamer : public SERI::IComplexType
    {
    public:
        explicit CStreamer(CVariant*& slot) : m_objectId(0), m_slot(slot), m_type(0) {}
        void read(SERI::IInputStreamer& streamer) override;
        const char* getName() const override { return "VARIANT"; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }
        // The type code last written or read.
        uint16_t getStreamedType() const { return m_type; }

    private:
        void serializeValue(SERI::ISerContext& context, CVariant& variant);

        uint16_t m_objectId;
        CVariant*& m_slot;
        uint16_t m_type;
        bool m_badType = false;
    };

private:
    void freePayload();
    void copyPayload(const CVariant& other);
    static void checkType(bool accepted);

    uint16_t m_refCount;
    uint16_t m_type;
    union
    {
        bool b;
        int32_t l;
        float f;
        std::string* s;
        std::vector<int32_t>* ll;
        std::vector<double>* dl;
        std::vector<std::string>* sl;
        BTI::CByteArray* ba;
        void* p;
    } m_value;
};

// Intrusive pointer to a variant: holds one reference while set.
class CVariantPtr
{
public:
    CVariantPtr() : m_variant(nullptr) {}
    CVariantPtr(CVariant* variant) : m_variant(variant)
    {
        if (m_variant)
        {
            m_variant->addRef();
        }
    }
    CVariantPtr(const CVariantPtr& other) : CVariantPtr(other.m_variant) {}
    ~CVariantPtr()
    {
        if (m_variant)
        {
            m_variant->release();
            m_variant = nullptr;
        }
    }
    CVariantPtr& operator=(CVariant* variant)
    {
        if (variant != m_variant)
        {
            if (variant)
            {
                variant->addRef();
            }
            if (m_variant)
            {
                m_variant->release();
            }
            m_variant = variant;
        }
        return *this;
    }
    CVariantPtr& operator=(const CVariantPtr& other) { return *this = other.m_variant; }
    bool isNull() const { return m_variant == nullptr; }
    CVariant* get() const { return m_variant; }
    CVariant* operator->() const { return m_variant; }
    CVariant& operator*() const { return *m_variant; }

private:
    CVariant* m_variant;
};

// Holds one variant by pool handle (NO_HANDLE for none) with a reference while set.
class CVariantHandle
{
public:
    CVariantHandle() : m_handle(CVariant::NO_HANDLE) {}
    explicit CVariantHandle(uint16_t handle);
    CVariantHandle(const CVariantHandle& other) : CVariantHandle(other.m_handle) {}
    ~CVariantHandle() { release(); }
    CVariantHandle& operator=(const CVariantHandle& other);
    void release();
    CVariant* get() const { return CVariant::getByHandle(m_handle); }
    uint16_t getHandle() const { return m_handle; }
    // Stores the variant (not null) with a reference, releasing the old one.
    static void set(CVariantHandle* holder, CVariant* variant);

private:
    uint16_t m_handle;
};

} // namespace PARI
