/*
 * Builds and drives the window in which a return to a supplier is edited: header fields, supplier
 * and carrier frames, note buttons and the item grid. The form holds no business rules; key
 * presses, clicks and the type box are passed to the data module reached through DMDevolucao, and
 * the fields show its data through DSLocal. Data changes come back through DSLocalDataChange,
 * which redraws the type and the enabled state of the controls. The constructors run montar first,
 * and FormCreate later fills in what needs the data module or the company's settings.
 */
#include "business/purchases/DevolucaoFornecedorForm.h"

#include "business/purchases/DevolucaoFornecedorDados.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosForm.h"

namespace quarv {

namespace {

// Columns where F4 opens the serial numbers. DESCRICAO counts here, but not for F5 and F6 in
// TeclaItem, which accept just the three identifying columns.
bool colunaProduto(const std::string& c) {
    return c == "PRODUTO" || c == "REFERENCIA" || c == "CODIGO_BARRAS" || c == "DESCRICAO";
}

}  // namespace

TFormDevolucaoFornecedor::TFormDevolucaoFornecedor(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

// As in the other constructor, montar runs in the body because it places controls in SBEdicao,
// GrdDetalhe and MenuRelatorios, which belong to the base form.
TFormDevolucaoFornecedor::TFormDevolucaoFornecedor(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Null when FDM is not set or is another kind of data module, so callers test the result before
// using it.
TDMDevolucaoFornecedor* TFormDevolucaoFornecedor::DMDevolucao() const {
    return dynamic_cast<TDMDevolucaoFornecedor*>(FDM);
}

TDMCadastro* TFormDevolucaoFornecedor::CriarDM() { return ui::New<TDMDevolucaoFornecedor>(this); }

// Creation order matters: AtualizaBotoes takes btnGerarNotaFiscal as the sign that the controls it
// touches exist, so the type box and the frames are made before the buttons.
void TFormDevolucaoFornecedor::montar() {
    SetName("FormDevolucaoFornecedor");
    SetCaption("Devolução a Fornecedor");
    SetClientWidth(1000);
    SetClientHeight(580);
    ui::TWinControl* sb = SBEdicao;
    edNumero = CampoCadastro(*this, sb, "edNumero", "Número", "NUMERO", 8, 4, 80);
    edData = CampoCadastro(*this, sb, "edData", "Data", "DATA", 96, 4, 100);
    RotuloCadastro(*this, sb, "lbTipo", "Tipo", 204, 4);
    cbTipo = ui::Place<ui::TComboBox>(sb, this, "cbTipo", 204, 20, 150, 21);
    cbTipo->SetStyle(ui::csDropDownList);
    cbTipo->Items().Add("Devolução");
    cbTipo->Items().Add("Devolução Simbólica");
    // TIPO is written by hand because the box is not data-bound. Nothing is written while
    // mostrarTipo is setting the box, when the header is not being edited, or when no entry is
    // chosen. Index 0 stores 7 and index 1 stores 12, the reverse of the mapping in mostrarTipo,
    // so the order of the two entries must stay in step with both.
    cbTipo->OnChange = [this](ui::TObject*) {
        TDMDevolucaoFornecedor* dm = DMDevolucao();
        if (FMostrandoTipo || !dm || !dm->CabecalhoEmEdicao() || cbTipo->ItemIndex() < 0) return;
        MostrandoErro([&] { dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(cbTipo->ItemIndex() == 1 ? 12 : 7); });
    };
    edNotaFiscal = CampoCadastro(*this, sb, "edNotaFiscal", "NF", "NOTA_FISCAL", 362, 4, 80);
    // Five fields of 80 at a step of 86: the left edges fall at 450, 536, 622, 708 and 794, so the
    // last ends at 874.
    int x = 450;
    for (auto [e, nome, rotulo, campo] :
         {std::tuple{&edQuantidade, "edQuantidade", "Quant.", "QTD_TOTAL"},
          std::tuple{&edSubTotal, "edSubTotal", "Sub-Total R$", "SUB_TOTAL"},
          std::tuple{&edDesconto, "edDesconto", "Desc. R$", "VALOR_DESCONTO"},
          std::tuple{&edPercDesconto, "edPercDesconto", "Desc. %", "PERC_DESCONTO"},
          std::tuple{&edTotal, "edTotal", "Total R$", "TOTAL_GERAL"}}) {
        *e = CampoCadastro(*this, sb, nome, rotulo, campo, x, 4, 80);
        x += 86;
    }
    // Display only: the totals follow from the items and the note is set through the buttons, so
    // these are greyed and left out of the tab order.
    for (ui::TDBEdit* e : {edNotaFiscal, edQuantidade, edSubTotal, edDesconto, edPercDesconto, edTotal}) {
        e->SetReadOnly(true);
        e->SetColor(ui::clBtnFace);
        e->TabStop = false;
    }
    FrameFornecedor = QuadroLabelTop(this, sb, "FrameFornecedor", 8, 48, 420);
    FrameTransportador = QuadroLabelTop(this, sb, "FrameTransportador", 436, 48, 420);
    edMotivo = CampoCadastro(*this, sb, "edMotivo", "Motivo da Devolução", "MOTIVO", 8, 92, 300);
    // The supplier's own note of the return, where the shop issues none.
    edNotaFornecedor = CampoCadastro(*this, sb, "edNotaFornecedor", "NF do fornecedor", "NOTA_FORNECEDOR", 316, 92, 112);
    RotuloCadastro(*this, sb, "lbObservacoes", "Observações", 436, 92);
    mmObservacoes = ui::Place<ui::TDBMemo>(sb, this, "mmObservacoes", 436, 108, 420, 44);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    // The data module is looked up at each click, not captured when the button is made. The
    // buttons are refreshed after the action because it may have changed the note link they depend
    // on.
    auto botao = [this, sb](const char* nome, const char* texto, int x, void (TDMDevolucaoFornecedor::*acao)()) {
        auto* b = ui::Place<ui::TButton>(sb, this, nome, x, 136, 130, 25, texto);
        b->OnClick = [this, acao](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMDevolucaoFornecedor* dm = DMDevolucao()) (dm->*acao)();
            });
            AtualizaBotoes();
        };
        return b;
    };
    btnGerarNotaFiscal = botao("btnGerarNotaFiscal", "Gerar Nota Fiscal", 8, &TDMDevolucaoFornecedor::GerarNotaFiscal);
    // AtribuirNotaFiscal is overloaded; the cast picks the form without arguments, not the one
    // that takes a note id.
    btnAtribuirNotaFiscal =
        botao("btnAtribuirNotaFiscal", "Atribuir Nota Fiscal", 146,
              static_cast<void (TDMDevolucaoFornecedor::*)()>(&TDMDevolucaoFornecedor::AtribuirNotaFiscal));

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(sb);
    // Alignment is cleared before the bounds are set, as an aligned grid would be resized by its
    // parent and lose them.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 168, 860, 320);
    ColunasCadastro(*GrdDetalhe, {{"ITEM", 40},
                                  {"PRODUTO", 90},
                                  {"REFERENCIA", 90},
                                  {"CODIGO_BARRAS", 110},
                                  {"DESCRICAO", 240},
                                  {"QUANTIDADE", 80},
                                  {"UNIDADE", 40},
                                  {"FATOR_CONVERSAO", 60},
                                  {"VALOR_UNITARIO", 90},
                                  {"VALOR_TOTAL", 90},
                                  {"VALOR_DESCONTO", 90}});
    // Positions count from 0 in the list above: 7 is FATOR_CONVERSAO and 9 is VALOR_TOTAL. A
    // column inserted before them shifts both numbers.
    GrdDetalhe->Columns()[7]->ReadOnly = true;
    GrdDetalhe->Columns()[9]->ReadOnly = true;
    // Zeroing the key marks it as used, so the grid does not act on it as well.
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        db::TField* f = GrdDetalhe->SelectedField();
        if (f && TeclaItem(k, f->FieldName())) k = 0;
    };
    ImprimirDemonstrativo1 = new ui::TMenuItem(this);
    ImprimirDemonstrativo1->SetName("ImprimirDemonstrativo1");
    ImprimirDemonstrativo1->SetCaption("Imprimir &Demonstrativo...");
    ImprimirDemonstrativo1->OnClick = [this](ui::TObject*) {
        MostrandoErro([&] {
            if (TDMDevolucaoFornecedor* dm = DMDevolucao()) dm->ImprimirDemonstrativo();
        });
    };
    MenuRelatorios->Items().Add(ImprimirDemonstrativo1);
}

