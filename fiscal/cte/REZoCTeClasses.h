/*
 * Keeps a whole transport document in memory as nested values rooted in TCTe, which callers fill
 * and the component reads directly. Apart from TProcCTe the classes are bare data: totals, keys
 * and check digits are stored as given, neither computed nor checked. Alternatives such as the tax
 * groups, the modals and the ways to name the taker lie side by side, and a selector field or a
 * filled member tells which one counts. TREZoCTe takes the taker, values and taxes from here for
 * the contingency code, and the issuer and protocol for events.
 */
#pragma once
// TCTe: the in-memory transport document, one tree for the CT-e (model 57,
// types 0 to 3), the CT-e OS (model 67), the GTV-e (model 64, type 4) and
// the simplified CT-e (model 57, types 5 and 6), in layouts 2.00, 3.00 and
// 4.00. One plain class per group of the layout, members named after their
// tags; a member a document or layout does not use keeps its initial value.
//
// Conventions (as in the NF-e tree):
//  - every sub-group is a member object and every collection an owning
//    TREZoObjectList, both living as long as their owner and never absent;
//  - New appends an item with its defaults and returns it; the tree sets no
//    maximum (the writer alerts on the layout's limits);
//  - text std::string, integer int, money and percentages rtl::Currency (four
//    decimals), real double, dates and times rtl::TDateTime (0 = not set);
//    every enumeration starts at its first value.
// The simplified CT-e's document-level infCarga, cobr, infCteSub and modals
// are objects of their own, apart from those inside infCTeNorm.
#include <string>
#include <vector>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnSignature.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::cte {

using rtl::Currency;
using rtl::TDateTime;

class TInfCTe {
public:
    std::string Id;        // "CTe" + the 44-digit key
    double versao = 0;     // 2, 3 or 4
};

// The authorisation protocol of a processed document, and the builder of the
// processed file (cteProc, cteOSProc, GTVeProc, cteSimpProc) from the signed
// document and its protocol (pcteProcCTe.cpp).
class TProcCTe {
public:
    // File mode: the document file and a receipt or situation answer.
    std::string PathCTe, PathRetConsReciCTe, PathRetConsSitCTe;
    std::string XML_CTe;    // the signed document
    std::string XML_prot;   // a whole protCTe element
    std::string Versao;
    // Builds the file into ArquivoFormatoXML (kept when nothing is built);
    // true when no alert was recorded.
    bool GerarXML();
    // Returns a reference into this object: a later GerarXML may change the text and the object's
    // end leaves the reference dangling, so copy what must last.
    const std::string& ArquivoFormatoXML() const { return FArquivo; }
    const std::vector<std::string>& ListaDeAlertas() const { return FAlertas; }

    std::string Id;   // of infProt, when the authority gave one
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    // The document the protocol speaks for. A protocol naming another key must not authorise this
    // one, even when digVal matches.
    std::string chCTe;
    TDateTime dhRecbto = 0;
    // EnviarEvento copies it into a cancellation that has none; while it is blank, the authority
    // is asked instead.
    std::string nProt;
    std::string digVal;
    // 0 until an answer is stored. TREZoCTe counts 100 and 150 as authorised and 101, 151 and 155
    // as cancelled.
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;

private:
    std::string FArquivo;
    std::vector<std::string> FAlertas;
};

// ---------------------------------------------------------------------------
// Identification

class TEndereco {
public:
    std::string xLgr, nro, xCpl, xBairro;
    // Seven-digit municipality code whose first two digits are the state: 3550308 gives 35 in
    // GerarChaveContingencia.
    int cMun = 0;
    std::string xMun;
    // As an integer the code loses its leading zeros: 01234-000 is held as 1234000 and has to be
    // padded to eight digits for display.
    int CEP = 0;
    std::string UF;
    int cPais = 0;
    std::string xPais;
};

class TToma03 {
public:
    // Only names a party: the taker's data are then read from that party's own group in TCTe.
    TTomadorCTe toma{};
};

class TToma4 {
public:
    TTomadorCTe toma{};
    // A filled CNPJCPF makes this group win over toma03 in GerarChaveContingencia, so leave it
    // blank when the taker is one of the other parties.
    std::string CNPJCPF, IE, xNome, xFant, fone;
    TEndereco enderToma;
    std::string email;
};

