#pragma once
// The selections of the SPED Fiscal file: each a statement with named
// parameters (the period is :DATA_INICIAL and :DATA_FINAL), shared by the
// register writers and their benchmark.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBSQL;
}

namespace quarv::sped {

// Sets a numeric field only when there is a value (an empty one stays empty
// instead of being filled with zeros).
template <class R>
void SeHouver(R& Registro, void (R::*Definir)(std::string_view), const std::string& Valor) {
    if (!Valor.empty()) (Registro.*Definir)(Valor);
}

// The text of a column of the current row, empty when null (Aparado: without
// blanks around it); its amount and its number, 0 when null.
std::string Texto(db::TIBSQL& q, const char* campo);
std::string TextoAparado(db::TIBSQL& q, const char* campo);
rtl::Currency Moeda(db::TIBSQL& q, const char* campo);
double Numero(db::TIBSQL& q, const char* campo);
// A date column: false (d unchanged) when null.
bool DataCampo(db::TIBSQL& q, const char* campo, rtl::TDateTime& d);
// The rows of a detail selection ordered by its key column `campo` that
// belong to the document of key `Chave`, each given to f: rows of smaller
// keys (documents the writer passed over) are skipped first, so a detail
// selection is walked once beside its documents' selection.
void LinhasDoDocumento(db::TIBSQL& q, const char* campo, int Chave, const std::function<void(db::TIBSQL&)>& f);

// The ICMS of a document line by its CFOP: 1 a debit (5, 6 and 7, and 1605),
// -1 a credit (1, 2 and 3 other than 1605, and 5605, the reversal of a
// credit), 0 neither.
int SentidoICMS(int CFOP);

// A document's stored ICMS and IPI totals against the sums of its items (what
// its C190 rows add up to): the differences named, "" when they agree to the
// cent.
struct TTotaisICMS {
    rtl::Currency BaseICMS, ICMS, BaseST, ST, IPI;
};
std::string DiferencasTotais(const TTotaisICMS& Gravados, const TTotaisICMS& Itens);
// The totals of a document's items (each with BaseICMS, ICMS, BaseST, ST and
// IPI).
template <class Itens>
TTotaisICMS SomarTotaisICMS(const Itens& Lista) {
    TTotaisICMS t;
    for (const auto& i : Lista) {
        t.BaseICMS += i.BaseICMS;
        t.ICMS += i.ICMS;
        t.BaseST += i.BaseST;
        t.ST += i.ST;
        t.IPI += i.IPI;
    }
    return t;
}

// The models of the notes the company issued that block C declares in C100.
const std::vector<std::string>& ModelosNotasC100();
// What the layout requires of a C100 for its model and situation and the
// document lacks, "" when nothing: the access key of an electronic note
// (models 55 and 65, 44 digits with their check digit), but a voided number
// (05); for a regular one (00, 01, 06, 07, 08) its participant, registered
// (its 0150), but an NFC-e's, and its analytic register (C190).
struct TDocumentoC100 {
    std::string Modelo, Situacao, Chave, Participante;
    bool ParticipanteCadastrado = false, ComAnalitico = false;
    bool SemModalidadeFrete = false;   // an entry without its note's freight mode
};
std::string FaltasC100(const TDocumentoC100& Documento);

// The booked purchases of the period (alias CP, fiscal entry R): of the
// purchase kinds with a fiscal note, booked (the extemporaneous booking date,
// else the entry date) in the period, the fiscal entry normal.
std::string CondicaoEntradas();

// The service taker of a CT-e (alias CT) as the document names it: the
// column of the prefix ("CODIGO", "CPFCNPJ", "IE", "UF") of the sender (0),
// the shipper (1), the receiver (2), the recipient (3) or the other taker (4).
std::string TomadorDoConhecimento(const char* Coluna);

// An issued note's item (alias given) at its part of the note's accounting
// value: the product less its discount, with its freight, insurance and
// other charges, its ST and FCP-ST, its IPI and the IPI it gives back. The
// note's total is the sum of its items'; every file declares it from this.
std::string ValorContabilItemNota(const char* Alias);

// The participants: :NFREF, :G1601 (register 1601 written, 0 or 1).
const std::string& SQLRegistro0150();
// One participant of 0150 by its code (CODIGO), the same columns.
const std::string& SQLParticipante0150();
// Register 1601, per payment institution and intermediary: the sales'
// electronic payments, credit instalments, receipts of their instalments and
// the operating revenue credited to bank accounts, with the shares of the
// items taxed by ICMS and ISS (:UF the company's state).
const std::string& SQLRegistro1601();
// Units with FLAG 0 (in movement) or 1 (every unit, for the stock lists):
// :PERFIL, :INVENTARIO, :FORCAR, :BLOCOK (block K written, 0 or 1), :LEIAUTEK.
const std::string& SQLRegistro0190();
// Items with FLAG 0 or 1 and their product data: :UF, :PERFIL, :INVENTARIO,
// :FORCAR, :BLOCOK, :LEIAUTEK.
const std::string& SQLRegistro0200();
// The conversion units of :PRODUTO (the product's units first): :PERFIL.
const std::string& SQLRegistro0220();
const std::string& SQLRegistro0300();
// Texts of the notes and entries: :INFCPL, :NFREF.
const std::string& SQLRegistro0450_0460();
const std::string& SQLRegistro0600();

// The accounting codes of a product's revenue and expense accounts: :CODIGO.
inline const char* const SQLContaContabilProduto =
    "select (select C.CODIGO_CONTABIL from CONTAS C where C.CODIGO = PC.CONTA_CONTABIL_RECEITAS) "
    "CODIGO_CONTABIL_RECEITAS, (select C.CODIGO_CONTABIL from CONTAS C where C.CODIGO = "
    "PC.CONTA_CONTABIL_DESPESAS) CODIGO_CONTABIL_DESPESAS from PRODUTOS_CONTABIL PC where PC.CODIGO = :CODIGO";
// The accounting code of the EFD-Contribuições account of a CFOP: :CFOP.
inline const char* const SQLContaContabilCFOP =
    "select (select C.CODIGO_CONTABIL from CONTAS C where C.CODIGO = CC.CONTA_CONTABIL_EFD_CONTRIB) "
    "CODIGO_CONTABIL_EFD_CONTRIB from CFOP_CONTABIL CC where CC.CFOP = :CFOP";

// A column of the purchase's fiscal record summed over its lines:
// ", (select sum(D.<c>) from SINTEGRA_R50D D where D.ID_R50M = R.ID_R50M)
// R50_<c>" (R the fiscal record's alias).
std::string SomaR50D(const char* Coluna);

// The booked purchases of models 01, 1B, 04 and 55 with their fiscal entry,
// ordered by NUMPEDIDO; and their items with the fiscal items, in the same
// order.
const std::string& SQLComprasC100();
const std::string& SQLItensComprasC100();
// The fiscal observations (texts of type 1) of those purchases, by NUMPEDIDO.
const std::string& SQLObservacoesComprasC100();

}  // namespace quarv::sped
