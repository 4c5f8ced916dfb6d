// What the company tells the authority about an issued manifest: its
// status, the sending of those issued in contingency, cancellation, closing,
// and the driver, document and payment events recorded for sending; the
// DAMDFE by e-mail.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/invoices/issuing/DocumentosFiscais.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeConfiguracoes.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/REZoMDFeWebServices.h"
#include "fiscal/printouts/ImpressaoDAMDFEDados.h"
#include "business/transport/ManifestoDados.h"
#include "business/transport/ManifestoDialogos.h"
#include "business/transport/ManifestoPagamentos.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/net/Smtp.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/CidadesDados.h"

namespace quarv {

using db::TDataSet;
using namespace mdfe;

// The authority's answer to one event, copied out by enviarEvento() so that it no longer depends
// on the component. An empty nProt means the event was not registered, and the callers then store
// nothing.
struct TDMManifesto::TResultadoEvento {
    int cStat = 0;
    std::string xMotivo, nProt, XML, NomeArquivo;
    rtl::TDateTime dhRegEvento = 0;
};

namespace {

// Trimmed, so a column holding only blanks counts as empty in the many .empty() tests below.
std::string evCampo(TDataSet& d, const char* c) { return rtl::Trim(d.FieldByName(c)->AsString()); }
// An open dataset with at least one row. The Active() test comes first, so a closed dataset is
// never asked whether it is empty.
bool evComLinha(TDataSet& d) { return d.Active() && !d.IsEmpty(); }
// A current row that is not being edited or inserted. Cancelling, closing and e-mailing ask for
// this, so that their work starts from the row as stored and not from half-typed changes.
bool evNavegando(TDataSet& d) { return evComLinha(d) && d.State() == db::TDataSetState::dsBrowse; }
const char* const SemChave = "Manifesto não processado. Falta chave do MDF-e";

// Puts the component's message display back however the work ends.
class TVisualizar {
public:
    TVisualizar(TREZoMDFe& c, bool valor) : ws_(c.Configuracoes().WebServices()), antes_(ws_.Visualizar) {
        ws_.Visualizar = valor;
    }
    // Runs on a throw as well, so a failed query cannot leave the display setting changed for the
    // next user of the component.
    ~TVisualizar() { ws_.Visualizar = antes_; }

private:
    // Declared before antes_ on purpose: members are initialised in this order, and antes_ is read
    // through ws_.
    TWebServicesConf& ws_;
    bool antes_;
};

}  // namespace

// Puts the current row's document in the component, in place of whatever it held. After it
// returns, Manifestos()[0] is valid; an empty or unreadable XML ends in the exception instead.
void TDMManifesto::carregarXMLArmazenado() {
    FMDFe->Manifestos().Clear();
    if (!FMDFe->Manifestos().LoadFromString(TabelaPrincipal.FieldByName("MDFE_XML")->AsString()) ||
        FMDFe->Manifestos().Count() == 0)
        throw rtl::Exception("Este não é um arquivo de MDF-e válido");
}

// Starts an edit only from browse state. A row already in edit or insert goes on as it is, so
// several steps may call this before a single Gravar().
void TDMManifesto::editarLinha() {
    if (TabelaPrincipal.State() == db::TDataSetState::dsBrowse) TDMCadastro1xNQUARV::Alterar();
}

// ---- Status ----

int TDMManifesto::ConsultarSituacaoMDFe(bool Visualizar, bool CorrigirTipoEmissao) {
    // Asks the authority for the manifest's status and brings the row in line with it. Returns the
    // status code received, or -1 when there is no current row; statuses without a case below
    // change nothing and are just handed back.
    TDataSet& m = TabelaPrincipal;
    if (!evComLinha(m)) return -1;
    if (evCampo(m, "MODELO") != "58") throw rtl::Exception("Este não é um MDF-e (modelo 58)");
    // A manifest sent whose answer was never recorded is asked for as it
    // went out, whatever the row holds now.
    if (evCampo(m, "MDFE_CHAVE").empty() && resolverEnvioGuardado())
        return evCampo(m, "MDFE_PROTOCOLO_AUTORIZACAO").empty() ? 217 : 100;
    // From here on the query works on the stored XML, so a row without one cannot go further.
    if (m.FieldByName("MDFE_XML")->IsNull() || m.FieldByName("MDFE_XML")->AsString().empty())
        throw rtl::Exception("MDF-e não foi gerado");
    // Declared outside the block because the block also bounds TVisualizar: the display setting is
    // back to its old value before anything is saved or queried again.
    int cStat = 0;
    {
        TVisualizar v(*FMDFe, Visualizar);
        carregarXMLArmazenado();
        try {
            FMDFe->Consultar();
        } catch (const std::exception&) {
            // An answer that is not a success is read below; no answer at all
            // is the error.
            if (FMDFe->WebServices().Consulta.cStat == 0) throw;
        }
        // A non-zero status outlives the swallowed exception, so a refusal reaches the switch like
        // any other answer.
        cStat = FMDFe->WebServices().Consulta.cStat;
    }
    Manifesto& doc = FMDFe->Manifestos()[0];
    // Wraps one change to the row: open the edit, run f, save. An exception from f is held until
    // Gravar() has run and is then rethrown, so the caller still learns of it.
    auto escrever = [&](const std::function<void()>& f) {
        editarLinha();
        std::exception_ptr erro;
        try {
            f();
        } catch (...) {
            erro = std::current_exception();
        }
        Gravar();
        if (erro) std::rethrow_exception(erro);
    };
    // Read before any write, to compare the row as it stood with the answer.
    const int situacao = m.FieldByName("SITUACAO")->AsInteger();
    switch (cStat) {
        case 100:
            // The row already says all this answer could add: key, protocol and situation 0.
            // Leaving it alone avoids a needless save, which could also reload the list.
            if (!evCampo(m, "MDFE_CHAVE").empty() && !evCampo(m, "MDFE_PROTOCOLO_AUTORIZACAO").empty() && situacao == 0)
                break;
            escrever([&] {
                m.FieldByName("MDFE_XML")->SetAsString(doc.XMLOriginal());
                if (doc.Processado()) {
                    const TProcMDFe& p = doc.MDFe().procMDFe;
                    // The key comes from the protocol; when that carries none, the document's own
                    // identifier takes its place.
                    m.FieldByName("MDFE_CHAVE")->SetAsString(p.chMDFe.empty() ? doc.NumID() : p.chMDFe);
                    m.FieldByName("MDFE_PROTOCOLO_AUTORIZACAO")->SetAsString(p.nProt);
                    // Without a protocol there is no receipt time to trust, so the date already in
                    // the row stays.
                    if (!p.nProt.empty()) m.FieldByName("MDFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(p.dhRecbto);
                }
                m.FieldByName("SITUACAO")->SetAsInteger(0);
            });
            break;
        case 101:
        case 102:
        case 110:
        case 132: {
            // 101 gives 1, the value CancelarMDFe() writes, and 132 gives 5, the one
            // EncerrarMDFe() writes; 102 gives 2 and 110 gives 3. The row is saved only if its
            // value differs, so asking again about a cancelled manifest writes nothing.
            const int nova = cStat == 101 ? 1 : cStat == 102 ? 2 : cStat == 110 ? 3 : 5;
            if (situacao != nova) escrever([&] { m.FieldByName("SITUACAO")->SetAsInteger(nova); });
            break;
        }
        case 216:
        case 562:
        case 613:
            // With the flag off these answers are only returned. That is also what ends the retry
            // below.
            if (!CorrigirTipoEmissao) break;
            escrever([&] {
                const int tipo = m.FieldByName("TIPO_EMISSAO")->AsInteger();
                // 3 - tipo swaps the two emission types: 1 becomes 2 and 2 becomes 1. Any other
                // value is left as it is.
                if (tipo == 1 || tipo == 2) m.FieldByName("TIPO_EMISSAO")->SetAsInteger(3 - tipo);
            });
            // The document is built again after the type was saved, then signed, then validated.
            // Its XML is stored only once all three have returned, so a document that fails
            // validation does not replace the stored one.
            GerarMDFe();
            FMDFe->Manifestos().Assinar();
            FMDFe->Manifestos().Validar();
            // Taken from the list again, since doc was bound before GerarMDFe(). It must be saved
            // before the next query, which reloads the XML from the row.
            escrever([&] { m.FieldByName("MDFE_XML")->SetAsString(FMDFe->Manifestos()[0].XMLAssinado()); });
            // Asks once more with the correction off, so the type is swapped at most once: a
            // second 562, for example, is returned to the caller instead of swapping back.
            return ConsultarSituacaoMDFe(Visualizar, false);
        default: break;
    }
    return cStat;
}

// ---- Contingency ----

void TDMManifesto::TransmitirMDFeContingencia() {
    TDataSet& m = TabelaPrincipal;
    // Sends only what was issued in contingency (emission type 2), has its XML and still lacks a
    // protocol. Any other row is passed over without an error, so a caller has to look at the
    // protocol to know whether something was authorised.
    if (!evComLinha(m) || m.FieldByName("MDFE_XML")->IsNull() || m.FieldByName("MDFE_XML")->AsString().empty() ||
        !evCampo(m, "MDFE_PROTOCOLO_AUTORIZACAO").empty() || m.FieldByName("TIPO_EMISSAO")->AsInteger() != 2 ||
        evCampo(m, "MODELO") != "58")
        return;
    TWebServices& ws = FMDFe->WebServices();
    {
        TVisualizar v(*FMDFe, false);
        carregarXMLArmazenado();
        try {
            // The manifest's ID serves as the batch number.
            ws.Envia(m.FieldByName("ID")->AsInteger(), true);
        } catch (const std::exception&) {
            // Status 0 means no answer came, and the error goes on. With any other status the
            // answer is dealt with by the switch below, which has its own message for the
            // refusals.
            if (ws.Enviar.cStat == 0) throw;
        }
    }
    const int cStat = ws.Enviar.cStat;
    // doc and p refer to data inside the component, so the row is filled from them before the
    // component is used for anything else.
    Manifesto& doc = FMDFe->Manifestos()[0];
    const TProcMDFe& p = doc.MDFe().procMDFe;
    switch (cStat) {
        case 100:
        case 101:
        case 110:
        case 132:
        case 301:
        case 302:
        case 303: {
            editarLinha();
            // These answers settle the document, so its XML, protocol and key are stored together
            // with the situation.
            m.FieldByName("MDFE_XML")->SetAsString(doc.XMLOriginal());
            m.FieldByName("MDFE_PROTOCOLO_AUTORIZACAO")->SetAsString(p.nProt);
            m.FieldByName("MDFE_CHAVE")->SetAsString(p.chMDFe.empty() ? doc.NumID() : p.chMDFe);
            if (!p.nProt.empty()) m.FieldByName("MDFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(p.dhRecbto);
            // 100 gives 0, 101 gives 1 and 132 gives 5; the remaining ones of this group, 110,
            // 301, 302 and 303, all give 3.
            m.FieldByName("SITUACAO")->SetAsInteger(cStat == 100 ? 0 : cStat == 101 ? 1 : cStat == 132 ? 5 : 3);
            // The authority has already answered, so a refused save must not pass in silence. In a
            // batch run the exception is counted and logged by AutorizarMDFePendentes().
            if (!Gravar()) throw rtl::Exception("Erro ao gravar a autorização do MDF-e");
            // Shown only for the answers stored as 3, and after the save, so the row does not wait
            // for the user to close the message.
            if (cStat != 100 && cStat != 101 && cStat != 132) ui::MessageDlg(ws.Enviar.Msg, ui::mtWarning, ui::mbOK);
            break;
        }
        case 102:
            editarLinha();
            // Only the situation changes here: no key or protocol is written, so the batch run
            // still counts this manifest as not authorised.
            m.FieldByName("SITUACAO")->SetAsInteger(2);
            Gravar();
            break;
        // No other answer touches the row. It keeps its XML and its missing protocol, and so stays
        // among the pending ones for a later run.
        default: throw rtl::Exception(ws.Enviar.Msg);
    }
}

// Goes through the manifests still without a protocol: query each one, transmit it if the
// authority does not have it, and judge the result by the protocol in the row. An error in one
// manifest is logged and counted, and the run goes on to the next.
void TDMManifesto::AutorizarMDFePendentes() {
    TDataSet& m = TabelaPrincipal;
    // The filter is replaced and the list reloaded further down, which cannot be done under an
    // open edit.
    if (db::InEditModes(m.State())) throw rtl::Exception("Operação não permitida. Dados em edição");
    // Frees the progress window on every way out, exceptions included.
    struct TLiberar {
        TFProgresso* p;
        ~TLiberar() { ui::Free(p); }
    } progresso{TFProgresso::Inicializar("Autorizando MDF-e's emitidos em contingência", 0, true)};
    // First the manifests sent whose answer was never recorded.
    const int retomados = RetomarEnviosPendentes();
    // From here the filter is this run's own. Situations 1, 2, 3 and 5, written by the query and
    // the transmission, fall outside it, so a manifest found cancelled or closed is not tried
    // again next time.
    FFiltro.Clear();
    for (const char* l : {"MANIFESTO.MODELO = '58'", "and MANIFESTO.MDFE_XML is not null",
                          "and MANIFESTO.MDFE_PROTOCOLO_AUTORIZACAO is null", "and MANIFESTO.SITUACAO in (0, 4)"})
        FFiltro.Add(l);
    AplicarFiltro();
    if (!m.Active()) m.Open();
    // The rows to handle, taken first: each save may reload the list.
    std::vector<int> ids;
    for (m.First(); !m.Eof(); m.Next()) ids.push_back(m.FieldByName("ID")->AsInteger());
    progresso.p->SetMaxValue(static_cast<int>(ids.size()));
    progresso.p->SetProgresso(0);
    // The resumed ones count from the start: 2 resumed and 3 authorised in the loop are reported
    // as 5.
    int autorizados = retomados, erros = 0;
    for (int id : ids) {
        // Looked at between manifests, so the one in hand is finished before the run stops.
        if (progresso.p->Parar()) break;
        if (!m.Locate("ID", rtl::Variant(id))) {
            // A save shows only the row it saved: the list again.
            AplicarFiltro();
            // A row that even the reapplied filter does not show is no longer pending. It is
            // skipped and counts neither as authorised nor as an error.
            if (!m.Active() || !m.Locate("ID", rtl::Variant(id))) continue;
        }
        // Copied now because the calls below may move or reload the list, while the progress and
        // log texts need this manifest's numbers.
        const std::string modelo = evCampo(m, "MODELO"), serie = evCampo(m, "SERIE"), numero = evCampo(m, "NUMERO");
        try {
            // Nothing is displayed during the batch, and the emission type may be corrected.
            const int cStat = ConsultarSituacaoMDFe(false, true);
            // This answer ends the whole run, since going on would send still more requests.
            // Marking the stop as ppSistema is what makes the handler below rethrow instead of
            // counting one more error.
            if (cStat == 656) {
                progresso.p->SetTipoParada(ppSistema);
                progresso.p->SetParar(true);
                throw rtl::Exception("Consumo indevido detectado. Tente novamente em 1 hora");
            }
            // The two answers that lead to transmission. 217 is also what the query returns for a
            // resumed sending that still has no protocol. The row is located again first, because
            // TransmitirMDFeContingencia() works on the current row and the query may have saved.
            if (cStat == 124 || cStat == 217) {
                if (!m.Locate("ID", rtl::Variant(id))) throw rtl::Exception("Manifesto não localizado");
                TransmitirMDFeContingencia();
            }
            // Located once more: the transmission saves too, and the protocol must be read from
            // this manifest and not from a neighbour.
            if (!m.Locate("ID", rtl::Variant(id))) throw rtl::Exception("Manifesto não localizado");
            // Authorised only when it ends with its protocol.
            const std::string protocolo = evCampo(m, "MDFE_PROTOCOLO_AUTORIZACAO");
            // The number shown is the query's answer, not the transmission's: after a query giving
            // 217 and a transmission giving 102, the text says 217.
            if (protocolo.empty()) throw rtl::Exception(rtl::Format("MDF-e não autorizado (%d)", {cStat}));
            ++autorizados;
            progresso.p->SetStatus(rtl::Format("Serie: %s Número: %s : Protocolo: %s", {serie, numero, protocolo}));
        } catch (const EProcessoInterrompido&) {
            // An interruption ends the run and is not one manifest's error. This handler has to
            // stay ahead of the general one, which would catch it first if it derives from
            // std::exception.
            throw;
        } catch (const std::exception& e) {
            // Set only where the run itself decided to stop, so that error leaves the loop and the
            // closing summary is not shown.
            if (progresso.p->TipoParada() == ppSistema) throw;
            // Keeps the log entry on one line. Each line feed becomes a space and then each
            // carriage return a slash between spaces, so a Windows line break leaves a slash as
            // separator.
            std::string texto = rtl::StringReplace(e.what(), "\n", " ", rtl::rfReplaceAll);
            texto = rtl::StringReplace(texto, "\r", " / ", rtl::rfReplaceAll);
            quarv::GravarLog(rtl::Format("%s : [%s-%s-%s] : %s",
                                         {std::string("TransmitirMDFeContingencia"), modelo, serie, numero, texto}));
            ++erros;
            progresso.p->SetStatus(rtl::Format("Série: %s Número: %s : Erro na autorização do MDF-e", {serie, numero}));
        }
        // Reached after success and error alike, so the bar measures manifests handled and not
        // manifests authorised.
        progresso.p->IncProgresso();
    }
    // The window goes before the summary is shown. The pointer is then cleared so that the
    // destructor of progresso does not free the same window a second time.
    ui::Free(progresso.p);
    progresso.p = nullptr;
    if (autorizados + erros > 0)
        ui::MessageDlg(rtl::Format("Processamento de MDF-e's pendentes concluído.\r\n\r\n%d manifestos autorizados\r\n%d "
                                   "manifestos com erro na autorização",
                                   {autorizados, erros}),
                       ui::mtInformation, ui::mbOK);
    else
        ui::MessageDlg("Nenhum MDF-e pendente de autorização", ui::mtInformation, ui::mbOK);
}

// ---- Events ----

TDMManifesto::TResultadoEvento TDMManifesto::enviarEvento(int64_t Lote) {
    // Sends the single event the caller has prepared. Each caller clears the event list and adds
    // exactly one, which is why only entry 0 is read back.
    FMDFe->EnviarEvento(Lote);
    const TRetInfEvento& r = FMDFe->EventoMDFe().Evento[0].RetInfEvento;
    TResultadoEvento e;
    e.cStat = r.cStat;
    e.xMotivo = r.xMotivo;
    // Trimmed because the callers take an empty protocol as the sign that nothing was registered.
    e.nProt = rtl::Trim(r.nProt);
    e.XML = r.XML;
    e.NomeArquivo = r.NomeArquivo;
    e.dhRegEvento = r.dhRegEvento;
    // The user sees the answer whether the event was accepted or refused; the callers therefore
    // just stop on a refusal, without a message of their own.
    ui::MessageDlg(rtl::Format("Resultado do processamento do evento obtido:\r\n\r\n%d-%s\r\n\r\nNúmero do protocolo: %s",
                               {e.cStat, e.xMotivo, e.nProt}),
                   ui::mtInformation, ui::mbOK);
    return e;
}

namespace {
std::string evArquivoEvento(TREZoMDFe& c, const std::string& Nome, const std::string& NomeArquivo,
                            const std::string& XML) {
    // The file the component already wrote is preferred. Only when it gave no name, or the file is
    // not there, is the XML saved under the events path with the name built by the caller.
    if (!NomeArquivo.empty() && rtl::FileExists(NomeArquivo)) return NomeArquivo;
    return GuardarXMLEventoDFe(c.Configuracoes().Arquivos().PathEvento, Nome, "-procEventoMDFe.xml", XML);
}
}  // namespace

// Records an event kept on the manifest's own row. The authority has already registered it and
// that cannot be taken back, so a failure here ends in an exception that gives the user the
// protocol and the place of the XML.
void TDMManifesto::gravarEvento(const TResultadoEvento& r, const std::string& Nome,
                                const std::function<void()>& Escrever) {
    bool gravado = false;
    std::string erro;
    try {
        editarLinha();
        Escrever();
        gravado = Gravar();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    // Both kinds of failure arrive below: an exception, whose text is in erro, and a Gravar() that
    // returned false, which leaves erro empty and the message without that part.
    if (gravado) return;
    const std::string arquivo = evArquivoEvento(*FMDFe, Nome, r.NomeArquivo, r.XML);
    throw rtl::Exception(rtl::Format("Erro ao gravar o evento do MDF-e%s\r\n\r\nO evento foi registrado na SEFAZ "
                                     "(protocolo %s); o XML do evento foi salvo em %s",
                                     {erro.empty() ? std::string() : ": " + erro, r.nProt, arquivo}));
}

// Records an event by SQL instead of through the datasets. The statement must have the four
// parameters set below, and Sequencial is passed only when it also has :SEQUENCIAL_EVENTO. Unlike
// gravarEvento(), a failure is shown and not thrown, so the callers go on to reload their rows.
void TDMManifesto::gravarEventoDetalhe(const TResultadoEvento& r, const std::string& Nome, const std::string& SQL,
                                       int Id, const int* Sequencial) {
    try {
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            // The XML is stored through the same transaction as the update, so the row's
            // REPOSITORIO_ID and the XML it points to belong to one piece of work.
            const int repositorio = TDMRepositorioXML::GravarXML(r.XML, *q.Transaction());
            q.SQL().SetText(SQL);
            q.ParamByName("PROTOCOLO_AUTORIZACAO")->SetAsString(r.nProt);
            q.ParamByName("DATAHORA_AUTORIZACAO")->SetAsDateTime(r.dhRegEvento);
            q.ParamByName("REPOSITORIO_ID")->SetAsInteger(repositorio);
            q.ParamByName("ID")->SetAsInteger(Id);
            if (Sequencial) q.ParamByName("SEQUENCIAL_EVENTO")->SetAsInteger(*Sequencial);
            q.ExecQuery();
        });
    } catch (const std::exception& e) {
        const std::string arquivo = evArquivoEvento(*FMDFe, Nome, r.NomeArquivo, r.XML);
        ui::MessageDlg(rtl::Format("Erro ao gravar o evento do MDF-e: %s\r\n\r\nO evento foi registrado na SEFAZ "
                                   "(protocolo %s); o XML do evento foi salvo em %s",
                                   {std::string(e.what()), r.nProt, arquivo}),
                       ui::mtError, ui::mbOK);
    }
}

// The manifest's ID followed by the sequence in at least two digits: ID 123 and sequence 4 give
// 12304. Sequences start at 1, so this differs from the 12300 that cancelling or closing the same
// manifest uses.
int64_t TDMManifesto::loteInclusao(int Sequencial) {
    return std::stoll(TabelaPrincipal.FieldByName("ID")->AsString() + rtl::Format("%.2d", {Sequencial}));
}

// Cancels the current manifest: makes sure it has a key, asks for the reason, sends the event and
// records it on the row. Every refusal by the user before the sending leaves row and authority
// untouched.
void TDMManifesto::CancelarMDFe() {
    TDataSet& m = TabelaPrincipal;
    if (!evNavegando(m)) return;
    if (m.FieldByName("MDFE_XML")->IsNull() || m.FieldByName("MDFE_XML")->AsString().empty())
        throw rtl::Exception("MDF-e não foi gerado");
    if (evCampo(m, "MDFE_CHAVE").empty()) {
        if (Confirmar("MDF-e não processado. Não consta chave do MDF-e\r\n\r\nDeseja fazer a consulta da situação do "
                      "MDF-e?"))
            ConsultarSituacaoMDFe(true, true);
        // Without a key the authority cannot tell the document: stop rather
        // than send an event that must be refused.
        if (evCampo(m, "MDFE_CHAVE").empty())
            throw rtl::Exception("MDF-e sem chave de acesso: consulte a situação do MDF-e antes de cancelar.");
    }
    // Loaded only now, because the query above may have stored a newer XML in the row.
    carregarXMLArmazenado();
    std::string justificativa;
    if (!ui::InputQuery("Cancelamento de MDF-e", "Justificativa para o cancelamento:", justificativa)) return;
    if (!Confirmar(rtl::Format("Você informou a justificativa: %s\r\n\r\nConfirma o cancelamento do MDF-e?",
                               {justificativa}),
                   true))
        return;
    const std::string chave = evCampo(m, "MDFE_CHAVE");
    TEventoMDFe& eventos = FMDFe->EventoMDFe();
    eventos.Evento.Clear();
    TInfEvento& ev = eventos.Evento.New().InfEvento;
    // An access key begins with the issuer state's two-digit code, so a key starting with 35 gives
    // 35. It is set before dhEvento, which reads cOrgao() back to find the state's clock.
    ev.SetcOrgao(rtl::StrToIntDef(chave.substr(0, 2), 0));
    ev.dhEvento = AgoraNoFuso(UFDoOrgao(ev.cOrgao()), FMDFe->Configuracoes().WebServices().TimeZoneConf);
    ev.tpEvento = teCancelamento;
    ev.nSeqEvento = 1;
    ev.versaoEvento = "1.00";
    ev.detEvento.xJust = justificativa;
    // The ID is widened before it is multiplied, so a large ID does not overflow an int: 123 gives
    // batch 12300.
    const TResultadoEvento r = enviarEvento(static_cast<int64_t>(m.FieldByName("ID")->AsInteger()) * 100);
    if (r.nProt.empty()) return;
    // The name used if the XML has to be saved to a file: event code, access key and the two-digit
    // sequence, the same 1 as in nSeqEvento.
    gravarEvento(r, "110111" + chave + "01", [&] {
        m.FieldByName("SITUACAO")->SetAsInteger(1);
        m.FieldByName("MDFE_PROTOCOLO_CANCELAMENTO")->SetAsString(r.nProt);
        // The stored XML is replaced by the component's copy only when this setting says so;
        // otherwise the row keeps the XML it had.
        if (LerConfiguracaoBool("cte.atualizar_xml_cancelamento", false, true, FBancoDados))
            m.FieldByName("MDFE_XML")->SetAsString(FMDFe->Manifestos()[0].XMLOriginal());
        m.FieldByName("MDFE_DATAHORA_CANCELAMENTO")->SetAsDateTime(r.dhRegEvento);
    });
}

// Closes the current manifest. It follows the same path as CancelarMDFe(), but takes the key,
// protocol and town from the stored XML, and asks a second time when the authorisation is recent.
void TDMManifesto::EncerrarMDFe() {
    TDataSet& m = TabelaPrincipal;
    if (!evNavegando(m)) return;
    if (m.FieldByName("MDFE_XML")->IsNull() || m.FieldByName("MDFE_XML")->AsString().empty())
        throw rtl::Exception("MDF-e não foi gerado");
    if (evCampo(m, "MDFE_CHAVE").empty()) {
        if (Confirmar("MDF-e não processado. Não consta chave do MDF-e\r\n\r\nDeseja fazer a consulta da situação do "
                      "MDF-e?"))
            ConsultarSituacaoMDFe(true, true);
        // Tested again because the query may have been declined, or may have brought no key.
        if (evCampo(m, "MDFE_CHAVE").empty())
            throw rtl::Exception("MDF-e sem chave de acesso: consulte a situação do MDF-e antes de encerrar.");
    }
    carregarXMLArmazenado();
    if (!Confirmar("Encerramento do MDF-e é o ato de informar ao fisco o fim de sua vigência, que poderá ocorrer "
                   "por:\r\n\r\n - término do trajeto acobertado\r\n - alteração das informações do MDF-e (veículos, "
                   "carga, documentação, inclusão de mercadorias para a mesma UF de descarregamento e outros)\r\n\r\n"
                   "Caso ocorra alteração nas informações do MDF-e, deverá ser emitido um novo documento acobertando o "
                   "trecho restante do percurso.\r\n\r\nConfirma o encerramento do MDF-e?",
                   true))
        return;
    Manifesto& doc = FMDFe->Manifestos()[0];
    // One clock for the whole closing: the issuer state's, which dates the
    // event, its closing day and the authority's receipt.
    const int orgao = rtl::StrToIntDef(evCampo(m, "MDFE_CHAVE").substr(0, 2), 0);
    const rtl::TDateTime agora = AgoraNoFuso(UFDoOrgao(orgao), FMDFe->Configuracoes().WebServices().TimeZoneConf);
    // Dates count in days, so a difference below 1 is less than 24 hours: authorised yesterday at
    // 10:00 and closed today at 9:00 gives about 0.96, and the question is asked. After a full day
    // Confirmar() is not called at all.
    if (agora - doc.MDFe().procMDFe.dhRecbto < 1 &&
        !Confirmar("ATENÇÃO!\r\n\r\nMDF-e autorizado há menos de 24 horas.\r\n\r\nCaso o MDF-e seja encerrado não será "
                   "mais possível o seu cancelamento, ou dos documentos nele referenciados (NF-e, CT-e)\r\n\r\nConfirma "
                   "o encerramento do MDF-e?",
                   true))
        return;
    // Entry 0 is read just below, so an empty list has to stop here.
    if (doc.MDFe().infDoc.infMunDescarga.Count() == 0)
        throw rtl::Exception("O MDF-e não tem município de descarregamento");
    // The manifest is closed in the first unloading town of the document, however many it has.
    const int municipio = doc.MDFe().infDoc.infMunDescarga[0].cMunDescarga;
    // The document's Id is the text MDFe followed by the 44 digits of the key. Copy counts from 1,
    // so the key starts at position 5.
    const std::string chave = rtl::Copy(doc.MDFe().infMDFe.Id, 5, 44);
    TEventoMDFe& eventos = FMDFe->EventoMDFe();
    eventos.Evento.Clear();
    TInfEvento& ev = eventos.Evento.New().InfEvento;
    ev.SetcOrgao(orgao);
    ev.CNPJ = rtl::CaracteresCPFCNPJ(TParametros(FBancoDados).GetCNPJCPF());
    ev.chMDFe = chave;
    ev.dhEvento = agora;
    ev.tpEvento = teEncerramento;
    ev.nSeqEvento = 1;
    ev.versaoEvento = "1.00";
    ev.detEvento.nProt = doc.MDFe().procMDFe.nProt;
    // The whole part of the date is the day: 45000.75 becomes 45000. Coming from agora, it cannot
    // differ from the day of dhEvento.
    ev.detEvento.dtEnc = std::trunc(agora);
    // A town's IBGE code has seven digits, the first two being the state: 3550308 / 100000 gives
    // 35.
    ev.detEvento.cUF = municipio / 100000;
    ev.detEvento.cMun = municipio;
    const TResultadoEvento r = enviarEvento(static_cast<int64_t>(m.FieldByName("ID")->AsInteger()) * 100);
    if (r.nProt.empty()) return;
    gravarEvento(r, "110112" + chave + "01", [&] {
        // The same value the status query stores for answer 132, so a later query finds nothing to
        // change.
        m.FieldByName("SITUACAO")->SetAsInteger(5);
        m.FieldByName("MDFE_PROTOCOLO_ENCERRAMENTO")->SetAsString(r.nProt);
        m.FieldByName("MDFE_DATAHORA_ENCERRAMENTO")->SetAsDateTime(r.dhRegEvento);
    });
}

// Sends the driver selected in dstMotoristas as an event of its own. The driver must already be
// recorded, as IncluirCondutor() does, with a sequence and sending type 2.
void TDMManifesto::EnviarInclusaoCondutor() {
    TDataSet& m = TabelaPrincipal;
    if (!evComLinha(m) || !evComLinha(dstMotoristas)) return;
    const std::string chave = evCampo(m, "MDFE_CHAVE");
    if (chave.empty()) throw rtl::Exception(SemChave);
    if (dstMotoristas.FieldByName("TIPO_ENVIO")->AsInteger() != 2)
        throw rtl::Exception("Tipo de envio do condutor selecionado não é por evento");
    const int sequencial = dstMotoristas.FieldByName("SEQUENCIAL_EVENTO")->AsInteger();
    // No document is loaded for this event: issuer, key and protocol are all filled in below from
    // the row.
    FMDFe->Manifestos().Clear();
    TEventoMDFe& eventos = FMDFe->EventoMDFe();
    eventos.Evento.Clear();
    TInfEvento& ev = eventos.Evento.New().InfEvento;
    ev.CNPJ = ExtrairCNPJCPFChave(chave);
    ev.chMDFe = chave;
    ev.dhEvento = AgoraNoFuso(UFDoOrgao(ev.cOrgao()), FMDFe->Configuracoes().WebServices().TimeZoneConf);
    ev.tpEvento = teInclusaoCondutor;
    ev.nSeqEvento = sequencial;
    ev.detEvento.nProt = evCampo(m, "MDFE_PROTOCOLO_AUTORIZACAO");
    ev.detEvento.xNome = dstMotoristas.FieldByName("NOME")->AsString();
    ev.detEvento.CPF = rtl::SomenteNumeros(dstMotoristas.FieldByName("CPF")->AsString());
    const TResultadoEvento r = enviarEvento(loteInclusao(sequencial));
    // The update goes by manifest ID and sequence, the same pair that IncluirCondutor() gave the
    // new driver's row. After a refusal nothing is written, and the driver can be sent again under
    // the same sequence.
    if (!r.nProt.empty())
        gravarEventoDetalhe(r, "110114" + chave + rtl::Format("%.2d", {sequencial}),
                            "update MANIFESTO_MOTORISTAS set PROTOCOLO_AUTORIZACAO = :PROTOCOLO_AUTORIZACAO, "
                            "DATAHORA_AUTORIZACAO = :DATAHORA_AUTORIZACAO, REPOSITORIO_ID = :REPOSITORIO_ID where ID = "
                            ":ID and SEQUENCIAL_EVENTO = :SEQUENCIAL_EVENTO",
                            m.FieldByName("ID")->AsInteger(), &sequencial);
    // The update bypassed the dataset, so its rows are read again to show the protocol. The CPF is
    // kept beforehand because reopening loses the position.
    const std::string cpf = dstMotoristas.FieldByName("CPF")->AsString();
    dstMotoristas.Close();
    dstMotoristas.Open();
    dstMotoristas.Locate("CPF", rtl::Variant(cpf));
}

// Sends one event for all documents that share the selected row's sequence, not just for the
// selected one. IncluirDFe() gives the same sequence to the documents entered together.
void TDMManifesto::EnviarInclusaoDFe() {
    TDataSet& m = TabelaPrincipal;
    TDataSet& d = TabelaDetalhe;
    if (!evComLinha(m) || !evComLinha(d)) return;
    const std::string chave = evCampo(m, "MDFE_CHAVE");
    if (chave.empty()) throw rtl::Exception(SemChave);
    if (d.FieldByName("TIPO_ENVIO")->AsInteger() != 2)
        throw rtl::Exception("Tipo de envio do documento fiscal selecionado não é por evento");
    const int sequencial = d.FieldByName("SEQUENCIAL_EVENTO")->AsInteger();
    const int id = m.FieldByName("ID")->AsInteger();
    FMDFe->Manifestos().Clear();
    TEventoMDFe& eventos = FMDFe->EventoMDFe();
    eventos.Evento.Clear();
    TInfEvento& ev = eventos.Evento.New().InfEvento;
    ev.CNPJ = ExtrairCNPJCPFChave(chave);
    ev.chMDFe = chave;
    ev.dhEvento = AgoraNoFuso(UFDoOrgao(ev.cOrgao()), FMDFe->Configuracoes().WebServices().TimeZoneConf);
    ev.tpEvento = teInclusaoDFe;
    ev.nSeqEvento = sequencial;
    ev.detEvento.nProt = evCampo(m, "MDFE_PROTOCOLO_AUTORIZACAO");
    const int carregamento = d.FieldByName("CIDADE_CARREGAMENTO")->AsInteger();
    // The row holds the company's own town code, while the event wants the IBGE one. A result that
    // is not a number becomes 0.
    ev.detEvento.cMunCarrega = rtl::StrToIntDef(IBGEPaisDaCidade(carregamento, FBancoDados), 0);
    ev.detEvento.xMunCarrega = d.FieldByName("NOME_CIDADE_CARREGAMENTO")->AsString();
    // The documents are read from the table and not from TabelaDetalhe, so the grid's position is
    // not disturbed and the event carries what is stored.
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select m.DFE_CHAVE, m.CIDADE, ci.CIDADE NOME_CIDADE\nfrom MANIFESTO_DFE m\nleft join CIDADES "
                        "ci on (ci.CODIGO = m.CIDADE)\nwhere m.ID = :ID\nand m.SEQUENCIAL_EVENTO = :SEQUENCIAL_EVENTO");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("SEQUENCIAL_EVENTO")->SetAsInteger(sequencial);
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            TInfDocEventoCollectionItem& i = ev.detEvento.infDoc.New();
            i.cMunDescarga = rtl::StrToIntDef(IBGEPaisDaCidade(q.FieldByName("CIDADE")->AsInteger(), FBancoDados), 0);
            i.xMunDescarga = q.FieldByName("NOME_CIDADE")->AsString();
            i.chNFe = rtl::Trim(q.FieldByName("DFE_CHAVE")->AsString());
        }
    });
    const TResultadoEvento r = enviarEvento(loteInclusao(sequencial));
    // One protocol covers the whole group: the update marks each document with this sequence, just
    // as the query above collected them.
    if (!r.nProt.empty())
        gravarEventoDetalhe(r, "110115" + chave + rtl::Format("%.2d", {sequencial}),
                            "update MANIFESTO_DFE set PROTOCOLO_AUTORIZACAO = :PROTOCOLO_AUTORIZACAO, "
                            "DATAHORA_AUTORIZACAO = :DATAHORA_AUTORIZACAO, REPOSITORIO_ID = :REPOSITORIO_ID where ID = "
                            ":ID and SEQUENCIAL_EVENTO = :SEQUENCIAL_EVENTO",
                            id, &sequencial);
    // Rows are read again and the same document selected, as for the drivers; this also happens
    // when the event was refused.
    const std::string dfe = d.FieldByName("DFE_CHAVE")->AsString();
    TabelaDetalhe.Close();
    TabelaDetalhe.Open();
    TabelaDetalhe.Locate("DFE_CHAVE", rtl::Variant(dfe));
}

