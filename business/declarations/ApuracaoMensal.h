#pragma once
// What the monthly assessments (ICMS, IPI) share: the period from the month
// and year typed, and the details of the assessment read again by its ID.
#include <initializer_list>

namespace db {
class TDataSet;
class TIBDataSet;
}  // namespace db

namespace quarv {

// DATA_INICIAL and DATA_FINAL the first and last day of MES / ANO once both
// hold a month; false when they do not yet. Mes and Ano, when given, are the
// values being validated (the fields still hold the old ones).
bool DefinirPeriodoMes(db::TDataSet& Apuracao, const int* Mes = nullptr, const int* Ano = nullptr);
// Each detail closed and opened again for the assessment (parameter :ID).
void ReabrirDetalhesApuracao(int ID, std::initializer_list<db::TIBDataSet*> Detalhes);

}  // namespace quarv
