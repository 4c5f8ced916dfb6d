/*
 * Describes a service invoice as one tree of plain structs rooted in TNFSe, which writers read and
 * readers fill through public members. Servico holds what was sold, with its amounts in Valores
 * and its lines in ItemServico; Prestador, Tomador and Intermediario hold the parties;
 * ValoresNfse, NfseCancelamento and infNFSe hold what comes back after issue. Amounts are
 * rtl::Currency, while rates are double. Dates are rtl::TDateTime and start at 0. The initialisers
 * set the starting values, and TNFSe::Clear sets part of them again when a note is reused.
 */
#pragma once
// TNFSe: one RPS (before issue) or NFS-e (after it) in memory. One model
// serves every municipal layout and the national standard, so it holds the
// union of their fields; a field a layout does not carry keeps its default.
// Every owned group is a member (never absent); every collection owns its
// items. The model checks nothing: lengths and formats are the writers'.
//
// Names. Other parts of the system use other names for some members:
//   here                                  elsewhere
//   TValores::vReceb                      ValorRecebido
//   TValores::pDR                         AliquotaDeducoes
//   TValores::SomaRetencoesFederais       RetencoesFederais
//   TValores::TotalNota                   ValorTotalNotaFiscal
//   TDadosServico::cIntContrib            CodigoInterContr
//   TDadosServico::MunicipioPrestacaoServico  MunicipioPrestacao
//   TDadosServico::NomeMunicipioIncidencia    xMunicipioIncidencia
//   TDadosServico::CodigoNBS              CodigoNbs
//   TDadosPrestador::crc / crc_estado     Crc / CrcEstado
//   TDadosConstrucaoCivil::NumeroCei      CodigoCEI, numeroCei
//   TDadosConstrucaoCivil::NumeroProj     NumeroProjeto, numeroProj
//   TDadosConstrucaoCivil::NumeroMatricula  Matricula, numeroMatri
//   TDadosConstrucaoCivil::inscImobFisc   InscricaoImobiliaria
//   TValores::AliquotaSN                  AliquotaSimples
//   TValores::ValorOutrasRetencoes        ValorRetencao
//   TValores::DescricaoOutrasRetencoes    DescricaoRetencao
//   TValores::ValorTaxaTurismo            ValorTTS
//   TValores::totalAproxTrib              ValorAproxTributos
//   TItemServicoCollectionItem::AliquotaISSST / AliquotaPIS ...  AliqISSST / AliqRetPIS ...
//   TItemServicoCollectionItem::TributaMunicipioPrestador  TribMunPrestador
//   TItemServicoCollectionItem::CodCNO     CNO
#include <cstdint>
#include <string>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::nfse {

// Wraps an identifier built by a writer: for RPS number 15 and series A, the ABRASF one leaves
// Rps_15A in TNFSe::InfID.
struct TInfID {
    std::string ID;
};

// Serves both the note's own RPS and the one it replaces, RpsSubstituido. Numero is text, so
// leading zeros and letters survive in the model; the ABRASF writer cuts 00-12A down to 0012 only
// in what it writes.
struct TIdentificacaoRps {
    std::string Numero;
    std::string Serie;
    TTipoRps Tipo = trRPS;
};

struct TIdentificacaoNfse {
    std::string Numero;
    std::string Cnpj;
    std::string InscricaoMunicipal;
    std::string CodigoMunicipio;
};

// Shared by provider, taker, intermediary, partner professional and the persons of the national
// groups. CpfCnpj takes a masked or a bare document, as the ABRASF writer strips the mask. Nif
// stands apart, so a party abroad can leave CpfCnpj empty.
struct TIdentificacao {
    std::string CpfCnpj;
    std::string InscricaoMunicipal;
    std::string InscricaoEstadual;
    std::string DocEstrangeiro;
    TTipoPessoaNFSe Tipo = tpPFNaoIdentificada;
    std::string Nif;
    std::string CAEPF;
    TcNaoNIF cNaoNIF = cnn0;

    const std::string& GetCpfCnpj() const { return CpfCnpj; }
    void SetCpfCnpj(std::string v) { CpfCnpj = std::move(v); }
};

