/*
 * Builds the album title, performer and MCN editors as children of the parent, each with a
 * caption, and listens to all three. While text is typed, textEditorTextChanged marks a bad text
 * with a red focused outline, and the MCN path can also fill in a check digit. When a field loses
 * the focus while still marked, it takes the focus back. Otherwise commitHeaderFields writes each
 * changed text into the session's project as its own named undo step. refreshHeaderFields loads
 * the stored texts again and resets the marks and lastMcnText.
 */
#include "workspace/DiscHeaderFields.h"

#include "core/TextPattern.h"
#include "project/TextRules.h"
#include "project/TrackDataEditing.h"
#include "project/UndoActions.h"
#include "workspace/AttachedCaption.h"

#include <algorithm>

namespace vantrell
{

namespace
{
// Setting this colour on an editor is also the invalid flag that isMarkedInvalid reads back.
const juce::Colour invalidOutline (0xffff0000);

std::unique_ptr<juce::TextEditor> makeHeaderEditor (const juce::String& id)
{
    auto editor = std::make_unique<juce::TextEditor> (id);
    editor->setComponentID (id);
    editor->setMultiLine (false);
    return editor;
}
} // namespace

DiscHeaderFields::DiscHeaderFields (juce::Component& parentComponent, ProjectSession& projectSession)
    : parent (parentComponent), session (projectSession)
{
    albumTitleEditor = makeHeaderEditor ("albumTitleEditor");
    performerEditor = makeHeaderEditor ("performerEditor");
    mcnEditor = makeHeaderEditor ("mcnEditor");

    for (auto* editor : { albumTitleEditor.get(), performerEditor.get(), mcnEditor.get() })
    {
        parent.addAndMakeVisible (*editor);
        editor->addListener (this);
    }

    albumTitleCaption = attachCaption (parent, *albumTitleEditor, "Album Title");
    performerCaption = attachCaption (parent, *performerEditor, "Performer");
    mcnCaption = attachCaption (parent, *mcnEditor, "MCN/UPC");

    // The MCN field appears once step 1 has shown that the disc carries one.
    mcnEditor->setVisible (false);
}

DiscHeaderFields::~DiscHeaderFields()
{
    for (auto* editor : { albumTitleEditor.get(), performerEditor.get(), mcnEditor.get() })
        editor->removeListener (this);
}

void DiscHeaderFields::setBounds (const WorkspaceLayout& layout)
{
    albumTitleEditor->setBounds (layout.albumTitleEditor);
    performerEditor->setBounds (layout.performerEditor);
    mcnEditor->setBounds (layout.mcnEditor);
}

// The range 12 to 13 is the thirteenth character, where the check digit sits in the dash-free
// 13-digit text that validateMcnField writes.
void DiscHeaderFields::selectMcnCheckDigit() { mcnEditor->setHighlightedRegion ({ 12, 13 }); }

//==============================================================================
void DiscHeaderFields::refreshHeaderFields (bool clearFirst)
{
    const auto& project = session.project;
    // Pairing each editor with its text lets one loop handle all three; with clearFirst every text
    // is empty.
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

    // Sets the baseline for the check-digit offer, so a stored text of 12 or more digits triggers
    // no offer until it is cut below 12 and typed back up.
    lastMcnText = mcnDigits (mcnEditor->getText());
}

//==============================================================================
void DiscHeaderFields::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == mcnEditor.get())
        validateMcnField();
    else
        showValidity (editor, isCDTextString (editor.getText()));
}

void DiscHeaderFields::validateMcnField()
{
    const auto digits = mcnDigits (mcnEditor->getText());
    const auto valid = isMcnText (digits);
    showValidity (*mcnEditor, valid);

    // The customer has just typed the twelfth digit: offer the check digit, selected so that it
    // can be typed over.
    static const boost::wregex twelveDigits (L"^([0-9]{12})*$");

    // For example, typing the twelfth digit after "12345678901" gives 12 digits after 11, so the
    // offer runs. Deleting the check digit of a 13-digit text leaves a lastMcnText of 13, so it
    // does not refill and can be erased.
    if (! valid && digits.length() == 12 && matchesWhole (digits, twelveDigits) && lastMcnText.length() < 12)
    {
        lastMcnText = digits;
        // Sending the change message re-enters this method with 13 digits, which records
        // lastMcnText. The return then keeps that value instead of overwriting it with the 12
        // digits.
        mcnEditor->setText (digits + juce::String (eanCheckDigit (digits)), true);
        selectMcnCheckDigit();
        return;
    }

    lastMcnText = digits;
}

void DiscHeaderFields::showValidity (juce::TextEditor& editor, bool valid)
{
    if (valid)
    {
        editor.removeColour (juce::TextEditor::focusedOutlineColourId);

        // This also runs for each field that refreshHeaderFields resets.
        if (onShownValid != nullptr)
            onShownValid();
    }
    else
    {
        editor.setColour (juce::TextEditor::focusedOutlineColourId, invalidOutline);
    }

    editor.repaint();
}

bool DiscHeaderFields::isMarkedInvalid (const juce::TextEditor& editor)
{
    return editor.isColourSpecified (juce::TextEditor::focusedOutlineColourId);
}

void DiscHeaderFields::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Taking the focus away commits the field.
    parent.grabKeyboardFocus();
}

void DiscHeaderFields::textEditorFocusLost (juce::TextEditor& editor)
{
    // Nothing is committed while any text is marked invalid; the customer can't leave the field
    // until it is mended.
    if (isMarkedInvalid (editor))
    {
        editor.grabKeyboardFocus();
        return;
    }

    commitHeaderFields (editor);
}

//==============================================================================
void DiscHeaderFields::commitHeaderFields (juce::TextEditor& editorThatLostFocus)
{
    auto& project = session.project;
    // Any field's focus loss commits all three, and commitDiscString skips the unchanged ones.
    commitDiscString (project.discTitle, albumTitleEditor->getText(), "Change disc title");

    const auto performer = performerEditor->getText();

    // Compared before the commit, so the offer for all tracks comes only when the performer really
    // changed.
    if (performer != project.discPerformer)
    {
        commitDiscString (project.discPerformer, performer, "Change disc performer");
        offerPerformerForAllTracks (performer);
    }

    // Stored without dashes, as validated: the DDP files have room for the 13 digits only.
    commitDiscString (project.mcn, mcnDigits (mcnEditor->getText()), "Change disc MCN");

    // Drops the highlight left on the check digit by the offer.
    if (&editorThatLostFocus == mcnEditor.get())
        mcnEditor->setHighlightedRegion ({});

    editorThatLostFocus.setTooltip (editorThatLostFocus.getText());
}

void DiscHeaderFields::commitDiscString (juce::String& target, const juce::String& newText,
                                         const juce::String& actionName)
{
    // An equal text adds no empty undo step.
    if (newText == target)
        return;

    performProjectEdit (session.undoManager,
                        std::make_unique<DiscCDTextStringChangeAction> (target, target, newText, session.view),
                        actionName, Transaction::startNew);
}

void DiscHeaderFields::offerPerformerForAllTracks (const juce::String& performer)
{
    const auto& rows = session.project.rows;
    // The offer appears only when no track has a performer yet, so no track's own performer is
    // overwritten.
    const auto anyTrackHasPerformer =
        std::any_of (rows.begin(), rows.end(), [] (const RowPtr& row) { return row->performer.isNotEmpty(); });

    if (! anyTrackHasPerformer && askYesNo (session.ui, "Apply this performer name for all tracks?"))
        setAllTrackPerformers (session, performer);
}

} // namespace vantrell
