// Model transport documents of the CT-e tests and benchmark.
#include "fiscal/cte/testing/CTeTeste.h"

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/DateTime.h"

namespace quarv::cte::teste {


// The number enters the key twice, as itself and added to the code: ChaveNFe(3) uses 3 and
// 12345681. The same number thus gives the same key on each run, and different numbers give
// different keys. The sender is the issuer of these invoices.
std::string ChaveNFe(int numero) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2024, 5, 1), CNPJRem, 1, numero, 1, 12345678 + numero, 55);
}
// Built like ChaveNFe, but with the issuer of the transport document and another base for the
// code: 1001 gives 23457790.
std::string ChaveCTe(int numero, int modelo) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2024, 5, 1), CNPJEmit, 1, numero, 1, 23456789 + numero, modelo);
}

// Fills in an address in the city of Sao Paulo. A caller that needs another city changes it
// afterwards, as Partes does for the recipient. The postal code is a number, so 01001-000 is held
// as 1001000.
void Endereco(TEndereco& e, int cPais) {
    e.xLgr = "Rua das Flores";
    e.nro = "100";
    e.xBairro = "Centro";
    e.cMun = 3550308;
    e.xMun = "Sao Paulo";
    e.CEP = 1001000;
    e.UF = "SP";
    e.cPais = cPais;
    e.xPais = "BRASIL";
}

// What every document carries: identification, issuer, signature values.
void Base(TCTe& c, int mod, TTipoCTe tipo, TpcteModal modal, TTipoServicoCTe servico) {
    // The builders below call Base first, directly or through CTeNormal, and then add or
    // overwrite. A value changed here reaches all the model documents.
    c.infCte.versao = 4;
    auto& i = c.ide;
    i.cUF = 35;
    i.cCT = 12345678;
    i.CFOP = 5353;
    i.natOp = "Prestação de serviço de transporte";
    i.mod = mod;
    i.serie = 1;
    i.nCT = 1001;
    // A date-time is the day plus a fraction of a day, so date and time are added.
    i.dhEmi = rtl::EncodeDate(2024, 5, 2) + rtl::EncodeTime(10, 20, 30, 0);
    i.tpImp = tiRetrato;
    i.tpEmis = teNormal;
    i.tpAmb = taProducao;
    i.tpCTe = tipo;
    i.procEmi = peAplicativoContribuinte;
    i.verProc = "QUARVERP 1.0";
    i.cMunEnv = 3550308;
    i.xMunEnv = "Sao Paulo";
    i.UFEnv = "SP";
    i.modal = modal;
    i.tpServ = servico;
    i.cMunIni = 3550308;
    i.xMunIni = "Sao Paulo";
    i.UFIni = "SP";
    i.cMunFim = 3304557;
    i.xMunFim = "Rio de Janeiro";
    i.UFFim = "RJ";
    i.retira = rtNao;
    i.indIEToma = inContribuinte;
    auto& e = c.emit;
    // Masked here, while infRespTec below takes the same number as bare digits from CNPJEmit: what
    // writes the document meets both forms.
    e.CNPJ = "11.222.333/0001-81";
    e.IE = "123.456.789.110";
    // The ampersand and the angle brackets must be escaped in the XML; the accented names in this
    // document test the encoding in the same way.
    e.xNome = "Transportes Caixa & Cia <ltda>";
    e.xFant = "Caixa Transportes";
    e.enderEmit.xLgr = "Avenida Paulista";
    e.enderEmit.nro = "1000";
    e.enderEmit.xBairro = "Bela Vista";
    e.enderEmit.cMun = 3550308;
    e.enderEmit.xMun = "São Paulo";
    e.enderEmit.CEP = 1310100;
    e.enderEmit.UF = "SP";
    e.enderEmit.fone = "(11) 3333-4444";
    e.CRT = crt3;
    // The signature values are put in directly, so the models can be written without loading a
    // certificate.
    c.Signature.DigestValue = "q83vEjRWeJq83vEjRWeJq83vEjQ=";
    c.Signature.SignatureValue = "c2lnbmF0dXJl";
    c.Signature.X509Certificate = "Y2VydGlmaWNhZG8=";
    c.infRespTec.CNPJ = CNPJEmit;
    c.infRespTec.xContato = "Suporte Fiscal";
    c.infRespTec.email = "suporte@exemplo.com.br";
    c.infRespTec.fone = "1133334444";
}

