#pragma once
// The host of the TEF component in tests: it answers the component's
// "ECF" events as a point of sale with a receipt printer would (a sale
// state letter that moves with the commands, the amounts, receipts printed
// on a virtual receipt printer), answers the questions from a list and
// records every call in order.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "payments/tef/TEFD.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"

namespace quarv::tef::teste {

// A component for tests: backups in the folder "backup" of `pasta`, waits
// of 10 ms with no window loop, and a clock that only the pauses move.
void PrepararTEFTeste(TREZoTEFD& tef, const std::string& pasta, rtl::TDateTime& agora);

class THostTEF {
public:
    explicit THostTEF(TREZoTEFD& tef);
    ~THostTEF();
    THostTEF(const THostTEF&) = delete;
    THostTEF& operator=(const THostTEF&) = delete;

    // What the host answers.
    std::string Estado = "L";
    double SubTotal = 0;
    double TotalAPagar = 0;
    // The answers to the yes/no questions, in order; then RespostaPadrao.
    std::deque<int> Respostas;
    int RespostaPadrao = TEFmrYes;
    // How many receipt copies fail to print before they print again.
    int FalharImpressoes = 0;
    // Called on every round of a wait.
    std::function<void(const std::string& arquivo, int segundos, bool& interromper)> AoAguardar;

    // Every event, one line each ("ECF opeAbreGerencial", "Via trVinculado 1",
    // "Msg opmDestaqueVia Destaque a 1ª Via", "Pagamento 01 10,00", ...).
    std::vector<std::string> Chamadas;
    // The texts of the opmOK and opmYesNo messages.
    std::vector<std::string> Mensagens;
    std::vector<std::string> Log;
    int Contar(const std::string& prefixo) const;

    dev::teste::TImpressoraVirtual Impressora;
    // The receipts printed, as text, PNG and the bytes received.
    void SalvarComprovantes(const std::string& pasta, const std::string& prefixo);

private:
    TREZoTEFD& tef_;
    dev::TREZoPosPrinter printer_;
    int impressos_ = 0;
};

}  // namespace quarv::tef::teste
