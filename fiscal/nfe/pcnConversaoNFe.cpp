/*
 * Converts the enumerations of the NF-e to and from the codes, service names and descriptions used
 * for them. Most conversions are rows in TABELAS, a single list that is expanded once to define
 * the functions and again to describe them in DescritoresConversaoNFe. A few types use strict
 * lists instead, where the position is the value and an unlisted text throws. The description
 * functions turn a value or a raw code into printable text and have a fallback for what they do
 * not know. The reader of event codes is also registered for "NFe" during static initialisation.
 */
#include "fiscal/nfe/pcnConversaoNFe.h"

#include <array>
#include <iterator>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnConversaoTabela.h"
#include "platform/rtl/Format.h"

namespace quarv {

namespace {

// Each table from here on pairs a value with its code, and the row in TABELAS that names the table
// gives it its conversion functions. A table without such a row, or without a QUARV_ESCRITA line
// or a direct lookup further down, has no effect.
constexpr TParEnumerado tabModeloDF[] = {{moNFe, "55"}, {moNFCe, "65"}};
constexpr TParEnumerado tabFinalidadeNFe[] = {
    {fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"},
    {fnDevolucao, "4"}, {fnCredito, "5"}, {fnDebito, "6"}};
constexpr TParEnumerado tabDestinoOperacao[] = {
    {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}};
constexpr TParEnumerado tabConsumidorFinal[] = {{cfNao, "0"}, {cfConsumidorFinal, "1"}};
// The codes jump from 5 to 9, so the code of a value cannot be worked out from its place in the
// table.
constexpr TParEnumerado tabPresencaComprador[] = {
    {pcNao, "0"}, {pcPresencial, "1"}, {pcInternet, "2"}, {pcTeleatendimento, "3"},
    {pcEntregaDomicilio, "4"}, {pcPresencialForaEstabelecimento, "5"}, {pcOutros, "9"}};
constexpr TParEnumerado tabIndIntermed[] = {
    {iiSemOperacao, ""}, {iiOperacaoSemIntermediador, "0"}, {iiOperacaoComIntermediador, "1"}};
constexpr TParEnumerado tabModeloECF[] = {
    {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}};
constexpr TParEnumerado tabIndicadorTotal[] = {{itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"}};
constexpr TParEnumerado tabIndEscala[] = {
    {ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}};
// The rows are not in code order: toOutros is "0" and comes last. The description table for the
// same type repeats these digits at the start of its texts, so a changed code has to be changed
// there too.
constexpr TParEnumerado tabTipoOperacao[] = {
    {toVendaConcessionaria, "1"}, {toFaturamentoDireto, "2"}, {toVendaDireta, "3"},
    {toOutros, "0"}};
constexpr TParEnumerado tabCondicaoVeiculo[] = {
    {cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}};
constexpr TParEnumerado tabTipoArma[] = {{taUsoPermitido, "0"}, {taUsoRestrito, "1"}};
// These codes have no leading zero: "1" up to "13". The payment codes below are padded to two
// digits, so the two styles must not be mixed.
constexpr TParEnumerado tabTipoViaTransp[] = {
    {tvMaritima, "1"},      {tvFluvial, "2"},        {tvLacustre, "3"},
    {tvAerea, "4"},         {tvPostal, "5"},         {tvFerroviaria, "6"},
    {tvRodoviaria, "7"},    {tvConduto, "8"},        {tvMeiosProprios, "9"},
    {tvEntradaSaidaFicta, "10"}, {tvCourier, "11"},  {tvEmMaos, "12"},
    {tvPorReboque, "13"}};
constexpr TParEnumerado tabTipoIntermedio[] = {
    {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}};
constexpr TParEnumerado tabIndImport[] = {{iiNacional, "0"}, {iiImportado, "1"}};
constexpr TParEnumerado tabIndicadorProcesso[] = {
    {ipSEFAZ, "0"}, {ipJusticaFederal, "1"}, {ipJusticaEstadual, "2"},
    {ipSecexRFB, "3"}, {ipCONFAZ, "4"}, {ipOutros, "9"}};
constexpr TParEnumerado tabTipoAto[] = {
    {taNenhum, ""}, {taTermoAcordo, "08"}, {taRegimeEspecial, "10"},
    {taAutorizacaoEspecifica, "12"}, {taAjusteSNIEF, "14"}, {taConvenioICMS, "15"}};
constexpr TParEnumerado tabModalidadeFrete[] = {
    {mfContaEmitente, "0"}, {mfContaDestinatario, "1"}, {mfContaTerceiros, "2"},
    {mfProprioRemetente, "3"}, {mfProprioDestinatario, "4"}, {mfSemFrete, "9"}};
// Codes are two characters with the leading zero, so "1" is not the code of fpDinheiro. Rows 20,
// 21 and 22 stand after 99; the order of the rows says nothing about the order of the codes.
constexpr TParEnumerado tabFormaPagamento[] = {
    {fpDinheiro, "01"},           {fpCheque, "02"},
    {fpCartaoCredito, "03"},      {fpCartaoDebito, "04"},
    {fpCreditoLoja, "05"},        {fpValeAlimentacao, "10"},
    {fpValeRefeicao, "11"},       {fpValePresente, "12"},
    {fpValeCombustivel, "13"},    {fpDuplicataMercantil, "14"},
    {fpBoletoBancario, "15"},     {fpDepositoBancario, "16"},
    {fpPagamentoInstantaneo, "17"}, {fpTransfBancario, "18"},
    {fpProgramaFidelidade, "19"}, {fpSemPagamento, "90"},
    {fpRegimeEspecial, "98"},     {fpOutro, "99"},
    {fpPagamentoInstantaneoEstatico, "20"}, {fpCreditoEmLojaPorDevolucao, "21"},
    {fpFalhaHardware, "22"}};
// Holds the same 21 values as tabFormaPagamento. A new form of payment needs a row in both tables,
// one for its code and one for its printed name.
constexpr TParEnumerado tabFormaPagamentoDescricao[] = {
    {fpDinheiro, "Dinheiro"},
    {fpCheque, "Cheque"},
    {fpCartaoCredito, "Cartão de Crédito"},
    {fpCartaoDebito, "Cartão de Débito"},
    {fpCreditoLoja, "Cartão da Loja (Private Label)"},
    {fpValeAlimentacao, "Vale Alimentação"},
    {fpValeRefeicao, "Vale Refeição"},
    {fpValePresente, "Vale Presente"},
    {fpValeCombustivel, "Vale Combustível"},
    {fpDuplicataMercantil, "Duplicata Mercantil"},
    {fpBoletoBancario, "Boleto Bancário"},
    {fpDepositoBancario, "Deposito Bancário"},
    {fpPagamentoInstantaneo, "PIX - Dinâmico"},
    {fpTransfBancario, "Transferência Bancária"},
    {fpProgramaFidelidade, "Programa Fidelidade"},
    {fpSemPagamento, "Sem Pagamento"},
    {fpRegimeEspecial, "Regime Especial NFF"},
    {fpOutro, "Outro"},
    {fpPagamentoInstantaneoEstatico, "PIX - Estático"},
    {fpCreditoEmLojaPorDevolucao, "Crédito em Loja"},
    {fpFalhaHardware, "Falha de hardware do sistema emissor"}};
// The same values appear in tabBandeiraCartaoDescricao, so a card brand added here needs its name
// there as well.
constexpr TParEnumerado tabBandeiraCartao[] = {
    {bcVisa, "01"},        {bcMasterCard, "02"}, {bcAmericanExpress, "03"}, {bcSorocred, "04"},
    {bcDinersClub, "05"},  {bcElo, "06"},        {bcHipercard, "07"},       {bcAura, "08"},
    {bcCabal, "09"},       {bcAlelo, "10"},      {bcBanesCard, "11"},       {bcCalCard, "12"},
    {bcCredz, "13"},       {bcDiscover, "14"},   {bcGoodCard, "15"},        {bcGreenCard, "16"},
    {bcHiper, "17"},       {bcJcB, "18"},        {bcMais, "19"},            {bcMaxVan, "20"},
    {bcPolicard, "21"},    {bcRedeCompras, "22"}, {bcSodexo, "23"},         {bcValeCard, "24"},
    {bcVerocheque, "25"},  {bcVR, "26"},         {bcTicket, "27"},          {bcOutros, "99"},
    {bcNenhuma, ""}};
constexpr TParEnumerado tabBandeiraCartaoDescricao[] = {
    {bcVisa, "Visa"},           {bcMasterCard, "MasterCard"}, {bcAmericanExpress, "AmericanExpress"},
    {bcSorocred, "Sorocred"},   {bcDinersClub, "Diners Club"}, {bcElo, "Elo"},
    {bcHipercard, "Hipercard"}, {bcAura, "Aura"},             {bcCabal, "Cabal"},
    {bcAlelo, "Alelo"},         {bcBanesCard, "BanesCard"},   {bcCalCard, "CalCard"},
    {bcCredz, "Credz"},         {bcDiscover, "Discover"},     {bcGoodCard, "GoodCard"},
    {bcGreenCard, "GreenCard"}, {bcHiper, "Hiper"},           {bcJcB, "JcB"},
    {bcMais, "Mais"},           {bcMaxVan, "MaxVan"},         {bcPolicard, "Policard"},
    {bcRedeCompras, "RedeCompras"}, {bcSodexo, "Sodexo"},     {bcValeCard, "ValeCard"},
    {bcVerocheque, "Verocheque"}, {bcVR, "VR"},               {bcTicket, "Ticket"},
    {bcOutros, "Outros"},       {bcNenhuma, ""}};
constexpr TParEnumerado tabIndOperacao[] = {
    {ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"}};
// The text keeps both decimals, "3.10" and not "3.1", which is what formatting the number from
// VersaoDFParaDbl could give. Use the text where the version is written as an attribute or
// compared as a string.
constexpr TParEnumerado tabVersaoDF[] = {
    {ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"}};
constexpr TParEnumerado tabVersaoQrCode[] = {
    {veqr000, "0"}, {veqr100, "1"}, {veqr200, "2"}, {veqr300, "3"}};
// Three values share the name "RecepcaoEvento": LayNFeCCe, LayNFeEvento and LayNFeEventoAN.
// Writing is exact for each of them, but the name alone cannot tell which of the three was meant
// when it is read back.
constexpr TParEnumerado tabServico[] = {
    {LayNfeRecepcao, "NfeRecepcao"},
    {LayNfeRetRecepcao, "NfeRetRecepcao"},
    {LayNfeCancelamento, "NfeCancelamento"},
    {LayNfeInutilizacao, "NfeInutilizacao"},
    {LayNfeConsulta, "NfeConsultaProtocolo"},
    {LayNfeStatusServico, "NfeStatusServico"},
    {LayNfeCadastro, "NfeConsultaCadastro"},
    {LayNFeCCe, "RecepcaoEvento"},
    {LayNFeEvento, "RecepcaoEvento"},
    {LayNFeEventoAN, "RecepcaoEvento"},
    {LayNFeConsNFeDest, "NfeConsultaDest"},
    {LayNFeDownloadNFe, "NfeDownloadNF"},
    {LayNfeAutorizacao, "NfeAutorizacao"},
    {LayNfeRetAutorizacao, "NfeRetAutorizacao"},
    {LayAdministrarCSCNFCe, "AdministrarCSCNFCe"},
    {LayDistDFeInt, "NFeDistribuicaoDFe"},
    {LayNFCeEPEC, "EventoEPEC"}};
// Schema of each service, indexed by TLayOut.
constexpr TSchemaNFe schemaPorLayOut[] = {
    schNfe,         schconsReciNFe, schcancNFe,     schInutNFe,    schconsSitNFe,
    schconsStatServ, schconsCad,    schenvEvento,   schenvEvento,  schenvEvento,
    schconsNFeDest, schdownloadNFe, schNfe,         schretEnviNFe, schadmCscNFCe,
    schdistDFeInt,  scheventoEPEC,  schErro,        schErro,       schErro};
// Stops the build when the list no longer ends at LayURLConsultaNFCe. Only the length is checked:
// two schemas swapped inside the list would still compile and send a service to the wrong schema.
static_assert(std::size(schemaPorLayOut) == LayURLConsultaNFCe + 1);
// Indexed by the number of the TSchemaNFe value, so the names must keep the order of the
// enumeration. Each one must also start with the three letters "sch", because SchemaNFeParaStr
// cuts off that many characters without looking at them.
constexpr std::string_view nomesSchemaNFe[] = {
    "schErro", "schNfe", "schcancNFe", "schInutNFe", "schEnvCCe", "schEnvEventoCancNFe",
    "schEnvConfRecebto", "schEnvEPEC", "schconsReciNFe", "schconsSitNFe", "schconsStatServ",
    "schconsCad", "schenvEvento", "schconsNFeDest", "schdownloadNFe", "schretEnviNFe",
    "schadmCscNFCe", "schdistDFeInt", "scheventoEPEC", "schCancSubst", "schPedProrrog1",
    "schPedProrrog2", "schCanPedProrrog1", "schCanPedProrrog2", "schManifDestConfirmacao",
    "schManifDestCiencia", "schManifDestDesconhecimento", "schManifDestOperNaoRealizada",
    "schCompEntrega", "schCancCompEntrega", "schAtorInteressadoNFe", "schInsucessoEntregaNFe",
    "schCancInsucessoEntregaNFe", "schConcFinanceira", "schCancConcFinanceira"};
// Catches a schema added at the end of only one side, once the last name used here is updated. As
// above, it checks the length and not the order.
static_assert(std::size(nomesSchemaNFe) == schCancConcFinanceira + 1);

// Strict code lists, indexed by the value's number.
constexpr std::string_view codIndicadorPagamento[] = {"0", "1", "2", ""};
// Here position and digit agree: value 3 is written "3".
constexpr std::string_view codTipoGuia[] = {"", "1", "2", "3", "4", "5", "6", "7"};
// Here they do not agree: value 1 is written "0" and value 2 is written "1". Casting the number to
// text would give the wrong code.
constexpr std::string_view codIndicadorMultaJuros[] = {"", "0", "1"};
// The list starts at "1" for value 0, so each code is one more than the number of its value.
constexpr std::string_view codTipoCompraGov[] = {"1", "2", "3", "4"};
constexpr std::string_view codIndicadorPerecimento[] = {"", "1"};
// Turns a strict list into a table of pairs, row i holding value i, so that the payment indicator
// can also take a row in TABELAS without its codes being written twice. It accepts lists of
// exactly four entries; another length does not compile.
constexpr auto TabelaDe(const std::string_view (&c)[4]) {
    return std::array<TParEnumerado, 4>{
        {{0, c[0]}, {1, c[1]}, {2, c[2]}, {3, c[3]}}};
}
constexpr auto tabIndicadorPagamento = TabelaDe(codIndicadorPagamento);

// Writing side of the strict lists. The parameter is unsigned, so a negative number becomes a very
// large one and fails the same test as a number past the end; both give an empty text instead of a
// read outside the list.
template <size_t N>
std::string CodigoDe(const std::string_view (&lista)[N], unsigned v) {
    return v < N ? std::string(lista[v]) : std::string();
}
// Reading side of the strict lists: the position of the text is the value. For codTipoCompraGov,
// "2" is found at position 1 and gives 1. The comparison is exact, so " 2" or "02" is not found.
template <size_t N>
int ValorDe(const std::string_view (&lista)[N], std::string_view s, std::string_view tipo) {
    for (size_t i = 0; i < N; ++i)
        if (lista[i] == s) return static_cast<int>(i);
    // The message carries the name of the type and the rejected text, which is all the caller has
    // to find the field at fault.
    throw EREZoException("Valor string inválido para " + std::string(tipo) + ": " +
                         std::string(s));
}

// Texts looked up by a whole number from 1 to N.
template <size_t N>
bool TextoPorNumero(const std::string_view (&lista)[N], int n, std::string& r) {
    // N is cast to int so that the comparison stays signed. Zero is refused too, which lets
    // callers pass 0 for a text that is not a number.
    if (n < 1 || n > static_cast<int>(N)) return false;
    // Numbers start at 1 and positions at 0: colour 4 reads position 3, "04-BRANCA".
    r = lista[n - 1];
    return true;
}

// The text is chosen by its position alone. The number at its start is only printed, so inserting
// an entry in the middle shifts all the later ones even if their own numbers look right.
constexpr std::string_view descCorVeiculo[] = {
    "01-AMARELO", "02-AZUL",  "03-BEGE",   "04-BRANCA", "05-CINZA",   "06-DOURADA",
    "07-GRENÁ",   "08-LARANJA", "09-MARROM", "10-PRATA", "11-PRETA",  "12-ROSA",
    "13-ROXA",    "14-VERDE", "15-VERMELHA", "16-FANTASIA"};
constexpr std::string_view descEspecieVeiculo[] = {
    "01-PASSAGEIRO", "02-CARGA", "03-MISTO", "04-CORRIDA", "05-TRAÇÃO", "06-ESPECIAL",
    "07-COLEÇÃO"};
constexpr std::string_view descTipoVeiculo[] = {
    "01-BICICLETA",     "02-CICLOMOTOR",      "03-MOTONETA",        "04-MOTOCICLETA",
    "05-TRICICLO",      "06-AUTOMÓVEL",       "07-MICROONIBUS",     "08-ONIBUS",
    "09-BONDE",         "10-REBOQUE",         "11-SEMI-REBOQUE",    "12-CHARRETE",
    "13-CAMIONETA",     "14-CAMINHÃO",        "15-CARROÇA",         "16-CARRO DE MÃO",
    "17-CAMINHÃO TRATOR", "18-TRATOR DE RODAS", "19-TRATOR DE ESTEIRAS", "20-TRATOR MISTO",
    "21-QUADRICICLO",   "22-CHASSI/PLATAFORMA", "23-CAMINHONETE",   "24-SIDE-CAR",
    "25-UTILITÁRIO",    "26-MOTOR-CASA"};
constexpr std::string_view descCombustivel[] = {
    "01-ÁLCOOL",         "02-GASOLINA",          "03-DIESEL",          "04-GASOGÊNIO",
    "05-GÁS METANO",     "06-ELETRICO/F INTERNA", "07-ELETRICO/F EXTERNA", "08-GASOLINA/GNC",
    "09-ÁLCOOL/GNC",     "10-DIESEL / GNC",      "11-VIDE CAMPO OBSERVAÇÃO", "12-ÁLCOOL/GNV",
    "13-GASOLINA/GNV",   "14-DIESEL/GNV",        "15-GÁS NATURAL VEICULAR", "16-ÁLCOOL/GASOLINA",
    "17-GASOLINA/ÁLCOOL/GNV", "18-GASOLINA/ELÉTRICO"};
constexpr TParEnumerado tabIndicadorProcessoDescricao[] = {
    {ipSEFAZ, "SEFAZ"}, {ipJusticaFederal, "JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, "JUSTIÇA ESTADUAL"}, {ipSecexRFB, "SECEX / RFB"},
    {ipCONFAZ, "CONFAZ"}, {ipOutros, "OUTROS"}};
constexpr TParEnumerado tabTipoOperacaoDescricao[] = {
    {toVendaConcessionaria, "1-VENDA CONCESSIONÁRIA"}, {toFaturamentoDireto, "2-FAT. DIRETO CONS. FINAL"},
    {toVendaDireta, "3-VENDA DIRETA"}, {toOutros, "0-OUTROS"}};
constexpr TParEnumerado tabCondicaoVeiculoDescricao[] = {
    {cvAcabado, "1-ACABADO"}, {cvInacabado, "2-INACABADO"}, {cvSemiAcabado, "3-SEMI-ACABADO"}};
constexpr TParEnumerado tabTipoArmaDescricao[] = {
    {taUsoPermitido, "0-USO PERMITIDO"}, {taUsoRestrito, "1-USO RESTRITO"}};
// Differs from tabModalidadeFrete400 only in the texts for 0 and 1; the other four rows are equal
// and should be kept so when one is edited.
constexpr TParEnumerado tabModalidadeFreteAte310[] = {
    {mfContaEmitente, "0 - EMITENTE"}, {mfContaDestinatario, "1 - DEST/REM"},
    {mfContaTerceiros, "2 - TERCEIROS"}, {mfProprioRemetente, "3 - PROP/REMT"},
    {mfProprioDestinatario, "4 - PROP/DEST"}, {mfSemFrete, "9 - SEM FRETE"}};
constexpr TParEnumerado tabModalidadeFrete400[] = {
    {mfContaEmitente, "0 - REMETENTE"}, {mfContaDestinatario, "1 - DESTINATARIO"},
    {mfContaTerceiros, "2 - TERCEIROS"}, {mfProprioRemetente, "3 - PROP/REMT"},
    {mfProprioDestinatario, "4 - PROP/DEST"}, {mfSemFrete, "9 - SEM FRETE"}};

}  // namespace

// The codes skip 4, 7 and 8, so the number of a value is no substitute for its code.
constexpr TParEnumerado tabTipoAutor[] = {
    {taEmpresaEmitente, "1"}, {taEmpresaDestinataria, "2"}, {taEmpresa, "3"},
    {taFisco, "5"}, {taRFB, "6"}, {taOutros, "9"}};
constexpr TParEnumerado tabAutorizacao[] = {{taNaoPermite, "0"}, {taPermite, "1"}, {taNaoInformar, ""}};
constexpr TParEnumerado tabTipoMotivo[] = {
    {tmNaoEncontrado, "1"}, {tmRecusa, "2"}, {tmInexistente, "3"}, {tmOutro, "4"}};
// The events an NF-e can carry, first entry the fallback.
constexpr TParEnumerado tabTipoEventoNFe[] = {
    {teNaoMapeado, "-99999"}, {teCCe, "110110"}, {teCancelamento, "110111"}, {teCancSubst, "110112"},
    {teEPECNFe, "110140"}, {tePedProrrog1, "111500"}, {tePedProrrog2, "111501"},
    {teCanPedProrrog1, "111502"}, {teCanPedProrrog2, "111503"}, {teManifDestConfirmacao, "210200"},
    {teManifDestCiencia, "210210"}, {teManifDestDesconhecimento, "210220"},
    {teManifDestOperNaoRealizada, "210240"}, {teRegistroCTe, "610600"},
    {teMDFeAutorizadoComCTe, "610614"}, {teAverbacaoExportacao, "790700"},
    {teVistoriaSuframa, "990900"}, {teConfInternalizacao, "990910"}, {teComprEntrega, "110180"},
    {teRegPasAutMDFeComCte, "610554"}, {teRegPasNfeProMDFe, "610510"},
    {teCancelamentoMDFeAutComCTe, "610615"}, {teMDFeAutorizado, "610610"},
    {teComprEntregaNFe, "110130"}, {teCancComprEntregaNFe, "110131"}, {teAtorInteressadoNFe, "110150"},
    {teComprEntregaCTe, "610130"}, {teCancComprEntregaCTe, "610131"}, {teCTeCancelado, "610601"},
    {teInsucessoEntregaNFe, "110192"}, {teCancInsucessoEntregaNFe, "110193"},
    {teRegPasNfeProMDFeCte, "610514"}, {teRegistroPassagemNFe, "610500"}, {teConcFinanceira, "110750"},
    {teCancConcFinanceira, "110751"}, {teRegistroPassagemMDFe, "510630"}};
// The key is a schema and the text is "e" followed by the event's code: schcancNFe gives
// "e110111", and 110111 is the code of teCancelamento in the table above. A new event with its own
// schema needs a row in both tables.
constexpr TParEnumerado tabSchemaEvento[] = {
    {schEnvCCe, "e110110"}, {schcancNFe, "e110111"}, {schCancSubst, "e110112"}, {schEnvEPEC, "e110140"},
    {schPedProrrog1, "e111500"}, {schPedProrrog2, "e111501"}, {schCanPedProrrog1, "e111502"},
    {schCanPedProrrog2, "e111503"}, {schManifDestConfirmacao, "e210200"},
    {schManifDestCiencia, "e210210"}, {schManifDestDesconhecimento, "e210220"},
    {schManifDestOperNaoRealizada, "e210240"}, {schCompEntrega, "e110130"},
    {schCancCompEntrega, "e110131"}, {schAtorInteressadoNFe, "e110150"},
    {schInsucessoEntregaNFe, "e110192"}, {schCancInsucessoEntregaNFe, "e110193"},
    {schConcFinanceira, "e110750"}, {schCancConcFinanceira, "e110751"}};

// The list takes macro names as parameters and applies one of them to each row. An X row gives the
// type, the writing function, the reading function and the table; an E row has only the writing
// function and an L row only the reading one. A new enumeration is added here once, after its
// table.
#define TABELAS(X, X2, L, E) \
    X(TpcnModeloDF, ModeloDFParaStr, StrParaModeloDF, tabModeloDF) \
    X(TpcnFinalidadeNFe, FinalidadeNFeParaStr, StrParaFinalidadeNFe, tabFinalidadeNFe) \
    X(TpcnDestinoOperacao, DestinoOperacaoParaStr, StrParaDestinoOperacao, tabDestinoOperacao) \
    X(TpcnConsumidorFinal, ConsumidorFinalParaStr, StrParaConsumidorFinal, tabConsumidorFinal) \
    X(TpcnPresencaComprador, PresencaCompradorParaStr, StrParaPresencaComprador, tabPresencaComprador) \
    X(TindIntermed, IndIntermedParaStr, StrParaIndIntermed, tabIndIntermed) \
    X(TpcnECFModRef, ModeloECFParaStr, StrParaModeloECF, tabModeloECF) \
    X(TpcnIndicadorTotal, IndicadorTotalParaStr, StrParaIndicadorTotal, tabIndicadorTotal) \
    X(TpcnIndEscala, IndEscalaParaStr, StrParaIndEscala, tabIndEscala) \
    X(TpcnTipoOperacao, TipoOperacaoParaStr, StrParaTipoOperacao, tabTipoOperacao) \
    X(TpcnCondicaoVeiculo, CondicaoVeiculoParaStr, StrParaCondicaoVeiculo, tabCondicaoVeiculo) \
    X(TpcnTipoArma, TipoArmaParaStr, StrParaTipoArma, tabTipoArma) \
    X(TpcnTipoViaTransp, TipoViaTranspParaStr, StrParaTipoViaTransp, tabTipoViaTransp) \
    X(TpcnTipoIntermedio, TipoIntermedioParaStr, StrParaTipoIntermedio, tabTipoIntermedio) \
    X(TindImport, IndImportParaStr, StrParaIndImport, tabIndImport) \
    X(TpcnIndicadorProcesso, IndicadorProcessoParaStr, StrParaIndicadorProcesso, tabIndicadorProcesso) \
    X(TtpAto, TipoAtoParaStr, StrParaTipoAto, tabTipoAto) \
    X(TpcnModalidadeFrete, ModalidadeFreteParaStr, StrParaModalidadeFrete, tabModalidadeFrete) \
    X(TpcnFormaPagamento, FormaPagamentoParaStr, StrParaFormaPagamento, tabFormaPagamento) \
    X(TpcnBandeiraCartao, BandeiraCartaoParaStr, StrParaBandeiraCartao, tabBandeiraCartao) \
    X(TpcnIndOperacao, IndOperacaoParaStr, StrParaIndOperacao, tabIndOperacao) \
    E(TpcnVersaoDF, VersaoDFParaStr, tabVersaoDF) \
    E(TpcnVersaoQrCode, VersaoQrCodeParaStr, tabVersaoQrCode) \
    X(TpcnIndicadorPagamento, IndicadorPagamentoParaStr, StrParaIndicadorPagamento, tabIndicadorPagamento) \
    X(TLayOut, LayOutParaServico, ServicoParaLayOut, tabServico) \
    X(TpcnTipoAutor, TipoAutorParaStr, StrParaTipoAutor, tabTipoAutor) \
    X(TAutorizacao, AutorizacaoParaStr, StrParaAutorizacao, tabAutorizacao) \
    X(TtpMotivo, TipoMotivoParaStr, StrParaTipoMotivo, tabTipoMotivo) \
    L(TpcnTpEvento, StrParaTipoEventoNFe, tabTipoEventoNFe) \
    E(TSchemaNFe, SchemaEventoParaStr, tabSchemaEvento)

// The tables must be defined above this point, since the expansion refers to them by name.
QUARV_FUNCOES(TABELAS)

// Descriptions and groups, by value.
QUARV_ESCRITA(TpcnIndicadorProcesso, IndicadorProcessoParaDescricao, tabIndicadorProcessoDescricao)
QUARV_ESCRITA(TpcnTipoOperacao, TipoOperacaoParaDescricao, tabTipoOperacaoDescricao)
QUARV_ESCRITA(TpcnCondicaoVeiculo, CondicaoVeiculoParaDescricao, tabCondicaoVeiculoDescricao)
QUARV_ESCRITA(TpcnTipoArma, TipoArmaParaDescricao, tabTipoArmaDescricao)
QUARV_ESCRITA(TpcnBandeiraCartao, BandeiraCartaoParaDescricao, tabBandeiraCartaoDescricao)

// The NF-e event converter is in the registry before any document is read.
[[maybe_unused]] static const bool conversorEventoNFeRegistrado =
    (RegistrarConversorEventoDFe(&StrParaTipoEventoNFe, "NFe"), true);

// The array is static, so the span returned stays valid after the call and each call gives the
// same descriptors.
std::span<const TDescritorEnumerado> DescritoresConversaoNFe() {
    static constexpr TDescritorEnumerado d[] = {QUARV_DESCRITORES(TABELAS)};
    return d;
}

std::string IndicadorPagamentoParaCodigo(TpcnIndicadorPagamento v) {
    return CodigoDe(codIndicadorPagamento, v);
}
// The strict reader: a text outside the list throws EREZoException from ValorDe. The other readers
// from a code below behave the same way, so the caller must be ready for the exception.
TpcnIndicadorPagamento CodigoParaIndicadorPagamento(std::string_view s) {
    return static_cast<TpcnIndicadorPagamento>(
        ValorDe(codIndicadorPagamento, s, "TpcnIndicadorPagamento"));
}
std::string TipoGuiaParaCodigo(TtpGuia v) { return CodigoDe(codTipoGuia, v); }
// Accepts the digits "1" to "7" as values 1 to 7; "8" throws.
TtpGuia CodigoParaTipoGuia(std::string_view s) {
    return static_cast<TtpGuia>(ValorDe(codTipoGuia, s, "TtpGuia"));
}
std::string IndicadorMultaJurosParaCodigo(TindMultaJuros v) {
    return CodigoDe(codIndicadorMultaJuros, v);
}
// "0" gives value 1 and "1" gives value 2, the reverse of the shift made when writing.
TindMultaJuros CodigoParaIndicadorMultaJuros(std::string_view s) {
    return static_cast<TindMultaJuros>(ValorDe(codIndicadorMultaJuros, s, "TindMultaJuros"));
}
std::string TipoCompraGovParaCodigo(TtpCompraGov v) { return CodigoDe(codTipoCompraGov, v); }
TtpCompraGov CodigoParaTipoCompraGov(std::string_view s) {
    return static_cast<TtpCompraGov>(ValorDe(codTipoCompraGov, s, "TtpCompraGov"));
}
std::string IndicadorPerecimentoParaCodigo(TindPerecimento v) {
    return CodigoDe(codIndicadorPerecimento, v);
}
TindPerecimento CodigoParaIndicadorPerecimento(std::string_view s) {
    return static_cast<TindPerecimento>(
        ValorDe(codIndicadorPerecimento, s, "TindPerecimento"));
}

// Every value other than moNFCe gives "NFe", including one outside the enumeration.
std::string ModeloDFParaPrefixo(TpcnModeloDF v) { return v == moNFCe ? "NFCe" : "NFe"; }

double VersaoDFParaDbl(TpcnVersaoDF v) {
    switch (v) {
        case ve200: return 2.00;
        case ve300: return 3.00;
        case ve310: return 3.10;
        case ve400: return 4.00;
    }
    // Reached only by a number that is none of the listed versions, for example one cast from an
    // integer.
    return 0;
}

// Rounds down to the nearest known version, so 3.05 gives ve300 and 1.00 gives ve200. Each number
// falls in some band, which is why ok is true for all of them and does not tell whether the
// version was an exact one.
TpcnVersaoDF DblParaVersaoDF(bool& ok, double v) {
    ok = true;
    // A value that is not a number compares false everywhere and gives ve200.
    if (v >= 4.00) return ve400;
    // The tests must run from the highest version down, as 4.00 would also pass the lower ones.
    // The literal is the same one VersaoDFParaDbl returns, so ve310 survives the round trip; a
    // computed value just under 3.10 falls to ve300.
    if (v >= 3.10) return ve310;
    if (v >= 3.00) return ve300;
    return ve200;
}

double VersaoQrCodeParaDbl(TpcnVersaoQrCode v) {
    switch (v) {
        case veqr100: return 1;
        case veqr200: return 2;
        case veqr300: return 3;
        // veqr000 is served here together with any unknown number.
        default: return 0;
    }
}

// The size test protects the index: a layout number past the list gives schErro.
TSchemaNFe LayOutParaSchema(TLayOut v) {
    return v < std::size(schemaPorLayOut) ? schemaPorLayOut[v] : schErro;
}

std::string SchemaNFeParaStr(TSchemaNFe v) {
    // Drops the "sch" prefix and keeps the case of the rest: schenvEvento gives "envEvento". A
    // number past the list gives an empty text.
    return v < std::size(nomesSchemaNFe) ? std::string(nomesSchemaNFe[v].substr(3))
                                         : std::string();
}

std::string FormaPagamentoParaDescricao(TpcnFormaPagamento v, std::string_view xPag) {
    // The free text replaces the name only for fpOutro and only when it is filled in. With any
    // other form of payment xPag is ignored, so a stray description cannot hide the real one.
    if (v == fpOutro && !xPag.empty()) return std::string(xPag);
    return EnumeradoParaStr(v, tabFormaPagamentoDescricao);
}

// The wording of the freight modes depends on the layout version: mfContaEmitente reads "0 -
// EMITENTE" up to 3.10 and "0 - REMETENTE" in 4.00. Pass the version of the document being
// printed, not the current one.
std::string ModalidadeFreteParaDescricao(TpcnModalidadeFrete v, TpcnVersaoDF versao) {
    switch (versao) {
        case ve200:
        case ve300:
        case ve310: return EnumeradoParaStr(v, tabModalidadeFreteAte310);
        case ve400: return EnumeradoParaStr(v, tabModalidadeFrete400);
    }
    return {};
}

// A switch and not a list by number, because 0 is a valid code and the codes jump from 4 to 9. An
// unknown number is shown in front of the fallback text: 7 gives "7NÃO DEFINIDO".
std::string RestricaoVeiculoParaDescricao(int n) {
    switch (n) {
        case 0: return "0-NÃO HÁ";
        case 1: return "1-ALIENAÇÃO FIDUCIÁRIA";
        case 2: return "2-RESERVA DE DOMICÍLIO";
        case 3: return "3-RESERVA DE DOMÍNIO";
        case 4: return "4-PENHOR DE VEÍCULOS";
        case 9: return "9-OUTRAS";
        default: return std::to_string(n) + "NÃO DEFINIDO";
    }
}

std::string CorVeiculoParaDescricao(std::string_view cCor) {
    std::string r;
    // A text that is not a number becomes 0, which TextoPorNumero refuses, so it ends in the same
    // fallback as a number past 16. The fallback shows the text received and not the 0.
    if (TextoPorNumero(descCorVeiculo, rtl::StrToIntDef(cCor, 0), r)) return r;
    return std::string(cCor) + "NÃO DEFINIDA";
}

// Only the capital letters "R" and "N" are known. Unlike the other vehicle texts, the fallback
// does not repeat the value received.
std::string VINParaDescricao(std::string_view vin) {
    if (vin == "R") return "R-REMARCADO";
    if (vin == "N") return "N-NORMAL";
    return "NÃO DEFINIDA";
}

std::string EspecieVeiculoParaDescricao(int n) {
    std::string r;
    // Valid from 1 to 7; 0 and 8 take the fallback.
    if (TextoPorNumero(descEspecieVeiculo, n, r)) return r;
    return std::to_string(n) + "NÃO DEFINIDA";
}

std::string TipoVeiculoParaDescricao(int n) {
    std::string r;
    // Valid from 1 to 26, the length of descTipoVeiculo; adding a text at the end widens the range
    // with no change here.
    if (TextoPorNumero(descTipoVeiculo, n, r)) return r;
    return std::to_string(n) + "NÃO DEFINIDO";
}

std::string CombustivelParaDescricao(std::string_view tpComb) {
    std::string r;
    // Works as in CorVeiculoParaDescricao: "16" gives "16-ÁLCOOL/GASOLINA", while "19" is past the
    // 18 texts and comes back in front of the fallback.
    if (TextoPorNumero(descCombustivel, rtl::StrToIntDef(tpComb, 0), r)) return r;
    return std::string(tpComb) + "NÃO DEFINIDO";
}

}  // namespace quarv
