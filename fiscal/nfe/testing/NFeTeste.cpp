/*
 * Builds notes of models 55 and 65 from fixed data for the tests, and signs them. A fixture fills
 * the header and parties with PreencherNFeBase, adds items with AdicionarItem and then calls
 * Totalizar, which reads the items and so must follow every change to them. FixturesNFe lists the
 * fixtures by name. AssinarNota writes a note, signs its infNFe group and writes it again with the
 * signature. All of them work on the caller's TNFe and append to its lists, so a fixture should be
 * given a fresh note.
 */
#include "fiscal/nfe/testing/NFeTeste.h"

#include <cmath>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv::teste {

namespace {

Currency C(double v) { return Currency::FromDouble(v); }

// Issuer and recipient share this address and differ only in the city, so a test cannot tell the
// two apart by street, postal code or phone.
void Endereco(TEndereco& e, int cMun, const char* xMun) {
    e.xLgr = "Rua das Flores";
    e.nro = "100";
    e.xCpl = "Sala 2";
    e.xBairro = "Centro";
    e.cMun = cMun;
    e.xMun = xMun;
    e.UF = "SP";
    e.CEP = 1310100;
    e.cPais = 1058;
    e.xPais = "Brasil";
    e.fone = "(11) 3333-4444";
}

}  // namespace

// Sets everything except items and amounts. Model 55 also gets a recipient, an exit time, an
// invoice with one instalment, one payment and a carrier; model 65 gets none of these, and its
// caller adds the payments. Some codes are punctuated (the issuer's CNPJ) and some are bare digits
// (the recipient's), so code reading the note meets both forms. A second call on the same note
// would append another instalment, payment, volume and remark.
void PreencherNFeBase(TNFe& nfe, int modelo) {
    nfe.infNFe.Versao = 4.0;
    auto& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 20241130;
    ide.natOp = "VENDA DE MERCADORIA";
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = 1001;
    ide.dEmi = rtl::EncodeDateTime(2026, 12, 15, 10, 30, 0, 0);
    if (modelo == 55) ide.dSaiEnt = rtl::EncodeDateTime(2026, 12, 15, 11, 0, 0, 0);
    ide.tpNF = tnSaida;
    ide.idDest = doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = modelo == 65 ? tiNFCe : tiRetrato;
    ide.tpEmis = teNormal;
    ide.tpAmb = taHomologacao;
    ide.finNFe = fnNormal;
    ide.indFinal = modelo == 65 ? cfConsumidorFinal : cfNao;
    ide.indPres = pcPresencial;
    ide.indIntermed = iiOperacaoSemIntermediador;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "QUARVERP 1.0";

    auto& emit = nfe.Emit;
    emit.CNPJCPF = "12.345.678/0001-95";
    emit.xNome = "EMPRESA TESTE LTDA";
    emit.xFant = "LOJA TESTE";
    Endereco(emit.EnderEmit, 3550308, "São Paulo");
    emit.IE = "111.222.333.444";
    emit.CRT = crtRegimeNormal;

    if (modelo == 55) {
        auto& d = nfe.Dest;
        d.CNPJCPF = "11222333000181";
        d.xNome = "CLIENTE DE TESTE S/A";
        Endereco(d.EnderDest, 3509502, "Campinas");
        d.indIEDest = inContribuinte;
        d.IE = "244.123.456.789";
        d.Email = "compras@cliente.com.br";

        auto& f = nfe.Cobr.Fat;
        f.nFat = "1001";
        auto& dup = nfe.Cobr.Dup.New();
        dup.nDup = "001";
        dup.dVenc = rtl::EncodeDate(2027, 1, 15);
        // The payment has no amount yet, and neither do the invoice and its instalment: Totalizar
        // fills them once the items are known.
        auto& p = nfe.pag.New();
        p.indPag = ipPrazo;
        p.tPag = fpBoletoBancario;
        nfe.Transp.modFrete = mfContaEmitente;
        auto& t = nfe.Transp.Transporta;
        t.CNPJCPF = "11222333000181";
        t.xNome = "TRANSPORTES TESTE";
        t.IE = "ISENTO";
        t.xEnder = "Av. Brasil, 500";
        t.xMun = "Campinas";
        t.UF = "SP";
        auto& vol = nfe.Transp.Vol.New();
        vol.qVol = 2;
        vol.esp = "CAIXA";
        vol.pesoL = C(10.5);
        vol.pesoB = C(11.25);
        vol.Lacres.New().nLacre = "L-0001";
    } else {
        nfe.Transp.modFrete = mfSemFrete;
    }
    // The ampersand must be escaped in XML and the accented letter takes more than one byte in
    // UTF-8, so every note carries text that a careless writer or canonical form would get wrong.
    nfe.InfAdic.infCpl = "Documento emitido para teste & conferência";
    auto& obs = nfe.InfAdic.obsCont.New();
    obs.xCampo = "Pedido";
    obs.xTexto = "PED-77";
    auto& r = nfe.infRespTec;
    r.CNPJ = "12345678000195";
    r.xContato = "Suporte Técnico";
    r.email = "suporte@empresa.com.br";
    r.fone = "11999998888";
}

