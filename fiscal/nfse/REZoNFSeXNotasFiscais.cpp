#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"

#include <algorithm>
#include <regex>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXDANFSeClass.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

TREZoNFSeX* ExigirComponente(TREZoNFSeX* c) {
    if (!c) throw EREZoNFSeException("AOwner deve ser do tipo TREZoNFSeX");
    return c;
}

IREZoNFSeXProvider& ExigirProvedor(TREZoNFSeX& c) {
    if (!c.Provider()) throw EREZoNFSeException("Nenhum provedor selecionado");
    return *c.Provider();
}

std::string Ajustar(std::string s, size_t largura) {
    if (s.size() > largura) return s.substr(0, largura);
    return std::string(largura - s.size(), '0') + s;
}

}  // namespace

std::string SemCredenciais(std::string documento) {
    if (documento.find("Senha") == std::string::npos && documento.find("FraseSecreta") == std::string::npos &&
        documento.find("Token") == std::string::npos)
        return documento;
    // (with its prefix, if any, and attributes; an empty element stays empty)
    static const std::regex credencial(R"(<((?:[A-Za-z_][\w.-]*:)?(?:Senha|FraseSecreta|Token))(\s[^>]*)?>[^<]+</\1>)");
    return std::regex_replace(documento, credencial, "<$1$2>****</$1>");
}

// ---------------------------------------------------------------------------
// TNotaFiscal

TNotaFiscal::TNotaFiscal(TREZoNFSeX* componente) : FREZoNFSe(ExigirComponente(componente)) {}

bool TNotaFiscal::LerXML(const std::string& xml, const xml::TXmlNode* no) {
    IREZoNFSeXProvider& p = ExigirProvedor(*FREZoNFSe);
    std::string tratado;
    TtpXML tipo = txmlRPS;
    const bool r = p.InterpretarXml(xml, FNFSe, tratado, tipo, no);
    switch (tipo) {
        case txmlNFSe: FXmlNfse = SemCredenciais(tratado); break;
        case txmlEspelho: XmlEspelho = SemCredenciais(tratado); break;
        default: XmlRps = tratado; break;
    }
    return r;
}

void TNotaFiscal::SetXmlNfse(const std::string& xml, const xml::TXmlNode* no) {
    LerXML(xml, no);
    FXmlNfse = SemCredenciais(xml);
}

std::string TNotaFiscal::GetXmlNfse() const {
    if (FXmlNfse.empty() || DeclaraUTF8(FXmlNfse)) return FXmlNfse;
    return std::string(DeclaracaoUTF8) + FXmlNfse;
}

std::string TNotaFiscal::GerarXML() {
    IREZoNFSeXProvider& p = ExigirProvedor(*FREZoNFSe);
    p.ProduzirXml(FNFSe, XmlRps, Alertas);
    return XmlRps;
}

std::string TNotaFiscal::SalvarNoStream() {
    if (XmlRps.empty()) GerarXML();
    if (FXmlNfse.empty()) FXmlNfse = SemCredenciais(XmlRps);
    return FXmlNfse;
}

void TNotaFiscal::Imprimir() {
    TREZoNFSeXDANFSeClass* d = FREZoNFSe->DANFSE();
    if (!d) throw EREZoNFSeException("Componente DANFSE não associado.");
    d->Provedor = FREZoNFSe->Configuracoes().Geral().Provedor;
    d->Producao = FREZoNFSe->Configuracoes().WebServices().AmbienteCodigo() == 1 ? snSim : snNao;
    d->ImprimirDANFSe(&FNFSe);
}

