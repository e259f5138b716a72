// Runs another script file as part of the current script, in the same session (same variables
// and contexts). The file (a path, or an archive member "archive.zip|member.xml"; without a
// folder it is on "V:"; never a memory card's file) is read at the first initialisation and kept,
// so a run inside a repeat reads it once; a file that could not be read is tried again at the next
// initialisation. A file that is being initialised already higher up the include chain, or a chain
// deeper than MAX_NESTING files, is not loaded: a script that includes itself, directly or through
// other files, fails instead of loading for ever. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/CCmdComposite.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstddef>
#include <memory>
#include <string>

namespace CMDI
{

class CCmdFromFile : public ACmdContainer
{
    CMDI_COMMAND(CCmdFromFile)

public:
    static constexpr std::size_t MAX_NESTING = 16;

    void serializeAttributes(SERI::ISerContext& context) override;
    // The loaded script; null while none is loaded.
    CCmdComposite* getScript() const { return m_script.get(); }
    // Why the file is not loaded; empty when it is.
    const std::string& getLoadError() const { return m_loadError; }

protected:
    void onInitialize() override;
    void doExecute() override;
    void getChildren(std::vector<ICmd*>& out) override;
    void childFailed() override { notifyFailed(); }
    void childSucceeded() override { notifySuccessful(); }

private:
    class CIncludeChain;

    void load(const CIncludeChain& chain, const std::string& key);
    // The file name as the include chain compares it: folder given, one case, backslashes.
    std::string chainKey() const;

    std::string m_fileName;
    std::unique_ptr<CCmdComposite> m_script;
    std::string m_loadError;
};

} // namespace CMDI
