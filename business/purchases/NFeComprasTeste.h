#pragma once
// For the purchase tests: the supplier's NF-e to the demonstration company,
// signed with the supplier's certificate and wrapped with its protocol.
// Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/finance/ParcelarDialog.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::teste {

inline const xml::teste::TCertificadoTeste& CertificadoFornecedor() {
    static const auto c = xml::teste::GerarCertificadoTeste();   // CNPJ 12345678000195, the issuer's
    return c;
}

// The supplier's NF-e to the demonstration company: two items (the first
// with a barcode; outros more after it), three duplicates; numero makes
// another document.
inline void Nota(TNFe& nfe, int numero, int outros = 1) {
    PreencherNFeBase(nfe);
    nfe.Ide.nNF = numero;
    nfe.Emit.IE = "110042490114";   // a state registration valid in SP
    TDetCollectionItem& a = AdicionarItem(nfe);
    a.Prod.cEAN = a.Prod.cEANTrib = "78912345";
    for (int i = 0; i < outros; ++i) AdicionarItem(nfe);
    Totalizar(nfe);
    const rtl::Currency total = nfe.Total.ICMSTot.vNF;
    nfe.Cobr.Fat.vOrig = nfe.Cobr.Fat.vLiq = total;
    nfe.Cobr.Dup.Clear();
    const std::vector<rtl::Currency> partes = DividirEmParcelas(total, 3);
    for (int i = 0; i < 3; ++i) {
        auto& d = nfe.Cobr.Dup.New();
        d.nDup = "00" + std::to_string(i + 1);
        d.dVenc = rtl::EncodeDate(2027, 1 + i, 15);
        d.vDup = partes[static_cast<size_t>(i)];
    }
    for (int i = 0; i < nfe.pag.Count(); ++i) nfe.pag[i].vPag = total;
}

// Signed, wrapped with its authorisation protocol.
inline std::string NFeProc(TNFe& nfe, const xml::teste::TCertificadoTeste& c, bool comProtocolo = true) {
    TNFeW w(nfe);
    const std::string assinado =
        AssinarNota(nfe, w, xml::TCertificado::CarregarDados(c.Pkcs12, c.Senha));
    if (!comProtocolo) return assinado;
    TProcNFe p;
    p.Versao = "4.00";
    p.XML_NFe = assinado;
    p.XML_prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
                 nfe.infNFe.ID() +
                 "</chNFe><dhRecbto>2026-12-15T10:35:00-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>" +
                 nfe.signature.DigestValue + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                 "</infProt></protNFe>";
    EXPECT_TRUE(p.GerarXML());
    return p.Gerador().ArquivoFormatoXML();
}

}  // namespace quarv::teste
