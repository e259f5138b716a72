#include "scripts/CMDI/CCmdFromFile.h"

#include "persistence/FSAI/CMemoryCard.h"
#include "platform/win/WinPath.h"
#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CScriptBudget.h"
#include "scripts/CMDI/ICmdContext.h"
#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/SERIUtilities.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace CMDI
{

// The files whose scripts are being initialised now, outermost first; a session context, as
// initialisation runs nested on the session's thread.
class CCmdFromFile::CIncludeChain : public ICmdContext
{
public:
    static CIncludeChain& of(CCmdSession& session)
    {
        auto* chain = static_cast<CIncludeChain*>(session.findContext(typeid(CIncludeChain)));
        if (chain == nullptr)
        {
            chain = new CIncludeChain();
            session.addContext(chain);
        }
        return *chain;
    }

    bool contains(const std::string& key) const
    {
        return std::find(m_files.begin(), m_files.end(), key) != m_files.end();
    }
    std::size_t depth() const { return m_files.size(); }
    void push(const std::string& key) { m_files.push_back(key); }
    void pop() { m_files.pop_back(); }

private:
    std::vector<std::string> m_files;
};

void CCmdFromFile::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
}

std::string CCmdFromFile::chainKey() const
{
    std::string key;
    const std::size_t bar = m_fileName.find('|');
    if (bar != std::string::npos)
    {
        // A member is found by its container's own name and its name without bars, wherever
        // the container is said to be.
        const std::size_t separator = m_fileName.find_last_of("\\/", bar);
        const std::size_t from = separator == std::string::npos ? 0 : separator + 1;
        std::string member;
        for (char c : m_fileName.substr(bar + 1))
            if (c != '|')
                member += c;
        key = "|" + m_fileName.substr(from, bar - from) + "|" + WinPath::normalise(member);
    }
    else
    {
        // The file the name reaches: drive, separators, "." and "..", letter case and links
        // resolved, so no other spelling of a file in the chain gets past it.
        const std::string path =
            m_fileName.find('\\') == std::string::npos ? "V:\\" + m_fileName : m_fileName;
        key = WinPath::toHost(path);
        if (key.empty())
            key = WinPath::normalise(path);
        else
        {
            std::error_code ignored;
            const std::filesystem::path resolved = std::filesystem::weakly_canonical(key, ignored);
            if (!resolved.empty())
                key = resolved.string();
        }
    }
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void CCmdFromFile::onInitialize()
{
    CIncludeChain& chain = CIncludeChain::of(*getSession());
    const std::string key = chainKey();
    if (!m_script)
        load(chain, key);
    if (!m_script)
        return;
    chain.push(key);
    ACmdContainer::onInitialize();
    chain.pop();
}

void CCmdFromFile::load(const CIncludeChain& chain, const std::string& key)
{
    // Either refuses the whole script: none of it runs, not even what comes before the include.
    if (chain.contains(key))
    {
        m_loadError = "FileName: " + m_fileName + " includes itself";
        CScriptBudget::of(*getSession()).refuseScript(m_loadError);
        return;
    }
    if (chain.depth() >= MAX_NESTING)
    {
        m_loadError = "FileName: " + m_fileName + " is nested deeper than " +
                      std::to_string(MAX_NESTING) + " files";
        CScriptBudget::of(*getSession()).refuseScript(m_loadError);
        return;
    }
    // Split as the executer does: the folder ends at the first backslash, "V:" without one.
    std::string folder = "V:";
    std::string fileName = m_fileName;
    const std::size_t backslash = m_fileName.find('\\');
    if (backslash != std::string::npos)
    {
        folder = m_fileName.substr(0, backslash + 1);
        fileName = m_fileName.substr(backslash + 1);
    }
    // A card's file or one outside the machine's folders is never a script of the machine's: a
    // refusal of the whole script, not a file that may be there at the next run.
    const std::string path = folder.back() == '\\' ? folder + fileName : folder + "\\" + fileName;
    if (WinPath::climbsUp(fileName) || FSAI::CMemoryCard::isOnCard(path))
    {
        m_loadError = "FileName: " + m_fileName + " is not one of the machine's scripts";
        CScriptBudget::of(*getSession()).refuseScript(m_loadError);
        return;
    }
    m_loadError = "FileName: " + m_fileName + " cannot be opened";
    // Scripts are XML object files; no other object format holds one.
    if (!SERI::containsNoCase(fileName.c_str(), "xml"))
        return;
    CScriptBudget::CLoad budget(CScriptBudget::of(*getSession()), m_fileName);
    if (!budget.takeFile())
    {
        m_loadError = budget.getRefusal();
        return;
    }
    // Like every script, never a card's loose file.
    SERI::CBufferedFileReader reader(fileName, folder, 2, false, SERI::EFileSource::eMachineOnly);
    if (!reader.isOk())
        return;
    SERI::CXmlScanner scanner(reader);
    (void)scanner.readObjectStart();
    auto script = std::make_unique<CCmdComposite>();
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(static_cast<SERI::IComplexType&>(*script));
    if (streamer.getState() != SERI::IStreamer::eOk ||
        !budget.commit(static_cast<uint32_t>(std::max(reader.getCurrentPos(), 0))))
    {
        // Half a script must never run.
        m_loadError = budget.getRefusal().empty()
                          ? "FileName: " + m_fileName + " is not a readable script"
                          : budget.getRefusal();
        return;
    }
    m_script = std::move(script);
    m_loadError.clear();
}

void CCmdFromFile::getChildren(std::vector<ICmd*>& out)
{
    if (m_script)
        out.push_back(m_script.get());
}

void CCmdFromFile::doExecute()
{
    if (!m_script)
    {
        trace(m_loadError, TCSI::eError);
        notifyFailed();
        return;
    }
    start(*m_script);
}

} // namespace CMDI
