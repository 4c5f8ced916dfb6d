#pragma once
// What a database is, for the tests that compare two: its structure (each
// table's columns, the indexes and constraints, the triggers, procedures,
// functions and views with their sources, the generators) and the rows of
// every table, each a text of its own, by name. What only tells when the
// schema ran (the records' DATAHORA, the update's lock and progress rows) is
// left out, so that one database updated in one go and another whose update
// was cut short and finished afterwards compare equal when both are whole.
#include <map>
#include <string>

#include "platform/db/IBDatabase.h"

namespace quarv::teste {

// "estrutura <table>", "dados <table>", "triggers", "procedures",
// "functions", "views", "generators", "indices", "constraints" -> text.
std::map<std::string, std::string> RetratoBanco(db::TIBDatabase& bd, bool comDados = true);

// The sections of a and b that differ, each named with the start of both
// texts where they part ("" when the two are equal).
std::string DiferencasRetrato(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b);

}  // namespace quarv::teste
