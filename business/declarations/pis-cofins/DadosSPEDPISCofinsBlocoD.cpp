// Block D of the EFD-Contribuições file, per establishment: the transport
// services taken (D100 with D101 and D105, one line per CST and rate of the
// items), the daily summary of the transport documents (CT-e) the head office
// issued in the month (D200 with D201 and D205) and the communication and
// telecommunication bills with credit (D500 with D501 and D505). For D200
// each day, model, series and CFOP gives runs of consecutive numbers
// (cancelled numbers inside a run included); the values and contributions are
// those of the authorised documents.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "common/Funcoes.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_D.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "business/declarations/pis-cofins/CamposEFD.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::efdcampos;

namespace quarv {

namespace {

// The CT-e issued, authorised or cancelled: a number voided or denied and a
// CT-e in edition are no document of a run.
constexpr const char* sqlConhecimentos =
    "select MODELO, SERIE, NUMERO, SITUACAO, cast(EMISSAO as date) DIA, CFOP, PRESTACAO_VALOR, "
    "PRESTACAO_VALOR_RECEBER, PIS_CST, PIS, PIS_BC, VALOR_PIS, COFINS_CST, COFINS, COFINS_BC, VALOR_COFINS, "
    "CTE_FINALIDADE from "
    "CONHECIMENTO where cast(EMISSAO as date) between :DATA_INICIAL and :DATA_FINAL and SITUACAO in (0, 1) order by "
    "ID";

// A run of D200: one day, model, series and CFOP, of one situation (a
// complementary CT-e, 06, apart from the regular ones, 00).
struct TChaveCT {
    std::string Modelo, Serie;
    TDateTime Dia = 0;
    int CFOP = 0;
    int Situacao = 0;
    bool operator==(const TChaveCT&) const = default;
};
struct TResumoDiarioCT {
    TChaveCT Chave;
    int Inicial = 0, Final = 0;
    Currency Valor;
    std::vector<TLinhaContribuicao> PIS, COFINS;
};

TChaveCT Chave(db::TIBSQL& q) {
    const bool complementar =
        !q.FieldByName("CTE_FINALIDADE")->IsNull() && q.FieldByName("CTE_FINALIDADE")->AsInteger() == 1;
    return {Texto(q, "MODELO"), Texto(q, "SERIE"), q.FieldByName("DIA")->AsDateTime(),
            q.FieldByName("CFOP")->IsNull() ? 0 : q.FieldByName("CFOP")->AsInteger(), complementar ? 6 : 0};
}
// The establishment's D010, made by the first builder with something to write.
efd::TRegistroD010& D010De(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010, int Indice) {
    if (!D010) {
        D010 = dm.SPED.Bloco_D().NovoRegistroD010();
        D010->CNPJ = DigitosCPFCNPJDoLeiaute(dm.Estabelecimento(Indice).Empresa().CNPJ, "D010: CNPJ do estabelecimento",
                                             "EFD-Contribuições");
    }
    return *D010;
}

// Situations of a purchase's fiscal record: 0 regular, 2 numbering
// disabled, 3 denied, any other cancelled.
uint8_t SituacaoDT(int situacao) {
    return static_cast<uint8_t>(situacao == 0 ? 0 : situacao == 2 ? 5 : situacao == 3 ? 4 : 2);
}

const std::string condicaoD100 =
    efdpc::CondicaoCompras("('07', '08', '8B', '09', '10', '11', '26', '27', '57', '63', '67')", true);
const std::string condicaoD500 =
    efdpc::CondicaoCompras("('21', '22')", false) +
    " and exists (select 1 from SINTEGRA_R54 S5 where S5.ID_R50M = CP.ID_R50M and (S5.CST_PIS in ('50', '51', '52', "
    "'53', '54', '55', '56') or S5.CST_COFINS in ('50', '51', '52', '53', '54', '55', '56')))";
const std::string sqlComprasD100 = efdpc::SQLCompras(condicaoD100);
const std::string sqlItensD100 = efdpc::SQLItensCompras("R.SITUACAO = 0 and " + condicaoD100);
const std::string sqlComprasD500 = efdpc::SQLCompras(condicaoD500);
const std::string sqlItensD500 = efdpc::SQLItensCompras("R.SITUACAO = 0 and " + condicaoD500);

// The establishment's purchases of the statements, each given to Fazer with
// its items beside it; its D010 made and the block marked with data when
// there are any.
template <class F>
void PercorrerCompras(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010, int Indice, const std::string& Status,
                      const char* Chave, const std::string& SQL, const std::string& SQLItens, F&& Fazer) {
    dm.Progredir(Status + dm.DescricaoFilial(Indice), 0);
    db::TIBSQL *c = nullptr, *itens = nullptr;
    if (!efdpc::AbrirCompras(dm.Estabelecimento(Indice), dm, Chave, SQL, SQLItens, c, itens)) return;
    D010De(dm, D010, Indice);
    for (; !c->Eof(); c->Next()) {
        dm.Avancar();
        dm.SPED.Bloco_D().RegistroD001()->IND_MOV = efd::TREZoIndMov::imComDados;
        Fazer(*c, *itens);
    }
    itens->Close();
    c->Close();
}

}  // namespace

void GerarRegistrosD100(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010, int Indice) {
    efd::TBloco_D& D = dm.SPED.Bloco_D();
    PercorrerCompras(dm, D010, Indice, "Gerando registros D100: Aquisição de Serviços de Transporte", "D100",
                     sqlComprasD100, sqlItensD100, [&](db::TIBSQL& c, db::TIBSQL& itens) {
        efd::TRegistroD100& r = *D.NovoRegistroD100();
        r.IND_OPER = "0";
        r.IND_EMIT = 1;
        r.COD_MOD = Texto(c, "MODELO");
        r.SER = Texto(c, "SERIE");
        r.SUB = Texto(c, "SUBSERIE");
        r.NUM_DOC = Texto(c, "NOTAFISCAL");
        r.CHV_CTE = Texto(c, "CHAVE_NFE");
        const int situacao = c.FieldByName("SITUACAO")->AsInteger();
        r.COD_SIT = SituacaoDT(situacao);
        // A document that is not regular keeps its identification only (no
        // freight indicator either).
        r.IND_FRT = 6;
        if (situacao != 0) return;
        r.COD_PART = Texto(c, "FORNECEDOR");
        r.DT_DOC = Data(c, "DATAFATURA");
        r.DT_A_P = Data(c, "DATAENTRADA");
        r.VL_DOC = efdpc::TotalNota(c);
        r.VL_DESC = RoundCurrHalfUp(Valor(c, "DESCONTO"), 2);
        r.IND_FRT = Valor(c, "FRETE") > Currency() ? 1 : 0;
        r.VL_SERV = Valor(c, "SUBTOTAL");
        r.VL_BC_ICMS = Valor(c, "R50_BASECALC_ICMS");
        r.VL_ICMS = Valor(c, "R50_VALOR_ICMS");
        std::string primeiro;
        int cfopPrimeiro = 0;
        const TComplementosDT g = Complementos(itens, c.FieldByName("NUMPEDIDO")->AsInteger(), r.NUM_DOC,
                                               Texto(c, "NATUREZA_BC_CREDITO"), &primeiro, &cfopPrimeiro);
        r.COD_CTA = dm.ContaContabil(primeiro, cfopPrimeiro, 'E', "D100");
        const std::string frete = Texto(c, "NATUREZA_FRETE");
        const uint8_t natFrete = frete.size() == 1 && frete[0] >= '0' && frete[0] <= '5'
                                     ? static_cast<uint8_t>(frete[0] - '0')
                                     : uint8_t{6};
        const uint8_t natureza = efd::TextoParaNatBcCred(Texto(c, "NATUREZA_BC_CREDITO"));
        using efd::TRegistroD101, efd::TRegistroD105;
        for (const auto& l : g.PIS) {
            TRegistroD101& p = *D.NovoRegistroD101();
            p.IND_NAT_FRT = natFrete;
            Complemento(p, &TRegistroD101::CST_PIS, &TRegistroD101::VL_BC_PIS, &TRegistroD101::ALIQ_PIS,
                        &TRegistroD101::VL_PIS, efd::TabCstPis, l, natureza,
                        dm.ContaContabil(g.Produto, g.CFOP, 'E', "D101"));
        }
        for (const auto& l : g.COFINS) {
            TRegistroD105& p = *D.NovoRegistroD105();
            p.IND_NAT_FRT = natFrete;
            Complemento(p, &TRegistroD105::CST_COFINS, &TRegistroD105::VL_BC_COFINS, &TRegistroD105::ALIQ_COFINS,
                        &TRegistroD105::VL_COFINS, efd::TabCstCofins, l, natureza,
                        dm.ContaContabil(g.Produto, g.CFOP, 'E', "D105"));
        }
    });
}

void GerarRegistrosD500(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010, int Indice) {
    efd::TBloco_D& D = dm.SPED.Bloco_D();
    PercorrerCompras(dm, D010, Indice, "Gerando registros D500: Notas Fiscal / Fatura de Comunicação e Telecomunicação",
                     "D500", sqlComprasD500, sqlItensD500, [&](db::TIBSQL& c, db::TIBSQL& itens) {
        efd::TRegistroD500& r = *D.NovoRegistroD500();
        r.IND_OPER = 0;
        r.IND_EMIT = 1;
        r.COD_MOD = Texto(c, "MODELO");
        const int situacao = c.FieldByName("SITUACAO")->AsInteger();
        r.COD_SIT = SituacaoDT(situacao);
        r.SER = Texto(c, "SERIE");
        r.SUB = StrToIntDef(Texto(c, "SUBSERIE"), 0);
        r.NUM_DOC = c.FieldByName("NOTAFISCAL")->AsInteger();
        // As D100: a document that is not regular keeps its identification.
        if (situacao != 0) return;
        r.COD_PART = Texto(c, "FORNECEDOR");
        r.DT_DOC = Data(c, "DATAFATURA");
        r.DT_A_P = Data(c, "DATAENTRADA");
        r.VL_DOC = efdpc::TotalNota(c);
        r.VL_DESC = RoundCurrHalfUp(Valor(c, "DESCONTO"), 2);
        r.VL_SERV = RoundCurrHalfUp(Valor(c, "SUBTOTAL"), 2);
        r.VL_DA = Valor(c, "OUTROS");
        r.VL_BC_ICMS = Valor(c, "R50_BASECALC_ICMS");
        r.VL_ICMS = Valor(c, "R50_VALOR_ICMS");
        r.VL_PIS = Valor(c, "R50_VALOR_PIS");
        r.VL_COFINS = Valor(c, "R50_VALOR_COFINS");
        const TComplementosDT g = Complementos(itens, c.FieldByName("NUMPEDIDO")->AsInteger(), Texto(c, "NOTAFISCAL"),
                                               Texto(c, "NATUREZA_BC_CREDITO"));
        const uint8_t natureza = efd::TextoParaNatBcCred(Texto(c, "NATUREZA_BC_CREDITO"));
        // The bill's contributions are those of its lines.
        r.VL_PIS += AcrescimoDasLinhas(g.PIS);
        r.VL_COFINS += AcrescimoDasLinhas(g.COFINS);
        using efd::TRegistroD501, efd::TRegistroD505;
        for (const auto& l : g.PIS)
            Complemento(*D.NovoRegistroD501(), &TRegistroD501::CST_PIS, &TRegistroD501::VL_BC_PIS,
                        &TRegistroD501::ALIQ_PIS, &TRegistroD501::VL_PIS, efd::TabCstPis, l, natureza,
                        dm.ContaContabil(g.Produto, g.CFOP, 'E', "D501"));
        for (const auto& l : g.COFINS)
            Complemento(*D.NovoRegistroD505(), &TRegistroD505::CST_COFINS, &TRegistroD505::VL_BC_COFINS,
                        &TRegistroD505::ALIQ_COFINS, &TRegistroD505::VL_COFINS, efd::TabCstCofins, l, natureza,
                        dm.ContaContabil(g.Produto, g.CFOP, 'E', "D505"));
    });
}

void GerarRegistrosD200(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010, int Indice) {
    db::TIBSQL& q = dm.Estabelecimento(Indice).Consulta("D200.conhecimentos", sqlConhecimentos);
    q.ParamByName("DATA_INICIAL")->SetAsDate(dm.DataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDate(dm.DataFinal);
    // First reading: the numbers of each day, model, series and CFOP, in runs.
    // Each number with whether it is authorised.
    std::vector<std::pair<TChaveCT, std::vector<std::pair<int, bool>>>> numeracao;
    int documentos = 0;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const TChaveCT k = Chave(q);
        auto n = std::find_if(numeracao.begin(), numeracao.end(), [&](const auto& x) { return x.first == k; });
        if (n == numeracao.end()) n = numeracao.insert(numeracao.end(), {k, {}});
        n->second.push_back({q.FieldByName("NUMERO")->AsInteger(), q.FieldByName("SITUACAO")->AsInteger() == 0});
        ++documentos;
    }
    q.Close();
    dm.Progredir("Gerando registros D200: Conhecimentos de Transporte" + dm.DescricaoFilial(Indice), 2 * documentos);
    std::vector<TResumoDiarioCT> resumos;
    for (auto& [k, numeros] : numeracao) {
        std::sort(numeros.begin(), numeros.end());
        for (size_t i = 0; i < numeros.size();) {
            size_t j = i;
            bool autorizado = numeros[i].second;
            while (j + 1 < numeros.size() && numeros[j + 1].first <= numeros[j].first + 1)
                autorizado = numeros[++j].second || autorizado;
            // A run of cancelled numbers alone is no document summarised:
            // the guide's D200 consolidates documents issued and regular.
            if (autorizado) resumos.push_back(TResumoDiarioCT{k, numeros[i].first, numeros[j].first, {}, {}, {}});
            i = j + 1;
        }
    }
    // Second reading: the authorised documents' values into their run.
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        dm.Avancar();
        if (q.FieldByName("SITUACAO")->AsInteger() != 0) continue;
        const TChaveCT k = Chave(q);
        const int numero = q.FieldByName("NUMERO")->AsInteger();
        auto r = std::find_if(resumos.begin(), resumos.end(), [&](const TResumoDiarioCT& x) {
            return x.Chave == k && numero >= x.Inicial && numero <= x.Final;
        });
        if (r == resumos.end()) throw Exception("Ocorreu um erro inesperado\r\rContate o administrador do sistema");
        const Currency valor = dm.CampoValorCTe == 0   ? Valor(q, "PRESTACAO_VALOR")
                               : dm.CampoValorCTe == 1 ? Valor(q, "PRESTACAO_VALOR_RECEBER")
                                                       : Currency();
        r->Valor += valor;
        // A CT-e whose contribution was not stored gets its base × rate.
        auto documento = [&] { return "do CT-e " + std::to_string(numero) + " (série " + k.Serie + ")"; };
        Somar(r->PIS, Texto(q, "PIS_CST"), Numero(q, "PIS"), valor, Valor(q, "PIS_BC"), Valor(q, "VALOR_PIS"), "PIS",
              documento);
        Somar(r->COFINS, Texto(q, "COFINS_CST"), Numero(q, "COFINS"), valor, Valor(q, "COFINS_BC"),
              Valor(q, "VALOR_COFINS"), "COFINS", documento);
    }
    q.Close();
    if (resumos.empty()) return;
    efd::TBloco_D& D = dm.SPED.Bloco_D();
    D.RegistroD001()->IND_MOV = efd::TREZoIndMov::imComDados;
    D010De(dm, D010, Indice);
    for (const auto& r : resumos) {
        efd::TRegistroD200& d = *D.NovoRegistroD200();
        d.COD_MOD = r.Chave.Modelo;
        d.COD_SIT = r.Chave.Situacao;
        d.SER = r.Chave.Serie;
        d.NUM_DOC_INI = r.Inicial;
        d.NUM_DOC_FIN = r.Final;
        d.CFOP = r.Chave.CFOP;
        d.DT_REF = r.Chave.Dia;
        d.VL_DOC = r.Valor;
        for (const auto& l : r.PIS) {
            efd::TRegistroD201& p = *D.NovoRegistroD201();
            p.CST_PIS = PosicaoCST(efd::TabCstPis, l.CST);
            p.VL_ITEM = l.Valor;
            p.VL_BC_PIS = l.Base;
            p.ALIQ_PIS = Aliquota4(l.Aliquota);
            p.VL_PIS = ContribuicaoDaLinha(l);
            p.COD_CTA = dm.ContaContabil("", r.Chave.CFOP, ' ', "D201");
        }
        for (const auto& l : r.COFINS) {
            efd::TRegistroD205& c = *D.NovoRegistroD205();
            c.CST_COFINS = PosicaoCST(efd::TabCstCofins, l.CST);
            c.VL_ITEM = l.Valor;
            c.VL_BC_COFINS = l.Base;
            c.ALIQ_COFINS = Aliquota4(l.Aliquota);
            c.VL_COFINS = ContribuicaoDaLinha(l);
            c.COD_CTA = dm.ContaContabil("", r.Chave.CFOP, ' ', "D205");
        }
    }
}

void GerarBlocoD(TDMSPEDPISCofins& dm) {
    dm.SPED.Bloco_D().RegistroD001()->IND_MOV = efd::TREZoIndMov::imSemDados;
    for (int i = -1; i < dm.QuantidadeFiliais(); ++i) {
        efd::TRegistroD010* D010 = nullptr;
        GerarRegistrosD100(dm, D010, i);
        // The transport documents each establishment issued, summarised under
        // its own D010 (the assessment counts the branches' too).
        GerarRegistrosD200(dm, D010, i);
        GerarRegistrosD500(dm, D010, i);
        dm.RegistrarLog(i < 0 ? std::string("Bloco D (Matriz)") : "Bloco D" + dm.DescricaoFilial(i));
    }
}

}  // namespace quarv
