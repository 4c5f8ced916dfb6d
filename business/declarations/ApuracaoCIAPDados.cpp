// The CIAP of the ICMS assessment: the summary (one row per assessment), the
// asset movements of the month with their other-credit lines and fiscal
// documents, the running totals that keep the summary in step with them, the
// participation index and the import of the previous month.
#include <functional>
#include <memory>

#include "business/declarations/ApuracaoICMSDados.h"
#include "business/products/ProdutosDados.h"
#include "business/declarations/ApuracaoMensal.h"
#include "common/Funcoes.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;
using rtl::Currency;

namespace {

// The product type that makes an item an asset here. The validation of CODIGO_BEM refuses a
// product whose TIPO is any other number, while the document items further down accept products of
// every type.
constexpr int TipoProdutoAtivoImobilizado = 8;

// Short form for reading an amount by column name. The running totals do their arithmetic in
// Currency, so sums and differences stay exact to four decimals and no binary fraction creeps in.
Currency moeda(TDataSet& d, const char* c) { return d.FieldByName(c)->AsCurrency(); }

// Writes only when the value differs. An unneeded write would fire the field's OnChange, and
// several of these fields start a recalculation there. A null field is written even when the new
// value is zero, so a computed amount ends up filled in.
void atribuirMoeda(TDataSet& d, const char* c, Currency v) {
    TField* f = d.FieldByName(c);
    if (f->IsNull() || f->AsCurrency() != v) f->SetAsCurrency(v);
}

// The same guard for INDICE, used for both the summary and the other-credit lines, which share
// that column name. When the index does not change, its OnChange does not run, and the ICMS that
// depends on it is left as it stands.
void atribuirIndice(TDataSet& d, double v) {
    TField* f = d.FieldByName("INDICE");
    if (f->IsNull() || f->AsFloat() != v) f->SetAsFloat(v);
}

// Raw (4-decimal) index of Parte in Total, truncated.
int64_t indiceBruto(Currency Parte, Currency Total) {
    // A zero or negative total gives index 0, which also keeps the division below from dividing by
    // zero.
    if (Total <= Currency()) return 0;
    // The product is formed in 128 bits because two scaled amounts can pass the 64-bit range. The
    // division drops the remainder: 1,000.00 of 3,000.00 is 10,000,000 × 10,000 / 30,000,000 =
    // 3333, that is 0.3333.
    return static_cast<int64_t>(static_cast<__int128>(Parte.Raw()) * Currency::Scale / Total.Raw());
}

// Valor × Indice rounded to cents, halves upwards.
Currency apropriar(Currency Valor, double Indice) {
    // Brings the index back to a whole number of ten-thousandths. The half added before the cast
    // is needed because a double such as 0.3333 may be held slightly below its decimal value, and
    // a bare cast would then give 3332.
    const int64_t indice = static_cast<int64_t>(Indice * Currency::Scale + (Indice < 0 ? -0.5 : 0.5));
    const __int128 p = static_cast<__int128>(Valor.Raw()) * indice;   // 8 decimals
    constexpr __int128 passo = static_cast<__int128>(Currency::Scale) * 100;   // to 2 decimals
    // Half a cent is added in the direction of the sign, so a negative half moves away from zero.
    // With 150.00 and 0.3333, p is 1,500,000 × 3333 = 4,999,500,000; adding 500,000 and dividing
    // by 1,000,000 gives 5000 cents, so 49.995 becomes 50.00.
    const __int128 centavos = (p >= 0 ? p + passo / 2 : p - passo / 2) / passo;
    // One cent is 100 raw units, as Currency keeps four decimals.
    return Currency::FromRaw(static_cast<int64_t>(centavos * 100));
}

// The full ICMS of a movement, its four parts added up. This is the amount a movement of type SI
// contributes to SALDO_ANTERIOR.
Currency somaICMS(TDataSet& m) {
    return moeda(m, "VALOR_ICMS_OP") + moeda(m, "VALOR_ICMS_ST") + moeda(m, "VALOR_ICMS_FRETE") +
           moeda(m, "VALOR_ICMS_DIFERENCIAL");
}

// The import copies amounts by position, so this order must match the order in which its query
// selects the four columns.
const char* const colunasICMS[] = {"VALOR_ICMS_OP", "VALOR_ICMS_ST", "VALOR_ICMS_FRETE", "VALOR_ICMS_DIFERENCIAL"};

// An exact product look-up: its description and type; false when absent.
bool produto(const std::string& Codigo, std::string& Descricao, int& Tipo, db::TIBDatabase* bd) {
    // The caller's Descricao and Tipo are written only when a row arrives, so they keep their
    // former values when the result is false.
    bool achou = false;
    ConsultarLinhas(
        "select DESCRICAO, TIPO from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            Descricao = q.Fields(0)->AsString();
            Tipo = q.Fields(1)->AsInteger();
        },
        bd);
    return achou;
}

// Called from the OnValidate handlers. The exception leaves the validation before the typed code
// is accepted into the field, and the message names the field by its label together with the value
// that was refused.
[[noreturn]] void naoEncontrado(TField& c) {
    throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {c.DisplayLabel(), c.AsString()}));
}

}  // namespace

// The index as a fraction with four decimals, cut off and not rounded: 2 of 3 gives 0.6666. Both
// the summary and the other-credit lines take their index from here, so the two follow one rule.
double IndiceParticipacaoCIAP(Currency Parte, Currency Total) {
    return static_cast<double>(indiceBruto(Parte, Total)) / Currency::Scale;
}

// Gives callers outside this unit the same rounding that the summary and the lines use, so that an
// amount worked out elsewhere agrees with them to the cent.
Currency ApropriacaoCIAP(Currency Valor, double Indice) { return apropriar(Valor, Indice); }

