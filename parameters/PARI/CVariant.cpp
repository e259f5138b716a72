// Variant values: construction, typed reads, comparisons, pooled allocation and streaming.
#include "parameters/PARI/CVariant.h"

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "parameters/PARI/PARIAssert.h"
#include "parameters/PARI/ValueGeneration.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/CSimpleCollection.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

#include <cmath>

namespace PARI
{

namespace
{

// The pool lives to process end: variants held by static objects are released after
// every static destructor of this file could have run.
CMemoryPool& variantPool()
{
    // The pool has a fixed number of blocks, and a variant's index in it serves as its 16-bit
    // handle.
    static CMemoryPool* pool = new CMemoryPool(CVariant::POOL_SIZE, sizeof(CVariant), "CVariant");
    return *pool;
}

// Forces the pool into existence during static initialisation, as the other pools are.
[[maybe_unused]] const CMemoryPool& variantPoolAtStart = variantPool();

// Truncation toward zero; values beyond the 32-bit range saturate instead of being undefined,
// and NaN gives 0.
int32_t variantTruncateToLong(float value)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(value))
    {
        return 0;
    }
    // The bound is 2^31 because INT32_MAX has no exact float. The largest float below it is
    // 2147483520, which still fits.
    if (value >= 2147483648.0f)
    {
        return INT32_MAX;
    }
    // Exactly -2^31 is a valid result, so only smaller values saturate.
    if (value < -2147483648.0f)
    {
        return INT32_MIN;
    }
    // In range here, so the cast only drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int32_t>(value);
}

} // namespace

// A new variant has no holder: the count starts at 0 and the first addRef makes it 1. The other
// constructors delegate here so that the payload pointer is null before they allocate; should that
// allocation throw, the destructor runs and deletes only a null pointer.
CVariant::CVariant() : m_refCount(0), m_type(VT_EMPTY)
{
    m_value.p = nullptr;
}

CVariant::CVariant(int32_t value) : CVariant()
{
    m_type = VT_LONG;
    m_value.l = value;
}

// Keeps the bit pattern, not the number: 4294967295 is stored as long -1, and the variant does not
// remember that it was unsigned.
CVariant::CVariant(uint32_t value) : CVariant(static_cast<int32_t>(value)) {}

CVariant::CVariant(bool value) : CVariant()
{
    m_type = VT_BOOL;
    m_value.b = value;
}

CVariant::CVariant(float value) : CVariant()
{
    m_type = VT_FLOAT;
    m_value.f = value;
}

CVariant::CVariant(const std::string& value) : CVariant()
{
    m_type = VT_STRING;
    m_value.s = new std::string(value);
}

// Null text becomes an empty string, since std::string must not be built from a null pointer.
CVariant::CVariant(const char* value) : CVariant(std::string(value ? value : "")) {}

CVariant::CVariant(const std::vector<int32_t>& value) : CVariant()
{
    m_type = VT_LONG_LIST;
    m_value.ll = new std::vector<int32_t>(value);
}

CVariant::CVariant(const std::vector<double>& value) : CVariant()
{
    m_type = VT_DOUBLE_LIST;
    m_value.dl = new std::vector<double>(value);
}

CVariant::CVariant(const std::vector<std::string>& value) : CVariant()
{
    m_type = VT_STRING_LIST;
    m_value.sl = new std::vector<std::string>(value);
}

// Takes the array over without copying. It must come from new and must not be deleted by the
// caller, because freePayload deletes it.
CVariant::CVariant(BTI::CByteArray* value) : CVariant()
{
    PARI_ASSERT(value != nullptr);
    m_type = VT_BYTE_ARRAY;
    m_value.ba = value;
}

CVariant::CVariant(const CVariant& other) : CVariant()
{
    copyPayload(other);
}

CVariant::CVariant(EVariantType type) : CVariant()
{
    m_type = static_cast<uint16_t>(type);
    // Types with a heap payload get an empty object at once, because the getters and the streamer
    // dereference the pointer without a null test.
    switch (type)
    {
    case VT_STRING:
        m_value.s = new std::string();
        break;
    case VT_LONG_LIST:
        m_value.ll = new std::vector<int32_t>();
        break;
    case VT_DOUBLE_LIST:
        m_value.dl = new std::vector<double>();
        break;
    case VT_STRING_LIST:
        m_value.sl = new std::vector<std::string>();
        break;
    case VT_BYTE_ARRAY:
        m_value.ba = new BTI::CByteArray();
        break;
    default:
        // Empty, bool false, long 0 and float 0.0 are all a zero payload; an unknown code
        // keeps the zero payload too.
        break;
    }
}