class TinfPercursoCollectionItem {
public:
    std::string UFPer;
};
using TinfPercursoCollection = TREZoObjectList<TinfPercursoCollectionItem>;

// The 44-digit key is made of cUF, the year and month of dhEmi, the issuer's CNPJ, mod, serie,
// nCT, tpEmis, cCT and cDV (2+4+14+2+3+9+1+8+1). Changing one of them later does not update
// TInfCTe::Id, so the key has to be made again.
class TIde {
public:
    int cUF = 0;
    int cCT = 0;
    int CFOP = 0;
    std::string natOp;
    TFormaPagamentoCTe forPag{};
    int mod = 0;
    int serie = 0;
    int nCT = 0;
    TDateTime dhEmi = 0;
    TpcnTipoImpressao tpImp{};
    // The document's own emission form, which goes into the key and the contingency code;
    // GetUFFormaEmissao reads the configured form, a separate value.
    TpcnTipoEmissao tpEmis{};
    int cDV = 0;
    TpcnTipoAmbiente tpAmb{};
    TTipoCTe tpCTe{};
    TpcnProcessoEmissao procEmi{};
    std::string verProc;
    TIndicadorSimNao indGlobalizado = isnNao;
    std::string refCTE;
    int cMunEnv = 0;
    std::string xMunEnv, UFEnv;
    // Says which modal group counts; the unused ones stay in the tree with their initial values.
    TpcteModal modal{};
    TTipoServicoCTe tpServ{};
    int cMunIni = 0;
    std::string xMunIni, UFIni;
    int cMunFim = 0;
    std::string xMunFim, UFFim;
    TRetiraCTe retira{};
    std::string xDetRetira;
    TpcnindIEDest indIEToma{};
    TDateTime dhSaidaOrig = 0;
    TDateTime dhChegadaDest = 0;
    TToma03 toma03;
    TToma4 toma4;
    TinfPercursoCollection infPercurso;
    TDateTime dhCont = 0;
    std::string xJust;
};

// ---------------------------------------------------------------------------
// Complement

class TPassCollectionItem {
public:
    std::string xPass;
};
using TPassCollection = TREZoObjectList<TPassCollectionItem>;

class TFluxo {
public:
    std::string xOrig;
    TPassCollection pass;
    std::string xDest, xRota;
};

class TObsContCollectionItem {
public:
    std::string xCampo, xTexto;
};
using TObsContCollection = TREZoObjectList<TObsContCollectionItem>;

// TipoData in TEntrega only chooses the group and has no element, so the period code has to be set
// here as well.
class TSemData {
public:
    TTipoPeriodoCTe tpPer{};
};
class TComData {
public:
    TTipoPeriodoCTe tpPer{};
    TDateTime dProg = 0;
};
class TNoPeriodo {
public:
    TTipoPeriodoCTe tpPer{};
    TDateTime dIni = 0, dFim = 0;
};
// Mirrors the date groups for the time of day, with TipoHora as the selector: a delivery between
// two hours uses noInter with hIni and hFim.
class TSemHora {
public:
    TTipoHorarioCTe tpHor{};
};
class TComHora {
public:
    TTipoHorarioCTe tpHor{};
    TDateTime hProg = 0;
};
class TNoInter {
public:
    TTipoHorarioCTe tpHor{};
    TDateTime hIni = 0, hFim = 0;
};

class TEntrega {
public:
    // Which date group and which time group are in use (no element of their own).
    TTipoPeriodoCTe TipoData{};
    TTipoHorarioCTe TipoHora{};
    TSemData semData;
    TComData comData;
    TNoPeriodo noPeriodo;
    TSemHora semHora;
    TComHora comHora;
    TNoInter noInter;
};

class TCompl {
public:
    std::string xCaracAd, xCaracSer, xEmi;
    TFluxo fluxo;
    TEntrega Entrega;
    std::string origCalc, destCalc, xObs;
    TObsContCollection ObsCont;
    // Same item type as ObsCont, but these remarks are the tax authority's and those the issuer's,
    // so the two lists must not be merged.
    TObsContCollection ObsFisco;
};

