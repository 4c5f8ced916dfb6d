// The NFC-e of a counter sale from the call of the sale screen to the
// printed DANFCE: the step runner with its log lines, the offline
// contingency, the recording, the vault, the printouts and the issuer the
// sale screen calls.
#include <chrono>
#include <cmath>
#include <set>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/PagamentosEstorno.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "fiscal/nfe/NFeDANFeESCPOS.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/XMLAutorizado.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/devices/PosPrinter.h"
#include "platform/json/Json.h"
#include "platform/net/Conectividade.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/RelatorioDM.h"
#include "pos/TelaPrinc.h"
#include "pos/nfce/NFCeDados.h"

namespace quarv::pdv {

// Goes into the document's xJust in SetNFCeOffline, for an automatic switch and a forced one
// alike; the reason passed to that method goes to the log line.
extern const char* const JustificativaContingenciaAutomatica;

namespace {

// Starts counting when it is constructed, so its place in a block decides what is measured. It
// uses the steady clock, so setting the machine's time during a send does not distort the seconds
// logged.
class TCronometro {
public:
    // The cast drops the fraction: 1.9 s is logged as 1 and a step under one second as 0.
    int Segundos() const {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio_).count());
    }

private:
    std::chrono::steady_clock::time_point inicio_ = std::chrono::steady_clock::now();
};

// The authority's final refusals to authorise the issuer or the recipient. They end as SITUACAO 3,
// unlike a rejection, which leaves the note in edition.
bool Negada(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

// A rejection that the same document sent again meets again (its content,
// its numbers): all but the authority's own passing states (656, its
// refusal of too many requests; 999, its error not catalogued) and the
// duplicity the key's query settles (204).
bool RejeicaoDefinitiva(int cStat) { return cStat >= 201 && cStat <= 999 && cStat != 204 && cStat != 656 && cStat != 999; }

// The document sent after the authority's window for its emission instant
// (an earlier run stopped before sending it): the offline contingency,
// which that window does not bind, issues the same sale's document.
bool RejeicaoPorAtraso(int cStat) { return cStat == 704; }

// The text puts the masculine article before the name, so the caller passes a name that fits "o",
// such as "relatório".
std::string PerguntaImpressao(const char* oque) {
    return rtl::Format(
        "Ocorreu um erro ao imprimir o %s. Verifique se a impressora está ligada e online\r\n\r\nTentar novamente?",
        {std::string(oque)});
}

// Runs the print until it works or the operator answers No; each failure
// is logged with its reason as a warning (the question tells the operator
// none; a counter without its printer meets it at every sale).
template <class F, class L>
void ImprimirComRepeticao(const char* oque, F imprimir, L log) {
    // Ends when the callback returns or the operator answers No. A new try runs the whole callback
    // again, so a print that stopped halfway starts over from its first line. The function returns
    // normally after a No: the caller cannot tell it from a successful print.
    for (;;) {
        try {
            imprimir();
            return;
        } catch (const std::exception& e) {
            log(rtl::Format("[A] Imprimir %s: %s", {std::string(oque), std::string(e.what())}));
            if (!Confirmar(PerguntaImpressao(oque))) return;
        }
    }
}

}  // namespace

// Decides by status first and by text second, because a transport failure has no status from the
// authority and is recognised only by the words of its exception.
bool TDMNFCe::FalhaTecnica(const std::string& texto, int cStat) const {
    // 108 and 109 are the authority's service halted, for the moment or without a forecast: the
    // document itself was not judged.
    if (cStat == 108 || cStat == 109) return true;
    // The marks below are in upper case, so the text must be raised before the search. The
    // accented mark depends on this call raising "ã" to "Ã"; the unaccented spelling is listed
    // beside it.
    const std::string t = rtl::AnsiUpperCase(texto);
    // The transport's classes of failure: time-out, name resolution,
    // refused or dropped connection, an HTTP error, no answer or one that
    // cannot be read, the revocation list; and the authority's error it
    // has not catalogued, as it writes it ("Erro não catalogado").
    for (const char* marca : {"12007 - ", "12002 - ", "CONNECTION TIMED OUT", "CONNECTION TIME OUT", "12029 - ",
                              "ERRO HTTP:", "ERRO NÃO CATALOGADO", "ERRO NAO CATALOGADO",
                              "ERRO AO OBTER RESPOSTA DO WEBSERVICE",
                              "RESPOSTA ILEG",
                              "ERRO NO ACESSO A LCR", "ERRO HTTP ", "ERRO AO ENVIAR OS DADOS PARA "})
        if (t.find(marca) != std::string::npos) return true;
    // What is left is treated as a word on the document itself: EmitirNFCePDV goes on to tell a
    // late or definitive rejection from the rest.
    return false;
}

// Changes document 0 in memory and leaves the database alone; the note's row learns of the
// contingency later, in AtualizarNota. It does not touch the component's FormaEmissao either: a
// caller that runs after EmitirNFCePDV has copied tpEmis there must set it to teOffLine itself.
void TDMNFCe::SetNFCeOffline(int Numero, const std::string& Motivo) {
    Log(rtl::Format("%s [%7.7d]: %s", {std::string("SetNFCeOffline"), Numero, Motivo}));
    TREZoNFe& comp = NFE();
    TNFe& nfe = comp.NotasFiscais()[0].NFe();
    // The three fields have to be in place before GerarNFe, which builds the key and the XML from
    // them. Signing comes last, since a signature over the earlier content would no longer match.
    nfe.Ide.tpEmis = teOffLine;
    nfe.Ide.xJust = JustificativaContingenciaAutomatica;
    nfe.Ide.dhCont = Notas().AgoraDoDocumento();
    // A new key (the emission type is part of it), then signed again.
    comp.NotasFiscais().GerarNFe();
    comp.NotasFiscais().Assinar(true);
}

// Writes on the caller's transaction, so the stored XML and the REPOSITORIO_ID pointing to it are
// committed or undone together.
int TDMNFCe::GravarRepositorioXML(const std::string& XML, db::TIBTransaction& tr) {
    return TDMRepositorioXML::GravarXML(XML, tr);
}

