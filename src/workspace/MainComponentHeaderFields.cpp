#include "workspace/MainComponent.h"

#include "core/TextPattern.h"
#include "project/TextRules.h"
#include "project/UndoActions.h"

#include <algorithm>

namespace vantrell
{

namespace
{
const juce::Colour invalidOutline (0xffff0000);
} // namespace

//==============================================================================
void MainComponent::refreshHeaderFields (bool clearFirst)
{
    const std::pair<juce::TextEditor*, juce::String> fields[] = {
        { albumTitleEditor.get(), clearFirst ? juce::String() : project.discTitle },
        { performerEditor.get(), clearFirst ? juce::String() : project.discPerformer },
        { mcnEditor.get(), clearFirst ? juce::String() : project.mcn },
    };

    for (auto& [editor, text] : fields)
    {
        editor->setText (text, false);
        editor->setCaretPosition (0);
        editor->setTooltip (text);

        // The project only ever holds committed, valid texts.
        showValidity (*editor, true);
    }

    lastMcnText = mcnDigits (mcnEditor->getText());
}

//==============================================================================
void MainComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == mcnEditor.get())
        validateMcnField();
    else
        showValidity (editor, isCDTextString (editor.getText()));
}

void MainComponent::validateMcnField()
{
    const auto digits = mcnDigits (mcnEditor->getText());
    const auto valid = isMcnText (digits);
    showValidity (*mcnEditor, valid);

    // The customer has just typed the twelfth digit: offer the check digit, selected so that it
    // can be typed over.
    static const boost::wregex twelveDigits (L"^([0-9]{12})*$");

    if (! valid && digits.length() == 12 && matchesWhole (digits, twelveDigits) && lastMcnText.length() < 12)
    {
        lastMcnText = digits;
        mcnEditor->setText (digits + juce::String (eanCheckDigit (digits)), true);
        mcnEditor->setHighlightedRegion ({ 12, 13 });
        return;
    }

    lastMcnText = digits;
}

void MainComponent::showValidity (juce::TextEditor& editor, bool valid)
{
    if (valid)
    {
        editor.removeColour (juce::TextEditor::focusedOutlineColourId);
        updateWindowTitle();
    }
    else
    {
        editor.setColour (juce::TextEditor::focusedOutlineColourId, invalidOutline);
    }

    editor.repaint();
}

bool MainComponent::isMarkedInvalid (const juce::TextEditor& editor)
{
    return editor.isColourSpecified (juce::TextEditor::focusedOutlineColourId);
}

void MainComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Taking the focus away commits the field.
    grabKeyboardFocus();
}

void MainComponent::textEditorFocusLost (juce::TextEditor& editor)
{
    if (isMarkedInvalid (editor))
    {
        editor.grabKeyboardFocus();
        return;
    }

    commitHeaderFields (editor);
}

//==============================================================================
void MainComponent::commitHeaderFields (juce::TextEditor& editorThatLostFocus)
{
    // Every field is committed, but never one marked invalid: when the focus comes back to an
    // invalid field from another one, that other one loses the focus too.
    if (! isMarkedInvalid (*albumTitleEditor))
        commitDiscString (project.discTitle, albumTitleEditor->getText(), "Change disc title");

    const auto performer = performerEditor->getText();

    if (! isMarkedInvalid (*performerEditor) && performer != project.discPerformer)
    {
        commitDiscString (project.discPerformer, performer, "Change disc performer");
        offerPerformerForAllTracks (performer);
    }

    // Stored without dashes, as validated: the DDP files have room for the 13 digits only.
    if (! isMarkedInvalid (*mcnEditor))
        commitDiscString (project.mcn, mcnDigits (mcnEditor->getText()), "Change disc MCN");

    if (&editorThatLostFocus == mcnEditor.get())
        mcnEditor->setHighlightedRegion ({});

    editorThatLostFocus.setTooltip (editorThatLostFocus.getText());
}

void MainComponent::commitDiscString (juce::String& target, const juce::String& newText, const juce::String& actionName)
{
    if (newText == target)
        return;

    performProjectEdit (undoManager, std::make_unique<DiscCDTextStringChangeAction> (target, target, newText, *this),
                        actionName, Transaction::startNew);
}

void MainComponent::offerPerformerForAllTracks (const juce::String& performer)
{
    const auto anyTrackHasPerformer = std::any_of (project.rows.begin(), project.rows.end(),
                                                   [] (const RowPtr& row) { return row->performer.isNotEmpty(); });

    if (anyTrackHasPerformer || ! askYesNo (interaction, "Apply this performer name for all tracks?"))
        return;

    // Copy on write: changed rows are new objects, so the history keeps the old ones intact.
    auto changed = project.rows;

    for (auto& row : changed)
    {
        if (row->index == 1)
        {
            auto copy = makeRow (*row);
            copy->performer = performer;
            row = std::move (copy);
        }
    }

    auto action = std::make_unique<IndexItemsChangeAction> (project.rows, project.rows, std::move (changed), *this);
    performProjectEdit (undoManager, std::move (action), {}, Transaction::joinCurrent);
}

} // namespace vantrell
