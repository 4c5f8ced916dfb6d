/*
 * Builds the backup window over a TDMBackup owned by the opener, and holds the two ways into it:
 * the start-up check and the menu action. Both prepare a local module from the connected database
 * and query the service, then show the window modally, the check doing so only through the
 * module's warnings. The window paints its labels and list from the module, so whatever changes
 * the module is followed by Atualizar. Settings go to two places on saving: the station's to the
 * machine-wide INI, the notification ones through the module to its settings store.
 */
#include "common/BackupForm.h"

#include "common/IniComum.h"
#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

// A zero date means there is no such event and gives an empty text, where formatting it would show
// the calendar's base date.
std::string DataHora(rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

ui::TLabel* Rotulo(ui::TForm* f, const char* nome, int x, int y) {
    return ui::Place<ui::TLabel>(f, nome, x, y, 360, 15);
}

// Works on a copy of the label's font and sets it back, so name and size stay as they were;
// passing false restores the normal colour after an earlier red.
void Vermelho(ui::TLabel* l, bool vermelho) {
    ui::TFont f = l->Font();
    f.Color = vermelho ? ui::clRed : ui::clWindowText;
    l->SetFont(f);
}

// A caption at (x, y) of parent.
ui::TLabel* Legenda(ui::TComponent* dono, ui::TWinControl* pai, const char* caption, int x, int y) {
    return ui::Place<ui::TLabel>(pai, dono, "", x, y, 0, 15, caption);
}

ui::TCheckBox* Marca(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* caption, int x, int y,
                     int largura) {
    return ui::Place<ui::TCheckBox>(pai, dono, nome, x, y, largura, 17, caption);
}

// The limits set here bound what the user can enter and so what is saved; the INI writer does no
// range check of its own.
ui::TSpinEdit* Numero(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y, int minimo,
                      int maximo) {
    auto* e = ui::Place<ui::TSpinEdit>(pai, dono, nome, x, y, 50, 21);
    e->SetMinValue(minimo);
    e->SetMaxValue(maximo);
    return e;
}

ui::TButton* Botao(ui::TForm* f, const char* nome, const char* caption, int x, int y) {
    return ui::Place<ui::TButton>(f, nome, x, y, 100, 40, caption);
}

}  // namespace

// modulo is kept by reference and must outlive the window, while banco is kept as the window's own
// copy. The controls have to exist before Atualizar and CarregarConfiguracao fill them, and the
// latter comes last so that the window opens unmodified.
TFormBackup::TFormBackup(ui::TComponent* AOwner, TDMBackup& modulo, TBancoBackup banco)
    : ui::TForm(AOwner), FModulo(modulo), FBanco(std::move(banco)) {
    SetName("FormBackup");
    SetCaption("Backup");
    // The list wide enough for its longest warning.
    SetClientWidth(860);
    SetClientHeight(610);
    SetPosition(ui::poScreenCenter);
    KeyPreview = true;
    EnterAsTab = true;
    lblTitulo = Rotulo(this, "lblTitulo", 8, 8);
    lblTitulo->SetCaption("Manutenção de Backup");
    lblCNPJ = Rotulo(this, "lblCNPJ", 8, 32);
    lblRazao = Rotulo(this, "lblRazao", 8, 50);
    lblUltimoBackup = Rotulo(this, "lblUltimoBackup", 8, 68);
    lblUltimaTransferencia = Rotulo(this, "lblUltimaTransferencia", 8, 86);
    lbBackups = ui::Place<ui::TListView>(this, "lbBackups", 8, 110, 844, 200);
    lbBackups->AddColumn("Data", 72);
    lbBackups->AddColumn("Hora", 60);
    lbBackups->AddColumn("Tempo", 96);
    lbBackups->AddColumn("Sucesso", 56);
    lbBackups->AddColumn("Diretório de destino", 0).AutoSize = true;   // the remaining width
    lbBackups->AddColumn("Nuvem", 50);
    lbBackups->AddColumn("Avisos", 320);
    btnFazerBackup = Botao(this, "btnFazerBackup", "Fazer\rbackup", 8, 530);
    btnFazerBackup->OnClick = [this](ui::TObject*) { btnFazerBackupClick(); };
    btnTransferir = Botao(this, "btnTransferir", "Transferir backups", 116, 530);
    btnTransferir->OnClick = [this](ui::TObject*) { btnTransferirClick(); };
    btnFechar = Botao(this, "btnFechar", "&Fechar", 752, 530);
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    CriarConfiguracao();
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    // The position is saved on closing in both ownership modes; caFree is set only when no opener
    // is going to free the window itself.
    OnClose = [this](ui::TObject*, ui::TCloseAction& a) {
        SalvarPosicaoForm(*this);
        if (LiberarAoFechar) a = ui::caFree;
    };
    // Without pending changes the question is skipped. Otherwise only an explicit Yes closes, and
    // No is the default button.
    OnCloseQuery = [this](ui::TObject*, bool& podeFechar) {
        podeFechar = !FModificado || ui::MessageDlg("Alterações pendentes. Deseja fechar mesmo assim?",
                                                    ui::mtConfirmation, ui::mbYesNo, ui::mbNo) == ui::mrYes;
    };
    Atualizar();
    CarregarConfiguracao();
}

