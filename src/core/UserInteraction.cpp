/*
 * Implements the default form handling and the shared message-box helpers. Each helper builds a
 * MessageBox and passes it to showMessage. chooseFileToSave adds extension completion and a
 * replace question on top of chooseFiles.
 */
#include "core/UserInteraction.h"

namespace vantrell
{

// The fields are left untouched, so they keep their initial values.
int UserInteraction::showForm (Form& form) { return showMessage (form.box); }

void showError (UserInteraction& ui, const juce::String& text)
{
    ui.showMessage ({ MessageIcon::warning, "Error!", text, { "OK" } });
}

void showWarning (UserInteraction& ui, const juce::String& text)
{
    ui.showMessage ({ MessageIcon::warning, "Warning!", text, { "OK" } });
}

void showInfo (UserInteraction& ui, const juce::String& title, const juce::String& text)
{
    ui.showMessage ({ MessageIcon::info, title, text, { "OK" } });
}

bool askYesNo (UserInteraction& ui, const juce::String& text)
{
    // Button 0 is "Yes". Choosing "No" (1) or closing the box (-1) both give false.
    return ui.showMessage ({ MessageIcon::question, {}, text, { "Yes", "No" } }) == 0;
}

juce::File chooseFileToSave (UserInteraction& ui, FileChooserRequest request, const juce::String& extension)
{
    request.save = true;
    const auto chosen = ui.chooseFiles (request);

    if (chosen.isEmpty())
        return {};

    // A chosen name that already has the extension is returned without a further question. "mix"
    // with "wav" becomes "mix.wav" below, and the user is asked first if that file exists.
    if (chosen[0].hasFileExtension (extension))
        return chosen[0];

    const auto completed = chosen[0].withFileExtension (extension);

    if (completed.exists() && ! askYesNo (ui, completed.getFullPathName() + " already exists. Replace it?"))
        return {};

    return completed;
}

} // namespace vantrell
