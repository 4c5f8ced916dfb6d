/*
 * Assembles the XML by plain string concatenation from a handful of fields. A test sets the fields
 * and then calls XML(), which derives the access key through Chave(), builds each item as its own
 * string, passes the second product to extras() for more copies, and joins the parts inside the
 * NFe element. Both methods with public use are const and keep nothing, so a changed field shows
 * in the next call and equal fields give equal text. Field values go in as they stand, without
 * escaping, so they must already be valid as XML text.
 */
#pragma once
// For the import tests: an NF-e of a third party's system, as it files it
// (nfeProc with its protocol, or a bare NFe), with a product taxed by ICMS
// ST, one with PIS and COFINS by quantity, a service, carrier with three
// trailers, two volumes, instalments, a card payment, withholdings, a
// process and a referenced NF-e. Include only from *_test.cpp files.
#include <string>

#include "platform/rtl/Format.h"

namespace quarv::teste {

struct TNFeImportacao {
    // Stay within eight digits: the key and cNF pad to eight but do not cut, so a longer number
    // would lengthen the key.
    int Numero = 4711;
    int Modelo = 55;
    int Status = 100;   // the protocol's cStat; 0: a bare NFe
    std::string Emitente = "11222333000181";
    std::string Destinatario = "33000167000101";   // "" for none
    std::string Referenciada = "35260311444777000161550010000012341000012349";
    bool ItemRepetido = false;   // the second product numbered 1 as well
    // The totals do not follow this field: vProd stays at 186.00, the first two products' 126.00 +
    // 60.00.
    int ItensExtras = 0;         // more products like the second, numbered from 4

    // The 44 digits of the key, by position: state with year and month, issuer, model, series,
    // number on nine digits, emission type, number again on eight as the code, check digit. The
    // defaults give 35260311222333000181550010000047111000047117. The closing 7 is a literal,
    // matched by cDV in the XML, so tests can predict the key from the fields alone.
    std::string Chave() const {
        return "352603" + Emitente + std::to_string(Modelo) + "001" + rtl::Format("%.9d", {Numero}) + "1" +
               rtl::Format("%.8d", {Numero}) + "7";
    }

    // Copies the second product under new numbers: its opening tag is cut off by length and
    // another put in front. Numbering starts at 4 because the service holds 3, so ItensExtras = 2
    // adds items 4 and 5.
    std::string extras(const std::string& modelo) const {
        std::string r;
        // Must stay character for character as long as the opening of item2 in XML(), 15
        // characters for either number, or the cut would fall inside the tag or the product.
        const std::string de = "<det nItem=\"" + std::string(ItemRepetido ? "1" : "2") + "\">";
        for (int i = 0; i < ItensExtras; ++i) r += "<det nItem=\"" + std::to_string(4 + i) + "\">" + modelo.substr(de.size());
        return r;
    }

