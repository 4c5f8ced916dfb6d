/*
 * Keeps production runs and the cost tables they draw on. A run is a main row plus cached lists of
 * finished products, raw materials, their movement rows and cost shares, and field and post events
 * keep these in step. Entering a product fills its unit, factor and price. Posting a finished
 * product of a type 0 run rebuilds its raw materials from the bill, takes its unit value from
 * their cost, and then writes its movement. Saving stores captured serials within the save, then
 * clears unused movements, may update purchase prices and reloads the lists. The smaller module at
 * the end edits the cost tables, one of which is copied into each new run.
 */
#include "business/products/TransformacaoDados.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "business/products/SeriacaoDocumento.h"
#include "business/products/TiposProduto.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TFieldType;

// Types 2 and 9 share one name, so 9 reads "9 - Outros". An unknown number keeps its digits with
// an empty name: 5 gives "5 - ".
std::string TextoTipoTransformacao(int Tipo) {
    const char* nome = Tipo == 0 ? "Produção" : Tipo == 1 ? "Industrialização" : (Tipo == 2 || Tipo == 9) ? "Outros" : "";
    return rtl::Format("%d - %s", {Tipo, std::string(nome)});
}

// Everything except 1 reads as own production, so 0 and an unexpected 7 both end in "Própria".
std::string TextoTipoProducao(int Tipo) {
    return rtl::Format("%d - %s", {Tipo, std::string(Tipo == 1 ? "Terceiros" : "Própria")});
}

namespace {

// Shared by the selects of both item lists, so each of them must join MOVIMENTO_PRODUTO as m and
// PRODUTOS as p. Product, quantity, unit and values come from the movement; the item tables hold
// only links, dates and planned quantities.
constexpr const char* ColunasItem =
    "m.PRODUTO, p.DESCRICAO, m.NUMERO_SERIE, m.QUANTIDADE, m.UNIDADE, m.MULTIPLICADOR_UNIDADE, m.VALOR_UNITARIO, "
    "m.VALOR_DESCONTO, p.FATOR_UNIDADE";

// Four decimals match the scale of the VALOR_UNITARIO fields, so a value computed here is stored
// without a second rounding: 1.23456 becomes 1.2346.
double quatroCasas(double v) { return rtl::SimpleRoundTo(v, -4); }

// The movement's total: unit value times quantity, to cents with halves up.
rtl::Currency totalItem(db::TDataSet& d) {
    // Floor after adding 0.5 moves halves towards the larger number on both sides of zero: 0.125 x
    // 1 gives 13 cents, while -0.125 x 1 gives -12 cents.
    return rtl::Currency::FromDouble(
        std::floor(d.FieldByName("VALOR_UNITARIO")->AsFloat() * d.FieldByName("QUANTIDADE")->AsFloat() * 100 + 0.5) / 100);
}

// Builds the fields common to finished products and raw materials; the constructor then adds each
// list's own link fields. Several of these belong to the movement and are absent from the item
// tables' update columns, so an edit to them reaches the database only through gravarMovimento.
void camposItem(db::TIBDataSet& d) {
    AdicionarCampo(d, "TRANSFORMACAO_ID", TFieldType::ftInteger, 0, "ID #", 1);
    AdicionarCampo(d, "ITEM", TFieldType::ftInteger, 0, "Item", 1);
    AdicionarCampo(d, "MOVIMENTO_ID", TFieldType::ftInteger, 0, "Movimento");
    AdicionarCampo(d, "PRODUTO", TFieldType::ftString, 16, "Produto", 0, true);
    AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 60, "Descrição");
    AdicionarCampo(d, "NUMERO_SERIE", TFieldType::ftString, 20, "Nº série");
    AdicionarCampo(d, "QUANTIDADE", TFieldType::ftBCD, 4, "Quant. realizada", 0, true)->DisplayFormat = ",0.####";
    AdicionarCampo(d, "QTD_PREVISTA", TFieldType::ftBCD, 4, "Quant. prevista")->DisplayFormat = ",0.####";
    AdicionarCampo(d, "UNIDADE", TFieldType::ftString, 6, "Unidade");
    AdicionarCampo(d, "MULTIPLICADOR_UNIDADE", TFieldType::ftFloat, 0, "Multiplicador");
    AdicionarCampo(d, "VALOR_UNITARIO", TFieldType::ftBCD, 4, "Valor unitário")->DisplayFormat = ",0.00##";
    AdicionarCampo(d, "VALOR_DESCONTO", TFieldType::ftBCD, 2, "Desconto")->DisplayFormat = ",0.00";
    AdicionarCampo(d, "FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator");
    // The three calculated fields have no column behind them. The handler below fills them from
    // the row's other fields, so they must not appear in a select or update list.
    d.AddField("VALOR_TOTAL", TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated)->DisplayFormat = ",0.00";
    d.FieldByName("VALOR_TOTAL")->SetDisplayLabel("Valor total");
    d.AddField("PERC_DESCONTO", TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated)->DisplayFormat = "##0.00%";
    d.FieldByName("PERC_DESCONTO")->SetDisplayLabel("% desc.");
    d.AddField("FATOR_CONVERSAO", TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated);
    d.OnCalcFields = [](db::TDataSet& ds) {
        const rtl::Currency total = totalItem(ds);
        ds.FieldByName("VALOR_TOTAL")->SetAsFloat(total.ToDouble());
        // Holds a fraction, not a percentage: a discount of 5 on a total of 50 gives 0.1. A zero
        // total gives 0 instead of a division by zero.
        ds.FieldByName("PERC_DESCONTO")
            ->SetAsFloat(total.IsZero() ? 0 : ds.FieldByName("VALOR_DESCONTO")->AsFloat() / total.ToDouble());
        const double fator = ds.FieldByName("FATOR_UNIDADE")->AsFloat();
        // Tells how many of the product's own units make one unit of the row: multiplier 24 over
        // factor 12 gives 2. A zero or empty factor gives 0.
        ds.FieldByName("FATOR_CONVERSAO")->SetAsFloat(fator == 0 ? 0 : ds.FieldByName("MULTIPLICADOR_UNIDADE")->AsFloat() / fator);
    };
}

// Used by both movement lists, whose selects must return these same ten columns. Unlike the item
// fields, all of them are written straight to MOVIMENTO_PRODUTO, keyed by ID.
void camposMovimento(db::TIBDataSet& d) {
    AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "ID", 1);
    AdicionarCampo(d, "TIPO", TFieldType::ftInteger, 0, "Tipo");
    AdicionarCampo(d, "PRODUTO", TFieldType::ftString, 16, "Produto");
    AdicionarCampo(d, "NUMERO_SERIE", TFieldType::ftString, 20, "Nº série");
    AdicionarCampo(d, "QUANTIDADE", TFieldType::ftBCD, 4, "Quantidade");
    AdicionarCampo(d, "UNIDADE", TFieldType::ftString, 6, "Unidade");
    AdicionarCampo(d, "MULTIPLICADOR_UNIDADE", TFieldType::ftFloat, 0, "Multiplicador");
    AdicionarCampo(d, "VALOR_UNITARIO", TFieldType::ftBCD, 4, "Valor unitário");
    AdicionarCampo(d, "VALOR_DESCONTO", TFieldType::ftBCD, 2, "Desconto");
    AdicionarCampo(d, "PESSOA_CODIGO", TFieldType::ftInteger, 0, "Pessoa");
    DefinirSQLAtualizacao(d, "MOVIMENTO_PRODUTO",
                          {"ID", "TIPO", "PRODUTO", "NUMERO_SERIE", "QUANTIDADE", "UNIDADE", "MULTIPLICADOR_UNIDADE",
                           "VALOR_UNITARIO", "VALOR_DESCONTO", "PESSOA_CODIGO"},
                          {"ID"});
}

// Values read from one product row. When the code is not found Existe stays false and the defaults
// remain: prices at zero and a factor of 1, which leaves a price unscaled.
struct TProdutoRun {
    bool Existe = false;
    std::string Descricao, Unidade;
    double Fator = 1;
    rtl::Currency PCustoR, PVista;
};

