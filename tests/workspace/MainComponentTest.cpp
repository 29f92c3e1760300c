/*
 * Tests the main workspace component: the master type question asked on opening, the initial
 * state, the layout and painting at 800 by 600, and the rules by which the album title, performer
 * and MCN fields validate and commit. It also covers the performer offered to all tracks and the
 * warning shown on quit. Most tests open a window through the workspace fixture, drive fields with
 * setText, typed text or key presses, and pump messages so that change handlers run. They then
 * read the project, the undo manager and the boxes ui recorded. trackStart and pause build minimal
 * rows for the tests that need a project with tracks.
 */
#include "support/AudioFixtures.h"
#include "workspace/WorkspaceFixture.h"

#include "project/UndoActions.h"

namespace vantrell::test
{

namespace
{
// Builds an index-1 row of CDDuration (300) whose file name follows the track number; for example,
// track 2 gives "track2.wav". The performer defaults to empty.
RowPtr trackStart (int track, const juce::String& performer = {})
{
    IndexItem item;
    item.track = track;
    item.index = 1;
    item.length = CDDuration (300);
    item.fileName = "track" + juce::String (track) + ".wav";
    item.performer = performer;
    return makeRow (item);
}

// Builds an index-0 row with no file name; the performer test expects such rows never to get a
// performer.
RowPtr pause (int track)
{
    IndexItem item;
    item.track = track;
    item.index = 0;
    item.length = CDDuration (150);
    return makeRow (item);
}
} // namespace

//==============================================================================
TEST_F (WorkspaceTest, AsksForTheMasterTypeAndNamesStepOneAfterIt)
{
    // Each answer to the Master Type box must select its master type and the caption of step one.
    const std::tuple<const char*, MasterType, const char*> cases[] = {
        { audioCD, MasterType::audioCD, "Copy CD" },
        { individualFiles, MasterType::individualFiles, "Load Files" },
    };

    for (auto& [answer, masterType, stepOne] : cases)
    {
        // Cleared so that each case sees only the box its own open raised.
        ui.boxes.clear();
        auto& workspace = open (answer);

        ASSERT_EQ (ui.boxes.size(), 1u);
        const auto& box = ui.boxes.front();
        EXPECT_EQ (box.icon, MessageIcon::question);
        EXPECT_EQ (box.title, "Master Type");
        EXPECT_EQ (box.text, "Please specify what type of master you want to use as a source.");
        EXPECT_EQ (box.buttons, juce::StringArray (audioCD, individualFiles));

        EXPECT_EQ (workspace.getMasterType(), masterType);
        auto& start = findChild<juce::TextButton> (workspace, "startButton");
        EXPECT_EQ (start.getButtonText(), stepOne);
        EXPECT_EQ (start.getTooltip(), stepOne);
        // Drops this case's window before the next case opens another.
        window = nullptr;
    }
}

TEST_F (WorkspaceTest, StartsWithAResetProjectAndTheInitialStates)
{
    auto& workspace = open();

    EXPECT_EQ (workspace.getProject().languageCode, 9);
    EXPECT_TRUE (workspace.getProject().isEmpty());
    EXPECT_EQ (findChild<juce::Label> (workspace, "totalLengthLabel").getText(), "00:00:00");

    EXPECT_TRUE (findChild<juce::TextButton> (workspace, "startButton").isEnabled());
    EXPECT_FALSE (findChild<juce::TextButton> (workspace, "burnButton").isEnabled());
    EXPECT_FALSE (findChild<juce::TextButton> (workspace, "uploadButton").isEnabled());
    EXPECT_EQ (findChild<juce::TextButton> (workspace, "burnButton").getTooltip(), "Burn Test CD");
    EXPECT_EQ (findChild<juce::TextButton> (workspace, "uploadButton").getButtonText(), "Upload");

    EXPECT_TRUE (editor ("albumTitleEditor").isVisible());
    EXPECT_TRUE (editor ("performerEditor").isVisible());
    // The MCN field starts hidden; the tests that use it make it visible first.
    EXPECT_FALSE (editor ("mcnEditor").isVisible());
    EXPECT_EQ (window->getName(), "Zamun Vantrell App");
    EXPECT_EQ (findChild<juce::Label> (workspace, "poweredByLabel").getText(), "Powered by Tevrano");
    EXPECT_EQ (findChild<juce::HyperlinkButton> (workspace, "infoLink").getButtonText(),
               "click here for more information");
}

//==============================================================================
TEST_F (WorkspaceTest, LayoutAt800By600)
{
    auto& workspace = open();
    window->setMenuBar (nullptr); // the layout without a top offset; below a menu bar it is the next test's
    window->setSize (800, 600);
    pumpMessages();
    // With no menu bar, the workspace fills the whole 800 by 600 window.
    ASSERT_EQ (workspace.getBounds(), juce::Rectangle<int> (0, 0, 800, 600));

    // Right column: buttons are 120 by 26 at x = 650, 50 apart from y = 50; editors are 30 apart
    // from y = 290.
    const std::pair<const char*, juce::Rectangle<int>> placed[] = {
        { "startButton", { 650, 50, 120, 26 } },      { "burnButton", { 650, 100, 120, 26 } },
        { "uploadButton", { 650, 150, 120, 26 } },    { "albumTitleEditor", { 650, 290, 120, 24 } },
        { "performerEditor", { 650, 320, 120, 24 } }, { "mcnEditor", { 650, 350, 120, 24 } },
        { "totalLengthLabel", { 700, 400, 70, 24 } },
    };

    for (auto& [id, expected] : placed)
        EXPECT_EQ (workspace.findChildWithID (id)->getBounds(), expected) << id;

    // The footer and "* optional" are as wide as their texts plus 10.
    auto& poweredBy = findChild<juce::Label> (workspace, "poweredByLabel");
    auto& info = findChild<juce::HyperlinkButton> (workspace, "infoLink");
    auto& optional = findChild<juce::Label> (workspace, "optionalLabel");
    const auto labelFont = poweredBy.getLookAndFeel().getLabelFont (poweredBy);

    // The width is zeroed so that position and height are checked exactly; the width depends on
    // the font and is compared within 1 pixel below. The footer's y of 576 is 600 − 24.
    EXPECT_EQ (poweredBy.getBounds().withWidth (0), juce::Rectangle<int> (10, 576, 0, 24));
    EXPECT_NEAR (poweredBy.getWidth(), labelFont.getStringWidthFloat ("Powered by Tevrano") + 10.0f, 1.0f);
    // The link starts where the label ends.
    EXPECT_EQ (info.getX(), poweredBy.getRight());
    EXPECT_EQ (info.getY(), 576);
    EXPECT_NEAR (info.getWidth(), labelFont.getStringWidthFloat ("click here for more information") + 10.0f, 1.0f);
    EXPECT_EQ (optional.getPosition(), juce::Point<int> (650, 122));

    // The places the grid and the playback controls will take.
    const auto layout = workspace.computeLayout();
    EXPECT_EQ (layout.positionLabel, juce::Rectangle<int> (340, 525, 120, 44));
    EXPECT_EQ (layout.grid, juce::Rectangle<int> (0, 0, 570, 515));
    EXPECT_EQ (layout.positionSlider, juce::Rectangle<int> (10, 535, 320, 24));
    EXPECT_EQ (layout.previousButton, juce::Rectangle<int> (650, 220, 40, 26));
    EXPECT_EQ (layout.playButton, juce::Rectangle<int> (690, 220, 40, 26));
    EXPECT_EQ (layout.nextButton, juce::Rectangle<int> (730, 220, 40, 26));

    // Captions sit to the left of their components and follow them.
    for (auto* id : { "startButton", "albumTitleEditor", "totalLengthLabel" })
    {
        // All children are scanned, since captions carry no ID; any label attached to the target
        // counts.
        auto* target = workspace.findChildWithID (id);
        auto found = false;

        for (auto* child : workspace.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child);
                label != nullptr && label->getAttachedComponent() == target)
            {
                found = true;
                EXPECT_EQ (label->getRight(), target->getX()) << id;
                EXPECT_EQ (label->getY(), target->getY()) << id;
            }

        EXPECT_TRUE (found) << id;
    }
}

