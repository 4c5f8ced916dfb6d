#pragma once
// The test driver of the interaction service. Tests say, in order, which
// dialogs and modal forms they expect and how each is answered; the driver
// records every dialog shown and fails on one it did not expect (it records
// the failure and throws EUnexpectedDialog, which is not an rtl::Exception,
// so the program's own handlers do not swallow it). TSempreOk, at the end,
// answers whatever comes, where no one is there to answer.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace ui {

class EUnexpectedDialog : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class TScriptedInteraction : public IInteraction {
public:
    // A message box whose text contains textPart (empty: any text); answered
    // with the result. type: the expected type (nullopt: any).
    TScriptedInteraction& ExpectMessage(std::string textPart, TModalResult answer,
                                        std::optional<TMsgDlgType> type = std::nullopt);
    // An input or password box whose prompt contains promptPart; nullopt
    // answers Cancel.
    TScriptedInteraction& ExpectInput(std::string promptPart, std::optional<std::string> answer);
    // A file or folder dialog; an empty list answers Cancel.
    TScriptedInteraction& ExpectFile(TDialogKind kind, std::vector<std::string> answer);
    // The same with the filter the user chooses (1-based).
    TScriptedInteraction& ExpectFile(TDialogKind kind, std::vector<std::string> answer, int filterIndex);
    // A modal form (by component name, or class name part when empty: any);
    // the handler runs once the modal loop has started: it may set fields,
    // press buttons (Click) and set ModalResult.
    TScriptedInteraction& ExpectModal(std::string formName, std::function<void(TCustomForm&)> handler);

    // Every dialog shown, in order (modal forms are not dialogs).
    std::vector<TDialogRecord> Shown() const;
    // Failures recorded (unexpected or mismatched dialogs).
    std::vector<std::string> Failures() const;
    // Expectations not met yet.
    size_t Pending() const;
    std::string PendingDescription() const;
    void Clear();

    TModalResult MessageBox(const TMessageRequest& r) override;
    bool Input(const TInputRequest& r, std::string& value) override;
    bool FileDialog(const TFileRequest& r, std::vector<std::string>& files) override;
    bool FileDialogWithFilter(const TFileRequest& r, std::vector<std::string>& files, int& filterIndex) override;
    void ModalStarted(TCustomForm& form) override;

private:
    struct Step {
        enum Kind { Message, Input, File, Modal } kind = Message;
        std::string text;
        std::optional<TMsgDlgType> type;
        TModalResult result = mrNone;
        std::optional<std::string> input;
        TDialogKind fileKind = TDialogKind::OpenFile;
        std::vector<std::string> files;
        int filterIndex = 0;   // 0: the one the dialog opened with
        std::function<void(TCustomForm&)> handler;
        std::string describe() const;
    };
    [[noreturn]] void fail(const std::string& what);
    Step next(Step::Kind kind, const std::string& shown);
    mutable std::mutex mutex_;
    std::deque<Step> steps_;
    std::vector<TDialogRecord> shown_;
    std::vector<std::string> failures_;
};

// Where no one is there to answer (benchmarks, fuzzing): every message is
// answered OK, every input or file dialog cancelled, a modal form left to run
// as it does.
class TSempreOk : public IInteraction {
public:
    TModalResult MessageBox(const TMessageRequest&) override { return mrOk; }
    bool Input(const TInputRequest&, std::string&) override { return false; }
    bool FileDialog(const TFileRequest&, std::vector<std::string>&) override { return false; }
    void ModalStarted(TCustomForm&) override {}
};

}  // namespace ui