// The row callback runs only if the product is found, and that is what sets Existe. No exception
// marks a missing code, so a caller that needs the product has to test Existe itself.
TProdutoRun lerProduto(const std::string& codigo, db::TIBDatabase* bd) {
    TProdutoRun p;
    ConsultarLinhas(
        "select DESCRICAO, UNIDADE, FATOR_UNIDADE, PCUSTOR, PVISTA from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
        [&](db::TIBSQL& q) {
            p.Existe = true;
            p.Descricao = q.FieldByName("DESCRICAO")->AsString();
            p.Unidade = q.FieldByName("UNIDADE")->AsString();
            p.Fator = q.FieldByName("FATOR_UNIDADE")->AsFloat();
            p.PCustoR = q.FieldByName("PCUSTOR")->AsCurrency();
            p.PVista = q.FieldByName("PVISTA")->AsCurrency();
        },
        bd);
    return p;
}

// Turns a price for the product's own unit into one for the row's unit. With base 24, factor 12
// and multiplier 1 the result is 2; with multiplier equal to factor it is the base itself. A zero
// factor counts as 1 to avoid dividing by zero.
double porUnidade(rtl::Currency base, double fator, double multiplicador) {
    return quatroCasas(base.ToDouble() / (fator == 0 ? 1 : fator) * multiplicador);
}

}  // namespace

