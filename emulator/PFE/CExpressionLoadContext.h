// The state of one expression file being read, for the reports of what goes wrong in it.
//
// While the namespace reads its file it installs a context for the reading thread; the maps of
// the nodes push the key of each item they read, so the factory and the maps can name the node
// a fault is in, and the first fault is kept. Used on the reading thread only.
#pragma once

#include "emulator/PFE/CExpressionError.h"

#include <string>
#include <vector>

namespace PFE
{

class CExpressionLoadContext
{
public:
    explicit CExpressionLoadContext(std::string file);
    ~CExpressionLoadContext();
    CExpressionLoadContext(const CExpressionLoadContext&) = delete;
    CExpressionLoadContext& operator=(const CExpressionLoadContext&) = delete;

    // The context of the calling thread, null outside a load.
    static CExpressionLoadContext* current();

    // An item of an "Expressions" map (a node) or of an "Attributes" map is being read.
    void enterNode(const std::string& key);
    void enterAttribute(const std::string& key);
    void leave();

    // The qualified name of the node being read, and what the item being read is.
    std::string getNodeName() const;
    std::string describeItem() const;

    // Keeps the first fault only.
    void fail(std::string value, std::string rule);
    // A stream fault at a character position of the file, unless a fault is kept already.
    void failAt(int position);
    bool hasFailed() const { return m_error.isSet(); }
    const CExpressionError& getError() const { return m_error; }
    int getFailedPosition() const { return m_position; }

private:
    struct CItem
    {
        std::string key;
        bool attribute;
    };

    std::string m_file;
    std::vector<CItem> m_items;
    CExpressionError m_error;
    int m_position = -1;
    CExpressionLoadContext* m_previous;
};

} // namespace PFE