// Appends one item whose figures follow from its position n: the unit price is 10.5 + n and the
// quantity 2, so item 1 is worth 23.00 and item 2 is worth 25.00. The fields of many ICMS groups
// are filled whatever the CST, so the caller can ask for any of them. Ide.modelo must already be
// set, because the IPI depends on it.
TDetCollectionItem& AdicionarItem(TNFe& nfe, TpcnCSTIcms cst, TpcnCSOSNIcms csosn) {
    auto& det = nfe.Det.New();
    // Counted after New(), so the first item is number 1, not 0.
    const int n = nfe.Det.Count();
    auto& p = det.Prod;
    p.nItem = n;
    p.cProd = PreencherZerosNumero(n, 4);
    p.cProd.insert(0, 1, 'P');
    p.xProd = "PRODUTO DE TESTE NÚMERO " + std::to_string(n);
    p.NCM = "84713012";
    p.CFOP = "5.102";
    p.uCom = "UN";
    p.qCom = C(2);
    // The price always ends in .5 and the quantity is 2, so the product is a whole amount with
    // nothing to round: item 3 is 2 x 13.50 = 27.00.
    p.vUnCom = 10.5 + n;
    p.vProd = C(2 * (10.5 + n));
    p.uTrib = "UN";
    p.qTrib = C(2);
    p.vUnTrib = 10.5 + n;
    p.IndTot = itSomaTotalNFe;
    // Items 3, 6, 9 and so on carry a barcode; the others leave both fields as they were, so a
    // longer note has items of both kinds.
    if (n % 3 == 0) p.cEAN = p.cEANTrib = std::string("7891000315507");

    auto& imp = det.Imposto;
    imp.vTotTrib = C(3.21);
    auto& icms = imp.ICMS;
    icms.orig = oeNacional;
    icms.CST = cst;
    icms.CSOSN = csosn;
    icms.modBC = dbiValorOperacao;
    // The tax figures are taken from vProd as it stands here. A caller that changes the price
    // afterwards, as NotaCombustivel does, keeps figures based on the old one.
    icms.vBC = p.vProd;
    icms.pICMS = C(18);
    icms.vICMS = p.vProd * C(0.18);
    icms.modBCST = dbisMargemValorAgregado;
    icms.pMVAST = C(40.1234);
    icms.vBCST = p.vProd * C(1.4);
    icms.pICMSST = C(18);
    icms.vICMSST = C(1.23);
    icms.pRedBC = C(10);
    icms.vICMSOp = icms.vICMS;
    icms.pDif = C(100);
    icms.vICMSDif = icms.vICMS;
    icms.vBCSTRet = C(5);
    icms.pST = C(18);
    icms.vICMSSubstituto = C(0.5);
    icms.vICMSSTRet = C(0.9);
    icms.vBCSTDest = C(5);
    icms.vICMSSTDest = C(0.9);
    icms.pCredSN = C(2.5);
    icms.vCredICMSSN = C(0.53);
    icms.UFST = "RJ";
    icms.pBCOp = C(100);
    icms.qBCMono = C(10);
    icms.adRemICMS = C(1.2);
    icms.vICMSMono = C(12);
    icms.qBCMonoReten = C(10);
    icms.adRemICMSReten = C(1.2);
    icms.vICMSMonoReten = C(12);
    icms.qBCMonoRet = C(10);
    icms.adRemICMSRet = C(1.2);
    icms.vICMSMonoRet = C(12);
    if (cst == cst20 || cst == cst40) {
        icms.vICMSDeson = C(1.5);
        icms.motDesICMS = mdiOutros;
    }

    static constexpr TpcnCstPis pis[] = {pis01, pis04, pis49, pis99};
    static constexpr TpcnCstCofins cofins[] = {cof01, cof04, cof49, cof99};
    // The position picks the pair: item 1 takes pis04 and cof04, item 2 the 49s, item 3 the 99s
    // and item 4 the 01s, then the cycle restarts.
    imp.PIS.CST = pis[n % 4];
    imp.COFINS.CST = cofins[n % 4];
    // A remainder of 1 is the pis04/cof04 pair, which is left without base or amount. This test
    // depends on the order of the two tables above, so change them together.
    if (n % 4 != 1) {
        imp.PIS.vBC = imp.COFINS.vBC = p.vProd;
        imp.PIS.pPIS = C(1.65);
        imp.PIS.vPIS = p.vProd * C(0.0165);
        imp.COFINS.pCOFINS = C(7.6);
        imp.COFINS.vCOFINS = p.vProd * C(0.076);
    }
    // Only model 55 has IPI. Items 5, 10, 15 and so on are charged 5% (item 5: 31.00 gives 1.55);
    // items 1, 6, 11 and so on take ipi53 with no amount, so a note with a single item has a total
    // equal to its products.
    if (nfe.Ide.modelo == 55 && n % 5 == 0) {
        imp.IPI.CST = ipi50;
        imp.IPI.vBC = p.vProd;
        imp.IPI.pIPI = C(5);
        imp.IPI.vIPI = p.vProd * C(0.05);
    } else if (nfe.Ide.modelo == 55 && n % 5 == 1) {
        imp.IPI.CST = ipi53;
    }
    return det;
}