// Defines the fields, SQL and events of the main row and the five lists; no list is opened here.
// Fields have to be added before FieldByName can attach a handler to them. Handlers read the run
// and the counters when they fire, not when they are wired.
TDMTransformacao::TDMTransformacao(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMTransformacao");
    db::TIBDataSet& t = TabelaPrincipal;
    AdicionarCampo(t, "ID", TFieldType::ftInteger, 0, "ID #", 1, true)->DisplayFormat = "000000";
    AdicionarCampo(t, "DATA_INICIAL", TFieldType::ftDate, 0, "Data inicial");
    AdicionarCampo(t, "DATA_FINAL", TFieldType::ftDate, 0, "Data final");
    AdicionarCampo(t, "ORDEM_PRODUCAO_ID", TFieldType::ftString, 30, "Nº da ordem de produção");
    db::TField* tipo = AdicionarCampo(t, "TIPO", TFieldType::ftInteger, 0, "Tipo");
    // Changes only the text shown; the field keeps its number, which GetTipo and the update SQL
    // rely on. A null shows as empty rather than as type 0.
    tipo->OnGetText = [](db::TField& f, std::string& s, bool) { s = f.IsNull() ? "" : TextoTipoTransformacao(f.AsInteger()); };
    db::TField* tipoProducao = AdicionarCampo(t, "TIPO_PRODUCAO", TFieldType::ftInteger, 0, "Produção");
    tipoProducao->OnGetText = [](db::TField& f, std::string& s, bool) { s = f.IsNull() ? "" : TextoTipoProducao(f.AsInteger()); };
    AdicionarCampo(t, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    DefinirSQLAtualizacao(t, "TRANSFORMACAO",
                          {"ID", "DATA_INICIAL", "DATA_FINAL", "ORDEM_PRODUCAO_ID", "TIPO", "TIPO_PRODUCAO", "OBSERVACOES"},
                          {"ID"});
    // The ID is drawn as soon as the row is created, not at the save. The lists are opened by this
    // ID in AfterInsert, and each new item copies it.
    t.GeneratorField.Generator = "GEN_TRANSFORMACAO_ID";
    t.GeneratorField.Field = "ID";
    t.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    // Compares whole days, so an end at 08:00 passes against a start at 17:00 of the same day. It
    // fires only when the end date changes; a start date moved past the end is caught in
    // AntesGravar.
    t.FieldByName("DATA_FINAL")->OnValidate = [this](db::TField& f) {
        const db::TField* inicial = TabelaPrincipal.FieldByName("DATA_INICIAL");
        if (!f.IsNull() && !inicial->IsNull() && std::floor(f.AsDateTime()) < std::floor(inicial->AsDateTime()))
            throw rtl::Exception("Data final não pode ser inferior à data inicial");
    };
    // Runs once the value has been accepted, so dataFinalAlterada never works with an end date
    // that the validation above refused.
    t.FieldByName("DATA_FINAL")->OnChange = [this](db::TField& f) { dataFinalAlterada(f); };
    // The order matters: abrirListas opens TBCusto for the new ID and resets its item counter, and
    // copiarTabelaCusto then appends to that open list.
    t.AfterInsert = [this](db::TDataSet&) {
        abrirListas();
        copiarTabelaCusto();
    };

    auto lista = [this](db::TIBDataSet& d, const char* nome) {
        d.Name = nome;
        d.SetTransaction(&TRLocal);
        d.SetCachedUpdates(true);
    };
    // Every list goes through this helper, so all share TRLocal and hold their posts in memory
    // until the save applies them. That lets posting a product delete and rebuild raw materials
    // without touching the database yet.
    lista(TBEntrada, "TBEntrada");
    camposItem(TBEntrada);
    AdicionarCampo(TBEntrada, "SAIDA_ID", TFieldType::ftInteger, 0, "Matéria-prima");
    AdicionarCampo(TBEntrada, "SAIDA_ITEM", TFieldType::ftInteger, 0, "Item da matéria-prima");
    // The inner join ties an item to its movement, so an item without one would not appear. The
    // left join keeps an item whose product is gone, with its description and factor null.
    const std::string selEntrada =
        std::string("select e.TRANSFORMACAO_ID, e.ITEM, e.MOVIMENTO_ID, e.QTD_PREVISTA, e.SAIDA_ID, e.SAIDA_ITEM, ") +
        ColunasItem +
        "\nfrom TRANSFORMACAO_ENTRADA e\ninner join MOVIMENTO_PRODUTO m on (m.ID = e.MOVIMENTO_ID)\n"
        "left join PRODUTOS p on (p.CODIGO = m.PRODUTO)\n";
    TBEntrada.SelectSQL().SetText(selEntrada + "where e.TRANSFORMACAO_ID = :ID\norder by e.ITEM");
    // Only the item table's own columns are written. The last select reads one row by its key and
    // is built from the same text as the list, so both return the same joined columns.
    DefinirSQLAtualizacao(TBEntrada, "TRANSFORMACAO_ENTRADA",
                          {"TRANSFORMACAO_ID", "ITEM", "MOVIMENTO_ID", "QTD_PREVISTA", "SAIDA_ID", "SAIDA_ITEM"},
                          {"TRANSFORMACAO_ID", "ITEM"},
                          selEntrada + "where e.TRANSFORMACAO_ID = :TRANSFORMACAO_ID and e.ITEM = :ITEM");
    lista(TBSaida, "TBSaida");
    camposItem(TBSaida);
    // A raw material has its own date because its cost may depend on the day it left; see
    // CustoInsumo.
    AdicionarCampo(TBSaida, "DATA", TFieldType::ftDate, 0, "Data");
    // ENTRADA_ID and ENTRADA_ITEM name the finished product whose bill generated the row. Both are
    // null on a row typed by hand, and the deletion rules below depend on that.
    AdicionarCampo(TBSaida, "ENTRADA_ID", TFieldType::ftInteger, 0, "Produto industrializado");
    AdicionarCampo(TBSaida, "ENTRADA_ITEM", TFieldType::ftInteger, 0, "Item do produto industrializado");
    const std::string selSaida =
        std::string("select s.TRANSFORMACAO_ID, s.ITEM, s.MOVIMENTO_ID, s.DATA, s.QTD_PREVISTA, s.ENTRADA_ID, "
                    "s.ENTRADA_ITEM, ") +
        ColunasItem +
        "\nfrom TRANSFORMACAO_SAIDA s\ninner join MOVIMENTO_PRODUTO m on (m.ID = s.MOVIMENTO_ID)\n"
        "left join PRODUTOS p on (p.CODIGO = m.PRODUTO)\n";
    TBSaida.SelectSQL().SetText(selSaida + "where s.TRANSFORMACAO_ID = :ID\norder by s.ITEM");
    DefinirSQLAtualizacao(TBSaida, "TRANSFORMACAO_SAIDA",
                          {"TRANSFORMACAO_ID", "ITEM", "MOVIMENTO_ID", "DATA", "QTD_PREVISTA", "ENTRADA_ID",
                           "ENTRADA_ITEM"},
                          {"TRANSFORMACAO_ID", "ITEM"},
                          selSaida + "where s.TRANSFORMACAO_ID = :TRANSFORMACAO_ID and s.ITEM = :ITEM");
    // Mirrors the movements behind TBEntrada, as TBMovSaida does for TBSaida. gravarMovimento
    // searches these lists by ID to decide between editing a movement and adding one, so they must
    // be open for the same run as the items.
    lista(TBMovEntrada, "TBMovEntrada");
    camposMovimento(TBMovEntrada);
    TBMovEntrada.SelectSQL().SetText(
        "select m.ID, m.TIPO, m.PRODUTO, m.NUMERO_SERIE, m.QUANTIDADE, m.UNIDADE, m.MULTIPLICADOR_UNIDADE, "
        "m.VALOR_UNITARIO, m.VALOR_DESCONTO, m.PESSOA_CODIGO from MOVIMENTO_PRODUTO m where m.ID in (select "
        "MOVIMENTO_ID from TRANSFORMACAO_ENTRADA where TRANSFORMACAO_ID = :ID)");
    lista(TBMovSaida, "TBMovSaida");
    camposMovimento(TBMovSaida);
    TBMovSaida.SelectSQL().SetText(
        "select m.ID, m.TIPO, m.PRODUTO, m.NUMERO_SERIE, m.QUANTIDADE, m.UNIDADE, m.MULTIPLICADOR_UNIDADE, "
        "m.VALOR_UNITARIO, m.VALOR_DESCONTO, m.PESSOA_CODIGO from MOVIMENTO_PRODUTO m where m.ID in (select "
        "MOVIMENTO_ID from TRANSFORMACAO_SAIDA where TRANSFORMACAO_ID = :ID)");
    // Cost shares belong to the run itself. They are copied from the default cost table when the
    // run is created, so later changes to that table leave them as they are.
    lista(TBCusto, "TBCusto");
    AdicionarCampo(TBCusto, "TRANSFORMACAO_ID", TFieldType::ftInteger, 0, "ID #", 1);
    AdicionarCampo(TBCusto, "ITEM", TFieldType::ftInteger, 0, "Item", 1);
    AdicionarCampo(TBCusto, "DESCRICAO", TFieldType::ftString, 40, "Descrição do custo");
    AdicionarCampo(TBCusto, "PORCENTAGEM", TFieldType::ftFloat, 0, "%")->DisplayFormat = "##0.###%";
    TBCusto.SelectSQL().SetText(
        "select TRANSFORMACAO_ID, ITEM, DESCRICAO, PORCENTAGEM from TRANSFORMACAO_CUSTO where TRANSFORMACAO_ID = :ID "
        "order by ITEM");
    DefinirSQLAtualizacao(TBCusto, "TRANSFORMACAO_CUSTO", {"TRANSFORMACAO_ID", "ITEM", "DESCRICAO", "PORCENTAGEM"},
                          {"TRANSFORMACAO_ID", "ITEM"});

    // New rows.
    auto idRun = [this] { return TabelaPrincipal.FieldByName("ID")->AsInteger(); };
    // Item numbers come from counters that only grow while the lists stay open: after 1, 2 and 3,
    // deleting 3 still makes the next one 4. ENTRADA_ITEM links and the keys of FSeriesNovas need
    // a number not to pass to another row.
    TBEntrada.OnNewRecord = [this, idRun](db::TDataSet& d) {
        d.FieldByName("TRANSFORMACAO_ID")->SetAsInteger(idRun());
        d.FieldByName("ITEM")->SetAsInteger(++FUltimoEntrada);
        for (const char* c : {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_DESCONTO", "QTD_PREVISTA"}) d.FieldByName(c)->SetAsFloat(0);
    };
    TBSaida.OnNewRecord = [this, idRun](db::TDataSet& d) {
        d.FieldByName("TRANSFORMACAO_ID")->SetAsInteger(idRun());
        d.FieldByName("ITEM")->SetAsInteger(++FUltimoSaida);
        db::TField* inicial = TabelaPrincipal.FieldByName("DATA_INICIAL");
        // Setting DATA fires its change event, but CustoInsumo returns at once because the new row
        // has no product yet.
        if (!inicial->IsNull()) d.FieldByName("DATA")->SetAsDateTime(inicial->AsDateTime());
        // QTD_PREVISTA is left null here, unlike in TBEntrada; only a row generated from a bill
        // gets a planned quantity.
        for (const char* c : {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_DESCONTO"}) d.FieldByName(c)->SetAsFloat(0);
    };
    TBCusto.OnNewRecord = [this, idRun](db::TDataSet& d) {
        d.FieldByName("TRANSFORMACAO_ID")->SetAsInteger(idRun());
        d.FieldByName("ITEM")->SetAsInteger(++FUltimoCusto);
    };
    // The flag tells the shared handlers which list they serve: false prices a finished product
    // from PCUSTOR and captures a new serial, true prices a raw material by the configured source
    // and picks a serial.
    campoProduto(TBEntrada, false);
    campoProduto(TBSaida, true);
    // A new date can mean a new cost, so the row is priced again. While a unit or bill is being
    // filled in by code this is skipped, as produtoDigitado does the pricing itself.
    TBSaida.FieldByName("DATA")->OnChange = [this](db::TField&) {
        if (!FExpandindo) CustoInsumo();
    };

    // Posting: the movement row goes with the item; a finished product
    // first renews the raw materials of its bill.
    TBSaida.BeforePost = [this](db::TDataSet&) { gravarMovimento(TBSaida, TBMovSaida, 13); };
    // Expansion has to come first: it sets VALOR_UNITARIO from the raw materials, and
    // gravarMovimento copies that value into the movement. The kinds 13 for raw materials and 14
    // for finished products are also the ones removerOrfaos looks for.
    TBEntrada.BeforePost = [this](db::TDataSet&) {
        ExpandirInsumos();
        gravarMovimento(TBEntrada, TBMovEntrada, 14);
    };
    // A deleted item leaves its movement to the clean-up after the save.
    TBSaida.BeforeDelete = [this](db::TDataSet& d) {
        // A generated raw material may go only together with its finished product. FInterno is
        // raised by the module's own deletions, in the handler below and in ExpandirInsumos, to
        // let them through.
        if (!FInterno && !d.FieldByName("ENTRADA_ITEM")->IsNull())
            throw rtl::Exception("Item vinculado a um produto industrializado. Não é permitida a exclusão.");
    };
    // Runs while the row still exists, so its ITEM can be read to find the raw materials generated
    // for it. They are removed along with it, and so is any serial captured for it; otherwise that
    // serial would still be written at the save.
    TBEntrada.BeforeDelete = [this](db::TDataSet& d) {
        if (!d.FieldByName("SAIDA_ITEM")->IsNull())
            throw rtl::Exception("Item vinculado a uma matéria-prima. Não é permitida a exclusão.");
        const int item = d.FieldByName("ITEM")->AsInteger();
        FSeriesNovas.erase(item);
        FInterno = true;
        try {
            // Delete leaves the cursor on the following row, so Next is called only when a row is
            // kept. Calling it after a deletion as well would skip a row.
            for (TBSaida.First(); !TBSaida.Eof();) {
                if (TBSaida.FieldByName("ENTRADA_ITEM")->AsInteger() == item && !TBSaida.FieldByName("ENTRADA_ITEM")->IsNull())
                    TBSaida.Delete();
                else
                    TBSaida.Next();
            }
        } catch (...) {
            // The flag must drop on failure too, or linked raw materials could be deleted by hand
            // from then on.
            FInterno = false;
            throw;
        }
        FInterno = false;
    };
}

// The columns must cover the fields created in the constructor and those named in the update SQL.
std::string TDMTransformacao::GetSQLPrincipal() {
    return "select ID, DATA_INICIAL, DATA_FINAL, ORDEM_PRODUCAO_ID, TIPO, TIPO_PRODUCAO, OBSERVACOES from TRANSFORMACAO t";
}

// Each list is closed before it is given another database, since an open one still holds rows of
// the previous one. The settings are read again because they are stored per database.
void TDMTransformacao::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    for (db::TIBDataSet* d : {&TBEntrada, &TBSaida, &TBMovEntrada, &TBMovSaida, &TBCusto}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    // Chooses the source of a raw material's cost in valorBase: 0 is the product's PCUSTOR, 1 its
    // PVISTA, 2 the result of SP_PRECO_MEDIO. Another number yields a cost of zero.
    FCustoInsumo = LerConfiguracaoInt("producao.custo_insumo", 0, false, FBancoDados);
    // When on, raw materials take the present value whatever their date; when off, a row of a past
    // day takes the value of that day.
    FUsarCustoAtual = LerConfiguracaoBool("producao.usar_custo_insumo_atual", true, false, FBancoDados);
}

// Folds the stored number into 0, 1 or 2, with 9 counted as 2. A closed table or an unknown number
// gives 255, which matches no type, so nothing is expanded and no price is updated.
uint8_t TDMTransformacao::GetTipo() {
    const int t = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("TIPO")->AsInteger() : 255;
    return t == 0 ? 0 : t == 1 ? 1 : (t == 2 || t == 9) ? 2 : 255;
}

// The order puts each row after those it refers to: the run first, then a movement before the item
// holding its MOVIMENTO_ID. In a production run finished products precede raw materials, which
// point back to them through ENTRADA_ITEM; other types use the reverse order. Changing it can
// place an item ahead of the row it names.
void TDMTransformacao::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal};
    if (GetTipo() == 0) {
        for (db::TIBDataSet* d : {&TBMovEntrada, &TBEntrada, &TBMovSaida, &TBSaida}) DataSets.push_back(d);
    } else {
        for (db::TIBDataSet* d : {&TBMovSaida, &TBSaida, &TBMovEntrada, &TBEntrada}) DataSets.push_back(d);
    }
    DataSets.push_back(&TBCusto);
}

// Both dates come from a single read of the day, so a new run starts with equal dates and
// satisfies the rule that the end is not before the start.
void TDMTransformacao::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
    DataSet.FieldByName("DATA_INICIAL")->SetAsDateTime(hoje);
    DataSet.FieldByName("DATA_FINAL")->SetAsDateTime(hoje);
    DataSet.FieldByName("TIPO")->SetAsInteger(0);
    DataSet.FieldByName("TIPO_PRODUCAO")->SetAsInteger(0);
}

// Moving to another run loads its lists. During a save the lists must stay as they are, because
// reopening them would drop rows still waiting to be written.
void TDMTransformacao::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    // A new run opened its lists (and took its cost items) on insert.
    if (GetGravando() || DataSet.State() == db::TDataSetState::dsInsert) return;
    abrirListas();
}

// Reloads all five lists for the current run, with ID 0 when the main table is closed. Closing a
// list discards its cached changes, so this may run only when nothing is pending: after an insert,
// a move to another run or a finished save.
void TDMTransformacao::abrirListas() {
    const int id = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("ID")->AsInteger() : 0;
    // Finds the highest item number, not the row count, so gaps cause no duplicates: items 1, 2
    // and 5 make the next one 6. An empty list gives 0 and the first item becomes 1. The cursor
    // ends on the first row.
    auto maior = [](db::TIBDataSet& d) {
        int m = 0;
        for (d.First(); !d.Eof(); d.Next()) m = std::max(m, d.FieldByName("ITEM")->AsInteger());
        d.First();
        return m;
    };
    for (db::TIBDataSet* d : {&TBMovEntrada, &TBMovSaida, &TBEntrada, &TBSaida, &TBCusto}) {
        if (d->Active()) d->Close();
        if (!d->Database()) d->SetDatabase(FBancoDados);
        d->ParamByName("ID")->SetAsInteger(id);
        d->Open();
    }
    // Captured serials are keyed by item number alone, and numbers repeat from run to run. Left in
    // place, they would attach to the products of the run just opened.
    FSeriesNovas.clear();
    FUltimoEntrada = maior(TBEntrada);
    FUltimoSaida = maior(TBSaida);
    FUltimoCusto = maior(TBCusto);
    db::TField* fim = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("DATA_FINAL") : nullptr;
    // Zero stands for no earlier end date, in which case dataFinalAlterada has nothing to compare
    // and asks nothing.
    FDataFinalAnterior = fim && !fim->IsNull() ? fim->AsDateTime() : 0;
}

// Copies the default cost table into the new run. ITEM is not copied: OnNewRecord numbers the rows
// again, so table items 2 and 5 become 1 and 2. A code without items leaves the list empty.
void TDMTransformacao::copiarTabelaCusto() {
    const int tabela = LerConfiguracaoInt("transformacao.tabela_custo_padrao", 1, false, FBancoDados);
    std::vector<std::pair<std::string, double>> itens;
    ConsultarLinhas(
        "select DESCRICAO, PORCENTAGEM from ITEM_CUSTO where CODIGO = :CODIGO order by ITEM",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(tabela); },
        [&](db::TIBSQL& q) { itens.emplace_back(q.FieldByName("DESCRICAO")->AsString(), q.FieldByName("PORCENTAGEM")->AsFloat()); },
        FBancoDados);
    for (const auto& [descricao, porcentagem] : itens) {
        TBCusto.Append();
        TBCusto.FieldByName("DESCRICAO")->SetAsString(descricao);
        TBCusto.FieldByName("PORCENTAGEM")->SetAsFloat(porcentagem);
        TBCusto.Post();
    }
}

