#pragma once
// Cheque-printing devices: a printer that fills a cheque placed in its slot
// with the bank's layout (amount, amount in words, payee, city and date,
// good-for date, observation). The station's settings name the model, the
// serial port and its line settings and a configuration file; the driver of
// a model is registered by whoever provides it, and tests register a
// simulator. Without a driver for the model, activating reports it.
#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace dev {

struct TConfigImpressoraCheques {
    int Modelo = 0;
    std::string Porta = "COM1";
    int BaudRate = 9600;
    int DataBits = 8;
    int Paridade = 0;
    int StopBits = 0;
    int Handshaking = 0;
    std::string ArquivoConfig;
};

// One cheque's data, set before each print.
struct TChequeImpressao {
    std::string Banco;
    std::string Favorecido;
    rtl::TDateTime Data = 0;
    rtl::Currency Valor;
    rtl::TDateTime BomPara = 0;   // 0: none
    std::string Cidade;
    std::string Observacao;
};

class TImpressoraCheques {
public:
    virtual ~TImpressoraCheques() = default;
    virtual void Ativar() = 0;
    virtual void Desativar() = 0;
    // Prints the cheque in the slot; raises on a device error.
    virtual void Imprimir(const TChequeImpressao& Cheque) = 0;
};

using TFabricaImpressoraCheques = std::function<std::unique_ptr<TImpressoraCheques>(const TConfigImpressoraCheques&)>;
// The driver of every model (null: none).
void RegistrarImpressoraCheques(TFabricaImpressoraCheques Fabrica);
// The registered driver for the settings; without one, a device whose
// activation raises "Impressora de cheques modelo %d não disponível nesta estação".
std::unique_ptr<TImpressoraCheques> CriarImpressoraCheques(const TConfigImpressoraCheques& Config);

}  // namespace dev