TEST_F (WorkspaceTest, RightColumnKeepsItsPlaceBelowAMenuBar)
{
    // A 20-pixel top offset moves the right column up by 20 (start 50 to 30, title 290 to 270,
    // total 400 to 380), which puts it at the same window position under a 20-pixel menu bar.
    WorkspaceLayout::Input input;
    input.width = 800;
    input.height = 580;
    input.topOffset = 20;
    const auto layout = WorkspaceLayout::compute (input);

    EXPECT_EQ (layout.startButton, juce::Rectangle<int> (650, 30, 120, 26));
    EXPECT_EQ (layout.albumTitleEditor, juce::Rectangle<int> (650, 270, 120, 24));
    EXPECT_EQ (layout.totalLengthLabel, juce::Rectangle<int> (700, 380, 70, 24));
    // The bottom row follows the workspace's own height.
    EXPECT_EQ (layout.positionLabel, juce::Rectangle<int> (340, 505, 120, 44));
    EXPECT_EQ (layout.grid, juce::Rectangle<int> (0, 0, 570, 495));
}

TEST_F (WorkspaceTest, PaintsTheGradientAndTheEngravedFrame)
{
    auto& workspace = open();
    window->setMenuBar (nullptr); // the layout without a top offset; below a menu bar it is the next test's
    window->setSize (800, 600);
    pumpMessages();

    const auto snapshot = workspace.createComponentSnapshot (workspace.getLocalBounds(), true, 1.0f);
    const auto grey = juce::Colour (0xff999999);
    const auto white = juce::Colour (0xffffffff);

    // The grid is 570 x 515 at the origin: dark lines at x = 1 and y = 1, light at x = 568 and y = 513.
    EXPECT_EQ (snapshot.getPixelAt (1, 300), grey);
    EXPECT_EQ (snapshot.getPixelAt (300, 1), grey);
    EXPECT_EQ (snapshot.getPixelAt (300, 513), white);
    EXPECT_EQ (snapshot.getPixelAt (568, 300), white);
    EXPECT_NE (snapshot.getPixelAt (300, 300), white);

    // The gradient is sampled at x = 790, right of the right column's controls, which span 650 to
    // 770. Red runs from about 0xd2 at the top to 0xb1 at the bottom, so mid-height should be near
    // their mean, 193.
    const auto top = snapshot.getPixelAt (790, 0);
    const auto bottom = snapshot.getPixelAt (790, 599);
    EXPECT_NEAR (top.getRed(), 0xd2, 2);
    EXPECT_NEAR (bottom.getRed(), 0xb1, 2);
    EXPECT_NEAR (snapshot.getPixelAt (790, 300).getRed(), (0xd2 + 0xb1) / 2, 3);
}

