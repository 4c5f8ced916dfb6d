/*
 * Routes the browse key chords to ButtonClick, where each concrete edit starts its dialog from the
 * current text. An accepted choice goes through chosen, which enters it as user input before
 * OnAfterDialog runs; a cancelled dialog leaves the text alone.
 */
#include "platform/ui/EditButtons.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace ui {

void TCustomBrowseEdit::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    if ((Key == VK_RETURN && (Shift & ssCtrl)) || (Key == VK_DOWN && (Shift & ssAlt))) {
        // Clearing the key consumes the chord even when the edit is disabled or read-only and no
        // dialog opens.
        Key = 0;
        if (Enabled() && !ReadOnly()) ButtonClick();
        return;
    }
    TEdit::DefaultKeyDown(Key, Shift);
}

bool TCustomBrowseEdit::WantsKey(TKey Key, TShiftState Shift) const {
    return (Key == VK_RETURN && (Shift & ssCtrl)) || (Key == VK_DOWN && (Shift & ssAlt));
}

void TCustomBrowseEdit::chosen(const std::string& text) {
    UserSetText(text, static_cast<int>(rtl::Length(text)));
    if (OnAfterDialog) OnAfterDialog(this);
}

void TFilenameEdit::ButtonClick() {
    TOpenDialog d(this);
    d.Title = DialogTitle;
    d.Filter = Filter;
    d.DefaultExt = DefaultExt;
    d.FileName = Text();
    d.InitialDir = !Text().empty() ? rtl::ExtractFileDir(Text()) : InitialDir;
    if (d.Execute()) chosen(d.FileName);
}

void TDirectoryEdit::ButtonClick() {
    std::string dir = Text();
    if (SelectDirectory(DialogTitle, "", dir)) chosen(dir);
}

}  // namespace ui
