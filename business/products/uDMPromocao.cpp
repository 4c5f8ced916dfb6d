/*
 * Builds a table of product promotions in memory and writes it to PRODUTOS_PROMOCAO. Rows come in
 * bulk from Selecionar, or singly when a product code is typed, found by its description or picked
 * in a search; the single ways all end in a write to PRODUTO, whose validation fills the rest of
 * the row. The flag FPreenchendo is shared by these paths: while it is set, the field events stand
 * back so that values written by the code are not validated or zeroed again. Gravar then stores
 * the rows in one transaction and empties the table once that has succeeded.
 */
#include "business/products/uDMPromocao.h"

#include "business/products/ProdutosDados.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TFieldType;

namespace {

// The position of a text is the code stored for it, so the order must not change: "Forma de
// Pagto." stores "2".
const char* const TiposTexto[] = {"Geral", "À Vista / A Prazo", "Forma de Pagto."};

std::string juntarPromocao(int codigo, const std::string& nome) { return rtl::IntToStr(codigo) + "-" + nome; }

// A date range of the filter frames sets a condition when either end is
// narrower than the frame's open end.
bool intervaloPromocao(rtl::TDateTime ini, rtl::TDateTime fin) {
    // Zero stands for an end not given. A range left fully open must add no condition at all,
    // because a "between" would also drop products whose date is null.
    return (ini != 0 && ini > DataMinimaFiltro) || (fin != 0 && fin < DataMaximaFiltro);
}

}  // namespace

