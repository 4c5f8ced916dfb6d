#pragma once
#include <functional>
// Registers the finance registers with the core's finance interface.
namespace quarv {

void RegistrarFinanceiro();
// The shop's clock the program's connections tell the database (money is
// booked on the shop's day): now on the company's state's clock, as its
// notes keep it. RegistrarFinanceiro does it; the point of sale too.
void RegistrarRelogioLojaDaEmpresa();
// What the collection services do after login for the bank operations,
// registered by them: the due-date warning (payables, receivables, cheques
// issued, cheques received allowed) and the new user's code given to the
// open settlements.
void RegistrarAvisoVencimentosCobranca(std::function<void(bool, bool, bool, bool)> Aviso);
void RegistrarNovoUsuarioCobranca(std::function<void()> Aplicar);

}  // namespace quarv
