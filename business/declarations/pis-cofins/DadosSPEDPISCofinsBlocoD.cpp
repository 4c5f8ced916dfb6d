// Block D of the EFD-Contribuições file: the daily summary of the transport
// documents (CT-e) the company issued in the month (D200 with D201 and D205),
// for the head office. Each day, model, series and CFOP gives runs of
// consecutive numbers (cancelled numbers inside a run included); the values
// and contributions are those of the authorised documents.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_D.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "business/declarations/pis-cofins/CamposEFD.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::efdcampos;

namespace quarv {

namespace {

constexpr const char* sqlConhecimentos =
    "select MODELO, SERIE, NUMERO, SITUACAO, cast(EMISSAO as date) DIA, CFOP, PRESTACAO_VALOR, "
    "PRESTACAO_VALOR_RECEBER, PIS_CST, PIS, PIS_BC, VALOR_PIS, COFINS_CST, COFINS, COFINS_BC, VALOR_COFINS from "
    "CONHECIMENTO where cast(EMISSAO as date) between :DATA_INICIAL and :DATA_FINAL order by ID";

struct TChaveCT {
    std::string Modelo, Serie;
    TDateTime Dia = 0;
    int CFOP = 0;
    bool operator==(const TChaveCT&) const = default;
};
struct TLinhaContribuicao {
    std::string CST;
    double Aliquota = 0;
    Currency Valor, Base, Contribuicao;
};
struct TResumoDiarioCT {
    TChaveCT Chave;
    int Inicial = 0, Final = 0;
    Currency Valor;
    std::vector<TLinhaContribuicao> PIS, COFINS;
};

TChaveCT Chave(db::TIBSQL& q) {
    return {Texto(q, "MODELO"), Texto(q, "SERIE"), q.FieldByName("DIA")->AsDateTime(),
            q.FieldByName("CFOP")->IsNull() ? 0 : q.FieldByName("CFOP")->AsInteger()};
}
void Somar(std::vector<TLinhaContribuicao>& linhas, const std::string& cst, double aliquota, Currency valor,
           Currency base, Currency contribuicao) {
    auto l = std::find_if(linhas.begin(), linhas.end(), [&](const TLinhaContribuicao& x) {
        return x.CST == cst && std::fabs(x.Aliquota - aliquota) < 1e-12;
    });
    if (l == linhas.end()) l = linhas.insert(linhas.end(), TLinhaContribuicao{cst, aliquota, {}, {}, {}});
    l->Valor += valor;
    l->Base += base;
    l->Contribuicao += contribuicao;
}

}  // namespace

void GerarRegistrosD200(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010) {
    db::TIBSQL& q = dm.Consulta("D200.conhecimentos", sqlConhecimentos);
    q.ParamByName("DATA_INICIAL")->SetAsDate(dm.DataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDate(dm.DataFinal);
    // First reading: the numbers of each day, model, series and CFOP, in runs.
    std::vector<std::pair<TChaveCT, std::vector<int>>> numeracao;
    int documentos = 0;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const TChaveCT k = Chave(q);
        auto n = std::find_if(numeracao.begin(), numeracao.end(), [&](const auto& x) { return x.first == k; });
        if (n == numeracao.end()) n = numeracao.insert(numeracao.end(), {k, {}});
        n->second.push_back(q.FieldByName("NUMERO")->AsInteger());
        ++documentos;
    }
    q.Close();
    dm.Progredir("Gerando registros D200: Conhecimentos de Transporte", 2 * documentos);
    std::vector<TResumoDiarioCT> resumos;
    for (auto& [k, numeros] : numeracao) {
        std::sort(numeros.begin(), numeros.end());
        for (size_t i = 0; i < numeros.size();) {
            size_t j = i;
            while (j + 1 < numeros.size() && numeros[j + 1] <= numeros[j] + 1) ++j;
            resumos.push_back(TResumoDiarioCT{k, numeros[i], numeros[j], {}, {}, {}});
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
        Somar(r->PIS, Texto(q, "PIS_CST"), Numero(q, "PIS"), valor, Valor(q, "PIS_BC"), Valor(q, "VALOR_PIS"));
        Somar(r->COFINS, Texto(q, "COFINS_CST"), Numero(q, "COFINS"), valor, Valor(q, "COFINS_BC"),
              Valor(q, "VALOR_COFINS"));
    }
    q.Close();
    if (resumos.empty()) return;
    efd::TBloco_D& D = dm.SPED.Bloco_D();
    D.RegistroD001()->IND_MOV = efd::TREZoIndMov::imComDados;
    if (!D010) {
        D010 = D.NovoRegistroD010();
        for (char c : dm.Empresa().CNPJ)
            if (std::isdigit(static_cast<unsigned char>(c))) D010->CNPJ += c;
    }
    for (const auto& r : resumos) {
        efd::TRegistroD200& d = *D.NovoRegistroD200();
        d.COD_MOD = r.Chave.Modelo;
        d.COD_SIT = 0;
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
            p.ALIQ_PIS = Currency::FromDouble(SimpleRoundTo(l.Aliquota, -4));
            p.VL_PIS = l.Contribuicao;
            p.COD_CTA = dm.ContaContabil("", r.Chave.CFOP, ' ', "D201");
        }
        for (const auto& l : r.COFINS) {
            efd::TRegistroD205& c = *D.NovoRegistroD205();
            c.CST_COFINS = PosicaoCST(efd::TabCstCofins, l.CST);
            c.VL_ITEM = l.Valor;
            c.VL_BC_COFINS = l.Base;
            c.ALIQ_COFINS = Currency::FromDouble(SimpleRoundTo(l.Aliquota, -4));
            c.VL_COFINS = l.Contribuicao;
            c.COD_CTA = dm.ContaContabil("", r.Chave.CFOP, ' ', "D205");
        }
    }
}

void GerarBlocoD(TDMSPEDPISCofins& dm) {
    dm.SPED.Bloco_D().RegistroD001()->IND_MOV = efd::TREZoIndMov::imSemDados;
    efd::TRegistroD010* D010 = nullptr;
    GerarRegistrosD200(dm, D010);
    dm.RegistrarLog("Bloco D (Matriz)");
}

}  // namespace quarv
