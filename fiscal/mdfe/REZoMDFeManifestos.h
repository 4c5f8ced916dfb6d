#pragma once
// The MDF-e document list of the component: each Manifesto holds one tree
// with its XML texts, file name and validation messages; the list loads one
// or more documents from a text, signs (with the QR code), validates,
// saves, prints and mails them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/mdfe/REZoMDFeClasses.h"
#include "platform/rtl/StringList.h"

namespace quarv {
class TREZoMDFe;
}

namespace quarv::mdfe {

class TMDFeW;
class TMDFeR;

class Manifesto {
public:
    explicit Manifesto(TREZoMDFe& componente);
    ~Manifesto();
    Manifesto(const Manifesto&) = delete;
    Manifesto& operator=(const Manifesto&) = delete;

    TMDFe& MDFe() { return *FMDFe; }
    const TMDFe& MDFe() const { return *FMDFe; }

    // Signs the document when it has no signed text yet.
    const std::string& XMLAssinado();
    const std::string& XMLOriginal() const { return FXMLOriginal; }
    const std::string& XML() const { return FXMLOriginal; }
    // Stored with a UTF-8 declaration; a text with a signature is also the
    // signed text, any other empties it.
    void SetXMLOriginal(std::string_view xml);
    const std::string& Alertas() const { return FAlertas; }
    const std::string& ErroValidacao() const { return FErroValidacao; }
    const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    const std::string& NomeArq() const { return FNomeArq; }
    void SetNomeArq(std::string v) { FNomeArq = std::move(v); }

    std::string NumID() const;
    int cStat() const { return FMDFe->procMDFe.cStat; }
    const std::string& Msg() const { return FMDFe->procMDFe.xMotivo; }
    bool Confirmado() const;
    bool Processado() const;

    std::string GerarXML();
    void Assinar();
    void Validar();
    bool LerXML(std::string_view xml);
    bool GravarXML(std::string_view nomeArquivo = {}, std::string_view pasta = {});
    bool GravarStream(std::string& stream);
    std::string CalcularNomeArquivo() const;
    std::string CalcularPathArquivo() const;
    std::string CalcularNomeArquivoCompleto(std::string_view nomeArquivo = {}, std::string_view pasta = {}) const;
    void EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                     bool enviaPDF = true, const rtl::TStringList* sCC = nullptr,
                     const rtl::TStringList* anexos = nullptr, const rtl::TStringList* sReplyTo = nullptr);

private:
    TREZoMDFe& FComponente;
    std::unique_ptr<TMDFe> FMDFe;
    std::unique_ptr<TMDFeR> FMDFeR;
    std::unique_ptr<TMDFeW> FMDFeW;
    std::string FXMLAssinado, FXMLOriginal, FAlertas, FErroValidacao, FErroValidacaoCompleto, FNomeArq;
};

class TManifestos {
public:
    explicit TManifestos(TREZoMDFe& componente) : FComponente(componente) {}

    Manifesto& Add();
    Manifesto& operator[](int i) { return *FItens.at(static_cast<size_t>(i)); }
    const Manifesto& operator[](int i) const { return *FItens.at(static_cast<size_t>(i)); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }

    void GerarMDFe();
    void Assinar();
    void Validar();
    void Imprimir();
    void ImprimirPDF();
    bool LoadFromFile(const std::string& caminho, bool gerarMDFe = false);
    // One text may hold several documents (bare or processed), one after another.
    bool LoadFromString(std::string_view xml, bool gerarMDFe = false);

private:
    TREZoMDFe& FComponente;
    std::vector<std::unique_ptr<Manifesto>> FItens;
};

}  // namespace quarv::mdfe