void TNotaFiscal::EnviarEmail(std::string_view para, std::string_view assunto, const rtl::TStringList& mensagem,
                              bool enviaPDF, const rtl::TStringList* copias, const rtl::TStringList* anexos,
                              const rtl::TStringList* replyTo, bool manterPDFSalvo) {
    if (!FREZoNFSe->MAIL()) throw EREZoNFSeException("Componente REZoMail não associado");
    rtl::TStringList lista;
    if (anexos) lista.AddStrings(*anexos);
    const std::string conteudo = SalvarNoStream();
    std::string pdf;
    struct TLimpeza {
        std::string* arquivo;
        bool manter;
        ~TLimpeza() {
            if (!manter && !arquivo->empty()) rtl::DeleteFile(*arquivo);
        }
    } limpeza{&pdf, manterPDFSalvo};
    if (enviaPDF && FREZoNFSe->DANFSE()) {
        FREZoNFSe->DANFSE()->ImprimirDANFSePDF(&FNFSe);
        pdf = FREZoNFSe->DANFSE()->ArquivoPDF;
        if (!pdf.empty()) lista.Add(pdf);
    }
    FREZoNFSe->EnviarEmail(para, assunto, mensagem, copias, &lista, &conteudo,
                           FREZoNFSe->ObterIdArquivo(&FNFSe) + "-nfse.xml", replyTo, nullptr);
}

std::string TNotaFiscal::NomeArquivoRps() {
    const std::string id = FREZoNFSe->ObterIdArquivo(&FNFSe);
    if (id.empty()) throw EREZoNFSeException("ID Inválido. Impossível Salvar XML");
    return NomeArquivoSeguro(id) + "-rps.xml";
}

std::string TNotaFiscal::PastaArquivoRps() {
    TConfiguracoesNFSe& c = FREZoNFSe->Configuracoes();
    const rtl::TDateTime data = c.Arquivos().EmissaoPathNFSe ? FNFSe.DataEmissao : rtl::Now();
    return rtl::IncludeTrailingPathDelimiter(c.Arquivos().ObterPathRps(
        data, FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj, FNFSe.Prestador.IdentificacaoPrestador.InscricaoEstadual));
}

std::string TNotaFiscal::CaminhoArquivoRps(std::string_view nomeArquivo, std::string_view pasta) {
    const std::string nome = nomeArquivo.empty() ? NomeArquivoRps() : std::string(nomeArquivo);
    const std::string p = pasta.empty() ? PastaArquivoRps() : rtl::IncludeTrailingPathDelimiter(pasta);
    return p + nome;
}

// ---------------------------------------------------------------------------
// TNotasFiscais

TNotasFiscais::TNotasFiscais(TREZoNFSeX* componente) : FREZoNFSe(ExigirComponente(componente)) {}

TNotaFiscal& TNotasFiscais::New() { return Add(std::make_unique<TNotaFiscal>(FREZoNFSe)); }

TNotaFiscal& TNotasFiscais::Add(std::unique_ptr<TNotaFiscal> nota) {
    FItens.push_back(std::move(nota));
    return *FItens.back();
}

void TNotasFiscais::Clear() {
    FItens.clear();
    FOrdem = TOrdem::Nenhuma;
    FOrdenados = 0;
}

void TNotasFiscais::Delete(int i) {
    FItens.erase(FItens.begin() + i);
    if (static_cast<size_t>(i) < FOrdenados) --FOrdenados;
}

void TNotasFiscais::PrepararOrdem(TOrdem ordem) {
    if (FOrdem == ordem) return;
    FOrdem = ordem;
    FOrdenados = 0;
}

void TNotasFiscais::ExigirDANFSe() const {
    if (!FREZoNFSe->DANFSE()) throw EREZoNFSeException("Componente DANFSE não associado.");
}

void TNotasFiscais::Imprimir() {
    ExigirDANFSe();
    FREZoNFSe->DANFSE()->ImprimirDANFSe(nullptr);
}

void TNotasFiscais::ImprimirPDF() {
    ExigirDANFSe();
    FREZoNFSe->DANFSE()->ImprimirDANFSePDF(nullptr);
}

