/*
 * Builds and runs a product price lookup window: a search text becomes LIKE patterns over a
 * two-part union query, and the result fills a read-only grid with stock, prices, colours and
 * hints. The constructor reads the options and the price lists first, because they decide both the
 * columns of the SQL text and those of the grid. Button, check boxes and title clicks all end in
 * pesquisar, which rebuilds the statement from the stored base SQL, the last searched text and the
 * current ordering. Cell colours and hints read the query's current record, so they first check
 * that the query is open and not empty. The query runs in a transaction held by the window, while
 * options, price lists and hint details go through helpers that receive the database itself.
 */
#include "business/products/ConsultaPrecos.h"

#include <cmath>

#include "business/products/EstoqueFiliais.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/LayoutForm.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// The same value stands as a literal 9 in CondicaoServicoEstoque, so the two must change together.
constexpr int TipoServico = 9;
constexpr ui::TColor CorLinhaImpar = ui::TColor(13499642);

// The columns both parts of the union share, with the unit's conversions
// given: stock, unit, cash price, pending quantity's divisor and barcode.
std::string colunas(const std::vector<int>& precos, bool marca, const char* pr, const char* estoque,
                    const char* unidade, const char* pvista, const char* fator, const char* barras) {
    // The arguments fill the placeholders strictly by position, eleven in all, so a column added
    // to the text needs its argument at the same place in the list. The pending quantity is summed
    // in base units (QUANTVD times FATOR_UNIDADE) and then divided by fator: 24 pending base units
    // with a factor of 12 show as 2. The cast to double precision gives that column one type in
    // both parts of the union. The references are joined and cut to 100 characters. A null
    // promotion start or end counts as open on that side.
    std::string s = rtl::Format(
        "select %s.CODIGO, %s.DESCRICAO, %s ESTOQUEC, %s UNIDADE, %s PVISTA,\n"
        " cast(coalesce((select sum(IT.QUANTVD * IT.FATOR_UNIDADE) from ITVENDA IT join VENDAS VD on VD.NUMERO = IT.NUMERO\n"
        "   where IT.PRODUTO = %s.CODIGO and VD.TIPO in ('S', 'C')), 0) / %s as double precision) QTD_OS,\n"
        " cast(substring(coalesce((select list(R.REFERENCIA, ', ') from REFERENCIAS R where R.PRODUTO = %s.CODIGO), '')\n"
        "   from 1 for 100) as varchar(100)) LISTA_REFERENCIA,\n"
        " %s.LOCACAO, %s CODIGO_BARRAS,\n"
        " case when exists(select 1 from PRODUTOS_PROMOCAO PP where PP.CODIGO = %s.CODIGO\n"
        "   and (PP.DATAHORA_INICIO is null or PP.DATAHORA_INICIO <= AGORA_LOJA())\n"
        "   and (PP.DATAHORA_FIM is null or PP.DATAHORA_FIM >= AGORA_LOJA())) then 1 else 0 end EM_PROMOCAO,\n",
        {std::string(pr), std::string(pr), std::string(estoque), std::string(unidade), std::string(pvista),
         std::string(pr), std::string(fator), std::string(pr), std::string(pr), std::string(barras), std::string(pr)});
    // This optional column sits before TIPO, so it moves the later columns one position on.
    // Callers must pass the same flag for both parts, or their column counts would differ.
    if (marca)
        s += rtl::Format(" (select MA.DESCRICAO from MARCAS MA where MA.CODIGO = %s.MARCA) DESCRICAO_MARCA,\n",
                         {std::string(pr)});
    s += rtl::Format(" %s.TIPO, %s.ESTOQUEMIN", {std::string(pr), std::string(pr)});
    // A product without a price in the list gets null here instead of dropping out of the result.
    // The list's code becomes part of the column name, so list 3 yields PRECO_3, the name the grid
    // and the display formats look up.
    for (int p : precos)
        s += rtl::Format(",\n (select PPR.VALOR from PRODUTOS_PRECOS PPR where PPR.PRODUTO = %s.CODIGO and PPR.PRECO = %d) "
                         "PRECO_%d",
                         {std::string(pr), p, p});
    return s;
}

