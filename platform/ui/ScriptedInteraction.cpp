/*
 * Answers dialogs from a queue of expectations and fails on the first one that does not fit. The
 * Expect methods add steps at the back. Each dialog call records what was shown, takes the front
 * step through next, compares the details and returns the stored answer. One mutex guards the
 * queue, the record and the failures, and it is released before a failure is raised or a modal
 * handler runs.
 */
#include "platform/ui/ScriptedInteraction.h"

#include <typeinfo>

#include "platform/ui/Forms.h"

namespace ui {

namespace {

const char* kindName(TDialogKind k) {
    switch (k) {
    case TDialogKind::Message: return "mensagem";
    case TDialogKind::Input: return "entrada";
    case TDialogKind::Password: return "senha";
    case TDialogKind::OpenFile: return "abrir arquivo";
    case TDialogKind::SaveFile: return "salvar arquivo";
    case TDialogKind::Folder: return "pasta";
    }
    return "?";
}

bool contains(const std::string& hay, const std::string& needle) {
    return needle.empty() || hay.find(needle) != std::string::npos;
}

}  // namespace

// Words a step for failure messages and the pending list. What text holds depends on the kind:
// part of a message, part of a prompt or a form's name.
std::string TScriptedInteraction::Step::describe() const {
    switch (kind) {
    case Message: return "mensagem contendo \"" + text + "\"";
    case Input: return "entrada com \"" + text + "\"";
    case File: return std::string("diálogo de ") + kindName(fileKind);
    case Modal: return "janela modal \"" + text + "\"";
    }
    return "?";
}

TScriptedInteraction& TScriptedInteraction::ExpectMessage(std::string textPart, TModalResult answer,
                                                          std::optional<TMsgDlgType> type) {
    std::lock_guard<std::mutex> lock(mutex_);
    Step s;
    s.kind = Step::Message;
    s.text = std::move(textPart);
    s.result = answer;
    s.type = type;
    steps_.push_back(std::move(s));
    return *this;
}

TScriptedInteraction& TScriptedInteraction::ExpectInput(std::string promptPart, std::optional<std::string> answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    Step s;
    s.kind = Step::Input;
    s.text = std::move(promptPart);
    s.input = std::move(answer);
    steps_.push_back(std::move(s));
    return *this;
}

TScriptedInteraction& TScriptedInteraction::ExpectFile(TDialogKind kind, std::vector<std::string> answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    Step s;
    s.kind = Step::File;
    s.fileKind = kind;
    s.files = std::move(answer);
    steps_.push_back(std::move(s));
    return *this;
}

TScriptedInteraction& TScriptedInteraction::ExpectFile(TDialogKind kind, std::vector<std::string> answer,
                                                       int filterIndex) {
    // Called before the lock is taken, because the other overload locks the same mutex and a
    // std::mutex cannot be locked twice by one thread. back() must then be the step just queued,
    // so expectations are to be added from one thread.
    ExpectFile(kind, std::move(answer));
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.back().filterIndex = filterIndex;
    return *this;
}

TScriptedInteraction& TScriptedInteraction::ExpectModal(std::string formName,
                                                        std::function<void(TCustomForm&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    Step s;
    s.kind = Step::Modal;
    s.text = std::move(formName);
    s.handler = std::move(handler);
    steps_.push_back(std::move(s));
    return *this;
}

std::vector<TDialogRecord> TScriptedInteraction::Shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, so the caller can go through it while more dialogs are
    // shown.
    return shown_;
}

std::vector<std::string> TScriptedInteraction::Failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

size_t TScriptedInteraction::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps_.size();
}

std::string TScriptedInteraction::PendingDescription() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    // The heading goes before the first step and "; " before the later ones. With nothing pending
    // the result is an empty string.
    for (const Step& s : steps_) out += (out.empty() ? "esperado e não mostrado: " : "; ") + s.describe();
    return out;
}

void TScriptedInteraction::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.clear();
    shown_.clear();
    failures_.clear();
}

// Records before it throws, so the failure stays visible in Failures() even if something catches
// the exception on its way up. It takes the mutex itself, so a caller must not hold it.
void TScriptedInteraction::fail(const std::string& what) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_.push_back(what);
    }
    throw EUnexpectedDialog(what);
}

