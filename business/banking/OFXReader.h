#pragma once
// A bank statement in OFX, the SGML form (1.x: fields and blocks left open)
// or the XML form (2.x), its tags one a line or several: the bank, the
// account, the ledger balance and the transactions in file order. Only the
// tags the reconciliation needs are read; no tree is built. Tags may carry
// attributes (<OFX xmlns="...">) and values CDATA sections (read as text).
// A file that does not read raises an error naming the line and leaves
// what an earlier reading gave: an amount or a date that does not read, or
// a field given twice in one transaction (named by its tag); a
// transaction without its amount (TRNAMT) or its day (DTPOSTED), or whose
// amount's sign contradicts its type (TRNTYPE), named by its FITID; a block
// left open; a second statement (<OFX>) or anything after the end of the
// first; a code page declared that the reader does not know; a balance
// block (LEDGERBAL) without its amount; two transactions of one FITID,
// naming both lines; a file of no statement (STMTRS, CCSTMTRS) or of no
// account (ACCTID).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace quarv {

// The texts (UTF-8) are views of one block the reader keeps for the
// reading: they stay valid while a reader (or a copy of it) holds it.
struct TOFXItem {
    std::string_view Tipo;            // <TRNTYPE>, as the bank writes it
    rtl::TDateTime Data = 0;          // <DTPOSTED>
    rtl::Currency Valor;              // <TRNAMT>, negative: money out
    std::string_view Identificador;   // <FITID>
    std::string_view Documento;       // <CHECKNUM>
    std::string_view Historico;       // <MEMO>
};

class EOFXInvalido : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TOFXReader {
public:
    std::string OFXFile;
    int Banco = 0;               // <BANKID>, 0 when not a number
    std::string Conta;           // <ACCTID>
    std::string TipoConta;       // <ACCTTYPE>
    // Whether the statement brings its ledger balance (<LEDGERBAL>): without
    // one both balances are unknown (left 0, never to be shown as 0,00).
    bool TemSaldo = false;
    rtl::Currency SaldoFinal;    // <BALAMT> of <LEDGERBAL>
    rtl::Currency SaldoInicial;  // the final balance less the transactions
    // What the reading met and read as written, one text a line ("Linha 12:
    // o valor (TRNAMT) ... não condiz com o tipo (TRNTYPE) ..."), for the
    // user to see.
    std::vector<std::string> Avisos;

    // Reads OFXFile: false (and nothing read) when the file is missing or
    // has no "<OFX>" line; EOFXInvalido when a line does not read, with the
    // reader as it was.
    bool Ler();
    // The same over a statement already in memory (bytes of the file).
    bool LerTexto(const std::string& Conteudo);
    int Quantidade() const { return static_cast<int>(FItens.size()); }
    // 0-based; outside the list raises the list's index error.
    const TOFXItem& Item(int Indice) const;
    void Limpar();
    void Excluir(int Indice);
    const std::vector<TOFXItem>& Itens() const { return FItens; }

private:
    std::shared_ptr<struct TTextosOFX> FTextos;   // the blocks the items' texts are kept in
    std::vector<TOFXItem> FItens;
};

// The amount of an OFX value: a sign or none, digits, and at most one
// decimal mark ("." or ",") with one or more decimals ("-50.5", "-50,50" and
// "-50" all read; the ten-thousandths keep four, further ones must be
// zeros); thousands marks of the other kind before the decimal mark, in
// groups of three ("-1.234,56", "1,234.56"). False for anything else.
bool LerValorOFX(std::string_view Texto, rtl::Currency& Valor);

}  // namespace quarv