// ---------------------------------------------------------------------------
// Parties

class TEnderEmit {
public:
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    std::string UF, fone;
};

class TEmit {
public:
    std::string CNPJ, IE, IEST, xNome, xFant;
    TEnderEmit enderEmit;
    TCRTCTe CRT{};
};

class TToma {
public:
    // The taker GerarChaveContingencia uses for model 67; for the other models it looks at
    // ide.toma4 and then ide.toma03.
    std::string CNPJCPF, IE, xNome, xFant, fone;
    TEndereco enderToma;
    std::string email;
    TTomadorCTe toma{};
    TpcnindIEDest indIEToma{};
    std::string ISUF;
};

class TLocColeta {
public:
    std::string CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun, UF;
};
// Adds nothing, yet a TLocEnt can be passed wherever a TLocColeta reference is taken, so one
// routine can handle both places.
class TLocEnt : public TLocColeta {};

class TRem {
public:
    std::string CNPJCPF, IE, xNome, xFant, fone;
    // Each party class names its address differently (enderReme, enderExped, enderReceb,
    // enderDest), so code over the parties needs one case per party, as in GerarChaveContingencia.
    TEndereco enderReme;
    std::string email;
    TLocColeta locColeta;
};

class TExped {
public:
    std::string CNPJCPF, IE, xNome, fone;
    TEndereco enderExped;
    std::string email;
};

class TReceb {
public:
    std::string CNPJCPF, IE, xNome, fone;
    TEndereco enderReceb;
    std::string email;
};

class TDest {
public:
    std::string CNPJCPF, IE, xNome, fone, ISUF;
    TEndereco enderDest;
    std::string email;
    TLocEnt locEnt;
};

// ---------------------------------------------------------------------------
// Service value and taxes

class TCompCollectionItem {
public:
    std::string xNome;
    Currency vComp;
};
using TCompCollection = TREZoObjectList<TCompCollectionItem>;

class TVPrest {
public:
    // vRec is the amount to be received and may differ from the service total vTPrest. Changing
    // Comp updates neither.
    Currency vTPrest, vRec;
    TCompCollection Comp;
};

class TCST00 {
public:
    TpcnCSTIcms CST{};
    // Percentages are held as written, 12 for 12%: a base of 1000.00 with pICMS 12 gives vICMS
    // 120.00.
    Currency vBC, pICMS, vICMS;
};
class TCST20 {
public:
    TpcnCSTIcms CST{};
    // pRedBC is the cut, not what remains: 1000.00 with pRedBC 20 leaves vBC 800.00, and at 12%
    // vICMS is 96.00.
    Currency pRedBC, vBC, pICMS, vICMS;
    // A double beside Currency values: 0.10 is held only approximately, so round before comparing
    // it with the others or adding it to them.
    double vICMSDeson = 0;
    std::string cBenef;
};
class TCST45 {
public:
    // One group serves several codes (40, 41 and 51), which is why the exact CST is kept here
    // besides TICMS::SituacaoTributaria.
    TpcnCSTIcms CST{};
    double vICMSDeson = 0;
    std::string cBenef;
};
class TCST60 {
public:
    TpcnCSTIcms CST{};
    Currency vBCSTRet, vICMSSTRet, pICMSSTRet, vCred;
    double vICMSDeson = 0;
    std::string cBenef;
};
class TCST90 {
public:
    TpcnCSTIcms CST{};
    Currency pRedBC, vBC, pICMS, vICMS, vCred;
    double vICMSDeson = 0;
    std::string cBenef;
};
class TICMSOutraUF {
public:
    // May hold CST 90 just like TCST90, so CST alone does not tell the two groups apart;
    // SituacaoTributaria does.
    TpcnCSTIcms CST{};
    Currency pRedBCOutraUF, vBCOutraUF, pICMSOutraUF, vICMSOutraUF;
    double vICMSDeson = 0;
    std::string cBenef;
};
class TICMSSN {
public:
    TpcnCSTIcms CST{};
    int indSN = 0;
};

