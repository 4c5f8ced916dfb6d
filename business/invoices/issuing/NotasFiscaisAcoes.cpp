// The print road of a fiscal note (transmit when needed, vault, automatic
// e-mail, DANFE), its e-mail with attachments, the export of its XML and the
// printing of its correction letter and carrier events.
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "business/invoices/issuing/DocumentosFiscais.h"

#include <exception>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfse/printouts/ImpressaoDANFSEDados.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "platform/net/Smtp.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/PessoasDados.h"

namespace quarv {

using db::TDataSet;

namespace {

// One hook for the whole process, held in a function static so that it exists at its first use. It
// stays empty until RegistrarAnexosBoletos sets it, and AnexosEmail tests it before calling.
TAnexosBoletos& anexosBoletos() {
    static TAnexosBoletos a;
    return a;
}

// Compares the exact text, without trimming. The transmission, the print and the DANFE preview use
// it as their gate and do nothing for other models.
bool modeloNFe(const std::string& m) { return m == "55" || m == "65"; }

}  // namespace

void RegistrarEmissao() {
    RegistrarRelatoriosPadrao();
}

// A note without XML is skipped, so it leaves no line in the vault's log either.
void EnviarCofreXML(const std::string& XML, const std::string& Modelo, const std::string& Chave) {
    if (!XML.empty()) TIntegracaoSIEG::Enviar(XML, Modelo, Chave);
}
// A second registration replaces the first; the hooks do not add up.
void RegistrarAnexosBoletos(TAnexosBoletos Anexos) { anexosBoletos() = std::move(Anexos); }

// ---- Attachments --------------------------------------------------------------------

TAnexosEmail::~TAnexosEmail() { Remover(); }
// The folder belongs to one object at a time. A moved-from string has no guaranteed content, so
// the source is cleared explicitly; otherwise its destructor could delete the folder the new
// object now owns.
TAnexosEmail::TAnexosEmail(TAnexosEmail&& o) noexcept : FPasta(std::move(o.FPasta)), FArquivos(std::move(o.FArquivos)) {
    o.FPasta.clear();
    o.FArquivos.clear();
}
TAnexosEmail& TAnexosEmail::operator=(TAnexosEmail&& o) noexcept {
    // Without this test a self-assignment would delete its own folder in Remover and then clear
    // the list.
    if (this != &o) {
        Remover();
        FPasta = std::move(o.FPasta);
        FArquivos = std::move(o.FArquivos);
        o.FPasta.clear();
        o.FArquivos.clear();
    }
    return *this;
}

// The folder is made when first asked for, so a message without files of its own creates none.
// After Remover the next call makes a new one.
const std::string& TAnexosEmail::Pasta() {
    if (FPasta.empty()) FPasta = os::PrivateTempFolder("anexos");
    return FPasta;
}

// The file is written before it is listed, so a write that raises leaves no path to a missing
// attachment. The returned path holds only until Remover or the destructor runs.
std::string TAnexosEmail::Adicionar(const std::string& Nome, const std::string& Conteudo) {
    const std::string caminho = rtl::IncludeTrailingPathDelimiter(Pasta()) + NomeArquivoValido(Nome);
    rtl::WriteFileBytes(caminho, Conteudo);
    FArquivos.push_back(caminho);
    return caminho;
}

// Lists the file where it lies, without a copy. Remover deletes it only if it is inside this
// object's folder; a file elsewhere just leaves the list. An empty or missing path is passed over
// silently.
void TAnexosEmail::AdicionarSeExistir(const std::string& Caminho) {
    if (!Caminho.empty() && rtl::FileExists(Caminho)) FArquivos.push_back(Caminho);
}

// Runs from the destructor and the noexcept move assignment, where an escaping exception would end
// the program; that is why a failed deletion is swallowed. Both members are cleared in any case,
// so a second call does nothing.
void TAnexosEmail::Remover() {
    if (!FPasta.empty()) {
        try {
            rtl::DeleteTree(FPasta);
        } catch (const std::exception&) {
            // A folder that cannot be removed is left in the temporary area.
        }
    }
    FPasta.clear();
    FArquivos.clear();
}

// ---- Addresses and texts ---------------------------------------------------------------

void AdicionarEmail(std::string& Lista, const std::string& Texto) {
    for (const std::string& e : net::SepararEnderecos(Texto)) {
        if (Lista.find(e) != std::string::npos) continue;
        // A list ending in ";" takes no second one: no empty part between.
        Lista += (Lista.empty() || Lista.back() == ';' ? "" : ";") + e;
    }
}

// Appends "Nome:number" to Texto, with a space between entries. An empty Filtro admits any name;
// otherwise Nome has to occur in it. With SomenteNaoZero a zero adds nothing.
void AdicionarInformacao(std::string& Texto, const std::string& Nome, const std::string& Filtro,
                         bool SomenteNaoZero, const std::string& Formato, double Numero) {
    if (SomenteNaoZero && Numero == 0) return;
    if (!Filtro.empty() && Filtro.find(Nome) == std::string::npos) return;
    const std::string parte = Nome + ":" + rtl::FormatFloat(Formato, Numero);
    Texto += (Texto.empty() ? "" : " ") + parte;
}

void TDMNotasFiscais::ValidarEmails(const std::string& Destinatario, const std::vector<std::string>& Extras) {
    auto valido = [](const std::string& texto) {
        const std::vector<std::string> partes = rtl::SplitString(texto, ";");
        if (partes.empty()) return false;
        for (const std::string& p : partes)
            if (!EmailValido(rtl::Trim(p))) return false;
        return true;
    };
    if (!valido(Destinatario)) throw rtl::Exception(rtl::Format("E-mail '%s' inválido", {Destinatario}));
    for (const std::string& e : Extras)
        if (!valido(e)) throw rtl::Exception(rtl::Format("E-mail '%s' inválido", {e}));
}

void TDMNotasFiscais::GetEmailDestinatario(std::string& Emails) {
    TDataSet& N = TabelaPrincipal;
    // Replaces whatever the caller's string held. The note's own address comes first, and the
    // register is consulted only when it is empty or the setting asks for all addresses.
    Emails = rtl::Trim(N.FieldByName("EMAIL_DESTINATARIO")->AsString());
    if (!Emails.empty() && !FConfig.IncluirTodosEmailsDestinatario) return;
    const int codigo = N.FieldByName("CODIGO_DESTINATARIO")->AsInteger();
    if (codigo <= 0) return;
    // The person's address and, with the setting, the supplier contact and
    // the additional addresses.
    AdicionarEmail(Emails, TDMPessoas::EmailsDestinatario(codigo, FBancoDados));
}

// ---- The print module ----------------------------------------------------------------------

TImpressaoDANFE& TDMNotasFiscais::ModuloImpressao() {
    // Created at the first use, with the connection FBancoDados holds then, and kept for the later
    // calls.
    if (!FImpressao) FImpressao = std::make_shared<TImpressaoDANFE>(FBancoDados);
    return *FImpressao;
}

TImpressaoDANFSE& TDMNotasFiscais::ModuloImpressaoNFSe() {
    if (!FImpressaoNFSe) FImpressaoNFSe = std::make_shared<TImpressaoDANFSE>(FBancoDados);
    return *FImpressaoNFSe;
}

// ---- Transmitting and printing ----------------------------------------------------------------

bool TDMNotasFiscais::reenviarXMLGuardado() {
    // True means the stored document is loaded in the component and has to be sent; false means
    // there is nothing to send and the caller may go on to print. Any other state raises.
    TDataSet& N = TabelaPrincipal;
    const std::string tpEmis = rtl::Trim(N.FieldByName("NFE_TIPO_EMISSAO")->AsString());
    const std::string xml = GetXMLNota();
    // Contingency documents go by their own sending; an authorised one or
    // one holding its protocol is printed.
    if (tpEmis == "4" || tpEmis == "9" || !rtl::Trim(N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString()).empty() ||
        xml.find("<nfeProc") != std::string::npos)
        return false;
    // The protocol field is read again after the query, since a note that holds one by then needs
    // no sending.
    const int cStat = ConsultarNFe(false, false);
    if (!rtl::Trim(N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString()).empty()) return false;
    // Only 217 lets the document go again. An answer of 101 with no protocol, for example, raises
    // with that number and the authority's reason.
    if (cStat != 217)
        throw rtl::Exception(rtl::Format("NF-e sem autorização de uso.\r\n\r\nRetorno da SEFAZ: %d - %s",
                                         {cStat, FNFe->WebServices().Consulta.XMotivo}));
    // Not at the authority: the stored document goes again, unchanged.
    TREZoNFe& comp = *FNFe;
    // The list is emptied first so that no document from an earlier operation is sent with this
    // one.
    comp.NotasFiscais().Clear();
    comp.Configuracoes().Geral().SetModeloDF(N.FieldByName("MODELO")->AsString() == "65" ? moNFCe : moNFe);
    comp.NotasFiscais().LoadFromString(xml);
    return true;
}

// Returns true only if this call sent the note and saved the result. False covers both a record
// that does not qualify and a note that needs no sending, so callers must not take it for a
// failure.
bool TDMNotasFiscais::transmitirSemXML() {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty() || !modeloNFe(N.FieldByName("MODELO")->AsString())) return false;
    const bool reenvio = !GetXMLNota().empty();
    // Comes before Alterar, so a refusal raised by the query does not leave the note in edit.
    if (reenvio && !reenviarXMLGuardado()) return false;
    Alterar();
    // The error is held, not handled: gravarAutorizacao has to run first, or what the authority
    // answered before the failure would be lost.
    std::exception_ptr erro;
    try {
        // A resend skips the generation because reenviarXMLGuardado has already loaded the stored
        // document; generating would replace it with a new one.
        if (!reenvio) GerarNFe();
        EnviarNFe();
    } catch (...) {
        erro = std::current_exception();
    }
    // What the sending recorded is kept whatever it did.
    const bool gravou = gravarAutorizacao();
    SetDadosAtualizando(false);
    // The sending's error goes ahead of a failed save, so the user learns the first cause.
    if (erro) std::rethrow_exception(erro);
    if (!gravou) rtl::Abort();   // the save showed its error; the note stays in edit
    return true;
}

