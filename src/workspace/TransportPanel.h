#pragma once

#include "core/UserInteraction.h"
#include "playback/MultipleAudioTransportSource.h"
#include "playback/ui/AudioOutput.h"
#include "playback/ui/PositionLabel.h"
#include "playback/ui/TransportButton.h"
#include "playback/ui/TransportSlider.h"
#include "project/CDItem.h"
#include "workspace/CustomGridModel.h"
#include "workspace/WorkspaceLayout.h"

namespace vantrell
{

/**
    The workspace's small CD player: the previous, play/pause and next buttons, the position
    label and slider, the timeline with its read-ahead thread and the audio output. Playback
    always concerns the grid's selected row: play starts there, previous and next jump between
    track starts (scanning while held), and while playing the selection follows the row heard.

    The workspace owns one, places its components through setBounds and forwards the grid's
    seeks, the cursor keys and the rebuilds of the timeline. Message thread only; the transport
    does its own locking against the audio thread.
*/
class TransportPanel final : private juce::Button::Listener, private juce::Timer
{
public:
    /** Builds the controls as children of workspace and opens the audio output, with the device
        types that addDeviceTypes (if any) adds to the platform's own. */
    TransportPanel (juce::Component& workspace, CDItem& project, CustomGridModel& grid, UserInteraction& ui,
                    const AudioOutput::DeviceTypeAdder& addDeviceTypes = {});
    ~TransportPanel() override;

    /** Places the buttons, the label and the slider where the workspace's layout puts them. */
    void setBounds (const WorkspaceLayout& layout);

    /** Space plays or pauses, cursor-up goes to the previous track, cursor-down to the next;
        true when the key was one of them. */
    bool keyPressed (const juce::KeyPress& key);

    /** Rebuilds the timeline from the project's rows. */
    void loadTimeline();

    //==============================================================================
    /** Starts playing at the transport's position when a valid row is selected; without an
        output device says so instead. */
    void startPlaying();
    void pausePlaying();

    /** Moves to seconds on the disc; a negative value means the start of the selected row.
        Playback that was running goes on from there. */
    void seekTo (double seconds);

    /** Moves to a fraction (0..1) of the selected row; the slider's end means one frame before
        the row's end, where playback stays paused. */
    void seekWithinRow (double fraction);

    /** True when the playback position lies outside the given row. */
    bool isPositionOutsideSelectedRow (int row) const;

    /** Shows the time inside the row being played (or the selected row) and moves the slider;
        while playing, selects the row being heard. Returns the elapsed frames (negative during
        the row's leading silence). */
    int updatePositionDisplay();

    bool isPlaying() const noexcept { return transport.isPlaying(); }

    /** True while the display follows playback; menus are disabled meanwhile. */
    bool isDisplayRunning() const { return isTimerRunning(); }

    MultipleAudioTransportSource& getTransport() noexcept { return transport; }
    AudioOutput& getAudioOutput() noexcept { return *output; }

private:
    /** Where a move within the selected row goes, and whether playback that was running goes on. */
    struct Move
    {
        double seconds = 0.0;
        bool resumePlayback = true;
    };

    /** Pauses running playback, moves to the place the function gives for the selected row and
        plays on from there unless the move says otherwise. Nothing happens without a row. */
    void seekUsingSelectedRow (const std::function<Move (int row)>& place);

    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    void playClicked();
    void previousClicked();
    void nextClicked();

    /** One second back (-1) or forward (+1) per repeat while previous or next is held. */
    void scan (int direction);

    /** Selects the track start row alone and, while playing, plays on from there. */
    void jumpToTrackStart (int row, int fromRow);

    bool hasRows() const noexcept { return ! project.rows.empty(); }
    bool isValidRow (int row) const noexcept { return row >= 0 && row < project.rowCount(); }
    int positionFrames() const;
    int rowEnd (int row) const;
    double rowStartSeconds (int row) const;

    juce::Component& workspace;
    CDItem& project;
    CustomGridModel& grid;
    UserInteraction& ui;

    juce::TimeSliceThread previewThread { "audio file preview" };
    MultipleAudioTransportSource transport;
    std::unique_ptr<AudioOutput> output;

    std::unique_ptr<TransportButton> previousButton, playButton, nextButton;
    std::unique_ptr<PositionLabel> positionLabel;
    std::unique_ptr<TransportSlider> positionSlider;

    double savedPosition = -1.0; ///< seconds; -1: none
    int lastPlayedRow = -1;
    bool scanKeyPrevious = false, scanKeyNext = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportPanel)
};

} // namespace vantrell
