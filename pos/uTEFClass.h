#pragma once
// The point of sale's TEF object: it owns the TEF component, configures the
// terminal's provider (CliSiTef), answers the component's events for a point
// of sale without a fiscal printer (its "ECF" commands become receipt-printer
// output and sale states) and checks the receipt printer it is given.
//
// The card payment itself, the pending replies and the operator's prompt
// windows are not in this version: the component comes up, greets on the pin
// pad and answers its events; a payment is never started.
#include <memory>
#include <string>

#include "common/Parametro.h"
#include "platform/rtl/Currency.h"

namespace dev {
class TREZoPosPrinter;
}
namespace quarv::tef {
class TREZoTEFD;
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

private:
    void ImprimirTexto(const std::string& texto);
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
