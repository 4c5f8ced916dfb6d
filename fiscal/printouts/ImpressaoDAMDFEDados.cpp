/*
 * Loads a stored MDF-e, or one handed in as XML or in another component, and sends it to the
 * DAMDFE printout as preview, paper, PDF or e-mail attachment; driver, document and payment events
 * are printed the same way. One MDF-e component and one printout serve all operations, so
 * protocol, cancelled flag and preview mode left by one call are still there in the next unless it
 * sets them. Stored manifests pass through Carregar and stored events through ImprimirEvento, and
 * both give up quietly when the XML is missing.
 */
#include "fiscal/printouts/ImpressaoDAMDFEDados.h"

#include <memory>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/mailmerge/MalaDireta.h"
#include "fiscal/mdfe/REZoMDFeConfiguracoes.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/printouts/ImpressaoComum.h"
#include "platform/db/IBQuery.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {
const char* const kCreditoDAMDFE = "QUARV - sistema de gestão empresarial";

// Expands placeholders such as {app} or {dados} in the stored value and then converts the
// separators. A relative value is not tied to the program's folder here, which is why the template
// defaults spell out {app}.
std::string Caminho(const char* chave, const char* padrao, db::TIBDatabase* bd) {
    return CaminhoLocal(ExpandirCaminho(LerTextoConfiguracao(chave, padrao, bd)));
}

// The authorisation protocol and its date-time, joined by " - ".
std::string TextoProtocolo(const std::string& protocolo, rtl::TDateTime quando) {
    // A zero date-time means none and contributes an empty text instead of a formatted zero date.
    return Concatenar({protocolo, quando != 0 ? rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", quando) : std::string()},
                      " - ");
}
}  // namespace

// Holds the open query together with the situation read from it, so protocol columns and the
// e-mail's markers can still be taken from the record after Carregar.
struct TImpressaoDAMDFE::TLinhaMDFe {
    db::TIBQuery q;
    int situacao = 0;
    std::string texto(const char* campo) {
        db::TField* f = q.FindField(campo);
        return f && !f->IsNull() ? f->AsString() : std::string();
    }
    std::string protocolo() {
        db::TField* d = q.FindField("MDFE_DATAHORA_AUTORIZACAO");
        // A null or unselected date becomes 0, the value TextoProtocolo treats as no date.
        return TextoProtocolo(texto("MDFE_PROTOCOLO_AUTORIZACAO"), d && !d->IsNull() ? d->AsDateTime() : 0);
    }
};

TParametros& TImpressaoDAMDFE::P() { return FParametros ? *FParametros : Parametros(); }

// The parameters for a given database are made first, because CarregarConfiguracoes reads the logo
// path through P(), which would otherwise answer with the global ones.
TImpressaoDAMDFE::TImpressaoDAMDFE(db::TIBDatabase* banco) : FBanco(banco) {
    if (banco) FParametros = std::make_unique<TParametros>(banco);
    MDFe.SetMAIL(&Mail);
    DAMDFe_FR.SetREZoMDFe(&MDFe);
    CarregarConfiguracoes();
}

// The printout refers to MDFe, so the link is cut in the destructor body, while every member is
// still alive.
TImpressaoDAMDFE::~TImpressaoDAMDFE() { DAMDFe_FR.SetREZoMDFe(nullptr); }

