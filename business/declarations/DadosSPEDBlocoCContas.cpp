// The bills booked as purchases: electricity, gas and water (models 06, 28
// and 66) as C500 with C590, transport services (07 ... 67) as D100 with D190,
// communication and telecommunication services (models 21, 22 and 62) as D500
// with D590.
#include <memory>
#include <string>
#include <vector>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "registers/CidadesDados.h"

using namespace rtl;
using namespace quarv::spedfiscal;
using quarv::sped::SeHouver;

namespace quarv {

namespace {

// The bills of the models booked (by entry date) in the period, and their
// fiscal items, walked together by NUMPEDIDO.
const char* const condicaoContas =
    "CP.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and CP.TIPO_NOTA_FISCAL = 1 and "
    "CP.NOTAFISCAL > 0 and CP.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL and R.MODELO in ";

// The fields C500 and D500 share: a bill received (operation "0", issued by
// the supplier), its model, situation, series, number and day of issue.
template <class R>
void PreencherConta(R& r, db::TIBSQL& c, const std::string& Modelo, bool Cancelada) {
    using sped::Texto;
    // These values are set before the caller decides whether to clear fields, so for a cancelled
    // bill the caller's LimparCampos has the last word on which of them survive.
    r.SetOperacao("0");
    r.SetEmissao("1");
    if (const std::string p = Texto(c, "FORNECEDOR"); !p.empty()) r.SetCodParticipante(p);
    r.SetModelo(Modelo);
    r.SetSituacao(Cancelada ? "02" : "00");
    r.SetSerie(Trim(Texto(c, "SERIE")));
    r.SetSubserie(Trim(Texto(c, "SUBSERIE")));
    if (const std::string n = Texto(c, "NOTAFISCAL"); !n.empty()) r.SetNumero(n);
    if (!c.FieldByName("DATAFATURA")->IsNull()) r.SetDataEmissao(c.FieldByName("DATAFATURA")->AsDateTime());
}

}  // namespace

// Opens the two cursors a generator walks side by side: one row per bill in Contas, its item lines
// in Itens. Modelos is a ready SQL list with its parentheses, such as "('21', '22', '62')",
// because it is pasted straight after "R.MODELO in ". It must therefore be a constant written in
// the code. Both pointers are replaced here and stay owned by the caller, who has to keep them
// alive for the whole loop.
void TDMSPED::LerContas(const std::string& Modelos, std::unique_ptr<db::TIBSQL>& Contas,
                        std::unique_ptr<db::TIBSQL>& Itens) {
    // Builds one more select column, with its leading comma: soma("VALOR_PIS") adds the sum of
    // D.VALOR_PIS over the bill's SINTEGRA_R50D rows under the name R50_VALOR_PIS. A subquery is
    // used since joining the detail rows would repeat the bill once for each of them. A bill with
    // no detail rows gets null.
    auto soma = [](const char* c) {
        return std::string(", (select sum(D.") + c + ") from SINTEGRA_R50D D where D.ID_R50M = R.ID_R50M) R50_" + c;
    };
    // Both queries share this condition, so they cover the same bills and the same two date
    // parameters. A change to the filter in only one of them would put the cursors out of step.
    const std::string condicao = condicaoContas + Modelos;
    // The join to SINTEGRA_R50M is an inner one, so a purchase without that fiscal row is not
    // reported. The freight and city joins are left joins: a bill without freight data still
    // comes, with null cities. Cancelled bills are included too, as they get a record of their
    // own. The order by NUMPEDIDO must match that of the item query.
    Contas = Consulta(std::string("select CP.NUMPEDIDO, CP.FORNECEDOR, CP.NOTAFISCAL, CP.DATAFATURA, "
                                  "CP.DATAENTRADA, CP.SUBTOTAL, CP.DESCONTO, CP.FRETE, CP.SEGURO, CP.OUTROS, "
                                  "CP.DESPESAS, CP.VALOR_ICMS, CP.VALOR_IPI, CP.RETENCAO, CP.DESON_ICMS, "
                                  "CP.AD_ICM_TNOTA, CP.AD_DSC_TNOTA, CP.AD_FRT_TNOTA, CP.AD_SEG_TNOTA, "
                                  "CP.AD_OUT_TNOTA, CP.AD_IPI_TNOTA, CP.AD_DSP_TNOTA, CP.AD_DESON_ICMS_TNOTA, "
                                  "R.ID_R50M, R.MODELO, R.SERIE, R.SUBSERIE, R.SITUACAO, R.TIPO_LIGACAO, R.GRUPO_TENSAO, "
                                  "R.TIPO_ASSINANTE, R.CHAVE_NFE, (select first 1 I.PRODUTO from ITCOMPRA I where "
                                  "I.NUMPEDIDO = CP.NUMPEDIDO order by I.ITEM) PRIMEIRO_PRODUTO, (select first 1 "
                                  "I.CFOP from ITCOMPRA I where I.NUMPEDIDO = CP.NUMPEDIDO order by I.ITEM) "
                                  "PRIMEIRO_CFOP, CO.CIDADE CIDADE_ORIGEM, CO.UF UF_ORIGEM, CD.CIDADE CIDADE_DESTINO, "
                                  "CD.UF UF_DESTINO") +
                      soma("BASECALC_ICMS") + soma("VALOR_ICMS") + soma("BASECALC_ICMS_ST") + soma("VALOR_ICMS_ST") +
                      soma("VALOR_PIS") + soma("VALOR_COFINS") +
                      " from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M left join ENTRADA_FRETE EF "
                      "on (EF.NUMPEDIDO = CP.NUMPEDIDO) left join CIDADES CO on (CO.CODIGO = EF.CIDADE_ORIGEM) left "
                      "join CIDADES CD on (CD.CODIGO = EF.CIDADE_DESTINO) where " + condicao +
                      " order by CP.NUMPEDIDO");
    // Only items linked to a SINTEGRA_R54 row come, and only from bills with SITUACAO 0. Cancelled
    // bills have no rows here, so the generators can skip them without moving this cursor.
    Itens = Consulta(std::string("select ITC.NUMPEDIDO, ITC.CST_ICMS, S.CFOP, S.ALIQUOTA, S.VALOR_TOTAL, "
                                 "S.BASECALC_ICMS, S.VALOR_ICMS, S.BASECALC_ICMS_SUBST, S.VALOR_ICMS_SUBST, "
                                 "S.VALOR_IPI from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M join "
                                 "ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO join SINTEGRA_R54 S on S.ID_R54 = "
                                 "ITC.ID_R54 where ") +
                     condicao + " and R.SITUACAO = 0 order by ITC.NUMPEDIDO, ITC.ITEM");
    ExecutarNoPeriodo(*Contas);
    ExecutarNoPeriodo(*Itens);
}

// Rebuilds the member RegistrosAnaliticos for one bill from the item cursor. The cursor is read
// forward and shared by the whole loop, so call this once for each bill that is not cancelled, in
// rising NUMPEDIDO order, and use the totals before the next call.
void TDMSPED::SomarItensConta(db::TIBSQL& Itens, int Numero) {
    using sped::Moeda;
    using sped::Texto;
    // Without this the totals of the previous bill would be carried into this one, also when the
    // bill has no item lines.
    RegistrosAnaliticos.clear();
    sped::LinhasDoDocumento(Itens, "NUMPEDIDO", Numero, [&](db::TIBSQL& q) {
        // Items are grouped by CST, CFOP and rate: two lines of 100.00 and 50.00 with the same
        // three values become one total of 150.00. The CST is trimmed so that padding from the
        // database does not split a group.
        SomarItemAnalitico(Trim(Texto(q, "CST_ICMS")), q.FieldByName("CFOP")->AsInteger(), sped::Numero(q, "ALIQUOTA"),
                           Moeda(q, "VALOR_TOTAL"), Moeda(q, "BASECALC_ICMS"), Moeda(q, "VALOR_ICMS"),
                           Moeda(q, "BASECALC_ICMS_SUBST"), Moeda(q, "VALOR_ICMS_SUBST"), Moeda(q, "VALOR_IPI"));
    });
}

// Writes one C500 for each bill and, unless it is cancelled, one C590 for each group of its items.
void TDMSPED::GerarRegistrosC500(TDeclaracaoSPED& Declaracao) {
    using sped::Moeda;
    using sped::Numero;
    using sped::Texto;
    Progredir("Processando registros C500: Nota Fiscal/Fatura de Energia Elétrica/Gás", 0);
    std::unique_ptr<db::TIBSQL> contas, itens;
    LerContas("('06', '28', '66')", contas, itens);
    // The record count is asked for only when progress is being shown. The call above, with 0,
    // puts up the text before the queries run.
    if (FProgresso)
        Progredir("Processando registros C500: Nota Fiscal/Fatura de Energia Elétrica/Gás", contas->RecordCount());
    for (; !contas->Eof(); contas->Next()) {
        db::TIBSQL& c = *contas;
        const int numero = c.FieldByName("NUMPEDIDO")->AsInteger();
        const bool cancelada = c.FieldByName("SITUACAO")->AsInteger() != 0;
        auto r = Declaracao.RegistroC500();
        r.SetTipo("C500");
        PreencherConta(r, c, Trim(Texto(c, "MODELO")), cancelada);
        // No null test is needed, unlike the issue date: the query keeps only rows whose
        // DATAENTRADA lies in the period, which rules out null.
        r.SetDataEntradaSaida(c.FieldByName("DATAENTRADA")->AsDateTime());
        // The helper gets the whole row, so columns of LerContas that no line here reads, such as
        // AD_ICM_TNOTA, should not be dropped without checking it.
        r.SetValorTotal(TotalNotaCompra(c));
        r.SetDesconto(RoundCurrHalfUp(Moeda(c, "DESCONTO"), 2));
        r.SetValorFornecido(RoundCurrHalfUp(Moeda(c, "SUBTOTAL"), 2));
        r.SetValorServicosNT(Currency());
        r.SetValorTerceiros(Currency());
        r.SetDespesasAcessorias(Moeda(c, "OUTROS"));
        // The tax totals of the bill come from the SINTEGRA_R50D sums, while the C590 records
        // below are added up from the SINTEGRA_R54 items: two separately stored sets of figures.
        r.SetBaseCalcICMS(Moeda(c, "R50_BASECALC_ICMS"));
        r.SetValorICMS(Moeda(c, "R50_VALOR_ICMS"));
        r.SetBaseCalcICMSSusbt(Moeda(c, "R50_BASECALC_ICMS_ST"));
        r.SetValorICMSSubst(Moeda(c, "R50_VALOR_ICMS_ST"));
        r.SetValorPIS(Moeda(c, "R50_VALOR_PIS"));
        r.SetValorCOFINS(Moeda(c, "R50_VALOR_COFINS"));
        SeHouver(r, &TRegistroC500::SetTipoLigacao, Texto(c, "TIPO_LIGACAO"));
        SeHouver(r, &TRegistroC500::SetGrupoTensao, Trim(Texto(c, "GRUPO_TENSAO")));
        r.SetChaveNF3e(Trim(Texto(c, "CHAVE_NFE")));
        // The record was filled in full and is now emptied by field position. A setter added above
        // for a field that a cancelled bill must leave blank needs its position in this list.
        // Progress still has to advance before the continue, which also skips the C590 records.
        if (cancelada) {
            r.LimparCampos({4, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
            r.Gravar();
            Avancar();
            continue;
        }
        // The parent goes out before its children, since in the SPED layout a C590 belongs to the
        // C500 that precedes it.
        r.Gravar();
        SomarItensConta(*itens, numero);
        for (const TRegistroAnalitico& a : RegistrosAnaliticos) {
            auto d = Declaracao.RegistroC590();
            d.SetTipo("C590");
            PreencherRegistroAnalitico(d, a);
            d.SetValorNaoTributado(a.ValorReducaoBC);
            d.SetObsFiscal("");
            d.Gravar();
        }
        Avancar();
    }
}

// Writes D100 for each transport bill, then its D190 totals, then a D195 with its D197 adjustments
// for each fiscal observation. A cancelled bill gets the D100 alone.
void TDMSPED::GerarRegistrosD100Compras(TDeclaracaoSPED& Declaracao) {
    using sped::Moeda;
    using sped::Texto;
    Progredir("Processando registros D100: Aquisição de serviços de transporte", 0);
    std::unique_ptr<db::TIBSQL> contas, itens;
    LerContas("('07', '08', '8B', '09', '10', '11', '26', '27', '57', '63', '67')", contas, itens);
    // Declared outside the loop so that each statement can be kept from one bill to the next, with
    // only its parameter changing.
    std::unique_ptr<db::TIBSQL> observacoes, ajustes;
    if (FProgresso) Progredir("Processando registros D100: Aquisição de serviços de transporte", contas->RecordCount());
    for (; !contas->Eof(); contas->Next()) {
        db::TIBSQL& c = *contas;
        const int numero = c.FieldByName("NUMPEDIDO")->AsInteger();
        const bool cancelada = c.FieldByName("SITUACAO")->AsInteger() != 0;
        auto r = Declaracao.RegistroD100();
        r.SetTipo("D100");
        const std::string modelo = Trim(Texto(c, "MODELO"));
        PreencherConta(r, c, modelo, cancelada);
        r.SetChaveCTe(Trim(Texto(c, "CHAVE_NFE")));
        // The entry does not keep the kind of a bought CT-e, which the file
        // requires: a normal one ("0"), as bought ones are.
        if (modelo == "57" || modelo == "63" || modelo == "67") r.SetTipoCTe("0");
        r.SetDataAquisicaoPrestacao(c.FieldByName("DATAENTRADA")->AsDateTime());
        r.SetValorTotal(TotalNotaCompra(c));
        r.SetValorDesconto(RoundCurrHalfUp(Moeda(c, "DESCONTO"), 2));
        // Chosen from the freight amount alone: a FRETE of 35.00 gives "2", while 0.00 gives "1".
        r.SetTipoFrete(Moeda(c, "FRETE") > Currency() ? "2" : "1");
        r.SetValorServicos(Moeda(c, "SUBTOTAL"));
        r.SetBaseCalcICMS(Moeda(c, "R50_BASECALC_ICMS"));
        r.SetValorICMS(Moeda(c, "R50_VALOR_ICMS"));
        r.SetValorNT(Currency());
        r.SetInfComplementar("");
        // The account is looked up from the first item of the bill, the one with the lowest ITEM,
        // and stands for the whole document even when later items differ.
        r.SetCodConta(ContaContabilItem(Texto(c, "PRIMEIRO_PRODUTO"), c.FieldByName("PRIMEIRO_CFOP")->AsInteger(), "E",
                                        "D100"));
        // Bills without freight data have null cities from the left joins, so origin and
        // destination are set only when a code is found.
        SeHouver(r, &TRegistroD100::SetCodMunOrigem,
                 IBGEPaisPorNome(Texto(c, "CIDADE_ORIGEM"), Trim(Texto(c, "UF_ORIGEM")), FBanco));
        SeHouver(r, &TRegistroD100::SetCodMunDestino,
                 IBGEPaisPorNome(Texto(c, "CIDADE_DESTINO"), Trim(Texto(c, "UF_DESTINO")), FBanco));
        if (cancelada) {
            // A cancelled CT-e is known by its key: it stays.
            r.LimparCampos({4, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
            r.Gravar();
            Avancar();
            continue;
        }
        r.Gravar();
        SomarItensConta(*itens, numero);
        for (const TRegistroAnalitico& a : RegistrosAnaliticos) {
            auto d = Declaracao.RegistroD190();
            d.SetTipo("D190");
            // A group whose items have no CST leaves the field unset, but the record is still
            // written so that its amounts are not lost.
            if (!a.CST.empty()) d.SetCST(a.CST);
            d.SetCFOP(std::to_string(a.CFOP));
            d.SetAliquota(Currency::FromDouble(a.Aliquota));
            d.SetValor(a.ValorOperacao);
            d.SetBaseCalcICMS(a.BaseCalcICMS);
            d.SetValorICMS(a.ValorICMS);
            d.SetValorNaoTributado(a.ValorReducaoBC);
            d.SetObsFiscal("");
            d.Gravar();
        }
        // The fiscal observations of the entry and their adjustments, the
        // rate as it was entered.
        const int idR50M = c.FieldByName("ID_R50M")->AsInteger();
        // Only texts of TIPO 1 count as observations here. Their codes are copied to a vector and
        // the cursor closed, so that the statement is free to run again for the next bill.
        db::TIBSQL& obs = Preparada(observacoes,
                                    "select ST.TEXTO from SINTEGRA_TEXTOS ST join TEXTOS T on T.CODIGO = ST.TEXTO "
                                    "where ST.ID_R50M = :ID_R50M and T.TIPO = 1 order by ST.TEXTO");
        obs.ParamByName("ID_R50M")->SetAsInteger(idR50M);
        std::vector<int> codigos;
        for (obs.ExecQuery(); !obs.Eof(); obs.Next()) codigos.push_back(obs.Fields(0)->AsInteger());
        obs.Close();
        // The adjustments are queried only when the bill has an observation to hang them on. One
        // without any writes no D195 and no D197.
        if (!codigos.empty()) {
            db::TIBSQL& aj = Preparada(ajustes,
                                       "select TEXTO, COD_AJUSTE, DESCRICAO_COMPLEMENTAR, COD_ITEM, BASECALC_ICMS, "
                                       "ALIQ_ICMS, VALOR_ICMS, VALOR_OUTROS from SINTEGRA_TEXTOS_AJUSTES where "
                                       "ID_R50M = :ID_R50M order by ITEM, TEXTO");
            aj.ParamByName("ID_R50M")->SetAsInteger(idR50M);
            // Read once into a list because each observation goes through it again: with codes 3
            // and 7, two D195 records are written from the same list.
            const std::vector<TAjusteDocumento> lista = LerAjustesDocumento(aj);
            for (int codigo : codigos) {
                auto o = Declaracao.RegistroD195();
                o.SetTipo("D195");
                GravarObservacao(
                    o,
                    [&] {
                        auto d = Declaracao.RegistroD197();
                        d.SetTipo("D197");
                        return d;
                    },
                    codigo, lista, false, false);
            }
        }
        Avancar();
    }
}

// Follows the same course as GerarRegistrosC500, with D500 as the parent and D590 for the item
// groups. The bill cursor and the item cursor again have to advance together.
void TDMSPED::GerarRegistrosD500(TDeclaracaoSPED& Declaracao) {
    using sped::Moeda;
    using sped::Texto;
    Progredir("Processando registros D500: Notas fiscais de serviço de comunicação e telecomunicação", 0);
    std::unique_ptr<db::TIBSQL> contas, itens;
    LerContas("('21', '22', '62')", contas, itens);
    if (FProgresso)
        Progredir("Processando registros D500: Notas fiscais de serviço de comunicação e telecomunicação",
                  contas->RecordCount());
    for (; !contas->Eof(); contas->Next()) {
        db::TIBSQL& c = *contas;
        const int numero = c.FieldByName("NUMPEDIDO")->AsInteger();
        const bool cancelada = c.FieldByName("SITUACAO")->AsInteger() != 0;
        std::string modelo = Trim(Texto(c, "MODELO"));
        if (modelo == "62") modelo = "55";
        auto r = Declaracao.RegistroD500();
        r.SetTipo("D500");
        PreencherConta(r, c, modelo, cancelada);
        r.SetDataAquisicao(c.FieldByName("DATAENTRADA")->AsDateTime());
        r.SetValorTotal(TotalNotaCompra(c));
        r.SetDesconto(RoundCurrHalfUp(Moeda(c, "DESCONTO"), 2));
        r.SetValorServicos(RoundCurrHalfUp(Moeda(c, "SUBTOTAL"), 2));
        r.SetValorNaoTributado(Currency());
        r.SetValorTerceiros(Currency());
        r.SetDespesasAcessorias(Moeda(c, "OUTROS"));
        r.SetBaseCalcICMS(Moeda(c, "R50_BASECALC_ICMS"));
        r.SetValorICMS(Moeda(c, "R50_VALOR_ICMS"));
        r.SetInffComplementar("");
        r.SetValorPIS(Moeda(c, "R50_VALOR_PIS"));
        r.SetValorCOFINS(Moeda(c, "R50_VALOR_COFINS"));
        r.SetCodConta(ContaContabilItem(Texto(c, "PRIMEIRO_PRODUTO"), c.FieldByName("PRIMEIRO_CFOP")->AsInteger(), "E",
                                        "D500"));
        SeHouver(r, &TRegistroD500::SetTipoAssinante, Texto(c, "TIPO_ASSINANTE"));
        // As with the other bills, the positions listed are blanked after filling, and the item
        // cursor is left alone because it holds no rows for a cancelled bill.
        if (cancelada) {
            r.LimparCampos({4, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
            r.Gravar();
            Avancar();
            continue;
        }
        r.Gravar();
        SomarItensConta(*itens, numero);
        // RegistrosAnaliticos holds the groups of this bill only until the next SomarItensConta,
        // so they are written out at once.
        for (const TRegistroAnalitico& a : RegistrosAnaliticos) {
            auto d = Declaracao.RegistroD590();
            d.SetTipo("D590");
            PreencherRegistroAnalitico(d, a);
            d.SetValorReducaoBC(a.ValorReducaoBC);
            d.SetObsFiscal("");
            d.Gravar();
        }
        Avancar();
    }
}

}  // namespace quarv
