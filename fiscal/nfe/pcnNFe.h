/*
 * Holds one note as a tree of value members rooted in TNFe, so a single object owns its groups and
 * lists. The code that fills it walks the same tree: LerXml stores the Id and Versao first, then
 * goes group by group from Ide to procNFe. The classes store amounts as they are given and do not
 * sum, round or cross-check them. A member at its default can mean an absent tag, an absent group
 * or a tag that the note's layout version does not have, so a few flags and "Nenhum" members exist
 * where that difference matters.
 */
#pragma once
// TNFe: the in-memory NF-e / NFC-e document (models 55 and 65), one plain
// class per group of the national layout (4.00 with its technical notes,
// the IBS/CBS/selective-tax groups included), fields named after their tags.
//
// Conventions:
//  - every sub-group is a member object and every collection an owning
//    TREZoObjectList: both exist for the owner's whole life and are never
//    absent; a group counts as "not informed" when its key fields are empty;
//  - collections are filled with New (or Add), which appends an item with its
//    constructor defaults and returns it; the model sets no maximum (the writer
//    reports the layout's maximums as alerts);
//  - types: text std::string, integer int, money rtl::Currency, float double,
//    date-time rtl::TDateTime (0 = not informed); every field not listed with a
//    default starts as 0, empty text, date 0 or the first enumeration member.
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

using rtl::Currency;
using rtl::TDateTime;

// ---------------------------------------------------------------------------
// Document root and identification

class TinfNFe {
public:
    // The layout version: 1.10, 2.00, 3.10 or 4.00.
    double Versao = 0;
    // The access key: the 44 characters after the 3-character prefix ("NFe")
    // of the stored Id ("" when the stored Id is shorter than 3 characters).
    std::string ID() const { return FID.size() > 3 ? FID.substr(3) : std::string(); }
    // The full Id attribute ("NFe" + key), as written by the writer.
    const std::string& IdCompleto() const { return FID; }
    // Takes the whole Id with its prefix: given a bare 44-digit key, ID() would cut off the first
    // three digits and return 41. Nothing is checked here; LerXml makes sure of at least one digit
    // before it calls.
    void SetID(std::string id) { FID = std::move(id); }

private:
    // The one stored form. ID() cuts the key from it on every call, so the key and the full Id
    // cannot disagree.
    std::string FID;
};

class TgCompraGov {
public:
    TtpCompraGov tpCompraGov{};
    Currency pRedutor;
};

// A referenced note named by its number, series and issuer instead of an access key. LerIde fills
// it when the NFref item has a refNF group; otherwise its zeros and empty texts show that the item
// carries another kind of reference.
class TRefNF {
public:
    int cUF = 0;
    std::string AAMM;
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
};

class TRefNFP {
public:
    int cUF = 0;
    std::string AAMM;
    std::string CNPJCPF;
    std::string IE;
    // Text, unlike the int in TRefNF, but LerIde reads the tag as a number first, so leading zeros
    // are gone: "04" is held as "4".
    std::string modelo;
    int serie = 0;
    int nNF = 0;
};

class TRefECF {
public:
    // An enumeration starts at its first member, so the model alone does not show that the item
    // refers to an ECF receipt; nECF and nCOO do.
    TpcnECFModRef modelo{};
    std::string nECF;
    std::string nCOO;
};

// One referenced document; one item carries one kind of reference.
class TNFrefCollectionItem {
public:
    // Text because a 44-digit key fits no integer type, and a leading zero of the key must
    // survive.
    std::string refNFe;
    std::string refNFeSig;
    std::string refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;
};
using TNFrefCollection = TREZoObjectList<TNFrefCollectionItem>;