CVariant::CVariant(float value, int type) : CVariant()
{
    switch (type)
    {
    case VT_BOOL:
        m_type = VT_BOOL;
        // NaN counts as false, although comparing it with 0.0f alone would make it true. getBool
        // follows the same rule.
        m_value.b = !std::isnan(value) && value != 0.0f;
        break;
    case VT_LONG:
        m_type = VT_LONG;
        m_value.l = variantTruncateToLong(value);
        break;
    case VT_FLOAT:
        m_type = VT_FLOAT;
        m_value.f = value;
        break;
    default:
        // Only the three scalar types can be made from a float; for any other code the type is
        // still VT_EMPTY at this point.
        PARI_ASSERT(false);
    }
}

CVariant::~CVariant()
{
    freePayload();
}

// Deletes through the union member that m_type names, so type and payload must match whenever this
// runs.
void CVariant::freePayload()
{
    switch (m_type)
    {
    case VT_STRING:
        delete m_value.s;
        break;
    case VT_LONG_LIST:
        delete m_value.ll;
        break;
    case VT_DOUBLE_LIST:
        delete m_value.dl;
        break;
    case VT_STRING_LIST:
        delete m_value.sl;
        break;
    case VT_BYTE_ARRAY:
        delete m_value.ba;
        break;
    default:
        break;
    }
    // Leaves a proper empty variant, so freeing again does nothing and copyPayload can start from
    // here.
    m_type = VT_EMPTY;
    m_value.p = nullptr;
}

// Expects an empty variant: a payload still held would be overwritten and leaked. Heap payloads
// are copied deeply, so the two variants can change independently.
void CVariant::copyPayload(const CVariant& other)
{
    switch (other.m_type)
    {
    case VT_STRING:
        m_value.s = new std::string(*other.m_value.s);
        break;
    case VT_LONG_LIST:
        m_value.ll = new std::vector<int32_t>(*other.m_value.ll);
        break;
    case VT_DOUBLE_LIST:
        m_value.dl = new std::vector<double>(*other.m_value.dl);
        break;
    case VT_STRING_LIST:
        m_value.sl = new std::vector<std::string>(*other.m_value.sl);
        break;
    case VT_BYTE_ARRAY:
        // A null byte array is tolerated and stays null in the copy.
        m_value.ba = other.m_value.ba ? new BTI::CByteArray(*other.m_value.ba) : nullptr;
        break;
    default:
        // Scalars live inside the union, so copying the union is enough.
        m_value = other.m_value;
        break;
    }
    // Set last: if an allocation above throws, the type is still VT_EMPTY and nothing half-copied
    // gets deleted.
    m_type = other.m_type;
}

// As in the other assignments, the new value may have a different type from the old one. The
// reference count is left alone, so everyone who holds this variant sees the new value.
// variantAssigned is called once type and payload agree again.
CVariant& CVariant::operator=(int32_t value)
{
    freePayload();
    m_type = VT_LONG;
    m_value.l = value;
    variantAssigned();
    return *this;
}

CVariant& CVariant::operator=(float value)
{
    freePayload();
    m_type = VT_FLOAT;
    m_value.f = value;
    variantAssigned();
    return *this;
}

CVariant& CVariant::operator=(double value)
{
    // The variant has no double scalar, so precision is cut to float. For 0.1 the five-decimal cut
    // in getDouble brings back 0.1.
    return *this = static_cast<float>(value);
}

CVariant& CVariant::operator=(bool value)
{
    freePayload();
    m_type = VT_BOOL;
    m_value.b = value;
    variantAssigned();
    return *this;
}

CVariant& CVariant::operator=(const std::string& value)
{
    // Copy first: the text may be this variant's own.
    std::string* text = new std::string(value);
    freePayload();
    m_type = VT_STRING;
    m_value.s = text;
    variantAssigned();
    return *this;
}

CVariant& CVariant::operator=(const char* value)
{
    return *this = std::string(value ? value : "");
}

