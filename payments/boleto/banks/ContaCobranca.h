#pragma once
// A bank account and one of its wallets as the bank-account register keeps
// them, and how each bank's engine layout and the print model read them:
// the remittance of a batch and the printed boleto take the same bank, the
// same beneficiary fields and the same wallet from here, so that the bar
// code a shop hands out is the one its bank registers.
#include <string>

#include "payments/boleto/REZoBoleto.h"

namespace quarv::impboleto {
class TImpBoleto;
}

namespace quarv::boleto {

struct TContaCobranca {
    int Banco = 0;   // CONTAS.NUMBANCO
    std::string Agencia, AgenciaDigito, Conta, ContaDigito, AgenciaContaDigito, CodigoCedente, CodigoCedenteDigito;
    // The wallet (CARTEIRAS_BANCARIAS), as the boleto keeps it.
    std::string Carteira, Convenio;
    int Padrao = 0;
    // The format of the remittance the account is written in (240, 400); 0
    // for the printed boleto, which takes the wallet's first format.
    int Cnab = 0;
};

// The collection kind of the account's bank and wallet: the kind of the
// wallet's entry of the banks' list (a variant's, another bank's scheme),
// else the one the engine's selection gives the bank and wallet; cobNenhum
// for a bank the engine has no layout of.
TREZoTipoCobranca TipoCobrancaDaConta(const TContaCobranca& c);
// The component's bank set to the account's layout and the beneficiary
// given the account's fields as that layout reads them; false (nothing
// changed) for a bank without a layout.
bool PrepararConta(TREZoBoleto& b, const TContaCobranca& c);
// The identifier of the beneficiary that the prepared layout's remittance
// header must carry and the account lacks ("Convênio (código da empresa)"
// on Bradesco's layouts, whose files name the company by it); empty when
// none is missing.
std::string IdentificadorFaltando(const TREZoBoleto& b);
// The same for an account's wallet.
std::string IdentificadorFaltando(const TContaCobranca& c);
// A title's wallet and number as the account's layout takes them.
void PrepararTitulo(TREZoTitulo& t, const TContaCobranca& c, const std::string& nossoNumero);
// The wallet the layout is handed for the registered one (the layout writes
// its codes from it): Caixa's SIGCB wallets 1 and 2 are "RG" and "SR".
std::string CarteiraParaOBanco(int Banco, const std::string& Registrada);

// The title's number as the bank knows it from the printed boleto and the
// remittance: HSBC's under the client code its wallet's agreement holds (the
// agreement's five digits and the title's five), every other bank's as the
// wallet numbered it.
std::string NossoNumeroDoBanco(int Banco, const std::string& Convenio, const std::string& NossoNumero);
// The print model's bank fields of the boleto from the account: code,
// agency, account, beneficiary code and their digits, agreement, wallet
// and the bank's standard (Caixa's, CrediSIS's layout version, Sicoob's
// digit, Banco do Brasil's variation); the boleto's NossoNumero given first
// (HSBC prints it under its client code).
void PreencherContaImpressao(impboleto::TImpBoleto& b, const TContaCobranca& c);
// The boleto's printable data: the print model's where it knows the bank
// and the wallet is on the bank's own scheme, else the engine layout's of
// the account's kind; a bank neither knows is refused as the
// print model refuses it.
void GerarImpressao(impboleto::TImpBoleto& b, const TContaCobranca& c);
// Why no boleto of the account's wallet can be printed (the print model's
// or the layout's refusal of a boleto of it under the wallet's next nosso
// número), empty when one can.
std::string RecusaDaImpressao(const TContaCobranca& c, const std::string& nossoNumero);
// Whether the account's bank carries an agency digit in the wallet's files
// (its remittance in a format the banks' list offers the wallet in, the
// engine's layout writing it) or its printed boleto: an account without one
// is refused for it only there.
bool EscreveDigitoDaAgencia(const TContaCobranca& c);
// Why the account's layout cannot write the wallet's remittance, in a
// format the banks' list offers it in (the layout's own refusal of a file
// of one title, for a beneficiary and a payer given in full: an agency
// digit, a modality, a code the layout needs and the account lacks, a
// beneficiary code longer than the layout writes, an agreement the boleto
// carries); empty when it can, or where the legacy unit writes it.
std::string RecusaDaRemessa(const TContaCobranca& c);
// Why the wallet cannot do without the agreement it leaves blank: its
// boleto's number or bar code carries one; empty when it can.
std::string RecusaDoConvenio(const TContaCobranca& c);
// Why the account cannot do without the beneficiary code it leaves blank:
// its boleto's bar code carries one; empty when it can.
std::string RecusaDoCodigoDoBeneficiario(const TContaCobranca& c);
// Whether the account's layout leaves the numbering of the wallet's titles
// to the bank (Inter's wallet 112): their boletos wait for the bank's number.
bool BancoNumeraOsTitulos(const TContaCobranca& c);
// The boleto's "nosso número" as its bank prints, bar-codes, registers and
// returns it (its digit, and the year or prefix the bank's rule embeds),
// composed by the account's layout from the wallet's number and the
// boleto's dates; the generation stores it once and every later use takes
// the stored one. Empty for a bank without a layout.
std::string NumeroDoBanco(const TContaCobranca& c, const std::string& nossoNumero, rtl::TDateTime documento,
                          rtl::TDateTime processamento, rtl::TDateTime vencimento, rtl::Currency valor);

}  // namespace quarv::boleto
