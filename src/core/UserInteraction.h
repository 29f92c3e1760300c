#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

namespace vantrell
{

/** The icon shown beside a message box's text. */
enum class MessageIcon
{
    none,
    info,
    warning,
    question
};

/** One message box: what the user sees and the buttons offered, left to right. */
struct MessageBox
{
    MessageIcon icon = MessageIcon::none;
    juce::String title;
    juce::String text;
    juce::StringArray buttons;
};

/** A text field of a form, with its caption; text is the initial text, and the typed text once
    the form was answered. */
struct FormTextField
{
    juce::String name;
    juce::String caption;
    juce::String text;
};

/** A whole-number slider of a form; value is the initial value, and the chosen one once the form
    was answered. */
struct FormSlider
{
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

/** A message box the user fills in: its text fields, an optional slider and a note below them. */
struct Form
{
    MessageBox box;
    std::vector<FormTextField> textFields;
    std::optional<FormSlider> slider;
    juce::String note;
};

/** What a file chooser asks for. */
struct FileChooserRequest
{
    juce::String title;
    juce::File initialLocation;
    juce::String patterns; ///< e.g. "*.wav;*.aif;*.aiff;*.flac"
    bool multipleFiles = false;
    bool directories = false;
    bool save = false;
};

/** Lets a job on a worker thread report progress and learn that the user cancelled. */
class JobProgress
{
public:
    virtual ~JobProgress() = default;

    /** True once the user asked the job to stop; the job should return soon after. */
    virtual bool shouldStop() const = 0;

    /** 0.0 to 1.0; a negative value shows an indeterminate bar. */
    virtual void setProgress (double proportion) = 0;

    virtual void setStatus (const juce::String& text) = 0;
};

/** The window a long job runs behind. */
struct JobWindow
{
    juce::String title;
    juce::String status;
    bool cancellable = true;
    int stopTimeoutMs = 10000; ///< how long a cancelled job is given to stop
};

/**
    Every conversation with the user goes through this interface: message boxes, questions,
    file choosers and long jobs behind a cancellable progress window. The core owns it so that
    it never needs GUI code; the application implements it with windows, the command-line tool
    with the terminal and the tests with a scripted double.

    Called on the message thread (or the command-line tool's main thread).
*/
class UserInteraction
{
public:
    virtual ~UserInteraction() = default;

    /** Shows the box modally and returns the index of the chosen button, or -1 when the box
        was closed without choosing one. */
    virtual int showMessage (const MessageBox& box) = 0;

    /** Shows the form modally, puts what the user entered into its fields and returns the index
        of the chosen button, or -1 when it was closed without choosing one. A user interface
        without fields (the terminal) shows the box and keeps the proposed values. */
    virtual int showForm (Form& form);

    /** Returns the chosen files (or folder), or an empty array when the user cancelled. */
    virtual juce::Array<juce::File> chooseFiles (const FileChooserRequest& request) = 0;

    /** Runs the job on a worker thread behind a modal progress window and returns once the job
        has ended. Returns false when the user cancelled. */
    virtual bool runJob (const JobWindow& window, const std::function<void (JobProgress&)>& job) = 0;
};

//==============================================================================
// The message-box conventions shared by every part of the product.

/** Warning icon, title "Error!", one button "OK". */
void showError (UserInteraction& ui, const juce::String& text);

/** Warning icon, title "Warning!", one button "OK". */
void showWarning (UserInteraction& ui, const juce::String& text);

/** Information icon with the given title and one button "OK". */
void showInfo (UserInteraction& ui, const juce::String& title, const juce::String& text);

/** Question icon, empty title, "Yes" and "No"; true when the user chose "Yes". */
bool askYesNo (UserInteraction& ui, const juce::String& text);

/** Asks for a file to save to (request.save is set) and gives it the extension when the user
    left it out. A file that exists only under the completed name was never shown to the user as
    the one to replace, so it is replaced only once they agree. File() when they cancelled. */
juce::File chooseFileToSave (UserInteraction& ui, FileChooserRequest request, const juce::String& extension);

} // namespace vantrell