// Records the outcome of the document in the note's row with its XML, in one transaction and with
// up to two attempts. When both fail, the XML is written to disk and the exception names the key
// and the file, because the document exists whatever the database did.
void TDMNFCe::AtualizarNota(int Numero, int IDNotaFiscal, int Situacao, bool Offline) {
    NotaFiscal& nota = NFE().NotasFiscais()[0];
    const TProcNFe& p = nota.NFe().procNFe;
    // There is no limit in the loop's header: it is left by the return after the commit or by the
    // throw of the second failure.
    for (int tentativa = 1;; ++tentativa) {
        // A new transaction for each attempt, so the second one does not depend on the state the
        // first was left in.
        db::TIBTransaction tr(FBanco);
        try {
            // A start that fails (the connection lost) is an attempt that
            // failed too: the document is then kept on disk below.
            db::TTransactionGuard guarda(tr);
            // Inside the try on purpose: an exception raised here counts as a failed attempt and
            // takes the same path as a database error.
            if (AntesDeAtualizarNota) AntesDeAtualizarNota(tentativa);
            db::TIBSQL q(FBanco, &tr);
            q.SQL().SetText(
                "update NOTASFISCAIS set SITUACAO = :SITUACAO, NFE_PROTOCOLO_AUTORIZACAO = :NFE_PROTOCOLO_AUTORIZACAO, "
                "NFE_CHAVE = :NFE_CHAVE, NFE_DATAHORA_AUTORIZACAO = :NFE_DATAHORA_AUTORIZACAO, NFE_TIPO_EMISSAO = "
                ":NFE_TIPO_EMISSAO, REPOSITORIO_ID = :REPOSITORIO_ID where ID_NOTAFISCAL = :ID_NOTAFISCAL");
            // Cleared first, so whatever the branches below leave unset is stored as null. An
            // offline note thus keeps a null protocol, which the second half of the query in
            // VendasPendentes requires to find it.
            q.ParamByName("NFE_PROTOCOLO_AUTORIZACAO")->Clear();
            q.ParamByName("NFE_CHAVE")->Clear();
            q.ParamByName("NFE_DATAHORA_AUTORIZACAO")->Clear();
            if (Offline) {
                // The contingency document's own key (the emission type is
                // part of it): the note is found by it, as the DANFCE shows it.
                q.ParamByName("SITUACAO")->SetAsInteger(4);
                // The signed XML is stored here, as there is no answer of the authority to join to
                // it. SITUACAO 4 with a REPOSITORIO_ID means issued in contingency; the same 4
                // without one means still in edition.
                q.ParamByName("REPOSITORIO_ID")->SetAsInteger(GravarRepositorioXML(nota.XMLAssinado(), tr));
                q.ParamByName("NFE_CHAVE")->SetAsString(nota.NumID());
            } else {
                q.ParamByName("SITUACAO")->SetAsInteger(Situacao);
                q.ParamByName("REPOSITORIO_ID")->SetAsInteger(GravarRepositorioXML(nota.XMLOriginal(), tr));
                // The key in the authority's protocol comes first; the document's own is used when
                // the protocol brings none.
                q.ParamByName("NFE_CHAVE")->SetAsString(p.chNFe.empty() ? nota.NumID() : p.chNFe);
                // The protocol's receipt time is preferred, then the one of the send's answer.
                // When neither is above zero the column stays null instead of getting the zero
                // date.
                const rtl::TDateTime recebimento = p.dhRecbto > 0 ? p.dhRecbto : NFE().WebServices().Enviar.dhRecbto;
                if (recebimento > 0) q.ParamByName("NFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(recebimento);
                if (!rtl::Trim(p.nProt).empty()) q.ParamByName("NFE_PROTOCOLO_AUTORIZACAO")->SetAsString(p.nProt);
            }
            // The type must agree with the key stored above. VendasPendentes filters on '9' to
            // list the contingency notes not yet authorised.
            q.ParamByName("NFE_TIPO_EMISSAO")->SetAsString(Offline ? "9" : "1");
            q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
            q.ExecQuery();
            guarda.Commit();
            return;
        } catch (const std::exception& e) {
            // The first failure goes straight to another attempt, without a wait or a message; the
            // second falls through to the copy on disk.
            if (tentativa < 2) continue;
            // The document exists at the authority (or was issued offline):
            // it is kept on disk and the operator told where.
            const std::string chave = nota.NumID();
            // Backslashes of a configured Windows path become slashes, and an empty path means the
            // current directory, so there is a folder to create and write to in either case.
            std::string pasta = rtl::StringReplace(NFE().Configuracoes().Arquivos().PathNFe, "\\", "/", rtl::rfReplaceAll);
            if (pasta.empty()) pasta = ".";
            rtl::ForceDirectories(pasta);
            // The suffix tells the two contents apart: "-nfe.xml" for the signed document alone,
            // "-nfeProc.xml" for the one with the authority's protocol.
            const std::string arquivo = rtl::IncludeTrailingPathDelimiter(pasta) + chave + (Offline ? "-nfe.xml" : "-nfeProc.xml");
            rtl::WriteFileBytes(arquivo, Offline ? nota.XMLAssinado() : nota.XMLOriginal(), true);
            throw rtl::Exception(rtl::Format(
                "A NFC-e da venda %d (chave %s) foi %s, mas não foi registrada no banco de dados: %s\r\nO XML foi "
                "salvo em %s",
                {Numero, chave, std::string(Offline ? "emitida em contingência" : "autorizada"), std::string(e.what()),
                 arquivo}));
        }
    }
}

// Asks for document 0's key and turns the answer into one of four outcomes. An exception of the
// query is kept, not passed on at once, because the component may raise and still have filled
// cStat; the status decides before the error does.
TDMNFCe::TRespostaConsulta TDMNFCe::ConsultarChave(int Numero, bool ExigirResposta) {
    TREZoNFe& comp = NFE();
    NotaFiscal& nota = comp.NotasFiscais()[0];
    TNFeConsulta& c = comp.WebServices().Consulta;
    const auto inicio = std::chrono::steady_clock::now();
    std::string erro;
    try {
        comp.Consultar({}, false);
    } catch (const std::exception& e) {
        erro = e.what();
    }
    // An error with cStat 0 means no answer came. An error with a status is an answer, so it does
    // not make RetomarVendas put off the other notes.
    FSemResposta = !erro.empty() && c.cStat == 0;
    Log(rtl::Format("ConsultarNFCe [%7.7d]: %ds", {Numero, static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                                               std::chrono::steady_clock::now() - inicio)
                                                                               .count())}));
    // 100 is authorised and 150 authorised after the deadline. Confirmada has to hold as well; a
    // 100 or 150 without it falls to the third test, as authorised with other content. This order
    // of tests is what separates the two.
    if ((c.cStat == 100 || c.cStat == 150) && nota.Confirmada()) return TRespostaConsulta::Autorizada;
    if (Negada(c.cStat)) return TRespostaConsulta::Denegada;
    if (c.cStat == 100 || c.cStat == 150) return TRespostaConsulta::AutorizadaOutroConteudo;
    // Raised only when the caller cannot go on without an answer, as with a resumed note about to
    // be sent: sending it blind could repeat a document the authority already has.
    if (ExigirResposta && !erro.empty() && c.cStat == 0)
        throw rtl::Exception(rtl::Format(
            "Não foi possível consultar a NFC-e da venda %d na SEFAZ: %s\r\nA venda será retomada na próxima abertura "
            "do PDV.",
            {Numero, erro}));
    // Covers both a key the authority does not confirm and, when no answer was required, a query
    // that failed. FSemResposta tells them apart.
    return TRespostaConsulta::Desconhecida;
}

