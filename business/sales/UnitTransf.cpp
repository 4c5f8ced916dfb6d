/*
 * Builds and drives the transfer register window, a small frame holding one transfer number, and
 * the selection form of the period report. In the register window the controls hand their events
 * to the TDMTransferencias module, the module works on its tables, and DSLocalDataChange and
 * AtualizaBotoes bring the kind list and the buttons back in line with the current record. The
 * selection form embeds the number frame and turns its choices into named parameters for
 * ExecutarRelatorio. RegistrarTelaTransferencias makes both windows known under their keys and
 * lets another register open the transfer window on its own module.
 */
#include "business/sales/UnitTransf.h"

#include "business/products/UnitProdutos.h"
#include "business/sales/TransferenciasDados.h"
#include "common/MenuPrincipal.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/AbrirCadastro.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroDataIniFin.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"

namespace quarv {

// montar runs in the body of both constructors, once the base form exists, because it places
// controls on SBEdicao, binds them to DSLocal and moves GrdDetalhe, which all come from the base.
TFormTransferencias::TFormTransferencias(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormTransferencias::TFormTransferencias(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Null when FDM is unset or of another class, so the callers in this form test the result before
// using it. They ask again at each event instead of keeping the pointer.
TDMTransferencias* TFormTransferencias::DMTransferencias() const { return dynamic_cast<TDMTransferencias*>(FDM); }

TDMCadastro* TFormTransferencias::CriarDM() { return ui::New<TDMTransferencias>(this); }

void TFormTransferencias::montar() {
    SetName("FormTransferencias");
    SetCaption("Transferências/remessas");
    SetClientWidth(1000);
    SetClientHeight(580);
    edNumero = CampoCadastro(*this, SBEdicao, "edNumero", "Número", "NUMERO", 8, 4, 80);
    edNumero->SetReadOnly(true);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data Entrada/Saída", "DATA_ENTRADA_SAIDA", 96, 4, 110);
    RotuloCadastro(*this, SBEdicao, "lbTipo", "Tipo", 214, 4);
    cbTipo = ui::Place<ui::TComboBox>(SBEdicao, this, "cbTipo", 214, 20, 140, 21);
    cbTipo->SetStyle(ui::csDropDownList);
    cbTipo->Items().Add("Saída");
    cbTipo->Items().Add("Remessa a Vender");
    // The list is not bound to the table, so this handler writes the choice itself: index 1
    // becomes "R", index 0 becomes "S". It does nothing while mostrarTipo is setting the list,
    // while the header is not being edited or while no entry is selected; without the first test,
    // merely showing a record could write to it.
    cbTipo->OnChange = [this](ui::TObject*) {
        TDMTransferencias* dm = DMTransferencias();
        if (FMostrandoTipo || !dm || !dm->CabecalhoEmEdicao() || cbTipo->ItemIndex() < 0) return;
        MostrandoErro([&] {
            dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString(cbTipo->ItemIndex() == 1 ? "R" : "S");
        });
        AtualizaBotoes();
    };
    edNotaFiscal = CampoCadastro(*this, SBEdicao, "edNotaFiscal", "Nota fiscal", "NOTAFISCAL", 362, 4, 80);
    edNotaFiscal->SetReadOnly(true);
    edSerie = CampoCadastro(*this, SBEdicao, "edSerie", "Série", "SERIE", 450, 4, 50);
    edSerie->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edModelo", "Modelo", "MODELO", 508, 4, 50)->SetEnabled(false);
    edQuantidade = CampoCadastro(*this, SBEdicao, "edQuantidade", "Quant. Total", "QUANTIDADE", 566, 4, 90);
    edQuantidade->SetReadOnly(true);
    edValorTotal = CampoCadastro(*this, SBEdicao, "edValorTotal", "Valor Total R$", "VALORTOTAL", 664, 4, 110);
    edValorTotal->SetReadOnly(true);

    frameDestinatario = QuadroLabelTop(this, SBEdicao, "frameDestinatario", 8, 48, 420);
    // The frame works on the PESSOA and NOME_PESSOA fields of DSLocal and leaves the search to the
    // module, which is looked up at the moment of the search.
    frameDestinatario->Inicializar(
        "&Destinatário", &DSLocal, "PESSOA", "NOME_PESSOA",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTransferencias* dm = DMTransferencias()) dm->PesquisarDestinatario();
            });
        },
        ClasseFormContatos());
    frameTransportador = QuadroLabelTop(this, SBEdicao, "frameTransportador", 436, 48, 420);
    frameTransportador->Inicializar(
        "&Transportador", &DSLocal, "TRANSPORTADOR", "NOME_TRANSPORTADOR",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTransferencias* dm = DMTransferencias()) dm->PesquisarTransportador();
            });
        },
        ClasseFormContatos());
    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 8, 92);
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 8, 108, 848, 44);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    // Makes one action button from a parameterless method of the module. The handler holds acao by
    // value, since this helper is gone once montar returns. The buttons are refreshed after the
    // action because it may have changed the record or its state.
    auto botao = [this](const char* nome, const char* texto, const char* dica, int x, void (TDMTransferencias::*acao)()) {
        auto* b = ui::Place<ui::TButton>(SBEdicao, this, nome, x, 160, 130, 25, texto);
        if (dica) {
            b->SetHint(dica);
            b->ShowHint = true;
        }
        b->OnClick = [this, acao](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTransferencias* dm = DMTransferencias()) (dm->*acao)();
            });
            AtualizaBotoes();
        };
        return b;
    };
    btnGerarNotaFiscal = botao("btnGerarNotaFiscal", "Gerar Nota Fiscal", "Gerar Nota Fiscal", 8,
                               &TDMTransferencias::GerarNotaFiscal);
    // The cast fixes the member pointer to the signature without parameters, the one the helper
    // accepts.
    btnPesquisarNF = botao("btnPesquisarNF", "Atribuir Nota Fiscal", nullptr, 146,
                           static_cast<void (TDMTransferencias::*)()>(&TDMTransferencias::AtribuirNotaFiscal));
    btnGerarRetorno = botao("btnGerarRetorno", "Gerar retorno", nullptr, 284, &TDMTransferencias::GerarRetorno);
    // Replaces the handler the helper has just set, because this action also shows progress. The
    // early return leaves only the inner lambda, so the progress window is still closed and the
    // buttons refreshed below it.
    btnGerarRetorno->OnClick = [this](ui::TObject*) {
        MostrandoErro([&] {
            TDMTransferencias* dm = DMTransferencias();
            if (!dm) return;
            // The callback captures this form and is set before GerarRetorno, so that progress is
            // shown from the first report on.
            dm->AoProgredir = [this](const std::string& s, int p, int t) { mostrarProgresso(s, p, t); };
            dm->GerarRetorno();
        });
        // A negative total is the signal to close the window.
        mostrarProgresso("", 0, -1);
        AtualizaBotoes();
    };
    btnInserirPacote = botao("btnInserirPacote", "&Inserir pacote", nullptr, 422,
                             static_cast<void (TDMTransferencias::*)()>(&TDMTransferencias::InserirPacote));

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(SBEdicao);
    // With an alignment still in force the parent would decide the grid's place, so it is switched
    // off before the bounds are set.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 192, 860, 300);
    ColunasCadastro(*GrdDetalhe, {{"ITEM", 40},
                                  {"PRODUTO", 90},
                                  {"DESCRICAO", 240},
                                  {"QUANT", 80},
                                  {"UNIDADE", 40},
                                  {"FATOR_CONVERSAO", 70},
                                  {"PCUSTO", 90},
                                  {"PVISTA", 90},
                                  {"VALORTOTAL", 90}});
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) { GrdDetalheKeyDown(k, s); };

    // Adds one entry to the base form's report menu. The form owns the item, so nothing here
    // deletes it. Unlike the buttons, these actions are not followed by a refresh.
    auto item = [this](const char* nome, const char* texto, void (TDMTransferencias::*acao)()) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        m->OnClick = [this, acao](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTransferencias* dm = DMTransferencias()) (dm->*acao)();
            });
        };
        MenuRelatorios->Items().Add(m);
        return m;
    };
    Imprimirlistagem1 = item("Imprimirlistagem1", "Imprimir &listagem", &TDMTransferencias::ImprimirListagem);
    Imprimirdemonstrativo1 = item("Imprimirdemonstrativo1", "Imprimir demonstrativo para retorno",
                                  &TDMTransferencias::ImprimirDemonstrativoRetorno);
}