// One shape for addresses at home and abroad. UF EX marks the foreign kind: the ABRASF reader sets
// it when it meets EnderecoExterior. CodigoPais is a number that starts at 0, while
// CodigoMunicipio is text, so an empty city and a zero one stay distinct.
struct TEndereco {
    TSimNaoOpc EnderecoInformado = snoSim;
    std::string TipoLogradouro;
    std::string Endereco;
    std::string Numero;
    std::string Complemento;
    std::string TipoBairro;
    std::string Bairro;
    std::string CodigoMunicipio;
    std::string UF;
    std::string CEP;
    std::string xMunicipio;
    int CodigoPais = 0;
    std::string xPais;
    std::string PontoReferencia;
};

struct TContato {
    std::string Telefone;
    std::string Email;
    std::string DDD;
    std::string TipoTelefone;
    std::string xSite;
};

struct TDadosPrestador {
    TIdentificacao IdentificacaoPrestador;
    std::string RazaoSocial;
    std::string NomeFantasia;
    TEndereco Endereco;
    TContato Contato;
    std::string crc;
    std::string crc_estado;
    rtl::Currency ValorReceitaBruta;
    std::string Anexo;
    rtl::TDateTime DataInicioAtividade = 0;
};

struct TDadosTomador {
    TIdentificacao IdentificacaoTomador;
    std::string RazaoSocial;
    std::string NomeFantasia;
    TEndereco Endereco;
    TContato Contato;
    TnfseSimNao AtualizaTomador = snSim;
    TnfseSimNao TomadorExterior = snNao;
};

// Here the city is also held as a number of its own, next to the text one in Endereco. IssRetido
// is a plain yes or no that starts at yes, unlike TValores::IssRetido, which has its own type and
// starts at stNormal.
struct TDadosIntermediario {
    TIdentificacao Identificacao;
    std::string RazaoSocial;
    TnfseSimNao IssRetido = snSim;
    TEndereco Endereco;
    TContato Contato;
    int CodigoMunicipio = 0;
};

struct TIdentificacaoOrgaoGerador {
    std::string CodigoMunicipio;
    std::string Uf;
};

// The ABRASF writer opens the construction group when just Art or just CodigoObra is filled and
// leaves out the empty one of the two; with the struct left empty, the XML has no such group.
struct TDadosConstrucaoCivil {
    std::string CodigoObra;
    std::string Art;
    TEndereco Endereco;
    std::string NumeroCei;
    std::string NumeroProj;
    std::string NumeroMatricula;
    std::string NumeroEncapsulamento;
    std::string inscImobFisc;
};

struct TParcelasCollectionItem {
    TCondicaoPag Condicao = cpAVista;
    std::string Parcela;
    rtl::TDateTime DataVencimento = 0;
    rtl::Currency Valor;
};
using TParcelasCollection = TREZoObjectList<TParcelasCollectionItem>;

// QtdParcela is a separate number that nothing here derives from Parcelas, so code that adds
// instalments has to set it too. TNFSe::Clear empties the list but leaves the count and the
// condition as they are.
struct TCondicaoPagamento {
    TCondicaoPag Condicao = cpAVista;
    int QtdParcela = 0;
    TParcelasCollection Parcelas;
    rtl::TDateTime DataCriacao = 0;
    rtl::TDateTime DataVencimento = 0;
    std::string InstrucaoPagamento;
    int CodigoVencimento = 0;
};

struct TemailCollectionItem {
    std::string emailCC;
};
using TemailCollection = TREZoObjectList<TemailCollectionItem>;

struct TDadosTransportadora {
    std::string xNomeTrans;
    std::string xCpfCnpjTrans;
    std::string xInscEstTrans;
    std::string xPlacaTrans;
    std::string xEndTrans;
    int cMunTrans = 0;
    std::string xMunTrans;
    std::string xUfTrans;
    int cPaisTrans = 0;
    std::string xPaisTrans;
    TTipoFrete vTipoFreteTrans = tf0;
};

struct TDespesaCollectionItem {
    std::string nItemDesp;
    std::string xDesp;
    rtl::TDateTime dDesp = 0;
    rtl::Currency vDesp;
};
using TDespesaCollection = TREZoObjectList<TDespesaCollectionItem>;

