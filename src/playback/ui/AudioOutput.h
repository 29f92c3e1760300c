#pragma once

#include "core/UserInteraction.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>

namespace vantrell
{

/**
    The audio output chain: the device manager with the output chosen in "Tools > Audio
    Settings" (stored as "audioDeviceState"), ALSA or JACK, and the player that feeds the given
    source to whatever device is open. Without any output device the chain stays idle and the
    application works on; choosing a device later connects it at once.

    Message thread; the device's own thread pulls the source through the player.
*/
class AudioOutput final
{
public:
    /** Adds device types to a manager before its output opens. */
    using DeviceTypeAdder = std::function<void (juce::AudioDeviceManager&)>;

    /** Opens the stored output, falling back to the default device; addDeviceTypes (if any)
        adds types beside the platform's own first. A device that fails to open is told through
        ui ("Couldn't open an output device!"). source must outlive this. */
    AudioOutput (juce::AudioSource& source, UserInteraction& ui, const DeviceTypeAdder& addDeviceTypes = {});

    /** Stops the device's calls, which releases the source. */
    ~AudioOutput();

    /** True while an output device is open. */
    bool hasOutputDevice() const;

    /** The manager whose state "Tools > Audio Settings" shows and stores. */
    juce::AudioDeviceManager& getDeviceManager() noexcept { return deviceManager; }

private:
    juce::AudioDeviceManager deviceManager;
    juce::AudioSourcePlayer player;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioOutput)
};

} // namespace vantrell
