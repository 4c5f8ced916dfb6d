/*
 * Builds the window that lists pending authorisation requests and answers the selected one. The
 * grid, edits and memos share one data source over the module's QyAutorizacao, so the current row
 * feeds the details and is also the request that the buttons act on. Reloads go through
 * Recarregar, called on show, on activation, by the timer, after an answer and by the service that
 * RegistrarCentralAutorizacao installs. While an answer's dialogs are open, respondendo_ turns
 * those reloads into no-ops, so the row cannot change under the user.
 */
#include "erp/CentralAutorizacaoForm.h"

#include "common/AcessoDados.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TFormCentralAutorizacao::TFormCentralAutorizacao(ui::TComponent* AOwner, TDMAcesso* dm) : ui::TForm(AOwner) {
    SetName("FormCentralAutorizacao");
    SetCaption("Central de Autorização");
    SetClientWidth(640);
    SetClientHeight(468);
    KeyPreview = true;
    // A module passed in keeps the user its caller gave it and stays the caller's to free. One
    // made here has the form as owner and works for the global Usuario, so that must be set before
    // an answer is given.
    if (!dm) {
        dm = new TDMAcesso(this);
        dm->SetUsuario(&Usuario);
    }
    FDados = dm;
    dsAutorizacao.AutoEdit = false;
    dsAutorizacao.SetDataSet(&FDados->QyAutorizacao);

    lblTitulo = ui::Place<ui::TLabel>(this, "lblTitulo", 8, 8, 300, 20, "Central de Autorização");
    ui::TFont fonte = lblTitulo->Font();
    fonte.Size = 12;
    fonte.Style = ui::fsBold;
    lblTitulo->SetFont(fonte);
    btnSons = ui::Place<ui::TSpeedButton>(this, "btnSons", 609, 6, 23, 22);
    btnSons->Flat = true;
    btnSons->SetHint("Ativar sons de notificação");
    btnSons->ShowHint = true;

    lblPendentes = ui::Place<ui::TLabel>(this, "lblPendentes", 8, 36, 200, 13, "Autorizações pendentes");
    grdAutorizacoes = ui::Place<ui::TDBGrid>(this, "grdAutorizacoes", 8, 52, 624, 170);
    grdAutorizacoes->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                                ui::dgRowLines | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdAutorizacoes->SetReadOnly(true);
    grdAutorizacoes->SetDataSource(&dsAutorizacao);
    // Field, title and width in pixels of each grid column, in display order; the field names must
    // exist in QyAutorizacao.
    const struct {
        const char* Campo;
        const char* Titulo;
        int Largura;
    } colunas[] = {{"SESSAO_ID", "Sessão", 50},
                   {"DATAHORA_EMISSAO", "Data/Hora", 114},
                   {"NOME_EMISSOR", "Nome do Emissor", 120},
                   {"INFO", "Informação", 176},
                   {"JUSTIFICATIVA_EMISSAO", "Justificativa do Emissor", 150}};
    for (const auto& c : colunas) {
        auto* col = grdAutorizacoes->Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Titulo;
        col->SetWidth(c.Largura);
    }

    gbDetalhes = ui::Place<ui::TGroupBox>(this, "gbDetalhes", 8, 230, 624, 196, "Detalhes");
    RotuloCadastro(*this, gbDetalhes, "lblSessao", "Sessão", 8, 18);
    edSessao = ui::Place<ui::TDBEdit>(gbDetalhes, this, "edSessao", 8, 34, 70, 21);
    RotuloCadastro(*this, gbDetalhes, "lblDataHora", "Data/Hora", 86, 18);
    edDataHora = ui::Place<ui::TDBEdit>(gbDetalhes, this, "edDataHora", 86, 34, 130, 21);
    for (auto [e, campo] : {std::pair{edSessao, "SESSAO_ID"}, std::pair{edDataHora, "DATAHORA_EMISSAO"}}) {
        e->SetDataSource(&dsAutorizacao);
        e->SetDataField(campo);
        e->SetReadOnly(true);
        e->SetColor(ui::clBtnFace);
        e->TabStop = false;
    }
    frameEmissor = ColocarFrame<TframeEdicaoCampoEstrangeiro>(gbDetalhes, this, "frameEmissor", 8, 62);
    frameEmissor->Inicializar("Emissor", &dsAutorizacao, "EMISSOR", "NOME_EMISSOR");
    // The frame only displays the issuer here: it is disabled, and its search and open buttons are
    // hidden.
    frameEmissor->SetEnabled(false);
    frameEmissor->btnPesquisar->SetVisible(false);
    frameEmissor->btnAbrirFormRelacionado->SetVisible(false);
    RotuloCadastro(*this, gbDetalhes, "lblInformacao", "Informação", 8, 90);
    mmInformacao = ui::Place<ui::TDBMemo>(gbDetalhes, this, "mmInformacao", 8, 106, 300, 66);
    RotuloCadastro(*this, gbDetalhes, "lblJustificativa", "Justificativa", 316, 90);
    mmJustificativa = ui::Place<ui::TDBMemo>(gbDetalhes, this, "mmJustificativa", 316, 106, 300, 66);
    for (auto [m, campo] : {std::pair{mmInformacao, "INFO"}, std::pair{mmJustificativa, "JUSTIFICATIVA_EMISSAO"}}) {
        m->SetDataSource(&dsAutorizacao);
        m->SetDataField(campo);
        m->SetReadOnly(true);
    }

    btnAutorizar = ui::Place<ui::TButton>(this, "btnAutorizar", 8, 435, 90, 25, "&Autorizar");
    btnNegar = ui::Place<ui::TButton>(this, "btnNegar", 104, 435, 90, 25, "&Negar");
    btnMostrarCaptura = ui::Place<ui::TButton>(this, "btnMostrarCaptura", 200, 435, 110, 25, "&Mostrar captura");
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 542, 435, 90, 25, "&Fechar");
    btnFechar->Cancel = true;
    btnAutorizar->OnClick = [this](ui::TObject*) { btnAutorizarClick(); };
    btnNegar->OnClick = [this](ui::TObject*) { btnNegarClick(); };
    btnMostrarCaptura->OnClick = [this](ui::TObject*) { btnMostrarCapturaClick(); };
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    btnSons->OnClick = [this](ui::TObject*) { btnSonsClick(); };

    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnShow = [this](ui::TObject*) { Recarregar(); };
    OnActivate = [this](ui::TObject*) { Recarregar(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };

    tmRecarregar = new ui::TTimer(this);
    tmRecarregar->SetName("tmRecarregar");
    // The constant is in seconds and the timer counts milliseconds.
    tmRecarregar->SetInterval(SegundosRenovacaoEspera * 1000);
    // A tick has no user action behind it, so a failed reload, such as a lost connection, is
    // logged here and the next tick tries again.
    tmRecarregar->SetOnTimer([this](ui::TObject*) {
        try {
            Recarregar();
        } catch (const rtl::Exception& e) {
            LogCentralAutorizacao(e.Message());
        }
    });

    mostrarSons();
    // Set before the first load, so that the load below already runs in this mode.
    FDados->SetModoCentral(true);
    Recarregar();
}

