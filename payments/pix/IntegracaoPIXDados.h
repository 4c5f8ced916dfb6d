#pragma once
// The program's one PIX module: the PIX component set up from the company's
// parameters, the PSP of a bank account chosen and configured from the
// account's PIX settings, and the charge and refund queries of the sales,
// settlement and point-of-sale code.
#include <memory>
#include <string>

#include "payments/pix/REZoPIXPSPBancoDoBrasil.h"
#include "payments/pix/REZoPIXPSPBradesco.h"
#include "payments/pix/REZoPIXPSPCielo.h"
#include "payments/pix/REZoPIXPSPGerenciaNet.h"
#include "payments/pix/REZoPIXPSPItau.h"
#include "payments/pix/REZoPIXPSPMercadoPago.h"
#include "payments/pix/REZoPIXPSPPagSeguro.h"
#include "payments/pix/REZoPIXPSPSantander.h"
#include "payments/pix/REZoPIXPSPShipay.h"
#include "payments/pix/REZoPIXPSPSicoob.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/REZoPIXPSPSicredi.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TConfiguracaoPIX;

struct TCobrancaAnteriorPIX {
    bool Ativa = false;
    bool Paga = false;
};

class TDMIntegracaoPIX {
public:
    // Reads its settings through the connection (null: the main one).
    explicit TDMIntegracaoPIX(db::TIBDatabase* bd = nullptr);
    ~TDMIntegracaoPIX();

    TREZoPixCD PIXCD;
    TREZoPSPBancoDoBrasil BB;
    TREZoPSPSantander Santander;
    TREZoPSPItau Itau;
    TREZoPSPSicoob Sicoob;
    TREZoPSPSicredi Sicredi;
    TREZoPSPShipay Shipay;
    TREZoPSPPagSeguro PagSeguro;
    TREZoPSPGerenciaNet GerenciaNet;
    TREZoPSPBradesco Bradesco;
    TREZoPSPMercadoPago MercadoPago;
    TREZoPSPCielo Cielo;

