/*
 * Keeps returns of goods to suppliers: a header, items that each point to a stock movement, and a
 * link to a fiscal note. The constructor defines the fields, the SQL and the event handlers. A
 * value typed in a field runs a validator that fills the related fields. Posting an item first
 * writes its movement, then moves the header totals by the difference from the amounts remembered
 * for that item. Scrolling to a header reopens its items and movements together. FInterno and
 * FEscrevendoNome quiet the validators while code writes the fields.
 */
#include "business/purchases/DevolucaoFornecedorDados.h"

#include <algorithm>
#include <cmath>

#include "business/products/ProdutosDados.h"
#include "business/products/SeriacaoDocumento.h"
#include "business/products/TiposProduto.h"
#include "business/purchases/ComprasInterno.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/RelatorioDados.h"
#include "framework/AbrirCadastro.h"
#include "framework/SelecaoGrid.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/FornecedoresDados.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

using namespace compras;
using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

namespace {

// The holder is built on the first call, so a registration made while other units are still
// initializing finds it ready.
TNotasDevolucaoFornecedor& notas() {
    static TNotasDevolucaoFornecedor n;
    return n;
}

const char* const SelCabecalho =
    "select DF.ID, DF.NUMERO, DF.DATA, DF.TIPO, DF.FORNECEDOR, FO.NOME_RAZAOSOCIAL NOME_FORNECEDOR, DF.MOTIVO,\n"
    "  DF.NOTA_FORNECEDOR, DF.OBSERVACOES, DF.TRANSPORTADOR, TR.NOME_RAZAOSOCIAL NOME_TRANSPORTADOR, DF.ID_NOTAFISCAL,\n"
    "  NF.NUMERO NOTA_FISCAL,\n"
    "  (select cast(coalesce(sum(MP.QUANTIDADE), 0) as DM_QUANT) from MOVIMENTO_PRODUTO MP\n"
    "    inner join ITEM_DEVOLUCAO_FORNECEDOR IDF on (IDF.MOVIMENTO_ID = MP.ID) where IDF.DEVOLUCAO_ID = DF.ID) QTD_TOTAL,\n"
    "  (select cast(coalesce(sum(cast(MP.VALOR_UNITARIO * MP.QUANTIDADE as numeric(18,2))), 0) as DM_MOEDA)\n"
    "    from MOVIMENTO_PRODUTO MP inner join ITEM_DEVOLUCAO_FORNECEDOR IDF on (IDF.MOVIMENTO_ID = MP.ID)\n"
    "    where IDF.DEVOLUCAO_ID = DF.ID) SUB_TOTAL,\n"
    "  (select cast(coalesce(sum(MP.VALOR_DESCONTO), 0) as DM_MOEDA) from MOVIMENTO_PRODUTO MP\n"
    "    inner join ITEM_DEVOLUCAO_FORNECEDOR IDF on (IDF.MOVIMENTO_ID = MP.ID) where IDF.DEVOLUCAO_ID = DF.ID)\n"
    "    VALOR_DESCONTO\n"
    "from DEVOLUCAO_FORNECEDOR DF\n"
    "left join PESSOAS FO on (FO.CODIGO = DF.FORNECEDOR)\n"
    "left join PESSOAS TR on (TR.CODIGO = DF.TRANSPORTADOR)\n"
    "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = DF.ID_NOTAFISCAL)";

}  // namespace

// Replaces the whole set, so a second registration discards the first. GerarNotaFiscal and
// AtribuirNotaFiscal read the set at each use.
void RegistrarNotasDevolucaoFornecedor(TNotasDevolucaoFornecedor Notas) { notas() = std::move(Notas); }

// GerarDevolucaoFornecedor takes a null result to mean that the user may not work with returns.
const TTela* ClasseFormDevolucaoFornecedor() { return ClasseFormDoMenu("Devoluo1"); }

