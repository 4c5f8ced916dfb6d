/*
 * Two timers drive this window. On the fast one, each tick issues the sales still without a note,
 * moves notes not yet sent to offline emission while contingency is on, and then tests the
 * connection to choose the mode for the following ticks. The slow one pushes stored notes that
 * still lack a protocol. Both work through one issuing module and its single dataset, so note IDs
 * are gathered before any note is touched. FUltimoTipo links the timers: the fast one sets it to 8
 * after an offline pass, and the slow one returns it to 0. The fast timer runs while an open
 * transaction holds the company's row.
 */
#include "business/invoices/windows/MonitorNFeForm.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/OpcoesNotaFiscal.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "framework/Interfaces.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Conectividade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// An error's text on one line: line feeds dropped, carriage returns as " / ".
std::string umaLinha(std::string_view texto, const char* quebra = "") {
    // Windows line ends give one separator: "a\r\nb" becomes "a / b" with the default quebra.
    // Callers that pass " " also keep apart lines ending in a bare "\n", which would otherwise run
    // together.
    std::string r;
    for (char c : texto) {
        if (c == '\n') r += quebra;
        else if (c == '\r') r += " / ";
        else r += c;
    }
    return r;
}

// Two fallbacks: padrao is the text handed to the configuration reader as the key's default, while
// seNaoNumero is the result when the text read is no integer. With "1" and 0, as for
// nfce.auto_autorizar_pendentes, a value such as "abc" gives 0 and the feature stays off.
int inteiro(db::TIBDatabase* bd, const char* chave, const char* padrao, int seNaoNumero) {
    std::string v;
    LerConfiguracao(chave, padrao, true, v, bd);
    return rtl::StrToIntDef(rtl::Trim(v), seNaoNumero);
}

}  // namespace