CVariant& CVariant::operator=(const std::vector<int32_t>& value)
{
    // Copied before the old payload goes, because the argument may be the list that getLongList
    // returned from this very variant. The list and byte array assignments below keep the same
    // order.
    auto* list = new std::vector<int32_t>(value);
    freePayload();
    m_type = VT_LONG_LIST;
    m_value.ll = list;
    variantAssigned();
    return *this;
}

CVariant& CVariant::operator=(const std::vector<double>& value)
{
    auto* list = new std::vector<double>(value);
    freePayload();
    m_type = VT_DOUBLE_LIST;
    m_value.dl = list;
    variantAssigned();
    return *this;
}

CVariant& CVariant::operator=(const std::vector<std::string>& value)
{
    auto* list = new std::vector<std::string>(value);
    freePayload();
    m_type = VT_STRING_LIST;
    m_value.sl = list;
    variantAssigned();
    return *this;
}

CVariant& CVariant::operator=(const BTI::CByteArray& value)
{
    auto* bytes = new BTI::CByteArray(value);
    freePayload();
    m_type = VT_BYTE_ARRAY;
    m_value.ba = bytes;
    variantAssigned();
    return *this;
}

CVariant& CVariant::operator=(const CVariant& other)
{
    // Without this test, freePayload would destroy the value before it could be copied from
    // itself.
    if (&other != this)
    {
        freePayload();
        copyPayload(other);
        variantAssigned();
    }
    return *this;
}

void* CVariant::operator new(std::size_t size)
{
    // Pool blocks have exactly the size of this class, so a larger derived class cannot be created
    // with this operator.
    PARI_ASSERT(size == sizeof(CVariant));
    return variantPool().allocate();
}

void CVariant::operator delete(void* block)
{
    variantPool().deallocate(block);
}

void CVariant::addRef()
{
    OSSI::interlockedIncrement(m_refCount);
}

void CVariant::release()
{
    // The last holder's release deletes the object, so only variants made with new may be given to
    // counted holders, never one on the stack.
    if (OSSI::interlockedDecrement(m_refCount) == 0)
    {
        delete this;
    }
}

void CVariant::checkType(bool accepted)
{
    PARI_ASSERT(accepted);
}

bool CVariant::getBool() const
{
    switch (m_type)
    {
    case VT_BOOL:
        return m_value.b;
    case VT_LONG:
        return m_value.l != 0;
    case VT_FLOAT:
        // NaN reads as false, in line with the constructor that converts a float.
        return !std::isnan(m_value.f) && m_value.f != 0.0f;
    default:
        checkType(false);
        return false;
    }
}

int32_t CVariant::getLong() const
{
    switch (m_type)
    {
    case VT_BOOL:
        return m_value.b ? 1 : 0;
    case VT_LONG:
        return m_value.l;
    case VT_FLOAT:
        // Cuts toward zero and saturates, so 3.0e9f reads as INT32_MAX and NaN as 0.
        return variantTruncateToLong(m_value.f);
    default:
        checkType(false);
        return 0;
    }
}

float CVariant::getFloat() const
{
    switch (m_type)
    {
    case VT_BOOL:
        return m_value.b ? 1.0f : 0.0f;
    case VT_LONG:
        // Longs beyond 2^24 may be rounded: 16777217 reads as 16777216.0f.
        return static_cast<float>(m_value.l);
    case VT_FLOAT:
        return m_value.f;
    default:
        checkType(false);
        return 0.0f;
    }
}

double CVariant::getDouble() const
{
    switch (m_type)
    {
    case VT_BOOL:
        return m_value.b ? 1.0 : 0.0;
    case VT_LONG:
        return static_cast<double>(m_value.l);
    case VT_FLOAT:
    {
        // A float read as double keeps five decimals, so 0.1f reads as exactly 0.1. The
        // product is exact in double: a float's 24-bit significand times 100000 (2^5 * 3125)
        // needs at most 36 bits, so no wider type is wanted.
        const double scaled = static_cast<double>(m_value.f) * 100000.0;
        // The open bounds admit just the products whose whole part fits 32 bits, and the negated
        // form also catches NaN. For 30000.5f the product is 3000050000, so the float is returned
        // uncut.
        if (!(scaled > -2147483649.0 && scaled < 2147483648.0))
        {
            // Beyond the cut's range (or NaN) the float's own value is the best answer.
            return static_cast<double>(m_value.f);
        }
        // Cuts, does not round: 1.234567f scales to about 123456.7, becomes 123456 and reads as
        // 1.23456.
        return static_cast<double>(static_cast<int32_t>(scaled)) / 100000.0;
    }
    default:
        checkType(false);
        return 0.0;
    }
}