// The handlers keep a reference to ds, which must therefore live as long as they do; the callers
// pass members of this module. A unit set by code is ignored, since whoever sets it also sets the
// multiplier.
void TDMTransformacao::campoProduto(db::TIBDataSet& ds, bool insumo) {
    ds.FieldByName("PRODUTO")->OnChange = [this, &ds, insumo](db::TField&) { produtoDigitado(ds, insumo); };
    ds.FieldByName("UNIDADE")->OnChange = [this, &ds, insumo](db::TField&) {
        if (!FExpandindo) unidadeDigitada(ds, insumo);
    };
}

// Fills a row from the product code: description, factor and unit first, then the price, then the
// serial if the product needs one. A blank code changes nothing and an unknown one throws before
// the other fields are touched.
void TDMTransformacao::produtoDigitado(db::TIBDataSet& ds, bool insumo) {
    db::TField* campo = ds.FieldByName("PRODUTO");
    const std::string codigo = rtl::Trim(campo->AsString());
    if (codigo.empty()) return;
    const TProdutoRun p = lerProduto(codigo, FBancoDados);
    if (!p.Existe) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {campo->DisplayLabel(), codigo}));
    // The previous value is restored instead of plain false because this also runs inside
    // ExpandirInsumos, where the flag is already true and has to remain so for the rest of the
    // expansion.
    const bool antes = FExpandindo;
    FExpandindo = true;   // the unit set here is the product's own
    try {
        ds.FieldByName("DESCRICAO")->SetAsString(p.Descricao);
        ds.FieldByName("FATOR_UNIDADE")->SetAsFloat(p.Fator);
        ds.FieldByName("UNIDADE")->SetAsString(p.Unidade);
        // In its own unit the multiplier equals the product's factor, so 12 over 12 makes
        // FATOR_CONVERSAO 1 and the price is the base value unscaled.
        ds.FieldByName("MULTIPLICADOR_UNIDADE")->SetAsFloat(p.Fator);
    } catch (...) {
        FExpandindo = antes;
        throw;
    }
    FExpandindo = antes;
    // Pricing waits until factor and multiplier are set, because CustoInsumo reads both from the
    // row. In a production run the value given to a finished product here is replaced on posting
    // by the cost of its raw materials.
    if (insumo) CustoInsumo();
    else ds.FieldByName("VALOR_UNITARIO")->SetAsFloat(porUnidade(p.PCustoR, p.Fator, p.Fator));
    // Serials are asked for only while the run is being edited and only for products kept by
    // serial.
    if (!db::InEditModes(TabelaPrincipal.State()) || !LerProdutoSeriado(codigo, FBancoDados).Seriacao) return;
    if (insumo) {
        SeriacaoInsumo();
    } else {
        SeriacaoProduto();
        // One row of a serial product stands for one piece. This is set after the dialog whether
        // or not it was confirmed.
        ds.FieldByName("QUANTIDADE")->SetAsFloat(1);
    }
}