// Covers the case of the form being destroyed while a progress window is still open.
TFormTransferencias::~TFormTransferencias() { mostrarProgresso("", 0, -1); }

// Creates the window on the first report, updates it on later ones and frees it when Total is
// negative. For example, (s, 3, 10) shows position 3 of 10, and ("", 0, -1) closes. The pointer
// goes back to null on closing, so that the next run creates a new window instead of using the
// freed one.
void TFormTransferencias::mostrarProgresso(const std::string& Status, int Posicao, int Total) {
    if (Total < 0) {
        ui::Free(FProgresso);
        FProgresso = nullptr;
        return;
    }
    if (!FProgresso) FProgresso = TFProgresso::Inicializar(Status, Total, false);
    // The maximum is set on every call, since the total may differ from the one the window was
    // created with.
    FProgresso->SetMaxValue(Total);
    FProgresso->SetStatus(Status);
    FProgresso->SetProgresso(Posicao);
}

void TFormTransferencias::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
}

// The base goes first, then the controls of this form are set from the module's state. Without a
// module every flag is false and all of them but the invoice assignment, which has its own test,
// come out disabled through those flags. A stored "R" transfer being browsed enables the invoice,
// return and statement actions but not the kind list or the two contact frames, which need the
// header in edit.
void TFormTransferencias::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMTransferencias* dm = DMTransferencias();
    const bool editando = dm && dm->CabecalhoEmEdicao();
    const bool temRegistro = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    const bool navegando = temRegistro && dm->TabelaPrincipal.State() == db::TDataSetState::dsBrowse;
    // temRegistro is tested first, so the field is read only when the table is open and has a
    // record.
    const bool remessa = temRegistro && dm->TabelaPrincipal.FieldByName("TIPO")->AsString() == "R";
    cbTipo->SetEnabled(editando);
    btnGerarNotaFiscal->SetEnabled(navegando);
    btnPesquisarNF->SetEnabled(dm && dm->PodeAtribuirNotaFiscal());
    btnGerarRetorno->SetEnabled(remessa);
    btnInserirPacote->SetEnabled(editando);
    frameDestinatario->SetEnabled(editando);
    frameTransportador->SetEnabled(editando);
    Imprimirdemonstrativo1->SetEnabled(remessa);
}

