/*
 * Undo actions that keep full before and after values and write one of them into a referenced
 * target, then tell the ProjectView what to refresh. performProjectEdit hands each action to the
 * juce UndoManager, which runs perform at once and keeps the action for undo and redo.
 */
#include "project/UndoActions.h"

namespace vantrell
{

IndexItemChangeAction::IndexItemChangeAction (RowPtr targetRecord, ProjectView& projectView,
                                              const IndexItem& beforeValue, const IndexItem& afterValue)
    : target (std::move (targetRecord)), view (projectView), before (beforeValue), after (afterValue)
{
}

bool IndexItemChangeAction::perform() { return apply (after); }
bool IndexItemChangeAction::undo() { return apply (before); }

// Assigning through the shared pointer changes the row object in place, so every list that holds
// this object sees the new value.
bool IndexItemChangeAction::apply (const IndexItem& value)
{
    *target = value;
    view.refreshProject();
    view.loadTimeline();
    return true;
}

//==============================================================================
IndexItemsChangeAction::IndexItemsChangeAction (RowList& targetList, RowList beforeRows, RowList afterRows,
                                                ProjectView& projectView)
    : target (targetList), before (std::move (beforeRows)), after (std::move (afterRows)), view (projectView)
{
}

bool IndexItemsChangeAction::perform() { return apply (after); }
bool IndexItemsChangeAction::undo() { return apply (before); }

bool IndexItemsChangeAction::apply (const RowList& value)
{
    // The list takes back the stored row objects themselves, so undo reinstates the very objects
    // that were there, not copies of them.
    target = value;
    view.refreshProject();
    view.loadTimeline();
    view.refreshHeaderFields (false);
    return true;
}

//==============================================================================
DiscCDTextStringChangeAction::DiscCDTextStringChangeAction (juce::String& targetString, const juce::String& beforeText,
                                                            const juce::String& afterText, ProjectView& projectView)
    : target (targetString), before (beforeText), after (afterText), view (projectView)
{
}

bool DiscCDTextStringChangeAction::perform() { return apply (after); }
bool DiscCDTextStringChangeAction::undo() { return apply (before); }

bool DiscCDTextStringChangeAction::apply (const juce::String& value)
{
    // Only the header fields are refreshed; the grid and the timeline are not redrawn for a disc
    // string.
    target = value;
    view.refreshHeaderFields (false);
    return true;
}

//==============================================================================
void performProjectEdit (juce::UndoManager& undoManager, std::unique_ptr<juce::UndoableAction> action,
                         const juce::String& name, Transaction transaction)
{
    // Only startNew opens a transaction; with joinCurrent the action is added to the open one and
    // is undone together with it.
    if (transaction == Transaction::startNew)
        undoManager.beginNewTransaction (name);

    undoManager.perform (action.release(), name);
}

} // namespace vantrell
