/*
 * Keeps a list of fiscal notes, each a model tied to a writer that turns it into XML and a reader
 * that fills it from XML. Control runs from the model through GerarXML, Assinar and Validar to a
 * saved file, or from a text through LoadFromString and LerXML back to the model. The two texts
 * FXMLOriginal and FXMLAssinado are what the steps share: generating, signing and reading replace
 * them, while validating, verifying, saving and mailing take them as they stand. A change to the
 * model therefore reaches those steps only after the XML is generated again. Settings,
 * certificate, file writing, mail and printing come from the component, held by reference, so it
 * must outlive its notes.
 */
#include "fiscal/nfe/REZoNFeNotasFiscais.h"

#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/nfe/REZoDFeDANFeReport.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// Looks for the opening of the tag only, in upper or lower case, so attributes after the name do
// not matter. It tells that a signature is present, not that it verifies.
bool TemAssinatura(std::string_view xml) { return rtl::LowerCase(xml).find("<signature") != std::string::npos; }

std::string ModeloPrefixo(const TREZoNFe& c) { return ModeloDFParaPrefixo(c.Configuracoes().Geral().ModeloDF()); }

}  // namespace

// The writer and the reader are bound to *FNFe, so FNFe must stay declared before them in the
// class, and the model object must not be exchanged later: both would go on working with the old
// one.
NotaFiscal::NotaFiscal(TREZoNFe& componente)
    : FComponente(componente), FNFe(std::make_unique<TNFe>()), FNFeW(std::make_unique<TNFeW>(*FNFe)),
      FNFeR(std::make_unique<TNFeR>(*FNFe)) {
    const TConfiguracoesNFe& c = componente.Configuracoes();
    TNFe& n = *FNFe;
    n.Ide.tpNF = tnSaida;
    n.Ide.indPag = ipVista;
    n.Ide.verProc = "REZoNFe";
    n.Emit.EnderEmit.xPais = "BRASIL";
    n.Dest.EnderDest.xPais = "BRASIL";
    n.Emit.EnderEmit.cPais = 1058;
    n.Dest.EnderDest.cPais = 1058;
    n.Emit.EnderEmit.nro = "SEM NUMERO";
    // Model, version, environment and emission form are copied when the note is created. A later
    // change of the configuration does not reach notes already in the list.
    n.Ide.modelo = c.Geral().ModeloDFCodigo();
    n.infNFe.Versao = VersaoDFParaDbl(c.Geral().VersaoDF());
    n.Ide.tpAmb = c.WebServices().Ambiente;
    n.Ide.tpEmis = c.Geral().FormaEmissao;
}

// Defined here because the header only forward-declares TNFeW and TNFeR, and unique_ptr needs the
// complete types to delete them.
NotaFiscal::~NotaFiscal() = default;

