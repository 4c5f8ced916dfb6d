// The observations of a source document, its person and its receipt, for
// the observation editors of the generation dialog and the NFC-e window.
#include "business/invoices/NotaFiscalDados.h"

#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The key of a kind's source row: receivables (kind 8) stand for the sale
// they belong to; purchases are numbered by NUMPEDIDO, deliveries by ID.
std::string chaveOrigem(int TipoNF) {
    const std::string tabela = TipoNotaFiscal(TipoNF).TabelaObs;
    // Tested before the table names, since this kind is found through RECEBER whatever its table
    // is. "first 1" keeps the subselect to a single value when several receivables share a NUMDOC.
    if (TipoNF == 8) return "NUMERO = (select first 1 R.NUMFATURA from RECEBER R where R.NUMDOC = :DOCUMENTO)";
    if (tabela == "COMPRAS") return "NUMPEDIDO = :DOCUMENTO";
    if (tabela == "ENTREGA") return "ID = :DOCUMENTO";
    return "NUMERO = :DOCUMENTO";
}

// The sql must contain the parameter DOCUMENTO, which is bound here as text for kind 8 and as an
// integer for the others.
std::vector<std::string> lerLinhas(const std::string& sql, int TipoNF, const std::string& Documento,
                                   db::TIBDatabase* bd) {
    std::vector<std::string> r;
    int numero = 0;
    const std::string doc = rtl::Trim(Documento);
    // A document such as "12A" gives an empty list without a query, except for kind 8, where
    // NUMDOC is compared as text and needs no number.
    if (TipoNF != 8 && !rtl::TryStrToInt(doc, numero)) return r;   // no such document
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) {
            if (TipoNF == 8)
                q.ParamByName("DOCUMENTO")->SetAsString(doc);
            else
                q.ParamByName("DOCUMENTO")->SetAsInteger(numero);
        },
        [&](db::TIBSQL& q) {
            // A null text adds no lines, so the caller can't tell it from a missing row.
            if (q.Fields(0)->IsNull()) return;
            // Splits the stored text at its line breaks, giving one element per line.
            rtl::TStringList l;
            l.SetText(q.Fields(0)->AsString());
            for (int i = 0; i < l.Count(); ++i) r.push_back(l[i]);
        },
        bd);
    return r;
}

}  // namespace

std::vector<std::string> TDMNotaFiscal::ObservacoesOrigem(int TipoNF, const std::string& Documento,
                                                          db::TIBDatabase* BancoDados) {
    const TTipoNotaFiscal& t = TipoNotaFiscal(TipoNF);
    // Only the table name and key condition are joined into the statement, both picked by the
    // kind; the document itself goes in as a parameter.
    return lerLinhas(std::string("select OBSERVACOES from ") + t.TabelaObs + " where " + chaveOrigem(TipoNF), TipoNF,
                     Documento, BancoDados);
}

std::vector<std::string> TDMNotaFiscal::ObservacoesPessoa(int TipoNF, const std::string& Documento,
                                                          db::TIBDatabase* BancoDados) {
    const TTipoNotaFiscal& t = TipoNotaFiscal(TipoNF);
    // The inner select finds the person of the document. If the document doesn't exist it yields
    // null, which equals no CODIGO, and the result is empty.
    return lerLinhas(std::string("select P.OBSERVACOES from PESSOAS P where P.CODIGO = (select first 1 ") +
                         t.ColunaPessoa + " from " + t.TabelaObs + " where " + chaveOrigem(TipoNF) + ")",
                     TipoNF, Documento, BancoDados);
}

std::vector<std::string> TDMNotaFiscal::ObservacoesCupom(int TipoNF, const std::string& Documento,
                                                         db::TIBDatabase* BancoDados) {
    TipoNotaFiscal(TipoNF);
    // Only kind 0 reads OBS_CUPOM from VENDAS; every other kind gets an empty list without a
    // query.
    if (TipoNF != 0) return {};
    return lerLinhas("select OBS_CUPOM from VENDAS where NUMERO = :DOCUMENTO", TipoNF, Documento, BancoDados);
}

}  // namespace quarv