void TFormDevolucaoFornecedor::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    const TTela* pessoas = ClasseFormContatos();
    FrameFornecedor->Inicializar(
        "Fornecedor", &DSLocal, "FORNECEDOR", "NOME_FORNECEDOR",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMDevolucaoFornecedor* dm = DMDevolucao()) dm->PesquisarFornecedor();
            });
        },
        pessoas);
    FrameTransportador->Inicializar(
        "Transportador", &DSLocal, "TRANSPORTADOR", "NOME_TRANSPORTADOR",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMDevolucaoFornecedor* dm = DMDevolucao()) dm->PesquisarTransportador();
            });
        },
        pessoas);
    // The product column the company identifies items by, right after the item.
    TDMDevolucaoFornecedor* dm = DMDevolucao();
    // 0 shows PRODUTO, 1 REFERENCIA and 2 CODIGO_BARRAS, matching the order of the array below;
    // the other two columns are hidden.
    const int id = LerConfiguracaoInt("parametros.produtos.identificacao_devolucao_fornecedor", 0, true,
                                      dm ? dm->FBancoDados : nullptr);
    const char* const colunas[] = {"PRODUTO", "REFERENCIA", "CODIGO_BARRAS"};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < GrdDetalhe->Columns().Count(); ++c)
            if (GrdDetalhe->Columns()[c]->FieldName() == colunas[i]) GrdDetalhe->Columns()[c]->SetVisible(i == id);
    mostrarTipo();
    AtualizaBotoes();
}

