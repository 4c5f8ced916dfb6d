// Operations on an issued CT-e: cancellation by event, the status query,
// the XML export and the copy into a new CT-e.
#include <string>
#include <vector>

#include "business/invoices/issuing/DocumentosFiscais.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/transport/ConhecimentoDados.h"
#include "business/transport/RegrasDesligadas.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

// True when the dataset is open, has a row and is not being edited or inserted. CancelarCTe and
// ExportarXML return quietly when it is false, so they work on the row as it was read and not on
// half-typed values.
bool navegando(db::TDataSet& d) {
    return d.Active() && !d.IsEmpty() && d.State() == db::TDataSetState::dsBrowse;
}

}  // namespace

// Puts the row's CTE_XML into FCTe as its document. The model is set before the XML is loaded,
// with moCTe taken when MODELO does not convert. The list is cleared first, because the callers
// read Conhecimentos()[0] and would otherwise meet a document left by an earlier operation.
void TDMConhecimento::carregarXMLArmazenado() {
    const std::string modelo = TabelaPrincipal.FieldByName("MODELO")->AsString();
    bool ok = true;
    const cte::TModeloCTe m = cte::StrToModeloCTe(ok, modelo);
    FCTe->Configuracoes().Geral().SetModeloDF(ok ? m : cte::moCTe);
    FCTe->Conhecimentos().Clear();
    if (!FCTe->Conhecimentos().LoadFromString(TabelaPrincipal.FieldByName("CTE_XML")->AsString()))
        throw rtl::Exception("Este não é um arquivo de CT-e válido");
}

// Writes an event's XML under the configured event folder and returns the value CancelarCTe shows
// the user as the place of the file.
std::string TDMConhecimento::guardarXMLEvento(const std::string& Nome, const std::string& XML) {
    return GuardarXMLEventoDFe(FCTe->Configuracoes().Arquivos().PathEvento, Nome, "-procEventoCTe.xml", XML);
}