const std::string& CVariant::getString() const
{
    // The check stands before the dereference because the pointer in the union means a string only
    // for this type. The reference returned is valid until the variant is assigned or destroyed.
    checkType(m_type == VT_STRING);
    return *m_value.s;
}

// The array still belongs to the variant: callers must not delete it, and must not keep the
// pointer beyond the next assignment.
BTI::CByteArray* CVariant::getByteArray() const
{
    checkType(m_type == VT_BYTE_ARRAY && m_value.ba != nullptr);
    return m_value.ba;
}

const std::vector<int32_t>& CVariant::getLongList() const
{
    checkType(m_type == VT_LONG_LIST);
    return *m_value.ll;
}

const std::vector<double>& CVariant::getDoubleList() const
{
    checkType(m_type == VT_DOUBLE_LIST);
    return *m_value.dl;
}

const std::vector<std::string>& CVariant::getStringList() const
{
    checkType(m_type == VT_STRING_LIST);
    return *m_value.sl;
}

// Returns a new variant that nobody holds yet, so the caller has to take it over. Neither operand
// is changed, and a null operand gives null.
CVariant* CVariant::add(const CVariantPtr& other) const
{
    if (other.isNull())
    {
        return nullptr;
    }
    // This variant's type decides the result's type, and the other operand is converted to it:
    // long 7 plus float 2.9 gives long 9, while float 2.5 plus long 7 gives float 9.5.
    switch (m_type)
    {
    // Adding as unsigned avoids signed overflow, which is undefined: 2147483647 plus 1 becomes
    // -2147483648.
    case VT_LONG:
        // 32-bit wrap-around, as the machine's integer arithmetic does.
        return new CVariant(static_cast<int32_t>(static_cast<uint32_t>(getLong()) +
                                                 static_cast<uint32_t>(other->getLong())));
    case VT_FLOAT:
        return new CVariant(static_cast<float>(getFloat() + other->getFloat()));
    // The other operand must be a string too; getString checks the type and turns no number into
    // text.
    case VT_STRING:
        return new CVariant(getString() + other->getString());
    default:
        checkType(false);
        return nullptr;
    }
}

// A bool is written as the number 1 or 0, and list elements are written one after the other. An
// empty variant, an empty list and a null byte array write no value.
void CVariant::toText(std::string& out) const
{
    SERI::CStringBufferWriter writer(&out, nullptr, 0);
    switch (m_type)
    {
    case VT_BOOL:
        writer.write(static_cast<int16_t>(m_value.b ? 1 : 0));
        break;
    case VT_LONG:
        writer.write(m_value.l);
        break;
    case VT_FLOAT:
        writer.write(m_value.f);
        break;
    case VT_STRING:
        writer.write(*m_value.s);
        break;
    case VT_LONG_LIST:
        for (int32_t value : *m_value.ll)
        {
            writer.write(value);
        }
        break;
    case VT_DOUBLE_LIST:
        for (double value : *m_value.dl)
        {
            writer.write(value);
        }
        break;
    case VT_STRING_LIST:
        for (const std::string& value : *m_value.sl)
        {
            writer.write(value);
        }
        break;
    case VT_BYTE_ARRAY:
        if (m_value.ba)
        {
            writer.write(*m_value.ba);
        }
        break;
    default:
        break;
    }
    writer.flush();
}

CVariant* CVariant::clone(const CVariant* variant)
{
    PARI_ASSERT(variant != nullptr);
    // The copy starts with its own reference count of 0, whatever the source's count is.
    return new CVariant(*variant);
}

bool CVariant::isEqual(const CVariant* a, const CVariant* b)
{
    // Identity comes first, so two nulls are equal, and so is a list or a NaN compared with its
    // own object.
    if (a == b)
    {
        return true;
    }
    // Types are not converted here: long 1 and float 1.0 are unequal.
    if (a == nullptr || b == nullptr || a->m_type != b->m_type)
    {
        return false;
    }
    switch (a->m_type)
    {
    case VT_EMPTY:
        return true;
    case VT_BOOL:
        return a->m_value.b == b->m_value.b;
    case VT_LONG:
        return a->m_value.l == b->m_value.l;
    case VT_FLOAT:
        // Follows float comparison: 0.0 equals -0.0, and two separate variants holding NaN are
        // unequal.
        return a->m_value.f == b->m_value.f;
    case VT_STRING:
        return *a->m_value.s == *b->m_value.s;
    default:
        // Two distinct lists or byte arrays never compare equal.
        return false;
    }
}