// Recomputes the totals from the items and copies the note's total to the places that must agree
// with it. For NotaUmItem that is 23.00 in vNF, in the invoice, in its instalment and in the
// payment, with an ICMS of 4.14.
void Totalizar(TNFe& nfe) {
    auto& t = nfe.Total.ICMSTot;
    // Starting from an empty total lets this be called again after an item changes without
    // counting anything twice.
    t = TICMSTot();
    for (const auto& det : nfe.Det) {
        t.vProd += det.Prod.vProd;
        // Only the groups that carry an own ICMS write it (a CST 60 item's
        // figures stay out of the note's, as the authority sums them).
        const TpcnCSTIcms cst = det.Imposto.ICMS.CST;
        if (cst == cst00 || cst == cst10 || cst == cst20 || cst == cst51 || cst == cst70 || cst == cst90) {
            t.vBC += det.Imposto.ICMS.vBC;
            t.vICMS += det.Imposto.ICMS.vICMS;
        }
        t.vPIS += det.Imposto.PIS.vPIS;
        t.vCOFINS += det.Imposto.COFINS.vCOFINS;
        t.vIPI += det.Imposto.IPI.vIPI;
        t.vII += det.Imposto.II.vII;
        t.vTotTrib += det.Imposto.vTotTrib;
    }
    t.vNF = t.vProd + t.vIPI;
    // The invoice number tells whether the note has an invoice at all. The whole total goes to the
    // first instalment, so a test that adds more must share out the amounts itself.
    if (nfe.Cobr.Fat.nFat.size()) {
        nfe.Cobr.Fat.vOrig = nfe.Cobr.Fat.vLiq = t.vNF;
        if (nfe.Cobr.Dup.Count() > 0) nfe.Cobr.Dup[0].vDup = t.vNF;
    }
    // Model 65 is left out because its payments may be several and include change; NotaNFCe sets
    // them itself.
    if (nfe.Ide.modelo == 55 && nfe.pag.Count() > 0) nfe.pag[0].vPag = t.vNF;
}