// Creates the settings controls and attaches their change handlers at the end, once the controls
// the handlers use exist.
void TFormBackup::CriarConfiguracao() {
    // Placed on the form and not inside gbConfiguracao: disabling the group would otherwise
    // disable the box needed to turn it on again.
    chkAtivar = Marca(this, this, "chkAtivar", "Ativar backup automático", 8, 320, 250);
    gbConfiguracao = ui::Place<ui::TGroupBox>(this, "gbConfiguracao", 8, 340, 370, 180);
    Legenda(this, gbConfiguracao, "Diretório de destino:", 10, 20);
    edDiretorio = ui::Place<ui::TEdit>(gbConfiguracao, this, "edDiretorio", 10, 38, 350, 21);
    Legenda(this, gbConfiguracao, "Intervalo (hs):", 10, 70);
    edIntervalo = Numero(this, gbConfiguracao, "edIntervalo", 10, 88, 1, 9999);
    Legenda(this, gbConfiguracao, "Quantidade a manter", 120, 70);
    edManter = Numero(this, gbConfiguracao, "edManter", 120, 88, 1, 9999);
    Legenda(this, gbConfiguracao, "Executar backup:", 10, 118);
    cbExecutar = ui::Place<ui::TComboBox>(gbConfiguracao, this, "cbExecutar", 10, 136, 186, 21);
    cbExecutar->SetStyle(ui::csDropDownList);
    // The order of the items is part of the stored format: the index, 0 to 2, is written as
    // TipoVerificacao and read back as Momento.
    cbExecutar->Items().Add("na entrada no sistema");
    cbExecutar->Items().Add("na saída do sistema");
    cbExecutar->Items().Add("na entrada e saída do sistema");
    chkCompactar = Marca(this, gbConfiguracao, "chkCompactar", "Compactar arquivo destino", 204, 138, 160);

    auto* gbNotificacoes = ui::Place<ui::TGroupBox>(this, "gbNotificacoes", 388, 320, 364, 200, "Notificações");
    chkNotificarAvisos = Marca(this, gbNotificacoes, "chkNotificarAvisos", "Notificar caso haja", 10, 22, 130);
    edQtdAvisos = Numero(this, gbNotificacoes, "edQtdAvisos", 145, 20, 1, 10);
    Legenda(this, gbNotificacoes, "ou mais avisos nos últimos", 200, 22);
    edQtdBackups = Numero(this, gbNotificacoes, "edQtdBackups", 10, 50, 1, 10);
    Legenda(this, gbNotificacoes, "backups a cada", 65, 52);
    // Zero is allowed here, unlike in the other number fields: no elapsed time is below it, so the
    // start-up check then queries the service every time.
    edFrequencia = Numero(this, gbNotificacoes, "edFrequencia", 150, 50, 0, 9999);
    Legenda(this, gbNotificacoes, "horas", 205, 52);
    chkNotificarTransferencia = Marca(this, gbNotificacoes, "chkNotificarTransferencia",
                                      "Notificar caso última transferência de backups seja muito antiga", 10, 84, 344);

    btnGravar = Botao(this, "btnGravar", "&Gravar configuração", 224, 530);
    btnGravar->SetWidth(130);
    btnGravar->OnClick = [this](ui::TObject*) { GravarConfiguracao(); };
    lblSemPermissao = Rotulo(this, "lblSemPermissao", 8, 580);
    lblSemPermissao->SetCaption("Para alterar as configurações, execute o QUARV como administrador.");
    lblSemPermissao->SetVisible(false);

    // This box has its own handler because it also switches the group; the other controls share
    // one that only marks the change.
    chkAtivar->OnClick = [this](ui::TObject*) {
        gbConfiguracao->SetEnabled(chkAtivar->Checked());
        Modificar();
    };
    const ui::TNotifyEvent mudou = [this](ui::TObject*) { Modificar(); };
    // The list's type is spelled out because its elements are pointers to different classes, which
    // have to be converted to their common base.
    for (ui::TCustomEdit* e : std::initializer_list<ui::TCustomEdit*>{edDiretorio, edIntervalo, edManter, edQtdAvisos,
                                                                       edQtdBackups, edFrequencia})
        e->OnChange = mudou;
    cbExecutar->OnChange = mudou;
    cbExecutar->OnSelect = mudou;
    for (ui::TCheckBox* c : {chkCompactar, chkNotificarAvisos, chkNotificarTransferencia}) c->OnClick = mudou;
}

