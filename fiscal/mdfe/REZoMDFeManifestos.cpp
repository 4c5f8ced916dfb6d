/*
 * Carries each MDF-e through its life: tree, generated XML, signed XML, validation, file and mail.
 * A Manifesto keeps the tree as the source and the texts as results, so a change in the tree
 * reaches the texts only when GerarXML runs again. Assinar generates, signs, puts the signature
 * back into the tree and generates once more; the other operations use the texts it leaves.
 * TManifestos owns the documents and applies the same step to them in list order.
 */
#include "fiscal/mdfe/REZoMDFeManifestos.h"

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeDAMDFeClass.h"
#include "fiscal/mdfe/REZoMDFeWebServices.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::mdfe {

// The reader and the writer are both built on the tree, so FMDFe must be declared, and thus
// initialised, before them. Defaults come from the configuration at this moment; a later change of
// environment or emission form does not reach a document already created.
Manifesto::Manifesto(TREZoMDFe& componente)
    : FComponente(componente), FMDFe(std::make_unique<TMDFe>()), FMDFeR(std::make_unique<TMDFeR>(*FMDFe)),
      FMDFeW(std::make_unique<TMDFeW>(*FMDFe)) {
    const TConfiguracoesMDFe& c = componente.Configuracoes();
    TMDFe& m = *FMDFe;
    m.ide.verProc = "REZoMDFe";
    m.ide.mod = "58";
    m.infMDFe.versao = VersaoMDFeToDbl(c.Geral().VersaoDF());
    m.ide.tpAmb = c.WebServices().Ambiente;
    m.ide.tpEmis = c.Geral().FormaEmissao;
}

// Defined here, where TMDFeR and TMDFeW are complete types; the header only declares them, and
// unique_ptr needs the full type to delete.
Manifesto::~Manifesto() = default;

