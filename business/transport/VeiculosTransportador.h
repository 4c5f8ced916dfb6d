#pragma once
// The vehicles and drivers a user picked of a carrier (the rows its
// selection left marked) copied into a transport document's lists, which
// they replace: each vehicle with its owner by whose it is (the issuer's
// own, a third party's, or the carrier firm's own).
#include <string>

namespace db {
class TDataSet;
}

namespace quarv {

class TDMTransportadores;

// CNPJEmpresa: the company's CPF/CNPJ as stored (a carrier with the same
// text is the company itself). The carrier's lists end on their first rows.
void CopiarVeiculosMotoristas(TDMTransportadores& Transportador, db::TDataSet& Veiculos, db::TDataSet& Motoristas,
                              const std::string& CNPJEmpresa);

}  // namespace quarv
