/*
 * Drives playback of the grid's selected row. Buttons, keys and the slider lead into playClicked,
 * previousClicked, nextClicked, scan and seekUsingSelectedRow, which move the transport in seconds
 * while row bounds are read in frames. A timer is started with each play; it refreshes the label
 * and slider, moves the selection to the row being heard, and stops itself once the transport
 * stops, so isTimerRunning() means "the display is following playback". savedPosition and
 * lastPlayedRow carry a position across pauses and scans, and moving to a different row resets
 * savedPosition to -1.
 */
#include "workspace/TransportPanel.h"

#include "playback/TimelineLoader.h"
#include "style/TevranoLookAndFeel.h"

namespace vantrell
{

namespace
{
constexpr int displayIntervalMs = 40;
// Milliseconds a button must be held before previous or next scans instead of jumping. It is also
// the buttons' first repeat delay, so only auto-repeated clicks can pass the test.
constexpr juce::uint32 scanAfterMs = 250;
// Within this many seconds of a track's start, a click on previous goes to an earlier index-1 row
// instead of restarting the current one.
constexpr double restartWithinSeconds = 2.0;

std::unique_ptr<TransportButton> makeTransportButton (TransportButton::SymbolKind kind, const juce::String& id,
                                                      const juce::String& tooltip)
{
    auto button = std::make_unique<TransportButton> (kind);
    button->setComponentID (id);
    button->setTooltip (tooltip);
    return button;
}
} // namespace

TransportPanel::TransportPanel (juce::Component& workspaceToUse, CDItem& projectToUse, CustomGridModel& gridToUse,
                                UserInteraction& uiToUse, const AudioOutput::DeviceTypeAdder& addDeviceTypes)
    : workspace (workspaceToUse), project (projectToUse), grid (gridToUse), ui (uiToUse)
{
    // Started here because loadTimeline hands this thread to the timeline for reading ahead.
    previewThread.startThread();
    output = std::make_unique<AudioOutput> (transport, ui, addDeviceTypes);

    positionLabel = std::make_unique<PositionLabel>();
    positionLabel->setComponentID ("positionLabel");
    positionLabel->setFont (TevranoLookAndFeel::font (47.0f));
    positionLabel->setColour (juce::Label::textColourId, juce::Colour (0xff555555));
    positionLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0xffc0c0c0));
    positionLabel->setColour (juce::Label::outlineColourId, juce::Colour (0xff808080));
    positionLabel->setJustificationType (juce::Justification::centredBottom);
    positionLabel->setEditable (false);

    positionSlider = std::make_unique<TransportSlider> ([this] (double fraction) { seekWithinRow (fraction); });
    positionSlider->setComponentID ("positionSlider");

    using Kind = TransportButton::SymbolKind;
    previousButton =
        makeTransportButton (Kind::previous, "previousButton", "Previous track or scan backward when held");
    playButton = makeTransportButton (Kind::play, "playButton", "Play selected index");
    nextButton = makeTransportButton (Kind::next, "nextButton", "Next track or scan forward when held");
    playButton->setClickingTogglesState (true);

    // Only previous and next auto-repeat: the first repeat comes after 250 ms, then every 200 ms,
    // speeding up to 100 ms. scan() turns each repeat into one second of movement.
    for (auto* button : { previousButton.get(), nextButton.get() })
        button->setRepeatSpeed ((int) scanAfterMs, 200, 100);

    for (auto* button : { previousButton.get(), playButton.get(), nextButton.get() })
    {
        button->addListener (this);
        workspace.addAndMakeVisible (*button);
    }

    workspace.addAndMakeVisible (*positionLabel);
    workspace.addAndMakeVisible (*positionSlider);
}

TransportPanel::~TransportPanel()
{
    // The timer goes first, so no display callback runs while the members are being destroyed.
    stopTimer();

    // The device stops pulling before the timeline goes.
    output = nullptr;
}

void TransportPanel::setBounds (const WorkspaceLayout& layout)
{
    previousButton->setBounds (layout.previousButton);
    playButton->setBounds (layout.playButton);
    nextButton->setBounds (layout.nextButton);
    positionLabel->setBounds (layout.positionLabel);
    positionSlider->setBounds (layout.positionSlider);
}