// Sets up any MDF-e component, not just this module's, from the settings of Banco. It reads the
// state through its own TParametros and touches neither the printout nor the mail component.
void ConfigurarArquivosMDFe(TREZoMDFe& MDFe, db::TIBDatabase* Banco) {
    TParametros p(Banco);
    auto& ws = MDFe.Configuracoes().WebServices();
    // "1" production (the default), "2" homologation.
    ws.Ambiente = LerConfiguracaoInt("mdfe.ambiente", 2, true, Banco) == 2 ? taHomologacao : taProducao;
    ws.SetUF(p.GetUFWS());
    ws.Visualizar = LerConfiguracaoBool("mdfe.webservices.visualizar", true, true, Banco);
    // ";" in the additional information starts a new line on the DAMDFE.
    ws.QuebradeLinha = ";";
    auto& a = MDFe.Configuracoes().Arquivos();
    a.Salvar = LerConfiguracaoBool("mdfe.arquivos.salvar", true, true, Banco);
    // One setting drives two switches, the general one and that of the web services, so they
    // cannot be set apart from here.
    MDFe.Configuracoes().Geral().Salvar = ws.Salvar = LerConfiguracaoBool("mdfe.webservices.salvar", true, true, Banco);
    // Emptied first because the method may run again on the same component; otherwise each reload
    // would add the CNPJ and date entries once more. With both settings on, the order is CNPJ,
    // then date.
    a.OrdenacaoPath.Clear();
    if (LerConfiguracaoBool("mdfe.arquivos.separar_cnpj", true, true, Banco)) a.OrdenacaoPath.Add(opCNPJ);
    if (LerConfiguracaoBool("mdfe.arquivos.pastamensal", true, true, Banco)) {
        a.OrdenacaoPath.Add(opData);
        a.SetSepararPorMes(true);
    } else {
        // Set explicitly so that a reload after the setting was switched off also takes effect.
        a.SetSepararPorMes(false);
    }
    a.EmissaoPathMDFe = true;
    a.PathMDFe = Caminho("mdfe.arquivos.pathmdfe", "{dados}\\ArquivosMDFe\\MDFe", Banco);
    a.PathEvento = Caminho("mdfe.arquivos.pathevento", "{dados}\\ArquivosMDFe\\Evento", Banco);
    a.SetPathSalvar(Caminho("mdfe.arquivos.pathws", "{dados}\\ArquivosMDFe\\WS\\{anomes}", Banco));
    a.SetPathSchemas(Caminho("mdfe.path_schemas", "{app}\\Schemas\\MDFe", Banco));
}

void TImpressaoDAMDFE::CarregarConfiguracoes() {
    TParametros& p = P();
    ConfigurarArquivosMDFe(MDFe, FBanco);
    DAMDFe_FR.FastFile = Caminho("mdfe.damdfe.path_arquivo", "{app}\\Report\\DAMDFe.fr3", FBanco);
    DAMDFe_FR.FastFileEvento = Caminho("mdfe.damdfe.path_evento", "{app}\\Report\\EVENTO_MDFe.fr3", FBanco);
    DAMDFe_FR.MostraPreview = DAMDFe_FR.MostraSetup = DAMDFe_FR.MostraStatus = true;
    DAMDFe_FR.MargemSuperior = DAMDFe_FR.MargemInferior = DAMDFe_FR.MargemEsquerda = DAMDFe_FR.MargemDireita = 0;
    const std::string logo = p.GetPathLogomarca();
    // With an empty path the logo is cleared. With a path whose file is missing, the user is
    // warned and the printout keeps the logo it had.
    if (!logo.empty() && !rtl::FileExists(CaminhoLocal(logo)))
        ui::MessageDlg(rtl::Format("Arquivo '%s' não encontrado.", {logo}), ui::mtWarning, ui::mbOK);
    else DAMDFe_FR.Logo = CaminhoLocal(logo);
    // The key belongs to the CT-e settings and is shared with the DACTE, so changing it affects
    // both printouts.
    DAMDFe_FR.ExpandeLogoMarca = LerConfiguracaoBool("cte.logo.expandir", false, true, FBanco);
    DAMDFe_FR.SetPathPDF(Caminho("mdfe.arquivos.pathpdf", "{dados}\\ArquivosMDFe\\PDF", FBanco));
    DAMDFe_FR.Sistema = kCreditoDAMDFE;
    FSalvarPDF = LerConfiguracaoBool("mdfe.arquivos.salvar_pdf", false, true, FBanco);
}

