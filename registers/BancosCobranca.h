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
    int Banco;   // the account's bank: 1 (Banco do Brasil), 33, 41 ...
    int Cnab;    // 240 or 400
    TPacoteCobranca Escritor, Leitor;
    // The wallet standard (CARTEIRAS_BANCARIAS.PADRAO) whose remittance the
    // engine writes where the legacy unit writes the others' (Caixa's SIGCB);
    // -1 for none.
    int PadraoDoMotor = -1;
    // The return is read but no remittance of the format is written (a bank
    // that answers in it titles registered elsewhere); not offered.
    bool SoRetorno = false;
    // A variant of the bank's collection, another layout under the same
    // account (a correspondent's scheme): chosen by the wallet standard
    // (Padrao, -1 for none) or by the wallet (Carteira, null for none); the
    // engine's collection kind that writes and reads it (Tipo, 0 for the
    // one the bank and wallet select); the bank number its files carry
    // where it is not the account's (BancoDoArquivo, 0 for the bank); and
    // its name for the messages (Variante).
    int Padrao = -1;
    const char* Carteira = nullptr;
    int Tipo = 0;
    int BancoDoArquivo = 0;
    const char* Variante = nullptr;
    // The detail records of the bank's CNAB 400 are longer than its header
    // (C6's and Pefisa's of 710 characters); 0 for the header's length.
    int TamanhoDetalhe = 0;

    int NumeroNoArquivo() const { return BancoDoArquivo ? BancoDoArquivo : Banco; }
    bool EVariante() const { return Padrao >= 0 || Carteira; }
};

// Who writes the entry's remittance for a wallet of the standard: the
// engine for its own standard (Caixa's SIGCB), else the entry's writer.
inline TPacoteCobranca EscritorDoPadrao(const TFormatoCobranca& f, int Padrao) {
    return f.PadraoDoMotor >= 0 && Padrao == f.PadraoDoMotor ? TPacoteCobranca::Motor : f.Escritor;
}

// Every bank and format, in bank order, each variant after the bank's own.
const std::vector<TFormatoCobranca>& FormatosCobranca();
// The bank's own entry of the format (240 or 400), or null.
const TFormatoCobranca* FormatoCobranca(int Banco, int Cnab);
// The entry of the bank and format a wallet of the standard writes and
// reads: its variant, else the bank's own; null for none.
const TFormatoCobranca* FormatoCobranca(int Banco, int Cnab, int Padrao, const std::string& Carteira);
// The entries whose files of the format carry the bank number given (the
// bank's own and those of the correspondents' schemes).
std::vector<const TFormatoCobranca*> FormatosDoArquivo(int BancoDoArquivo, int Cnab);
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
// The same for a wallet of the standard (its variant's formats).
int CnabAutomatico(int Banco, int Padrao, const std::string& Carteira);
// The bank's name as the messages give it ("Banco do Brasil"); empty for a
// bank off the list.
std::string NomeBancoCobranca(int Banco);
// "041 - Banrisul", with the variant a wallet of the standard chooses
// ("756 - Sicoob (Banco do Brasil)"); the number alone for a bank off the
// list.
std::string BancoComNome(int Banco, int Padrao = -1, const std::string& Carteira = {});
// "001 - Banco do Brasil, 003 - Banco da Amazônia ...": the banks offered,
// for the messages that name them.
std::string BancosDeCobrancaTexto();

}  // namespace quarv
