#include "common/BackupForm.h"

#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Progresso.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

std::string DataHora(rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

ui::TLabel* Rotulo(ui::TForm* f, const char* nome, int x, int y) {
    auto* l = new ui::TLabel(f);
    l->SetName(nome);
    l->SetBounds(x, y, 360, 15);
    l->SetParent(f);
    return l;
}

void Vermelho(ui::TLabel* l, bool vermelho) {
    ui::TFont f = l->Font();
    f.Color = vermelho ? ui::clRed : ui::clWindowText;
    l->SetFont(f);
}

ui::TButton* Botao(ui::TForm* f, const char* nome, const char* caption, int x, int y) {
    auto* b = new ui::TButton(f);
    b->SetName(nome);
    b->SetCaption(caption);
    b->SetBounds(x, y, 100, 40);
    b->SetParent(f);
    return b;
}

}  // namespace

TFormBackup::TFormBackup(ui::TComponent* AOwner, TDMBackup& modulo, TBancoBackup banco)
    : ui::TForm(AOwner), FModulo(modulo), FBanco(std::move(banco)) {
    SetName("FormBackup");
    SetCaption("Backup");
    SetClientWidth(760);
    SetClientHeight(420);
    SetPosition(ui::poScreenCenter);
    KeyPreview = true;
    EnterAsTab = true;
    lblTitulo = Rotulo(this, "lblTitulo", 8, 8);
    lblTitulo->SetCaption("Manutenção de Backup");
    lblCNPJ = Rotulo(this, "lblCNPJ", 8, 32);
    lblRazao = Rotulo(this, "lblRazao", 8, 50);
    lblUltimoBackup = Rotulo(this, "lblUltimoBackup", 8, 68);
    lblUltimaTransferencia = Rotulo(this, "lblUltimaTransferencia", 8, 86);
    lbBackups = new ui::TListBox(this);
    lbBackups->SetName("lbBackups");
    lbBackups->SetBounds(8, 110, 744, 250);
    lbBackups->SetParent(this);
    btnFazerBackup = Botao(this, "btnFazerBackup", "Fazer\rbackup", 8, 370);
    btnFazerBackup->OnClick = [this](ui::TObject*) { btnFazerBackupClick(); };
    btnTransferir = Botao(this, "btnTransferir", "Transferir backups", 116, 370);
    btnTransferir->OnClick = [this](ui::TObject*) { btnTransferirClick(); };
    btnFechar = Botao(this, "btnFechar", "&Fechar", 652, 370);
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    OnClose = [](ui::TObject*, ui::TCloseAction& a) { a = ui::caFree; };
    Atualizar();
}

void TFormBackup::Atualizar() {
    lblCNPJ->SetCaption("CNPJ/CPF: " + FormatarCPFCNPJ(FModulo.CNPJ));
    lblRazao->SetCaption("RAZÃO SOCIAL/NOME: " + FModulo.RazaoSocial);
    const rtl::TDateTime agora = rtl::Now();
    lblUltimoBackup->SetCaption("ÚLTIMO BACKUP SEM AVISOS: " + DataHora(FModulo.UltimoBackupSemAvisos));
    Vermelho(lblUltimoBackup, FModulo.SemBackupRecente());
    lblUltimaTransferencia->SetCaption("ÚLTIMA TRANSFERÊNCIA: " + DataHora(FModulo.Config.UltimaTransferencia));
    Vermelho(lblUltimaTransferencia, FModulo.TransferenciaAntiga(agora));
    lbBackups->Clear();
    for (const TRegistroBackup& r : FModulo.Registros)
        lbBackups->Items().Add(rtl::FormatDateTime("dd/mm/yyyy", r.data) + "  " + rtl::FormatDateTime("hh:nn:ss", r.data) + "  " +
                               r.tempo + "  " + (r.sucesso ? "Sim" : "Não") + "  " + r.dir_destino + "  " +
                               (r.nuvem ? "Sim" : "Não") + "  " + r.obs);
}

void TFormBackup::HabilitarBotoes(bool b) {
    btnFazerBackup->SetEnabled(b);
    btnTransferir->SetEnabled(b);
    btnFechar->SetEnabled(b);
    SetCursor(b ? ui::crDefault : ui::crHourGlass);
}

void TFormBackup::btnFazerBackupClick() {
    HabilitarBotoes(false);
    TFProgresso* progresso = TFProgresso::Inicializar("Realizando backup da base de dados...", 0, false);
    try {
        FUltimoOk = BackupAutomatico(FBanco, 0, false);
    } catch (...) {
        ui::Free(progresso);
        HabilitarBotoes(true);
        throw;
    }
    ui::Free(progresso);
    FModulo.ConsultarBackups();
    Atualizar();
    HabilitarBotoes(true);
}

void TFormBackup::btnTransferirClick() {
    std::string pasta;
    if (!ui::SelectDirectory("Selecione o diretório para cópia dos backups", "", pasta)) return;
    CopiarBackups(FBanco.NomeBase, pasta);
    FModulo.Config.UltimaTransferencia = rtl::Now();
    Atualizar();
}

void AbrirJanelaBackup() {
    const TBancoBackup banco = BancoBackupDoModulo();
    if (banco.Caminho.empty()) return;
    TDMBackup modulo;
    modulo.SetCNPJ(LerCNPJBanco(banco.Caminho, banco.Usuario, banco.Senha));
    modulo.NomeBase = banco.NomeBase;
    if (!banco.NomeSistema.empty()) modulo.NomeSistema = banco.NomeSistema;
    modulo.ConsultarBackups();
    auto* f = ui::New<TFormBackup>(nullptr, modulo, banco);
    f->OnClose = nullptr;   // freed here, while the module lives
    try {
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
}

void RegistrarJanelaBackup() { RegistrarAcaoMenu("ManutenodeBackup1", [] { AbrirJanelaBackup(); }); }

}  // namespace quarv