void TFormTransferencias::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // A null Field means that the change is not limited to one field, as when another record
    // becomes current, so the kind is shown again then too. The buttons follow because some depend
    // on TIPO.
    if (!Field || Field->FieldName() == "TIPO") {
        mostrarTipo();
        AtualizaBotoes();
    }
}

// Shows the record's kind in the list: "S" selects 0, "R" selects 1, and any other value, a closed
// table or an empty one selects nothing (-1). The flag is up only around SetItemIndex, so that the
// OnChange handler ignores a change made from here.
void TFormTransferencias::mostrarTipo() {
    TDMTransferencias* dm = DMTransferencias();
    int indice = -1;
    if (dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty()) {
        const std::string t = dm->TabelaPrincipal.FieldByName("TIPO")->AsString();
        indice = t == "S" ? 0 : t == "R" ? 1 : -1;
    }
    FMostrandoTipo = true;
    cbTipo->SetItemIndex(indice);
    FMostrandoTipo = false;
}

// F4, F5 and F6 act according to the selected column, recognised by field name and not by
// position. F4 also works on the barcode column, while F5 and F6 need a product column. Key is
// zeroed before the action, so the keystroke counts as handled even if the action fails.
void TFormTransferencias::GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState) {
    TDMTransferencias* dm = DMTransferencias();
    // A negative index means that no column is selected; the null it gives ends the handler on the
    // next line.
    ui::TColumn* c = GrdDetalhe->SelectedIndex() >= 0 ? GrdDetalhe->Columns()[GrdDetalhe->SelectedIndex()] : nullptr;
    if (!dm || !c) return;
    const std::string campo = c->FieldName();
    const bool produto = campo == "PRODUTO" || campo == "DESCRICAO" || campo == "REFERENCIA";
    if (Key == ui::VK_F4 && (produto || campo == "CODIGO_BARRAS")) {
        Key = 0;
        MostrandoErro([&] { dm->SolicitarNumeroSerie(); });
    } else if (Key == ui::VK_F5 && produto) {
        Key = 0;
        MostrandoErro([&] { dm->PesquisarProduto(); });
    } else if (Key == ui::VK_F6 && produto) {
        Key = 0;
        abrirProduto();
    }
}