    TREZoPixCD& GetPIX() { return PIXCD; }
    void AtualizarConfiguracaoPIX();
    void AtualizarConfiguracaoPIX_PSP(TConfiguracaoPIX& configuracao);
    // The charge queried, its answer held to it (ConferirCobrancaPIX): the
    // txid asked and, once paid, the amount charged (valor; zero when the
    // caller does not know it: the txid alone).
    void ConsultarCobrancaPIX(TConfiguracaoPIX& configuracao, const std::string& txid,
                              rtl::Currency valor = rtl::Currency());
    // A concluded charge's answer (the endpoint's CobCompleta) made whole:
    // payments it leaves out asked by the txid's own query, and what was
    // paid beyond the amount charged (valor) refunded through the PSP from
    // the latest payment back, the charge then asked again; a refund the
    // PSP refuses is told with its reason.
    void AcertarCobrancaPaga(TConfiguracaoPIX& configuracao, const std::string& txid, rtl::Currency valor);
    // The charge's answer after its window (the endpoint's CobCompleta) made
    // whole as above, then taken only for this charge and its amount
    // (ConferirCobrancaPIX).
    void ConferirCobrancaPaga(TConfiguracaoPIX& configuracao, const std::string& txid, rtl::Currency valor);
    // The charge a payment already holds (none when txid is empty), asked
    // before a new one is made: still open (shown again), or already paid
    // (recorded, never charged anew).
    TCobrancaAnteriorPIX CobrancaAnterior(TConfiguracaoPIX& configuracao, const std::string& txid);
    // The charge window of a charge (txid, its copy-and-paste text qr and
    // amount) at the PSP set up now, for the company Favorecido, its limits
    // read from the settings of the connection bd (which also chooses the
    // printer).
    TCobrancaPIXJanela JanelaCobranca(const std::string& txid, const std::string& qr, rtl::Currency valor,
                                      const std::string& Favorecido, db::TIBDatabase* bd);
    void ConsultarDevolucaoPIX(TConfiguracaoPIX& configuracao, const std::string& e2e);
    bool CobrancaAtiva(TConfiguracaoPIX& configuracao, const std::string& txid);
    // The copy-and-paste text of the charge just created (trimmed), or, when
    // the PSP gave none, the dynamic code of its location.
    std::string QRCodeCobrancaGerada();
    // Asks the account's PSP to refund the paid PIX in full (nature
    // "original", "Estorno de pagamento") under the refund id made of the
    // end-to-end id with every "E" turned into "D"; false when refused.
    bool SolicitarEstornoPIX(TConfiguracaoPIX& configuracao, const std::string& e2e, rtl::Currency valor);
    // The status of our latest refund of the paid PIX, queried now (none when
    // none is listed), and the reason the PSP gave with it ("motivo").
    TREZoPIXStatusDevolucao StatusEstornoPIX(TConfiguracaoPIX& configuracao, const std::string& e2e);
    const std::string& MotivoEstornoPIX() const { return motivoEstorno_; }
    // The status of that refund as the PSP wrote it (the word to show when
    // StatusEstornoPIX is stdDESCONHECIDO).
    const std::string& StatusEstornoPSP() const { return statusEstorno_; }
    // A payment's refunds that the answer leaves out ("devolucoes" is
    // optional in the API), each of ours asked by its own query, added to
    // it: nothing is asked when it lists any, or of a PSP outside the
    // central bank's layout (its refunds come with its own answers).
    void CompletarDevolucoesPIX(TREZoPIX& pix);
    // What the PSP answered to the last request refused, its title and detail.
    std::string ProblemaPIX();

private:
    // The company's certificate (bytes and password) as a PFX held in memory.
    void CertificadoEmpresa(TREZoPSPCertificate& psp);
    db::TIBDatabase* bd_;
    std::string motivoEstorno_, statusEstorno_;
};

// What the user is told of a refund the PSP answered in a status the program
// does not know (StatusPSP, its word): asked, neither made nor refused, kept
// pending as asked (never asked again) and followed, in Onde.
std::string TextoEstornoDesconhecido(const std::string& StatusPSP, rtl::Currency Valor, const std::string& Onde);

// The guard of a cash payment with a PIX charge (state 0 none, 1 created,
// 2 paid, 3 removed, 4 refunded, 5 creation failed, 6 confirmed by hand):
// raises "Não é possível alterar ou remover o pagamento com cobrança PIX
// ativa" while the charge is open and "... confirmada" once it is paid. A
// created charge is asked of the account's provider (Configuracao, null
// when none is set up: then the row's own state holds); a paid one is never
// changed before its refund.
void VerificarCobrancaPIX(int Situacao, const std::string& TxID, TConfiguracaoPIX* Configuracao,
                          db::TIBDatabase* bd = nullptr);

// Writes the new state of a stored sale's cash row (its end-to-end id too
// when given), committed in a transaction of its own. The database books the
// money that moves with it as a movement of today: a refund (4) or a charge
// removed after it counted as a debit, a late confirmation (2, 6) as a
// credit; the sale day's movement stays as it was. A refund is written
// before the provider is asked for it, and written back to 2 only when the
// provider plainly did not make it. A refunded row pays nothing (the database
// takes its amount off, whichever program refunds it): written back from 4,
// the row gets Valor, the amount refunded, again.
// The row becomes the current user's (a refund or a late confirmation is
// the money of whoever made it).
// Written only over the state the caller read (Anterior): when another
// station changed it meanwhile, nothing is written and the user is told
// the state it has now.
void GravarSituacaoPIXAVista(db::TIBDatabase* bd, int Numero, int Item, int Situacao, int Anterior,
                             const std::string& EndToEnd = std::string(), rtl::Currency Valor = {});