// Sends the manifest's payments, all in a single event. It relies on what GerarPagamentoMDFe()
// stored: the payment rows, the trip numbers and sending type 2 on the manifest itself.
void TDMManifesto::EnviarPagamentoMDFe() {
    TDataSet& m = TabelaPrincipal;
    if (!evComLinha(m)) return;
    const std::string chave = evCampo(m, "MDFE_CHAVE");
    if (chave.empty()) throw rtl::Exception(SemChave);
    if (!evComLinha(dstPagamento)) throw rtl::Exception("Não foi localizada informação de pagamento para este MDFe");
    if (m.FieldByName("MDFE_TIPO_ENVIO_PAGAMENTO")->AsInteger() != 2)
        throw rtl::Exception("Tipo de envio do pagamento não é por evento");
    const int id = m.FieldByName("ID")->AsInteger();
    FMDFe->Manifestos().Clear();
    TEventoMDFe& eventos = FMDFe->EventoMDFe();
    eventos.Evento.Clear();
    TInfEvento& ev = eventos.Evento.New().InfEvento;
    ev.CNPJ = ExtrairCNPJCPFChave(chave);
    ev.chMDFe = chave;
    ev.dhEvento = AgoraNoFuso(UFDoOrgao(ev.cOrgao()), FMDFe->Configuracoes().WebServices().TimeZoneConf);
    ev.tpEvento = tePagamentoOperacao;
    // The sequence is fixed at 1, so there is none to look up; the file name below ends in 01 to
    // match, and the batch number is the bare ID.
    ev.nSeqEvento = 1;
    ev.detEvento.nProt = evCampo(m, "MDFE_PROTOCOLO_AUTORIZACAO");
    ev.detEvento.infViagens.qtdViagens = static_cast<int>(m.FieldByName("MDFE_QUANTIDADE_VIAGENS")->AsFloat());
    ev.detEvento.infViagens.nroViagem = m.FieldByName("MDFE_NUMERO_VIAGEM")->AsInteger();
    // The payments as the manifest's builder writes them (the last bank row
    // of a payment wins here).
    LerPagamentosMDFe(*this, ev.detEvento.infPag, true);
    const TResultadoEvento r = enviarEvento(id);
    // The protocol goes to the manifest's own row. The columns differ, but the parameter names are
    // those gravarEventoDetalhe() fills; nullptr because this statement has no :SEQUENCIAL_EVENTO.
    if (!r.nProt.empty())
        gravarEventoDetalhe(r, "110116" + chave + "01",
                            "update MANIFESTO set MDFE_PROTOCOLO_PAGAMENTO = :PROTOCOLO_AUTORIZACAO, "
                            "MDFE_DATAHORA_PAGAMENTO = :DATAHORA_AUTORIZACAO, MDFE_PAGAMENTO_XML_ID = :REPOSITORIO_ID "
                            "where ID = :ID",
                            id, nullptr);
    // The row was updated behind the dataset's back, so it is read again; one record is enough,
    // since no detail row changed.
    TabelaPrincipal.RefreshRecord();
}


