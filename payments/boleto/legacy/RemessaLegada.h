#pragma once
// An account's wallet as the legacy units write it in their remittances: the
// account's part of each title, shared by the remittance and the account's
// save, which tries the wallet's file as the unit would write it.
#include <string>

#include "payments/boleto/banks/ContaCobranca.h"
#include "payments/boleto/legacy/LegCobranca.h"

namespace quarv::legado {

// The title's bank, agency, account, beneficiary code, agreement and
// wallet from the account (Caixa's SICOB wallet 8 as the simple collection,
// 01; Banco do Brasil's variation from the wallet's standard), and the
// number the printed boleto carries (HSBC's under its client code).
void PrepararContaLegada(TLegTitulo& t, const boleto::TContaCobranca& c, const std::string& NossoNumero);

// Why the legacy unit cannot write the wallet's remittance in a format the
// banks' list has it write (the unit's own refusal of a file of one title
// under the wallet's next nosso número, for a beneficiary and a payer given
// in full); empty when it can, or where the engine writes every format the
// wallet has.
std::string RecusaDaRemessaLegada(const boleto::TContaCobranca& c, const std::string& NossoNumero);

}  // namespace quarv::legado
