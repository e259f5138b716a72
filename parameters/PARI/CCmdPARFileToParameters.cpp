#include "parameters/PARI/CCmdPARFileToParameters.h"

#include "parameters/PARI/CCmdPARUserValuesToFile.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IReader.h"
#include "scripts/CMDI/CCmdCopyFile.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

namespace PARI
{

void CCmdPARFileToParameters::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
    SERI::declare(context, "AppScope", m_appScope);
}

std::string CCmdPARFileToParameters::readSet(CRwParamSet& out)
{
    if (!CMDI::CCmdCopyFile::isInsideMachineFolders(m_fileName))
        return "only the data folder and the machine's drives may be read";
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    // Opened by its own path only: a file of that name elsewhere is not the card's.
    std::unique_ptr<FSAI::IReader> reader(
        files == nullptr
            ? nullptr
            : files->openReader(m_fileName.find_first_of("/\\") != std::string::npos ? 1 : 0,
                                m_fileName));
    if (!reader || !reader->isOk())
        return "the file cannot be read";
    reader->seek(0, 2);
    const int size = reader->tell();
    reader->seek(0, 0);
    if (size < 0 || !reader->isOk())
        return "the file cannot be read";
    if (size == 0)
        return "the file is empty";
    if (size > MAX_FILE_BYTES)
        return "the file has " + std::to_string(size) + " bytes, more than " +
               std::to_string(MAX_FILE_BYTES);
    std::vector<char> bytes(static_cast<size_t>(size));
    if (reader->read(bytes.data(), size) != size)
        return "the file ended early";
    {
        RcPtr<BTI::ITypedReader> text(new SERI::CStringBufferReader(bytes.data(), size));
        SERI::CTextFileInput input(text, SERI::CTextFileOutput::eXml);
        if (input.isOk())
            input.stream(static_cast<SERI::IComplexType&>(out));
        if (!input.isOk() || input.getState() != SERI::IStreamer::eOk)
            return "the file is no parameter set";
    }
    IParameterSet::Iterator it;
    for (CParameterHandle parameter = out.getNextParameter(it); !parameter.isNull();
         parameter = out.getNextParameter(it))
    {
        const int16_t id = parameter->getId();
        const CVariant* value = parameter->getValue(DEFAULT, false);
        const char* name = CParameterKeyTable::getNameById(id);
        if (!CCmdPARUserValuesToFile::isInScope(id, m_appScope))
            return "key " + std::to_string(id) + " is no setting of scope " +
                   std::to_string(m_appScope);
        // An empty value reads as one of type 0.
        if (value == nullptr || value->getType() != CParameterKeyTable::getTypeById(id))
            return std::string(name) + " has no value of its key's type";
        const std::string unfit = whyUnfit(id, *value);
        if (!unfit.empty())
            return std::string(name) + " " + unfit;
    }
    return {};
}

bool CCmdPARFileToParameters::isKnownLanguage(const std::string& language)
{
    std::string lower;
    for (const char c : language)
    {
        // Only plain names: the name becomes part of a file name, and no pattern.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '_')
            return false;
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (lower == "undefined")
        return true;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    return !lower.empty() && files != nullptr &&
           files->exists(std::string(LANGUAGE_ARCHIVE_PREFIX) + lower + ".zip");
}

std::string CCmdPARFileToParameters::whyUnfit(int16_t id, const CVariant& value)
{
    if (value.isFloat() && !std::isfinite(value.getFloat()))
        return "is " + std::to_string(value.getFloat()) + ", no finite number";
    if (value.isString() || value.isStringList())
    {
        const std::size_t limit = id == TAV_WELCOME_TEXT ? MAX_WELCOME_TEXT : MAX_TEXT;
        std::size_t length = 0;
        if (value.isString())
            length = value.getString().size();
        else
            for (const std::string& item : value.getStringList())
                length = std::max(length, item.size());
        if (length > limit)
            return "has a text of " + std::to_string(length) + " characters, more than " +
                   std::to_string(limit);
        if (id == TAV_CURRENT_LANGUAGE && !isKnownLanguage(value.getString()))
            return "is \"" + value.getString() + "\", a language this machine has no archive for";
        return {};
    }
    // The machine's own limits, not the file's: a card may write any it likes.
    const CParameterPtr published = CMsgPARParameterChanged::browseLastParameter(id);
    if (!published.isNull() && published->isOutOfRange(&value))
    {
        const CVariant* min = published->getMin();
        const CVariant* max = published->getMax();
        if (value.isLong())
            return "is " + std::to_string(value.getLong()) + ", outside " +
                   std::to_string(min->getLong()) + " to " + std::to_string(max->getLong());
        return "is " + std::to_string(value.getFloat()) + ", outside " +
               std::to_string(min->getFloat()) + " to " + std::to_string(max->getFloat());
    }
    return {};
}

void CCmdPARFileToParameters::doExecute()
{
    CRwParamSet settings;
    const std::string why = readSet(settings);
    if (!why.empty())
    {
        trace("Cannot read " + m_fileName + ": " + why, TCSI::eError);
        notifyFailed();
        return;
    }
    int requested = 0;
    IParameterSet::Iterator it;
    for (CParameterHandle parameter = settings.getNextParameter(it); !parameter.isNull();
         parameter = settings.getNextParameter(it))
    {
        const int16_t id = parameter->getId();
        if (send(CParameterPtr(
                new CParameter(id, CVariant::clone(parameter->getValue(DEFAULT, false))))))
            ++requested;
        else
            trace(std::string("No Receiver for ParamName: ") + CParameterKeyTable::getNameById(id),
                  TCSI::eWarning);
    }
    trace(std::to_string(requested) + " settings requested from " + m_fileName, TCSI::eInfo);
    notifySuccessful();
}

} // namespace PARI
