#pragma once
// Databases as the previous release made them, for the tests of an update: its
// schema as it shipped (the steps, the definitions and the ore-intake
// database's steps of its commit, kept in schema/testdata/versao-<version>.zip,
// whose README says how it was taken), run and recorded as that release's
// schema tool ran them, and the data a shop had written into them
// (schema/testdata/loja-<version>.sql).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "schema/Esquema.h"

namespace quarv::teste {

struct TLancamentoAnterior {
    std::string Versao;   // the version text its programs stamped
    // (name without extension, text), each list in its release's order.
    std::vector<std::pair<std::string, std::string>> Passos, Definicoes, PassosVovozez;
};

// The previous release: the newest kept in schema/testdata.
const TLancamentoAnterior& LancamentoAnterior();

// As that release's "quarv-schema criar" made it: a new database at caminho
// (which must not exist) with each step in number order, each definition,
// both recorded as it recorded them, the version stamped, the demonstration
// company with the counter's consumer and cash term, and the first user
// (ADMIN, whose password is senha).
void CriarBaseAnterior(const std::string& caminho, const TOpcoesBaseDados& opcoes, const std::string& senha);
// As that release's "quarv-schema vovozez" made the ore-intake database.
void CriarBaseVovozezAnterior(const std::string& caminho, const TOpcoesBaseDados& opcoes);

// The shop's data, written by that release's rules (its triggers moving the
// balances and the stock): clients and a supplier, receivables paid on
// time, late with fine and interest, in part and with a discount,
// renegotiated, a sale returned and refunded in part, payables paid in part
// and with a discount, a purchase on term with taxes withheld, products
// bought and sold, and settings. Dates are counted from the server's day.
// Each "@NOME@" of the text is given the value of segredos' entry of that
// name (a sealed secret the caller made).
void PreencherLojaAnterior(db::TIBDatabase& bd, const std::vector<std::pair<std::string, std::string>>& segredos = {});

// Both at once: the previous release's database at caminho with the shop's
// data (its first user ADMIN, password "segredo"), for a test of the update.
void CriarLojaAnterior(const std::string& caminho, const std::vector<std::pair<std::string, std::string>>& segredos = {});

// The secrets of the shop's data: the name its text gives each ("@CSC@"),
// the key of CONFIGURACAO that holds it, and what the shop typed.
struct TSegredoLoja {
    const char* Nome;
    const char* Chave;
    const char* Texto;
};
const std::vector<TSegredoLoja>& SegredosDaLoja();

// What the rules give the shop's data, each read by a query of its own over
// the documents (never over what the triggers keep): each person's balance
// against what its open titles owe and what its statement sums, each
// product's stock against its movements, each title's situation against
// what was paid of it, and each secret's stored text against the one given
// (by name; a secret not given is not looked at). The differences found,
// one a line.
std::vector<std::string> ConferirLojaAnterior(db::TIBDatabase& bd,
                                              const std::vector<std::pair<std::string, std::string>>& segredos = {});
// The database at caminho after a program updated it: at this release's
// level, and the shop's data as ConferirLojaAnterior reads it.
std::vector<std::string> ConferirLojaAtualizada(const std::string& caminho);

}  // namespace quarv::teste
