/*
 * Builds and drives the exchange window, where returned items are picked from earlier sales. The
 * controls pass their events to the TDMTrocas module, and DSLocalDataChange and AtualizaBotoes set
 * the kind list, the colour of the situation and the enabled controls from the record. The three
 * search options live in the module: montar copies them to the controls once, and
 * btnAdicionarClick writes them back before each search. RegistrarTelaTrocas registers the window
 * both for the menu and for a caller that brings its own module.
 */
#include "business/sales/UnitTrocas.h"

#include "business/sales/TrocasDados.h"
#include "common/MenuPrincipal.h"
#include "framework/AbrirCadastro.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosForm.h"

namespace quarv {

namespace {

// Changes a copy of the font and hands it back, so that the face, size and colour stay while the
// style becomes bold only.
void negrito(ui::TControl* c) {
    ui::TFont fonte = c->Font();
    fonte.Style = ui::fsBold;
    c->SetFont(fonte);
}

}  // namespace

// Both constructors call montar after the base form is built, since it uses the base's edit area,
// data source, detail grid and report menu.
TFormTrocas::TFormTrocas(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormTrocas::TFormTrocas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Null when FDM is unset or of another class; the handlers below test for it.
TDMTrocas* TFormTrocas::DMTrocas() const { return dynamic_cast<TDMTrocas*>(FDM); }

TDMCadastro* TFormTrocas::CriarDM() { return ui::New<TDMTrocas>(this); }

void TFormTrocas::montar() {
    SetName("FormTrocas");
    SetCaption("Trocas");
    SetClientWidth(1000);
    SetClientHeight(560);
    edNumero = CampoCadastro(*this, SBEdicao, "edNumero", "Nº da troca", "NUMERO", 8, 4, 80);
    edNumero->SetReadOnly(true);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data", "DATA", 96, 4, 96);
    edSituacao = CampoCadastro(*this, SBEdicao, "edSituacao", "Situação", "SITUACAO", 200, 4, 90);
    edSituacao->SetReadOnly(true);
    negrito(edSituacao);
    RotuloCadastro(*this, SBEdicao, "lbTipoDevolucao", "Tipo da devolução", 298, 4);
    cbTipoDevolucao = ui::Place<ui::TComboBox>(SBEdicao, this, "cbTipoDevolucao", 298, 20, 120, 21);
    cbTipoDevolucao->SetStyle(ui::csDropDownList);
    cbTipoDevolucao->Items().Add("Desistência");
    cbTipoDevolucao->Items().Add("Devolução");
    // The list index itself is stored in TIPO_DEVOLUCAO, 0 for the first entry and 1 for the
    // second, so the order of the entries above must not change. Nothing is written while
    // mostrarTipo is setting the list or while the header is not in edit.
    cbTipoDevolucao->OnChange = [this](ui::TObject*) {
        TDMTrocas* dm = DMTrocas();
        if (FMostrandoTipo || !dm || !dm->CabecalhoEmEdicao() || cbTipoDevolucao->ItemIndex() < 0) return;
        MostrandoErro([&] {
            dm->TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO")->SetAsInteger(cbTipoDevolucao->ItemIndex());
        });
        // Shows what the field now holds, so the list does not keep a choice that was not stored.
        mostrarTipo();
    };
    edNotaFiscal = CampoCadastro(*this, SBEdicao, "edNotaFiscal", "Nº NF", "NOTA_FISCAL", 426, 4, 70);
    edNotaFiscal->SetReadOnly(true);
    btnGerarNotaFiscal =
        ui::Place<ui::TButton>(SBEdicao, this, "btnGerarNotaFiscal", 504, 18, 120, 25, "Gerar Nota Fiscal");
    btnGerarNotaFiscal->OnClick = [this](ui::TObject*) {
        MostrandoErro([&] {
            if (TDMTrocas* dm = DMTrocas()) dm->GerarNotaFiscal();
        });
    };
    edValorTotal = CampoCadastro(*this, SBEdicao, "edValorTotal", "Valor total R$:", "VALORTOTAL", 632, 4, 110);
    edValorTotal->SetReadOnly(true);
    negrito(edValorTotal);

    frameCliente = QuadroLabelTop(this, SBEdicao, "frameCliente", 8, 48, 420);
    frameCliente->Inicializar(
        "Cliente", &DSLocal, "CLIENTE", "NOME_CLIENTE",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTrocas* dm = DMTrocas()) dm->PesquisarCliente();
            });
        },
        ClasseFormContatos());
    frameResponsavel = QuadroLabelTop(this, SBEdicao, "frameResponsavel", 436, 48, 420);
    frameResponsavel->Inicializar(
        "Responsável", &DSLocal, "FUNCIONARIO", "NOME_RESPONSAVEL",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTrocas* dm = DMTrocas()) dm->PesquisarResponsavel();
            });
        },
        ClasseFormContatos());

    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 8, 92);
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 8, 108, 848, 48);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    auto* titulo = ui::Place<ui::TLabel>(SBEdicao, this, "lbItens", 8, 164, 300, 16, "I T E N S   D E V O L V I D O S");
    negrito(titulo);
    btnAdicionar = ui::Place<ui::TButton>(SBEdicao, this, "btnAdicionar", 8, 184, 90, 25, "&Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };
    ckPesquisarTodas = ui::Place<ui::TCheckBox>(SBEdicao, this, "ckPesquisarTodas", 108, 188, 280, 17,
                                                "Pesquisar vendas para todos os clientes");
    ckPesquisarUltimas =
        ui::Place<ui::TCheckBox>(SBEdicao, this, "ckPesquisarUltimas", 396, 188, 130, 17, "Pesquisar as últimas");
    edQtdUltimas = ui::Numero(ui::Place<ui::TEditNumero>(SBEdicao, this, "edQtdUltimas", 530, 186, 50, 21), "Pesquisar as últimas");
    edQtdUltimas->Inteiro = true;
    ui::Place<ui::TLabel>(SBEdicao, this, "lbVendas", 586, 190, 50, 13, "vendas");
    // The options start from the module's values, which lets a module handed in by a caller bring
    // its own. Without a module the controls keep their defaults.
    if (TDMTrocas* dm = DMTrocas()) {
        ckPesquisarTodas->SetChecked(dm->FPesquisarTodas);
        ckPesquisarUltimas->SetChecked(dm->FPesquisarLimiteVendas);
        edQtdUltimas->SetValor(dm->FPesquisarLimiteVendasQtd);
    }

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(SBEdicao);
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 214, 860, 280);
    ColunasCadastro(*GrdDetalhe, {{"PEDIDO", 70},
                                  {"ITEM", 40},
                                  {"PRODUTO", 80},
                                  {"DESCRICAO", 180},
                                  {"QUANTIDADE", 70},
                                  {"UNIDADE", 40},
                                  {"FATOR_CONVERSAO", 60},
                                  {"VALOR_UNITARIO", 80},
                                  {"VDESCONTO", 70},
                                  {"VALORTOTAL", 90},
                                  {"COMISSAO", 60}});
    // Only the sale, the item, the quantity and the unit can be typed in; the rest, such as
    // DESCRICAO and VALORTOTAL, is display only. The test is by field name, so a column added to
    // the list above is read-only until it is named here.
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns()[i];
        const std::string n = c->FieldName();
        c->ReadOnly = n != "PEDIDO" && n != "ITEM" && n != "QUANTIDADE" && n != "UNIDADE";
    }
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) { GrdDetalheKeyDown(k, s); };

    auto* comprovante = new ui::TMenuItem(this);
    comprovante->SetName("Comprovante1");
    comprovante->SetCaption("&Comprovante...");
    comprovante->OnClick = [this](ui::TObject*) {
        MostrandoErro([&] {
            if (TDMTrocas* dm = DMTrocas()) dm->ImprimirComprovante();
        });
    };
    MenuRelatorios->Items().Add(comprovante);
}

