/*
 * Keeps stock adjustments: a header and its items, where each item sets the counted stock against
 * the stock computed for the header's date. Moving to an item remembers its totals and its product
 * key; posting or deleting it then applies the difference to the header totals and to the count of
 * items per product. That count tells whether the computed stock is already carried by another
 * item, since it must enter only once. Saving sums the items again, so the running totals serve
 * only the screen until then. Product and stock lookups share one read-only transaction.
 */
#include "business/products/AjusteDados.h"

#include <cmath>

#include "business/products/ProdutosConfig.h"
#include "business/products/ProdutosDados.h"
#include "business/products/TiposProduto.h"
#include "common/DataSetIterator.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

namespace {

// Columns written to AJUSTE. NOME_RESPONSAVEL is left out because it comes from the join with
// PESSOAS.
constexpr const char* ColunasAjuste[] = {"NUMERO",      "EMPRESA_ID",  "DATA",
                                         "DATA_LANCAMENTO", "RESPONSAVEL", "CUSTO_TOTAL",
                                         "VALORTOTAL",  "INCLUIR_QTD_A_ENTREGAR_ESTOQUE", "OBSERVACOES"};
// Columns written to ITAJUSTE. Unit, factor, prices and both stocks are stored with the item, so a
// later change to the product does not alter an old adjustment; the texts joined from PRODUTOS are
// not stored.
constexpr const char* ColunasItem[] = {"NUMERO", "ITEM",   "PRODUTO",      "NUMERO_SERIE", "UNIDADE",
                                       "FATOR_UNIDADE", "PCUSTO", "PVISTA", "ESTOQUEATUAL", "ESTOQUEREAL"};

bool emEdicao(const db::TDataSet& d) { return db::InEditModes(d.State()); }

// The -2 is a power of ten: values are rounded to hundredths, as 10.456 to 10.46.
double arredondar2(double v) { return rtl::SimpleRoundTo(v, -2); }

// A quantity as the stored numeric(18,4) keeps it.
double quatroCasas(double v) { return rtl::SimpleRoundTo(v, -4); }

}  // namespace

// Active products by code, main barcode, description (its beginning) or
// reference, and those whose other unit has the barcode (the row gives that
// unit, its factor and the price in it of the table :TABELA). One select per
// way, each on its index: a reading looks up a few rows, not the whole
// table. The section is joined on an expression ("+ 0") so that no select is
// driven by the section's foreign key, which a database whose index
// statistics date from an empty table would prefer, reading every product.
std::string SQLProdutoLido() {
    // Table 0 means the product's own cash price. For another table the price comes from
    // PRODUTOS_PRECOS, and VALOR is null when the product has no row there.
    const std::string valor =
        " cast(iif(:TABELA = 0, P.PVISTA, (select PP.VALOR from PRODUTOS_PRECOS PP where PP.PRODUTO = P.CODIGO\n"
        "   and PP.PRECO = :TABELA)) as numeric(18,4)) VALOR,\n";
    // Shared by the first four selects. A union matches columns by position, so a column added
    // here also needs its counterpart in the last select, which writes out its own list.
    const std::string colunas =
        "select P.CODIGO, P.DESCRICAO, P.UNIDADE, S.DESCRICAO DESCSECAO,\n" + valor +
        " P.NCM, P.FRACIONADO, coalesce(P.FATOR_UNIDADE, 1) FATOR_UNIDADE, coalesce(P.FATOR_UNIDADE, 1) "
        "FATOR_UNIDADE_PRODUTO\n";
    const std::string produto = "from PRODUTOS P inner join SECOES S on (S.CODIGO = P.SECAO + 0)\n"
                                "where coalesce(P.SITUACAO, 'A') = 'A' and ";
    // The plain union drops equal rows, so a product found both by code and by barcode comes once.
    // The test for an empty description is needed because every text starts with an empty one. In
    // the last select the price is brought to the other unit: a product priced 24.00 with factor
    // 12 gives 24 / 12 * 1 = 2.00 for a unit of factor 1. A null or zero product factor divides by
    // 1. Rows come by description, then code.
    return colunas + produto + "P.CODIGO = :CODIGO\nunion\n" +
        colunas + produto + "P.CODIGO_BARRAS = :CODIGO_BARRAS\nunion\n" +
        colunas + produto +
        "cast(:DESCRICAO as varchar(60)) <> '' and P.DESCRICAO starting with :DESCRICAO\nunion\n" +
        colunas +
        "from REFERENCIAS R inner join PRODUTOS P on (P.CODIGO = R.PRODUTO)\n"
        "inner join SECOES S on (S.CODIGO = P.SECAO + 0)\n"
        "where coalesce(P.SITUACAO, 'A') = 'A' and R.REFERENCIA = :REFERENCIA\nunion\n"
        "select P.CODIGO, P.DESCRICAO, U.UNIDADE, S.DESCRICAO,\n"
        " cast(iif(:TABELA = 0, P.PVISTA, (select PP.VALOR from PRODUTOS_PRECOS PP where PP.PRODUTO = P.CODIGO\n"
        "   and PP.PRECO = :TABELA)) / iif(coalesce(P.FATOR_UNIDADE, 0) = 0, 1, P.FATOR_UNIDADE)\n"
        "   * coalesce(U.FATOR_UNIDADE, 1) as numeric(18,4)),\n"
        " P.NCM, iif(coalesce(U.FRACIONADO, 1) = 1, 'S', 'N'), coalesce(U.FATOR_UNIDADE, 1), "
        "coalesce(P.FATOR_UNIDADE, 1)\n"
        "from PRODUTOS_UNIDADES U inner join PRODUTOS P on (P.CODIGO = U.PRODUTO)\n"
        "inner join SECOES S on (S.CODIGO = P.SECAO + 0)\n"
        "where coalesce(P.SITUACAO, 'A') = 'A' and U.CODIGO_BARRAS = :CODIGO_BARRAS\n"
        "order by 2, 1";
}

