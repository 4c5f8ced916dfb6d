#pragma once
// TNotasFiscais: the document list of the NF-e component. Each NotaFiscal
// holds one document's model with its writer and reader, its XML texts
// (XMLOriginal, always UTF-8 with its declaration; XMLAssinado, equal to it
// while it holds a signature and empty otherwise), the writer's alerts, the
// validation messages and the file it was loaded from or saved to.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/nfe/pcnNFe.h"
#include "platform/rtl/StringList.h"

namespace quarv {

class TREZoNFe;
class TNFeW;
class TNFeR;
class TConfiguracoesNFe;

// What the authority's receipt rules read besides the note: the authority's
// environment and emission form (SVC), the state it authorises for, and its
// clock when it receives the note, on the clock the note is written in.
struct TRecepcaoRegrasNFe {
    TpcnTipoEmissao FormaEmissao = teNormal;
    TpcnTipoAmbiente Ambiente = taHomologacao;
    int UFCodigo = 0;
    rtl::TDateTime Agora = 0;
};
// The rejection rules an authority applies on receipt that need nothing but
// the note: every failed one as its numbered message ("703-Rejeição: ..."),
// one a line ending in "\r\n"; empty when all pass. The offline check
// before sending and the tests' fake authority share them.
std::string FalhasRegrasNegocioNFe(const TNFe& nfe, const TRecepcaoRegrasNFe& recepcao);

// A value of the note that those rules hold to what its items make (a total
// to their sum, an item's vProd to its quantity times its unit value, the
// duplicates to the invoice's net value), where the two differ.
struct TDiferencaDeTotalNFe {
    std::string Regra;   // "610-Rejeição: Total da NF difere ..."
    std::string Campo;   // "vNF"
    int nItem = 0;       // the item's number; 0 for a value of the note
    rtl::Currency Nota;  // as the note has it
    rtl::Currency Itens; // as its items make it
    std::string Origem;  // "pela soma dos itens", "por qCom × vUnCom"
};
// Every such difference, in the rules' order; the same rules the offline
// check and the fake authority apply.
std::vector<TDiferencaDeTotalNFe> DiferencasDeTotaisNFe(const TNFe& nfe);

class NotaFiscal {
public:
    explicit NotaFiscal(TREZoNFe& componente);
    ~NotaFiscal();
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe& NFe() { return *FNFe; }
    const TNFe& NFe() const { return *FNFe; }

    const std::string& XMLOriginal() const { return FXMLOriginal; }
    // Sets the text (given a UTF-8 declaration); XMLAssinado follows it.
    void SetXMLOriginal(std::string_view xml);
    // Signs first when the document is not signed yet.
    const std::string& XMLAssinado();
    const std::string& XML() const { return FXMLOriginal; }
    const std::string& NomeArq() const { return FNomeArq; }
    void SetNomeArq(std::string v) { FNomeArq = std::move(v); }
    const std::string& Alertas() const { return FAlertas; }
    const std::string& ErroValidacao() const { return FErroValidacao; }
    const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }

    std::string NumID() const;
    int cStat() const { return FNFe->procNFe.cStat; }
    const std::string& Msg() const { return FNFe->procNFe.xMotivo; }
    bool Confirmada() const;
    bool Processada() const;

    std::string GerarXML();
    void Assinar();
    // Schema validation of the signed (or generated) XML; raises
    // EREZoNFeException with the message.
    void Validar();
    // The note read as a received document (VerificarDocumentoRecebido): its
    // structure, the signature of the infNFe that is read and its protocol;
    // false with the reason in ErroValidacao.
    bool VerificarAssinatura();
    // The authorities' rejection rules; false with the messages in
    // ErroRegrasdeNegocios.
    bool ValidarRegrasdeNegocios();
    const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
    bool LerXML(std::string_view xml);
    bool GravarXML(std::string_view nomeArquivo = {}, std::string_view pasta = {});
    std::string CalcularNomeArquivoCompleto(std::string_view nomeArquivo = {}, std::string_view pasta = {}) const;
    void EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                     const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                     const rtl::TStringList* sReplyTo = nullptr);

private:
    std::string NomeArquivoPadrao() const;
    std::string PastaArquivoPadrao() const;
    std::string ExtrairNFe(const std::string& xml, std::string& detalhe) const;

    TREZoNFe& FComponente;
    std::unique_ptr<TNFe> FNFe;
    std::unique_ptr<TNFeW> FNFeW;
    std::unique_ptr<TNFeR> FNFeR;
    std::string FXMLAssinado;
    std::string FXMLOriginal;
    std::string FAlertas;
    std::string FErroValidacao;
    std::string FErroValidacaoCompleto;
    std::string FErroRegrasdeNegocios;
    std::string FNomeArq;
};

class TNotasFiscais {
public:
    explicit TNotasFiscais(TREZoNFe& componente) : FComponente(componente) {}

    NotaFiscal& Add();
    NotaFiscal& Items(int i) { return *FItens.at(static_cast<size_t>(i)); }
    NotaFiscal& operator[](int i) { return Items(i); }
    const NotaFiscal& operator[](int i) const { return *FItens.at(static_cast<size_t>(i)); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }

    void GerarNFe();
    // Signs every document (only the unsigned ones unless asked).
    void Assinar(bool sobreporSeJaAssinado = false);
    // The first document that fails raises.
    void Validar();
    bool VerificarAssinatura(std::string& erros);
    // Each distinct failure text once.
    bool ValidarRegrasdeNegocios(std::string& erros);
    // One or more documents (nfeProc, procNFe or NFe, one after the other);
    // true when the list holds documents afterwards.
    bool LoadFromString(std::string_view xml, bool gerarNFe = false);
    bool LoadFromFile(const std::string& caminhoArquivo, bool gerarNFe = false);
    // Through the component's DANFE: every note printed (or previewed), or
    // each written as PDF.
    void Imprimir();
    void ImprimirCancelado();
    void ImprimirResumido();
    void ImprimirPDF();

private:
    TREZoNFe& FComponente;
    std::vector<std::unique_ptr<NotaFiscal>> FItens;
};

}  // namespace quarv
