#include "parameters/PARI/ACmdPARParameter.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <cmath>

namespace PARI
{

void ACmdPARParameter::declareVariant(SERI::ISerContext& context, const char* name,
                                      CVariantPtr& value)
{
    CVariant* slot = value.get();
    CVariant::CStreamer streamer(slot);
    SERI::CComplexAttribute attribute(name, &streamer);
    context.serialize(attribute);
    if (slot != value.get())
        value = slot;
}

CVariant* ACmdPARParameter::copyOf(const CVariantPtr& value)
{
    return value.isNull() ? nullptr : CVariant::clone(value.get());
}

bool ACmdPARParameter::isNumericType(int32_t type)
{
    return type == VT_BOOL || type == VT_LONG || type == VT_FLOAT;
}

int32_t ACmdPARParameter::toLong(double value)
{
    if (std::isnan(value))
        return 0;
    if (!(value > -2147483649.0))
        return INT32_MIN;
    if (!(value < 2147483648.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

CVariant* ACmdPARParameter::toKeyType(int32_t type, double value)
{
    switch (type)
    {
    case VT_BOOL:
        return new CVariant(value != 0.0);
    case VT_LONG:
        return new CVariant(toLong(value));
    case VT_FLOAT:
        return new CVariant(static_cast<float>(value));
    default:
        return nullptr;
    }
}

int16_t ACmdPARParameter::resolveKey(const std::string& name)
{
    const int16_t id = CParameterKeyTable::getIdByName(name.c_str());
    if (id < 0)
        traceText("Invalid ParamName: " + name, TCSI::eError);
    return id;
}

bool ACmdPARParameter::fitsKey(int16_t id, const CVariantPtr& value, const char* attribute,
                               bool isLimit)
{
    const int32_t keyType = CParameterKeyTable::getTypeById(id);
    // The thumbnail key takes a text as well as its byte array, as a value only.
    if (value.isNull() || value->getType() == keyType ||
        (!isLimit && id == TAV_THUMBNAIL && value->isString()))
        return true;
    traceText(std::string(attribute) + " of type " + std::to_string(value->getType()) +
                  " does not fit ParamName: " + CParameterKeyTable::getNameById(id) + " of type " +
                  std::to_string(keyType),
              TCSI::eError);
    return false;
}

bool ACmdPARParameter::readVariable(const std::string& name, double& value) const
{
    const CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    return variables != nullptr && variables->getVariable(name, value);
}

void ACmdPARParameter::writeVariable(const std::string& name, double value)
{
    getSession()->getVariableContext(true)->setVariable(name, value);
}

void ACmdPARParameter::traceText(const std::string& text, int level)
{
    if (getSession() != nullptr)
    {
        trace(text, level);
        return;
    }
    TCSI::CTraceZone& zone = getTraceZone();
    if (!zone.isEnabled(level))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    zone.getWriter(writer, level, TCSI::eDefault);
    writer->write(getName()).write(": ").write(text);
}

void ACmdPARKeyCommand::read(SERI::IInputStreamer& streamer)
{
    CMDI::ICmd::read(streamer);
    m_id = resolveKey(m_paramName);
}

} // namespace PARI
