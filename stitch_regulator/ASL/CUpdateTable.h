// The foot's update table ("ZltUpdateTable", object id 1): the application firmware versions
// that may be installed, each with the bootloader and hardware revision it needs. It decides
// whether the foot's application must be replaced and names the image file to use.
//
// The table is refused whole (left empty, so no update is ever proposed, as for a table that
// cannot be loaded) when it cannot be read, when "Versions" holds an element of another class,
// or when a revision is not two digits, a separator and two digits: revisions become part of a
// file name, so nothing else may reach it. The first matching element wins, not the newest.
// Used on the stitch-regulator subsystem's thread only.
#pragma once

#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"
#include "stitch_regulator/ASL/CZltVersionElement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ASL
{

class CZltVersions;

class CUpdateTable : public SERI::IComplexType, public SERI::IComplexTypeFactory
{
public:
    static constexpr const char* CLASS_NAME = "ZltUpdateTable";

    // A null versions record is a broken invariant.
    explicit CUpdateTable(CZltVersions* versions);
    ~CUpdateTable() override;

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    // "ASL::CZltVersionElement"; any other class is refused (null) and refuses the table.
    SERI::IComplexType* create(const std::string& className) override;

    // Loads the table through the persistence manager and checks it; false (and an empty
    // table) when it cannot be loaded or is refused.
    bool load();
    // Checks what was just read (read tells whether the read succeeded); a refused table is
    // traced naming the element, the field and its value, and emptied. True when it stands.
    bool validate(bool read = true);

    // True and the update file name set when the table holds a newer application for the
    // foot's bootloader and hardware; false and the name unchanged otherwise.
    bool findUpdateFile();
    // True and the update file name set when an element fits the foot's bootloader and hardware,
    // whatever application the foot reports (a foot whose flash holds no verified application).
    bool findCompatibleFile();
    void clearVersions();

    const std::string& getUpdateFileName() const { return m_updateFileName; }
    const std::string& getDate() const { return m_date; }
    const std::string& getTableRevision() const { return m_tableRevision; }
    const std::vector<std::unique_ptr<CZltVersionElement>>& getVersions() const
    {
        return m_versions;
    }
    void addVersion(std::unique_ptr<CZltVersionElement> element)
    {
        m_versions.push_back(std::move(element));
    }

    // Two digits, one printable separator, two digits.
    static bool isRevision(const std::string& text);
    // The number of a foot identity of four characters: 100 x its first two, plus its last two,
    // each the value of its leading digits; "Invalid" and anything shorter count as 0 where
    // their digits are missing.
    static int footNumber(const std::string& identity);
    // The number of a table revision: the same of characters 0-1 and 3-4.
    static int revisionNumber(const std::string& revision);

private:
    // The first element for the foot's bootloader and hardware whose application revision is
    // wanted.
    bool findFile(const std::function<bool(int)>& wanted);

    std::string m_updateFileName;
    std::string m_date;
    std::string m_tableRevision;
    uint16_t m_objectId = 1;
    std::vector<std::unique_ptr<CZltVersionElement>> m_versions;
    CZltVersions* m_record;
    std::string m_foreignClass;
};

} // namespace ASL