// Runs sql, which must take :ID and select MDFE_XML, and replaces the loaded manifest. No template
// is chosen here: the one set by CarregarConfiguracoes serves every version. After false nothing
// may be printed, since without a row the previous manifest is still loaded.
bool TImpressaoDAMDFE::Carregar(int ID, TLinhaMDFe& l, const char* sql) {
    CriarTransacaoBD(l.q, FBanco);
    l.q.SQL().SetText(sql);
    l.q.ParamByName("ID")->SetAsInteger(ID);
    l.q.Open();
    if (l.q.Eof() || l.q.FieldByName("MDFE_XML")->IsNull()) return false;
    db::TField* s = l.q.FindField("SITUACAO");
    // SITUACAO may be null or absent from the select; both read as 0, which the callers treat as
    // not cancelled.
    l.situacao = s && !s->IsNull() ? s->AsInteger() : 0;
    MDFe.Manifestos().Clear();
    return MDFe.Manifestos().LoadFromString(l.texto("MDFE_XML")) && MDFe.Manifestos().Count() > 0;
}

// The result tells whether a manifest was loaded and handed to the printout; it does not tell
// whether the user printed it from the preview.
bool TImpressaoDAMDFE::Imprimir(int ID, bool preview) {
    TLinhaMDFe l;
    if (!Carregar(ID, l,
                  "select ID, SITUACAO, MDFE_PROTOCOLO_AUTORIZACAO, MDFE_PROTOCOLO_CANCELAMENTO,\n"
                  "  MDFE_DATAHORA_AUTORIZACAO, MDFE_XML\nfrom MANIFESTO\nwhere ID = :ID"))
        return false;
    DAMDFe_FR.Cancelada = l.situacao == 1;
    DAMDFe_FR.Protocolo = l.situacao == 1 ? l.texto("MDFE_PROTOCOLO_CANCELAMENTO") : l.protocolo();
    DAMDFe_FR.MostraPreview = preview;
    // FSalvarPDF adds a PDF to the normal output and does not replace it; the file goes to the
    // folder set on the printout.
    if (FSalvarPDF) MDFe.Manifestos().ImprimirPDF();
    MDFe.Manifestos().Imprimir();
    return true;
}

void TImpressaoDAMDFE::Visualizar(int ID) {
    TLinhaMDFe l;
    if (!Carregar(ID, l,
                  "select m.MDFE_XML, m.MDFE_PROTOCOLO_AUTORIZACAO, m.MDFE_DATAHORA_AUTORIZACAO, m.SITUACAO,\n"
                  "  m.MDFE_PROTOCOLO_CANCELAMENTO\nfrom MANIFESTO m\nwhere m.ID = :ID"))
        return;
    DAMDFe_FR.Cancelada = false;
    // 0 and 3 take the authorisation protocol, 1 the cancellation protocol with the cancelled
    // flag, and any other value clears the text left by an earlier document. GerarPDF follows the
    // same table.
    if (l.situacao == 0 || l.situacao == 3) DAMDFe_FR.Protocolo = l.protocolo();
    else if (l.situacao == 1) {
        DAMDFe_FR.Cancelada = true;
        DAMDFe_FR.Protocolo = l.texto("MDFE_PROTOCOLO_CANCELAMENTO");
    } else DAMDFe_FR.Protocolo.clear();
    DAMDFe_FR.MostraPreview = true;
    MDFe.Manifestos().Imprimir();
}

void TImpressaoDAMDFE::ImprimirManifesto(TREZoMDFe& componente, bool cancelado) {
    if (componente.Manifestos().Count() == 0) return;
    mdfe::Manifesto& origem = componente.Manifestos()[0];
    // Works on a copy of the XML, signed if there is one and generated if not, so the caller's
    // component is not the one that prints.
    std::string xml = origem.XMLAssinado().empty() ? origem.GerarXML() : origem.XMLAssinado();
    MDFe.Manifestos().Clear();
    // No protocol is passed in, so the one from the last printed manifest has to go.
    DAMDFe_FR.Protocolo.clear();
    if (!MDFe.Manifestos().LoadFromString(xml) || MDFe.Manifestos().Count() == 0) return;
    DAMDFe_FR.Cancelada = cancelado;
    DAMDFe_FR.MostraPreview = true;
    MDFe.Manifestos().Imprimir();
}