// A refund asked for a sale's cash row, kept (in a transaction of its own)
// from before the PSP is asked until the PSP settles it, so that one left in
// processing, or unanswered, is asked about again from the list of open
// charges; ended when returned or plainly not made.
void RegistrarEstornoPIXPendente(db::TIBDatabase* bd, int Numero, int Item, int FormaPagamento, int Conta,
                                 const std::string& EndToEnd, rtl::Currency Valor);
void EncerrarEstornoPIXPendente(db::TIBDatabase* bd, const std::string& EndToEnd);
// A receivables' settlement's charge, kept (in a transaction of its own)
// from its creation until the settlement is posted with it or the charge is
// removed, so that one left by a settlement given up is listed.
void RegistrarCobrancaPIXQuitacao(db::TIBDatabase* bd, const std::string& TxId, int FormaPagamento, int Conta,
                                  rtl::Currency Valor);
void EncerrarCobrancaPIXQuitacao(db::TIBDatabase* bd, const std::string& TxId);
// The state of a stored sale's cash row now; -1 when the row is gone.
int SituacaoPIXAtual(db::TIBDatabase* bd, int Numero, int Item);
// Raises as GravarSituacaoPIXAVista does when the row's state is no longer
// the one read: checked before the provider is asked anything.
void ConferirSituacaoPIXAVista(db::TIBDatabase* bd, int Numero, int Item, int Anterior);
// The text of a cash row's PIX state, as the windows show it.
std::string TextoSituacaoPIX(int Situacao);

// A charge confirmed by hand is taken off its PSP, so that the customer
// cannot pay it as well: found paid there meanwhile, it is paid (Paga, with
// the payment's end-to-end id); otherwise it is removed where the PSP allows
// it, and Aviso tells the user when it stays payable.
struct TRetiradaCobrancaPIX {
    bool Paga = false;
    std::string E2E;
    std::string Aviso;
};
TRetiradaCobrancaPIX RetirarCobrancaConfirmadaManualmente(TConfiguracaoPIX& Configuracao, const std::string& TxId,
                                                          rtl::Currency Valor, db::TIBDatabase* bd = nullptr);

// A PSP's answer about a charge is taken only for the charge asked: its
// txid must be the one asked, and a charge reported paid (concluded) must
// list the PIX received, adding up to the amount charged (Valor, when not
// zero). Anything else raises naming both values, before anything is
// recorded.
void ConferirCobrancaPIX(const TREZoPIXCobCompleta& Cobranca, const std::string& TxId, rtl::Currency Valor);

// The debtor of a charge from a client's document (digits only: a CPF below
// 12 digits, else a CNPJ) and name; none without a document.
void PreencherDevedorPIX(TREZoPIXCobSolicitada& Cobranca, const std::string& Documento, const std::string& Nome);

// One sale item as the Shipay order builder reads an "item_<n>" entry: a
// one-line JSON object of "ean", "item_title", "quantity", "sku" and
// "unit_price" in that order, ": " after each name and ", " between members,
// texts quoted as JSON, numbers with a point and up to four decimals.
std::string ItemShipayJSON(const std::string& ean, const std::string& titulo, double quantidade,
                           const std::string& unidade, double valorUnitario);

// The state a cash payment row keeps for a charge status: none 0, active 1,
// concluded 2, removed by the receiver or the PSP 3.
int SituacaoPIXDoStatus(TREZoPIXStatusCobranca Status);
// The row's situation once the charge window closes: a created charge (it
// has a txid) whose last query failed is still open at the PSP, so it
// stays generated (1) and can be cancelled; otherwise as its status says.
int SituacaoPIXAposJanela(TREZoPIXStatusCobranca Status, const std::string& TxID);

// The module of the process, made on first use (reading its settings
// through bd, or the main connection when null).
TDMIntegracaoPIX& DMIntegracaoPIX(db::TIBDatabase* bd = nullptr);
void LiberarDMIntegracaoPIX();

}  // namespace quarv
