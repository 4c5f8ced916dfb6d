#pragma once
// The component's working set of notes: each TNotaFiscal pairs one TNFSe
// with its XML texts (RPS as generated or read, authorised NFS-e, mirror)
// and the names of the files they were stored in. The provider builds the
// batch from the list and stores the NFS-e of an answer in the item it finds
// by RPS or NFS-e number.
#include <memory>
#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeXClass.h"
#include "platform/rtl/StringList.h"

namespace xml {
class TXmlNode;
}

namespace quarv::nfse {

class TREZoNFSeX;

// An RPS or NFS-e document with the text of its credential elements (Senha,
// FraseSecreta, Token: the layouts that carry the web-service password in the
// RPS, which a city's NFS-e echoes in its declaration) shown as "****": the
// form every copy the program keeps takes, the one sent being unchanged.
std::string SemCredenciais(std::string documento);

class TNotaFiscal {
public:
    // Raises "AOwner deve ser do tipo TREZoNFSeX" without a component.
    explicit TNotaFiscal(TREZoNFSeX* componente);
    TNotaFiscal(const TNotaFiscal&) = delete;
    TNotaFiscal& operator=(const TNotaFiscal&) = delete;

    TNFSe& NFSe() { return FNFSe; }
    const TNFSe& NFSe() const { return FNFSe; }
    TREZoNFSeX& REZoNFSe() const { return *FREZoNFSe; }

    std::string Alertas;
    std::string NomeArq;
    std::string NomeArqRps;
    bool Confirmada = false;
    std::string XmlRps;
    std::string XmlEspelho;

    // Reads the text through the provider into NFSe and keeps it as the
    // NFS-e, mirror or RPS text by the kind found.
    // `no`: the document already parsed, when the text is one of its elements.
    bool LerXML(const std::string& xml, const xml::TXmlNode* no = nullptr);
    void SetXmlNfse(const std::string& xml, const xml::TXmlNode* no = nullptr);
    // XmlNfse with the UTF-8 declaration in front unless it declares UTF-8.
    std::string GetXmlNfse() const;
    const std::string& XmlNfse() const { return FXmlNfse; }
    void DefinirXmlNfse(std::string xml) { FXmlNfse = SemCredenciais(std::move(xml)); }
    // The RPS from the provider's writer (into XmlRps, its alerts into Alertas).
    std::string GerarXML();
    // The NFS-e text (the RPS when there is none, generated when needed).
    std::string SalvarNoStream();
    void Imprimir();
    void EnviarEmail(std::string_view para, std::string_view assunto, const rtl::TStringList& mensagem,
                     bool enviaPDF = true, const rtl::TStringList* copias = nullptr,
                     const rtl::TStringList* anexos = nullptr, const rtl::TStringList* replyTo = nullptr,
                     bool manterPDFSalvo = true);
    std::string NomeArquivoRps();
    std::string PastaArquivoRps();
    std::string CaminhoArquivoRps(std::string_view nomeArquivo = {}, std::string_view pasta = {});

private:
    TREZoNFSeX* FREZoNFSe;
    TNFSe FNFSe;
    std::string FXmlNfse;
};

class TNotasFiscais {
public:
    explicit TNotasFiscais(TREZoNFSeX* componente);
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    TNotaFiscal& New();
    TNotaFiscal& Add(std::unique_ptr<TNotaFiscal> nota);
    TNotaFiscal& GetItem(int i) { return *FItens.at(static_cast<size_t>(i)); }
    TNotaFiscal& operator[](int i) { return GetItem(i); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear();
    void Delete(int i);
    TNotaFiscal& Last() { return *FItens.back(); }

    void ExigirDANFSe() const;
    void Imprimir();
    void ImprimirPDF();

    // Set by the application when the notes are sent inside one transaction
    // of the provider's service (the providers that know of it read it).
    bool Transacao = false;

    TNotaFiscal* FindByRps(const std::string& numeroRps);
    TNotaFiscal* FindByNFSe(const std::string& numeroNFSe);
    TNotaFiscal* FindByPrestadorSerieRps(const std::string& cnpjCpf, const std::string& serie,
                                         const std::string& numero);

    bool LoadFromString(const std::string& xml, bool gerarRps = false);
    bool LoadFromFile(const std::string& arquivo, bool gerarRps = false);
    bool LoadFromStream(const std::string& conteudo, bool gerarRps = false);

private:
    enum class TOrdem { Nenhuma, Rps, NFSe, PrestadorSerieRps };
    TREZoNFSeX* FREZoNFSe;
    std::vector<std::unique_ptr<TNotaFiscal>> FItens;
    // The first FOrdenados items are sorted by FOrdem; those after them were
    // appended since, and join the sorted part at the next search when their
    // keys follow on in order (a list read from an answer is searched once
    // per note without being sorted again).
    TOrdem FOrdem = TOrdem::Nenhuma;
    size_t FOrdenados = 0;
    void PrepararOrdem(TOrdem ordem);
};

}  // namespace quarv::nfse
