#pragma once

#include "project/ProjectSession.h"
#include "workspace/WorkspaceLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantrell
{

/**
    The disc header fields of the workspace: album title, performer and MCN/UPC, each with its
    caption. They mark an invalid text while it is typed, keep the focus until it is mended,
    offer the MCN's check digit, and commit each change as one named undo step when the focus
    leaves them. The editors are children of the workspace, which lays them out.

    Everything here runs on the message thread.
*/
class DiscHeaderFields final : private juce::TextEditor::Listener
{
public:
    /** Adds the fields to parent (hidden MCN field) and commits into the session's project. */
    DiscHeaderFields (juce::Component& parent, ProjectSession& session);
    ~DiscHeaderFields() override;

    /** Shows the project's disc title, performer and MCN (or empty texts when clearFirst is
        true) without change messages, carets at the start, tooltips set to the texts. */
    void refreshHeaderFields (bool clearFirst);

    /** Selects the MCN's check digit, so that the customer sees what a question is about. */
    void selectMcnCheckDigit();

    /** Puts the fields where the layout says. */
    void setBounds (const WorkspaceLayout& layout);

    /** Called whenever a field's text is shown as valid. */
    std::function<void()> onShownValid;

private:
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override {}
    void textEditorFocusLost (juce::TextEditor&) override;

    void validateMcnField();
    void showValidity (juce::TextEditor&, bool valid);
    static bool isMarkedInvalid (const juce::TextEditor&);
    void commitHeaderFields (juce::TextEditor& editorThatLostFocus);
    void commitDiscString (juce::String& target, const juce::String& newText, const juce::String& actionName);
    void offerPerformerForAllTracks (const juce::String& performer);

    juce::Component& parent;
    ProjectSession& session;

    juce::String lastMcnText; ///< the MCN field's dash-free text at its previous change

    std::unique_ptr<juce::TextEditor> albumTitleEditor, performerEditor, mcnEditor;
    std::unique_ptr<juce::Label> albumTitleCaption, performerCaption, mcnCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiscHeaderFields)
};

} // namespace vantrell