// The placeholders are table alias, table alias and stock expression. Services depend on their own
// switch and skip the stock test; other products need stock above zero unless the switch for items
// without stock is on.
const char* const CondicaoServicoEstoque =
    "(%s.TIPO <> 9 or :MOSTRAR_SERVICOS = 1) and (%s.TIPO = 9 or :MOSTRAR_SEM_ESTOQUE = 1 or %s > 0)";

}  // namespace

// Joins the products in their base unit with their additional units. Both parts come from colunas
// with the same Precos and Marca, which keeps the column count and order equal, as a union
// requires. The parameter names repeat in both parts, so one set of values serves the whole
// statement.
std::string SQLConsultaPrecos(const std::vector<int>& Precos, bool Marca) {
    std::string sql = colunas(Precos, Marca, "PR", "PR.ESTOQUEC", "PR.UNIDADE", "PR.PVISTA", "1", "PR.CODIGO_BARRAS");
    sql += "\nfrom PRODUTOS PR\n"
           "where PR.SITUACAO = 'A' and (PR.CODIGO like :CODIGO or PR.DESCRICAO like :DESCRICAO\n"
           "  or exists(select 1 from REFERENCIAS R where R.PRODUTO = PR.CODIGO and R.REFERENCIA like :REFERENCIA)\n"
           "  or PR.CODIGO_BARRAS like :CODIGO_BARRAS)\n  and ";
    sql += rtl::Format(CondicaoServicoEstoque, {std::string("PR"), std::string("PR"), std::string("PR.ESTOQUEC")});
    sql += "\nunion all\n";
    // Converts the base figures to the additional unit. With 30 in stock and a unit factor of 12
    // the line shows 2.5; a price of 24 for a product factor of 1 becomes 24 / 1 * 12 = 288.
    sql += colunas(Precos, Marca, "P", "P.ESTOQUEC / PU.FATOR_UNIDADE", "PU.UNIDADE",
                   "P.PVISTA / P.FATOR_UNIDADE * PU.FATOR_UNIDADE", "PU.FATOR_UNIDADE", "PU.CODIGO_BARRAS");
    // With the additional units switched off, a line of this part still appears when its own
    // barcode matches, so reading the code on a box finds the box. With them on, code, description
    // and reference match as well.
    sql += "\nfrom PRODUTOS P join PRODUTOS_UNIDADES PU on PU.PRODUTO = P.CODIGO\n"
           "where P.SITUACAO = 'A' and ((:MOSTRAR_UNIDADES_ADICIONAIS = 1 and (P.CODIGO like :CODIGO\n"
           "  or P.DESCRICAO like :DESCRICAO\n"
           "  or exists(select 1 from REFERENCIAS R where R.PRODUTO = P.CODIGO and R.REFERENCIA like :REFERENCIA)\n"
           "  or PU.CODIGO_BARRAS like :CODIGO_BARRAS)) or PU.CODIGO_BARRAS like :CODIGO_BARRAS)\n  and ";
    // Tests the stock in base units, not the converted figure: 5 pieces of a 12-piece box pass the
    // filter although the line shows less than one box.
    sql += rtl::Format(CondicaoServicoEstoque, {std::string("P"), std::string("P"), std::string("P.ESTOQUEC")});
    // Columns of a union are ordered by position; 2 is DESCRICAO. The constructor cuts the text at
    // this clause, so it must stay last and keep its leading line break.
    sql += "\norder by 2";
    return sql;
}

void ParametrosConsultaPrecos(db::TIBCustomDataSet& Consulta, const std::string& Texto, bool SemEstoque,
                              bool Servicos, bool UnidadesAdicionais) {
    // The wildcard goes at the end, so the search is by prefix. Each copy below is cut to its own
    // limit, and the wildcard counts towards it: a 13-character barcode plus the wildcard just
    // fits in 14, while a 14-character text loses the wildcard and has to match the whole value.
    const std::string padrao = Texto + "%";
    Consulta.ParamByName("CODIGO")->SetAsString(rtl::Copy(padrao, 1, 16));
    Consulta.ParamByName("DESCRICAO")->SetAsString(rtl::Copy(padrao, 1, 60));
    Consulta.ParamByName("REFERENCIA")->SetAsString(rtl::Copy(padrao, 1, 13));
    Consulta.ParamByName("CODIGO_BARRAS")->SetAsString(rtl::Copy(padrao, 1, 14));
    Consulta.ParamByName("MOSTRAR_SEM_ESTOQUE")->SetAsInteger(SemEstoque ? 1 : 0);
    Consulta.ParamByName("MOSTRAR_SERVICOS")->SetAsInteger(Servicos ? 1 : 0);
    Consulta.ParamByName("MOSTRAR_UNIDADES_ADICIONAIS")->SetAsInteger(UnidadesAdicionais ? 1 : 0);
}

