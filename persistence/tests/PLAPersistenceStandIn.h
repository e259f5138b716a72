// The base of the tests' persistence managers: registers itself as the instance on
// construction, takes part in no boot step and, unless the test's manager says otherwise, has
// no storage handler and refuses every delete, select and store (its callback hears state 2).
// A test's manager says which classes it holds and how it loads one; loading an object by
// itself loads it under its class's name. Runs on whatever thread the test calls it from.
//
//     class CTableStore : public platest::CPersistenceStandIn
//     {
//         bool hasClass(const char* className) override { ... }
//         bool loadObject(SERI::IComplexType* object, const char* className) override { ... }
//     };
#pragma once

#include "persistence/PLAI/IPersistenceMGR.h"
#include "persistence/PLAI/IReceiveDataCB.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace platest
{

class CPersistenceStandIn : public PLAI::IPersistenceMGR
{
public:
    CPersistenceStandIn() { PLAI::IPersistenceMGR::setInstance(this); }

    unsigned getPriority() const override { return 20; }
    void doCreateSubSystem() override {}
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CStepTokenPtr) override {}
    void doTerminate() override {}

    void deleteObject(const std::string&, uint16_t, PLAI::IReceiveDataCB* callback) override
    {
        callback->setState(2);
    }
    PLAI::IStorageHandler* getStorageHandler() override { return nullptr; }
    using PLAI::IPersistenceMGR::loadObject;
    bool loadObject(SERI::IComplexType* object) override
    {
        return loadObject(object, object->getName());
    }
    void selectObject(const std::string&, uint16_t, SERI::IComplexTypeFactory*,
                      PLAI::IReceiveDataCB* callback) override
    {
        callback->setState(2);
    }
    void storeObject(SERI::IComplexType*, PLAI::IReceiveDataCB* callback) override
    {
        callback->setState(2);
    }
};

} // namespace platest
