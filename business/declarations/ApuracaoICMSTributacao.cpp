// The ICMS adjustments of a change of taxation of the stock: a product whose
// outgoing treatment changed since the previous year between CST 00 and CST
// 60 turns the stock it had on 31 December of that year into a credit (it
// left substitution) or a debit (it entered it). The previous year's
// treatment of a product is its PRODUTOS_TRIBUTACOES row whose state column
// holds the year's two last digits.
#include "business/declarations/ApuracaoICMSDados.h"

#include "common/IndicadorProgresso.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

std::vector<TTributacaoAlterada> TributacoesAlteradas(const std::string& UF, const std::string& AnoAnterior,
                                                      db::TIBDatabase* BancoDados) {
    std::vector<TTributacaoAlterada> r;
    // Both PRODUTOS_TRIBUTACOES joins are inner, so a product lacking either the state's row or
    // the previous year's row is not listed. "is distinct from" treats null as a value: a
    // TRIB_SAIDA set on one side and null on the other counts as changed. The joins to TRIBUTACOES
    // are left ones, so a code without a row there still lists the product.
    ConsultarLinhas(
        "select P.CODIGO, T.ICMS_CST, T.ALIQUOTA, T.ICMS_MARGEM_ST, T1.ICMS_CST ICMS_CST1, T1.ALIQUOTA ALIQUOTA1, "
        "T1.ICMS_MARGEM_ST ICMS_MARGEM_ST1 from PRODUTOS P join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = P.CODIGO and "
        "PT.UF = :UF) left join TRIBUTACOES T on T.CODIGO = PT.TRIB_SAIDA join PRODUTOS_TRIBUTACOES PT1 on "
        "(PT1.PRODUTO = P.CODIGO and PT1.UF = :ANO_ANTERIOR) left join TRIBUTACOES T1 on T1.CODIGO = PT1.TRIB_SAIDA "
        "where PT.TRIB_SAIDA is distinct from PT1.TRIB_SAIDA order by P.CODIGO",
        [&](db::TIBSQL& q) {
            q.ParamByName("UF")->SetAsString(UF);
            q.ParamByName("ANO_ANTERIOR")->SetAsString(AnoAnterior);
        },
        [&](db::TIBSQL& q) {
            TTributacaoAlterada t;
            t.Codigo = rtl::Trim(q.FieldByName("CODIGO")->AsString());
            t.CST = rtl::Trim(q.FieldByName("ICMS_CST")->AsString());
            t.Aliquota = q.FieldByName("ALIQUOTA")->AsFloat();
            t.Margem = q.FieldByName("ICMS_MARGEM_ST")->AsFloat();
            t.CST1 = rtl::Trim(q.FieldByName("ICMS_CST1")->AsString());
            t.Aliquota1 = q.FieldByName("ALIQUOTA1")->AsFloat();
            t.Margem1 = q.FieldByName("ICMS_MARGEM_ST1")->AsFloat();
            r.push_back(std::move(t));
        },
        BancoDados);
    return r;
}

namespace {
// The situation after the origin digit.
std::string situacao(const std::string& CST) { return rtl::Copy(CST, 2, 2); }
}  // namespace

// Only characters 2 and 3 of each CST are compared, so the origin digit plays no part: "060" now
// and "100" before give "60" and "00", which is true, while "010" against "060" is false. A CST
// stored without its origin digit matches neither situation.
bool AlteracaoEntre00e60(const TTributacaoAlterada& t) {
    const std::string atual = situacao(t.CST), anterior = situacao(t.CST1);
    return (atual == "00" && anterior == "60") || (atual == "60" && anterior == "00");
}

TAjusteTributacao AjusteAlteracaoTributacao(char Tipo, const std::string& UF, db::TIBDatabase* BancoDados) {
    const bool ro = UF == "RO";
    const bool credito = Tipo == 'C';
    TAjusteTributacao a;
    // The key is built from type and state, for example "sped.inventario.cod_ajuste_C_GO". The 4th
    // character of Rondônia's defaults decides the total they go to: '2' in RO029999 is other
    // credits, '0' in RO009999 is other debits.
    LerConfiguracao(std::string("sped.inventario.cod_ajuste_") + Tipo + "_" + UF,
                    ro ? (credito ? "RO029999" : "RO009999") : "", true, a.Codigo, BancoDados);
    LerConfiguracao(std::string("sped.inventario.desc_ajuste_") + Tipo + "_" + UF,
                    ro ? (credito ? "CREDITO DE ICMS APURADO CONFORME DECRETO 20709"
                                  : "DEBITO DE ICMS APURADO CONFORME DECRETO 20709")
                       : "",
                    true, a.Descricao, BancoDados);
    // A code made only of blanks becomes empty here, so the check in RecalcularAjustesTributacao
    // refuses it like a missing one.
    a.Codigo = rtl::Trim(a.Codigo);
    return a;
}

