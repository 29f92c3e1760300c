#pragma once

#include "project/CDItem.h"
#include "project/ProjectView.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vantrell
{

/** A change of one row or marker record, kept as full copies before and after. */
class IndexItemChangeAction final : public juce::UndoableAction
{
public:
    IndexItemChangeAction (RowPtr target, ProjectView& view, const IndexItem& before, const IndexItem& after);

    bool perform() override;
    bool undo() override;

private:
    bool apply (const IndexItem& value);

    RowPtr target;
    ProjectView& view;
    IndexItem before, after;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IndexItemChangeAction)
};

/** A change of a whole row list; keeps the row objects themselves, so undo puts back the very
    rows that were there. */
class IndexItemsChangeAction final : public juce::UndoableAction
{
public:
    IndexItemsChangeAction (RowList& target, RowList before, RowList after, ProjectView& view);

    bool perform() override;
    bool undo() override;

private:
    bool apply (const RowList& value);

    RowList& target;
    RowList before, after;
    ProjectView& view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IndexItemsChangeAction)
};

/** A change of one disc-level string such as discTitle, discPerformer or mcn. */
class DiscCDTextStringChangeAction final : public juce::UndoableAction
{
public:
    DiscCDTextStringChangeAction (juce::String& target, const juce::String& before, const juce::String& after,
                                  ProjectView& view);

    bool perform() override;
    bool undo() override;

private:
    bool apply (const juce::String& value);

    juce::String& target;
    juce::String before, after;
    ProjectView& view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiscCDTextStringChangeAction)
};

/** Whether performProjectEdit opens a new undo transaction or joins the current one. */
enum class Transaction
{
    startNew,
    joinCurrent
};

/** The single way to record a change of the project: the manager runs the action's do step
    and takes ownership of it. An empty name keeps the current transaction's name. */
void performProjectEdit (juce::UndoManager& undoManager, std::unique_ptr<juce::UndoableAction> action,
                         const juce::String& name, Transaction transaction);

} // namespace vantrell
