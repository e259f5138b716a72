// The child node factory of one folder of a host folder device: it lists the folder's
// sub-folders and files as catalog folders and entries. The embroidery card lists only design
// files (names holding ".exp" or ".dst") and gives each the bytes of its companion colour file
// (same name, ending "inf") as EBY_DESIGN_COLOR_INFORMATION.
//
// The factory keeps no cache: every getChildren reads the folder again and makes new nodes, so
// the list always shows the folder as it is now (nodes that clients still hold stay valid). A
// name that comes from the user or from the card is taken only when it is one safe path
// component (FSAI::CNodeName); files with other names are left out of the listing.
//
// The operations that read or change the lists hold the factory's re-entrant lock; they are
// called on the "SDD" thread and by client threads that browse the tree.
#pragma once

#include "persistence/PCC/IChildNodeFactory.h"
#include "persistence/SDDI/SDDIHandles.h"

#include <string>

namespace SDDWin32
{

class CWin32FsNodeFactory : public PCC::IChildNodeFactory
{
public:
    // folderPath: the folder this factory lists, relative to the current folder. filter: the
    // entries listed must match it; empty lists every entry. It is shared, not copied.
    CWin32FsNodeFactory(const std::string& folderPath, const SDDI::CNodePropertySetHandle& filter,
                        bool designFiles);
    ~CWin32FsNodeFactory() override;

    // Ignores the properties.
    PCC::CCatalogNode* createEntryWithProperties(const std::string& name,
                                                 const PARI::IParameterSet& properties) override;
    // Only the node: the file is made by a writer, and the listing shows it from then on. Null
    // for an unsafe name.
    PCC::CCatalogNode* createEntry(const std::string& name) override;
    // Creates the directory at once; null when the name is unsafe or it cannot be created.
    PCC::CCatalogNode* createFolder(const std::string& name) override;
    ChildList& getChildren() override;
    void releaseChildren() override;
    // Act on the file system only; the nodes go with the next reading. A folder is removed
    // only when it is empty.
    bool deleteEntry(const std::string& name) override;
    bool deleteFolder(const std::string& name) override;
    void attachFolder(PCC::CCatalogFolder* folder) override { m_folder = folder; }
    bool commit() override { return true; }

    const std::string& getFolderPath() const { return m_folderPath; }
    bool hasDesignFiles() const { return m_designFiles; }

    // Whether the embroidery card shows a file of that name.
    static bool isDesignFileName(const std::string& name);
    // The companion colour file of a design file: its last three characters replaced by "inf".
    static std::string companionName(const std::string& designFile);

private:
    // A companion over 65535 bytes (what the property holds) is refused: the answer is the
    // refusal's text (empty otherwise), which the listing reports, merged with the others.
    std::string addDesignColours(PCC::CCatalogNode& entry, const std::string& fileName) const;
    std::string childPath(const std::string& name) const { return m_folderPath + "\\" + name; }

    bool m_designFiles;
    std::string m_folderPath;
    ChildList m_loaded;
    ChildList m_children;
    SDDI::CNodePropertySetHandle m_filter;
    PCC::CCatalogFolder* m_folder = nullptr;
};

} // namespace SDDWin32