// The date may be disabled, since AtualizaBotoes ties it to a pending exchange; the kind list is
// then tried instead.
void TFormTrocas::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
    else if (cbTipoDevolucao->CanFocus()) cbTipoDevolucao->SetFocus();
}

// Two conditions are combined. The date, the search options and the grid need a pending exchange,
// while adding items and changing the customer or the person responsible also need the header in
// edit. An exchange being inserted counts as pending whatever TrocaPendente says. A detail table
// that is not open counts as having no items, so the kind can still be chosen then.
void TFormTrocas::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMTrocas* dm = DMTrocas();
    const bool editando = dm && dm->CabecalhoEmEdicao();
    const bool pendente = dm && (dm->TrocaPendente() || dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert);
    const bool temTroca = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    btnAdicionar->SetEnabled(editando && pendente);
    btnGerarNotaFiscal->SetEnabled(dm && temTroca && dm->TabelaPrincipal.State() == db::TDataSetState::dsBrowse);
    // The kind is chosen while a new exchange has no items yet.
    cbTipoDevolucao->SetEnabled(dm && dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert &&
                                (!dm->TabelaDetalhe.Active() || dm->TabelaDetalhe.IsEmpty()));
    // The element type is spelled out because the controls are of different classes, and no common
    // type could be deduced from their pointers.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edData, ckPesquisarTodas, ckPesquisarUltimas,
                                                               edQtdUltimas, GrdDetalhe})
        c->SetEnabled(pendente);
    frameCliente->SetEnabled(editando && pendente);
    frameResponsavel->SetEnabled(editando && pendente);
}

