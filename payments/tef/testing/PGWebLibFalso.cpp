// A stand-in for the PayGo Web client library in tests: every export the
// binding binds, answering from the script of PGWebFalso.h and recording
// each call with its arguments. A version transaction answers the script's
// version; the information of a transaction is what its steps left. Built
// once with every export and once without "PW_iTransactionInquiry".
#include <cstdio>
#include <cstring>
#include <string>

#include "payments/tef/testing/PGWebFalso.h"

// The binding finds the exports by plain name, so they need C linkage and must stay visible even
// where the build hides symbols by default.
#define EXPORTA extern "C" __attribute__((visibility("default")))

using quarv::tef::PW_GetData;
using quarv::tef::teste::TRoteiroPGWeb;

namespace {

// Made at the first call, whichever export makes it, so the test that fills the script and the
// binding that calls the library work on one object.
TRoteiroPGWeb& R() {
    static TRoteiroPGWeb roteiro;
    return roteiro;
}

void Registrar(std::string linha) { R().chamadas.push_back(std::move(linha)); }
// A null argument is recorded as empty text; building a std::string from a null pointer would be
// undefined.
std::string T(const char* s) { return s ? s : ""; }

constexpr uint8_t OperacaoVersao = 252;
constexpr int16_t SemDados = -2496;
constexpr int16_t BufferPequeno = -2492;
constexpr uint16_t InfoResultado = 66;

}  // namespace

EXPORTA TRoteiroPGWeb* QuarvPGWebRoteiro() { return &R(); }

EXPORTA int16_t PW_iInit(const char* pasta) {
    Registrar("PW_iInit|" + T(pasta));
    return R().init;
}

// Looks in three places in order: a scripted result for the code, the open transaction's
// information, then the general information. With code 66 in both maps the transaction's value is
// answered. The call is not recorded in chamadas.
EXPORTA int16_t PW_iGetResult(int16_t info, char* buffer, uint32_t tamanho) {
    const uint16_t codigo = static_cast<uint16_t>(info);
    auto& r = R();
    if (auto i = r.resultadoInfo.find(codigo); i != r.resultadoInfo.end()) return i->second;
    const std::string* v = nullptr;
    if (auto i = r.infoTransacao.find(codigo); i != r.infoTransacao.end()) v = &i->second;
    else if (auto j = r.info.find(codigo); j != r.info.end()) v = &j->second;
    if (!v) return SemDados;
    // The terminator counts: a value of 5 characters needs tamanho 6, and with 5 the answer is
    // BufferPequeno with the buffer untouched.
    if (v->size() + 1 > tamanho) return BufferPequeno;
    std::memcpy(buffer, v->c_str(), v->size() + 1);
    return 0;
}

EXPORTA int16_t PW_iNewTransac(uint8_t operacao) {
    Registrar("PW_iNewTransac|" + std::to_string(operacao));
    auto& r = R();
    // A scripted failure returns before the reset, so the previous transaction's parameters and
    // information stay readable.
    if (r.novaTransacao != 0) return r.novaTransacao;
    r.operacao = operacao;
    r.parametros.clear();
    // The general information in info is kept; what earlier steps left goes.
    r.infoTransacao.clear();
    return 0;
}

EXPORTA int16_t PW_iAddParam(uint16_t info, const char* valor) {
    Registrar("PW_iAddParam|" + std::to_string(info) + "|" + T(valor));
    auto& r = R();
    // A refused parameter shows in chamadas but not in parametros. A scripted 0 counts as
    // accepted.
    if (auto i = r.resultadoParametro.find(info); i != r.resultadoParametro.end() && i->second != 0) return i->second;
    r.parametros.emplace_back(info, T(valor));
    return 0;
}

EXPORTA int16_t PW_iExecTransac(PW_GetData* dados, int16_t* quantidade) {
    Registrar("PW_iExecTransac|" + std::to_string(*quantidade));
    auto& r = R();
    // A version transaction takes no step, so the passos queued for the next transaction are still
    // there.
    if (r.operacao == OperacaoVersao) {
        r.infoTransacao[InfoResultado] = r.versao;
        *quantidade = 0;
        return 0;
    }
    if (r.passos.empty()) {
        *quantidade = 0;
        return 0;
    }
    auto passo = std::move(r.passos.front());
    r.passos.pop_front();
    // Merged into what earlier steps left; the same code again replaces the older value.
    for (const auto& [c, v] : passo.info) r.infoTransacao[c] = v;
    // quantidade comes in as the room in dados and goes out as the number of records written. A
    // step with 3 records and room for 2 hands over 2.
    const size_t n = std::min<size_t>(passo.dados.size(), static_cast<size_t>(*quantidade));
    for (size_t i = 0; i < n; ++i) dados[i] = passo.dados[i];
    *quantidade = static_cast<int16_t>(n);
    return passo.resultado;
}

