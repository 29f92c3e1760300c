#pragma once

#include "project/ProjectSession.h"
#include "support/ScriptedInteraction.h"

namespace vantrell::test
{

/** A view that does what the workspace does for the undo actions (the layout pass) and counts
    the other refreshes, so tests can see that they happen. */
class LayoutView final : public ProjectView
{
public:
    explicit LayoutView (CDItem& p) : project (p) {}

    void refreshProject() override
    {
        project.layoutProject();
        ++projectRefreshes;
    }
    void loadTimeline() override { ++timelineLoads; }
    void refreshHeaderFields (bool) override { ++headerRefreshes; }

    int projectRefreshes = 0, timelineLoads = 0, headerRefreshes = 0;

private:
    CDItem& project;
};

/** A project with its undo history, a layout view and a scripted user, as the workspace holds
    them. */
struct ProjectHarness
{
    ProjectHarness() { project.reset(); }

    CDItem project;
    juce::UndoManager undoManager;
    LayoutView view { project };
    ScriptedInteraction ui;
    ProjectSession session { project, undoManager, view, ui };

    /** Appends a row and lays the project out again. */
    IndexItem& add (int track, int index, int lengthFrames, const juce::String& isrc = {})
    {
        IndexItem item;
        item.track = track;
        item.index = index;
        item.length = CDDuration (lengthFrames);
        item.isrc = isrc;
        project.insertRow (project.rowCount(), makeRow (item));
        project.layoutProject();
        return *project.rows.back();
    }

    /** (track, index, length) of every row, row 0 first, for compact comparisons. */
    std::vector<std::tuple<int, int, int>> shape() const
    {
        std::vector<std::tuple<int, int, int>> result;

        for (int i = 0; i < project.rowCount(); ++i)
        {
            auto& r = *project.getRow (i);
            result.emplace_back (r.track, r.index, r.length.getTotalFrames());
        }

        return result;
    }
};

} // namespace vantrell::test