// Relies on the answer ConsultarChave has just left in Consulta, so no other query may come
// between the two. Only the note's row is rewritten; the document in memory stays as it was built
// here and must not be recorded after this.
std::string TDMNFCe::RegistrarOutroConteudo(int Numero, int IDNotaFiscal) {
    TNFeConsulta& c = NFE().WebServices().Consulta;
    const TProcDFe& p = c.Retorno->protNFe;
    // The protocol's key, or the answer's when the protocol has none, reduced to digits because it
    // is stored and searched in that form.
    const std::string chave = rtl::SomenteNumeros(p.chDFe.empty() ? c.Retorno->chNFe : p.chDFe);
    std::string origem;
    const std::string xml = XMLAutorizadoDe(NFE(), chave, p.digVal,
                                            rtl::StringReplace(c.Retorno->XMLprotNFe, "'", "\"", rtl::rfReplaceAll),
                                            origem);
    {
        // The search for the XML is done before this transaction starts and the sending to SIEG
        // after it commits, so neither holds it open.
        db::TIBTransaction tr(FBanco);
        db::TTransactionGuard guarda(tr);
        db::TIBSQL q(FBanco, &tr);
        // Type '1' is written even when the note was in contingency with '9': the document the
        // authority holds is the one in normal emission, and with SITUACAO 0 the note leaves both
        // halves of VendasPendentes.
        q.SQL().SetText(
            "update NOTASFISCAIS set SITUACAO = 0, NFE_TIPO_EMISSAO = '1', NFE_CHAVE = :NFE_CHAVE, "
            "NFE_PROTOCOLO_AUTORIZACAO = :NFE_PROTOCOLO_AUTORIZACAO, NFE_DATAHORA_AUTORIZACAO = "
            ":NFE_DATAHORA_AUTORIZACAO, REPOSITORIO_ID = :REPOSITORIO_ID where ID_NOTAFISCAL = :ID_NOTAFISCAL");
        q.ParamByName("NFE_CHAVE")->SetAsString(chave);
        q.ParamByName("NFE_PROTOCOLO_AUTORIZACAO")->SetAsString(rtl::Trim(p.nProt));
        if (p.dhRecbto > 0) q.ParamByName("NFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(p.dhRecbto);
        else q.ParamByName("NFE_DATAHORA_AUTORIZACAO")->Clear();
        // Without the authorised XML the note keeps none: the one built
        // here was never authorised.
        if (xml.empty()) q.ParamByName("REPOSITORIO_ID")->Clear();
        else q.ParamByName("REPOSITORIO_ID")->SetAsInteger(GravarRepositorioXML(xml, tr));
        q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
        q.ExecQuery();
        guarda.Commit();
    }
    if (!xml.empty()) TIntegracaoSIEG::Enviar(xml, "65", chave);
    // Read by EmitirNFCe, which then skips the DANFCE. The flag goes with the module, and
    // RetomarNFCe does not clear it.
    FSemXMLAutorizado = xml.empty();
    Log(rtl::Format("RegistrarOutroConteudo [%7.7d]: chave %s, DigestValue %s, protocolo %s, XML %s",
                    {Numero, chave, p.digVal, p.nProt, xml.empty() ? std::string("não encontrado") : origem}));
    // Kept in a field besides being returned, because EmitirNFCePDV ignores the return value and
    // RetomarNFCe picks the text up afterwards.
    FAvisoOutroConteudo =
        xml.empty()
            ? rtl::Format("Venda %d: a SEFAZ autorizou a NFC-e (chave %s, protocolo %s) com um conteúdo diferente do "
                          "gerado agora. O protocolo foi registrado, mas o XML autorizado não foi encontrado: "
                          "obtenha-o junto à SEFAZ e carregue-o na nota.",
                          {Numero, chave, p.nProt})
            : rtl::Format("Venda %d: a SEFAZ autorizou a NFC-e (chave %s, protocolo %s) com um conteúdo diferente do "
                          "gerado agora. O XML autorizado foi obtido %s e gravado na nota.",
                          {Numero, chave, p.nProt, origem});
    return FAvisoOutroConteudo;
}

// Rebuilds the note in normal emission in memory, asks for that key and changes the row only when
// the authority has the document. Otherwise the contingency record stays as it is, with its own
// key and XML.
std::string TDMNFCe::RegistrarOfflineAutorizada(int Numero, int IDNotaFiscal, const std::vector<std::string>& Mensagem) {
    // The document as it was before the switch to contingency: same note,
    // normal emission, hence the key and digest the authority may hold.
    GerarNFCeXML(IDNotaFiscal, Mensagem);
    TREZoNFe& comp = NFE();
    if (comp.NotasFiscais().Count() == 0) return {};
    NotaFiscal& nota = comp.NotasFiscais()[0];
    TNFe& nfe = nota.NFe();
    // All traces of the contingency go before GerarNFe, since the key includes tpEmis and the
    // digest covers the content: a leftover xJust or dhCont would give a document other than the
    // one first sent.
    nfe.Ide.tpEmis = teNormal;
    nfe.Ide.xJust.clear();
    nfe.Ide.dhCont = 0;
    comp.NotasFiscais().GerarNFe();
    comp.NotasFiscais().Assinar(true);
    // The component's own setting has to follow the document's emission type, set by hand above,
    // before the query runs.
    comp.Configuracoes().Geral().FormaEmissao = teNormal;
    TRespostaConsulta r = TRespostaConsulta::Desconhecida;
    // With no answer required, a silent authority comes back as Desconhecida and not as an
    // exception; what is caught here is some other failure, reported in the sale's line.
    try {
        r = ConsultarChave(Numero, false);
    } catch (const std::exception& e) {
        Log(rtl::Format("ConsultarNFCe [%7.7d]: %s", {Numero, std::string(e.what())}));
        return rtl::Format("Venda %d: %s", {Numero, std::string(e.what())});
    }
    if (r == TRespostaConsulta::AutorizadaOutroConteudo) return RegistrarOutroConteudo(Numero, IDNotaFiscal);
    // Unknown and denied both end here with an empty text, so RetomarVendas adds no line and the
    // note stays in contingency.
    if (r != TRespostaConsulta::Autorizada) return {};
    // Authorised under the normal key: that is the note's document, and the
    // contingency one is never sent.
    AtualizarNota(Numero, IDNotaFiscal, 0, false);
    TIntegracaoSIEG::Enviar(nota.XMLOriginal(), "65", nfe.procNFe.chNFe);
    return rtl::Format("Venda %d: NFC-e autorizada na SEFAZ antes da contingência (protocolo %s)",
                       {Numero, nfe.procNFe.nProt});
}

// Takes one document from note to recorded outcome. IDNotaFiscal comes in as 0 for a new sale and
// leaves with the new note's ID; Situacao leaves as 0 authorised, 3 denied or 4 contingency, and
// has a meaning only when Confirmada is true. Failures leave as exceptions, which EmitirNFCe
// shows.
void TDMNFCe::EmitirNFCePDV(int Numero, bool& Confirmada, const std::vector<std::string>& Mensagem, int& Situacao,
                            int& IDNotaFiscal) {
    // Called after the step it names, so a step that raised has no line of its own in the log: the
    // last name logged is the last step that finished.
    auto passo = [&](const char* nome, const TCronometro& t) {
        Log(rtl::Format("%s [%7.7d]: %ds", {std::string(nome), Numero, t.Segundos()}));
    };
    // 1. A note given is a resumption: built again and asked first.
    const bool retomada = IDNotaFiscal > 0;
    Confirmada = false;
    Situacao = 4;
    // Nothing for the sale while no document of it can be signed.
    exigirCertificadoValido(Numero);
    // 2.
    if (!retomada) {
        // Must come before GerarNotaFiscal, so that a sale that cannot be issued takes no note and
        // no number.
        exigirAliquotaPorUnidade(Numero);
        TCronometro t;
        // Returns 0 after a failure it has already shown. The throw below is still needed to stop
        // the emission and have EmitirNFCe print the summary.
        IDNotaFiscal = GerarNotaFiscal(Numero);
        passo("GerarNotaFiscal", t);
        if (IDNotaFiscal == 0) throw rtl::Exception("Ocorreu um erro na geração da nota fiscal");
    }
    // 3.
    TREZoNFe& comp = NFE();
    {
        TCronometro t;
        GerarNFCeXML(IDNotaFiscal, Mensagem);
        passo("GerarNFCeXML", t);
        if (comp.NotasFiscais().Count() == 0) throw rtl::Exception("Ocorreu um erro na geração do XML da NFC-e");
    }
    NotaFiscal& nota = comp.NotasFiscais()[0];
    // 4. The connection.
    if (!FForcarContingenciaOffLine && !FURLVerificacao.empty()) {
        TCronometro t;
        if (!TestarConexao(FURLVerificacao))
            SetNFCeOffline(Numero, rtl::Format("Falha em InternetCheckConnection na URL %s", {FURLVerificacao}));
        passo("InternetCheckConnection", t);
    }
    // 5. Forced.
    if (FForcarContingenciaOffLine) SetNFCeOffline(Numero, FMotivoContingenciaOffline);
    // 6-7.
    {
        TCronometro t;
        comp.NotasFiscais().Assinar();
        passo("AssinarNFCe", t);
        // AtualizarNota stores this XML when the document is offline, so an empty one must not get
        // past this point.
        if (nota.XMLAssinado().empty()) throw rtl::Exception("Ocorreu um erro ao assinar o XML da NFC-e");
    }
    {
        TCronometro t;
        comp.NotasFiscais().Validar();
        passo("ValidarNFCe", t);
    }
    // 8.
    comp.Configuracoes().Geral().FormaEmissao = nota.NFe().Ide.tpEmis;
    bool negada = false, conhecida = false;
    FSituacaoEnvio = 0;
    if (retomada) {
        // An earlier run may have sent it: what the authority knows of the
        // key comes first, and nothing is sent while that is unknown.
        const TRespostaConsulta r = ConsultarChave(Numero, nota.NFe().Ide.tpEmis != teOffLine);
        if (r == TRespostaConsulta::AutorizadaOutroConteudo) {
            // What the authority holds is the note's document: recorded as
            // it is, nothing sent again.
            RegistrarOutroConteudo(Numero, IDNotaFiscal);
            // Leaves without reaching AtualizarNota, which would replace the protocol and XML just
            // recorded with those of the document built here.
            Confirmada = true;
            Situacao = 0;
            return;
        }
        // At this point true means authorised or denied: either verdict is recorded below without
        // a new send.
        conhecida = r != TRespostaConsulta::Desconhecida;
        negada = r == TRespostaConsulta::Denegada;
    }
    // The earlier run may have stopped before handing the XML to SIEG, so an authorised document
    // goes there now; a denied one does not.
    if (conhecida) {
        if (!negada) {
            TCronometro t;
            TIntegracaoSIEG::Enviar(nota.XMLOriginal(), "65", nota.NFe().procNFe.chNFe);
            passo("TIntegracaoSIEG.Enviar", t);
        }
    } else if (nota.NFe().Ide.tpEmis != teOffLine) {
        TWebServices& ws = comp.WebServices();
        try {
            {
                TCronometro t;
                ws.Envia(IDNotaFiscal, true, false);
                passo("EnviarNFCe", t);
            }
            // Reached only when Envia did not raise; the handler below reads the status again for
            // the case in which it did.
            FSituacaoEnvio = ws.Enviar.cStat;
            {
                TCronometro t;
                TIntegracaoSIEG::Enviar(nota.XMLOriginal(), "65", nota.NFe().procNFe.chNFe);
                passo("TIntegracaoSIEG.Enviar", t);
            }
        } catch (const std::exception& e) {
            Log(rtl::Format("EmitirNFCePDV [%7.7d]: %s", {Numero, std::string(e.what())}));
            FSituacaoEnvio = ws.Enviar.cStat;
            // A 204: the authority has this document from a sending whose
            // answer was lost; its protocol is asked for by the key.
            const bool duplicidade = FSituacaoEnvio == 204;
            // Has to be tested first: 301, 302 and 303 also lie within the 201 to 999 range of
            // RejeicaoDefinitiva, which would leave a denied note in edition.
            if (Negada(FSituacaoEnvio)) {
                negada = true;   // the authority's final answer
            } else if (duplicidade || FalhaTecnica(e.what(), FSituacaoEnvio)) {
                // The request may have reached the authority: when it
                // answers for the key now, that answer stands, and no second
                // document of the number is made.
                TRespostaConsulta r = TRespostaConsulta::Desconhecida;
                // With 108 or 109 the service said itself that it is halted, so the query is
                // skipped, r stays Desconhecida and the sale goes straight to contingency.
                if (ws.Enviar.cStat != 108 && ws.Enviar.cStat != 109) {
                    try {
                        r = ConsultarChave(Numero, false);
                    } catch (const std::exception& c) {
                        Log(rtl::Format("ConsultarNFCe [%7.7d]: %s", {Numero, std::string(c.what())}));
                    }
                }
                if (r == TRespostaConsulta::Autorizada || r == TRespostaConsulta::Denegada) {
                    negada = r == TRespostaConsulta::Denegada;
                    // The query's status replaces the send's: a send refused with 204 whose key
                    // turns out authorised goes on with 100, and step 9 takes the document as
                    // confirmed.
                    FSituacaoEnvio = comp.WebServices().Consulta.cStat;
                    if (!negada) TIntegracaoSIEG::Enviar(nota.XMLOriginal(), "65", nota.NFe().procNFe.chNFe);
                } else if (duplicidade) {
                    // Never a second document of a number the authority
                    // holds: the note waits for the next query.
                    throw;
                } else {
                    // The reason is empty because the failure's text was logged at the top of this
                    // handler. The switch gives the document a new key, which is why the query
                    // under the old one had to come first.
                    SetNFCeOffline(Numero, "");
                    comp.Configuracoes().Geral().FormaEmissao = teOffLine;
                }
            } else if (RejeicaoPorAtraso(FSituacaoEnvio)) {
                // 704 is inside the range of RejeicaoDefinitiva too, so this branch must stay
                // ahead of it; after it, a late document would be left to the office and not
                // issued in contingency.
                const std::string motivo = rtl::Format("Rejeição %d: %s", {FSituacaoEnvio, ws.Enviar.xMotivo});
                SetNFCeOffline(Numero, motivo);
                comp.Configuracoes().Geral().FormaEmissao = teOffLine;
                // The sale goes on to be recorded and printed without an error message, so this
                // notice reaches the operator through RetomarNFCe, which returns it as the sale's
                // line.
                FAvisoRejeicao = rtl::Format("Venda %d: a SEFAZ rejeitou a NFC-e (%s); ela foi emitida em "
                                             "contingência off-line, a transmitir pelo monitor de NFC-e do QUARVERP.",
                                             {Numero, motivo});
                Log(rtl::Format("EmitirNFCePDV [%7.7d]: %s", {Numero, FAvisoRejeicao}));
            } else if (RejeicaoDefinitiva(FSituacaoEnvio)) {
                // Sent again it would be refused again: the sale stops
                // waiting for it at this terminal, the note stays in edition
                // for the office, and the operator is told what to do.
                DeixarRejeitadaAoEscritorio(Numero);
                FAvisoRejeicao = rtl::Format(
                    "Venda %d: a SEFAZ rejeitou a NFC-e (%d - %s). A nota ficou em edição nas notas fiscais do "
                    "QUARVERP, para ser corrigida e enviada de lá; o PDV não a envia de novo.",
                    {Numero, FSituacaoEnvio, ws.Enviar.xMotivo});
                Log(rtl::Format("EmitirNFCePDV [%7.7d]: %s", {Numero, FAvisoRejeicao}));
                throw rtl::Exception(FAvisoRejeicao);
            } else {
                // What is left, such as a 656 or an error without a known mark, is passed on with
                // nothing recorded, so the sale keeps its "X" and can be taken up again.
                throw;
            }
        }
    }
    // 9.
    const bool offline = nota.NFe().Ide.tpEmis == teOffLine;
    // Set before AtualizarNota: if recording then fails, the caller still knows that the document
    // exists. False without an exception means the send ended with no final answer, which
    // EmitirNFCe reports.
    Confirmada = offline || nota.Confirmada() || negada;
    // 10.
    if (Confirmada) {
        TCronometro t;
        // For example, a send that timed out and a query that answered 100 give offline false and
        // negada false, hence 0; the same time-out with no answer to the query gives offline true,
        // hence 4.
        Situacao = offline ? 4 : (negada ? 3 : 0);
        AtualizarNota(Numero, IDNotaFiscal, Situacao, offline);
        passo("AtualizarBDNFCeAutorizada", t);
    }
}

// The condition on 'X' leaves a sale in another state untouched and makes a second call harmless.
// VendasPendentes looks for 'X', so the sale drops out of its list.
void TDMNFCe::DeixarRejeitadaAoEscritorio(int Numero) {
    NaTransacaoPropria(FBanco, [&](db::TIBSQL& q) {
        q.SQL().SetText("update VENDAS set EMITIUCUPOM = 'N' where NUMERO = :NUMERO and EMITIUCUPOM = 'X'");
        q.ParamByName("NUMERO")->SetAsInteger(Numero);
        q.ExecQuery();
    });
}

// A preview gets no receipt printer even when one is set. FDANFE_ESC is filled by EmitirNFCe, so a
// print outside it finds null there.
void TDMNFCe::ImprimirDANFCE(int IDNotaFiscal, bool Preview) {
    TImpressaoDANFE imp(FBanco);
    imp.DANFCEImpressora = Preview ? nullptr : FDANFE_ESC;
    imp.Imprimir(IDNotaFiscal, Preview);
}

// Runs the emission, shows its failures and decides what is printed: the DANFCE for a confirmed
// document, the summary after a failure or a send without an answer, neither for a denied one. The
// document is recorded before any DANFCE is printed, so a print given up can be repeated with
// ReemitirNFCe.
void TDMNFCe::EmitirNFCe(int Numero, TREZoNFeDANFeESCPOS* DANFE_ESC, const std::vector<std::string>& Mensagem) {
    FDANFE_ESC = DANFE_ESC;
    bool confirmada = false, falhou = false;
    // FRetomarID is 0 at the counter, which makes EmitirNFCePDV create the note; RetomarNFCe sets
    // it for the length of its call.
    int situacao = 4, id = FRetomarID;
    // On a graphic printer model the summary gets null and so takes the report path of
    // ImprimirResumoNFCe, even if a receipt printer was passed.
    auto resumo = [&] {
        ImprimirComRepeticao("relatório", [&] {
            ImprimirResumoNFCe(Numero, Configuracoes().GetINF_IsModeloGrafico() ? nullptr : DANFE_ESC);
        }, [this](const std::string& t) { Log(t); });
    };
    try {
        EmitirNFCePDV(Numero, confirmada, Mensagem, situacao, id);
    } catch (const std::exception& e) {
        // Keeps the block below from showing a second message and printing a second summary for
        // the same failure.
        falhou = true;
        Log(rtl::Format("EmitirNFCePDV [%d]: %s", {Numero, std::string(e.what())}));
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        // A sale resumed at the start had its summary when it was closed.
        if (!FRetomando) resumo();
    }
    if (!confirmada) {
        // The send came back without a final answer: nothing is recorded,
        // the operator sees what the authority said and gets the summary.
        if (!falhou) {
            const auto& envio = NFE().WebServices().Enviar;
            const std::string texto = rtl::Format("NFC-e não confirmada pelo fisco.\r\n%d - %s", {envio.cStat, envio.xMotivo});
            Log(rtl::Format("EmitirNFCePDV [%d]: %s", {Numero, texto}));
            ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
            if (!FRetomando) resumo();
        }
        return;
    }
    // A denial is recorded as confirmed, with SITUACAO 3, and it is the one outcome this method
    // raises: the caller must learn that the sale may no longer exist.
    if (situacao == 3) {
        std::string alerta =
            "NFCe emitida foi DENEGADA pelo fisco! DANFe NFC-e não será impresso!\r\nRegularize a situação com o fisco.";
        // On unless the setting says otherwise. The text added is empty when the sale was deleted
        // and lists the payments to refund when it was kept.
        if (LerConfiguracaoBool("pdv.excluir_venda_nfce_denegada", true, true, FBanco))
            alerta += TratarVendaDenegada(Numero, id);
        throw EMsgAlertaItem(alerta);
    }
    if (FSemXMLAutorizado) return;   // the authorised document is not at hand
    ImprimirComRepeticao("DANFe NFCe", [&] {
        TCronometro t;
        ImprimirDANFCE(id, false);
        Log(rtl::Format("ImprimirNFCe [%7.7d]: %ds", {Numero, t.Segundos()}));
    }, [this](const std::string& t) { Log(t); });
}

// Joins two sources without listing a card twice: the shared payment rows come first and their
// identifications are remembered; a terminal record with one of them is then left out.
std::vector<std::string> TDMNFCe::PagamentosAEstornar(int Numero, int IDNotaFiscal) {
    std::vector<std::string> linhas;
    std::set<std::string> autorizacoes;
    for (const TPagamentoAEstornar& p : PagamentosAEstornarVenda(FBanco, Numero, IDNotaFiscal)) {
        autorizacoes.insert(p.Identificacao);
        linhas.push_back(DescreverPagamentoAEstornar(p, "pela tela de vendas do QUARVERP", "pelo menu Administrador TEF"));
    }
    // A card the terminal approved is paid whatever the sale's row kept of it.
    if (BancoCartoes && BancoCartoes->Connected()) {
        db::TIBTransaction tr(BancoCartoes);
        db::TTransactionGuard leitura(tr);
        db::TIBSQL q(BancoCartoes, &tr);
        q.SQL().SetText("select VALOR, AUTORIZACAO, NSU from PAGAMENTOS where NUMERO = :NUMERO order by ID");
        q.ParamByName("NUMERO")->SetAsInteger(Numero);
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            TPagamentoAEstornar p;
            p.Tipo = TPagamentoAEstornar::Cartao;
            p.Valor = q.Fields(0)->AsCurrency();
            p.Identificacao = rtl::Trim(q.Fields(1)->AsString());
            // For example, a record with authorisation 012345 is skipped when a shared row gave
            // 012345. A record without an authorisation cannot be matched, so it is listed under
            // its NSU: a possible repeat is preferred to a payment left out.
            if (!p.Identificacao.empty() && autorizacoes.count(p.Identificacao)) continue;
            if (p.Identificacao.empty()) p.Identificacao = "NSU " + rtl::Trim(q.Fields(2)->AsString());
            linhas.push_back(DescreverPagamentoAEstornar(p, "", "pelo menu Administrador TEF"));
        }
        q.Close();
    }
    return linhas;
}