void TImpressaoDAMDFE::GerarPDF(const std::string& xml, int situacao, const std::string& protocoloAutorizacao,
                                const std::string& protocoloCancelamento, rtl::TDateTime dataHoraAutorizacao,
                                const std::string& pasta) {
    const std::string pastaPDF = DAMDFe_FR.PathPDF();
    // Puts back the folder and the status display on every exit, including XML that does not load.
    // pastaPDF is captured by reference and so is declared first.
    TRestaurar volta([&] {
        DAMDFe_FR.SetPathPDF(pastaPDF);
        DAMDFe_FR.MostraStatus = true;
    });
    DAMDFe_FR.MostraStatus = false;
    MDFe.Manifestos().Clear();
    if (!MDFe.Manifestos().LoadFromString(xml) || MDFe.Manifestos().Count() == 0) return;
    if (!pasta.empty()) DAMDFe_FR.SetPathPDF(pasta);
    DAMDFe_FR.Cancelada = false;
    if (situacao == 0 || situacao == 3) {
        DAMDFe_FR.Protocolo = TextoProtocolo(protocoloAutorizacao, dataHoraAutorizacao);
    } else if (situacao == 1) {
        DAMDFe_FR.Cancelada = true;
        DAMDFe_FR.Protocolo = protocoloCancelamento;
    } else {
        DAMDFe_FR.Protocolo.clear();
    }
    DAMDFe_FR.MostraPreview = false;
    // pasta may also be a full file name. With "saida/doc.pdf" the extension is ".pdf" and the
    // document name is left alone; with "saida" or an empty pasta it is cleared, so that a name
    // from an earlier job is not used.
    if (pasta.empty() || rtl::ExtractFileExt(pasta).empty()) DAMDFe_FR.SetNomeDocumento("");
    MDFe.Manifestos().ImprimirPDF();
}

bool TImpressaoDAMDFE::EnviarEmail(int ID, const std::string& email, const rtl::TStringList& cc) {
    // This check raises instead of returning false, so callers must expect an exception for a bad
    // address and false for a missing XML or a declined question.
    ExigirEnderecosEmail(email, cc);
    TLinhaMDFe l;
    if (!Carregar(ID, l, "select * from MANIFESTO where ID = :ID")) return false;
    DAMDFe_FR.Protocolo = l.protocolo();
    DAMDFe_FR.Cancelada = l.situacao == 1;
    TParametros& p = P();
    std::string senha;
    if (!ConfirmarEnvioEmail(p, email, cc, senha)) return false;
    const std::string assunto =
        SubstituirMarcadores(LerTextoConfiguracao("mdfe.email.titulo", "MDF-e: <<Query:MDFE_CHAVE>>", FBanco), &l.q);
    rtl::TStringList corpo;
    corpo.SetText(
        SubstituirMarcadores(LerTextoConfiguracao("mdfe.email.corpoEmail", PadraoCorpoEmailMDFe, FBanco), &l.q));
    rtl::TStringList responder;
    ConfigurarMail(Mail, p, senha, FBanco, responder);
    const bool anexarPDF = LerConfiguracaoBool("mdfe.email.anexarPDF", true, true, FBanco);
    // The PDF is made in a private folder (owner only) and removed with it.
    std::string pasta;
    const std::string pastaPDF = DAMDFe_FR.PathPDF();
    // Runs after the send has returned or thrown, and also if creating the PDF fails. The folder
    // in use before is set again, so later PDFs do not go to the deleted one; without an
    // attachment pasta stays empty and nothing is deleted.
    TRestaurar apagar([&] {
        DAMDFe_FR.SetPathPDF(pastaPDF);
        if (!pasta.empty()) rtl::DeleteTree(pasta);
    });
    if (anexarPDF) {
        pasta = os::PrivateTempFolder("damdfe");
        DAMDFe_FR.SetPathPDF(pasta);
        DAMDFe_FR.SetNomeDocumento("");
    }
    MDFe.Manifestos()[0].EnviarEmail(email, assunto, corpo, anexarPDF, &cc, nullptr, &responder);
    return true;
}