// Cancels the CT-e of the current row by event. The order matters: a key must exist, the stored
// XML is loaded, the user gives and confirms the justification, the event goes out, and the row is
// marked last. Once a protocol has come back the cancellation stands whatever happens to the row,
// so from there a failed save has to be reported and not treated as a failed cancellation.
void TDMConhecimento::CancelarCTe() {
    if (!navegando(TabelaPrincipal)) return;
    db::TField& xml = *TabelaPrincipal.FieldByName("CTE_XML");
    if (xml.IsNull() || xml.AsString().empty()) throw rtl::Exception("CT-e não foi gerado");
    // A row can hold XML and still lack a key when the answer to its sending was lost. The status
    // query may write the key into this same row, which is why the field is read again after it.
    if (rtl::Trim(TabelaPrincipal.FieldByName("CTE_CHAVE")->AsString()).empty()) {
        if (Confirmar("CT-e não processado. Não consta chave do CT-e\r\rDeseja fazer a consulta da situação do "
                      "CT-e?"))
            ConsultarSituacaoCTe();
        // Without a key the authority cannot identify the document: stop
        // here rather than send an event that must be refused.
        if (rtl::Trim(TabelaPrincipal.FieldByName("CTE_CHAVE")->AsString()).empty())
            throw rtl::Exception("CT-e sem chave de acesso: consulte a situação do CT-e antes de cancelar.");
    }
    // Loaded before the event is sent, because the document is used again after it:
    // Conhecimentos()[0] supplies the XML that may replace CTE_XML below.
    carregarXMLArmazenado();
    std::string justificativa;
    // Leaving this prompt or refusing the confirmation that follows ends the operation with no
    // event sent and no cancellation written to the row.
    if (!ui::InputQuery("Cancelamento de CT-e", "Justificativa para o cancelamento:", justificativa)) return;
    if (!Confirmar(rtl::Format("Você informou a justificativa: %s\r\rConfirma o cancelamento do CT-e?",
                               {justificativa}),
                   true))
        return;
    // Read only now, since the status query above may have filled it. The same value goes into the
    // event and into the name of the fallback file.
    const std::string chave = rtl::Trim(TabelaPrincipal.FieldByName("CTE_CHAVE")->AsString());
    const int64_t id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    cte::TEventoCTe& eventos = FCTe->EventoCTe();
    // Emptied so that the event added next is number 0, the index from which the answer is read
    // after the sending.
    eventos.Evento.Clear();
    cte::TInfEvento& ev = eventos.Evento.New().InfEvento;
    // The first two digits of an access key are the code of the issuing UF: a key that starts with
    // 35 gives 35. Text that is not a number gives 0.
    ev.SetcOrgao(rtl::StrToIntDef(chave.substr(0, 2), 0));
    ev.chCTe = chave;
    // Depends on the line that sets cOrgao: the event's time is taken in the time zone of that UF,
    // so setting the time first would use a UF not yet known.
    ev.dhEvento = AgoraNoFuso(UFDoOrgao(ev.cOrgao()), FCTe->Configuracoes().WebServices().TimeZoneConf);
    ev.tpEvento = teCancelamento;
    // Sequence 1 agrees with the "01" that ends the name of the fallback file below; a change to
    // one needs the other.
    ev.nSeqEvento = 1;
    ev.versaoEvento = "1.00";
    ev.detEvento.xJust = justificativa;
    // The number passed is the row's ID times 100, so ID 123 sends 12300.
    FCTe->EnviarEvento(id * 100);
    // A reference into the event list, not a copy. The list must stay as it is until the last use
    // of r, which is in the error path at the end.
    const cte::TRetInfEvento& r = eventos.Evento[0].RetInfEvento;
    ui::MessageBox("Informação",
                   "Resultado do processamento do evento obtido:\r\r" + std::to_string(r.cStat) + "-" + r.xMotivo +
                       "\r\r" + "Número do protocolo: " + r.nProt,
                   ui::mtInformation, ui::mbOK);
    // No protocol means the event was not registered. The message above has already shown the
    // status and reason, and the row keeps its authorised state.
    if (r.nProt.empty()) return;
    bool gravado = false;
    std::string erro;
    // The event is registered by now, so an exception from here on is caught and its text kept. It
    // must not leave the method before the event's XML is known to be on disk.
    try {
        Alterar();
        // 1 marks the row as cancelled; consultarSituacao writes 0 here when it finds the CT-e
        // authorised.
        TabelaPrincipal.FieldByName("SITUACAO")->SetAsInteger(1);
        TabelaPrincipal.FieldByName("CTE_PROTOCOLO_CANCELAMENTO")->SetAsString(r.nProt);
        TParametros par(FBancoDados);
        // Replacing the stored XML depends on a parameter. The count is checked because the next
        // line reads index 0.
        if (par.GetAtualizarXMLCTeCancelamento() && FCTe->Conhecimentos().Count() > 0)
            xml.SetAsString(FCTe->Conhecimentos()[0].XMLOriginal());
        // Gravar can fail in two ways, by returning false or by throwing. Both leave gravado false
        // and lead to the block below.
        gravado = Gravar();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    if (!gravado) {
        // Registered at the authority: the event's XML outlives the failed
        // update, and the user is told where it is.
        const std::string arquivo = r.NomeArquivo.empty() || !rtl::FileExists(r.NomeArquivo)
                                        ? guardarXMLEvento("110111" + chave + "01", r.XML)
                                        : r.NomeArquivo;
        // The detail is added only when an exception was caught. If Gravar merely returned false,
        // erro is empty and the sentence goes on without the colon.
        throw rtl::Exception(rtl::Format("Erro ao gravar o cancelamento do CT-e%s\r\n\r\nO evento foi registrado na "
                                         "SEFAZ; o XML do evento foi salvo em %s",
                                         {erro.empty() ? std::string() : ": " + erro, arquivo}));
    }
}

// The query asked for by the user. Passing true makes a sending without a recorded answer be
// resolved first; with false that step is skipped and the document in CTE_XML is queried directly.
void TDMConhecimento::ConsultarSituacaoCTe() { consultarSituacao(true); }

// Asks the authority for the state of the row's CT-e by one of two routes. A row without key but
// with a stored sending goes through retomarEnvio and ends there. Any other row is queried with
// the document in CTE_XML, and its fields change only if it still has no key.
void TDMConhecimento::consultarSituacao(bool Retomar) {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    const std::string modelo = TabelaPrincipal.FieldByName("MODELO")->AsString();
    // The comparison is with the text of MODELO, and it comes before either route, so a row of
    // another model never reaches the web service.
    if (modelo != "57" && modelo != "67")
        throw rtl::Exception("Este não é um CT-e (modelo 57) ou CTe-OS (modelo 67)");
    // A CT-e sent whose answer was never recorded is asked for as it went
    // out, whatever the row holds now.
    if (Retomar && rtl::Trim(TabelaPrincipal.FieldByName("CTE_CHAVE")->AsString()).empty() &&
        !envioGuardado().empty()) {
        // True means the row has been dealt with, including the case where its save showed an
        // error. A sending that could not be resolved leaves retomarEnvio as an exception, so the
        // lines below do not run for it.
        if (retomarEnvio()) return;
        // Not at the authority: the row is the user's again.
        if (!TabelaPrincipal.FieldByName("CTE_XML")->IsNull()) {
            // The save is made only when there is XML to remove. Without it, the next status query
            // stops at "CT-e não foi gerado" and does not ask for a document that was given up.
            Alterar();
            TabelaPrincipal.FieldByName("CTE_XML")->Clear();
            Gravar();
        }
        ui::MessageBox("Informação",
                       "O CT-e não consta na SEFAZ: o envio sem resposta não chegou a ela.\r\rO conhecimento pode ser "
                       "alterado e enviado novamente.",
                       ui::mtInformation, ui::mbOK);
        return;
    }
    if (TabelaPrincipal.FieldByName("CTE_XML")->IsNull()) throw rtl::Exception("CT-e não foi gerado");
    carregarXMLArmazenado();
    // By the key of the loaded document, which the answer updates.
    FCTe->Consultar({}, false);
    cte::Conhecimento& doc = FCTe->Conhecimentos()[0];
    const cte::TCTeConsulta& consulta = FCTe->WebServices().Consulta;
    // The original XML is preferred; the signed one serves when the component holds no original.
    // The same text is sent to the integration and stored in the row.
    const std::string documento = doc.XMLOriginal().empty() ? doc.XMLAssinado() : doc.XMLOriginal();
    // This comes before the test of the key, so a row that already has its key is also sent to the
    // integration when the status is one of these three.
    if (consulta.cStat == 100 || consulta.cStat == 110 || consulta.cStat == 301)
        TIntegracaoSIEG::Enviar(documento, std::to_string(doc.CTe().ide.mod), doc.CTe().protCTe.chCTe);
    // A row with a key has its authorisation recorded already. The query then refreshes the
    // document in memory and the row is left untouched.
    if (!rtl::Trim(TabelaPrincipal.FieldByName("CTE_CHAVE")->AsString()).empty()) return;
    // A CT-e whose answer was lost (a 204 to its sending): the authority's
    // protocol makes it authorised, at the authority's time, as its sending
    // would have.
    const auto& prot = doc.CTe().protCTe;
    // Both are required: a confirming status without a protocol number does not make the row
    // authorised, because CTE_PROTOCOLO_AUTORIZACAO would be blank.
    const bool autorizado = TREZoCTe::CstatConfirmada(prot.cStat) && !rtl::Trim(prot.nProt).empty();
    Alterar();
    try {
        // Stored with or without authorisation. The key, the protocol and the state are written
        // only in the authorised case, so other rows stay without key and can be queried again.
        TabelaPrincipal.FieldByName("CTE_XML")->SetAsString(documento);
        if (autorizado) {
            TabelaPrincipal.FieldByName("CTE_CHAVE")->SetAsString(doc.NumID());
            TabelaPrincipal.FieldByName("CTE_PROTOCOLO_AUTORIZACAO")->SetAsString(prot.nProt);
            // 0 stands for no receipt time in the answer; the column then keeps what it had
            // instead of receiving the zero date.
            if (prot.dhRecbto != 0) TabelaPrincipal.FieldByName("CTE_DATAHORA_AUTORIZACAO")->SetAsDateTime(prot.dhRecbto);
            TabelaPrincipal.FieldByName("SITUACAO")->SetAsInteger(0);
        }
    } catch (...) {
        Gravar();
        throw;
    }
    // The user hears of the authorisation only after it is saved. When the save fails or the CT-e
    // is not authorised, this message is not shown.
    if (Gravar() && autorizado)
        ui::MessageBox("Informação", "O CT-e está autorizado na SEFAZ.\r\rProtocolo de autorização: " + prot.nProt,
                       ui::mtInformation, ui::mbOK);
}

// Records the exact XML of a sending in CTE_XML_ENVIO, so that retomarEnvio can later ask for that
// document even if the row has been edited. It is written by a direct update and not through
// TabelaPrincipal, so it does not depend on the user's edit being posted.
void TDMConhecimento::guardarEnvio(const std::string& XML) {
    const int64_t id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    const int linhas = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // The protocol condition keeps an authorised row from receiving a new sending. It is
        // checked by the update itself, against the database and not against the values on screen.
        q.SQL().SetText("update CONHECIMENTO set CTE_XML_ENVIO = :XML where ID = :ID and CTE_PROTOCOLO_AUTORIZACAO is "
                        "null");
        q.ParamByName("XML")->SetAsBlob(XML);
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        return q.RowsAffected();
    });
    // Zero rows means that the ID is not in the table yet or that the row already has a protocol.
    // The exception stops the caller, since a sending without a stored copy could not be resumed.
    if (linhas == 0)
        throw rtl::Exception("Conhecimento não gravado ou já autorizado: grave o conhecimento e consulte a situação do "
                             "CT-e antes de enviá-lo");
}

