#pragma once
// The numbering of the transport documents (CT-e in CONHECIMENTO, MDF-e in
// MANIFESTO): the first free number of a model and series from the stored
// next number, and the number confirmed again in the save's transaction so
// that two stations never store one number.
#include <functional>
#include <string>

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db

namespace quarv {

class TDMNotaFiscal;

enum class TTabelaNumerada { Conhecimento, Manifesto };

// The lowest number at or above Inicio - 1 whose successor is free, plus
// one; never below Inicio. On the transaction given, or on one of its own.
int ProximoNumeroLivreTransporte(db::TIBDatabase* BancoDados, TTabelaNumerada Tabela, const std::string& Modelo,
                                 const std::string& Serie, int Inicio, db::TIBTransaction* Transacao = nullptr);

// In the save's transaction: the next-number row held (another station
// saving one of the series waits), a number another station stored
// meanwhile moved to the next free one (the row's NUMERO rewritten), and the
// stored next number advanced past it. Returns the number kept.
// AoBloquear runs once the row is held (where a test plays another station).
// An imported document (Importado) keeps its number, which its key and
// authorisation carry; only the company's own (Proprio) moves the next one.
int ConfirmarNumeroTransporte(db::TIBDatabase* BancoDados, db::TIBTransaction& Transacao, TDMNotaFiscal& Numeracao,
                              TTabelaNumerada Tabela, const std::string& Modelo, const std::string& Serie, int Id,
                              int Numero, const std::function<void()>& AoBloquear = {}, bool Importado = false,
                              bool Proprio = true);

}  // namespace quarv
