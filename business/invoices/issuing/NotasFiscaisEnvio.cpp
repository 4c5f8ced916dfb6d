// Sending the NF-e or NFC-e of the current note and recording the answer;
// the protocol query of a stored document; the note's stored XML.
#include <cmath>
#include <exception>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnRetDFe.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "fiscal/nfe/CertificadoEmpresa.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fiscal/nfe/XMLAutorizado.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/xml/Xml.h"

namespace quarv {

using db::TDataSet;

namespace {

// Inserting counts as editing here, as does changing an existing row.
bool emEdicao(TDataSet& d) { return db::InEditModes(d.State()); }

// Shows the Visualizar switch of the component for a while and puts it back.
class TVisualizacao {
public:
    // Sets the switch at once and leaves the way back to the destructor, so it is restored on an
    // exception too. The value to restore is given by the caller and not read from the component:
    // EnviarNFe passes true, so the switch is on after a sending whatever it was before.
    TVisualizacao(TREZoNFe& nfe, bool valor, bool restaurar)
        : FNFe(nfe), FRestaurar(restaurar) {
        FNFe.Configuracoes().WebServices().Visualizar = valor;
    }
    ~TVisualizacao() { FNFe.Configuracoes().WebServices().Visualizar = FRestaurar; }

private:
    // A reference, so the component must outlive this object.
    TREZoNFe& FNFe;
    bool FRestaurar;
};

}  // namespace

// ---- The stored XML of the note ---------------------------------------------------------

std::string TDMNotasFiscais::GetXMLNota() {
    // The repository row is opened on each call. A note without a row gives an empty text, which
    // callers treat as "no document generated"; otherwise the text comes back in UTF-8.
    AbrirRepositorioXML();
    if (dstRepositorioXML.IsEmpty()) return {};
    return xml::TextoXmlEmUtf8(dstRepositorioXML.FieldByName("ARQUIVO_XML")->AsString());
}

// Leaves the note's repository row in edit, new or existing, and makes sure the note points to it.
// Callers then set ARQUIVO_XML and post.
void TDMNotasFiscais::prepararRepositorio() {
    // The note must be in edit because REPOSITORIO_ID may have to be written in it.
    if (!emEdicao(TabelaPrincipal)) throw rtl::Exception("Nota fiscal não está em edição");
    AbrirRepositorioXML();
    db::TField* ponteiro = TabelaPrincipal.FieldByName("REPOSITORIO_ID");
    if (dstRepositorioXML.IsEmpty()) dstRepositorioXML.Append();
    else if (!emEdicao(dstRepositorioXML)) dstRepositorioXML.Edit();
    // Read right after Append, so a new row must already have its ID at this point.
    const int id = dstRepositorioXML.FieldByName("ID")->AsInteger();
    // A note without a pointer takes this row's. A pointer to another row stops here, before the
    // XML of the wrong document could be overwritten.
    if (ponteiro->IsNull()) ponteiro->SetAsInteger(id);
    else if (ponteiro->AsInteger() != id) throw rtl::Exception("Erro ao localizar arquivo XML");
}

// Works on the datasets only and does not save the note; the methods that record an authorisation
// save afterwards with Gravar or gravarAutorizacao.
void TDMNotasFiscais::SetXMLNota(const std::string& XML) {
    prepararRepositorio();
    dstRepositorioXML.FieldByName("ARQUIVO_XML")->SetAsString(XML);
    dstRepositorioXML.Post();
}

void TDMNotasFiscais::CarregarXMLDeArquivo(const std::string& Arquivo) {
    // The file is read before the note is touched, so an error in reading it leaves the stored
    // document as it was.
    const std::string xml = TDMRepositorioXML::CarregarArquivoXML(Arquivo);
    SetXMLNota(xml);
}

// ---- Sending ------------------------------------------------------------------------------

void TDMNotasFiscais::verificarCertificado() {
    // Runs before anything is signed. It stops the sending when there is no certificate or it has
    // expired, and otherwise may just warn that the end is near.
    TParametros par(FBancoDados);
    // None when the module was set up: the company's as it is set now (one
    // chosen in the parameters while this window was open).
    if (!FNFe->SSL().CertificadoConfigurado()) ConfigurarCertificadoEmpresa(FNFe->Configuracoes(), par);
    // Asked again because the call above may have found no certificate in the parameters either.
    if (!FNFe->SSL().CertificadoConfigurado()) throw rtl::Exception(MensagemSemCertificado);
    // The certificate ends at an instant (UTC), whatever day the station or
    // the server keep; the days of the warning are the state's.
    const std::string uf = FNFe->Configuracoes().WebServices().UF();
    const TTimeZoneConf fuso = FNFe->Configuracoes().WebServices().TimeZoneConf;
    const rtl::TDateTime guardada = par.GetValidadeCertificadoDigitalNfe();
    const rtl::TDateTime fim = FimDoCertificado(FNFe->SSL(), guardada, uf, fuso);
    const rtl::TDateTime agora = Agora();
    if (CertificadoExpirado(fim, agora))
        throw rtl::Exception(CertificadoExpirouEm(fim, uf, fuso) +
                             ": a nota não foi assinada, enviada nem gravada (a SEFAZ recusa a nota assinada com ele, "
                             "também em contingência).\r\rAcesse o menu Manutenção -> Parâmetros -> Fiscal e carregue um "
                             "novo certificado digital.");
    // Without both dates there is nothing to count the days from, so the warning is skipped; the
    // expiry check above has already been made.
    if (guardada <= 0 || fim <= 0) return;
    // Both instants are cut to whole days in the state's time zone. A certificate that ends at
    // 01:00 tomorrow counts as 1 day at 23:00 today, although two hours are left.
    const rtl::TDateTime hoje = std::floor(DataHoraUTCNoFuso(agora, uf, fuso));
    const int dias = static_cast<int>(std::floor(DataHoraUTCNoFuso(fim, uf, fuso)) - hoje);
    const int aviso = LerConfiguracaoInt("nfe.certificado_digital.dias_aviso_validade", 15, true, FBancoDados);
    rtl::TCustomIniFile& ini = GetIniFile();
    const rtl::TDateTime ultimo = std::floor(ini.ReadDate("Avisos", "UltimoAvisoValidadeCertificado", 0));
    // Warns at most every second day: shown on the 10th, it stays quiet on the 11th and returns on
    // the 12th. With no date stored the last warning reads as 0, so the first one is shown at
    // once.
    if (dias < aviso && hoje - ultimo >= 2) {
        ui::MessageDlg(rtl::Format("O certificado digital em uso está prestes a expirar. %d dias restantes", {dias}),
                       ui::mtWarning, ui::mbOK);
        ini.WriteDate("Avisos", "UltimoAvisoValidadeCertificado", hoje);
        ini.UpdateFile();
    }
}

// Entry point of the sending. A note that is not in edit, or of a model other than 55 and 65, is
// left alone without a message.
void TDMNotasFiscais::EnviarNFe() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal)) return;
    const std::string modelo = TabelaPrincipal.FieldByName("MODELO")->AsString();
    if (modelo != "55" && modelo != "65") return;
    verificarCertificado();
    // Each model has its own setting; when none is stored, the service window is shown for 55 and
    // hidden for 65.
    const bool visualizar =
        LerConfiguracaoBool("nfe.webservices.visualizar_" + modelo, modelo == "55", true, FBancoDados);
    // Must live until AutorizarNFe ends, since its destructor puts the switch back.
    TVisualizacao v(*FNFe, visualizar, true);
    AutorizarNFe();
}

