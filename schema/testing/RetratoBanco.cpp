/*
 * Turns a Firebird database into named texts and compares two such sets. RetratoBanco queries the
 * system tables and, when asked, the tables' rows, all in one transaction; Linhas makes each row a
 * line and Juntar joins the lines into a section. Lines are put in name or sorted order, and names
 * the server numbers by itself are blanked or left out, so two databases built by different routes
 * can still match. DiferencasRetrato then needs only plain text comparison.
 */
#include "schema/testing/RetratoBanco.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"

namespace quarv::teste {

using namespace db;

namespace {

// The rows of a query, each its columns joined by "|", in the query's order.
std::vector<std::string> Linhas(TIBDatabase& bd, TIBTransaction& tr, const std::string& sql) {
    std::vector<std::string> r;
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(sql);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        std::string l;
        for (int i = 0; i < q.FieldCount(); ++i) {
            if (i) l += '|';
            // CHAR values come padded to their declared length, so trailing blanks are cut. NULL
            // gets its own mark to differ from an empty text: 'A  ', NULL and 3 give "A|<null>|3".
            l += q.Fields(i)->IsNull() ? "<null>" : rtl::TrimRight(q.Fields(i)->AsString());
        }
        r.push_back(std::move(l));
    }
    q.Close();
    return r;
}

// Each line, the last included, ends in a newline, which DiferencasRetrato looks for to find where
// a line starts. No lines give an empty text.
std::string Juntar(const std::vector<std::string>& linhas) {
    std::string r;
    for (const std::string& l : linhas) r += l + "\n";
    return r;
}

// Columns of the schema's own record that tell when it ran, and the update's
// own rows.
bool Omitida(const std::string& tabela, const std::string& coluna) {
    return (tabela == "GERAL_ESQUEMA" || tabela == "GERAL_DEFINICOES" || tabela == "GERAL_ESQUEMA_TRAVA" ||
            tabela == "GERAL_ESQUEMA_ANDAMENTO") &&
           coluna == "DATAHORA";
}

}  // namespace