class TICMS {
public:
    // Names the one group in use; the group's own CST is what is written.
    TpcnCSTIcms SituacaoTributaria{};
    // GerarChaveContingencia reads vICMS here and vICMSOutraUF without looking at
    // SituacaoTributaria, so a value left in a group that is not in use would change the code.
    TCST00 ICMS00;
    TCST20 ICMS20;
    TCST45 ICMS45;
    TCST60 ICMS60;
    TCST90 ICMS90;
    TICMSOutraUF ICMSOutraUF;
    TICMSSN ICMSSN;
};

class TICMSUFFim {
public:
    // Splits the difference between two states' rates: with vBCUFFim 1000.00, pICMSUFFim 18,
    // pICMSInter 12 and pICMSInterPart 100, the 6% or 60.00 goes whole to vICMSUFFim and
    // vICMSUFIni is 0.
    Currency vBCUFFim, pFCPUFFim, pICMSUFFim, pICMSInter, pICMSInterPart, vFCPUFFim, vICMSUFFim,
        vICMSUFIni;
};

class TinfTribFed {
public:
    Currency vPIS, vCOFINS, vIR, vINSS, vCSLL;
};

// The IBS/CBS holders of the tax reform: neither written nor read yet.
class TgDif {};
class TgDevTrib {};
class TgRed {};
class TgDesonIBS {};
class TgDesonCBS {};
class TgIBSValores {
public:
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    TgDesonIBS gDeson;
};
class TgCBSValores {
public:
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    TgDesonCBS gDeson;
};
class TgIBSCBSCredPres {};
class TgIBSCBS {
public:
    TgIBSValores gIBSUF, gIBSMun;
    TgCBSValores gCBS;
    TgIBSCBSCredPres gIBSCredPres, gCBSCredPres;
};
class TIBSCBS {
public:
    TgIBSCBS gIBSCBS;
};

class TImp {
public:
    TICMS ICMS;
    Currency vTotTrib;
    std::string infAdFisco;
    TICMSUFFim ICMSUFFim;
    TinfTribFed infTribFed;
    TIBSCBS IBSCBS;
};

// ---------------------------------------------------------------------------
// Cargo and documents

class TInfQCollectionItem {
public:
    TUnidadeMedidaCarga cUnid{};
    std::string tpMed;
    // Measured in the unit cUnid names, so items can be added up only within one unit: 1500 kg and
    // 40 boxes are two items.
    Currency qCarga;
};
using TInfQCollection = TREZoObjectList<TInfQCollectionItem>;

class TInfCarga {
public:
    Currency vCarga;
    std::string proPred, xOutCat;
    TInfQCollection infQ;
    Currency vCargaAverb;
};

class TLacreCollectionItem {
public:
    std::string nLacre;
};
using TLacreCollection = TREZoObjectList<TLacreCollectionItem>;

class TinfUnidCargaCollectionItem {
public:
    TTipoUnidadeCarga tpUnidCarga{};
    std::string idUnidCarga;
    TLacreCollection lacUnidCarga;
    double qtdRat = 0;
};
using TinfUnidCargaCollection = TREZoObjectList<TinfUnidCargaCollectionItem>;

class TinfUnidTranspCollectionItem {
public:
    TTipoUnidadeTransporte tpUnidTransp{};
    std::string idUnidTransp;
    TLacreCollection lacUnidTransp;
    // Cargo units carried in this transport unit; units not tied to one go in the document's own
    // infUnidCarga.
    TinfUnidCargaCollection infUnidCarga;
    double qtdRat = 0;
};
using TinfUnidTranspCollection = TREZoObjectList<TinfUnidTranspCollectionItem>;