TDMAjuste::TDMAjuste(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMAjuste");
    db::TIBDataSet& t = TabelaPrincipal;
    auto origem = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* o, int tag = 0,
                      bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, o, tag, obrigatorio);
    };
    origem("NUMERO", TFieldType::ftInteger, 0, "Nº do ajuste", "A.NUMERO", 1)->DisplayFormat = "00000";
    origem("EMPRESA_ID", TFieldType::ftInteger, 0, "Empresa", "A.EMPRESA_ID", 0, true);
    origem("DATA", TFieldType::ftDate, 0, "Data do estoque", "A.DATA", 0, true);
    origem("DATA_LANCAMENTO", TFieldType::ftDate, 0, "Data do lançamento", "A.DATA_LANCAMENTO");
    db::TField* resp = origem("RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável", "A.RESPONSAVEL");
    resp->DisplayFormat = "00000";
    // Accepts only a code found in PESSOAS and fills the name beside it. An empty field passes
    // without a lookup.
    resp->OnValidate = [this](db::TField& f) {
        if (f.IsNull()) return;
        std::string nome;
        // Kept apart from the name, since a person may exist with an empty name.
        bool achou = false;
        ConsultarLinhas(
            "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :C",
            [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                nome = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        AtribuirCalculado(*TabelaPrincipal.FieldByName("NOME_RESPONSAVEL"), rtl::Variant(nome));
    };
    origem("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do responsável", "P.NOME_RAZAOSOCIAL")->ReadOnly = true;
    origem("CUSTO_TOTAL", TFieldType::ftBCD, 2, "Custo total R$", "A.CUSTO_TOTAL")->DisplayFormat = ",0.00";
    origem("VALORTOTAL", TFieldType::ftBCD, 4, "Valor total R$", "A.VALORTOTAL")->DisplayFormat = ",0.00";
    origem("INCLUIR_QTD_A_ENTREGAR_ESTOQUE", TFieldType::ftInteger, 0, "Incluir qtd. a entregar",
           "A.INCLUIR_QTD_A_ENTREGAR_ESTOQUE");
    origem("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "A.OBSERVACOES");
    // The select for one row is the main one with the key added, so a reread header also brings
    // the responsible's name.
    DefinirSQLAtualizacao(t, "AJUSTE", std::vector<std::string>(std::begin(ColunasAjuste), std::end(ColunasAjuste)),
                          {"NUMERO"}, GetSQLPrincipal() + "\nwhere A.NUMERO = :NUMERO");
    t.GeneratorField.Generator = "GEN_AJUSTE_NUMERO";
    t.GeneratorField.Field = "NUMERO";
    t.AfterEdit = [this](db::TDataSet& d) {
        // The responsible is always the last user who changed it.
        if (!FGravando) AtribuirCalculado(*d.FieldByName("RESPONSAVEL"), rtl::Variant(Usuario.Codigo));
    };

    db::TIBDataSet& d = TabelaDetalhe;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, int tag = 0,
                     bool obrigatorio = false) { return AdicionarCampo(d, nome, tipo, tamanho, rotulo, tag, obrigatorio); };
    campo("NUMERO", TFieldType::ftInteger, 0, "Nº Ajuste", 1);
    campo("ITEM", TFieldType::ftInteger, 0, "Item")->ReadOnly = true;
    campo("PRODUTO", TFieldType::ftString, 16, "Produto", 1, true)->OnValidate = [this](db::TField& f) {
        validarProduto(f);
    };
    campo("NUMERO_SERIE", TFieldType::ftString, 20, "Nº de série", 1)->ReadOnly = true;
    campo("UNIDADE", TFieldType::ftString, 6, "Un.", 1, true)->OnValidate = [this](db::TField& f) { validarUnidade(f); };
    campo("FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator da unidade", 0, true);
    for (const auto& [n, r] : {std::pair{"PCUSTO", "Custo R$"}, std::pair{"PVISTA", "À Vista R$"}}) {
        db::TField* f = campo(n, TFieldType::ftBCD, 4, r);
        f->DisplayFormat = ",0.00##";
        f->ReadOnly = true;
    }
    db::TField* atual = campo("ESTOQUEATUAL", TFieldType::ftBCD, 4, "Estoque");
    atual->DisplayFormat = ",0.####";
    atual->ReadOnly = true;
    db::TField* real = campo("ESTOQUEREAL", TFieldType::ftBCD, 4, "Estoque Real");
    real->DisplayFormat = ",0.####";
    real->OnValidate = [this](db::TField& f) {
        // Only values above the limit are refused; with the default of 1000000, a count of exactly
        // 1000000 passes.
        if (f.AsFloat() > FConfig.QuantidadeMaxima) throw rtl::Exception(MsgQuantidadeInvalida);
    };
    db::TField* ref = campo("REFERENCIA", TFieldType::ftString, 13, "Referência");
    ref->OnValidate = [this](db::TField& f) { localizarPorReferencia(f); };
    db::TField* barras = campo("CODIGO_BARRAS", TFieldType::ftString, 20, "Cód. Barras");
    barras->OnValidate = [this](db::TField& f) { localizarPorCodigoBarras(f); };
    db::TField* desc = campo("DESCRICAO", TFieldType::ftString, 60, "Descrição");
    desc->OnValidate = [this](db::TField& f) { localizarPorDescricao(f); };
    // The three columns always show the product's own texts once it is known.
    auto restaurar = [this](db::TField& f, const std::string* lembrado) {
        // Puts back the remembered text when something else was typed: with "CANETA" remembered,
        // "CAN" turns into "CANETA" again. FDefinindoProduto lets the module write a new product's
        // texts without having them undone. The comparison also ends the cycle if the assignment
        // raises the change event again, as the texts are then equal. An empty remembered text is
        // written as null.
        if (!FDefinindoProduto && f.AsString() != *lembrado)
            AtribuirCalculado(f, lembrado->empty() ? rtl::Variant() : rtl::Variant(*lembrado));
    };
    // The handlers receive the address of the member, not a copy of its text, so each change is
    // compared with the product known at that moment.
    ref->OnChange = [this, restaurar](db::TField& f) { restaurar(f, &FReferencia); };
    barras->OnChange = [this, restaurar](db::TField& f) { restaurar(f, &FCodigoBarras); };
    desc->OnChange = [this, restaurar](db::TField& f) { restaurar(f, &FDescricao); };
    campo("MODELO", TFieldType::ftString, 15, "Modelo")->ReadOnly = true;
    campo("COR", TFieldType::ftString, 40, "Cor")->ReadOnly = true;
    campo("TAMANHO", TFieldType::ftString, 3, "Tam.")->ReadOnly = true;
    campo("FATOR_UNIDADE_PRODUTO", TFieldType::ftFloat, 0, "Fator do produto")->ReadOnly = true;
    // Makes fields that exist only in memory; OnCalcFields fills them and the item's select and
    // update leave them out.
    auto calculado = [&](const char* nome, const char* rotulo, const char* formato) {
        db::TField* f = d.AddField(nome, TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(rotulo);
        f->DisplayFormat = formato;
    };
    calculado("QUANTAJUSTE", "Quant. Ajuste", ",0.####");
    calculado("VALORTOTAL", "Valor total R$", ",0.00");
    calculado("CUSTO_TOTAL", "Custo total R$", ",0.00");
    calculado("FATOR_CONVERSAO", "Fator", ",0.000#####");
    // The item's fields are made here once, so the handler (run at every
    // change of a field) keeps them instead of looking each one up.
    struct TCamposCalculo {
        db::TField *Real, *Atual, *Quant, *PVista, *PCusto, *Valor, *Custo, *FatorProduto, *Fator, *Conversao;
    };
    // Must come after the fields above are made, as it looks each one up by name. The handler
    // copies these pointers, so the fields have to live as long as the dataset and must not be
    // made again.
    const TCamposCalculo c{d.FieldByName("ESTOQUEREAL"), d.FieldByName("ESTOQUEATUAL"), d.FieldByName("QUANTAJUSTE"),
                           d.FieldByName("PVISTA"), d.FieldByName("PCUSTO"), d.FieldByName("VALORTOTAL"),
                           d.FieldByName("CUSTO_TOTAL"), d.FieldByName("FATOR_UNIDADE_PRODUTO"),
                           d.FieldByName("FATOR_UNIDADE"), d.FieldByName("FATOR_CONVERSAO")};
    d.OnCalcFields = [c](db::TDataSet&) {
        // The adjustment is counted minus computed stock. Counting 12 against 10 gives 2, and at a
        // price of 3.50 a value of 7.00; counting 8 gives -2 and -7.00. A shortage therefore
        // lowers the header totals.
        const double q = c.Real->AsFloat() - c.Atual->AsFloat();
        c.Quant->SetAsFloat(q);
        c.Valor->SetAsFloat(arredondar2(q * c.PVista->AsFloat()));
        c.Custo->SetAsFloat(arredondar2(q * c.PCusto->AsFloat()));
        const double fp = c.FatorProduto->AsFloat();
        // How many product units fit in the item's unit: an item factor of 12 over a product
        // factor of 1 gives 12. A zero product factor gives 0 instead of a division by zero.
        c.Conversao->SetAsFloat(fp != 0 ? c.Fator->AsFloat() / fp : 0);
    };
    // Texts and the product's factor are read from PRODUTOS as they are now, while prices, unit
    // and stocks come from the item as it was stored.
    d.SelectSQL().SetText(
        "select I.NUMERO, I.ITEM, I.PRODUTO, I.NUMERO_SERIE, I.UNIDADE, I.FATOR_UNIDADE, I.PCUSTO, I.PVISTA,\n"
        " I.ESTOQUEATUAL, I.ESTOQUEREAL, PR.PRIMREF REFERENCIA, PR.CODIGO_BARRAS, PR.DESCRICAO, PR.MODELO, PR.COR,\n"
        " PR.TAMANHO, PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO\n"
        "from ITAJUSTE I\ninner join PRODUTOS PR on (PR.CODIGO = I.PRODUTO)\n"
        "where I.NUMERO = :NUMERO\norder by I.NUMERO, I.ITEM");
    DefinirSQLAtualizacao(d, "ITAJUSTE", std::vector<std::string>(std::begin(ColunasItem), std::end(ColunasItem)),
                          {"NUMERO", "ITEM"});
    // The row is gone when AfterDelete runs, so the stock it carried and its unit factor are kept
    // here for passing on to another item.
    d.BeforeDelete = [this](db::TDataSet& ds) {
        FEstoqueAtualRemovido = ds.FieldByName("ESTOQUEATUAL")->AsFloat();
        FFatorRemovido = ds.FieldByName("FATOR_UNIDADE")->AsFloat();
    };

    // Lookups run in a read-only transaction of their own. Read committed lets each statement see
    // what other stations have committed since the last one, and rec_version reads the last
    // committed version of a row that someone is changing instead of failing on it.
    TRConsulta.Params().Add("read_committed");
    TRConsulta.Params().Add("rec_version");
    TRConsulta.Params().Add("nowait");
    TRConsulta.Params().Add("read");
    qryProduto.SetTransaction(&TRConsulta);
    qryProduto.SelectSQL().SetText(SQLProdutoLido());
    // The product at the stock date; the second form also gives its stock,
    // read with the row when the item will need it (one statement fewer a
    // reading).
    const std::string produtoNaData =
        "select P.CODIGO, P.DESCRICAO, P.PRIMREF, P.CODIGO_BARRAS, P.UNIDADE, coalesce(P.FATOR_UNIDADE, 1), P.MODELO,\n"
        " P.COR, P.TAMANHO, coalesce(P.SITUACAO, 'A'), coalesce(P.PVISTA, 0),\n"
        " coalesce((select VALOR from SP_PRECO_MEDIO(P.CODIGO, :DATA)), 0),\n"
        " coalesce(iif(:DATA = DIA_LOJA(), P.PCUSTOR, (select first 1 H.PCUSTOR from HISTORICO_CUSTO H\n"
        "   where H.PRODUTO = P.CODIGO and cast(H.DATA_HORA as date) <= :DATA order by H.DATA_HORA desc, H.ID desc)),\n"
        "   P.PCUSTOR, 0)";
    QyProduto.SetTransaction(&TRConsulta);
    // The cost depends on the date. When :DATA equals DIA_LOJA() it is the product's current
    // PCUSTOR; for another date it is the latest HISTORICO_CUSTO entry up to that day, with the ID
    // deciding between equal times. Without such an entry the current cost is used, and then 0.
    QyProduto.SQL().SetText(produtoNaData + "\nfrom PRODUTOS P where P.CODIGO = :CODIGO");
    QyProdutoEstoque.SetTransaction(&TRConsulta);
    // The stock is added as the last column, so the columns before it keep the same positions in
    // both queries.
    QyProdutoEstoque.SQL().SetText(
        produtoNaData +
        ",\n (select ESTOQUE from SP_ESTOQUEPRO('P', :DATA, P.CODIGO, NULL, NULL, NULL, 'S', 'S', 'S'))\n"
        "from PRODUTOS P where P.CODIGO = :CODIGO");
    QyEstoque.SetTransaction(&TRConsulta);
    QyEstoque.SQL().SetText("SELECT ESTOQUE FROM SP_ESTOQUEPRO('P', :DATA, :CODIGO, NULL, NULL, NULL, 'S', 'S', 'S');");
    QyEstoqueSeriacao.SetTransaction(&TRConsulta);
    QyEstoqueSeriacao.SQL().SetText("select ESTOQUE from SP_ESTOQUE_SERIACAO(:DATA, :PRODUTO, :NUMERO_SERIE)");
    // What is sold with delivery and not yet delivered, exchanged or
    // returned, in the product's unit.
    QyAEntregar.SetTransaction(&TRConsulta);
    // Quantities are summed times their unit factors and divided by the product's factor at the
    // end. With 10 boxes of 12 sold, 3 delivered and 1 returned, 120 - 36 - 12 = 72, and a product
    // factor of 12 gives 6. The left join keeps one row with zero for a product without such
    // sales. A product of TIPO 9 gives no row, which estoqueDoProduto takes as zero.
    QyAEntregar.SQL().SetText(
        "select (coalesce(sum(IV.QUANT * IV.FATOR_UNIDADE), 0)\n"
        " - coalesce(sum((select sum(IE.QUANTIDADE * IE.FATOR_UNIDADE) from ITEM_ENTREGA IE\n"
        "     where IE.NUMERO_VENDA = IV.NUMERO and IE.ITEM_VENDA = IV.ITEM and exists(select 1 from ENTREGA E\n"
        "     where E.ID = IE.ID and E.SITUACAO in (:COD_ENTREGUE, :COD_EM_ENTREGA)))), 0)\n"
        " - coalesce(sum((select sum(IT.QUANTIDADE * IT.FATOR_UNIDADE) from ITTROCA IT\n"
        "     where IT.PEDIDO = IV.NUMERO and IT.ITEM = IV.ITEM and exists(select 1 from TROCAS T\n"
        "     where T.NUMERO = IT.NUMERO and coalesce(T.TIPO_DEVOLUCAO, 0) = :TIPO_DEVOLUCAO))), 0)\n"
        " - coalesce(sum((select sum(IC.QUANT * IC.FATOR_UNIDADE) from ITCOMPRA IC\n"
        "     where IC.PEDIDO_NUMERO = IV.NUMERO and IC.PEDIDO_ITEM = IV.ITEM and IC.TIPO = 'DV'\n"
        "     and exists(select 1 from COMPRAS C where C.NUMPEDIDO = IC.NUMPEDIDO\n"
        "     and coalesce(C.TIPO_DEVOLUCAO, 0) = :TIPO_DEVOLUCAO))), 0)) / X.FP QTD_A_ENTREGAR\n"
        "from (select iif(coalesce(P.FATOR_UNIDADE, 0) = 0, 1, P.FATOR_UNIDADE) FP from PRODUTOS P\n"
        "  where P.CODIGO = :PRODUTO and coalesce(P.TIPO, 0) <> 9) X\n"
        "left join ITVENDA IV on (IV.PRODUTO = :PRODUTO and exists(select 1 from VENDAS V\n"
        "  where V.NUMERO = IV.NUMERO and V.TIPO = 'V' and coalesce(V.TIPO_ENTREGA, 0) > 0))\n"
        "group by X.FP");
}

TDMAjuste::~TDMAjuste() = default;

std::string TDMAjuste::GetSQLPrincipal() {
    // Has no where clause, since the constructor adds its own to this text. The left join keeps
    // adjustments that have no responsible.
    return "select A.NUMERO, A.EMPRESA_ID, A.DATA, A.DATA_LANCAMENTO, A.RESPONSAVEL,\n"
           " P.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, A.CUSTO_TOTAL, A.VALORTOTAL, A.INCLUIR_QTD_A_ENTREGAR_ESTOQUE,\n"
           " A.OBSERVACOES\nfrom AJUSTE A\nleft join PESSOAS P on (P.CODIGO = A.RESPONSAVEL)";
}

void TDMAjuste::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    if (!FBancoDados) return;
    // The open transaction belongs to the previous database and must end before the new one is
    // set. Nothing is lost, as it only reads.
    if (TRConsulta.InTransaction()) TRConsulta.Rollback();
    TRConsulta.SetDefaultDatabase(FBancoDados);
    qryProduto.SetDatabase(FBancoDados);
    for (db::TIBSQL* q : {&QyEstoque, &QyEstoqueSeriacao, &QyAEntregar, &QyProduto, &QyProdutoEstoque}) q->SetDatabase(FBancoDados);
    // The products module is made on demand, so there may be none to move yet.
    if (FProdutos) FProdutos->SetBancoDados(FBancoDados);
    // The settings are stored in the database, so those of the previous one no longer apply.
    lerConfiguracao();
}

void TDMAjuste::lerConfiguracao() {
    if (!FBancoDados) return;
    FConfig.UsarCustoReposicao = LerConfiguracaoBool("ajustes.usar_custo_reposicao", true, false, FBancoDados);
    FConfig.TipoVisualizacaoSeriacao = LerConfiguracaoInt("ajustes.tipo_visualizacao_seriacao", 0, false, FBancoDados);
    FConfig.IncluirQtdAEntregar = LerConfiguracaoBool("ajustes.incluir_qtd_a_entregar_estoque", false, false, FBancoDados);
    FConfig.QuantidadeMaxima = LerConfiguracaoInt("ajuste.quantidade_maxima", 1000000, false, FBancoDados);
    FConfig.MostrarModelo = LerConfiguracaoBool("ajustes.mostrar_modelo", false, false, FBancoDados);
    FConfig.MostrarCor = LerConfiguracaoBool("ajustes.mostrar_cor", false, false, FBancoDados);
    FConfig.MostrarTamanho = LerConfiguracaoBool("ajustes.mostrar_tamanho", false, false, FBancoDados);
    // Declared outside the if so that an object it may hold outlives the use of the pointer.
    std::unique_ptr<TParametros> temporario;
    if (TParametros* p = ParametrosDoModulo(*this, temporario)) {
        const int id = p->GetIdentificacaoProdutoAjuste();
        // 1 chooses the reference and 2 the barcode; 0 and other values fall back to the code.
        // Without parameters the previous choice stays.
        FConfig.IdentificacaoProduto = id == 2 ? "B" : id == 1 ? "R" : "C";
    }
    // Only the column the company identifies products by takes typing.
    TabelaDetalhe.FieldByName("PRODUTO")->ReadOnly = FConfig.IdentificacaoProduto != "C";
    TabelaDetalhe.FieldByName("REFERENCIA")->ReadOnly = FConfig.IdentificacaoProduto != "R";
    TabelaDetalhe.FieldByName("CODIGO_BARRAS")->ReadOnly = FConfig.IdentificacaoProduto != "B";
}

// Made at first use and kept for later calls. It lists only active products, in line with the
// search in SQLProdutoLido.
TDMProdutos& TDMAjuste::Produtos() {
    if (!FProdutos) {
        FProdutos = ui::New<TDMProdutos>(this, FBancoDados, true, true);
        FProdutos->SetMostrarInativos(false);
    }
    return *FProdutos;
}

bool TDMAjuste::CabecalhoEmEdicao() const { return emEdicao(TabelaPrincipal); }

std::string TDMAjuste::rotuloIdentificacao() const {
    return FConfig.IdentificacaoProduto == "R" ? "Referência" : FConfig.IdentificacaoProduto == "B" ? "Código de Barras"
                                                                                                  : "Código";
}

// ---- Access code ----

bool TDMAjuste::ValidarCodigoAcesso() {
    // Read at each use: the parameters register or another station may
    // have changed it since the module was made.
    std::string armazenado;
    // A missing row, a null and a column of blanks all end as an empty text, which leads to the
    // first definition of the code below.
    ConsultarLinhas(
        "select SENHAAJUSTE from PARAMETROS where EMPRESA = 1", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) { armazenado = rtl::Trim(q.Fields(0)->AsString()); }, FBancoDados);
    // Writes outside the module's own transaction, so the new code does not depend on the
    // adjustment being saved or cancelled later.
    auto gravar = [this](const std::string& hash) {
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText("update PARAMETROS set SENHAAJUSTE = :S where EMPRESA = 1");
            q.ParamByName("S")->SetAsString(hash);
            q.ExecQuery();
        });
    };
    if (armazenado.empty()) {
        // A company made without the code (the first start's demonstration
        // company) sets it now, asked twice.
        std::string hash;
        try {
            hash = JanelasCadastro().PedirNovoCodigoAcesso(nullptr);
        } catch (const rtl::EAbort&) {
            // Giving up the dialog stores nothing and refuses the operation; the next attempt asks
            // for a new code again.
            return false;
        }
        gravar(hash);
        return true;
    }
    return JanelasCadastro().ConferirCodigoAcesso(armazenado, nullptr);
}