TDMPromocao::TDMPromocao(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBancoDados(BancoDados) {
    SetName("DMPromocao");
    AdicionarCampo(TBAddPromocao, "PRODUTO", TFieldType::ftString, 16, "Produto");
    AdicionarCampo(TBAddPromocao, "DESCRICAO", TFieldType::ftString, 60, "Descrição");
    AdicionarCampo(TBAddPromocao, "PVISTA", TFieldType::ftCurrency, 0, "Preço à vista");
    AdicionarCampo(TBAddPromocao, "SECAO", TFieldType::ftString, 40, "Seção");
    AdicionarCampo(TBAddPromocao, "FORNECEDOR", TFieldType::ftString, 60, "Fornecedor");
    AdicionarCampo(TBAddPromocao, "COLECAO", TFieldType::ftString, 20, "Coleção");
    AdicionarCampo(TBAddPromocao, "ESTOQUE", TFieldType::ftFloat, 0, "Estoque");
    AdicionarCampo(TBAddPromocao, "UNIDADE", TFieldType::ftString, 6, "Unidade");
    AdicionarCampo(TBAddPromocao, "ULTIMA_COMPRA", TFieldType::ftDate, 0, "Últ. Compra");
    AdicionarCampo(TBAddPromocao, "ULTIMA_VENDA", TFieldType::ftDate, 0, "Últ. Venda");
    db::TField* tipo = AdicionarCampo(TBAddPromocao, "TIPOPERCENTUAL", TFieldType::ftString, 1, "Tipo");
    for (auto [nome, rotulo] : {std::pair{"PERCG", "% Geral"}, {"PERCV", "% A Vista"}, {"PERCP", "% A Prazo"}})
        AdicionarCampo(TBAddPromocao, nome, TFieldType::ftFloat, 0, rotulo)->DisplayFormat = "##0.##%";
    AdicionarCampo(TBAddPromocao, "DATAHORA_INICIO", TFieldType::ftDateTime, 0, "Início");
    AdicionarCampo(TBAddPromocao, "DATAHORA_FIM", TFieldType::ftDateTime, 0, "Fim");
    // The fields are declared before the data set is created, and the handlers below look them up
    // by name, so a new column belongs above this line.
    TBAddPromocao.CreateDataSet();

    // Writing either field from code also triggers its validation; that is how a description or a
    // search result fills the whole row through PRODUTO.
    TBAddPromocao.FieldByName("PRODUTO")->OnValidate = [this](db::TField& f) { produtoValidate(f); };
    TBAddPromocao.FieldByName("DESCRICAO")->OnValidate = [this](db::TField& f) { descricaoValidate(f); };
    // Changes only what is shown: the field keeps "0", "1" or "2", and another value appears as it
    // is.
    tipo->OnGetText = [](db::TField& f, std::string& texto, bool) {
        const std::string v = f.AsString();
        texto = v == "0" ? "Geral" : v == "1" ? "A Vista/A Prazo" : v == "2" ? "Forma de Pagto." : v;
    };
    // Turns a chosen text back into its code; text that matches none of the three is stored
    // unchanged, which lets a bare "1" through.
    tipo->OnSetText = [](db::TField& f, const std::string& texto) {
        for (int i = 0; i < 3; ++i)
            if (texto == TiposTexto[i]) {
                f.SetAsString(rtl::IntToStr(i));
                return;
            }
        f.SetAsString(texto);
    };
    tipo->OnChange = [this](db::TField&) { zerarPorTipo(); };
    // The rule runs again before the row is posted, because a percentage that does not belong to
    // the type can still be typed after the type was chosen.
    TBAddPromocao.BeforePost = [this](db::TDataSet&) { zerarPorTipo(); };

    // Created with this component as owner, which is why the destructor does not free it.
    FDMProdutos = ui::New<TDMProdutos>(this, BancoDados, true);
}

TDMPromocao::~TDMPromocao() { TBAddPromocao.Close(); }

// A database given to the constructor wins; otherwise the application's shared one is asked for at
// each call.
db::TIBDatabase* TDMPromocao::BancoDados() const { return FBancoDados ? FBancoDados : GetBancoDados(); }

// Type 0 keeps only the general percentage, type 1 only cash and term.
void TDMPromocao::zerarPorTipo() {
    // While a row is being filled the percentages are still arriving one by one, so none may be
    // zeroed halfway.
    if (FPreenchendo) return;
    // With general 10, cash 5 and term 3, type "0" leaves 10, 0, 0 and type "1" leaves 0, 5, 3.
    // Another type keeps all three.
    const std::string tipo = TBAddPromocao.FieldByName("TIPOPERCENTUAL")->AsString();
    if (tipo == "0") {
        TBAddPromocao.FieldByName("PERCP")->SetAsFloat(0);
        TBAddPromocao.FieldByName("PERCV")->SetAsFloat(0);
    } else if (tipo == "1") {
        TBAddPromocao.FieldByName("PERCG")->SetAsFloat(0);
    }
}

// Appends a row for each active product that matches the filter and returns how many were added.
// Rows already in the table stay, and a product already there is added again. Empty texts, zero
// codes and open date ranges put no condition on the query.
int TDMPromocao::Selecionar(const TFiltroPromocao& F) {
    std::string sql =
        "select PR.CODIGO, PR.DESCRICAO, PR.PVISTA, PR.SECAO, SE.DESCRICAO DESC_SECAO, PR.FORNECEDOR, "
        "PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR, PR.COLECAO, PR.ESTOQUEC, PR.UNIDADE, PR.DATAULTCOMPRA, "
        "PR.DATAULTVENDA\nfrom PRODUTOS PR\nleft join SECOES SE on (SE.CODIGO = PR.SECAO)\n"
        "left join PESSOAS PE on (PE.CODIGO = PR.FORNECEDOR)\nwhere PR.SITUACAO = 'A'";
    const bool compra = intervaloPromocao(F.UltimaCompraInicial, F.UltimaCompraFinal);
    const bool venda = intervaloPromocao(F.UltimaVendaInicial, F.UltimaVendaFinal);
    // Each condition added here has its parameter set further down under the same test. The two
    // must change together, or a parameter would be set that the text does not contain, or be left
    // without a value.
    if (!F.ProdutoInicial.empty()) sql += " and PR.CODIGO >= :PRODUTO_INICIAL";
    if (!F.ProdutoFinal.empty()) sql += " and PR.CODIGO <= :PRODUTO_FINAL";
    if (F.Secao != 0) sql += " and PR.SECAO = :SECAO";
    if (F.Fornecedor != 0) sql += " and PR.FORNECEDOR = :FORNECEDOR";
    if (!F.ColecaoInicial.empty()) sql += " and PR.COLECAO >= :COLECAO_INICIAL";
    if (!F.ColecaoFinal.empty()) sql += " and PR.COLECAO <= :COLECAO_FINAL";
    if (compra) sql += " and PR.DATAULTCOMPRA between :COMPRA_INICIAL and :COMPRA_FINAL";
    if (venda) sql += " and PR.DATAULTVENDA between :VENDA_INICIAL and :VENDA_FINAL";
    if (F.ApenasEmEstoque) sql += " and PR.ESTOQUEC > 0";
    sql += "\norder by PR.CODIGO";
    // With only one end of a range given, the other takes the open limit: a start date alone runs
    // up to DataMaximaFiltro.
    auto data = [](db::TIBSQL& q, const char* nome, rtl::TDateTime d, rtl::TDateTime aberta) {
        q.ParamByName(nome)->SetAsDate(d == 0 ? aberta : d);
    };
    int n = 0;
    // A row still being edited is posted before the flag goes up, so that its percentages still
    // get the rule of their type. Being outside the try, a failure here leaves the flag as it was.
    if (TBAddPromocao.State() != db::TDataSetState::dsBrowse) TBAddPromocao.Post();
    // From here on, writing PRODUTO does not start produtoValidate, which would query each product
    // again and put the default type and percentages in the row.
    FPreenchendo = true;
    try {
        ConsultarLinhas(
            sql,
            [&](db::TIBSQL& q) {
                if (!F.ProdutoInicial.empty()) q.ParamByName("PRODUTO_INICIAL")->SetAsString(F.ProdutoInicial);
                if (!F.ProdutoFinal.empty()) q.ParamByName("PRODUTO_FINAL")->SetAsString(F.ProdutoFinal);
                if (F.Secao != 0) q.ParamByName("SECAO")->SetAsInteger(F.Secao);
                if (F.Fornecedor != 0) q.ParamByName("FORNECEDOR")->SetAsInteger(F.Fornecedor);
                if (!F.ColecaoInicial.empty()) q.ParamByName("COLECAO_INICIAL")->SetAsString(F.ColecaoInicial);
                if (!F.ColecaoFinal.empty()) q.ParamByName("COLECAO_FINAL")->SetAsString(F.ColecaoFinal);
                if (compra) {
                    data(q, "COMPRA_INICIAL", F.UltimaCompraInicial, DataMinimaFiltro);
                    data(q, "COMPRA_FINAL", F.UltimaCompraFinal, DataMaximaFiltro);
                }
                if (venda) {
                    data(q, "VENDA_INICIAL", F.UltimaVendaInicial, DataMinimaFiltro);
                    data(q, "VENDA_FINAL", F.UltimaVendaFinal, DataMaximaFiltro);
                }
            },
            [&](db::TIBSQL& q) {
                TBAddPromocao.Append();
                auto campo = [&](const char* n) { return TBAddPromocao.FieldByName(n); };
                campo("PRODUTO")->SetAsString(q.FieldByName("CODIGO")->AsString());
                campo("DESCRICAO")->SetAsString(q.FieldByName("DESCRICAO")->AsString());
                campo("PVISTA")->SetAsCurrency(q.FieldByName("PVISTA")->AsCurrency());
                campo("SECAO")->SetAsString(
                    juntarPromocao(q.FieldByName("SECAO")->AsInteger(), q.FieldByName("DESC_SECAO")->AsString()));
                campo("FORNECEDOR")->SetAsString(
                    juntarPromocao(q.FieldByName("FORNECEDOR")->AsInteger(), q.FieldByName("NOME_FORNECEDOR")->AsString()));
                campo("COLECAO")->SetAsString(q.FieldByName("COLECAO")->AsString());
                campo("ESTOQUE")->SetAsFloat(q.FieldByName("ESTOQUEC")->AsFloat());
                campo("UNIDADE")->SetAsString(q.FieldByName("UNIDADE")->AsString());
                for (auto [de, para] : {std::pair{"DATAULTCOMPRA", "ULTIMA_COMPRA"}, {"DATAULTVENDA", "ULTIMA_VENDA"}}) {
                    // A null purchase or sale date becomes 0 and is then not written, so the
                    // column stays null instead of showing a date near day zero.
                    const rtl::TDateTime d = q.FieldByName(de)->IsNull() ? 0 : q.FieldByName(de)->AsDateTime();
                    if (d > 0) campo(para)->SetAsDateTime(d);
                }
                campo("TIPOPERCENTUAL")->SetAsString(rtl::IntToStr(F.Tipo));
                campo("PERCG")->SetAsFloat(F.PercGeral);
                campo("PERCV")->SetAsFloat(F.PercVista);
                campo("PERCP")->SetAsFloat(F.PercPrazo);
                // DateOf drops the time of day, so a value holding only a time, such as 0.5 for
                // noon, counts as no date and the column stays null.
                if (rtl::DateOf(F.Inicio) > 0) campo("DATAHORA_INICIO")->SetAsDateTime(F.Inicio);
                if (rtl::DateOf(F.Fim) > 0) campo("DATAHORA_FIM")->SetAsDateTime(F.Fim);
                TBAddPromocao.Post();
                ++n;
            },
            BancoDados());
    } catch (...) {
        // Only the half-filled row is dropped; rows posted before the failure remain. The flag
        // must come down before the exception goes on, or later edits would skip validation.
        if (TBAddPromocao.State() != db::TDataSetState::dsBrowse) TBAddPromocao.Cancel();
        FPreenchendo = false;
        throw;
    }
    FPreenchendo = false;
    return n;
}

// Checks a typed product code and fills the row from the product as a side effect. A blank code
// passes without a lookup; a code that is unknown or belongs to an inactive product raises an
// exception, which keeps the value from being accepted.
void TDMPromocao::produtoValidate(db::TField& Campo) {
    if (FPreenchendo) return;
    const std::string codigo = rtl::Trim(Campo.AsString());
    if (codigo.empty()) return;
    bool achou = false;
    ConsultarLinhas(
        "select PR.CODIGO, PR.DESCRICAO, PR.PVISTA, PR.SECAO, SE.DESCRICAO DESC_SECAO, PR.FORNECEDOR_CUSTO, "
        "PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR, PR.COLECAO\nfrom PRODUTOS PR\n"
        "left join SECOES SE on (SE.CODIGO = PR.SECAO)\nleft join PESSOAS PE on (PE.CODIGO = PR.FORNECEDOR_CUSTO)\n"
        "where PR.CODIGO = :CODIGO and PR.SITUACAO = 'A'",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            // Without the flag, writing DESCRICAO would start a description search, and writing
            // the type would zero percentages in the middle of the fill.
            FPreenchendo = true;
            auto campo = [&](const char* n) { return TBAddPromocao.FieldByName(n); };
            // Remembered so that descricaoValidate can tell an edited description from an
            // untouched one, and can put it back when a search finds nothing.
            FUltimaDescricao = q.FieldByName("DESCRICAO")->AsString();
            campo("DESCRICAO")->SetAsString(FUltimaDescricao);
            campo("PVISTA")->SetAsCurrency(q.FieldByName("PVISTA")->AsCurrency());
            campo("SECAO")->SetAsString(
                juntarPromocao(q.FieldByName("SECAO")->AsInteger(), q.FieldByName("DESC_SECAO")->AsString()));
            campo("FORNECEDOR")->SetAsString(
                juntarPromocao(q.FieldByName("FORNECEDOR_CUSTO")->AsInteger(), q.FieldByName("NOME_FORNECEDOR")->AsString()));
            campo("COLECAO")->SetAsString(q.FieldByName("COLECAO")->AsString());
            // A row entered singly takes the type and percentages held by this object, where
            // Selecionar takes them from its filter.
            campo("TIPOPERCENTUAL")->SetAsString(rtl::IntToStr(FTipoPercentual));
            campo("PERCG")->SetAsFloat(FPercGeral);
            campo("PERCV")->SetAsFloat(FPercVista);
            campo("PERCP")->SetAsFloat(FPercPrazo);
            FPreenchendo = false;
        },
        BancoDados());
    // The field's label opens the message, as in "Produto 'X9' não encontrado".
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), codigo}));
}