std::string TDMNFCe::TratarVendaDenegada(int Numero, int IDNotaFiscal) {
    // Looked up before anything is deleted, since an empty list is the condition for removing the
    // sale.
    const std::vector<std::string> pagamentos = PagamentosAEstornar(Numero, IDNotaFiscal);
    if (pagamentos.empty()) {
        if (DMVenda) DMVenda->ExcluirVenda(Numero, 0, "NFCe denegada pelo fisco!");
        return {};
    }
    // Money received stays with its sale, which no longer waits for a note.
    NaTransacaoPropria(FBanco, [&](db::TIBSQL& q) {
        q.SQL().SetText("update VENDAS set EMITIUCUPOM = 'N' where NUMERO = :NUMERO and EMITIUCUPOM = 'X'");
        q.ParamByName("NUMERO")->SetAsInteger(Numero);
        q.ExecQuery();
    });
    std::string texto = rtl::Format("\r\nA venda %d tem pagamento confirmado e não foi excluída: ela foi desvinculada "
                                    "da NFC-e denegada.\r\nEstorne antes de excluir a venda:",
                                    {Numero});
    // Starts on a new line because EmitirNFCe appends the whole text to the denial alert.
    for (const std::string& l : pagamentos) texto += "\r\n- " + l;
    Log(rtl::Format("EmitirNFCePDV [%d]: %s", {Numero, texto}));
    return texto;
}