// The order matters: controls first, then the query and the issuing modules, then the handlers,
// and last the stored settings, because checking the box already runs the handler that claims the
// company.
TFormMonitorNFe::TFormMonitorNFe(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TForm(AOwner), FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    SetName("FormMonitorNFe");
    SetCaption("Monitor NFC-e");
    SetClientWidth(640);
    SetClientHeight(440);
    SetPosition(ui::poScreenCenter);
    chkMonitorarNFe = ui::Place<ui::TCheckBox>(this, "chkMonitorarNFe", 8, 10, 180, 17, "Monitorar vendas do PDV");
    // The user can't toggle the box: its state comes from the stored parameter, and code changes
    // it when the claim is refused.
    chkMonitorarNFe->SetEnabled(false);
    ui::Place<ui::TLabel>(this, "", 200, 11, 94, 15, "Tipo de emissão:");
    cbTipoEmissaoNFe = ui::Place<ui::TComboBox>(this, "cbTipoEmissaoNFe", 296, 8, 100, 21);
    cbTipoEmissaoNFe->SetStyle(ui::csDropDownList);
    cbTipoEmissaoNFe->Items().Add("Normal");
    cbTipoEmissaoNFe->Items().Add("Offline");
    chkAtualizarTipoEmissaoNFCe = ui::Place<ui::TCheckBox>(this, "chkAtualizarTipoEmissaoNFCe", 408, 10, 100, 17, "Automático");
    btnConsultarDisponibilidadeServicoNFe = ui::Place<ui::TButton>(this, "btnConsultarDisponibilidadeServicoNFe", 8,
                                                                   38, 170, 25, "Consultar status do serviço");
    ui::Place<ui::TLabel>(this, "", 188, 43, 104, 15, "Status do serviço:");
    lblStatusServico = ui::Place<ui::TLabel>(this, "lblStatusServico", 296, 43, 336, 15, "");
    grdVendas = ui::Place<ui::TDBGrid>(this, "grdVendas", 8, 72, 624, 160);
    grdVendas->SetDataSource(&dsVendas);
    dsVendas.SetDataSet(&qryVendas);
    for (const auto& [campo, titulo, largura] :
         {std::tuple{"NUMERO", "Venda", 80}, {"DATA", "Data", 90}, {"NUMCTRLVEND", "Caixa", 60},
          {"CLIENTE", "Cliente", 70}, {"TOTALGERAL", "Total", 100}}) {
        ui::TColumn* c = grdVendas->Columns().Add();
        c->SetFieldName(campo);
        c->Title.Caption = titulo;
        c->SetWidth(largura);
    }
    mmLog = ui::Place<ui::TMemo>(this, "mmLog", 8, 240, 624, 158);
    mmLog->SetReadOnly(true);
    mmLog->ScrollBars = ui::ssVertical;
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 557, 407, 75, 25, "&Fechar");
    tmrNFe = new ui::TTimer(this);
    tmrNFeOffline = new ui::TTimer(this);

    qryVendas.SetDatabase(FBancoDados);
    // The sales list reads in its own transaction, apart from the claim in FControle, so it can be
    // committed and reopened at each step without giving up the company's row.
    FLeitura = std::make_unique<db::TIBTransaction>(FBancoDados);
    FLeitura->Params().Add("read_committed");
    FLeitura->Params().Add("rec_version");
    FLeitura->Params().Add("nowait");
    qryVendas.SetTransaction(FLeitura.get());
    // A sale leaves this list once it is linked to a note in VENDAS_NOTASFISCAIS; until then it
    // comes back at each tick of its day. The order by NUMERO is needed by EmitirNFCeVendas, which
    // skips forward by number.
    qryVendas.SQL().SetText(
        "select VD.NUMERO, VD.DATA, VD.NUMCTRLVEND, VD.CLIENTE, VD.TOTALGERAL, VD.TIPO_ENTREGA from VENDAS VD "
        "where VD.DATA = :DATA and VD.EMITIUCUPOM = 'X' and not exists (select NUMERO from VENDAS_NOTASFISCAIS VN "
        "where VN.NUMERO = VD.NUMERO) order by VD.NUMERO");
    // A replaceable member, so another test can be put in its place. The time-out is read again at
    // each call and is never below 1000, whatever the parameter holds.
    TestarConexao = [this](const std::string& url) {
        TParametros par(FBancoDados);
        return net::TestarConexaoURL(url, std::max(1000, par.GetNFeTimeout()));
    };

    RestaurarPosicaoForm(*this);
    FContador = 0;
    // A period of 0 (or less) means no automatic test.
    FPeriodoTeste = inteiro(FBancoDados, "nfce.freq_atualizacao_tipo", "40", 40);
    LerConfiguracao("nfce.urls_verificacao", "https://www.gov.br", true, FURLTeste, FBancoDados);
    FGeracao = ui::New<TDMNotaFiscal>(nullptr, FBancoDados);
    FNotas = ui::New<TDMNotasFiscais>(nullptr, FBancoDados, true);
    ConfigurarNFe();

    // FMudandoTipo is raised while code sets the box or the emission type, so that such a change
    // doesn't run as if the user had made it.
    chkMonitorarNFe->OnClick = [this](ui::TObject*) {
        if (!FMudandoTipo) chkMonitorarNFeClick();
    };
    cbTipoEmissaoNFe->OnChange = [this](ui::TObject*) { cbTipoEmissaoNFeChange(); };
    chkAtualizarTipoEmissaoNFCe->OnClick = [this](ui::TObject*) {
        TParametros(FBancoDados).SetAtualizarTipoEmissaoNFCe(chkAtualizarTipoEmissaoNFCe->Checked());
    };
    btnConsultarDisponibilidadeServicoNFe->OnClick = [this](ui::TObject*) { ConsultarStatusServico(); };
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    // Closing gives up the claim at once, without waiting for the form to be destroyed, so another
    // station can take over the company.
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        SalvarPosicaoForm(*this);
        tmrNFe->SetEnabled(false);
        LiberarArquivoControle();
    };
    // EmitirNFCeVendas must come first, since it advances the FContador that AtualizarTipoEmissao
    // divides. The connection test comes last, so a change of mode applies from the next tick's
    // sales on.
    tmrNFe->SetOnTimer([this](ui::TObject*) {
        EmitirNFCeVendas();
        TransmitirNFCePendentesComoOffline();
        AtualizarTipoEmissao();
    });
    tmrNFeOffline->SetOnTimer([this](ui::TObject*) { AutorizarPendentes(); });

    TParametros par(FBancoDados);
    // Checking the box runs its click: the company's row taken, the timer on.
    chkMonitorarNFe->SetChecked(par.GetMonitorarNFe());
    // Read back from the box and not from the parameter: a refused claim has unchecked it by now.
    grdVendas->SetVisible(chkMonitorarNFe->Checked());
    chkAtualizarTipoEmissaoNFCe->SetChecked(par.GetAtualizarTipoEmissaoNFCe());
    // Without the flag, showing a stored offline mode could ask the user for a reason and write
    // the contingency keys again.
    FMudandoTipo = true;
    cbTipoEmissaoNFe->SetItemIndex(contingencia() ? 1 : 0);
    FMudandoTipo = false;
    // 255 is neither 8 nor 0, so the first tick in contingency handles the notes already waiting.
    FUltimoTipo = 255;
    // The lower bound of 1 keeps a zero or negative setting from reaching the timer as an
    // interval.
    tmrNFeOffline->SetInterval(static_cast<unsigned>(
        std::max(1, inteiro(FBancoDados, "nfce.auto_autorizar_pendentes_tempo", "300000", 300000))));
    tmrNFeOffline->SetEnabled(inteiro(FBancoDados, "nfce.auto_autorizar_pendentes", "1", 0) != 0);
    tmrNFe->SetInterval(static_cast<unsigned>(std::max(1, inteiro(FBancoDados, "nfce.monitor_tempo", "500", 0))));
}