// Both variants must have the same stored type, but the comparison is made after conversion to the
// given one: floats 2.1 and 2.9 are equal as VT_LONG, since both read as 2.
bool CVariant::isEqualAs(const CVariant* a, const CVariant* b, int type)
{
    if (a == b)
    {
        return true;
    }
    if (a == nullptr || b == nullptr || a->m_type != b->m_type)
    {
        return false;
    }
    if (a->m_type == VT_EMPTY)
    {
        return true;
    }
    switch (type)
    {
    case VT_BOOL:
        return a->getBool() == b->getBool();
    case VT_LONG:
        return a->getLong() == b->getLong();
    case VT_FLOAT:
        return a->getFloat() == b->getFloat();
    case VT_STRING:
        return a->getString() == b->getString();
    // Lists, byte arrays and unknown codes are not compared by content; only the same object
    // passes, through the identity test above.
    default:
        return false;
    }
}

// Unlike the equality tests, this one accepts different stored types. Long 2 is less than float
// 2.5 as VT_FLOAT, but not as VT_LONG, where both read as 2.
bool CVariant::isLessAs(const CVariant* a, const CVariant* b, int type)
{
    // With a null operand neither less nor greater holds, so a caller cannot conclude from two
    // false answers that the values are equal.
    if (a == nullptr || b == nullptr)
    {
        return false;
    }
    switch (type)
    {
    case VT_BOOL:
        // False sorts before true, so this is the single less-than case for bools.
        return !a->getBool() && b->getBool();
    case VT_LONG:
        return a->getLong() < b->getLong();
    case VT_FLOAT:
        return a->getFloat() < b->getFloat();
    case VT_STRING:
        return a->getString() < b->getString();
    default:
        return false;
    }
}

bool CVariant::isGreaterAs(const CVariant* a, const CVariant* b, int type)
{
    return isLessAs(b, a, type);
}

// The inverse of getHandle. Only the index range is checked, not whether the block holds a live
// variant, so a handle may be used only while someone holds a reference.
CVariant* CVariant::getByHandle(uint16_t handle)
{
    if (handle == NO_HANDLE)
    {
        return nullptr;
    }
    PARI_ASSERT(handle < POOL_SIZE);
    return static_cast<CVariant*>(variantPool().blockAt(handle));
}

uint16_t CVariant::getHandle(const CVariant* variant)
{
    // Null and NO_HANDLE stand for each other in both directions, so an empty holder needs no
    // special case.
    if (variant == nullptr)
    {
        return NO_HANDLE;
    }
    return variantPool().indexOf(const_cast<CVariant*>(variant));
}

// For callers that will keep only the handle: without a valid one they could never find the
// variant again to release it.
uint16_t CVariant::getHandleForHolding(const CVariant* variant)
{
    const uint16_t handle = getHandle(variant);
    // Only an exhausted pool hands out variants without a handle.
    PARI_ASSERT(variant == nullptr || handle != NO_HANDLE);
    return handle;
}

uint32_t CVariant::getPoolFreeCount()
{
    return variantPool().getFreeCount();
}

void CVariant::CStreamer::read(SERI::IInputStreamer& streamer)
{
    // A filled slot would make serializeAttributes take the writing path, so reading must start
    // with an empty one.
    PARI_ASSERT(m_slot == nullptr);
    SERI::IComplexType::read(streamer);
    // Only state 1 is replaced; a streamer that already reports another state keeps it.
    if (m_badType && streamer.getState() == 1)
    {
        // A type code this system never writes: the data is not a variant.
        streamer.setState(3);
    }
}