TDMDevolucaoFornecedor::TDMDevolucaoFornecedor(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMDevolucaoFornecedor");
    db::TIBDataSet& t = TabelaPrincipal;
    // The origin names the column as SelCabecalho writes it. The totals pass an empty one, since
    // they come from subqueries and have no column of their own.
    auto origem = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* o, int tag = 0,
                      bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, o, tag, obrigatorio);
    };
    origem("ID", TFieldType::ftInteger, 0, "#", "DF.ID", 1);
    db::TField* numero = origem("NUMERO", TFieldType::ftInteger, 0, "Número", "DF.NUMERO");
    numero->DisplayFormat = "0000000";
    // Refuses a number that another return holds. The current ID is left out of the search, so
    // confirming a return's own number is no conflict, and an empty number passes.
    numero->OnValidate = [this](db::TField& f) {
        if (f.IsNull()) return;
        bool usado = false;
        ConsultarLinhas(
            "select NUMERO from DEVOLUCAO_FORNECEDOR where ID <> :ID and NUMERO = :NUMERO",
            [&](db::TIBSQL& q) {
                q.ParamByName("ID")->SetAsInteger(idAtual());
                q.ParamByName("NUMERO")->SetAsInteger(f.AsInteger());
            },
            [&](db::TIBSQL&) { usado = true; }, FBancoDados);
        if (usado) throw rtl::Exception(rtl::Format("%s '%s' já está cadastrado", {f.DisplayLabel(), f.AsString()}));
    };
    origem("DATA", TFieldType::ftDate, 0, "Data", "DF.DATA", 0, true);
    // Changes the displayed text only; the field keeps its integer. A type other than 12 or 7
    // shows as its number.
    origem("TIPO", TFieldType::ftInteger, 0, "Tipo", "DF.TIPO")->OnGetText = [](db::TField& f, std::string& s, bool) {
        s = f.IsNull() ? std::string() : f.AsInteger() == 12 ? "Devolução Simbólica" : f.AsInteger() == 7 ? "Devolução"
                                                                                                             : f.AsString();
    };
    db::TField* fornecedor = origem("FORNECEDOR", TFieldType::ftInteger, 0, "Fornecedor", "DF.FORNECEDOR");
    fornecedor->DisplayFormat = "00000";
    // Code and name fill each other: validarPessoa writes the name for a code, and nomeDigitado
    // looks up the code for a name. FEscrevendoNome keeps the first from setting off the second.
    fornecedor->OnValidate = [this](db::TField& f) { validarPessoa(f, "NOME_FORNECEDOR", FNomeFornecedor, false); };
    db::TField* nome = origem("NOME_FORNECEDOR", TFieldType::ftString, 120, "Nome do fornecedor", "FO.NOME_RAZAOSOCIAL",
                              0, true);
    nome->OnValidate = [this](db::TField& f) { nomeDigitado(f, "FORNECEDOR", FNomeFornecedor, false); };
    origem("MOTIVO", TFieldType::ftString, 40, "Motivo da Devolução", "DF.MOTIVO");
    origem("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "DF.OBSERVACOES");
    origem("NOTA_FORNECEDOR", TFieldType::ftInteger, 0, "NF do fornecedor", "DF.NOTA_FORNECEDOR");
    db::TField* transp = origem("TRANSPORTADOR", TFieldType::ftInteger, 0, "Transportador", "DF.TRANSPORTADOR");
    transp->DisplayFormat = "00000";
    transp->OnValidate = [this](db::TField& f) {
        validarPessoa(f, "NOME_TRANSPORTADOR", FNomeTransportador, true);
    };
    origem("NOME_TRANSPORTADOR", TFieldType::ftString, 120, "Nome do transportador", "TR.NOME_RAZAOSOCIAL")->OnValidate =
        [this](db::TField& f) { nomeDigitado(f, "TRANSPORTADOR", FNomeTransportador, true); };
    // Keeps the displayed note number in step with the link. If the link is cleared or no note has
    // that ID, numero stays empty and NOTA_FISCAL is emptied too.
    origem("ID_NOTAFISCAL", TFieldType::ftInteger, 0, "ID da nota fiscal", "DF.ID_NOTAFISCAL")->OnChange =
        [this](db::TField& f) {
            rtl::Variant numero;
            if (!f.IsNull())
                ConsultarLinhas(
                    "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = :ID",
                    [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(f.AsInteger()); },
                    [&](db::TIBSQL& q) { numero = q.Fields(0)->AsVariant(); }, FBancoDados);
            AtribuirCalculado(*TabelaPrincipal.FieldByName("NOTA_FISCAL"), numero);
        };
    db::TField* nf = origem("NOTA_FISCAL", TFieldType::ftInteger, 0, "NF", "NF.NUMERO");
    nf->DisplayFormat = "000000";
    nf->ReadOnly = true;
    db::TField* qtd = origem("QTD_TOTAL", TFieldType::ftBCD, 4, "Quant.", "");
    qtd->DisplayFormat = ",0.####";
    // The totals are closed to typing. TabelaPrincipalNewRecord and somar write them through
    // AtribuirCalculado.
    qtd->ReadOnly = true;
    for (const auto& [n, r] : {std::pair{"SUB_TOTAL", "Sub-Total R$"}, std::pair{"VALOR_DESCONTO", "Desc. R$"}}) {
        db::TField* f = origem(n, TFieldType::ftBCD, 4, r, "");
        f->DisplayFormat = ",0.00";
        f->ReadOnly = true;
    }
    for (const auto& [n, r] : {std::pair{"PERC_DESCONTO", "Desc. %"}, std::pair{"TOTAL_GERAL", "Total R$"}}) {
        db::TField* f = t.AddField(n, TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(r);
        f->DisplayFormat = ",0.00";
    }
    // A subtotal of 200.00 with a discount of 50.00 gives a total of 150.00 and 25 percent. A
    // subtotal of zero gives 0 percent, which avoids the division.
    t.OnCalcFields = [](db::TDataSet& ds) {
        const Currency sub = moeda(ds, "SUB_TOTAL"), desconto = moeda(ds, "VALOR_DESCONTO");
        ds.FieldByName("TOTAL_GERAL")->SetAsCurrency(sub - desconto);
        ds.FieldByName("PERC_DESCONTO")
            ->SetAsFloat(sub > Currency() ? desconto.ToDouble() / sub.ToDouble() * 100 : 0);
    };
    std::string refresh = std::string(SelCabecalho) + "\nwhere DF.ID = :ID";
    // ID_NOTAFISCAL isn't in this list, so saving the header doesn't write the link; dstNF does
    // that. Joined names and totals are left out as well, because they aren't columns of this
    // table.
    DefinirSQLAtualizacao(t, "DEVOLUCAO_FORNECEDOR",
                          {"DATA", "FORNECEDOR", "ID", "MOTIVO", "NOTA_FORNECEDOR", "NUMERO", "OBSERVACOES", "TRANSPORTADOR",
                           "TIPO"}, {"ID"},
                          refresh);
    t.GeneratorField.Generator = "GEN_DEVOLUCAO_FORNECEDOR_ID";
    t.GeneratorField.Field = "ID";
    // A return deleted takes its items' movements with it (in the deletion's
    // own transaction, so that a failed deletion leaves them).
    t.BeforeDelete = [this](db::TDataSet& ds) {
        // A return still being inserted has no stored rows to remove, and without an open
        // transaction nothing is deleted here.
        if (ds.State() == TDataSetState::dsInsert || !TRLocal.InTransaction()) return;
        // The movement IDs are collected before the item rows go, because those rows are what ties
        // a return to its movements. The items are then deleted ahead of the movements they point
        // to.
        std::vector<int> movimentos;
        db::TIBSQL q(FBancoDados, &TRLocal);
        q.SQL().SetText("select MOVIMENTO_ID from ITEM_DEVOLUCAO_FORNECEDOR where DEVOLUCAO_ID = :ID");
        q.ParamByName("ID")->SetAsInteger(idAtual());
        for (q.ExecQuery(); !q.Eof(); q.Next()) movimentos.push_back(q.Fields(0)->AsInteger());
        q.Close();
        q.SQL().SetText("delete from ITEM_DEVOLUCAO_FORNECEDOR where DEVOLUCAO_ID = :ID");
        q.ParamByName("ID")->SetAsInteger(idAtual());
        q.ExecQuery();
        q.Close();
        q.SQL().SetText("delete from MOVIMENTO_PRODUTO where ID = :ID");
        for (int id : movimentos) {
            q.ParamByName("ID")->SetAsInteger(id);
            q.ExecQuery();
            q.Close();
        }
    };
    // The saved names become the reference against which nomeDigitado compares later typing.
    t.AfterPost = [this](db::TDataSet& ds) {
        FNomeFornecedor = ds.FieldByName("NOME_FORNECEDOR")->AsString();
        FNomeTransportador = ds.FieldByName("NOME_TRANSPORTADOR")->AsString();
    };

    // Items: the item row and its movement's values.
    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCamposLista(d, "DEVOLUCAO_ID:i ITEM:i MOVIMENTO_ID:i");
    d.FieldByName("ITEM")->SetDisplayLabel("Item");
    // The item number is required but closed to typing; TabelaDetalheNewRecord supplies it.
    d.FieldByName("ITEM")->Required = true;
    d.FieldByName("ITEM")->ReadOnly = true;
    auto item = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo) {
        return AdicionarCampo(d, nome, tipo, tamanho, rotulo);
    };
    // Reference, barcode and description all end by setting PRODUTO, so validarProduto is the one
    // place where a product's data is loaded into the item.
    item("PRODUTO", TFieldType::ftString, 16, "Produto")->OnValidate = [this](db::TField& f) { validarProduto(f); };
    item("REFERENCIA", TFieldType::ftString, 13, "Referência")->OnValidate = [this](db::TField& f) {
        validarReferencia(f);
    };
    item("CODIGO_BARRAS", TFieldType::ftString, 14, "Cód. Barras")->OnValidate = [this](db::TField& f) {
        validarCodigoBarras(f);
    };
    db::TField* descricao = item("DESCRICAO", TFieldType::ftString, 60, "Descrição");
    descricao->OnValidate = [this](db::TField& f) { descricaoDigitada(f); };
    // Text that led to no product gives way to FDescricao. When descricaoDigitada finds a product,
    // validarProduto has already updated FDescricao to match. Writing FDescricao back doesn't
    // loop, since the next comparison finds them equal.
    descricao->OnChange = [this](db::TField& f) {
        if (!iguaisSemCaixa(f.AsString(), FDescricao))
            AtribuirCalculado(f, FDescricao.empty() ? rtl::Variant() : rtl::Variant(FDescricao));
    };
    db::TField* quant = item("QUANTIDADE", TFieldType::ftBCD, 4, "Quant.");
    quant->DisplayFormat = ",0.####";
    item("UNIDADE", TFieldType::ftString, 6, "Un.")->OnValidate = [this](db::TField& f) { validarUnidade(f); };
    item("MULTIPLICADOR_UNIDADE", TFieldType::ftFloat, 0, "Multiplicador");
    item("FATOR_UNIDADE_PRODUTO", TFieldType::ftFloat, 0, "Fator do produto");
    item("VALOR_UNITARIO", TFieldType::ftBCD, 4, "Unit. R$")->DisplayFormat = ",0.00##";
    item("VALOR_DESCONTO", TFieldType::ftBCD, 4, "Desc. R$")->DisplayFormat = ",0.00";
    item("TIPO", TFieldType::ftInteger, 0, "Tipo");
    item("NUMERO_SERIE", TFieldType::ftString, 20, "Nº série");
    for (const auto& [n, tipo, r] : {std::tuple{"VALOR_TOTAL", TFieldType::ftBCD, "Total R$"},
                                     std::tuple{"PERC_DESCONTO", TFieldType::ftFloat, "Desc. %"},
                                     std::tuple{"FATOR_CONVERSAO", TFieldType::ftFloat, "Fator"}}) {
        db::TField* f = d.AddField(n, tipo, tipo == TFieldType::ftBCD ? 4 : 0, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(r);
    }
    d.FieldByName("VALOR_TOTAL")->DisplayFormat = ",0.00";
    d.FieldByName("PERC_DESCONTO")->DisplayFormat = "0.00%";
    // VALOR_TOTAL is the amount before the discount. FATOR_CONVERSAO relates the chosen unit to
    // the product's own: a multiplier of 12 over a product factor of 1 gives 12. A zero total or a
    // zero product factor yields 0 in place of a division.
    d.OnCalcFields = [](db::TDataSet& ds) {
        const Currency total = round2(moeda(ds, "VALOR_UNITARIO") * ds.FieldByName("QUANTIDADE")->AsFloat());
        ds.FieldByName("VALOR_TOTAL")->SetAsCurrency(total);
        ds.FieldByName("PERC_DESCONTO")
            ->SetAsFloat(total.IsZero() ? 0 : moeda(ds, "VALOR_DESCONTO").ToDouble() / total.ToDouble());
        const double fp = ds.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat();
        ds.FieldByName("FATOR_CONVERSAO")->SetAsFloat(fp != 0 ? ds.FieldByName("MULTIPLICADOR_UNIDADE")->AsFloat() / fp : 0);
    };
    // These are inner joins, so an item shows up only when its movement, product and unit all have
    // rows.
    d.SelectSQL().SetText(
        "select IDF.DEVOLUCAO_ID, IDF.ITEM, IDF.MOVIMENTO_ID, MP.PRODUTO, MP.QUANTIDADE, MP.UNIDADE,\n"
        "  MP.MULTIPLICADOR_UNIDADE, MP.VALOR_UNITARIO, MP.VALOR_DESCONTO, MP.TIPO, MP.NUMERO_SERIE, PR.DESCRICAO,\n"
        "  PR.PRIMREF REFERENCIA, PR.CODIGO_BARRAS, PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO\n"
        "from ITEM_DEVOLUCAO_FORNECEDOR IDF\n"
        "inner join MOVIMENTO_PRODUTO MP on (MP.ID = IDF.MOVIMENTO_ID)\n"
        "inner join PRODUTOS PR on (PR.CODIGO = MP.PRODUTO)\n"
        "inner join UNIDADES UN on (UN.UNIDADE = MP.UNIDADE)\n"
        "where IDF.DEVOLUCAO_ID = :DEVOLUCAO_ID\n"
        "order by IDF.ITEM");
    // An item row stores nothing but the link. Quantity, price and the other values shown with it
    // are saved through dstMovimentoProduto.
    DefinirSQLAtualizacao(d, "ITEM_DEVOLUCAO_FORNECEDOR", {"DEVOLUCAO_ID", "ITEM", "MOVIMENTO_ID"},
                          {"DEVOLUCAO_ID", "MOVIMENTO_ID"});
    // An item's row goes before its movement (the row points to it).
    d.ApplyDeletionsFirst = true;
    // The movement is written before the item posts because escreverMovimento may have to fill
    // MOVIMENTO_ID in this same row.
    d.BeforePost = [this](db::TDataSet& ds) {
        AtribuirCalculado(*ds.FieldByName("DEVOLUCAO_ID"), idAtual());
        escreverMovimento();
    };
    // Takes the movement out along with its item while MOVIMENTO_ID can still be read. If the
    // movement isn't among the loaded rows, nothing else is touched.
    d.BeforeDelete = [this](db::TDataSet& ds) {
        if (dstMovimentoProduto.Active() && !ds.FieldByName("MOVIMENTO_ID")->IsNull() &&
            dstMovimentoProduto.Locate("ID", rtl::Variant(ds.FieldByName("MOVIMENTO_ID")->AsInteger())))
            dstMovimentoProduto.Delete();
    };

    // The movements.
    db::TIBDataSet& m = dstMovimentoProduto;
    m.Name = "dstMovimentoProduto";
    // A post stays in memory until the updates are applied, so a movement written by
    // escreverMovimento isn't in the database yet.
    m.SetCachedUpdates(true);
    const std::vector<std::string> colunas = AdicionarCamposLista(
        m,
        "ID:i PRODUTO:s16 NUMERO_SERIE:s20 QUANTIDADE:n4 TIPO:i UNIDADE:s6 MULTIPLICADOR_UNIDADE:f VALOR_DESCONTO:n4 "
        "VALOR_UNITARIO:n4 PESSOA_CODIGO:i");
    m.SelectSQL().SetText("select " + JuntarColunas(colunas) +
                          " from MOVIMENTO_PRODUTO where ID in (select MOVIMENTO_ID from ITEM_DEVOLUCAO_FORNECEDOR "
                          "where DEVOLUCAO_ID = :DEVOLUCAO_ID)");
    DefinirSQLAtualizacao(m, "MOVIMENTO_PRODUTO", colunas, {"ID"});
    // escreverMovimento counts on the generator having filled ID right after Append, since it
    // copies that value into the item.
    m.GeneratorField.Generator = "GEN_MOVIMENTO_PRODUTO_ID";
    m.GeneratorField.Field = "ID";

    // The note link, written only here.
    db::TIBDataSet& l = dstNF;
    l.Name = "dstNF";
    l.SetCachedUpdates(true);
    AdicionarCamposLista(l, "NUMERO:i ID_NOTAFISCAL:i");
    l.SelectSQL().SetText("select NUMERO, ID_NOTAFISCAL from DEVOLUCAO_FORNECEDOR where NUMERO = :NUMERO");
    // Finds the row by the number it had when loaded and changes the link alone, so this update
    // can't overwrite other header columns.
    l.ModifySQL().SetText("update DEVOLUCAO_FORNECEDOR set ID_NOTAFISCAL = :ID_NOTAFISCAL where NUMERO = :OLD_NUMERO");
}

TDMDevolucaoFornecedor::~TDMDevolucaoFornecedor() = default;

std::string TDMDevolucaoFornecedor::GetSQLPrincipal() { return SelCabecalho; }

void TDMDevolucaoFornecedor::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    // The product column by the company's choice (code, reference, barcode).
    LerConfiguracaoInt("parametros.produtos.identificacao_devolucao_fornecedor", 0, true, FBancoDados);
}

