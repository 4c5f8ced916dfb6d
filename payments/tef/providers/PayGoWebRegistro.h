#pragma once
// The capture record the PayGo Web client library fills when it needs data
// ("PW_GetData"): the library's own layout, natural alignment, texts
// zero-terminated in the ANSI code page. Both the binding and the test
// stand-in of the library use it.
#include <cstddef>
#include <cstdint>

namespace quarv::tef {

struct PW_GetData {
    uint16_t wIdentificador;
    uint8_t bTipoDeDado;
    char szPrompt[84];
    uint8_t bNumOpcoesMenu;
    char vszTextoMenu[40][41];
    char vszValorMenu[40][256];
    char szMascaraDeCaptura[41];
    uint8_t bTiposEntradaPermitidos;
    uint8_t bTamanhoMinimo;
    uint8_t bTamanhoMaximo;
    uint32_t ulValorMinimo;
    uint32_t ulValorMaximo;
    uint8_t bOcultarDadosDigitados;
    uint8_t bValidacaoDado;
    uint8_t bAceitaNulo;
    char szValorInicial[41];
    uint8_t bTeclasDeAtalho;
    char szMsgValidacao[84];
    char szMsgConfirmacao[84];
    char szMsgDadoMaior[84];
    char szMsgDadoMenor[84];
    uint8_t bCapturarDataVencCartao;
    uint32_t ulTipoEntradaCartao;
    uint8_t bItemInicial;
    uint8_t bNumeroCapturas;
    char szMsgPrevia[84];
    uint8_t bTipoEntradaCodigoBarras;
    uint8_t bOmiteMsgAlerta;
    uint8_t bIniciaPelaEsquerda;
    uint8_t bNotificarCancelamento;
    uint8_t bAlinhaPelaDireita;
};

static_assert(sizeof(PW_GetData) == 12500);
static_assert(offsetof(PW_GetData, bNumOpcoesMenu) == 87);
static_assert(offsetof(PW_GetData, vszValorMenu) == 1728);
static_assert(offsetof(PW_GetData, szMascaraDeCaptura) == 11968);
static_assert(offsetof(PW_GetData, ulTipoEntradaCartao) == 12404);
static_assert(offsetof(PW_GetData, szMsgPrevia) == 12410);

// The records handed to the library at each execution, and how many it may fill.
inline constexpr int PGWebRegistrosDados = 11;
inline constexpr int16_t PGWebRegistrosPedidos = 10;

}  // namespace quarv::tef
