// Block G of the SPED Fiscal file: the CIAP of the period's ICMS assessment
// (G110, G125, G126, G130, G140). The indexes and appropriated amounts are
// computed from the exits and instalments, so that G110 always agrees with
// its G125 and G126: index = taxed exits ÷ total exits, appropriated ICMS =
// instalments × index, other credits = the sum of the G126 appropriated.
#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::spedfiscal;

namespace quarv {

namespace {

// Walks the CIAP assessments of the declaration's period and writes each as a tree: one G110, a
// G125 for each movement, and under it the G126 rows and the G130 documents with their G140 items.
// Five queries are prepared once; the outer two drive the loops, and the others are bound again
// and rerun for each assessment or movement. The helpers compute an index and an appropriated
// amount from whichever row they are given, so the total in G110 and the G126 lines go through the
// same arithmetic. An assessment without movements is filtered out here and writes nothing.
constexpr const char* sqlCIAP =
    "select A.ID, C.SALDO_ANTERIOR, C.VALOR_PARCELAS, C.VALOR_SAIDAS_TRIBEXP, C.VALOR_TOTAL_SAIDAS, C.INDICE, "
    "C.VALOR_ICMS, C.OUTROS_CREDITOS from APURACAO_ICMS A join APURACAO_CIAP C on C.ID = A.ID where A.DATA_INICIAL "
    "= :DATA_INICIAL and A.DATA_FINAL = :DATA_FINAL and exists (select 1 from MOVIMENTACAO_CIAP M where M.ID = "
    "A.ID) order by A.ID";
// The left join keeps a movement whose good has no row in PRODUTO_ATIVOIMOB, so it still gets its
// G125. With an inner join it would vanish from the file while its instalment stayed in the G110
// sum.
constexpr const char* sqlMovimentos =
    "select M.CODIGO_BEM, M.TIPO, AI.ID_BEM, M.DATA, M.VALOR_ICMS_OP, M.VALOR_ICMS_ST, M.VALOR_ICMS_FRETE, "
    "M.VALOR_ICMS_DIFERENCIAL, M.NUM_PARCELA, M.VALOR_PARCELA from MOVIMENTACAO_CIAP M left join PRODUTO_ATIVOIMOB "
    "AI on AI.CODIGO = M.CODIGO_BEM where M.ID = :ID order by M.CODIGO_BEM, M.TIPO";
// ID, CODIGO_BEM and TIPO together identify one movement, so the rows returned belong under a
// single G125.
constexpr const char* sqlOutrosCreditos =
    "select DATA_INICIAL, DATA_FINAL, NUM_PARCELA, VALOR_PARCELA, VALOR_SAIDAS_OC, VALOR_TOTAL_SAIDAS, INDICE, "
    "VALOR_ICMS from MOVIMENTACAO_CIAP_OC where ID = :ID and CODIGO_BEM = :CODIGO_BEM and TIPO = :TIPO order by ITEM";
// The purchase is looked up only to obtain quantity and unit, and the left joins keep the document
// row when none is found. The unit then falls back to that of the product. The first five sort
// columns must stay the ones ChaveDocumentoCIAP joins, since the caller detects a new document by
// comparing neighbouring rows.
constexpr const char* sqlDocumentos =
    "select MCDF.EMISSAO, MCDF.COD_PARTICIPANTE, MCDF.MODELO, MCDF.SERIE, MCDF.NUMERO, MCDF.CHAVE_NFE_CTE, "
    "MCDF.ITEM, MCDF.CODIGO_ITEM, ITC.QUANT QUANTIDADE, coalesce(ITC.UNIDADE, PR.UNIDADE) UNIDADE from "
    "MOVIMENTACAO_CIAP_DF MCDF left join PRODUTOS PR on (PR.CODIGO = MCDF.CODIGO_ITEM) left join COMPRAS CP on "
    "(CP.CHAVE_DFE = MCDF.CHAVE_NFE_CTE) left join ITCOMPRA ITC on (ITC.NUMPEDIDO = CP.NUMPEDIDO and ITC.ITEM = "
    "MCDF.ITEM) where MCDF.ID = :ID and MCDF.CODIGO_BEM = :CODIGO_BEM and MCDF.TIPO = :TIPO order by MCDF.EMISSAO, "
    "MCDF.COD_PARTICIPANTE, MCDF.MODELO, MCDF.SERIE, MCDF.NUMERO, MCDF.ITEM";

// The document of a CIAP document row.
std::string ChaveDocumentoCIAP(db::TIBSQL& q) {
    // The semicolons keep neighbouring fields apart: series "1" with number "23" gives "1;23", and
    // series "12" with number "3" gives "12;3". Without them both would read "123" and two
    // documents would merge.
    return sped::TextoAparado(q, "EMISSAO") + ";" + sped::TextoAparado(q, "COD_PARTICIPANTE") + ";" + sped::TextoAparado(q, "MODELO") + ";" +
           sped::TextoAparado(q, "SERIE") + ";" + sped::TextoAparado(q, "NUMERO");
}

// Filters by assessment alone, across its movements, because G110 needs the sum before the first
// G125 and G126 are reached.
constexpr const char* sqlOutrosCreditosDaApuracao =
    "select VALOR_PARCELA, VALOR_SAIDAS_OC, VALOR_TOTAL_SAIDAS from MOVIMENTACAO_CIAP_OC where ID = :ID";

// The index of the taxed exits in the total of a row, and what its instalment
// appropriates at it.
double Indice(db::TIBSQL& q, const char* Tributadas) {
    // Tributadas names the column of taxed exits, which differs by query: VALOR_SAIDAS_TRIBEXP for
    // G110 and VALOR_SAIDAS_OC for G126. The total has the same column name in both.
    return IndiceParticipacaoCIAP(sped::Moeda(q, Tributadas), sped::Moeda(q, "VALOR_TOTAL_SAIDAS"));
}
// With taxed exits of 600 in a total of 1000 and an instalment of 100, the index is 0.6 and the
// amount 60.
Currency Apropriado(db::TIBSQL& q, const char* Tributadas, const char* Parcela) {
    return ApropriacaoCIAP(sped::Moeda(q, Parcela), Indice(q, Tributadas));
}

}  // namespace

// Parents are saved before their children: G110, then each G125, its G126 rows, and its G130 and
// G140 rows. Moving a Gravar call changes which parent a record follows.
void TDMSPED::GerarRegistrosG100(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros G100: Apuração CIAP", 0);
    auto q = Consulta(sqlCIAP);
    // Both dates must equal those of the declaration. An assessment that merely falls inside the
    // period, or covers more than it, is not picked up.
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    auto qm = Consulta(sqlMovimentos);
    auto qo = Consulta(sqlOutrosCreditos);
    auto qd = Consulta(sqlDocumentos);
    auto qt = Consulta(sqlOutrosCreditosDaApuracao);
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName("ID")->AsInteger();
        Currency outros;
        qt->ParamByName("ID")->SetAsInteger(id);
        // Adds the amounts already computed per row, as the G126 lines will show them. Summing the
        // instalments first and applying an index once could differ, as each row has its own index
        // and its own rounding.
        for (qt->ExecQuery(); !qt->Eof(); qt->Next()) outros += Apropriado(*qt, "VALOR_SAIDAS_OC", "VALOR_PARCELA");
        qt->Close();
        auto g110 = Declaracao.RegistroG110();
        g110.SetTipo("G110");
        g110.SetDataInicial(FDataInicial);
        g110.SetDataFinal(FDataFinal);
        g110.SetSaldoInicial(sped::Moeda(*q, "SALDO_ANTERIOR"));
        g110.SetSomatorioParcelas(sped::Moeda(*q, "VALOR_PARCELAS"));
        g110.SetValorTributadoExportacao(sped::Moeda(*q, "VALOR_SAIDAS_TRIBEXP"));
        g110.SetValorTotal(sped::Moeda(*q, "VALOR_TOTAL_SAIDAS"));
        g110.SetIndiceParticipacao(Indice(*q, "VALOR_SAIDAS_TRIBEXP"));
        g110.SetValorICMS(Apropriado(*q, "VALOR_SAIDAS_TRIBEXP", "VALOR_PARCELAS"));
        g110.SetOutrosCreditos(outros);
        g110.Gravar();
        qm->ParamByName("ID")->SetAsInteger(id);
        for (qm->ExecQuery(); !qm->Eof(); qm->Next()) {
            // Read once per movement because the G140 items further down use the same four amounts
            // as this G125.
            const Currency op = sped::Moeda(*qm, "VALOR_ICMS_OP"), st = sped::Moeda(*qm, "VALOR_ICMS_ST"),
                           frete = sped::Moeda(*qm, "VALOR_ICMS_FRETE"), difal = sped::Moeda(*qm, "VALOR_ICMS_DIFERENCIAL");
            auto g125 = Declaracao.RegistroG125();
            g125.SetTipo("G125");
            g125.SetCodBem(sped::TextoAparado(*qm, "ID_BEM"));
            // A null date leaves the field unset instead of writing the zero date.
            if (!qm->FieldByName("DATA")->IsNull()) g125.SetData(qm->FieldByName("DATA")->AsDateTime());
            g125.SetTipoMovimentacao(sped::TextoAparado(*qm, "TIPO"));
            g125.SetValorICMS_OP(op);
            g125.SetValorICMS_ST(st);
            g125.SetValorICMS_Frete(frete);
            g125.SetValorICMS_DifAliquota(difal);
            g125.SetNumParcela(sped::TextoAparado(*qm, "NUM_PARCELA"));
            g125.SetValorParcela(sped::Moeda(*qm, "VALOR_PARCELA"));
            g125.Gravar();
            // Binds the key of the movement qm stands on, so it has to run again for each movement
            // before qo or qd is executed. The code and type are passed as stored, untrimmed, to
            // match the database values.
            auto chave = [&](db::TIBSQL& d) {
                d.ParamByName("ID")->SetAsInteger(id);
                d.ParamByName("CODIGO_BEM")->SetAsString(qm->FieldByName("CODIGO_BEM")->AsString());
                d.ParamByName("TIPO")->SetAsString(qm->FieldByName("TIPO")->AsString());
            };
            chave(*qo);
            for (qo->ExecQuery(); !qo->Eof(); qo->Next()) {
                auto g126 = Declaracao.RegistroG126();
                g126.SetTipo("G126");
                if (!qo->FieldByName("DATA_INICIAL")->IsNull())
                    g126.SetDataInicial(qo->FieldByName("DATA_INICIAL")->AsDateTime());
                if (!qo->FieldByName("DATA_FINAL")->IsNull())
                    g126.SetDataFinal(qo->FieldByName("DATA_FINAL")->AsDateTime());
                g126.SetNumParcela(sped::TextoAparado(*qo, "NUM_PARCELA"));
                g126.SetValorPassivel(sped::Moeda(*qo, "VALOR_PARCELA"));
                g126.SetValorTributadoExportacao(sped::Moeda(*qo, "VALOR_SAIDAS_OC"));
                g126.SetValorTotal(sped::Moeda(*qo, "VALOR_TOTAL_SAIDAS"));
                g126.SetIndiceParticipacao(Indice(*qo, "VALOR_SAIDAS_OC"));
                g126.SetValorApropriado(Apropriado(*qo, "VALOR_SAIDAS_OC", "VALOR_PARCELA"));
                g126.Gravar();
            }
            // Closed here so that the next movement can run the same statement with its own key;
            // qd and qm follow the same pattern.
            qo->Close();
            chave(*qd);
            // Declared inside the movement loop, so the grouping starts afresh under each G125 and
            // a document shared by two goods is written under both.
            std::string documento;
            bool primeiro = true;
            for (qd->ExecQuery(); !qd->Eof(); qd->Next()) {
                const std::string k = ChaveDocumentoCIAP(*qd);
                // A new G130 opens only when the key changes. Three rows with keys A, A and B give
                // G130, G140, G140, G130, G140.
                if (primeiro || k != documento) {
                    primeiro = false;
                    documento = k;
                    auto g130 = Declaracao.RegistroG130();
                    g130.SetTipo("G130");
                    g130.SetEmissao(sped::TextoAparado(*qd, "EMISSAO"));
                    g130.SetCodParticipante(sped::TextoAparado(*qd, "COD_PARTICIPANTE"));
                    g130.SetModelo(sped::TextoAparado(*qd, "MODELO"));
                    g130.SetSerie(sped::TextoAparado(*qd, "SERIE"));
                    g130.SetNumero(sped::TextoAparado(*qd, "NUMERO"));
                    g130.SetChaveNFeCTe(sped::TextoAparado(*qd, "CHAVE_NFE_CTE"));
                    if (!qm->FieldByName("DATA")->IsNull()) g130.SetDataEmissao(qm->FieldByName("DATA")->AsDateTime());
                    g130.Gravar();
                }
                auto g140 = Declaracao.RegistroG140();
                g140.SetTipo("G140");
                g140.SetNumItem(sped::TextoAparado(*qd, "ITEM"));
                g140.SetCodBem(sped::TextoAparado(*qd, "CODIGO_ITEM"));
                // The quantity is null when no purchase item matched the left join, and is then
                // written as 0.
                g140.SetQuantidade(qd->FieldByName("QUANTIDADE")->IsNull() ? 0 : qd->FieldByName("QUANTIDADE")->AsFloat());
                g140.SetUnidade(sped::TextoAparado(*qd, "UNIDADE"));
                g140.SetValorICMS(op);
                g140.SetValorICMSST(st);
                g140.SetValorICMSFrete(frete);
                g140.SetValorICMSDIFAL(difal);
                g140.Gravar();
            }
            qd->Close();
        }
        qm->Close();
        Avancar();
    }
    q->Close();
}

}  // namespace quarv