// Moves a note to another issue time, for instance near the clock of an authority that checks it.
// Due dates move by the same number of whole days, which keeps the term: the base note's
// instalment stays 31 days after issue.
void EmitirEm(TNFe& nfe, rtl::TDateTime dEmi) {
    // Taken before dEmi is overwritten. Flooring both drops the time of day, so going from 10:30
    // to 09:00 the next day counts as one day, not as a fraction.
    const double dias = std::floor(dEmi) - std::floor(nfe.Ide.dEmi);
    nfe.Ide.dEmi = dEmi;
    for (int k = 0; k < nfe.Cobr.Dup.Count(); ++k) nfe.Cobr.Dup[k].dVenc += dias;
}

void NotaUmItem(TNFe& nfe) {
    PreencherNFeBase(nfe);
    AdicionarItem(nfe, cst00);
    Totalizar(nfe);
}

// Covers the tax groups in one note. Under the normal regime the 50 items run through the 19 CSTs
// twice and then through the first 12 again; under Simples Nacional the CSOSNs rotate in tens.
void NotaCinquentaItens(TNFe& nfe, bool simplesNacional) {
    PreencherNFeBase(nfe);
    static constexpr TpcnCSTIcms csts[] = {cst00, cst10, cst20, cst30, cst40, cst41, cst50, cst51, cst60,
                                           cst70, cst90, cstPart10, cstPart90, cstRep41, cstRep60, cst02,
                                           cst15, cst53, cst61};
    static constexpr TpcnCSOSNIcms csosns[] = {csosn101, csosn102, csosn103, csosn201, csosn202,
                                               csosn203, csosn300, csosn400, csosn500, csosn900};
    if (simplesNacional) nfe.Emit.CRT = crtSimplesNacional;
    for (int i = 0; i < 50; ++i) {
        if (simplesNacional) {
            // Every fifth item of a Simples Nacional issuer is a single-phase fuel.
            const TpcnCSTIcms cst = i % 5 == 4 ? csts[15 + (i / 5) % 4] : cst00;
            AdicionarItem(nfe, cst, csosns[i % 10]);
        } else {
            AdicionarItem(nfe, csts[i % 19]);
        }
    }
    Totalizar(nfe);
}

// The payments are written by hand and depend on the item prices: 23.00 + 25.00 = 48.00, which is
// 32 + 21 - 5. Adding an item or changing the price formula means changing them too. Only the
// first item enters the ICMS totals, as the second is cst60.
void NotaNFCe(TNFe& nfe) {
    PreencherNFeBase(nfe, 65);
    AdicionarItem(nfe, cst00);
    auto& d2 = AdicionarItem(nfe, cst60);
    d2.Prod.xProd = "REFRIGERANTE 2L";
    Totalizar(nfe);
    // vNF 48.00: cash 32 and a credit card 21, change 5.
    auto& dinheiro = nfe.pag.New();
    dinheiro.indPag = ipVista;
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = C(32);
    auto& cartao = nfe.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = C(21);
    cartao.tpIntegra = tiPagNaoIntegrado;
    cartao.tBand = bcVisa;
    cartao.cAut = "AUT123456";
    nfe.pag.vTroco = C(5);
}