// Clearing FXMLAssinado for an unsigned text matters: it makes the next XMLAssinado() sign again
// instead of returning the signature of an earlier text.
void NotaFiscal::SetXMLOriginal(std::string_view xml) {
    FXMLOriginal = ComDeclaracaoUTF8(xml);
    if (TemAssinatura(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

// This getter can do real work: without a signed text it regenerates the XML, uses the
// certificate, may write a file and may raise.
const std::string& NotaFiscal::XMLAssinado() {
    if (FXMLAssinado.empty()) Assinar();
    return FXMLAssinado;
}

std::string NotaFiscal::NumID() const { return rtl::SomenteNumeros(FNFe->infNFe.ID()); }
bool NotaFiscal::Confirmada() const { return TREZoNFe::CstatConfirmada(cStat()); }
bool NotaFiscal::Processada() const { return TREZoNFe::CstatProcessado(cStat()); }

std::string NotaFiscal::GerarXML() {
    // Writing can give the note a new key, since the key is made from fields such as the number.
    // The old one is kept to notice that.
    const std::string idAnterior = FNFe->infNFe.IdCompleto();
    const TConfiguracoesNFe& c = FComponente.Configuracoes();
    ConfigurarOpcoesGerador(FNFeW->Gerador.Opcoes, c);
    FNFeW->Opcoes.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    FNFeW->Opcoes.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    FNFeW->Opcoes.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
    FNFeW->Opcoes.ForcarGerarTagRejeicao938 = c.Geral().ForcarGerarTagRejeicao938;
    FNFeW->Opcoes.ForcarGerarTagRejeicao906 = c.Geral().ForcarGerarTagRejeicao906;
    FNFeW->IdCSRT = c.RespTec().IdCSRT;
    FNFeW->CSRT = c.RespTec().CSRT;
    FNFeW->GerarXml();
    SetXMLOriginal(FNFeW->Gerador.ArquivoFormatoXML());
    if (!FNomeArq.empty() && FNFe->infNFe.IdCompleto() != idAnterior)
        FNomeArq = CalcularNomeArquivoCompleto({}, rtl::ExtractFilePath(FNomeArq));
    FAlertas.clear();
    for (const auto& a : FNFeW->Gerador.ListaDeAlertas) FAlertas += a + "\r\n";
    return FXMLOriginal;
}

void NotaFiscal::Assinar() {
    TDFeSSL& ssl = FComponente.SSL();
    // Runs before anything is generated, so a certificate of another CNPJ leaves the note's texts
    // untouched. Its exception lies outside the try and keeps its own type. A handler in
    // OnAntesDeAssinar switches this check off.
    if (!FComponente.OnAntesDeAssinar) ssl.ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);
    const std::string xml = GerarXML();
    std::string assinado;
    try {
        // The ID must be read after GerarXML, which may have changed it; the signature refers to
        // infNFe by this ID.
        assinado = ssl.AssinarTextoGerado(xml, "NFe", "infNFe", NAME_SPACE_NFE, FNFe->infNFe.IdCompleto());
    } catch (const EREZoDFeException& e) {
        throw EREZoNFeException(e.Message());
    }
    FXMLAssinado = assinado;
    FXMLOriginal = assinado;
    TLeitor l;
    l.SetArquivo(assinado);
    // Puts the signature into the model, so that a later GerarXML writes it out again.
    LerAssinatura(l, FNFe->signature);
    // The QR code is added after signing. It goes into infNFeSupl, which lies outside infNFe, so
    // the signature over infNFe still holds.
    if (FNFe->Ide.modelo == 65) {
        FNFe->infNFeSupl.qrCode = FComponente.GetURLQRCode(*FNFe);
        if (FNFe->infNFe.Versao >= 4)
            FNFe->infNFeSupl.urlChave =
                FComponente.GetURLConsultaNFCe(FNFe->Ide.cUF, FNFe->Ide.tpAmb, FNFe->infNFe.Versao);
        GerarXML();   // the signature is written from the model: the new text is the signed one
    }
    const TArquivosConfNFe& a = FComponente.Configuracoes().Arquivos();
    // The name worked out here is not stored: NomeArq() stays empty after signing until GravarXML
    // or SetNomeArq sets it.
    if (a.Salvar && !a.SalvarApenasNFeProcessadas)
        FComponente.Gravar(FNomeArq.empty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado);
}

// Takes the NFe out of an envelope such as nfeProc, because the schema is applied to the NFe
// alone.
std::string NotaFiscal::ExtrairNFe(const std::string& xml, std::string& detalhe) const {
    std::string nfe = ObterGrupoXmlComNamespace(xml, "NFe", NAME_SPACE_NFE);
    if (nfe.empty()) detalhe = "NFe não encontrada no XML";
    return nfe;
}

// Checks the signed text when there is one, otherwise the plain one. A missing NFe and a schema
// failure end in the same exception. Success leaves the messages as they were, so the exception
// tells the result, not the text.
void NotaFiscal::Validar() {
    const std::string& xml = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
    bool ok = false;
    const TpcnVersaoDF versao = DblParaVersaoDF(ok, FNFe->infNFe.Versao);
    const TpcnModeloDF modelo = FNFe->Ide.modelo == 65 ? moNFCe : moNFe;
    const TLayOut layout =
        TREZoNFe::EhAutorizacao(versao, modelo, FNFe->Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
    std::string detalhe;
    const std::string nfe = ExtrairNFe(xml, detalhe);
    bool valido = false;
    if (!nfe.empty())
        valido = FComponente.SSL().Validar(nfe, FComponente.GerarNomeArqSchema(layout, FNFe->infNFe.Versao),
                                           detalhe, FComponente.Configuracoes().Geral().ValidadorSchema());
    if (valido) return;
    // The short message has the number and the writer's alerts; the complete one adds the schema's
    // detail. ExibirErroSchema only chooses which of them is raised, and both remain readable.
    FErroValidacao = "Falha na validação dos dados da nota: " + std::to_string(FNFe->Ide.nNF) + "\r\n" + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + "\r\n" + detalhe;
    throw EREZoNFeException(FComponente.Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto
                                                                                 : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura() {
    const std::string& xml = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
    // The one reading of a received note: one NFe and one infNFe, the
    // signature naming that infNFe and verified on it, the protocol of its
    // key and digest.
    std::string detalhe;
    // An invalid signature and a document that cannot be read both end as false with a reason, so
    // callers need not catch the reader's exceptions.
    try {
        const TDocumentoRecebido r = VerificarDocumentoRecebido(xml, DocumentoNFe);
        if (r.AssinaturaValida) return true;
        detalhe = r.ErroAssinatura;
    } catch (const std::exception& e) {
        detalhe = e.what();
    }
    FErroValidacao = "Falha na validação da assinatura da nota: " + std::to_string(FNFe->Ide.nNF) + "\r\n" + detalhe;
    return false;
}

// Only the copy handed to the reader loses its line breaks. FXMLOriginal keeps them, since it is
// the text that is verified and saved.
bool NotaFiscal::LerXML(std::string_view xml) {
    SetXMLOriginal(xml);
    // The reader works on the text without line breaks.
    FNFeR->LerXml(rtl::StringReplace(FXMLOriginal, "\r\n", "", rtl::rfReplaceAll));
    return true;
}

std::string NotaFiscal::NomeArquivoPadrao() const {
    const std::string id = NumID();
    if (id.empty()) throw EREZoNFeException("ID Inválido. Impossível Salvar XML");
    return id + "-nfe.xml";
}

std::string NotaFiscal::PastaArquivoPadrao() const {
    TArquivosConfNFe& a = FComponente.Configuracoes().Arquivos();
    // EmissaoPathNFe files the note under its emission date; otherwise the current date is used,
    // so the folder can differ from one day to the next.
    const rtl::TDateTime data = a.EmissaoPathNFe ? FNFe->Ide.dEmi : rtl::Now();
    return rtl::IncludeTrailingPathDelimiter(
        a.GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE, FNFe->Ide.modelo, FNFe->Ide.serie));
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(std::string_view nomeArquivo, std::string_view pasta) const {
    const std::string nome = nomeArquivo.empty() ? NomeArquivoPadrao() : std::string(nomeArquivo);
    // A folder inside the name wins over pasta. "x.xml" with "/notas" gives "/notas/x.xml", but
    // "/a/x.xml" with "/notas" stays "/a/x.xml".
    if (!rtl::ExtractFilePath(nome).empty()) return nome;
    const std::string p = pasta.empty() ? PastaArquivoPadrao() : rtl::IncludeTrailingPathDelimiter(pasta);
    return p + nome;
}

bool NotaFiscal::GravarXML(std::string_view nomeArquivo, std::string_view pasta) {
    if (FXMLOriginal.empty()) GerarXML();
    // The name is stored before writing, so NomeArq() also holds it when Gravar returns false.
    FNomeArq = CalcularNomeArquivoCompleto(nomeArquivo, pasta);
    return FComponente.Gravar(FNomeArq, FXMLOriginal);
}

void NotaFiscal::EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                             const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                             const rtl::TStringList* sReplyTo) {
    if (!FComponente.MAIL()) throw EREZoNFeException("Componente REZoMail não associado");
    if (FXMLOriginal.empty()) GerarXML();
    const std::string xml = FXMLOriginal;
    FComponente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &xml, NumID() + "-nfe.xml", sReplyTo);
}

// ---------------------------------------------------------------------------

void TNotasFiscais::Imprimir() { FComponente.DANFEObrigatorio().ImprimirDANFE(nullptr); }
void TNotasFiscais::ImprimirCancelado() { FComponente.DANFEObrigatorio().ImprimirDANFECancelado(nullptr); }
void TNotasFiscais::ImprimirResumido() { FComponente.DANFEObrigatorio().ImprimirDANFEResumido(nullptr); }
void TNotasFiscais::ImprimirPDF() { FComponente.DANFEObrigatorio().ImprimirDANFEPDF(nullptr); }

// Each note has its own allocation, so the returned reference stays valid while the list grows,
// until Clear.
NotaFiscal& TNotasFiscais::Add() { return *FItens.emplace_back(std::make_unique<NotaFiscal>(FComponente)); }

void TNotasFiscais::GerarNFe() {
    for (auto& n : FItens) n->GerarXML();
}

// A new note whose XML was never generated has no signature either, so it is generated and signed
// here. An exception stops the loop and leaves the earlier notes signed.
void TNotasFiscais::Assinar(bool sobrepor) {
    for (auto& n : FItens)
        if (sobrepor || !TemAssinatura(n->XMLOriginal())) n->Assinar();
}

void TNotasFiscais::Validar() {
    for (auto& n : FItens) n->Validar();
}

bool TNotasFiscais::VerificarAssinatura(std::string& erros) {
    erros.clear();
    if (FItens.empty()) {
        erros = "Nenhuma " + ModeloPrefixo(FComponente) + " carregada";
        return false;
    }
    bool ok = true;
    // Goes on after a failure, unlike Validar, so that erros holds one message for each note that
    // fails.
    for (auto& n : FItens)
        if (!n->VerificarAssinatura()) {
            erros += n->ErroValidacao() + "\r\n";
            ok = false;
        }
    return ok;
}

bool TNotasFiscais::LoadFromString(std::string_view texto, bool gerarNFe) {
    std::string_view t = texto;
    // The byte order mark comes before the declaration, so it has to go first or the "<?xml" test
    // would not match.
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    // Texts are UTF-8 inside: only the declaration goes.
    if (t.substr(0, 5) == "<?xml") {
        const size_t f = t.find("?>");
        if (f != std::string_view::npos) t.remove_prefix(f + 2);
    }
    std::string resto = rtl::Trim(t);
    for (size_t fimNFe = resto.find("</NFe>"); fimNFe != std::string::npos; fimNFe = resto.find("</NFe>")) {
        std::string_view fecho = "</nfeProc>";
        size_t fim = resto.find(fecho);
        if (fim == std::string::npos) {
            fecho = "</procNFe>";
            fim = resto.find(fecho);
        }
        // Without an envelope the cut falls just after "</NFe>", which has 6 characters: in
        // "<NFe>a</NFe>" it is found at 6 and the cut is 12. Each turn removes at least that much,
        // so the loop ends.
        const size_t corte = fim != std::string::npos ? fim + fecho.size() : fimNFe + 6;
        const std::string documento = resto.substr(0, corte);
        resto = rtl::Trim(std::string_view(resto).substr(corte));
        NotaFiscal& n = Add();
        n.LerXML(documento);
        if (gerarNFe) n.GerarXML();
    }
    return !FItens.empty();
}

bool TNotasFiscais::LoadFromFile(const std::string& caminhoArquivo, bool gerarNFe) {
    std::string texto = rtl::ReadFileBytes(caminhoArquivo);
    // Notes already in the list keep their file names; just those added by this call get the path.
    const size_t antes = FItens.size();
    const bool ok = LoadFromString(texto, gerarNFe);
    if (ok)
        for (size_t i = antes; i < FItens.size(); ++i) FItens[i]->SetNomeArq(caminhoArquivo);
    return ok;
}

}  // namespace quarv
