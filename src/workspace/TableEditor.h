#pragma once

#include "project/CDItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrell
{

class CustomGrid;
class CustomGridModel;

/**
    The text field in every cell of the track grid. Editable cells take typing and commit it when
    they lose the focus; read-only cells act as handles: a press selects the whole track, a
    release just the row, a drag moves the selected rows, and the popup-menu click opens the
    row's context menu. Message thread only.
*/
class TableEditor final : public juce::TextEditor
{
public:
    TableEditor (CustomGrid& grid, CustomGridModel& model, CDItem& project);

    /** Row and column of the cell, rewritten at every refresh. */
    int row = 0;
    int columnId = 0;

    /** The text when the cell received the focus; an edit is committed only when it differs. */
    juce::String textOnFocus;

    /** A row drag was started since the last press. */
    bool dragStarted = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    void selectTrackOfRow();
    void startRowDrag (const juce::MouseEvent&);

    CustomGrid& grid;
    CustomGridModel& model;
    CDItem& project;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableEditor)
};

} // namespace vantrell
