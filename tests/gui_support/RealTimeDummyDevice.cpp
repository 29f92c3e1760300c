/*
 * Provides an output-only audio device type with a single device, "Dummy output". The device's own
 * high-priority thread calls the registered callback with a two-channel 512-sample buffer, then
 * sleeps until the next block is due. start announces the new callback and stores it under
 * callbackLock. stop asks the thread to end, waiting up to two seconds, then clears the callback
 * and tells it that it stopped. openIn installs the type in an AudioDeviceManager and reports
 * whether the device ended up playing at the requested rate.
 */
#include "gui_support/RealTimeDummyDevice.h"

namespace vantrell::test
{

namespace
{
constexpr const char* deviceName = "Dummy output";
constexpr int blockSize = 512;

class RealTimeDummyDevice final : public juce::AudioIODevice, private juce::Thread
{
public:
    RealTimeDummyDevice()
        : juce::AudioIODevice (deviceName, RealTimeDummyDeviceType::typeName), juce::Thread ("dummy audio")
    {
    }
    ~RealTimeDummyDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputChannels, double rate, int) override
    {
        // A rate of zero or below falls back to 44.1 kHz.
        sampleRate = rate > 0 ? rate : 44100.0;
        activeOutputs = outputChannels;
        // Only bits 0 and 1 stay set: a request for channels 0 to 3 (0b1111) leaves 0b0011.
        activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (newCallback == nullptr || ! opened)
            return;

        // Stopping first ends any running thread and tells the previous callback that it stopped
        // before the new one is told it is about to start.
        stop();
        newCallback->audioDeviceAboutToStart (this);
        {
            const juce::ScopedLock sl (callbackLock);
            callback = newCallback;
        }
        startThread (juce::Thread::Priority::high);
    }

    void stop() override
    {
        // The thread is stopped before the callback pointer is cleared, so run does not lose its
        // callback in the middle of a block; audioDeviceStopped is then called outside the lock.
        stopThread (2000);
        juce::AudioIODeviceCallback* old;
        {
            const juce::ScopedLock sl (callbackLock);
            old = callback;
            callback = nullptr;
        }

        if (old != nullptr)
            old->audioDeviceStopped();
    }

    bool isPlaying() override { return isThreadRunning(); }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 16; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    void run() override
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        // One block lasts 1000 × 512 / 44100 ≈ 11.6 ms at 44.1 kHz, or about 10.7 ms at 48 kHz.
        const auto blockMs = 1000.0 * blockSize / sampleRate;
        auto due = juce::Time::getMillisecondCounterHiRes();

        while (! threadShouldExit())
        {
            {
                const juce::ScopedLock sl (callbackLock);

                // The lock is held for the whole call so that start and stop cannot swap the
                // callback while it runs; no input channels are passed.
                if (callback != nullptr)
                    callback->audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), 2,
                                                                blockSize, {});
            }

            // Paced by the clock, not by the time the callback took, as a sound card is.
            due += blockMs;
            // The deadline moves on by a fixed step, so a slow callback shortens the next wait
            // instead of delaying the stream. When the thread is already behind, it goes straight
            // into the next block. The wait is cut to whole milliseconds.
            const auto remaining = due - juce::Time::getMillisecondCounterHiRes();

            if (remaining > 0)
                juce::Thread::wait ((int) remaining);
        }
    }

    double sampleRate = 44100.0;
    juce::BigInteger activeOutputs;
    bool opened = false;
    juce::CriticalSection callbackLock;
    juce::AudioIODeviceCallback* callback = nullptr;
};
} // namespace

RealTimeDummyDeviceType::RealTimeDummyDeviceType() : juce::AudioIODeviceType (typeName) {}

juce::StringArray RealTimeDummyDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? juce::StringArray() : juce::StringArray (deviceName);
}

int RealTimeDummyDeviceType::getDefaultDeviceIndex (bool forInput) const { return forInput ? -1 : 0; }

int RealTimeDummyDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return device != nullptr && ! asInput && device->getName() == deviceName ? 0 : -1;
}

juce::AudioIODevice* RealTimeDummyDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    return outputDeviceName == deviceName ? new RealTimeDummyDevice() : nullptr;
}

bool RealTimeDummyDeviceType::openIn (juce::AudioDeviceManager& manager, double sampleRate)
{
    manager.addAudioDeviceType (std::make_unique<RealTimeDummyDeviceType>());
    manager.setCurrentAudioDeviceType (typeName, true);

    auto setup = manager.getAudioDeviceSetup();
    setup.sampleRate = sampleRate;
    setup.outputDeviceName = deviceName;
    setup.inputDeviceName = {};
    setup.useDefaultOutputChannels = true;

    // An empty string means the setup was accepted; any other text is an error.
    if (manager.setAudioDeviceSetup (setup, true).isNotEmpty())
        return false;

    auto* device = manager.getCurrentAudioDevice();
    // Opening alone is not enough: the manager must also have started the device and kept the
    // requested rate.
    return device != nullptr && device->isPlaying() && device->getCurrentSampleRate() == sampleRate;
}

} // namespace vantrell::test