// Compares the payments with the total in the generated document, not in the note's tables,
// because the document is what will be sent.
void TDMNotasFiscais::ConferirPagamentos() {
    if (FNFe->NotasFiscais().Count() == 0) return;
    const TNFe& d = FNFe->NotasFiscais()[0].NFe();
    rtl::Currency pago;
    for (int k = 0; k < d.pag.Count(); ++k) {
        // A single entry of the kind "no payment" ends the check for the whole document, as does
        // an empty list further down.
        if (d.pag[k].tPag == fpSemPagamento) return;
        pago += d.pag[k].vPag;
    }
    if (d.pag.Count() == 0) return;
    // The change given back is not part of the price: 100 paid with 5 of change matches a total of
    // 95.
    pago -= d.pag.vTroco;
    const rtl::Currency total = d.Total.ICMSTot.vNF;
    // Currency is a fixed-point amount, so the comparison is exact and a difference of one cent
    // stops the sending.
    if (pago != total)
        throw rtl::Exception(rtl::Format("Os pagamentos (R$ %s) não conferem com o total da nota (R$ %s). Corrija "
                                         "os pagamentos da nota ou os valores dos itens antes de enviá-la",
                                         {rtl::FormatCurr(",0.00", pago), rtl::FormatCurr(",0.00", total)}));
}

TSituacaoIE TDMNotasFiscais::situacaoIE(const std::string& IE, const std::string& UF) {
    // When ConsultarIE is assigned it answers in place of the web service.
    if (ConsultarIE) return ConsultarIE(IE, UF);
    TSituacaoIE r;
    TNFeConsultaCadastro& c = FNFe->WebServices().ConsultaCadastro;
    c.Clear();
    c.UF = UF;
    c.IE = rtl::SomenteNumeros(IE);
    if (!c.Executar()) return r;   // a failed query does not stop the sending
    // Only the first registration returned is looked at. With none, r goes back as it was created,
    // and the caller decides on that.
    if (c.RetConsCad && c.RetConsCad->InfCad.Count() > 0) {
        const TInfCadCollectionItem& i = c.RetConsCad->InfCad[0];
        r.Habilitada = i.cSit == 1;
        r.Nome = i.xNome;
        r.Situacao = i.cSit == 1 ? "Habilitado" : "Não habilitado";
    }
    return r;
}

