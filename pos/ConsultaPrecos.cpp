/*
 * Builds the price look-up window and runs its searches through the sale's data module, which
 * holds the query the grid shows. A search goes from the edit to Pesquisar, which saves the ticked
 * fields in the ini file and keeps the text, then to Consultar, which turns the ticks into option
 * bits for TDMVenda::ConsultarPreco. Choosing a row keeps its code in codigoProduto_ and ends the
 * modal showing with mrOk, so the code is read after the window closes. FormShow clears what an
 * earlier showing left, and the query is closed both on showing and on closing.
 */
#include "pos/ConsultaPrecos.h"

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/DB.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"
#include "pos/DMVenda.h"

namespace quarv::pdv {

namespace {
constexpr const char* SecaoConsulta = "ConsultaPrecos";
}

TFConsultaPrecos::TFConsultaPrecos(ui::TComponent* owner, TDMVenda& venda) : ui::TForm(owner), venda_(venda) {
    SetName("FConsultaPrecos");
    SetCaption("Consulta de Preços");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(780);
    SetClientHeight(440);
    KeyPreview = true;
    edPesquisa = CriarControle<ui::TEdit>(this, this, "edPesquisa", 8, 12, 440, 24);
    btnPesquisar = CriarControle<ui::TButton>(this, this, "btnPesquisar", 456, 11, 100, 26, "Pes&quisar");
    btnOpcoes = CriarControle<ui::TButton>(this, this, "btnOpcoes", 564, 11, 100, 26, "&Opções");
    btnFechar = CriarControle<ui::TButton>(this, this, "btnFechar", 672, 11, 100, 26, "&Fechar");
    // The modal result closes the window without a choice, and Cancel makes Esc press this button.
    btnFechar->ModalResult = ui::mrCancel;
    btnFechar->Cancel = true;
    grdProdutos = CriarControle<ui::TDBGrid>(this, this, "grdProdutos", 8, 46, 764, 386);
    grdProdutos->SetReadOnly(true);
    grdProdutos->SetOptions(grdProdutos->Options() | ui::dgRowSelect);
    dsConsulta = std::make_unique<db::TDataSource>();
    dsConsulta->SetDataSet(&venda_.qryConsultaPrecos());
    grdProdutos->SetDataSource(dsConsulta.get());
    struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {{"CODIGO", "Código", 110},   {"DESCRICAO", "Descrição", 260}, {"ESTOQUEC", "Estoque", 80},
                   {"UNIDADE", "Un.", 40},      {"VALOR", "Preço R$", 90},       {"REFERENCIA", "REFERENCIA", 90},
                   {"LOCACAO", "LOCACAO", 80}};
    // Columns are added in the order of the array, and FormShow retitles the price by its index,
    // 4. A column put before VALOR moves that index too.
    for (const auto& c : colunas) {
        ui::TColumn* col = grdProdutos->Columns().Add();
        col->SetFieldName(c.campo);
        col->Title.Caption = c.titulo;
        col->SetWidth(c.largura);
    }
    pmOpcoes = new ui::TPopupMenu(this);
    auto item = [this](const char* nome, const char* texto) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        // AutoCheck flips the mark on a click, so the items need no handler: their marks are the
        // state that Consultar and Pesquisar read.
        m->AutoCheck = true;
        pmOpcoes->Items().Add(m);
        return m;
    };
    miCodigo = item("miCodigo", "&Código");
    miCodigoBarras = item("miCodigoBarras", "Código de &Barras");
    miDescricao = item("miDescricao", "&Descrição");
    miReferencia = item("miReferencia", "&Referência");
    btnOpcoes->OnClick = [this](ui::TObject*) { pmOpcoes->Popup(Left() + btnOpcoes->Left(), Top() + btnOpcoes->Top() + 26); };
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
    edPesquisa->OnKeyPress = [this](ui::TObject*, char32_t& k) { edPesquisaKeyPress(k); };
    edPesquisa->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_DOWN) {
            // Zeroing the key marks it as handled, so the edit does not act on the arrow as well
            // as losing the focus.
            k = 0;
            SelectNext(edPesquisa, true, true);
        }
    };
    grdProdutos->OnDblClick = [this](ui::TObject*) { Escolher(); };
    grdProdutos->OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k == U'\r') {
            k = 0;
            Escolher();
        }
    };
    grdProdutos->OnTitleClick = [this](ui::TObject*, ui::TColumn* c) { OrdenarPor(c->FieldName()); };
    // Products held in service orders in red; unselected rows alternate.
    grdProdutos->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState st, ui::TColor& fundo,
                                          ui::TFont& fonte) {
        db::TDataSet& q = venda_.qryConsultaPrecos();
        const bool os = q.FieldByName("QTD_OS")->AsFloat() > 0;
        if (st & ui::gdSelected) {
            fundo = os ? ui::clRed : ui::clHighlight;
            fonte.Color = ui::clHighlightText;
        } else {
            fonte.Color = os ? ui::clRed : ui::clWindowText;
            // Odd rows keep the window colour and even rows get a pale yellow: the low byte is red
            // (250), then green (252), then blue (205).
            fundo = q.RecNo() % 2 ? ui::clWindow : ui::TColor(250 | 252 << 8 | 205 << 16);
        }
    };
    Keys.push_back({ui::VK_F12, 0, [this](ui::TKey& k) {
                        k = 0;
                        edPesquisa->SetFocus();
                        edPesquisa->SelectAll();
                    }});
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        venda_.qryConsultaPrecos().Close();
        SalvarPosicaoForm(*this);
    };
}

