/*
 * Builds in memory the manifests that the MDF-e tests write, validate and read back. Base fills
 * what the modals share and picks the documents by the issuer type; each modal function calls it
 * first and then adds its own group, in some cases reaching into the records Base has just made.
 * The functions append to collections, so they expect a freshly made tree. Several values are
 * chosen to differ between neighbouring levels, so that a test can tell which one was written or
 * read.
 */
#include "fiscal/mdfe/testing/MDFeTeste.h"

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/DateTime.h"

namespace quarv::mdfe::teste {

const char* const CNPJTransp = "11222333000181";
const char* const CNPJOutro = "33000167000101";
const char* const CPFMotorista = "11144477735";

// numero enters the key twice, as the document number and in the numeric code (numero 9 gives
// 1234576), so different numbers give different keys and the same arguments give the same key each
// time.
std::string ChaveDoc(int modelo, int numero) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2024, 5, 1), CNPJOutro, 1, numero, 1, 1234567 + numero, modelo);
}

// The caller's modal group is not touched here. The unloading municipality at index 0 is made in
// every case, but its infCTe exists only for emPrestadorServico; code that indexes it depends on
// that choice.
void Base(TMDFe& m, TModalMDFe modal, TTpEmitenteMDFe emitente) {
    m.infMDFe.versao = 3;
    auto& i = m.ide;
    i.cUF = 35;
    i.tpAmb = taHomologacao;
    i.tpEmit = emitente;
    i.mod = "58";
    i.serie = 1;
    i.nMDF = 321;
    // Zero leaves the code for the writer to draw, and the writer puts the drawn one back here.
    i.cMDF = 0;
    i.modal = modal;
    i.dhEmi = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(8, 30, 0, 0);
    i.tpEmis = teNormal;
    i.procEmi = peAplicativoContribuinte;
    i.verProc = "QUARVERP 1.0";
    i.UFIni = "SP";
    i.UFFim = "RJ";
    auto& c = i.infMunCarrega.New();
    c.cMunCarrega = 3550308;
    c.xMunCarrega = "São Paulo";
    i.infPercurso.New().UFPer = "MG";
    i.dhIniViagem = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(9, 0, 0, 0);
    auto& e = m.emit;
    e.CNPJCPF = CNPJTransp;
    e.IE = "123456789110";
    e.xNome = "Transportes Caixa & Cia";
    e.enderEmit.xLgr = "Avenida Paulista";
    e.enderEmit.nro = "1000";
    e.enderEmit.xBairro = "Bela Vista";
    e.enderEmit.cMun = 3550308;
    e.enderEmit.xMun = "Sao Paulo";
    // As an integer the CEP loses its leading zero; the eight digits of the layout are 01310100.
    e.enderEmit.CEP = 1310100;
    e.enderEmit.UF = "SP";
    e.enderEmit.email = "fiscal@exemplo.com.br";
    auto& d = m.infDoc.infMunDescarga.New();
    d.cMunDescarga = 3304557;
    d.xMunDescarga = "Rio de Janeiro";
    // The totals are set beside the documents they count, one CT-e or one NF-e, because the writer
    // copies them as they stand. A fixture that adds a document has to raise them itself.
    if (emitente == emPrestadorServico) {
        auto& c1 = d.infCTe.New();
        c1.chCTe = ChaveDoc(57, 1);
        auto& u = c1.infUnidTransp.New();
        u.tpUnidTransp = tutRodoviarioTracao;
        u.idUnidTransp = "ABC1D23";
        u.lacUnidTransp.New().nLacre = "L1";
        auto& uc = u.infUnidCarga.New();
        uc.tpUnidCarga = tucPallet;
        uc.idUnidCarga = "P1";
        uc.qtdRat = 2.5;
        u.qtdRat = 4.5;
        m.tot.qCTe = 1;
    } else {
        d.infNFe.New().chNFe = ChaveDoc(55, 2);
        m.tot.qNFe = 1;
    }
    auto& s = m.seg.New();
    s.respSeg = rsMDFeTomador;
    s.CNPJCPF = CNPJOutro;
    s.xSeg = "Seguradora X";
    s.CNPJ = CNPJOutro;
    s.nApol = "AP1";
    s.aver.New().nAver = "AV1";
    s.aver.New().nAver = "AV2";
    m.prodPred.tpCarga = tcCargaGeral;
    m.prodPred.xProd = "Peças automotivas";
    // The loading place is given by CEP and the unloading place by coordinates, so one manifest
    // covers both forms.
    m.prodPred.infLocalCarrega.CEP = 1310100;
    m.prodPred.infLocalDescarrega.latitude = -22.906847;
    m.prodPred.infLocalDescarrega.longitude = -43.172897;
    m.tot.vCarga = 25000;
    m.tot.cUnid = umcKG;
    m.tot.qCarga = 1234.5;
    m.lacres.New().nLacre = "LACRE-1";
    m.autXML.New().CNPJCPF = CNPJOutro;
    m.infAdic.infCpl = "Manifesto de teste";
    m.infRespTec.CNPJ = CNPJTransp;
    m.infRespTec.xContato = "Suporte Fiscal";
    m.infRespTec.email = "suporte@exemplo.com.br";
    m.infRespTec.fone = "1133334444";
    // The signature values have the form the layout asks for but are not computed from the
    // document; they serve the schema check, not a signature check.
    m.signature.DigestValue = "q83vEjRWeJq83vEjRWeJq83vEjQ=";
    m.signature.SignatureValue = "c2lnbmF0dXJl";
    m.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
}