namespace {
// A static inside the function is created on first use, so a dialog can be registered at startup
// without depending on the order in which global objects are built.
TDialogoSeriacaoTransformacao& dialogoSeriacao() {
    static TDialogoSeriacaoTransformacao d;
    return d;
}
}  // namespace

// Replaces the dialog registered before. This leaves the module free of any form; with none
// registered, the serial steps return without asking.
void RegistrarDialogoSeriacaoTransformacao(TDialogoSeriacaoTransformacao Dialogo) {
    dialogoSeriacao() = std::move(Dialogo);
}

// False means either that no dialog is registered or that it was not confirmed, and Resposta is
// not to be used in either case.
bool DialogoSeriacao(const TPedidoSeriacaoTransformacao& Pedido, TRespostaSeriacaoTransformacao& Resposta) {
    return dialogoSeriacao() && dialogoSeriacao()(Pedido, Resposta);
}

// Asks which serial of a raw material is used. For a row typed by hand only the number is taken;
// during a bill's expansion the dialog also gives a quantity, and FNecessario carries what is
// still needed back to the loop in ExpandirInsumos.
void TDMTransformacao::SeriacaoInsumo() {
    db::TIBDataSet& d = TBSaida;
    TPedidoSeriacaoTransformacao pedido;
    pedido.Modo = 2;
    pedido.Produto = rtl::Trim(d.FieldByName("PRODUTO")->AsString());
    if (pedido.Produto.empty() || !dialogoSeriacao()) return;
    pedido.Descricao = d.FieldByName("DESCRICAO")->AsString();
    pedido.Serie.NumeroSerie = d.FieldByName("NUMERO_SERIE")->AsString();
    // produtoDigitado has already restored the flag by the time it calls this, so true here means
    // a real expansion and not just a unit being filled in.
    const bool expandindo = FExpandindo && FNecessario > 0;
    pedido.InformarQuantidade = expandindo;
    if (expandindo) {
        pedido.QtdOriginal = d.FieldByName("QUANTIDADE")->AsFloat();
        pedido.QtdPrevista = FNecessario;
        pedido.Unidade = d.FieldByName("UNIDADE")->AsString();
        pedido.FatorUnidade = d.FieldByName("MULTIPLICADOR_UNIDADE")->AsFloat();
    }
    TRespostaSeriacaoTransformacao r;
    // Without a confirmed answer the quantity stays at zero, and ExpandirInsumos then puts the
    // whole need into this one row.
    if (!dialogoSeriacao()(pedido, r)) return;
    d.FieldByName("NUMERO_SERIE")->SetAsString(r.Serie.NumeroSerie);
    if (!expandindo) return;
    // What is taken from the serial never passes what is still needed, so
    // the bill's expansion always ends.
    const double tomado = std::min(r.Quantidade, FNecessario);
    d.FieldByName("QUANTIDADE")->SetAsFloat(tomado);
    d.FieldByName("QTD_PREVISTA")->SetAsFloat(FNecessario);
    // FaltaSobra closes the need despite a difference: with 10 needed and 4 taken, the row shows 4
    // made against 10 planned and no further row is requested. A quantity of zero or less closes
    // it too, as it would bring the need no nearer its end.
    if (r.FaltaSobra || tomado <= 0) {
        FNecessario = 0;
    } else {
        // With 10 needed and 4 taken, this row plans 4 and 6 remain, so the loop adds another row
        // and asks for its serial.
        if (tomado < FNecessario) d.FieldByName("QTD_PREVISTA")->SetAsFloat(tomado);
        FNecessario -= tomado;
    }
}

// Captures the serial data of a finished product. Only the number goes into the row; the rest
// waits in FSeriesNovas until AntesConfirmar writes it.
void TDMTransformacao::SeriacaoProduto() {
    db::TIBDataSet& d = TBEntrada;
    TPedidoSeriacaoTransformacao pedido;
    pedido.Modo = 1;
    pedido.Produto = rtl::Trim(d.FieldByName("PRODUTO")->AsString());
    if (pedido.Produto.empty() || !dialogoSeriacao()) return;
    pedido.Descricao = d.FieldByName("DESCRICAO")->AsString();
    const int item = d.FieldByName("ITEM")->AsInteger();
    auto atual = FSeriesNovas.find(item);
    // A second visit shows the data captured earlier, but only if the row still has the same
    // product. After a change of product only the row's number is offered, so one product's
    // details do not pass to another.
    if (atual != FSeriesNovas.end() && atual->second.Produto == pedido.Produto) pedido.Serie = atual->second;
    else pedido.Serie.NumeroSerie = d.FieldByName("NUMERO_SERIE")->AsString();
    TRespostaSeriacaoTransformacao r;
    if (!dialogoSeriacao()(pedido, r)) return;
    // The product comes from the request, not from the dialog's answer, since AntesConfirmar uses
    // it as half of the key in SERIACAO.
    r.Serie.Produto = pedido.Produto;
    d.FieldByName("NUMERO_SERIE")->SetAsString(r.Serie.NumeroSerie);
    // Replaces an earlier capture for the same row. The move comes last because the number had to
    // be copied to the field first.
    FSeriesNovas[item] = std::move(r.Serie);
}

// Captured serials live outside the data sets, so cancelling those would not remove them; they are
// dropped here so that a later save does not store them.
void TDMTransformacao::Desistir(bool Manter) {
    FSeriesNovas.clear();
    TDMCadastro::Desistir(Manter);
}

void TDMTransformacao::AntesConfirmar() {
    TDMCadastro::AntesConfirmar();
    // The serials captured for the products made, in the save's transaction;
    // a product whose dialog was never filled stores none.
    if (FSeriesNovas.empty()) return;
    db::TIBSQL q;
    q.SetDatabase(FBancoDados);
    q.SetTransaction(&TRLocal);
    // A serial that already exists for the product is overwritten, including the columns cleared
    // below; a new one is inserted.
    q.SQL().SetText(
        "update or insert into SERIACAO (CODIGO, NUMERO_SERIE, CHASSI, MOTOR, RENAVAM, ANO_FABRICACAO, ANO_MODELO, "
        "TIPO_PINTURA, RESTRICAO, LABORATORIO, NUMERO_LOTE, FABRICACAO, VENCIMENTO, QTD_LOTE, NUMERO_SERIE_CANO, "
        "DATA_FABRICACAO, DATA_VALIDADE) values (:CODIGO, :NUMERO_SERIE, :CHASSI, :MOTOR, :RENAVAM, :ANO_FABRICACAO, "
        ":ANO_MODELO, :TIPO_PINTURA, :RESTRICAO, :LABORATORIO, :NUMERO_LOTE, :FABRICACAO, :VENCIMENTO, :QTD_LOTE, "
        ":NUMERO_SERIE_CANO, :DATA_FABRICACAO, :DATA_VALIDADE) matching (CODIGO, NUMERO_SERIE)");
    // The same statement runs once per serial and keeps its parameters between runs. An empty text
    // must therefore be cleared explicitly, or the chassis of one product would be written for the
    // next.
    auto texto = [&](const char* p, const std::string& v) {
        if (v.empty()) q.ParamByName(p)->Clear();
        else q.ParamByName(p)->SetAsString(v);
    };
    // Zero is the mark for no date and is stored as null, not as the first day of the calendar
    // used by TDateTime.
    auto data = [&](const char* p, rtl::TDateTime v) {
        if (v == 0) q.ParamByName(p)->Clear();
        else q.ParamByName(p)->SetAsDateTime(v);
    };
    for (const auto& [item, s] : FSeriesNovas) {
        // The number is part of the key, so a capture without one has nothing to be stored under.
        if (rtl::Trim(s.NumeroSerie).empty()) continue;
        q.ParamByName("CODIGO")->SetAsString(s.Produto);
        q.ParamByName("NUMERO_SERIE")->SetAsString(s.NumeroSerie);
        texto("CHASSI", s.Chassi);
        texto("MOTOR", s.Motor);
        texto("RENAVAM", s.Renavam);
        q.ParamByName("ANO_FABRICACAO")->SetAsInteger(s.AnoFabricacao);
        q.ParamByName("ANO_MODELO")->SetAsInteger(s.AnoModelo);
        texto("TIPO_PINTURA", s.TipoPintura);
        q.ParamByName("RESTRICAO")->SetAsInteger(s.Restricao);
        texto("LABORATORIO", s.Laboratorio);
        texto("NUMERO_LOTE", s.Lote);
        texto("FABRICACAO", s.Fabricacao);
        texto("VENCIMENTO", s.Vencimento);
        q.ParamByName("QTD_LOTE")->SetAsFloat(s.QtdLote);
        texto("NUMERO_SERIE_CANO", s.SerieCano);
        data("DATA_FABRICACAO", s.DataFabricacao);
        data("DATA_VALIDADE", s.DataValidade);
        q.ExecQuery();
    }
}