TValoresAlteracaoTributacao CalcularAlteracaoTributacao(rtl::TDateTime DataInicial, db::TIBDatabase* BancoDados,
                                                        TIndicadorProgresso* Progresso) {
    int ano, mes, dia;
    rtl::DecodeDate(DataInicial, ano, mes, dia);
    // Only the year of DataInicial matters: any date in 2025 gives 31/12/2024 as the stock date
    // and "24" as the key of the previous year's treatments.
    const rtl::TDateTime fimAnoAnterior = rtl::EncodeDate(ano - 1, 12, 31);
    const std::string anoAnterior = rtl::FormatDateTime("yy", fimAnoAnterior);
    // The unit value of the stock (a text that is no number counts as 0).
    std::string textoOrigem;
    LerConfiguracao("sped.inventario.origem_valor", "1", true, textoOrigem, BancoDados);
    const int origem = rtl::StrToIntDef(rtl::Trim(textoOrigem), 0);

    if (Progresso) Progresso->SetStatus("Verificando alteração de tributação do ano anterior");
    std::vector<TTributacaoAlterada> alteradas;
    // The query lists every change of TRIB_SAIDA; only those between 00 and 60 are kept. The code
    // below relies on this: of the two CSTs of an entry, exactly one is 00 and the other 60.
    for (TTributacaoAlterada& t : TributacoesAlteradas(TParametros(BancoDados).GetUF(), anoAnterior, BancoDados))
        if (AlteracaoEntre00e60(t)) alteradas.push_back(std::move(t));

    struct TProduto {
        std::string Codigo;
        rtl::Currency PCompra, PCustoR, PCustoG;
    };
    std::vector<TProduto> produtos;
    ConsultarLinhas(
        "select p.CODIGO, p.UNIDADE, p.PCOMPRA, p.PCUSTOR, p.PCUSTOG from PRODUTOS p where p.TIPO not in (9, 8, 7)",
        nullptr,
        [&](db::TIBSQL& q) {
            // Fields are read by position, and position 1 (UNIDADE) is not used, so a change to
            // the select list must keep 0, 2, 3 and 4 in place. A product with a null TIPO is left
            // out too, since "not in" is not true for null.
            const std::string codigo = rtl::Trim(q.Fields(0)->AsString());
            for (const TTributacaoAlterada& t : alteradas)
                if (rtl::SameText(t.Codigo, codigo)) {
                    produtos.push_back({codigo, q.Fields(2)->AsCurrency(), q.Fields(3)->AsCurrency(),
                                        q.Fields(4)->AsCurrency()});
                    // Stops at the first match, so a product row enters the list once even if its
                    // code is repeated in alteradas.
                    break;
                }
        },
        BancoDados);

    if (Progresso) {
        Progresso->SetStatus("Calculando débitos e créditos na alteração da tributação");
        Progresso->SetMaxValue(static_cast<int>(produtos.size()));
        Progresso->SetProgresso(0);
    }
    TValoresAlteracaoTributacao r;
    NaTransacaoPropria(BancoDados, [&](db::TIBSQL& estoque) {
    // Shares the database and transaction of estoque, so stock and average price are read within
    // the same transaction.
    db::TIBSQL medio(estoque.Database(), estoque.Transaction());
    estoque.SQL().SetText(
        "select ESTOQUE from SP_ESTOQUEPRO(:TIPO, :DATA, :PRODUTO, NULL, NULL, NULL, 'S', 'N', 'N')");
    medio.SQL().SetText("select VALOR from SP_PRECO_MEDIO(:PRODUTO, :DATA)");
    int feitos = 0;
    for (const TProduto& p : produtos) {
        estoque.ParamByName("TIPO")->SetAsString("P");
        estoque.ParamByName("DATA")->SetAsDate(fimAnoAnterior);
        estoque.ParamByName("PRODUTO")->SetAsString(p.Codigo);
        estoque.ExecQuery();
        const double quantidadeBruta = estoque.Eof() || estoque.Fields(0)->IsNull() ? 0 : estoque.Fields(0)->AsFloat();
        estoque.Close();
        // Counted before the stock test, so products skipped for having no stock still move the
        // progress up to its maximum.
        if (Progresso) Progresso->SetProgresso(++feitos);
        // Zero, negative or missing stock yields neither credit nor debit.
        if (quantidadeBruta <= 0) continue;
        const double quantidade = rtl::SimpleRoundTo(quantidadeBruta, -3);
        rtl::Currency unitario;
        // The unit value comes from PCOMPRA (0), PCUSTOR (1), the average price on the stock date
        // (2) or PCUSTOG (3). Any other number leaves it at zero, and the product then adds
        // nothing to either sum.
        switch (origem) {
        case 0: unitario = p.PCompra; break;
        case 1: unitario = p.PCustoR; break;
        case 2:
            medio.ParamByName("PRODUTO")->SetAsString(p.Codigo);
            medio.ParamByName("DATA")->SetAsDate(fimAnoAnterior);
            medio.ExecQuery();
            unitario = medio.Eof() || medio.Fields(0)->IsNull() ? rtl::Currency() : medio.Fields(0)->AsCurrency();
            medio.Close();
            break;
        case 3: unitario = p.PCustoG; break;
        default: break;
        }
        // Cannot stay null: produtos holds only codes found in alteradas by this same comparison.
        // The loop has no break, so with a repeated code the last entry is the one used.
        const TTributacaoAlterada* t = nullptr;
        for (const TTributacaoAlterada& a : alteradas)
            if (rtl::SameText(a.Codigo, p.Codigo)) t = &a;
        // 00 now means it was 60 before, hence a credit; otherwise it is 60 now and was 00, hence
        // a debit.
        const bool saiuST = situacao(t->CST) == "00";
        // The margin is taken from whichever year had CST 60, and the rate below from the year
        // with CST 00, so each tax mixes figures of both years.
        const double margem = situacao(t->CST1) == "60" ? t->Margem1 : t->Margem;
        const rtl::Currency base =
            rtl::Currency::FromDouble(rtl::SimpleRoundTo((margem + 100) * unitario.ToDouble() / 100, -2));
        // The tax is rounded to the cent per unit, before the quantity multiplies it. With a unit
        // value of 10.00, margin 40 and rate 18, the base is 14.00 and the tax 2.52; a stock of
        // 12.5 adds 31.50. Rounding only at the end would change the sums.
        const rtl::Currency imposto = rtl::Currency::FromDouble(
            rtl::SimpleRoundTo((saiuST ? t->Aliquota : t->Aliquota1) * base.ToDouble() / 100, -2));
        (saiuST ? r.Credito : r.Debito) += rtl::Currency::FromDouble(quantidade * imposto.ToDouble());
    }
    });
    return r;
}

