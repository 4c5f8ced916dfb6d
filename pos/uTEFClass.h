#pragma once
// The point of sale's TEF object: it owns the TEF component, configures the
// terminal's provider (CliSiTef), answers the component's events for a point
// of sale without a fiscal printer (its "ECF" commands become receipt-printer
// output and sale states), runs one card payment at a time with the
// operator's menu, field and status windows, and after the sale prints and
// confirms the pending transactions.
//
// At start the transactions an earlier run left backed up are settled from
// the terminal's records: a card whose sale is recorded is confirmed, any
// other undone; while the shared database is unreachable nothing is settled
// until it connects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Parametro.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "payments/tef/CliSiTef.h"
#include "platform/rtl/Currency.h"

namespace dev {
class TREZoPosPrinter;
}
namespace quarv::tef {
class TREZoTEFD;
class TREZoTEFDResp;
}

namespace quarv::pdv {

enum TStatusVenda { stsLivre, stsIniciada, stsEmPagamento, stsCancelada, stsAguardandoTEF, stsOperacaoTEF, stsFinalizada };

class TTEF {
public:
    TTEF(TProvedorTEF AProvedorTEF, dev::TREZoPosPrinter* APosPrinter);
    ~TTEF();
    TTEF(const TTEF&) = delete;
    TTEF& operator=(const TTEF&) = delete;

    tef::TREZoTEFD& REZoTEFD() { return *tefd_; }
    TProvedorTEF ProvedorTEF() const { return provedor_; }
    // The identification and, for CliSiTef, the provider's settings and its
    // initialisation (its errors raised; the object stays, not initialised).
    void Inicializar();

    dev::TREZoPosPrinter* PosPrinter() const { return posPrinter_; }
    // Stores the printer and checks it: "Erro ao inicializar a impressora: "
    // with the reason raises as an item alert.
    void SetPosPrinter(dev::TREZoPosPrinter* p);
    // The terminal's TEF is not switched off and a provider is set.
    bool Habilitado() const;

    TStatusVenda StatusVenda() const { return status_; }
    void SetStatusVenda(TStatusVenda s);
    rtl::Currency Desconto() const { return desconto_; }
    // Adds to the discount the acquirer granted in this sale.
    void SetDesconto(rtl::Currency valor) { desconto_ += valor; }
    rtl::Currency SubTotal;
    rtl::Currency ValorPagoVenda;
    bool CanceladoPeloOperador = false;
    bool TransacaoAprovada = false;
    bool OmitirMenu() const { return omitirMenu_; }
    bool HabilitarDigitado() const { return habilitarDigitado_; }

    // With a provider set, the message kept on the pin pad's display.
    void ExibirMensagemNoPinPad(const std::string& AMsg);
    // The reason the printer check finds (empty: it may print).
    std::string VerificarImpressora();

    // One card payment; TransacaoAprovada tells its result.
    void PagamentoTEF(rtl::Currency ValorPago, int IndiceTransacaoTEF, TpcnFormaPagamento ATipoNFCe,
                      int ANumParcelas);
    // The approved card recorded in the terminal's PAGAMENTOS.
    void InserirPagamentoSeTransacaoAprovada();
    // The pending reply of a payment row (its network, NSU and amount); null
    // when none.
    tef::TREZoTEFDResp* AcharTransacaoTEFPendente(const std::string& Rede, const std::string& NSU,
                                                  rtl::Currency Valor);
    // After the sale was recorded and its document issued.
    bool ImprimirEConfirmarTransacoesPendentes();
    // The administrative dialogue ("&Administrador TEF...").
    bool AdministrarTEF();
    // Settles what an earlier run left once the shared database answers
    // (true when nothing is left to settle).
    bool RecuperarTransacoesPendentes();
    bool RecuperacaoPendente() const { return recuperacaoPendente_; }
    // Made while the shared database was unreachable: its settings (the
    // provider among them) are unknown, and the object is made again once
    // the database answers.
    bool ProvedorDesconhecido() const { return provedorDesconhecido_; }
    void SetProvedorDesconhecido(bool v) { provedorDesconhecido_ = v; }

    // The operator's prompts of the provider.
    void CliSiTefExibeMenu(const std::string& Titulo, const std::vector<std::string>& Opcoes, int& ItemSelecionado,
                           bool& VoltarMenu);
    void CliSiTefObtemCampo(const std::string& Titulo, int TamanhoMinimo, int TamanhoMaximo, int TipoCampo,
                            tef::TREZoTEFDCliSiTefOperacaoCampo Operacao, std::string& Resposta, bool& Digitado,
                            bool& VoltarMenu);
    TpcnFormaPagamento TipoNFCe() const { return tipoNFCe_; }
    int NumParcelas() const { return numParcelas_; }
    // The status window shows the text (hidden when empty).
    void ExibirStatus(const std::string& texto);
    // The waits between receipt tries and after a payment (tests shorten them).
    std::function<void(int ms)> Pausar;

private:
    void ImprimirTexto(const std::string& texto);
    void ImprimirVia(int via, const std::string& imagem, bool conferir, bool semLigacao, int& retorno);
    // The letter the recovery answers: 'L' when the backed-up card's sale
    // is recorded, 'V' when not; 0 when the records cannot say.
    char EstadoPelosRegistros();
    void LigarEventos();
    std::unique_ptr<tef::TREZoTEFD> tefd_;
    TProvedorTEF provedor_ = tefNenhum;
    dev::TREZoPosPrinter* posPrinter_ = nullptr;
    bool impressoraValida_ = false;
    TStatusVenda status_ = stsLivre;
    rtl::Currency desconto_;
    int tempoDeEspera_ = 0;
    bool omitirMenu_ = true;
    bool habilitarDigitado_ = false;
    bool cieloPremia_ = false;
    int numParcelas_ = 0;
    TpcnFormaPagamento tipoNFCe_ = fpOutro;
    char estadoRecuperacao_ = 0;
    bool recuperacaoPendente_ = false;
    bool provedorDesconhecido_ = false;
};

// The process's one TEF object, made on first use with the provider of
// "tef.1.provedor" and no printer (its initialisation runs then; an error
// is raised and the object kept).
TTEF& ObterTEF();
// The object when made, without making it.
TTEF* TEFExistente();
// Frees it (the program's end and the tests).
void LiberarTEF();

}  // namespace quarv::pdv