// Starts from the domestic note and replaces what identifies a Brazilian buyer: the CNPJ and state
// registration are cleared and a foreign document is given instead. With cst41 the item adds
// nothing to the ICMS totals.
void NotaExportacao(TNFe& nfe) {
    PreencherNFeBase(nfe);
    nfe.Ide.natOp = "VENDA PARA O EXTERIOR";
    nfe.Ide.idDest = doExterior;
    auto& d = nfe.Dest;
    d.CNPJCPF.clear();
    d.idEstrangeiro = "US123456789";
    d.xNome = "FOREIGN BUYER INC";
    d.EnderDest.cPais = 2496;
    d.EnderDest.xPais = "ESTADOS UNIDOS";
    d.EnderDest.CEP = 0;
    d.indIEDest = inNaoContribuinte;
    d.IE.clear();
    auto& det = AdicionarItem(nfe, cst41);
    det.Prod.CFOP = "7101";
    auto& ex = det.Prod.detExport.New();
    ex.nRE = "000000000000";
    ex.chNFe = MontarChaveAcesso(35, rtl::EncodeDate(2026, 11, 2), "11222333000181", 1, 77, 1, 33445566, 55);
    // Equal to the item's quantity of 2, so the one export entry accounts for the whole item.
    ex.qExport = C(2);
    nfe.exporta.UFSaidaPais = "SP";
    nfe.exporta.xLocExporta = "PORTO DE SANTOS";
    nfe.exporta.xLocDespacho = "RECINTO ALFANDEGADO";
    Totalizar(nfe);
}

// Replaces the generated price with a real fuel sale: 40 litres at 6.199 make 247.96, and the pump
// readings differ by the same 40. The item's ICMS base stays at the earlier 23.00, but cst61 is
// not summed by Totalizar, and as item 1 it has no PIS or COFINS amounts that could go stale.
void NotaCombustivel(TNFe& nfe) {
    PreencherNFeBase(nfe);
    auto& det = AdicionarItem(nfe, cst61);
    auto& p = det.Prod;
    p.xProd = "GASOLINA C COMUM";
    p.NCM = "27101259";
    p.CFOP = "5656";
    p.uCom = p.uTrib = std::string("L");
    p.qCom = p.qTrib = C(40);
    p.vUnCom = p.vUnTrib = 6.199;
    p.vProd = C(247.96);
    auto& c = p.comb;
    c.cProdANP = 320102001;
    c.descANP = "GASOLINA C COMUM";
    c.UFcons = "SP";
    c.CIDE.qBCProd = C(40);
    c.CIDE.vAliqProd = C(0.1);
    c.CIDE.vCIDE = C(4);
    c.encerrante.nBico = 3;
    c.encerrante.nBomba = 1;
    c.encerrante.nTanque = 2;
    c.encerrante.vEncIni = C(1000.125);
    c.encerrante.vEncFin = C(1040.125);
    auto& o = c.origComb.New();
    o.indImport = iiNacional;
    o.cUFOrig = 35;
    o.pOrig = C(100);
    Totalizar(nfe);
}

// An incoming note whose declaration (1 December) and clearance (10 December) both come before the
// issue date of the 15th. The import tax is set before Totalizar, which carries its 3.50 into the
// total's vII.
void NotaImportacao(TNFe& nfe) {
    PreencherNFeBase(nfe);
    nfe.Ide.natOp = "IMPORTACAO DE MERCADORIA";
    nfe.Ide.tpNF = tnEntrada;
    nfe.Ide.idDest = doExterior;
    auto& d = nfe.Dest;
    d.CNPJCPF.clear();
    d.idEstrangeiro = "";
    d.xNome = "GLOBAL SUPPLIER GMBH";
    d.EnderDest.cPais = 230;
    d.EnderDest.xPais = "ALEMANHA";
    d.indIEDest = inNaoContribuinte;
    d.IE.clear();
    auto& det = AdicionarItem(nfe, cst00);
    det.Prod.CFOP = "3102";
    det.Prod.xProd = "MAQUINA IMPORTADA";
    auto& di = det.Prod.DI.New();
    di.nDi = "2612345678";
    di.dDi = rtl::EncodeDate(2026, 12, 1);
    di.xLocDesemb = "PORTO DE SANTOS";
    di.UFDesemb = "SP";
    di.dDesemb = rtl::EncodeDate(2026, 12, 10);
    di.tpViaTransp = tvMaritima;
    di.vAFRMM = C(150);
    di.tpIntermedio = tiContaPropria;
    di.cExportador = "EXP-0001";
    auto& adi = di.adi.New();
    adi.nAdicao = 1;
    adi.nSeqAdi = 1;
    adi.cFabricante = "FAB-01";
    auto& ii = det.Imposto.II;
    ii.vBc = det.Prod.vProd;
    ii.vDespAdu = C(10);
    ii.vII = C(3.5);
    ii.vIOF = C(0.2);
    Totalizar(nfe);
}

