#pragma once
// The enumerations the boleto engine, its bank layouts and the bank web
// services share, the occurrence kinds with their texts, and the text
// conversions of the web-service messages. Ordinals are fixed: stored
// settings and the layouts use them as numbers.
#include <cstdint>
#include <string>
#include <string_view>

namespace quarv::boleto {

enum TREZoTipoCobranca : uint8_t {
    cobNenhum, cobBancoDoBrasil, cobSantander, cobCaixaEconomica, cobCaixaSicob, cobBradesco, cobItau,
    cobBancoMercantil, cobSicred, cobBancoob, cobBanrisul, cobBanestes, cobHSBC, cobBancoDoNordeste, cobBRB,
    cobBicBanco, cobBradescoSICOOB, cobBancoSafra, cobSafraBradesco, cobBancoCECRED, cobBancoDaAmazonia,
    cobBancoDoBrasilSICOOB, cobUniprime, cobUnicredRS, cobBanese, cobCrediSIS, cobUnicredES, cobBancoCresolSCRS,
    cobCitiBank, cobBancoABCBrasil, cobDaycoval, cobUniprimeNortePR, cobBancoPine, cobBancoPineBradesco,
    cobUnicredSC, cobBancoAlfa, cobBancoDoBrasilAPI, cobBancoDoBrasilWS, cobBancoCresol, cobMoneyPlus, cobBancoC6,
    cobBancoRendimento, cobBancoInter, cobBancoSofisaSantander, cobBS2, cobPenseBankAPI, cobBTGPactual,
    cobBancoOriginal, cobBancoVotorantim, cobBancoPefisa, cobBancoFibra, cobBancoSofisaItau,
    cobBancoIndustrialBrasil, cobBancoAthenaBradesco, cobBancoQITechSCD, cobBancoUY3, cobBancoBocomBBM,
    cobBancoSicoob, cobBancoSisprime, cobBancoAilos, cobBancoCora, cobBancoSulcredi
};
inline constexpr int QuantidadeTiposCobranca = 62;

enum TREZoLayoutRemessa : uint8_t { c400, c240 };
enum TREZoResponEmissao : uint8_t { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite, tbBancoPreEmite };
enum TREZoCaracTitulo : uint8_t {
    tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor, tcDireta, tcSimplesRapComReg,
    tcCaucionadaRapComReg, tcDiretaEspecial
};
// The beneficiary uses the first two members only.
enum TREZoPessoa : uint8_t { pFisica, pJuridica, pOutras, pNenhum };
using TREZoPessoaCedente = TREZoPessoa;
enum TREZoTipoCarteira : uint8_t { tctSimples, tctRegistrada, tctEletronica };
enum TREZoIdentDistribuicao : uint8_t { tbBancoDistribui, tbClienteDistribui };
enum TREZoIntegradoraBoleto : uint8_t { tibNenhum, tibKobana };
enum TREZoBolLayOut : uint8_t {
    lPadrao, lCarne, lFatura, lPadraoEntrega, lReciboTopo, lPadraoEntrega2, lFaturaDetal, lTermica80mm, lPadraoPIX,
    lPrestaServicos, lCarneA5
};
enum TREZoBoletoFCFiltro : uint8_t { fiNenhum, fiPDF, fiHTML, fiJPG };
enum TOperacao : uint8_t {
    tpInclui, tpAltera, tpBaixa, tpConsulta, tpConsultaDetalhe, tpPIXCriar, tpPIXCancelar, tpPIXConsultar,
    tpCancelar, tpTicket
};
enum TTipoAmbienteWS : uint8_t { tawsProducao, tawsHomologacao, tawsSandBox };
enum TNivelLog : uint8_t { logNenhum, logSimples, logNormal, logCompleto, logParanoico };
enum TREZoPIXTipoChave : uint8_t { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// Byte-coded kinds of a title.
enum TCodigoMoraJuros : uint8_t { VALOR_POR_DIA, TAXA_MENSAL, ISENTO, VALOR_MENSAL, TAXA_DIARIA };
enum TCodigoNegativacao : uint8_t {
    NENHUM, PROTESTAR, PROTESTAR_UTEIS, DEVOLVER, NEGATIVAR, NAO_NEGATIVAR, CANCELAMENTO, NEGATIVAR_UTEIS
};
enum TTipoPagamento : uint8_t {
    ACEITA_QUALQUER_VALOR, ACEITA_VALORES_ENTRE_MINIMO_MAXIMO, NAO_ACEITA_VALOR_DIVERGENTE, SOMENTE_VALOR_MINIMO
};

// Occurrence kinds: 0-90 remittance instructions, 91-301 and 303-344 return
// occurrences, 302 "none". The layouts name them by ordinal.
using TREZoTipoOcorrencia = uint16_t;
inline constexpr int QuantidadeTiposOcorrencia = 345;
namespace oc {
inline constexpr TREZoTipoOcorrencia toRemessaRegistrar = 0, toRemessaBaixar = 1, toRemessaDebitarEmConta = 2,
    toRemessaConcederAbatimento = 3, toRemessaCancelarAbatimento = 4, toRemessaConcederDesconto = 5,
    toRemessaCancelarDesconto = 6, toRemessaAlterarVencimento = 7, toRemessaProtestar = 9,
    toRemessaCancelarInstrucaoProtestoBaixa = 11, toRemessaCancelarInstrucaoProtesto = 12,
    toRemessaDispensarJuros = 13, toRemessaAlterarNomeEnderecoSacado = 14, toRemessaAlterarNumeroControle = 15,
    toRemessaOutrasOcorrencias = 16, toRemessaAlterarControleParticipante = 17,
    toRemessaCedenteDiscordaSacado = 31, toRemessaAlterarModalidade = 34, toRemessaDispensarCobrancaMulta = 51,
    toRemessaAlterarPrazoLimiteRecebimento = 55, toRemessaDispensarPrazoLimiteRecebimento = 56,
    toRetornoAbatimentoCancelado = 91, toRetornoAbatimentoConcedido = 92, toRetornoBaixaAutomatica = 113,
    toRetornoComandoRecusado = 202, toRetornoLiquidado = 205, toRetornoOutrasOcorrencias = 218,
    toRetornoRegistroConfirmado = 246, toRetornoRegistroRecusado = 247, toTipoOcorrenciaNenhum = 302;
}
// The text of an occurrence kind ("Remessa Registrar" ...); empty out of range.
const char* TipoOcorrenciaTexto(int tipo);
// Whether a return occurrence of that kind settles its title (paid, in full,
// in part, at the notary's ...): its amounts say what was paid.
bool TipoOcorrenciaLiquidacao(int tipo);

// Text conversions. From text: case does not matter, the last matching entry
// wins, `ok` (when given) tells whether one matched; no match gives the first
// value. To text: empty for a value out of the list.
TOperacao StrToTipoOperacao(std::string_view s, bool* ok = nullptr);
std::string TipoOperacaoToStr(TOperacao v);
int StrToCodigoJuros(std::string_view s, bool* ok = nullptr);
std::string CodigoJurosToStr(int v);
int StrToCodigoNegativacao(std::string_view s, bool* ok = nullptr);
int StrToTipoPagamento(std::string_view s, bool* ok = nullptr);
std::string TipoPagamentoToStr(int v);
int StrToAceite(std::string_view s, bool* ok = nullptr);
std::string AceiteToStr(int v);
std::string MetodoHTTPToStr(int v);

}  // namespace quarv::boleto
