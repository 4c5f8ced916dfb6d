/*
 * Loads a stored CT-e or correction letter from the database, or XML handed in by a caller, into
 * one CT-e component and sends it to the DACTE printout as preview, paper, PDF or e-mail
 * attachment. Component and printout are shared by all operations, so an operation replaces the
 * loaded document and the template before any output. What it changes just for itself, such as the
 * logo or the PDF folder, is put back by a TRestaurar on leaving.
 */
#include "fiscal/printouts/ImpressaoDACTEDados.h"

#include <memory>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/mailmerge/MalaDireta.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/printouts/ImpressaoComum.h"
#include "platform/db/IBQuery.h"
#include "platform/os/Folders.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {
const char* const kCreditoDACTE = "QUARV - sistema de gestão empresarial";

// A template setting is relative to the program's folder; a full path
// stands as it is.
std::string NaPastaPrograma(const std::string& valor) {
    const std::string v = CaminhoLocal(valor);
    if (!v.empty() && v[0] == '/') return v;
    // "Report\DACTE.fr3" becomes the folder {app} stands for, a delimiter if that lacks one, and
    // the converted relative path. An empty setting yields the program's folder itself.
    return rtl::IncludeTrailingPathDelimiter(CaminhoLocal(ExpandirCaminho("{app}"))) + v;
}
}

// The query lives as long as this row: callers read protocol columns from it after Carregar
// returns, and EnviarEmail fills its subject and body from the same open record.
struct TImpressaoDACTE::TLinhaCTe {
    db::TIBQuery q;
    bool achou = false;
    int situacao = 0;
    // A column the query did not select reads as "", the same as a null one, so one struct serves
    // selects with different column lists.
    std::string texto(const char* campo) {
        db::TField* f = q.FindField(campo);
        return f && !f->IsNull() ? f->AsString() : std::string();
    }
    // The authorisation protocol and its date-time, joined by " - ".
    std::string protocolo() {
        db::TField* d = q.FindField("CTE_DATAHORA_AUTORIZACAO");
        // A zero date-time counts as missing, like a null one. In the mask nn stands for minutes,
        // since mm is the month.
        std::string quando = d && !d->IsNull() && d->AsDateTime() != 0
                                 ? rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d->AsDateTime())
                                 : std::string();
        return Concatenar({texto("CTE_PROTOCOLO_AUTORIZACAO"), quando}, " - ");
    }
};

TParametros& TImpressaoDACTE::P() { return FParametros ? *FParametros : Parametros(); }

// FParametros has to exist before CarregarConfiguracoes runs, because P() falls back to the global
// parameters while it is null. With a null banco that fallback is the intended source.
TImpressaoDACTE::TImpressaoDACTE(db::TIBDatabase* banco) : FBanco(banco) {
    if (banco) FParametros = std::make_unique<TParametros>(banco);
    CTE.SetMAIL(&Mail);
    DACTE_FR.SetREZoCTE(&CTE);
    CarregarConfiguracoes();
}

// Members are destroyed in reverse order of declaration, DACTE_FR before CTE, so the link between
// them is dropped here while both still exist.
TImpressaoDACTE::~TImpressaoDACTE() { DACTE_FR.SetREZoCTE(nullptr); }

void TImpressaoDACTE::CarregarConfiguracoes() {
    TParametros& p = P();
    auto& ws = CTE.Configuracoes().WebServices();
    ws.Ambiente = taProducao;
    ws.SetUF(p.GetUFWS());
    // "0" turns it off and any other number turns it on; text that is no number falls back to 1,
    // which is on.
    ws.Visualizar = rtl::StrToIntDef(LerTextoConfiguracao("cte.webservices.visualizar", "1", FBanco), 1) != 0;
    // ";" in an observation starts a new line on the DACTE.
    ws.QuebradeLinha = ";";
    DACTE_FR.FastFileEvento = NaPastaPrograma(LerTextoConfiguracao("cte.dacte.path_arquivo_evento",
                                                                  "Report\\DACTE_EVENTOS.fr3", FBanco));
    // Placeholders such as {dados} are expanded first and the separators converted last, so those
    // brought in by the expansion are converted too.
    const std::string pdf =
        CaminhoLocal(ExpandirCaminho(LerTextoConfiguracao("cte.arquivos.pathpdf", "{dados}\\ArquivosCTE\\PDF", FBanco)));
    DACTE_FR.SetPathPDF(pdf);
    DACTE_FR.MostraPreview = DACTE_FR.MostraSetup = DACTE_FR.MostraStatus = true;
    DACTE_FR.MargemSuperior = DACTE_FR.MargemInferior = DACTE_FR.MargemEsquerda = DACTE_FR.MargemDireita = 0;
    const std::string logo = p.GetPathLogomarca();
    // A configured logo that is missing on disk warns the user and leaves DACTE_FR.Logo as it was.
    // An empty setting takes the other branch and clears it. As the constructor calls this method,
    // the warning can appear on the first use of the module.
    if (!logo.empty() && !rtl::FileExists(CaminhoLocal(logo)))
        ui::MessageDlg(rtl::Format("Arquivo '%s' não encontrado.", {logo}), ui::mtWarning, ui::mbOK);
    else DACTE_FR.Logo = CaminhoLocal(logo);
    DACTE_FR.ExpandeLogoMarca = LerConfiguracaoBool("cte.logo.expandir", false, true, FBanco);
    DACTE_FR.Sistema = kCreditoDACTE;
    FSalvarPDF = LerConfiguracaoBool("cte.arquivos.salvar_pdf", false, true, FBanco);
}