class TIde {
public:
    int cUF = 0;
    // LerIde stores -2 when the tag reads as 0, so after reading a note a 0 is not found here,
    // while a document built in memory starts with 0.
    int cNF = 0;
    std::string natOp;
    TpcnIndicadorPagamento indPag{};
    int modelo = 0;   // tag mod
    int serie = 0;
    int nNF = 0;
    TDateTime dEmi = 0;   // dhEmi or dEmi by layout version, the issuer's clock
    // dhEmi's offset from UTC in minutes as written ("-03:00" is -180); 0
    // for a dEmi, which carries none.
    int dEmiFuso = 0;
    // Before layout 3 this is the date from dSaiEnt, with the time kept apart in hSaiEnt. From
    // layout 3 on it comes from dhSaiEnt and carries date and time together.
    TDateTime dSaiEnt = 0;
    // Filled from layouts before 3; with later ones it stays 0 and the time must be taken from
    // dSaiEnt.
    TDateTime hSaiEnt = 0;
    TpcnTipoNFe tpNF{};
    // Read from layout 3 on. For an older note it keeps the first enumeration member, which cannot
    // be told from a value the note gave; check infNFe.Versao when that matters.
    TpcnDestinoOperacao idDest{};
    int cMunFG = 0;
    TNFrefCollection NFref;
    TpcnTipoImpressao tpImp{};
    TpcnTipoEmissao tpEmis{};
    int cDV = 0;
    TpcnTipoAmbiente tpAmb{};
    TpcnFinalidadeNFe finNFe{};
    TpcnConsumidorFinal indFinal{};
    TpcnPresencaComprador indPres{};
    // Read from layout 4 on, later than indFinal and indPres, which start with layout 3.
    TindIntermed indIntermed{};
    TpcnProcessoEmissao procEmi{};
    std::string verProc;
    TDateTime dhCont = 0;
    std::string xJust;
    int cMunFGIBS = 0;
    TindMultaJuros indMultaJuros{};
    TgCompraGov gCompraGov;
    std::string tipoNotaCredito;
};

// ---------------------------------------------------------------------------
// Parties

// Address of the issuer (enderEmit) and of the recipient (enderDest).
class TEndereco {
public:
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
    // An int keeps no leading zeros: the postal code 01310-100 is held as 1310100, so text output
    // has to pad it to eight digits.
    int CEP = 0;
    // For the issuer and the recipient LerEndereco turns a 0 into 1058 and an empty xPais into
    // "BRASIL". In a TLocal both stay as read, so there 0 still means not informed.
    int cPais = 0;
    std::string xPais;
    std::string fone;
};
using TenderEmit = TEndereco;
using TEnderDest = TEndereco;

class TEmit {
public:
    std::string CNPJCPF;
    std::string xNome;
    std::string xFant;
    TenderEmit EnderEmit;
    std::string IE;
    std::string IEST;
    std::string IM;
    std::string CNAE;
    // The default counts for an issuer filled in by hand; LerEmit replaces it with the value
    // mapped from the CRT tag.
    TpcnCRT CRT = crtRegimeNormal;
};

// Stands beside the issuer in the note, not inside it: LerEmit looks for the avulsa group at the
// same level as emit, and a note may have one without affecting the other's fields.
class TAvulsa {
public:
    std::string CNPJ;
    std::string xOrgao;
    std::string matr;
    std::string xAgente;
    std::string fone;
    std::string UF;
    std::string nDAR;
    TDateTime dEmi = 0;
    Currency vDAR;
    std::string repEmi;
    TDateTime dPag = 0;
};

class TDest {
public:
    std::string CNPJCPF;
    // Read from layout 3 on, as are indIEDest and IM. A recipient identified this way can have an
    // empty CNPJCPF, so an empty tax number is no sign of a missing recipient.
    std::string idEstrangeiro;
    std::string xNome;
    TEnderDest EnderDest;
    // LerDest sets inNaoContribuinte when the note has no dest group at all. With a dest group in
    // a layout before 3 the first enumeration member stays.
    TpcnindIEDest indIEDest{};
    std::string IE;
    std::string ISUF;
    std::string IM;
    std::string Email;
};

// Pick-up place (retirada) and delivery place (entrega): an address with its
// party.
class TLocal : public TEndereco {
public:
    // The party's fields are added to the inherited address, which lets LerEndereco fill a TLocal
    // directly through its TEndereco base.
    std::string CNPJCPF;
    std::string xNome;
    std::string Email;
    std::string IE;
};
using TRetirada = TLocal;
using TEntrega = TLocal;