// Drops the result: this road ends at the transmission, without vault, e-mail or DANFE.
void TDMNotasFiscais::EnviarSemXML() { transmitirSemXML(); }

void TDMNotasFiscais::EmitirImprimirNFe(bool Opcao) {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty()) return;
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    if (!modeloNFe(modelo)) return;
    // Vault and e-mail belong to the call that transmitted. Printing an already authorised note
    // again goes straight to the DANFE, so neither is repeated.
    if (transmitirSemXML()) {
        // Read after the transmission, which is when the note has its XML.
        const std::string xml = GetXMLNota();
        EnviarCofreXML(xml, modelo, N.FieldByName("NFE_CHAVE")->AsString());
        std::string emails;
        GetEmailDestinatario(emails);
        if (!emails.empty() && !xml.empty() && LerConfiguracaoBool("nfe.email.auto", false, true, FBancoDados)) {
            // The note is authorised: a mail that cannot go is told, and the
            // DANFE is printed all the same.
            try {
                EnviarEmailNFe(emails);
            } catch (const rtl::EAbort&) {
            } catch (const std::exception& e) {
                ui::MessageDlg(rtl::Format("Não foi possível enviar a NF-e por e-mail.\r\n\r\nMensagem: %s",
                                           {std::string(e.what())}),
                               ui::mtError, ui::mbOK);
            }
        }
    }
    // The DANFE is printed from the stored note by its ID, so without XML there is nothing to
    // print.
    if (GetXMLNota().empty()) return;
    ModuloImpressao().Imprimir(GetIDNotaFiscal(), Opcao);
}