// ---- Record steps ----

namespace {
// The dialog shown until what it holds is saved: a refused save or an
// error gives the changes up and shows it again with what was typed.
template <class D>
void evGravarPeloDialogo(TDMManifesto& dm, D& dlg, const char* operacao, const std::function<void()>& gravarLinhas,
                         const std::function<void()>& aposGravar = {}) {
    for (;;) {
        // Closing the dialog in any other way gives up: nothing has been written at this point,
        // and aposGravar is not called.
        if (dlg.ShowModal() != ui::mrOk) return;
        try {
            // Runs afresh on each attempt. Desistir() has dropped the rows of the failed one by
            // then, so a second try does not add them twice.
            gravarLinhas();
            if (dm.Gravar()) {
                // Only after a successful save, so that buffers shown in the dialog are still full
                // if it has to come back.
                if (aposGravar) aposGravar();
                return;
            }
            dm.Desistir(true);
        } catch (const std::exception& e) {
            quarv::GravarLog(rtl::Format("[%s] %s.%s: %s", {std::string("E"), dm.Name(), std::string(operacao),
                                                            std::string(e.what())}));
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            dm.Desistir(true);
        }
    }
}

// The next free event sequence of a manifest. MAX over no rows gives a single null, which counts
// as 0, so the first is 1; after a highest of 3 comes 4. The table name is joined into the text
// because it cannot be a parameter; the callers pass fixed names.
int evProximaSequencia(db::TIBDatabase* bd, const char* tabela, int id) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText(std::string("select MAX(SEQUENCIAL_EVENTO) from ") + tabela + " where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        return (q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger()) + 1;
    });
}
}  // namespace