void TDMDevolucaoFornecedor::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // They are closed before the switch, as open ones would still hold rows of the former
    // database. Sharing TRLocal puts their changes in the same transaction as the module's
    // deletions.
    for (db::TIBDataSet* d : {&dstMovimentoProduto, &dstNF}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
}

// The order follows the references: the header before the items that carry its ID, the movements
// before the items that point to them, and dstNF last because it updates a header row that must
// already exist.
void TDMDevolucaoFornecedor::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal, &dstMovimentoProduto, &TabelaDetalhe, &dstNF};
}

bool TDMDevolucaoFornecedor::CabecalhoEmEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

// Gives 0 when the set is closed or has no ID, so callers can pass the result as a query parameter
// without testing for null.
int TDMDevolucaoFornecedor::idAtual() {
    db::TField* id = TabelaPrincipal.FieldByName("ID");
    return TabelaPrincipal.Active() && !id->IsNull() ? id->AsInteger() : 0;
}

// On an empty table max returns one null row, read as 0, so the first number is 1. With 41 as the
// highest the result is 42, and gaps below it aren't filled. Nothing is reserved, which is why
// AntesGravar looks again.
int TDMDevolucaoFornecedor::ProximoNumero() {
    int maior = 0;
    ConsultarLinhas(
        "select max(NUMERO) from DEVOLUCAO_FORNECEDOR", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) { maior = q.Fields(0)->AsInteger(); }, FBancoDados);
    return maior + 1;
}

