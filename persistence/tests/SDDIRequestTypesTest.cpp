// What logic-device requests carry and the defaults of the request interface: the counted
// property set that shares its parameters, the space defaults and the provider's count.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <string>

// Each test body needs the service manager in place before it makes counted objects, so the
// constructor installs it. nameParameter gives out parameters that share one id and differ in
// value, which is what lets the property set test provoke a replacement.
class SDDIRequestTypesTest : public ::testing::Test
{
protected:
    SDDIRequestTypesTest() { OSSWin32::COSServiceMGR::installDefault(); }

    // The parameter comes back as a raw pointer without an owner; the caller has to put it into a
    // counted handle at once.
    static PARI::CParameter* nameParameter(const std::string& name)
    {
        return new PARI::CParameter(PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant(name));
    }
};

namespace
{

// A provider with fixed space figures and nothing else.
class CSpaceProvider : public SDDI::ILogicDeviceProvider
{
public:
    CSpaceProvider(float freeBytes, float totalBytes) : m_free(freeBytes), m_total(totalBytes) {}
    // The request overrides return without answering their callback, so a caller that waits for an
    // answer would hang on this provider. It suits tests of the space figures and of the reference
    // count.
    void changeCatalogEntry(const SDDI::CEntryHandle&, const SDDI::CNodePropertySetHandle&, bool,
                            SDDI::ILogicDeviceClientCB*) override
    {
    }
    void createEntry(const char*, const SDDI::CNodePropertySetHandle&, const SDDI::CFolderHandle&,
                     SDDI::ILogicDeviceClientCB*) override
    {
    }
    void createFolder(const char*, const SDDI::CFolderHandle&, SDDI::ILogicDeviceClientCB*) override
    {
    }
    void deleteEntry(const char*, const SDDI::CFolderHandle&, SDDI::ILogicDeviceClientCB*) override
    {
    }
    void deleteFolder(const char*, const SDDI::CFolderHandle&, SDDI::ILogicDeviceClientCB*) override
    {
    }
    float getFreeSpace() override { return m_free; }
    const std::string& getName() const override { return m_name; }
    float getTotalSpace() override { return m_total; }
    void makeUniqueName(const SDDI::CFolderHandle&, SDDI::ILogicDeviceClientCB*) override {}
    void openCatalog(SDDI::ILogicDeviceClientCB*) override {}
    void openCatalogPF(PARI::IParameterSet*, SDDI::ILogicDeviceClientCB*) override {}
    void openReader(const SDDI::CEntryHandle&, SDDI::ILogicDeviceClientCB*) override {}
    void openWriter(const SDDI::CEntryHandle&, SDDI::ILogicDeviceClientCB*) override {}
    bool isProvider() override { return true; }

private:
    float m_free;
    float m_total;
    std::string m_name = "Space";
};

} // namespace

TEST_F(SDDIRequestTypesTest, PropertySetSharesParametersAndFreesThemWithItsLastHandle)
{
    // The local handles hold one reference each, so a count below reads as one plus the number of
    // sets that hold the parameter.
    PARI::CParameterPtr first = nameParameter("a");
    PARI::CParameterPtr second = nameParameter("b");
    {
        SDDI::CNodePropertySetHandle set(new SDDI::CNodePropertySet());
        set->addParameter(first);
        EXPECT_EQ(set->findParameter(PARI::TAV_CATALOG_NODE_NAME), first.get());
        // The same id again replaces, and the object itself is kept, not a copy.
        set->addParameter(second);
        EXPECT_EQ(set->size(), 1);
        EXPECT_EQ(set->findParameter(PARI::TAV_CATALOG_NODE_NAME), second.get());
        // The replacement released the set's reference to the first parameter; the local handle is
        // the one left.
        EXPECT_EQ(first->getRefCount(), 1);
        EXPECT_EQ(second->getRefCount(), 2);

        // Copying the set copies references, not parameters: the count of 3 is the local handle,
        // set and copy.
        SDDI::CNodePropertySetHandle copy(new SDDI::CNodePropertySet(*set));
        EXPECT_EQ(copy->findParameter(PARI::TAV_CATALOG_NODE_NAME), second.get());
        EXPECT_EQ(second->getRefCount(), 3);

        SDDI::CNodePropertySetHandle assigned(new SDDI::CNodePropertySet());
        // Filled with the other parameter first, so that assign has something to release: the
        // count of first rises to 2 here and must be back at 1 afterwards.
        assigned->addParameter(first);
        assigned->assign(copy->getParameterSet());
        // Source and target are the same here. An assign that emptied its target before reading
        // the source would lose the parameter.
        assigned->assign(assigned->getParameterSet());
        EXPECT_EQ(assigned->findParameter(PARI::TAV_CATALOG_NODE_NAME), second.get());
        EXPECT_EQ(first->getRefCount(), 1);
    }
    // The three sets died at the brace above and gave their references back.
    EXPECT_EQ(second->getRefCount(), 1);
}

TEST_F(SDDIRequestTypesTest, AvailableSpaceKeepsTheReserveAndNeverGoesNegative)
{
    struct Case
    {
        float freeBytes;
        float available;
    };
    // The reserve is 300000 bytes: 1000000 free leaves 700000, and exactly 300000 leaves 0. Below
    // that the answer is a fixed -1, not the difference; the last case shows it, since 0 free
    // would otherwise give -300000. These whole numbers are exact in a float, so comparing with
    // EXPECT_EQ works.
    for (const Case& c : {Case{1000000.0F, 700000.0F}, Case{300000.0F, 0.0F},
                          Case{299999.0F, -1.0F}, Case{0.0F, -1.0F}})
    {
        CSpaceProvider provider(c.freeBytes, 5000000.0F);
        EXPECT_EQ(provider.getAvailableSpace(), c.available) << c.freeBytes;
        // The capacity is the plain total; the reserve is not taken off.
        EXPECT_EQ(provider.getCapacity(), 5000000.0F);
    }
}

TEST_F(SDDIRequestTypesTest, ProviderDiesWithItsLastReference)
{
    // The raw pointer is for reading the count and dangles once both handles are gone, so it must
    // not be used after the inner block.
    auto* provider = new CSpaceProvider(0, 0);
    {
        RcHandle<SDDI::ILogicDeviceProvider> first(provider);
        RcHandle<SDDI::ILogicDeviceProvider> second(first);
        EXPECT_EQ(provider->getRefCount(), 2);
    }
    // Freed here: the sanitizer build reports a leak or a second delete.
}
