/*
 * Builds the Domínio export settings window in code: a page control with three grids and a page of
 * history templates, all fed by a TDMConfigDominio that the form owns. Grid edits go into its
 * datasets and template edits into its text fields as they are typed, while the company code is
 * read from its box only on saving. These edits reach the database only when btnGravarClick is
 * confirmed and calls Gravar. The constructor's order matters: controls first, then the data
 * module and its data, then the handlers that write back to it.
 */
#include "business/declarations/ConfigDominioForm.h"

#include "business/declarations/ConfigDominioDados.h"
#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Item i must caption entry i of TDMConfigDominio::CamposPagamento, 13 in all: "Valor Pago R$", at
// 5, inserts "[VALORPAGO]".
const char* const legendasPagamento[] = {"&Modelo",          "&Série",         "Nº da Nota Fiscal",
                                         "Data de Vencimento", "Data de Pagamento", "Valor Pago R$",
                                         "Juros R$",         "Desconto R$",    "Código do Fornecedor",
                                         "Nome do Fornecedor", "Número da Conta", "Histórico",
                                         "Nº do Cheque"};
// Follows CamposRecebimento, where the fine at 6 shifts the later entries against the payment
// captions.
const char* const legendasRecebimento[] = {"&Modelo",          "&Série",            "Nº da Nota Fiscal",
                                           "Data de Vencimento", "Data de Recebimento", "Valor Recebido R$",
                                           "Multa R$",         "Juros R$",          "Desconto R$",
                                           "Código do Cliente", "Nome do Cliente",   "Número da Conta",
                                           "Histórico"};

}  // namespace

// Replaces the selected text with the marker, or inserts it at the caret when nothing is selected.
// With "Pago NF", the selection starting at 5 with length 2 and "[NOTAFISCAL]", the result is
// "Pago [NOTAFISCAL]" and the caret goes to 5 + 12 = 17.
void TFormConfigDominio::InserirMarcador(ui::TEdit& Edit, const std::string& Marcador) {
    const std::string texto = Edit.Text();
    const int inicio = Edit.SelStart();
    const int tamanho = Edit.SelLength();
    // Copy counts characters from 1 and SelStart from 0, hence the + 1 for the part after the
    // selection.
    const std::string novo = rtl::Copy(texto, 1, inicio) + Marcador + rtl::Copy(texto, inicio + tamanho + 1, rtl::Length(texto));
    Edit.SetText(novo);
    // Leaves the caret just after the marker, so that a second one picked from the menu follows it
    // instead of landing before it.
    Edit.SetSelStart(inicio + rtl::Length(Marcador));
    Edit.SetSelLength(0);
}

// Moves to the next editable column, wrapping to the next row after the last one. In the people
// grid that means client account, supplier account, then the client account of the next person.
void TFormConfigDominio::AvancarCampo(ui::TDBGrid& Grade) {
    db::TDataSet* d = Grade.DataSource() ? Grade.DataSource()->DataSet() : nullptr;
    if (!d || !d->Active()) return;
    const int n = Grade.Columns().Count();
    // A column counts only if it is bound to a field and neither the field nor the column itself
    // is read-only.
    auto editavel = [&](int i) {
        db::TField* f = Grade.Columns()[i]->Field();
        return f && !f->ReadOnly && !Grade.Columns()[i]->ReadOnly;
    };
    int i = Grade.SelectedIndex() + 1;
    while (i < n && !editavel(i)) ++i;
    if (i >= n) {
        if (db::InEditModes(d->State())) d->Post();
        // On the last row Next has nowhere to go, so the selection returns to the first editable
        // column of that same row.
        d->Next();
        i = 0;
        while (i < n && !editavel(i)) ++i;
        // No column is editable at all: fall back to the first rather than pass an index past the
        // end.
        if (i >= n) i = 0;
    }
    Grade.SetSelectedIndex(i);
}