// The item's product in the product register.
void TFormTransferencias::abrirProduto() {
    TDMTransferencias* dm = DMTransferencias();
    // A closed or empty item table has no current product to open.
    if (!dm || !dm->TabelaDetalhe.Active() || dm->TabelaDetalhe.IsEmpty()) return;
    AbrirProdutoNoCadastro(dm->TabelaDetalhe.FieldByName("PRODUTO")->AsString());
}

// ---- The number frame ----

TFrameFiltroTransferencia::TFrameFiltroTransferencia(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroTransferencia");
    SetBounds(0, 0, 230, 24);
    lbTransferencia = ui::Place<ui::TLabel>(this, this, "lbTransferencia", 0, 4, 100, 13, "Tranferência nº:");
    edNumero = ui::Place<TEdicaoNumero>(this, this, "edNumero", 104, 0, 80, 21);
    // Pads the number to seven digits: 123 shows as 0000123.
    edNumero->SetDisplayFormat("0000000");
    lbTransferencia->FocusControl = edNumero;
    edNumero->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        k = 0;
        Pesquisar();
    };
    btnPesquisar = ui::Place<ui::TSpeedButton>(this, this, "btnPesquisar", 186, 0, 23, 21, "...");
    btnPesquisar->SetHint("Pesquisar transferência");
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
}

// Zero stands for "no transfer" in both directions: an empty edit reads as 0, and SetNumero(0)
// empties it instead of showing zeros.
int TFrameFiltroTransferencia::GetNumero() const {
    return edNumero->Vazio() ? 0 : static_cast<int>(edNumero->Valor());
}

void TFrameFiltroTransferencia::SetNumero(int Numero) {
    if (Numero == 0) edNumero->Limpar();
    else edNumero->SetValor(Numero);
}

void TFrameFiltroTransferencia::SetFocus() {
    if (edNumero->CanFocus()) edNumero->SetFocus();
}