struct TQuartoCollectionItem {
    int CodigoInternoQuarto = 0;
    int QtdHospedes = 0;
    rtl::TDateTime CheckIn = 0;
    int QtdDiaria = 0;
    rtl::Currency ValorDiaria;
};
using TQuartoCollection = TREZoObjectList<TQuartoCollectionItem>;

struct TGenericosCollectionItem {
    std::string Titulo;
    std::string Descricao;
};
using TGenericosCollection = TREZoObjectList<TGenericosCollectionItem>;

// Names the note to cancel through IdentificacaoNfse and gives the reason as a code. It is kept
// inside the confirmation, so request and answer travel together.
struct TPedidoCancelamento {
    TInfID InfID;
    TIdentificacaoNfse IdentificacaoNfse;
    std::string CodigoCancelamento;
};

// When a document holds a confirmation, the ABRASF reader fills IdConfirmacao and DataHora from it
// and sets TNFSe::SituacaoNfse to snCancelado. TNFSe::Clear puts DataHora back to 0 and does not
// touch the other members.
struct TConfirmacaoCancelamento {
    std::string IdConfirmacao;   // the "Id" attribute of the confirmation
    TInfID InfID;
    TPedidoCancelamento Pedido;
    bool Sucesso = false;
    rtl::TDateTime DataHora = 0;
};

struct TValoresNfse {
    rtl::Currency BaseCalculo;
    double Aliquota = 0;
    rtl::Currency ValorIss;
    rtl::Currency ValorLiquidoNfse;
    rtl::Currency vCalcDR;
    std::string tpBM;
    rtl::Currency vCalcBM;
    rtl::Currency vTotalRet;
};

// ---- National-standard groups ---------------------------------------------

struct TNFSeMun {
    std::string cMunNFSeMun;
    std::string nNFSeMun;
    std::string cVerifNFSeMun;
};

struct TNFNFS {
    std::string nNFS;
    std::string modNFS;
    std::string serieNFS;
};

struct TInfoPessoa {
    TIdentificacao Identificacao;
    std::string Nome;
    TEndereco Endereco;
    TContato Contato;
};

// The document behind a deduction can be named in several ways, from chNFSe to nDoc. No member
// records which one is in use, so code has to look for the one that is filled.
struct TDocDeducaoCollectionItem {
    std::string chNFSe;
    std::string chNFe;
    TNFSeMun NFSeMun;
    TNFNFS NFNFS;
    std::string nDocFisc;
    std::string nDoc;
    TtpDedRed tpDedRed = tdr1;
    std::string xDescOutDed;
    rtl::TDateTime dtEmiDoc = 0;
    rtl::Currency vDedutivelRedutivel;
    rtl::Currency vDeducaoReducao;
    TInfoPessoa fornec;
};
using TDocDeducaoCollection = TREZoObjectList<TDocDeducaoCollectionItem>;

// tpSusp and tpImunidade start at a none value, but tribISSQN, tpBM and tpRetISSQN start at a
// code. An untouched group therefore looks the same as one filled with those codes.
struct TtribMun {
    TtribISSQN tribISSQN = tis1;
    int cPaisResult = 0;
    TtpBM tpBM = tbm1;
    std::string nBM;
    rtl::Currency vRedBCBM;
    double pRedBCBM = 0;
    TtpSusp tpSusp = tsuNenhum;
    std::string nProcesso;
    TtpImunidade tpImunidade = timNenhum;
    double pAliq = 0;
    TtpRetISSQN tpRetISSQN = tri1;
};

// PIS and COFINS share the one base vBCPisCofins and the code CST, with a rate and an amount each;
// the three withheld amounts at the end carry no rate.
struct TtribFed {
    TCSTPisCofins CST = cst00;
    rtl::Currency vBCPisCofins;
    double pAliqPis = 0;
    double pAliqCofins = 0;
    rtl::Currency vPis;
    rtl::Currency vCofins;
    TtpRetPisCofins tpRetPisCofins = trp1;
    rtl::Currency vRetCP;
    rtl::Currency vRetIRRF;
    rtl::Currency vRetCSLL;
};