// Sender and recipient use the same CNPJCPF member with different lengths, a CNPJ of 14 digits and
// a CPF of 11, so both kinds of party are covered.
void Partes(TCTe& c) {
    c.rem.CNPJCPF = CNPJRem;
    c.rem.IE = "ISENTO";
    c.rem.xNome = "Remetente Industria SA";
    Endereco(c.rem.enderReme);
    c.dest.CNPJCPF = CPFDest;
    c.dest.xNome = "Destinatário da Silva";
    Endereco(c.dest.enderDest);
    // Has to follow Endereco, which would put Sao Paulo back. The city is the one where Base ends
    // the trip.
    c.dest.enderDest.cMun = 3304557;
    c.dest.enderDest.xMun = "Rio de Janeiro";
    c.dest.enderDest.UF = "RJ";
}

// The amounts agree with each other: the single component equals the total of 1500.50, and 12% of
// that base is 180.06. Change one and the others have to follow.
void Valores(TCTe& c) {
    c.vPrest.vTPrest = Currency::FromDouble(1500.5);
    c.vPrest.vRec = Currency::FromDouble(1500.5);
    auto& comp = c.vPrest.Comp.New();
    comp.xNome = "Frete peso";
    comp.vComp = Currency::FromDouble(1500.5);
    c.imp.ICMS.SituacaoTributaria = cst00;
    c.imp.ICMS.ICMS00.CST = cst00;
    c.imp.ICMS.ICMS00.vBC = Currency::FromDouble(1500.5);
    c.imp.ICMS.ICMS00.pICMS = Currency(12);
    c.imp.ICMS.ICMS00.vICMS = Currency::FromDouble(180.06);
}

// Takes the cargo group, not the document, because the normal layout keeps it in infCTeNorm and
// the simplified one directly in the document.
void Carga(TInfCarga& carga) {
    carga.vCarga = Currency(25000);
    carga.proPred = "Peças automotivas";
    auto& q = carga.infQ.New();
    q.cUnid = umcKG;
    q.tpMed = "PESO BRUTO";
    q.qCarga = Currency::FromDouble(1234.5);
}

// A normal CT-e of the mode, with three NF-e keys.
void CTeNormal(TCTe& c, TpcteModal modal) {
    // The mode only goes into the identification here; the group with the data of that mode is
    // left to the caller.
    Base(c, 57, tcNormal, modal);
    c.ide.toma03.toma = tmRemetente;
    Partes(c);
    Valores(c);
    Carga(c.infCTeNorm.infCarga);
    for (int k = 1; k <= 3; ++k) {
        auto& n = c.infCTeNorm.infDoc.infNFe.New();
        n.chave = ChaveNFe(k);
    }
}