// Takes the document already generated in the component through checks, signature, storage and
// sending. Steps that can still be given up come before guardarAntesDoEnvio; after it the XML is
// committed. The results are written to the note in edit, but Gravar is not called here, so the
// caller has to save.
void TDMNotasFiscais::AutorizarNFe() {
    TREZoNFe& comp = *FNFe;
    if (comp.NotasFiscais().Count() == 0) return;
    TDataSet& N = TabelaPrincipal;
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    const bool nfe = modelo == "55";
    NotaFiscal& nota = comp.NotasFiscais()[0];

    // 1. The recipient's IE.
    const std::string ie = rtl::Trim(N.FieldByName("IE_DESTINATARIO")->AsString());
    // Applies to NF-e with a real IE: an empty one or "ISENTO", in upper or lower case, has
    // nothing to query.
    if (nfe && FConfig.ValidarIEHabilitada && !ie.empty() && !rtl::SameText(ie, "ISENTO")) {
        const TSituacaoIE s = situacaoIE(ie, N.FieldByName("UF_DESTINATARIO")->AsString());
        if (!s.Habilitada &&
            !Confirmar(rtl::Format("IE do destinatário não está habilitada na SEFAZ. Se você continuar a NFe pode ser "
                                   "denegada.\r\rIE: %s\rNome/Razão Social: %s\rSituação: %s\r\rContinuar?",
                                   {ie, s.Nome, s.Situacao}),
                       true))
            throw rtl::Exception("Processo interrompido pelo usuário");
    }
    // Payments that do not add up to the note are the user's to correct.
    ConferirPagamentos();
    // 2-4. Sign, business rules, schema.
    comp.NotasFiscais().Assinar();
    if (FConfig.ValidarRegrasNegocio) {
        std::string erros;
        if (!comp.NotasFiscais().ValidarRegrasdeNegocios(erros)) {
            // The first line of the error text is left out of the question; the user sees what
            // follows the first line break.
            const size_t quebra = erros.find('\n');
            const std::string resto = quebra == std::string::npos ? std::string() : erros.substr(quebra + 1);
            if (!Confirmar(rtl::Format("A validação de regras de negócio encontrou os seguintes erros de validação:\r\r"
                                       "%s\r\rDeseja continuar?",
                                       {resto})))
                return;
        }
    }
    // The business rules can be overruled by the user in the question above; this check offers no
    // such choice.
    comp.NotasFiscais().Validar();
    // 5. The component's emission type is the document's.
    comp.Configuracoes().Geral().FormaEmissao = nota.NFe().Ide.tpEmis;
    // 6. Confirmation, NF-e only.
    if (nfe && !Confirmar("NF-e gerada e pronta para o envio.\rConfira todos os dados antes de enviar a NF-e.\r\r"
                          "Confirma o envio?",
                          true))
        return;
    // An NFC-e goes out synchronously even when the asynchronous mode is set.
    const bool assincrono = FConfig.ModoAssincrono && nfe;
    const std::string tpEmis = TipoEmissaoParaStr(nota.NFe().Ide.tpEmis);
    // Type 4 is EPEC and 9 the offline NFC-e. In both the document itself is not sent here.
    const bool contingencia = tpEmis == "4" || tpEmis == "9";
    TWebServices& ws = comp.WebServices();
    // The document the authority may keep is committed before anything goes
    // out: whatever happens next, the note can be settled by a query.
    guardarAntesDoEnvio(nota.XMLAssinado());
    // Called when the XML is already committed and nothing has gone out yet.
    if (AntesDeEnviarDocumento) AntesDeEnviarDocumento();
    if (contingencia) {
        // 8. Stored without sending, with its key: the note is found by
        // it while its document waits on disk.
        SetXMLNota(nota.XMLAssinado());
        N.FieldByName("NFE_CHAVE")->SetAsString(nota.NumID());
    } else {
        // 9-10. Sending.
        ws.Retorno.Recibo.clear();
        // Tells whether this sending may have left a document with the authority without an
        // answer. It is cleared for each sending, and set again below by code 204 or by a timeout.
        FEnvioSemResposta = false;
        try {
            // The second argument asks for a synchronous answer, the reverse of assincrono.
            ws.Envia(N.FieldByName("ID_NOTAFISCAL")->AsInteger(), !assincrono, false);
        } catch (const std::exception& erro) {
            // Shared by the three places where a code can arrive: the sending itself, the first
            // reading of the receipt and the repeated ones.
            auto tratarCodigo = [&](int cStat) {
                if (cStat == 204) {
                    // The authority holds the document from a sending whose
                    // answer was lost: its protocol is asked for, never a
                    // new document sent.
                    SetXMLNota(nota.XMLAssinado());
                    FEnvioSemResposta = true;
                } else if (cStat == 206) {
                    // The number was voided, so the note takes that situation instead of staying
                    // open for another sending.
                    N.FieldByName("SITUACAO")->SetAsInteger(2);
                }
            };
            // A clear refusal removes the XML stored before the sending. In doubt it stays, and a
            // timeout is marked, because the document may have arrived. This comes before the
            // rethrows below, which would skip it.
            if (envioRecusado(assincrono)) desfazerGuardadoAntesDoEnvio();
            else if (dynamic_cast<const EREZoDFeExceptionTimeOut*>(&erro)) FEnvioSemResposta = true;
            if (!assincrono) {
                // Codes up to 200 need no treatment here; the original error goes on to the caller
                // either way.
                if (ws.Enviar.cStat > 200) tratarCodigo(ws.Enviar.cStat);
                throw;
            }
            // Without a receipt there is nothing to ask about later, so the error of the sending
            // is final.
            if (rtl::Trim(ws.Enviar.Recibo).empty()) throw;
            // A code above 200 on the receipt is an answer, not a failed confirmation, so the
            // question loop below is not entered.
            if (ws.Retorno.cStat > 200) {
                tratarCodigo(ws.Retorno.cStat);
                throw;
            }
            // Received, but the confirmation failed: ask again until it comes.
            N.FieldByName("NFE_RECIBO")->SetAsString(ws.Enviar.Recibo);
            // The loop asks by the receipt just obtained.
            ws.Retorno.Recibo = ws.Enviar.Recibo;
            for (;;) {
                // Three ways out: the user gives up, the confirmation arrives, or a code above 200
                // raises. Giving up is not an error: the method goes on with the receipt recorded,
                // and Confirmada() below decides whether there is an authorisation.
                if (!Confirmar("ATENÇÃO!\r\rA NF-e foi enviada, mas houve falha na confirmação.\r\rClique em sim para "
                               "continuar tentando buscar o retorno da confirmação.\rClique em não para abortar a "
                               "consulta. O DANFE será impresso, mas a validade da nota ficará condicionada a consulta "
                               "posterior\r\rRetorno do Webservice: " +
                               ws.Retorno.xMotivo + "\r\rTentar novamente?"))
                    break;
                try {
                    if (ws.Retorno.Executar()) break;
                } catch (const std::exception&) {
                    // Without a code the failure is taken as one more lost connection, and the
                    // question is put again.
                    if (ws.Retorno.cStat > 200) {
                        tratarCodigo(ws.Retorno.cStat);
                        throw;
                    }
                }
            }
        }
        // 11. The receipt.
        if (assincrono && !rtl::Trim(ws.Enviar.Recibo).empty())
            N.FieldByName("NFE_RECIBO")->SetAsString(ws.Enviar.Recibo);
    }
    // 12. Authorised.
    if (!contingencia && nota.Confirmada()) registrarAutorizacao(nota);
    // 13. EPEC.
    if (tpEmis == "4") {
        // EnviarEPEC clears the component's list of notes and loads the stored XML, so the
        // reference nota must not be used after this call.
        const TRetornoEvento r = EnviarEPEC();
        // Only code 136 records protocol, time and XML of the event. With any other the note keeps
        // its contingency document and no EPEC protocol; the user has already seen the answer in
        // EnviarEPEC.
        if (r.cStat == 136) {
            N.FieldByName("NFE_PROTOCOLO_EPEC")->SetAsString(r.nProt);
            N.FieldByName("NFE_DATAHORA_EPEC")->SetAsDateTime(r.dhRegEvento);
            // The transaction has to be running before the event's XML is written through it.
            TRLocal.EnsureStarted();
            N.FieldByName("NFE_EPEC_XML_ID")->SetAsInteger(TDMRepositorioXML::GravarXML(r.XML, TRLocal));
        }
    }
}

// ---- What the sending leaves stored ------------------------------------------------------

void TDMNotasFiscais::reabrirRepositorio() {
    // Closing drops the row held in memory, so that opening again reads what the separate
    // transaction wrote.
    dstRepositorioXML.Close();
    AbrirRepositorioXML();
}

