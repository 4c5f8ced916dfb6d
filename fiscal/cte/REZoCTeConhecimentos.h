#pragma once
// The CT-e document list of the component: each Conhecimento holds one tree
// with its XML texts, file name and validation messages; the list loads one
// or more documents from a text, signs (with the QR code), validates,
// saves, prints and mails them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/cte/REZoCTeClasses.h"
#include "platform/rtl/StringList.h"

namespace quarv {
class TREZoCTe;
}

namespace quarv::cte {

class TCTeW;
class TCTeR;

class Conhecimento {
public:
    explicit Conhecimento(TREZoCTe& componente);
    ~Conhecimento();
    Conhecimento(const Conhecimento&) = delete;
    Conhecimento& operator=(const Conhecimento&) = delete;

    TCTe& CTe() { return *FCTe; }
    const TCTe& CTe() const { return *FCTe; }

    // Signs the document when it has no signed text yet.
    const std::string& XMLAssinado();
    const std::string& XMLOriginal() const { return FXMLOriginal; }
    // Stored with a UTF-8 declaration; a text with a signature is also the
    // signed text, any other empties it.
    void SetXMLOriginal(std::string_view xml);
    const std::string& Alertas() const { return FAlertas; }
    const std::string& ErroValidacao() const { return FErroValidacao; }
    const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    const std::string& NomeArq() const { return FNomeArq; }
    void SetNomeArq(std::string v) { FNomeArq = std::move(v); }

    std::string NumID() const;
    int cStat() const { return FCTe->protCTe.cStat; }
    const std::string& Msg() const { return FCTe->protCTe.xMotivo; }
    bool Confirmado() const;
    bool Processado() const;

    std::string GerarXML();
    void Assinar();
    void Validar();
    bool LerXML(std::string_view xml);
    bool GravarXML(std::string_view nomeArquivo = {}, std::string_view pasta = {});
    std::string CalcularNomeArquivo() const;
    std::string CalcularPathArquivo() const;
    std::string CalcularNomeArquivoCompleto(std::string_view nomeArquivo = {}, std::string_view pasta = {}) const;
    void EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                     bool enviaPDF = true, const rtl::TStringList* sCC = nullptr,
                     const rtl::TStringList* anexos = nullptr, const rtl::TStringList* sReplyTo = nullptr);

private:
    TREZoCTe& FComponente;
    std::unique_ptr<TCTe> FCTe;
    std::unique_ptr<TCTeW> FCTeW;
    std::unique_ptr<TCTeR> FCTeR;
    std::string FXMLAssinado, FXMLOriginal, FAlertas, FErroValidacao, FErroValidacaoCompleto, FNomeArq;
};

class TConhecimentos {
public:
    explicit TConhecimentos(TREZoCTe& componente) : FComponente(componente) {}

    Conhecimento& Add();
    Conhecimento& operator[](int i) { return *FItens.at(static_cast<size_t>(i)); }
    const Conhecimento& operator[](int i) const { return *FItens.at(static_cast<size_t>(i)); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }

    void GerarCTe();
    void Assinar();
    void Validar();
    void Imprimir();
    void ImprimirPDF();
    bool LoadFromFile(const std::string& caminho, bool gerarCTe = false);
    // One text may hold several documents (bare or processed), one after another.
    bool LoadFromString(std::string_view xml, bool gerarCTe = false);

private:
    TREZoCTe& FComponente;
    std::vector<std::unique_ptr<Conhecimento>> FItens;
};

}  // namespace quarv::cte