// With no database or a closed one it returns quietly and leaves the list as it was.
void TFormCentralAutorizacao::Recarregar() {
    // An answer under way reads its row after its dialogs: the list keeps it.
    if (respondendo_ || !FDados->Banco() || !FDados->Banco()->Connected()) return;
    RecarregarAutorizacoes(*FDados);
}

// Runs one answer from start to end: checks that a request is selected, asks for the
// justification, hands it to AutorizarRequisicao or NegarRequisicao, then reloads. Cancelling the
// justification returns with nothing recorded and no reload.
void TFormCentralAutorizacao::responder(bool autorizar) {
    if (AutorizacaoSelecionada(*FDados) == 0) return;
    // Raised before the first dialog, because the timer and window activation can call Recarregar
    // while a dialog is open. The guard also lowers the flag on the early return and on an
    // exception.
    rtl::TFlagGuard guarda(respondendo_);
    std::string justificativa;
    if (!ui::InputQuery(autorizar ? "Autorizar requisição" : "Negar requisição",
                        autorizar ? "Informe a justificativa para autorização"
                                  : "Informe a justificativa para negação",
                        justificativa))
        return;
    try {
        if (autorizar) AutorizarRequisicao(*FDados, justificativa);
        else NegarRequisicao(*FDados, justificativa);
    } catch (const rtl::Exception& e) {
        // The request was answered elsewhere or cancelled (or the database
        // refused): the user is told, and the list shows what stands now.
        ui::MessageDlg(e.Message(), ui::mtError, ui::mbOK);
    }
    // The guard is still alive at this point, so the flag is lowered by hand; otherwise Recarregar
    // would return at once and the answered row would stay listed.
    respondendo_ = false;
    Recarregar();
}

void TFormCentralAutorizacao::btnAutorizarClick() { responder(true); }
void TFormCentralAutorizacao::btnNegarClick() { responder(false); }
void TFormCentralAutorizacao::btnMostrarCapturaClick() { MostrarCapturaAutorizacao(*FDados); }

// Flips the setting held by Parametros() and redraws the button from it, so the button shows the
// stored value and not one of its own.
void TFormCentralAutorizacao::btnSonsClick() {
    Parametros().SetHabilitarSomCentralAutorizacao(!Parametros().GetHabilitarSomCentralAutorizacao());
    mostrarSons();
}

void TFormCentralAutorizacao::mostrarSons() {
    const bool ligado = Parametros().GetHabilitarSomCentralAutorizacao();
    // Tag mirrors the setting, 1 for on and 0 for off, next to the picture.
    btnSons->Tag = ligado ? 1 : 0;
    ui::LoadStockGlyph(btnSons->Glyph(), ligado ? "sound-on" : "sound-off");
}

// Registers the window and installs the reload service. The service looks up the open forms on
// each call and keeps no pointers, so centres can open and close freely.
void RegistrarCentralAutorizacao() {
    RegistrarTela<TFormCentralAutorizacao>("CentraldeAutorizao1");
    ServicosDados().RecarregarAutorizacoes = [] {
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* c = dynamic_cast<TFormCentralAutorizacao*>(ui::Screen().Forms(i))) {
                // The try is inside the loop so that one centre's failure is logged and the
                // remaining centres still reload.
                try {
                    c->Recarregar();
                } catch (const rtl::Exception& e) {
                    LogCentralAutorizacao(e.Message());
                }
            }
    };
}

}  // namespace quarv