// Prices the row again after the user changes its unit. With either product or unit blank nothing
// happens, and a unit the product does not have throws before multiplier or price changes.
void TDMTransformacao::unidadeDigitada(db::TIBDataSet& ds, bool insumo) {
    const std::string produto = rtl::Trim(ds.FieldByName("PRODUTO")->AsString());
    const std::string unidade = rtl::Trim(ds.FieldByName("UNIDADE")->AsString());
    if (produto.empty() || unidade.empty()) return;
    double fator = 0;
    if (!FatorUnidadeProduto(produto, unidade, fator, false, FBancoDados))
        throw rtl::Exception(rtl::Format("Unidade %s inválida para este item", {unidade}));
    ds.FieldByName("MULTIPLICADOR_UNIDADE")->SetAsFloat(fator);
    const TProdutoRun p = lerProduto(produto, FBancoDados);
    if (!p.Existe) return;
    rtl::Currency base = p.PCustoR;
    if (insumo) {
        const rtl::TDateTime inicial = TabelaPrincipal.FieldByName("DATA_INICIAL")->AsDateTime();
        // With the current value requested, the date matters only to source 2, which passes it to
        // SP_PRECO_MEDIO.
        base = valorBase(produto, inicial, true, FCustoInsumo);
    }
    // A product with factor 1 that costs 2.00, put into a unit of 12, gets 2.00 / 1 x 12 = 24.00.
    ds.FieldByName("VALOR_UNITARIO")->SetAsFloat(porUnidade(base, p.Fator, fator));
}

// Returns the price for the product's own unit, before any unit scaling. Source 2 asks the stored
// procedure and ignores atual; sources 0 and 1 use the history for a past day or the product row
// for the present value. Callers scale the result with porUnidade.
rtl::Currency TDMTransformacao::valorBase(const std::string& produto, rtl::TDateTime data, bool atual, int fonte) {
    rtl::Currency valor;
    // The date is cut to the whole day before it is passed. There is no fallback to the product
    // row: if the procedure returns nothing, the value is zero.
    if (fonte == 2) {
        ConsultarLinhas(
            "select VALOR from SP_PRECO_MEDIO(:PRODUTO, :DATA)",
            [&](db::TIBSQL& q) {
                q.ParamByName("PRODUTO")->SetAsString(produto);
                q.ParamByName("DATA")->SetAsDateTime(std::floor(data));
            },
            [&](db::TIBSQL& q) { valor = q.Fields(0)->AsCurrency(); }, FBancoDados);
        return valor;
    }
    // A setting outside 0, 1 and 2 gives a zero cost rather than an error.
    if (fonte != 0 && fonte != 1) return rtl::Currency();
    bool achou = false;
    if (!atual) {
        // The value the product had on that day: its last history row.
        const std::string sql =
            fonte == 0 ? "select first 1 PCUSTOR from HISTORICO_CUSTO where PRODUTO = :PRODUTO and DATA_HORA < :ATE "
                         "order by DATA_HORA desc, ID desc"
                       : "select first 1 VALOR from HISTORICO_VENDA where PRODUTO = :PRODUTO and DATA_HORA < :ATE and "
                         "coalesce(PRECO, 0) = 0 order by DATA_HORA desc, ID desc";
        ConsultarLinhas(
            sql,
            [&](db::TIBSQL& q) {
                q.ParamByName("PRODUTO")->SetAsString(produto);
                // The next midnight is an open upper limit, so the whole day counts: for the 10th
                // at 15:00, rows up to the last moment of the 10th qualify and one at 00:00 on the
                // 11th does not.
                q.ParamByName("ATE")->SetAsDateTime(std::floor(data) + 1);
            },
            [&](db::TIBSQL& q) {
                achou = true;
                valor = q.Fields(0)->AsCurrency();
            },
            FBancoDados);
    }
    // Reached when the present value was asked for or when no history row is that old. A product
    // that does not exist yields zero.
    if (!achou) {
        const TProdutoRun p = lerProduto(produto, FBancoDados);
        valor = fonte == 0 ? p.PCustoR : p.PVista;
    }
    return valor;
}

// Sets the unit value of the current raw material from the configured source. It needs both a
// product and a date, and leaves the price alone when either is missing.
void TDMTransformacao::CustoInsumo() {
    db::TIBDataSet& d = TBSaida;
    const std::string produto = rtl::Trim(d.FieldByName("PRODUTO")->AsString());
    db::TField* data = d.FieldByName("DATA");
    if (produto.empty() || data->IsNull()) return;
    rtl::TDateTime dia = data->AsDateTime();
    // A row dated today uses the product's present value even when the setting asks for the value
    // of the day.
    const bool atual = FUsarCustoAtual || std::floor(dia) == DiaLojaPadrao(FBancoDados);
    // Source 2 always takes a date, so here one has to be chosen: the server's when current cost
    // is configured, otherwise the row's own, with the run's start in place of a zero date.
    if (FCustoInsumo == 2) {
        if (FUsarCustoAtual) dia = DataHoraServidor(FBancoDados);
        else if (dia == 0) dia = TabelaPrincipal.FieldByName("DATA_INICIAL")->AsDateTime();
    }
    const rtl::Currency base = valorBase(produto, dia, atual, FCustoInsumo);
    d.FieldByName("VALOR_UNITARIO")->SetAsFloat(
        porUnidade(base, d.FieldByName("FATOR_UNIDADE")->AsFloat(), d.FieldByName("MULTIPLICADOR_UNIDADE")->AsFloat()));
}

