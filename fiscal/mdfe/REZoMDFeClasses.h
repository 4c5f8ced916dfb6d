/*
 * Holds one manifest as a tree of value objects rooted at TMDFe, with default values and no other
 * logic. Callers fill the public members directly and add repeated groups to TREZoObjectList
 * lists; the component later reads the same tree, for instance the issuer and protocol when it
 * completes an event. Nothing here checks, totals or synchronises fields, so whoever fills the
 * tree must keep related ones in agreement. Types are declared from the leaves to the root because
 * members held by value need complete types.
 */
#pragma once
// TMDFe: the in-memory manifest of fiscal documents (MDF-e, model 58), in
// layouts 1.00 and 3.00: identification with the loading municipalities and
// the route, the issuer, the four modals (only the one of ide.modal is
// written), the unloading municipalities with their documents, insurance,
// predominant product, totals, seals, downloaders, additional information,
// technical responsible, the QR-code group, the protocol and the signature.
// Plain classes named after the layout's groups, every sub-group and list
// existing from construction (conventions as in the CT-e tree); decimals are
// doubles.
#include <string>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "platform/rtl/DateTime.h"

namespace quarv::mdfe {

using rtl::TDateTime;

class TinfMDFe {
public:
    std::string Id;      // "MDFe" + the 44-digit key
    double versao = 0;   // 1 or 3
};

class TinfMunCarregaCollectionItem {
public:
    // The IBGE code of the municipality, seven digits of which the first two are the state:
    // 3304557 lies in state 33.
    int cMunCarrega = 0;
    std::string xMunCarrega;
};
using TinfMunCarregaCollection = TREZoObjectList<TinfMunCarregaCollectionItem>;
class TinfPercursoCollectionItem {
public:
    std::string UFPer;
};
using TinfPercursoCollection = TREZoObjectList<TinfPercursoCollectionItem>;

// Several of these fields also make up the access key: state 2 digits, year and month 4, issuer
// 14, model 2, series 3, number 9, emission type 1, cMDF 8 and cDV 1, 44 in all. Changing one of
// them after the key is formed leaves infMDFe.Id out of step.
class TIde {
public:
    int cUF = 0;
    // Starts at the enum's zero value, not at a "none" choice, so the code that builds a manifest
    // has to set the environment explicitly.
    TpcnTipoAmbiente tpAmb{};
    TTpEmitenteMDFe tpEmit = emPrestadorServico;
    TTransportadorMDFe tpTransp = ttNenhum;
    std::string mod;
    int serie = 0;
    int nMDF = 0;
    int cMDF = 0;
    int cDV = 0;
    TModalMDFe modal = moRodoviario;
    TDateTime dhEmi = 0;
    TpcnTipoEmissao tpEmis{};
    TpcnProcessoEmissao procEmi{};
    std::string verProc;
    std::string UFIni, UFFim;
    TinfMunCarregaCollection infMunCarrega;
    // The states crossed between UFIni and UFFim, in travel order and without those two: a trip
    // from SP to BA through MG lists only MG.
    TinfPercursoCollection infPercurso;
    TDateTime dhIniViagem = 0;
    TIndicadorSimNao indCanalVerde = isnNao;
    TIndicadorSimNao indCarregaPosterior = isnNao;
};

class TenderEmit {
public:
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    // A number drops leading zeros: postcode 01001-000 is held as 1001000 and must be padded back
    // to eight digits when written.
    int CEP = 0;
    std::string UF, fone, email;
};
class Temit {
public:
    // CNPJCPF takes either a company's 14 digits or a person's 11; as text it keeps leading zeros,
    // and its length tells the two apart.
    std::string CNPJCPF, IE, xNome, xFant;
    TenderEmit enderEmit;
};

// ---------------------------------------------------------------------------
// Road modal

class TlacresCollectionItem {
public:
    std::string nLacre;
};
using TlacresCollection = TREZoObjectList<TlacresCollectionItem>;

class TinfCIOTCollectionItem {
public:
    std::string CIOT, CNPJCPF;
};
using TinfCIOTCollection = TREZoObjectList<TinfCIOTCollectionItem>;
class TinfContrato {
public:
    std::string NroContrato;
    double vContratoGlobal = 0;
};
class TinfContratanteCollectionItem {
public:
    std::string xNome, CNPJCPF, idEstrangeiro;
    TinfContrato infContrato;
};
using TinfContratanteCollection = TREZoObjectList<TinfContratanteCollectionItem>;
class TdispCollectionItem {
public:
    std::string CNPJForn, CNPJPg, nCompra;
    double vValePed = 0;
    TTpValePed tpValePed = tvpNenhum;
};
using TdispCollection = TREZoObjectList<TdispCollectionItem>;
class TvalePed {
public:
    TdispCollection disp;
    TCategCombVeic categCombVeic = ccvNenhum;
};
class TCompCollectionItem {
public:
    TTpCompMDFe tpComp = tcpValePedagio;
    double vComp = 0;
    std::string xComp;
};
using TCompCollection = TREZoObjectList<TCompCollectionItem>;
class TInfPrazoCollectionItem {
public:
    int nParcela = 0;
    TDateTime dVenc = 0;
    double vParcela = 0;
};
using TInfPrazoCollection = TREZoObjectList<TInfPrazoCollectionItem>;
// Alternative ways of naming where the payment goes: bank with branch, the CNPJ of the payment
// institution, or a PIX key. Only one of them is meant to be filled.
class TinfBanc {
public:
    std::string codBanco, codAgencia, CNPJIPEF, PIX;
};
class TinfPagCollectionItem {
public:
    std::string xNome, CNPJCPF, idEstrangeiro;
    TCompCollection Comp;
    double vContrato = 0;
    // Defaults to yes, so a contract that is not high-performance has to say so.
    TIndAltoDesemp indAltoDesemp = iadSim;
    TIndPagMDFe indPag = ipVista;
    double vAdiant = 0;
    TIndicadorSimNao indAntecipaAdiant = isnNao;
    // Instalments belong to payment on term; the list starts empty, in line with the ipVista
    // default of indPag.
    TInfPrazoCollection infPrazo;
    TTpAntecip tpAntecip = taNenhum;
    TinfBanc infBanc;
};
using TinfPagCollection = TREZoObjectList<TinfPagCollectionItem>;
// Layout 3.00 keeps here the RNTRC, CIOT and toll vouchers that layout 1.00 holds directly in
// Trodo. They are separate members, so filling one place leaves the other empty.
class TinfANTT {
public:
    std::string RNTRC;
    TinfCIOTCollection infCIOT;
    TinfContratanteCollection infContratante;
    TvalePed valePed;
    TinfPagCollection infPag;
};
// The owner when the vehicle is not the issuer's own. The object exists in each vehicle
// regardless, so only its contents show whether an owner was given.
class Tprop {
public:
    std::string CNPJCPF, RNTRC, xNome, IE, UF;
    TTipoProprietario tpProp{};
};
class TcondutorCollectionItem {
public:
    std::string xNome, CPF;
};
using TcondutorCollection = TREZoObjectList<TcondutorCollectionItem>;
class TveicTracao {
public:
    std::string cInt, placa, RENAVAM;
    int tara = 0, capKG = 0, capM3 = 0;
    Tprop prop;
    TcondutorCollection condutor;
    TTipoRodado tpRod{};
    TTipoCarroceria tpCar{};
    std::string UF;
};
// Unlike the tractor, a trailer has no drivers and no wheel type.
class TveicReboqueCollectionItem {
public:
    std::string cInt, placa, RENAVAM;
    int tara = 0, capKG = 0, capM3 = 0;
    Tprop prop;
    TTipoCarroceria tpCar{};
    std::string UF;
};
using TveicReboqueCollection = TREZoObjectList<TveicReboqueCollectionItem>;
class Trodo {
public:
    std::string RNTRC, CIOT;   // layout 1.00
    TinfANTT infANTT;
    TveicTracao veicTracao;
    TveicReboqueCollection veicReboque;
    TvalePed valePed;   // layout 1.00
    std::string codAgPorto;
    TlacresCollection lacRodo;
};

// ---------------------------------------------------------------------------
// Air, waterway and rail

class Taereo {
public:
    std::string nac, matr, nVoo, cAerEmb, cAerDes;
    TDateTime dVoo = 0;
};
class TinfTermCarregCollectionItem {
public:
    std::string cTermCarreg, xTermCarreg;
};
using TinfTermCarregCollection = TREZoObjectList<TinfTermCarregCollectionItem>;
class TinfTermDescarregCollectionItem {
public:
    std::string cTermDescarreg, xTermDescarreg;
};
using TinfTermDescarregCollection = TREZoObjectList<TinfTermDescarregCollectionItem>;
class TinfEmbCombCollectionItem {
public:
    std::string cEmbComb, xBalsa;
};
using TinfEmbCombCollection = TREZoObjectList<TinfEmbCombCollectionItem>;
class TinfUnidCargaVaziaCollectionItem {
public:
    std::string idUnidCargaVazia;
    TTipoUnidadeCarga tpUnidCargaVazia{};
};
using TinfUnidCargaVaziaCollection = TREZoObjectList<TinfUnidCargaVaziaCollectionItem>;
class TinfUnidTranspVaziaCollectionItem {
public:
    std::string idUnidTranspVazia;
    TTipoUnidadeTransporte tpUnidTranspVazia{};
};
using TinfUnidTranspVaziaCollection = TREZoObjectList<TinfUnidTranspVaziaCollectionItem>;
class Taquav {
public:
    std::string CNPJAgeNav, irin, tpEmb, cEmbar, xEmbar, nViag, cPrtEmb, cPrtDest, prtTrans;
    TTipoNavegacao tpNav{};
    TinfTermCarregCollection infTermCarreg;
    TinfTermDescarregCollection infTermDescarreg;
    TinfEmbCombCollection infEmbComb;
    TinfUnidCargaVaziaCollection infUnidCargaVazia;
    TinfUnidTranspVaziaCollection infUnidTranspVazia;
};
class TvagCollectionItem {
public:
    double pesoBC = 0, pesoR = 0;
    std::string tpVag, serie;
    int nVag = 0, nSeq = 0;
    double TU = 0;
};
using TvagCollection = TREZoObjectList<TvagCollectionItem>;
class Tferrov {
public:
    std::string xPref;
    TDateTime dhTrem = 0;
    std::string xOri, xDest;
    // Not derived from vag: after three wagons are added it is still 0 until the caller sets it to
    // 3.
    int qVag = 0;
    TvagCollection vag;
};

// ---------------------------------------------------------------------------
// Documents

class TinfUnidCargaCollectionItem {
public:
    TTipoUnidadeCarga tpUnidCarga{};
    std::string idUnidCarga;
    TlacresCollection lacUnidCarga;
    double qtdRat = 0;
};
using TinfUnidCargaCollection = TREZoObjectList<TinfUnidCargaCollectionItem>;
// A transport unit contains cargo units, each level with its own seals and apportioned quantity.
// Despite the CTe in its name, the list type below also serves NF-e, paper documents and
// transported manifests.
class TinfUnidTranspCollectionItem {
public:
    TTipoUnidadeTransporte tpUnidTransp{};
    std::string idUnidTransp;
    TlacresCollection lacUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
    double qtdRat = 0;
};
using TinfUnidTranspCTeCollection = TREZoObjectList<TinfUnidTranspCollectionItem>;
class TPeriCollectionItem {
public:
    // Kept as text, so a UN number such as 0012 retains its zeros.
    std::string nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo;
};
using TPeriCTeCollection = TREZoObjectList<TPeriCollectionItem>;
class TinfEntregaParcial {
public:
    double qtdTotal = 0, qtdParcial = 0;
};
class TinfNFePrestParcialCollectionItem {
public:
    std::string chNFe;
};
using TinfNFePrestParcialCollection = TREZoObjectList<TinfNFePrestParcialCollectionItem>;
class TinfCTeCollectionItem {
public:
    std::string chCTe, SegCodBarra, indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
    TinfEntregaParcial infEntregaParcial;
    // tieNenhum means that nothing was stated about partial service; the NF-e keys in the list
    // below go with that indicator.
    TIndicadorEx indPrestacaoParcial = tieNenhum;
    TinfNFePrestParcialCollection infNFePrestParcial;
};
using TinfCTeCollection = TREZoObjectList<TinfCTeCollectionItem>;
// A paper document has no access key, so number, series, date and value identify it instead.
class TinfCTCollectionItem {
public:
    std::string nCT;
    int serie = 0, subser = 0;
    TDateTime dEmi = 0;
    double vCarga = 0;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfCTCollection = TREZoObjectList<TinfCTCollectionItem>;
class TinfNFeCollectionItem {
public:
    std::string chNFe, SegCodBarra, indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
using TinfNFeCollection = TREZoObjectList<TinfNFeCollectionItem>;
class TinfNFCollectionItem {
public:
    std::string CNPJ, UF;
    int nNF = 0, serie = 0;
    TDateTime dEmi = 0;
    double vNF = 0;
    int PIN = 0;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfNFCollection = TREZoObjectList<TinfNFCollectionItem>;
class TinfMDFeTranspCollectionItem {
public:
    std::string chMDFe, indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
using TinfMDFeTranspCollection = TREZoObjectList<TinfMDFeTranspCollectionItem>;
// Documents hang under the place where they are unloaded, so a CT-e key is reached as
// infDoc.infMunDescarga[i].infCTe[j].chCTe. One municipality may hold several kinds of document at
// once.
class TinfMunDescargaCollectionItem {
public:
    int cMunDescarga = 0;
    std::string xMunDescarga;
    TinfCTeCollection infCTe;
    TinfCTCollection infCT;
    TinfNFeCollection infNFe;
    TinfNFCollection infNF;
    TinfMDFeTranspCollection infMDFeTransp;
};
using TinfMunDescargaCollection = TREZoObjectList<TinfMunDescargaCollectionItem>;
class TinfDoc {
public:
    TinfMunDescargaCollection infMunDescarga;
};

// ---------------------------------------------------------------------------
// Insurance, product, totals and closing groups

class TAverCollectionItem {
public:
    std::string nAver;
};
using TAverCollection = TREZoObjectList<TAverCollectionItem>;
class TSegCollectionItem {
public:
    TRspSegMDFe respSeg = rsMDFeEmitente;
    // Two parties meet here: CNPJCPF is the one responsible for the insurance, while CNPJ goes
    // with xSeg, the insurer.
    std::string CNPJCPF, xSeg, CNPJ, nApol;
    TAverCollection aver;
};
using TSegCollection = TREZoObjectList<TSegCollectionItem>;
// A place is given either by postcode or by coordinates; the zeros stand for whatever was not
// filled in.
class TinfLocal {
public:
    int CEP = 0;
    double latitude = 0, longitude = 0;
};
class TprodPred {
public:
    TTpCargaMDFe tpCarga = tcGranelSolido;
    std::string xProd, cEAN, NCM;
    TinfLocal infLocalCarrega;
    TinfLocal infLocalDescarrega;
};
// The caller counts the documents over all unloading municipalities: two CT-e in one and one in
// another make qCTe 3. cUnid sets the scale of qCarga, since the same load is 1500 in kilograms
// and 1.5 in tonnes.
class Ttot {
public:
    int qCTe = 0, qCT = 0, qNFe = 0, qNF = 0, qMDFe = 0;
    double vCarga = 0;
    TUnidadeMedidaCarga cUnid{};
    double qCarga = 0;
};
class TautXMLCollectionItem {
public:
    std::string CNPJCPF;
};
using TautXMLCollection = TREZoObjectList<TautXMLCollectionItem>;
class TinfAdic {
public:
    std::string infAdFisco, infCpl;
};
class TinfRespTec {
public:
    std::string CNPJ, xContato, email, fone;
    // idCSRT and hashCSRT go together; the hash is computed over the access key, so it must follow
    // any change to the key.
    int idCSRT = 0;
    std::string hashCSRT;
};
class TinfMDFeSupl {
public:
    std::string qrCodMDFe;   // without CDATA markers
};
// The authorisation protocol of a processed manifest.
class TProcMDFe {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic, chMDFe;
    TDateTime dhRecbto = 0;
    // nProt has 15 digits, too many for an int, and stays empty until a protocol is known.
    // EnviarEvento copies it into a cancellation and queries the authority when it is blank.
    std::string nProt, digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
};

// The four modal groups exist side by side, so filling one neither clears the others nor changes
// ide.modal. A group is reset by assigning a fresh value, as in signature = {}.
class TMDFe {
public:
    TinfMDFe infMDFe;
    TIde ide;
    Temit emit;
    Trodo rodo;
    Taereo aereo;
    Taquav aquav;
    Tferrov ferrov;
    TinfDoc infDoc;
    TSegCollection seg;
    Ttot tot;
    TlacresCollection lacres;
    TautXMLCollection autXML;
    TinfAdic infAdic;
    TinfRespTec infRespTec;
    TinfMDFeSupl infMDFeSupl;
    TprodPred prodPred;
    TProcMDFe procMDFe;
    TSignature signature;
};

}  // namespace quarv::mdfe