// Adds a driver to a manifest already issued, to be sent later by EnviarInclusaoCondutor().
// Nothing goes to the authority here.
void TDMManifesto::IncluirCondutor() {
    TDataSet& m = TabelaPrincipal;
    if (!evComLinha(m)) return;
    // The deleter hands the dialog to ui::Free, as it was made by ui::New, on every way out of the
    // method.
    std::unique_ptr<TdlgInclusaoCondutorMDFe, void (*)(TdlgInclusaoCondutorMDFe*)> dlg(
        ui::New<TdlgInclusaoCondutorMDFe>(nullptr), [](TdlgInclusaoCondutorMDFe* d) { ui::Free(d); });
    const int sequencia = evProximaSequencia(FBancoDados, "MANIFESTO_MOTORISTAS", m.FieldByName("ID")->AsInteger());
    evGravarPeloDialogo(*this, *dlg, "IncluirCondutor", [&] {
        // The manifest itself goes into edit before its detail row is added, so that dm.Gravar()
        // has both to save.
        editarLinha();
        dstMotoristas.Append();
        dstMotoristas.FieldByName("CPF")->SetAsString(dlg->CPF());
        dstMotoristas.FieldByName("NOME")->SetAsString(dlg->Nome());
        // 2 marks sending by event; EnviarInclusaoCondutor() refuses any other value.
        dstMotoristas.FieldByName("TIPO_ENVIO")->SetAsInteger(2);
        dstMotoristas.FieldByName("SEQUENCIAL_EVENTO")->SetAsInteger(sequencia);
        dstMotoristas.Post();
    });
}