// Writes an item's movement from within the item's BeforePost. The item is then still being
// edited, so it can take the new MOVIMENTO_ID in the same post. The run's ID is set again as well,
// so the item follows the main row.
void TDMTransformacao::gravarMovimento(db::TIBDataSet& item, db::TIBDataSet& movimento, int tipo) {
    item.FieldByName("TRANSFORMACAO_ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    db::TField* id = item.FieldByName("MOVIMENTO_ID");
    // An item already linked to a loaded movement updates it. Without a link, or with one that is
    // not in the list, a new movement is added and linked instead.
    if (!id->IsNull() && movimento.Locate("ID", rtl::Variant(id->AsInteger()))) {
        movimento.Edit();
    } else {
        int novo = 0;
        // A Firebird generator works outside transactions: two users never draw the same number,
        // and a cancelled save leaves a gap. Drawing it now lets item and movement refer to each
        // other while both are only cached.
        ConsultarLinhas(
            "select gen_id(GEN_MOVIMENTO_PRODUTO_ID, 1) from RDB$DATABASE", [](db::TIBSQL&) {},
            [&](db::TIBSQL& q) { novo = q.Fields(0)->AsInteger(); }, FBancoDados);
        movimento.Append();
        movimento.FieldByName("ID")->SetAsInteger(novo);
        id->SetAsInteger(novo);
    }
    movimento.FieldByName("TIPO")->SetAsInteger(tipo);
    // These columns exist on both sides with the same names. They are copied at each post, which
    // makes the movement the stored form of what the item shows.
    for (const char* c : {"PRODUTO", "NUMERO_SERIE", "QUANTIDADE", "UNIDADE", "MULTIPLICADOR_UNIDADE", "VALOR_UNITARIO",
                          "VALOR_DESCONTO"})
        movimento.FieldByName(c)->SetAsVariant(item.FieldByName(c)->AsVariant());
    movimento.FieldByName("PESSOA_CODIGO")->Clear();
    movimento.Post();
}

// Rebuilds the raw materials of the finished product being posted. The rows it generated before
// are deleted, the bill is multiplied by the quantity made, and the cost of the new rows is
// divided back into the product's VALOR_UNITARIO. Rows typed by hand have no ENTRADA_ITEM and are
// kept.
void TDMTransformacao::ExpandirInsumos() {
    if (FExpandindo) return;
    db::TIBDataSet& e = TBEntrada;
    const int item = e.FieldByName("ITEM")->AsInteger();
    const double quantidade = e.FieldByName("QUANTIDADE")->AsFloat();
    FExpandindo = true;
    FInterno = true;
    // The destructor lowers both flags on every way out, early returns and exceptions included.
    // Otherwise unit changes would go unanswered, later expansions would be skipped and linked
    // rows could be deleted.
    struct Fim {
        TDMTransformacao* m;
        ~Fim() {
            m->FExpandindo = false;
            m->FInterno = false;
        }
    } fim{this};
    // The raw materials this product generated before go.
    for (TBSaida.First(); !TBSaida.Eof();) {
        db::TField* origem = TBSaida.FieldByName("ENTRADA_ITEM");
        // Matches by item number, with a null test so that a row typed by hand is never taken for
        // a generated one. As Delete already moves on, Next is only for the rows kept.
        if (!origem->IsNull() && origem->AsInteger() == item) TBSaida.Delete();
        else TBSaida.Next();
    }
    // Checked after the deletion on purpose: a run changed from production to another type loses
    // its generated rows when the product is posted, and the product keeps its typed value.
    if (GetTipo() != 0) return;
    rtl::Currency total;
    if (quantidade != 0) {
        const std::string produto = rtl::Trim(e.FieldByName("PRODUTO")->AsString());
        if (!lerProduto(produto, FBancoDados).Existe)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {e.FieldByName("PRODUTO")->DisplayLabel(), produto}));
        // The bill is read completely before rows are added, so the query is finished by the time
        // the serial dialog may open. Bill lines without an input code are skipped.
        std::vector<std::pair<std::string, double>> insumos;
        ConsultarLinhas(
            "select COD_INSUMO, QUANTIDADE from PRODUTOS_INSUMOS where CODIGO = :CODIGO and COD_INSUMO is not null "
            "order by ITEM",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(produto); },
            [&](db::TIBSQL& q) { insumos.emplace_back(q.FieldByName("COD_INSUMO")->AsString(), q.FieldByName("QUANTIDADE")->AsFloat()); },
            FBancoDados);
        for (const auto& [insumo, porUnidadeFeita] : insumos) {
            // An input of serials may take several rows, one per serial
            // chosen; each row takes at least part of the need.
            FNecessario = porUnidadeFeita * quantidade;
            // The small limit absorbs rounding in the subtraction: 0.8 less 0.7 less 0.1 leaves
            // about 8e-17 instead of zero, which would otherwise open one more row. A need of zero
            // or less adds no row.
            while (FNecessario > 1e-9) {
                TBSaida.Append();
                // This assignment does most of the work: its change event runs produtoDigitado,
                // which fills unit and cost and, for a serial product, may open the dialog that
                // sets the quantity and lowers FNecessario.
                TBSaida.FieldByName("PRODUTO")->SetAsString(insumo);
                // Zero here means that the dialog gave no quantity, so one row takes the full
                // need: 0.5 per piece for 10 pieces gives 5. Clearing the need ends the loop.
                if (TBSaida.FieldByName("QUANTIDADE")->AsFloat() == 0) {
                    TBSaida.FieldByName("QUANTIDADE")->SetAsFloat(FNecessario);
                    TBSaida.FieldByName("QTD_PREVISTA")->SetAsFloat(FNecessario);
                    FNecessario = 0;
                }
                // This link is what lets a later post or deletion of the finished product find the
                // row again.
                TBSaida.FieldByName("ENTRADA_ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
                TBSaida.FieldByName("ENTRADA_ITEM")->SetAsInteger(item);
                TBSaida.Post();
                // Each row is rounded to cents before it is added, so the sum agrees with the
                // totals shown in the list.
                total += totalItem(TBSaida);
            }
        }
        FNecessario = 0;
    }
    // Raw materials worth 125.00 for 8 pieces give 15.6250 each. A zero quantity has no raw
    // materials and gets a zero value instead of a division by zero.
    e.FieldByName("VALOR_UNITARIO")->SetAsFloat(quantidade == 0 ? 0 : quatroCasas(total.ToDouble() / quantidade));
}

// Reacts only when the end date moves to an earlier day. Going from the 20th to the 15th offers to
// bring raw materials dated after the 15th back to it; those already within the run are untouched.
// The remembered date is updated first, so the next change compares with this one whatever the
// answer.
void TDMTransformacao::dataFinalAlterada(db::TField& campo) {
    const rtl::TDateTime anterior = FDataFinalAnterior;
    FDataFinalAnterior = campo.IsNull() ? 0 : campo.AsDateTime();
    if (campo.IsNull() || anterior == 0 || std::floor(FDataFinalAnterior) >= std::floor(anterior)) return;
    if (!TBSaida.Active() || TBSaida.IsEmpty()) return;
    const double fim = std::floor(FDataFinalAnterior);
    bool perguntado = false;
    for (TBSaida.First(); !TBSaida.Eof(); TBSaida.Next()) {
        db::TField* data = TBSaida.FieldByName("DATA");
        if (data->IsNull() || std::floor(data->AsDateTime()) <= fim) continue;
        // The question waits for the first row that is really late and is asked once; a refusal
        // leaves all rows as they are.
        if (!perguntado) {
            perguntado = true;
            if (ui::MessageDlg("Ajustar data de saída das matérias-primas com a nova data final?", ui::mtConfirmation,
                               ui::mbYesNo, ui::mbYes) != ui::mrYes)
                return;
        }
        TBSaida.Edit();
        // Changing the date also prices the row again through its change event, and the post then
        // carries the new value to the movement.
        data->SetAsDateTime(fim);
        TBSaida.Post();
    }
}

// Posts rows still being edited, so the save includes them, and notes facts about the run that
// AposGravar needs. TBEntrada is posted first because that can rebuild the rows of TBSaida.
void TDMTransformacao::AntesGravar(bool& Cancelar) {
    TDMCadastro::AntesGravar(Cancelar);
    if (Cancelar) return;
    for (db::TIBDataSet* d : {&TBEntrada, &TBSaida, &TBCusto})
        if (d->Active() && db::InEditModes(d->State())) d->Post();
    const db::TField* inicial = TabelaPrincipal.FieldByName("DATA_INICIAL");
    const db::TField* final = TabelaPrincipal.FieldByName("DATA_FINAL");
    // Repeats the check made on DATA_FINAL, because a change to DATA_INICIAL alone does not
    // trigger that one.
    if (!inicial->IsNull() && !final->IsNull() && std::floor(final->AsDateTime()) < std::floor(inicial->AsDateTime()))
        throw rtl::Exception("Data final não pode ser inferior à data inicial");
    // Taken before the save, as the insert state read below no longer exists afterwards.
    // removerOrfaos uses the ID in its error log, and atualizarPrecosCompra uses all three values.
    FIdGravado = TabelaPrincipal.FieldByName("ID")->AsInteger();
    FProducaoGravada = GetTipo() == 0;
    FNovaGravada = TabelaPrincipal.State() == db::TDataSetState::dsInsert ||
                   TabelaPrincipal.UpdateStatus() == db::TUpdateStatus::usInserted;
}

namespace {
// Logs a failure and then shows it. The text in geral must contain one %s for the message. Nothing
// is rethrown, so the steps that follow the save go on.
void mostrarFalha(const std::string& classe, int id, const std::exception& e, const std::string& geral) {
    try {
        // Line breaks become " / " so that the entry stays on one line. A failure of the log
        // itself is swallowed, or it would hide the error the user needs to see.
        GravarLog(rtl::StringReplace(rtl::Format("[E] %s [%d] : %s", {classe, id, std::string(e.what())}), "\r\n", " / ",
                                     rtl::rfReplaceAll));
    } catch (const std::exception&) {
    }
    if (const auto* erro = dynamic_cast<const db::EIBError*>(&e)) MostrarErroFirebird(*erro);
    else ui::MessageDlg(rtl::Format(geral, {std::string(e.what())}), ui::mtError, ui::mbOK);
}
}  // namespace