void TDMAjuste::Novo() {
    // The order of the tests matters: in internal mode, or with the code waived, no dialog opens.
    // When the code is refused the method returns quietly and the dataset keeps its state. Alterar
    // and Excluir follow the same rule.
    if (FModoInterno || FDispensarCodigoAcesso || ValidarCodigoAcesso()) TDMCadastro1xNQUARV::Novo();
}

void TDMAjuste::Alterar() {
    if (FModoInterno || FDispensarCodigoAcesso || ValidarCodigoAcesso()) TDMCadastro1xNQUARV::Alterar();
}

bool TDMAjuste::Excluir() {
    if (FModoInterno || FDispensarCodigoAcesso || ValidarCodigoAcesso()) return TDMCadastro1xNQUARV::Excluir();
    // A refused code reads to the caller as nothing deleted.
    return false;
}

// ---- Header ----

void TDMAjuste::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    // The clock is read once, so both dates agree even around midnight. The floor drops the time
    // of day: 45000.75 becomes 45000.
    const rtl::TDateTime agora = AgoraLoja(FBancoDados);
    AtribuirCalculado(*DataSet.FieldByName("EMPRESA_ID"), rtl::Variant(1));
    AtribuirCalculado(*DataSet.FieldByName("DATA"), rtl::Variant::FromDate(std::floor(agora)));
    AtribuirCalculado(*DataSet.FieldByName("DATA_LANCAMENTO"), rtl::Variant::FromDate(std::floor(agora)));
    // Without a logged user the field stays null instead of pointing to a person with code 0.
    if (Usuario.Codigo > 0) AtribuirCalculado(*DataSet.FieldByName("RESPONSAVEL"), rtl::Variant(Usuario.Codigo));
    // The totals start at zero because AfterPost and AfterDelete add to and subtract from them.
    AtribuirCalculado(*DataSet.FieldByName("VALORTOTAL"), rtl::Variant(Currency()));
    AtribuirCalculado(*DataSet.FieldByName("CUSTO_TOTAL"), rtl::Variant(Currency()));
    // The setting is only the starting value. Stock reading looks at the header's field, so an
    // adjustment keeps its own choice if the setting changes later.
    AtribuirCalculado(*DataSet.FieldByName("INCLUIR_QTD_A_ENTREGAR_ESTOQUE"),
                      rtl::Variant(FConfig.IncluirQtdAEntregar ? 1 : 0));
    // Swaps the items of the previous header for those of the new one.
    if (!FGravando) TabelaPrincipalAfterScroll(DataSet);
}