// The tax burden can be held as amounts, as percentages or as the single pTotTribSN. The forms sit
// side by side and the model does not keep them in step.
struct TtotTrib {
    rtl::Currency vTotTribFed;
    rtl::Currency vTotTribEst;
    rtl::Currency vTotTribMun;
    double pTotTribFed = 0;
    double pTotTribEst = 0;
    double pTotTribMun = 0;
    TindTotTrib indTotTrib = itt0;
    double pTotTribSN = 0;
};

struct TComExterior {
    TmdPrestacao mdPrestacao = mp0;
    TvincPrest vincPrest = vp0;
    int tpMoeda = 0;
    rtl::Currency vServMoeda;
    TmecAFComexP mecAFComexP = mcp00;
    TmecAFComexT mecAFComexT = mct00;
    TmovTempBens movTempBens = mtb0;
    std::string nDI;
    std::string nRE;
    int mdic = 0;
};

struct TLocacao {
    Tcateg categ = cls1;
    Tobjeto objeto = ols1;
    std::string extensao;
    std::string nPostes;
};

struct TEvento {
    std::string xNome;
    rtl::TDateTime dtIni = 0;
    rtl::TDateTime dtFim = 0;
    std::string idAtvEvt;
    TEndereco Endereco;
};

struct TExplRod {
    TcategVeic categVeic = cv00;
    int nEixos = 0;
    Trodagem rodagem = rod1;
    std::string sentido;
    std::string placa;
    std::string codAcessoPed;
    std::string codContrato;
};

struct TinfoCompl {
    std::string idDocTec;
    std::string docRef;
    std::string xInfComp;
};

struct TSubstituicao {
    std::string chSubstda;
    TcMotivo cMotivo = ms01;
    std::string xMotivo;
};

struct TDadosPessoa {
    TIdentificacao Identificacao;
    std::string RazaoSocial;
    std::string NomeFantasia;
    TEndereco Endereco;
    TContato Contato;
};

// The IBS/CBS tree of the tax reform: created with every note; no writer or
// reader of the system fills it yet, so the nodes carry the published
// groups' main values only.
struct TgIBSCBSValores {
    double pAliq = 0;
    rtl::Currency vTrib;
};
struct TgIBSCBS {
    TgIBSCBSValores gIBSUF, gIBSMun, gCBS;
};
struct Tseletivo {
    double pAliq = 0;
    rtl::Currency vTrib;
};
struct TgImpSel {
    rtl::Currency vBC;
};
struct Ttrib {
    Tseletivo seletivo;
    TgImpSel gImpSel;
    TgIBSCBS gIBSCBS;
};
struct Tvalorestrib {
    Ttrib trib;
};
struct TendNac {
    std::string cMun;
    std::string CEP;
};
struct TendExt {
    std::string cPais;
    std::string cEndPost;
    std::string xCidade;
    std::string xEstProvReg;
};
// Both address kinds are present as members and there is no flag between them; the street fields
// below are common to the two.
struct Tender {
    TendNac endNac;
    TendExt endExt;
    std::string xLgr, nro, xCpl, xBairro;
};
struct TDadosdaPessoa {
    std::string CNPJCPF;
    std::string xNome;
    Tender ender;
};
struct Tserv {
    std::string cClassTrib;
};
// The side of the tax reform tree that hangs from the note itself, as TNFSe::IBSCBSSEL;
// TIBSCBSSELNfse is the one under infNFSe.
struct TIBSCBSSEL {
    TDadosdaPessoa destinatario, adquirente;
    Tserv serv;
    Tvalorestrib valores;
};
struct TvaloresIBSCBS {
    rtl::Currency vBC;
};
struct TIBSCBS {
    TvaloresIBSCBS valores;
};
struct TgSel {
    rtl::Currency vTotSel;
};
struct TgIBS {
    rtl::Currency vIBSTot;
};
struct TgCBS {
    rtl::Currency vCBS;
};
struct TtotCIBSSel {
    TgSel gSel;
    TgIBS gIBS;
    TgCBS gCBS;
};
struct TIBSCBSSELNfse {
    TIBSCBS IBSCBS;
    TtotCIBSSel totCIBSSel;
};