void TDMNFCe::ImprimirResumoNFCe(int Numero, TREZoNFeDANFeESCPOS* DANFE_ESC) {
    db::TIBQuery q(FBanco);
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(FBanco));
    db::TTransactionGuard leitura(*q.Transaction());
    // The total is taken from the sale, not from the note: a subtotal of 100.00 with 10.00 of
    // discount and 5.00 of exchange credit gives 85.00.
    q.SQL().SetText(
        "select vn.ID_NOTAFISCAL\n, n.SERIE\n, n.NUMERO\n, v.DATA\n, v.HORA\n"
        ", v.SUBTOTAL - v.VDESCONTO - v.CREDITOTROCAS TOTALGERAL\nfrom VENDAS v\n"
        "left join VENDAS_NOTASFISCAIS vn on (vn.NUMERO = v.NUMERO)\n"
        "left join NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\nwhere v.NUMERO = :NUMERO\n"
        "and n.MODELO = :MODELO");
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    q.ParamByName("MODELO")->SetAsString("65");
    q.Open();
    std::vector<std::string> linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        // A series that is missing or not a number becomes 0 and is printed as three blanks, which
        // keeps the columns aligned; series 1 prints as 001 and note 45 as 000000045.
        const int serie = rtl::StrToIntDef(rtl::Trim(q.FieldByName("SERIE")->AsString()), 0);
        const int numero = q.FieldByName("NUMERO")->AsInteger();
        const std::string total = rtl::FormatCurr(",0.00", q.FieldByName("TOTALGERAL")->AsCurrency());
        // The total is right-aligned in nine columns: a text of five characters gets four blanks
        // before it. A longer one gets none, the max keeping the count from going negative, and is
        // printed whole.
        linhas.push_back(rtl::Format(
            "%7.7d %s %s %s %s %s",
            {Numero, serie < 1 ? std::string("   ") : rtl::Format("%3.3d", {serie}),
             numero < 1 ? std::string(9, ' ') : rtl::Format("%9.9d", {numero}),
             rtl::FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA")->AsDateTime()),
             rtl::FormatDateTime("hh:nn", q.FieldByName("HORA")->AsDateTime()),
             std::string(std::max(0, 9 - rtl::Length(total)), ' ') + total}));
    }
    q.Close();
    // The reading ends before the print, so a slow printer or an open dialog does not hold the
    // transaction.
    leitura.Commit();
    // Without a receipt printer the graphic report is used. A cancelled report is raised as an
    // error, which ImprimirComRepeticao turns into the question whether to try again.
    if (DANFE_ESC) DANFE_ESC->ImprimirRelatorio(linhas, 1, true);
    else if (!DMRelatorio().Imprimir(linhas, false)) throw rtl::Exception("Impressão cancelada");
}

