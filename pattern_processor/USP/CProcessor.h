// The stitch processor (a singleton of the pattern package). The package manager creates it
// and hands it the package's error manager, where its errors and warnings go, and the machine
// default factory, which makes the machine's control inputs and state outputs; the processor
// keeps both references and owns neither. Used on the thread of the sewing controller that
// works on the combination; no locks.
#pragma once

#include "pattern_processor/USP/IProcessor.h"

namespace USP
{

class IErrorHandler;
class IMachineDefaultFactory;

class CProcessor : public IProcessor
{
public:
    // createInstance makes the one processor; getInstance hands out the package's processor,
    // wired (see CUspManager); destroyInstance deletes it.
    static void createInstance();
    static CProcessor* getInstance();
    static void destroyInstance();
    static bool exists() { return s_instance != nullptr; }

    CProcessor() = default;
    CProcessor(const CProcessor&) = delete;
    CProcessor& operator=(const CProcessor&) = delete;

    void setErrorHandler(IErrorHandler* handler) { m_errorHandler = handler; }
    void setMachineDefaultFactory(IMachineDefaultFactory* factory)
    {
        m_machineDefaultFactory = factory;
    }
    IErrorHandler* getErrorHandler() const { return m_errorHandler; }
    IMachineDefaultFactory* getMachineDefaultFactory() const { return m_machineDefaultFactory; }

private:
    IErrorHandler* m_errorHandler = nullptr;
    IMachineDefaultFactory* m_machineDefaultFactory = nullptr;

    static CProcessor* s_instance;
};

} // namespace USP