std::string TFormBackup::NomeConfiguracao() const { return NomeConfiguracaoBackup(FBanco); }

// Fills the station's settings from the INI and the notification ones from the module's Config,
// which must be loaded already. It ends with the window marked as unmodified.
void TFormBackup::CarregarConfiguracao() {
    // Setting the controls can fire their change handlers; while this flag is on, Modificar
    // ignores them, so that loading does not count as an edit.
    FCarregando = true;
    const TConfiguracaoBackup c = LerConfiguracaoBackup(NomeConfiguracao());
    chkAtivar->SetChecked(c.Ativar);
    gbConfiguracao->SetEnabled(c.Ativar);
    edDiretorio->SetText(c.Diretorio);
    edIntervalo->SetValue(c.IntervaloHoras);
    edManter->SetValue(c.Manter);
    // An index outside the three items falls back to the first: a stored 7 selects "na entrada no
    // sistema".
    cbExecutar->SetItemIndex(c.Momento >= 0 && c.Momento <= 2 ? c.Momento : 0);
    chkCompactar->SetChecked(c.Compactar);
    const TConfigAvisosBackup& a = FModulo.Config;
    chkNotificarAvisos->SetChecked(a.NotificarAvisos);
    edQtdAvisos->SetValue(a.QtdAvisosNotificacao);
    edQtdBackups->SetValue(a.QtdBackupsNotificacao);
    edFrequencia->SetValue(a.FrequenciaNotificacao);
    chkNotificarTransferencia->SetChecked(a.NotificarTransferencia);
    FCarregando = false;
    FModificado = false;
    btnGravar->SetEnabled(false);
    // Without write access the station's settings become read-only. chkAtivar is disabled along
    // with them, so its handler cannot switch the group back on.
    if (!IniComumGravavel()) {
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{chkAtivar, edDiretorio, edIntervalo, edManter,
                                                                     cbExecutar, chkCompactar})
            c->SetEnabled(false);
        btnGravar->SetVisible(false);
        lblSemPermissao->SetVisible(true);
    }
}

// Can be called many times for one edit, as cbExecutar does through two events; repeating it
// changes nothing.
void TFormBackup::Modificar() {
    if (FCarregando) return;
    FModificado = true;
    btnGravar->SetEnabled(true);
}

// Writes the INI first and then the module's settings. The mark is cleared only after both, so an
// exception on the way leaves the changes pending and the button enabled.
void TFormBackup::GravarConfiguracao() {
    TIniComum ini;
    const std::string secao = "Backup." + NomeConfiguracao();
    ini.WriteBool(secao, "Ativar", chkAtivar->Checked());
    ini.WriteString(secao, "DiretorioDestino", edDiretorio->Text());
    ini.WriteInteger(secao, "Intervalo", edIntervalo->Value());
    ini.WriteInteger(secao, "Manter", edManter->Value());
    // With nothing selected the index is -1, which is stored as 0, the first moment.
    ini.WriteInteger(secao, "TipoVerificacao", cbExecutar->ItemIndex() < 0 ? 0 : cbExecutar->ItemIndex());
    ini.WriteBool(secao, "Compactar", chkCompactar->Checked());
    TConfigAvisosBackup& a = FModulo.Config;
    a.NotificarAvisos = chkNotificarAvisos->Checked();
    a.QtdAvisosNotificacao = edQtdAvisos->Value();
    a.QtdBackupsNotificacao = edQtdBackups->Value();
    a.FrequenciaNotificacao = edFrequencia->Value();
    a.NotificarTransferencia = chkNotificarTransferencia->Checked();
    // Intervalo and Manter are also copied to the module, so that it holds the new values without
    // reloading and the Atualizar below judges by them.
    a.Intervalo = edIntervalo->Value();
    a.Manter = edManter->Value();
    FModulo.GravarConfiguracao();
    FModificado = false;
    btnGravar->SetEnabled(false);
    Atualizar();
}