void TDMNFCe::ReemitirNFCe(int Numero) {
    db::TIBQuery q(FBanco);
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(FBanco));
    db::TTransactionGuard leitura(*q.Transaction());
    // The column REPOSITORIO_ID here is a flag, 1 when the note has an XML and 0 when not, and no
    // longer the ID. Situations 0 and 4 let in authorised and contingency notes and keep denied
    // ones out.
    q.SQL().SetText(
        "select vn.ID_NOTAFISCAL\n, IIF(n.REPOSITORIO_ID is null, 0, 1) REPOSITORIO_ID\nfrom VENDAS_NOTASFISCAIS vn\n"
        "inner join NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\nwhere vn.NUMERO = :NUMERO\n"
        "and n.MODELO = :MODELO\nand n.SITUACAO in (0, 4)");
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    q.ParamByName("MODELO")->SetAsString("65");
    q.Open();
    std::vector<std::pair<int, int>> notas;
    for (q.First(); !q.Eof(); q.Next())
        notas.emplace_back(q.FieldByName("ID_NOTAFISCAL")->AsInteger(), q.FieldByName("REPOSITORIO_ID")->AsInteger());
    q.Close();
    leitura.Commit();
    if (notas.size() > 1) throw rtl::Exception("Há mais de uma NFC-e vinculada ao pedido\rImpressão cancelada.");
    // A note in edition also has SITUACAO 4; the flag tells it from a contingency one, and without
    // an XML it ends in the message below.
    if (notas.size() == 1 && notas[0].second == 1) {
        ImprimirDANFCE(notas[0].first, true);
        return;
    }
    throw rtl::Exception("NFC-e não foi gerada!");
}

// ---- Resuming the sales of an earlier run ---------------------------------------------

