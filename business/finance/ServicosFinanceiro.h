#pragma once
// Registers the finance registers with the core's finance interface.
namespace quarv {

void RegistrarFinanceiro();

}  // namespace quarv