// Shared by the three event printouts. sql must take :ID and return MDFE_XML and a column named
// EVENTO_XML; it must have :SEQUENCIAL_EVENTO exactly when sequencial is not null. Just the first
// row is read.
void TImpressaoDAMDFE::ImprimirEvento(int ID, const char* sql, const int* sequencial) {
    TLinhaMDFe l;
    CriarTransacaoBD(l.q, FBanco);
    l.q.SQL().SetText(sql);
    l.q.ParamByName("ID")->SetAsInteger(ID);
    if (sequencial) l.q.ParamByName("SEQUENCIAL_EVENTO")->SetAsInteger(*sequencial);
    l.q.Open();
    if (l.q.Eof() || l.q.FieldByName("MDFE_XML")->IsNull() || l.q.FieldByName("EVENTO_XML")->IsNull()) return;
    MDFe.Manifestos().Clear();
    if (!MDFe.Manifestos().LoadFromString(l.texto("MDFE_XML")) || MDFe.Manifestos().Count() == 0) return;
    DAMDFe_FR.Cancelada = false;
    // Events read earlier stay in the component, so they are removed before this one is read;
    // otherwise they would still be there when it is printed.
    MDFe.EventoMDFe().Evento.Clear();
    MDFe.EventoMDFe().LerXMLFromString(xml::TextoXmlEmUtf8(l.texto("EVENTO_XML")));
    DAMDFe_FR.MostraPreview = true;
    MDFe.ImprimirEvento();
}

void TImpressaoDAMDFE::ImprimirEventoInclusaoCondutor(int ID, int sequencial) {
    // The event's XML sits in REPOSITORIO_XML and is reached through the driver's row. If that row
    // has no stored XML, the inner join gives nothing and nothing is printed.
    ImprimirEvento(ID,
                   "select first 1 m.MDFE_XML, r.ARQUIVO_XML EVENTO_XML\nfrom MANIFESTO m\n"
                   "inner join MANIFESTO_MOTORISTAS mm on (mm.ID = m.ID)\n"
                   "inner join REPOSITORIO_XML r on (r.ID = mm.REPOSITORIO_ID)\nwhere m.ID = :ID\n"
                   "and mm.SEQUENCIAL_EVENTO = :SEQUENCIAL_EVENTO",
                   &sequencial);
}

void TImpressaoDAMDFE::ImprimirEventoInclusaoDFe(int ID, int sequencial) {
    // Same route as for the driver, but through MANIFESTO_DFE. If several document rows carry the
    // same sequence number, "first 1" takes one of them.
    ImprimirEvento(ID,
                   "select first 1 m.MDFE_XML, r.ARQUIVO_XML EVENTO_XML\nfrom MANIFESTO m\n"
                   "inner join MANIFESTO_DFE md on (md.ID = m.ID)\n"
                   "inner join REPOSITORIO_XML r on (r.ID = md.REPOSITORIO_ID)\nwhere m.ID = :ID\n"
                   "and md.SEQUENCIAL_EVENTO = :SEQUENCIAL_EVENTO",
                   &sequencial);
}

void TImpressaoDAMDFE::ImprimirEventoPagamento(int ID) {
    // The manifest itself points to its payment event, so there is no sequence number to bind and
    // null is passed.
    ImprimirEvento(ID,
                   "select first 1 m.MDFE_XML, r.ARQUIVO_XML EVENTO_XML\nfrom MANIFESTO m\n"
                   "inner join REPOSITORIO_XML r on (r.ID = m.MDFE_PAGAMENTO_XML_ID)\nwhere m.ID = :ID",
                   nullptr);
}

namespace {
std::unique_ptr<TImpressaoDAMDFE> gImpressaoDAMDFE;
}

// Made on first use over the main connection, with the settings as they are then. After
// LiberarImpressaoDAMDFE the next call builds a new module and reads them again, and references
// kept from before are no longer valid.
TImpressaoDAMDFE& ImpressaoDAMDFE() {
    if (!gImpressaoDAMDFE) gImpressaoDAMDFE = std::make_unique<TImpressaoDAMDFE>();
    return *gImpressaoDAMDFE;
}

bool LiberarImpressaoDAMDFE() {
    // Its destructor raises nothing: freeing always succeeds here.
    gImpressaoDAMDFE.reset();
    return true;
}

}  // namespace quarv