void TDMNotasFiscais::VisualizarDANFE() {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty() || !modeloNFe(N.FieldByName("MODELO")->AsString())) return;
    if (!GetXMLNota().empty()) {
        ModuloImpressao().Visualizar(GetIDNotaFiscal());
        return;
    }
    ui::MessageDlg("ATENÇÃO!\r\n\r\nNF-e/NFC-e sem autorização de uso pela SEFAZ. Não consta protocolo de autorização "
                   "de uso.\r\n\r\nA visualização do DANFE será exibida estritamente para conferência.",
                   ui::mtWarning, ui::mbOK);
    // Fills the component that NFE() hands to the preview, so it must come first. Nothing is
    // transmitted on this path.
    GerarNFe();
    ModuloImpressao().Visualizar(NFE(), false, {}, rtl::Currency());
}

void TDMNotasFiscais::VisualizarDANFSe() {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty()) return;
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    // These two models have their own print module; other notes return without a message.
    if (modelo != "3E" && modelo != "3R") return;
    if (GetXMLNota().empty()) {
        ui::MessageDlg("ATENÇÃO!\r\n\r\nVocê está visualizando um Recibo Provisório de Serviços (RPS). O RPS não tem "
                       "valor legal até que seja convertido em uma NFS-e.\r\nPara converter o RPS em NFS-e clique no "
                       "botão Imprimir\r\nA visualização do DANFSe será exibida estritamente para conferência.",
                       ui::mtWarning, ui::mbOK);
        throw rtl::Exception("XML da NFSe não está disponível para visualização");
    }
    ModuloImpressaoNFSe().Visualizar(GetIDNotaFiscal());
}

// ---- Correction letters and carrier events ---------------------------------------------------------

void TDMNotasFiscais::ImprimirCartaCorrecao() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || !dstCC.Active() || dstCC.IsEmpty()) return;
    // Also positions dstCC: the CC_XML read below is that of the letter found here.
    if (!LocalizarUltimaCartaCorrecao()) throw rtl::Exception("Nenhuma carta de correção autorizada foi encontrada");
    // A letter with no stored XML is printed by the CartaCorrecao1 report from the database; one
    // with XML goes through the DANFE module.
    if (rtl::Trim(dstCC.FieldByName("CC_XML")->AsString()).empty()) {
        TDMRelatorio& r = DMRelatorio();
        if (FBancoDados) r.SetBancoDados(FBancoDados);
        r.Executar("CartaCorrecao1", {TParametro("ID_NOTAFISCAL", rtl::Variant(GetIDNotaFiscal()))});
        return;
    }
    ModuloImpressao().ImprimirCCe(GetIDNotaFiscal());
}

