/*
 * Plays the national service's side in tests: from a DPS it builds the signed NFS-e, and from an
 * event request the signed event. The note's amounts are worked out in whole cents from elements
 * found by text search, so a DPS must carry the searched tags without prefixes or attributes.
 * PedidoEventoNacionalTeste builds a request that EventoNacionalTeste can wrap, and the two must
 * agree on the length of its Id.
 */
#include "fiscal/nfse/testing/NacionalTeste.h"

#include <cmath>
#include <exception>
#include <string>

#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Signature.h"

namespace quarv::nfse::teste {

namespace {

std::string Assinado(const std::string& x, const char* raiz, const char* elemento) {
    const auto& c = TAmbienteNFSe::Certificado();
    return xml::AssinarXml(x, raiz, elemento, xml::TCertificado::CarregarDados(c.Pkcs12, c.Senha)).Xml;
}

// n written with three digits.
std::string TresDigitos(int n) {
    // 7 gives 007 and 12 gives 012; of a longer number the last three digits stay, 1234 giving
    // 234.
    const std::string t = "000" + std::to_string(n);
    return t.substr(t.size() - 3);
}

// The text of the first element nome after the mark, "" when none.
std::string Campo(const std::string& texto, const std::string& marca, const std::string& nome) {
    const size_t m = texto.find(marca);
    if (m == std::string::npos) return {};
    const size_t a = texto.find("<" + nome + ">", m), b = texto.find("</" + nome + ">", m);
    // The 2 stands for the angle brackets: with IM found at 10 and its end tag at 17, the text
    // starts at 14 and has 17 - 10 - 2 - 2 = 3 characters.
    return a == std::string::npos || b == std::string::npos || b < a ? std::string()
                                                                      : texto.substr(a + nome.size() + 2, b - a - nome.size() - 2);
}

// A value of the DPS in cents (0 when absent).
long long Centavos(const std::string& texto) {
    if (texto.empty()) return 0;
    try {
        // Rounded, not cut: 0.29 * 100 is slightly below 29 as a double and would otherwise become
        // 28.
        return std::llround(std::stod(texto) * 100);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string Valor(long long centavos) {
    // Adding 100 keeps the leading zero: 1005 cents give 105, then 05, and so 10.05. The amount
    // must not be negative.
    const std::string c = std::to_string(centavos % 100 + 100).substr(1);
    return std::to_string(centavos / 100) + "." + c;
}

}  // namespace

std::string NFSeNacionalTeste(const std::string& dps, const std::string& chave, const std::string& numero,
                              const std::string& municipio, const std::string& emitente) {
    // The key starts with the seven digits of the municipality's code, reused below for the place
    // of incidence and the issuer's address.
    const std::string ibge = chave.substr(0, 7);
    // The issuer is the DPS's provider.
    std::string cnpj = Campo(dps, "<prest>", "CNPJ"), im = Campo(dps, "<prest>", "IM");
    if (cnpj.empty()) cnpj = "12345678000195";
    const std::string inscricao = im.empty() ? std::string() : "<IM>" + im + "</IM>";
    // The values as the service computes them from the DPS: the base is
    // the service's value less the unconditional discount and the
    // deductions, the ISSQN the base at the DPS's rate (the city's, 2 %,
    // where it gives none), the net value the service's less both
    // discounts, the federal retentions and the ISSQN the taker or the
    // intermediary retains (tpRetISSQN 2 or 3).
    const long long servico = Centavos(Campo(dps, "<vServPrest>", "vServ"));
    const long long incondicionado = Centavos(Campo(dps, "<vDescCondIncond>", "vDescIncond"));
    const long long condicionado = Centavos(Campo(dps, "<vDescCondIncond>", "vDescCond"));
    const long long deducoes = Centavos(Campo(dps, "<vDedRed>", "vDR"));
    const std::string aliquota = Campo(dps, "<tribMun>", "pAliq");
    const long long taxa = aliquota.empty() ? 200 : Centavos(aliquota);   // hundredths of a percent
    const long long base = servico - incondicionado - deducoes;
    // Cents times hundredths of a percent, so dividing by 10000 gives cents, and the 5000 rounds a
    // half up: 1025 at 200 is 205000, or 20.5 cents, and becomes 21.
    const long long iss = (base * taxa + 5000) / 10000;
    // Anything but an explicit 1 counts as retained, a missing tpRetISSQN included.
    const bool retido = dps.find("<tpRetISSQN>1</tpRetISSQN>") == std::string::npos;
    const long long federais = Centavos(Campo(dps, "<tribFed>", "vRetCP")) +
                               Centavos(Campo(dps, "<tribFed>", "vRetIRRF")) +
                               Centavos(Campo(dps, "<tribFed>", "vRetCSLL"));
    // A service of 1000.00 at 2 % with no other deduction nets 980.00 when the ISSQN is retained
    // and 1000.00 when it is not.
    const std::string liquido = Valor(servico - incondicionado - condicionado - federais - (retido ? iss : 0));
    // The DPS goes in without its XML declaration, which XML allows only at the very start of a
    // document.
    const std::string x =
        std::string("<NFSe versao=\"1.00\" xmlns=\"") + NsNacionalTeste + "\"><infNFSe Id=\"NFS" + chave +
        "\"><xLocEmi>" + municipio + "</xLocEmi><xLocPrestacao>" + municipio + "</xLocPrestacao><nNFSe>" + numero +
        "</nNFSe><cLocIncid>" + ibge + "</cLocIncid><xLocIncid>" + municipio +
        "</xLocIncid><xTribNac>Suporte técnico</xTribNac><verAplic>SefinNac 1.0</verAplic><ambGer>2</ambGer>"
        "<tpEmis>1</tpEmis><procEmi>1</procEmi><cStat>100</cStat><dhProc>2024-03-02T10:31:00-03:00</dhProc>"
        "<nDFSe>456</nDFSe><emit><CNPJ>" + cnpj + "</CNPJ>" + inscricao + "<xNome>" + emitente + "</xNome><enderNac>"
        "<xLgr>Rua A</xLgr><nro>10</nro><xBairro>Centro</xBairro><cMun>" + ibge + "</cMun><UF>SP</UF><CEP>01001000"
        "</CEP></enderNac></emit><valores><vBC>" + Valor(base) + "</vBC><pAliqAplic>" + Valor(taxa) +
        "</pAliqAplic><vISSQN>" + Valor(iss) + "</vISSQN><vLiq>" + liquido + "</vLiq></valores>" + RemoverDeclaracaoXml(dps) + "</infNFSe></NFSe>";
    return Assinado(x, "NFSe", "infNFSe");
}

std::string PedidoEventoNacionalTeste(const std::string& chave, const std::string& tipo, int numero) {
    // Type 105102 gets the substitution body, which names chave itself as the substitute; any
    // other type gets the e101101 body.
    const std::string detalhe =
        tipo == "105102"
            ? "<e105102><xDesc>Cancelamento de NFS-e por Substituicao</xDesc><cMotivo>01</cMotivo><chSubstituta>" +
                  chave + "</chSubstituta></e105102>"
            : std::string("<e101101><xDesc>Cancelamento de NFS-e</xDesc><cMotivo>1</cMotivo><xMotivo>Erro na "
                          "emissão da nota</xMotivo></e101101>");
    return std::string("<pedRegEvento versao=\"1.00\" xmlns=\"") + NsNacionalTeste + "\"><infPedReg Id=\"PRE" + chave +
           tipo + TresDigitos(numero) + "\"><tpAmb>2</tpAmb><verAplic>QUARVERP 1.0</verAplic><dhEvento>"
           "2024-03-06T08:59:00-03:00</dhEvento><CNPJAutor>12345678000195</CNPJAutor><chNFSe>" + chave +
           "</chNFSe><nPedRegEvento>" + std::to_string(numero) + "</nPedRegEvento>" + detalhe +
           "</infPedReg></pedRegEvento>";
}

std::string EventoNacionalTeste(const std::string& pedido, int sequencia) {
    const std::string marca = "Id=\"PRE";
    const size_t p = pedido.find(marca);
    // 59 characters are a key of 50, the type's 6 and the number's 3, as PedidoEventoNacionalTeste
    // writes them; substr stops early at the end of a shorter text.
    const std::string id = p == std::string::npos ? std::string() : pedido.substr(p + marca.size(), 59);
    const std::string x = std::string("<evento versao=\"1.00\" xmlns=\"") + NsNacionalTeste + "\"><infEvento Id=\"EVT" +
                          id + "\"><verAplic>SefinNac 1.0</verAplic><ambGer>2</ambGer><nSeqEvento>" +
                          std::to_string(sequencia) + "</nSeqEvento><dhProc>2024-03-06T09:00:00-03:00</dhProc><nDFe>9"
                          "</nDFe>" + RemoverDeclaracaoXml(pedido) + "</infEvento></evento>";
    return Assinado(x, "evento", "infEvento");
}

}  // namespace quarv::nfse::teste
