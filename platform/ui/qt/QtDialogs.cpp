// The interaction service with real Qt dialogs. Each dialog runs inside the
// application's own loop (timers and posted calls keep running).
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Signals.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtInternal.h"

namespace ui::qt {

namespace {

// Finds the Qt window that a dialog is shown over. A null form means the active one, and where
// there is no form or no peer the result is null, which gives the dialog no parent. The cast
// expects each form's peer to be a Peer of this backend.
QWidget* ownerWindow(TCustomForm* f) {
    if (!f) f = Screen().ActiveForm();
    auto* p = f ? static_cast<Peer*>(f->Peer()) : nullptr;
    return p ? p->widget.data() : nullptr;
}

// Runs a dialog opened with open() until it closes, or until the program
// ends by request (then it is rejected: nobody answers it).
void runDialog(QDialog& d, const std::function<void()>& shown = {}) {
    d.setWindowModality(Qt::ApplicationModal);
    // open() returns at once, unlike exec(), so the wait is the loop below over the application's
    // own HandleMessage(). It also sets the result back to rejected before the dialog shows.
    d.open();
    // Called after open(), when the dialog is already on screen, and before the first message is
    // handled, so no answer can close it first.
    if (shown) shown();
    while (d.isVisible() && !EndRequested()) Application().HandleMessage();
    // Still visible here means that the loop stopped for the end request. Rejecting hides the
    // dialog and leaves a result that the callers take as no answer.
    if (d.isVisible()) d.reject();
}

// A message box as shown, for a reviewer (QUARV_SCREENSHOT_DIR): its picture
// and, beside it, its caption, text and buttons.
void saveMessageBox(QMessageBox& box, const TMessageRequest& r) {
    const std::string dir = ScreenshotDir();
    if (dir.empty()) return;
    // Shared by all boxes of the process, so the files are numbered Mensagem-1, Mensagem-2 and so
    // on in the order of showing.
    static int count = 0;
    const std::string base = dir + "/Mensagem-" + std::to_string(++count);
    // Style and size are settled before grab(), so that the picture has the final layout.
    box.ensurePolished();
    box.adjustSize();
    box.grab().save(QString::fromUtf8((base + ".png").c_str()), "PNG");
    // Checked as every picture is.
    const std::vector<std::string> faults = CheckMessageBox(box);
    std::string text;
    for (const std::string& f : faults) text += f + "\n";
    // Written with an empty text when there are no faults; the handler below is called just when
    // there are some.
    WriteText(base + ".layout.txt", text);
    if (!faults.empty() && LayoutFaultHandler()) LayoutFaultHandler()(base + ".png", faults);
    std::string d = "Caption: " + r.Caption + "\nText: " + r.Text + "\nButtons:";
    for (unsigned b = 1; b <= mbClose; b <<= 1)
        if (r.Buttons & b) d += std::string(" [") + ButtonCaption(static_cast<TMsgDlgBtn>(b)) + "]";
    WriteText(base + ".txt", d + "\n");
}

// "XML (*.xml)|*.xml|Todos (*.*)|*.*" -> Qt's ";;" form.
QString qtFilter(const std::string& filter) {
    // The parts go in pairs of name and pattern. "Imagens|*.png;*.jpg" becomes "Imagens (*.png
    // *.jpg)", as Qt separates patterns by spaces. A name that already has a parenthesis is kept
    // as it is and its pattern part is not used. A last name without a pattern is dropped by the i
    // + 1 test.
    QStringList parts = q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i], pattern = parts[i + 1];
        pattern.replace(';', ' ');
        out << (name.contains('(') ? name : name + " (" + pattern + ")");
    }
    return out.join(";;");
}