TFConsultaPrecos::~TFConsultaPrecos() = default;

void TFConsultaPrecos::FormShow() {
    // A window shown a second time would otherwise still return the code chosen in the first
    // showing.
    codigoProduto_.clear();
    const std::string tabela = venda_.DescricaoPrecoAtual();
    // Table 0 keeps the plain title. So does a table whose description can't be found, since
    // DescricaoPrecoAtual then returns an empty string.
    grdProdutos->Columns()[4]->Title.Caption = venda_.PrecoAtual() == 0 || tabela.empty() ? "Preço R$" : tabela;
    RestaurarPosicaoForm(*this);
    venda_.qryConsultaPrecos().Close();
    rtl::TCustomIniFile& ini = GetIniFile();
    // With nothing saved yet, code and description start ticked, bar code and reference unticked.
    miCodigo->SetChecked(ini.ReadBool(SecaoConsulta, "Codigo", true));
    miCodigoBarras->SetChecked(ini.ReadBool(SecaoConsulta, "CodigoBarras", false));
    miDescricao->SetChecked(ini.ReadBool(SecaoConsulta, "Descricao", true));
    miReferencia->SetChecked(ini.ReadBool(SecaoConsulta, "Referencia", false));
    try {
        permitirBuscaDescricao_ = Parametros().GetPermitirBuscaDescricaoPDV();
    } catch (const rtl::Exception&) {
        // If the parameter can't be read the window still opens for looking up prices, but
        // Escolher does nothing.
        permitirBuscaDescricao_ = false;
    }
    if (edPesquisa->CanFocus()) edPesquisa->SetFocus();
}

// Searches for textoPesquisa_, the text kept by the last Pesquisar, and not for what the edit
// holds now. The ticks, on the other hand, are read at the moment of the call, so a tick changed
// since the last search takes effect here.
void TFConsultaPrecos::Consultar(const std::string& ordem) {
    TOpcoesConsultaSet o = 0;
    if (miCodigo->Checked()) o |= ocCodigo;
    if (miCodigoBarras->Checked()) o |= ocCodigoBarras;
    if (miDescricao->Checked()) o |= ocDescricao;
    if (miReferencia->Checked()) o |= ocReferencia;
    venda_.ConsultarPreco(textoPesquisa_, ordem, o);
}

void TFConsultaPrecos::Pesquisar() {
    // Tested before the ini is written, so a selection with no field ticked is not saved for the
    // next showing.
    if (!miCodigo->Checked() && !miCodigoBarras->Checked() && !miDescricao->Checked() && !miReferencia->Checked())
        throw rtl::Exception("Clique em Opções e selecione ao menos um campo para consulta");
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteBool(SecaoConsulta, "Codigo", miCodigo->Checked());
    ini.WriteBool(SecaoConsulta, "CodigoBarras", miCodigoBarras->Checked());
    ini.WriteBool(SecaoConsulta, "Descricao", miDescricao->Checked());
    ini.WriteBool(SecaoConsulta, "Referencia", miReferencia->Checked());
    ini.UpdateFile();
    textoPesquisa_ = edPesquisa->Text();
    Consultar("PR.DESCRICAO");
    edPesquisa->SelectAll();
}

void TFConsultaPrecos::edPesquisaKeyPress(char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    Pesquisar();
}

void TFConsultaPrecos::OrdenarPor(const std::string& coluna) { Consultar(coluna); }

// Without the permission a double click or Enter leaves the window open. With it, the window
// closes with mrOk even when the query is closed or has no rows; the code is then empty, so a
// caller has to test the code as well as the result.
void TFConsultaPrecos::Escolher() {
    if (!permitirBuscaDescricao_) return;
    db::TDataSet& q = venda_.qryConsultaPrecos();
    if (q.Active() && !q.IsEmpty()) codigoProduto_ = q.FieldByName("CODIGO")->AsString();
    SetModalResult(ui::mrOk);
}

}  // namespace quarv::pdv