// Searches in a module of its own, created for this call, so no open window is moved to another
// record. The edit keeps its number when the search is cancelled or gives no record, and nothing
// happens without a connection.
void TFrameFiltroTransferencia::Pesquisar() {
    db::TIBDatabase* bd = BancoDados ? BancoDados : GetBancoDados();
    if (!bd) return;
    auto* dm = ui::New<TDMTransferencias>(nullptr, bd, true);
    // Frees the module on every way out, including an exception in the search. The number is read
    // before that, while the table still exists.
    struct Liberar {
        TDMTransferencias* dm;
        ~Liberar() { ui::Free(dm); }
    } liberar{dm};
    if (dm->Pesquisar() && ModuloTemRegistro(dm)) SetNumero(dm->TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
}

// ---- The report selection by period ----

TFormSETransf1::TFormSETransf1(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSETransf1");
    SetCaption("Transferências - Seleção");
    SetClientWidth(520);
    SetClientHeight(330);
    // Placed at its own size under the name its constructor gives it (ColocarFrame would rename it).
    frameTransferencia = new TFrameFiltroTransferencia(this);
    frameTransferencia->SetParent(SbSelecao);
    frameTransferencia->SetBounds(8, 8, frameTransferencia->Width(), frameTransferencia->Height());
    // The frame receives the addresses of the two date members, so they must exist as long as the
    // frame uses them.
    frameFiltroData = QuadroPeriodo(this, SbSelecao, "frameFiltroData", 8, 40, &FDataInicial, &FDataFinal);
    frameFiltroData->SetPermitirVazio(true);
    // Each following row is placed from the real height of the frame above it plus 8, so a taller
    // frame pushes the rest down instead of covering it.
    const int y = frameFiltroData->Top() + frameFiltroData->Height() + 8;
    // Created without an owner, so this form has to free it in its destructor.
    FDMPessoas = ui::New<TDMContatos>(nullptr, nullptr, true);
    frameDestinatario = ColocarFrame<TFrameFiltroCampoEstrangeiro>(SbSelecao, this, "frameDestinatario", 8, y);
    frameDestinatario->Inicializar("Destinatário", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000",
                                   ClasseFormContatos());
    const int yTipo = y + frameDestinatario->Height() + 8;
    auto* lb = ui::Place<ui::TLabel>(SbSelecao, this, "lbTipo", 8, yTipo + 4, 40, 13, "Tipo:");
    cbTipo = ui::Place<ui::TComboBox>(SbSelecao, this, "cbTipo", 56, yTipo, 140, 21);
    cbTipo->SetStyle(ui::csDropDownList);
    cbTipo->Items().Add("Saída");
    cbTipo->Items().Add("Remessa");
    lb->FocusControl = cbTipo;
    RGTipoRel = ui::Place<ui::TRadioGroup>(SbSelecao, this, "RGTipoRel", 8, yTipo + 30, 260, 44, "Relatório");
    RGTipoRel->Items().Add("Completo");
    RGTipoRel->Items().Add("Simplificado");
    RGTipoRel->SetColumns(2);
    RGTipoRel->SetItemIndex(0);
    // Must stay last: it clears controls that have to exist by then.
    NovaSelecao();
}

TFormSETransf1::~TFormSETransf1() { ui::Free(FDMPessoas); }

// The report type is left as the user chose it; the other choices go back to their start values.
// The focus is set after the base has done its part, so that it ends on the number.
void TFormSETransf1::NovaSelecao() {
    frameTransferencia->SetNumero(0);
    cbTipo->SetItemIndex(0);
    frameFiltroData->Limpar();
    frameDestinatario->Limpar();
    TFormMSelecRel::NovaSelecao();
    frameTransferencia->SetFocus();
}

// An invalid period stops here, before the report and before the base's own handling. For an empty
// number, "Remessa" and "Simplificado" the parameters are NUMERO 0, TIPO "R" and TIPO_RELATORIO 1.
void TFormSETransf1::VisualizaImprime(ui::TObject* Sender) {
    if (!frameFiltroData->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(RGTipoRel->ItemIndex() == 1 ? 1 : 0));
    // The number is passed even when empty, as 0, so the report gets the same set of parameters
    // each time.
    AdicionarParametro(p, "NUMERO", rtl::Variant(frameTransferencia->GetNumero()));
    // The kind goes as a bound value.
    AdicionarParametro(p, "TIPO", rtl::Variant(std::string(cbTipo->ItemIndex() == 1 ? "R" : "S")));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(frameFiltroData->GetDataInicial()));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(frameFiltroData->GetDataFinal()));
    AdicionarParametro(p, "PESSOA", rtl::Variant(frameDestinatario->GetCodigo()));
    ExecutarRelatorio(Sender, "Transferencia1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarTelaTransferencias() {
    RegistrarTela<TFormTransferencias>("ransferncias1");
    // A transfer another register started (from a purchase entry).
    RegistrarCadastroModulo("ransferncias1", [](TDMCadastro& dm, bool fechar) {
        // The window works on the caller's module, passed by address, and fechar is handed on
        // unchanged.
        AbrirFormCadastro<TFormTransferencias>(&dm, true, fechar, true);
    });
    RegistrarTela<TFormSETransf1>("PorPerodo5");
}

}  // namespace quarv