// Stores the signed XML in a transaction of its own, so that it survives whatever happens to the
// edit of the note. It also keeps what desfazerGuardadoAntesDoEnvio needs to put things back.
void TDMNotasFiscais::guardarAntesDoEnvio(const std::string& XML) {
    TDataSet& N = TabelaPrincipal;
    // A note still being inserted has no row in the table yet, so there is nothing to lock or to
    // point from.
    if (N.State() == db::TDataSetState::dsInsert)
        throw rtl::Exception("Grave a nota fiscal antes de enviar a NF-e à SEFAZ");
    const int id = GetIDNotaFiscal();
    // Stays 0 when an existing repository row is reused; the undo tells the two cases apart by it.
    int novo = 0;
    std::string anterior;
    const int repositorio = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        db::TIBTransaction& tr = *q.Transaction();
        // The note's row is locked: two stations never send one note at once.
        q.SQL().SetText("select REPOSITORIO_ID from NOTASFISCAIS where ID_NOTAFISCAL = :ID with lock");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        if (q.Eof()) throw rtl::Exception("Grave a nota fiscal antes de enviar a NF-e à SEFAZ");
        // A null pointer and 0 both mean that the note has no stored document.
        int r = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
        q.Close();
        // The old text is read for two reasons: an authorised document must not be overwritten,
        // and any other may have to be put back after a refusal.
        if (r > 0) {
            q.SQL().SetText("select ARQUIVO_XML from REPOSITORIO_XML where ID = :ID");
            q.ParamByName("ID")->SetAsInteger(r);
            q.ExecQuery();
            // A pointer to a row that no longer exists counts as none, and a new row is made
            // below.
            if (q.Eof()) r = 0;
            else anterior = q.Fields(0)->IsNull() ? std::string() : xml::TextoXmlEmUtf8(q.Fields(0)->AsString());
            q.Close();
            // Decided while the note's row is locked and before any update, so an authorisation
            // another station has just committed is seen here and its XML is kept.
            if (DocumentoAutorizado(anterior))
                throw rtl::Exception("A NF-e desta nota fiscal já foi autorizada pela SEFAZ e o XML autorizado está "
                                     "gravado: ela não será enviada novamente.\r\n\r\nConsulte a situação da NF-e.");
        }
        if (r > 0) {
            q.SQL().SetText("update REPOSITORIO_XML set ARQUIVO_XML = :XML where ID = :ID");
            q.ParamByName("XML")->SetAsBlob(XML);
            q.ParamByName("ID")->SetAsInteger(r);
            q.ExecQuery();
            q.Close();
            return r;
        }
        // Written with the same transaction as the pointer below, so a repository row is not
        // committed without the note that refers to it.
        novo = TDMRepositorioXML::GravarXML(XML, tr);
        q.SQL().SetText("update NOTASFISCAIS set REPOSITORIO_ID = :R where ID_NOTAFISCAL = :ID");
        q.ParamByName("R")->SetAsInteger(novo);
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        q.Close();
        return novo;
    });
    // The module shows the row as stored.
    if (dstRepositorioXML.Active() && dstRepositorioXML.UpdatesPending()) dstRepositorioXML.CancelUpdates();
    // The field in edit must agree with the table. Otherwise a later save could write the old
    // pointer back, and prepararRepositorio would refuse the row. It is set only when different,
    // so a reused row does not mark the field as changed.
    db::TField* ponteiro = N.FieldByName("REPOSITORIO_ID");
    if (ponteiro->IsNull() || ponteiro->AsInteger() != repositorio) ponteiro->SetAsInteger(repositorio);
    reabrirRepositorio();
    // From here a refusal can be undone; the flag, the new row's number and the earlier text are
    // read together.
    FGuardadoAntesDoEnvio = true;
    FRepositorioNovo = novo;
    // The same document sent again leaves nothing to put back.
    FXMLAnteriorEnvio = anterior == XML ? std::string() : anterior;
}

// Reverses guardarAntesDoEnvio after a refusal. It does nothing if nothing was stored or the undo
// was already made.
void TDMNotasFiscais::desfazerGuardadoAntesDoEnvio() {
    if (!FGuardadoAntesDoEnvio) return;
    TDataSet& N = TabelaPrincipal;
    const int id = GetIDNotaFiscal();
    const int r = N.FieldByName("REPOSITORIO_ID")->AsInteger();
    try {
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            // A row created by this sending is removed, pointer first and row second. A reused row
            // (FRepositorioNovo is 0, so it differs from r) stays and gets its earlier text back.
            if (FRepositorioNovo == r) {
                q.SQL().SetText("update NOTASFISCAIS set REPOSITORIO_ID = null where ID_NOTAFISCAL = :ID and "
                                "REPOSITORIO_ID = :R");
                q.ParamByName("ID")->SetAsInteger(id);
                q.ParamByName("R")->SetAsInteger(r);
                q.ExecQuery();
                q.Close();
                q.SQL().SetText("delete from REPOSITORIO_XML where ID = :R");
                q.ParamByName("R")->SetAsInteger(r);
            } else {
                q.SQL().SetText("update REPOSITORIO_XML set ARQUIVO_XML = :XML where ID = :R");
                // An empty earlier text is written as null. It is empty when the row had no XML
                // and when the same document was sent again.
                if (FXMLAnteriorEnvio.empty()) q.ParamByName("XML")->Clear();
                else q.ParamByName("XML")->SetAsBlob(FXMLAnteriorEnvio);
                q.ParamByName("R")->SetAsInteger(r);
            }
            // Runs whichever statement was prepared last, the delete or the update.
            q.ExecQuery();
            q.Close();
            return 0;
        });
    } catch (const std::exception& e) {
        // Kept: a document the authority refused stays until the next query.
        quarv::GravarLog(rtl::Format("[E] NF-e recusada: o XML guardado antes do envio não foi removido: %s",
                                     {std::string(e.what())}));
        // The failure is logged and not thrown, so that the refusal itself still reaches the user.
        // The flag stays set, since the XML is still stored.
        return;
    }
    if (dstRepositorioXML.Active() && dstRepositorioXML.UpdatesPending()) dstRepositorioXML.CancelUpdates();
    // Brings the note in edit in line with the table, where the pointer has just been cleared.
    if (FRepositorioNovo == r) N.FieldByName("REPOSITORIO_ID")->Clear();
    reabrirRepositorio();
    FGuardadoAntesDoEnvio = false;
}

// True only when an answer clearly says that the document was not kept. Each doubtful case gives
// false, because removing the XML of a document the authority holds would lose the means to settle
// the note.
bool TDMNotasFiscais::envioRecusado(bool Assincrono) {
    TWebServices& ws = FNFe->WebServices();
    // The codes under which the authority keeps a document of this key:
    // authorised, denied, a duplicate, or a batch still in processing.
    auto registrado = [](int c) {
        return c == 100 || c == 150 || c == 110 || c == 205 || c == 301 || c == 302 || c == 303 || c == 204 ||
               c == 103 || c == 104 || c == 105;
    };
    // Without a receipt, the code of the sending itself decides. Code 0 or an empty response means
    // no answer, hence no refusal: 206 with a response gives true, 204 gives false.
    if (!Assincrono || rtl::Trim(ws.Enviar.Recibo).empty())
        return ws.Enviar.cStat > 0 && !registrado(ws.Enviar.cStat) && !ws.Enviar.RetWS.empty();
    // The batch must have been processed (104) before the document's own code counts. With 104 and
    // a protocol of 110 the result is false, as a denied document is kept too; with 206 it is
    // true.
    if (ws.Retorno.cStat != 104 || FNFe->NotasFiscais().Count() == 0) return false;
    const int protocolo = FNFe->NotasFiscais()[0].NFe().procNFe.cStat;
    return protocolo > 0 && !registrado(protocolo);
}

// Tells that the edit holds an authorisation the table does not have yet, by comparing the
// protocol with the field's value before the edit. A null before and a protocol now gives true;
// equal texts give false.
bool TDMNotasFiscais::AutorizacaoNaoGravada() {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || !emEdicao(N)) return false;
    db::TField* p = N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO");
    const std::string atual = rtl::Trim(p->AsString());
    if (atual.empty()) return false;
    const rtl::Variant antigo = p->OldValue();
    return antigo.IsNull() || rtl::Trim(antigo.AsString()) != atual;
}