void Rodo(TCTe& c) {
    CTeNormal(c, mdRodoviario);
    c.infCTeNorm.rodo.RNTRC = "12345678";
    // The first of the three invoices added by CTeNormal, which must have run before this index is
    // valid.
    auto& n = c.infCTeNorm.infDoc.infNFe[0];
    auto& t = n.infUnidTransp.New();
    t.tpUnidTransp = tutRodoviarioTracao;
    t.idUnidTransp = "ABC1D23";
    t.lacUnidTransp.New().nLacre = "L-1";
    // The cargo unit hangs from the transport unit, which hangs from the invoice: three levels,
    // each with its own apportioned quantity or identification.
    auto& u = t.infUnidCarga.New();
    u.tpUnidCarga = tucContainer;
    u.idUnidCarga = "CONT123";
    u.qtdRat = 2;
    t.qtdRat = 1.5;
    auto& o = c.Compl.ObsCont.New();
    o.xCampo = "Pedido";
    // Accents and a fraction sign put characters beyond ASCII into free text; the next text has a
    // line feed inside.
    o.xTexto = "Entrega até às 18h ½ carga";
    c.Compl.xObs = "Primeira linha\nSegunda linha";
    // The kind of date is set twice, as the choice and inside the chosen group, and the two must
    // agree. The same goes for the time, where the interval uses noInter.
    c.Compl.Entrega.TipoData = pdNaData;
    c.Compl.Entrega.comData.tpPer = pdNaData;
    c.Compl.Entrega.comData.dProg = rtl::EncodeDate(2024, 5, 10);
    c.Compl.Entrega.TipoHora = hrNoIntervalo;
    c.Compl.Entrega.noInter.tpHor = hrNoIntervalo;
    c.Compl.Entrega.noInter.hIni = rtl::EncodeTime(8, 0, 0, 0);
    c.Compl.Entrega.noInter.hFim = rtl::EncodeTime(17, 30, 0, 0);
    // This number belongs to no party of the document, unlike the one that follows.
    c.autXML.New().CNPJCPF = "11444777000161";
    c.autXML.New().CNPJCPF = CNPJRem;   // a party: dropped
    // The protocol agrees with Base: its key carries number 1001 as ide.nCT does, digVal repeats
    // the DigestValue, and the receipt comes 30 seconds after the issue.
    c.protCTe.nProt = "135240000000001";
    c.protCTe.chCTe = ChaveCTe(1001);
    c.protCTe.tpAmb = taProducao;
    c.protCTe.verAplic = "SP-CTe-2024";
    c.protCTe.dhRecbto = rtl::EncodeDate(2024, 5, 2) + rtl::EncodeTime(10, 21, 0, 0);
    c.protCTe.digVal = "q83vEjRWeJq83vEjRWeJq83vEjQ=";
    c.protCTe.cStat = 100;
    c.protCTe.xMotivo = "Autorizado o uso do CT-e & <ok>";
}

void OS(TCTe& c) {
    // Partes is not called: this document has a taker in c.toma in place of sender and recipient,
    // and a described service in place of cargo.
    Base(c, 67, tcNormal, mdRodoviario, tsTranspPessoas);
    c.ide.indIEToma = inContribuinte;
    for (const char* uf : {"SP", "MG", "RJ"}) c.ide.infPercurso.New().UFPer = uf;
    c.toma.CNPJCPF = CNPJRem;
    c.toma.IE = "ISENTO";
    c.toma.xNome = "Agencia de Turismo Ltda";
    Endereco(c.toma.enderToma);
    Valores(c);
    c.imp.infTribFed.vPIS = Currency::FromDouble(9.75);
    c.infCTeNorm.infServico.xDescServ = "Fretamento de ônibus";
    c.infCTeNorm.infServico.qCarga = Currency(40);
    auto& s = c.infCTeNorm.seg.New();
    s.respSeg = rsEmitente;
    s.xSeg = "Seguradora X";
    s.nApol = "AP123";
    auto& r = c.infCTeNorm.rodoOS;
    r.TAF = "123456789012";
    r.veic.placa = "ABC1D23";
    r.veic.UF = "SP";
    r.infFretamento.tpFretamento = tfEventual;
    // The trip starts on the morning after the issue date set by Base.
    r.infFretamento.dhViagem = rtl::EncodeDate(2024, 5, 3) + rtl::EncodeTime(7, 0, 0, 0);
}