// Focus is tested first because setting it on a disabled or hidden control raises an error.
void TFormDevolucaoFornecedor::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
}

void TFormDevolucaoFornecedor::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMDevolucaoFornecedor* dm = DMDevolucao();
    // The base form may ask for a refresh before montar has made the buttons.
    if (!btnGerarNotaFiscal) return;
    const bool editando = dm && dm->CabecalhoEmEdicao();
    // A note is generated from a stored return, so the table must hold a record and be neither
    // inserting nor editing.
    const bool navegando = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty() &&
                           dm->TabelaPrincipal.State() == db::TDataSetState::dsBrowse;
    cbTipo->SetEnabled(editando);
    btnGerarNotaFiscal->SetEnabled(navegando);
    btnAtribuirNotaFiscal->SetEnabled(dm && dm->PodeAtribuirNotaFiscal());
    FrameFornecedor->SetEnabled(editando);
    FrameTransportador->SetEnabled(editando);
}

void TFormDevolucaoFornecedor::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // A null Field means the whole record may have changed, as on moving to another return.
    // Changes to other single fields leave the type box alone.
    if (!Field || Field->FieldName() == "TIPO") {
        mostrarTipo();
        AtualizaBotoes();
    }
}

// Shows the stored type in the box: 7 gives index 0, 12 gives index 1; another value, or no
// record, gives -1 and a blank box. The flag stays up around SetItemIndex so that a change event
// raised by it is not written back to TIPO.
void TFormDevolucaoFornecedor::mostrarTipo() {
    TDMDevolucaoFornecedor* dm = DMDevolucao();
    int indice = -1;
    if (dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty()) {
        const int t = dm->TabelaPrincipal.FieldByName("TIPO")->AsInteger();
        indice = t == 7 ? 0 : t == 12 ? 1 : -1;
    }
    FMostrandoTipo = true;
    cbTipo->SetItemIndex(indice);
    FMostrandoTipo = false;
}

// Returns true when the key belongs to the column, and the grid then drops it; this holds even if
// the user cancels the dialog that was opened.
bool TFormDevolucaoFornecedor::TeclaItem(ui::TKey Tecla, const std::string& Campo) {
    TDMDevolucaoFornecedor* dm = DMDevolucao();
    if (!dm) return false;
    if (Tecla == ui::VK_F4 && colunaProduto(Campo)) {
        MostrandoErro([&] { dm->EditarNumeroSerie(); });
        return true;
    }
    if (Tecla == ui::VK_F4 && Campo == "VALOR_DESCONTO") {
        double percentual = 0;
        // The discount is applied only when the percentage dialog is confirmed; otherwise the
        // items keep their values.
        if (CalcularPercentual(percentual)) MostrandoErro([&] { dm->AplicarPercentualDesconto(percentual); });
        return true;
    }
    const bool produto = Campo == "PRODUTO" || Campo == "REFERENCIA" || Campo == "CODIGO_BARRAS";
    if (Tecla == ui::VK_F5 && produto) {
        MostrandoErro([&] { dm->PesquisarProduto(); });
        return true;
    }
    if (Tecla == ui::VK_F6 && produto) {
        MostrandoErro([&] { dm->AbrirCadastroProduto(); });
        return true;
    }
    return false;
}

void RegistrarTelaDevolucaoFornecedor() { RegistrarTela<TFormDevolucaoFornecedor>("Devoluo1"); }

}  // namespace quarv