std::vector<TDMNFCe::TVendaPendente> TDMNFCe::VendasPendentes(db::TIBDatabase& bd) {
    // The query joins two halves. The first takes sales with no settled note, along with their
    // latest note in edition, if there is one. The second takes contingency notes still without a
    // protocol. A note with SITUACAO 4 and an XML shuts its sale out of the first half, so a sale
    // does not come from both.
    db::TIBQuery q(&bd);
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(&bd));
    db::TTransactionGuard leitura(*q.Transaction());
    // The sale's audit row (written with it) names the station.
    q.SQL().SetText(
        "select v.NUMERO\n"
        ", (select first 1 n.ID_NOTAFISCAL from VENDAS_NOTASFISCAIS vn\n"
        "   inner join NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\n"
        "   where vn.NUMERO = v.NUMERO and n.MODELO = '65' and n.SITUACAO = 4 and n.REPOSITORIO_ID is null\n"
        "   order by n.ID_NOTAFISCAL desc) ID_NOTAFISCAL\n"
        ", 0 OFFLINE\n"
        "from VENDAS v\n"
        "where v.EMITIUCUPOM = 'X'\n"
        "and exists (select 1 from LOG_TABELAS l where l.TABELA = 'VENDAS' and l.TIPO = 'I'\n"
        "  and l.CHAVE = cast(v.NUMERO as varchar(11)) and l.TERMINAL = :TERMINAL)\n"
        "and not exists (select 1 from VENDAS_NOTASFISCAIS vn\n"
        "  inner join NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\n"
        "  where vn.NUMERO = v.NUMERO and n.MODELO = '65'\n"
        "  and (n.SITUACAO <> 4 or n.REPOSITORIO_ID is not null))\n"
        "union all\n"
        "select v.NUMERO, n.ID_NOTAFISCAL, 1\n"
        "from VENDAS v\n"
        "inner join VENDAS_NOTASFISCAIS vn on (vn.NUMERO = v.NUMERO)\n"
        "inner join NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\n"
        "where v.EMITIUCUPOM = 'X' and n.MODELO = '65' and n.SITUACAO = 4 and n.REPOSITORIO_ID is not null\n"
        "and n.NFE_TIPO_EMISSAO = '9' and n.NFE_PROTOCOLO_AUTORIZACAO is null\n"
        "and exists (select 1 from LOG_TABELAS l where l.TABELA = 'VENDAS' and l.TIPO = 'I'\n"
        "  and l.CHAVE = cast(v.NUMERO as varchar(11)) and l.TERMINAL = :TERMINAL)\n"
        "order by 1");
    // Both halves compare this name with the terminal of the sale's insertion row, so one station
    // does not take up the sales another is still closing.
    q.ParamByName("TERMINAL")->SetAsString(NomeComputador());
    q.Open();
    std::vector<TVendaPendente> r;
    for (q.First(); !q.Eof(); q.Next()) {
        TVendaPendente v;
        v.Numero = q.FieldByName("NUMERO")->AsInteger();
        // Null means that the sale has no note yet. It becomes 0, which RetomarNFCe passes on as a
        // new emission and not as a resumption.
        v.IDNotaFiscal = q.FieldByName("ID_NOTAFISCAL")->IsNull() ? 0 : q.FieldByName("ID_NOTAFISCAL")->AsInteger();
        v.Offline = q.FieldByName("OFFLINE")->AsInteger() == 1;
        r.push_back(v);
    }
    q.Close();
    leitura.Commit();
    return r;
}

// Runs the counter's emission with the resumption fields set, then builds the line from what the
// database holds: EmitirNFCe handles most failures itself and returns nothing that would tell the
// outcome.
std::string TDMNFCe::RetomarNFCe(int Numero, int IDNotaFiscal, TREZoNFeDANFeESCPOS* DANFE_ESC,
                                 const std::vector<std::string>& Mensagem) {
    Log(rtl::Format("RetomarNFCe [%7.7d]: nota %d", {Numero, IDNotaFiscal}));
    // Resets the two fields in a destructor, so they are cleared also when EmitirNFCe raises for a
    // denied note. Left set, they would make a later emission on this module resume the wrong note
    // and skip its summary.
    struct TLimpar {
        int& id;
        bool& retomando;
        ~TLimpar() {
            id = 0;
            retomando = false;
        }
    } limpar{FRetomarID, FRetomando};
    FRetomarID = IDNotaFiscal;
    FRetomando = true;
    // Notices of an earlier call on the same module would otherwise be returned for this sale.
    FAvisoOutroConteudo.clear();
    FAvisoRejeicao.clear();
    EmitirNFCe(Numero, DANFE_ESC, Mensagem);
    // The notices say more than the note's row could, so they come before the reading below.
    if (!FAvisoOutroConteudo.empty()) return FAvisoOutroConteudo;
    if (!FAvisoRejeicao.empty()) return FAvisoRejeicao;
    // What the sale has now.
    db::TIBQuery q(FBanco);
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(FBanco));
    db::TTransactionGuard leitura(*q.Transaction());
    q.SQL().SetText(
        "select first 1 n.SITUACAO, n.NFE_TIPO_EMISSAO, n.REPOSITORIO_ID, n.NFE_PROTOCOLO_AUTORIZACAO, n.NUMERO\n"
        "from VENDAS_NOTASFISCAIS vn\ninner join NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\n"
        "where vn.NUMERO = :NUMERO and n.MODELO = '65'\norder by n.ID_NOTAFISCAL desc");
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    q.Open();
    std::string linha;
    // No model-65 note at all, for example when the emission stopped before GerarNotaFiscal had
    // created one.
    if (q.Eof()) {
        linha = rtl::Format("Venda %d: NFC-e não emitida; será retomada na próxima abertura do PDV", {Numero});
    } else {
        const int situacao = q.FieldByName("SITUACAO")->AsInteger();
        const std::string nota = q.FieldByName("NUMERO")->AsString();
        const bool xml = !q.FieldByName("REPOSITORIO_ID")->IsNull();
        // Situation 4 splits on the XML: with one, the note was issued in contingency; without one
        // it falls to the last case, as not concluded.
        if (situacao == 0)
            linha = rtl::Format("Venda %d: NFC-e %s autorizada (protocolo %s)",
                                {Numero, nota, rtl::Trim(q.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString())});
        else if (situacao == 3)
            linha = rtl::Format("Venda %d: NFC-e %s denegada", {Numero, nota});
        else if (situacao == 4 && xml)
            linha = rtl::Format("Venda %d: NFC-e %s emitida em contingência off-line", {Numero, nota});
        else
            linha = rtl::Format("Venda %d: NFC-e %s não concluída; será retomada na próxima abertura do PDV",
                                {Numero, nota});
    }
    q.Close();
    leitura.Commit();
    return linha;
}

// ---- The issuer of the sale screen ------------------------------------------------------

