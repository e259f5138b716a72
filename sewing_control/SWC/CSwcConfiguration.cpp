#include "sewing_control/SWC/CSwcConfiguration.h"

#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SimpleValueTypes.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "sewing_control/SWC/SWCAccess.h"

namespace SWC
{

namespace
{

// A key of the stored object: never mandatory, so a store without it leaves the member as it
// is; reading it marks it found.
template <typename T> class CKeyAttribute : public SERI::ISimpleAttribute
{
    static_assert(SERI::isSimpleValue<T>, "a key holds a basic value type");

public:
    CKeyAttribute(const char* name, T* value, bool* found)
        : ISimpleAttribute(name), m_value(value), m_found(found)
    {
    }
    void read(SERI::IInputStreamer& streamer) override
    {
        streamer.read(*m_value);
        if (m_found != nullptr)
            *m_found = true;
    }
    void write(SERI::IOutputStreamer& streamer) override { streamer.write(*m_value); }
    ISimpleAttribute* clone() const override
    {
        auto* copy = new CKeyAttribute(getName(), m_value, m_found);
        copy->setAlias(getAlias());
        return copy;
    }
    bool isMandatory() const override { return false; }

private:
    T* m_value;
    bool* m_found;
};

template <typename T>
void declareKey(SERI::ISerContext& context, const char* name, T& member, bool* found)
{
    CKeyAttribute<T> attribute(name, &member, found);
    context.serialize(attribute);
}

} // namespace

CSwcConfiguration::CSwcConfiguration(OMThread* thread) : OMReactive(thread) {}

void CSwcConfiguration::serializeAttributes(SERI::ISerContext& context)
{
#define SWC_DECLARE_KEY(type, name, value) declareKey(context, #name, m_##name, nullptr);
#define SWC_DECLARE_UNSET_KEY(type, name)                                                          \
    declareKey(context, #name, m_##name, &m_found[eUnset##name]);
    SWC_CONFIGURATION_KEYS(SWC_DECLARE_KEY, SWC_DECLARE_UNSET_KEY)
#undef SWC_DECLARE_UNSET_KEY
#undef SWC_DECLARE_KEY
}

void CSwcConfiguration::read(SERI::IInputStreamer& streamer)
{
    for (bool& found : m_found)
        found = false;
    IComplexType::read(streamer);

    m_missingKeys.clear();
#define SWC_CHECK_NOTHING(type, name, value)
#define SWC_CHECK_FOUND(type, name)                                                                \
    if (!m_found[eUnset##name])                                                                    \
    {                                                                                              \
        m_##name = type{};                                                                         \
        m_missingKeys.emplace_back(#name);                                                         \
    }
    SWC_CONFIGURATION_KEYS(SWC_CHECK_NOTHING, SWC_CHECK_FOUND)
#undef SWC_CHECK_FOUND
#undef SWC_CHECK_NOTHING

    if (m_missingKeys.empty())
        return;
    std::string text = std::string(CLASS_NAME) + ": the store lacks " +
                       std::to_string(m_missingKeys.size()) + " keys without default, taken as 0:";
    for (const std::string& key : m_missingKeys)
        text += " " + key;
    trace(TCSI::eError, text);
}

} // namespace SWC