// Sets up the fields, SQL and events of the four datasets. The events form a chain: posting or
// deleting a movement or an other-credit line changes the summary's totals, and the summary's
// OnChange handlers then derive the index and the ICMS from them.
void TDMApuracaoICMS::criarCIAP() {
    TField* f;
    // ---- Summary ----
    db::TIBDataSet& a = dstApuracaoCIAP;
    a.Name = "dstApuracaoCIAP";
    AdicionarCampo(a, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    for (const auto& [c, r] : {std::pair{"SALDO_ANTERIOR", "Saldo Anterior"},
                               std::pair{"VALOR_PARCELAS", "Valor das Parcelas"},
                               std::pair{"VALOR_SAIDAS_TRIBEXP", "Valor das Saídas Trib/Exp."},
                               std::pair{"VALOR_TOTAL_SAIDAS", "Valor Total das Saídas"}})
        AdicionarCampo(a, c, TFieldType::ftBCD, 2, r)->DisplayFormat = ",0.00";
    // The display shows three decimals but the field holds four, and the ICMS is computed from the
    // held value. An index of 0.3333 appears as 0.333.
    AdicionarCampo(a, "INDICE", TFieldType::ftFloat, 0, "Índice de Participação")->DisplayFormat = "0.000";
    AdicionarCampo(a, "VALOR_ICMS", TFieldType::ftBCD, 2, "Valor do ICMS a apropriar")->DisplayFormat = ",0.00";
    AdicionarCampo(a, "OUTROS_CREDITOS", TFieldType::ftBCD, 2, "Outros Créditos")->DisplayFormat = ",0.00";
    a.SelectSQL().SetText(
        "select ID, SALDO_ANTERIOR, VALOR_PARCELAS, VALOR_SAIDAS_TRIBEXP, VALOR_TOTAL_SAIDAS, INDICE, VALOR_ICMS, "
        "OUTROS_CREDITOS from APURACAO_CIAP where ID = :ID");
    DefinirSQLAtualizacao(a, "APURACAO_CIAP",
                          {"ID", "SALDO_ANTERIOR", "VALOR_PARCELAS", "VALOR_SAIDAS_TRIBEXP", "VALOR_TOTAL_SAIDAS",
                           "INDICE", "VALOR_ICMS", "OUTROS_CREDITOS"},
                          {"ID"});
    // A new summary takes the ID of the current assessment and starts from zeros, the base to
    // which the handlers below add and from which they subtract.
    a.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
        for (const char* c : {"SALDO_ANTERIOR", "VALOR_PARCELAS", "VALOR_SAIDAS_TRIBEXP", "VALOR_TOTAL_SAIDAS",
                              "VALOR_ICMS", "OUTROS_CREDITOS"})
            d.FieldByName(c)->SetAsCurrency(Currency());
        d.FieldByName("INDICE")->SetAsFloat(0);
    };
    // Changing either sales total recomputes the index. Writing INDICE then fires the handler set
    // just below, which recomputes VALOR_ICMS, so one entry runs through both steps.
    for (const char* c : {"VALOR_SAIDAS_TRIBEXP", "VALOR_TOTAL_SAIDAS"})
        a.FieldByName(c)->OnChange = [this](TField&) { CalcularIndiceCIAP(); };
    // VALOR_PARCELAS is also written by the movements' AfterPost and BeforeDelete, so adding,
    // changing or removing a movement brings the ICMS up to date through this same handler.
    for (const char* c : {"INDICE", "VALOR_PARCELAS"})
        a.FieldByName(c)->OnChange = [this](TField&) { CalcularICMSApropriar(); };

    // ---- Asset movements ----
    db::TIBDataSet& m = dstMovimentacaoCIAP;
    m.Name = "dstMovimentacaoCIAP";
    AdicionarCampo(m, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    f = AdicionarCampo(m, "CODIGO_BEM", TFieldType::ftString, 16, "Cód. do Bem/Componente", 0, true);
    // Accepts only a product that exists and has the asset type, then fills the three columns that
    // come from other tables. Without this the row would go on showing the former asset's
    // description and instalments until it was read again.
    f->OnValidate = [this](TField& c) {
        std::string descricao;
        int tipo = 0;
        if (!produto(rtl::Trim(c.AsString()), descricao, tipo, FBancoDados)) naoEncontrado(c);
        if (tipo != TipoProdutoAtivoImobilizado)
            throw rtl::Exception(rtl::Format("Produto %s não é do tipo 'Ativo Imobilizado'", {c.AsString()}));
        // Set before the description field is written, because that field's OnChange hands
        // FDescricaoBem to DescricaoDigitada together with the new text.
        FDescricaoBem = descricao;
        AtribuirCalculado(*dstMovimentacaoCIAP.FieldByName("DESCRICAO_BEM"), descricao);
        // These defaults are written even when the product has no row in PRODUTO_ATIVOIMOB, so the
        // identification and instalment count of a previously chosen asset do not linger.
        std::string idBem;
        int parcelas = 0;
        ConsultarLinhas(
            "select ID_BEM, PARCELAS_APROPRIADAS from PRODUTO_ATIVOIMOB where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(rtl::Trim(c.AsString())); },
            [&](db::TIBSQL& q) {
                idBem = q.Fields(0)->AsString();
                parcelas = q.Fields(1)->AsInteger();
            },
            FBancoDados);
        AtribuirCalculado(*dstMovimentacaoCIAP.FieldByName("ID_BEM"), idBem);
        AtribuirCalculado(*dstMovimentacaoCIAP.FieldByName("PARCELAS_APROPRIADAS"), parcelas);
    };
    f = AdicionarCampoOrigem(m, "DESCRICAO_BEM", TFieldType::ftString, 60, "Descrição", "PR.DESCRICAO");
    // Outside the edit modes a change of this field does not come from typing, so no search is
    // started. While editing, DescricaoDigitada receives the text, the last known description, the
    // code field and a way to create the product module.
    f->OnChange = [this](TField& c) {
        if (db::InEditModes(dstMovimentacaoCIAP.State()))
            DescricaoDigitada(c, FDescricaoBem, *dstMovimentacaoCIAP.FieldByName("CODIGO_BEM"), [this] { return produtos(); },
                              "DESCRICAO");
    };
    AdicionarCampo(m, "DATA", TFieldType::ftDate, 0, "Data");
    f = AdicionarCampo(m, "TIPO", TFieldType::ftFixedChar, 2, "Tipo", 0, true);
    // Shows the long label for a stored code. A code that is not in the list is shown as it is, so
    // it stays visible.
    f->OnGetText = [](TField& c, std::string& texto, bool) {
        for (const auto& [v, t] : TiposMovimentacaoCIAP())
            if (c.AsString() == v) {
                texto = t;
                return;
            }
        texto = c.AsString();
    };
    // The reverse of the display text: every label begins with its two-letter code, so the first
    // two characters are what gets stored. Choosing "SI - Saldo Inicial de bens imobilizados"
    // stores SI.
    f->OnSetText = [](TField& c, const std::string& texto) { c.SetAsString(rtl::Trim(texto).substr(0, 2)); };
    for (const auto& [c, r] : {std::pair{"VALOR_ICMS_OP", "ICMS / OP"}, std::pair{"VALOR_ICMS_ST", "ICMS / ST"},
                               std::pair{"VALOR_ICMS_FRETE", "ICMS / Frete"},
                               std::pair{"VALOR_ICMS_DIFERENCIAL", "ICMS / Dif. Alíquota"}})
        AdicionarCampo(m, c, TFieldType::ftBCD, 2, r)->DisplayFormat = ",0.00";
    AdicionarCampo(m, "NUM_PARCELA", TFieldType::ftInteger, 0, "Parcela");
    AdicionarCampo(m, "VALOR_PARCELA", TFieldType::ftBCD, 2, "Valor da Parcela")->DisplayFormat = ",0.00";
    AdicionarCampoOrigem(m, "ID_BEM", TFieldType::ftString, 60, "Ident. Bem", "AI.ID_BEM");
    AdicionarCampoOrigem(m, "PARCELAS_APROPRIADAS", TFieldType::ftInteger, 0, "Parcelas",
                         "AI.PARCELAS_APROPRIADAS");
    // The left joins keep a movement in the list even when its product or asset record does not
    // exist; the joined columns are then null.
    m.SelectSQL().SetText(
        "select MC.ID, MC.CODIGO_BEM, PR.DESCRICAO DESCRICAO_BEM, MC.DATA, MC.TIPO, MC.VALOR_ICMS_OP, "
        "MC.VALOR_ICMS_ST, MC.VALOR_ICMS_FRETE, MC.VALOR_ICMS_DIFERENCIAL, MC.NUM_PARCELA, MC.VALOR_PARCELA, "
        "AI.ID_BEM, AI.PARCELAS_APROPRIADAS from MOVIMENTACAO_CIAP MC "
        "left join PRODUTOS PR on (PR.CODIGO = MC.CODIGO_BEM) "
        "left join PRODUTO_ATIVOIMOB AI on (AI.CODIGO = MC.CODIGO_BEM) "
        "where MC.ID = :ID order by MC.ID, MC.CODIGO_BEM, MC.TIPO");
    // The joined columns are left out because they belong to other tables. A movement is
    // identified by assessment, asset and type, which is why a change of asset or type needs the
    // check in BeforePost.
    DefinirSQLAtualizacao(m, "MOVIMENTACAO_CIAP",
                          {"ID", "CODIGO_BEM", "DATA", "TIPO", "VALOR_ICMS_OP", "VALOR_ICMS_ST", "VALOR_ICMS_FRETE",
                           "VALOR_ICMS_DIFERENCIAL", "NUM_PARCELA", "VALOR_PARCELA"},
                          {"ID", "CODIGO_BEM", "TIPO"});
    // Besides the starting values of the row, this resets the remembered ones. AfterPost subtracts
    // what is remembered, and for a new movement that must be nothing; otherwise the previous
    // row's instalment would be taken out of the totals.
    m.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
        for (const char* c : colunasICMS) d.FieldByName(c)->SetAsCurrency(Currency());
        d.FieldByName("VALOR_PARCELA")->SetAsCurrency(Currency());
        FTipoCIAP.clear();
        FCodigoBemCIAP.clear();
        FICMSCIAP = FParcelaCIAP = Currency();
        FUltimoItemOC = 0;
        FDescricaoBem.clear();
    };
    // Keeps the remembered values and the two lists in step with the current row. The search for
    // the last item walks through the credit lines, whose AfterScroll changes
    // FValorOutrosCreditos, so filtrarCIAP comes last and reads that amount again.
    m.AfterScroll = [this](TDataSet&) {
        FUltimoItemOC = UltimoItemOutrosCreditos();
        lembrarMovimentacao();
        filtrarCIAP();
    };
    // The other-credit lines and documents hang on the movement's key: it
    // changes only when they are gone.
    m.BeforePost = [this](TDataSet& d) {
        // Only a changed row can leave dependent rows behind under its old key; a new one has no
        // old key.
        if (d.State() != db::TDataSetState::dsEdit) return;
        const std::string bem = rtl::Trim(d.FieldByName("CODIGO_BEM")->AsString());
        const std::string tipo = rtl::Trim(d.FieldByName("TIPO")->AsString());
        // The asset code is compared without regard to case, the type exactly. The remembered
        // values still hold the key as it was before the edit, because they are refreshed only
        // after the post.
        if (rtl::SameText(bem, FCodigoBemCIAP) && tipo == FTipoCIAP) return;
        for (db::TIBDataSet* l : {&dstMovimentacaoCIAP_OC, &dstMovimentacaoCIAP_DF}) {
            if (!l->Active()) continue;
            const bool filtrado = l->Filtered();
            // The filter follows the asset code of the current movement, so it has to be off for
            // the search by the old key to see every row.
            l->SetFiltered(false);
            bool tem = false;
            for (l->First(); !l->Eof() && !tem; l->Next())
                tem = rtl::SameText(rtl::Trim(l->FieldByName("CODIGO_BEM")->AsString()), FCodigoBemCIAP) &&
                      rtl::Trim(l->FieldByName("TIPO")->AsString()) == FTipoCIAP;
            // Put back before the exception is thrown; otherwise a refused post would leave the
            // list showing the rows of all assets.
            l->SetFiltered(filtrado);
            if (tem)
                throw rtl::Exception("O bem e o tipo da movimentação só podem ser alterados depois de excluídos "
                                     "os seus outros créditos e documentos fiscais");
        }
    };
    // Replaces the row's old share of the totals with its new one. With VALOR_PARCELAS at 500.00,
    // a movement changed from 100.00 to 120.00 gives 500.00 - 100.00 + 120.00 = 520.00.
    m.AfterPost = [this](TDataSet& d) {
        EditarApuracaoCIAP();
        TDataSet& s = dstApuracaoCIAP;
        Currency parcelas = moeda(s, "VALOR_PARCELAS") - FParcelaCIAP;
        Currency saldo = moeda(s, "SALDO_ANTERIOR");
        // The old type decides what is taken out and the new type what is put in. A movement
        // changed from SI to IM therefore leaves SALDO_ANTERIOR, and one changed from IM to SI
        // enters it.
        if (FTipoCIAP == "SI") saldo -= FICMSCIAP;
        parcelas += moeda(d, "VALOR_PARCELA");
        if (rtl::Trim(d.FieldByName("TIPO")->AsString()) == "SI") saldo += somaICMS(d);
        atribuirMoeda(s, "VALOR_PARCELAS", parcelas);
        atribuirMoeda(s, "SALDO_ANTERIOR", saldo);
        // The posted values become the old ones for the next change. Without this, a second post
        // of the row above would subtract 100.00 again where 120.00 is due.
        lembrarMovimentacao();
        filtrarCIAP();
    };
    // Takes the row out of the totals while its remembered amounts are still at hand, then clears
    // them so that they cannot be subtracted a second time.
    m.BeforeDelete = [this](TDataSet&) {
        EditarApuracaoCIAP();
        TDataSet& s = dstApuracaoCIAP;
        atribuirMoeda(s, "VALOR_PARCELAS", moeda(s, "VALOR_PARCELAS") - FParcelaCIAP);
        if (FTipoCIAP == "SI") atribuirMoeda(s, "SALDO_ANTERIOR", moeda(s, "SALDO_ANTERIOR") - FICMSCIAP);
        FTipoCIAP.clear();
        FICMSCIAP = FParcelaCIAP = Currency();
    };

    // ---- Other-credit lines ----
    db::TIBDataSet& o = dstMovimentacaoCIAP_OC;
    o.Name = "dstMovimentacaoCIAP_OC";
    AdicionarCampo(o, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(o, "CODIGO_BEM", TFieldType::ftString, 16, "Cód. do Bem/Componente", 0, true);
    AdicionarCampo(o, "TIPO", TFieldType::ftFixedChar, 2, "Tipo", 0, true);
    AdicionarCampo(o, "ITEM", TFieldType::ftInteger, 0, "Item", 0, true);
    AdicionarCampo(o, "DATA_INICIAL", TFieldType::ftDate, 0, "Data Inicial");
    AdicionarCampo(o, "DATA_FINAL", TFieldType::ftDate, 0, "Data Final");
    AdicionarCampo(o, "NUM_PARCELA", TFieldType::ftInteger, 0, "Nº Parcela");
    AdicionarCampo(o, "VALOR_PARCELA", TFieldType::ftBCD, 2, "Valor da Parcela")->DisplayFormat = ",0.00";
    AdicionarCampo(o, "VALOR_SAIDAS_OC", TFieldType::ftBCD, 2, "Valor das Saídas - Outros Créditos")->DisplayFormat =
        ",0.00";
    AdicionarCampo(o, "VALOR_TOTAL_SAIDAS", TFieldType::ftBCD, 2, "Valor Total de Saídas")->DisplayFormat = ",0.00";
    AdicionarCampo(o, "INDICE", TFieldType::ftFloat, 0, "Índice de Participação")->DisplayFormat = "0.000";
    AdicionarCampo(o, "VALOR_ICMS", TFieldType::ftBCD, 2, "Valor do ICMS")->DisplayFormat = ",0.00";
    o.SelectSQL().SetText(
        "select ID, CODIGO_BEM, TIPO, ITEM, DATA_INICIAL, DATA_FINAL, NUM_PARCELA, VALOR_PARCELA, VALOR_SAIDAS_OC, "
        "VALOR_TOTAL_SAIDAS, INDICE, VALOR_ICMS from MOVIMENTACAO_CIAP_OC where ID = :ID "
        "order by ID, CODIGO_BEM, TIPO, ITEM");
    DefinirSQLAtualizacao(o, "MOVIMENTACAO_CIAP_OC",
                          {"ID", "CODIGO_BEM", "TIPO", "ITEM", "DATA_INICIAL", "DATA_FINAL", "NUM_PARCELA",
                           "VALOR_PARCELA", "VALOR_SAIDAS_OC", "VALOR_TOTAL_SAIDAS", "INDICE", "VALOR_ICMS"},
                          {"ID", "CODIGO_BEM", "TIPO", "ITEM"});
    // A line takes its key from the movement that is current at this moment, so the movement must
    // already have its asset and type. The remembered ICMS is zero because a new line has no
    // earlier share in OUTROS_CREDITOS.
    o.OnNewRecord = [this](TDataSet& d) {
        TDataSet& mv = dstMovimentacaoCIAP;
        d.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
        d.FieldByName("CODIGO_BEM")->SetAsString(mv.FieldByName("CODIGO_BEM")->AsString());
        d.FieldByName("TIPO")->SetAsString(mv.FieldByName("TIPO")->AsString());
        // Numbers continue after the highest one in use for the asset, counted over all its
        // movement types. With items 1 and 3 present the next is 4, so a gap left by a deletion is
        // not filled.
        d.FieldByName("ITEM")->SetAsInteger(FUltimoItemOC + 1);
        for (const char* c : {"VALOR_PARCELA", "VALOR_SAIDAS_OC", "VALOR_TOTAL_SAIDAS", "VALOR_ICMS"})
            d.FieldByName(c)->SetAsCurrency(Currency());
        d.FieldByName("INDICE")->SetAsFloat(0);
        FValorOutrosCreditos = Currency();
    };
    // Remembers the ICMS with which the current line is counted in OUTROS_CREDITOS. AfterPost and
    // BeforeDelete subtract this amount and do not look at the field's former value.
    o.AfterScroll = [this](TDataSet& d) {
        FValorOutrosCreditos = d.IsEmpty() ? Currency() : moeda(d, "VALOR_ICMS");
    };
    o.AfterPost = [this](TDataSet& d) {
        // Posting a change to an earlier line must not lower the last number: after editing item 1
        // of 3, the value stays 3.
        FUltimoItemOC = std::max(FUltimoItemOC, d.FieldByName("ITEM")->AsInteger());
        EditarApuracaoCIAP();
        TDataSet& s = dstApuracaoCIAP;
        // The old amount goes out and the new one comes in: with OUTROS_CREDITOS at 80.00, a line
        // changed from 30.00 to 45.00 gives 95.00.
        atribuirMoeda(s, "OUTROS_CREDITOS", moeda(s, "OUTROS_CREDITOS") - FValorOutrosCreditos + moeda(d, "VALOR_ICMS"));
        FValorOutrosCreditos = moeda(d, "VALOR_ICMS");
    };
    // The counterpart of AfterPost for a line that goes away. Whoever deletes lines in a loop must
    // see that FValorOutrosCreditos belongs to the line being deleted, as the import does.
    o.BeforeDelete = [this](TDataSet&) {
        EditarApuracaoCIAP();
        TDataSet& s = dstApuracaoCIAP;
        atribuirMoeda(s, "OUTROS_CREDITOS", moeda(s, "OUTROS_CREDITOS") - FValorOutrosCreditos);
        FValorOutrosCreditos = Currency();
    };
    // The same two-step chain as in the summary, kept within the line: sales give the index, index
    // and instalment give the ICMS. The summary learns of the result only when the line is posted.
    for (const char* c : {"VALOR_SAIDAS_OC", "VALOR_TOTAL_SAIDAS"})
        o.FieldByName(c)->OnChange = [this](TField&) { CalcularIndiceOutrosCreditos(); };
    for (const char* c : {"INDICE", "VALOR_PARCELA"})
        o.FieldByName(c)->OnChange = [this](TField&) { CalcularICMSOutrosCreditos(); };

    // ---- Fiscal documents ----
    db::TIBDataSet& df = dstMovimentacaoCIAP_DF;
    df.Name = "dstMovimentacaoCIAP_DF";
    AdicionarCampo(df, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(df, "CODIGO_BEM", TFieldType::ftString, 16, "Cód. do Bem/Componente", 0, true);
    AdicionarCampo(df, "TIPO", TFieldType::ftFixedChar, 2, "Tipo", 0, true);
    f = AdicionarCampo(df, "EMISSAO", TFieldType::ftInteger, 0, "Emissão", 0, true);
    // Spells out the two known codes, shows an empty text for null and leaves any other number as
    // it is. The null test comes first so that a missing value is not shown as own issue through a
    // zero.
    f->OnGetText = [](TField& c, std::string& texto, bool) {
        texto = c.IsNull()               ? std::string()
                : c.AsInteger() == 0     ? "0 - Própria"
                : c.AsInteger() == 1     ? "1 - Terceiros"
                                         : c.AsString();
    };
    f->OnSetText = GravarDigitoDaLista;
    f = AdicionarCampo(df, "COD_PARTICIPANTE", TFieldType::ftInteger, 0, "Código");
    // The participant is optional, so an empty code passes without a look-up. Otherwise the name
    // is remembered before the name field is written, for the same reason as with the asset's
    // description.
    f->OnValidate = [this](TField& c) {
        if (c.IsNull()) return;
        const std::string nome = NomePessoaDoCampo(c, FBancoDados);
        FNomeParticipanteDF = nome;
        AtribuirCalculado(*dstMovimentacaoCIAP_DF.FieldByName("NOME_PARTICIPANTE"), nome);
    };
    f = AdicionarCampoOrigem(df, "NOME_PARTICIPANTE", TFieldType::ftString, 60, "Participante", "PE.NOME_RAZAOSOCIAL");
    f->OnChange = [this](TField& c) {
        if (!db::InEditModes(dstMovimentacaoCIAP_DF.State())) return;
        DescricaoDigitada(c, FNomeParticipanteDF, *dstMovimentacaoCIAP_DF.FieldByName("COD_PARTICIPANTE"),
                          [this] { return pessoas(); }, "NOME_RAZAOSOCIAL");
    };
    AdicionarCampo(df, "MODELO", TFieldType::ftString, 3, "Mod.", 0, true);
    AdicionarCampo(df, "SERIE", TFieldType::ftString, 4, "Série", 0, true);
    AdicionarCampo(df, "NUMERO", TFieldType::ftInteger, 0, "Número", 0, true);
    AdicionarCampo(df, "CHAVE_NFE_CTE", TFieldType::ftFixedChar, 44, "Chave NF-e/CT-e");
    AdicionarCampo(df, "DATA_EMISSAO", TFieldType::ftDate, 0, "Data Emissão");
    AdicionarCampo(df, "ITEM", TFieldType::ftInteger, 0, "Nº do Item", 0, true);
    f = AdicionarCampo(df, "CODIGO_ITEM", TFieldType::ftString, 16, "Cód. Item");
    // The item code may be blank. When given it must exist in PRODUTOS, but its type is not
    // checked, unlike that of the asset itself.
    f->OnValidate = [this](TField& c) {
        if (rtl::Trim(c.AsString()).empty()) return;
        std::string descricao;
        int tipo = 0;
        if (!produto(rtl::Trim(c.AsString()), descricao, tipo, FBancoDados)) naoEncontrado(c);
        FDescricaoItemDF = descricao;
        AtribuirCalculado(*dstMovimentacaoCIAP_DF.FieldByName("DESCRICAO_ITEM"), descricao);
    };
    f = AdicionarCampoOrigem(df, "DESCRICAO_ITEM", TFieldType::ftString, 60, "Descrição do Item", "PR.DESCRICAO");
    f->OnChange = [this](TField& c) {
        if (db::InEditModes(dstMovimentacaoCIAP_DF.State()))
            DescricaoDigitada(c, FDescricaoItemDF, *dstMovimentacaoCIAP_DF.FieldByName("CODIGO_ITEM"),
                              [this] { return produtos(); }, "DESCRICAO");
    };
    // Quantity and unit are not stored with the document. They come from the purchase item found
    // through the document's key and item number; without such a purchase the quantity is null and
    // the unit falls back to the product's own.
    AdicionarCampoOrigem(df, "QUANTIDADE", TFieldType::ftBCD, 4, "Quantidade", "ITC.QUANT")->DisplayFormat = ",0.0000";
    AdicionarCampoOrigem(df, "UNIDADE", TFieldType::ftString, 6, "Unidade", "coalesce(ITC.UNIDADE, PR.UNIDADE)");
    df.SelectSQL().SetText(
        "select MCDF.ID, MCDF.CODIGO_BEM, MCDF.TIPO, MCDF.EMISSAO, MCDF.COD_PARTICIPANTE, "
        "PE.NOME_RAZAOSOCIAL NOME_PARTICIPANTE, MCDF.MODELO, MCDF.SERIE, MCDF.NUMERO, MCDF.CHAVE_NFE_CTE, "
        "MCDF.DATA_EMISSAO, MCDF.ITEM, MCDF.CODIGO_ITEM, PR.DESCRICAO DESCRICAO_ITEM, ITC.QUANT QUANTIDADE, "
        "coalesce(ITC.UNIDADE, PR.UNIDADE) UNIDADE "
        "from MOVIMENTACAO_CIAP_DF MCDF "
        "left join PESSOAS PE on (PE.CODIGO = MCDF.COD_PARTICIPANTE) "
        "left join PRODUTOS PR on (PR.CODIGO = MCDF.CODIGO_ITEM) "
        "left join COMPRAS CP on (CP.CHAVE_DFE = MCDF.CHAVE_NFE_CTE) "
        "left join ITCOMPRA ITC on (ITC.NUMPEDIDO = CP.NUMPEDIDO and ITC.ITEM = MCDF.ITEM) "
        "where MCDF.ID = :ID "
        "order by MCDF.ID, MCDF.CODIGO_BEM, MCDF.TIPO, MCDF.EMISSAO, MCDF.COD_PARTICIPANTE, MCDF.MODELO, "
        "MCDF.SERIE, MCDF.NUMERO, MCDF.ITEM");
    // COD_PARTICIPANTE is stored but is not part of the key that locates the row, in keeping with
    // its being optional.
    DefinirSQLAtualizacao(df, "MOVIMENTACAO_CIAP_DF",
                          {"ID", "CODIGO_BEM", "TIPO", "EMISSAO", "COD_PARTICIPANTE", "MODELO", "SERIE", "NUMERO",
                           "CHAVE_NFE_CTE", "DATA_EMISSAO", "ITEM", "CODIGO_ITEM"},
                          {"ID", "CODIGO_BEM", "TIPO", "EMISSAO", "MODELO", "SERIE", "NUMERO", "ITEM"});
    df.OnNewRecord = [this](TDataSet& d) {
        TDataSet& mv = dstMovimentacaoCIAP;
        d.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
        d.FieldByName("CODIGO_BEM")->SetAsString(mv.FieldByName("CODIGO_BEM")->AsString());
        d.FieldByName("TIPO")->SetAsString(mv.FieldByName("TIPO")->AsString());
    };

    // What the joins show is read, never typed (the descriptions are typed
    // only to search, see descricaoDigitada).
    for (const auto& [ds, c] : {std::pair{&m, "ID_BEM"}, std::pair{&m, "PARCELAS_APROPRIADAS"},
                                std::pair{&df, "QUANTIDADE"}, std::pair{&df, "UNIDADE"}})
        ds->FieldByName(c)->ReadOnly = true;
    for (db::TIBDataSet* d : {&a, &m, &o, &df}) {
        // The four datasets share one transaction and cache their updates, so posts and deletes
        // stay in memory until they are applied. Summary and details can thus be kept or dropped
        // together.
        d->SetTransaction(&TRLocal);
        d->SetCachedUpdates(true);
    }
}

// The movement types as pairs of stored code and label. Each label must begin with its code, since
// the OnSetText of TIPO keeps just the first two characters. The list is built once and returned
// by reference, so callers may hold on to it.
const std::vector<std::pair<std::string, std::string>>& TiposMovimentacaoCIAP() {
    static const std::vector<std::pair<std::string, std::string>> tipos = {
        {"SI", "SI - Saldo Inicial de bens imobilizados"},
        {"IM", "IM - Imobilização de bem individual"},
        {"IA", "IA - Imobilização em Andamento - Componente"},
        {"CI", "CI - Conclusão de Imobilização em Andamento - Bem Resultante"},
        {"MC", "MC - Imobilização oriunda do Ativo Circulante"},
        {"BA", "BA - Baixa do bem - Fim do período de apropriação"},
        {"AT", "AT - Alienação ou Transferência"},
        {"PE", "PE - Perecimento, Extravio ou Deterioração"},
        {"OT", "OT - Outras Saídas do Imobilizado"}};
    return tipos;
}

// Notes the current movement's key and amounts as they count in the summary. It must run while the
// row is at rest, after a scroll, a post or an opening; called in the middle of an edit, it would
// lose the old values that AfterPost has to subtract.
void TDMApuracaoICMS::lembrarMovimentacao() {
    TDataSet& m = dstMovimentacaoCIAP;
    // With no movement the remembered values are cleared, so a later subtraction takes away
    // nothing.
    if (!m.Active() || m.IsEmpty()) {
        FTipoCIAP.clear();
        FCodigoBemCIAP.clear();
        FICMSCIAP = FParcelaCIAP = Currency();
        FDescricaoBem.clear();
        return;
    }
    FTipoCIAP = rtl::Trim(m.FieldByName("TIPO")->AsString());
    FCodigoBemCIAP = rtl::Trim(m.FieldByName("CODIGO_BEM")->AsString());
    FICMSCIAP = somaICMS(m);
    FParcelaCIAP = moeda(m, "VALOR_PARCELA");
    FDescricaoBem = m.FieldByName("DESCRICAO_BEM")->AsString();
}

// The other-credit and document lists show the current asset's rows.
void TDMApuracaoICMS::filtrarCIAP() {
    TDataSet& m = dstMovimentacaoCIAP;
    const std::string bem = m.Active() && !m.IsEmpty() ? m.FieldByName("CODIGO_BEM")->AsString() : std::string();
    for (db::TIBDataSet* d : {&dstMovimentacaoCIAP_OC, &dstMovimentacaoCIAP_DF}) {
        if (!d->Active()) continue;
        // QuotedStr also doubles any quotes inside the code, so an asset code with an apostrophe
        // still gives a valid filter.
        d->SetFilter("CODIGO_BEM = " + rtl::QuotedStr(bem));
        d->SetFiltered(true);
    }
    // Refiltering may make another line current, so its ICMS is read again here. A stale amount
    // would corrupt OUTROS_CREDITOS at the next post or delete.
    if (dstMovimentacaoCIAP_OC.Active()) FValorOutrosCreditos = dstMovimentacaoCIAP_OC.IsEmpty() ? Currency() : moeda(dstMovimentacaoCIAP_OC, "VALOR_ICMS");
}

// Opens the CIAP datasets on demand for the current assessment. When they are already open for the
// same ID it returns at once, which keeps pending edits and lets other methods call it freely.
void TDMApuracaoICMS::AbrirCIAP() {
    const int id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    if (dstApuracaoCIAP.Active() && dstApuracaoCIAP.Params().FindParam("ID") &&
        dstApuracaoCIAP.ParamByName("ID")->AsInteger() == id)
        return;
    ReabrirDetalhesApuracao(id, {&dstApuracaoCIAP, &dstMovimentacaoCIAP, &dstMovimentacaoCIAP_OC,
                                 &dstMovimentacaoCIAP_DF});
    // The remembered values can be taken only after the datasets are open, as they come from the
    // first movement.
    lembrarMovimentacao();
    filtrarCIAP();
    FUltimoItemOC = UltimoItemOutrosCreditos();
}

// Called before every change to the totals. It makes sure the summary is open and writable, and
// appends the row when the assessment has none yet, so the first movement creates its own summary.
void TDMApuracaoICMS::EditarApuracaoCIAP() {
    AbrirCIAP();
    if (dstApuracaoCIAP.IsEmpty()) dstApuracaoCIAP.Append();
    else if (!db::InEditModes(dstApuracaoCIAP.State())) dstApuracaoCIAP.Edit();
}

// The condition shared by the three movement commands: an assessment is loaded and being edited,
// and the movements are open. When it fails, the commands do nothing and raise no error.
bool TDMApuracaoICMS::ciapEditavel() {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() && emEdicao() && dstMovimentacaoCIAP.Active();
}

void TDMApuracaoICMS::NovaMovimentacaoCIAP() {
    if (!ciapEditavel()) return;
    // A movement still being edited is posted first, so its amounts reach the summary. If that
    // post is refused, the exception stops the method before the append.
    if (db::InEditModes(dstMovimentacaoCIAP.State())) dstMovimentacaoCIAP.Post();
    dstMovimentacaoCIAP.Append();
}

void TDMApuracaoICMS::AlterarMovimentacaoCIAP() {
    if (ciapEditavel() && !dstMovimentacaoCIAP.IsEmpty()) dstMovimentacaoCIAP.Edit();
}

void TDMApuracaoICMS::ExcluirMovimentacaoCIAP() {
    if (ciapEditavel() && !dstMovimentacaoCIAP.IsEmpty()) dstMovimentacaoCIAP.Delete();
}

// The highest ITEM among the current asset's other-credit lines, or 0 when there is no asset or no
// line. The filter is lifted for the walk, because it may still belong to the movement shown
// before, and is then set back as it was.
int TDMApuracaoICMS::UltimoItemOutrosCreditos() {
    TDataSet& o = dstMovimentacaoCIAP_OC;
    TDataSet& m = dstMovimentacaoCIAP;
    if (!o.Active() || !m.Active() || m.IsEmpty()) return 0;
    const std::string bem = m.FieldByName("CODIGO_BEM")->AsString();
    int ultimo = 0;
    const bool filtrado = o.Filtered();
    o.SetFiltered(false);
    for (o.First(); !o.Eof(); o.Next())
        if (rtl::SameText(o.FieldByName("CODIGO_BEM")->AsString(), bem))
            ultimo = std::max(ultimo, o.FieldByName("ITEM")->AsInteger());
    o.SetFiltered(filtrado);
    return ultimo;
}

// Creates the product module used for searches. It is made without an owner component, so the
// returned pointer alone is responsible for freeing it.
std::unique_ptr<TDMCadastro> TDMApuracaoICMS::produtos() {
    auto p = std::unique_ptr<TDMProdutos>(ui::New<TDMProdutos>(nullptr, FBancoDados, true, true));
    return p;
}

std::unique_ptr<TDMCadastro> TDMApuracaoICMS::pessoas() {
    auto p = std::unique_ptr<TDMPessoas2>(ui::New<TDMPessoas2>(nullptr, FBancoDados, true));
    return p;
}

// Lets the user pick the asset from a product search. Writing the code runs the validation of
// CODIGO_BEM, so a chosen product of another type is refused there and the description is filled
// in there too.
void TDMApuracaoICMS::SelecionarBem() {
    if (!db::InEditModes(dstMovimentacaoCIAP.State())) return;
    std::unique_ptr<TDMCadastro> p = produtos();
    if (p->Pesquisar() && ModuloTemRegistro(p.get()))
        dstMovimentacaoCIAP.FieldByName("CODIGO_BEM")->SetAsString(p->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// Trib./exp. sales over total sales: 7,500.00 of 10,000.00 gives 0.75. Writing the result sets off
// CalcularICMSApropriar through the field's OnChange, so there is no call to it here.
void TDMApuracaoICMS::CalcularIndiceCIAP() {
    TDataSet& s = dstApuracaoCIAP;
    atribuirIndice(s, IndiceParticipacaoCIAP(moeda(s, "VALOR_SAIDAS_TRIBEXP"), moeda(s, "VALOR_TOTAL_SAIDAS")));
}

// The instalments times the index: 520.00 at 0.75 gives 390.00. It runs from OnChange, and
// VALOR_ICMS has no such handler itself, so the chain ends here.
void TDMApuracaoICMS::CalcularICMSApropriar() {
    TDataSet& s = dstApuracaoCIAP;
    atribuirMoeda(s, "VALOR_ICMS", apropriar(moeda(s, "VALOR_PARCELAS"), s.FieldByName("INDICE")->AsFloat()));
}

// The summary's rule applied to the line's own sales amounts; the line does not use the index of
// the summary.
void TDMApuracaoICMS::CalcularIndiceOutrosCreditos() {
    TDataSet& o = dstMovimentacaoCIAP_OC;
    atribuirIndice(o, IndiceParticipacaoCIAP(moeda(o, "VALOR_SAIDAS_OC"), moeda(o, "VALOR_TOTAL_SAIDAS")));
}

void TDMApuracaoICMS::CalcularICMSOutrosCreditos() {
    TDataSet& o = dstMovimentacaoCIAP_OC;
    atribuirMoeda(o, "VALOR_ICMS", apropriar(moeda(o, "VALOR_PARCELA"), o.FieldByName("INDICE")->AsFloat()));
}

// Replaces the current movements with those of the month before, each one instalment further on.
// Reading and checking come before any deletion, so a missing previous month leaves the present
// data untouched.
void TDMApuracaoICMS::ImportarCIAPMesAnterior() {
    if (!emEdicao()) return;
    const rtl::TDateTime inicio = TabelaPrincipal.FieldByName("DATA_INICIAL")->AsDateTime();
    const int tipo = TabelaPrincipal.FieldByName("TIPO_APURACAO")->AsInteger();
    // Zero stands for "not found". The search wants the same assessment type and a start exactly
    // one month earlier; if several match, the lowest ID is taken.
    int anterior = 0;
    ConsultarLinhas(
        "select first 1 ID from APURACAO_ICMS where DATA_INICIAL = :DATA_INICIAL and TIPO_APURACAO = :TIPO "
        "order by ID",
        [&](db::TIBSQL& q) {
            q.ParamByName("DATA_INICIAL")->SetAsDate(rtl::IncMonth(inicio, -1));
            q.ParamByName("TIPO")->SetAsInteger(tipo);
        },
        [&](db::TIBSQL& q) { anterior = q.Fields(0)->AsInteger(); }, FBancoDados);
    if (!anterior) throw rtl::Exception("Não foi encontrada apuração do ICMS para o mês anterior");
    struct TAnterior {
        std::string Bem;
        Currency ICMS[4], Parcela;
        int NumParcela;
    };
    std::vector<TAnterior> movimentos;
    // Tells two cases apart: no movement at all in the previous month, which is an error, and
    // movements that have all run out of instalments, which gives an empty but valid import.
    bool algum = false;
    ConsultarLinhas(
        "select MC.CODIGO_BEM, MC.VALOR_ICMS_OP, MC.VALOR_ICMS_ST, MC.VALOR_ICMS_FRETE, MC.VALOR_ICMS_DIFERENCIAL, "
        "coalesce(MC.NUM_PARCELA, 0), MC.VALOR_PARCELA, coalesce(AI.PARCELAS_APROPRIADAS, 0) "
        "from MOVIMENTACAO_CIAP MC left join PRODUTO_ATIVOIMOB AI on (AI.CODIGO = MC.CODIGO_BEM) "
        "where MC.ID = :ID order by MC.CODIGO_BEM, MC.TIPO",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(anterior); },
        [&](db::TIBSQL& q) {
            algum = true;
            // Leaves out assets whose instalments are used up: number 48 of 48 is skipped, while
            // 47 of 48 goes on as 48. An asset without a PRODUTO_ATIVOIMOB row counts as having 0
            // instalments and is skipped as well.
            if (q.Fields(5)->AsInteger() >= q.Fields(7)->AsInteger()) return;
            TAnterior a;
            a.Bem = q.Fields(0)->AsString();
            for (int i = 0; i < 4; ++i) a.ICMS[i] = q.Fields(1 + i)->AsCurrency();
            a.NumParcela = q.Fields(5)->AsInteger() + 1;
            a.Parcela = q.Fields(6)->AsCurrency();
            movimentos.push_back(a);
        },
        FBancoDados);
    if (!algum) throw rtl::Exception("Não há apuração CIAP na apuração do ICMS para o mês anterior");
    AbrirCIAP();
    db::TIBDataSet& m = dstMovimentacaoCIAP;
    // A movement still being edited would be replaced anyway, so it is dropped and not posted.
    if (db::InEditModes(m.State())) m.Cancel();
    // The question is asked only when there is something to lose, and a refusal returns before the
    // first deletion.
    if (!m.IsEmpty() && !Confirmar("Apuração CIAP atual será substituída. Deseja continuar?")) return;
    // Rows are deleted one at a time through the dataset, so that BeforeDelete takes each out of
    // the summary's totals.
    while (!m.IsEmpty()) {
        m.First();
        m.Delete();
    }
    for (db::TIBDataSet* d : {&dstMovimentacaoCIAP_OC, &dstMovimentacaoCIAP_DF}) {
        // With the filter on, the loop would see the lines of one asset only and leave the others
        // behind.
        d->SetFiltered(false);
        while (!d->IsEmpty()) {
            d->First();
            // BeforeDelete subtracts this remembered amount, so it is set from the line about to
            // go and does not depend on which scroll events have run.
            if (d == &dstMovimentacaoCIAP_OC) FValorOutrosCreditos = moeda(*d, "VALOR_ICMS");
            d->Delete();
        }
    }
    for (const TAnterior& a : movimentos) {
        m.Append();
        // This runs the usual validation, so an asset that has since been removed from the
        // products or given another type stops the import with its exception.
        m.FieldByName("CODIGO_BEM")->SetAsString(a.Bem);
        m.FieldByName("DATA")->SetAsDateTime(inicio);
        // Whatever its type was last month, the movement enters as an opening balance, so its ICMS
        // is counted in SALDO_ANTERIOR.
        m.FieldByName("TIPO")->SetAsString("SI");
        for (int i = 0; i < 4; ++i) m.FieldByName(colunasICMS[i])->SetAsCurrency(a.ICMS[i]);
        m.FieldByName("NUM_PARCELA")->SetAsInteger(a.NumParcela);
        m.FieldByName("VALOR_PARCELA")->SetAsCurrency(a.Parcela);
        // Each post adds the row to the summary: an instalment of 100.00 on an ICMS of 4,800.00
        // raises VALOR_PARCELAS by 100.00 and SALDO_ANTERIOR by 4,800.00.
        m.Post();
    }
    m.First();
    filtrarCIAP();
}

}  // namespace quarv