// Treats a typed description as a search. A product found is written to PRODUTO, whose validation
// replaces the typed text with the registered description and fills the other columns; with no
// product, the last known description comes back.
void TDMPromocao::descricaoValidate(db::TField& Campo) {
    if (FPreenchendo) return;
    const std::string texto = Campo.AsString();
    // Unchanged text needs no search, so leaving the column without an edit has no effect.
    if (texto == FUltimaDescricao) return;
    std::string codigo;
    if (!rtl::Trim(texto).empty() && FDMProdutos->Localizar("DESCRICAO", texto, 2, true) &&
        ModuloTemRegistro(FDMProdutos))
        codigo = FDMProdutos->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    if (codigo.empty()) {
        // The flag keeps this write, made inside the field's own validation, from starting the
        // validation again.
        FPreenchendo = true;
        Campo.SetAsString(FUltimaDescricao);
        FPreenchendo = false;
        return;
    }
    TBAddPromocao.FieldByName("PRODUTO")->SetAsString(codigo);
}

void TDMPromocao::PesquisarProduto() {
    // A cancelled search or an empty result leaves the row untouched and does not put the table in
    // edit mode.
    if (!FDMProdutos->Pesquisar(false) || !ModuloTemRegistro(FDMProdutos)) return;
    // A row already being inserted or edited is continued; only a table at rest needs Edit before
    // a field can be written.
    if (TBAddPromocao.State() == db::TDataSetState::dsBrowse) TBAddPromocao.Edit();
    TBAddPromocao.FieldByName("PRODUTO")->SetAsString(FDMProdutos->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// Writes the rows all together or not at all. A database error is shown to the user and answered
// with false, with the rows kept in the table for another attempt; true means they are stored and
// the table is empty.
bool TDMPromocao::Gravar() {
    // The row being edited has to be posted to be part of the loop. Being outside the try, an
    // error raised here goes to the caller and not to the message box.
    if (TBAddPromocao.State() != db::TDataSetState::dsBrowse) TBAddPromocao.Post();
    db::TIBDatabase* bd = BancoDados();
    auto tr = NovaTransacao(bd);
    try {
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(bd, tr.get());
        // NIVEL numbers the promotions of one product: the first gets 0 + 1 = 1, and a product
        // whose highest is 3 gets 4. A product listed twice gets two successive numbers, because
        // the second insert sees the first within the same transaction.
        q.SQL().SetText(
            "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, DATAHORA_INICIO, DATAHORA_FIM, TIPO, PROMG, PROMV, PROMP) "
            "values (:CODIGO, (select COALESCE(max(NIVEL), 0)+1 from PRODUTOS_PROMOCAO where CODIGO = :CODIGO), "
            ":DATAHORA_INICIO, :DATAHORA_FIM, :TIPO, :PROMG, :PROMV, :PROMP)");
        for (TBAddPromocao.First(); !TBAddPromocao.Eof(); TBAddPromocao.Next()) {
            auto campo = [&](const char* n) { return TBAddPromocao.FieldByName(n); };
            q.ParamByName("CODIGO")->SetAsString(rtl::Trim(campo("PRODUTO")->AsString()));
            for (auto [de, para] : {std::pair{"DATAHORA_INICIO", "DATAHORA_INICIO"}, {"DATAHORA_FIM", "DATAHORA_FIM"}}) {
                const rtl::TDateTime d = campo(de)->IsNull() ? 0 : campo(de)->AsDateTime();
                // The same statement serves each row, so a missing date must be cleared
                // explicitly; otherwise the date of the previous row would be stored again.
                if (rtl::DateOf(d) > 0) q.ParamByName(para)->SetAsDateTime(d);
                else q.ParamByName(para)->Clear();
            }
            q.ParamByName("TIPO")->SetAsString(campo("TIPOPERCENTUAL")->AsString());
            q.ParamByName("PROMG")->SetAsFloat(campo("PERCG")->AsFloat());
            q.ParamByName("PROMV")->SetAsFloat(campo("PERCV")->AsFloat());
            q.ParamByName("PROMP")->SetAsFloat(campo("PERCP")->AsFloat());
            q.ExecQuery();
            q.Close();
        }
        // Reached only after the last row went in; an exception on the way skips the commit.
        guarda.Commit();
    } catch (const std::exception& e) {
        ui::MessageBox("", std::string("Erro na atualização. Mensagem: ") + e.what(), ui::mtError, ui::mbOK);
        return false;
    }
    // Emptied only after the commit, since until then these rows are the only copy of what the
    // user entered.
    TBAddPromocao.EmptyDataSet();
    return true;
}

}  // namespace quarv
