#pragma once
// Message boxes, input boxes and file dialogs, all through one interaction
// service (IInteraction): real dialogs with the Qt backend, a script in tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

class TCustomForm;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
    mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64,
    mbAll = 128, mbNoToAll = 256, mbYesToAll = 512, mbHelp = 1024, mbClose = 2048
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo, mbYesNoCancel = mbYes | mbNo | mbCancel,
                         mbOKCancel = mbOK | mbCancel, mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;
// The modal result a button answers (mbOK -> mrOk...).
TModalResult ButtonResult(TMsgDlgBtn b);
const char* ButtonCaption(TMsgDlgBtn b);   // "OK", "Cancelar", "Sim", "Não"...
const char* DialogTypeCaption(TMsgDlgType t);   // "Aviso", "Erro", "Informação", "Confirmação"

enum class TDialogKind { Message, Input, Password, OpenFile, SaveFile, Folder };

struct TMessageRequest {
    TMsgDlgType Type = mtInformation;
    std::string Caption;     // empty: the application title
    std::string Text;
    TMsgDlgButtons Buttons = mbOK;
    TMsgDlgBtn Default = mbOK;   // 0: the first button
    TCustomForm* Owner = nullptr;
};

struct TInputRequest {
    std::string Caption;
    std::string Prompt;
    std::string Value;       // initial value
    bool Password = false;
    int MaxLength = 0;
};

struct TFileRequest {
    TDialogKind Kind = TDialogKind::OpenFile;
    std::string Title;
    std::string Filter;      // "XML (*.xml)|*.xml|Todos (*.*)|*.*"
    int FilterIndex = 1;
    std::string InitialDir;
    std::string FileName;
    std::string DefaultExt;
    bool MultiSelect = false;
    bool OverwritePrompt = false;
    bool FileMustExist = false;
};

// What a dialog showed, as recorded by the scripted driver.
struct TDialogRecord {
    TDialogKind Kind = TDialogKind::Message;
    TMsgDlgType Type = mtInformation;
    std::string Caption;
    std::string Text;        // message text or input prompt or file title
    TMsgDlgButtons Buttons = 0;
    TMsgDlgBtn Default = mbOK;
};

class IInteraction {
public:
    virtual ~IInteraction() = default;
    // Returns the modal result of the button pressed (mrCancel when closed).
    virtual TModalResult MessageBox(const TMessageRequest& r) = 0;
    // Returns false on Cancel; value holds what was typed on OK.
    virtual bool Input(const TInputRequest& r, std::string& value) = 0;
    // Returns false on Cancel; files holds the chosen paths (one unless multi).
    virtual bool FileDialog(const TFileRequest& r, std::vector<std::string>& files) = 0;
    // The same, with the filter the user left chosen (1-based) in
    // filterIndex; by default the one the dialog opened with.
    virtual bool FileDialogWithFilter(const TFileRequest& r, std::vector<std::string>& files, int& filterIndex) {
        filterIndex = r.FilterIndex;
        return FileDialog(r, files);
    }
    // A modal loop has started for the form (after OnShow). The scripted
    // driver runs the test's handler here; a real one does nothing.
    virtual void ModalStarted(TCustomForm& form) = 0;
};

// MessageDlg(text, type, buttons): caption is the type's ("Confirmação"...).
TModalResult MessageDlg(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons,
                        TMsgDlgBtn defaultButton = static_cast<TMsgDlgBtn>(0));
// Full form with caption and owner.
TModalResult MessageBox(std::string_view caption, std::string_view text, TMsgDlgType type,
                        TMsgDlgButtons buttons, TMsgDlgBtn defaultButton = static_cast<TMsgDlgBtn>(0),
                        TCustomForm* owner = nullptr);
void ShowMessage(std::string_view text);
// The typed text, or def when cancelled.
std::string InputBox(std::string_view caption, std::string_view prompt, std::string_view def);
// False on Cancel (value unchanged); true with the typed text in value.
bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value);
// As InputQuery with the text masked.
bool PasswordQuery(std::string_view caption, std::string_view prompt, std::string& value);
// Folder chooser; false on Cancel.
bool SelectDirectory(std::string_view caption, std::string_view root, std::string& directory);

// The extension of a filter's entry (1-based) when its pattern names one
// ("Planilha XLSX|*.xlsx" gives "xlsx"); "" for "*.*", several patterns or
// no such entry.
std::string FilterExtension(const std::string& filter, int index);

// The file dialog components. FilterIndex is the filter chosen when Execute
// returns; a save dialog's name typed without an extension takes the chosen
// filter's (or DefaultExt when that filter names none).
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    std::string Title, Filter, InitialDir, FileName, DefaultExt;
    int FilterIndex = 1;
    bool AllowMultiSelect = false;
    bool FileMustExist = false;
    std::vector<std::string> Files;
    // False on Cancel; FileName and Files hold the choice.
    virtual bool Execute();

protected:
    TDialogKind kind_ = TDialogKind::OpenFile;
    bool overwritePrompt_ = false;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner = nullptr) : TOpenDialog(AOwner) {
        kind_ = TDialogKind::SaveFile;
    }
    void SetOverwritePrompt(bool b) { overwritePrompt_ = b; }
};

}  // namespace ui
