// The embroidery times of the layers of the design, one value per layer.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <utility>
#include <vector>

namespace EMMI
{

class CMsgEMMEmbroideryTimes : public MSGI::TMessage<CMsgEMMEmbroideryTimes>
{
    MSGI_MESSAGE(CMsgEMMEmbroideryTimes, 8)

public:
    CMsgEMMEmbroideryTimes() = default;
    explicit CMsgEMMEmbroideryTimes(std::vector<double> layerTimes)
        : m_layerTimes(std::move(layerTimes))
    {
    }

    const std::vector<double>& getLayerTimes() const { return m_layerTimes; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "LayerTimes", m_layerTimes);
    }

private:
    std::vector<double> m_layerTimes;
};

} // namespace EMMI