// Data of the issued note in the national layout. It overlaps with TNFSe without being tied to it:
// LinkNFSe takes the id from here, but the number from TNFSe::Numero and not from nNFSe.
struct TinfNFSe {
    std::string ID;
    std::string xLocEmi;
    std::string xLocPrestacao;
    std::string nNFSe;
    int cLocIncid = 0;
    std::string xLocIncid;
    std::string xTribNac;
    std::string xTribMun;
    std::string xNBS;
    std::string verAplic;
    TambGer ambGer = ag1;
    TtpEmis tpEmis = ten1;
    TprocEmi procEmi = pem1;
    int cStat = 0;
    rtl::TDateTime dhProc = 0;
    std::string nDFSe;
    TDadosPessoa emit;
    TValoresNfse valores;
    TIBSCBSSELNfse IBSCBS;
};

// ---- Service, values and items ----------------------------------------------

struct TDadosDeducao {
    TTipoDeducao TipoDeducao = tdNenhum;
    std::string CpfCnpj;
    std::string NumeroNotaFiscalReferencia;
    rtl::Currency ValorTotalNotaFiscal;
    double PercentualADeduzir = 0;
    rtl::Currency ValorADeduzir;
};

struct TDadosProfissionalParceiro {
    TIdentificacao IdentificacaoParceiro;
    std::string RazaoSocial;
    double PercentualProfissionalParceiro = 0;
};

// One service line, with bases, rates and amounts of its own for several taxes. No member is
// computed from another: ValorTotal, for instance, has to be set even when Quantidade and
// ValorUnitario are.
struct TItemServicoCollectionItem {
    std::string CodServ;
    std::string CodLCServ;
    std::string ItemListaServico;
    std::string xItemListaServico;
    std::string Descricao;
    // The one text here with a starting value, so a line without a unit counts in UN.
    std::string Unidade = "UN";
    std::string TipoUnidade;
    double Quantidade = 0;
    rtl::Currency ValorUnitario;
    rtl::Currency ValorTotal;
    rtl::Currency BaseCalculo;
    rtl::Currency ValorDeducoes;
    rtl::Currency DescontoCondicionado;
    rtl::Currency DescontoIncondicionado;
    rtl::Currency ValorReducao;
    double Aliquota = 0;
    rtl::Currency ValorISS;
    rtl::Currency ValorISSRetido;
    double AliquotaISSST = 0;
    rtl::Currency ValorISSST;
    rtl::Currency ValorBCCSLL;
    double AliquotaCSLL = 0;
    rtl::Currency ValorCSLL;
    rtl::Currency ValorBCPIS;
    double AliquotaPIS = 0;
    rtl::Currency ValorPIS;
    rtl::Currency ValorBCCOFINS;
    double AliquotaCOFINS = 0;
    rtl::Currency ValorCOFINS;
    rtl::Currency ValorBCINSS;
    double AliquotaINSS = 0;
    rtl::Currency ValorINSS;
    rtl::Currency ValorBCRetIRRF;
    double AliquotaRetIRRF = 0;
    rtl::Currency ValorIRRF;
    TnfseSimNao Tributavel = snSim;
    std::string CodigoCnae;
    TDadosDeducao DadosDeducao;
    TnfseSimNao TributaMunicipioPrestador = snSim;
    std::string CodMunPrestacao;
    int SituacaoTributaria = 0;
    std::string CodCNO;
    rtl::Currency ValorTributavel;
    TDadosProfissionalParceiro DadosProfissionalParceiro;
    std::string idCNAE;
    rtl::Currency totalAproxTribServ;
    std::string CodigoItem;
    std::string CodigoServicoMunicipal;
    double AliqReducao = 0;
    rtl::Currency ValorDesconto;
    std::string JustificativaDeducao;
    // Federal withholdings of the item.
    rtl::Currency vRetIR;
    rtl::Currency vRetPISPASEP;
    rtl::Currency vRetCOFINS;
    rtl::Currency vRetCSLL;
};
using TItemServicoCollection = TREZoObjectList<TItemServicoCollectionItem>;

