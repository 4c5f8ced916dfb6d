/*
 * Shows the window in which backups are scheduled, listed, removed and run. A frame of input
 * fields sits above a list, and the handlers wired in the form's constructor pass the typed values
 * or the selected row to the TDMBackup object that the form holds by reference. The list is only a
 * view of that object: after an addition or a removal it is emptied and read again. Rows count
 * from 0 and schedules from 1, so the handlers add one to the row index.
 */
#include "backup/PrincipalForm.h"

#include "backup/BackupData.h"
#include "common/Funcoes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

using namespace ui;

namespace quarv::arquivex {

namespace {

// The callers put a caption 16 pixels above its field, for example at 4 for the field at 20, which
// leaves 3 pixels below the label's height of 13.
void Rotulo(TWinControl* pai, const char* texto, int esquerda, int topo, int largura) {
    Place<TLabel>(pai, "", esquerda, topo, largura, 13, texto);
}

// A path as a column of the list shows it: whole when it fits, else after
// "…" from the first folder on whose rest fits (the file name and the
// folders nearest it tell the entry), else the file name's end; a cell never
// runs past its column.
std::string CaminhoNaColuna(const TListView& lista, int coluna, const std::string& caminho) {
    const IBackend& b = Application().Backend();
    // The cell's own margins.
    const int cabe = lista.Columns(coluna).Width - 10;
    // Measured in the list's own font, since the limit is in pixels and not in characters.
    const auto largura = [&](const std::string& t) { return b.TextWidth(lista.Font(), t); };
    if (largura(caminho) <= cabe) return caminho;
    const std::string reticencias = "\u2026";
    // Goes from the longest tail to the shortest, so the first that fits keeps the most folders:
    // C:\dados\loja\base.fdb is tried as …\dados\loja\base.fdb, then …\loja\base.fdb, then
    // …\base.fdb. The search starts at 1 because a separator at 0 would only put the ellipsis
    // before the whole path, which is already too wide.
    for (size_t i = caminho.find_first_of("/\\", 1); i != std::string::npos; i = caminho.find_first_of("/\\", i + 1))
        if (largura(reticencias + caminho.substr(i)) <= cabe) return reticencias + caminho.substr(i);
    // Not even the file name fits: its end, from a character's first byte.
    for (size_t i = 1; i < caminho.size(); ++i)
        if ((static_cast<unsigned char>(caminho[i]) & 0xC0) != 0x80 && largura(reticencias + caminho.substr(i)) <= cabe)
            return reticencias + caminho.substr(i);
    return reticencias;
}

}  // namespace

// The size matches the place the form gives the frame: 526 is the form's client width, and the
// form's buttons start at 134, just below the 130 used here.
TFrameNovoAgendamento::TFrameNovoAgendamento(TComponent* AOwner) : TFrame(AOwner) {
    SetName("FrameNovoAgendamento1");
    SetBounds(0, 0, 526, 130);
    Rotulo(this, "Banco de dados", 8, 4, 200);
    edBancoDados = Place<TFilenameEdit>(this, "edBancoDados", 8, 20, 510, 21);
    edBancoDados->SetAnchors(akLeft | akTop | akRight);
    Rotulo(this, "Destino do backup", 8, 46, 200);
    edDestinoBackup = Place<TDirectoryEdit>(this, "edDestinoBackup", 8, 62, 510, 21);
    edDestinoBackup->SetAnchors(akLeft | akTop | akRight);
    Rotulo(this, "Nome de usuário", 8, 88, 120);
    edUsername = Place<TEdit>(this, "edUsername", 8, 104, 120, 21);
    Rotulo(this, "Senha", 136, 88, 120);
    edPassword = Place<TEdit>(this, "edPassword", 136, 104, 120, 21);
    edPassword->SetPasswordChar(U'*');
    Rotulo(this, "Backups a preservar", 264, 88, 120);
    edPreservar = Place<TSpinEdit>(this, "edPreservar", 264, 104, 100, 21);
    // This value and the ticked box below are what a new schedule gets when the user leaves them
    // alone.
    edPreservar->SetValue(10);
    chkZip = Place<TCheckBox>(this, "chkZip", 376, 106, 140, 17, "Compactar arquivos");
    chkZip->SetChecked(true);
}

// These getters read the controls at each call, so they return what is on screen at that moment,
// with no trimming or checking.
std::string TFrameNovoAgendamento::BancoDados() const { return edBancoDados->Text(); }
std::string TFrameNovoAgendamento::DestinoCopiaSeguraca() const { return edDestinoBackup->Text(); }
std::string TFrameNovoAgendamento::Username() const { return edUsername->Text(); }
std::string TFrameNovoAgendamento::Password() const { return edPassword->Text(); }
int TFrameNovoAgendamento::Preservar() const { return edPreservar->Value(); }
bool TFrameNovoAgendamento::Zip() const { return chkZip->Checked(); }

// Only a reference to ADMBackup is kept, so that object must outlive the form and its handlers.
TFormPrincipal::TFormPrincipal(TComponent* AOwner, TDMBackup& ADMBackup) : TForm(AOwner), FDMBackup(ADMBackup) {
    SetName("FormPrincipal");
    SetCaption("Teralim Rudaziza - Agendar backup");
    SetClientWidth(526);
    SetClientHeight(332);
    TFont fonte = Font();
    fonte.Name = "Tahoma";
    fonte.Size = 8;
    SetFont(fonte);

    FrameNovoAgendamento1 = Place<TFrameNovoAgendamento>(this, "FrameNovoAgendamento1", 0, 0, 526, 130);
    FrameNovoAgendamento1->SetAnchors(akLeft | akTop | akRight);
    AddButton = Place<TButton>(this, "AddButton", 8, 134, 75, 25, "Adicionar");
    DelButton = Place<TButton>(this, "DelButton", 443, 134, 75, 25, "Remover");
    DelButton->SetAnchors(akTop | akRight);
    // Anchored on all four sides, the list takes up the growth of the window, while the two
    // buttons below it follow the bottom edge.
    lstBackupsAgendados = Place<TListView>(this, "lstBackupsAgendados", 8, 165, 510, 128);
    lstBackupsAgendados->SetAnchors(akLeft | akTop | akRight | akBottom);
    // The four columns inside the list at the window's own size.
    lstBackupsAgendados->AddColumn("Banco de dados", 214);
    // The widths add up to 490 of the list's 510 pixels. The order matters too, as
    // AdicionarItemLista shortens its paths for columns 0 and 1 by index.
    lstBackupsAgendados->AddColumn("Destino do backup", 150);
    lstBackupsAgendados->AddColumn("Preservar", 60);
    lstBackupsAgendados->AddColumn("Compactar", 66);
    btnExecutar = Place<TButton>(this, "btnExecutar", 8, 299, 75, 25, "Executar");
    btnExecutar->SetAnchors(akLeft | akBottom);
    BitBtn1 = Place<TButton>(this, "BitBtn1", 443, 299, 75, 25, "&Fechar");
    BitBtn1->SetAnchors(akRight | akBottom);

    OnCreate = [this](TObject*) { RefreshListView(); };
    AddButton->OnClick = [this](TObject*) {
        // Without a user the engine reads nothing of the database and the
        // run fails with its own words on the first night.
        if (rtl::Trim(FrameNovoAgendamento1->Username()).empty()) {
            MessageDlg("Informe o usuário do banco de dados (por exemplo, SYSDBA) para o backup.", mtWarning, mbOK);
            if (FrameNovoAgendamento1->edUsername->CanFocus()) FrameNovoAgendamento1->edUsername->SetFocus();
            return;
        }
        // The fields are not cleared afterwards, so the next schedule can start from the same
        // values.
        FDMBackup.Add(FrameNovoAgendamento1->BancoDados(), FrameNovoAgendamento1->DestinoCopiaSeguraca(),
                      FrameNovoAgendamento1->Username(), FrameNovoAgendamento1->Password(),
                      FrameNovoAgendamento1->Preservar(), FrameNovoAgendamento1->Zip());
        RefreshListView();
    };
    DelButton->OnClick = [this](TObject*) {
        // A negative index means that no row is selected, and the click then does nothing.
        const int linha = lstBackupsAgendados->ItemIndex();
        if (linha < 0) return;
        // Asked before the confirmation, so the user never confirms a removal that is then
        // refused. An empty text means no objection.
        if (const std::string recusa = FDMBackup.RecusaDaRemocao(linha + 1); !recusa.empty()) {
            MessageDlg(recusa, mtError, mbOK);
            return;
        }
        const std::string dono = FDMBackup.DonoDoAgendamento(linha + 1);
        if (!Confirmar(dono.empty() ? std::string("Confirma a remoção deste item?")
                                    : "Confirma a remoção deste item (da conta " + dono + ")?",
                       false, this))
            return;
        // Schedules are read as 1 up to the count, so the list must be rebuilt here: with three of
        // them, removing the second leaves numbers 1 and 2, and an old third row would point to
        // number 3.
        FDMBackup.Remove(linha + 1);
        RefreshListView();
    };
    // No row number is passed, so the selection in the list has no say in what runs.
    btnExecutar->OnClick = [this](TObject*) { FDMBackup.Run(true); };
    BitBtn1->OnClick = [this](TObject*) { Close(); };
}

void TFormPrincipal::AdicionarItemLista(const std::string& banco, const std::string& destino, int preservar,
                                        bool zip) {
    // Paths are shortened when the row is built, so a column resized later keeps the old text
    // until the next refresh. The full path stays in the schedule.
    lstBackupsAgendados->AddItem(CaminhoNaColuna(*lstBackupsAgendados, 0, banco),
                                 {CaminhoNaColuna(*lstBackupsAgendados, 1, destino), rtl::IntToStr(preservar),
                                  zip ? "True" : "False"});
}

void TFormPrincipal::RefreshListView() {
    // Without this, each refresh would add the same schedules again below the old rows.
    lstBackupsAgendados->Clear();
    const int q = FDMBackup.QtdAgendamentos();
    for (int n = 1; n <= q; ++n) {
        const TAgendamento a = FDMBackup.LerAgendamento(n);
        AdicionarItemLista(a.BancoDados, a.Destino, a.Preservar, a.Zip);
    }
}

void MostrarJanelaAgendamento(TDMBackup& dm) {
    // Created with no owner, so this function has to free the form itself, which it does once
    // ShowModal has returned and the window is closed.
    TFormPrincipal* form = ui::New<TFormPrincipal>(nullptr, dm);
    form->ShowModal();
    ui::Free(form);
}

}  // namespace quarv::arquivex
