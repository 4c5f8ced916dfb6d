#pragma once
// For the purchase tests: the supplier's NF-e to the demonstration company,
// signed with the supplier's certificate and wrapped with its protocol.
// Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/finance/ParcelarDialog.h"
#include "common/Funcoes.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/CamposDoLeiaute.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::teste {

// The program's folder as an installation lays it (read-only): the delivered
// NF-e schemas of the build's program folder copied there, so the import
// finds them by its settings alone.
inline void InstalarEsquemasNFe(const std::string& PastaProgramas) {
    vigia::ComoAdministrador([&] {
        const std::filesystem::path nfe = std::filesystem::path(PastaAplicacao()) / "Schemas" / "NFe";
        std::filesystem::create_directories(nfe.parent_path());
        std::filesystem::copy(PastaProgramas + "/Schemas/NFe", nfe,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        for (const auto& e : std::filesystem::recursive_directory_iterator(nfe))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                       std::filesystem::perms::others_write,
                                         std::filesystem::perm_options::remove);
    });
}

// The supplier's authority (the folder of trusted authorities may hold it).
inline const xml::teste::TCertificadoTeste& AutoridadeFornecedor() {
    static const auto c = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "AUTORIDADE CERTIFICADORA DE TESTE";
        o.Organization = "ICP TESTE";
        o.Autoridade = true;
        o.DiasInicio = -3650;
        o.DiasValidade = 7300;
        o.Serial = 90;
        return xml::teste::GerarCertificadoTeste(o);
    }();
    return c;
}

// CNPJ 12345678000195, the issuer's, issued by that authority and valid on
// the notes' issue date (2026-12-15) whatever the day the tests run.
inline const xml::teste::TCertificadoTeste& CertificadoFornecedor() {
    static const auto c = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        o.Emissor = &AutoridadeFornecedor();
        o.DiasInicio = -3000;
        o.DiasValidade = 6000;
        o.Serial = 91;
        return xml::teste::GerarCertificadoTeste(o);
    }();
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

// The note's text changed after it was written (a value the issuer's own
// program wrote badly, a forgery around it) and signed again by the same
// certificate, the protocol's digVal following the new digest.
// (A CT-e or MDF-e names its own elements.)
inline std::string Reassinar(const std::string& proc, const xml::teste::TCertificadoTeste& c,
                             const char* documento = "NFe", const char* informacoes = "infNFe") {
    return xml::teste::Reassinar(proc, c, documento, informacoes);
}

// The text with the first `de` (after `depois`, when given) replaced by `para`.
inline std::string Trocar(std::string texto, const std::string& de, const std::string& para,
                          const std::string& depois = {}) {
    const size_t inicio = depois.empty() ? 0 : texto.find(depois);
    const size_t p = inicio == std::string::npos ? inicio : texto.find(de, inicio);
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos) texto.replace(p, de.size(), para);
    return texto;
}

// Every required field taken out in turn (CamposObrigatorios.h).
using xml::teste::Nomeia;
using xml::teste::SemCadaCampoObrigatorio;
using xml::teste::TSemCampo;

// The supplier's note off its schema where no field check looks: an element
// the layout does not know in the first item's product, signed with it.
inline std::string NFeProcForaDoEsquema(int numero) {
    TNFe nfe;
    Nota(nfe, numero);
    return Reassinar(Trocar(NFeProc(nfe, CertificadoFornecedor()), "</xProd>", "</xProd><xProdNovo>X</xProdNovo>"),
                     CertificadoFornecedor());
}

// A forged note put before the signed one: the signed infNFe (same Id) with
// the total and the first item's quantity a hundred times over, in an NFe of
// its own, as it is or inside a processing instruction.
inline std::string NotaForjadaAntes(const std::string& proc, bool emInstrucao) {
    const size_t a = proc.find("<infNFe"), b = proc.find("</infNFe>") + 9;
    std::string forjada = proc.substr(a, b - a);
    for (const char* tag : {"vNF", "qCom"}) {
        const std::string abre = std::string("<") + tag + ">", fecha = std::string("</") + tag + ">";
        const size_t i = forjada.find(abre) + abre.size(), f = forjada.find(fecha, i);
        forjada.replace(i, f - i, std::to_string(static_cast<long long>(std::stod(forjada.substr(i, f - i)) * 100)) + ".00");
    }
    forjada = "<NFe>" + forjada + "</NFe>";
    if (emInstrucao) forjada = "<?x " + forjada + " ?>";
    std::string texto = proc;
    const size_t raiz = texto.find('>', texto.find("<nfeProc")) + 1;
    texto.insert(raiz, forjada);
    return texto;
}

}  // namespace quarv::teste