// Last resort when an authorised note cannot be saved. The XML is kept in a file and in the
// repository, each attempt on its own, and failures are logged so that the caller can still report
// the main error.
void TDMNotasFiscais::guardarAutorizacaoNaoGravada() {
    if (!AutorizacaoNaoGravada()) return;
    TDataSet& N = TabelaPrincipal;
    const std::string xml = GetXMLNota();
    const std::string chave = N.FieldByName("NFE_CHAVE")->AsString();
    const std::string protocolo = N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString();
    // The file comes first and needs no database. If it cannot be written, the repository is still
    // tried.
    if (FNFe->NotasFiscais().Count() > 0 && DocumentoAutorizado(FNFe->NotasFiscais()[0].XMLOriginal())) {
        try {
            FNFe->NotasFiscais()[0].GravarXML();
        } catch (const std::exception& e) {
            quarv::GravarLog(rtl::Format("[E] NF-e %s: o XML autorizado não foi salvo em arquivo: %s",
                                         {chave, std::string(e.what())}));
        }
    }
    // Nothing is overwritten unless the note has a repository row and the text at hand is an
    // authorised document.
    if (N.FieldByName("REPOSITORIO_ID")->IsNull() || !DocumentoAutorizado(xml)) return;
    const int r = N.FieldByName("REPOSITORIO_ID")->AsInteger();
    try {
        // A transaction of its own, separate from the save that has just failed.
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText("update REPOSITORIO_XML set ARQUIVO_XML = :XML where ID = :R");
            q.ParamByName("XML")->SetAsBlob(xml);
            q.ParamByName("R")->SetAsInteger(r);
            q.ExecQuery();
            q.Close();
            return 0;
        });
        // Logged as an error although the XML was kept, because the note itself is still without
        // its key and protocol in the table.
        quarv::GravarLog(rtl::Format("[E] NF-e %s autorizada (protocolo %s): a nota fiscal não foi gravada; o XML "
                                     "autorizado ficou no repositório e a consulta da NF-e completa a nota",
                                     {chave, protocolo}));
    } catch (const std::exception& e) {
        quarv::GravarLog(rtl::Format("[E] NF-e %s autorizada (protocolo %s): nem a nota nem o repositório foram "
                                     "gravados: %s",
                                     {chave, protocolo, std::string(e.what())}));
    }
}

// Saves the note and, if Gravar answers false, rescues the authorised XML. The false still means
// that the note was not stored, and the callers here turn it into an exception.
bool TDMNotasFiscais::gravarAutorizacao() {
    if (Gravar()) return true;
    guardarAutorizacaoNaoGravada();
    return false;
}