// Entry of the service-wide list TDadosServico::Deducao; a single service line has its own
// TDadosDeducao, and the two are not linked.
struct TDeducaoCollectionItem {
    TDeducaoPor DeducaoPor = dpNenhum;
    TTipoDeducao TipoDeducao = tdNenhum;
    std::string CpfCnpjReferencia;
    std::string NumeroNFReferencia;
    rtl::Currency ValorTotalReferencia;
    double PercentualDeduzir = 0;
    rtl::Currency ValorDeduzir;
};
using TDeducaoCollection = TREZoObjectList<TDeducaoCollectionItem>;

struct TImpostoCollectionItem {
    std::string Codigo;
    std::string Descricao;
    double Aliquota = 0;
    rtl::Currency Valor;
};
using TImpostoCollection = TREZoObjectList<TImpostoCollectionItem>;

// Amounts and rates of the whole service. The model does not recompute them, so after changing one
// the caller has to bring the dependent ones into line. The ABRASF reader works some out itself,
// as with 100.00 less a withheld ISS of 5.00, which gives ValorLiquidoNfse 95.00.
struct TValores {
    rtl::Currency ValorServicos;
    rtl::Currency ValorDeducoes;
    rtl::Currency ValorPis;
    rtl::Currency ValorCofins;
    rtl::Currency ValorInss;
    rtl::Currency ValorIr;
    rtl::Currency ValorCsll;
    rtl::Currency ValorCpp;
    // Decides where the ISS amount lives after reading: with stRetencao it is in ValorIssRetido
    // and ValorIss is 0. It also lets the ABRASF writer name who withholds.
    TIssRetido IssRetido = stNormal;
    rtl::Currency ValorIss;
    rtl::Currency OutrasRetencoes;
    rtl::Currency BaseCalculo;
    // The ABRASF reader stores a percentage, 5 for a document's 0.05, and the writer turns a given
    // 0.05 into 5.0000. ValorNaAliquota expects the percentage: a fraction would give a tax a
    // hundred times too small.
    double Aliquota = 0;
    double AliquotaSN = 0;
    double AliquotaPis = 0;
    double AliquotaCofins = 0;
    double AliquotaInss = 0;
    double AliquotaIr = 0;
    double AliquotaCsll = 0;
    double AliquotaCpp = 0;
    rtl::Currency OutrosDescontos;
    rtl::Currency ValorLiquidoNfse;
    rtl::Currency ValorIssRetido;
    rtl::Currency DescontoCondicionado;
    rtl::Currency DescontoIncondicionado;
    std::string JustificativaDeducao;
    rtl::Currency ValorOutrasRetencoes;
    std::string DescricaoOutrasRetencoes;
    rtl::Currency ValorRepasse;
    rtl::Currency ValorTotalRecebido;
    rtl::Currency ValorTotalTributos;
    rtl::Currency IrrfIndenizacao;
    // The six flags start at yes, so a tax that is not withheld has to be marked as such.
    TnfseSimNao RetidoPis = snSim;
    TnfseSimNao RetidoCofins = snSim;
    TnfseSimNao RetidoInss = snSim;
    TnfseSimNao RetidoIr = snSim;
    TnfseSimNao RetidoCsll = snSim;
    TnfseSimNao RetidoCpp = snSim;
    double QuantDiarias = 0;
    rtl::Currency ValorTaxaTurismo;
    rtl::Currency vReceb;
    double pDR = 0;
    TDocDeducaoCollection DocDeducao;
    TtribMun tribMun;
    TtribFed tribFed;
    TtotTrib totTrib;
    rtl::Currency totalAproxTrib;
    rtl::Currency ValorOutros;
    // Filled by the readers: the sum of the six federal withholdings and the
    // service value less both discounts.
    rtl::Currency SomaRetencoesFederais;
    rtl::Currency TotalNota;
};