void TDMAjuste::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // While saving, the header may move or be reread; closing the items at that point would drop
    // the ones still being saved.
    if (FGravando) return;
    TabelaDetalhe.Close();
    db::TField* numero = DataSet.FieldByName("NUMERO");
    // A header without a number yet asks for number 0, which leaves the item dataset open and
    // ready for inserting.
    TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(numero->IsNull() ? 0 : numero->AsInteger());
    TabelaDetalhe.Open();
    // TabelaDetalheNewRecord numbers from here: with items 1, 2 and 5 the next is 6, and gaps are
    // not filled.
    FMaiorItem = GetUltimoValor(TabelaDetalhe, "ITEM");
    TabelaDetalhe.First();
}

void TDMAjuste::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    // The base class may already have refused the saving, in which case the header is left alone.
    if (Cancelar) return;
    Currency valor, custo;
    // Sums all items again, so what is stored does not rest on the differences added up during
    // editing.
    TotalizarItens(valor, custo);
    TabelaPrincipal.FieldByName("CUSTO_TOTAL")->SetAsCurrency(custo);
    TabelaPrincipal.FieldByName("VALORTOTAL")->SetAsCurrency(valor);
}

bool AjusteNovoSemItens(TDMAjuste& DM) {
    // True only for an adjustment still being inserted; an existing one that lost all its items
    // gives false. A closed item dataset counts as having none.
    return DM.TabelaPrincipal.State() == TDataSetState::dsInsert &&
           (!DM.TabelaDetalhe.Active() || DM.TabelaDetalhe.IsEmpty());
}

