/*
 * Fetches the list of SPED tables and downloads single tables from the address that came with it.
 * ListarTabelas has to run first: it fills Tabelas and keeps the download address in Impl, and
 * Baixar needs both. Each listing adds to Tabelas but replaces the address, so downloads use the
 * one from the latest listing. Listing reports trouble by exceptions, while Baixar turns refusals
 * and network errors into false plus UltimoErro. The address functions at the top decide which
 * hosts a download may reach.
 */
#include "platform/net/TabelasSped.h"

#include <cctype>

#include "platform/net/Http.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace net {

namespace {

constexpr std::string_view CaminhoConsulta =
    "/spedtabelas/WsConsulta/WsConsulta.asmx/consultarVersoesTabelasExternas";

// Percent-encodes byte by byte for a query value: "a b" becomes "a%20b", and "ã" in UTF-8 (C3 A3)
// becomes "%C3%A3". The unsigned char matters, because a negative value would be invalid for
// isalnum and as an index into the hex digits.
std::string TextoUrl(std::string_view s) {
    std::string r;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            r += char(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

}  // namespace

std::string AutoridadeHttps(std::string_view url) {
    constexpr std::string_view prefixo = "https://";
    if (url.size() <= prefixo.size() || rtl::LowerCase(std::string(url.substr(0, prefixo.size()))) != prefixo)
        return {};
    std::string_view resto = url.substr(prefixo.size());
    // Without a path, query or fragment this is npos, and substr then takes the whole rest.
    const size_t fim = resto.find_first_of("/?#");
    std::string autoridade = rtl::LowerCase(std::string(resto.substr(0, fim)));
    // Text before an '@' is not the host, so such an address yields no authority at all.
    if (autoridade.empty() || autoridade.find('@') != std::string::npos) return {};
    // Dropping the default port makes "h:443" and "h" compare equal; another port stays part of
    // the result.
    if (autoridade.size() > 4 && autoridade.ends_with(":443")) autoridade.resize(autoridade.size() - 4);
    return autoridade;
}

// Hosts must match exactly, port included: an entry "a.example" admits neither "x.a.example" nor
// "a.example:8443".
bool UrlEmHostPermitido(std::string_view url, std::string_view base, const std::vector<std::string>& hosts) {
    const std::string autoridade = AutoridadeHttps(rtl::Trim(url));
    if (autoridade.empty()) return false;
    // `autoridade` is not empty here, so a base that is not https, which gives "", cannot match.
    if (autoridade == AutoridadeHttps(rtl::Trim(base))) return true;
    for (const auto& h : hosts) {
        std::string a = rtl::LowerCase(rtl::Trim(h));
        if (a.size() > 4 && a.ends_with(":443")) a.resize(a.size() - 4);
        if (!a.empty() && a == autoridade) return true;
    }
    return false;
}

struct TSpedTabelas::Impl {
    THttpClient cliente;
    std::string urlDownload;
};

TSpedTabelas::TSpedTabelas() : impl_(std::make_unique<Impl>()) {
    impl_->cliente.SetConnectTimeout(15000);
    impl_->cliente.SetTimeout(120000);
}

TSpedTabelas::~TSpedTabelas() = default;

THttpClient& TSpedTabelas::Cliente() { return impl_->cliente; }

void TSpedTabelas::ListarTabelas(std::string_view codigoSistema) {
    std::string base = rtl::Trim(Host);
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (AutoridadeHttps(base).empty())
        throw ESpedTabelas("Endereço do serviço de tabelas do SPED inválido: '" + base + "'");
    const THttpResponse r =
        impl_->cliente.Get(base + std::string(CaminhoConsulta) + "?codigoSistema=" + TextoUrl(codigoSistema));
    if (!r.Ok()) throw ESpedTabelas("O serviço de tabelas do SPED respondeu " + std::to_string(r.StatusCode));
    xml::TXmlDocument doc = xml::TXmlDocument::Parse(r.Body);
    const xml::TXmlNode raiz = doc.Root();
    const xml::TXmlNode url = raiz.LocalName() == "urlDownloadArquivo" ? raiz : raiz.Find("urlDownloadArquivo");
    const xml::TXmlNode meta = raiz.Find("metadadosXml");
    if (url.IsNull() || meta.IsNull()) throw ESpedTabelas("Resposta inesperada do serviço de tabelas do SPED");
    impl_->urlDownload = rtl::Trim(url.Text());
    // The metadata come as escaped text (or, from some servers, as elements).
    xml::TXmlDocument docMeta;
    xml::TXmlNode pacotes = meta.Find("pacotes");
    if (pacotes.IsNull()) {
        // docMeta is declared outside this block so that the parsed document lives through the
        // loop over its nodes.
        docMeta = xml::TXmlDocument::Parse(rtl::Trim(meta.Text()));
        pacotes = docMeta.Root();
    }
    for (const xml::TXmlNode& t : pacotes.FindAll("tabela")) {
        TTabelaExternaSped e;
        e.Id = rtl::Trim(t.ChildText("id"));
        e.Tipo = t.ChildText("tipo");
        e.Descricao = t.ChildText("desc");
        e.Versao = rtl::Trim(t.ChildText("versao"));
        e.DataCriacao = t.ChildText("dtCriacao");
        e.DataVersao = t.ChildText("dtVersao");
        // Trimmed because Baixar picks the algorithm by length; a stray space would turn 32 digits
        // into 33.
        e.Hash = rtl::Trim(t.ChildText("hash"));
        // Climbs to the nearest enclosing pacote. Its desc attribute goes before a desc child, and
        // a table outside any pacote keeps Pacote empty.
        for (xml::TXmlNode p = t.Parent(); !p.IsNull() && p.IsElement(); p = p.Parent())
            if (p.LocalName() == "pacote") {
                e.Pacote = p.HasAttribute("desc") ? p.Attribute("desc") : p.ChildText("desc");
                break;
            }
        Tabelas.push_back(std::move(e));
    }
}

bool TSpedTabelas::Baixar(std::string_view id, std::string_view versao, std::string_view nomeArquivo) {
    UltimoErro.clear();
    const TTabelaExternaSped* entrada = nullptr;
    // Id and version must both be equal to the listed text; among duplicates the first entry
    // supplies the hash.
    for (const auto& t : Tabelas)
        if (t.Id == id && t.Versao == versao) {
            entrada = &t;
            break;
        }
    if (!entrada) {
        UltimoErro = "Tabela " + std::string(id) + " versão " + std::string(versao) + " não listada pelo serviço";
        return false;
    }
    // The list comes without a signature: its address must name a host of
    // the settings, over verified https.
    if (!UrlEmHostPermitido(impl_->urlDownload, Host, HostsDownload)) {
        UltimoErro = "Endereço de download não permitido: " + UrlParaLog(impl_->urlDownload);
        return false;
    }
    // The name is joined to PastaDestino as it stands, so a '/' would make it a path instead of a
    // file name.
    if (nomeArquivo.find('/') != std::string_view::npos || nomeArquivo.empty()) {
        UltimoErro = "Nome de arquivo inválido";
        return false;
    }
    const std::string destino = rtl::IncludeTrailingPathDelimiter(PastaDestino) + std::string(nomeArquivo);
    // The refusals above do not touch the folder. From here on an older file of that name is gone,
    // and each return of false deletes what the transfer left.
    rtl::DeleteFile(destino);
    const std::string url = impl_->urlDownload + (impl_->urlDownload.find('?') == std::string::npos ? "?" : "&") +
                            "idTabela=" + TextoUrl(id) + "&versao=" + TextoUrl(versao);
    try {
        const THttpResponse r = impl_->cliente.Download(url, destino);
        if (!r.Ok()) {
            UltimoErro = "Download da tabela respondeu " + std::to_string(r.StatusCode);
            rtl::DeleteFile(destino);
            return false;
        }
    } catch (const ENetError& e) {
        UltimoErro = e.Message();
        rtl::DeleteFile(destino);
        return false;
    }
    // Lower-cased for the comparison with the computed hash. The length counts hex digits, two for
    // each byte, so a 20-byte SHA-1 has 40.
    const std::string esperado = rtl::LowerCase(entrada->Hash);
    rtl::THashAlgorithm algoritmo;
    switch (esperado.size()) {
        case 32: algoritmo = rtl::THashAlgorithm::MD5; break;
        case 40: algoritmo = rtl::THashAlgorithm::SHA1; break;
        case 64: algoritmo = rtl::THashAlgorithm::SHA256; break;
        // With no usable hash the bytes cannot be checked, so even a complete download is
        // discarded.
        default:
            UltimoErro = "Hash da tabela " + std::string(id) + " ausente ou desconhecido";
            rtl::DeleteFile(destino);
            return false;
    }
    if (rtl::HashFileHex(algoritmo, destino) != esperado) {
        UltimoErro = "Hash da tabela " + std::string(id) + " não confere";
        rtl::DeleteFile(destino);
        return false;
    }
    return true;
}

}  // namespace net