// What was provided, where and under which tax rules. Valores covers the service as a whole and
// ItemServico the separate lines; nothing in the model adds the lines up into Valores.
struct TDadosServico {
    TValores Valores;
    // May be held without its dot: the ABRASF writer puts 107 out as 01.07, and the reader stores
    // 101 as 01.01.
    std::string ItemListaServico;
    std::string CodigoCnae;
    std::string CodigoTributacaoMunicipio;
    std::string DescricaoTributacaoMunicipio;
    std::string xItemListaServico;
    // The description of the service code, and of the service.
    std::string DescricaoAtividade;
    std::string DescricaoServico;
    // A semicolon marks a line break. The ABRASF writer can replace it with the provider's
    // separator, and the reader returns CR LF, so a text with breaks does not come back from a
    // round trip unchanged.
    std::string Discriminacao;
    std::string CodigoMunicipio;
    std::string MunicipioPrestacaoServico;
    int CodigoPais = 0;
    TExigibilidadeISS ExigibilidadeISS = exiExigivel;
    int MunicipioIncidencia = 0;
    std::string NomeMunicipioIncidencia;   // filled by the readers
    std::string NumeroProcesso;
    TItemServicoCollection ItemServico;
    // A new note names the taker, yet the ABRASF reader leaves rtNenhum when the document has no
    // such element. The writer leaves the field out unless the ISS is withheld.
    TResponsavelRetencao ResponsavelRetencao = rtTomador;
    std::string Descricao;
    TDeducaoCollection Deducao;
    TOperacaoNFSe Operacao = opSemDeducao;
    TTributacao Tributacao = ttIsentaISS;
    TnfseSimNao PrestadoEmViasPublicas = snNao;
    TLocalPrestacao LocalPrestacao = lpMunicipio;
    TTipoLancamento TipoLancamento = tlN;
    std::string UFPrestacao;
    rtl::Currency ValorCargaTributaria;
    double PercentualCargaTributaria = 0;
    std::string FonteCargaTributaria;
    rtl::Currency ValorTotalRecebido;
    std::string CodigoNBS;
    std::string cIntContrib;
    TComExterior comExt;
    TLocacao Locacao;
    TEvento Evento;
    TExplRod explRod;
    TinfoCompl infoCompl;
    TImpostoCollection Imposto;
    std::string IdentifNaoExigibilidade;
    std::string OutroMunicipio;
    std::string CFPS;
    TEndereco Endereco;
    std::string InfAdicional;
    std::string FormaPagamento;
};

// The values a link template is expanded with (TNFSe::LinkNFSe).
struct TLinkNFSeParam {
    int Ambiente = 0;   // 0 production, otherwise homologation
    // Either address is a template with placeholders between percent signs, such as %NumeroNFSe%
    // or %DataEmissao:YYYYMMDD%; Ambiente decides which of the two is used.
    std::string ProLinkURL;
    std::string HomLinkURL;
    std::string NumeroNFSe;
    std::string CodVerif;
    std::string ChaveAcesso;
    std::string ValorServico;
    std::string Cnpj;
    std::string InscMunic;
    // Has no fallback in the note: left empty, its placeholder expands to nothing. In the address
    // it appears in lower case without accents or blanks.
    std::string xMunicipio;
    std::string ID;
};

// The root of the model. Groups are held directly and not through pointers, so they are created
// and released with the note, and a reference to one of them lasts as long as the note does.
class TNFSe {
public:
    TNFSe() { Clear(); }
    // Declaring the copy operations as deleted also leaves the class without move operations, so a
    // note is passed by reference and filled in place.
    TNFSe(const TNFSe&) = delete;
    TNFSe& operator=(const TNFSe&) = delete;

