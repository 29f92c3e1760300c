#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace vantrell::test
{

/**
    An output device without hardware: a thread of its own pulls blocks from the callback at
    the pace a sound card would (block size ÷ sample rate apart), so playback runs on a real
    audio thread in real time. Offers 44.1 kHz and 48 kHz, two output channels.
*/
class RealTimeDummyDeviceType final : public juce::AudioIODeviceType
{
public:
    static constexpr const char* typeName = "Real-time dummy";

    RealTimeDummyDeviceType();

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override;

    /** Adds the type to the manager and opens its device at the given rate; true when it runs. */
    static bool openIn (juce::AudioDeviceManager& manager, double sampleRate = 44100.0);
};

} // namespace vantrell::test