void TDMApuracaoICMS::RecalcularAjustesTributacao() {
    // Only an assessment being edited: the list is replaced in its buffer
    // and stored with it.
    if (!emEdicao()) return;
    TDataSet& t = TabelaPrincipal;
    const std::string uf = rtl::Trim(TParametros(FBancoDados).GetUF());
    // Both codes before anything changes: the list is never left wiped.
    const TAjusteTributacao credito = AjusteAlteracaoTributacao('C', uf, FBancoDados);
    const TAjusteTributacao debito = AjusteAlteracaoTributacao('D', uf, FBancoDados);
    for (const auto& [a, chave] : {std::pair{&credito, "C"}, std::pair{&debito, "D"}})
        if (a->Codigo.empty())
            throw rtl::Exception(rtl::Format(
                "Código de ajuste de %s da alteração de tributação não configurado para a UF %s "
                "(configuração \"sped.inventario.cod_ajuste_%s_%s\")",
                {std::string(*chave == 'C' ? "crédito" : "débito"), uf, std::string(chave), uf}));
    // "No" is the default button, and every answer but "Yes" leaves before anything has been
    // touched.
    if (ui::MessageDlg("Os ajustes desta apuração serão substituídos pelos ajustes da alteração de tributação do "
                       "estoque do ano anterior. Deseja continuar?",
                       ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return;

    // Declared outside the block so that the progress window is gone before the list changes. The
    // amounts are also complete by then: an exception during the calculation leaves the old
    // adjustments as they were.
    TValoresAlteracaoTributacao v;
    {
        TIndicadorProgresso progresso("Verificando alteração de tributação do ano anterior", 0, true);
        v = CalcularAlteracaoTributacao(t.FieldByName("DATA_INICIAL")->AsDateTime(), FBancoDados, &progresso);
    }

    TDataSet& d = TabelaDetalhe;
    // The destructor of restaurar enables the controls again on every way out, including an
    // exception from a Delete or Post below.
    d.DisableControls();
    struct TRestaurar {
        TDataSet& d;
        ~TRestaurar() { d.EnableControls(); }
    } restaurar{d};
    // A row still being typed is dropped, not posted, since the whole list is about to go.
    if (db::InEditModes(d.State())) d.Cancel();
    while (!d.IsEmpty()) {
        d.First();
        // Both fields are loaded from the row about to go, so that they describe it, and not an
        // earlier adjustment, while Delete runs.
        FClasseAjuste = d.FieldByName("AJUSTE")->AsString();
        FValorAjuste = d.FieldByName("VALOR")->AsCurrency();
        d.Delete();
    }
    FUltimoAjuste = 0;
    for (const auto& [a, valor] : {std::pair{&credito, v.Credito}, std::pair{&debito, v.Debito}}) {
        // An amount of zero makes no row. When both are zero the list ends up empty, the former
        // adjustments having been removed all the same.
        if (valor <= rtl::Currency()) continue;
        d.Append();
        // The code also decides which total of the assessment the value belongs to, through its
        // 4th character.
        d.FieldByName("AJUSTE")->SetAsString(a->Codigo);
        d.FieldByName("DESCRICAO")->SetAsString(a->Descricao);
        d.FieldByName("VALOR")->SetAsCurrency(valor);
        d.Post();
    }
    d.First();
}

}  // namespace quarv