class TautXMLCollectionItem {
public:
    std::string CNPJCPF;
};
using TautXMLCollection = TREZoObjectList<TautXMLCollectionItem>;

// ---------------------------------------------------------------------------
// Items: product

class TNVECollectionItem {
public:
    std::string NVE;
};
using TNVECollection = TREZoObjectList<TNVECollectionItem>;

class TCredPresumidoCollectionItem {
public:
    std::string cCredPresumido;
    // A double, while the value beside it is Currency. LerProd pairs both with cCredPresumido by
    // position within the item and leaves 0 where the item has fewer percentages than gCred
    // groups.
    double pCredPresumido = 0;
    Currency vCredPresumido;
};
using TCredPresumidoCollection = TREZoObjectList<TCredPresumidoCollectionItem>;

class TAdiCollectionItem {
public:
    // The number the declaration gives, not the position in the adi list; do not use it as an
    // index.
    int nAdicao = 0;
    int nSeqAdi = 0;   // tag nSeqAdic
    std::string cFabricante;
    Currency vDescDI;
    std::string nDraw;
};
using TAdiCollection = TREZoObjectList<TAdiCollectionItem>;

class TDICollectionItem {
public:
    std::string nDi;   // tag nDI
    TDateTime dDi = 0;
    std::string xLocDesemb;
    std::string UFDesemb;
    TDateTime dDesemb = 0;
    TpcnTipoViaTransp tpViaTransp{};
    Currency vAFRMM;
    TpcnTipoIntermedio tpIntermedio{};
    std::string CNPJ;
    std::string UFTerceiro;
    std::string cExportador;
    // The additions belong to this declaration and go with it. Their order is that of the note.
    TAdiCollection adi;
};
using TDICollection = TREZoObjectList<TDICollectionItem>;

// nRE, chNFe and qExport come from the inner exportInd group, so an item that gives just its nDraw
// leaves them empty and 0.
class TdetExportCollectionItem {
public:
    std::string nDraw;
    std::string nRE;
    std::string chNFe;
    Currency qExport;
};
using TdetExportCollection = TREZoObjectList<TdetExportCollectionItem>;

class TRastroCollectionItem {
public:
    std::string nLote;
    Currency qLote;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    std::string cAgreg;
};
using TRastroCollection = TREZoObjectList<TRastroCollectionItem>;

class TveicProd {
public:
    TpcnTipoOperacao tpOP{};
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string pot;
    std::string Cilin;   // tag cilin or CM3
    // Text here, while pesoL and pesoB of a transport volume are Currency; code that handles both
    // must not mix the two.
    std::string pesoL;
    std::string pesoB;
    std::string nSerie;
    // Kept as the note's own text rather than an enumeration, so an unlisted code survives reading
    // and CombDescricao can hand it back.
    std::string tpComb;
    // The fuel description of tpComb ("16 - ALCOOL/GASOLINA"); tpComb itself
    // when it is not one of the listed codes.
    std::string CombDescricao() const;
    std::string nMotor;
    std::string CMT;
    std::string dist;
    int anoMod = 0;
    int anoFab = 0;
    std::string tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    std::string VIN;
    TpcnCondicaoVeiculo condVeic{};
    std::string cMod;
    std::string cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
};

class TMedCollectionItem {
public:
    std::string cProdANVISA;
    std::string xMotivoIsencao;
    std::string nLote;
    Currency qLote;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    Currency vPMC;
};
using TMedCollection = TREZoObjectList<TMedCollectionItem>;

class TArmaCollectionItem {
public:
    TpcnTipoArma tpArma{};
    std::string nSerie;
    std::string nCano;
    std::string descr;
};
using TArmaCollection = TREZoObjectList<TArmaCollectionItem>;

