// Block 1 of the SPED Fiscal file: the list of the groups that follow
// (1010), the export declarations endorsed in the month (1100 with 1105 or
// 1110) and the receipts through electronic payment means (1601).
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::spedfiscal;

namespace quarv {

// Only the export and 1601 flags depend on data. The others are fixed at N, so writing one of
// those registers also means changing its flag here.
void TDMSPED::GerarRegistro1010(TDeclaracaoSPED& Declaracao) {
    auto r = Declaracao.Registro1010();
    // Only a result of exactly 1 declares exports.
    r.SetExportacao_1100(HaDeclaracoesExportacao() == 1 ? "S" : "N");
    r.SetCredICMS_1200("N");
    r.SetCombustivel_1300("N");
    r.SetUsinas_1390("N");
    r.SetIndVA_1400("N");
    r.SetEnergiaEletrica_1500("N");
    // Each flag says whether its registers follow in the file.
    r.SetCartao_1600(!LinhasRegistro1601().empty() ? "S" : "N");
    r.SetFormularios_1700("N");
    r.SetTransporteAereo_1800("N");
    r.SetGIAF1("N");
    r.SetGIAF3("N");
    r.SetGIAF4("N");
    r.SetRestRessarcComplICMS_1250("N");
    r.Gravar();
}

// Writes a 1100 for each export registration of the declarations endorsed in the period, then the
// documents under it: 1105 when NATUREZA is 0, 1110 when it is 1. A declaration with two
// registrations gives two 1100 records; one with none gives no record, because the join is inner.
void TDMSPED::GerarRegistros1100(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros 1100: Declaração de Exportação", 0);
    auto q = Consulta("select D.ID, D.TIPO, D.NUMERO, D.DATA, D.NATUREZA, D.DATA_AVERBACAO, D.PAIS, R.ITEM RE_ITEM, "
                      "R.NUMERO NUMERO_RE, R.DATA DATA_RE, R.NUMERO_CHC, R.DATA_CHC, R.TIPO_CHC from "
                      "DECLARACAO_EXPORTACAO D join DECLARACAO_EXPORTACAO_RE R on R.ID = D.ID where D.DATA_AVERBACAO "
                      "between :DATA_INICIAL and :DATA_FINAL order by D.ID, R.ITEM");
    // Bound as dates, and between includes both ends, so an endorsement on the last day counts.
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    // This statement and the next are prepared once and run again for each registration, by ID and
    // RE_ITEM.
    auto qd = Consulta("select MODELO, SERIE, NUMERO, DFE_CHAVE, DATA_EMISSAO, COD_ITEM from DECLARACAO_EXPORTACAO_DF "
                       "where ID = :ID and RE_ITEM = :RE_ITEM order by ITEM");
    auto qi = Consulta("select PESSOA, MODELO, SERIE, NUMERO, DATA_EMISSAO, DFE_CHAVE, NUMERO_MEMO, QUANTIDADE, UNIDADE "
                       "from DECLARACAO_EXPORTACAO_EI where ID = :ID and RE_ITEM = :RE_ITEM order by ITEM");
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        // Shared by the date fields of this row and its documents. It is used only when DataCampo
        // returns true, so a missing date does not repeat the one read before it.
        TDateTime d = 0;
        auto r = Declaracao.Registro1100();
        r.SetTipoDocumento(sped::TextoAparado(*q, "TIPO"));
        r.SetNumeroDeclaracao(sped::TextoAparado(*q, "NUMERO"));
        if (sped::DataCampo(*q, "DATA", d)) r.SetDataDeclaracao(d);
        const int natureza = q->FieldByName("NATUREZA")->AsInteger();
        r.SetTipoExportacao(std::to_string(natureza));
        r.SetNumeroRegistro(sped::TextoAparado(*q, "NUMERO_RE"));
        if (sped::DataCampo(*q, "DATA_RE", d)) r.SetDataRegistro(d);
        r.SetNumeroConhecimentoEmbarque(sped::TextoAparado(*q, "NUMERO_CHC"));
        if (sped::DataCampo(*q, "DATA_CHC", d)) r.SetDataConhecimentoEmbarque(d);
        if (sped::DataCampo(*q, "DATA_AVERBACAO", d)) r.SetDataAberbacao(d);
        r.SetTipoConhecimentoTransporte(sped::TextoAparado(*q, "TIPO_CHC"));
        // Whole division drops the last digit of the stored country code: 2496 is declared as 249.
        if (!q->FieldByName("PAIS")->IsNull()) r.SetCodPais(std::to_string(q->FieldByName("PAIS")->AsInteger() / 10));
        r.Gravar();
        // A plain pointer to whichever statement applies; qd and qi keep ownership. With any other
        // NATUREZA the 1100 stands without documents.
        db::TIBSQL* docs = natureza == 0 ? qd.get() : natureza == 1 ? qi.get() : nullptr;
        if (!docs) continue;
        docs->ParamByName("ID")->SetAsInteger(q->FieldByName("ID")->AsInteger());
        docs->ParamByName("RE_ITEM")->SetAsInteger(q->FieldByName("RE_ITEM")->AsInteger());
        for (docs->ExecQuery(); !docs->Eof(); docs->Next()) {
            if (natureza == 0) {
                auto f = Declaracao.Registro1105();
                f.SetModelo(sped::TextoAparado(*docs, "MODELO"));
                f.SetSerie(sped::TextoAparado(*docs, "SERIE"));
                f.SetNumero(sped::TextoAparado(*docs, "NUMERO"));
                f.SetChaveNFe(SomenteNumeros(sped::TextoAparado(*docs, "DFE_CHAVE")));
                if (sped::DataCampo(*docs, "DATA_EMISSAO", d)) f.SetDataEmissao(d);
                f.SetCodItem(sped::TextoAparado(*docs, "COD_ITEM"));
                f.Gravar();
            } else {
                auto f = Declaracao.Registro1110();
                f.SetCodParticipante(sped::TextoAparado(*docs, "PESSOA"));
                f.SetModelo(sped::TextoAparado(*docs, "MODELO"));
                f.SetSerie(sped::TextoAparado(*docs, "SERIE"));
                f.SetNumero(sped::TextoAparado(*docs, "NUMERO"));
                if (sped::DataCampo(*docs, "DATA_EMISSAO", d)) f.SetDataEmissao(d);
                f.SetChaveNFe(SomenteNumeros(sped::TextoAparado(*docs, "DFE_CHAVE")));
                f.SetMemorando(sped::TextoAparado(*docs, "NUMERO_MEMO"));
                // A null quantity is declared as 0.
                f.SetQuantidade(docs->FieldByName("QUANTIDADE")->IsNull() ? 0 : docs->FieldByName("QUANTIDADE")->AsFloat());
                f.SetUnidade(sped::TextoAparado(*docs, "UNIDADE"));
                f.Gravar();
            }
        }
        // Closed so that the next registration can run the same statement with its own keys.
        docs->Close();
    }
    q->Close();
}

