#pragma once
// The script of the stand-in PayGo Web client library used in tests. The
// stand-in keeps one script; a test opens the same library file the binding
// loads and takes the script with its export "QuarvPGWebRoteiro", fills it
// and reads back the calls it recorded.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "payments/tef/providers/PayGoWebRegistro.h"

namespace quarv::tef::teste {

// One answer of PW_iExecTransac: the result, the records it hands over
// (with PWRET_MOREDATA) and the information it leaves from then on.
struct TPassoPGWeb {
    int16_t resultado = 0;
    std::vector<PW_GetData> dados;
    std::map<uint16_t, std::string> info;
};

struct TRoteiroPGWeb {
    int16_t init = 0;
    int16_t novaTransacao = 0;
    std::string versao = "0004.0000.0082.0003";
    // The information PW_iGetResult answers (others: PWRET_NODATA); a
    // transaction's own are added by its steps and go when the next opens.
    std::map<uint16_t, std::string> info;
    // PW_iGetResult's answer for a code, instead of its value.
    std::map<uint16_t, int16_t> resultadoInfo;
    // PW_iExecTransac's answers in order; when they end, PWRET_OK.
    std::deque<TPassoPGWeb> passos;
    // PW_iAddParam's answer for a code (others 0).
    std::map<uint16_t, int16_t> resultadoParametro;
    // The PIN-pad operations' start results and then the event loop's results
    // in order (when they end, PWRET_OK); the display text of PWRET_DISPLAY.
    int16_t operacaoPinPad = 0;
    std::deque<int16_t> eventos;
    std::string display;
    // The library's next idle time after an idle call (none: unchanged).
    std::string proximoOcioso;
    int16_t confirmacao = 0;
    int16_t abortar = 0;
    int16_t exibir = 0;
    int16_t dadoPinPad = 0;
    std::string textoPinPad;

    // Every call, "name|argument|argument...".
    std::vector<std::string> chamadas;
    // The parameters of the open transaction, code and value, in order.
    std::vector<std::pair<uint16_t, std::string>> parametros;
    // The transaction in progress and the transactions that are open, with
    // their parameters, the confirmation statuses received.
    uint8_t operacao = 0;
    std::map<uint16_t, std::string> infoTransacao;

    void Limpar() { *this = TRoteiroPGWeb(); }
};

using TObterRoteiroPGWeb = TRoteiroPGWeb* (*)();

// A capture record with its kind, the information it answers and a prompt.
PW_GetData RegistroPGWeb(uint8_t tipo, uint16_t identificador, const std::string& prompt = {});
// A menu option of the record.
void OpcaoPGWeb(PW_GetData& r, const std::string& texto, const std::string& valor);

}  // namespace quarv::tef::teste
