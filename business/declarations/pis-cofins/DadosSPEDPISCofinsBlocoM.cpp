// Blocks F, M and 1 of the EFD-Contribuições file. Block M copies the
// month's PIS/Pasep and COFINS assessments (APURACAO_PIS_COFINS and its
// details) of the exact period, read from the running instance's database;
// blocks F and 1 are written without data.
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_1.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_F.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_M.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "business/declarations/pis-cofins/CamposEFD.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/tax/ApuracaoPisCofinsDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::efdcampos;

namespace quarv {

namespace {


// The credit-base code "01" … "18" as 1 … 18; 0 for an empty text.
uint8_t NaturezaCredito(const std::string& t) {
    if (t.empty()) return 0;
    int n = 0;
    if (!TryStrToInt(t, n) || n < 1 || n > 18)
        throw Exception("Valor informado [" + t + "] deve estar entre (01 a 18)");
    return static_cast<uint8_t>(n);
}
// The adjustment code "01" … "06" as 0 … 5.
uint8_t CodigoAjuste(const std::string& t) {
    int n = 0;
    if (!TryStrToInt(t, n) || n < 1 || n > 6)
        throw Exception("Valor informado [" + t + "] deve estar entre (01,02,03,04,05 e 06)");
    return static_cast<uint8_t>(n - 1);
}

// One contribution's registers: PIS through M100…M410, COFINS through
// M500…M810; the same columns, the model's names.
struct TContribuicao {
    int Imposto;
};

constexpr const char* sqlApuracao =
    "select first 1 ID, VALOR_BRUTO_CONTRIB_NCUM, VALOR_CRED_UTILIZADO, VALOR_CRED_ANTERIOR, VALOR_LIQ_CONTRIB_NCUM, "
    "VALOR_RETIDO_NCUM, VALOR_DEDUCOES_NCUM, VALOR_RECOLHER_NCUM, VALOR_BRUTO_CONTRIB_CUM, VALOR_RETIDO_CUM, "
    "VALOR_DEDUCOES_CUM, VALOR_RECOLHER_CUM, VALOR_RECOLHER from APURACAO_PIS_COFINS where IMPOSTO = :IMPOSTO and "
    "DATA_INICIAL = :DATA_INICIAL and DATA_FINAL = :DATA_FINAL order by ID";
constexpr const char* sqlCreditos =
    "select TIPO_CREDITO, ORIGEM_CREDITO, BASE_CALCULO, ALIQUOTA, VALOR_CREDITO, VALOR_AJ_ACRESCIMO, "
    "VALOR_AJ_REDUCAO, VALOR_CRED_DIFERIDO, VALOR_CRED_DISPONIVEL, VALOR_CRED_UTILIZADO, SALDO_FINAL from "
    "APURACAO_PIS_COFINS_CREDITOS where ID = :ID order by TIPO_CREDITO, ALIQUOTA";
constexpr const char* sqlDetCreditos =
    "select NATUREZA_CREDITO, CST, BASE_CALCULO, DESCRICAO from APURACAO_PIS_DET_CREDITOS where ID = :ID and "
    "upper(TIPO_CREDITO) = upper(:TIPO_CREDITO) and ALIQUOTA = :ALIQUOTA order by NATUREZA_CREDITO, CST";
// A CST's base of one nature and rate over every credit type it was
// apportioned to.
constexpr const char* sqlBasesCST =
    "select NATUREZA_CREDITO, CST, ALIQUOTA, sum(BASE_CALCULO) BASE_CALCULO from APURACAO_PIS_DET_CREDITOS where ID = "
    ":ID group by NATUREZA_CREDITO, CST, ALIQUOTA";
constexpr const char* sqlAjustesCred =
    "select TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE, NUMERO_DOC, DESCRICAO, DATA_REFERENCIA from AJUSTES_PIS_CRED "
    "where ID = :ID and upper(TIPO_CREDITO) = upper(:TIPO_CREDITO) and ALIQUOTA = :ALIQUOTA order by ITEM";
constexpr const char* sqlDebitos =
    "select COD_CONTRIB_SOCIAL, COD_RECEITA, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, BASE_CALCULO_QUANT, "
    "VALOR_BRUTO_CONTRIB, VALOR_AJ_ACRESCIMO, VALOR_AJ_REDUCAO, VALOR_DIFERIDO, VALOR_DIFERIDO_ANTERIOR, VALOR_LIQ_CONTRIB from "
    "APURACAO_PIS_DET_DEBITOS where ID = :ID order by COD_CONTRIB_SOCIAL, ALIQUOTA";
constexpr const char* sqlCooperativas =
    "select min(TIPO_COOPERATIVA) TIPO_COOPERATIVA, sum(BASE_CALCULO_ANTES_EXC) BASE_CALCULO_ANTES_EXC, "
    "sum(VALOR_EXCLUSAO_GERAL) VALOR_EXCLUSAO_GERAL, sum(VALOR_EXCLUSAO_ESP_COOP) VALOR_EXCLUSAO_ESP_COOP, "
    "sum(BASE_CALCULO) BASE_CALCULO, count(*) QUANTAS from APURACAO_PIS_SOC_COOP where ID = :ID and "
    "COD_CONTRIB_SOCIAL = :COD and ALIQUOTA = :ALIQUOTA";
constexpr const char* sqlAjustesDeb =
    "select TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE, NUMERO_DOC, DESCRICAO, DATA_REFERENCIA from AJUSTES_PIS_DEB where "
    "ID = :ID and COD_CONTRIB_SOCIAL = :COD and ALIQUOTA = :ALIQUOTA order by ITEM";
constexpr const char* sqlIsentas =
    "select CST, VALOR_RECEITA_BRUTA, COD_CONTA, DESCRICAO_COMPLEMENTAR from APURACAO_PIS_ISENTAS where ID = :ID "
    "order by CST";
constexpr const char* sqlDetIsentas =
    "select NATUREZA_RECEITA, VALOR_RECEITA_BRUTA, COD_CONTA, DESCRICAO_COMPLEMENTAR from APURACAO_PIS_DET_ISENTAS "
    "where ID = :ID and CST = :CST order by NATUREZA_RECEITA";

// M205/M605: the amount to pay of field 08 (non-cumulative) and of field 12
// (cumulative) split over the revenue codes of the debit rows of each
// regime, in proportion to their net contribution, the last code taking the
// cents left: the lines add up to the consolidation's fields.
struct TParcelaReceita {
    std::string Campo, Codigo;
    Currency Valor;
};
std::vector<TParcelaReceita> RepartirPorReceita(const std::vector<std::pair<std::string, Currency>>& linhas,
                                                const char* campo, Currency total) {
    std::vector<TParcelaReceita> r;
    if (total <= Currency() || linhas.empty()) return r;
    Currency soma;
    for (const auto& l : linhas) soma += l.second;
    std::map<std::string, Currency> porCodigo;
    std::vector<std::string> ordem;
    Currency repartido;
    for (size_t i = 0; i < linhas.size(); ++i) {
        Currency parte = i + 1 == linhas.size()
                             ? total - repartido
                             : soma > Currency() ? RoundCurrHalfUp(Currency::FromDoubleHalfUp(
                                                       total.ToDouble() * linhas[i].second.ToDouble() / soma.ToDouble()), 2)
                                                 : Currency();
        repartido += parte;
        if (!porCodigo.count(linhas[i].first)) ordem.push_back(linhas[i].first);
        porCodigo[linhas[i].first] += parte;
    }
    for (const auto& c : ordem) r.push_back({campo, c, porCodigo[c]});
    return r;
}

template <class M100, class M105, class M110>
void Credito(M100& m, db::TIBSQL& q) {
    m.COD_CRED = Texto(q, "TIPO_CREDITO");
    m.IND_CRED_ORI = static_cast<uint8_t>(q.FieldByName("ORIGEM_CREDITO")->AsInteger() == 1 ? 1 : 0);
    m.VL_CRED = Valor(q, "VALOR_CREDITO");
    m.VL_AJUS_ACRES = Valor(q, "VALOR_AJ_ACRESCIMO");
    m.VL_AJUS_REDUC = Valor(q, "VALOR_AJ_REDUCAO");
    m.VL_CRED_DISP = Valor(q, "VALOR_CRED_DISPONIVEL");
    m.VL_CRED_DESC = Variant(Valor(q, "VALOR_CRED_UTILIZADO"));
    m.IND_DESC_CRED = Valor(q, "VALOR_CRED_UTILIZADO") == m.VL_CRED_DISP ? 0 : 1;
    m.SLD_CRED = Valor(q, "SALDO_FINAL");
}

void Ajuste(auto& a, db::TIBSQL& q) {
    a.IND_AJ = static_cast<uint8_t>(q.FieldByName("TIPO_AJUSTE")->AsInteger() == 1 ? 1 : 0);
    a.VL_AJ = Valor(q, "VALOR_AJUSTE");
    a.COD_AJ = CodigoAjuste(Texto(q, "COD_AJUSTE"));
    a.NUM_DOC = Texto(q, "NUMERO_DOC");
    a.DESCR_AJ = Texto(q, "DESCRICAO");
    a.DT_REF = Data(q, "DATA_REFERENCIA");
}

void Consolidacao(auto& m, db::TIBSQL& q) {
    m.VL_TOT_CONT_NC_PER = Valor(q, "VALOR_BRUTO_CONTRIB_NCUM");
    m.VL_TOT_CRED_DESC = Valor(q, "VALOR_CRED_UTILIZADO");
    m.VL_TOT_CRED_DESC_ANT = Valor(q, "VALOR_CRED_ANTERIOR");
    m.VL_TOT_CONT_NC_DEV = Valor(q, "VALOR_LIQ_CONTRIB_NCUM");
    m.VL_RET_NC = Valor(q, "VALOR_RETIDO_NCUM");
    m.VL_OUT_DED_NC = Valor(q, "VALOR_DEDUCOES_NCUM");
    m.VL_CONT_NC_REC = Valor(q, "VALOR_RECOLHER_NCUM");
    m.VL_TOT_CONT_CUM_PER = Valor(q, "VALOR_BRUTO_CONTRIB_CUM");
    m.VL_RET_CUM = Valor(q, "VALOR_RETIDO_CUM");
    m.VL_OUT_DED_CUM = Valor(q, "VALOR_DEDUCOES_CUM");
    m.VL_CONT_CUM_REC = Valor(q, "VALOR_RECOLHER_CUM");
    m.VL_TOT_CONT_REC = Valor(q, "VALOR_RECOLHER");
}

void Contribuicao(auto& m, db::TIBSQL& q) {
    m.COD_CONT = efd::TextoParaCodCont(Texto(q, "COD_CONTRIB_SOCIAL"));
    m.VL_REC_BRT = Valor(q, "VALOR_TOTAL");
    m.VL_BC_CONT = Valor(q, "BASE_CALCULO");
    // The base is not adjusted (the adjustments are the contribution's own).
    m.VL_BC_CONT_AJUS = m.VL_BC_CONT;
    m.VL_CONT_APUR = Valor(q, "VALOR_BRUTO_CONTRIB");
    m.VL_AJUS_ACRES = Valor(q, "VALOR_AJ_ACRESCIMO");
    m.VL_AJUS_REDUC = Valor(q, "VALOR_AJ_REDUCAO");
    m.VL_CONT_DIFER = Variant(Valor(q, "VALOR_DIFERIDO"));
    m.VL_CONT_DIFER_ANT = Variant(Valor(q, "VALOR_DIFERIDO_ANTERIOR"));
    m.VL_CONT_PER = Valor(q, "VALOR_LIQ_CONTRIB");
}
// The rate of a code's line: a percentage of its base, or, for a code by a
// rate per unit (03, 53), the quantity base and the rate in reais per unit,
// with no base in reais and no percentage.
template <class M>
void AliquotaContribuicao(M& m, db::TIBSQL& q, Variant M::*Aliquota, Variant M::*Quantidade,
                          Variant M::*AliquotaQuantidade) {
    if (!CodigoContribuicaoPorUnidade(Texto(q, "COD_CONTRIB_SOCIAL"))) {
        m.*Aliquota = Variant(Numero(q, "ALIQUOTA"));
        return;
    }
    m.VL_BC_CONT = Currency();
    m.VL_BC_CONT_AJUS = Currency();
    m.*Quantidade = Variant(Numero(q, "BASE_CALCULO_QUANT"));
    m.*AliquotaQuantidade = Variant(Numero(q, "ALIQUOTA"));
}

void Cooperativa(auto& m, db::TIBSQL& q) {
    m.IND_TIP_COOP = efd::TextoParaIndTipCoop(Texto(q, "TIPO_COOPERATIVA"));
    m.VL_BC_CONT_ANT_EXC_COOP = Valor(q, "BASE_CALCULO_ANTES_EXC");
    m.VL_EXC_COOP_GER = Valor(q, "VALOR_EXCLUSAO_GERAL");
    m.VL_EXC_ESP_COOP = Valor(q, "VALOR_EXCLUSAO_ESP_COOP");
    m.VL_BC_CONT = Valor(q, "BASE_CALCULO");
}

void ReceitaIsenta(auto& m, db::TIBSQL& q) {
    m.VL_TOT_REC = Valor(q, "VALOR_RECEITA_BRUTA");
    m.COD_CTA = Texto(q, "COD_CONTA");
    m.DESC_COMPL = Texto(q, "DESCRICAO_COMPLEMENTAR");
}

// The products of the period's issued notes whose lines of a CST without
// contribution (04 to 09) have no revenue nature of the tax: "1002 - ARROZ".
constexpr const char* sqlSemNaturezaPIS =
    "select distinct I.COD_ITEM, P.DESCRICAO from ITENS_NOTAFISCAL I join NOTASFISCAIS N on N.ID_NOTAFISCAL = "
    "I.ID_NOTAFISCAL left join PRODUTOS P on P.CODIGO = I.COD_ITEM where N.DATASAIDA between :DATA_INICIAL and "
    ":DATA_FINAL and N.SITUACAO = 0 and I.PIS_CST = :CST and coalesce(P.PIS_NATUREZA_RECEITA, '') in ('', '000') "
    "order by 1";
constexpr const char* sqlSemNaturezaCOFINS =
    "select distinct I.COD_ITEM, P.DESCRICAO from ITENS_NOTAFISCAL I join NOTASFISCAIS N on N.ID_NOTAFISCAL = "
    "I.ID_NOTAFISCAL left join PRODUTOS P on P.CODIGO = I.COD_ITEM where N.DATASAIDA between :DATA_INICIAL and "
    ":DATA_FINAL and N.SITUACAO = 0 and I.COFINS_CST = :CST and coalesce(P.COFINS_NATUREZA_RECEITA, '') in ('', "
    "'000') order by 1";

// A revenue without contribution is detailed by its nature (M410, M810):
// the authority's table has no code 000, and no empty one. The file stops
// naming the products to complete.
[[noreturn]] void SemNaturezaReceita(TDMSPEDPISCofins& dm, bool PIS, const std::string& CST) {
    db::TIBSQL& q = dm.Consulta(PIS ? "M.PIS.semnatureza" : "M.COFINS.semnatureza",
                                PIS ? sqlSemNaturezaPIS : sqlSemNaturezaCOFINS);
    q.ParamByName("DATA_INICIAL")->SetAsDate(dm.DataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDate(dm.DataFinal);
    q.ParamByName("CST")->SetAsString(CST);
    std::string produtos;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        produtos += (produtos.empty() ? "" : ", ") + Texto(q, "COD_ITEM") +
                    (Texto(q, "DESCRICAO").empty() ? std::string() : " - " + Texto(q, "DESCRICAO"));
    q.Close();
    throw Exception(Format("A receita do CST %s %s de %s não tem a natureza da receita (%s)%s.\r\rInforme a "
                           "natureza da receita %s no cadastro %s, recalcule a apuração e gere o arquivo novamente.",
                           {CST, PIS ? "do PIS" : "da COFINS", FormatDateTime("mm/yyyy", dm.DataInicial),
                            PIS ? "M410" : "M810", produtos.empty() ? std::string() : ": produto " + produtos,
                            PIS ? "do PIS" : "da COFINS",
                            produtos.empty() ? "dos produtos (ou nas configurações dos conhecimentos de transporte)"
                                             : "do produto"}));
}

// The assessment of one contribution; false when the period has none.
bool CopiarApuracao(TDMSPEDPISCofins& dm, int Imposto) {
    efd::TBloco_M& M = dm.SPED.Bloco_M();
    const bool pis = Imposto == 0;
    auto chave = [pis](const char* nome) { return std::string(pis ? "M.PIS." : "M.COFINS.") + nome; };
    db::TIBSQL& a = dm.Consulta(pis ? "M.PIS.apuracao" : "M.COFINS.apuracao", sqlApuracao);
    a.ParamByName("IMPOSTO")->SetAsInteger(Imposto);
    a.ParamByName("DATA_INICIAL")->SetAsDate(dm.DataInicial);
    a.ParamByName("DATA_FINAL")->SetAsDate(dm.DataFinal);
    a.ExecQuery();
    if (a.Eof()) {
        a.Close();
        return false;
    }
    const int id = a.FieldByName("ID")->AsInteger();
    // Credits, their detail and adjustments.
    db::TIBSQL& c = dm.Consulta(chave("creditos").c_str(), sqlCreditos);
    db::TIBSQL& dc = dm.Consulta(chave("detcreditos").c_str(), sqlDetCreditos);
    db::TIBSQL& ac = dm.Consulta(chave("ajustescred").c_str(), sqlAjustesCred);
    // VL_BC_PIS_TOT is the base of the CST and nature in full; VL_BC_PIS the
    // part of it that goes with the credit's type (the same unless the
    // credit was apportioned between markets).
    std::map<std::tuple<std::string, std::string, int64_t>, Currency> basesCST;
    db::TIBSQL& bc = dm.Consulta(chave("basescst").c_str(), sqlBasesCST);
    bc.ParamByName("ID")->SetAsInteger(id);
    for (bc.ExecQuery(); !bc.Eof(); bc.Next())
        basesCST[{Texto(bc, "NATUREZA_CREDITO"), Texto(bc, "CST"), Valor(bc, "ALIQUOTA").Raw()}] = Valor(bc, "BASE_CALCULO");
    bc.Close();
    c.ParamByName("ID")->SetAsInteger(id);
    for (c.ExecQuery(); !c.Eof(); c.Next()) {
        const std::string tipo = Texto(c, "TIPO_CREDITO");
        const Currency aliquota = Valor(c, "ALIQUOTA");
        if (pis) {
            efd::TRegistroM100& m = *M.NovoRegistroM100();
            Credito<efd::TRegistroM100, efd::TRegistroM105, efd::TRegistroM110>(m, c);
            m.VL_BC_PIS = Variant(Valor(c, "BASE_CALCULO"));
            m.ALIQ_PIS = Variant(Numero(c, "ALIQUOTA"));
            m.VL_CRED_DIF = Valor(c, "VALOR_CRED_DIFERIDO");
        } else {
            efd::TRegistroM500& m = *M.NovoRegistroM500();
            Credito<efd::TRegistroM500, efd::TRegistroM505, efd::TRegistroM510>(m, c);
            m.VL_BC_COFINS = Variant(Valor(c, "BASE_CALCULO"));
            m.ALIQ_COFINS = Variant(Numero(c, "ALIQUOTA"));
            m.VL_CRED_DIFER = Valor(c, "VALOR_CRED_DIFERIDO");
        }
        dc.ParamByName("ID")->SetAsInteger(id);
        dc.ParamByName("TIPO_CREDITO")->SetAsString(tipo);
        dc.ParamByName("ALIQUOTA")->SetAsCurrency(aliquota);
        int detalhes = 0;
        for (dc.ExecQuery(); !dc.Eof(); dc.Next(), ++detalhes) {
            const Currency base = Valor(dc, "BASE_CALCULO");
            const Currency total = basesCST[{Texto(dc, "NATUREZA_CREDITO"), Texto(dc, "CST"), aliquota.Raw()}];
            const uint8_t natureza = NaturezaCredito(Texto(dc, "NATUREZA_CREDITO"));
            if (pis) {
                efd::TRegistroM105& d = *M.NovoRegistroM105();
                d.NAT_BC_CRED = natureza;
                d.CST_PIS = PosicaoCST(efd::TabCstPis, Texto(dc, "CST"));
                d.VL_BC_PIS_TOT = Variant(total);
                d.VL_BC_PIS_CUM = Variant(Currency());
                d.VL_BC_PIS_NC = Variant(total);
                d.VL_BC_PIS = Variant(base);
                d.DESC_CRED = Texto(dc, "DESCRICAO");
            } else {
                efd::TRegistroM505& d = *M.NovoRegistroM505();
                d.NAT_BC_CRED = natureza;
                d.CST_COFINS = PosicaoCST(efd::TabCstCofins, Texto(dc, "CST"));
                d.VL_BC_COFINS_TOT = Variant(total);
                d.VL_BC_COFINS_CUM = Variant(Currency());
                d.VL_BC_COFINS_NC = Variant(total);
                d.VL_BC_COFINS = Variant(base);
                d.DESC_CRED = Texto(dc, "DESCRICAO");
            }
        }
        dc.Close();
        // A credit is detailed by the nature of its base (M105, M505): the
        // assessment leaves a credit without it when its entries have none.
        if (detalhes == 0 && Valor(c, "BASE_CALCULO") > Currency())
            throw Exception(Format("A apuração %s de %s tem o crédito %s sem o detalhamento da sua base (a natureza "
                                   "do crédito das entradas).\r\rInforme a natureza do crédito nas entradas do "
                                   "período, recalcule a apuração e gere o arquivo novamente.",
                                   {pis ? "do PIS" : "da COFINS", FormatDateTime("mm/yyyy", dm.DataInicial), tipo}));
        ac.ParamByName("ID")->SetAsInteger(id);
        ac.ParamByName("TIPO_CREDITO")->SetAsString(tipo);
        ac.ParamByName("ALIQUOTA")->SetAsCurrency(aliquota);
        for (ac.ExecQuery(); !ac.Eof(); ac.Next()) {
            if (pis) Ajuste(*M.NovoRegistroM110(), ac);
            else Ajuste(*M.NovoRegistroM510(), ac);
        }
        ac.Close();
    }
    c.Close();
    // The consolidation.
    if (pis) Consolidacao(*M.NovoRegistroM200(), a);
    else Consolidacao(*M.NovoRegistroM600(), a);
    const Currency aRecolherNC = Valor(a, "VALOR_RECOLHER_NCUM"), aRecolherCum = Valor(a, "VALOR_RECOLHER_CUM");
    a.Close();
    // The contribution by code, after the amounts due by revenue code.
    db::TIBSQL& d = dm.Consulta(chave("debitos").c_str(), sqlDebitos);
    db::TIBSQL& co = dm.Consulta(chave("cooperativas").c_str(), sqlCooperativas);
    db::TIBSQL& ad = dm.Consulta(chave("ajustesdeb").c_str(), sqlAjustesDeb);
    std::vector<std::pair<std::string, Currency>> naoCumulativos, cumulativos;
    const int incidencia = std::atoi(dm.IncidenciaTributaria.c_str());
    d.ParamByName("ID")->SetAsInteger(id);
    for (d.ExecQuery(); !d.Eof(); d.Next()) {
        const std::string cod = Texto(d, "COD_CONTRIB_SOCIAL"), receita = Texto(d, "COD_RECEITA");
        if (receita.empty()) continue;
        switch (TotalDoCodigoContribuicao(cod, incidencia)) {
        case TTotalContribuicao::NaoCumulativa: naoCumulativos.push_back({receita, Valor(d, "VALOR_LIQ_CONTRIB")}); break;
        case TTotalContribuicao::Cumulativa: cumulativos.push_back({receita, Valor(d, "VALOR_LIQ_CONTRIB")}); break;
        case TTotalContribuicao::Nenhum: break;
        }
    }
    d.Close();
    std::vector<TParcelaReceita> parcelas = RepartirPorReceita(naoCumulativos, "08", aRecolherNC);
    for (auto& p : RepartirPorReceita(cumulativos, "12", aRecolherCum)) parcelas.push_back(p);
    for (const auto& p : parcelas) {
        if (pis) {
            efd::TRegistroM205& r = *M.NovoRegistroM205();
            r.NUM_CAMPO = p.Campo;
            r.COD_REC = p.Codigo;
            r.VL_DEBITO = p.Valor;
        } else {
            efd::TRegistroM605& r = *M.NovoRegistroM605();
            r.NUM_CAMPO = p.Campo;
            r.COD_REC = p.Codigo;
            r.VL_DEBITO = p.Valor;
        }
    }
    d.ParamByName("ID")->SetAsInteger(id);
    for (d.ExecQuery(); !d.Eof(); d.Next()) {
        const std::string cod = Texto(d, "COD_CONTRIB_SOCIAL");
        if (pis) {
            efd::TRegistroM210& m = *M.NovoRegistroM210();
            Contribuicao(m, d);
            AliquotaContribuicao(m, d, &efd::TRegistroM210::ALIQ_PIS, &efd::TRegistroM210::QUANT_BC_PIS,
                                 &efd::TRegistroM210::ALIQ_PIS_QUANT);
        } else {
            efd::TRegistroM610& m = *M.NovoRegistroM610();
            Contribuicao(m, d);
            AliquotaContribuicao(m, d, &efd::TRegistroM610::ALIQ_COFINS, &efd::TRegistroM610::QUANT_BC_COFINS,
                                 &efd::TRegistroM610::ALIQ_COFINS_QUANT);
        }
        // The cooperative exclusions of the code and rate, summed into its
        // one M211.
        const Currency aliquota = Valor(d, "ALIQUOTA");
        co.ParamByName("ID")->SetAsInteger(id);
        co.ParamByName("COD")->SetAsString(cod);
        co.ParamByName("ALIQUOTA")->SetAsCurrency(aliquota);
        co.ExecQuery();
        if (!co.Eof() && co.FieldByName("QUANTAS")->AsInteger() > 0) {
            if (pis) Cooperativa(*M.NovoRegistroM211(), co);
            else Cooperativa(*M.NovoRegistroM611(), co);
        }
        co.Close();
        ad.ParamByName("ID")->SetAsInteger(id);
        ad.ParamByName("COD")->SetAsString(cod);
        ad.ParamByName("ALIQUOTA")->SetAsCurrency(aliquota);
        for (ad.ExecQuery(); !ad.Eof(); ad.Next()) {
            if (pis) Ajuste(*M.NovoRegistroM220(), ad);
            else Ajuste(*M.NovoRegistroM620(), ad);
        }
        ad.Close();
    }
    d.Close();
    // Revenue without contribution.
    db::TIBSQL& i = dm.Consulta(chave("isentas").c_str(), sqlIsentas);
    db::TIBSQL& di = dm.Consulta(chave("detisentas").c_str(), sqlDetIsentas);
    i.ParamByName("ID")->SetAsInteger(id);
    for (i.ExecQuery(); !i.Eof(); i.Next()) {
        const std::string cst = Texto(i, "CST");
        if (pis) {
            efd::TRegistroM400& m = *M.NovoRegistroM400();
            m.CST_PIS = PosicaoCST(efd::TabCstPis, cst);
            ReceitaIsenta(m, i);
        } else {
            efd::TRegistroM800& m = *M.NovoRegistroM800();
            m.CST_COFINS = PosicaoCST(efd::TabCstCofins, cst);
            ReceitaIsenta(m, i);
        }
        di.ParamByName("ID")->SetAsInteger(id);
        di.ParamByName("CST")->SetAsString(cst);
        for (di.ExecQuery(); !di.Eof(); di.Next()) {
            const std::string natureza = Texto(di, "NATUREZA_RECEITA");
            if (natureza.empty() || natureza == "000") SemNaturezaReceita(dm, pis, cst);
            auto detalhe = [&](auto& m) {
                m.NAT_REC = natureza;
                m.VL_REC = Valor(di, "VALOR_RECEITA_BRUTA");
                m.COD_CTA = Texto(di, "COD_CONTA");
                m.DESC_COMPL = Texto(di, "DESCRICAO_COMPLEMENTAR");
            };
            if (pis) detalhe(*M.NovoRegistroM410());
            else detalhe(*M.NovoRegistroM810());
        }
        di.Close();
    }
    i.Close();
    return true;
}

// ---- Block M against the file's documents ----

double ComoNumero(const Variant& v) { return v.IsNull() ? 0.0 : v.AsDouble(); }
double ComoNumero(double v) { return v; }
double ComoNumero(const Currency& v) { return v.ToDouble(); }
Currency ComoMoeda(const Variant& v) { return v.IsNull() ? Currency() : v.AsCurrency(); }
Currency ComoMoeda(const Currency& v) { return v; }

// The sums of the lines of one key of block M: bases, contributions and
// revenue, how many lines (each rounded on its own) and the documents they
// come from ("C170 da nota 12", "C381").
struct TSomaAliquota {
    Currency Base, Contribuicao, Receita;
    int Linhas = 0;
    std::vector<std::string> Documentos;
    void Somar(Currency B, Currency C, Currency R, const std::string& Documento) {
        Base += B;
        Contribuicao += C;
        Receita += R;
        ++Linhas;
        if (!Documento.empty() && std::find(Documentos.begin(), Documentos.end(), Documento) == Documentos.end())
            Documentos.push_back(Documento);
    }
};
int64_t ChaveAliquota(double Aliquota) { return static_cast<int64_t>(std::llround(Aliquota * 10000)); }
std::string TextoAliquota(int64_t Chave) { return FormatFloat("0.00##", Chave / 10000.0); }

// Per tax (0 PIS, 1 COFINS), what the file's documents hold for block M, each
// line placed by its CST as the assessment places it: the contributions by
// social contribution code and rate (M210, M610), the revenue without
// contribution by CST (M400, M800) and by CST and revenue nature (M410,
// M810), the credit bases by CST and rate (M105, M505); whether they have
// any of these to assess; the products (or the transport documents) whose
// revenue without contribution has no nature; and the CSTs whose revenue
// has a line of no nature the file can tell (a consumer note's lines).
struct TDocumentosBlocoM {
    std::array<std::map<std::pair<std::string, int64_t>, TSomaAliquota>, 2> Debitos;
    std::array<std::map<std::string, TSomaAliquota>, 2> Outras;
    std::array<std::map<std::pair<std::string, std::string>, TSomaAliquota>, 2> Naturezas;
    std::array<std::map<std::pair<std::string, int64_t>, TSomaAliquota>, 2> Creditos;
    // The credit bases by CST, nature and rate (M105, M505), and the CSTs and
    // rates with a line whose register carries no nature (C191, C195).
    std::array<std::map<std::tuple<std::string, int, int64_t>, TSomaAliquota>, 2> CreditosNatureza;
    std::array<std::set<std::pair<std::string, int64_t>>, 2> NaturezaCreditoIncerta;
    std::array<std::map<std::string, std::vector<std::string>>, 2> SemNatureza;
    std::array<std::set<std::string>, 2> NaturezaIncerta;
    std::array<bool, 2> AApurar{};
};

// One line of a document of the file: its register's name, its CST, base,
// rate, contribution and revenue, and the product it sells ("" when the
// register names none).
struct TLinhaDocumento {
    std::string CST, Produto;
    Currency Base, Contribuicao, Receita;
    double Aliquota = 0;
    // The credit base's nature (1 to 18); -1 when the register has none.
    int Natureza = -1;
    // A register with a quantity base and a rate per unit whose line lacks
    // either.
    bool SemQuantidade = false;
};

class TLeitorDocumentosBlocoM {
public:
    explicit TLeitorDocumentosBlocoM(TDMSPEDPISCofins& dm) : FDados(dm) {
        TParametros p(dm.Banco());
        FBasica = {p.GetPIS(), p.GetCOFINS()};
        FIncidencia = std::atoi(dm.IncidenciaTributaria.c_str());
        for (int imposto : {0, 1}) {
            std::string n;
            LerConfiguracao(imposto == 0 ? "efdcontribuicoes.conhecimentos.natureza_receita_pis"
                                         : "efdcontribuicoes.conhecimentos.natureza_receita_cofins",
                            "", false, n, dm.Banco());
            FNaturezaConhecimentos[imposto] = Trim(n);
        }
    }
    // Origin: goods (block C), services (block A, the CT-e of block D) or an
    // entry; a goods line with no product named (a consumer note's C175, a
    // C601) has a nature the file cannot tell.
    void Linha(int Imposto, TOrigemLinhaPisCofins Origem, const TLinhaDocumento& l, const std::string& Documento,
               bool Conhecimento = false) {
        const std::string cst = Trim(l.CST);
        // CST 03 is the contribution by a rate per unit of measure: its line
        // carries the quantity base and the rate in reais, not a base and a
        // percentage (the layout refuses the line without them).
        if (cst == "03" && l.SemQuantidade)
            throw Exception(Format("O %s tem o CST 03 %s (alíquota por unidade de medida)%s, sem a quantidade da base e "
                                   "a alíquota em reais por unidade (%s).\r\rInforme no item a quantidade da "
                                   "base e a alíquota em reais por unidade e gere o arquivo novamente.",
                                   {Documento.empty() ? std::string("registro") : Documento,
                                    Imposto == 0 ? "do PIS" : "da COFINS",
                                    Trim(l.Produto).empty() ? std::string() : ", produto " + DescricaoProduto(l.Produto),
                                    Imposto == 0 ? "QUANT_BC_PIS, ALIQ_PIS_QUANT" : "QUANT_BC_COFINS, ALIQ_COFINS_QUANT"}));
        const TClassePisCofins k = ClassificarLinhaPisCofins(cst, Origem, FIncidencia, l.Aliquota, FBasica[0]);
        TDocumentosBlocoM& r = FDocumentos;
        switch (k.Destino) {
        case TDestinoPisCofins::Debito: {
            // CST 05 goods are assessed at the basic rate (code 32).
            const bool basica = k.Codigo == "32";
            r.Debitos[Imposto][{k.Codigo, ChaveAliquota(basica ? FBasica[Imposto] : l.Aliquota)}].Somar(
                l.Base, l.Contribuicao, l.Receita, Documento);
            if (l.Base > Currency() || l.Contribuicao > Currency()) r.AApurar[Imposto] = true;
            break;
        }
        case TDestinoPisCofins::OutraReceita: {
            r.Outras[Imposto][k.Codigo].Somar({}, {}, l.Receita, Documento);
            if (l.Receita > Currency()) r.AApurar[Imposto] = true;
            std::string natureza;
            if (Conhecimento) natureza = FNaturezaConhecimentos[Imposto];
            else if (!Trim(l.Produto).empty()) natureza = NaturezaProduto(Imposto, l.Produto);
            else {
                r.NaturezaIncerta[Imposto].insert(k.Codigo);
                break;
            }
            if (natureza.empty() || natureza == "000") {
                auto& lista = r.SemNatureza[Imposto][k.Codigo];
                const std::string nome = Conhecimento ? std::string() : DescricaoProduto(l.Produto);
                if (!nome.empty() && std::find(lista.begin(), lista.end(), nome) == lista.end()) lista.push_back(nome);
                if (Conhecimento && lista.empty()) lista.push_back("");
                break;
            }
            r.Naturezas[Imposto][{k.Codigo, natureza}].Somar({}, {}, l.Receita, Documento);
            break;
        }
        case TDestinoPisCofins::Credito:
        case TDestinoPisCofins::CreditoRateado:
            if (l.Base <= Currency()) break;
            r.Creditos[Imposto][{cst, ChaveAliquota(l.Aliquota)}].Somar(l.Base, {}, {}, Documento);
            if (l.Natureza < 0) r.NaturezaCreditoIncerta[Imposto].insert({cst, ChaveAliquota(l.Aliquota)});
            else r.CreditosNatureza[Imposto][{cst, l.Natureza, ChaveAliquota(l.Aliquota)}].Somar(l.Base, {}, {}, Documento);
            r.AApurar[Imposto] = true;
            break;
        case TDestinoPisCofins::Nenhum:
            break;
        }
    }
    TDocumentosBlocoM& Documentos() { return FDocumentos; }

private:
    struct TProduto {
        std::array<std::string, 2> Natureza;
        std::string Descricao;
    };
    // The products' natures of the main database (the assessment's).
    const TProduto& Produto(const std::string& Codigo) {
        auto p = FProdutos.find(Codigo);
        if (p != FProdutos.end()) return p->second;
        db::TIBSQL& q = FDados.Consulta("M.documentos.produto", "select PIS_NATUREZA_RECEITA, COFINS_NATUREZA_RECEITA, "
                                                                "DESCRICAO from PRODUTOS where CODIGO = :CODIGO");
        q.ParamByName("CODIGO")->SetAsString(Codigo);
        q.ExecQuery();
        TProduto produto;
        if (!q.Eof()) {
            produto.Natureza = {Texto(q, "PIS_NATUREZA_RECEITA"), Texto(q, "COFINS_NATUREZA_RECEITA")};
            produto.Descricao = Texto(q, "DESCRICAO");
        }
        q.Close();
        return FProdutos.emplace(Codigo, produto).first->second;
    }
    std::string NaturezaProduto(int Imposto, const std::string& Codigo) { return Trim(Produto(Trim(Codigo)).Natureza[Imposto]); }
    std::string DescricaoProduto(const std::string& Codigo) {
        const TProduto& p = Produto(Trim(Codigo));
        return Trim(Codigo) + (p.Descricao.empty() ? std::string() : " - " + p.Descricao);
    }
    TDMSPEDPISCofins& FDados;
    TDocumentosBlocoM FDocumentos;
    std::array<double, 2> FBasica{};
    std::array<std::string, 2> FNaturezaConhecimentos;
    int FIncidencia = 0;
    std::map<std::string, TProduto> FProdutos;
};

// The revenue of a register's line: its item's value, or its operation's,
// net of the unconditional discount where the register carries it apart.
template <class R>
Currency ReceitaDaLinha(const R& l) {
    Currency desconto;
    if constexpr (requires { l.VL_DESC; }) desconto = ComoMoeda(l.VL_DESC);
    if constexpr (requires { l.VL_ITEM; }) return ComoMoeda(l.VL_ITEM) - desconto;
    else if constexpr (requires { l.VL_OPR; }) return ComoMoeda(l.VL_OPR) - desconto;
    else return Currency();
}
// Whether a line of CST 03 lacks its quantity base or its rate per unit.
template <class R>
bool SemQuantidadePIS(const R& l) {
    if constexpr (requires { l.QUANT_BC_PIS; l.ALIQ_PIS_QUANT; })
        return ComoNumero(l.QUANT_BC_PIS) <= 0 || ComoNumero(l.ALIQ_PIS_QUANT) <= 0;
    else return false;
}
template <class R>
bool SemQuantidadeCOFINS(const R& l) {
    if constexpr (requires { l.QUANT_BC_COFINS; l.ALIQ_COFINS_QUANT; })
        return ComoNumero(l.QUANT_BC_COFINS) <= 0 || ComoNumero(l.ALIQ_COFINS_QUANT) <= 0;
    else return false;
}
// A CST 03 line's quantity base and rate in reais per unit, which block M
// sums for codes 03 and 53 in place of a base and a percentage; a register
// without the fields gives none.
template <class R>
std::pair<Currency, double> PorUnidadePIS(const R& l) {
    if constexpr (requires { l.QUANT_BC_PIS; l.ALIQ_PIS_QUANT; })
        return {Currency::FromDoubleHalfUp(ComoNumero(l.QUANT_BC_PIS)), ComoNumero(l.ALIQ_PIS_QUANT)};
    else return {};
}
template <class R>
std::pair<Currency, double> PorUnidadeCOFINS(const R& l) {
    if constexpr (requires { l.QUANT_BC_COFINS; l.ALIQ_COFINS_QUANT; })
        return {Currency::FromDoubleHalfUp(ComoNumero(l.QUANT_BC_COFINS)), ComoNumero(l.ALIQ_COFINS_QUANT)};
    else return {};
}
// A line's base and rate as block M sums them: for CST 03 the quantity and
// the rate per unit.
std::pair<Currency, double> BaseDaLinha(const std::string& CST, Currency Base, double Aliquota,
                                        const std::pair<Currency, double>& PorUnidade) {
    if (Trim(CST) == "03") return PorUnidade;
    return {Base, Aliquota};
}
// A line's credit-base nature (1 to 18); -1 when the line tells none.
template <class R>
int NaturezaDaLinha(const R& l) {
    int n = 0;
    if constexpr (requires { l.NAT_BC_CRED; }) n = l.NAT_BC_CRED;
    else if constexpr (requires { l.NaturezaCredito; }) n = std::atoi(Trim(l.NaturezaCredito).c_str());
    return n >= 1 && n <= 18 ? n : -1;
}
template <class R>
std::string ProdutoDaLinha(const R& l, const std::string& Produto) {
    if constexpr (requires { l.COD_ITEM; }) return l.COD_ITEM;
    else return Produto;
}

TDocumentosBlocoM DocumentosDoArquivo(TDMSPEDPISCofins& dm) {
    TLeitorDocumentosBlocoM leitor(dm);
    using efd::TREZoIndMov;
    auto pis = [&](const auto& l, TOrigemLinhaPisCofins origem, const std::string& documento,
                   const std::string& produto = {}, bool conhecimento = false) {
        for (int i = 0; i < l.Count(); ++i) {
            const std::string cst = efd::CstPisParaTexto(l[i]->CST_PIS);
            const auto [base, aliquota] =
                BaseDaLinha(cst, ComoMoeda(l[i]->VL_BC_PIS), ComoNumero(l[i]->ALIQ_PIS), PorUnidadePIS(*l[i]));
            leitor.Linha(0, origem,
                         {cst, ProdutoDaLinha(*l[i], produto), base, ComoMoeda(l[i]->VL_PIS), ReceitaDaLinha(*l[i]),
                          aliquota, NaturezaDaLinha(*l[i]), SemQuantidadePIS(*l[i])},
                         documento, conhecimento);
        }
    };
    auto cofins = [&](const auto& l, TOrigemLinhaPisCofins origem, const std::string& documento,
                      const std::string& produto = {}, bool conhecimento = false) {
        for (int i = 0; i < l.Count(); ++i) {
            const std::string cst = efd::CstCofinsParaTexto(l[i]->CST_COFINS);
            const auto [base, aliquota] =
                BaseDaLinha(cst, ComoMoeda(l[i]->VL_BC_COFINS), ComoNumero(l[i]->ALIQ_COFINS), PorUnidadeCOFINS(*l[i]));
            leitor.Linha(1, origem,
                         {cst, ProdutoDaLinha(*l[i], produto), base, ComoMoeda(l[i]->VL_COFINS), ReceitaDaLinha(*l[i]),
                          aliquota, NaturezaDaLinha(*l[i]), SemQuantidadeCOFINS(*l[i])},
                         documento, conhecimento);
        }
    };
    auto ambos = [&](const auto& l, TOrigemLinhaPisCofins origem, const std::string& documento) {
        pis(l, origem, documento);
        cofins(l, origem, documento);
    };
    // The PIS and COFINS lines of each document of a list (members of its
    // register), named by the register of the lines.
    auto par = [&](const auto& documentos, auto linhasPIS, auto linhasCOFINS, TOrigemLinhaPisCofins origem,
                   const char* registro, bool conhecimento = false) {
        for (int k = 0; k < documentos.Count(); ++k) {
            std::string produto;
            if constexpr (requires { documentos[k]->COD_ITEM; }) produto = documentos[k]->COD_ITEM;
            pis((*documentos[k]).*linhasPIS, origem, registro, produto, conhecimento);
            cofins((*documentos[k]).*linhasCOFINS, origem, registro, produto, conhecimento);
        }
    };
    auto daNota = [](const char* registro, const std::string& numero) {
        return std::string(registro) + " da nota " + rtl::Trim(numero);
    };
    using namespace efd;
    const auto mercadoria = TOrigemLinhaPisCofins::Mercadoria, servico = TOrigemLinhaPisCofins::Servico,
               entrada = TOrigemLinhaPisCofins::Compra;
    const auto& c010 = dm.SPED.Bloco_C().RegistroC001()->RegistroC010;
    for (int i = 0; i < c010.Count(); ++i) {
        const TRegistroC010& e = *c010[i];
        for (int k = 0; k < e.RegistroC100.Count(); ++k) {
            const TRegistroC100& d = *e.RegistroC100[k];
            const auto origem = d.IND_OPER == 1 ? mercadoria : entrada;
            ambos(d.RegistroC170, origem, daNota("C170", d.NUM_DOC));
            ambos(d.RegistroC175, origem, daNota("C175", d.NUM_DOC));
        }
        par(e.RegistroC180, &TRegistroC180::RegistroC181, &TRegistroC180::RegistroC185, mercadoria, "C181");
        par(e.RegistroC380, &TRegistroC380::RegistroC381, &TRegistroC380::RegistroC385, mercadoria, "C381");
        for (int k = 0; k < e.RegistroC395.Count(); ++k) ambos(e.RegistroC395[k]->RegistroC396, entrada, "C396");
        for (int k = 0; k < e.RegistroC400.Count(); ++k)
            par(e.RegistroC400[k]->RegistroC405, &TRegistroC405::RegistroC481, &TRegistroC405::RegistroC485, mercadoria,
                "C481");
        par(e.RegistroC490, &TRegistroC490::RegistroC491, &TRegistroC490::RegistroC495, mercadoria, "C491");
        par(e.RegistroC500, &TRegistroC500::RegistroC501, &TRegistroC500::RegistroC505, entrada, "C501");
        par(e.RegistroC600, &TRegistroC600::RegistroC601, &TRegistroC600::RegistroC605, mercadoria, "C601");
    }
    const auto& d010 = dm.SPED.Bloco_D().RegistroD001()->RegistroD010;
    for (int i = 0; i < d010.Count(); ++i) {
        const TRegistroD010& e = *d010[i];
        par(e.RegistroD100, &TRegistroD100::RegistroD101, &TRegistroD100::RegistroD105, entrada, "D101");
        par(e.RegistroD200, &TRegistroD200::RegistroD201, &TRegistroD200::RegistroD205, servico, "D201", true);
        par(e.RegistroD500, &TRegistroD500::RegistroD501, &TRegistroD500::RegistroD505, entrada, "D501");
    }
    const auto& a010 = dm.SPED.Bloco_A().RegistroA001()->RegistroA010;
    for (int i = 0; i < a010.Count(); ++i)
        for (int k = 0; k < a010[i]->RegistroA100.Count(); ++k) {
            const TRegistroA100& d = *a010[i]->RegistroA100[k];
            ambos(d.RegistroA170, d.IND_OPER == 1 ? servico : entrada, daNota("A170", d.NUM_DOC));
        }
    return std::move(leitor.Documentos());
}

// The documents of a sum, for the message: the first few.
std::string ListaDocumentos(const TSomaAliquota& s) {
    if (s.Documentos.empty()) return "";
    std::string r;
    for (size_t i = 0; i < s.Documentos.size() && i < 4; ++i) r += (i ? ", " : "") + s.Documentos[i];
    if (s.Documentos.size() > 4) r += ", …";
    return " (" + r + ")";
}

// A revenue without contribution of the documents without its nature: the
// file stops naming the products to complete (M410, M810 have no code 000).
void ExigirNaturezas(TDMSPEDPISCofins& dm, const TDocumentosBlocoM& Documentos, const std::array<bool, 2>& Copiadas) {
    for (int imposto : {0, 1}) {
        if (!Copiadas[imposto]) continue;
        for (const auto& [cst, produtos] : Documentos.SemNatureza[imposto]) {
            const bool pis = imposto == 0;
            std::string lista;
            for (const std::string& p : produtos)
                if (!p.empty()) lista += (lista.empty() ? "" : ", ") + p;
            throw Exception(Format("A receita do CST %s %s de %s não tem a natureza da receita (%s)%s.\r\rInforme a "
                                   "natureza da receita %s no cadastro %s, recalcule a apuração e gere o arquivo "
                                   "novamente.",
                                   {cst, pis ? "do PIS" : "da COFINS", FormatDateTime("mm/yyyy", dm.DataInicial),
                                    pis ? "M410" : "M810", lista.empty() ? std::string() : ": produto " + lista,
                                    pis ? "do PIS" : "da COFINS",
                                    lista.empty() ? "dos produtos (ou nas configurações dos conhecimentos de transporte)"
                                                  : "do produto"}));
        }
    }
}

// The consolidation (M200, M600) against its own lines: each code's
// contribution of the period (M210, M610 field 16) the contribution less its
// reduction and deferral, plus its increase and the deferred amount of
// before; field 02 the codes' of the non-cumulative total, 09 the cumulative
// one's, 05 = 02 - 03 - 04 (not below zero), 08 = 05 - 06 - 07, 12 = 09 -
// 10 - 11, 13 = 08 + 12; the revenue codes' lines (M205, M605) of field 08
// and 12 add up to it. A saved assessment whose totals were made by another
// rule (a code of no total) is named here.
template <class Consolidacao, class Detalhes, class LinhasReceita>
std::string DiferencasConsolidacao(const Consolidacao& m, const Detalhes& Linhas, const LinhasReceita& PorReceita,
                                   const char* Nome, const char* Detalhe, const char* Receitas, int Incidencia) {
    std::string r;
    Currency nc, cum;
    for (int i = 0; i < Linhas.Count(); ++i) {
        const auto& l = *Linhas[i];
        const Currency esperado = l.VL_CONT_APUR + l.VL_AJUS_ACRES - l.VL_AJUS_REDUC - ComoMoeda(l.VL_CONT_DIFER) +
                                  ComoMoeda(l.VL_CONT_DIFER_ANT);
        const std::string codigo = efd::CodContParaTexto(l.COD_CONT);
        if (esperado != l.VL_CONT_PER)
            r += Format("\r%s do código %s: contribuição do período %s, deveria ser %s",
                        {Detalhe, codigo, Reais(l.VL_CONT_PER), Reais(esperado)});
        switch (TotalDoCodigoContribuicao(codigo, Incidencia)) {
        case TTotalContribuicao::NaoCumulativa: nc += l.VL_CONT_PER; break;
        case TTotalContribuicao::Cumulativa: cum += l.VL_CONT_PER; break;
        case TTotalContribuicao::Nenhum: break;
        }
    }
    Currency campo08, campo12;
    bool com08 = false, com12 = false;
    for (int i = 0; i < PorReceita.Count(); ++i) {
        const auto& l = *PorReceita[i];
        if (Trim(l.NUM_CAMPO) == "08") campo08 += l.VL_DEBITO, com08 = true;
        else if (Trim(l.NUM_CAMPO) == "12") campo12 += l.VL_DEBITO, com12 = true;
    }
    Currency devida = m.VL_TOT_CONT_NC_PER - m.VL_TOT_CRED_DESC - m.VL_TOT_CRED_DESC_ANT;
    if (devida < Currency()) devida = Currency();
    const std::pair<const char*, std::pair<Currency, Currency>> regras[] = {
        {"02", {m.VL_TOT_CONT_NC_PER, nc}},
        {"09", {m.VL_TOT_CONT_CUM_PER, cum}},
        {"05", {m.VL_TOT_CONT_NC_DEV, devida}},
        {"08", {m.VL_CONT_NC_REC, m.VL_TOT_CONT_NC_DEV - m.VL_RET_NC - m.VL_OUT_DED_NC}},
        {"12", {m.VL_CONT_CUM_REC, m.VL_TOT_CONT_CUM_PER - m.VL_RET_CUM - m.VL_OUT_DED_CUM}},
        {"13", {m.VL_TOT_CONT_REC, m.VL_CONT_NC_REC + m.VL_CONT_CUM_REC}}};
    for (const auto& [campo, v] : regras)
        if (v.first != v.second)
            r += Format("\r%s campo %s: %s, deveria ser %s", {Nome, campo, Reais(v.first), Reais(v.second)});
    if (com08 && campo08 != m.VL_CONT_NC_REC)
        r += Format("\r%s do campo 08: %s, o %s tem %s", {Receitas, Reais(campo08), Nome, Reais(m.VL_CONT_NC_REC)});
    if (com12 && campo12 != m.VL_CONT_CUM_REC)
        r += Format("\r%s do campo 12: %s, o %s tem %s", {Receitas, Reais(campo12), Nome, Reais(m.VL_CONT_CUM_REC)});
    return r;
}

// Each credit of block M against itself: its value the base × the rate (a
// cent apart), its detail (M105, M505) adding up to its base, no more used
// than it has available and the rest carried; the consolidation's credits
// used (M200/M600 field 03) those of the credits, no more than the period's
// non-cumulative contribution; each code's contribution (M210, M610) its
// base × its rate, a cent apart. Base, Aliquota, Detalhes and BaseDetalhe
// read the tax's own fields.
template <class Creditos, class Consolidacao, class FBase, class FAliquota, class FDetalhes, class FBaseDetalhe,
          class FAliquotaDebito, class LinhasDebito>
std::string DiferencasCreditos(const Creditos& Lista, const Consolidacao& m, const LinhasDebito& Debitos,
                               const char* Credito, const char* Detalhe, const char* Nome, const char* Debito,
                               FBase Base, FAliquota Aliquota, FDetalhes DetalhesDe, FBaseDetalhe BaseDetalhe,
                               FAliquotaDebito AliquotaDebito) {
    std::string r;
    const auto produto = [](Currency base, double aliquota) {
        return Currency::FromDoubleHalfUp(base.ToDouble() * aliquota / 100);
    };
    const auto longe = [](Currency a, Currency b) { return std::llabs((a - b).Raw()) > 100; };
    Currency descontado;
    for (int i = 0; i < Lista.Count(); ++i) {
        const auto& c = *Lista[i];
        const Currency base = ComoMoeda(Base(c));
        if (!Base(c).IsNull() && !Aliquota(c).IsNull() && longe(c.VL_CRED, produto(base, ComoNumero(Aliquota(c)))))
            r += Format("\r%s do crédito %s: valor %s, a base %s à alíquota de %s%% dá %s",
                        {Credito, c.COD_CRED, Reais(c.VL_CRED), Reais(base), FormatFloat("0.00##", ComoNumero(Aliquota(c))),
                         Reais(produto(base, ComoNumero(Aliquota(c))))});
        const auto& detalhes = DetalhesDe(c);
        Currency soma;
        for (int k = 0; k < detalhes.Count(); ++k) soma += ComoMoeda(BaseDetalhe(*detalhes[k]));
        if (detalhes.Count() > 0 && soma != base)
            r += Format("\r%s do crédito %s: base %s, os %s somam %s", {Credito, c.COD_CRED, Reais(base), Detalhe, Reais(soma)});
        const Currency usado = ComoMoeda(c.VL_CRED_DESC);
        if (usado > c.VL_CRED_DISP)
            r += Format("\r%s do crédito %s: desconta %s de um crédito disponível de %s",
                        {Credito, c.COD_CRED, Reais(usado), Reais(c.VL_CRED_DISP)});
        if (c.SLD_CRED != c.VL_CRED_DISP - usado)
            r += Format("\r%s do crédito %s: saldo %s, deveria ser %s",
                        {Credito, c.COD_CRED, Reais(c.SLD_CRED), Reais(c.VL_CRED_DISP - usado)});
        descontado += usado;
    }
    if (m.VL_TOT_CRED_DESC != descontado)
        r += Format("\r%s campo 03: %s de créditos descontados, os %s descontam %s",
                    {Nome, Reais(m.VL_TOT_CRED_DESC), Credito, Reais(descontado)});
    if (m.VL_TOT_CRED_DESC > m.VL_TOT_CONT_NC_PER)
        r += Format("\r%s desconta créditos de %s de uma contribuição de %s",
                    {Nome, Reais(m.VL_TOT_CRED_DESC), Reais(m.VL_TOT_CONT_NC_PER)});
    for (int i = 0; i < Debitos.Count(); ++i) {
        const auto& l = *Debitos[i];
        if (AliquotaDebito(l).IsNull()) continue;
        const Currency esperado = produto(l.VL_BC_CONT_AJUS, ComoNumero(AliquotaDebito(l)));
        if (longe(l.VL_CONT_APUR, esperado))
            r += Format("\r%s do código %s: contribuição %s, a base %s à alíquota de %s%% dá %s",
                        {Debito, efd::CodContParaTexto(l.COD_CONT), Reais(l.VL_CONT_APUR), Reais(l.VL_BC_CONT_AJUS),
                         FormatFloat("0.00##", ComoNumero(AliquotaDebito(l))), Reais(esperado)});
    }
    return r;
}

// The differences between the assessment copied into block M and the
// documents of the file, per tax: the contributions (M210, M610) by code and
// rate, their bases to the cent and their contributions beyond the lines'
// own rounding (half a cent a line, and a cent; but CST 05 goods, assessed
// at the basic rate); the revenue without contribution by CST (M400, M800)
// and by CST and nature (M410, M810: but a CST with revenue of no nature the
// file can tell), to the cent; the credit bases (M105, M505) by CST and
// rate, to the cent (but in the cumulative regime, which takes none). Only
// the taxes whose assessment was copied; empty when they agree.
std::string DiferencasBlocoM(TDMSPEDPISCofins& dm, const TDocumentosBlocoM& Documentos,
                             const std::array<bool, 2>& Copiadas) {
    TDocumentosBlocoM apurado;
    efd::TRegistroM001& m = *dm.SPED.Bloco_M().RegistroM001();
    // The codes' lines by rate: a percentage, or for a code by a rate per
    // unit the rate in reais and the quantity base.
    auto debitos = [&](int imposto, const auto& lista, auto porUnidade, auto percentual) {
        for (int i = 0; i < lista.Count(); ++i) {
            const auto& r = *lista[i];
            const std::string codigo = efd::CodContParaTexto(r.COD_CONT);
            const auto [base, aliquota] = CodigoContribuicaoPorUnidade(codigo)
                                              ? porUnidade(r)
                                              : std::pair<Currency, double>{r.VL_BC_CONT, ComoNumero(percentual(r))};
            apurado.Debitos[imposto][{codigo, ChaveAliquota(aliquota)}].Somar(base, ComoMoeda(r.VL_CONT_APUR),
                                                                             ComoMoeda(r.VL_REC_BRT), {});
        }
    };
    debitos(0, m.RegistroM200->RegistroM210, [](const efd::TRegistroM210& r) { return PorUnidadePIS(r); },
            [](const efd::TRegistroM210& r) -> const Variant& { return r.ALIQ_PIS; });
    debitos(1, m.RegistroM600->RegistroM610, [](const efd::TRegistroM610& r) { return PorUnidadeCOFINS(r); },
            [](const efd::TRegistroM610& r) -> const Variant& { return r.ALIQ_COFINS; });
    for (int i = 0; i < m.RegistroM400.Count(); ++i) {
        const efd::TRegistroM400& r = *m.RegistroM400[i];
        const std::string cst = efd::CstPisParaTexto(r.CST_PIS);
        apurado.Outras[0][cst].Somar({}, {}, r.VL_TOT_REC, {});
        for (int k = 0; k < r.RegistroM410.Count(); ++k)
            apurado.Naturezas[0][{cst, Trim(r.RegistroM410[k]->NAT_REC)}].Somar({}, {}, r.RegistroM410[k]->VL_REC, {});
    }
    for (int i = 0; i < m.RegistroM800.Count(); ++i) {
        const efd::TRegistroM800& r = *m.RegistroM800[i];
        const std::string cst = efd::CstCofinsParaTexto(r.CST_COFINS);
        apurado.Outras[1][cst].Somar({}, {}, r.VL_TOT_REC, {});
        for (int k = 0; k < r.RegistroM810.Count(); ++k)
            apurado.Naturezas[1][{cst, Trim(r.RegistroM810[k]->NAT_REC)}].Somar({}, {}, r.RegistroM810[k]->VL_REC, {});
    }
    for (int i = 0; i < m.RegistroM100.Count(); ++i) {
        const efd::TRegistroM100& c = *m.RegistroM100[i];
        for (int k = 0; k < c.RegistroM105.Count(); ++k) {
            const efd::TRegistroM105& d = *c.RegistroM105[k];
            apurado.Creditos[0][{efd::CstPisParaTexto(d.CST_PIS), ChaveAliquota(ComoNumero(c.ALIQ_PIS))}].Somar(
                ComoMoeda(d.VL_BC_PIS), {}, {}, {});
            apurado.CreditosNatureza[0][{efd::CstPisParaTexto(d.CST_PIS), d.NAT_BC_CRED,
                                         ChaveAliquota(ComoNumero(c.ALIQ_PIS))}]
                .Somar(ComoMoeda(d.VL_BC_PIS), {}, {}, {});
        }
    }
    for (int i = 0; i < m.RegistroM500.Count(); ++i) {
        const efd::TRegistroM500& c = *m.RegistroM500[i];
        for (int k = 0; k < c.RegistroM505.Count(); ++k) {
            const efd::TRegistroM505& d = *c.RegistroM505[k];
            apurado.Creditos[1][{efd::CstCofinsParaTexto(d.CST_COFINS), ChaveAliquota(ComoNumero(c.ALIQ_COFINS))}].Somar(
                ComoMoeda(d.VL_BC_COFINS), {}, {}, {});
            apurado.CreditosNatureza[1][{efd::CstCofinsParaTexto(d.CST_COFINS), d.NAT_BC_CRED,
                                         ChaveAliquota(ComoNumero(c.ALIQ_COFINS))}]
                .Somar(ComoMoeda(d.VL_BC_COFINS), {}, {}, {});
        }
    }
    // Half a cent, and a cent, in ten-thousandths.
    const auto distancia = [](Currency a, Currency b) { return std::llabs((a - b).Raw()); };
    // The keys of both sides, in order: the assessment's and the documents'.
    auto juntar = [](const auto& a, const auto& d) {
        std::map<typename std::decay_t<decltype(a)>::key_type, std::pair<TSomaAliquota, TSomaAliquota>> r;
        for (const auto& [k, v] : a) r[k].first = v;
        for (const auto& [k, v] : d) r[k].second = v;
        return r;
    };
    std::string r;
    const int incidencia = std::atoi(dm.IncidenciaTributaria.c_str());
    if (Copiadas[0])
        r += DiferencasConsolidacao(*m.RegistroM200, m.RegistroM200->RegistroM210, m.RegistroM200->RegistroM205, "M200",
                                    "M210", "M205", incidencia);
    if (Copiadas[1])
        r += DiferencasConsolidacao(*m.RegistroM600, m.RegistroM600->RegistroM610, m.RegistroM600->RegistroM605, "M600",
                                    "M610", "M605", incidencia);
    if (Copiadas[0])
        r += DiferencasCreditos(
            m.RegistroM100, *m.RegistroM200, m.RegistroM200->RegistroM210, "M100", "M105", "M200", "M210",
            [](const efd::TRegistroM100& c) -> const Variant& { return c.VL_BC_PIS; },
            [](const efd::TRegistroM100& c) -> const Variant& { return c.ALIQ_PIS; },
            [](const efd::TRegistroM100& c) -> const auto& { return c.RegistroM105; },
            [](const efd::TRegistroM105& d) -> const Variant& { return d.VL_BC_PIS; },
            [](const efd::TRegistroM210& l) -> const Variant& { return l.ALIQ_PIS; });
    if (Copiadas[1])
        r += DiferencasCreditos(
            m.RegistroM500, *m.RegistroM600, m.RegistroM600->RegistroM610, "M500", "M505", "M600", "M610",
            [](const efd::TRegistroM500& c) -> const Variant& { return c.VL_BC_COFINS; },
            [](const efd::TRegistroM500& c) -> const Variant& { return c.ALIQ_COFINS; },
            [](const efd::TRegistroM500& c) -> const auto& { return c.RegistroM505; },
            [](const efd::TRegistroM505& d) -> const Variant& { return d.VL_BC_COFINS; },
            [](const efd::TRegistroM610& l) -> const Variant& { return l.ALIQ_COFINS; });
    // A code by a rate per unit: its quantity and rate there, and its
    // contribution the two multiplied, a cent apart.
    auto porUnidade = [&](const auto& l, const char* nome, const std::pair<Currency, double>& u) {
        const std::string codigo = efd::CodContParaTexto(l.COD_CONT);
        if (!CodigoContribuicaoPorUnidade(codigo)) return;
        if (!(u.first > Currency()) || !(u.second > 0))
            r += Format("\r%s do código %s: sem a quantidade da base e a alíquota em reais por unidade", {nome, codigo});
        else if (const Currency esperado = ContribuicaoPorUnidade(u.first.ToDouble(), u.second);
                 std::llabs((l.VL_CONT_APUR - esperado).Raw()) > 100)
            r += Format("\r%s do código %s: contribuição %s, a quantidade %s à alíquota de R$ %s por unidade dá %s",
                        {nome, codigo, Reais(l.VL_CONT_APUR), FormatFloat("#,##0.000", u.first.ToDouble()),
                         FormatFloat("0.00##", u.second), Reais(esperado)});
    };
    if (Copiadas[0])
        for (int i = 0; i < m.RegistroM200->RegistroM210.Count(); ++i)
            porUnidade(*m.RegistroM200->RegistroM210[i], "M210", PorUnidadePIS(*m.RegistroM200->RegistroM210[i]));
    if (Copiadas[1])
        for (int i = 0; i < m.RegistroM600->RegistroM610.Count(); ++i)
            porUnidade(*m.RegistroM600->RegistroM610[i], "M610", PorUnidadeCOFINS(*m.RegistroM600->RegistroM610[i]));
    for (int imposto : {0, 1}) {
        if (!Copiadas[imposto]) continue;
        const bool pis = imposto == 0;
        for (const auto& [chave, v] : juntar(apurado.Debitos[imposto], Documentos.Debitos[imposto])) {
            const bool unidade = CodigoContribuicaoPorUnidade(chave.first);
            const std::string onde =
                unidade ? Format("%s do código %s à alíquota de R$ %s por unidade",
                                 {pis ? "M210" : "M610", chave.first, TextoAliquota(chave.second)})
                        : Format("%s do código %s à alíquota de %s%%",
                                 {pis ? "M210" : "M610", chave.first, TextoAliquota(chave.second)});
            // A quantity base as M210 writes it: the documents' sum (four
            // decimals) to the thousandth, as the assessment keeps it.
            if (const Currency documentos = rtl::RoundCurrHalfUp(v.second.Base, 3);
                unidade && distancia(rtl::RoundCurrHalfUp(v.first.Base, 3), documentos) >= 5)
                r += Format("\r%s: quantidade da base %s na apuração, %s nos documentos%s",
                            {onde, FormatFloat("#,##0.000#", v.first.Base.ToDouble()),
                             FormatFloat("#,##0.000#", v.second.Base.ToDouble()), ListaDocumentos(v.second)});
            else if (!unidade && distancia(v.first.Base, v.second.Base) >= 50)
                r += Format("\r%s: base %s na apuração, %s nos documentos%s",
                            {onde, Reais(v.first.Base), Reais(v.second.Base), ListaDocumentos(v.second)});
            if (distancia(v.first.Receita, v.second.Receita) >= 50)
                r += Format("\r%s: receita bruta %s na apuração, %s nos documentos%s",
                            {onde, Reais(v.first.Receita), Reais(v.second.Receita), ListaDocumentos(v.second)});
            if (chave.first != "32" &&
                distancia(v.first.Contribuicao, v.second.Contribuicao) > 100 + 50 * int64_t{v.second.Linhas})
                r += Format("\r%s: contribuição %s na apuração, %s nos documentos%s",
                            {onde, Reais(v.first.Contribuicao), Reais(v.second.Contribuicao), ListaDocumentos(v.second)});
        }
        for (const auto& [cst, v] : juntar(apurado.Outras[imposto], Documentos.Outras[imposto]))
            if (distancia(v.first.Receita, v.second.Receita) >= 50)
                r += Format("\r%s do CST %s: receita %s na apuração, %s nos documentos%s",
                            {pis ? "M400" : "M800", cst, Reais(v.first.Receita), Reais(v.second.Receita),
                             ListaDocumentos(v.second)});
        for (const auto& [chave, v] : juntar(apurado.Naturezas[imposto], Documentos.Naturezas[imposto]))
            if (!Documentos.NaturezaIncerta[imposto].count(chave.first) &&
                distancia(v.first.Receita, v.second.Receita) >= 50)
                r += Format("\r%s do CST %s, natureza %s: receita %s na apuração, %s nos documentos%s",
                            {pis ? "M410" : "M810", chave.first, chave.second, Reais(v.first.Receita),
                             Reais(v.second.Receita), ListaDocumentos(v.second)});
        // In the cumulative regime alone the assessment takes no credit.
        if (dm.IncidenciaTributaria == "1") continue;
        std::set<std::pair<std::string, int64_t>> nomeados;
        for (const auto& [chave, v] : juntar(apurado.Creditos[imposto], Documentos.Creditos[imposto]))
            if (distancia(v.first.Base, v.second.Base) >= 50 && nomeados.insert(chave).second)
                r += Format("\r%s do CST %s à alíquota de %s%%: base de crédito %s na apuração, %s nos documentos%s",
                            {pis ? "M105" : "M505", chave.first, TextoAliquota(chave.second), Reais(v.first.Base),
                             Reais(v.second.Base), ListaDocumentos(v.second)});
        // Where each line tells its nature, the bases by nature too (of a
        // CST and rate whose total agrees): a nature changed after the
        // assessment leaves the old one in M105.
        for (const auto& [chave, v] : juntar(apurado.CreditosNatureza[imposto], Documentos.CreditosNatureza[imposto])) {
            const auto& [cst, natureza, aliquota] = chave;
            if (Documentos.NaturezaCreditoIncerta[imposto].count({cst, aliquota}) ||
                nomeados.count({cst, aliquota}) || distancia(v.first.Base, v.second.Base) < 50)
                continue;
            r += Format("\r%s do CST %s, natureza %s, à alíquota de %s%%: base de crédito %s na apuração, %s nos "
                        "documentos%s",
                        {pis ? "M105" : "M505", cst, FormatFloat("00", natureza), TextoAliquota(aliquota),
                         Reais(v.first.Base), Reais(v.second.Base), ListaDocumentos(v.second)});
        }
    }
    return r;
}

}  // namespace

namespace {

std::string FaltaApuracao(const std::string& Faltam, int Imposto, TDateTime DataInicial) {
    return Format("%sNão há apuração %s lançada para o período %s",
                  {Faltam.empty() ? "" : "\r", Imposto == 0 ? "do PIS" : "da COFINS", FormatDateTime("mm/yyyy", DataInicial)});
}

void RecusarSemApuracao(TDMSPEDPISCofins& dm, const std::string& Faltam) {
    if (Faltam.empty()) return;
    dm.RegistrarLog(StringReplace(Faltam, "\r", "; ", rfReplaceAll));
    throw Exception(Faltam + "\r\rOs documentos do arquivo têm contribuições a apurar: faça a apuração do período "
                             "(Movimentação > Apurações) e gere o arquivo novamente.");
}

}  // namespace

void ExigirApuracoesDoPeriodo(TDMSPEDPISCofins& dm) {
    // Only what block M would surely ask for: a sale of the month taxed by
    // the contribution (CST 01 or 02, with base and value) on a note of the
    // file; the other documents wait for block M's own check.
    static const std::string devidas =
        "select first 1 1 from NOTASFISCAIS N join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = N.ID_NOTAFISCAL where "
        "coalesce(N.DATASAIDA, N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and N.TIPO = 'S' and "
        "N.SITUACAO = 0 and N.MODELO in ('01', '1B', '04', '55') and coalesce(N.NFE_FINALIDADE, 1) <> 4 and "
        "(:MOSTRAR_DOCTO_S_REC_CRED = 1 or coalesce(N.TIPO_PAGAMENTO, 0) <> 9) and I.CFOP not in (5929, 6929) and ";
    std::string faltam;
    for (int imposto : {0, 1}) {
        const bool pis = imposto == 0;
        db::TIBSQL& a = dm.Consulta(pis ? "M.PIS.existe" : "M.COFINS.existe",
                                    "select first 1 ID from APURACAO_PIS_COFINS where IMPOSTO = :IMPOSTO and "
                                    "DATA_INICIAL = :DATA_INICIAL and DATA_FINAL = :DATA_FINAL");
        a.ParamByName("IMPOSTO")->SetAsInteger(imposto);
        a.ParamByName("DATA_INICIAL")->SetAsDate(dm.DataInicial);
        a.ParamByName("DATA_FINAL")->SetAsDate(dm.DataFinal);
        a.ExecQuery();
        const bool apurado = !a.Eof();
        a.Close();
        if (apurado) continue;
        db::TIBSQL& d = dm.Consulta(pis ? "M.PIS.devidas" : "M.COFINS.devidas",
                                    devidas + (pis ? "trim(I.PIS_CST) in ('01', '02') and I.PIS_BASECALC > 0 and "
                                                     "I.VALOR_PIS > 0"
                                                   : "trim(I.COFINS_CST) in ('01', '02') and I.COFINS_BASECALC > 0 "
                                                     "and I.VALOR_COFINS > 0"));
        d.ParamByName("DATA_INICIAL")->SetAsDateTime(dm.DataInicial);
        d.ParamByName("DATA_FINAL")->SetAsDateTime(dm.DataFinal);
        d.ParamByName("MOSTRAR_DOCTO_S_REC_CRED")->SetAsInteger(dm.GerarDoctoSRecOuCred ? 1 : 0);
        d.ExecQuery();
        if (!d.Eof()) faltam += FaltaApuracao(faltam, imposto, dm.DataInicial);
        d.Close();
    }
    RecusarSemApuracao(dm, faltam);
}

void GerarBlocoF(TDMSPEDPISCofins& dm) {
    dm.SPED.Bloco_F().NovoRegistroF001()->IND_MOV = efd::TREZoIndMov::imSemDados;
    dm.RegistrarLog("Bloco F");
}

void GerarBloco1(TDMSPEDPISCofins& dm) {
    dm.SPED.Bloco_1().NovoRegistro1001()->IND_MOV = efd::TREZoIndMov::imSemDados;
    dm.RegistrarLog("Bloco 1");
}

void GerarBlocoM(TDMSPEDPISCofins& dm) {
    efd::TRegistroM001& m001 = *dm.SPED.Bloco_M().RegistroM001();
    m001.IND_MOV = efd::TREZoIndMov::imSemDados;
    const TDocumentosBlocoM documentos = DocumentosDoArquivo(dm);
    // A tax the documents owe (or credit) needs its assessment of the month:
    // without it the file is not written, and the user is told which to make.
    std::string faltam;
    std::array<bool, 2> copiadas{};
    for (int imposto : {0, 1}) {
        copiadas[imposto] = CopiarApuracao(dm, imposto);
        if (copiadas[imposto]) m001.IND_MOV = efd::TREZoIndMov::imComDados;
        else if (documentos.AApurar[imposto])
            faltam += FaltaApuracao(faltam, imposto, dm.DataInicial);
    }
    RecusarSemApuracao(dm, faltam);
    // The saved assessment against the file's own documents: one made before
    // the month's last documents were entered (or edited by hand) would
    // declare what the documents do not; the file is not written.
    ExigirNaturezas(dm, documentos, copiadas);
    const std::string diferencas = DiferencasBlocoM(dm, documentos, copiadas);
    if (!diferencas.empty()) {
        const std::string erro = "A apuração de PIS/COFINS de " + FormatDateTime("mm/yyyy", dm.DataInicial) +
                                 " difere dos documentos do arquivo:" + diferencas;
        dm.RegistrarLog(StringReplace(erro, "\r", "; ", rfReplaceAll));
        throw Exception(erro + "\r\rRecalcule a apuração do período (Movimentação > Apurações) e gere o arquivo "
                               "novamente.");
    }
    dm.RegistrarLog("Bloco M");
}

void RegistrarBlocosApuracaoEFD() {
    RegistrarConstrutorBlocoEFD('A', GerarBlocoA);
    RegistrarConstrutorBlocoEFD('D', GerarBlocoD);
    RegistrarConstrutorBlocoEFD('F', GerarBlocoF);
    RegistrarConstrutorBlocoEFD('M', GerarBlocoM);
    RegistrarConstrutorBlocoEFD('1', GerarBloco1);
}

}  // namespace quarv
