#include "business/declarations/ParticipanteDeclarado.h"

#include <vector>

#include "business/declarations/Declaracoes.h"
#include "common/Funcoes.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// "Participante 12 - NOME (nota fiscal 3101, ...)": the party by its code
// and name where it has them, else by its document; inside another
// parenthesis, the document after a comma.
std::string Identificacao(const TParticipanteDeclarado& p, bool Aninhada = false) {
    const std::string codigo = rtl::Trim(p.Codigo), nome = rtl::Trim(p.Nome), documento = rtl::Trim(p.Documento);
    std::string t = "Participante";
    if (!codigo.empty()) t += " " + codigo;
    if (!nome.empty()) t += (codigo.empty() ? " " : " - ") + nome;
    if (codigo.empty() && nome.empty()) t += documento.empty() ? " sem CPF/CNPJ" : " de CPF/CNPJ " + documento;
    if (!p.Onde.empty()) t += Aninhada ? ", " + p.Onde : " (" + p.Onde + ")";
    return t;
}

}  // namespace

bool ParticipanteDoBrasil(const std::string& Pais) {
    const std::string pais = rtl::Trim(Pais);
    return pais.empty() || pais == "1058" || pais == "01058";
}

std::string DocumentoDoParticipante(const TParticipanteDeclarado& p, const TRegistroDoParticipante& r) {
    const std::string quem = Identificacao(p);
    const std::string documento =
        DigitosCPFCNPJDoLeiaute(p.Documento, std::string(r.Registro) + ": " + Identificacao(p, true), r.Arquivo);
    // Abroad by its city's country, or by its state where the record holds
    // one ("EX").
    const bool brasil = ParticipanteDoBrasil(p.Pais) && !(r.UF && rtl::Trim(p.UF) == "EX");
    std::vector<std::string> faltam;
    if (r.Documento && brasil && documento.empty()) faltam.push_back("o CPF/CNPJ");
    if (r.Municipio && brasil) {
        if (rtl::Trim(p.Municipio).empty())
            faltam.push_back("o endereço com o município");
        else if (rtl::Trim(p.Pais).empty())
            faltam.push_back("o país do município");
    }
    if (r.UF && rtl::Trim(p.UF).empty()) faltam.push_back("o endereço com a UF");
    if (faltam.empty()) return documento;
    std::string lista = faltam[0];
    for (size_t i = 1; i < faltam.size(); ++i) lista += (i + 1 == faltam.size() ? " e " : ", ") + faltam[i];
    // Without its state the party is not known to be in Brazil.
    const char* brasileiro = r.UF && rtl::Trim(p.UF).empty() ? "" : " do Brasil";
    throw EDeclaracao(quem + ": falta" + (faltam.size() > 1 ? "m " : " ") + lista + ", que o registro " + r.Registro +
                      " do " + r.Arquivo + " exige de um participante" + brasileiro +
                      ". Complete o seu cadastro e gere o arquivo novamente.");
}

}  // namespace quarv