std::map<std::string, std::string> RetratoBanco(TIBDatabase& bd, bool comDados) {
    std::map<std::string, std::string> r;
    TIBTransaction tr(&bd);
    // "concurrency" is snapshot isolation: all the queries below see the database as of one
    // moment, whatever others commit meanwhile.
    for (const char* p : {"concurrency", "nowait", "read"}) tr.Params().Add(p);
    TTransactionGuard guarda(tr);
    const std::vector<std::string> tabelas = Linhas(
        bd, tr,
        "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
        "RDB$VIEW_BLR is null order by 1");
    for (const std::string& t : tabelas) {
        // Ordered by name, not position, so a column added later matches one made with its table.
        // A column's own NOT NULL and default win over its domain's. Domains named RDB$ plus a
        // number are blanked, since the number depends on creation order.
        const std::vector<std::string> colunas = Linhas(
            bd, tr,
            "select trim(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, "
            "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, coalesce(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
            "coalesce(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), F.RDB$COMPUTED_SOURCE, "
            "iif(RF.RDB$FIELD_SOURCE starting with 'RDB$', '', trim(RF.RDB$FIELD_SOURCE)) from RDB$RELATION_FIELDS RF "
            "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE where RF.RDB$RELATION_NAME = '" +
                t + "' order by 1");
        r["estrutura " + t] = Juntar(colunas);
        if (!comDados || t == "GERAL_ESQUEMA_TRAVA" || t == "GERAL_ESQUEMA_ANDAMENTO") continue;
        std::string selecao;
        for (const std::string& c : colunas) {
            // Relies on the name being the query's first column: "ID|8|0" gives "ID".
            const std::string nome = c.substr(0, c.find('|'));
            if (Omitida(t, nome)) continue;
            // Computed columns are read like the others: they show what the
            // database's rules give.
            selecao += (selecao.empty() ? "" : ", ") + std::string("\"") + nome + "\"";
        }
        // With no column left the select would be invalid, so the table gets no "dados" section.
        if (selecao.empty()) continue;
        std::vector<std::string> linhas = Linhas(bd, tr, "select " + selecao + " from \"" + t + "\"");
        // The select has no order, so rows come as the server stores them; sorting removes that
        // difference. Duplicate rows stay and still count.
        std::sort(linhas.begin(), linhas.end());
        r["dados " + t] = Juntar(linhas);
    }
    r["views"] = Juntar(Linhas(bd, tr,
                               "select trim(RDB$RELATION_NAME), RDB$VIEW_SOURCE from RDB$RELATIONS where "
                               "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is not null order by 1"));
    r["triggers"] = Juntar(Linhas(bd, tr,
                                  "select trim(RDB$TRIGGER_NAME), trim(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
                                  "RDB$TRIGGER_SEQUENCE, coalesce(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE from "
                                  "RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    r["procedures"] = Juntar(Linhas(bd, tr,
                                    "select trim(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where "
                                    "coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    r["functions"] = Juntar(Linhas(bd, tr,
                                   "select trim(RDB$FUNCTION_NAME), RDB$FUNCTION_SOURCE from RDB$FUNCTIONS where "
                                   "coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    // Names only: the generators' current values are not compared.
    r["generators"] = Juntar(Linhas(bd, tr,
                                    "select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where "
                                    "coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    // The inner select sorts the segments by position so that list() names them in key order, and
    // an index on (A, B) differs from one on (B, A).
    r["indices"] = Juntar(Linhas(bd, tr,
                                 "select trim(I.RDB$INDEX_NAME), trim(I.RDB$RELATION_NAME), coalesce(I.RDB$UNIQUE_FLAG, "
                                 "0), coalesce(I.RDB$INDEX_TYPE, 0), coalesce(I.RDB$INDEX_INACTIVE, 0), "
                                 "I.RDB$EXPRESSION_SOURCE, (select list(trim(S.RDB$FIELD_NAME)) from (select * from "
                                 "RDB$INDEX_SEGMENTS S where S.RDB$INDEX_NAME = I.RDB$INDEX_NAME order by "
                                 "S.RDB$FIELD_POSITION) S) from RDB$INDICES I where coalesce(I.RDB$SYSTEM_FLAG, 0) = 0 "
                                 "and I.RDB$INDEX_NAME not starting with 'RDB$' order by 1"));
    // The left join keeps primary and unique keys, which have no referential rules and show
    // "<null>" for them. INTEG_ names carry a number the server assigns in creation order.
    r["constraints"] = Juntar(Linhas(bd, tr,
                                     "select trim(C.RDB$CONSTRAINT_NAME), trim(C.RDB$RELATION_NAME), "
                                     "trim(C.RDB$CONSTRAINT_TYPE), trim(R.RDB$UPDATE_RULE), trim(R.RDB$DELETE_RULE) "
                                     "from RDB$RELATION_CONSTRAINTS C left join RDB$REF_CONSTRAINTS R on "
                                     "R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME where C.RDB$CONSTRAINT_NAME not "
                                     "starting with 'INTEG_' order by 1"));
    guarda.Commit();
    return r;
}

std::string DiferencasRetrato(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::set<std::string> nomes;
    for (const auto& [n, t] : a) nomes.insert(n);
    for (const auto& [n, t] : b) nomes.insert(n);
    std::string r;
    for (const std::string& n : nomes) {
        const auto x = a.find(n), y = b.find(n);
        // A section missing on one side differs from one that is there but empty, such as a table
        // without rows.
        const std::string ta = x == a.end() ? "<ausente>" : x->second, tb = y == b.end() ? "<ausente>" : y->second;
        if (ta == tb) continue;
        size_t i = 0;
        while (i < ta.size() && i < tb.size() && ta[i] == tb[i]) ++i;
        // Steps back from the first difference to the start of its line. For "A|1\nB|2\n" against
        // "A|1\nB|3\n", i is 6 and de is 4, so the report shows "B|2" and "B|3".
        const size_t de = ta.rfind('\n', i) == std::string::npos ? 0 : ta.rfind('\n', i) + 1;
        // At most 300 characters of each side are shown. The min keeps de within tb, as substr
        // throws when its start is past the end.
        r += n + ":\n  " + ta.substr(de, 300) + "\n  <> " + tb.substr(std::min(de, tb.size()), 300) + "\n";
    }
    return r;
}

}  // namespace quarv::teste