// A null Field stands for a change not limited to one field, such as a move to another record, so
// both the kind and the colour are renewed then. Otherwise only the part that depends on the
// changed field is.
void TFormTrocas::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    if (!Field || Field->FieldName() == "TIPO_DEVOLUCAO") mostrarTipo();
    if (!Field || Field->FieldName() == "SITUACAO") {
        TDMTrocas* dm = DMTrocas();
        // Without a record the text is empty, which gives the normal window colour below instead
        // of the colour of the last exchange shown.
        const std::string s = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty()
                                  ? dm->TabelaPrincipal.FieldByName("SITUACAO")->AsString()
                                  : std::string();
        ui::TFont fonte = edSituacao->Font();
        fonte.Color = s == "E" ? ui::clBlue : s == "P" ? ui::clRed : ui::clWindowText;
        edSituacao->SetFont(fonte);
    }
}

// Selects the entry for the stored kind, or none (-1) without a record, for a null field or for a
// value other than 0 and 1. Null is tested first because it could otherwise read as 0 and show as
// "Desistência". The flag keeps OnChange from writing the value back.
void TFormTrocas::mostrarTipo() {
    TDMTrocas* dm = DMTrocas();
    int indice = -1;
    if (dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty()) {
        db::TField& f = *dm->TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO");
        if (!f.IsNull() && (f.AsInteger() == 0 || f.AsInteger() == 1)) indice = f.AsInteger();
    }
    FMostrandoTipo = true;
    cbTipoDevolucao->SetItemIndex(indice);
    FMostrandoTipo = false;
}

// The options must reach the module before AdicionarItem, whose search relies on them. An empty
// limit becomes 50, and a typed 20 stays 20.
void TFormTrocas::btnAdicionarClick() {
    TDMTrocas* dm = DMTrocas();
    if (!dm) return;
    MostrandoErro([&] {
        dm->FPesquisarTodas = ckPesquisarTodas->Checked();
        dm->FPesquisarLimiteVendas = ckPesquisarUltimas->Checked();
        dm->FPesquisarLimiteVendasQtd = edQtdUltimas->Vazio() ? 50 : static_cast<int>(edQtdUltimas->Valor());
        dm->AdicionarItem();
        // The cursor goes to the quantity, the value usually typed next. The column is found by
        // field name; in the order set in montar it has index 4.
        if (GrdDetalhe->CanFocus()) {
            GrdDetalhe->SetFocus();
            for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i)
                if (GrdDetalhe->Columns()[i]->FieldName() == "QUANTIDADE") GrdDetalhe->SetSelectedIndex(i);
        }
    });
}

// F5 searches for a sale's item from any column. The key is consumed even when the header is not
// in edit, in which case nothing else happens.
void TFormTrocas::GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState) {
    TDMTrocas* dm = DMTrocas();
    if (!dm || Key != ui::VK_F5) return;
    Key = 0;
    if (dm->CabecalhoEmEdicao()) MostrandoErro([&] { dm->PesquisarItemVenda(); });
}

void RegistrarTelaTrocas() {
    RegistrarTela<TFormTrocas>("rocas1");
    // The sale opens an exchange of its own in the window.
    RegistrarCadastroModulo("rocas1", [](TDMCadastro& dm, bool fechar) {
        // The window takes the sale's module by address, so it shows the exchange prepared there,
        // and passes fechar on as received.
        AbrirFormCadastro<TFormTrocas>(&dm, true, fechar, true);
    });
}

}  // namespace quarv