namespace {

int64_t NumeroDe(const std::string& s) {
    int64_t v = 0;
    return rtl::TryStrToInt64(rtl::Trim(s), v) ? v : 0;
}

// The search over a sorted list by one key: the first item (in list order
// after sorting) with the wanted key.
template <class Itens, class Chave, class T>
TNotaFiscal* Buscar(Itens& itens, Chave chave, const T& procurado) {
    auto it = std::lower_bound(itens.begin(), itens.end(), procurado,
                               [&](const std::unique_ptr<TNotaFiscal>& n, const T& v) { return chave(*n) < v; });
    if (it == itens.end() || !(chave(**it) == procurado)) return nullptr;
    return it->get();
}

// The list sorted by one key, stable, each key computed once per item. The
// first `ordenados` items are sorted already: when the keys of the items after
// them follow on in order nothing moves.
template <class Itens, class Chave>
void Ordenar(Itens& itens, size_t& ordenados, Chave chave) {
    if (ordenados > 0 && ordenados <= itens.size()) {
        auto ultima = chave(*itens[ordenados - 1]);
        size_t i = ordenados;
        for (; i < itens.size(); ++i) {
            auto k = chave(*itens[i]);
            if (k < ultima) break;
            ultima = std::move(k);
        }
        if (i == itens.size()) {
            ordenados = i;
            return;
        }
    }
    using K = decltype(chave(*itens.front()));
    std::vector<std::pair<K, size_t>> chaves;
    chaves.reserve(itens.size());
    for (size_t i = 0; i < itens.size(); ++i) chaves.emplace_back(chave(*itens[i]), i);
    std::stable_sort(chaves.begin(), chaves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Itens ordenadosItens;
    ordenadosItens.reserve(itens.size());
    for (auto& [k, i] : chaves) ordenadosItens.push_back(std::move(itens[i]));
    itens = std::move(ordenadosItens);
    ordenados = itens.size();
}

}  // namespace

TNotaFiscal* TNotasFiscais::FindByRps(const std::string& numeroRps) {
    if (FItens.empty()) return nullptr;
    auto chave = [](const TNotaFiscal& n) { return static_cast<int32_t>(NumeroDe(n.NFSe().IdentificacaoRps.Numero)); };
    PrepararOrdem(TOrdem::Rps);
    Ordenar(FItens, FOrdenados, chave);
    return Buscar(FItens, chave, static_cast<int32_t>(NumeroDe(numeroRps)));
}

TNotaFiscal* TNotasFiscais::FindByNFSe(const std::string& numeroNFSe) {
    if (FItens.empty()) return nullptr;
    auto chave = [](const TNotaFiscal& n) { return NumeroDe(n.NFSe().Numero); };
    PrepararOrdem(TOrdem::NFSe);
    Ordenar(FItens, FOrdenados, chave);
    return Buscar(FItens, chave, NumeroDe(numeroNFSe));
}

TNotaFiscal* TNotasFiscais::FindByPrestadorSerieRps(const std::string& cnpjCpf, const std::string& serie,
                                                    const std::string& numero) {
    if (FItens.empty()) return nullptr;
    auto montar = [](const std::string& doc, const std::string& s, const std::string& n) {
        return Ajustar(doc, 14) + Ajustar(s, 5) + Ajustar(n, 15);
    };
    auto chave = [&](const TNotaFiscal& n) {
        const TNFSe& f = n.NFSe();
        return montar(f.Prestador.IdentificacaoPrestador.CpfCnpj, f.IdentificacaoRps.Serie, f.IdentificacaoRps.Numero);
    };
    PrepararOrdem(TOrdem::PrestadorSerieRps);
    Ordenar(FItens, FOrdenados, chave);
    return Buscar(FItens, chave, montar(cnpjCpf, serie, numero));
}

bool TNotasFiscais::LoadFromString(const std::string& xml, bool gerarRps) {
    TNotaFiscal& n = New();
    n.LerXML(xml);
    if (gerarRps) n.GerarXML();
    return Count() > 0;
}

bool TNotasFiscais::LoadFromFile(const std::string& arquivo, bool gerarRps) {
    const std::string texto = rtl::ReadFileBytes(arquivo);
    const int antes = Count();
    const bool r = LoadFromString(texto, gerarRps);
    if (r)
        for (int i = antes; i < Count(); ++i) {
            if (arquivo.find("-rps.xml") != std::string::npos)
                GetItem(i).NomeArqRps = arquivo;
            else
                GetItem(i).NomeArq = arquivo;
        }
    return r;
}

bool TNotasFiscais::LoadFromStream(const std::string& conteudo, bool gerarRps) {
    return LoadFromString(conteudo, gerarRps);
}

}  // namespace quarv::nfse
