#pragma once
// The printout of collection notes: the text listing of the notes with their
// debtors and titles at the collection date, and the collection letter and
// two-copy receipt of the report store, which call back for the amount due
// and the masked customer number.
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

enum TTipoRelatorioCobranca { trcListagem = 0, trcCarta = 1, trcRecibo2Vias = 2 };
// How customer numbers show: 0 "Não exibir", 1 "Anonimizar CPF",
// 2 "Anonimizar CNPJ e CPF", 3 "Exibir CNPJ e CPF completos".
enum TExibirCnpjCpf { ecNaoExibir = 0, ecAnonimizarCPF = 1, ecAnonimizarTodos = 2, ecExibirCompletos = 3 };

// Numero and Cobrador 0: any; dates 0: open.
void ImprimirCobranca(int Numero, int Cobrador, bool MostrarQuitadas, bool Visualizar, int TipoRelatorio,
                      int ExibirCnpjCpf, int Ordenacao, rtl::TDateTime DataFinal, rtl::TDateTime DataInicial,
                      db::TIBDatabase* BancoDados = nullptr);

// The first n digits of the text as "*", the other characters kept.
std::string MascararDigitos(const std::string& Texto, int Digitos);
// The number as the user's "ExibirCnpjCpf" (INI section "Cobrança") says.
std::string AjustarCnpjCpf(const std::string& CnpjCpf);
std::string AjustarCnpjCpf(const std::string& CnpjCpf, int Exibir);
// The amount due of a note's item on the note's collection date.
rtl::Currency CalculaValorDevido(int Numero, const std::string& NumDoc, bool CobrarComissaoCliente,
                                 db::TIBDatabase* BancoDados = nullptr);
// The report functions "CALCULAVALORDEVIDO" and "AJUSTARCNPJCPF" (the name
// compared exactly); nothing for another name.
std::optional<rtl::Variant> FuncaoRelatorioCobranca(const std::string& Nome, const std::vector<rtl::Variant>& Args,
                                                    bool CobrarComissaoCliente, db::TIBDatabase* BancoDados = nullptr);

// The per-user settings of section "Cobrança".
struct TConfigCobranca {
    bool MostrarQuitadas = true;
    int Ordenacao = 0, ExibirCnpjCpf = ecNaoExibir, TipoRelatorio = trcListagem;
};
TConfigCobranca LerConfigCobranca();
void GravarConfigCobranca(const TConfigCobranca& Config);

}  // namespace quarv