// Adds documents to an issued manifest. They are typed into the buffer cdsInclusaoDFe and copied
// to the detail only when the dialog is confirmed; EnviarInclusaoDFe() sends them afterwards.
void TDMManifesto::IncluirDFe() {
    TDataSet& m = TabelaPrincipal;
    if (!evComLinha(m) || db::InEditModes(m.State())) return;
    std::unique_ptr<TdlgInclusaoDFeMDFe, void (*)(TdlgInclusaoDFeMDFe*)> dlg(
        ui::New<TdlgInclusaoDFeMDFe>(nullptr, *this), [](TdlgInclusaoDFeMDFe* d) { ui::Free(d); });
    cdsInclusaoDFe.EmptyDataSet();
    if (!cdsInclusaoDFe.Active()) cdsInclusaoDFe.Open();
    // Only a suggestion for the dialog; what the user leaves there is read back when saving.
    if (evComLinha(dstCarregamento)) {
        dlg->SetMunicipioCarregamento(dstCarregamento.FieldByName("NOME_CIDADE")->AsString());
        dlg->SetUFCarregamento(dstCarregamento.FieldByName("UF")->AsString());
    }
    const int id = m.FieldByName("ID")->AsInteger();
    evGravarPeloDialogo(
        *this, *dlg, "IncluirDFe",
        [&] {
            // Read once per attempt and given to each document of the dialog, so they go out in
            // one event: if the highest is 2, all of them get 3.
            const int sequencia = evProximaSequencia(FBancoDados, "MANIFESTO_DFE", id);
            // The line still being typed is posted first, so that it counts in the loop below.
            if (db::InEditModes(cdsInclusaoDFe.State())) cdsInclusaoDFe.Post();
            const std::string municipio = dlg->MunicipioCarregamento(), uf = dlg->UFCarregamento();
            editarLinha();
            for (cdsInclusaoDFe.First(); !cdsInclusaoDFe.Eof(); cdsInclusaoDFe.Next()) {
                TDataSet& i = cdsInclusaoDFe;
                // Lines left without a key are ignored, so an unfinished last line does no harm.
                if (rtl::Trim(i.FieldByName("CHAVE_DFE")->AsString()).empty()) continue;
                TabelaDetalhe.Append();
                TabelaDetalhe.FieldByName("CIDADE")->SetAsInteger(
                    CodigoCidade(i.FieldByName("MUNICIPIO_DESCARREGAMENTO")->AsString(),
                                 i.FieldByName("UF_DESCARREGAMENTO")->AsString(), FBancoDados));
                TabelaDetalhe.FieldByName("DFE_CHAVE")->SetAsString(CaracteresChave(i.FieldByName("CHAVE_DFE")->AsString()));
                TabelaDetalhe.FieldByName("TIPO_ENVIO")->SetAsInteger(2);
                TabelaDetalhe.FieldByName("SEQUENCIAL_EVENTO")->SetAsInteger(sequencia);
                TabelaDetalhe.FieldByName("CIDADE_CARREGAMENTO")->SetAsInteger(CodigoCidade(municipio, uf, FBancoDados));
                // Name and state are stored beside the code because EnviarInclusaoDFe() reads the
                // loading town's name from this row.
                TabelaDetalhe.FieldByName("NOME_CIDADE_CARREGAMENTO")->SetAsString(municipio);
                TabelaDetalhe.FieldByName("UF_CARREGAMENTO")->SetAsString(uf);
                TabelaDetalhe.Post();
            }
        },
        [&] {
            // The buffer is emptied only once the save went through; until then the dialog needs
            // it to show again what was typed.
            cdsInclusaoDFe.EmptyDataSet();
            cdsInclusaoDFe.Close();
        });
}

