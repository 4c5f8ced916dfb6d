#pragma once
// The printed boleto of the banks the banks' list collects through the
// pack's units alone, which neither the print model nor a bank layout
// knows: the print model's boleto with the bar code's free field, the
// number's check digit and the form's texts of the bank's unit.
namespace quarv::legado {

// Registers those banks in the print model; RegistrarUnidadesLeg calls it.
void RegistrarImpressaoLeg();

}  // namespace quarv::legado
