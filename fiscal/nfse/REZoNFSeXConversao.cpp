/*
 * Converts between the NFS-e enumerations and the texts used in files and on screen, between
 * municipality and country code systems, and pulls values out of XML text. The enumerations rest
 * on constant tables of value and text; one macro list names those tables and yields both the
 * conversion functions and the descriptors. Municipality codes use sorted pairs in one direction
 * and an index built at compile time in the other. The routines keep no changing state, and those
 * that find nothing mostly answer with a fixed value instead of an error.
 */
#include "fiscal/nfse/REZoNFSeXConversao.h"

#include <algorithm>
#include <array>

#include "fiscal/dfe/pcnConversaoTabela.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/StringList.h"

namespace quarv::nfse {

namespace {

// Touches only A to Z, so the result does not depend on the locale and the bytes of UTF-8 accented
// letters pass unchanged.
inline char MinusculaAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Compares ignoring the case of ASCII letters only; accented letters must match byte for byte.
bool IgualAscii(std::string_view a, std::string_view b) {
    // Needed before the loop, which indexes both texts with the size of the first.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (MinusculaAscii(a[i]) != MinusculaAscii(b[i])) return false;
    return true;
}

// ---- Providers ---------------------------------------------------------------

#define QUARV_PROVEDOR_NOME(nome) #nome,
// A provider's position here is used as its enumerator value by StrToProvedor and ProvedorToStr,
// so the list must follow the enumeration's order. More names than QuantidadeProvedores does not
// compile; fewer would leave empty names at the end.
constexpr std::array<std::string_view, QuantidadeProvedores> NomesProvedores = {
    QUARV_PROVEDORES_NFSE(QUARV_PROVEDOR_NOME)};
#undef QUARV_PROVEDOR_NOME

// ---- Code tables ---------------------------------------------------------------

constexpr TParEnumerado TabVersao[] = {{ve100, "1.00"}, {ve101, "1.01"}, {ve102, "1.02"},
                                       {ve103, "1.03"}, {ve200, "2.00"}, {ve201, "2.01"},
                                       {ve202, "2.02"}, {ve203, "2.03"}, {ve204, "2.04"}};
// Texts for showing the service to a person. The table is listed below with a writing function
// only, so changing a text breaks no reading function made from that list.
constexpr TParEnumerado TabServico[] = {
    {svRecepcionar, "Recepcionar Lote Assíncrono"},
    {svConsultarSituacao, "Consultar a Situacao"},
    {svConsultarLote, "Consultar o Lote de Rps"},
    {svConsultarNFSeRps, "Consultar NFSe Por Rps"},
    {svConsultarNFSe, "Consultar NFSe"},
    {svConsultarNFSePorFaixa, "Consultar NFSe Por Faixa"},
    {svConsultarNFSeServicoPrestado, "Consultar NFSe Serviço Prestado"},
    {svConsultarNFSeServicoTomado, "Consultar NFSe Serviço Tomado"},
    {svCancelarNFSe, "Cancelar NFSe"},
    {svGerarNFSe, "Gerar NFSe"},
    {svGerarLote, "Gerar Lote de RPS"},
    {svRecepcionarSincrono, "Recepcionar Lote Síncrono"},
    {svSubstituirNFSe, "Substituir NFSe"},
    {svAbrirSessao, "Abrir Sessão"},
    {svFecharSessao, "Fechar Sessão"},
    {svTesteEnvio, "Teste"},
    {svTodos, "Todos"},
    {svGerarToken, "Gerar Token"},
    {svEnviarEvento, "Enviar Evento"},
    {svConsultarEvento, "Consultar Evento"},
    {svConsultarDFe, "Consultar DFe"},
    {svConsultarParam, "Consultar Parâmetros"},
    {svConsultarSeqRps, "Consultar Sequencia de Rps"},
    {svConsultarLinkNFSe, "Consultar Link da NFSe"},
    {svConsultarNFSePorChave, "Consultar NFSe Por Chave"}};
// Also a table used for writing only; its texts are descriptions, not codes.
constexpr TParEnumerado TabModoEnvio[] = {{mdAutomatico, "Automatico"},
                                          {mdLoteAssincrono, "Enviar Lote Assíncrono"},
                                          {mdLoteSincrono, "Enviar Lote Síncrono"},
                                          {mdGerarNFSe, "Gerar NFSe"},
                                          {mdTesteEnvio, "Teste de Envio de Lote"}};
constexpr TParEnumerado TabStatusNFSe[] = {{snNormal, "1"}, {snCancelado, "2"}, {snSubstituido, "3"}};
// Builds each pair from one number: 101 gives {no101, "101"}. Code and enumerator therefore cannot
// drift apart, and a new code is added to QUARV_NATUREZAS_NFSE alone. Codes that need a
// description also need a row in DescNatureza.
#define QUARV_NATUREZA_PAR(n) {no##n, #n},
constexpr TParEnumerado TabNatureza[] = {QUARV_NATUREZAS_NFSE(QUARV_NATUREZA_PAR)};
#undef QUARV_NATUREZA_PAR
constexpr TParEnumerado TabTipoEmissao[] = {{teNormalNFSe, "N"}, {teContigenciaNFSe, "C"}};
constexpr TParEnumerado TabEmpreitada[] = {{EgConstrucaoCivil, "1"}, {EgOutros, "2"}};
constexpr TParEnumerado TabTipoFrete[] = {{tf0, "0"}, {tf1, "1"}};
constexpr TParEnumerado TabCanhoto[] = {{tcNenhum, "0"}, {tcCabecalho, "1"}, {tcRodape, "2"}};
// The codes have gaps: "01", "05" and "06" have no row. The text must come from the table and not
// from the enumerator's position.
constexpr TParEnumerado TabRegRec[] = {
    {regNenhum, ""},       {regMovimento, "00"},     {regCancelado, "02"},     {regIsento, "03"},
    {regImune, "04"},      {regNaoIncidencia, "07"}, {regEstimativa, "08"},    {regSocLiberal, "09"},
    {regSimplesNacional, "11"}, {regMEI, "12"}};
// "02" is not used here, so from "03" on the number is not the enumerator's position either.
constexpr TParEnumerado TabFrmRec[] = {{frmNenhum, ""},          {frmNormal, "00"},
                                       {frmRetidoNaFonte, "01"}, {frmSimplesNacional, "03"},
                                       {frmFixoAnual, "04"},     {frmSemRecolhimento, "05"},
                                       {frmDevidoOutroMunicipio, "06"}, {frmFixoMensal, "07"}};
// The letters jump from D to J. DescOperacao further down describes the same five values in this
// order.
constexpr TParEnumerado TabOperacao[] = {{opSemDeducao, "A"},
                                         {opComDeducaoMateriais, "B"},
                                         {opImuneIsenta, "C"},
                                         {opDevolucaoSimplesRemessa, "D"},
                                         {opIntermediario, "J"}};
constexpr TParEnumerado TabUnidadeIPM[] = {{ui1, "1"}, {ui2, "2"}, {ui3, "3"}, {ui4, "4"},
                                           {ui5, "5"}, {ui6, "6"}, {ui7, "7"}};
constexpr TParEnumerado TabTipoConsultaCodigo[] = {{tcn1, "1"}, {tcn2, "2"}, {tcn3, "3"}, {tcn4, "4"},
                                                   {tcn5, "5"}, {tcn6, "6"}, {tcn7, "7"}};
constexpr TParEnumerado TabTipoLancamento[] = {{tlN, "N"}, {tlT, "T"}, {tlP, "P"}, {tlR, "R"}, {tlC, "C"}};
// Each code is one more than the row's position in this table, so casting a code straight to the
// enumeration is not a substitute for the lookup.
constexpr TParEnumerado TabtpEmit[] = {{tePrestador, "1"}, {teTomador, "2"}, {teIntermediario, "3"}};
constexpr TParEnumerado TabOptanteSN[] = {{osnNaoOptante, "1"}, {osnOptanteMEI, "2"}, {osnOptanteMEEPP, "3"}};
constexpr TParEnumerado TabRegimeApuracaoSN[] = {{raFederaisMunicipalpeloSN, "1"},
                                                 {raFederaisSN, "2"},
                                                 {raFederaisMunicipalforaSN, "3"}};

// Provider base tables (their order matters for the lookup rules).
constexpr TParEnumerado TabSituacaoLoteRps[] = {{sLoteNaoRecebido, "1"},
                                                {sLoteNaoProcessado, "2"},
                                                {sLoteProcessadoErro, "3"},
                                                {sLoteProcessadoSucesso, "4"}};
// Yes and no are "1" and "2" here, not "1" and "0" as in some other tables of this unit.
constexpr TParEnumerado TabSimNaoEscrita[] = {{snSim, "1"}, {snNao, "2"}};
// Reading accepts one more text for snNao than writing does. Keeping two tables leaves the writing
// one with a single text for each value.
constexpr TParEnumerado TabSimNaoLeitura[] = {{snSim, "1"}, {snNao, "2"}, {snNao, ""}};
constexpr TParEnumerado TabSimNaoOpc[] = {{snoSim, "1"}, {snoNao, "2"}, {snoVazio, ""}};
// The codes have no leading zero, so they run from one to two characters; DescRegimeEspecial
// repeats the numbers inside its texts.
constexpr TParEnumerado TabRegimeEspecial[] = {
    {retNenhum, ""},
    {retMicroempresaMunicipal, "1"},
    {retEstimativa, "2"},
    {retSociedadeProfissionais, "3"},
    {retCooperativa, "4"},
    {retMicroempresarioIndividual, "5"},
    {retMicroempresarioEmpresaPP, "6"},
    {retLucroReal, "7"},
    {retLucroPresumido, "8"},
    {retSimplesNacional, "9"},
    {retImune, "10"},
    {retEmpresaIndividualRELI, "11"},
    {retEmpresaPP, "12"},
    {retMicroEmpresario, "13"},
    {retOutros, "14"}};
constexpr TParEnumerado TabIssRetido[] = {
    {stRetencao, "1"}, {stNormal, "2"}, {stSubstituicao, "3"}, {stNenhum, ""}};
// The rows are not in code order: "2" belongs to the intermediary and comes third. Sorting them
// could change which row a lookup meets first.
constexpr TParEnumerado TabResponsavelRetencao[] = {
    {rtTomador, "1"}, {rtPrestador, ""}, {rtIntermediario, "2"}, {rtNenhum, ""}};
constexpr TParEnumerado TabTipoPessoa[] = {{tpPFNaoIdentificada, "1"},
                                           {tpPF, "2"},
                                           {tpPJdoMunicipio, "3"},
                                           {tpPJforaMunicipio, "4"},
                                           {tpPJforaPais, "5"}};
// DescExigibilidade must have a row for each value added here, or the value has a code without a
// description.
constexpr TParEnumerado TabExigibilidade[] = {
    {exiExigivel, "1"},  {exiNaoIncidencia, "2"},           {exiIsencao, "3"},
    {exiExportacao, "4"}, {exiImunidade, "5"},              {exiSuspensaDecisaoJudicial, "6"},
    {exiSuspensaProcessoAdministrativo, "7"}, {exiISSFixo, "8"}};
// trNenhum has the code "0" but stands last, so the row order is not the numeric order.
constexpr TParEnumerado TabTipoRps[] = {{trRPS, "1"}, {trNFConjugada, "2"}, {trCupom, "3"}, {trNenhum, "0"}};
constexpr TParEnumerado TabSituacaoTrib[] = {{tsTributadaNoPrestador, "tp"},
                                             {tsTibutadaNoTomador, "tt"},
                                             {tsIsenta, "is"},
                                             {tsImune, "im"},
                                             {tsNaoTributada, "nt"}};
// One-letter codes that follow no alphabetical order. DescTributacao starts each description with
// the same letter.
constexpr TParEnumerado TabTributacao[] = {
    {ttIsentaISS, "C"},     {ttNaoIncidencianoMunic, "E"}, {ttImune, "F"},
    {ttExigibilidadeSusp, "K"}, {ttNaoTributavel, "N"},    {ttTributavel, "T"},
    {ttTributavelFixo, "G"}, {ttTributavelSN, "H"},        {ttMEI, "M"}};
constexpr TParEnumerado TabTipoDeducao[] = {{tdNenhum, "1"},     {tdMateriais, "2"}, {tdPercentual, "3"},
                                            {tdEquipamentos, "4"}, {tdValor, "5"},   {tdVeiculacao, "6"},
                                            {tdOutras, "7"}};
constexpr TParEnumerado TabDeducaoPor[] = {{dpNenhum, ""}, {dpPercentual, "Percentual"}, {dpValor, "Valor"}};
// The letters overlap with those of TabTributacao but differ in meaning: "F" is immunity there and
// taxation outside the city here. The two tables cannot stand in for each other.
constexpr TParEnumerado TabTipoTributacaoRPS[] = {
    {ttTribnoMun, "T"},        {ttTribforaMun, "F"},        {ttTribnoMunIsento, "A"},
    {ttTribforaMunIsento, "B"}, {ttTribnoMunImune, "M"},    {ttTribforaMunImune, "N"},
    {ttTribnoMunSuspensa, "X"}, {ttTribforaMunSuspensa, "V"}, {ttExpServicos, "P"}};
constexpr TParEnumerado TabCondicaoPag[] = {{cpAVista, "1"},
                                            {cpNaApresentacao, "2"},
                                            {cpAPrazo, "3"},
                                            {cpCartaoDebito, "4"},
                                            {cpCartaoCredito, "5"}};
constexpr TParEnumerado TabStatusRPS[] = {{srNormal, "1"}, {srCancelado, "2"}};

// National standard.
constexpr TParEnumerado TabcMotivo[] = {{ms01, "01"}, {ms02, "02"}, {ms03, "03"},
                                        {ms04, "04"}, {ms05, "05"}, {ms99, "99"}};
constexpr TParEnumerado TabmdPrestacao[] = {{mp0, "0"}, {mp1, "1"}, {mp2, "2"}, {mp3, "3"}, {mp4, "4"}};
constexpr TParEnumerado TabvincPrest[] = {{vp0, "0"}, {vp1, "1"}, {vp2, "2"}, {vp3, "3"},
                                          {vp4, "4"}, {vp5, "5"}, {vp6, "6"}};
// These codes have two digits with a leading zero, unlike the one-digit tables around them. The
// zero is part of the text: mcp01 is written "01", not "1".
constexpr TParEnumerado TabmecAFComexP[] = {{mcp00, "00"}, {mcp01, "01"}, {mcp02, "02"},
                                            {mcp03, "03"}, {mcp04, "04"}, {mcp05, "05"},
                                            {mcp06, "06"}, {mcp07, "07"}, {mcp08, "08"}};
constexpr TParEnumerado TabmecAFComexT[] = {
    {mct00, "00"}, {mct01, "01"}, {mct02, "02"}, {mct03, "03"}, {mct04, "04"}, {mct05, "05"},
    {mct06, "06"}, {mct07, "07"}, {mct08, "08"}, {mct09, "09"}, {mct10, "10"}, {mct11, "11"},
    {mct12, "12"}, {mct13, "13"}, {mct14, "14"}, {mct15, "15"}, {mct16, "16"}, {mct17, "17"},
    {mct18, "18"}, {mct19, "19"}, {mct20, "20"}, {mct21, "21"}, {mct22, "22"}, {mct23, "23"},
    {mct24, "24"}, {mct25, "25"}, {mct26, "26"}};
constexpr TParEnumerado TabmovTempBens[] = {{mtb0, "0"}, {mtb1, "1"}, {mtb2, "2"}, {mtb3, "3"}};
constexpr TParEnumerado Tabcateg[] = {{cls1, "1"}, {cls2, "2"}, {cls3, "3"}, {cls4, "4"}, {cls5, "5"}};
constexpr TParEnumerado Tabobjeto[] = {{ols1, "1"}, {ols2, "2"}, {ols3, "3"},
                                       {ols4, "4"}, {ols5, "5"}, {ols6, "6"}};
constexpr TParEnumerado TabcategVeic[] = {{cv00, "00"}, {cv01, "01"}, {cv02, "02"}, {cv03, "03"},
                                          {cv04, "04"}, {cv05, "05"}, {cv06, "06"}, {cv07, "07"},
                                          {cv08, "08"}, {cv09, "09"}, {cv10, "10"}};
constexpr TParEnumerado Tabrodagem[] = {{rod1, "1"}, {rod2, "2"}};
// The codes run from 1 to 8 and then jump to 99, so the last row cannot be derived from its
// position.
constexpr TParEnumerado TabtpDedRed[] = {{tdr1, "1"}, {tdr2, "2"}, {tdr3, "3"}, {tdr4, "4"}, {tdr5, "5"},
                                         {tdr6, "6"}, {tdr7, "7"}, {tdr8, "8"}, {tdr99, "99"}};
constexpr TParEnumerado TabtribISSQN[] = {{tis1, "1"}, {tis2, "2"}, {tis3, "3"}, {tis4, "4"}};
constexpr TParEnumerado TabtpImunidade[] = {{timNenhum, ""}, {tim0, "0"}, {tim1, "1"}, {tim2, "2"},
                                            {tim3, "3"},     {tim4, "4"}, {tim5, "5"}};
constexpr TParEnumerado TabtpRetISSQN[] = {{tri1, "1"}, {tri2, "2"}, {tri3, "3"}};
constexpr TParEnumerado TabtpBM[] = {{tbm1, "1"}, {tbm2, "2"}, {tbm3, "3"}};
constexpr TParEnumerado TabtpSusp[] = {{tsuNenhum, ""}, {tsu1, "1"}, {tsu2, "2"}};
constexpr TParEnumerado TabCSTPisCofins[] = {{cst00, "00"}, {cst01, "01"}, {cst02, "02"}, {cst03, "03"},
                                             {cst04, "04"}, {cst05, "05"}, {cst06, "06"}, {cst07, "07"},
                                             {cst08, "08"}, {cst09, "09"}};
constexpr TParEnumerado TabtpRetPisCofins[] = {{trp1, "1"}, {trp2, "2"}, {trpNenhum, ""}};
constexpr TParEnumerado TabindTotTrib[] = {{itt0, "0"}, {itt1, "1"}};
constexpr TParEnumerado TabambGer[] = {{ag1, "1"}, {ag2, "2"}};
constexpr TParEnumerado TabtpEmis[] = {{ten1, "1"}, {ten2, "2"}};
constexpr TParEnumerado TabprocEmi[] = {{pem1, "1"}, {pem2, "2"}, {pem3, "3"}};
constexpr TParEnumerado TabcNaoNIF[] = {{cnn0, "0"}, {cnn1, "1"}, {cnn2, "2"}};
constexpr TParEnumerado TabLocalPrestacao[] = {{lpMunicipio, "1"}, {lpForaMunicipio, "2"}};
// The event codes begin with a lower-case "e" and are not in ascending order. Each event listed
// here also has a row in TabDescricaoEvento; a new event needs both.
constexpr TParEnumerado TabTipoEvento[] = {
    {tevCancelamento, "e101101"},           {tevCancelamentoSubstituicao, "e105102"},
    {tevSolicitacaoAnaliseFiscal, "e101103"}, {tevCancelamentoDeferido, "e105104"},
    {tevCancelamentoIndeferido, "e105105"},  {tevConfirmacaoPrestador, "e202201"},
    {tevConfirmacaoTomador, "e203202"},      {tevConfirmacaoIntermediario, "e204203"},
    {tevConfirmacaoTacita, "e205204"},       {tevRejeicaoPrestador, "e202205"},
    {tevRejeicaoTomador, "e203206"},         {tevRejeicaoIntermediario, "e204207"},
    {tevAnulacaoRejeicao, "e205208"},        {tevCancelamentoOficio, "e305101"},
    {tevBloqueioOficio, "e305102"},          {tevDesbloqueioOficio, "e305103"}};
// Looked up by TipoEventoNFSeToDescricao. Some texts carry accents and others do not; the result
// is the text exactly as it stands here.
constexpr TParEnumerado TabDescricaoEvento[] = {
    {tevCancelamento, "Cancelamento de NFS-e"},
    {tevCancelamentoSubstituicao, "Cancelamento de NFS-e por Substituicao"},
    {tevSolicitacaoAnaliseFiscal, "Solicitacao de Analise Fiscal para Cancelamento de NFS-e"},
    {tevCancelamentoDeferido, "Cancelamento de NFS-e Deferido por Análise Fiscal"},
    {tevCancelamentoIndeferido, "Cancelamento de NFS-e Indeferido por Análise Fiscal"},
    {tevConfirmacaoPrestador, "Confirmação do Prestador"},
    {tevConfirmacaoTomador, "Confirmação do Tomador"},
    {tevConfirmacaoIntermediario, "Confirmação do Intermediário"},
    {tevConfirmacaoTacita, "Confirmação Tácita"},
    {tevRejeicaoPrestador, "Rejeição do Prestador"},
    {tevRejeicaoTomador, "Rejeição do Tomador"},
    {tevRejeicaoIntermediario, "Rejeição do Intermediário"},
    {tevAnulacaoRejeicao, "Anulação da Rejeição"},
    {tevCancelamentoOficio, "Cancelamento de NFS-e por Ofício"},
    {tevBloqueioOficio, "Bloqueio de NFS-e por Ofício"},
    {tevDesbloqueioOficio, "Desbloqueio de NFS-e por Ofício"}};
constexpr TParEnumerado TabParamMunic[] = {{pmAliquota, "Aliquota"},
                                           {pmHistoricoAliquota, "HistoricoAliquota"},
                                           {pmConvenio, "Convenio"},
                                           {pmRegimesEspeciais, "RegimesEspeciais"},
                                           {pmRetencoes, "Retencoes"},
                                           {pmBeneficios, "Beneficios"}};

// Description tables of the provider base.
constexpr TParEnumerado DescSituacaoLoteRps[] = {{sLoteNaoRecebido, "Lote Não Recebido"},
                                                 {sLoteNaoProcessado, "Lote Não Processado"},
                                                 {sLoteProcessadoErro, "Lote Processado com Erro"},
                                                 {sLoteProcessadoSucesso, "Lote Processado com Sucesso"}};
// retNenhum has a code row above but none here, so its description is whatever the lookup gives
// for a value it does not find.
constexpr TParEnumerado DescRegimeEspecial[] = {
    {retMicroempresaMunicipal, "1 - Microempresa municipal"},
    {retEstimativa, "2 - Estimativa"},
    {retSociedadeProfissionais, "3 - Sociedade de profissionais"},
    {retCooperativa, "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {retLucroReal, "7 - Lucro Real"},
    {retLucroPresumido, "8 - Lucro Presumido"},
    {retSimplesNacional, "9 - Simples Nacional"},
    {retImune, "10 - Imune"},
    {retEmpresaIndividualRELI, "11 - Empresa Individual de Resp. Limitada (EIRELI)"},
    {retEmpresaPP, "12 - Empresa de Pequeno Porte (EPP)"},
    {retMicroEmpresario, "13 - Microempresário"},
    {retOutros, "14 - Outros/Sem Vinculo"}};
// stNenhum has no description row, although TabIssRetido lists it.
constexpr TParEnumerado DescIssRetido[] = {
    {stRetencao, "1 - Sim"}, {stNormal, "2 - Nao"}, {stSubstituicao, "3 - Substituicao"}};
// The number at the start is part of the text and not the code from TabResponsavelRetencao, which
// has no "3". Text for documents must come from that table, not from here.
constexpr TParEnumerado DescResponsavel[] = {
    {rtTomador, "1 - Tomador"}, {rtPrestador, "3 - Prestador"}, {rtIntermediario, "2 - Intermediário"}};
constexpr TParEnumerado DescExigibilidade[] = {
    {exiExigivel, "1 - Exigível"},
    {exiNaoIncidencia, "2 - Não Incidência"},
    {exiIsencao, "3 - Isenção"},
    {exiExportacao, "4 - Exportação"},
    {exiImunidade, "5 - Imunidade"},
    {exiSuspensaDecisaoJudicial, "6 - Suspensa Decisao Judicial"},
    {exiSuspensaProcessoAdministrativo, "7 - Suspensa Processo Administrativo"},
    {exiISSFixo, "8 - ISS Fixo"}};
constexpr TParEnumerado DescTributacao[] = {{ttIsentaISS, "C - Isenta de ISS"},
                                            {ttNaoIncidencianoMunic, "E - Não Incidência no Município"},
                                            {ttImune, "F - Imune"},
                                            {ttExigibilidadeSusp, "K - Exigibilidade Susp.Dec.J/Proc.A"},
                                            {ttNaoTributavel, "N - Não Tributável"},
                                            {ttTributavel, "T - Tributável"},
                                            {ttTributavelFixo, "G - Tributável Fixo"},
                                            {ttTributavelSN, "H - Tributável S.N."},
                                            {ttMEI, "M - Micro Empreendedor Individual(MEI)"}};
// The number at the start of a text is not always the code: no52 is written as "52" but described
// as "9 - ...", and no51 shows "5.1". Never cut the code out of a description; use
// NaturezaOperacaoToStr instead.
constexpr TParEnumerado DescNatureza[] = {
    {no1, "1 - Tributação no município"},
    {no2, "2 - Tributação fora do município"},
    {no3, "3 - Isenção"},
    {no4, "4 - Imune"},
    {no5, "5 - Exigibilidade susp. por decisão judicial"},
    {no6, "6 - Exigibilidade susp. por proced. adm."},
    {no51, "5.1 - Tributacao No Municipio com retenção de ISS"},
    {no52, "9 - Tributacao No Municipio Sem Retenção de ISS"},
    {no58, "5.8 - Não tributável"},
    {no59, "7 - Simples Nacional (Dentro Estado)"},
    {no61, "6.1 - Tributacao No Municipio Com Retenção de ISS"},
    {no62, "6.2 - Tributacao No Municipio Sem Retenção de ISS"},
    {no63, "6.3 - Tributação fora do municipio com retenção de ISS"},
    {no64, "6.4 - Tributacao fora do municipio sem retenção de ISS"},
    {no68, "6.8 - Não tributável"},
    {no69, "8 - Simples Nacional (Fora Estado)"},
    {no78, "7.8 - Não tributável"},
    {no79, "7.9 - Imposto recolhido pelo regime único de arrecadação"},
    {no101, "101 - ISS devido no município"},
    {no103, "103 - ISENTO"},
    {no106, "106 - ISS FIXO"},
    {no107, "107 - ISS devido para o Municipio (Simples Nacional)"},
    {no108, "108 - ISS devido para outro Muinicipio (Simples Nacional)"},
    {no110, "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)"},
    {no111, "111 - ISS RECOLHIDO NO PROJETO"},
    {no112, "112 - ISS NÃO TRIBUTÁVEL"},
    {no113, "113 - Nota Eletronica Avulsa"},
    {no114, "104 - ISS devido para origem prestado outro Município"},
    {no115, "115 - ISS devido para municipio, prestado em outro municipio"},
    {no121, "121 - ISS Fixo (Sociedade de Profissionais)"},
    {no201, "201 - ISS retido pelo tomador ou intermediário do serviço"},
    {no301, "301 - Operação imune, isenta ou não tributada"},
    {no501, "501 - ISS devido no município (Simples Nacional)"},
    {no511, "511 - Prestação de serviço no município - iss mensal sem retenção na fonte"},
    {no512, "512 - Prestação de serviço no município - iss mensal com retenção na fonte"},
    {no515, "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte"},
    {no521, "521 - Construção civil - no município - iss mensal sem retenção na fonte"},
    {no522, "522 - Construção civil - no município - iss mensal com retenção na fonte"},
    {no539, "539 - Prestacao de serviço - recolhimento antecipado"},
    {no541, "541 - MEI (Simples Nacional)"},
    {no549, "549 - Prestacao de serviço - isento ou imune - nao tributavel"},
    {no601, "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)"},
    {no611, "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte"},
    {no612, "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte"},
    {no613, "613 - Prestação de serviço em outro município - iss mensal devido no local da prestaçâo"},
    {no615, "615 - Prestação de serviço em outro município - devido em outro município - semretenção na fonte"},
    {no621, "621 - Construção civil - outro município - iss mensal sem retenção na fonte"},
    {no622, "622 - Construção civil - em outro município - iss mensal com retenção na fonte"},
    {no701, "701 - Operação imune, isenta ou não tributada (Simples Nacional)"},
    {no711, "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte"},
    {no712, "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte"},
    {no901, "901 - ISS retido ou sujeito à substituição tributária devido no município"},
    {no902, "902 - ISS retido ou sujeito à substituição tributária devido para outro município"},
    {no911, "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção"},
    {no912, "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção"},
    {no921, "921 - ISS a ser recolhido pelo prestador do serviço"},
    {no931, "931 - Serviço imune, isento ou não tributado"},
    {no951, "951 - ISS retido ou sujeito à substituição tributária no município (prestador optante pelo Simples Nacional)"},
    {no952, "952 - ISS retido ou sujeito à substituição tributária, devido para outro município (prestador optante pelo Simples"},
    {no971, "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples Nacional)"},
    {no981, "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)"},
    {no991, "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)"}};

// Indexed directly by the enumerator, unlike the tables of pairs above. The order must be that of
// TOperacaoNFSe, and a value inserted in the middle would shift the descriptions after it.
constexpr std::string_view DescOperacao[] = {"A - Sem Dedução", "B - Com Dedução/Materiais",
                                             "C - Imune/Isenta de ISSQN", "D - Devolução/Simples Remessa",
                                             "J - Intermediario"};

// The list of every two-way table of this unit.
#define TABELAS_NFSE(X, X2, L, E)                                                                 \
    X(TVersaoNFSe, VersaoNFSeToStr, StrToVersaoNFSe, TabVersao)                                    \
    E(TServicoNFSe, ServicoNFSeToStr, TabServico)                                                   \
    E(TModoEnvio, ModoEnvioToStr, TabModoEnvio)                                                     \
    X(TStatusNFSe, StatusNFSeToStr, StrToStatusNFSe, TabStatusNFSe)                                \
    X(TnfseNaturezaOperacao, NaturezaOperacaoToStr, StrToNaturezaOperacao, TabNatureza)           \
    E(TTipoEmissao, TipoEmissaoToStr, TabTipoEmissao)                                               \
    E(TEmpreitadaGlobal, EmpreitadaGlobalToStr, TabEmpreitada)                                      \
    X(TTipoFrete, TipoFreteToStr, StrToTipoFrete, TabTipoFrete)                                     \
    E(TnfseCanhoto, CanhotoToStr, TabCanhoto)                                                       \
    X(TRegRec, RegRecToStr, StrToRegRec, TabRegRec)                                                 \
    X(TFrmRec, FrmRecToStr, StrToFrmRec, TabFrmRec)                                                 \
    X(TOperacaoNFSe, OperacaoNFSeToStr, StrToOperacaoNFSe, TabOperacao)                             \
    X(TUnidadeIPM, UnidadeIPMToStr, StrToUnidadeIPM, TabUnidadeIPM)                                 \
    E(TTipoConsultaNFSeCodigo, TipoConsultaNFSeToStr, TabTipoConsultaCodigo)                        \
    X(TTipoLancamento, TipoLancamentoToStr, StrToTipoLancamento, TabTipoLancamento)                 \
    X(TtpEmit, tpEmitToStr, StrTotpEmit, TabtpEmit)                                                 \
    X(TOptanteSN, OptanteSNToStr, StrToOptanteSN, TabOptanteSN)                                     \
    X(TRegimeApuracaoSN, RegimeApuracaoSNToStr, StrToRegimeApuracaoSN, TabRegimeApuracaoSN)         \
    X(TcMotivo, MotivoSubstituicaoToStr, StrToMotivoSubstituicao, TabcMotivo)                       \
    X(TmdPrestacao, ModoPrestacaoToStr, StrToModoPrestacao, TabmdPrestacao)                         \
    X(TvincPrest, VinculoPrestacaoToStr, StrToVinculoPrestacao, TabvincPrest)                       \
    X(TmecAFComexP, MecAFComexPToStr, StrToMecAFComexP, TabmecAFComexP)                             \
    X(TmecAFComexT, MecAFComexTToStr, StrToMecAFComexT, TabmecAFComexT)                             \
    X(TmovTempBens, MovimentacaoTempBensToStr, StrToMovimentacaoTempBens, TabmovTempBens)           \
    X(Tcateg, CategoriaLsadppuToStr, StrToCategoriaLsadppu, Tabcateg)                               \
    X(Tobjeto, ObjetoLsadppuToStr, StrToObjetoLsadppu, Tabobjeto)                                   \
    X(TcategVeic, CategoriaVeiculoToStr, StrToCategoriaVeiculo, TabcategVeic)                       \
    X(Trodagem, RodagemToStr, StrToRodagem, Tabrodagem)                                             \
    X(TtpDedRed, TipoDeducaoReducaoToStr, StrToTipoDeducaoReducao, TabtpDedRed)                     \
    X(TtribISSQN, TributacaoISSQNToStr, StrToTributacaoISSQN, TabtribISSQN)                         \
    X(TtpImunidade, TipoImunidadeToStr, StrToTipoImunidade, TabtpImunidade)                         \
    X(TtpRetISSQN, TipoRetencaoISSQNToStr, StrToTipoRetencaoISSQN, TabtpRetISSQN)                   \
    X(TtpBM, TipoBeneficioMunicipalToStr, StrToTipoBeneficioMunicipal, TabtpBM)                     \
    X(TtpSusp, TipoSuspensaoToStr, StrToTipoSuspensao, TabtpSusp)                                   \
    X(TCSTPisCofins, CSTPisCofinsToStr, StrToCSTPisCofins, TabCSTPisCofins)                         \
    X(TtpRetPisCofins, TipoRetencaoPisCofinsToStr, StrToTipoRetencaoPisCofins, TabtpRetPisCofins)   \
    X(TindTotTrib, IndicadorTotalTributosToStr, StrToIndicadorTotalTributos, TabindTotTrib)         \
    L(TambGer, StrToAmbienteGerador, TabambGer)                                                     \
    L(TtpEmis, StrToTipoEmissaoNacional, TabtpEmis)                                                 \
    L(TprocEmi, StrToProcessoEmissao, TabprocEmi)                                                   \
    X(TcNaoNIF, CodigoNaoNIFToStr, StrToCodigoNaoNIF, TabcNaoNIF)                                   \
    E(TLocalPrestacao, LocalPrestacaoToStr, TabLocalPrestacao)                                      \
    X(TTipoEventoNFSe, TipoEventoNFSeToStr, StrToTipoEventoNFSe, TabTipoEvento)                     \
    E(TParametroMunicipal, ParamMunicToStr, TabParamMunic)

}  // namespace

// Expands the list into the conversion functions. An X row names functions for both directions, E
// only the one from value to text, and L only the one from text to value. A new enumeration needs
// its table and one row in the list; the descriptors below then follow by themselves.
QUARV_FUNCOES(TABELAS_NFSE)

std::span<const TDescritorEnumerado> DescritoresConversaoNFSe() {
    // Built once, on the first call. Being static, it outlives the call, so the returned span
    // stays valid until the program ends.
    static const TDescritorEnumerado descritores[] = {QUARV_DESCRITORES(TABELAS_NFSE)};
    return descritores;
}

// Uses the description table; TipoEventoNFSeToStr gives the code for the same value.
std::string TipoEventoNFSeToDescricao(TTipoEventoNFSe v) {
    return EnumeradoParaStr(static_cast<int>(v), TabDescricaoEvento);
}

std::string OperacaoNFSeToDescricao(TOperacaoNFSe v) {
    // The bound is checked because the value is used as an index; one past the last description
    // gives an empty text.
    return v < std::size(DescOperacao) ? std::string(DescOperacao[v]) : std::string();
}

// Finds the provider by name, ignoring ASCII case, so "padraonacional" matches PadraoNacional. The
// scan is linear and the first match wins. An unknown name gives proNenhum, which the city
// selection turns into an error.
TnfseProvedor StrToProvedor(std::string_view nome) {
    // Both sides of the comparison carry the "pro" prefix, so it has no effect on which name
    // matches, and `nome` has to come without it.
    const std::string procurado = "pro" + std::string(nome);
    for (size_t i = 0; i < NomesProvedores.size(); ++i)
        if (IgualAscii("pro" + std::string(NomesProvedores[i]), procurado))
            return static_cast<TnfseProvedor>(i);
    return proNenhum;
}

std::string ProvedorToStr(TnfseProvedor p) {
    // The range test protects the index; a value beyond the list gives an empty name.
    return p < NomesProvedores.size() ? std::string(NomesProvedores[p]) : std::string();
}

// Each use defines one TTabelasProvedor function that hands out a base table, so the tables
// themselves can stay private to this unit. The result refers to constant data and is valid for
// the whole run.
#define QUARV_TABELA_PROVEDOR(nome, tabela) \
    TTabelaEnumerado TTabelasProvedor::nome() { return tabela; }
QUARV_TABELA_PROVEDOR(SituacaoLoteRps, TabSituacaoLoteRps)
QUARV_TABELA_PROVEDOR(SimNaoEscrita, TabSimNaoEscrita)
QUARV_TABELA_PROVEDOR(SimNaoLeitura, TabSimNaoLeitura)
QUARV_TABELA_PROVEDOR(SimNaoOpc, TabSimNaoOpc)
QUARV_TABELA_PROVEDOR(RegimeEspecialTributacao, TabRegimeEspecial)
QUARV_TABELA_PROVEDOR(IssRetido, TabIssRetido)
QUARV_TABELA_PROVEDOR(ResponsavelRetencao, TabResponsavelRetencao)
QUARV_TABELA_PROVEDOR(TipoPessoaNFSe, TabTipoPessoa)
QUARV_TABELA_PROVEDOR(ExigibilidadeISS, TabExigibilidade)
QUARV_TABELA_PROVEDOR(TipoRps, TabTipoRps)
QUARV_TABELA_PROVEDOR(SituacaoTrib, TabSituacaoTrib)
QUARV_TABELA_PROVEDOR(Tributacao, TabTributacao)
QUARV_TABELA_PROVEDOR(TipoDeducao, TabTipoDeducao)
QUARV_TABELA_PROVEDOR(DeducaoPor, TabDeducaoPor)
QUARV_TABELA_PROVEDOR(TipoTributacaoRPS, TabTipoTributacaoRPS)
QUARV_TABELA_PROVEDOR(CondicaoPag, TabCondicaoPag)
QUARV_TABELA_PROVEDOR(StatusRPS, TabStatusRPS)
#undef QUARV_TABELA_PROVEDOR

std::string SituacaoLoteRpsDescricaoPadrao(TSituacaoLoteRps v) {
    // Like the other DescricaoPadrao functions, it looks the value up in the Desc table and not in
    // the code table, so the result is meant for people.
    return EnumeradoParaStr(static_cast<int>(v), DescSituacaoLoteRps);
}
std::string RegimeEspecialTributacaoDescricaoPadrao(TnfseRegimeEspecialTributacao v) {
    return EnumeradoParaStr(static_cast<int>(v), DescRegimeEspecial);
}
std::string IssRetidoDescricaoPadrao(TIssRetido v) { return EnumeradoParaStr(static_cast<int>(v), DescIssRetido); }
std::string ResponsavelRetencaoDescricaoPadrao(TResponsavelRetencao v) {
    return EnumeradoParaStr(static_cast<int>(v), DescResponsavel);
}
// Returns the fixed text of DescNatureza, whose leading number can differ from the code.
std::string NaturezaOperacaoDescricaoPadrao(TnfseNaturezaOperacao v) {
    return EnumeradoParaStr(static_cast<int>(v), DescNatureza);
}
std::string ExigibilidadeISSDescricaoPadrao(TExigibilidadeISS v) {
    return EnumeradoParaStr(static_cast<int>(v), DescExigibilidade);
}
std::string TributacaoDescricaoPadrao(TTributacao v) {
    return EnumeradoParaStr(static_cast<int>(v), DescTributacao);
}

// ---------------------------------------------------------------------------
// IBGE <-> TOM

namespace {

// IBGE municipality codes have seven digits and need 32 bits, while a TOM code goes up to 9997 and
// fits in 16.
struct TParTOM {
    int32_t IBGE;
    int16_t TOM;
};
// One stretch of ParesTOM: the lowest and highest IBGE code in it, the position of its first pair
// and the number of pairs. It lets a search look at one state's pairs only.
struct TFaixaUF {
    int UF;
    int32_t Menor, Maior;
    int Inicio, Quantidade;
};

#include "fiscal/nfse/REZoNFSeXTabelaTOM.inc"

// Inside each stretch the pairs must be in ascending IBGE order, since the lookup is a binary
// search.
constexpr TParTOM ParesTOM[] = {QUARV_PARES_TOM};
// Inicio and Quantidade point into ParesTOM, so a pair added or removed there shifts the start of
// the stretches after it.
constexpr TFaixaUF FaixasUF[] = {QUARV_FAIXAS_UF};
// Sets the size of the reverse index and the limit for codes given by callers. A pair with a
// higher code would stop compilation, because filling the index would leave its bounds.
constexpr int MaiorTOM = 9997;

// The reverse index: 9,998 slots, one per TOM code, each the position of its
// pair or -1; made by the compiler from the pairs.
constexpr std::array<int16_t, MaiorTOM + 1> MontarIndiceTOM() {
    std::array<int16_t, MaiorTOM + 1> indice{};
    // -1 marks a TOM code that no pair uses; 0 would not do, as it is the position of the first
    // pair.
    for (auto& i : indice) i = -1;
    // The position is stored in 16 bits, which is enough for 5,571 pairs. If two pairs shared a
    // TOM code, the later one would win.
    for (size_t p = 0; p < std::size(ParesTOM); ++p) indice[static_cast<size_t>(ParesTOM[p].TOM)] = static_cast<int16_t>(p);
    return indice;
}
constexpr std::array<int16_t, MaiorTOM + 1> IndiceTOM = MontarIndiceTOM();

// Guards against a table cut short or extended by accident; a real change in the number of
// municipalities has to be made here too.
static_assert(std::size(ParesTOM) == 5571, "a tabela TOM tem 5.571 municípios");

// Pads to at least four digits: 71 becomes "0071". Longer numbers are left whole.
std::string QuatroDigitos(int v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

}  // namespace

// Finds the stretch whose limits enclose the code, then searches in it. A hit returns four digits.
// A code that is not found but lies between 1 and 9999 comes back as its own digits, and anything
// else gives an empty text.
std::string ConverterCodigoIBGEParaTOM(int32_t codigo) {
    for (const TFaixaUF& f : FaixasUF) {
        // Being inside the limits does not mean the code exists, only that no other stretch needs
        // to be searched.
        if (codigo < f.Menor || codigo > f.Maior) continue;
        const TParTOM* ini = ParesTOM + f.Inicio;
        const TParTOM* fim = ini + f.Quantidade;
        // lower_bound gives the first pair not below the code, which may be the next municipality
        // or the end of the stretch. Both cases are ruled out by the test that follows.
        const TParTOM* p = std::lower_bound(ini, fim, codigo,
                                            [](const TParTOM& par, int32_t c) { return par.IBGE < c; });
        if (p != fim && p->IBGE == codigo) return QuatroDigitos(p->TOM);
        break;
    }
    // No padding on this path: 71 gives "71", whereas a table hit whose TOM code is 71 gives
    // "0071".
    if (codigo >= 1 && codigo <= 9999) return std::to_string(codigo);
    return {};
}

// Parses the text by hand and answers "-1" for anything that is not a known TOM code. Leading
// blanks, a sign and leading zeros are accepted, so " 0071" and "71" look up the same slot. A
// trailing blank is refused like any other character that is not a digit.
std::string ConverterCodigoTOMParaIBGE(std::string_view codigo) {
    size_t i = 0;
    while (i < codigo.size() && codigo[i] == ' ') ++i;
    bool negativo = false;
    if (i < codigo.size() && (codigo[i] == '+' || codigo[i] == '-')) negativo = codigo[i++] == '-';
    // Reached for an empty text, for blanks only and for a sign with nothing after it.
    if (i == codigo.size()) return "-1";
    int64_t numero = 0;
    for (; i < codigo.size(); ++i) {
        const char c = codigo[i];
        if (c < '0' || c > '9') return "-1";
        // Digits stop being added once the number passes MaiorTOM, so a long text cannot overflow:
        // the largest value reachable is 9997 * 10 + 9 = 99979. The loop still runs to the end, so
        // that a wrong character later on is noticed.
        if (numero <= MaiorTOM) numero = numero * 10 + (c - '0');
    }
    // "-0" counts as zero and goes on to the lookup; other negative numbers are refused.
    if (negativo && numero != 0) return "-1";
    // Must precede the index access, as IndiceTOM ends at MaiorTOM.
    if (numero > MaiorTOM) return "-1";
    // Gives the position of the pair and not the code itself; a negative position means that the
    // TOM code is unused.
    const int16_t p = IndiceTOM[static_cast<size_t>(numero)];
    return p < 0 ? "-1" : std::to_string(ParesTOM[p].IBGE);
}

// ---------------------------------------------------------------------------
// Countries

namespace {
#include "fiscal/nfse/REZoNFSeXTabelaPaises.inc"
constexpr TPaisNFSe Paises[] = {QUARV_PAISES};
// Stops the build when the number of rows changes, so that an edit of the table is a deliberate
// one.
static_assert(std::size(Paises) == 248, "a tabela de países tem 248 linhas");
}  // namespace

// A view of the constant table; the caller neither owns nor frees it.
std::span<const TPaisNFSe> TabelaPaises() { return Paises; }

// Returns "ZZ" when the code is zero or has no row, so the caller always gets a text to write. If
// rows share a code, the first one wins.
std::string ConverterCodigoBacenParaSiglaISO(int codigo) {
    // Zero stands for no code, so it is kept from matching a row that might hold zero in this
    // column.
    if (codigo != 0)
        for (const auto& p : Paises)
            if (p.Bacen == codigo) return std::string(p.Sigla);
    return "ZZ";
}

// The comparison is exact, including case. The result 0 means not found, which the functions that
// take a Bacen code treat as no code.
int ConverterSiglaISOParaCodigoBacen(std::string_view sigla) {
    for (const auto& p : Paises)
        if (p.Sigla == sigla) return p.Bacen;
    return 0;
}

// The ISO value here is the numeric country code, not the letters. 0 is returned for no code and
// for an unknown one alike.
int ConverterCodigoBacenParaCodigoISO(int codigo) {
    if (codigo != 0)
        for (const auto& p : Paises)
            if (p.Bacen == codigo) return p.ISO;
    return 0;
}

// The inverse of the function above, with the same rule for zero; the first row with the code
// decides.
int ConverterCodigoISOParaCodigoBacen(int codigo) {
    if (codigo != 0)
        for (const auto& p : Paises)
            if (p.ISO == codigo) return p.Bacen;
    return 0;
}

// ---------------------------------------------------------------------------
// Text routines

std::string ObterDescricaoServicoArquivo(std::string_view codigo, const std::string& arquivo) {
    // An empty code would be found at the start of every line, so it is refused before the file is
    // read.
    if (codigo.empty() || !rtl::FileExists(arquivo)) return {};
    std::string texto = rtl::ReadFileBytes(arquivo);
    // Bytes that are not valid UTF-8 are taken as Windows-1252, so a file saved by an older editor
    // keeps its accents. The test comes first because converting a text already in UTF-8 would
    // garble it.
    if (!rtl::IsValidUtf8(texto)) texto = rtl::ToUtf8(texto, rtl::TEncoding::Windows1252);
    rtl::TStringList linhas;
    linhas.SetText(texto);
    for (int i = 0; i < linhas.Count(); ++i) {
        std::string linha = linhas[i];
        // The code may stand anywhere in the line, not only at its start, and the first line with
        // a description decides. A short code can therefore match inside a longer one: "1.0" is
        // also found in "11.05".
        const size_t p = linha.find(codigo);
        if (p == std::string::npos) continue;
        // Only the first occurrence is removed. With code "01.07", the line "01.07 Suporte" leaves
        // " Suporte", which is trimmed to "Suporte".
        linha.erase(p, codigo.size());
        std::string r = rtl::Trim(linha);
        // A line holding nothing but the code is passed over and the search goes on.
        if (!r.empty()) return r;
    }
    return {};
}

// Uses TabServicos.txt in the program folder; the other overload takes any path.
std::string ObterDescricaoServicoArquivo(std::string_view codigo) {
    const std::string pasta =
        rtl::IncludeTrailingPathDelimiter(rtl::Trim(os::GetSpecialFolder(os::TSpecialFolder::Program)));
    return ObterDescricaoServicoArquivo(codigo, pasta + "TabServicos.txt");
}

namespace {
// Brings the text to exactly `largura` characters, with zeros on the left. A longer text keeps its
// first characters: with width 2, "7" becomes "07" and "123" becomes "12".
std::string Largura(std::string s, size_t largura) {
    if (s.size() >= largura) return s.substr(0, largura);
    return std::string(largura - s.size(), '0') + s;
}
}  // namespace

// Joins state, year, month, document, model and number into one name. State 35, March 2024, model
// 1 and number 123 give "35", "24", "03", the document as received, "01" and "000000000000123".
// With a 14-character document that makes 37 characters. The document is not padded, so an
// 11-character one gives a name three characters shorter.
std::string MontarNomeLongoNFSe(int codigoUF, std::string_view cnpjCpf, int modelo, int64_t numero,
                                rtl::TDateTime dataEmissao) {
    int ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(dataEmissao, ano, mes, dia);
    // The year is cut to two digits and then padded, so 2009 becomes 9 and then "09".
    return Largura(std::to_string(codigoUF), 2) + Largura(std::to_string(ano % 100), 2) +
           Largura(std::to_string(mes), 2) + std::string(cnpjCpf) + Largura(std::to_string(modelo), 2) +
           Largura(std::to_string(numero), 15);
}

namespace {

// The part [inicio, fim) of the text, "" when it is empty or inverted.
std::string Trecho(std::string_view texto, size_t inicio, size_t fim) {
    // The npos tests come first so that a failed search never reaches substr. An end past the text
    // also gives an empty result instead of a shortened piece.
    if (inicio == std::string_view::npos || fim == std::string_view::npos || fim <= inicio ||
        fim > texto.size())
        return {};
    return std::string(texto.substr(inicio, fim - inicio));
}

// The search under a namespace prefix: "<" + key followed by a blank or ">",
// without regard to case.
std::string ExtrairComChave(std::string_view texto, std::string_view chave, bool comTags) {
    // The search runs on upper-cased copies, but the result is cut from the original to keep its
    // case. The positions serve both only as long as upper-casing leaves the number of bytes
    // unchanged.
    const std::string t = rtl::UpperCase(texto);
    const std::string k = rtl::UpperCase(chave);
    const std::string abre = "<" + k;
    size_t ini = 0;
    for (;;) {
        ini = t.find(abre, ini);
        if (ini == std::string::npos) return {};
        const size_t depois = ini + abre.size();
        // Accepts the tag only when its name ends here: a search for "<NS:RPS" passes over
        // "<NS:RPSLOTE>". An opening tag at the very end of the text is not accepted either.
        if (depois < t.size() && (t[depois] == ' ' || t[depois] == '>')) break;
        // Continues after the rejected match; starting again at the same place would never end.
        ini = depois;
    }
    if (comTags) {
        const size_t fecha = t.find("/" + k);
        if (fecha == std::string::npos) return {};
        // The +2 takes in the slash before the name and the ">" after it. For "<ns:a>1</ns:a>" the
        // slash is at 8 and the key has 4 characters, so the end is 14, the whole text.
        return Trecho(texto, ini, fecha + k.size() + 2);
    }
    // The content starts after the first ">" from the tag on, which skips attributes of the
    // opening tag.
    const size_t gt = t.find('>', ini);
    if (gt == std::string::npos) return {};
    const size_t fecha = t.find("/" + k + ">");
    // A slash at position 0 has no "<" before it, and the subtraction below would wrap around.
    if (fecha == std::string::npos || fecha == 0) return {};
    // `fecha` points at the slash, so the content ends one character earlier, before the "<".
    return Trecho(texto, gt + 1, fecha - 1);
}

}  // namespace

// Looks for the tag without a prefix first, with exact case, and only then, when `comPrefixo` is
// set, under whatever namespace prefix the text uses. The result is the content, or the whole
// element when `comTags` is set, and an empty text when nothing is found.
std::string ExtrairConteudoTag(std::string_view texto, std::string_view nome, bool comTags,
                               bool comPrefixo) {
    const std::string abre = "<" + std::string(nome);
    // Only the start of the name is compared here, whereas the prefixed search also checks what
    // follows the name.
    const size_t ini = texto.find(abre);
    size_t fecha = std::string_view::npos;
    if (ini != std::string_view::npos) {
        if (comTags) {
            fecha = texto.find("/" + std::string(nome));
            // With `comTags`, an opening tag without a closing one ends the search; the prefixed
            // form is not tried.
            if (fecha == std::string_view::npos) return {};
            return Trecho(texto, ini, fecha + nome.size() + 2);
        }
        // Here a missing closing tag does not end the search: control falls through to the
        // prefixed form below.
        fecha = texto.find("/" + std::string(nome) + ">");
        if (fecha != std::string_view::npos && fecha > 0) {
            const size_t gt = texto.find('>', ini);
            if (gt == std::string_view::npos) return {};
            // For "<a>1</a>" the ">" is at 2 and the slash at 5, so the piece runs from 3 up to 4
            // and gives "1".
            return Trecho(texto, gt + 1, fecha - 1);
        }
    }
    if (!comPrefixo) return {};
    // The prefix is not known beforehand, so it is taken from the first place where the name
    // follows a colon.
    const size_t doisPontos = texto.find(":" + std::string(nome));
    if (doisPontos == std::string_view::npos || doisPontos == 0) return {};
    // Walks back to the character after the "<". In "<ns:a>1</ns:a>" the colon is at 3 and the
    // walk stops at 1, which gives the prefix "ns".
    size_t p = doisPontos;
    while (p > 0 && texto[p - 1] != '<') --p;
    const std::string prefixo(texto.substr(p, doisPontos - p));
    // The prefix goes into the key, so the opening and closing tags must both carry it. Unlike the
    // first search, this one ignores case.
    return ExtrairComChave(texto, prefixo + ":" + std::string(nome), comTags);
}

}  // namespace quarv::nfse