namespace {

// What the sale was recorded with for its NFC-e (the consumer and the lines
// of additional information); false for a sale recorded without them.
bool DadosNFCeDaVenda(db::TIBDatabase& bd, int numero, TDadosClienteCupom& c, std::vector<std::string>& linhas) {
    // When the sale has no row, c and linhas are left as the caller passed them and the result is
    // false.
    db::TIBQuery q(&bd);
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(&bd));
    db::TTransactionGuard leitura(*q.Transaction());
    q.SQL().SetText("select * from VENDAS_NFCE where NUMERO = :NUMERO");
    q.ParamByName("NUMERO")->SetAsInteger(numero);
    q.Open();
    const bool achou = !q.Eof();
    if (achou) {
        auto t = [&](const char* campo) { return q.FieldByName(campo)->AsString(); };
        c.Nome = t("NOME");
        c.CPFCNPJ = t("CPFCNPJ");
        c.IE = t("IE");
        c.Logradouro = t("LOGRADOURO");
        c.Numero = t("NUMERO_ENDERECO");
        c.Complemento = t("COMPLEMENTO");
        c.Bairro = t("BAIRRO");
        c.CEP = t("CEP");
        c.Cidade = t("CIDADE");
        c.UF = t("UF");
        c.AEntregar = q.FieldByName("A_ENTREGAR")->AsInteger() != 0;
        c.AguardarRetirada = q.FieldByName("AGUARDAR_RETIRADA")->AsInteger() != 0;
        linhas.clear();
        const std::string texto = t("MENSAGENS");
        // The text is a JSON array with one string for each line. A blank column is not parsed and
        // gives no lines, which still counts as recorded data.
        if (!rtl::Trim(texto).empty())
            for (const json::TJSONValue& l : json::TJSONArray::Parse(texto)) linhas.push_back(l.AsString());
    }
    q.Close();
    leitura.Commit();
    return achou;
}

// Adapts TDMNFCe to the interface the sale screen knows. It keeps nothing between calls but
// preparar_ and makes a new module for each operation, so no flag or notice passes from one sale
// to another.
class TEmissorNFCePDV : public TEmissorNFCe {
public:
    explicit TEmissorNFCePDV(std::function<void(TDMNFCe&)> preparar) : preparar_(std::move(preparar)) {}
    // True means that the emission ended without raising, not that the note was authorised:
    // failures EmitirNFCe has shown to the operator count as true too. False comes with motivo
    // filled.
    bool EmitirNFCe(const TPedidoNFCe& pedido, std::string& motivo) override {
        try {
            TDMNFCe m(DMDados ? &DMDados->ConexaoQUARV : nullptr);
            if (preparar_) preparar_(m);
            // The module keeps the pointer and not a copy; pedido outlives it, as m ends with this
            // call.
            m.ClienteCupom = pedido.Cliente;
            m.SetForcarContingenciaOffLine(pedido.ForcarContingencia);
            TREZoNFeDANFeESCPOS esc;
            esc.PosPrinter = pedido.Impressora;
            // Without a printer null is passed, not an esc with an empty PosPrinter, because null
            // is what selects the graphic printouts.
            m.EmitirNFCe(pedido.Numero, pedido.Impressora ? &esc : nullptr, pedido.Mensagens);
            return true;
        } catch (const EMsgAlertaItem&) {
            // Passed on as it is, ahead of the general handler, so the sale screen can tell a
            // denied note from a failure described in motivo.
            throw;
        } catch (const std::exception& e) {
            motivo = e.what();
            return false;
        }
    }

    void ReemitirNFCe(int numero) override {
        TDMNFCe m(DMDados ? &DMDados->ConexaoQUARV : nullptr);
        if (preparar_) preparar_(m);
        m.ReemitirNFCe(numero);
    }

    // Goes through this station's pending sales one at a time and returns the lines for the
    // operator. The two flags below carry what one sale revealed to the next ones, so that a dead
    // connection or an expired certificate is not paid for at each sale.
    std::vector<std::string> RetomarVendas(dev::TREZoPosPrinter* impressora) override {
        db::TIBDatabase* bd = DMDados ? &DMDados->ConexaoQUARV : nullptr;
        if (!bd) return {};
        std::vector<std::string> mensagens;
        // Used for sales recorded without their own NFC-e data; the others bring the lines they
        // were closed with.
        if (!rtl::Trim(Configuracoes().DocFiscal_Mensagem).empty())
            mensagens.push_back(Configuracoes().DocFiscal_Mensagem);
        std::vector<std::string> linhas;
        bool semResposta = false, certificadoVencido = false;
        for (const TDMNFCe::TVendaPendente& v : TDMNFCe::VendasPendentes(*bd)) {
            // An expired certificate signs none of them: told once, the
            // others wait without a message each.
            if (certificadoVencido) {
                linhas.push_back(rtl::Format(
                    "Venda %d: certificado digital expirado; a NFC-e será retomada na próxima abertura do PDV",
                    {v.Numero}));
                continue;
            }
            // Once the authority gave no answer, the notes that must be asked
            // first wait for the next start (each question would wait for
            // its time-out); a sale without a note goes on as at the counter.
            if (semResposta && (v.Offline || v.IDNotaFiscal > 0)) {
                // A contingency note is skipped without a line: its document is already issued,
                // and this query only looks for an earlier authorisation.
                if (!v.Offline)
                    linhas.push_back(rtl::Format(
                        "Venda %d: SEFAZ sem resposta; a NFC-e será retomada na próxima abertura do PDV", {v.Numero}));
                continue;
            }
            // Another run still closing it keeps it.
            const auto trava = TravarVenda(v.Numero);
            if (!trava) continue;
            // Declared outside the try, so the flags of a module whose emission raised can still
            // be read below.
            std::unique_ptr<TDMNFCe> modulo;
            try {
                modulo = std::make_unique<TDMNFCe>(bd);
                TDMNFCe& m = *modulo;
                if (preparar_) preparar_(m);
                // The consumer and the lines the sale was recorded with: the
                // document built again is the one the closing built.
                TDadosClienteCupom cliente;
                std::vector<std::string> daVenda;
                const bool gravados = DadosNFCeDaVenda(*bd, v.Numero, cliente, daVenda);
                // cliente ends with the try block while the module lives on, so ClienteCupom must
                // not be used after it. A recorded sale also uses its own lines even when there
                // are none, without falling back to the general message.
                if (gravados) m.ClienteCupom = &cliente;
                const std::vector<std::string>& linhasNFCe = gravados ? daVenda : mensagens;
                TREZoNFeDANFeESCPOS esc;
                esc.PosPrinter = impressora;
                const std::string linha =
                    v.Offline ? m.RegistrarOfflineAutorizada(v.Numero, v.IDNotaFiscal, linhasNFCe)
                              : m.RetomarNFCe(v.Numero, v.IDNotaFiscal, impressora ? &esc : nullptr, linhasNFCe);
                if (!linha.empty()) linhas.push_back(linha);
            } catch (const std::exception& e) {
                // A failure becomes the line of its own sale, and the loop goes on with the next
                // one.
                linhas.push_back(rtl::Format("Venda %d: %s", {v.Numero, std::string(e.what())}));
            }
            // Both flags are only ever raised here, never lowered: one sale without an answer, or
            // one expired certificate, holds for the rest of the run.
            if (modulo && modulo->SemRespostaDaSEFAZ()) semResposta = true;
            if (modulo && !modulo->CertificadoValido()) certificadoVencido = true;
        }
        return linhas;
    }

private:
    std::function<void(TDMNFCe&)> preparar_;
};

}  // namespace

// The issuer is shared with the registry, which keeps it and its preparar after this call returns;
// whatever preparar captures must live as long.
void RegistrarEmissorNFCePDV(std::function<void(TDMNFCe&)> preparar) {
    RegistrarEmissorNFCe(std::make_shared<TEmissorNFCePDV>(std::move(preparar)));
}

}  // namespace quarv::pdv