// ---- Items ----

std::string TDMAjuste::chaveProduto(db::TDataSet& DataSet) const {
    // The serial number is part of the key, so two serials of one product are counted apart, each
    // with its own stock.
    return chaveProduto(DataSet.FieldByName("PRODUTO")->AsString(), DataSet.FieldByName("NUMERO_SERIE")->AsString());
}

void TDMAjuste::recontarItens() {
    // Cleared before the test, so a closed dataset leaves no counts from the previous adjustment.
    FItensPorProduto.clear();
    db::TIBDataSet& d = TabelaDetalhe;
    if (!d.Active()) return;
    TSemControles desabilitados(d);
    // Counting walks the whole dataset, so the position is kept and restored with the controls
    // switched off. FetchAll brings in the rows not read yet, which would otherwise be missing
    // from the count.
    const db::TBookmark atual = d.GetBookmark();
    d.FetchAll();
    for (d.First(); !d.Eof(); d.Next()) ++FItensPorProduto[chaveProduto(d)];
    if (atual && d.BookmarkValid(atual)) d.GotoBookmark(atual);
}

bool TDMAjuste::estoqueContadoEmOutroItem(db::TDataSet& DataSet) {
    const std::string chave = chaveProduto(DataSet);
    auto i = FItensPorProduto.find(chave);
    int outros = i == FItensPorProduto.end() ? 0 : i->second;
    // Takes the item being edited out of the count. With a single item of the product, editing it
    // gives 1 - 1 = 0 and false, while inserting a second one gives 1 and true. If the edited item
    // has just received another product, its own count still stands under the old key and nothing
    // is taken off.
    if (DataSet.State() == TDataSetState::dsEdit && FProdutoAtual == chave) --outros;
    return outros > 0;
}