void TDMDevolucaoFornecedor::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    // Type 7 is the one shown as "Devolução"; the user may change it before saving.
    DataSet.FieldByName("TIPO")->SetAsInteger(7);
    // Remembered so that AntesGravar can tell a number proposed here from one the user typed.
    FNumeroProposto = ProximoNumero();
    AtribuirCalculado(*DataSet.FieldByName("NUMERO"), FNumeroProposto);
    // somar adds to these fields, so they start from zero.
    for (const char* c : {"QTD_TOTAL", "SUB_TOTAL", "VALOR_DESCONTO"}) AtribuirCalculado(*DataSet.FieldByName(c), 0);
    FMaiorItem = 0;
    FNomeFornecedor.clear();
    FNomeTransportador.clear();
    // Reopening closes the item and movement sets, which must not happen in the middle of a save.
    if (!FGravando) abrirItens();
}

// Opens items and movements for the same return, so that an item finds its movement by ID in
// memory. A return just started has none stored, and both sets open empty.
void TDMDevolucaoFornecedor::abrirItens() {
    for (db::TIBDataSet* d : {static_cast<db::TIBDataSet*>(&TabelaDetalhe), &dstMovimentoProduto}) {
        d->Close();
        d->ParamByName("DEVOLUCAO_ID")->SetAsInteger(idAtual());
        d->Open();
    }
    // New items are numbered from this value, so it has to be read again whenever the set is
    // reopened.
    FMaiorItem = GetUltimoValor(TabelaDetalhe, "ITEM");
    TabelaDetalhe.First();
    lembrarItem();
}

void TDMDevolucaoFornecedor::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    const bool linha = !DataSet.IsEmpty();
    // The names are taken before the early return below, because nomeDigitado needs them during an
    // insert as well.
    FNomeFornecedor = linha ? DataSet.FieldByName("NOME_FORNECEDOR")->AsString() : std::string();
    FNomeTransportador = linha ? DataSet.FieldByName("NOME_TRANSPORTADOR")->AsString() : std::string();
    // An insert gets its items from TabelaPrincipalNewRecord, and during a save the loaded items
    // must stay as they are.
    if (FGravando || DataSet.State() == TDataSetState::dsInsert) return;
    abrirItens();
}

