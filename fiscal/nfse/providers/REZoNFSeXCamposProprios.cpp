/*
 * Helpers that turn provider settings, texts and amounts into plain strings. Those for amounts
 * take whole cents from CentavosNFSe, so rounding is settled there and what remains is integer
 * arithmetic.
 */
#include "fiscal/nfse/providers/REZoNFSeXCamposProprios.h"

#include <cmath>

#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::proprio {

std::string HostNameSpace(const TREZoNFSeXProvider& provedor) {
    TREZoNFSeXProvider& p = const_cast<TREZoNFSeXProvider&>(provedor);
    const TConfigWebServices& w = p.ConfigWebServices();
    const bool homologacao = AmbienteHomologacao(provedor);
    std::string host = XmlNameSpaceCidade(w, homologacao);
    if (host.empty()) {
        const TWebserviceInfo& i = homologacao ? w.Homologacao : w.Producao;
        host = i.Recepcionar.empty() ? w.Producao.Recepcionar : i.Recepcionar;
        const size_t esquema = host.find("://");
        const size_t barra = host.find('/', esquema == std::string::npos ? 0 : esquema + 3);
        if (barra != std::string::npos) host.resize(barra);
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string Zeros(std::string_view texto, size_t n) {
    std::string s = rtl::Trim(texto);
    if (s.size() < n) s.insert(0, n - s.size(), '0');
    return s.substr(0, n);
}

std::string Direita(std::string_view texto, size_t n, char c) {
    std::string s(texto.substr(0, std::min(texto.size(), n)));
    // The cut above leaves s.size() at n or less, so this subtraction can't wrap around.
    s.append(n - s.size(), c);
    return s;
}

std::string Centavos(rtl::Currency v) {
    const long long c = CentavosNFSe(v);
    return std::to_string(c < 0 ? -c : c);
}

std::string Valor2(rtl::Currency v) {
    const long long c = CentavosNFSe(v);
    const long long a = c < 0 ? -c : c;
    std::string d = std::to_string(a % 100);
    if (d.size() < 2) d.insert(0, 1, '0');
    // The sign comes from c because a / 100 loses it below one unit: c = -5 gives "-0.05".
    return (c < 0 ? "-" : "") + std::to_string(a / 100) + "." + d;
}

std::string Tag(std::string_view nome, std::string_view valor) {
    // Only the value is escaped, so nested elements can't be passed in it.
    return "<" + std::string(nome) + ">" + xml::EscapeText(valor) + "</" + std::string(nome) + ">";
}

}  // namespace quarv::nfse::proprio