void TDMAjuste::TabelaDetalheAfterOpen(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterOpen(DataSet);
    // Each opening may bring another adjustment, so the counts are rebuilt from its rows.
    recontarItens();
}

void TDMAjuste::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("NUMERO"), TabelaPrincipal.FieldByName("NUMERO")->AsVariant());
    // FMaiorItem itself moves only when the item is posted, so a cancelled insertion does not use
    // up the number.
    AtribuirCalculado(*DataSet.FieldByName("ITEM"), rtl::Variant(FMaiorItem + 1));
    for (const char* c : {"ESTOQUEATUAL", "ESTOQUEREAL", "PVISTA", "PCUSTO"})
        AtribuirCalculado(*DataSet.FieldByName(c), rtl::Variant(0.0));
    // A new row has no earlier texts, totals or product. The zeros make AfterPost add the item's
    // full value, and the empty key tells it that no old count has to be lowered.
    FDescricao.clear();
    FReferencia.clear();
    FCodigoBarras.clear();
    FCustoAnterior = FValorAnterior = Currency();
    FProdutoAtual.clear();
}

void TDMAjuste::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // A row being inserted counts for no product until it is posted.
    if (DataSet.IsEmpty() || DataSet.State() == TDataSetState::dsInsert) {
        FDescricao.clear();
        FReferencia.clear();
        FCodigoBarras.clear();
        FCustoAnterior = FValorAnterior = Currency();
        FProdutoAtual.clear();
        return;
    }
    // Remembers the row as it stands before an edit. The texts serve the restoring handlers, the
    // totals and the key serve AfterPost and AfterDelete, which need the old values after the row
    // has changed.
    FDescricao = DataSet.FieldByName("DESCRICAO")->AsString();
    FReferencia = DataSet.FieldByName("REFERENCIA")->AsString();
    FCodigoBarras = DataSet.FieldByName("CODIGO_BARRAS")->AsString();
    FCustoAnterior = Currency::FromDouble(DataSet.FieldByName("CUSTO_TOTAL")->AsFloat());
    FValorAnterior = DataSet.FieldByName("VALORTOTAL")->AsCurrency();
    FProdutoAtual = chaveProduto(DataSet);
}

