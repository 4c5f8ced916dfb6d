#pragma once
// What the monthly assessments (ICMS, IPI) share: the period from the month
// and year typed, and the details of the assessment read again by its ID.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace db {
class TDataSet;
class TField;
class TIBDataSet;
class TIBDatabase;
}  // namespace db

namespace quarv {

class TDMCadastro;

// DATA_INICIAL and DATA_FINAL the first and last day of MES / ANO once both
// hold a month; false when they do not yet. Mes and Ano, when given, are the
// values being validated (the fields still hold the old ones).
bool DefinirPeriodoMes(db::TDataSet& Apuracao, const int* Mes = nullptr, const int* Ano = nullptr);
// Each detail closed and opened again for the assessment (parameter :ID).
void ReabrirDetalhesApuracao(int ID, std::initializer_list<db::TIBDataSet*> Detalhes);

// The registered name of the person whose code the field holds (empty for
// none); "<label> '<code>' não encontrado" for a code nobody has.
std::string NomePessoaDoCampo(const db::TField& Codigo, db::TIBDatabase* BancoDados);
// A name or description typed in place of a code: unless it is the code's
// own (in any case), the register's search with the text as a prefix on
// Coluna; a row chosen gives its CODIGO to Codigo, whose rules show its
// name; otherwise the remembered name comes back.
void DescricaoDigitada(db::TField& Campo, const std::string& Lembrada, db::TField& Codigo,
                       const std::function<std::unique_ptr<TDMCadastro>()>& Modulo, const char* Coluna);
// A choice of a list shown as "<digit> - <name>" stored as its digit; an
// empty text clears the field.
void GravarDigitoDaLista(db::TField& Campo, const std::string& Texto);

}  // namespace quarv