void TDMDevolucaoFornecedor::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // An item still being edited is posted first, so its movement and its share of the totals are
    // part of this save.
    if (TabelaDetalhe.Active() && db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    // A number proposed here that another station took meanwhile gives way
    // to the next free one (a typed number was checked when typed).
    db::TField* numero = TabelaPrincipal.FieldByName("NUMERO");
    // If 42 was proposed and another station has saved 42, ProximoNumero now gives 43. A typed
    // number equal to the proposal goes through the same test.
    if (TabelaPrincipal.State() == TDataSetState::dsInsert && numero->AsInteger() == FNumeroProposto) {
        bool usado = false;
        ConsultarLinhas(
            "select 1 from DEVOLUCAO_FORNECEDOR where NUMERO = :NUMERO",
            [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(FNumeroProposto); },
            [&](db::TIBSQL&) { usado = true; }, FBancoDados);
        if (usado) {
            FNumeroProposto = ProximoNumero();
            AtribuirCalculado(*numero, FNumeroProposto);
        }
    }
}

void TDMDevolucaoFornecedor::AposGravar() {
    TDMCadastro1xNQUARV::AposGravar();
    // No proposal is pending any more; the next new record sets one.
    FNumeroProposto = 0;
}

// ---- Supplier and carrier ----

void TDMDevolucaoFornecedor::validarPessoa(db::TField& Campo, const char* CampoNome, std::string& Nome,
                                          bool Transportador) {
    // An empty code is accepted and empties the matching name too.
    if (Campo.IsNull()) Nome.clear();
    else {
        bool achou = false;
        // The code must be registered as a carrier or as a supplier; being in PESSOAS isn't
        // enough, as that table just gives the name. Nome changes only on a match, so a refused
        // code leaves the remembered name alone.
        ConsultarLinhas(
            Transportador ? "select PE.NOME_RAZAOSOCIAL from TRANSPORTADORES T inner join PESSOAS PE on (PE.CODIGO = "
                            "T.CODIGO) where T.CODIGO = :CODIGO"
                          : "select PE.NOME_RAZAOSOCIAL from FORNECEDORES F inner join PESSOAS PE on (PE.CODIGO = "
                            "F.CODIGO) where F.CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                Nome = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), Campo.AsString()}));
    }
    // Without this flag, writing the name would make nomeDigitado search for the person who was
    // just found.
    rtl::TFlagGuard g(FEscrevendoNome);
    AtribuirCalculado(*TabelaPrincipal.FieldByName(CampoNome), Nome.empty() ? rtl::Variant() : rtl::Variant(Nome));
}

// Turns a typed name into a code by searching the register, then lets the code's validator write
// the registered name. Nome refers to the member that validator updates, so after the code is set
// it already holds the new name.
void TDMDevolucaoFornecedor::nomeDigitado(db::TField& Campo, const char* CampoCodigo, const std::string& Nome,
                                          bool Transportador) {
    // Emptying the name does nothing here, and the code stays. Text that differs from the
    // remembered name only in case starts no search.
    if (FEscrevendoNome || Campo.IsNull() || rtl::SameText(Campo.AsString(), Nome)) return;
    const std::string digitado = Campo.AsString();
    int codigo = 0;
    if (Transportador) {
        TDMTransportadores* t = nullptr;
        ModuloPesquisa(t, FBancoDados);
        if (t->Localizar("NOME_RAZAOSOCIAL", digitado, 2, true) && ModuloTemRegistro(t))
            codigo = t->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
        ui::Free(t);
    } else {
        TDMFornecedores* f = nullptr;
        ModuloPesquisa(f, FBancoDados);
        if (f->Localizar("NOME_RAZAOSOCIAL", digitado, 2, true) && ModuloTemRegistro(f))
            codigo = f->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
        ui::Free(f);
    }
    if (codigo > 0) TabelaPrincipal.FieldByName(CampoCodigo)->SetAsInteger(codigo);
    // If nothing was found or chosen, Nome is still the former name and replaces the typed text,
    // so name and code keep matching.
    if (!rtl::SameText(Campo.AsString(), Nome)) {
        rtl::TFlagGuard g(FEscrevendoNome);
        AtribuirCalculado(Campo, Nome.empty() ? rtl::Variant() : rtl::Variant(Nome));
    }
}

void TDMDevolucaoFornecedor::PesquisarFornecedor() {
    if (!CabecalhoEmEdicao()) return;
    TDMFornecedores* f = nullptr;
    ModuloPesquisa(f, FBancoDados);
    // The code is copied out before the module is freed. Zero means no choice and leaves the field
    // unchanged; any other code passes through validarPessoa, which writes the name.
    int codigo = 0;
    if (f->Pesquisar() && ModuloTemRegistro(f)) codigo = f->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    ui::Free(f);
    if (codigo > 0) TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(codigo);
}

// Works like PesquisarFornecedor, with the carrier's register and field; a search that is given up
// changes nothing.
void TDMDevolucaoFornecedor::PesquisarTransportador() {
    if (!CabecalhoEmEdicao()) return;
    TDMTransportadores* t = nullptr;
    ModuloPesquisa(t, FBancoDados);
    int codigo = 0;
    if (t->Pesquisar() && ModuloTemRegistro(t)) codigo = t->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    ui::Free(t);
    if (codigo > 0) TabelaPrincipal.FieldByName("TRANSPORTADOR")->SetAsInteger(codigo);
}

// ---- Items ----

void TDMDevolucaoFornecedor::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("DEVOLUCAO_ID"), idAtual());
    // With 3 as the highest item the new one is 4. FMaiorItem itself rises only after the post, so
    // a cancelled insert doesn't use up a number.
    AtribuirCalculado(*DataSet.FieldByName("ITEM"), FMaiorItem + 1);
    for (const char* c : {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_DESCONTO"}) DataSet.FieldByName(c)->SetAsFloat(0);
    // Zero amounts to compare with make the whole item count as an increase when it is posted.
    FQuantidade = 0;
    FTotal = FDesconto = Currency();
    FDescricao.clear();
}

// Records the current item's amounts as already counted in the header, for the next post or
// deletion to use. A closed or empty set, or a row being inserted, leaves zeros, since nothing of
// it has been counted.
void TDMDevolucaoFornecedor::lembrarItem() {
    db::TDataSet& d = TabelaDetalhe;
    FQuantidade = 0;
    FTotal = FDesconto = Currency();
    FDescricao.clear();
    if (!d.Active() || d.IsEmpty() || d.State() == TDataSetState::dsInsert) return;
    FQuantidade = d.FieldByName("QUANTIDADE")->AsFloat();
    FTotal = moeda(d, "VALOR_TOTAL");
    FDesconto = moeda(d, "VALOR_DESCONTO");
    FDescricao = d.FieldByName("DESCRICAO")->AsString();
}

// Without a new snapshot on each move, the next post would be compared with the amounts of another
// item.
void TDMDevolucaoFornecedor::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    lembrarItem();
}

