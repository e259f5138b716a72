// The mode-change white list ("ModeChangeWhiteList", object id 1): per mode key, the modes that
// may be entered from it. The mode controller owns one, lets it load the list while the
// configuration is read and asks it before every ordinary change. The list is kept and stored
// but decides nothing: isAllowed answers true for every pair. Machine controller's thread.
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace MAC
{

class CModeChangeRestrictor : public SERI::IComplexType, public SERI::IComplexTypeFactory
{
public:
    static constexpr const char* CLASS_NAME = "ModeChangeWhiteList";

    class CWhiteListEntry : public SERI::IComplexType
    {
    public:
        static constexpr const char* CLASS_NAME = "CWhiteListEntry";

        const char* getName() const override { return CLASS_NAME; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }

        size_t getCount() const { return m_toModes.size(); }
        // index below getCount (a broken invariant otherwise).
        uint16_t getToMode(size_t index) const;

    private:
        uint16_t m_objectId = 0;
        std::vector<uint16_t> m_toModes;
    };

    using WhiteMap = std::map<uint16_t, std::unique_ptr<CWhiteListEntry>>;

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    int32_t getVersion() const override { return 1; }
    // The map's values: a "CWhiteListEntry"; any other class gives nothing (with an error
    // trace), and the stream leaves that element out.
    SERI::IComplexType* create(const std::string& className) override;

    // Loads the stored list; a missing one leaves the map empty.
    void readConfiguration();
    void resolveRelations();
    bool isAllowed(SYMI::ERunModes current, SYMI::ERunModes requested) const;

    const WhiteMap& getWhiteMap() const { return m_whiteMap; }

private:
    uint16_t m_objectId = 1;
    WhiteMap m_whiteMap;
};

} // namespace MAC