// Records the payments of an issued manifest, to be sent by EnviarPagamentoMDFe(). The dialog
// fills four buffers, and confirming copies them to the manifest's payment rows.
void TDMManifesto::GerarPagamentoMDFe() {
    TDataSet& m = TabelaPrincipal;
    if (!evComLinha(m)) return;
    // Each buffer must be open before it can be emptied. This is done once, ahead of the dialog,
    // so a repeated attempt keeps the lines already typed.
    for (db::TClientDataSet* c : {&cdsPagamento, &cdsBancoPagamento, &cdsParcelaPagamento, &cdsComponentePagamento}) {
        if (!c->Active()) c->Open();
        c->EmptyDataSet();
    }
    std::unique_ptr<TdlgPagamentoMDFe, void (*)(TdlgPagamentoMDFe*)> dlg(
        ui::New<TdlgPagamentoMDFe>(nullptr, *this), [](TdlgPagamentoMDFe* d) { ui::Free(d); });
    evGravarPeloDialogo(*this, *dlg, "GerarPagamentoMDFe", [&] {
        for (db::TClientDataSet* c : {&cdsPagamento, &cdsBancoPagamento, &cdsParcelaPagamento, &cdsComponentePagamento})
            if (db::InEditModes(c->State())) c->Post();
        editarLinha();
        m.FieldByName("MDFE_QUANTIDADE_VIAGENS")->SetAsInteger(dlg->QuantidadeViagens());
        m.FieldByName("MDFE_NUMERO_VIAGEM")->SetAsInteger(dlg->NumeroViagem());
        // On the manifest and not on each payment: EnviarPagamentoMDFe() looks for this 2 before
        // sending.
        m.FieldByName("MDFE_TIPO_ENVIO_PAGAMENTO")->SetAsInteger(2);
        // Appends one row with the named columns. Null ones are not assigned, so the new row keeps
        // whatever Append() gave it there.
        auto copiar = [](TDataSet& de, TDataSet& para, std::initializer_list<const char*> colunas) {
            para.Append();
            for (const char* c : colunas)
                if (!de.FieldByName(c)->IsNull()) para.FieldByName(c)->SetAsVariant(de.FieldByName(c)->AsVariant());
            para.Post();
        };
        // The buffers' children unfiltered: each payment takes its own.
        for (db::TClientDataSet* c : {&cdsBancoPagamento, &cdsParcelaPagamento, &cdsComponentePagamento})
            c->SetFiltered(false);
        for (cdsPagamento.First(); !cdsPagamento.Eof(); cdsPagamento.Next()) {
            // The payment is posted before its bank, instalment and component rows, which are
            // added while it is still the current one.
            copiar(cdsPagamento, dstPagamento,
                   {"ITEM", "CPF_CNPJ", "NOME", "DOC_ESTRANGEIRO", "VALOR_CONTRATO", "TIPO_PAGAMENTO", "ALTO_DESEMPENHO",
                    "VALOR_ADIANTAMENTO"});
            // ITEM ties the buffers together: only child rows with this number belong to the
            // payment in hand.
            const int item = cdsPagamento.FieldByName("ITEM")->AsInteger();
            for (cdsBancoPagamento.First(); !cdsBancoPagamento.Eof(); cdsBancoPagamento.Next())
                if (cdsBancoPagamento.FieldByName("ITEM")->AsInteger() == item) {
                    // Without a bank number both number and name stay unassigned, instead of being
                    // stored as empty text. That is the case of a payment that gives only, say, a
                    // PIX key.
                    const bool banco = !evCampo(cdsBancoPagamento, "NUMBANCO").empty();
                    dstBancoPagamento.Append();
                    dstBancoPagamento.FieldByName("ITEM")->SetAsInteger(item);
                    if (banco) {
                        dstBancoPagamento.FieldByName("NUMBANCO")->SetAsString(evCampo(cdsBancoPagamento, "NUMBANCO"));
                        dstBancoPagamento.FieldByName("NOME_BANCO")->SetAsString(
                            cdsBancoPagamento.FieldByName("NOME_BANCO")->AsString());
                    }
                    for (const char* c : {"AGENCIA", "CNPJ_IPEF", "CHAVE_PIX"})
                        dstBancoPagamento.FieldByName(c)->SetAsString(cdsBancoPagamento.FieldByName(c)->AsString());
                    dstBancoPagamento.Post();
                }
            for (cdsParcelaPagamento.First(); !cdsParcelaPagamento.Eof(); cdsParcelaPagamento.Next())
                if (cdsParcelaPagamento.FieldByName("ITEM")->AsInteger() == item)
                    copiar(cdsParcelaPagamento, dstParcelasPagamento, {"PARCELA", "DATA_VENCIMENTO", "VALOR"});
            for (cdsComponentePagamento.First(); !cdsComponentePagamento.Eof(); cdsComponentePagamento.Next())
                if (cdsComponentePagamento.FieldByName("ITEM")->AsInteger() == item)
                    copiar(cdsComponentePagamento, dstComponentePagamento, {"SUBITEM", "TIPO", "DESCRICAO", "VALOR"});
        }
    });
}

