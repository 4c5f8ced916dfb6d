#pragma once
// Receipts: the one a creditor signs for a payment the company made (kind 0),
// and the ones the company gives a client for money received: receivables
// (kind 1), a cash sale (kind 2), the down payment of a sale on term (kind 3).
// On the station's receipt printer when it has one, else as text pages.
// Also the receipt and contract kinds of the documents printed after a sale.
#include <string>
#include <vector>

#include "business/finance/Documento.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

enum TTipoRecibo { trPagamento = 0, trRecebimento = 1, trVendaAVista = 2, trEntrada = 3 };

// One receipt: the payment's ID, the receivable's NUMDOC or the sale number,
// and the payment's NUMPAG, the receipt's NUMREC or 0 for sales.
struct TItemDocumento {
    std::string Documento;
    int Numero = 0;
};

// Selects the payments (kind 0) or receipts (kind 1) that match and prints
// them; kinds 2 and 3 print the sale Documento. Empty Documento, Numero 0,
// Pessoa 0 and dates 0 mean any; the creditor counts only without a person.
void ImprimirReciboPagamento(int Tipo, const std::string& Documento, int Numero, bool Visualizar,
                             rtl::TDateTime DataFinal, rtl::TDateTime DataInicial, const std::string& NomeCredor,
                             int Pessoa, db::TIBDatabase* BancoDados = nullptr);
// Prints the receipts of the items given (nothing when none matches).
void ImprimirReciboPagamentoItens(int Tipo, const std::vector<TItemDocumento>& Itens, int Pessoa, bool Visualizar,
                                  rtl::TDateTime DataFinal, rtl::TDateTime DataInicial,
                                  const std::string& NomeCredor, db::TIBDatabase* BancoDados = nullptr);

// The receipt of a concluded operation: with its flag set, the receipt of
// its kind for the operation number.
class TRecibo : public TDocumento {
public:
    TRecibo() : TipoRecibo(trRecebimento) {}
    std::string NomeClasse() const override { return "TRecibo"; }
    void Imprimir(int Numero, bool Visualizar) override;
    int TipoRecibo;

protected:
    explicit TRecibo(int Tipo) : TipoRecibo(Tipo) {}
};
class TReciboVendaAVista : public TRecibo {
public:
    TReciboVendaAVista() : TRecibo(trVendaAVista) {}
    std::string NomeClasse() const override { return "TReciboVendaAVista"; }
};
class TReciboEntrada : public TRecibo {
public:
    TReciboEntrada() : TRecibo(trEntrada) {}
    std::string NomeClasse() const override { return "TReciboEntrada"; }
};

// The sale's contract, printed as the user's INI says ("Contrato",
// "TipoImpressao").
class TContrato : public TDocumento {
public:
    std::string NomeClasse() const override { return "TContrato"; }
    void Imprimir(int Numero, bool Visualizar) override;
};

// The payables' "Imprimir recibo" (called at start-up).
void RegistrarImpressaoRecibo();

}  // namespace quarv