// Finds out by really writing, since the outcome depends on the rights of the running user. The
// probe entry stays in the file and is overwritten by the next test.
bool IniComumGravavel() {
    try {
        rtl::TIniFile ini(ArquivoIniComum());
        // station's clock: a probe's text, read by nobody
        ini.WriteString("UpdateTest", "CurrenTimestamp", rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", rtl::Now()));
        // Forces the write to disk inside the try, so that a refusal surfaces here and becomes
        // false.
        ini.UpdateFile();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Shows what the module already holds and asks the service nothing; a caller that wants new
// records must run ConsultarBackups first.
void TFormBackup::Atualizar() {
    lblCNPJ->SetCaption("CNPJ/CPF: " + FormatarCPFCNPJ(FModulo.CNPJ));
    lblRazao->SetCaption("RAZÃO SOCIAL/NOME: " + FModulo.RazaoSocial);
    const rtl::TDateTime agora = rtl::Now();   // station's clock: the ages of the station's own records
    lblUltimoBackup->SetCaption("ÚLTIMO BACKUP SEM AVISOS: " + DataHora(FModulo.UltimoBackupSemAvisos));
    // Called without the station's time, unlike the check of the transfer below, whose date was
    // recorded with the station's clock.
    Vermelho(lblUltimoBackup, FModulo.SemBackupRecente());
    lblUltimaTransferencia->SetCaption("ÚLTIMA TRANSFERÊNCIA: " + DataHora(FModulo.Config.UltimaTransferencia));
    Vermelho(lblUltimaTransferencia, FModulo.TransferenciaAntiga(agora));
    // Emptied first, because this runs again after each backup, transfer and save and would
    // otherwise repeat the rows.
    lbBackups->Clear();
    for (const TRegistroBackup& r : FModulo.Registros)
        lbBackups->AddItem(rtl::FormatDateTime("dd/mm/yyyy", r.data),
                           {rtl::FormatDateTime("hh:nn:ss", r.data), r.tempo, r.sucesso ? "Sim" : "Não", r.dir_destino,
                            r.nuvem ? "Sim" : "Não", r.obs});
}

// Leaves btnGravar alone, since its state follows pending changes; enabling it here would offer a
// save with nothing to save.
void TFormBackup::HabilitarBotoes(bool b) {
    btnFazerBackup->SetEnabled(b);
    btnTransferir->SetEnabled(b);
    btnFechar->SetEnabled(b);
    SetCursor(b ? ui::crDefault : ui::crHourGlass);
}

void TFormBackup::btnFazerBackupClick() {
    HabilitarBotoes(false);
    // Whatever fails (the backup, the status query, a setting that cannot
    // be written), the buttons come back.
    TFProgresso* progresso = nullptr;
    try {
        progresso = TFProgresso::Inicializar("Realizando backup da base de dados...", 0, false);
        // The result is only kept for UltimoBackupOk; the query below runs whether it is true or
        // false. If the call throws, the previous result stays.
        FUltimoOk = BackupAutomatico(FBanco, 0, false);
        // The pointer is nulled as the progress window is freed, so a later failure in the query
        // does not make the catch block free it again.
        ui::FreeAndNil(progresso);
        FModulo.ConsultarBackups();
        Atualizar();
    } catch (...) {
        if (progresso) ui::Free(progresso);
        HabilitarBotoes(true);
        // Passed on after the cleanup, so the error still reaches the caller.
        throw;
    }
    HabilitarBotoes(true);
}

// Offers the folder of the last transfer as the starting point; cancelling leaves both the files
// and the record untouched.
void TFormBackup::btnTransferirClick() {
    std::string pasta = FModulo.Config.PastaTransferencia;
    if (!ui::SelectDirectory("Selecione o diretório para cópia dos backups", pasta, pasta)) return;
    CopiarBackups(FBanco.NomeBase, pasta, NomeConfiguracao());
    // Comes after the copy, so a copy that throws is not recorded as a transfer and the old date
    // keeps counting.
    FModulo.RegistrarTransferencia(pasta, rtl::Now());   // station's clock: the station's own record
    Atualizar();
}

namespace {

// A module for the connected database: its company (CNPJ and legal name,
// read on the main connection), the settings and the current user.
bool PrepararModulo(TDMBackup& modulo, const TBancoBackup& banco) {
    // Returns false, with the module untouched, when there is no database path or no open
    // connection; the callers then stop quietly.
    db::TIBDatabase* bd = GetBancoDados();
    if (banco.Caminho.empty() || !bd || !bd->Connected()) return false;
    auto tr = NovaTransacao(bd);
    tr->Params().Add("read");
    db::TTransactionGuard leitura(*tr);
    db::TIBSQL q(bd, tr.get());
    q.SQL().SetText("select CNPJ, RAZAOSOCIAL from PARAMETROS where EMPRESA = 1");
    q.ExecQuery();
    // Without a row for company 1 the CNPJ stays empty, which VerificarBackups takes as a reason
    // not to query.
    if (!q.Eof()) {
        modulo.SetCNPJ(q.Fields(0)->AsString());
        modulo.SetRazaoSocial(q.Fields(1)->AsString());
    }
    q.Close();
    leitura.Commit();
    // Set before CarregarConfiguracao, which uses this name to find the station's backup settings.
    modulo.NomeBase
 = NomeConfiguracaoBackup(banco);
    modulo.CodigoUsuario = Usuario.Codigo;
    // An empty name keeps the module's default, "QUARV", which is sent to the service as part of
    // the query.
    if (!banco.NomeSistema.empty()) modulo.NomeSistema = banco.NomeSistema;
    modulo.CarregarConfiguracao();
    return true;
}

// Blocks until the window closes, which is what allows the callers to pass a module living on
// their own stack.
void MostrarJanela(TDMBackup& modulo, const TBancoBackup& banco) {
    auto* f = new TFormBackup(nullptr, modulo, banco);
    f->LiberarAoFechar = false;   // freed here, while the module lives
    MostrarModalELiberar(f);
}

}  // namespace

// The local conditions come first, so the service is contacted only when a warning could be wanted
// and is due.
void VerificarBackups(const ui::TMenuItem* itemBackup) {
    if (!ItemVisivelAoUsuario(itemBackup)) return;
    const TBancoBackup banco = BancoBackupDoModulo();
    TDMBackup modulo;
    // PrepararModulo has to stay first in this condition: it fills the CNPJ and the settings that
    // the other two tests read.
    if (!PrepararModulo(modulo, banco) || modulo.CNPJ.empty() || !modulo.Config.NotificarAvisos) return;
    const rtl::TDateTime agora = rtl::Now();   // station's clock: the age of the station's own record
    // Whole hours are compared: with a frequency of 20, 19 h 59 min counts as 19 and returns,
    // while 20 h goes on.
    if (rtl::HoursBetween(agora, modulo.UltimaVerificacao()) < modulo.Config.FrequenciaNotificacao) return;
    // Capturing banco by reference is enough, since the callback runs within VerificarAvisos
    // below, while this function is still active.
    modulo.MostrarJanela = [&banco](TDMBackup& m) { MostrarJanela(m, banco); };
    modulo.ConsultarBackups();
    // After a failed query there are no records to judge, and going on could report missing
    // backups when only the service failed.
    if (modulo.Carregado) modulo.VerificarAvisos(agora);
}

// Opened at the user's request, so neither the notification setting nor the time since the last
// query is considered. A query that returns without loading still leads to the window, where
// backups and transfers can be made.
void AbrirJanelaBackup() {
    const TBancoBackup banco = BancoBackupDoModulo();
    TDMBackup modulo;
    if (!PrepararModulo(modulo, banco)) return;
    modulo.ConsultarBackups();
    MostrarJanela(modulo, banco);
}

// Only registers the action; the database and the module are looked up afresh each time the menu
// item runs it.
void RegistrarJanelaBackup() { RegistrarAcaoMenu("ManutenodeBackup1", [] { AbrirJanelaBackup(); }); }

}  // namespace quarv