void GTVe(TCTe& c) {
    Base(c, 64, tcGTVe, mdRodoviario, tsGTV);
    // Departure at 11:00 and arrival at 15:00 both fall after the issue at 10:20:30 of the same
    // day.
    c.ide.dhSaidaOrig = rtl::EncodeDate(2024, 5, 2) + rtl::EncodeTime(11, 0, 0, 0);
    c.ide.dhChegadaDest = rtl::EncodeDate(2024, 5, 2) + rtl::EncodeTime(15, 0, 0, 0);
    c.ide.toma03.toma = tmRemetente;
    Partes(c);
    c.origem.xLgr = "Rua do Cofre";
    c.origem.nro = "1";
    c.origem.xBairro = "Centro";
    c.origem.cMun = 3550308;
    c.origem.xMun = "Sao Paulo";
    c.origem.UF = "SP";
    // A copy taken once the origin is complete; only the street is then changed, so a field added
    // to the origin after this line would be missing here.
    c.destino = c.origem;
    c.destino.xLgr = "Rua do Banco";
    auto& e = c.detGTV.infEspecie.New();
    e.tpEspecie = esTipo1;
    e.vEspecie = 100000;
    e.tpNumerario = tnNacional;
    c.detGTV.qCarga = 12.5;
    auto& v = c.detGTV.infVeiculo.New();
    v.placa = "XYZ9A87";
    v.UF = "SP";
}

// The flag changes two things that belong together: the document type and, at the end, the key of
// the document being replaced.
void Simp(TCTe& c, bool substituto) {
    Base(c, 57, substituto ? tcSubstCTeSimp : tcCTeSimp, mdRodoviario);
    c.toma.toma = tmRemetente;
    c.toma.indIEToma = inContribuinte;
    c.toma.CNPJCPF = CNPJRem;
    c.toma.IE = "123456789012";
    c.toma.xNome = "Tomador Simplificado SA";
    Endereco(c.toma.enderToma);
    Carga(c.infCarga);
    c.infCarga.infQ[0].tpMed = "01";   // a code in the simplified layout
    // Two deliveries of 500 each make up the total of 1000 written below. Their invoices are
    // numbers 11 and 12.
    for (int k = 1; k <= 2; ++k) {
        auto& d = c.det.New();
        d.cMunIni = 3550308;
        d.xMunIni = "Sao Paulo";
        d.cMunFim = 3304557;
        d.xMunFim = "Rio de Janeiro";
        d.vPrest = Currency(500);
        d.vRec = Currency(500);
        d.infNFe.New().chave = ChaveNFe(10 + k);
    }
    c.infModal.rodo.RNTRC = "12345678";
    // Status 41 is written through the ICMS45 group and needs no base or tax amount, in contrast
    // to Valores with its ICMS00.
    c.imp.ICMS.SituacaoTributaria = cst41;
    c.imp.ICMS.ICMS45.CST = cst41;
    c.total.vTPrest = Currency(1000);
    c.total.vTRec = Currency(1000);
    if (substituto) c.infCteSub.chCte = ChaveCTe(900);
}

// A complement has no cargo, invoices or modal data of its own: it points to the documents it
// completes, two of them so that the list is exercised.
void Complemento(TCTe& c) {
    Base(c, 57, tcComplemento, mdRodoviario);
    c.ide.toma03.toma = tmDestinatario;
    Partes(c);
    Valores(c);
    c.infCteCompList.New().chCTe = ChaveCTe(801);
    c.infCteCompList.New().chCTe = ChaveCTe(802);
}

void Substituto(TCTe& c) {
    CTeNormal(c, mdRodoviario);
    // Overwrites the normal type set through CTeNormal, so it has to come after that call.
    c.ide.tpCTe = tcSubstituto;
    c.infCTeNorm.rodo.RNTRC = "ISENTO";
    c.infCTeNorm.infCteSub.chCte = ChaveCTe(700);
    c.infCTeNorm.infCteSub.indAlteraToma = isnSim;
    // The taker as a full party (a registration and no name writes it too).
    c.ide.toma4.toma = tmOutros;
    c.ide.toma4.CNPJCPF = "11444777000161";
    c.ide.toma4.IE = "ISENTO";
    c.ide.toma4.xNome = "Outro Tomador";
    Endereco(c.ide.toma4.enderToma);
}