// Works out the direction itself, so that it serves streamers that go through read and
// write as well as those that call serializeAttributes directly: a filled slot is written,
// and an empty slot that comes back from "VARIANT_TYPE" with a type was read.
void CVariant::CStreamer::serializeAttributes(SERI::ISerContext& context)
{
    // Remembered before anything is serialised, because reading fills m_slot further down.
    CVariant* const held = m_slot;
    // The type attribute works directly on m_type: it holds the code to write, or VT_EMPTY for a
    // read to replace.
    m_type = held ? held->m_type : static_cast<uint16_t>(VT_EMPTY);
    SERI::CSimpleAttribute<uint16_t> type("VARIANT_TYPE", &m_type, true);
    context.serialize(type);
    if (held != nullptr)
    {
        serializeValue(context, *held);
        return;
    }
    // Reached when an empty slot was written or an empty variant was read. In both cases there is
    // no value element and the slot stays null.
    if (m_type == VT_EMPTY)
    {
        return;
    }
    // Must come before the cast and the construction below. The test relies on VT_BYTE_ARRAY being
    // the highest type code.
    if (m_type > VT_BYTE_ARRAY)
    {
        m_badType = true;
        return;
    }
    // Building the variant from its type first gives serializeValue a payload object to read into.
    // It has a reference count of 0 until someone takes it from the slot.
    m_slot = new CVariant(static_cast<EVariantType>(m_type));
    serializeValue(context, *m_slot);
}

// Serves both directions: each attribute refers to the variant's own payload, so writing reads
// from it and reading fills it in place. A new type needs a case here as well as in the type
// constructor, freePayload and copyPayload.
void CVariant::CStreamer::serializeValue(SERI::ISerContext& context, CVariant& variant)
{
    static const char* const VALUE = "VARIANT_VALUE";
    switch (variant.m_type)
    {
    case VT_BOOL:
    {
        SERI::CSimpleAttribute<bool> attribute(VALUE, &variant.m_value.b, true);
        context.serialize(attribute);
        break;
    }
    case VT_LONG:
    {
        SERI::CSimpleAttribute<int32_t> attribute(VALUE, &variant.m_value.l, true);
        context.serialize(attribute);
        break;
    }
    case VT_FLOAT:
    {
        SERI::CSimpleAttribute<float> attribute(VALUE, &variant.m_value.f, true);
        context.serialize(attribute);
        break;
    }
    case VT_STRING:
    {
        SERI::CSimpleAttribute<std::string> attribute(VALUE, variant.m_value.s, true);
        context.serialize(attribute);
        break;
    }
    case VT_LONG_LIST:
    {
        SERI::CSimpleCollection<std::vector<int32_t>> collection(VALUE, *variant.m_value.ll);
        context.serialize(collection);
        break;
    }
    case VT_DOUBLE_LIST:
    {
        SERI::CSimpleCollection<std::vector<double>> collection(VALUE, *variant.m_value.dl);
        context.serialize(collection);
        break;
    }
    case VT_STRING_LIST:
    {
        SERI::CSimpleCollection<std::vector<std::string>> collection(VALUE, *variant.m_value.sl);
        context.serialize(collection);
        break;
    }
    case VT_BYTE_ARRAY:
    {
        SERI::CSimpleAttribute<BTI::CByteArray> attribute(VALUE, variant.m_value.ba, true);
        context.serialize(attribute);
        break;
    }
    default:
        break;
    }
}

// Takes a reference of its own; NO_HANDLE resolves to null and leaves the holder empty.
CVariantHandle::CVariantHandle(uint16_t handle) : m_handle(handle)
{
    if (CVariant* variant = get())
    {
        variant->addRef();
    }
}

CVariantHandle& CVariantHandle::operator=(const CVariantHandle& other)
{
    // On self-assignment the release could delete the variant that is about to be taken again.
    if (&other != this)
    {
        // If both holders name the same variant, the reference held by the other one keeps it
        // alive through this release.
        release();
        m_handle = other.m_handle;
        if (CVariant* variant = get())
        {
            variant->addRef();
        }
    }
    return *this;
}

void CVariantHandle::release()
{
    if (CVariant* variant = get())
    {
        // Cleared before the reference is given up, so this holder no longer names the variant if
        // the release deletes it.
        m_handle = CVariant::NO_HANDLE;
        variant->release();
    }
    m_handle = CVariant::NO_HANDLE;
}

void CVariantHandle::set(CVariantHandle* holder, CVariant* variant)
{
    PARI_ASSERT(holder != nullptr && variant != nullptr);
    // The handle is checked before any count or holder changes.
    const uint16_t handle = CVariant::getHandleForHolding(variant);
    // The new reference is taken before the old one is dropped. If the holder already has this
    // variant as its only owner, the count goes 1, 2, 1; the other way round it would reach 0 and
    // delete the variant.
    variant->addRef();
    holder->release();
    holder->m_handle = handle;
}

} // namespace PARI
