// The sink of the key feedback sound: the process-wide audio feedback handler calls it on its own
// thread when a key triggered a function (pressed tells a press from a release), at most once
// every 50 ms. The user interface's audio output device implements it.
#pragma once

namespace VFM
{

class IAudioFeedback
{
public:
    virtual ~IAudioFeedback() = default;
    virtual void playFeedback(bool pressed) = 0;
};

} // namespace VFM