// The QR code text includes the note's ID, so this runs after the first GerarXml in AssinarNota.
// The rest of the text is fixed and is not computed from the note.
void PreencherSupl(TNFe& nfe) {
    nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + nfe.infNFe.ID() +
                            "|2|2|1|0123456789ABCDEF0123456789ABCDEF01234567";
    nfe.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
}

// The table is static, so the returned span stays valid after the call. The two lambdas fix the
// second argument of NotaCinquentaItens, giving every entry the same one-argument form.
std::span<const TFixtureNFe> FixturesNFe() {
    static constexpr TFixtureNFe f[] = {
        {"nfe-1-item", NotaUmItem},
        {"nfe-50-itens", [](TNFe& n) { NotaCinquentaItens(n, false); }},
        {"nfe-50-itens-simples", [](TNFe& n) { NotaCinquentaItens(n, true); }},
        {"nfce-pagamento-troco", NotaNFCe},
        {"nfe-exportacao", NotaExportacao},
        {"nfe-combustivel", NotaCombustivel},
        {"nfe-importacao-di", NotaImportacao},
    };
    return f;
}

// Writes the note, signs infNFe and returns the text written again with the signature in it.
// Before signing it compares the canonical forms obtained in different ways and throws if they
// differ, so an error in one of them fails the test here and no signature is stored in the note.
std::string AssinarNota(TNFe& nfe, TNFeW& writer, const xml::TCertificado& certificado) {
    writer.GerarXml();
    const std::string& texto = writer.Gerador.ArquivoFormatoXML();
    // Signed from the written text kept as written where it is canonical;
    // every token made again and the parser's own form must give the same bytes.
    const TFormaCanonica direta = FormaCanonicaDoGrupo(texto, "infNFe", NAME_SPACE_NFE);
    const std::string doParser = xml::TXmlDocument::Parse(texto).Root().Find("infNFe").Canonical();
    // An empty direct form means the text could not be used as written; the comparison is then
    // skipped and the parser's form is the one signed.
    if (!direta.Vazia()) {
        const std::string reescrita =
            FormaCanonicaDoGrupo(texto, "infNFe", NAME_SPACE_NFE, TModoCanonico::Reescrito).Texto();
        if (direta.Texto() != reescrita || reescrita != doParser)
            throw rtl::Exception("forma canônica do texto escrito difere da reescrita ou da do parser");
    }
    // What the writer recorded while writing gives the same form.
    const TFormaCanonica escrita = FormaCanonicaEscrita(texto, "infNFe", NAME_SPACE_NFE, writer.Gerador.GrupoEscrito());
    // Checked even when the direct form is empty, so the writer's record has to agree with the
    // text in that case too.
    if (escrita.Texto() != direta.Texto())
        throw rtl::Exception("forma canônica tomada na escrita difere da do texto");
    const auto r = direta.Vazia() ? xml::AssinarCanonico(doParser, nfe.infNFe.IdCompleto(), certificado)
                                  : xml::AssinarCanonico(direta.Pedacos(), nfe.infNFe.IdCompleto(), certificado);
    nfe.signature.URI = r.URI;
    nfe.signature.DigestValue = r.DigestValue;
    nfe.signature.SignatureValue = r.SignatureValue;
    nfe.signature.X509Certificate = r.X509Certificate;
    // Added after signing: the supplement lies outside infNFe, so it does not alter the signed
    // digest.
    if (nfe.Ide.modelo == 65) PreencherSupl(nfe);
    // The second pass must write infNFe exactly as the first did, since the digest was taken from
    // that text. Nothing inside the group may be changed between the two.
    writer.GerarXml();
    return writer.Gerador.ArquivoFormatoXML();
}

}  // namespace quarv::teste