// The query is closed before its transaction is rolled back, and both before the members go:
// FLeitura is declared after qryVendas and so is destroyed first.
TFormMonitorNFe::~TFormMonitorNFe() {
    LiberarArquivoControle();
    qryVendas.Close();
    if (FLeitura) db::RollbackQuietly(*FLeitura);
    ui::Free(FNotas);
    ui::Free(FGeracao);
}

void TFormMonitorNFe::ConfigurarNFe() {
    // The issuing module takes the company's certificate, CSC, state,
    // time-out, folders and environment ("nfe.ambiente"); the monitor speaks
    // for the NFC-e.
    FNotas->ConfigurarNFe();
    FNotas->NFE().Configuracoes().Geral().SetModeloDF(moNFCe);
}

void TFormMonitorNFe::registrar(const std::string& Linha) {
    quarv::GravarLog(Linha);
    mmLog->Lines().Add(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()) + " " + Linha);   // station's clock: the log's line
}

bool TFormMonitorNFe::contingencia() {
    return LerConfiguracaoBool("nfce.contingencia_offline", false, true, FBancoDados);
}

// The claim is an uncommitted write to the company's row of MONITOR_NFCE. A second station writing
// the same CNPJ conflicts with it, and nowait turns that conflict into an immediate error instead
// of a wait. Nothing is ever committed, so a rollback, or the loss of the connection, frees the
// company.
void TFormMonitorNFe::chkMonitorarNFeClick() {
    if (chkMonitorarNFe->Checked()) {
        // A claim already held is kept; taking it again from a second transaction would conflict
        // with the first.
        if (!FControle) {
            TParametros par(FBancoDados);
            const std::string cnpj = rtl::SomenteNumeros(par.GetCNPJCPF());
            auto tr = std::make_unique<db::TIBTransaction>(FBancoDados);
            tr->Params().Add("read_committed");
            tr->Params().Add("rec_version");
            tr->Params().Add("nowait");
            // transaction by hand: a start that fails is the connection's error, not a claim another station holds
            tr->StartTransaction();
            try {
                db::TTransactionGuard guarda(*tr);
                db::TIBSQL q(FBancoDados, tr.get());
                q.SQL().SetText("update or insert into MONITOR_NFCE (CNPJ, ESTACAO, DESDE) values (:CNPJ, :ESTACAO, "
                                "current_timestamp) matching (CNPJ)");
                q.ParamByName("CNPJ")->SetAsString(cnpj);
                q.ParamByName("ESTACAO")->SetAsString(rtl::Copy(NomeComputador(), 1, 60));
                q.ExecQuery();
                q.Close();
                guarda.Release();   // kept open while monitoring: its row is the station's claim
                FControle = std::move(tr);
            } catch (const std::exception&) {
                // The box is unchecked under the flag, or its click would come back here and store
                // "not monitoring". Returning before SetMonitorarNFe keeps the stored choice, so
                // the station tries again the next time the window is created.
                FMudandoTipo = true;
                chkMonitorarNFe->SetChecked(false);
                FMudandoTipo = false;
                ui::MessageDlg(rtl::Format("Não foi possível ativar o Monitor NFC-e. Arquivo de controle (%s) já está "
                                           "em uso",
                                           {cnpj + "-NFCeMon.lck"}),
                               ui::mtError, ui::mbOK);
                grdVendas->SetVisible(false);
                tmrNFe->SetEnabled(false);
                return;
            }
        }
    } else {
        LiberarArquivoControle();
    }
    TParametros(FBancoDados).SetMonitorarNFe(chkMonitorarNFe->Checked());
    grdVendas->SetVisible(chkMonitorarNFe->Checked());
    tmrNFe->SetEnabled(chkMonitorarNFe->Checked());
}