// Shifts the header totals by the given amounts, added for a Sinal of 1 and taken away for -1.
// Outside a header edit it does nothing, as the fields can't be written then.
void TDMDevolucaoFornecedor::somar(int Sinal, double Quantidade, Currency Total, Currency Desconto) {
    if (!CabecalhoEmEdicao()) return;
    db::TDataSet& t = TabelaPrincipal;
    AtribuirCalculado(*t.FieldByName("QTD_TOTAL"), t.FieldByName("QTD_TOTAL")->AsFloat() + Sinal * Quantidade);
    AtribuirCalculado(*t.FieldByName("SUB_TOTAL"), moeda(t, "SUB_TOTAL") + Total * static_cast<int64_t>(Sinal));
    AtribuirCalculado(*t.FieldByName("VALOR_DESCONTO"),
                      moeda(t, "VALOR_DESCONTO") + Desconto * static_cast<int64_t>(Sinal));
}

void TDMDevolucaoFornecedor::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    const double q = DataSet.FieldByName("QUANTIDADE")->AsFloat();
    const Currency total = moeda(DataSet, "VALOR_TOTAL"), desconto = moeda(DataSet, "VALOR_DESCONTO");
    // Passes on only the change since the last snapshot: going from 2 to 5 pieces at 10.00 adds 3
    // to the quantity and 30.00 to the subtotal. lembrarItem then makes the new amounts the ones
    // to compare with, so a second post doesn't add them again.
    somar(1, q - FQuantidade, total - FTotal, desconto - FDesconto);
    FMaiorItem = std::max(FMaiorItem, DataSet.FieldByName("ITEM")->AsInteger());
    lembrarItem();
}

void TDMDevolucaoFornecedor::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    // The deleted row can't be read any more, so its amounts come from the snapshot taken while it
    // was current. This has to come before lembrarItem replaces that snapshot.
    somar(-1, FQuantidade, FTotal, FDesconto);
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    // The set is ordered by ITEM, so the last row holds the highest number. Of items 1, 2 and 3,
    // deleting 3 makes the next item 3 again, while deleting 2 makes it 4.
    FMaiorItem = 0;
    if (!DataSet.IsEmpty()) {
        const db::TBookmark b = DataSet.GetBookmark();
        DataSet.Last();
        FMaiorItem = DataSet.FieldByName("ITEM")->AsInteger();
        DataSet.GotoBookmark(b);
    }
    // Last and GotoBookmark moved the cursor, so the snapshot is taken again for the row that ends
    // up current.
    lembrarItem();
}

// The item's movement, found by its id or made, takes the item's values.
void TDMDevolucaoFornecedor::escreverMovimento() {
    db::TDataSet& d = TabelaDetalhe;
    db::TIBDataSet& m = dstMovimentoProduto;
    // An item can be posted while the movements are closed; they are then opened for the same
    // return before the search by ID.
    if (!m.Active()) {
        m.ParamByName("DEVOLUCAO_ID")->SetAsInteger(idAtual());
        m.Open();
    }
    db::TField* id = d.FieldByName("MOVIMENTO_ID");
    // An item that already has a movement changes it in place. Otherwise a new one is appended and
    // its generated ID goes into the item, which is still being posted and so stores the link.
    if (!id->IsNull() && m.Locate("ID", rtl::Variant(id->AsInteger()))) {
        m.Edit();
    } else {
        m.Append();
        AtribuirCalculado(*id, m.FieldByName("ID")->AsInteger());
    }
    // Type and supplier belong to the header, and the movement takes them as they are when the
    // item is posted.
    m.FieldByName("TIPO")->SetAsInteger(TabelaPrincipal.FieldByName("TIPO")->AsInteger());
    for (const char* c : {"PRODUTO", "NUMERO_SERIE", "QUANTIDADE", "UNIDADE", "MULTIPLICADOR_UNIDADE", "VALOR_UNITARIO",
                          "VALOR_DESCONTO"})
        m.FieldByName(c)->SetAsVariant(d.FieldByName(c)->AsVariant());
    m.FieldByName("PESSOA_CODIGO")->SetAsVariant(TabelaPrincipal.FieldByName("FORNECEDOR")->AsVariant());
    m.Post();
}

// Loads a product into the item: description, price, both factors and unit. It refuses unknown and
// inactive codes before writing any field, so a refusal leaves the other fields as they were.
void TDMDevolucaoFornecedor::validarProduto(db::TField& Campo) {
    const std::string codigo = aparar(Campo.AsString());
    if (codigo.empty()) return;
    bool achou = false;
    std::string descricao, unidade, situacao;
    double fator = 1;
    Currency compra;
    // The defaults are part of the rule: no factor counts as 1, no purchase price as 0, and no
    // status as 'A', which passes the test for 'I' below.
    ConsultarLinhas(
        "select DESCRICAO, UNIDADE, coalesce(FATOR_UNIDADE, 1), coalesce(PCOMPRA, 0), coalesce(SITUACAO, 'A')\n"
        "from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            descricao = q.Fields(0)->AsString();
            unidade = q.Fields(1)->AsString();
            fator = q.Fields(2)->AsFloat();
            compra = q.Fields(3)->AsCurrency();
            situacao = q.Fields(4)->AsString();
        },
        FBancoDados);
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), codigo}));
    if (situacao == "I")
        throw rtl::Exception(rtl::Format("Operação não permitida. Produto inativo.\r\rCódigo: %s\rDescrição: %s",
                                         {codigo, descricao}));
    db::TDataSet& d = TabelaDetalhe;
    // FDescricao must change before the field does; otherwise the field's OnChange would put the
    // previous product's description back.
    FDescricao = descricao;
    AtribuirCalculado(*d.FieldByName("DESCRICAO"), descricao);
    d.FieldByName("VALOR_UNITARIO")->SetAsCurrency(compra);
    // The item starts in the product's own unit, so both factors are equal and FATOR_CONVERSAO is
    // 1 for any nonzero factor.
    d.FieldByName("FATOR_UNIDADE_PRODUTO")->SetAsFloat(fator);
    d.FieldByName("MULTIPLICADOR_UNIDADE")->SetAsFloat(fator);
    {
        // Stops validarUnidade from looking up the factor and price again for a unit that came
        // with them.
        rtl::TFlagGuard g(FInterno);
        d.FieldByName("UNIDADE")->SetAsString(unidade);
    }
    // The guard above has ended, so the flag can be up here only if a caller raised it, as
    // GerarDevolucaoFornecedor does to copy items without questions.
    if (!FInterno) EditarNumeroSerie();
}