// Empties the stored sending once it is settled. The update has no condition beyond the ID, so
// running it on a row that has none changes nothing. The lambda returns 0 because guardarEnvio's
// and envioGuardado's lambdas also give the helper a result; here it is ignored.
void TDMConhecimento::descartarEnvio() {
    const int64_t id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("update CONHECIMENTO set CTE_XML_ENVIO = null where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        return 0;
    });
}

// Returns the XML of a sending still waiting for its answer, or an empty string. The protocol
// condition is the same as in guardarEnvio: a row with a protocol counts as settled even if a copy
// is still in the column.
std::string TDMConhecimento::envioGuardado() {
    const int64_t id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select CTE_XML_ENVIO from CONHECIMENTO where ID = :ID and CTE_XML_ENVIO is not null and "
                        "CTE_PROTOCOLO_AUTORIZACAO is null");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        return q.Eof() ? std::string() : q.Fields(0)->AsString();
    });
}

// Settles a sending whose answer was not recorded. It returns true when the authority holds the
// document and the row has taken it, and false when there is no sending to resume. When the state
// remains open it throws and keeps the stored copy, so a later call can ask again and no second
// CT-e is issued meanwhile.
bool TDMConhecimento::retomarEnvio() {
    const std::string enviado = envioGuardado();
    if (enviado.empty()) return false;
    const std::string modelo = TabelaPrincipal.FieldByName("MODELO")->AsString();
    bool ok = true;
    const cte::TModeloCTe m = cte::StrToModeloCTe(ok, modelo);
    FCTe->Configuracoes().Geral().SetModeloDF(ok ? m : cte::moCTe);
    cte::TConhecimentos& lista = FCTe->Conhecimentos();
    lista.Clear();
    if (!lista.LoadFromString(enviado) || lista.Count() == 0) {
        descartarEnvio();
        return false;
    }
    std::string falha;
    // A failure of the query is kept as text instead of ending the method. The document and the
    // status are examined either way, and the text appears in the last exception if nothing else
    // settles the matter.
    try {
        FCTe->Consultar({}, false);
    } catch (const std::exception& e) {
        falha = e.what();
    }
    const cte::TCTeConsulta& consulta = FCTe->WebServices().Consulta;
    cte::Conhecimento& doc = lista[0];
    const cte::TCTe& c = doc.CTe();
    // As in consultarSituacao, a blank protocol number is not accepted as an authorisation.
    const bool autorizado = doc.Confirmado() && !rtl::Trim(c.protCTe.nProt).empty();
    if (!autorizado) {
        // The authority does not know the key: nothing went out.
        if (consulta.cStat == 217) {
            descartarEnvio();
            return false;
        }
        // The digest identifies the signed content. If the protocol's digest differs from that of
        // the stored XML, the authority holds other content under this key, and taking the stored
        // copy would record the wrong document. CTeRetorno may be null, and an empty digest skips
        // the comparison.
        const std::string digest = consulta.CTeRetorno ? rtl::Trim(consulta.CTeRetorno->protCTe.digVal) : std::string();
        if (!digest.empty() && digest != c.Signature.DigestValue)
            throw rtl::Exception(rtl::Format(
                "A SEFAZ autorizou o CT-e %s com um conteúdo (digest %s) que não é o guardado deste conhecimento "
                "(digest %s).\r\rNenhum CT-e novo será enviado: o CT-e autorizado deve ser obtido na SEFAZ.",
                {doc.NumID(), digest, c.Signature.DigestValue}));
        // The reason in brackets is the error of the query if it failed, otherwise the status and
        // its text. descartarEnvio is not called here, so the sending stays pending.
        throw rtl::Exception(rtl::Format(
            "O CT-e %s foi enviado à SEFAZ e a resposta não chegou; a consulta da sua situação não o resolveu (%s).\r\r"
            "Nenhum CT-e novo será enviado: consulte a situação do CT-e novamente.",
            {doc.NumID(), falha.empty() ? std::to_string(consulta.cStat) + " - " + consulta.XMotivo : falha}));
    }
    // The row takes the document the authority holds: what was edited on it
    // since its sending is not the CT-e authorised.
    TDataSet& t = TabelaPrincipal;
    // Formats with two decimals, so values are compared as the user sees them: 1500.5 and 1500.50
    // give the same text. The same function builds the amounts of the final message.
    auto dinheiro = [&](const char* campo) { return rtl::FormatCurr(",0.00", t.FieldByName(campo)->AsCurrency()); };
    // Taken before tomarDocumentoAutorizado overwrites the row. The four amounts are joined into
    // one text to be compared with depois.
    const std::string antes = dinheiro("PRESTACAO_VALOR") + "|" + dinheiro("PRESTACAO_VALOR_RECEBER") + "|" +
                              dinheiro("ICMS_BC") + "|" + dinheiro("ICMS_VALOR");
    // The row may already be in edit when the sending is resumed; Alterar is called only if it is
    // not.
    if (!db::InEditModes(t.State())) Alterar();
    tomarDocumentoAutorizado(c, doc.XMLOriginal());
    const std::string depois = dinheiro("PRESTACAO_VALOR") + "|" + dinheiro("PRESTACAO_VALOR_RECEBER") + "|" +
                               dinheiro("ICMS_BC") + "|" + dinheiro("ICMS_VALOR");
    // Returning true keeps consultarSituacao from announcing that the CT-e is not at the
    // authority. The stored sending is kept too, because the next line is not reached.
    if (!Gravar()) return true;   // the save showed its error; the row stays in edit with the authorisation
    // Only after the save: dropped earlier, a failed save would leave neither the authorisation in
    // the row nor the copy to ask for it again.
    descartarEnvio();
    std::string mensagem = "O CT-e está autorizado na SEFAZ.\r\rProtocolo de autorização: " + c.protCTe.nProt;
    // The longer message appears only if one of the four amounts changed, for example a value
    // edited to 1200.00 that goes back to the 1000.00 that was sent.
    if (antes != depois)
        mensagem += "\r\rO CT-e autorizado é o enviado antes das alterações do conhecimento, que fica com os valores "
                    "dele: prestação R$ " + dinheiro("PRESTACAO_VALOR") + ", a receber R$ " +
                    dinheiro("PRESTACAO_VALOR_RECEBER") + ", base do ICMS R$ " + dinheiro("ICMS_BC") + ", ICMS R$ " +
                    dinheiro("ICMS_VALOR") + ".";
    ui::MessageBox("Informação", mensagem, ui::mtInformation, ui::mbOK);
    return true;
}

