// One named, typed value handed to or kept by an edit command: a name, a type code and exactly
// one value of that type. Arguments never change after construction and are shared through
// CArgumentPtr; a map entry that changes is replaced by another argument. Used on the editor's
// thread only; the reference count takes no lock.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_model/USP/TIntrusivePtr.h"
#include "pattern_model/USP/USPHandles.h"

#include <cstdint>
#include <map>
#include <string>

namespace USP
{

enum EArgumentType : int32_t
{
    eBool = 1,
    eReal = 2,
    eInteger = 3,
    eString = 4,
    eElement = 5,
    eElementVector = 6,
    eOperand = 7,
    eParameter = 8
};

class CArgument
{
public:
    CArgument(const char* name, bool value);
    CArgument(const char* name, double value);
    CArgument(const char* name, int32_t value);
    CArgument(const char* name, const char* value);
    CArgument(const char* name, AElementPtr value);
    CArgument(const char* name, const CElementVector& value);
    CArgument(const char* name, IOperandPtr value);
    CArgument(const char* name, PARI::CParameterHandle value);
    CArgument(const CArgument&) = delete;
    CArgument& operator=(const CArgument&) = delete;
    virtual ~CArgument() = default;

    // A getter on an argument of another type is a broken invariant and ends the process.
    const bool& getBool() const;
    const double& getReal() const;
    const int32_t& getInteger() const;
    const std::string& getString() const;
    AElement* getElement() const;
    const CElementVector& getElementVector() const;
    IOperand* getOperand() const;
    PARI::CParameter* getParameter() const;

    const std::string& getName() const { return m_name; }
    EArgumentType getType() const { return m_type; }

    void addRef() { ++m_refCount; }
    void release();
    uint16_t getRefCount() const { return m_refCount; }

private:
    CArgument(const char* name, EArgumentType type);

    bool m_bool = false;
    double m_real = 0.0;
    AElementPtr m_element;
    CElementVector m_elementVector;
    int32_t m_integer = 0;
    std::string m_name;
    IOperandPtr m_operand;
    PARI::CParameterHandle m_parameter;
    std::string m_string;
    EArgumentType m_type;
    uint16_t m_refCount = 0;
};

using CArgumentPtr = TIntrusivePtr<CArgument>;

// Arguments by name, in plain byte-wise name order. Every entry sits under its argument's name
// and none is null.
class CArgumentMap
{
public:
    CArgumentMap() = default;
    CArgumentMap(const CArgumentMap&) = default;
    CArgumentMap& operator=(const CArgumentMap&) = default;

    // A null handle is ignored; an argument of the same name is replaced.
    void add(const CArgumentPtr& argument);
    CArgumentPtr find(const std::string& name) const;
    bool contains(const std::string& name) const { return !find(name).isNull(); }
    void remove(const std::string& name) { m_entries.erase(name); }
    // Every name this map holds that `other` holds too takes other's argument (shared); other
    // names of `other` are ignored.
    void updateFrom(const CArgumentMap& other);

    std::size_t size() const { return m_entries.size(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::map<std::string, CArgumentPtr> m_entries;
};

} // namespace USP
