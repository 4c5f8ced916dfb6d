/*
 * Turns each dialog call into a request struct, hands it to the application's interaction service
 * and copies the answer back to the caller. Message calls go through MessageBox, which settles
 * caption, buttons, default and owner before anything is shown. Once EndRequested() is true no
 * dialog opens: message boxes answer through AnswerWhenEnding, and input, folder and file dialogs
 * report a cancel. A cancelled dialog leaves the caller's value, directory or dialog fields as
 * they were.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Signals.h"

namespace ui {

TModalResult ButtonResult(TMsgDlgBtn b) {
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbClose: return mrClose;
    case mbHelp: return mrHelp;
    }
    // Reached when b is not exactly one button, such as 0 or a mask of several.
    return mrNone;
}

const char* ButtonCaption(TMsgDlgBtn b) {
    switch (b) {
    case mbYes: return "&Sim";
    case mbNo: return "&Não";
    case mbOK: return "OK";
    case mbCancel: return "Cancelar";
    case mbAbort: return "&Abortar";
    case mbRetry: return "&Repetir";
    case mbIgnore: return "&Ignorar";
    case mbAll: return "&Todos";
    case mbNoToAll: return "N&ão para todos";
    case mbYesToAll: return "Sim para &todos";
    case mbHelp: return "Aj&uda";
    case mbClose: return "&Fechar";
    }
    return "";
}

const char* DialogTypeCaption(TMsgDlgType t) {
    switch (t) {
    case mtWarning: return "Aviso";
    case mtError: return "Erro";
    case mtInformation: return "Informação";
    case mtConfirmation: return "Confirmação";
    // The empty caption makes MessageDlg fall back to the application title.
    case mtCustom: break;
    }
    return "";
}

// The list's order decides, not the order of the bits: mbYesNoCancel answers mrNo and mbOKCancel
// answers mrCancel. The default button counts only when none of the four is offered.
TModalResult AnswerWhenEnding(TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
    for (TMsgDlgBtn b : {mbNo, mbCancel, mbAbort, mbOK})
        if (buttons & b) return ButtonResult(b);
    return ButtonResult(defaultButton);
}

namespace {

TMsgDlgBtn firstButton(TMsgDlgButtons buttons) {
    // Tests one bit at a time from the lowest, so mbYesNoCancel gives mbYes. The bound is the
    // highest button value; a button added above mbClose needs it raised.
    for (unsigned b = 1; b <= mbClose; b <<= 1)
        if (buttons & b) return static_cast<TMsgDlgBtn>(b);
    return mbOK;
}

}  // namespace

TModalResult MessageBox(std::string_view caption, std::string_view text, TMsgDlgType type,
                        TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TCustomForm* owner) {
    TMessageRequest r;
    r.Type = type;
    r.Caption = caption.empty() ? Application().Title() : std::string(caption);
    r.Text = std::string(text);
    r.Buttons = buttons ? buttons : mbOK;
    // A default that is not offered is replaced: mbNo (2) with mbOKCancel (12) shares no bit, so
    // mbOK becomes the default. This needs r.Buttons already filled in.
    r.Default = (defaultButton & r.Buttons) ? defaultButton : firstButton(r.Buttons);
    r.Owner = owner ? owner : Screen().ActiveForm();
    if (EndRequested()) return AnswerWhenEnding(r.Buttons, r.Default);
    return Application().Interaction().MessageBox(r);
}

TModalResult MessageDlg(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons,
                        TMsgDlgBtn defaultButton) {
    std::string caption = DialogTypeCaption(type);
    if (caption.empty()) caption = Application().Title();
    return MessageBox(caption, text, type, buttons, defaultButton);
}

void ShowMessage(std::string_view text) { MessageBox(Application().Title(), text, mtCustom, mbOK, mbOK); }

namespace {

bool input(std::string_view caption, std::string_view prompt, std::string& value, bool password) {
    TInputRequest r;
    r.Caption = std::string(caption);
    r.Prompt = std::string(prompt);
    r.Value = value;
    r.Password = password;
    // The service writes into this copy, so value stays untouched on Cancel.
    std::string typed = value;
    if (EndRequested() || !Application().Interaction().Input(r, typed)) return false;
    value = std::move(typed);
    return true;
}

}  // namespace

std::string InputBox(std::string_view caption, std::string_view prompt, std::string_view def) {
    std::string v(def);
    // The caller cannot tell a cancel from an accepted default; InputQuery reports the difference.
    if (!input(caption, prompt, v, false)) return std::string(def);
    return v;
}

bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value) {
    return input(caption, prompt, value, false);
}

bool PasswordQuery(std::string_view caption, std::string_view prompt, std::string& value) {
    return input(caption, prompt, value, true);
}

bool SelectDirectory(std::string_view caption, std::string_view root, std::string& directory) {
    TFileRequest r;
    r.Kind = TDialogKind::Folder;
    r.Title = std::string(caption);
    // A directory already set wins over root as the starting folder.
    r.InitialDir = directory.empty() ? std::string(root) : directory;
    std::vector<std::string> files;
    if (EndRequested() || !Application().Interaction().FileDialog(r, files) || files.empty())
        return false;
    directory = files.front();
    return true;
}

bool TOpenDialog::Execute() {
    TFileRequest r;
    r.Kind = kind_;
    r.Title = Title;
    r.Filter = Filter;
    r.FilterIndex = FilterIndex;
    r.InitialDir = InitialDir;
    r.FileName = FileName;
    r.DefaultExt = DefaultExt;
    r.MultiSelect = AllowMultiSelect && kind_ == TDialogKind::OpenFile;
    r.OverwritePrompt = overwritePrompt_;
    r.FileMustExist = FileMustExist;
    std::vector<std::string> files;
    // Kept apart from FilterIndex until the dialog is accepted.
    int filtro = FilterIndex;
    if (EndRequested() || !Application().Interaction().FileDialogWithFilter(r, files, filtro) || files.empty())
        return false;
    // Must come before the extension is worked out, which depends on the filter the user left
    // chosen.
    FilterIndex = filtro;
    if (kind_ == TDialogKind::SaveFile) {
        // The name's last part without a dot has no extension.
        std::string& nome = files.front();
        const size_t barra = nome.find_last_of('/');
        // Looks only after the last slash, so in "/dados.v2/nota" the folder's dot does not count
        // and the name still gets an extension.
        if (nome.find('.', barra == std::string::npos ? 0 : barra + 1) == std::string::npos) {
            std::string ext = FilterExtension(Filter, FilterIndex);
            if (ext.empty()) ext = DefaultExt;
            // The dot is added here, so DefaultExt is held without one.
            if (!ext.empty()) nome += "." + ext;
        }
    }
    // Copied after the extension is added, so Files and FileName agree.
    Files = files;
    FileName = files.front();
    return true;
}

std::string FilterExtension(const std::string& filter, int index) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    for (;;) {
        const size_t fim = filter.find('|', inicio);
        partes.push_back(filter.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    // Parts alternate label and pattern, so entry 2 has its pattern at position 3. An index of 0
    // wraps to a huge unsigned value, which the next line rejects.
    const size_t i = static_cast<size_t>(index) * 2 - 1;
    if (index < 1 || i >= partes.size()) return {};
    const std::string& padrao = partes[i];
    if (padrao.size() < 3 || padrao.compare(0, 2, "*.") != 0) return {};
    const std::string ext = padrao.substr(2);
    // "*.jpg;*.png" leaves "jpg;*.png" and "*.*" leaves "*"; neither names a single extension.
    if (ext.find_first_of("*?; ") != std::string::npos) return {};
    return ext;
}

}  // namespace ui