bool TransportPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::spaceKey)
    {
        playButton->triggerClick();
    }
    else if (key == juce::KeyPress::upKey)
    {
        // The flag marks the coming click as coming from a key: it acts at once, never scans, and
        // never restarts the current track.
        scanKeyPrevious = true;
        previousButton->triggerClick();
    }
    else if (key == juce::KeyPress::downKey)
    {
        scanKeyNext = true;
        nextButton->triggerClick();
    }
    else
    {
        return false;
    }

    return true;
}

void TransportPanel::loadTimeline() { vantrell::loadTimeline (transport, project, &previewThread, ui); }

//==============================================================================
void TransportPanel::startPlaying()
{
    if (! hasRows() || ! isValidRow (grid.getSelectedRow()) || transport.isPlaying())
        return;

    if (! output->hasOutputDevice())
    {
        showWarning (ui, "No audio output is available, so the disc can't be played.\n\n"
                         "Choose an output device in \"Tools > Audio Settings\".");
        return;
    }

    // The timer is started before playback; its callbacks later turn the play button into pause.
    startTimer (displayIntervalMs);
    transport.startPlayback();
}

void TransportPanel::pausePlaying() { transport.stopPlayback(); }

void TransportPanel::seekTo (double seconds)
{
    seekUsingSelectedRow ([this, seconds] (int row) {
        // With a negative value, the target is the selected row's start (rowStartSeconds), where
        // its leading silence begins.
        return Move { seconds < 0 ? rowStartSeconds (row) : seconds, true };
    });
}

void TransportPanel::seekWithinRow (double fraction)
{
    seekUsingSelectedRow ([this, fraction] (int rowNumber) {
        const auto& row = *project.getRow (rowNumber);
        const auto start = row.start.getTotalFrames();
        // The row's span includes its leading silence (indexOffset). With start 1000, length 7500
        // and offset 150, a fraction of 0.5 lands on frame 1000 + 7650 × 0.5 = 4825.
        const auto length = row.length.getTotalFrames() + row.indexOffset;

        // The slider's value, not the fraction, picks the end case. At 1.0 the same row goes to
        // frame 8649, one before its end, and playback does not resume; a row shorter than 2
        // frames goes to its start.
        if (positionSlider->getValue() < 1.0)
            return Move { (start + length * fraction) / cd::framesPerSecond, true };

        // The very end stays paused one frame before the row's end, ready to hear its last frame.
        return Move { (length < 2 ? start : start + length - 1) / (double) cd::framesPerSecond, false };
    });
}

void TransportPanel::seekUsingSelectedRow (const std::function<Move (int row)>& place)
{
    const auto s = grid.getSelectedRow();

    if (! hasRows() || ! isValidRow (s))
        return;

    const auto wasPlaying = transport.isPlaying();

    // Running playback is paused before the move. When stopped, a row other than the last played
    // one drops the saved position.
    if (wasPlaying)
        pausePlaying();
    else if (s != lastPlayedRow)
        savedPosition = -1.0;

    const auto move = place (s);
    transport.setPositionSeconds (move.seconds);
    // Reads back where the transport actually landed, not the requested value.
    savedPosition = transport.getPositionSeconds();

    if (wasPlaying && move.resumePlayback)
        startPlaying();

    // While playing, the timer updates the display. Otherwise it is updated once here, and the row
    // is recorded as last played so a later play or scan on it keeps savedPosition.
    if (! isTimerRunning())
    {
        updatePositionDisplay();
        lastPlayedRow = grid.getSelectedRow();
    }
}

bool TransportPanel::isPositionOutsideSelectedRow (int rowNumber) const
{
    if (! hasRows() || ! isValidRow (rowNumber))
        return false;

    const auto p = positionFrames();
    // A row covers frames from its start up to rowEnd, leading silence included, so rowEnd itself
    // is outside.
    return p < project.getRow (rowNumber)->start.getTotalFrames() || p >= rowEnd (rowNumber);
}