// May be called repeatedly: closing and destroying the form both do so, and without a claim it
// returns at once. A failed rollback is only logged, and the pointer is cleared either way, so
// Monitorando turns false.
void TFormMonitorNFe::LiberarArquivoControle() {
    if (!FControle) return;
    try {
        FControle->Rollback();
    } catch (const std::exception& e) {
        quarv::GravarLog(std::string("[E] MonitorNFe : ") + umaLinha(e.what(), " "));
    }
    FControle.reset();
}

// Issues one note per waiting sale. An error is logged and the loop goes on to the next sale; the
// failed one, if still without a note, is tried again at the next tick.
void TFormMonitorNFe::EmitirNFCeVendas() {
    ++FContador;
    // The timer stays off while sales are issued, so a slow authority can't make ticks pile up on
    // each other.
    tmrNFe->SetEnabled(false);
    // The destructor turns the timer back on however the method ends, by exception too, but not
    // when the box was unchecked or the claim released meanwhile.
    struct TReativar {
        TFormMonitorNFe& f;
        ~TReativar() { f.tmrNFe->SetEnabled(f.chkMonitorarNFe->Checked() && f.Monitorando()); }
    } reativar{*this};
    qryVendas.Close();
    if (FLeitura->InTransaction()) FLeitura->Commit();
    // The date comes from the server's clock, cut to midnight by floor, so a station with a wrong
    // clock still lists the right day's sales.
    qryVendas.ParamByName("DATA")->SetAsDate(std::floor(DataHoraServidor(FBancoDados)));
    qryVendas.Open();
    TParametros par(FBancoDados);
    TOpcoesNotaFiscal opcoes;
    opcoes.IncluirServicos = par.GetIncluirServicosNoCupomFiscal();
    const TDadosAdicionais dados;
    while (!qryVendas.Eof()) {
        const int venda = qryVendas.FieldByName("NUMERO")->AsInteger();
        const std::string serie = qryVendas.FieldByName("NUMCTRLVEND")->AsString();
        const int entrega = qryVendas.FieldByName("TIPO_ENTREGA")->AsInteger();
        const int presenca = entrega == 1 ? 4 : 1;
        // Declared outside the try so the error line can name the note; it stays 0 when reading
        // the number is what failed.
        int numero = 0;
        try {
            numero = FGeracao->LerConfiguracaoNumero("65", serie, 0);
            const rtl::TDateTime agora = DataHoraServidor(FBancoDados);
            const int id = FGeracao->GerarNotaFiscal("65", serie, 0, 0, "", {std::to_string(venda)}, numero, 0, 0,
                                                     presenca, 9, 0, agora, agora, dados, opcoes);
            if (!FNotas->Localizar("ID_NOTAFISCAL", std::to_string(id))) break;
            FNotas->EnviarSemXML();
        } catch (const std::exception& e) {
            // An edit left open would get in the way of the next note, as all of them pass through
            // the same module.
            if (FNotas->EmEdicao()) FNotas->Desistir();
            registrar("[E] MonitorNFe[" + std::to_string(numero) + "] : " + umaLinha(e.what()));
        }
        // The sales still waiting, after the one just handled.
        qryVendas.Close();
        FLeitura->Commit();
        // Reopening picks up sales made while the last one was being issued. The skip below is
        // what ends the loop: if sale 10 of 10, 11 and 12 fails, the list still starts with 10,
        // and passing over numbers up to 10 leads to 11.
        qryVendas.Open();
        while (!qryVendas.Eof() && qryVendas.FieldByName("NUMERO")->AsInteger() <= venda) qryVendas.Next();
    }
    qryVendas.Close();
    if (FLeitura->InTransaction()) FLeitura->Commit();
}