void TDMAjuste::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // Posting a change to an earlier item must not lower the highest number.
    FMaiorItem = std::max(FMaiorItem, DataSet.FieldByName("ITEM")->AsInteger());
    const std::string chave = chaveProduto(DataSet);
    // Moves the item from the old key to the new one. A posting that keeps product and serial
    // changes no count, and a key that falls to zero is erased, since AfterDelete tests only
    // whether the key is present.
    if (chave != FProdutoAtual) {
        if (!FProdutoAtual.empty() && --FItensPorProduto[FProdutoAtual] <= 0) FItensPorProduto.erase(FProdutoAtual);
        ++FItensPorProduto[chave];
        FProdutoAtual = chave;
    }
    // The header takes changes only in an edit state; outside it the totals are left as they are.
    if (CabecalhoEmEdicao()) {
        const Currency custo = Currency::FromDouble(DataSet.FieldByName("CUSTO_TOTAL")->AsFloat());
        const Currency valor = DataSet.FieldByName("VALORTOTAL")->AsCurrency();
        db::TField* ct = TabelaPrincipal.FieldByName("CUSTO_TOTAL");
        db::TField* vt = TabelaPrincipal.FieldByName("VALORTOTAL");
        // Only the difference enters: with a total of 100.00, an item going from 30.00 to 45.00
        // gives 100 + 45 - 30 = 115.00.
        ct->SetAsCurrency(ct->AsCurrency() + custo - FCustoAnterior);
        vt->SetAsCurrency(vt->AsCurrency() + valor - FValorAnterior);
        // Without this, posting the same row twice without leaving it would count the first change
        // again.
        FCustoAnterior = custo;
        FValorAnterior = valor;
    }
}