// Model 57 with version 4 gives V = "4.00": the first key is "cte.dacte.path_arquivo_4.00_57",
// then "cte.dacte.path_arquivo_4.00", both defaulting to "Report\DACTE_4.00.fr3", and last
// "cte.dacte.path_arquivo" with "Report\DACTE.fr3".
std::string TImpressaoDACTE::CaminhoArquivoDACTE(int modelo, double versao) {
    const std::string nome = modelo == 57 ? "DACTE" : modelo == 67 ? "DACTE_OS" : "";
    // Always "4.00", whatever the machine's decimal separator.
    const std::string V = rtl::StringReplace(rtl::FormatFloat("0.00", versao), ",", ".", rtl::rfReplaceAll);
    auto caminho = [&](const std::string& chave, const std::string& padrao) {
        return NaPastaPrograma(LerTextoConfiguracao(chave, padrao, FBanco));
    };
    const std::string comVersao = "Report\\" + nome + "_" + V + ".fr3";
    std::string r = caminho("cte.dacte.path_arquivo_" + V + "_" + rtl::IntToStr(modelo), comVersao);
    if (rtl::FileExists(r)) return r;
    r = caminho("cte.dacte.path_arquivo_" + V, comVersao);
    if (rtl::FileExists(r)) return r;
    // The last choice is returned without looking for the file, so a returned path is no proof
    // that the template exists.
    return caminho("cte.dacte.path_arquivo", "Report\\" + nome + ".fr3");
}

// Runs sql, which must take :ID and select CTE_XML, and makes that document the only one in CTE.
// On false the caller must stop: with no row or a null XML the list has not been touched yet and
// still holds the previous document.
bool TImpressaoDACTE::Carregar(int ID, TLinhaCTe& l, const char* sql) {
    CriarTransacaoBD(l.q, FBanco);
    l.q.SQL().SetText(sql);
    l.q.ParamByName("ID")->SetAsInteger(ID);
    l.q.Open();
    if (l.q.Eof() || l.q.FieldByName("CTE_XML")->IsNull()) return false;
    l.achou = true;
    l.situacao = l.q.FieldByName("SITUACAO") ? l.q.FieldByName("SITUACAO")->AsInteger() : 0;
    CTE.Conhecimentos().Clear();
    if (!CTE.Conhecimentos().LoadFromString(l.texto("CTE_XML")) || CTE.Conhecimentos().Count() == 0) return false;
    const cte::TCTe& c = CTE.Conhecimentos()[0].CTe();
    // Model and version come from the XML itself, not from the table's MODELO column, so the
    // template fits the document actually loaded.
    DACTE_FR.FastFile = CaminhoArquivoDACTE(c.ide.mod, c.infCte.versao);
    return true;
}

void TImpressaoDACTE::Imprimir(int ID, bool preview) {
    TLinhaCTe l;
    if (!Carregar(ID, l,
                  "select ID, SITUACAO, MODELO, CTE_PROTOCOLO_AUTORIZACAO, CTE_PROTOCOLO_CANCELAMENTO,\n"
                  "  CTE_DATAHORA_AUTORIZACAO, CTE_XML\nfrom CONHECIMENTO\nwhere ID = :ID"))
        return;
    // Situation 1 is the cancelled one: it prints the cancellation protocol, every other value the
    // authorisation protocol with its date-time.
    DACTE_FR.Cancelada = l.situacao == 1;
    DACTE_FR.Protocolo = l.situacao == 1 ? l.texto("CTE_PROTOCOLO_CANCELAMENTO") : l.protocolo();
    DACTE_FR.MostraPreview = preview;
    // The PDF is written before the normal output, so it does not depend on what the user does in
    // the preview.
    if (FSalvarPDF) CTE.Conhecimentos().ImprimirPDF();
    CTE.Conhecimentos().Imprimir();
}