// Replaces the module's filter, so the conditions after the first bring their own "and". The IDs
// are copied out because the callers then locate and edit on this same dataset, which would upset
// a walk over it.
std::vector<int> TFormMonitorNFe::notasFiltradas(std::initializer_list<const char*> Condicoes) {
    FNotas->FFiltro.Clear();
    for (const char* l : Condicoes) FNotas->FFiltro.Add(l);
    FNotas->AplicarFiltro();
    db::TDataSet& N = FNotas->TabelaPrincipal;
    if (!N.Active()) N.Open();
    std::vector<int> ids;
    for (N.First(); !N.Eof(); N.Next()) ids.push_back(N.FieldByName("ID_NOTAFISCAL")->AsInteger());
    return ids;
}

// Works on notes of normal emission tied to a sale but with no REPOSITORIO_ID, changes them to
// type 9 and sends them again. It makes one pass and then rests until AutorizarPendentes resets
// FUltimoTipo, so the query doesn't run at each fast tick.
void TFormMonitorNFe::TransmitirNFCePendentesComoOffline() {
    if (!contingencia() || FUltimoTipo == 8) return;
    db::TDataSet& N = FNotas->TabelaPrincipal;
    for (int id : notasFiltradas(
             {"MODELO = '65'", "and NFE_TIPO_EMISSAO = '1'", "and REPOSITORIO_ID is null",
              "and EXISTS(select VN.NUMERO from VENDAS_NOTASFISCAIS VN inner join VENDAS VD on (VD.NUMERO = VN.NUMERO) "
              "where VN.ID_NOTAFISCAL = NOTASFISCAIS.ID_NOTAFISCAL and VD.EMITIUCUPOM = 'X')",
              "and SITUACAO = 4"})) {
        try {
            if (!FNotas->Localizar("ID_NOTAFISCAL", std::to_string(id))) continue;
            FNotas->Alterar();
            N.FieldByName("NFE_TIPO_EMISSAO")->SetAsString("9");
            // A refused save is turned into an exception so that it takes the same path as other
            // errors: edit dropped, line logged, next note.
            if (!FNotas->Gravar()) throw rtl::Exception("Erro ao gravar a NFC-e");
            FNotas->EnviarSemXML();
        } catch (const std::exception& e) {
            if (FNotas->EmEdicao()) FNotas->Desistir();
            registrar("[E] TransmitirNFCePendentesComoOffline : " + umaLinha(e.what(), " "));
        }
        // Lets the window repaint and answer between notes, as a long list would otherwise freeze
        // it.
        ui::Application().ProcessMessages();
    }
    FUltimoTipo = 8;
}

void TFormMonitorNFe::AtualizarTipoEmissao() {
    // The test for a period of 0 or less must stand before the remainder, which would divide by
    // zero. With a period of 40 and ticks of 500 ms, the connection is tested about every 20
    // seconds.
    if (!chkAtualizarTipoEmissaoNFCe->Checked() || FPeriodoTeste <= 0 || FContador % FPeriodoTeste != 0) return;
    const bool conectado = TestarConexao(FURLTeste);
    // The mode is taken from the combo box, and a write follows only when it disagrees with the
    // connection; a steady state writes and logs nothing.
    const bool offline = cbTipoEmissaoNFe->ItemIndex() == 1;
    if (conectado && offline) {
        GravarConfiguracao("nfce.contingencia_offline", TipoConfigBooleano, rtl::Variant(0), FBancoDados);
    } else if (!conectado && !offline) {
        // The automatic reason has a key of its own, so it can be worded by configuration; it is
        // then stored as the current reason, in the key the manual switch also uses.
        std::string motivo;
        LerConfiguracao("nfce.motivo_contingencia_automatica",
                        "Contingência automática por problemas de conectividade com Internet", true, motivo,
                        FBancoDados);
        escreverContingencia(true, motivo);
    } else {
        return;
    }
    FMudandoTipo = true;
    // offline still holds the mode before the switch, hence the inverted index.
    cbTipoEmissaoNFe->SetItemIndex(offline ? 0 : 1);
    FMudandoTipo = false;
    registrar("[A] MonitorNFe: Tipo de emissão alterado automaticamente para " + cbTipoEmissaoNFe->Text());
}

