/*
 * Sets up a report in a fixed order: database, template, parameters, variables, then the function
 * that answers its calls. The list of parameters is a function of its own, so code that runs the
 * template's query without the report can bind the same values. Both take the position date from
 * the caller and never read the clock, so the same data gives the same result on any day.
 */
#pragma once
// "Receber1" loaded as the receivables window runs it: the parameters it
// passes with its filters at their defaults, the titles' position at
// Posicao, the report's variables and the receivable routines it calls.
#include <string>
#include <utility>
#include <vector>

#include "common/EncargosReceber.h"
#include "platform/db/IBDatabase.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace bench {

// Returns names with typed values in the order they are added. The loops group the names by value:
// date zero, empty text, 0 and 1.
inline std::vector<std::pair<std::string, rtl::Variant>> ParametrosReceber1(rtl::TDateTime Posicao) {
    std::vector<std::pair<std::string, rtl::Variant>> p;
    for (const char* d : {"EMISSAO_INICIAL", "EMISSAO_FINAL", "LANCAMENTO_INICIAL", "LANCAMENTO_FINAL",
                          "VENCIMENTO_INICIAL", "VENCIMENTO_FINAL", "AGENDAMENTO_INICIAL", "AGENDAMENTO_FINAL"})
        p.emplace_back(d, rtl::Variant::FromDate(0));
    for (const char* t : {"RECEITA", "GRUPO", "CCUSTO", "CIDADE", "REGIAO", "LISTA_VENDEDORES"})
        p.emplace_back(t, rtl::Variant(std::string()));
    for (const char* z : {"DEVEDOR", "FORMA_PAGAMENTO", "TIPO_CONVENIO", "CLASSE", "SIMPLIFICADO", "TAXA_MULTA",
                          "CARENCIA", "AGRUPAR_CIDADE", "AGRUPAR_AGENDAMENTO", "AGRUPAR_VENCIMENTO", "AGRUPAR_VENDEDOR",
                          "AGRUPAR_RECEITA_GRUPO", "AGRUPAR_CCUSTO", "temDATABASE"})
        p.emplace_back(z, rtl::Variant(0));
    // AGRUPAR_DEVEDOR is the one AGRUPAR_ switch turned on; the others are in the list of zeros
    // above.
    for (const char* u : {"JUROS_PADRAO", "RELACIONAMENTO_NENHUM", "RELACIONAMENTO_CLIENTE", "RELACIONAMENTO_FORNECEDOR",
                          "RELACIONAMENTO_COOPERADO", "RELACIONAMENTO_TRANSPORTADOR", "RELACIONAMENTO_FUNCIONARIO",
                          "RELACIONAMENTO_CONVENIO", "MOSTRAR_TITULO_VINCULADO_FICHA_PESSOA", "AGRUPAR_DEVEDOR"})
        p.emplace_back(u, rtl::Variant(1));
    // Written 0.0 so that the variant is built from a floating-point number, not from an integer
    // as the switches are.
    p.emplace_back("TAXA_JUROS", rtl::Variant(0.0));
    p.emplace_back("CONCEDER_DESCONTO_ANTECIPADO", rtl::Variant(true));
    p.emplace_back("COBRAR_COMISSAO", rtl::Variant(true));
    p.emplace_back("DATABASE", rtl::Variant::FromDate(Posicao));
    return p;
}

inline void CarregarReceber1(report::TReport& r, db::TIBDatabase& bd, const std::string& Modelo,
                             const std::string& Base, const std::string& Empresa, rtl::TDateTime Posicao) {
    r.SetDatabase(&bd);
    // The function that supplies a base template ignores the name it is asked for and returns Base
    // each time.
    r.LoadFromString(Modelo, [&](const std::string&) { return Base; });
    for (const auto& [nome, valor] : ParametrosReceber1(Posicao)) r.SetParameter(nome, valor);
    r.SetVariable("NomeEmpresa", rtl::Variant(Empresa));
    r.SetVariable("TituloRelatorio", rtl::Variant(std::string("Contas a receber")));
    r.SetVariable("AppName", rtl::Variant(std::string("QUARVERP")));
    r.SetVariable("AppVersion", rtl::Variant(std::string("1")));
    // The same date as the DATABASE parameter, so the printed date and the position agree.
    r.SetVariable("Date", rtl::Variant::FromDate(Posicao));
    r.AddUserFunction(quarv::ExecutarFuncaoReceber);
}

}  // namespace bench
