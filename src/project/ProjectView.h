#pragma once

namespace vantrell
{

/**
    What the undo actions bring up to date after they changed the project: the layout pass
    with the grid, the playback timeline and the disc header fields. The workspace implements
    it; tests may implement it to observe the refreshes. Called on the message thread.
*/
class ProjectView
{
public:
    virtual ~ProjectView() = default;

    /** Runs the layout pass and refreshes the track grid. */
    virtual void refreshProject() = 0;

    /** Rebuilds the playback timeline from the rows. */
    virtual void loadTimeline() = 0;

    /** Shows the project's disc data in the header fields; clearFirst empties them first. */
    virtual void refreshHeaderFields (bool clearFirst) = 0;
};

} // namespace vantrell