TFormConfigDominio::TFormConfigDominio(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormConfigDominio");
    SetCaption("Configurações de exportação - Domínio Contabil");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(784);
    SetClientHeight(521);

    tsDados = ui::Place<ui::TPageControl>(this, this, "tsDados", 8, 8, 768, 472);
    tsDados->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    // Sheets are owned by the form and shown in the order they are created here.
    auto pagina = [&](const char* nome, const char* titulo) {
        auto* t = new ui::TTabSheet(this);
        t->SetName(nome);
        t->SetCaption(titulo);
        t->SetPageControl(tsDados);
        return t;
    };
    tsPessoas = pagina("tsPessoas", "Pessoas");
    tsContas = pagina("tsContas", "Contas");
    tsTipos = pagina("tsTipos", "Tipos de Documentos Fiscais");
    tsHistoricos = pagina("tsHistoricos", "Históricos");
    // Measured on one page and used for all four, as they share the page control; it needs the
    // sheets to exist already.
    const ui::TRect area = tsPessoas->ClientRect();
    const int largura = area.Right - area.Left, altura = area.Bottom - area.Top;

    ui::Place<ui::TLabel>(tsPessoas, this, "lblFiltro", 6, 10, 40, 13, "Filtro:");
    edtFiltro = ui::Place<ui::TEdit>(tsPessoas, this, "edtFiltro", 50, 6, 300, 21);
    grdCfgPessoas = ui::Place<ui::TDBGrid>(tsPessoas, this, "grdCfgPessoas", 4, 32, largura - 8, altura - 36);
    grdCfgContas = ui::Place<ui::TDBGrid>(tsContas, this, "grdCfgContas", 4, 4, largura - 8, altura - 8);
    grdCfgTipoDocFiscais =
        ui::Place<ui::TDBGrid>(tsTipos, this, "grdCfgTipoDocFiscais", 4, 4, largura - 8, altura - 8);
    for (ui::TDBGrid* g : {grdCfgPessoas, grdCfgContas, grdCfgTipoDocFiscais})
        g->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);

    plCfgGeral = ui::Place<ui::TPanel>(tsHistoricos, this, "plCfgGeral", 4, 4, largura - 8, 40);
    plCfgGeral->SetCaption("");
    ui::Place<ui::TLabel>(plCfgGeral, this, "lblCodEmpresa", 8, 13, 80, 13, "Cód. Empresa");
    edCodEmpresa = ui::Numero(ui::Place<ui::TEditNumero>(plCfgGeral, this, "edCodEmpresa", 96, 9, 80, 21), "Cód. Empresa",
                              {}, "0");
    edCodEmpresa->Inteiro = true;
    pnlHistoricos = ui::Place<ui::TPanel>(tsHistoricos, this, "pnlHistoricos", 4, 48, largura - 8, 110);
    pnlHistoricos->SetCaption("");
    ui::Place<ui::TLabel>(pnlHistoricos, this, "lblHistoricoPagamentos", 8, 8, 200, 13, "Histórico de pagamentos");
    edHistoricoPagamentos = ui::Place<ui::TEdit>(pnlHistoricos, this, "edHistoricoPagamentos", 8, 24, largura - 24, 21);
    ui::Place<ui::TLabel>(pnlHistoricos, this, "lblHistoricoRecebimentos", 8, 56, 200, 13, "Histórico de recebimentos");
    edHistoricoRecebimentos =
        ui::Place<ui::TEdit>(pnlHistoricos, this, "edHistoricoRecebimentos", 8, 72, largura - 24, 21);

    // Builds a menu of 13 markers for one template box. The click handler copies the box pointer,
    // index and kind, because the loop variable and parameters are gone by the time it runs.
    auto menu = [&](const char* nome, const char* const* legendas, ui::TEdit* edit, bool pagamento) {
        auto* m = new ui::TPopupMenu(this);
        m->SetName(nome);
        // The count is fixed because the captions arrive as a bare pointer without their length;
        // it must change together with both caption arrays and both field lists.
        for (int i = 0; i < 13; ++i) {
            auto* item = new ui::TMenuItem(this);
            item->SetName(std::string(nome) + std::to_string(i));
            item->SetCaption(legendas[i]);
            item->Tag = i;
            item->OnClick = [edit, i, pagamento](ui::TObject*) {
                InserirMarcador(*edit, pagamento ? TDMConfigDominio::MarcadorPagamento(i)
                                                 : TDMConfigDominio::MarcadorRecebimento(i));
            };
            m->Items().Add(item);
        }
        edit->SetPopupMenu(m);
        return m;
    };
    pmPagamentos = menu("pmPagamentos", legendasPagamento, edHistoricoPagamentos, true);
    pmRecebimentos = menu("pmRecebimentos", legendasRecebimento, edHistoricoRecebimentos, false);

    btnGravar = ui::Place<ui::TButton>(this, this, "btnGravar", 620, 488, 75, 25, "&Gravar");
    btnGravar->SetAnchors(ui::akRight | ui::akBottom);
    btnGravar->OnClick = [this](ui::TObject*) { btnGravarClick(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 701, 488, 75, 25, "&Fechar");
    btnFechar->SetAnchors(ui::akRight | ui::akBottom);
    // Leaves without calling Gravar; Cancel also ties the button to Esc.
    btnFechar->ModalResult = ui::mrCancel;
    btnFechar->Cancel = true;

    // FormCreate.
    RestaurarPosicaoForm(*this);
    // Owned by the form and so freed with it; the handlers below can hold references to its
    // datasets for as long as the window lives.
    DM = new TDMConfigDominio(this);
    DM->Abrir();
    dsPessoas.SetDataSet(&DM->cdsCfgPessoas);
    dsContas.SetDataSet(&DM->cdsCfgContas);
    dsTipos.SetDataSet(&DM->cdsCfgTipoDocFiscais);
    grdCfgPessoas->SetDataSource(&dsPessoas);
    grdCfgContas->SetDataSource(&dsContas);
    grdCfgTipoDocFiscais->SetDataSource(&dsTipos);
    // The boxes are filled before their OnChange handlers are attached further down, so loading a
    // template does not write it back.
    edCodEmpresa->SetText(std::to_string(DM->CodEmpresa));
    edHistoricoPagamentos->SetText(DM->HistoricoPagamentos);
    edHistoricoRecebimentos->SetText(DM->HistoricoRecebimentos);
    tsDados->SetActivePage(tsPessoas);

    // Inactive people and accounts in silver, white on it when selected;
    // changed rows in bold.
    auto cores = [](db::TDataSet& d, int inativo) {
        return [&d, inativo](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                             ui::TFont& fonte) {
            // An empty grid still paints cells, and there is no current row to read.
            if (!d.Active() || d.IsEmpty()) return;
            db::TField* situacao = d.FindField("SITUACAO");
            // A dataset without SITUACAO, or a row with it null, is painted as active.
            const ui::TColor cor =
                situacao && !situacao->IsNull() && situacao->AsInteger() == inativo ? ui::clSilver : ui::clWindowText;
            // On a selected cell the row's colour becomes the background under white text, so an
            // inactive row can still be told apart while selected.
            if (estado & ui::gdSelected) {
                fundo = cor;
                fonte.Color = ui::clWhite;
            } else {
                fonte.Color = cor;
            }
            // Added to the style already in the font, so bold does not replace other styles.
            if (d.FieldByName("FLAG_ALTERACAO")->AsInteger() == 1) fonte.Style |= ui::fsBold;
        };
    };
    // Enter goes from editable column to editable column and, past the
    // last, posts the row and goes on to the next one.
    for (ui::TDBGrid* g : {grdCfgPessoas, grdCfgContas, grdCfgTipoDocFiscais}) {
        // The grid pointer is captured by value, since the loop variable changes with each grid.
        g->OnKeyPress = [g](ui::TObject*, char32_t& Key) {
            if (Key != '\r') return;
            // Clearing the key consumes the Enter, so that the grid does not act on it as well.
            Key = 0;
            AvancarCampo(*g);
        };
    }
    // The inactive value differs by table: 1 for people, 0 for accounts. Document types have no
    // SITUACAO column, so the -1 is never compared.
    grdCfgPessoas->OnGetCellColors = cores(DM->cdsCfgPessoas, 1);
    grdCfgContas->OnGetCellColors = cores(DM->cdsCfgContas, 0);
    grdCfgTipoDocFiscais->OnGetCellColors = cores(DM->cdsCfgTipoDocFiscais, -1);

    // Runs on each change of the box and walks all the people each time; trimming makes a text of
    // blanks show everyone.
    edtFiltro->OnChange = [this](ui::TObject*) { DM->Filtrar(rtl::Trim(edtFiltro->Text())); };
    edHistoricoPagamentos->OnChange = [this](ui::TObject*) { DM->HistoricoPagamentos = edHistoricoPagamentos->Text(); };
    edHistoricoRecebimentos->OnChange = [this](ui::TObject*) {
        DM->HistoricoRecebimentos = edHistoricoRecebimentos->Text();
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

TFormConfigDominio::~TFormConfigDominio() = default;

// Checks the company code, asks for confirmation, saves and closes, in that order, so an invalid
// code is reported before the question.
void TFormConfigDominio::btnGravarClick() {
    // A company code that is no number is refused naming the box, never
    // saved as the code last read.
    try {
        // Assigned before the confirmation: answering no leaves the new code in the data module,
        // with nothing written to the database.
        DM->CodEmpresa = ui::ValorInteiro(*edCodEmpresa);
    } catch (const rtl::EConvertError&) {
        // The box sits on the templates page, which has to be the active one before the box can
        // take the focus.
        tsDados->SetActivePage(tsHistoricos);
        if (edCodEmpresa->CanFocus()) edCodEmpresa->SetFocus();
        throw;
    }
    if (!Confirmar("Confirma as alterações")) return;
    btnGravar->SetEnabled(false);
    // The destructor enables the button again however the function ends. If Gravar throws, the
    // modal result below is not set, so the window stays open with its edits and the user can try
    // again.
    struct TReabilitar {
        ui::TButton* b;
        ~TReabilitar() { b->SetEnabled(true); }
    } reabilitar{btnGravar};
    DM->Gravar();
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
