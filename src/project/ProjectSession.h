#pragma once

#include "core/UserInteraction.h"
#include "project/CDItem.h"
#include "project/ProjectView.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vantrell
{

/**
    What an operation that changes the project needs besides its own arguments: the project,
    the undo history every change is recorded in, the views the undo actions refresh, and the
    user to ask and to tell. The workspace builds one from its own members; the command-line
    tool and the tests build one from theirs. Used on the message thread only.
*/
struct ProjectSession
{
    CDItem& project;
    juce::UndoManager& undoManager;
    ProjectView& view;
    UserInteraction& ui;
};

} // namespace vantrell