void Aereo(TCTe& c) {
    CTeNormal(c, mdAereo);
    auto& a = c.infCTeNorm.aereo;
    a.nMinu = 123456789;
    a.nOCA = "12345678901";
    a.dPrevAereo = rtl::EncodeDate(2024, 5, 4);
    a.natCarga.xDime = "1234X5678X";
    // Two handling codes, so that the repeated element is written more than once.
    a.natCarga.cInfManu.New().cInfManu = imCodigo01;
    a.natCarga.cInfManu.New().cInfManu = imCodigo12;
    a.tarifa.CL = "G";
    a.tarifa.vTar = Currency::FromDouble(850.25);
    auto& p = a.peri.New();
    p.nONU = "1203";
    p.qTotEmb = "10 tambores";
    p.qTotProd = "200";
    p.uniAP = uaCodigo3;
}

void Aquav(TCTe& c) {
    CTeNormal(c, mdAquaviario);
    auto& a = c.infCTeNorm.aquav;
    a.vPrest = Currency(1500);
    a.vAFRMM = Currency(375);
    a.xNavio = "Navio Esperança";
    a.balsa.New().xBalsa = "Balsa 1";
    a.nViag = "123";
    a.direc = drNorte;
    a.irin = "PP1234";
    auto& d = a.detCont.New();
    d.nCont = "MSCU1234567";
    d.lacre.New().nLacre = "LAC1";
    auto& n = d.infDoc.infNFe.New();
    // The container names an invoice that CTeNormal already listed in the document, key number 1,
    // with the quantity apportioned to it.
    n.chave = ChaveNFe(1);
    n.unidRat = 1.25;
    a.tpNav = tnvCabotagem;
}

void Ferrov(TCTe& c) {
    CTeNormal(c, mdFerroviario);
    auto& f = c.infCTeNorm.ferrov;
    // Mutual traffic is the choice that goes with the trafMut group and the partner railway filled
    // in below.
    f.tpTraf = ttMutuo;
    f.trafMut.respFat = frOrigem;
    f.trafMut.ferrEmi = frDestino;
    f.trafMut.vFrete = Currency(3000);
    f.fluxo = "FLX001";
    auto& e = f.ferroEnv.New();
    e.CNPJ = CNPJRem;
    e.IE = "123456789";
    e.xNome = "Ferrovia Parceira SA";
    e.enderFerro.xLgr = "Rua dos Trilhos";
    e.enderFerro.cMun = 3550308;
    e.enderFerro.xMun = "Sao Paulo";
    e.enderFerro.UF = "SP";
    e.enderFerro.CEP = 1001000;
}

void Duto(TCTe& c) {
    CTeNormal(c, mdDutoviario);
    // Four decimal places, where the amounts in the other models have at most two: rounding to
    // cents would show here.
    c.infCTeNorm.duto.vTar = Currency::FromDouble(0.1234);
    c.infCTeNorm.duto.dIni = rtl::EncodeDate(2024, 5, 1);
    c.infCTeNorm.duto.dFim = rtl::EncodeDate(2024, 5, 31);
}

// Adds to a normal document the operator's certificate number, whether it is negotiable, and the
// insurance.
void Multimodal(TCTe& c) {
    CTeNormal(c, mdMultimodal);
    auto& m = c.infCTeNorm.multimodal;
    m.COTM = "COTM-123";
    m.indNegociavel = inNegociavel;
    m.xSeg = "Seguradora Y";
    m.CNPJ = CNPJRem;
    m.nApol = "AP9";
    m.nAver = "AV1";
}

}  // namespace quarv::cte::teste