void TDMAjuste::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    // Copied because moving through the items below overwrites FProdutoAtual. At this point it and
    // the two remembered totals still describe the deleted row.
    const std::string removido = FProdutoAtual;
    if (CabecalhoEmEdicao()) {
        db::TField* ct = TabelaPrincipal.FieldByName("CUSTO_TOTAL");
        db::TField* vt = TabelaPrincipal.FieldByName("VALORTOTAL");
        ct->SetAsCurrency(ct->AsCurrency() - FCustoAnterior);
        vt->SetAsCurrency(vt->AsCurrency() - FValorAnterior);
    }
    // Must come before the presence test below, so that the deleted item does not count as a
    // remaining one.
    if (!removido.empty() && --FItensPorProduto[removido] <= 0) FItensPorProduto.erase(removido);
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    // The computed stock it carried goes to another item of the product and
    // serial, in that item's unit.
    if (removido.empty() || FEstoqueAtualRemovido == 0 || !FItensPorProduto.count(removido)) return;
    // Reached only when the deleted item carried stock and another item has the same key. Items
    // that carried zero have nothing to pass on.
    db::TIBDataSet& d = TabelaDetalhe;
    const db::TBookmark atual = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next()) {
        if (chaveProduto(d) != removido) continue;
        const double fator = d.FieldByName("FATOR_UNIDADE")->AsFloat();
        d.Edit();
        // The stock goes through the product's base quantity: 5 boxes of factor 12 are 60, which
        // an item of factor 6 receives as 10. A zero factor counts as 1. The value replaces the
        // item's own, as only one item of a key carries the stock.
        AtribuirCalculado(*d.FieldByName("ESTOQUEATUAL"),
                          rtl::Variant(quatroCasas(FEstoqueAtualRemovido * FFatorRemovido / (fator != 0 ? fator : 1))));
        // Posting runs AfterPost, which takes the item's new value into the header totals.
        d.Post();
        // Stops at the first match; giving the stock to a second item would count it twice.
        break;
    }
    if (atual && d.BookmarkValid(atual)) d.GotoBookmark(atual);
}

double TDMAjuste::estoqueDoProduto(const std::string& Produto, const std::string& Serie, const double* Lido) {
    // The stock is taken for the header's day, without a time.
    const rtl::TDateTime data = std::floor(TabelaPrincipal.FieldByName("DATA")->AsDateTime());
    TRConsulta.EnsureStarted();
    double estoque = 0;
    // Leaves the stock at 0 when there is no row or the value is null. The query is closed after
    // reading so that it can run again with other parameters.
    auto ler = [&](db::TIBSQL& q) {
        q.ExecQuery();
        if (!q.Eof() && !q.Fields(0)->IsNull()) estoque = q.Fields(0)->AsFloat();
        q.Close();
    };
    // A serial number has its own stock query and returns here, so Lido and the quantity awaiting
    // delivery do not apply to it.
    if (!Serie.empty()) {
        QyEstoqueSeriacao.ParamByName("DATA")->SetAsDateTime(data);
        QyEstoqueSeriacao.ParamByName("PRODUTO")->SetAsString(Produto);
        QyEstoqueSeriacao.ParamByName("NUMERO_SERIE")->SetAsString(Serie);
        ler(QyEstoqueSeriacao);
        return estoque;
    }
    // Lido is a stock the caller has already read for the same product and date; null means it has
    // to be queried here.
    if (Lido) {
        estoque = *Lido;
    } else {
        QyEstoque.ParamByName("DATA")->SetAsDateTime(data);
        QyEstoque.ParamByName("CODIGO")->SetAsString(Produto);
        ler(QyEstoque);
    }
    // Goods sold but not yet delivered are still on the shelf and get counted. With a computed
    // stock of 20 and 6 awaiting delivery, the count is compared with 26.
    if (TabelaPrincipal.FieldByName("INCLUIR_QTD_A_ENTREGAR_ESTOQUE")->AsInteger() == 1) {
        double aEntregar = 0;
        QyAEntregar.ParamByName("PRODUTO")->SetAsString(Produto);
        // Deliveries in either of these two states are taken off the sold quantity by the query.
        QyAEntregar.ParamByName("COD_ENTREGUE")->SetAsInteger(1);
        QyAEntregar.ParamByName("COD_EM_ENTREGA")->SetAsInteger(0);
        QyAEntregar.ParamByName("TIPO_DEVOLUCAO")->SetAsInteger(0);
        QyAEntregar.ExecQuery();
        if (!QyAEntregar.Eof() && !QyAEntregar.Fields(0)->IsNull()) aEntregar = QyAEntregar.Fields(0)->AsFloat();
        QyAEntregar.Close();
        estoque += aEntregar;
    }
    return estoque;
}

}  // namespace quarv