// Finds the product by its main reference or by one listed in REFERENCIAS and sets PRODUTO, which
// loads the rest. Several matches aren't offered for choice: the query returns one. Clearing the
// reference clears the product.
void TDMDevolucaoFornecedor::validarReferencia(db::TField& Campo) {
    db::TDataSet& d = TabelaDetalhe;
    if (Campo.IsNull()) {
        d.FieldByName("PRODUTO")->Clear();
        return;
    }
    std::string produto;
    ConsultarLinhas(
        "select first 1 CODIGO from (select CODIGO from PRODUTOS where PRIMREF = :R union\n"
        "  select PRODUTO from REFERENCIAS where REFERENCIA = :R)",
        [&](db::TIBSQL& q) { q.ParamByName("R")->SetAsString(aparar(Campo.AsString())); },
        [&](db::TIBSQL& q) { produto = q.Fields(0)->AsString(); }, FBancoDados);
    if (produto.empty())
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrada", {Campo.DisplayLabel(), Campo.AsString()}));
    d.FieldByName("PRODUTO")->SetAsString(produto);
}

// Finds a product by barcode, which may belong to the product itself or to one of its units, so
// the match gives a unit as well as a product. Inactive products are left out by the query.
void TDMDevolucaoFornecedor::validarCodigoBarras(db::TField& Campo) {
    db::TDataSet& d = TabelaDetalhe;
    if (Campo.IsNull()) {
        d.FieldByName("PRODUTO")->Clear();
        return;
    }
    db::TClientDataSet opcoes;
    opcoes.AddField("PRODUTO", TFieldType::ftString, 16)->SetDisplayLabel("Produto");
    opcoes.AddField("DESCRICAO", TFieldType::ftString, 60)->SetDisplayLabel("Descrição");
    opcoes.AddField("UNIDADE", TFieldType::ftString, 6)->SetDisplayLabel("Unidade");
    opcoes.AddField("FATOR_UNIDADE", TFieldType::ftFloat)->SetDisplayLabel("Fator");
    opcoes.CreateDataSet();
    ConsultarLinhas(
        "select P.CODIGO, P.DESCRICAO, P.UNIDADE, P.FATOR_UNIDADE from PRODUTOS P where P.CODIGO_BARRAS = :B\n"
        "and coalesce(P.SITUACAO, 'A') <> :I union all\n"
        "select U.PRODUTO, P.DESCRICAO, U.UNIDADE, U.FATOR_UNIDADE from PRODUTOS_UNIDADES U\n"
        "inner join PRODUTOS P on (P.CODIGO = U.PRODUTO) where U.CODIGO_BARRAS = :B and coalesce(P.SITUACAO, 'A') <> :I",
        [&](db::TIBSQL& q) {
            q.ParamByName("B")->SetAsString(aparar(Campo.AsString()));
            q.ParamByName("I")->SetAsString("I");
        },
        [&](db::TIBSQL& q) {
            opcoes.Append();
            for (int i = 0; i < 4; ++i) opcoes.Fields()[i]->SetAsVariant(q.Fields(i)->AsVariant());
            opcoes.Post();
        },
        FBancoDados);
    if (opcoes.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), Campo.AsString()}));
    opcoes.First();
    // A single match is taken without asking. With more the user picks a row, which becomes the
    // current one, and giving up throws, so the typed code isn't accepted.
    if (opcoes.RecordCount() > 1 && !SelecionarLinhaGrid(opcoes))
        throw rtl::Exception("Operação cancelada pelo usuário");
    const std::string unidade = opcoes.FieldByName("UNIDADE")->AsString();
    // PRODUTO goes first because its validator writes the product's own unit. Setting the matched
    // unit afterwards replaces it and lets validarUnidade adjust factor and price.
    d.FieldByName("PRODUTO")->SetAsString(opcoes.FieldByName("PRODUTO")->AsString());
    d.FieldByName("UNIDADE")->SetAsString(unidade);
}

