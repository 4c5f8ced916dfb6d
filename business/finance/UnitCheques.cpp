/*
 * Builds and runs the cheque window, which shows issued and received cheques differently and can
 * take a cheque's data from a reader. montar creates the controls, and DSLocalDataChange picks the
 * panel and tabs from the current record's TIPO. FormShow connects the link lists and opens the
 * serial port; FormClose stops the timer and closes the port. In between, tmrLeitora works as a
 * one-shot timer: a tick switches it off, and reiniciarLeitora switches it on again while
 * PortaAberta is true. Text from the port and text typed by hand both end in the data module's
 * ProcessarCMC7.
 */
#include "business/finance/UnitCheques.h"

#include "business/finance/ChequesDados.h"
#include "business/finance/LeitoraCheques.h"
#include "business/finance/UnitEmitentes.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// montar runs here rather than from the base class because the control pointers receive their null
// initial values after the base constructor, which would wipe out anything stored before.
TFormCheques::TFormCheques(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormCheques::TFormCheques(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

namespace {

// Builds a labelled combo whose shown texts and stored codes are matched by position. The label
// sits at y and the combo 16 below; with the SITUACAO list, choosing "Devolvido" stores "2".
ui::TDBValueComboBox* combo(TFormMCadastro& f, ui::TWinControl* pai, const char* nome, const char* rotulo,
                            const char* campo, std::initializer_list<std::pair<const char*, const char*>> itens,
                            int x, int y, int largura) {
    RotuloCadastro(f, pai, std::string("lb") + nome, rotulo, x, y);
    auto* c = ui::Place<ui::TDBValueComboBox>(pai, &f, nome, x, y + 16, largura, 21);
    for (auto [texto, valor] : itens) {
        c->Items().Add(texto);
        c->Values().Add(valor);
    }
    c->SetDataSource(&f.DSLocal);
    c->SetDataField(campo);
    return c;
}

// Makes a button whose action may throw: a std::exception is shown as a message and goes no
// further, so a failed action leaves the window in use. Actions passed here can therefore simply
// throw to report an error.
ui::TButton* botao(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   int largura, std::function<void()> acao) {
    auto* b = ui::Place<ui::TButton>(pai, dono, nome, x, y, largura, 25, texto);
    b->OnClick = [acao = std::move(acao)](ui::TObject*) {
        try {
            acao();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    return b;
}

ui::TPanel* painel(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y, int w, int h) {
    auto* p = ui::Place<ui::TPanel>(pai, dono, nome, x, y, w, h);
    p->SetBevelOuter(ui::bvNone);
    return p;
}

}  // namespace

void TFormCheques::montar() {
    SetName("FormCheques");
    SetCaption("Cheques");
    SetClientWidth(780);
    SetClientHeight(520);
    // Lets the form's own OnKeyDown, set at the end of montar, see F4 whichever control has the
    // focus.
    KeyPreview = true;
    auto* sb = SBEdicao;
    cbTipo = combo(*this, sb, "cbTipo", "Tipo:", "TIPO", {{"Emitido", "E"}, {"Recebido", "R"}}, 8, 8, 100);
    edNumLancto = CampoCadastro(*this, sb, "edNumLancto", "Nº Lancto.:", "NUMLANCTO", 116, 8, 80);
    edNumLancto->SetReadOnly(true);
    edNumLancto->SetColor(ui::clBtnFace);
    cbSituacao = combo(*this, sb, "cbSituacao", "Situação:", "SITUACAO",
                       {{"Normal", "0"}, {"Quitado", "1"}, {"Devolvido", "2"}, {"Inutilizado", "3"}}, 204, 8, 110);
    edDataSituacao = CampoCadastro(*this, sb, "edDataSituacao", "Data Sit.:", "DATA_SITUACAO", 322, 8, 90);
    edNumCheque = CampoCadastro(*this, sb, "edNumCheque", "Cheque:", "NUMCHEQUE", 420, 8, 80);
    edControle = CampoCadastro(*this, sb, "edControle", "Nº Controle:", "CONTROLE", 508, 8, 80);
    edDataEmissao = CampoCadastro(*this, sb, "edDataEmissao", "Emissão:", "DATAEMISSAO", 8, 52, 90);
    edDataVencto = CampoCadastro(*this, sb, "edDataVencto", "Vencto.:", "DATAVENCTO", 106, 52, 90);
    edValor = CampoCadastro(*this, sb, "edValor", "Valor do Cheque R$:", "VALOR", 204, 52, 120);
    edJuros = CampoCadastro(*this, sb, "edJuros", "Juros R$:", "JUROS", 332, 52, 90);
    btnCalcularJuros = ui::Place<ui::TSpeedButton>(sb, this, "btnCalcularJuros", 424, 67, 23, 23, "%");
    btnCalcularJuros->SetHint("Calcula juros do cheque de acordo com a taxa de juros definida na classe do cliente");
    btnCalcularJuros->ShowHint = true;
    // This speed button is not made by botao, so it needs its own handler to turn an exception
    // into a message.
    btnCalcularJuros->OnClick = [this](ui::TObject*) {
        try {
            if (TDMCheques* dm = DMCheques()) dm->CalcularJurosCheque();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    edDesconto = CampoCadastro(*this, sb, "edDesconto", "Desconto R$:", "DESCONTO", 452, 52, 90);
    edValorTotal = CampoCadastro(*this, sb, "edValorTotal", "Valor Total R$:", "VALORTOTAL", 550, 52, 100);
    edValorTotal->SetReadOnly(true);
    edValorTotal->SetColor(ui::clBtnFace);

    // pnEmitido and pnRecebido occupy the same rectangle, so no more than one of them may be
    // visible at a time. A field placed in one never has to avoid the fields of the other.
    pnEmitido = painel(this, sb, "pnEmitido", 0, 92, 650, 96);
    edConta = CampoCadastro(*this, pnEmitido, "edConta", "Conta:", "CONTA", 8, 4, 70);
    edNumConta = CampoCadastro(*this, pnEmitido, "edNumConta", "Nº Conta:", "NUMCONTA", 86, 4, 110);
    edFavorecido = CampoCadastro(*this, pnEmitido, "edFavorecido", "Favorecido:", "FAVORECIDO", 204, 4, 400);
    RotuloCadastro(*this, pnEmitido, "lbFolha", "Folha:", 8, 48);
    edFolha = ui::Place<ui::TSpinEdit>(pnEmitido, this, "edFolha", 8, 64, 50, 21);
    // The sheet number handed to the printing method stays between 1 and 4.
    edFolha->SetMinValue(1);
    edFolha->SetMaxValue(4);
    edFolha->SetValue(1);
    // The sheet goes back to 1 only after printing succeeds. If sheet 3 is chosen and
    // ImprimirChequeAtual throws, the reset is skipped, botao shows the message and 3 remains for
    // another try.
    btnImprimir = botao(this, pnEmitido, "btnImprimir", "&Imprimir\ncheque", 66, 48, 90, [this] {
        if (TDMCheques* dm = DMCheques()) dm->ImprimirChequeAtual(edFolha->Value());
        edFolha->SetValue(1);
    });
    btnImprimir->SetHeight(40);

    pnEmitido->SetVisible(false);   // a new cheque is a received one
    pnRecebido = painel(this, sb, "pnRecebido", 0, 92, 650, 96);
    edEmitente = CampoCadastro(*this, pnRecebido, "edEmitente", "CPF/CNPJ do Emitente:", "EMITENTE", 8, 4, 140);
    edNomeEmitente = CampoCadastro(*this, pnRecebido, "edNomeEmitente", "Emitente:", "NOMEEMITENTE", 156, 4, 340);
    edDataEntrada = CampoCadastro(*this, pnRecebido, "edDataEntrada", "Entrada:", "DATAENTRADA", 504, 4, 90);
    edNumBanco = CampoCadastro(*this, pnRecebido, "edNumBanco", "Banco:", "NUMBANCO", 8, 48, 44);
    edNomeBanco = CampoCadastro(*this, pnRecebido, "edNomeBanco", "Nome do Banco:", "NOMEBANCO", 60, 48, 150);
    edAgencia = CampoCadastro(*this, pnRecebido, "edAgencia", "Agência:", "AGENCIA", 218, 48, 50);
    edContaEmit = CampoCadastro(*this, pnRecebido, "edContaEmit", "Conta Emitente:", "CONTAEMIT", 276, 48, 100);
    edCliente = CampoCadastro(*this, pnRecebido, "edCliente", "Cliente:", "CLIENTE", 384, 48, 60);
    edNomeCliente = CampoCadastro(*this, pnRecebido, "edNomeCliente", "Nome do Cliente:", "NOME_CLIENTE", 452, 48, 190);
    // Both issuer fields share the same keys: F5 searches for an issuer and F6 opens the issuers'
    // window. Setting k to 0 marks the key as used, so nothing else reacts to it.
    for (ui::TDBEdit* e : {edEmitente, edNomeEmitente})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            TDMCheques* dm = DMCheques();
            if (!dm) return;
            if (k == ui::VK_F5) {
                k = 0;
                dm->PesquisarEmitente();
            } else if (k == ui::VK_F6) {
                // F6 is consumed only if the issuers' window is available; otherwise the key goes
                // on unchanged.
                if (const TTela* tela = ClasseFormEmitentes()) {
                    k = 0;
                    AbrirFormCadastro(ClasseFormCadastroDeTela(tela), nullptr, true, false, true);
                }
            }
        };

    edTelefone = CampoCadastro(*this, sb, "edTelefone", "Telefone:", "TELEFONE", 8, 192, 150);
    btnLeitora = botao(this, sb, "btnLeitora", "Obter dados da leitora de cheques (F4)", 166, 207, 260,
                       [this] { btnLeitoraClick(); });
    RotuloCadastro(*this, sb, "lbObservacoes", "Observações:", 8, 236);
    mmObservacoes = ui::Place<ui::TDBMemo>(sb, this, "mmObservacoes", 8, 252, 640, 60);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    TSAssociacoes = new ui::TTabSheet(this);
    TSAssociacoes->SetName("TSAssociacoes");
    TSAssociacoes->SetCaption("&2 Associações");
    TSAssociacoes->SetPageControl(PCEdicao);
    // A list of links with its two buttons.
    auto lista = [this](const char* rotulo, const std::string& nome, int y, db::TDataSource* fonte,
                        void (TDMCheques::*associar)(), void (TDMCheques::*desassociar)(), ui::TButton*& bAssociar,
                        ui::TButton*& bDesassociar) {
        // The grid starts 18 below the label and is 120 high, so the list placed at 4 ends at 142,
        // just above the next one at 150. Keep that distance when changing heights.
        RotuloCadastro(*this, TSAssociacoes, "lb" + nome, rotulo, 8, y);
        auto* g = ui::Place<ui::TDBGrid>(TSAssociacoes, this, "grd" + nome, 8, y + 18, 550, 120);
        // The source still has no dataset at this point; FormShow supplies it from the data
        // module.
        g->SetDataSource(fonte);
        // The buttons are returned through reference parameters, so the calls below fill the
        // form's members directly. Each click calls the chosen member function on the data module
        // current at that time.
        bAssociar = botao(this, TSAssociacoes, ("btnAssociar" + nome).c_str(), "Associar", 566, y + 18, 90,
                          [this, associar] { (DMCheques()->*associar)(); });
        bDesassociar = botao(this, TSAssociacoes, ("btnDesassociar" + nome).c_str(), "Desassociar", 566, y + 48, 90,
                             [this, desassociar] { (DMCheques()->*desassociar)(); });
        return g;
    };
    grdPagamentos = lista("P A G A M E N T O S", "Pagamento", 4, &dsPagamentos, &TDMCheques::AssociarPagamento,
                          &TDMCheques::DesassociarPagamento, btnAssociarPagamento, btnDesassociarPagamento);
    grdFichaPessoa = lista("L A N Ç A M E N T O S   E M   F I C H A", "Ficha", 150, &dsFichaPessoa,
                           &TDMCheques::AssociarFichaPessoa, &TDMCheques::DesassociarFichaPessoa, btnAssociarFicha,
                           btnDesassociarFicha);
    ColunasCadastro(*grdPagamentos, {{"NUMERO_DOCUMENTO", 80}, {"DATAEMISSAO", 70}, {"NOME_CREDOR", 104},
                                     {"DATAVENCTO", 70}, {"PAGAMENTO_NUMPAG", 60}, {"DATAPAGTO", 70},
                                     {"VALORPAGO", 76}});
    ColunasCadastro(*grdFichaPessoa, {{"NUMLANCTO", 75}, {"DATA", 70}, {"NUMDOC", 70}, {"TIPO", 70},
                                      {"NOME_PESSOA", 150}, {"HISTORICO", 150}, {"VALOR", 80}});

    tmrLeitora = new ui::TTimer(this);
    tmrLeitora->SetName("tmrLeitora");
    // The timer starts off, since no port is open yet; FormShow turns it on if the reader is
    // configured. Its interval is in milliseconds, so a tick comes a second and a half after it is
    // armed.
    tmrLeitora->SetEnabled(false);
    tmrLeitora->SetInterval(1500);
    tmrLeitora->SetOnTimer([this](ui::TObject*) { tmrLeitoraTimer(); });
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        // F4 acts as a click on the reader button and obeys its enabled state, so it does nothing
        // outside editing.
        if (k == ui::VK_F4 && btnLeitora->Enabled()) {
            k = 0;
            btnLeitora->Click();
        }
    };
}

// Gives null for a missing data module or one of another type, hence the tests in the handlers.
TDMCheques* TFormCheques::DMCheques() const { return dynamic_cast<TDMCheques*>(FDM); }
TDMCadastro* TFormCheques::CriarDM() { return ui::New<TDMCheques>(this); }

void TFormCheques::AoEntrarEdicao() {
    if (cbTipo->CanFocus()) cbTipo->SetFocus();
}

void TFormCheques::FormShow(ui::TObject* Sender) {
    TFormMCadastro::FormShow(Sender);
    if (TDMCheques* dm = DMCheques()) {
        // Done on show rather than in montar because the datasets belong to the data module, which
        // may not exist while the controls are being built.
        dsPagamentos.SetDataSet(&dm->dstPagamentos);
        dsFichaPessoa.SetDataSet(&dm->dstFichaPessoa);
    }
    // Stopped first, so that no tick from an earlier showing falls while the port is being opened.
    tmrLeitora->SetEnabled(false);
    const TConfigLeitoraCheques c = LerConfigLeitoraCheques();
    if (c.Habilitada) {
        PortaAberta = AbrirPortaSerial(c.Porta, c.Parametros);
        tmrLeitora->SetEnabled(true);
    }
}

void TFormCheques::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    // The timer stops before the port closes, so no tick tries to read a closed port.
    tmrLeitora->SetEnabled(false);
    if (PortaAberta) FecharPortaSerial();
    // Cleared before the base class closes the form: a data change raised during closing calls
    // reiniciarLeitora, which would otherwise start the timer again on the closed port.
    PortaAberta = false;
    TFormMCadastro::FormClose(Sender, Action);
}

// Called after a tick, a save, a cancel and any data change. With no open port it leaves the timer
// as it is.
void TFormCheques::reiniciarLeitora() {
    if (PortaAberta) tmrLeitora->SetEnabled(true);
}

void TFormCheques::tmrLeitoraTimer() {
    const std::string texto = LerPortaSerial();
    // Switched off before the text is processed, so a slow ProcessarCMC7 or a window it opens
    // cannot be interrupted by another tick.
    tmrLeitora->SetEnabled(false);
    try {
        if (TDMCheques* dm = DMCheques()) dm->ProcessarCMC7(texto);
        reiniciarLeitora();
    } catch (const std::exception& e) {
        // Armed before the message is shown, so the reader does not stay off until the user
        // answers it.
        reiniciarLeitora();
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

void TFormCheques::btnLeitoraClick() {
    TDMCheques* dm = DMCheques();
    if (!dm) return;
    std::string texto;
    // Repeats until the text is accepted or the user cancels. texto lives outside the loop, so
    // after an error the box opens again with what was typed, ready to be corrected.
    for (;;) {
        if (!ui::InputQuery("Leitora de cheques", "Digite o código de barras do cheque ou passe o mesmo na leitora:",
                            texto))
            return;
        try {
            dm->ProcessarCMC7(texto);
            return;
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    }
}

void TFormCheques::BtGravarClick(ui::TObject* Sender) {
    TFormMCadastro::BtGravarClick(Sender);
    // Reached only if the inherited save returns; an exception there leaves the timer as it was.
    reiniciarLeitora();
}

void TFormCheques::BtDesistirClick(ui::TObject* Sender) {
    TFormMCadastro::BtDesistirClick(Sender);
    reiniciarLeitora();
}

void TFormCheques::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    // Placed before the tests below, so the reader is armed again even when there is no active
    // table.
    reiniciarLeitora();
    TDMCheques* dm = DMCheques();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    // Anything other than "E" counts as received, including a record whose type is still empty.
    const bool emitido = dm->TabelaPrincipal.FieldByName("TIPO")->AsString() == "E";
    pnEmitido->SetVisible(emitido);
    pnRecebido->SetVisible(!emitido);
    // Links to payments and entries belong to issued cheques, so the tab disappears for received
    // ones.
    TSAssociacoes->SetTabVisible(emitido);
    btnImprimir->SetEnabled(emitido);
    // The reader's data goes into the current record, so the button waits until that record is
    // being edited.
    btnLeitora->SetEnabled(dm->EmEdicao());
}

const TTela* ClasseFormCheques() { return ClasseFormDoMenu("Cadastro1"); }

}  // namespace quarv