// ---- E-mail ----

std::unique_ptr<rtl::TStringList> TDMManifesto::EmailsMDFe() {
    // A new list on each call, owned by the caller, who may add to it. It is empty when no
    // accountant's address is set.
    auto l = std::make_unique<rtl::TStringList>();
    const std::string contabilista = EmailContabilistaDFe(FBancoDados);
    if (!contabilista.empty()) l->Add(contabilista);
    return l;
}

// Sends the stored manifest by e-mail. It needs a row at rest and with its XML; the accountant is
// copied in besides the addresses given.
void TDMManifesto::EnviarEmailMDFe(const std::string& Destinatarios) {
    TDataSet& m = TabelaPrincipal;
    if (!evNavegando(m)) return;
    if (m.FieldByName("MDFE_XML")->IsNull() || m.FieldByName("MDFE_XML")->AsString().empty())
        throw rtl::Exception("MDF-e não foi gerado");
    std::unique_ptr<rtl::TStringList> cc = EmailsMDFe();
    // Several addresses may come in one text: one becomes the main recipient, and the others join
    // the accountant among the copies.
    const net::TDestinatarios destinos = net::SepararDestinatarios(Destinatarios);
    const std::string para = destinos.Principal;
    for (const std::string& c : destinos.Copias) cc->Add(c);
    ModuloImpressao().EnviarEmail(m.FieldByName("ID")->AsInteger(), para, *cc);
}

}  // namespace quarv