// Gives the rows of 1601 already split into ICMS, ISS and the rest. With the option off it returns
// an empty list without querying, which also turns the flag in 1010 to N.
std::vector<TDMSPED::TLinha1601> TDMSPED::LinhasRegistro1601() {
    std::vector<TLinha1601> linhas;
    if (!FGerarRegistro1601) return linhas;
    auto q = Consulta(sped::SQLRegistro1601());
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    q->ParamByName("UF")->SetAsString(Parametros().GetUF());
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        // Each amount is rounded to cents before the subtraction, so the three parts add up to the
        // rounded total. With 100.005, 60.004 and 10, the values are 100.01, 60.00 and 10.00, and
        // the rest is 30.01.
        const Currency total = RoundCurrHalfUp(sped::Moeda(*q, "VALOR"), 2),
                       icms = RoundCurrHalfUp(sped::Moeda(*q, "VALOR_PARCELA_ICMS"), 2),
                       iss = RoundCurrHalfUp(sped::Moeda(*q, "VALOR_PARCELA_ISS"), 2);
        // Tested after rounding, so a total of 0.004 is dropped as well. Negative totals are kept.
        if (total == Currency()) continue;
        linhas.push_back({sped::TextoAparado(*q, "CODIGO_IP"), sped::TextoAparado(*q, "CODIGO_IT"), icms, iss,
                          total - icms - iss});
    }
    q->Close();
    return linhas;
}

// Reads the rows again and writes one record for each, in the order of the selection.
void TDMSPED::GerarRegistro1601(TDeclaracaoSPED& Declaracao) {
    for (const TLinha1601& l : LinhasRegistro1601()) {
        auto r = Declaracao.Registro1601();
        r.SetCodPagador(l.Pagador);
        r.SetCodIntermediador(l.Intermediador);
        r.SetTotalICMS(l.ICMS);
        r.SetTotalISS(l.ISS);
        r.SetTotalOutros(l.Outros);
        r.Gravar();
    }
}

}  // namespace quarv
