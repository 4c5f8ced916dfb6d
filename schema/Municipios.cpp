/*
 * Turns the compiled-in municipality text into a list and inserts its missing entries into
 * CIDADES. The text is parsed on the first call to Municipios, with the state letters worked out
 * from the numeric state code, and later calls share that list. CarregarMunicipios reads the codes
 * already registered, then walks the list with one prepared insert. It neither starts nor commits
 * the transaction, which stays with the caller.
 */
#include "schema/Municipios.h"

#include <unordered_set>

#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "schema/Esquema.h"

namespace quarv {

std::string UFDoCodigoIBGE(int codigoUF) {
    switch (codigoUF) {
        case 11: return "RO";
        case 12: return "AC";
        case 13: return "AM";
        case 14: return "RR";
        case 15: return "PA";
        case 16: return "AP";
        case 17: return "TO";
        case 21: return "MA";
        case 22: return "PI";
        case 23: return "CE";
        case 24: return "RN";
        case 25: return "PB";
        case 26: return "PE";
        case 27: return "AL";
        case 28: return "SE";
        case 29: return "BA";
        case 31: return "MG";
        case 32: return "ES";
        case 33: return "RJ";
        case 35: return "SP";
        case 41: return "PR";
        case 42: return "SC";
        case 43: return "RS";
        case 50: return "MS";
        case 51: return "MT";
        case 52: return "GO";
        case 53: return "DF";
        default: return {};
    }
}

const std::vector<TMunicipio>& Municipios() {
    // Columns: codigo_ibge, nome, latitude, longitude, capital, codigo_uf, ...
    // (no field of the file is quoted).
    static const std::vector<TMunicipio> lista = [] {
        std::vector<TMunicipio> r;
        std::string_view texto = TextoMunicipios();
        bool cabecalho = true;
        while (!texto.empty()) {
            size_t fim = texto.find('\n');
            std::string_view linha = texto.substr(0, fim);
            // A last line without a newline gives npos, so the whole remainder is consumed and the
            // loop ends.
            texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
            if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
            if (cabecalho || linha.empty()) {
                cabecalho = false;
                continue;
            }
            std::vector<std::string> campos = rtl::SplitString(std::string(linha), ",");
            // Index 5, the state code, is the highest one read below, so shorter rows are dropped.
            if (campos.size() < 6) continue;
            TMunicipio m;
            m.IBGE = std::stoi(campos[0]);
            m.Nome = campos[1];
            // An unknown state code such as 34 leaves UF empty; the row stays in the list, but
            // CarregarMunicipios passes over it. Non-numeric text makes stoi throw, and the next
            // call parses again.
            m.UF = UFDoCodigoIBGE(std::stoi(campos[5]));
            r.push_back(std::move(m));
        }
        return r;
    }();
    return lista;
}

int CarregarMunicipios(db::TIBDatabase& bd, db::TIBTransaction& tr) {
    std::unordered_set<int> existentes;
    {
        db::TIBSQL q(&bd, &tr);
        // Cities without a code match nothing here, so their municipality is still inserted.
        q.SQL().SetText("select distinct IBGE from CIDADES where IBGE is not null");
        for (q.ExecQuery(); !q.Eof(); q.Next()) existentes.insert(q.Fields(0)->AsInteger());
    }
    db::TIBSQL ins(&bd, &tr);
    ins.SQL().SetText(
        "insert into CIDADES (CODIGO, CIDADE, UF, IBGE, PAIS) "
        "values (gen_id(GEN_CIDADES_CODIGO, 1), :CIDADE, :UF, :IBGE, 1058)");
    ins.Prepare();
    int inseridos = 0;
    for (const TMunicipio& m : Municipios()) {
        // The insert into the set both tests and records the code, so one repeated in the list is
        // added only once.
        if (m.UF.empty() || !existentes.insert(m.IBGE).second) continue;
        ins.ParamByName("CIDADE")->SetAsString(m.Nome);
        ins.ParamByName("UF")->SetAsString(m.UF);
        ins.ParamByName("IBGE")->SetAsInteger(m.IBGE);
        ins.ExecQuery();
        ++inseridos;
    }
    return inseridos;
}

}  // namespace quarv