// Searches the products by the typed description and sets PRODUTO when one is found. With no match
// it changes nothing, and the field's OnChange restores the former text.
void TDMDevolucaoFornecedor::descricaoDigitada(db::TField& Campo) {
    if (Campo.IsNull() || iguaisSemCaixa(Campo.AsString(), FDescricao)) return;
    auto* p = ui::New<TDMProdutos>(nullptr, FBancoDados, true, true);
    // Setting PRODUTO can throw or open the serial number dialog; the destructor frees the module
    // in either case.
    struct Liberar {
        TDMProdutos* p;
        ~Liberar() { ui::Free(p); }
    } liberar{p};
    p->SetMostrarInativos(false);
    if (p->Localizar("PR.DESCRICAO", Campo.AsString(), 2, true) && ModuloTemRegistro(p))
        TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(p->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// Accepts a unit that FatorUnidadeProduto knows for the product, then sets its factor and reprices
// the item. A price typed before the unit was changed is replaced.
void TDMDevolucaoFornecedor::validarUnidade(db::TField& Campo) {
    if (FInterno || Campo.IsNull()) return;
    db::TDataSet& d = TabelaDetalhe;
    const std::string produto = aparar(d.FieldByName("PRODUTO")->AsString());
    double fator = 0;
    if (!FatorUnidadeProduto(produto, Campo.AsString(), fator, false, FBancoDados))
        throw rtl::Exception(rtl::Format("Unidade %s inválida para este item", {Campo.AsString()}));
    d.FieldByName("MULTIPLICADOR_UNIDADE")->SetAsFloat(fator);
    double compra = 0, fatorProduto = 0;
    bool achou = false;
    ConsultarLinhas(
        "select coalesce(PCOMPRA, 0), coalesce(FATOR_UNIDADE, 0) from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(produto); },
        [&](db::TIBSQL& q) {
            achou = true;
            compra = q.Fields(0)->AsFloat();
            fatorProduto = q.Fields(1)->AsFloat();
        },
        FBancoDados);
    // PCOMPRA is the price for the product's own unit. At 24.00 with a factor of 12, a unit with
    // factor 1 costs 24 / 12 * 1 = 2.00. A zero or null product factor would divide by zero, so
    // the price is then left alone.
    if (achou && fatorProduto != 0)
        d.FieldByName("VALOR_UNITARIO")->SetAsCurrency(Currency::FromDouble(compra / fatorProduto * fator));
}

// Asks for the serial number of the current item's product. validarProduto calls it after a
// product is typed, and it may also be called on a row already in place.
void TDMDevolucaoFornecedor::EditarNumeroSerie() {
    db::TDataSet& d = TabelaDetalhe;
    if (FInterno || !d.Active() || (d.IsEmpty() && d.State() != TDataSetState::dsInsert)) return;
    // A row being viewed is put in edit only when the header is being edited.
    if (CabecalhoEmEdicao() && d.State() == TDataSetState::dsBrowse) d.Edit();
    TPedidoSeriacao pedido;
    pedido.Produto = aparar(d.FieldByName("PRODUTO")->AsString());
    if (pedido.Produto.empty()) return;
    pedido.NumeroSerie = d.FieldByName("NUMERO_SERIE")->AsString();
    pedido.Descricao = d.FieldByName("DESCRICAO")->AsString();
    pedido.BancoDados = FBancoDados;
    std::string serie;
    // The dialog can open for an item that isn't in edit, but then its answer is dropped.
    if (!SolicitarSeriacao(pedido, serie) || !db::InEditModes(d.State())) return;
    d.FieldByName("NUMERO_SERIE")->SetAsString(serie);
    // A serial number stands for one piece, so the quantity becomes 1 whatever it was before.
    d.FieldByName("QUANTIDADE")->SetAsFloat(1);
}

void TDMDevolucaoFornecedor::PesquisarProduto() {
    auto* p = ui::New<TDMProdutos>(nullptr, FBancoDados, true, true);
    struct Liberar {
        TDMProdutos* p;
        ~Liberar() { ui::Free(p); }
    } liberar{p};
    p->SetMostrarInativos(false);
    // The search can be used at any time, but the choice goes into an item only while the header
    // is being edited.
    if (!p->Pesquisar(false) || !ModuloTemRegistro(p) || !CabecalhoEmEdicao()) return;
    db::TDataSet& d = TabelaDetalhe;
    if (!db::InEditModes(d.State())) {
        // In browse state the chosen product replaces that of the current item; a row is added
        // only when there are none.
        if (d.IsEmpty()) d.Append();
        else d.Edit();
    }
    d.FieldByName("PRODUTO")->SetAsString(p->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TDMDevolucaoFornecedor::AbrirCadastroProduto() {
    db::TDataSet& d = TabelaDetalhe;
    const std::string produto = d.Active() && !d.IsEmpty() ? aparar(d.FieldByName("PRODUTO")->AsString()) : "";
    auto* p = ui::New<TDMProdutos>(nullptr, FBancoDados);
    struct Liberar {
        TDMProdutos* p;
        ~Liberar() { ui::Free(p); }
    } liberar{p};
    // Without a current product the register opens with no particular record sought.
    if (!produto.empty()) p->Localizar("CODIGO", produto);
    AbrirCadastroModal("ProdutosServios1", *p, true);
}

// Turns a percentage into the item's discount amount: 10 on a total of 250.00 gives 25.00. The
// item is left in edit, so the header totals move when it is posted.
void TDMDevolucaoFornecedor::AplicarPercentualDesconto(double Percentual) {
    db::TDataSet& d = TabelaDetalhe;
    if (!d.Active() || (d.IsEmpty() && d.State() != TDataSetState::dsInsert)) return;
    if (d.State() == TDataSetState::dsBrowse) {
        if (!CabecalhoEmEdicao()) return;
        d.Edit();
    }
    d.FieldByName("VALOR_DESCONTO")->SetAsCurrency(round2(moeda(d, "VALOR_TOTAL") * (Percentual / 100.0)));
}

// ---- Fiscal note ----

void TDMDevolucaoFornecedor::GerarNotaFiscal() {
    // Works from a stored return, so one being inserted or edited is ignored.
    if (TabelaPrincipal.State() != TDataSetState::dsBrowse || TabelaPrincipal.IsEmpty()) return;
    // Without a registered Gerar there is nothing to call, and the user gets the same message as
    // for a missing permission.
    if (!ClasseFormNotasFiscais() || !notas().Gerar) throw rtl::Exception("Usuário sem permissão para esta operação");
    // Type 12, the symbolic return, asks for note type 2; any other type asks for 1.
    const int tipo = TabelaPrincipal.FieldByName("TIPO")->AsInteger() == 12 ? 2 : 1;
    const int id = notas().Gerar(TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), tipo);
    // Zero means that no note was made, so there is nothing to reload or open.
    if (id == 0) return;
    // Reads the row again through the refresh SQL, so a link stored by the generation appears
    // before the note is opened.
    TabelaPrincipal.RefreshRecord();
    if (notas().Abrir) notas().Abrir(id);
}

bool TDMDevolucaoFornecedor::PodeAtribuirNotaFiscal() {
    if (!CabecalhoEmEdicao()) return false;
    // A return without a note can be given one by whoever is editing it; replacing an existing
    // link takes a user with Master set.
    return Usuario.Master != 0 || TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->IsNull();
}

void TDMDevolucaoFornecedor::AtribuirNotaFiscal() {
    if (!CabecalhoEmEdicao() || !notas().Escolher) return;
    // Zero or a negative result means that no note was chosen, and the present link stays.
    const int id = notas().Escolher(FBancoDados);
    if (id > 0) AtribuirNotaFiscal(id);
}

// Sets the link in two places: the header field, whose OnChange shows the note's number, and
// dstNF, whose update stores it because the header's own SQL doesn't write that column.
void TDMDevolucaoFornecedor::AtribuirNotaFiscal(int IDNotaFiscal) {
    if (!CabecalhoEmEdicao()) return;
    const int numero = TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    // A set already open on this number is kept, so choosing a second note edits the same pending
    // row. Otherwise it is reopened for the current number.
    if (!dstNF.Active() || dstNF.FieldByName("NUMERO")->AsInteger() != numero || dstNF.IsEmpty()) {
        dstNF.Close();
        dstNF.ParamByName("NUMERO")->SetAsInteger(numero);
        dstNF.Open();
    }
    // A return never saved has no row to link.
    if (dstNF.IsEmpty()) return;
    dstNF.Edit();
    TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    dstNF.FieldByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    dstNF.Post();
}

void TDMDevolucaoFornecedor::ImprimirDemonstrativo() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    TParametroArray p;
    // The report gets the current return by its ID; the date, supplier and type parameters are
    // still passed, with zero in each.
    AdicionarParametro(p, "ID", idAtual());
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(0));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(0));
    AdicionarParametro(p, "FORNECEDOR", 0);
    AdicionarParametro(p, "TIPO", 0);
    DMRelatorio().Executar("DevolucaoFornecedor1", p, true, 1, false, TZoomRelatorio::LarguraPagina, {});
}

}  // namespace quarv