void Rodo(TMDFe& m) {
    Base(m, moRodoviario);
    auto& r = m.rodo;
    auto& a = r.infANTT;
    a.RNTRC = "12345678";
    auto& ciot = a.infCIOT.New();
    ciot.CIOT = "123456789012";
    ciot.CNPJCPF = CNPJTransp;
    auto& disp = a.valePed.disp.New();
    disp.CNPJForn = CNPJOutro;
    disp.CNPJPg = CPFMotorista;   // a CPF: CPFPg
    disp.nCompra = "123";
    disp.vValePed = 85.4;
    disp.tpValePed = tvpTAG;
    a.valePed.categCombVeic = ccv5Eixos;
    auto& ct = a.infContratante.New();
    ct.xNome = "Contratante SA";
    ct.CNPJCPF = CNPJOutro;
    ct.infContrato.NroContrato = "CT-9";
    ct.infContrato.vContratoGlobal = 150000;
    auto& pix = a.infPag.New();
    pix.xNome = "Transportador Autonomo";
    pix.CNPJCPF = CPFMotorista;
    auto& comp = pix.Comp.New();
    comp.tpComp = tcpValePedagio;
    comp.vComp = 85.4;
    pix.vContrato = 3000;
    pix.indPag = ipVista;
    pix.infBanc.PIX = "chave@pix.com.br";
    pix.infBanc.codBanco = "001";   // the PIX key goes alone
    // The payment in instalments adds up: 200 in advance plus two instalments of 400, due on 5 and
    // 10 April, make the contract's 1000.
    auto& prazo = a.infPag.New();
    prazo.xNome = "Transportador a Prazo";
    prazo.CNPJCPF = CNPJOutro;
    auto& c2 = prazo.Comp.New();
    c2.tpComp = tcpOutros;
    c2.vComp = 1000;
    c2.xComp = "Frete";
    prazo.vContrato = 1000;
    prazo.indAltoDesemp = iadNao;
    prazo.indPag = ipPrazo;
    prazo.vAdiant = 200;
    prazo.indAntecipaAdiant = isnSim;
    for (int k = 1; k <= 2; ++k) {
        auto& p = prazo.infPrazo.New();
        p.nParcela = k;
        p.dVenc = rtl::EncodeDate(2024, 4, 5 * k);
        p.vParcela = 400;
    }
    prazo.tpAntecip = taCodigo1;
    prazo.infBanc.codBanco = "001";
    prazo.infBanc.codAgencia = "1234";
    auto& v = r.veicTracao;
    v.cInt = "V1";
    v.placa = "ABC1D23";
    v.RENAVAM = "123456789";
    v.tara = 8000;
    v.capKG = 25000;
    v.capM3 = 80;
    v.prop.CNPJCPF = CNPJOutro;
    v.prop.RNTRC = "87654321";
    v.prop.xNome = "Proprietario Ltda";
    v.prop.IE = "ISENTO";
    // The owner's state differs from the vehicle's SP, so a reader that mixed up the two UF fields
    // would be noticed.
    v.prop.UF = "RJ";
    v.prop.tpProp = tprOutros;
    auto& mot = v.condutor.New();
    mot.xNome = "Motorista da Silva";
    mot.CPF = CPFMotorista;
    v.tpRod = trdToco;
    v.tpCar = tcrFechadaBau;
    v.UF = "SP";
    for (const char* placa : {"XYZ9A87", "QWE1R23"}) {
        auto& b = r.veicReboque.New();
        b.placa = placa;
        b.tara = 5000;
        b.capKG = 0;
        b.tpCar = tcrAberta;
        b.UF = "MG";
    }
    r.lacRodo.New().nLacre = "LR1";
}

void Aereo(TMDFe& m) {
    Base(m, moAereo);
    auto& a = m.aereo;
    a.nac = "PR";
    a.matr = "ABCD";
    a.nVoo = "AB1234";
    a.cAerEmb = "GRU";
    a.cAerDes = "GIG";
    a.dVoo = rtl::EncodeDate(2024, 3, 5);
    // Relies on Base having been called with its default issuer type, the one that makes this
    // CT-e; 4 of 10 volumes make a partial delivery.
    m.infDoc.infMunDescarga[0].infCTe[0].infEntregaParcial.qtdTotal = 10;
    m.infDoc.infMunDescarga[0].infCTe[0].infEntregaParcial.qtdParcial = 4;
}

void Aquav(TMDFe& m) {
    Base(m, moAquaviario, emCargaPropria);
    auto& a = m.aquav;
    a.irin = "PP1234";
    a.tpEmb = "01";
    a.cEmbar = "EMB1";
    a.xEmbar = "Navio Esperança";
    a.nViag = "123";
    a.cPrtEmb = "BRSSZ";
    a.cPrtDest = "BRRIO";
    a.tpNav = tnvCabotagem;
    auto& t = a.infTermCarreg.New();
    t.cTermCarreg = "T1";
    t.xTermCarreg = "Terminal Santos";
    auto& u = a.infUnidCargaVazia.New();
    u.idUnidCargaVazia = "CONT1";
    u.tpUnidCargaVazia = tucContainer;
    m.infDoc.infMunDescarga[0].infMDFeTransp.New().chMDFe = ChaveDoc(58, 3);
}

void Ferrov(TMDFe& m) {
    Base(m, moFerroviario);
    auto& f = m.ferrov;
    f.xPref = "TREM1";
    f.dhTrem = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 0, 0, 0);
    f.xOri = "SPO";
    f.xDest = "RIO";
    // Matches the single wagon added below, since the number is written as given and not counted.
    f.qVag = 1;
    auto& v = f.vag.New();
    v.pesoBC = 40.5;
    v.pesoR = 41.25;
    v.tpVag = "HFE";
    v.serie = "ABC";
    v.nVag = 1234567;
    v.nSeq = 1;
    v.TU = 38;
}

}  // namespace quarv::mdfe::teste
