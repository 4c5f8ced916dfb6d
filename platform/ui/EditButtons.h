#pragma once
// Edits with a browse button at their right end: a file name chosen in the
// open-file dialog, a folder in the folder dialog. The button shows a glyph
// (StockGlyphs) and opens the dialog through the application's interaction,
// so scripted tests answer it like any dialog.
#include <string>
#include <string_view>

#include "platform/ui/StdCtrls.h"

namespace ui {

class TCustomBrowseEdit : public TEdit {
public:
    using TEdit::TEdit;
    // The name of the button's glyph ("open", "folder").
    virtual const char* ButtonGlyph() const = 0;
    // The user pressed the button: the dialog, and its choice into the text
    // (OnChange) unless cancelled.
    virtual void ButtonClick() = 0;
    // Ctrl+Enter or Alt+Down opens the dialog too.
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;
    std::string DialogTitle;
    // Runs after the choice went into the text.
    TNotifyEvent OnAfterDialog;

protected:
    void chosen(const std::string& text);
};

class TFilenameEdit : public TCustomBrowseEdit {
public:
    using TCustomBrowseEdit::TCustomBrowseEdit;
    const char* ButtonGlyph() const override { return "open"; }
    void ButtonClick() override;
    std::string Filter;   // "Bancos (*.fdb)|*.fdb|Todos (*.*)|*.*"
    std::string DefaultExt;
    std::string InitialDir;
};

class TDirectoryEdit : public TCustomBrowseEdit {
public:
    using TCustomBrowseEdit::TCustomBrowseEdit;
    const char* ButtonGlyph() const override { return "folder"; }
    void ButtonClick() override;
};

}  // namespace ui