// Looks at the front step only, which is what enforces the order. A step of the wrong kind stays
// queued and still counts as pending, while one of the right kind is removed before its text is
// compared.
TScriptedInteraction::Step TScriptedInteraction::next(Step::Kind kind, const std::string& shown) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (steps_.empty()) {
        // Without this unlock, fail would wait for the mutex this thread already holds.
        lock.unlock();
        fail("diálogo inesperado: " + shown);
    }
    if (steps_.front().kind != kind) {
        // Described while the lock is held, since the step still belongs to the queue.
        std::string expected = steps_.front().describe();
        lock.unlock();
        fail("diálogo inesperado: " + shown + " (esperado: " + expected + ")");
    }
    Step s = std::move(steps_.front());
    steps_.pop_front();
    return s;
}

TModalResult TScriptedInteraction::MessageBox(const TMessageRequest& r) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before any matching, so Shown() includes the dialogs that fail.
        shown_.push_back({TDialogKind::Message, r.Type, r.Caption, r.Text, r.Buttons, r.Default});
    }
    std::string shown = "mensagem \"" + r.Text + "\" (" + r.Caption + ")";
    Step s = next(Step::Message, shown);
    if (!contains(r.Text, s.text) || (s.type && *s.type != r.Type))
        fail("diálogo inesperado: " + shown + " (esperado: " + s.describe() + ")");
    // The answer must be one of the buttons shown.
    bool offered = false;
    // Tries the button bits one by one, doubling b up to mbClose, which has to be the highest.
    // Expecting mrOk for a box with Yes and No finds no match and fails, so a test cannot give an
    // answer a user could not.
    for (unsigned b = 1; b <= mbClose; b <<= 1)
        if ((r.Buttons & b) && ButtonResult(static_cast<TMsgDlgBtn>(b)) == s.result) offered = true;
    if (!offered) fail("resposta " + std::to_string(s.result) + " não é um botão de " + shown);
    return s.result;
}

bool TScriptedInteraction::Input(const TInputRequest& r, std::string& value) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Password boxes are recorded under their own kind, yet the same Input step answers both
        // sorts.
        shown_.push_back({r.Password ? TDialogKind::Password : TDialogKind::Input, mtCustom, r.Caption,
                          r.Prompt, mbOKCancel, mbOK});
    }
    std::string shown = "entrada \"" + r.Prompt + "\" (" + r.Caption + ")";
    Step s = next(Step::Input, shown);
    if (!contains(r.Prompt, s.text)) fail("diálogo inesperado: " + shown + " (esperado: " + s.describe() + ")");
    // No answer means Cancel and leaves value untouched. An empty string is an answer: OK with
    // nothing typed.
    if (!s.input) return false;
    value = *s.input;
    return true;
}

bool TScriptedInteraction::FileDialog(const TFileRequest& r, std::vector<std::string>& files) {
    int filtro = 0;
    return FileDialogWithFilter(r, files, filtro);
}

bool TScriptedInteraction::FileDialogWithFilter(const TFileRequest& r, std::vector<std::string>& files,
                                                int& filterIndex) {
    // Set first, so a cancelled dialog, or a step that names no filter, returns the filter the
    // dialog opened with.
    filterIndex = r.FilterIndex;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.push_back({r.Kind, mtCustom, r.Title, r.Title, mbOKCancel, mbOK});
    }
    std::string shown = std::string("diálogo de ") + kindName(r.Kind) + " \"" + r.Title + "\"";
    Step s = next(Step::File, shown);
    // The kind must match exactly: a step for opening a file does not answer a save dialog.
    if (s.fileKind != r.Kind) fail("diálogo inesperado: " + shown + " (esperado: " + s.describe() + ")");
    if (s.files.empty()) return false;
    files = s.files;
    if (s.filterIndex > 0) filterIndex = s.filterIndex;
    return true;
}

void TScriptedInteraction::ModalStarted(TCustomForm& form) {
    std::string shown = "janela modal " + form.Name() + " (" + form.Caption() + ")";
    Step s = next(Step::Modal, shown);
    // The component name must match in full, the class name in part. typeid gives the form's
    // actual class, in a spelling that depends on the compiler, hence the search for a part of it.
    if (!s.text.empty() && s.text != form.Name() && !contains(typeid(form).name(), s.text))
        fail("diálogo inesperado: " + shown + " (esperado: " + s.describe() + ")");
    // Runs with the mutex free, so the handler may itself bring up dialogs or add expectations.
    if (s.handler) s.handler(form);
}

}  // namespace ui