// The flag is written last: if storing the reason or the time throws, the company has not been
// switched to a contingency that lacks them.
void TFormMonitorNFe::escreverContingencia(bool Offline, const std::string& Motivo) {
    GravarConfiguracao("nfce.motivo_contingencia", TipoConfigTexto, rtl::Variant(Motivo), FBancoDados);
    GravarConfiguracao("nfce.datahora_contingencia", TipoConfigTexto,
                       rtl::Variant(rtl::DateTimeToStr(FNotas->AgoraDoDocumento())), FBancoDados);
    GravarConfiguracao("nfce.contingencia_offline", TipoConfigBooleano, rtl::Variant(Offline ? 1 : 0), FBancoDados);
}

void TFormMonitorNFe::AutorizarPendentes() {
    // Every tick: a counter puts a note in contingency on its own (a
    // technical failure), whatever the company's mode, and its note has a
    // deadline to reach the authority.
    db::TDataSet& N = FNotas->TabelaPrincipal;
    // Having a REPOSITORIO_ID but no protocol marks a note as stored and not yet authorised.
    for (int id : notasFiltradas({"NOTASFISCAIS.MODELO = '65'", "and NOTASFISCAIS.REPOSITORIO_ID is not null",
                                  "and NOTASFISCAIS.NFE_PROTOCOLO_AUTORIZACAO is null"})) {
        if (!FNotas->Localizar("ID_NOTAFISCAL", std::to_string(id))) continue;
        // Read before the call, so the error line names the note even if the dataset has moved by
        // then.
        const std::string modelo = N.FieldByName("MODELO")->AsString(), serie = N.FieldByName("SERIE")->AsString(),
                          numero = N.FieldByName("NUMERO")->AsString();
        try {
            FNotas->AtualizarSituacaoNFCe();
        } catch (const std::exception& e) {
            registrar(rtl::Format("[%s-%s-%s] : %s", {modelo, serie, numero, umaLinha(e.what(), " ")}));
        }
        ui::Application().ProcessMessages();
    }
    // Lets the next fast tick in contingency make another pass over the unsent notes.
    FUltimoTipo = 0;
}

void TFormMonitorNFe::cbTipoEmissaoNFeChange() {
    if (FMudandoTipo) return;
    if (cbTipoEmissaoNFe->ItemIndex() == 1) {
        std::string motivo;
        // The last stored reason is offered as the starting text. Giving up the question returns
        // before any key is written.
        LerConfiguracao("nfce.motivo_contingencia", "", true, motivo, FBancoDados);
        if (!ui::InputQuery("Contingência Off-line", "Informe o motivo da entrada em contingência", motivo)) return;
        escreverContingencia(true, motivo);
        ConfigurarNFe();
    } else {
        GravarConfiguracao("nfce.contingencia_offline", TipoConfigBooleano, rtl::Variant(0), FBancoDados);
    }
}

// The label gets a short text in each outcome, while the details of an exception go to the log.
// Codes other than the three listed show the authority's own code and reason.
void TFormMonitorNFe::ConsultarStatusServico() {
    lblStatusServico->SetCaption("Verificando...");
    try {
        TNFeStatusServico& s = FNotas->NFE().WebServices().StatusServico;
        if (!s.Executar()) {
            lblStatusServico->SetCaption("Erro ao verificar status do serviço");
            return;
        }
        switch (s.cStat) {
            case 107: lblStatusServico->SetCaption("107-Serviço em Operação"); break;
            case 108: lblStatusServico->SetCaption("108-Serviço Paralisado Temporariamente"); break;
            case 109: lblStatusServico->SetCaption("109-Serviço Paralisado sem Previsão"); break;
            default: lblStatusServico->SetCaption(rtl::Format("%d-%s", {s.cStat, s.xMotivo}));
        }
    } catch (const std::exception& e) {
        registrar(std::string("[E] MonitorNFe : ") + umaLinha(e.what(), " "));
        lblStatusServico->SetCaption("Erro ao verificar status do serviço");
    }
}

// A monitor already open is shown again instead of creating a second one, whose claim would
// conflict with the first even on the same station.
void AbrirMonitorNFeSeConfigurado() {
    if (!TParametros().GetMonitorarNFe() || !ClasseFormDoMenu("MonitorNFCe1")) return;
    if (TFormMonitorNFe* f = ui::Screen().FindForm<TFormMonitorNFe>()) {
        f->Show();
        return;
    }
    ui::New<TFormMonitorNFe>(nullptr)->Show();
}

}  // namespace quarv
