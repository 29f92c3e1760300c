#include "project/TrackDrop.h"

#include "project/RowListCopy.h"
#include "project/UndoActions.h"

namespace vantrell
{

namespace
{
/** Puts a pause in front of the track that now starts at row e, unless it has one (or pauses
    are off); the ISRC row 0 had goes with it, since it belongs to the track's first row. */
void givePauseBefore (CDItem& project, int e, int defaultPause, const juce::String& rowZeroIsrc)
{
    auto& first = *project.getRow (e);

    if (first.index != 0 && defaultPause != 0)
    {
        IndexItem pause;
        pause.index = 0;
        pause.length = CDDuration (defaultPause);
        pause.isrc = rowZeroIsrc;
        project.insertRow (e, makeRow (pause));
    }
    else
    {
        first.isrc = rowZeroIsrc;
    }
}
} // namespace

int dropTracks (ProjectSession& session, const TrackDrop& drop)
{
    auto& project = session.project;
    auto g = drop.firstRow, h = drop.dropRow, t = drop.rowCount;

    if (g == h || h < 0 || g < 0)
        return -1;

    if (g == 0)
    {
        --t;
        g = 1;
    }

    h = juce::jlimit (1, project.rowCount(), h);

    // A block dropped onto itself stays where it is; going on would hand row 0's ISRC to the
    // following track as if the first track had moved.
    if (t <= 0 || (h >= g && h <= g + t))
        return -1;

    auto rowZero = *project.firstRow;
    auto before = copyRowsOnWrite (project.rows);

    for (int k = 0; k < t; ++k)
    {
        if (h < g)
            project.insertRow (h + k, project.removeRow (g + k));
        else
            project.insertRow (h - 1, project.removeRow (g));
    }

    if (g == 1)
        givePauseBefore (project, h - t, drop.defaultPause, rowZero.isrc);

    if (h == 1)
        givePauseBefore (project, t + 1, drop.defaultPause, rowZero.isrc);

    auto& rowOne = *project.getRow (1);
    const auto firstTrackChanged = g == 1 || h == 1;

    // When another track came first, row 0 now stands for it and takes its code, even none:
    // keeping the old one would give it to two tracks, since the old first track's new pause
    // row carries it as well.
    if (rowOne.isrc.isNotEmpty() || firstTrackChanged)
    {
        rowZero.isrc = rowOne.isrc;
        rowOne.isrc = {};
    }

    if (rowOne.index == 0)
    {
        if (rowOne.length.getTotalFrames() <= cd::standardPauseFrames || rowOne.fileName.isEmpty())
        {
            project.removeRow (1);
        }
        else
        {
            rowOne.fileOffset += CDDuration (cd::standardPauseFrames);
            rowOne.length -= CDDuration (cd::standardPauseFrames);
            rowOne.track = 1;
        }
    }

    project.layoutProject();

    performProjectEdit (
        session.undoManager,
        std::make_unique<IndexItemChangeAction> (project.firstRow, session.view, *project.firstRow, rowZero),
        "Drop tracks", Transaction::startNew);
    performProjectEdit (
        session.undoManager,
        std::make_unique<IndexItemsChangeAction> (project.rows, std::move (before), project.rows, session.view), {},
        Transaction::joinCurrent);

    return g > h ? h : h - 1;
}

} // namespace vantrell