void TDMNotasFiscais::ImprimirEventoTransportador() {
    // The event printed is the one on the dataset's current row, so the caller must have it
    // positioned.
    if (!dstTransportador.Active() || dstTransportador.IsEmpty()) return;
    ModuloImpressao().ImprimirEventoAutorizacaoTransportardor(
        dstTransportador.FieldByName("ID_NOTAFISCAL")->AsInteger(),
        dstTransportador.FieldByName("SEQUENCIAL_EVENTO")->AsInteger(), true);
}

// ---- E-mail --------------------------------------------------------------------------------

TAnexosEmail TDMNotasFiscais::AnexosEmail() {
    // The returned object owns the temporary folder, so the caller has to keep it alive until the
    // message has gone.
    TAnexosEmail anexos;
    TDataSet& N = TabelaPrincipal;
    const int id = GetIDNotaFiscal();
    // Needs both the setting and a registered hook; the hook adds its files to the same object.
    if (LerConfiguracaoBool("nfe.email.anexar_boletos_vinculados", false, true, FBancoDados) && anexosBoletos())
        anexosBoletos()(*this, id, anexos);
    db::TField* evento = N.FieldByName("NFE_CANCELAMENTO_XML_ID");
    // A null or zero ID means no cancellation event, and the list then holds at most the boletos.
    if (!evento->IsNull() && evento->AsInteger() > 0) {
        const std::string xmlEvento = TDMRepositorioXML::LerXML(evento->AsInteger(), FBancoDados);
        const std::string xmlNota = GetXMLNota();
        if (!xmlEvento.empty()) {
            anexos.Adicionar("e101101" + rtl::Trim(N.FieldByName("NFE_CHAVE")->AsString()) + "01" +
                                 "-procEventoNFe.xml",
                             xmlEvento);
            // The event's PDF is made from both XMLs; without the note's, the event's XML goes
            // alone. It is generated inside the attachments' folder and so is deleted with it.
            if (!xmlNota.empty())
                anexos.AdicionarSeExistir(ModuloImpressao().GerarPDFEvento(
                    xmlNota, xmlEvento, rtl::IncludeTrailingPathDelimiter(anexos.Pasta())));
        }
    }
    return anexos;
}

void TDMNotasFiscais::EnviarEmailNFe(const std::string& Enderecos) {
    TDataSet& N = TabelaPrincipal;
    // A note in edit is not mailed, as its fields may differ from what is stored; the call returns
    // without a message.
    if (!N.Active() || N.IsEmpty() || db::InEditModes(N.State())) return;
    if (GetXMLNota().empty()) throw rtl::Exception("NF-e não foi gerada");
    std::string destinatario;
    rtl::TStringList lista, cc;
    destinatariosEmail(Enderecos, destinatario, cc);
    // Lives to the end of this method, so the files are still there during EnviarEmail and are
    // removed on return, also when the sending raises.
    TAnexosEmail anexos = AnexosEmail();
    for (const std::string& a : anexos.Arquivos()) lista.Add(a);
    ModuloImpressao().EnviarEmail(GetIDNotaFiscal(), destinatario, lista, cc);
}

void TDMNotasFiscais::destinatariosEmail(const std::string& Enderecos, std::string& Destinatario,
                                         rtl::TStringList& Copias) {
    std::vector<std::string> copias;
    if (const std::string contador = EmailContabilistaDFe(FBancoDados); !contador.empty()) copias.push_back(contador);
    std::vector<std::string> outras;
    SepararDestinatarios(Enderecos, Destinatario, outras);
    // An empty part (";;") is no address to copy.
    std::erase(outras, std::string());
    copias.insert(copias.end(), outras.begin(), outras.end());
    // Every address is checked before a file is made for the message.
    ValidarEmails(Destinatario, copias);
    // Filled only after the check, so a bad address raises with Copias as the caller passed it.
    for (const std::string& c : copias) Copias.Add(c);
}

// ---- The XML file --------------------------------------------------------------------------------

void TDMNotasFiscais::ExportarXML(const std::string& Arquivo) {
    if (!TabelaPrincipal.Active()) return;
    if (GetXMLNota().empty()) throw rtl::Exception("NF-e não foi gerada");
    SalvarXML(Arquivo);
}

void TDMNotasFiscais::SalvarXML(const std::string& Arquivo) {
    // Opens the repository itself, so it can be called without ExportarXML; an empty repository
    // raises before the target file is touched.
    AbrirRepositorioXML();
    if (dstRepositorioXML.IsEmpty()) throw rtl::Exception("NF-e não foi gerada");
    rtl::WriteFileBytes(Arquivo, GetXMLNota());
}

}  // namespace quarv
