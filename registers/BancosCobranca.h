#pragma once
// The banks whose boleto collection the program carries, and in which CNAB
// formats: one list the account register (a wallet only on a bank of it),
// the remittance (the formats it writes, "(automático)" among them) and the
// return (the reader of each file) all draw from, so that a bank is offered
// only where its remittance is written and its return read.
#include <string>
#include <vector>

namespace quarv {

// Who writes a remittance or reads a return: the boleto engine's bank
// layouts or the legacy pack's bank units.
enum class TPacoteCobranca { Motor, Legado };

struct TFormatoCobranca {
    int Banco;   // 1 (Banco do Brasil), 33, 41 ...
    int Cnab;    // 240 or 400
    TPacoteCobranca Escritor, Leitor;
    // The wallet standard (CARTEIRAS_BANCARIAS.PADRAO) whose remittance the
    // engine writes where the legacy unit writes the others' (Caixa's SIGCB);
    // -1 for none.
    int PadraoDoMotor = -1;
    // The return is read but no remittance of the format is written (a bank
    // that answers in it titles registered elsewhere); not offered.
    bool SoRetorno = false;
};

// Every bank and format, in bank order.
const std::vector<TFormatoCobranca>& FormatosCobranca();
// The entry of the bank and format (240 or 400), or null.
const TFormatoCobranca* FormatoCobranca(int Banco, int Cnab);
// The bank has a format written and read: its accounts take wallets.
bool BancoDeCobranca(int Banco);
// The bank's boletos are registered through its web service, the
// accounts' online collection (Banco do Brasil, CrediSIS, Bradesco,
// Sicredi, Sicoob).
bool CobrancaPeloServico(int Banco);
// A bank whose accounts take boleto wallets: by file or by its service.
bool BancoComCarteira(int Banco);
// The format "(automático)" writes: 240 where the bank has it, else 400; 0
// for a bank not offered.
int CnabAutomatico(int Banco);
// "001, 033, 041 ...": the banks offered, for the messages that name them.
std::string BancosDeCobrancaTexto();

}  // namespace quarv