// Writes the authorisation into the note in edit: document, key, protocol, time and situation 0.
// It does not save, and the note must already be in edit, or SetXMLNota raises.
void TDMNotasFiscais::registrarAutorizacao(NotaFiscal& nota) {
    TDataSet& N = TabelaPrincipal;
    SetXMLNota(nota.XMLOriginal());
    const TProcNFe& p = nota.NFe().procNFe;
    // The key comes from the protocol when it has one, otherwise from the document.
    N.FieldByName("NFE_CHAVE")->SetAsString(p.chNFe.empty() ? nota.NumID() : p.chNFe);
    N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->SetAsString(p.nProt);
    // A missing time is zero, which as a date would be stored as a day in 1899, so the column is
    // left as it is.
    if (p.dhRecbto > 0) N.FieldByName("NFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(p.dhRecbto);
    N.FieldByName("SITUACAO")->SetAsInteger(0);
    // An authorised document may no longer change, so editing is switched off once the fields are
    // set.
    if (PermitirEdicao()) SetPermitirEdicao(false);
}

// Builds the EPEC event from the stored XML, so the contingency document must have been put in the
// note before. Sending errors pass to the caller; an answer, good or bad, is shown and returned.
TRetornoEvento TDMNotasFiscais::EnviarEPEC() {
    TDataSet& N = TabelaPrincipal;
    if (rtl::Trim(N.FieldByName("NFE_TIPO_EMISSAO")->AsString()) != "4")
        throw rtl::Exception("Tipo de emissão é diferente de EPEC");
    TREZoNFe& comp = *FNFe;
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    comp.NotasFiscais().Clear();
    comp.Configuracoes().Geral().SetModeloDF(modelo == "65" ? moNFCe : moNFe);
    bool ok = false;
    comp.Configuracoes().Geral().FormaEmissao = StrParaTipoEmissao(ok, "4");
    if (!comp.NotasFiscais().LoadFromString(GetXMLNota()) || comp.NotasFiscais().Count() == 0)
        throw rtl::Exception("Erro na geração da NFe");
    const TNFe& doc = comp.NotasFiscais()[0].NFe();
    const std::string chave = rtl::SomenteNumeros(doc.infNFe.ID());
    // Stays 0 unless dstCC is open with a row; then it is made from that row's note and number.
    int64_t lote = 0;
    if (dstCC.Active() && !dstCC.IsEmpty())
        lote = NumeroLoteEvento(dstCC.FieldByName("ID_NOTAFISCAL")->AsInteger(), dstCC.FieldByName("NUMERO")->AsInteger());
    TEventoNFe& ev = comp.EventoNFe();
    ev.Evento.Clear();
    TInfEvento& inf = ev.Evento.New().InfEvento;
    inf.chNFe = chave;
    // An NF-e event goes to organ 91, an NFC-e event to the state. The key carries both values
    // needed here: in 35261299888777000166... the first two digits give state 35, and the 14 from
    // position 6 give the CNPJ 99888777000166.
    inf.SetcOrgao(modelo == "55" ? 91 : std::stoi(chave.substr(0, 2)));
    inf.CNPJ = chave.substr(6, 14);
    // Taken after the organ is set, since the time depends on it.
    inf.dhEvento = AgoraParaOrgao(inf.cOrgao());
    inf.tpEvento = StrParaTipoEventoNFe(ok, "110140");
    inf.nSeqEvento = 1;
    inf.versaoEvento = "1.00";
    TDetEvento& d = inf.detEvento;
    // The author is the state of the key, also when the event itself goes to organ 91.
    d.cOrgaoAutor = std::stoi(chave.substr(0, 2));
    d.tpAutor = StrParaTipoAutor(ok, "1");
    d.verAplic = doc.Ide.verProc;
    d.dhEmi = doc.Ide.dEmi;
    d.tpNF = doc.Ide.tpNF;
    TParametros par(FBancoDados);
    // The issuer's IE comes from the company's parameters, while the recipient's data below comes
    // from the document.
    d.IE = rtl::SomenteNumeros(par.GetInscricaoEstadual());
    d.dest.UF = doc.Dest.EnderDest.UF;
    d.dest.CNPJCPF = doc.Dest.CNPJCPF;
    d.dest.idEstrangeiro = doc.Dest.idEstrangeiro;
    d.dest.IE = doc.Dest.IE;
    d.vNF = doc.Total.ICMSTot.vNF;
    d.vICMS = doc.Total.ICMSTot.vICMS;
    d.vST = doc.Total.ICMSTot.vST;
    // The service window is shown for this event whatever the setting of the model says.
    TVisualizacao v(comp, true, true);
    comp.EnviarEvento(lote);
    TRetornoEvento r = RetornoPrimeiroEvento();
    ui::MessageDlg(rtl::Format("Resultado do processamento do evento obtido:\r\n\r\n%d - %s\r\nNúmero do protocolo: %s",
                               {r.cStat, r.xMotivo, r.nProt}),
                   ui::mtInformation, ui::mbOK);
    return r;
}

// Sends a contingency document that was stored earlier. True means the authorisation is recorded,
// false that there was nothing to send or the number turned out to be voided; other results raise.
bool TDMNotasFiscais::AtualizarSituacaoNFCe() {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty()) return false;
    const std::string xml = GetXMLNota();
    // Needs a stored document that has no protocol yet. A second call after success therefore
    // stops here.
    if (xml.empty() || !rtl::Trim(N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString()).empty()) return false;
    const std::string tpEmis = rtl::Trim(N.FieldByName("NFE_TIPO_EMISSAO")->AsString());
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    // EPEC counts for both models, the offline type for NFC-e only.
    if (!(tpEmis == "4" || (tpEmis == "9" && modelo == "65"))) return false;
    TREZoNFe& comp = *FNFe;
    comp.NotasFiscais().Clear();
    comp.Configuracoes().Geral().SetModeloDF(modelo == "65" ? moNFCe : moNFe);
    TVisualizacao v(comp, false, comp.Configuracoes().WebServices().Visualizar);
    comp.NotasFiscais().LoadFromString(xml);
    // Editing is off while the sending runs. An exception puts it back in the handler at the end;
    // on a normal return it stays off.
    const bool permitia = PermitirEdicao();
    if (permitia) SetPermitirEdicao(false);
    try {
        // The first sending of an offline NFC-e may have reached the
        // authority before the link fell: a document it authorised under the
        // normal-emission key is the note's, and no second one of the number
        // goes out.
        if (tpEmis == "9" && modelo == "65" && registrarEmissaoNormalAutorizada(xml)) return true;
        // Holds the sending's own error until the codes have been looked at, since an exception
        // can come along with a usable answer.
        std::exception_ptr erroEnvio;
        try {
            comp.Enviar(N.FieldByName("ID_NOTAFISCAL")->AsInteger(), true, false);
        } catch (const EREZoDFeException&) {
            // The answer below decides; without one (no connection, a
            // refused document) the sending's own error is the one shown.
            erroEnvio = std::current_exception();
        }
        TWebServices& ws = comp.WebServices();
        // The batch and the document have separate codes; either of them can confirm the
        // authorisation.
        const int cStat = ws.Enviar.cStat;
        NotaFiscal& nota = comp.NotasFiscais()[0];
        const int protocolo = nota.NFe().procNFe.cStat;
        if (TREZoNFe::CstatConfirmada(protocolo) || TREZoNFe::CstatConfirmada(cStat)) {
            // Recording needs the note in edit, which it is not when this method is called for a
            // stored note.
            Alterar();
            registrarAutorizacao(nota);
            if (!gravarAutorizacao()) throw rtl::Exception("Erro na gravação da NFC-e autorizada");
            // Goes to the vault after the save, so the text sent is the one the note has stored.
            EnviarCofreXML(GetXMLNota(), modelo, N.FieldByName("NFE_CHAVE")->AsString());
            return true;
        }
        if (cStat == 206 || protocolo == 206) {
            Alterar();
            N.FieldByName("SITUACAO")->SetAsInteger(2);
            if (!Gravar()) throw rtl::Exception("Erro na gravação da nota inutilizada");
            // False, because the note is not authorised, although its new situation has been
            // saved.
            return false;
        }
        // The reason given for the document says more than the one for the batch, so it is
        // preferred when present.
        const std::string motivo = nota.NFe().procNFe.xMotivo.empty() ? ws.Enviar.xMotivo : nota.NFe().procNFe.xMotivo;
        // With no reason, or with no code at all, the stored error explains more than an empty
        // message would.
        if (erroEnvio && (rtl::Trim(motivo).empty() || (cStat == 0 && protocolo == 0))) std::rethrow_exception(erroEnvio);
        throw rtl::Exception(motivo);
    } catch (...) {
        if (permitia) SetPermitirEdicao(true);
        throw;
    }
}

// Asks whether the note was already authorised under its normal-emission key. True means it is
// recorded and the contingency must not be sent; false means the component holds the contingency
// document again, ready for sending.
bool TDMNotasFiscais::registrarEmissaoNormalAutorizada(const std::string& XmlContingencia) {
    TDataSet& N = TabelaPrincipal;
    TREZoNFe& comp = *FNFe;
    TGeralConfNFe& geral = comp.Configuracoes().Geral();
    const TpcnTipoEmissao forma = geral.FormaEmissao;
    // The same note in normal emission: its key and digest are those of the
    // document first sent.
    NotaFiscal& nota = comp.NotasFiscais()[0];
    TNFe& nfe = nota.NFe();
    // The emission type is part of the key, and the justification and contingency time belong to
    // contingency alone. All three must go before the document is generated again, or key and
    // digest would not match the first sending.
    nfe.Ide.tpEmis = teNormal;
    nfe.Ide.xJust.clear();
    nfe.Ide.dhCont = 0;
    comp.NotasFiscais().GerarNFe();
    // The digest is computed in signing, so this has to follow the generation above.
    comp.NotasFiscais().Assinar(true);
    geral.FormaEmissao = teNormal;
    TNFeConsulta& c = comp.WebServices().Consulta;
    // Puts the component back as the caller left it. It reloads the list of notes, so nota and nfe
    // must not be used after it.
    const auto contingencia = [&] {
        geral.FormaEmissao = forma;
        comp.NotasFiscais().Clear();
        comp.NotasFiscais().LoadFromString(XmlContingencia);
    };
    try {
        comp.Consultar({}, false);
    } catch (const EREZoDFeException&) {
        // Without an answer the contingency document is not sent either.
        if (c.cStat == 0) {
            contingencia();
            throw;
        }
    }
    // Any other code means no authorised document under this key, and the contingency can go out.
    if (TREZoNFe::CstatConfirmada(c.cStat)) {
        const std::string chave = nota.NumID();
        Alterar();
        // The authorised document is the normal one, so the note must stop being marked as
        // offline.
        N.FieldByName("NFE_TIPO_EMISSAO")->SetAsString("1");
        if (nota.Confirmada()) {
            registrarAutorizacao(nota);
            if (!gravarAutorizacao()) throw rtl::Exception("Erro na gravação da NFC-e autorizada");
            EnviarCofreXML(GetXMLNota(), "65", N.FieldByName("NFE_CHAVE")->AsString());
        } else {
            // Authorised, but not confirmed for the document rebuilt here. The other method may
            // return without recording anything, which is why the protocol is checked next.
            registrarOutraVersaoAutorizada(c.cStat, false);
            if (rtl::Trim(N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString()).empty())
                throw rtl::Exception(rtl::Format("A SEFAZ autorizou a NFC-e de chave %s sem um protocolo que possa ser "
                                                 "registrado: a contingência não foi enviada",
                                                 {chave}));
        }
        quarv::GravarLog(rtl::Format("[I] NFC-e offline %s: autorizada pela SEFAZ na emissão normal (chave %s, "
                                     "protocolo %s); a contingência não foi enviada",
                                     {N.FieldByName("NUMERO")->AsString(), chave,
                                      N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString()}));
        // The component keeps the normal emission type on this path, in line with the type just
        // recorded in the note.
        return true;
    }
    contingencia();
    return false;
}