void Manifesto::SetXMLOriginal(std::string_view xml) {
    FXMLOriginal = ComDeclaracaoUTF8(xml);
    // Keeps the two texts in step: replacing the original with an unsigned text drops the old
    // signature, so XMLAssinado signs again on its next call.
    if (XmlEstaAssinado(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

const std::string& Manifesto::XMLAssinado() {
    // Reading the signed text can therefore generate, sign and save the document, and it can raise
    // whatever Assinar raises.
    if (FXMLAssinado.empty()) Assinar();
    return FXMLAssinado;
}

std::string Manifesto::NumID() const { return rtl::Trim(rtl::SomenteNumeros(FMDFe->infMDFe.Id)); }
bool Manifesto::Confirmado() const { return TREZoMDFe::CstatConfirmada(cStat()); }
bool Manifesto::Processado() const { return TREZoMDFe::CstatProcessado(cStat()); }

std::string Manifesto::GerarXML() {
    // Remembered because the writer may give the tree another Id, and the file name is made from
    // that Id.
    const std::string idAnterior = FMDFe->infMDFe.Id;
    const TConfiguracoesMDFe& c = FComponente.Configuracoes();
    ConfigurarOpcoesGerador(FMDFeW->Gerador.Opcoes, c);
    FMDFeW->Opcoes.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    FMDFeW->Opcoes.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    FMDFeW->IdCSRT = c.RespTec().IdCSRT;
    FMDFeW->CSRT = c.RespTec().CSRT;
    FMDFeW->GerarXml();
    SetXMLOriginal(FMDFeW->Gerador.ArquivoFormatoXML());
    // A known file name follows a changed Id: the document keeps its folder and takes the new
    // digits plus -mdfe.xml. With an unchanged Id, a name chosen by the caller stays.
    if (!FNomeArq.empty() && FMDFe->infMDFe.Id != idAnterior)
        FNomeArq = CalcularNomeArquivoCompleto({}, rtl::ExtractFilePath(FNomeArq));
    // Alerts belong to the latest generation only; each one ends with a line break, and Validar
    // puts them in its message.
    FAlertas.clear();
    for (const auto& a : FMDFeW->Gerador.ListaDeAlertas) FAlertas += a + "\r\n";
    return FXMLOriginal;
}

void Manifesto::Assinar() {
    TDFeSSL& ssl = FComponente.SSL();
    // A before-signing hook takes the issuer's check upon itself.
    if (!FComponente.OnAntesDeAssinar) ssl.ValidarCNPJCertificado(FMDFe->emit.CNPJCPF);
    // The signature is made over a fresh text, so edits to the tree since the last generation are
    // included.
    const std::string xml = GerarXML();
    std::string assinado;
    try {
        assinado = ssl.Assinar(xml, "MDFe", "infMDFe");
    } catch (const EREZoDFeException& e) {
        throw EREZoMDFeException(e.Message());
    }
    // The hook is handed the text after signing and before it is stored in the document.
    if (FComponente.OnAntesDeAssinar) FComponente.OnAntesDeAssinar(assinado);
    FXMLAssinado = assinado;
    FXMLOriginal = assinado;
    TLeitor l;
    l.SetArquivo(assinado);
    // The signature must be in the tree before the second GerarXML, because the writer builds the
    // text from the tree alone.
    LerAssinatura(l, FMDFe->signature);
    // The address needs the Id, which the first generation may have set. It goes into infMDFeSupl,
    // outside the signed infMDFe element, so filling it after signing leaves the signed content as
    // it was.
    FMDFe->infMDFeSupl.qrCodMDFe =
        FComponente.GetURLQRCode(FMDFe->ide.cUF, FMDFe->ide.tpAmb, FMDFe->infMDFe.Id, FMDFe->ide.tpEmis);
    GerarXML();   // the signature comes from the tree: the new text is the signed one
    const TArquivosConfMDFe& a = FComponente.Configuracoes().Arquivos();
    // A name already held by the document wins over the calculated one. When only processed
    // documents are to be saved, the file waits for the service answer.
    if (a.Salvar && !a.SalvarApenasMDFeProcessados)
        FComponente.Gravar(FNomeArq.empty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado);
}

// Checks two parts in turn, the transport modal and then the whole document, and raises at the
// first that fails. The signed text is preferred; without one the original is checked.
void Manifesto::Validar() {
    const std::string& xml = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
    const std::string linha = std::to_string(FMDFe->ide.nMDF) + "\r\n" + FAlertas;
    // Both error texts are stored before raising, so the caller can read the full detail even when
    // ExibirErroSchema keeps it out of the exception.
    auto falhar = [&](const std::string& primeira, const std::string& detalhe) {
        FErroValidacao = primeira + linha;
        FErroValidacaoCompleto = FErroValidacao + "\r\n" + detalhe;
        throw EREZoMDFeException(FComponente.Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto
                                                                                      : FErroValidacao);
    };
    static constexpr std::pair<TSchemaMDFe, std::string_view> nomes[] = {{schmdfeModalAereo, "aereo"},
                                                                          {schmdfeModalAquaviario, "aquav"},
                                                                          {schmdfeModalFerroviario, "ferrov"},
                                                                          {schmdfeModalRodoviario, "rodo"}};
    const TSchemaMDFe sch = FComponente.IdentificaSchemaModal(xml);
    std::string modal = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
    for (const auto& [s, n] : nomes)
        if (s == sch) {
            // Cuts out the modal's content and wraps it in a start tag with the namespace, which
            // the piece no longer inherits from its parent. For rodo the start tag has 6
            // characters, so the content starts at a + 6 and is b - a - 6 long.
            const std::string abre = "<" + std::string(n) + ">", fecha = "</" + std::string(n) + ">";
            const size_t a = xml.find(abre);
            const size_t b = a == std::string::npos ? a : xml.find(fecha, a);
            if (b != std::string::npos)
                modal += "<" + std::string(n) + " xmlns=\"" + std::string(NAME_SPACE_MDFE) + "\">" +
                         rtl::Trim(std::string_view(xml).substr(a + abre.size(), b - a - abre.size())) + fecha;
        }
    std::string detalhe;
    const std::string documento = ObterGrupoXmlComNamespace(xml, "MDFe", NAME_SPACE_MDFE);
    // An unknown modal names the "Erro" schema, which is missing: the SSL
    // layer's missing-file error says so.
    if (!FComponente.SSL().Validar(modal, FComponente.GerarNomeArqSchemaModal(xml, FMDFe->infMDFe.versao), detalhe))
        falhar("Falha na validação do Modal do Manifesto: ", detalhe);
    bool valido = false;
    // A text with no MDFe element never reaches the schema check; it fails with this detail
    // instead.
    if (documento.empty())
        detalhe = "MDFe não encontrada no XML";
    else
        valido = FComponente.SSL().Validar(documento,
                                           FComponente.GerarNomeArqSchema(svRecepcao, FMDFe->infMDFe.versao), detalhe,
                                           FComponente.Configuracoes().Geral().ValidadorSchema());
    if (!valido) falhar("Falha na validação dos dados do Manifesto: ", detalhe);
}

bool Manifesto::LerXML(std::string_view xml) {
    SetXMLOriginal(xml);
    // Line breaks are removed only from the copy given to the reader; the stored original keeps
    // them. The result is true whenever the reader returns.
    FMDFeR->LerXml(rtl::StringReplace(FXMLOriginal, "\r\n", "", rtl::rfReplaceAll));
    return true;
}

std::string Manifesto::CalcularNomeArquivo() const {
    const std::string id = NumID();
    // The digits of the Id are the file name, so a tree that has no Id yet cannot be named. An Id
    // of MDFe plus 44 digits gives those 44 digits and -mdfe.xml.
    if (id.empty()) throw EREZoMDFeException("ID Inválido. Impossível Salvar XML");
    return id + "-mdfe.xml";
}

std::string Manifesto::CalcularPathArquivo() const {
    TArquivosConfMDFe& a = FComponente.Configuracoes().Arquivos();
    const rtl::TDateTime data = a.EmissaoPathMDFe ? FMDFe->ide.dhEmi : rtl::Now();
    return rtl::IncludeTrailingPathDelimiter(a.GetPathMDFe(data, FMDFe->emit.CNPJCPF, FMDFe->emit.IE, FMDFe->ide.serie));
}

std::string Manifesto::CalcularNomeArquivoCompleto(std::string_view nomeArquivo, std::string_view pasta) const {
    const std::string nome = nomeArquivo.empty() ? CalcularNomeArquivo() : std::string(nomeArquivo);
    // A name that already contains a folder is used as it is, and pasta is ignored. Otherwise
    // pasta, or the calculated folder when it is empty, goes in front.
    if (!rtl::ExtractFilePath(nome).empty()) return nome;
    const std::string p = pasta.empty() ? CalcularPathArquivo() : rtl::IncludeTrailingPathDelimiter(pasta);
    return p + nome;
}

bool Manifesto::GravarXML(std::string_view nomeArquivo, std::string_view pasta) {
    // Generates only when there is no text; an existing text is saved as it stands, even if the
    // tree has changed since.
    if (FXMLOriginal.empty()) GerarXML();
    // The full name is remembered before writing, and later saves of this document reuse it.
    FNomeArq = CalcularNomeArquivoCompleto(nomeArquivo, pasta);
    return FComponente.Gravar(FNomeArq, FXMLOriginal);
}

bool Manifesto::GravarStream(std::string& stream) {
    if (FXMLOriginal.empty()) GerarXML();
    stream = FXMLOriginal;
    return true;
}

void Manifesto::EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                            bool enviaPDF, const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                            const rtl::TStringList* sReplyTo) {
    if (!FComponente.MAIL()) throw EREZoMDFeException("Componente REZoMail não associado");
    rtl::TStringList arquivos;
    // The attachments are gathered in a list of their own, so adding the PDF does not alter the
    // caller's.
    if (anexos) arquivos.AddStrings(*anexos);
    std::string xml;
    GravarStream(xml);
    if (enviaPDF && FComponente.DAMDFE()) {
        FComponente.DAMDFE()->ImprimirDAMDFePDF(FMDFe.get());
        // The printout writes the PDF itself and returns no name, so it has to use exactly this
        // one: its PathPDF folder, the Id's digits and -mdfe.pdf. Without a linked printout the
        // mail goes out without a PDF.
        arquivos.Add(rtl::IncludeTrailingPathDelimiter(FComponente.DAMDFE()->PathPDF()) + NumID() + "-mdfe.pdf");
    }
    FComponente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &arquivos, &xml, NumID() + "-mdfe.xml", sReplyTo);
}

// ---------------------------------------------------------------------------

Manifesto& TManifestos::Add() { return *FItens.emplace_back(std::make_unique<Manifesto>(FComponente)); }

// An exception from one document ends the loop: those before it are done, those after it
// untouched. Signing and validating the list work the same way.
void TManifestos::GerarMDFe() {
    for (auto& m : FItens) m->GerarXML();
}

void TManifestos::Assinar() {
    for (auto& m : FItens) m->Assinar();
}

void TManifestos::Validar() {
    for (auto& m : FItens) m->Validar();
}

// Null is passed instead of a document, which leaves the choice of what to print to the printout.
void TManifestos::Imprimir() { FComponente.DAMDFEObrigatorio().ImprimirDAMDFe(nullptr); }
void TManifestos::ImprimirPDF() { FComponente.DAMDFEObrigatorio().ImprimirDAMDFePDF(nullptr); }

// Documents are appended to those already in the list. The result tells whether the list holds any
// document, so earlier ones count too.
bool TManifestos::LoadFromString(std::string_view texto, bool gerarMDFe) {
    for (const std::string& documento : SepararDocumentos(texto, "</MDFe>", "<MDFe", {"</mdfeProc>", "</procMDFe>"})) {
        Manifesto& m = Add();
        m.LerXML(documento);
        if (gerarMDFe) m.GerarXML();
    }
    return !FItens.empty();
}

bool TManifestos::LoadFromFile(const std::string& caminho, bool gerarMDFe) {
    const std::string texto = rtl::ReadFileBytes(caminho);
    // Marks where the new documents begin, so that only they receive this path. The name is set
    // after loading, when any generation asked for is over and can no longer rename it.
    const size_t antes = FItens.size();
    const bool ok = LoadFromString(texto, gerarMDFe);
    if (ok)
        for (size_t i = antes; i < FItens.size(); ++i) FItens[i]->SetNomeArq(caminho);
    return ok;
}

}  // namespace quarv::mdfe