class TCIDE {
public:
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

class TICMSComb {
public:
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

class TICMSInter {
public:
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

class TICMSCons {
public:
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    // LerProd first copies TComb's UFcons here and then overwrites it if the note has an ICMSCons
    // group, so the state is present even without that group.
    std::string UFcons;
};

// Identifies the nozzle, pump and tank of a fuel sale with the counter before and after it. The
// quantity sold is the difference: 1500.250 less 1450.000 is 50.250.
class Tencerrante {
public:
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    // A counter reading, not money in spite of its type and its "v"; CasasNFe gives it exactly
    // three decimals instead of the two of an amount.
    Currency vEncIni;
    Currency vEncFin;
};

class TorigCombCollectionItem {
public:
    TindImport indImport{};
    int cUFOrig = 0;
    Currency pOrig;
};
using TorigCombCollection = TREZoObjectList<TorigCombCollectionItem>;

// The fuel part of a product. Being a member object it exists for a product that is no fuel too,
// so test cProdANP before using the rest.
class TComb {
public:
    int cProdANP = 0;
    Currency pMixGN;
    std::string descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    std::string CODIF;
    Currency qTemp;
    std::string UFcons;   // tag UFCons
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    Currency pBio;
    TorigCombCollection origComb;
};

class TProd {
public:
    std::string cProd;
    int nItem = 0;   // 1-based number of the item in the document
    std::string cEAN;
    std::string cBarra;
    std::string xProd;
    std::string NCM;
    TNVECollection NVE;
    std::string EXTIPI;
    std::string CFOP;
    std::string uCom;
    Currency qCom;
    // A double because unit values may carry up to ten decimals (see CasasNFe), more than the two
    // of the amounts. vProd is stored beside it as the note gives it and is not recomputed from
    // qCom.
    double vUnCom = 0;
    Currency vProd;
    std::string cEANTrib;
    std::string cBarraTrib;
    std::string uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    // Says whether the item's value enters the note's total. Its default is the first enumeration
    // member, so a product built by hand should set it explicitly.
    TpcnIndicadorTotal IndTot{};   // tag indTot
    TDICollection DI;
    std::string xPed;
    std::string nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    // The vehicle details and comb are single member objects, while med and arma are lists: an
    // empty list shows that the group is absent, but for these two the fields must be looked at.
    TveicProd veicProd;
    TMedCollection med;
    TArmaCollection arma;
    TComb comb;
    std::string nRECOPI;
    std::string nFCI;
    std::string CEST;
    // Differs from the first-member rule: ieNenhum keeps "not informed" apart from both answers.
    TpcnIndEscala indEscala = ieNenhum;
    std::string CNPJFab;
    std::string cBenef;
    TCredPresumidoCollection CredPresumido;
};

// ---------------------------------------------------------------------------
// Items: taxes

class TICMS {
public:
    // The fields of the various tax situations lie side by side in this one class. A note fills
    // the ones its situation has and the rest stay 0, so CST or CSOSN has to be read before
    // deciding which fields count.
    TpcnOrigemMercadoria orig{};
    // More than the tag's code: inside an ICMSPart group 10 and 90 become cstPart10 and cstPart90,
    // and inside ICMSST 41 and 60 become cstRep41 and cstRep60. Compare with those members too
    // when testing for a situation.
    TpcnCSTIcms CST{};
    // Used by issuers under the simplified regime in place of CST. Both members exist at once, so
    // the issuer's CRT helps to tell which one applies.
    TpcnCSOSNIcms CSOSN{};
    TpcnDeterminacaoBaseIcms modBC{};
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TpcnDeterminacaoBaseIcmsST modBCST{};
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    std::string UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    TpcnMotivoDesoneracaoICMS motDesICMS{};
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
    Currency vICMSSTDeson;
    TpcnMotivoDesoneracaoICMS motDesICMSST{};
    Currency pFCPDif;
    Currency vFCPDif;
    Currency vFCPEfet;
    Currency adRemICMS;
    Currency vICMSMono;
    Currency qBCMono;
    Currency adRemICMSReten;
    Currency vICMSMonoReten;
    Currency qBCMonoReten;
    Currency pRedAdRem;
    // Read just when pRedAdRem is not 0; without a reduction it keeps the first enumeration
    // member, which then means nothing.
    TmotRedAdRem motRedAdRem{};
    Currency vICMSMonoOp;
    Currency vICMSMonoDif;
    Currency adRemICMSRet;
    Currency vICMSMonoRet;
    Currency qBCMonoRet;
    // Three states: tieSim for "1", tieNao for "0" and tieNenhum for an absent tag or other text.
    TIndicadorEx indDeduzDeson = tieNenhum;
    std::string cBenefRBC;
};

// Carries two ways of charging the tax: a base with a percentage (vBC 200.00 at pIPI 5 gives
// 10.00) or a quantity with an amount per unit (qUnid 40 at vUnid 0.25 gives 10.00). Both end in
// vIPI.
class TIPI {
public:
    std::string clEnq;
    std::string CNPJProd;
    std::string cSelo;
    int qSelo = 0;
    std::string cEnq;
    // When the IPI group has neither IPITrib nor IPINT, LerImposto derives it from the note's
    // direction: ipi03 for an entry, ipi53 otherwise.
    TpcnCstIpi CST{};
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
};

class TII {
public:
    Currency vBc;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
};

// Like TCOFINS and the two ST classes, it holds a percentage charge (vBC and pPIS) and a charge by
// quantity (qBCProd and vAliqProd) side by side; the unused pair stays 0.
class TPIS {
public:
    TpcnCstPis CST{};
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
};

class TPISST {
public:
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
    TIndSomaPISST indSomaPISST{};
};

class TCOFINS {
public:
    TpcnCstCofins CST{};
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd;
    Currency vAliqProd;
    Currency qBCProd;
};

class TCOFINSST {
public:
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
    TIndSomaCOFINSST indSomaCOFINSST{};
};

class TISSQN {
public:
    Currency vBC;
    // A percentage in spite of its "v": CasasNFe accepts two to four decimals for it, where an
    // amount has two.
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    std::string cListServ;
    TpcnISSQNcSitTrib cSitTrib{};
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    TpcnindISSRet indISSRet{};
    Currency vISSRet;
    TpcnindISS indISS{};
    std::string cServico;
    int cMun = 0;
    int cPais = 0;
    std::string nProcesso;
    TpcnindIncentivo indIncentivo{};
};

// The share of an interstate sale that goes to the state of destination. The rates, the shared
// parts and the poverty fund values are stored as given; nothing here checks that they agree.
class TICMSUFDest {
public:
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
};

// Tax-reform item groups.
class TgImpSel {
public:
    Currency vBCImpSel;
    Currency pImpSel;
    Currency pImpSelEspec;
    std::string uTrib;
    Currency qTrib;
    Currency vImpSel;
};

class Tseletivo {
public:
    // As an int it loses leading zeros, so the code "000" and a CST that was not informed are both
    // 0. Output has to pad it to the layout's width.
    int CST = 0;
    int cClassTrib = 0;
    TgImpSel gImpSel;
};

class TgDif {
public:
    Currency pDif;
    Currency vDif;
};

class TgDevTrib {
public:
    Currency vDevTrib;
};

class TgRed {
public:
    Currency pRedAliq;
    Currency pAliqEfet;
};

// One relief class serves the state, municipal and CBS groups.
class TgDeson {
public:
    int CST = 0;
    int cClassTrib = 0;
    Currency vBC;
    Currency pAliq;
    Currency vDeson;
};

// One class for the credits of both taxes: TgIBSCBS holds one for the IBS and TgCBS holds its own.
class TgIBSCBSCredPres {
public:
    int cCredPres = 0;
    Currency pCredPres;
    Currency vCredPres;
    Currency vCredPresCondSus;
};

// The state share of the IBS for an item. TgIBSMun mirrors it for the municipal share, so a change
// to the common groups usually has to be made in both and in TgCBS.
class TgIBSUF {
public:
    Currency pIBSUF;
    Currency vTribOp;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    TgDeson gDeson;
    Currency vIBSUF;
};

class TgIBSMun {
public:
    Currency pIBSMun;
    Currency vTribOp;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    TgDeson gDeson;
    Currency vIBSMun;
};

class TgCBS {
public:
    Currency pCBS;
    Currency vTribOp;
    TgIBSCBSCredPres gCBSCredPres;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    TgDeson gDeson;
    Currency vCBS;
};

class TgIBSCBS {
public:
    Currency vBC;
    TgIBSUF gIBSUF;
    TgIBSMun gIBSMun;
    TgIBSCBSCredPres gIBSCredPres;
    TgCBS gCBS;
};

// Single-phase taxation works with a fixed amount per unit, not a percentage: qBCMono 100 at
// adRemIBS 0.50 corresponds to vIBSMono 50.00. The fields ending in Reten and Dif hold the
// retained and deferred parts.
class TgIBSCBSMono {
public:
    Currency qBCMono;
    Currency adRemIBS;
    Currency adRemCBS;
    Currency vIBSMono;
    Currency vCBSMono;
    Currency qBCMonoReten;
    Currency adRemIBSReten;
    Currency vIBSMonoReten;
    Currency pCredPresIBS;
    Currency vCredPresIBS;
    Currency pCredPresCBS;
    Currency vCredPresCBS;
    Currency pDifIBS;
    Currency vIBSMonoDif;
    Currency pDifCBS;
    Currency vCBSMonoDif;
    Currency vTotIBSMono;
    Currency vTotCBSMono;
};

class TIBSCBSSel {
public:
    Tseletivo seletivo;
    int CST = 0;
    int cClassTrib = 0;
    TindPerecimento indPerecimento{};
    TgIBSCBS gIBSCBS;
    TgIBSCBSMono gIBSCBSMono;
};

class TImposto {
public:
    Currency vTotTrib;
    // Which of the item's groups the note gives (a group left out is no
    // CST of its tax).
    bool TemICMS = false, TemIPI = false, TemPIS = false, TemCOFINS = false;
    // This object exists even for an item without the tax, and its CST then shows the first
    // enumeration member as if it had been given. Test TemICMS first; IPI, PIS and COFINS work the
    // same way with their flags.
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
    TIBSCBSSel IBSCBSSel;
};

// Item observation for the taxpayer (obsCont) or the tax authority (obsFisco);
// the same fields serve the document's obsCont and obsFisco collections.
class TobsItem {
public:
    // Comes from an attribute of the observation's element, while xTexto is a child element, so
    // the two are read and written differently.
    std::string xCampo;
    std::string xTexto;
};

class TDFeReferenciado {
public:
    std::string chaveAcesso;
    int nItem = 0;
};

class TDetCollectionItem {
public:
    TProd Prod;
    TImposto Imposto;
    // Read from impostoDevol, a group beside imposto and not inside it; a returned item can
    // therefore have it whatever its ICMS or IPI groups say.
    Currency pDevol;
    Currency vIPIDevol;
    std::string infAdProd;
    TobsItem obsCont;
    TobsItem obsFisco;
    TDFeReferenciado DFeReferenciado;
};
using TDetCollection = TREZoObjectList<TDetCollectionItem>;

// ---------------------------------------------------------------------------
// Totals

class TICMSTot {
public:
    // The totals as the note states them, not sums over Det. A caller that needs them to agree
    // with the items must add those up itself.
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
    Currency vICMSMono;
    Currency vICMSMonoReten;
    Currency vICMSMonoRet;
    Currency qBCMono;
    Currency qBCMonoReten;
    Currency qBCMonoRet;
};

class TISSQNtot {
public:
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    // This and the members below it are read from layout 3 on; vServ to vCOFINS are read from
    // older layouts too.
    TDateTime dCompet = 0;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    // LerTotal stores RTISSNenhum when an ISSQNtot group of layout 3 or later leaves the tag out.
    // A document built in memory starts at the first enumeration member instead.
    TpcnRegTribISSQN cRegTrib{};
};

class TretTrib {
public:
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

class TTotal {
public:
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

class TgSel {
public:
    Currency vBCSel;
    Currency vImpSel;
};

class TgIBSUFTot {
public:
    Currency vDif;
    Currency vDevTrib;
    Currency vDeson;
    Currency vIBSUF;
};

class TgIBSMunTot {
public:
    Currency vDif;
    Currency vDevTrib;
    Currency vDeson;
    Currency vIBSMun;
    Currency vIBSTot;
};

// Gathers the state and municipal totals of the IBS; vIBSTot, the total of both, lies in
// gIBSMunTot and not here.
class TgIBS {
public:
    TgIBSUFTot gIBSUFTot;
    TgIBSMunTot gIBSMunTot;
    Currency vCresPres;
    Currency vCredPresCondSus;
};

class TgCBSTot {
public:
    Currency vCresPres;
    Currency vCredPresCondSus;
    Currency vDif;
    Currency vDevTrib;
    Currency vDeson;
    Currency vCBS;
};

class TgMono {
public:
    Currency vTotIBSMono;
    Currency vTotCBSMono;
};

// The tax-reform totals, a member of TNFe next to Total rather than inside it, although the items'
// groups sit inside Imposto.
class TIBSCBSSelTot {
public:
    TgSel gSel;
    Currency vBCIBSCBS;
    TgIBS gIBS;
    TgCBSTot gCBS;
    TgMono gMono;
    Currency vTotNF;
};

// ---------------------------------------------------------------------------
// Transport

class TTransporta {
public:
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    std::string xEnder;
    std::string xMun;
    std::string UF;
};

class TretTransp {
public:
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    std::string CFOP;
    int cMunFG = 0;
};

// Vehicle (veicTransp) and trailer (reboque).
class TVeiculo {
public:
    std::string placa;
    std::string UF;
    std::string RNTC;
};
using TveicTransp = TVeiculo;
using TReboqueCollectionItem = TVeiculo;
using TReboqueCollection = TREZoObjectList<TReboqueCollectionItem>;

class TLacresCollectionItem {
public:
    std::string nLacre;
};
using TLacresCollection = TREZoObjectList<TLacresCollectionItem>;

class TVolCollectionItem {
public:
    // Fifteen digits go far beyond an int, which ends at 2147483647, so do not narrow it on the
    // way to output.
    int64_t qVol = 0;   // up to 15 digits
    // Tells a volume that states 0 from one that leaves the quantity out, which qVol alone cannot
    // do.
    bool TemQVol = false;   // the note gives it
    std::string esp;
    std::string marca;
    std::string nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres;
};
using TVolCollection = TREZoObjectList<TVolCollectionItem>;

class TTransp {
public:
    TpcnModalidadeFrete modFrete{};
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TReboqueCollection Reboque;
    std::string vagao;
    std::string balsa;
};

// ---------------------------------------------------------------------------
// Billing and payment

class TFat {
public:
    std::string nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
};

class TDupCollectionItem {
public:
    std::string nDup;
    TDateTime dVenc = 0;
    Currency vDup;
};
using TDupCollection = TREZoObjectList<TDupCollectionItem>;

class TCobr {
public:
    TFat Fat;
    TDupCollection Dup;
};

class TpagCollectionItem {
public:
    // Starts at ipNenhum, unlike indPag of TIde, which starts at the first enumeration member; the
    // older field cannot show that it was not informed.
    TpcnIndicadorPagamento indPag = ipNenhum;
    TpcnFormaPagamento tPag{};
    std::string xPag;
    Currency vPag;
    TtpIntegra tpIntegra{};
    // The tax number inside the card group, so it belongs to the card payment; the number of the
    // paying establishment is CNPJPag.
    std::string CNPJ;
    // Stays bcNenhuma for a payment without a card group, such as cash.
    TpcnBandeiraCartao tBand = bcNenhuma;
    std::string cAut;
    TDateTime dPag = 0;
    std::string CNPJPag;
    std::string UFPag;
    std::string CNPJReceb;
    std::string idTermPag;
};

// The payment group: its detPag items and the change given.
class TpagCollection : public TREZoObjectList<TpagCollectionItem> {
public:
    // One value for the whole group, not per payment. It lies outside the list, so Clear drops the
    // items and leaves it as it is.
    Currency vTroco;
};

// ---------------------------------------------------------------------------
// Closing groups

class TinfIntermed {
public:
    std::string CNPJ;
    std::string idCadIntTran;
};

using TobsContCollectionItem = TobsItem;
using TobsFiscoCollectionItem = TobsItem;
using TobsContCollection = TREZoObjectList<TobsContCollectionItem>;
using TobsFiscoCollection = TREZoObjectList<TobsFiscoCollectionItem>;

class TprocRefCollectionItem {
public:
    std::string nProc;
    TpcnIndicadorProcesso indProc{};
    TtpAto tpAto{};
};
using TprocRefCollection = TREZoObjectList<TprocRefCollectionItem>;

class TInfAdic {
public:
    std::string infAdFisco;
    std::string infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

class TExporta {
public:
    // The tag is UFEmbarq; the member's spelling differs by one capital, which matters when names
    // are matched by text.
    std::string UFembarq;
    std::string xLocEmbarq;
    std::string UFSaidaPais;
    std::string xLocExporta;
    std::string xLocDespacho;
};

class TCompra {
public:
    std::string xNEmp;
    std::string xPed;
    std::string xCont;
};

class TForDiaCollectionItem {
public:
    // Read from an attribute of forDia, while qtde is a child element.
    int dia = 0;
    Currency qtde;
};
using TForDiaCollection = TREZoObjectList<TForDiaCollectionItem>;

class TDeducCollectionItem {
public:
    std::string xDed;
    Currency vDed;
};
using TDeducCollection = TREZoObjectList<TDeducCollectionItem>;

class Tcana {
public:
    std::string safra;
    std::string ref;
    TForDiaCollection fordia;
    // The three fuel totals are double because the layout lets them carry up to ten decimals,
    // unlike the money fields below.
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;
};

// NFC-e supplement: filled by the layer that issues the NFC-e before writing.
class TinfNFeSupl {
public:
    // Holds the plain address: LerFinais removes the CDATA markers and decodes the entities, so a
    // writer has to wrap or escape it again.
    std::string qrCode;
    std::string urlChave;
};

class TinfRespTec {
public:
    std::string CNPJ;
    std::string xContato;
    std::string email;
    std::string fone;
    int idCSRT = 0;
    std::string hashCSRT;
};

class TdefensivoCollectionItem {
public:
    std::string nReceituario;
    std::string CPFRespTec;
};
using TdefensivoCollection = TREZoObjectList<TdefensivoCollectionItem>;

class TguiaTransito {
public:
    std::string UFGuia;
    // tpgNenhum means that the note has no transit guide; the list of defensivo items may then be
    // filled.
    TtpGuia tpGuia = tpgNenhum;
    std::string serieGuia;
    std::string nGuia;
};

class Tagropecuario {
public:
    // The reader fills this list or guiaTransito, not both: when a guide is present it does not
    // look for defensivo.
    TdefensivoCollection defensivo;
    TguiaTransito guiaTransito;
};

// ---------------------------------------------------------------------------
// The document

class TNFe {
public:
    TNFe();
    // The document cannot be copied, and because the copy operations are declared it cannot be
    // moved either. Pass it by reference and keep the owner alive as long as the reference is in
    // use.
    TNFe(const TNFe&) = delete;
    TNFe& operator=(const TNFe&) = delete;

    TinfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    Tcana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    // The authorisation's answer, taken from a protNFe element beside the note. For a note that
    // has none it keeps its defaults, so an empty nProt shows that no authorisation was read.
    TProcNFe procNFe;
    TinfRespTec infRespTec;
    Tagropecuario agropecuario;
    TIBSCBSSelTot IBSCBSSelTot;
};

}  // namespace quarv