//==============================================================================
TEST_F (WorkspaceTest, AlbumTitleAndPerformerAcceptOnlyPrintableLatin1UpTo160Characters)
{
    open();
    // The cases at 160 and 161 test the length limit, the tab is refused as unprintable, the two
    // UTF-8 texts give one accepted and one refused non-ASCII text, and empty is allowed.
    const std::pair<juce::String, bool> cases[] = {
        { juce::String::repeatedString ("x", 160), true },
        { juce::String::repeatedString ("x", 161), false },
        { "Tab\tinside", false },
        { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")), true },
        { juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac 5")), false },
        { "", true },
    };

    for (auto* id : { "albumTitleEditor", "performerEditor" })
    {
        for (auto& [text, valid] : cases)
        {
            auto& field = editor (id);
            // Passing true sends a change message, so the validator runs once messages are pumped.
            field.setText (text, true);
            pumpMessages();
            EXPECT_EQ (isRed (field), ! valid) << id << ": " << text;
        }
    }
}

TEST_F (WorkspaceTest, McnFieldAcceptsEmptyOrGroupsOfThirteenDigitsIgnoringDashes)
{
    open();
    auto& mcn = editor ("mcnEditor");
    mcn.setVisible (true);

    // Pasted whole, so that no twelfth digit is ever typed on its own.
    const std::pair<juce::String, bool> cases[] = {
        { "4006381333931", true },
        { "", true },
        { "40063813339314006381333931", true },
        { "400-6381-333931", true },
        { "40063813339312", false },
        { "400638133393a", false },
    };

    // Two 13-digit groups and dashed digits are accepted, while 14 digits or a letter are not; in
    // every case the text is left exactly as set.
    for (auto& [text, valid] : cases)
    {
        mcn.setText (text, true);
        pumpMessages();
        EXPECT_EQ (isRed (mcn), ! valid) << text;
        EXPECT_EQ (mcn.getText(), text);
    }

    // Twelve digits when the field already held more: no completion, and not valid.
    mcn.setText ("4006381333931", true);
    pumpMessages();
    mcn.setText ("400638133393", true);
    pumpMessages();
    EXPECT_EQ (mcn.getText(), "400638133393");
    EXPECT_TRUE (isRed (mcn));
}

TEST_F (WorkspaceTest, AnMcnOfTwelveOrFourteenDigitsIsRefusedOnReturnAndOnLeavingTheField)
{
    auto& workspace = open();
    auto& mcn = editor ("mcnEditor");
    mcn.setVisible (true);

    for (const juce::String text : { "400638133393", "40063813339310" })
    {
        for (const auto byReturn : { true, false })
        {
            SCOPED_TRACE (text + (byReturn ? " and Return" : " and leaving the field"));
            focus (mcn);
            // Focus is given first, because the refusal must keep it in the field.
            ASSERT_TRUE (mcn.hasKeyboardFocus (false));

            // A whole number first, so that the twelve digits come without a check digit.
            mcn.setText ("4006381333931", true);
            pumpMessages();
            mcn.setText (text, true);
            pumpMessages();
            ASSERT_EQ (mcn.getText(), text);

            // Either way of leaving the field triggers the check, and the field takes the focus
            // back.
            if (byReturn)
                press (mcn, juce::KeyPress (juce::KeyPress::returnKey));
            else
                editor ("albumTitleEditor").grabKeyboardFocus();

            // The focus may come back only after a posted message, so it is waited for; after more
            // pumping it is checked again, so a late focus change would show.
            EXPECT_TRUE (pumpUntil ([&] { return mcn.hasKeyboardFocus (false); }, 1000));
            pumpMessages (100);
            EXPECT_TRUE (mcn.hasKeyboardFocus (false));
            EXPECT_TRUE (isRed (mcn));
            // Nothing was committed: the project's MCN is still empty and no undo step exists.
            EXPECT_EQ (workspace.getProject().mcn, "");
            EXPECT_FALSE (workspace.getUndoManager().canUndo());
        }
    }
}

TEST_F (WorkspaceTest, TypingTheTwelfthDigitAppendsTheCheckDigitSelected)
{
    open();
    auto& mcn = editor ("mcnEditor");
    mcn.setVisible (true);

    // The expected last digits agree with the EAN-13 check digit. For 400638133393, weights
    // 1,3,1,3... give 4+0+0+18+3+24+1+9+3+9+9+9 = 89, and 10 − 9 = 1. Dashes are ignored.
    const std::pair<const char*, const char*> cases[] = {
        { "400638133393", "4006381333931" },
        { "978030640615", "9780306406157" },
        { "0012-3456-7890", "0012345678905" },
        { "5-9-0-1-2-3-4-1-2-3-4-5", "5901234123457" },
    };

    for (auto& [typed, completed] : cases)
    {
        focus (mcn);
        mcn.setText ({}, true);
        pumpMessages();
        typeText (mcn, typed);

        EXPECT_EQ (mcn.getText(), completed) << typed;
        // The appended digit, at position 12, is left selected, so typing replaces it.
        EXPECT_EQ (mcn.getHighlightedRegion(), juce::Range<int> (12, 13)) << typed;
        EXPECT_FALSE (isRed (mcn)) << typed;
    }

    // Deleting the appended digit and typing another does not append again.
    press (mcn, juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (mcn.getText(), "590123412345");
    EXPECT_TRUE (isRed (mcn));
    // 5901234123459 is accepted although its last digit is not the computed one, so the field
    // checks for thirteen digits without verifying the check digit.
    typeText (mcn, "9");
    EXPECT_EQ (mcn.getText(), "5901234123459");
    EXPECT_FALSE (isRed (mcn));
}

//==============================================================================
TEST_F (WorkspaceTest, ReturnCommitsTheAlbumTitleAsOneUndoStep)
{
    auto& workspace = open();
    auto& project = workspace.getProject();
    auto& undo = workspace.getUndoManager();

    enter ("albumTitleEditor", "Blue Hours");

    // After the commit, focus has left the field, and its tooltip shows the new title.
    EXPECT_FALSE (editor ("albumTitleEditor").hasKeyboardFocus (true));
    EXPECT_EQ (project.discTitle, "Blue Hours");
    EXPECT_EQ (undo.getUndoDescription(), "Change disc title");
    EXPECT_EQ (editor ("albumTitleEditor").getTooltip(), "Blue Hours");

    // Undo restores both the project and the field's text, and it was the only step.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (project.discTitle, "");
    EXPECT_EQ (editor ("albumTitleEditor").getText(), "");
    EXPECT_FALSE (undo.canUndo());

    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (project.discTitle, "Blue Hours");
    EXPECT_EQ (editor ("albumTitleEditor").getText(), "Blue Hours");

    // Leaving the field unchanged records nothing.
    enter ("albumTitleEditor", "");
    // The description is still the earlier step's, and one undo empties the history, so the
    // repeated entry added no step.
    EXPECT_EQ (undo.getUndoDescription(), "Change disc title");
    undo.undo();
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (WorkspaceTest, AnInvalidFieldKeepsTheFocusAndCommitsNothing)
{
    auto& workspace = open();
    auto& title = editor ("albumTitleEditor");

    // 161 characters, one past the limit.
    enter ("albumTitleEditor", juce::String::repeatedString ("y", 161));
    pumpMessages (100);

    EXPECT_TRUE (isRed (title));
    EXPECT_TRUE (title.hasKeyboardFocus (true));
    EXPECT_EQ (workspace.getProject().discTitle, "");
    EXPECT_FALSE (workspace.getUndoManager().canUndo());

    // The red outline is what the customer sees around the focused field.
    EXPECT_EQ (pixelOf (title, 0, title.getHeight() / 2), juce::Colour (0xffff0000));

    // Mending the text lets it go.
    press (title, juce::KeyPress (juce::KeyPress::backspaceKey));
    press (title, juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (100);
    EXPECT_FALSE (isRed (title));
    EXPECT_EQ (workspace.getProject().discTitle, juce::String::repeatedString ("y", 160));
}

TEST_F (WorkspaceTest, McnIsStoredWithoutDashes)
{
    auto& workspace = open();
    auto& mcn = editor ("mcnEditor");
    mcn.setVisible (true);

    focus (mcn);
    mcn.setText ("400638-1333931", true);
    pumpMessages();
    press (mcn, juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (100);

    // The dash is dropped on commit, in both the project and the field, and no selection remains.
    EXPECT_EQ (workspace.getProject().mcn, "4006381333931");
    EXPECT_EQ (workspace.getUndoManager().getUndoDescription(), "Change disc MCN");
    EXPECT_EQ (mcn.getText(), "4006381333931");
    EXPECT_TRUE (mcn.getHighlightedRegion().isEmpty());

    // Undo clears both the project's MCN and the field.
    workspace.getUndoManager().undo();
    EXPECT_EQ (workspace.getProject().mcn, "");
    EXPECT_EQ (mcn.getText(), "");
}

TEST_F (WorkspaceTest, APerformerIsOfferedToEveryTrackUnlessATrackHasOne)
{
    // The track rows (the pause row never gets a performer), the answer to the question (none:
    // no question), and the performers of the rows afterwards.
    const struct
    {
        const char* firstPerformer;
        const char* answer;
        std::vector<juce::String> performers;
    } cases[] = {
        { "", "Yes", { "The Quiet", "", "The Quiet" } },
        { "", "No", { "", "", "" } },
        { "Someone", nullptr, { "Someone", "", "" } },
    };

    // The edit rebuilds the playback timeline, which needs the rows' files.
    TemporaryFolder audio;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.answer == nullptr ? "no question" : c.answer);
        auto& workspace = open();
        auto& project = workspace.getProject();
        // Rows: track 1's start with the case's performer, a pause for track 2, and track 2's
        // start.
        project.rows = { trackStart (1, c.firstPerformer), pause (2), trackStart (2) };

        for (auto& row : project.rows)
        {
            // Only non-pause rows get a folder and a generated file; the pause has no file to
            // play.
            if (! row->isPause())
            {
                row->folder = audio.get().getFullPathName();
                makeCDTone (audio / row->fileName, 588 * 300);
            }
        }

        // Copies the row pointers, so the check below shows that the edit replaced rows instead of
        // changing the ones held in the history.
        const auto originalRows = project.rows;
        // Drops the Master Type box raised by open.
        ui.boxes.clear();

        // When a track already has a performer, no question is asked, so no answer is queued.
        if (c.answer != nullptr)
            ui.answer (c.answer);

        enter ("performerEditor", "The Quiet");

        // This box's transcript entry has an empty part before the "|".
        EXPECT_EQ (ui.transcript(), c.answer == nullptr
                                        ? juce::StringArray()
                                        : juce::StringArray ("|Apply this performer name for all tracks?"));

        for (auto& box : ui.boxes)
        {
            EXPECT_EQ (box.icon, MessageIcon::question);
            EXPECT_EQ (box.buttons, juce::StringArray ("Yes", "No"));
        }

        EXPECT_EQ (project.discPerformer, "The Quiet");
        std::vector<juce::String> performers;
        for (auto& row : project.rows)
            performers.push_back (row->performer);
        EXPECT_EQ (performers, c.performers);

        // The rows in the history were not touched, and one undo step takes back the disc's
        // performer and the tracks'.
        EXPECT_EQ (originalRows[0]->performer, c.firstPerformer);
        ASSERT_TRUE (workspace.getUndoManager().undo());
        EXPECT_EQ (project.discPerformer, "");
        // Undo brings back the very row pointers held before the edit.
        EXPECT_EQ (project.rows, originalRows);
        EXPECT_EQ (editor ("performerEditor").getText(), "");
        EXPECT_FALSE (workspace.getUndoManager().canUndo());
        window = nullptr;
    }
}

TEST_F (WorkspaceTest, RefreshHeaderFieldsShowsOrClearsTheDiscData)
{
    auto& workspace = open();
    auto& project = workspace.getProject();
    project.discTitle = "Title";
    project.discPerformer = "Band";
    project.mcn = "4006381333931";

    // With false the fields are filled from the project; with true they are cleared.
    workspace.refreshHeaderFields (false);
    EXPECT_EQ (editor ("albumTitleEditor").getText(), "Title");
    EXPECT_EQ (editor ("performerEditor").getText(), "Band");
    EXPECT_EQ (editor ("mcnEditor").getText(), "4006381333931");
    EXPECT_EQ (editor ("performerEditor").getTooltip(), "Band");
    EXPECT_EQ (editor ("albumTitleEditor").getCaretPosition(), 0);

    workspace.refreshHeaderFields (true);
    for (auto* id : { "albumTitleEditor", "performerEditor", "mcnEditor" })
        EXPECT_EQ (editor (id).getText(), "") << id;

    // No change message went out: nothing was validated or committed.
    pumpMessages();
    EXPECT_FALSE (workspace.getUndoManager().canUndo());
}

TEST_F (WorkspaceTest, ShowTotalLengthWritesTheTimeCode)
{
    auto& workspace = open();
    // CDDuration (2, 3, 4) is written as its three fields, each with two digits.
    workspace.showTotalLength (CDDuration (2, 3, 4));
    EXPECT_EQ (findChild<juce::Label> (workspace, "totalLengthLabel").getText(), "02:03:04");
}

//==============================================================================
TEST_F (WorkspaceTest, QuitWarningAnswers)
{
    const juce::String warning =
        "Warning!|Warning, you have not completed the upload process. Your content has not been uploaded to our "
        "servers. If you wish to finish your upload now click OK and complete Step 3 before exiting the software."
        "\r\n\r\nYour project has changes that have not been saved.";

    // An empty project asks nothing; otherwise "OK" stays and "Exit" quits. (Saving is the project
    // file's test.)
    const struct
    {
        bool hasRows;
        const char* answer;
        bool mayQuit;
    } cases[] = { { false, nullptr, true }, { true, "OK", false }, { true, "Exit", true } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.answer == nullptr ? "empty project" : c.answer);
        // Cleared before open and again after it, so the transcript holds only what canQuit asks,
        // not the Master Type box.
        ui.boxes.clear();
        auto& workspace = open();
        ui.boxes.clear();

        // A single row is enough to make the project non-empty.
        if (c.hasRows)
            workspace.getProject().rows = { trackStart (1) };

        if (c.answer != nullptr)
            ui.answer (c.answer);

        // canQuit answers with the queued button: "OK" keeps the application open and "Exit" lets
        // it close.
        EXPECT_EQ (workspace.canQuit(), c.mayQuit);
        EXPECT_EQ (ui.transcript(), c.answer == nullptr ? juce::StringArray() : juce::StringArray (warning));

        for (auto& box : ui.boxes)
        {
            EXPECT_EQ (box.icon, MessageIcon::warning);
            EXPECT_EQ (box.buttons, juce::StringArray ("OK", "Save and Exit", "Exit"));
        }

        // The rows are kept whichever answer is given.
        EXPECT_EQ (workspace.getProject().rows.size(), c.hasRows ? 1u : 0u);
        window = nullptr;
    }
}

} // namespace vantrell::test