    std::string XML() const {
        const std::string chave = Chave();
        const std::string mod = std::to_string(Modelo);
        std::string dest;
        // Without a recipient the whole dest element is left out, rather than written empty.
        if (!Destinatario.empty())
            dest = "<dest><CNPJ>" + Destinatario +
                   "</CNPJ><xNome>DESTINATARIO IMPORTADO LTDA</xNome><enderDest><xLgr>AV PAULISTA</xLgr><nro>1578A"
                   "</nro><xCpl>SALA 4</xCpl><xBairro>BELA VISTA</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
                   "<UF>SP</UF><CEP>01310100</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone>"
                   "</enderDest><indIEDest>1</indIEDest><IE>110042490114</IE><email>fiscal@destino.com.br</email>"
                   "</dest>";
        // Commercial and taxable units differ here: 12 CX at 10.50 and 120 UN at 1.05 both make
        // 126.00. The ICMS base is 126.00 - 6.00 = 120.00, and 18% of it 21.60. The ST figures are
        // set apart on purpose of reading: 999.99 and 77.77 do not follow from the 40% margin
        // (120.00 * 1.40 = 168.00), so an import that recalculates them shows a difference from
        // the file.
        const std::string item1 =
            "<det nItem=\"1\"><prod><cProd>PRODUTO-ST-COM-CODIGO-LONGO</cProd><cEAN>7891234567895</cEAN>"
            "<xProd>PARAFUSO SEXTAVADO</xProd><NCM>73181500</NCM><CFOP>5403</CFOP><uCom>CX</uCom>"
            "<qCom>12.0000</qCom><vUnCom>10.5000000000</vUnCom><vProd>126.00</vProd><cEANTrib>7891234567895"
            "</cEANTrib><uTrib>UN</uTrib><qTrib>120.0000</qTrib><vUnTrib>1.0500000000</vUnTrib>"
            "<vFrete>5.00</vFrete><vDesc>6.00</vDesc><indTot>1</indTot><xPed>PED-9</xPed><nItemPed>3</nItemPed>"
            "</prod><imposto><vTotTrib>30.00</vTotTrib><ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC>"
            "<vBC>120.00</vBC><pICMS>18.00</pICMS><vICMS>21.60</vICMS><modBCST>4</modBCST><pMVAST>40.00</pMVAST>"
            "<vBCST>999.99</vBCST><pICMSST>18.00</pICMSST><vICMSST>77.77</vICMSST></ICMS10></ICMS><IPI><cEnq>999"
            "</cEnq><IPITrib><CST>50</CST><vBC>120.00</vBC><pIPI>5.00</pIPI><vIPI>6.00</vIPI></IPITrib></IPI>"
            "<PIS><PISAliq><CST>01</CST><vBC>120.00</vBC><pPIS>1.65</pPIS><vPIS>1.98</vPIS></PISAliq></PIS>"
            "<COFINS><COFINSAliq><CST>01</CST><vBC>120.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>9.12</vCOFINS>"
            "</COFINSAliq></COFINS></imposto><infAdProd>LOTE 7</infAdProd></det>";
        // PIS and COFINS come from quantity times a value per unit, not a percentage: 3 * 0.50 =
        // 1.50 and 3 * 2.00 = 6.00. The IPI group carries only a CST, with no base or amount to
        // read.
        const std::string item2 =
            "<det nItem=\"" + std::string(ItemRepetido ? "1" : "2") +
            "\"><prod><cProd>COMB1</cProd><cEAN>SEM GTIN</cEAN><xProd>OLEO LUBRIFICANTE</xProd><NCM>27101932"
            "</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>3.0000</qCom><vUnCom>20.0000000000</vUnCom>"
            "<vProd>60.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>3.0000</qTrib>"
            "<vUnTrib>20.0000000000</vUnTrib><vOutro>2.50</vOutro><indTot>1</indTot></prod><imposto>"
            "<ICMS><ICMS00><orig>1</orig><CST>00</CST><modBC>3</modBC><vBC>60.00</vBC><pICMS>12.00</pICMS>"
            "<vICMS>7.20</vICMS></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"
            "<PIS><PISQtde><CST>03</CST><qBCProd>3.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>1.50</vPIS>"
            "</PISQtde></PIS><COFINS><COFINSQtde><CST>03</CST><qBCProd>3.0000</qBCProd><vAliqProd>2.0000"
            "</vAliqProd><vCOFINS>6.00</vCOFINS></COFINSQtde></COFINS></imposto></det>";
        // The PIS and COFINS base is 77.00 while the service is worth 100.00, giving 1.27 and
        // 5.85; an import taking the item's value as base would get 1.65 and 7.60 instead.
        const std::string servico =
            "<det nItem=\"3\"><prod><cProd>SRV1</cProd><cEAN>SEM GTIN</cEAN><xProd>INSTALACAO</xProd><NCM>00"
            "</NCM><CFOP>5933</CFOP><uCom>H</uCom><qCom>2.0000</qCom><vUnCom>50.0000000000</vUnCom>"
            "<vProd>100.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>H</uTrib><qTrib>2.0000</qTrib>"
            "<vUnTrib>50.0000000000</vUnTrib><vSeg>1.00</vSeg><indTot>1</indTot></prod><imposto><ISSQN>"
            "<vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
            "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>2</indIncentivo></ISSQN><PIS><PISAliq>"
            "<CST>01</CST><vBC>77.00</vBC><pPIS>1.65</pPIS><vPIS>1.27</vPIS></PISAliq></PIS><COFINS>"
            "<COFINSAliq><CST>01</CST><vBC>77.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>5.85</vCOFINS>"
            "</COFINSAliq></COFINS></imposto></det>";
        // A model other than 55 loses the exit date and changes tpImp to 4 and indFinal to 1. The
        // totals agree with the three fixed items: vNF is 186.00 - 6.00 discount + 77.77 ST + 5.00
        // freight + 1.00 insurance + 2.50 other + 6.00 IPI + 100.00 service = 372.27. PIS and
        // COFINS of the service stay out of ICMSTot (1.98 + 1.50 = 3.48) and are in ISSQNtot.
        const std::string nfe =
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + chave +
            "\"><ide><cUF>35</cUF><cNF>" + rtl::Format("%.8d", {Numero}) + "</cNF><natOp>VENDA DE MERCADORIA" +
            "</natOp><mod>" + mod + "</mod><serie>1</serie><nNF>" + std::to_string(Numero) +
            "</nNF><dhEmi>2026-03-05T10:20:30-03:00</dhEmi>" +
            (Modelo == 55 ? "<dhSaiEnt>2026-03-05T14:00:00-03:00</dhSaiEnt>" : "") +
            "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>" + (Modelo == 55 ? "1" : "4") +
            "</tpImp><tpEmis>1</tpEmis><cDV>7</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>" +
            (Modelo == 55 ? "0" : "1") + "</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>OUTRO 1.0" +
            "</verProc><NFref><refNFe>" + Referenciada +
            "</refNFe></NFref></ide><emit><CNPJ>" + Emitente +
            "</CNPJ><xNome>EMPRESA DEMONSTRACAO LTDA</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro><xBairro>"
            "CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058"
            "</cPais><xPais>BRASIL</xPais></enderEmit><IE>110042490114</IE><IEST>123456789</IEST><CRT>3</CRT>"
            "</emit>" +
            dest + item1 + item2 + servico + extras(item2) +
            "<total><ICMSTot><vBC>180.00</vBC><vICMS>28.80</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
            "<vBCST>999.99</vBCST><vST>77.77</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>186.00"
            "</vProd><vFrete>5.00</vFrete><vSeg>1.00</vSeg><vDesc>6.00</vDesc><vII>0.00</vII><vIPI>6.00</vIPI>"
            "<vIPIDevol>0.00</vIPIDevol><vPIS>3.48</vPIS><vCOFINS>15.12</vCOFINS><vOutro>2.50</vOutro>"
            "<vNF>372.27</vNF><vTotTrib>30.00</vTotTrib></ICMSTot><ISSQNtot><vServ>100.00</vServ><vBC>100.00"
            "</vBC><vISS>5.00</vISS><vPIS>1.27</vPIS><vCOFINS>5.85</vCOFINS><dCompet>2026-03-05</dCompet>"
            "</ISSQNtot><retTrib><vBCIRRF>100.00</vBCIRRF><vIRRF>15.00</vIRRF></retTrib></total>"
            "<transp><modFrete>2</modFrete><transporta><CNPJ>11444777000161</CNPJ><xNome>TRANSPORTES RAPIDOS"
            "</xNome><IE>110042490114</IE><xEnder>RUA DO PORTO 5</xEnder><xMun>SANTOS</xMun><UF>SP</UF>"
            "</transporta><veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>12345678</RNTC></veicTransp>"
            "<reboque><placa>REB1A11</placa><UF>SP</UF></reboque><reboque><placa>REB2B22</placa><UF>PR</UF>"
            "</reboque><reboque><placa>REB3C33</placa><UF>SC</UF></reboque><vol><qVol>4</qVol><esp>CAIXA</esp>"
            "<marca>ACME</marca><nVol>1-4</nVol><pesoL>40.500</pesoL><pesoB>42.750</pesoB></vol><vol><qVol>9"
            "</qVol><esp>SACO</esp></vol></transp>"
            "<cobr><fat><nFat>FATURA-2026-000123</nFat><vOrig>300.00</vOrig><vDesc>0.00</vDesc><vLiq>300.00"
            "</vLiq></fat><dup><nDup>001</nDup><dVenc>2026-04-05</dVenc><vDup>150.00</vDup></dup><dup><nDup>002"
            "</nDup><dVenc>2026-05-05</dVenc><vDup>150.00</vDup></dup></cobr>"
            "<pag><detPag><indPag>1</indPag><tPag>03</tPag><vPag>372.27</vPag><card><tpIntegra>2</tpIntegra>"
            "<CNPJ>11444777000161</CNPJ><tBand>01</tBand><cAut>AUT123</cAut></card></detPag></pag>"
            "<infAdic><infAdFisco>ICMS ST RETIDO</infAdFisco><infCpl>PEDIDO 9 - ENTREGAR PELA MANHA</infCpl>"
            "<procRef><nProc>PROC-77</nProc><indProc>0</indProc></procRef></infAdic><exporta><UFSaidaPais>SP"
            "</UFSaidaPais><xLocExporta>PORTO DE SANTOS</xLocExporta></exporta></infNFe></NFe>";
        if (Status == 0) return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nfe;
        // The protocol repeats the key used in the Id attribute, so the two agree for any field
        // values. Its number is built from Numero, 135260000004711 by default; cStat follows
        // Status while the reason text is fixed.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
               "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
               nfe +
               "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009</verAplic><chNFe>" +
               chave + "</chNFe><dhRecbto>2026-03-05T10:21:00-03:00</dhRecbto><nProt>135260000" +
               rtl::Format("%.6d", {Numero}) + "</nProt><digVal>AAAA</digVal><cStat>" + std::to_string(Status) +
               "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
    }
};

}  // namespace quarv::teste
