// The context of the streamers: forwards every declared attribute to the streamer it is bound
// to. A wrapper streamer binds the context of the streamer it wraps to itself, so that every
// attribute passes through the wrapper.
#pragma once

#include "serialisation/SERI/ISerContext.h"

namespace SERI
{

class IStreamer;

class CSContext : public ISerContext
{
public:
    CSContext() = default;
    explicit CSContext(IStreamer* streamer) { bind(streamer); }

    void bind(IStreamer* streamer);
    IStreamer* getStreamer() const { return m_streamer; }

    void serialize(ICollectionAttribute& attribute) override;
    void serialize(CComplexAttribute& attribute) override;
    void serialize(ISimpleAttribute& attribute) override;

private:
    IStreamer* m_streamer = nullptr;
};

} // namespace SERI