// Without a database of its own the window falls back to the one in DMDados, if that exists. The
// order of the steps matters: options and price lists come before the SQL, and the SQL before the
// query and the grid columns.
TFormConsultaPrecos::TFormConsultaPrecos(ui::TComponent* AOwner, db::TIBDatabase* bd)
    : ui::TForm(AOwner), FBancoDados(bd ? bd : (DMDados ? &DMDados->BDDados : nullptr)) {
    SetName("FormConsultaPrecos");
    SetCaption("Consulta de Preços");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(900);
    SetClientHeight(520);
    // Lets the form see keys before the focused control does; the F12 and Escape handling in
    // OnKeyDown relies on it.
    KeyPreview = true;

    ui::Place<ui::TLabel>(this, this, "lblPesquisa", 8, 12, 60, 16, "Pesquisar:");
    edPesquisa = ui::Place<ui::TEdit>(this, this, "edPesquisa", 72, 8, 300, 24);
    edPesquisa->OnKeyPress = [this](ui::TObject*, char32_t& tecla) {
        if (tecla != 13) return;
        // Clearing the key marks Enter as handled, so the edit does not process it too.
        tecla = 0;
        btnPesquisarClick();
    };
    btnPesquisar = ui::Place<ui::TButton>(this, this, "btnPesquisar", 380, 8, 90, 25, "Pes&quisar");
    btnPesquisar->OnClick = [this](ui::TObject*) { btnPesquisarClick(); };
    chkMostrarSemEstoque =
        ui::Place<ui::TCheckBox>(this, this, "chkMostrarSemEstoque", 480, 4, 200, 17, "Mostrar itens sem estoque");
    chkMostrarServicos = ui::Place<ui::TCheckBox>(this, this, "chkMostrarServicos", 480, 22, 200, 17, "Mostrar serviços");
    chkMostrarUnidadesAdicionais = ui::Place<ui::TCheckBox>(this, this, "chkMostrarUnidadesAdicionais", 690, 4, 200,
                                                            17, "Mostrar unidades adicionais");
    // The saved choices are loaded before the click handlers are attached, so that setting them
    // here does not write them back.
    chkMostrarSemEstoque->SetChecked(
        LerConfiguracaoBool("consulta_precos.mostrar_sem_estoque", true, false, FBancoDados));
    chkMostrarServicos->SetChecked(LerConfiguracaoBool("consulta_precos.mostrar_servicos", true, false, FBancoDados));
    chkMostrarUnidadesAdicionais->SetChecked(
        LerConfiguracaoBool("consulta_precos.mostrar_unidades_adicionais", false, false, FBancoDados));
    // Read once per window: the flag shapes both the SQL and the grid, so a changed setting takes
    // effect in the next window created.
    FMarca = LerConfiguracaoBool("consulta_precos.mostrar_marca", false, false, FBancoDados);
    // The pointer and the key are copied into each handler, because the loop variables are gone by
    // the time a click arrives.
    for (auto [caixa, chave] : {std::pair{chkMostrarSemEstoque, "consulta_precos.mostrar_sem_estoque"},
                                std::pair{chkMostrarServicos, "consulta_precos.mostrar_servicos"},
                                std::pair{chkMostrarUnidadesAdicionais, "consulta_precos.mostrar_unidades_adicionais"}})
        caixa->OnClick = [this, caixa = caixa, chave = chave](ui::TObject*) { escolhaAlterada(caixa, chave); };

    ConsultarLinhas("select CODIGO, DESCRICAO from PRECOS where coalesce(MOSTRAR_NA_CONSULTA, 0) = 1 and CODIGO > 0 "
                    "order by CODIGO",
                    {},
                    [&](db::TIBSQL& q) {
                        // FPrecos and FDescricoesPrecos are filled in step, so one index gives a
                        // list's code and its column title. The grid loop further down depends on
                        // that.
                        FPrecos.push_back(q.Fields(0)->AsInteger());
                        FDescricoesPrecos.push_back(q.Fields(1)->AsString());
                    },
                    FBancoDados);
    FSQL = SQLConsultaPrecos(FPrecos, FMarca);
    // Keeps the statement without its ordering, so pesquisar can append the one chosen by a title
    // click.
    FSQL = FSQL.substr(0, FSQL.rfind("\norder by"));

    // The window's own read-committed transaction.
    FTransacao = NovaTransacao(FBancoDados);
    qryConsulta.SetDatabase(FBancoDados);
    qryConsulta.SetTransaction(FTransacao.get());
    qryConsulta.SQL().SetText(FSQL + "\norder by 2");
    // Runs after each opening, including the repeated searches, so the formats are applied to the
    // fields that opening has produced.
    qryConsulta.AfterOpen = [this](db::TDataSet&) { aposAbrir(); };
    dsConsulta.SetDataSet(&qryConsulta);

    grdProdutos = ui::Place<ui::TDBGrid>(this, this, "grdProdutos", 8, 44, 884, 430);
    grdProdutos->SetDataSource(&dsConsulta);
    grdProdutos->SetReadOnly(true);
    grdProdutos->SetOptions((grdProdutos->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    auto coluna = [&](const std::string& campo, const std::string& titulo, int largura) {
        ui::TColumn* c = grdProdutos->Columns().Add();
        c->SetFieldName(campo);
        c->Title.Caption = titulo;
        c->SetWidth(largura);
    };
    coluna("CODIGO", "Código", 90);
    coluna("DESCRICAO", "Descrição", 260);
    if (FMarca) coluna("DESCRICAO_MARCA", "Marca", 150);
    coluna("ESTOQUEC", "Estoque", 80);
    coluna("UNIDADE", "Un", 40);
    coluna("PVISTA", "Venda R$", 80);
    // These field names must follow the PRECO_ pattern built in colunas, otherwise the columns
    // find no data.
    for (size_t i = 0; i < FPrecos.size(); ++i) coluna("PRECO_" + std::to_string(FPrecos[i]), FDescricoesPrecos[i], 90);
    coluna("LISTA_REFERENCIA", "Referência", 120);
    coluna("CODIGO_BARRAS", "Cód. Barras", 110);
    coluna("LOCACAO", "Locação", 80);
    // Turns the clicked column into its index, which is what the sorting method takes.
    grdProdutos->OnTitleClick = [this](ui::TObject*, ui::TColumn* c) {
        for (int i = 0; i < grdProdutos->Columns().Count(); ++i)
            if (grdProdutos->Columns()[i] == c) grdProdutosTitleBtnClick(i);
    };
    grdProdutos->OnGetCellHint = [this](ui::TObject*, ui::TColumn*) { return DicaAtual(); };
    grdProdutos->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                          ui::TFont& fonte) {
        if (!qryConsulta.Active() || qryConsulta.IsEmpty()) return;
        const double estoque = qryConsulta.FieldByName("ESTOQUEC")->AsFloat();
        const bool promocao = qryConsulta.FieldByName("EM_PROMOCAO")->AsInteger() == 1;
        const bool pendente = qryConsulta.FieldByName("QTD_OS")->AsFloat() > 0;
        // Services are never low. Otherwise zero or negative stock is low, and so is stock under
        // the minimum: 3 against a minimum of 5 is low, 5 against 5 is not. TextoEstoqueBaixo
        // repeats this rule, and the two must agree for colour and hint to match.
        const bool baixo = qryConsulta.FieldByName("TIPO")->AsInteger() != TipoServico &&
                           (estoque <= 0 || estoque < qryConsulta.FieldByName("ESTOQUEMIN")->AsFloat());
        // The order sets the priority. A promotion with stock beats pending quantity, but one
        // without stock gives way to it: stock 0, on promotion and 2 pending is red; with nothing
        // pending it is purple. Gray remains for low stock alone.
        ui::TColor cor = promocao && estoque > 0 ? ui::clPurple
                         : pendente              ? ui::clRed
                         : promocao              ? ui::clPurple
                         : baixo                 ? ui::clGray
                                                 : ui::TColor(0);
        // Tells whether cor holds a chosen colour, since the final zero is itself a valid colour
        // value, black.
        const bool comCor = promocao || pendente || baixo;
        // On the selected row the status colour moves to the background, so the status stays
        // visible under the highlight.
        if (estado & ui::gdSelected) {
            fonte.Color = ui::clHighlightText;
            fundo = comCor ? cor : ui::clHighlight;
        } else {
            fonte.Color = comCor ? cor : ui::clWindowText;
            fundo = (grdProdutos->PaintedRow() % 2 == 0) ? CorLinhaImpar : ui::clWindow;
        }
    };
    MenuGrade = new ui::TPopupMenu(this);
    MenuGrade->SetName("MenuGrade");
    Consultarestoquedasfiliais1 = new ui::TMenuItem(this);
    Consultarestoquedasfiliais1->SetName("Consultarestoquedasfiliais1");
    Consultarestoquedasfiliais1->SetCaption("Consultar estoque das filiais...");
    Consultarestoquedasfiliais1->OnClick = [this](ui::TObject*) {
        if (!qryConsulta.Active() || qryConsulta.IsEmpty()) return;
        // A failure in the branch stock lookup is shown as a message and does not leave the click
        // handler.
        try {
            TDMEstoqueFiliais::ConsultarEstoqueFiliais(rtl::Trim(qryConsulta.FieldByName("CODIGO")->AsString()),
                                                       rtl::Trim(qryConsulta.FieldByName("CODIGO_BARRAS")->AsString()),
                                                       FBancoDados, FAPI);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    MenuGrade->Items().Add(Consultarestoquedasfiliais1);
    grdProdutos->SetPopupMenu(MenuGrade);

    BitBtn1 = ui::Place<ui::TBitBtn>(this, this, "BitBtn1", 792, 484, 100, 28, "&Fechar");
    BitBtn1->Cancel = true;
    BitBtn1->OnClick = [this](ui::TObject*) { Close(); };
    OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState) {
        if (tecla == ui::VK_F12) {
            edPesquisa->SetFocus();
            edPesquisa->SelectAll();
            tecla = 0;
        } else if (tecla == ui::VK_ESCAPE) {
            Close();
            tecla = 0;
        }
    };
    OnShow = [this](ui::TObject*) { RestaurarLayoutForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarLayoutForm(*this); };
    // From here on escolhaAlterada saves the choices; while the flag is set it returns at once.
    FCarregando = false;
}

// Closes the query before ending the transaction it reads through. The window uses this
// transaction just for selects, so the rollback discards no data of its own.
TFormConsultaPrecos::~TFormConsultaPrecos() {
    qryConsulta.Close();
    if (FTransacao) db::RollbackQuietly(*FTransacao);
}

// FindField returns null for a column that is not in the result, so such a column is skipped.
void TFormConsultaPrecos::aposAbrir() {
    auto formato = [&](const std::string& campo, const char* f) {
        if (db::TField* c = qryConsulta.FindField(campo)) c->DisplayFormat = f;
    };
    formato("PVISTA", ",0.00");
    for (int p : FPrecos) formato("PRECO_" + std::to_string(p), ",0.00");
    if (db::TField* e = qryConsulta.FindField("ESTOQUEC"))
        e->OnGetText = [this](db::TField& f, std::string& texto, bool) {
            // Up to three decimals, with the pending quantity in brackets from 1 upwards: stock 12
            // with 2 pending reads 12 (2). This changes the displayed text alone; the colours and
            // the stock rules still read the numeric value.
            texto = rtl::FormatFloat(",0.###", f.AsFloat());
            const double pendente = qryConsulta.FieldByName("QTD_OS")->AsFloat();
            if (pendente >= 1) texto += " (" + rtl::FormatFloat(",0.###", pendente) + ")";
        };
}

// Expects FTexto to hold the text of the last search. The query is closed before its text changes,
// and the parameters are set after that, because they belong to the new text. The transaction must
// be running before Open.
void TFormConsultaPrecos::pesquisar() {
    qryConsulta.Close();
    qryConsulta.SQL().SetText(FSQL + "\n" + (FOrdem.empty() ? std::string("order by 2") : FOrdem));
    ParametrosConsultaPrecos(qryConsulta, FTexto, chkMostrarSemEstoque->Checked(), chkMostrarServicos->Checked(),
                             chkMostrarUnidadesAdicionais->Checked());
    FTransacao->EnsureStarted();
    qryConsulta.Open();
}

void TFormConsultaPrecos::btnPesquisarClick() {
    // Stored apart from the edit, so sorting or ticking a box repeats the last search even if the
    // user has since typed something else.
    FTexto = edPesquisa->Text();
    pesquisar();
    // Leaves the text selected, so the next typing or barcode reading replaces it.
    edPesquisa->SelectAll();
}

// Saves the choice even when nothing has been searched yet, but repeats the search only if a
// result is open.
void TFormConsultaPrecos::escolhaAlterada(ui::TCheckBox* Caixa, const char* Chave) {
    if (FCarregando) return;
    GravarConfiguracao(Chave, TipoConfigBooleano, rtl::Variant(Caixa->Checked() ? 1 : 0), FBancoDados);
    if (qryConsulta.Active()) pesquisar();
}

// Sorts by select position, not by grid position: the two differ, as the grid omits some columns
// and arranges others differently. Unit is the fourth column of the select, so its title gives
// order by 4, wherever it stands in the grid.
void TFormConsultaPrecos::grdProdutosTitleBtnClick(int Coluna) {
    if (Coluna < 0 || Coluna >= grdProdutos->Columns().Count() || !qryConsulta.Active()) return;
    db::TField* campo = qryConsulta.FindField(grdProdutos->Columns()[Coluna]->FieldName());
    if (!campo) return;
    // The position in the select: the field's index among the query's own.
    int posicao = 0;
    for (int i = 0; i < qryConsulta.FieldCount(); ++i)
        if (qryConsulta.Fields()[i] == campo) posicao = i + 1;
    const std::string ordem = "order by " + std::to_string(posicao);
    // A second click on the same title adds desc. A third finds the stored text different from the
    // plain one and returns to ascending; another title starts ascending.
    FOrdem = FOrdem == ordem ? ordem + " desc" : ordem;
    pesquisar();
}

// Needs a current record, which DicaAtual checks. The flag from the main query spares a second
// query for products without a promotion. Of several promotions in force, the one with the highest
// NIVEL is used.
std::string TFormConsultaPrecos::TextoPromocao() {
    if (qryConsulta.FieldByName("EM_PROMOCAO")->AsInteger() != 1) return {};
    std::string texto;
    ConsultarLinhas(
        "select first 1 PP.TIPO, PP.PROMG, PP.PROMV, PP.PROMP, PP.DATAHORA_INICIO, PP.DATAHORA_FIM, PR.DESCRICAO, "
        "PR.PVISTA from PRODUTOS_PROMOCAO PP join PRODUTOS PR on PR.CODIGO = PP.CODIGO\n"
        "where PP.CODIGO = :CODIGO and (PP.DATAHORA_INICIO is null or PP.DATAHORA_INICIO <= AGORA_LOJA())\n"
        " and (PP.DATAHORA_FIM is null or PP.DATAHORA_FIM >= AGORA_LOJA())\n"
        "order by PP.NIVEL desc",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(qryConsulta.FieldByName("CODIGO")->AsString()); },
        [&](db::TIBSQL& q) {
            const double pvista = q.FieldByName("PVISTA")->AsFloat();
            std::vector<std::string> linhas;
            auto linha = [&](const char* rotulo, double percentual) {
                // The percentage is a discount on the cash price: 50.00 with 10 percent gives 50 *
                // (1 - 0.10) = 45.00.
                const rtl::Currency preco = rtl::Currency::FromDouble(pvista * (1 - percentual / 100));
                linhas.push_back(rtl::Format("%s (%s%%): %s", {std::string(rotulo), rtl::FloatToStr(percentual),
                                                               rtl::FormatFloat(",0.00", preco.ToDouble())}));
            };
            const std::string tipo = rtl::Trim(q.FieldByName("TIPO")->AsString());
            // TIPO 0 uses the single percentage PROMG; TIPO 1 uses PROMV and PROMP, either of
            // which may be missing. Percentages of zero or less give no line.
            if (tipo == "0" && q.FieldByName("PROMG")->AsFloat() > 0) linha("Promoção", q.FieldByName("PROMG")->AsFloat());
            if (tipo == "1") {
                if (q.FieldByName("PROMV")->AsFloat() > 0) linha("À Vista", q.FieldByName("PROMV")->AsFloat());
                if (q.FieldByName("PROMP")->AsFloat() > 0) linha("A Prazo", q.FieldByName("PROMP")->AsFloat());
            }
            // Without a usable percentage the text stays empty, and DicaAtual then leaves the
            // promotion out altogether.
            if (linhas.empty()) return;
            texto = q.FieldByName("DESCRICAO")->AsString();
            for (const std::string& l : linhas) texto += "\n" + l;
            for (auto [rotulo, campo] : {std::pair{"Início", "DATAHORA_INICIO"}, std::pair{"Fim", "DATAHORA_FIM"}})
                if (!q.FieldByName(campo)->IsNull())
                    texto += rtl::Format("\n%s: %s", {std::string(rotulo),
                                                      rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss",
                                                                          q.FieldByName(campo)->AsDateTime())});
        },
        FBancoDados);
    return texto;
}