int TransportPanel::updatePositionDisplay()
{
    if (! hasRows())
    {
        positionLabel->setText ("00:00", juce::dontSendNotification);
        positionSlider->setPositionFraction (0.0);
        return 0;
    }

    const auto p = positionFrames();
    const auto n = project.rowCount();
    auto i = grid.getSelectedRow();

    // While playing, the row heard is the first one whose end lies past the position, and the last
    // row is taken without a test. With ends at 100, 250 and 400 and a position of 260, row 2 is
    // picked.
    if (transport.isPlaying())
    {
        i = n - 1;

        for (int r = 0; r <= n - 2; ++r)
        {
            if (p < rowEnd (r))
            {
                i = r;
                break;
            }
        }

        if (i != grid.getSelectedRow())
            grid.selectRow (i, true);
    }

    const auto& row = *project.getRow (i);
    // Elapsed counts from the index point, so it is negative in the leading silence. The label
    // shows its absolute value, counting down toward the index, cut to its first five characters.
    const auto elapsed = p - row.indexOffset - row.start.getTotalFrames();
    positionLabel->setText (CDDuration (std::abs (elapsed)).toString().substring (0, 5), juce::dontSendNotification);

    // The slider spans the whole row, its leading silence included, as seekWithinRow reads it:
    // a slider let go stays where the hand left it.
    const auto length = row.length.getTotalFrames() + row.indexOffset;
    const auto intoRow = p - row.start.getTotalFrames();
    // A zero-length row shows 0 instead of dividing by zero. The clamp matters when stopped, since
    // the position can then lie outside the selected row.
    positionSlider->setPositionFraction (length > 0 ? juce::jlimit (0.0, 1.0, intoRow / (double) length) : 0.0);
    return elapsed;
}

//==============================================================================
void TransportPanel::buttonClicked (juce::Button* button)
{
    if (button == playButton.get())
        playClicked();
    else if (button == previousButton.get())
        previousClicked();
    else if (button == nextButton.get())
        nextClicked();
}

void TransportPanel::timerCallback()
{
    updatePositionDisplay();
    lastPlayedRow = grid.getSelectedRow();

    if (transport.isPlaying())
    {
        playButton->setSymbolKind (TransportButton::SymbolKind::pause);
        playButton->setTooltip ("Pause playback of selected index");

        // The state is set without notification, so buttonClicked is not triggered again.
        if (! playButton->getToggleState())
            playButton->setToggleState (true, juce::dontSendNotification);
    }
    else
    {
        playButton->setSymbolKind (TransportButton::SymbolKind::play);
        playButton->setTooltip ("Play selected index");
        // Once the transport has stopped, the button goes back to play and the timer stops itself,
        // which ends isDisplayRunning().
        playButton->setToggleState (false, juce::dontSendNotification);
        stopTimer();
    }

    playButton->repaint();
}

void TransportPanel::playClicked()
{
    if (! hasRows())
    {
        pausePlaying();
        playButton->setToggleState (false, juce::dontSendNotification);
        return;
    }

    if (grid.getSelectedRow() < 0)
    {
        // With nothing selected, play starts at the first row after row 0 whose index is 1, or
        // else at row 1; row 0 is never chosen here.
        auto first = 1;

        for (int r = 1; r < project.rowCount(); ++r)
        {
            if (project.getRow (r)->index == 1)
            {
                first = r;
                break;
            }
        }

        grid.selectRow (first, true);
    }

    const auto s = grid.getSelectedRow();

    if (transport.isPlaying())
    {
        // Pausing remembers the position. Starting on a row other than the last played one drops
        // the remembered position first.
        savedPosition = transport.getPositionSeconds();
        pausePlaying();
    }
    else if (isValidRow (s))
    {
        if (s != lastPlayedRow)
            savedPosition = -1.0;

        lastPlayedRow = s;
        startPlaying();
    }

    // A play that could not start leaves the button as it was.
    if (! isTimerRunning())
        playButton->setToggleState (false, juce::dontSendNotification);

    // The grid is refreshed and repainted after every click, whether or not playback changed.
    grid.refreshGrid();
    grid.repaint();
}