// ---- The protocol query --------------------------------------------------------------------

int TDMNotasFiscais::ConsultarNFe(bool Visualizar, bool Reconstruir) {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty()) return -1;
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    if (modelo != "55" && modelo != "65")
        throw rtl::Exception("Esta não é uma NF-e (modelo 55) ou NFC-e (modelo 65)");
    const std::string xml = GetXMLNota();
    if (xml.empty()) throw rtl::Exception("NF-e não foi gerada");
    TREZoNFe& comp = *FNFe;
    const TpcnVersaoDF versao = comp.Configuracoes().Geral().VersaoDF();
    // A local guard: its destructor restores the window switch and the version on each way out, of
    // which this method has many.
    struct TRestaurar {
        TREZoNFe& c;
        bool vis;
        TpcnVersaoDF ver;
        ~TRestaurar() {
            c.Configuracoes().WebServices().Visualizar = vis;
            c.Configuracoes().Geral().SetVersaoDF(ver);
        }
    } restaurar{comp, comp.Configuracoes().WebServices().Visualizar, versao};
    comp.Configuracoes().WebServices().Visualizar = Visualizar;
    comp.Configuracoes().Geral().SetModeloDF(modelo == "65" ? moNFCe : moNFe);
    bool ok = false;
    // A note without an emission type reads as 0, which max turns into 1, the normal type.
    const TpcnTipoEmissao tp =
        StrParaTipoEmissao(ok, std::to_string(std::max(1, N.FieldByName("NFE_TIPO_EMISSAO")->AsInteger())));
    if (ok) comp.Configuracoes().Geral().FormaEmissao = tp;
    comp.NotasFiscais().Clear();
    comp.NotasFiscais().LoadFromString(xml);
    NotaFiscal& nota = comp.NotasFiscais()[0];
    // The query uses the layout of the stored document: 4.00 or 3.10. An older one leaves the
    // configured version in place.
    if (nota.NFe().infNFe.Versao >= 4) comp.Configuracoes().Geral().SetVersaoDF(ve400);
    else if (nota.NFe().infNFe.Versao >= 3.1) comp.Configuracoes().Geral().SetVersaoDF(ve310);
    TNFeConsulta& c = comp.WebServices().Consulta;
    try {
        comp.Consultar({}, LerConfiguracaoBool("nfe.extrair_eventos_consulta", false, true, FBancoDados));
    } catch (const EREZoNFeException&) {
        // The component refuses an answer whose digest is not the stored
        // document's: nothing is recorded and the code is returned. A
        // cancelled or voided number is recorded whatever the digest.
        if (c.cStat != 101 && c.cStat != 102) {
            // Codes that do not speak of a document the authority has on record go on as the error
            // they came with.
            if (!(TREZoNFe::CstatProcessado(c.cStat) || c.cStat == 110 || c.cStat == 301 || c.cStat == 302 ||
                  c.cStat == 303))
                throw;
            // Authorised in another version than the one stored: its protocol
            // (and the authorised XML where it can be had) is recorded.
            if (TREZoNFe::CstatConfirmada(c.cStat)) return registrarOutraVersaoAutorizada(c.cStat, Visualizar);
            return c.cStat;
        }
    }
    const int resultado = c.cStat;
    int situacao = -1;
    switch (resultado) {
        case 100: case 110: case 150: case 301: case 302: case 303: {
            const std::string digest = nota.NFe().signature.DigestValue;
            const std::string digVal = c.Retorno ? c.Retorno->protNFe.digVal : std::string();
            // When the digests are compared and differ, the answer is about another content than
            // the stored one. An authorised document is then recorded as another version; a denied
            // one only returns its code.
            if (comp.Configuracoes().Geral().ValidarDigest && !rtl::SameText(digest, digVal))
                return TREZoNFe::CstatConfirmada(resultado) ? registrarOutraVersaoAutorizada(resultado, Visualizar)
                                                              : resultado;
            // Situation 0 for the authorised codes 100 and 150, 3 for the denied ones.
            situacao = resultado == 100 || resultado == 150 ? 0 : 3;
            // A note that already has its key and this situation is not saved again, so repeated
            // queries change nothing.
            if (N.FieldByName("NFE_CHAVE")->IsNull() || N.FieldByName("SITUACAO")->AsInteger() != situacao) {
                Alterar();
                SetXMLNota(nota.XMLOriginal());
                // A denied note gets its XML and situation, but no key or protocol from here.
                if (nota.Confirmada()) {
                    N.FieldByName("NFE_CHAVE")->SetAsString(c.Retorno ? c.Retorno->chNFe : nota.NumID());
                    N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->SetAsString(c.Protocolo);
                    if (c.DhRecbto > 0) N.FieldByName("NFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(c.DhRecbto);
                }
                N.FieldByName("SITUACAO")->SetAsInteger(situacao);
                if (!Gravar()) throw rtl::Exception("Erro na gravação da nota fiscal consultada");
            }
            // The vault gets the document as recorded, also when the note was
            // already marked so.
            EnviarCofreXML(GetXMLNota(), modelo, N.FieldByName("NFE_CHAVE")->AsString());
            // Code 110 also passes the test after the switch. By then the situation is already 3,
            // so nothing is saved a second time.
            if (resultado != 110) return resultado;
            break;
        }
        case 101: situacao = 1; break;
        case 102: situacao = 2; break;
        case 216: case 562: case 613: {
            // Rebuilding is for an NFC-e and only when the caller allows it; otherwise the code is
            // just reported.
            if (!Reconstruir || modelo != "65") return resultado;
            // The key on file is another: the NFC-e goes to the other emission
            // type, so that its new key differs, and is asked again once.
            Alterar();
            const std::string tpEmis = rtl::Trim(N.FieldByName("NFE_TIPO_EMISSAO")->AsString());
            // Type 1 becomes 9 and 9 becomes 1. As the type is part of the key, the document
            // generated next has a different one.
            if (tpEmis == "1") N.FieldByName("NFE_TIPO_EMISSAO")->SetAsInteger(9);
            else if (tpEmis == "9") N.FieldByName("NFE_TIPO_EMISSAO")->SetAsInteger(1);
            if (!Gravar()) throw rtl::Exception("Erro na gravação da nota fiscal");
            GerarNFe();
            comp.NotasFiscais().Assinar(true);
            comp.NotasFiscais().Validar();
            // The save above ended the edit, and SetXMLNota refuses a note that is not in edit.
            Alterar();
            SetXMLNota(comp.NotasFiscais()[0].XMLAssinado());
            if (!Gravar()) throw rtl::Exception("Erro na gravação da nota fiscal");
            // Passing false limits the rebuilding to one round; a second mismatch returns its
            // code.
            return ConsultarNFe(Visualizar, false);
        }
        default: return resultado;
    }
    // A voided number must not keep a document, so a note already marked 2 is still processed
    // while it has XML.
    const bool comXML = !GetXMLNota().empty();
    if ((resultado == 101 || resultado == 102 || resultado == 110) &&
        (N.FieldByName("SITUACAO")->AsInteger() != situacao || (resultado == 102 && comXML))) {
        Alterar();
        if (resultado == 102) {
            // The repository row itself stays and only its text is emptied, so the note's pointer
            // remains valid.
            prepararRepositorio();
            dstRepositorioXML.FieldByName("ARQUIVO_XML")->Clear();
            dstRepositorioXML.Post();
        }
        N.FieldByName("SITUACAO")->SetAsInteger(situacao);
        if (!Gravar()) throw rtl::Exception("Erro na gravação da nota fiscal consultada");
    }
    return resultado;
}