// Takes the earliest purchase entry dated today or later, with its quantity and unit. Without a
// row the callback does not run and the result stays empty.
std::string TFormConsultaPrecos::TextoProximaEntrada() {
    std::string texto;
    ConsultarLinhas(
        "select first 1 C.DATAENTRADA, I.QUANT, I.UNIDADE from COMPRAS C join ITCOMPRA I on I.NUMPEDIDO = C.NUMPEDIDO\n"
        "where C.TIPO = 'PC' and C.SITUACAO_PEDIDO in (1, 4) and I.PRODUTO = :PRODUTO and C.DATAENTRADA >= current_date\n"
        "order by C.DATAENTRADA",
        [&](db::TIBSQL& q) { q.ParamByName("PRODUTO")->SetAsString(qryConsulta.FieldByName("CODIGO")->AsString()); },
        [&](db::TIBSQL& q) {
            texto = rtl::Format("Próxima entrada prevista: %s (%s %s)",
                                {rtl::FormatDateTime("dd/mm/yyyy", q.Fields(0)->AsDateTime()),
                                 rtl::FormatFloat(",0.###", q.Fields(1)->AsFloat()), rtl::Trim(q.Fields(2)->AsString())});
        },
        FBancoDados);
    return texto;
}

std::string TFormConsultaPrecos::TextoEstoqueBaixo() {
    const double estoque = qryConsulta.FieldByName("ESTOQUEC")->AsFloat();
    const bool baixo = qryConsulta.FieldByName("TIPO")->AsInteger() != TipoServico &&
                       (estoque <= 0 || estoque < qryConsulta.FieldByName("ESTOQUEMIN")->AsFloat());
    return baixo ? "Produto com estoque baixo" : std::string();
}

// Gathers the texts in a fixed order: promotion, next entry, low stock. Empty ones are skipped and
// the others are separated by a blank line. A call can run two further queries, so it costs more
// than reading the grid's record.
std::string TFormConsultaPrecos::DicaAtual() {
    if (!qryConsulta.Active() || qryConsulta.IsEmpty()) return {};
    std::string texto;
    for (const std::string& t : {TextoPromocao(), TextoProximaEntrada(), TextoEstoqueBaixo()})
        if (!t.empty()) texto += (texto.empty() ? "" : "\n\n") + t;
    return texto;
}

// Ties the window class to its registered name; that name is a lookup key, so its spelling has to
// stay exactly as it is.
void RegistrarConsultaPrecos() { RegistrarTela<TFormConsultaPrecos>("ConsultadePreos1"); }

}  // namespace quarv