void TImpressaoDACTE::Visualizar(int ID) {
    TLinhaCTe l;
    if (!Carregar(ID, l,
                  "select c.CTE_XML, c.CTE_PROTOCOLO_AUTORIZACAO, c.CTE_DATAHORA_AUTORIZACAO, c.SITUACAO,\n"
                  "  c.CTE_PROTOCOLO_CANCELAMENTO, c.MODELO\nfrom CONHECIMENTO c\nwhere c.ID = :ID"))
        return;
    DACTE_FR.Cancelada = false;
    // Situations 0 and 3 show the authorisation protocol and 1 the cancellation one. Any other
    // value, 2 for instance, must clear the field, or the protocol of the previously printed
    // document would stay on the shared printout.
    if (l.situacao == 0 || l.situacao == 3) DACTE_FR.Protocolo = l.protocolo();
    else if (l.situacao == 1) {
        DACTE_FR.Cancelada = true;
        DACTE_FR.Protocolo = l.texto("CTE_PROTOCOLO_CANCELAMENTO");
    } else DACTE_FR.Protocolo.clear();
    DACTE_FR.MostraPreview = true;
    CTE.Conhecimentos().Imprimir();
}

void TImpressaoDACTE::ImprimirConhecimento(TREZoCTe& componente, bool cancelada) {
    if (componente.Conhecimentos().Count() == 0) return;
    const std::string logo = DACTE_FR.Logo;
    // Puts the logo back on every way out, the early return and exceptions included. It captures
    // logo by reference, so it has to be declared after it.
    TRestaurar volta([&] { DACTE_FR.Logo = logo; });
    cte::Conhecimento& origem = componente.Conhecimentos()[0];
    // The signed XML is preferred, and a document not signed yet has its XML generated. The string
    // is a copy made before the list is cleared, so it survives even if componente is this
    // module's own CTE.
    std::string xml = origem.XMLAssinado().empty() ? origem.GerarXML() : origem.XMLAssinado();
    CTE.Conhecimentos().Clear();
    DACTE_FR.Protocolo.clear();
    if (!CTE.Conhecimentos().LoadFromString(xml) || CTE.Conhecimentos().Count() == 0) return;
    DACTE_FR.Cancelada = cancelada;
    const cte::TCTe& c = CTE.Conhecimentos()[0].CTe();
    // A document of another issuer is printed without the company's logo.
    if (rtl::CaracteresCPFCNPJ(c.emit.CNPJ) != rtl::CaracteresCPFCNPJ(P().GetCNPJCPF())) DACTE_FR.Logo.clear();
    DACTE_FR.FastFile = CaminhoArquivoDACTE(c.ide.mod, c.infCte.versao);
    DACTE_FR.MostraPreview = true;
    CTE.Conhecimentos().Imprimir();
}

// Needs both the CT-e and the letter's XML. A letter number that does not exist gives no row
// through the inner join, and the method returns without printing or raising.
void TImpressaoDACTE::ImprimirCCe(int ID, int numero) {
    TLinhaCTe l;
    CriarTransacaoBD(l.q, FBanco);
    l.q.SQL().SetText(
        "select CT.MODELO, CT.CTE_XML, CCC.CC_XML\nfrom CONHECIMENTO CT\n"
        "inner join CONHECIMENTO_CC CCC on (CCC.ID = CT.ID)\nwhere CT.ID = :ID\nand CCC.NUMERO = :NUMEVENTO");
    l.q.ParamByName("ID")->SetAsInteger(ID);
    l.q.ParamByName("NUMEVENTO")->SetAsInteger(numero);
    l.q.Open();
    if (l.q.Eof() || l.q.FieldByName("CTE_XML")->IsNull() || l.q.FieldByName("CC_XML")->IsNull()) return;
    CTE.Conhecimentos().Clear();
    if (!CTE.Conhecimentos().LoadFromString(l.texto("CTE_XML")) || CTE.Conhecimentos().Count() == 0) return;
    // The event list is kept between calls; without this the letters read earlier would still be
    // in it when ImprimirEvento runs.
    CTE.EventoCTe().Evento.Clear();
    CTE.EventoCTe().LerXMLFromString(l.texto("CC_XML"));
    const cte::TCTe& c = CTE.Conhecimentos()[0].CTe();
    DACTE_FR.FastFile = CaminhoArquivoDACTE(c.ide.mod, c.infCte.versao);
    TREZoCTeDACTEClass* anterior = CTE.DACTE();
    TRestaurar volta([&] { CTE.SetDACTE(anterior); });
    // Event printing goes through whichever printout the component holds, so DACTE_FR is put in
    // for this call and the earlier one returns with the guard.
    CTE.SetDACTE(&DACTE_FR);
    if (FSalvarPDF) CTE.ImprimirEventoPDF();
    CTE.ImprimirEvento();
}