    int Situacao = 0;
    // For a bare RPS the ABRASF reader derives it from the status: a cancelled RPS gives
    // snCancelado, as does an NFS-e with a cancellation.
    TStatusNFSe SituacaoNfse = snNormal;
    std::string NomeArq;
    TInfID InfID;
    TIdentificacaoRps IdentificacaoRps;
    rtl::TDateTime DataEmissao = 0;
    // Starts at no1, but a note read from ABRASF XML without this element has noNenhum, so the two
    // origins differ.
    TnfseNaturezaOperacao NaturezaOperacao = no1;
    TnfseRegimeEspecialTributacao RegimeEspecialTributacao = retNenhum;
    TnfseSimNao OptanteSimplesNacional = snNao;
    TnfseSimNao OptanteMEISimei = snNao;
    rtl::TDateTime DataOptanteSimplesNacional = 0;
    TLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico = llpTomador;
    TnfseSimNao IncentivadorCultural = snNao;
    TnfseSimNao Producao = snSim;
    TStatusRPS StatusRps = srNormal;
    TIdentificacaoRps RpsSubstituido;
    rtl::TDateTime DataEmissaoRps = 0;
    std::string SeriePrestacao;
    TDadosServico Servico;
    TQuartoCollection Quartos;
    TDadosPrestador Prestador;
    TDadosTomador Tomador;
    TDadosIntermediario Intermediario;
    TDadosConstrucaoCivil ConstrucaoCivil;
    TnfseSimNao DeducaoMateriais = snSim;
    TCondicaoPagamento CondicaoPagamento;
    rtl::TDateTime DataPagamento = 0;
    std::string Numero;
    std::string CodigoVerificacao;
    rtl::TDateTime Competencia = 0;
    std::string NfseSubstituida;
    std::string OutrasInformacoes;
    std::string InformacoesComplementares;
    rtl::Currency ValorCredito;
    TIdentificacaoOrgaoGerador OrgaoGerador;
    TValoresNfse ValoresNfse;
    std::string ChaveAcesso;
    std::string Link;
    std::string NumeroLote;
    std::string DescricaoCodigoTributacaoMunicipio;
    rtl::TDateTime dhRecebimento = 0;
    TConfirmacaoCancelamento NfseCancelamento;
    std::string NfseSubstituidora;
    std::string MotivoCancelamento;
    std::string JustificativaCancelamento;
    std::string CodigoCancelamento;
    std::string IdentificacaoRemessa;
    int cNFSe = 0;
    std::string refNF;
    TTipoEmissao TipoEmissao = teNormalNFSe;
    TEmpreitadaGlobal EmpreitadaGlobal = EgOutros;
    std::string ModeloNFSe;
    TnfseCanhoto Canhoto = tcNenhum;
    TDadosTransportadora Transportadora;
    TDespesaCollection Despesa;
    std::string TipoRecolhimento;
    TemailCollection email;
    TTipoTributacaoRPS TipoTributacaoRPS = ttTribnoMun;
    std::string Assinatura;
    TRegRec RegRec = regNenhum;
    TFrmRec FrmRec = frmNenhum;
    double PercentualCargaTributaria = 0;
    rtl::Currency ValorCargaTributaria;
    double PercentualCargaTributariaMunicipal = 0;
    rtl::Currency ValorCargaTributariaMunicipal;
    double PercentualCargaTributariaEstadual = 0;
    rtl::Currency ValorCargaTributariaEstadual;
    int TipoNota = 0;
    std::string SiglaUF;
    int EspecieDocumento = 0;
    int SerieTalonario = 0;
    int FormaPagamento = 0;
    int NumeroParcelas = 0;
    int id_sis_legado = 0;
    TSituacaoTrib SituacaoTrib = tsTributadaNoPrestador;
    TGenericosCollection Genericos;
    std::string verAplic;
    TtpEmit tpEmit = tePrestador;
    TOptanteSN OptanteSN = osnNaoOptante;
    TRegimeApuracaoSN RegimeApuracaoSN = raFederaisMunicipalpeloSN;
    TSubstituicao subst;
    TIBSCBSSEL IBSCBSSEL;
    TinfNFSe infNFSe;
    std::string EqptoRecibo;
    rtl::TDateTime Vencimento = 0;
    TtpXML tpXML = txmlRPS;

    // Resets the note for reuse; the RPS number and series, the parties, the
    // other service fields and values and the national groups keep their
    // values (not a full reset).
    void Clear();

    // The viewing address from the template of the parameters: empty
    // parameters are taken from the note; "" without parameters.
    std::string LinkNFSe(const TLinkNFSeParam* param) const;
};

// CNPJ (14 digits) or CPF masks; other texts unchanged, "" stays "".
std::string MascararCnpjCpf(std::string_view documento);

// An amount at a rate in percent (the tax of a base), to the ten-thousandth,
// halves away from zero, worked out exactly.
rtl::Currency ValorNaAliquota(rtl::Currency base, double aliquota);
// Whole cents of an amount, halves away from zero.
int64_t CentavosNFSe(rtl::Currency v);

}  // namespace quarv::nfse