EXPORTA int16_t PW_iConfirmation(uint32_t status, const char* reqNum, const char* locRef, const char* extRef,
                                 const char* virtMerch, const char* authSyst) {
    Registrar("PW_iConfirmation|" + std::to_string(status) + "|" + T(reqNum) + "|" + T(locRef) + "|" + T(extRef) + "|" +
              T(virtMerch) + "|" + T(authSyst));
    return R().confirmacao;
}

EXPORTA int16_t PW_iIdleProc() {
    Registrar("PW_iIdleProc");
    constexpr uint16_t InfoOcioso = 32516;
    // Stored with the general information, so it outlives PW_iNewTransac, which clears just the
    // transaction's own.
    if (!R().proximoOcioso.empty()) R().info[InfoOcioso] = R().proximoOcioso;
    return 0;
}

// Answers success without writing its outputs or leaving a record of the call.
EXPORTA int16_t PW_iGetOperations(uint8_t, void*, int16_t*) { return 0; }

EXPORTA int16_t PW_iPPEventLoop(char* display, uint32_t tamanho) {
    Registrar("PW_iPPEventLoop");
    auto& r = R();
    if (r.eventos.empty()) return 0;
    const int16_t e = r.eventos.front();
    r.eventos.pop_front();
    // This result alone comes with a text; for other events the caller's buffer is left as it was.
    if (e == -2495) std::snprintf(display, tamanho, "%s", r.display.c_str());
    return e;
}

EXPORTA int16_t PW_iPPAbort() {
    Registrar("PW_iPPAbort");
    return R().abortar;
}

// The operations that take just an index differ by name alone: the name goes into the record of
// the call, and all answer the same scripted start result.
#define OPERACAO_PINPAD(nome)                              \
    EXPORTA int16_t nome(uint16_t indice) {                \
        Registrar(std::string(#nome "|") + std::to_string(indice)); \
        return R().operacaoPinPad;                         \
    }
OPERACAO_PINPAD(PW_iPPGetCard)
OPERACAO_PINPAD(PW_iPPGetPIN)
OPERACAO_PINPAD(PW_iPPGetData)
OPERACAO_PINPAD(PW_iPPGoOnChip)
OPERACAO_PINPAD(PW_iPPFinishChip)
OPERACAO_PINPAD(PW_iPPConfirmData)
OPERACAO_PINPAD(PW_iPPGenericCMD)
OPERACAO_PINPAD(PW_iPPDataConfirmation)
OPERACAO_PINPAD(PW_iPPTestKey)

EXPORTA int16_t PW_iPPDisplay(const char* texto) {
    Registrar("PW_iPPDisplay|" + T(texto));
    return R().exibir;
}

EXPORTA int16_t PW_iPPGetUserData(uint16_t id, uint8_t minimo, uint8_t maximo, int16_t segundos, char* saida) {
    Registrar("PW_iPPGetUserData|" + std::to_string(id) + "|" + std::to_string(minimo) + "|" + std::to_string(maximo) +
              "|" + std::to_string(segundos));
    auto& r = R();
    if (r.dadoPinPad != 0) return r.dadoPinPad;
    // The caller's buffer must hold maximo characters and the terminator. With maximo 4 the text
    // "123456" arrives as "1234".
    std::snprintf(saida, static_cast<size_t>(maximo) + 1, "%s", r.textoPinPad.c_str());
    return 0;
}

EXPORTA int16_t PW_iPPWaitEvent(uint32_t*) { return 0; }

EXPORTA int16_t PW_iPPRemoveCard() {
    Registrar("PW_iPPRemoveCard");
    return R().operacaoPinPad;
}

EXPORTA int16_t PW_iPPGetPINBlock(uint8_t, const char*, uint8_t, uint8_t, int16_t, const char*, char*) { return 0; }

EXPORTA int16_t PW_iPPCommTest(char*, uint32_t, uint8_t* resultado) {
    Registrar("PW_iPPCommTest");
    *resultado = 1;
    return 0;
}

#ifndef QUARV_SEM_CONSULTA
EXPORTA int16_t PW_iTransactionInquiry(const char*, char*, uint32_t) { return 0; }
#endif

EXPORTA int16_t PW_iWaitConfirmation() { return 0; }
EXPORTA int16_t PW_iGetOperationsEx(uint8_t, void*, int16_t, int16_t*) { return 0; }

EXPORTA int16_t PW_End() {
    Registrar("PW_End");
    return 0;
}
