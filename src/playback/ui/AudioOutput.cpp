/*
 * Opens the device manager with no inputs and two outputs from the stored state, and warns through
 * ui when that fails. It then hooks the player between the source and the manager; the destructor
 * unhooks them in reverse order.
 */
#include "playback/ui/AudioOutput.h"

#include "settings/StoredSettings.h"

namespace vantrell
{

AudioOutput::AudioOutput (juce::AudioSource& source, UserInteraction& ui, const DeviceTypeAdder& addDeviceTypes)
{
    // The types are added before initialise, so the stored state can name one of them.
    if (addDeviceTypes)
        addDeviceTypes (deviceManager);

    const auto savedState =
        StoredSettings::getInstance()->getProperties().getXmlValue (getSettingKey (SettingID::audioDeviceState));
    const auto error = deviceManager.initialise (0, 2, savedState.get(), true);

    if (error.isNotEmpty())
        showWarning (ui, "Couldn't open an output device!\n\n" + error);

    // Connected even without a device: the manager hands the player to any device opened later.
    player.setSource (&source);
    deviceManager.addAudioCallback (&player);
}

AudioOutput::~AudioOutput()
{
    deviceManager.removeAudioCallback (&player);
    player.setSource (nullptr);
}

bool AudioOutput::hasOutputDevice() const { return deviceManager.getCurrentAudioDevice() != nullptr; }

} // namespace vantrell