// Writes CTE_XML to the file exactly as stored. The XML is not loaded and written out again,
// because a change in the signed content would no longer match its signature.
void TDMConhecimento::ExportarXML(const std::string& Arquivo) {
    if (!navegando(TabelaPrincipal)) return;
    const db::TField& xml = *TabelaPrincipal.FieldByName("CTE_XML");
    if (xml.IsNull()) throw rtl::Exception("CT-e não foi gerado");
    rtl::WriteFileBytes(Arquivo, xml.AsString());
}

// Copies the current document into a new, unsaved one. A second module is opened on the source
// row, since Novo turns this module's own datasets into the new document. Number, key, protocols,
// XML and state are not among the copied columns. The order of the copies matters where a field's
// rule is still active.
void TDMConhecimento::Duplicar() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.State() == db::TDataSetState::dsEdit ||
        TabelaPrincipal.State() == db::TDataSetState::dsInsert)
        return;
    if (!Confirmar("Os dados do conhecimento de transporte atual serão copiados para um novo conhecimento de "
                   "transporte.\r\rConfirma?"))
        return;
    // Read before Novo moves TabelaPrincipal to the new row, after which the source's ID is no
    // longer at hand.
    const std::string id = TabelaPrincipal.FieldByName("ID")->AsString();
    TDMConhecimento* origem = ui::New<TDMConhecimento>(nullptr, FBancoDados);
    // Frees the source module on every way out, including the exceptions of Localizar and of the
    // copies.
    struct TLiberar {
        TDMConhecimento* m;
        ~TLiberar() { ui::Free(m); }
    } liberar{origem};
    if (!origem->Localizar("ID", id)) throw rtl::Exception("Erro ao localizar o conhecimento de transporte");
    db::TDataSet& o = origem->TabelaPrincipal;
    Novo();
    db::TDataSet& n = TabelaPrincipal;
    // The copied values are taken as they are: the look-ups and the
    // recalculations stay off until the copy ends, however it ends.
    TRegrasDesligadas desligadas;
    // The two flags match the handlers set in ligarRegras: the first stands for OnValidate and the
    // second for OnChange. CFOP and ICMS_CBENEF have only a validation, hence true and false.
    for (const char* c : {"CFOP", "ICMS_CBENEF"}) desligadas.desligar(n.FieldByName(c), true, false);
    // With these rules active, a code or CPF/CNPJ would refill the party from the register. Left
    // off, the party keeps the name and address of the source document even if the register has
    // changed since.
    for (const char* p : {"REMETENTE", "DESTINATARIO", "TOMADOR", "EXPEDIDOR", "RECEBEDOR", "COLETA", "ENTREGA"}) {
        desligadas.desligar(n.FieldByName(std::string("CPFCNPJ_") + p), true, false);
        desligadas.desligar(n.FieldByName(std::string("CODIGO_") + p), true, false);
    }
    desligadas.desligar(dstMotoristas.FieldByName("CPF"), true, false);
    desligadas.desligar(dstVeiculos.FieldByName("PROP_CPFCNPJ"), true, false);
    desligadas.desligar(dstDocAnterior.FieldByName("CPF_CNPJ"), true, false);
    for (const char* c : {"NATUREZA_OPERACAO", "DESCRICAO_BENEF"}) desligadas.desligar(n.FieldByName(c), true, true);
    // These changes would recalculate columns that are copied themselves: PRESTACAO_VALOR the
    // amount receivable and the bases, ICMS_CST the reduction, ICMS_BC and ICMS the tax value.
    for (const char* c : {"PRESTACAO_VALOR", "ICMS_CST", "ICMS_BC", "ICMS"})
        desligadas.desligar(n.FieldByName(c), false, true);
    // Copied as a variant, so a null in the source stays null and does not become zero or an empty
    // text.
    auto copiar = [&](const std::string& c) { n.FieldByName(c)->SetAsVariant(o.FieldByName(c)->AsVariant()); };
    auto bloco = [&](const char* sufixo) {
        for (const char* p : {"CODIGO_", "CPFCNPJ_", "NOME_", "FANTASIA_", "IE_", "SUFRAMA_", "LOGRADOURO_", "NUMERO_",
                              "COMPLEMENTO_", "CEP_", "BAIRRO_", "CIDADE_", "UF_", "TELEFONE_", "EMAIL_"}) {
            const std::string c = std::string(p) + sufixo;
            // Not all parties have all fifteen columns. FindField passes over a missing one, where
            // FieldByName inside copiar expects it to exist.
            if (n.FindField(c)) copiar(c);
        }
    };
    // MODELO keeps its rules: its change asks for the next number through GetProximoNumero, which
    // is why NUMERO is not listed.
    for (const char* c : {"MODELO", "SERIE", "CFOP", "NATUREZA_OPERACAO", "CRT", "CTE_FINALIDADE",
                          "CTE_FORMA_EMISSAO", "FORMA_PAGAMENTO", "CIDADE_EMISSAO", "UF_EMISSAO", "CIDADE_INICIO",
                          "UF_INICIO", "CIDADE_TERMINO", "UF_TERMINO"})
        copiar(c);
    bloco("DESTINATARIO");
    copiar("TEM_LOCAL_ENTREGA");
    bloco("ENTREGA");
    copiar("TEM_LOCAL_COLETA");
    bloco("COLETA");
    // The net value comes last on purpose. Copying the original value and the discount
    // recalculates it, and the copy then puts back the value of the source.
    for (const char* c : {"PRESTACAO_VALOR", "PRESTACAO_VALOR_RECEBER", "FATURA_NUMERO", "FATURA_VALOR_ORIGINAL",
                          "FATURA_VALOR_DESCONTO", "FATURA_VALOR_LIQUIDO"})
        copiar(c);
    // Each detail row: appended (its defaults first), the copied columns,
    // posted. ITEM is copied only where the source numbering is kept.
    auto linhas = [&](db::TIBDataSet& de, db::TIBDataSet& para, std::vector<std::string> colunas) {
        for (de.First(); !de.Eof(); de.Next()) {
            para.Append();
            for (const std::string& c : colunas) para.FieldByName(c)->SetAsVariant(de.FieldByName(c)->AsVariant());
            para.Post();
        }
    };
    linhas(origem->dstParcelas, dstParcelas, {"ITEM", "NUMERO", "VALOR", "VENCIMENTO"});
    // The order of this list counts, since some rules are active. ICMS_REDUCAO_BC recalculates
    // ICMS_BC, and ICMS_BC_UF_DEST refills the interstate rate and the share; these columns and
    // VALOR_ICMS_UF_DEST and VALOR_ICMS_UF_REM follow later, so the source's values are the ones
    // that remain.
    for (const char* c : {"ICMS_CST", "ICMS_REDUCAO_BC", "ICMS_BC", "ICMS", "ICMS_VALOR", "ICMS_CREDITO",
                          "ICMS_DESONERADO", "ICMS_CBENEF", "ICMS_BC_UF_DEST", "ICMS_UF_DEST", "ICMS_INTERESTADUAL",
                          "ICMS_PARTILHA", "VALOR_ICMS_UF_DEST", "VALOR_ICMS_UF_REM", "VALOR_FCP", "VALOR_PIS",
                          "VALOR_COFINS", "VALOR_IR", "VALOR_INSS", "VALOR_CSLL", "CARGA_VALOR", "CARGA_PROD_PREDOM",
                          "CARGA_OUTRAS_CARAC", "SERVICO_DESCRICAO", "VALOR_CARGA_AVERBACAO", "CARGA_TRIBUTARIA",
                          "RNTRC", "PREV_ENTREGA", "IND_LOTACAO", "TAF", "NUM_REG_ESTADUAL", "CTRB_SERIE",
                          "CTRB_NUMERO", "OBS_GERAIS", "CARACTERISTICAS_ADICIONAIS", "CARACTERISTICAS_SERVICO",
                          "CTE_REFERENCIADO"})
        copiar(c);
    bloco("REMETENTE");
    for (const char* c : {"CTE_TIPO_SERVICO", "CTE_MODAL", "TOMADOR", "TIPO_IE_TOMADOR"}) copiar(c);
    bloco("TOMADOR");
    bloco("EXPEDIDOR");
    bloco("RECEBEDOR");
    // The rule of the globalised document with CTE_GLOBALIZADO not copied
    // (0): a party named "DIVERSOS" gets its registered name back.
    PreencherGlobalizado();
    linhas(origem->TabelaDetalhe, TabelaDetalhe, {"NFE_CHAVE", "NFE_PIN", "NFE_DATA_PREV_ENTREGA"});
    linhas(origem->dstNF, dstNF,
           {"ITEM", "NUMERO_ROMANEIO", "NUMERO_PEDIDO", "MODELO", "SERIE", "NUMERO", "DATA_EMISSAO", "BASECALC_ICMS",
            "VALOR_ICMS", "BASECALC_ICMS_ST", "VALOR_ICMS_ST", "VALOR_PRODUTOS", "VALOR_NOTA", "CFOP", "PESO_TOTAL",
            "PIN_SUFRAMA", "PREV_ENTREGA"});
    linhas(origem->dstOutros, dstOutros, {"ITEM", "TIPO", "DESCRICAO", "NUMERO", "DATA_EMISSAO", "VALOR", "PREV_ENTREGA"});
    linhas(origem->dstCarga, dstCarga, {"ITEM", "UNIDADE", "TIPO", "QUANTIDADE", "VALOR"});
    linhas(origem->dstPassagem, dstPassagem, {"ITEM", "LOCAL_PASSAGEM"});
    linhas(origem->dstComponente, dstComponente, {"ITEM", "NOME", "VALOR"});
    linhas(origem->dstSeguro, dstSeguro, {"RESPONSAVEL", "NOME_SEGURADORA", "NUMERO_APOLICE", "NUMERO_AVERBACAO"});
    linhas(origem->dstVeiculos, dstVeiculos,
           {"RENAVAM", "PLACA", "TARA", "CAPACIDADE_KG", "CAPACIDADE_M3", "PROPRIEDADE", "TIPO", "TIPO_RODADO",
            "TIPO_CARROCERIA", "UF", "PROP_EMITENTE", "PROP_CPFCNPJ", "PROP_RNTRC", "PROP_NOME", "PROP_IE", "PROP_UF",
            "PROP_TIPO", "TAF", "NUMERO_REG_ESTADUAL"});
    linhas(origem->dstMotoristas, dstMotoristas, {"CPF", "NOME"});
    db::TIBDataSet& da = origem->dstDocAnterior;
    for (da.First(); !da.Eof(); da.Next()) {
        // A row counts as empty when number and date are 0 and the eight text columns are blank.
        // Such rows are not carried over; a single filled column, for example just the key, is
        // enough to keep one.
        bool vazio = da.FieldByName("NUMERO")->AsInteger() == 0 && da.FieldByName("DATA_EMISSAO")->AsDateTime() == 0;
        for (const char* c : {"CPF_CNPJ", "IE", "UF", "NOME", "TIPO", "SERIE", "SUBSERIE", "CHAVE_DFE"})
            vazio = vazio && rtl::Trim(da.FieldByName(c)->AsString()).empty();
        if (vazio) continue;
        dstDocAnterior.Append();
        // Null columns are skipped here, unlike in linhas, so a default given by Append stays in
        // place.
        for (const char* c : {"CPF_CNPJ", "IE", "UF", "NOME", "TIPO", "SERIE", "SUBSERIE", "NUMERO", "DATA_EMISSAO",
                              "CHAVE_DFE"})
            if (!da.FieldByName(c)->IsNull()) dstDocAnterior.FieldByName(c)->SetAsVariant(da.FieldByName(c)->AsVariant());
        dstDocAnterior.Post();
    }
    db::TIBDataSet& aq = origem->dstAquaviario;
    // The waterway data is one row and not a list. It is prepared in the new document only when
    // the source has it, and it has to be prepared before its fields are written.
    if (aq.Active() && !aq.IsEmpty()) {
        PrepararAquaviario();
        for (const char* c : {"BASECALC_AFRMM", "VALOR_AFRMM", "IDENTIFICACAO_NAVIO", "NUMERO_VIAGEM", "DIRECAO", "IRIN"})
            dstAquaviario.FieldByName(c)->SetAsVariant(aq.FieldByName(c)->AsVariant());
    }
    linhas(origem->dstBalsa, dstBalsa, {"ITEM", "DESCRICAO"});
    // Nothing has been saved up to this point. The new document stays open in insert with the
    // cursor on the number, for the user to finish or give up.
    FocarCampoNaTela(*n.FieldByName("NUMERO"));
}

}  // namespace quarv