void TImpressaoDACTE::GerarPDF(const std::string& xml, int situacao, const std::string& pasta,
                               rtl::TDateTime dataHoraAutorizacao, const std::string& protocoloCancelamento,
                               const std::string& protocoloAutorizacao) {
    TREZoCTeDACTEClass* anterior = CTE.DACTE();
    const std::string pastaPDF = DACTE_FR.PathPDF();
    // The guard is set up before the first change, so XML that fails to load also gets the status
    // display and the PDF folder back.
    TRestaurar volta([&] {
        CTE.SetDACTE(anterior);
        DACTE_FR.SetPathPDF(pastaPDF);
        DACTE_FR.MostraStatus = true;
    });
    DACTE_FR.MostraStatus = false;
    CTE.Conhecimentos().Clear();
    if (!CTE.Conhecimentos().LoadFromString(xml) || CTE.Conhecimentos().Count() == 0) return;
    const cte::TCTe& c = CTE.Conhecimentos()[0].CTe();
    DACTE_FR.FastFile = CaminhoArquivoDACTE(c.ide.mod, c.infCte.versao);
    // An empty pasta keeps the folder from the settings; any other replaces it for this call
    // alone.
    if (!pasta.empty()) DACTE_FR.SetPathPDF(pasta);
    DACTE_FR.Cancelada = false;
    if (situacao == 0 || situacao == 3) {
        std::string quando =
            dataHoraAutorizacao != 0 ? rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dataHoraAutorizacao) : std::string();
        DACTE_FR.Protocolo = Concatenar({protocoloAutorizacao, quando}, " - ");
    } else if (situacao == 1) {
        DACTE_FR.Cancelada = true;
        DACTE_FR.Protocolo = protocoloCancelamento;
    } else {
        DACTE_FR.Protocolo.clear();
    }
    DACTE_FR.MostraPreview = false;
    DACTE_FR.SetNomeDocumento("");
    CTE.Conhecimentos().ImprimirPDF();
}

bool TImpressaoDACTE::EnviarEmail(int ID, const std::string& email, const rtl::TStringList& cc) {
    // Addresses are checked before the database is read or the user asked, so a bad one raises
    // with nothing changed on the printout.
    ExigirEnderecosEmail(email, cc);
    TLinhaCTe l;
    // All columns are selected because the subject and body texts are settings and may name any of
    // them, as "<<Query:CTE_CHAVE>>" does.
    if (!Carregar(ID, l, "select * from CONHECIMENTO where ID = :ID")) return false;
    DACTE_FR.Protocolo = l.protocolo();
    DACTE_FR.Cancelada = l.situacao == 1;
    TParametros& p = P();
    std::string senha;
    if (!ConfirmarEnvioEmail(p, email, cc, senha)) return false;
    const std::string assunto =
        SubstituirMarcadores(LerTextoConfiguracao("cte.email.titulo", "CT-e: <<Query:CTE_CHAVE>>", FBanco), &l.q);
    rtl::TStringList corpo;
    corpo.SetText(SubstituirMarcadores(LerTextoConfiguracao("cte.email.corpoEmail", PadraoCorpoEmailCTE, FBanco), &l.q));
    rtl::TStringList responder;
    ConfigurarMail(Mail, p, senha, FBanco, responder);
    const bool anexarPDF = LerConfiguracaoBool("cte.email.anexarPDF", false, true, FBanco);
    // The PDF is made in a private folder (owner only) and removed with it.
    std::string pasta;
    const std::string pastaPDF = DACTE_FR.PathPDF();
    // Registered before the folder is created, so a failure while making the PDF or sending still
    // removes it. pasta is captured by reference and seen with its later value; while it is empty,
    // no attachment was asked for and there is nothing to delete.
    TRestaurar apagar([&] {
        DACTE_FR.SetPathPDF(pastaPDF);
        if (!pasta.empty()) rtl::DeleteTree(pasta);
    });
    if (anexarPDF) {
        pasta = os::PrivateTempFolder("dacte");
        DACTE_FR.SetPathPDF(pasta);
        DACTE_FR.SetNomeDocumento("");
    }
    CTE.Conhecimentos()[0].EnviarEmail(email, assunto, corpo, anexarPDF, &cc, nullptr, &responder);
    return true;
}

namespace {
std::unique_ptr<TImpressaoDACTE> gImpressaoDACTE;
}

// Built with the default null database, so it works on the main connection. Settings are read on
// that first call; later changes need CarregarConfiguracoes or a release followed by a new call.
// References obtained earlier are invalid after LiberarImpressaoDACTE.
TImpressaoDACTE& ImpressaoDACTE() {
    if (!gImpressaoDACTE) gImpressaoDACTE = std::make_unique<TImpressaoDACTE>();
    return *gImpressaoDACTE;
}

bool LiberarImpressaoDACTE() {
    // Its destructor raises nothing: freeing always succeeds here.
    gImpressaoDACTE.reset();
    return true;
}

}  // namespace quarv