class QtInteraction : public IInteraction {
public:
    // Builds the box from the request's button bits, runs it and turns the clicked button back
    // into its bit's result. The pairs in buttons tie each Qt button to its bit, since the box
    // knows them as custom buttons without a standard code.
    TModalResult MessageBox(const TMessageRequest& r) override {
        QMessageBox box(ownerWindow(r.Owner));
        box.setWindowTitle(q(r.Caption));
        box.setText(q(r.Text));
        switch (r.Type) {
        case mtWarning: box.setIcon(QMessageBox::Warning); break;
        case mtError: box.setIcon(QMessageBox::Critical); break;
        case mtInformation: box.setIcon(QMessageBox::Information); break;
        case mtConfirmation: box.setIcon(QMessageBox::Question); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> buttons;
        // Shifting b visits one bit at a time up to mbClose, so buttons are added in the order of
        // their bits' values, whatever order the caller combined them in.
        for (unsigned b = 1; b <= mbClose; b <<= 1) {
            if (!(r.Buttons & b)) continue;
            auto btn = static_cast<TMsgDlgBtn>(b);
            // The role matters for Escape too: in a box with mbYes and mbNo, the No button is the
            // single one with RejectRole, and Qt lets Escape press it.
            QMessageBox::ButtonRole role = btn == mbCancel || btn == mbNo || btn == mbAbort || btn == mbClose
                                               ? QMessageBox::RejectRole
                                               : QMessageBox::AcceptRole;
            QPushButton* pb = box.addButton(q(ButtonCaption(btn)), role);
            buttons.emplace_back(pb, btn);
            if (btn == r.Default) box.setDefaultButton(pb);
            if (btn == mbCancel) box.setEscapeButton(pb);
        }
        runDialog(box, [&] { saveMessageBox(box, r); });
        // Looked at before the clicked button: a box rejected by runDialog has no click to read,
        // so the answer comes from the buttons offered and the default.
        if (EndRequested()) return AnswerWhenEnding(r.Buttons, r.Default);
        for (auto& [pb, btn] : buttons)
            if (box.clickedButton() == pb) return ButtonResult(btn);
        // Reached when the box closed without a click on its buttons. With mbCancel offered the
        // answer is mrCancel, with mbOK alone it is mrOk, and for other sets it is mrCancel.
        return (r.Buttons & mbCancel) ? mrCancel : (r.Buttons == mbOK ? mrOk : mrCancel);
    }

    bool Input(const TInputRequest& r, std::string& value) override {
        QInputDialog d(ownerWindow(nullptr));
        d.setWindowTitle(q(r.Caption));
        d.setLabelText(q(r.Prompt));
        d.setTextValue(q(r.Value));
        d.setTextEchoMode(r.Password ? QLineEdit::Password : QLineEdit::Normal);
        d.setOkButtonText("OK");
        d.setCancelButtonText("Cancelar");
        runDialog(d);
        // A cancelled dialog, or one rejected because the program ends, returns before value is
        // written, so the caller keeps its old text.
        if (d.result() != QDialog::Accepted) return false;
        value = u(d.textValue());
        return true;
    }

    bool FileDialog(const TFileRequest& r, std::vector<std::string>& files) override {
        // The chosen filter's index goes into a local copy and is dropped, for callers that want
        // just the files.
        int filtro = r.FilterIndex;
        return FileDialogWithFilter(r, files, filtro);
    }

    bool FileDialogWithFilter(const TFileRequest& r, std::vector<std::string>& files, int& filterIndex) override {
        // Filter indexes count from 1. The request's index is the result until an accepted dialog
        // gives another, so it also stands after a cancel.
        filterIndex = r.FilterIndex;
        QFileDialog d(ownerWindow(nullptr), q(r.Title), q(r.InitialDir));
        d.setOption(QFileDialog::DontUseNativeDialog, false);
        switch (r.Kind) {
        case TDialogKind::SaveFile:
            d.setAcceptMode(QFileDialog::AcceptSave);
            d.setFileMode(QFileDialog::AnyFile);
            if (!r.OverwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite, true);
            break;
        case TDialogKind::Folder:
            d.setFileMode(QFileDialog::Directory);
            d.setOption(QFileDialog::ShowDirsOnly, true);
            break;
        default:
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setFileMode(r.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            break;
        }
        QStringList filters;
        // A name typed without an extension takes the chosen filter's.
        auto sufixo = [&](int indice) {
            const std::string ext = FilterExtension(r.Filter, indice);
            d.setDefaultSuffix(q(ext.empty() ? r.DefaultExt : ext));
        };
        if (!r.Filter.empty()) {
            filters = qtFilter(r.Filter).split(";;");
            d.setNameFilters(filters);
            // FilterIndex 2 selects filters[1]. An index of 0 or past the end selects nothing here
            // and leaves the choice to Qt.
            if (r.FilterIndex >= 1 && r.FilterIndex <= filters.size()) d.selectNameFilter(filters[r.FilterIndex - 1]);
        }
        sufixo(r.FilterIndex);
        QObject::connect(&d, &QFileDialog::filterSelected,
                         [&](const QString& f) { sufixo(static_cast<int>(filters.indexOf(f)) + 1); });
        if (!r.FileName.empty()) d.selectFile(q(r.FileName));
        runDialog(d);
        if (d.result() != QDialog::Accepted) return false;
        // Without filters indexOf gives -1 and the requested index stays.
        if (const qsizetype i = filters.indexOf(d.selectedNameFilter()); i >= 0) filterIndex = static_cast<int>(i) + 1;
        files.clear();
        for (const QString& f : d.selectedFiles()) files.push_back(u(f));
        return !files.empty();
    }

    void ModalStarted(TCustomForm&) override {}
};

}  // namespace

std::shared_ptr<IInteraction> MakeQtInteraction() { return std::make_shared<QtInteraction>(); }

// Arms a timer and returns, so it is called before the code that shows the box; the ticks fire
// while runDialog handles messages. It looks every 20 ms: WithinMs 1000 gives 51 looks, and 0
// still gives one. The timer deletes itself when the looks run out or a box was found.
void AcceptNextMessageBox(int WithinMs) {
    auto* timer = new QTimer(QApplication::instance());
    auto left = std::make_shared<int>(WithinMs / 20 + 1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, left] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // accept() closes the box without clicking a button, so MessageBox answers by its
                // last line, mrOk for a box with mbOK alone.
                box->accept();
                *left = 0;
            }
        if (--*left <= 0) timer->deleteLater();
    });
    timer->start(20);
}

}  // namespace ui::qt