// Deletes movements that no item uses any more, left behind when items are deleted or a bill is
// expanded again. It covers all runs, not just the one saved, and spares rows still referred to by
// a supplier return. It has its own transaction and reports errors without throwing.
void TDMTransformacao::removerOrfaos() {
    try {
        db::TIBTransaction tr;
        tr.SetDefaultDatabase(FBancoDados);
        db::TIBSQL q;
        q.SetDatabase(FBancoDados);
        q.SetTransaction(&tr);
        // Only the runs' own kinds: other documents keep their rows.
        q.SQL().SetText(
            "delete from MOVIMENTO_PRODUTO m where m.TIPO in (13, 14) and not exists (select 1 from "
            "TRANSFORMACAO_ENTRADA e where e.MOVIMENTO_ID = m.ID) and not exists (select 1 from TRANSFORMACAO_SAIDA s "
            "where s.MOVIMENTO_ID = m.ID) and not exists (select 1 from ITEM_DEVOLUCAO_FORNECEDOR d where "
            "d.MOVIMENTO_ID = m.ID)");
        {
            db::TTransactionGuard guarda(tr);
            q.ExecQuery();
            guarda.Commit();
        }
    } catch (const std::exception& e) {
        mostrarFalha("TDMTransformacao", FIdGravado, e, "Erro na gravação do registro.\r\n\r\nMensagem: %s");
    }
}

// Copies the unit values of a saved production run into the purchase prices, setting taxes,
// freight, discount and other costs to zero. It needs a type 0 run and the setting turned on.
void TDMTransformacao::atualizarPrecosCompra() {
    if (FIdGravado == 0 || !FProducaoGravada) return;
    if (!LerConfiguracaoBool("producao.atualizar_preco_produto", false, false, FBancoDados)) return;
    // A new run updates the prices without asking. For a run saved again the user decides, with No
    // as the default, since newer prices may have been set in the meantime.
    if (!FNovaGravada &&
        ui::MessageDlg("Atualizar preços de custo dos produtos industrializados com os valores da produção atual?",
                       ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return;
    std::vector<std::pair<std::string, double>> feitos;
    // Reads the stored rows instead of the lists, so the prices follow what the save actually
    // wrote.
    ConsultarLinhas(
        "select m.PRODUTO, m.VALOR_UNITARIO from TRANSFORMACAO_ENTRADA e inner join MOVIMENTO_PRODUTO m on (m.ID = "
        "e.MOVIMENTO_ID) where e.TRANSFORMACAO_ID = :ID order by e.ITEM",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(FIdGravado); },
        [&](db::TIBSQL& q) { feitos.emplace_back(q.Fields(0)->AsString(), q.Fields(1)->AsFloat()); }, FBancoDados);
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(FBancoDados);
    try {
        db::TIBSQL q;
        q.SetDatabase(FBancoDados);
        q.SetTransaction(&tr);
        // The values are bound: a code of any characters is only a value.
        q.SQL().SetText(
            "update PRODUTOS set PCOMPRA = :PCOMPRA, IMPOSTOS = 0, FRETE = 0, DESCONTO = 0, OUTROS = 0 where CODIGO = "
            ":CODIGO");
        db::TTransactionGuard guarda(tr);
        // Rows come in item order, so when a product appears twice the value of its last item
        // remains. All updates share one commit: they take effect together or not at all.
        for (const auto& [produto, valor] : feitos) {
            q.ParamByName("PCOMPRA")->SetAsCurrency(rtl::Currency::FromDouble(quatroCasas(valor)));
            q.ParamByName("CODIGO")->SetAsString(produto);
            q.ExecQuery();
        }
        guarda.Commit();
    } catch (const std::exception& e) {
        mostrarFalha("TDMTransformacao", FIdGravado, e,
                     "Ocorreu um erro ao tentar atualizar os preços de compra dos produtos acabados.\r\r\nMensagem: %s");
    }
}

// The reload comes last, so the lists show what is stored, the item counters restart from it and
// the serials already written are forgotten.
void TDMTransformacao::AposGravar() {
    TDMCadastro::AposGravar();
    removerOrfaos();
    atualizarPrecosCompra();
    abrirListas();
}

// ---- Cost tables ----

TDMTabelaCusto::TDMTabelaCusto(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xN(AOwner, BancoDados, ModoInterno) {
    SetName("DMTabelaCusto");
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true)->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    DefinirSQLAtualizacao(TabelaPrincipal, "TABELA_CUSTO", {"CODIGO", "OBSERVACOES"}, {"CODIGO"});
    // The code is drawn when the row is created, so AfterInsert opens the items of a code that
    // already exists, normally an empty list.
    TabelaPrincipal.GeneratorField.Generator = "GEN_TABCUSTO_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    TabelaPrincipal.AfterInsert = [this](db::TDataSet&) { abrirItens(); };
    AdicionarCampo(TabelaDetalhe, "CODIGO", TFieldType::ftInteger, 0, "Código", 1);
    AdicionarCampo(TabelaDetalhe, "ITEM", TFieldType::ftInteger, 0, "Item", 1);
    AdicionarCampo(TabelaDetalhe, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    AdicionarCampo(TabelaDetalhe, "PORCENTAGEM", TFieldType::ftFloat, 0, "%")->DisplayFormat = "##0.###%";
    TabelaDetalhe.SelectSQL().SetText(
        "select CODIGO, ITEM, DESCRICAO, PORCENTAGEM from ITEM_CUSTO where CODIGO = :CODIGO order by ITEM");
    DefinirSQLAtualizacao(TabelaDetalhe, "ITEM_CUSTO", {"CODIGO", "ITEM", "DESCRICAO", "PORCENTAGEM"}, {"CODIGO", "ITEM"});
    // Sets the code again at each post, so an item follows its table even if the table's code was
    // changed after the item was created.
    TabelaDetalhe.BeforePost = [this](db::TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
}

std::string TDMTabelaCusto::GetSQLPrincipal() { return "select CODIGO, OBSERVACOES from TABELA_CUSTO"; }

// Loads the items of the current table, or those of code 0 when it is closed, and sets FUltimoItem
// to the highest number found. Items 1 and 4 make the next one 5; an empty table starts at 1.
void TDMTabelaCusto::abrirItens() {
    if (TabelaDetalhe.Active()) TabelaDetalhe.Close();
    if (!TabelaDetalhe.Database()) TabelaDetalhe.SetDatabase(FBancoDados);
    TabelaDetalhe.ParamByName("CODIGO")->SetAsInteger(
        TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CODIGO")->AsInteger() : 0);
    TabelaDetalhe.Open();
    FUltimoItem = 0;
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next())
        FUltimoItem = std::max(FUltimoItem, TabelaDetalhe.FieldByName("ITEM")->AsInteger());
    TabelaDetalhe.First();
}

// Reopening the items in the middle of a save would discard those not yet written, so the reload
// is skipped then.
void TDMTabelaCusto::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalAfterScroll(DataSet);
    if (!GetGravando()) abrirItens();
}

// The counter has to be current before an item is added, which abrirItens ensures on insert and on
// moving to another table. Numbers of deleted items are not used again until the list is reloaded.
void TDMTabelaCusto::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    DataSet.FieldByName("ITEM")->SetAsInteger(++FUltimoItem);
    DataSet.FieldByName("PORCENTAGEM")->SetAsFloat(0);
}

// The fallback of 1 must agree with the one in copiarTabelaCusto; otherwise the table shown as the
// default would not be the one copied into new runs.
bool TDMTabelaCusto::EhPadrao() {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
           LerConfiguracaoInt("transformacao.tabela_custo_padrao", 1, false, FBancoDados) ==
               TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
}

// One setting holds the default, so choosing a table replaces the previous choice. Passing false
// stores 0 whichever table is current, which clears the default even if it belonged to another
// table.
void TDMTabelaCusto::SetPadrao(bool Padrao) {
    const int codigo = Padrao && TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CODIGO")->AsInteger() : 0;
    GravarConfiguracao("transformacao.tabela_custo_padrao", TipoConfigInteiro, rtl::Variant(codigo), FBancoDados);
}

}  // namespace quarv