class TInfNFCollectionItem {
public:
    std::string nRoma, nPed;
    TModeloNFCTe mod{};
    std::string serie, nDoc;
    TDateTime dEmi = 0;
    Currency vBC, vICMS, vBCST, vST, vProd, vNF;
    int nCFOP = 0;
    // A weight, not money: Currency is used here for its four fixed decimals.
    Currency nPeso;
    std::string PIN;
    TDateTime dPrev = 0;
    TinfUnidTranspCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfNFCollection = TREZoObjectList<TInfNFCollectionItem>;

class TInfNFeCollectionItem {
public:
    // Also the item type of TdetCollectionItem::infNFe, so a change here reaches the simplified
    // CT-e.
    std::string chave, PIN;
    TDateTime dPrev = 0;
    TinfUnidTranspCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfNFeCollection = TREZoObjectList<TInfNFeCollectionItem>;

class TInfOutrosCollectionItem {
public:
    TTipoDocOutrosCTe tpDoc{};
    std::string descOutros, nDoc;
    TDateTime dEmi = 0;
    Currency vDocFisc;
    TDateTime dPrev = 0;
    TinfUnidTranspCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfOutrosCollection = TREZoObjectList<TInfOutrosCollectionItem>;

class TInfDoc {
public:
    // The layout takes one of the three kinds per document; nothing here stops more than one list
    // from being filled.
    TInfNFCollection infNF;
    TInfNFeCollection infNFe;
    TInfOutrosCollection infOutros;
};

class TIdDocAntPapCollectionItem {
public:
    TTipoDocAnteriorCTe tpDoc{};
    std::string serie, subser, nDoc;
    TDateTime dEmi = 0;
};
using TIdDocAntPapCollection = TREZoObjectList<TIdDocAntPapCollectionItem>;

class TIdDocAntEleCollectionItem {
public:
    // Setting one of these keys does not set the other: fill the one that belongs to the layout in
    // infCte.versao.
    std::string chave;   // layout 2.00
    std::string chCTe;   // layouts 3.00 and 4.00
};
using TIdDocAntEleCollection = TREZoObjectList<TIdDocAntEleCollectionItem>;

class TIdDocAntCollectionItem {
public:
    TIdDocAntPapCollection idDocAntPap;
    TIdDocAntEleCollection idDocAntEle;
};
using TIdDocAntCollection = TREZoObjectList<TIdDocAntCollectionItem>;

class TEmiDocAntCollectionItem {
public:
    std::string CNPJCPF, IE, UF, xNome;
    TIdDocAntCollection idDocAnt;
};
using TEmiDocAntCollection = TREZoObjectList<TEmiDocAntCollectionItem>;

class TDocAnt {
public:
    TEmiDocAntCollection emiDocAnt;
};

class TSegCollectionItem {
public:
    TResponsavelSeguroCTe respSeg{};
    std::string xSeg, nApol, nAver;
    Currency vCarga;
};
using TSegCollection = TREZoObjectList<TSegCollectionItem>;

class TPeriCollectionItem {
public:
    // Quantities are text, so adding them up needs parsing first. The class serves both the air
    // modal and infCTeNorm.peri.
    std::string nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo, pontoFulgor, qTotEmb;
    TUnidadeAPCTe uniAP{};
};
using TPeriCollection = TREZoObjectList<TPeriCollectionItem>;

class TVeicNovosCollectionItem {
public:
    std::string chassi, cCor, xCor, cMod;
    Currency vUnit, vFrete;
};
using TVeicNovosCollection = TREZoObjectList<TVeicNovosCollectionItem>;

class TFat {
public:
    std::string nFat;
    // The net value is stored, not worked out: vOrig 1000.00 less vDesc 50.00 has to be given as
    // vLiq 950.00.
    Currency vOrig, vDesc, vLiq;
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
    TFat fat;
    TDupCollection dup;
};

class TRefNF {
public:
    std::string CNPJCPF, mod;
    int serie = 0, subserie = 0, nro = 0;
    Currency valor;
    TDateTime dEmi = 0;
};
class TTomaICMS {
public:
    std::string refNFe;
    TRefNF refNF;
    std::string refCte;
};
class TTomaNaoICMS {
public:
    std::string refCteAnu;
};
class TInfCteSub {
public:
    // refCteAnu also exists in tomaNaoICMS; the two are separate members. Names follow the tags
    // letter by letter: chCte here, chCTe in TInfCteComp.
    std::string chCte, refCteAnu;
    TTomaICMS tomaICMS;
    TTomaNaoICMS tomaNaoICMS;
    TIndicadorSimNao indAlteraToma = isnNao;
};

class TInfGlobalizado {
public:
    std::string xObs;
};
class TInfCTeMultimodalCollectionItem {
public:
    std::string chCTeMultimodal;
};
using TInfCTeMultimodalCollection = TREZoObjectList<TInfCTeMultimodalCollectionItem>;
class TInfServVinc {
public:
    TInfCTeMultimodalCollection infCTeMultimodal;
};
class TInfServico {
public:
    std::string xDescServ;
    Currency qCarga;
};
class TinfDocRefCollectionItem {
public:
    std::string nDoc, serie, subserie;
    TDateTime dEmi = 0;
    Currency vDoc;
    std::string chBPe;
};
using TinfDocRefCollection = TREZoObjectList<TinfDocRefCollectionItem>;
class TinfGTVeCompCollectionItem {
public:
    TTipoComponenteGTVCTe tpComp{};
    Currency vComp;
    std::string xComp;
};
using TinfGTVeCompCollection = TREZoObjectList<TinfGTVeCompCollectionItem>;
class TinfGTVeCollectionItem {
public:
    std::string chCTe;
    TinfGTVeCompCollection Comp;
};
using TinfGTVeCollection = TREZoObjectList<TinfGTVeCollectionItem>;

// ---------------------------------------------------------------------------
// Modals

class TEmiOCC {
public:
    std::string CNPJ, cInt, IE, UF, fone;
};
class TOccCollectionItem {
public:
    std::string serie;
    int nOcc = 0;
    TDateTime dEmi = 0;
    TEmiOCC emiOcc;
};
using TOccCollection = TREZoObjectList<TOccCollectionItem>;
class TValePedCollectionItem {
public:
    std::string CNPJForn, nCompra, CNPJPg;
    Currency vValePed;
};
using TValePedCollection = TREZoObjectList<TValePedCollectionItem>;
class TProp {
public:
    std::string CNPJCPF, RNTRC, xNome, IE, UF;
    TTipoProprietario tpProp{};
};
class TVeicCollectionItem {
public:
    std::string cInt, RENAVAM, placa;
    int tara = 0, capKG = 0, capM3 = 0;
    // Whether the vehicle is the carrier's own or a third party's; prop then describes that owner,
    // whose own tpProp is a different enumeration.
    TTipoProprietarioCTe tpProp{};
    TTipoVeiculoCTe tpVeic{};
    TTipoRodado tpRod{};
    TTipoCarroceria tpCar{};
    std::string UF;
    TProp prop;
};
using TVeicCollection = TREZoObjectList<TVeicCollectionItem>;
class TMotoCollectionItem {
public:
    std::string xNome, CPF;
};
using TMotoCollection = TREZoObjectList<TMotoCollectionItem>;

class TRodo {
public:
    std::string RNTRC;
    TDateTime dPrev = 0;
    TLotacaoCTe lota{};
    std::string CIOT;
    TOccCollection occ;
    TValePedCollection valePed;
    TVeicCollection veic;
    TLacreCollection lacRodo;
    TMotoCollection moto;
};

class TPropOS {
public:
    // TAF is the federal registration and NroRegEstadual the state one; the layout takes one or
    // the other.
    std::string CNPJCPF, TAF, NroRegEstadual, xNome, IE, UF;
    TTipoProprietario tpProp{};
};
class TVeicOS {
public:
    std::string placa, RENAVAM, UF;
    TPropOS prop;
};
class TinfFretamento {
public:
    TTipoFretamentoCTe tpFretamento{};
    TDateTime dhViagem = 0;
};
class TRodoOS {
public:
    std::string NroRegEstadual, TAF;
    TVeicOS veic;
    TinfFretamento infFretamento;
};

class TTarifa {
public:
    std::string CL, cTar;
    Currency vTar;
};
class TpInfManuCollectionItem {
public:
    TInfManuseioCTe cInfManu{};
};
using TpInfManuCollection = TREZoObjectList<TpInfManuCollectionItem>;
class TNatCarga {
public:
    std::string xDime;
    TpInfManuCollection cInfManu;
    std::string cIMP;
};
class TAereo {
public:
    int nMinu = 0;
    std::string nOCA;
    TDateTime dPrevAereo = 0;
    std::string xLAgEmi, IdT;
    TTarifa tarifa;
    TNatCarga natCarga;
    TPeriCollection peri;
};

class TBalsaCollectionItem {
public:
    std::string xBalsa;
};
using TBalsaCollection = TREZoObjectList<TBalsaCollectionItem>;
class TInfNFAquavCollectionItem {
public:
    std::string serie, nDoc;
    double unidRat = 0;
};
using TInfNFAquavCollection = TREZoObjectList<TInfNFAquavCollectionItem>;
class TInfNFeAquavCollectionItem {
public:
    std::string chave;
    double unidRat = 0;
};
using TInfNFeAquavCollection = TREZoObjectList<TInfNFeAquavCollectionItem>;
class TInfDocAquav {
public:
    TInfNFAquavCollection infNF;
    TInfNFeAquavCollection infNFe;
};
class TdetContCollectionItem {
public:
    std::string nCont;
    TLacreCollection lacre;
    // Ties the container to its notes by number or key only; the notes' data stay in
    // TInfCTeNorm::infDoc.
    TInfDocAquav infDoc;
};
using TdetContCollection = TREZoObjectList<TdetContCollectionItem>;
class TAquav {
public:
    // A plain amount for this modal, not the TVPrest group that TCTe calls vPrest.
    Currency vPrest, vAFRMM;
    std::string nBooking, nCtrl, xNavio;
    TBalsaCollection balsa;
    std::string nViag;
    TDirecaoCTe direc{};
    std::string prtEmb, prtTrans, prtDest;
    TTipoNavegacao tpNav{};
    std::string irin;
    TdetContCollection detCont;
};

class TTrafMut {
public:
    TFerroviaCTe respFat{};
    TFerroviaCTe ferrEmi{};
    // Not kept in step with TFerrov::vFrete; the layout decides which one counts.
    Currency vFrete;   // layouts 3.00 and 4.00
    std::string chCTeFerroOrigem;
};
class TEnderFerro {
public:
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    std::string UF;
};
class TFerroEnvCollectionItem {
public:
    std::string xNome, IE, CNPJ, cInt;
    TEnderFerro enderFerro;
};
using TFerroEnvCollection = TREZoObjectList<TFerroEnvCollectionItem>;
class TDetVagCollectionItem {
public:
    int nVag = 0;
    Currency cap;
    std::string tpVag;
    Currency pesoR, pesoBC;
};
using TDetVagCollection = TREZoObjectList<TDetVagCollectionItem>;
class TFerrov {
public:
    TTipoTrafegoCTe tpTraf{};
    TTrafMut trafMut;
    std::string fluxo, idTrem;
    Currency vFrete;   // layout 2.00
    TFerroEnvCollection ferroEnv;
    TDetVagCollection detVag;   // layout 2.00
};

class TDuto {
public:
    // Currency has four decimals, so 1.2345 comes out as 1.234500.
    Currency vTar;   // written with six decimals
    TDateTime dIni = 0, dFim = 0;
};

class TMultimodal {
public:
    std::string COTM;
    TIndNegociavelCTe indNegociavel{};
    std::string xSeg, CNPJ, nApol, nAver;
};

// ---------------------------------------------------------------------------
// Normal CT-e and CT-e OS

class TInfCTeNorm {
public:
    TInfCarga infCarga;
    TInfDoc infDoc;
    TDocAnt docAnt;
    TSegCollection seg;
    // One modal group counts at a time: rodoOS belongs to model 67, the others to model 57.
    TRodo rodo;
    TRodoOS rodoOS;
    TAereo aereo;
    TAquav aquav;
    TFerrov ferrov;
    TDuto duto;
    TMultimodal multimodal;
    TPeriCollection peri;
    TVeicNovosCollection veicNovos;
    TCobr cobr;
    TInfCteSub infCteSub;
    TInfGlobalizado infGlobalizado;
    TInfServVinc infServVinc;
    TInfServico infServico;
    TinfDocRefCollection infDocRef;
    std::string refCTeCanc;
    TinfGTVeCollection infGTVe;
};

// ---------------------------------------------------------------------------
// Complement, annulment and closing groups

class TInfCteComp {
public:
    std::string chCTe;
};
class TInfCteCompCollectionItem {
public:
    std::string chCTe;
};
using TInfCteCompCollection = TREZoObjectList<TInfCteCompCollectionItem>;
class TInfCteAnu {
public:
    std::string chCte;
    TDateTime dEmi = 0;
};
class TautXMLCollectionItem {
public:
    std::string CNPJCPF;
};
using TautXMLCollection = TREZoObjectList<TautXMLCollectionItem>;
class TinfRespTec {
public:
    std::string CNPJ, xContato, email, fone;
    // hashCSRT is made from the secret code and the document's key, so a new key needs a new hash;
    // idCSRT only says which code was used.
    int idCSRT = 0;
    std::string hashCSRT;
};
class TinfCTeSupl {
public:
    // An address such as GetURLQRCode builds has an ampersand, so it needs CDATA or escaping when
    // written.
    std::string qrCodCTe;   // without CDATA markers
};

// ---------------------------------------------------------------------------
// GTV-e

class TinfEspecieCollectionItem {
public:
    TTipoEspecieCTe tpEspecie{};
    double vEspecie = 0;
    TTipoNumerarioCTe tpNumerario{};
    std::string xMoedaEstr;
};
using TinfEspecieCollection = TREZoObjectList<TinfEspecieCollectionItem>;
class TinfVeiculoCollectionItem {
public:
    std::string placa, UF, RNTRC;
};
using TinfVeiculoCollection = TREZoObjectList<TinfVeiculoCollectionItem>;
class TdetGTV {
public:
    double qCarga = 0;
    TinfEspecieCollection infEspecie;
    TinfVeiculoCollection infVeiculo;
};

// ---------------------------------------------------------------------------
// Simplified CT-e

class TinfNFeTranspParcialCollectionItem {
public:
    std::string chNFe;
};
using TinfNFeTranspParcialCollection = TREZoObjectList<TinfNFeTranspParcialCollectionItem>;
class TinfDocAntCollectionItem {
public:
    std::string chCTe;
    // A partial service lists its notes in infNFeTranspParcial; a total one leaves the list empty.
    TTipoPrestacaoCTe tpPrest{};
    TinfNFeTranspParcialCollection infNFeTranspParcial;
};
using TinfDocAntCollection = TREZoObjectList<TinfDocAntCollectionItem>;
class TdetCollectionItem {
public:
    // Each item has its own towns, price and documents, where the normal CT-e has one set for the
    // whole service.
    int cMunIni = 0;
    std::string xMunIni;
    int cMunFim = 0;
    std::string xMunFim;
    Currency vPrest, vRec;
    TCompCollection Comp;
    TInfNFeCollection infNFe;   // chave holds the entry's chNFe
    TinfDocAntCollection infDocAnt;
};
using TdetCollection = TREZoObjectList<TdetCollectionItem>;
class TinfModal {
public:
    // The simplified CT-e has only these three modals; rail, pipeline and multimodal exist under
    // TInfCTeNorm.
    TRodo rodo;
    TAereo aereo;
    TAquav aquav;
};
class Ttotal {
public:
    // Stored, not summed: items of 300.00 and 200.00 need vTPrest 500.00 set by the caller.
    Currency vTPrest, vTRec;
};

// ---------------------------------------------------------------------------
// The document

class TCTe {
public:
    TInfCTe infCte;
    TIde ide;
    TCompl Compl;   // group compl ("compl" is a C++ keyword)
    TEmit emit;
    TToma toma;
    TRem rem;
    TExped exped;
    TReceb receb;
    TDest dest;
    TVPrest vPrest;
    TImp imp;
    TInfCTeNorm infCTeNorm;
    TInfCteComp infCteComp;                 // layouts 2.00 and 3.00
    TInfCteCompCollection infCteCompList;   // layout 4.00
    TInfCteAnu infCteAnu;
    TautXMLCollection autXML;
    TinfRespTec infRespTec;
    TinfCTeSupl infCTeSupl;
    TEnderEmit origem;
    TEnderEmit destino;
    TdetGTV detGTV;
    // Assigning an empty TProcCTe drops a stored authorisation together with its texts and alerts,
    // so nothing of an earlier answer remains.
    TProcCTe protCTe;
    // Covers the signed text, not the tree: a field changed after signing needs a new signature.
    TSignature Signature;
    TInfCarga infCarga;
    TdetCollection det;
    TinfModal infModal;
    TCobr cobr;
    TInfCteSub infCteSub;
    Ttotal total;
};

}  // namespace quarv::cte