// Records an authorisation whose content is not that of the stored XML. The code received is
// handed back on each normal return, so a caller can return it directly.
int TDMNotasFiscais::registrarOutraVersaoAutorizada(int Resultado, bool Avisar) {
    TDataSet& N = TabelaPrincipal;
    TNFeConsulta& c = FNFe->WebServices().Consulta;
    if (!c.Retorno) return Resultado;
    const TProcDFe& p = c.Retorno->protNFe;
    const std::string chave = rtl::SomenteNumeros(p.chDFe.empty() ? c.Retorno->chNFe : p.chDFe);
    // Without a protocol, a full key of 44 digits and a confirming code nothing is touched: a
    // partial record would mark the note as authorised without proof.
    if (rtl::Trim(p.nProt).empty() || chave.size() != 44 || !TREZoNFe::CstatConfirmada(p.cStat)) return Resultado;
    std::string origem;
    // Looked for before Alterar, so an error in the search leaves the note out of edit. It may
    // come back empty; origem then has no use, and it otherwise tells where the XML was found.
    const std::string xml =
        XMLAutorizadoDe(*FNFe, chave, p.digVal, rtl::StringReplace(c.Retorno->XMLprotNFe, "'", "\"", rtl::rfReplaceAll), origem);
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    Alterar();
    // When the authorised XML was not found the old one stays, but key and protocol are recorded
    // all the same.
    if (!xml.empty()) SetXMLNota(xml);
    N.FieldByName("NFE_CHAVE")->SetAsString(chave);
    N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->SetAsString(p.nProt);
    if (p.dhRecbto > 0) N.FieldByName("NFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(p.dhRecbto);
    N.FieldByName("SITUACAO")->SetAsInteger(0);
    if (PermitirEdicao()) SetPermitirEdicao(false);
    if (!gravarAutorizacao()) throw rtl::Exception("Erro na gravação da nota fiscal consultada");
    // The vault gets the document only when it is the authorised one.
    if (!xml.empty()) EnviarCofreXML(xml, modelo, chave);
    quarv::GravarLog(rtl::Format("[I] NF-e %s autorizada pela SEFAZ com outro DigestValue (%s): protocolo %s "
                                 "registrado; XML autorizado %s",
                                 {chave, p.digVal, p.nProt, xml.empty() ? std::string("não encontrado") : origem}));
    // A batch tells it in its log line; the screen's query in a message.
    if (!Avisar) return Resultado;
    // The two texts differ in what is left to do: without the XML the user has to obtain and load
    // it, with it there is nothing more to do.
    ui::MessageDlg(
        xml.empty()
            ? rtl::Format("A SEFAZ autorizou esta NF-e (protocolo %s) com um conteúdo diferente do XML gravado na "
                          "nota.\r\n\r\nO protocolo foi registrado, mas o XML autorizado não foi encontrado: "
                          "obtenha-o junto à SEFAZ e carregue-o na nota. A NF-e não será enviada novamente.",
                          {p.nProt})
            : rtl::Format("A SEFAZ autorizou esta NF-e (protocolo %s) com um conteúdo diferente do XML gravado na "
                          "nota.\r\n\r\nO XML autorizado foi obtido %s e gravado na nota. A NF-e não será enviada "
                          "novamente.",
                          {p.nProt, origem}),
        ui::mtWarning, ui::mbOK);
    return Resultado;
}

int64_t TDMNotasFiscais::NumeroLoteEvento(int IDNotaFiscal, int Sequencia) {
    // The sequence is appended to the note's ID with two digits: note 1234 and sequence 5 give
    // 123405. The result is 64 bits wide because a large ID with two more digits no longer fits an
    // int.
    return std::stoll(std::to_string(IDNotaFiscal) + rtl::Format("%2.2d", {Sequencia}));
}

TRetornoEvento TDMNotasFiscais::RetornoPrimeiroEvento() {
    TRetornoEvento r;
    TNFeEnvEvento& e = FNFe->WebServices().EnvEvento;
    // The codes of the whole batch come first and hold when no event was answered; protocol, time
    // and XML then stay empty. An answered event replaces them with its own.
    r.cStat = e.cStat;
    r.xMotivo = e.xMotivo;
    if (e.EventoRetorno && e.EventoRetorno->retEvento.Count() > 0) {
        const auto& inf = e.EventoRetorno->retEvento[0].RetInfEvento;
        r.cStat = inf.cStat;
        r.xMotivo = inf.xMotivo;
        r.nProt = inf.nProt;
        r.dhRegEvento = inf.dhRegEvento;
        r.XML = inf.XML;
    }
    return r;
}

}  // namespace quarv