void TransportPanel::previousClicked()
{
    const auto heldFor = previousButton->getMillisecondsSinceButtonDown();
    const auto fromKey = scanKeyPrevious;

    // A click arriving after more than 250 ms of holding is an auto-repeat and scans one second.
    // Key presses never scan.
    if (heldFor > scanAfterMs && ! fromKey)
    {
        scan (-1);
        return;
    }

    // A short click acts once, on release.
    if (previousButton->getState() == juce::Button::buttonDown && ! fromKey)
        return;

    scanKeyPrevious = false;
    const auto s = grid.getSelectedRow();

    // Row 0 has no previous row to go to.
    if (! hasRows() || s <= 0 || ! isValidRow (s))
        return;

    // Well into a track, a click goes back to its start; the key always goes to the track before.
    if (! fromKey && transport.getPositionSeconds() > rowStartSeconds (s) + restartWithinSeconds)
    {
        transport.setPositionSeconds (rowStartSeconds (s));
        return;
    }

    if (project.getRow (s)->track <= 1)
        return;

    // Searches back for the nearest row with index 1. From a later index of track 3 this finds
    // track 3's own start; from track 3's index-1 row it finds track 2's.
    for (int r = s - 1; r >= 1; --r)
    {
        if (project.getRow (r)->index == 1)
        {
            jumpToTrackStart (r, s);
            return;
        }
    }
}

void TransportPanel::nextClicked()
{
    const auto heldFor = nextButton->getMillisecondsSinceButtonDown();
    const auto fromKey = scanKeyNext;

    if (heldFor > scanAfterMs && ! fromKey)
    {
        scan (1);
        return;
    }

    if (nextButton->getState() == juce::Button::buttonDown && ! fromKey)
        return;

    scanKeyNext = false;
    const auto s = grid.getSelectedRow();
    const auto n = project.rowCount();

    // There is no next when the last row is selected or the selected row already belongs to the
    // last row's track.
    if (! hasRows() || ! isValidRow (s) || s >= n - 1 || project.getRow (s)->track >= project.getRow (n - 1)->track)
        return;

    for (int r = s + 1; r < n; ++r)
    {
        if (project.getRow (r)->index == 1)
        {
            jumpToTrackStart (r, s);
            return;
        }
    }
}

void TransportPanel::jumpToTrackStart (int row, int fromRow)
{
    if (row == fromRow)
        return;

    grid.selectRow (row, true);
    // Recording the row left as last played makes the new row count as a different row, so the
    // seek below starts from the row's start and a later scan drops the saved position.
    lastPlayedRow = fromRow;

    // Pausing first keeps seekTo from resuming on its own; playback restarts here at the new
    // track's start. When stopped, only the selection moves.
    if (transport.isPlaying())
    {
        pausePlaying();
        seekTo (-1.0);
        startPlaying();
    }
}

void TransportPanel::scan (int direction)
{
    const auto s = grid.getSelectedRow();

    if (! hasRows() || ! isValidRow (s))
        return;

    savedPosition = transport.getPositionSeconds();

    // When stopped on a row other than the last played one, the scan starts over at the row's
    // start.
    if (! transport.isPlaying() && s != lastPlayedRow)
        savedPosition = -1.0;

    if (direction < 0)
    {
        // Going back from 3.4 s lands on 2.4 s. Between 0 and 1 s nothing moves, and a dropped
        // position goes to the row's start.
        if (savedPosition > 1.0)
            seekTo (savedPosition - 1.0);
        else if (savedPosition < 0.0)
            seekTo (rowStartSeconds (s));
    }
    else
    {
        // The disc's end in frames. Forward scans step one second and stop one frame before the
        // end.
        const auto discEnd = rowEnd (project.rowCount() - 1);

        if (savedPosition < 0.0)
            seekTo (rowStartSeconds (s));
        else if (savedPosition < discEnd / (double) cd::framesPerSecond - 1.0)
            seekTo (savedPosition + 1.0);
        else
            seekTo ((discEnd - 1) / (double) cd::framesPerSecond);
    }

    // Read back so the next repeat goes on from where the transport actually is.
    savedPosition = transport.getPositionSeconds();

    if (! isTimerRunning())
    {
        updatePositionDisplay();
        lastPlayedRow = grid.getSelectedRow();
    }
}

//==============================================================================
int TransportPanel::positionFrames() const { return (int) (transport.getPositionSeconds() * cd::framesPerSecond); }

int TransportPanel::rowEnd (int row) const
{
    const auto& r = *project.getRow (row);
    // One frame past the row's last frame, leading silence included, matching the span that the
    // slider measures.
    return r.start.getTotalFrames() + r.length.getTotalFrames() + r.indexOffset;
}

double TransportPanel::rowStartSeconds (int row) const
{
    // This is where the row's leading silence begins, not its index point.
    return project.getRow (row)->start.getTotalFrames() / (double) cd::framesPerSecond;
}

} // namespace vantrell
