// Events of a note sent from the issuing module (the correction letter) and
// the two batches that settle pending notes with the authority.
#include <memory>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/DocumentosFiscais.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSet;

// ---- Correction letter ------------------------------------------------------------------

TRetornoEvento TDMNotasFiscais::EnviarCartaCorrecao() {
    TDataSet& N = TabelaPrincipal;
    // The key is the minimum an event needs: without it the note was never processed, so the
    // method stops here before the shared component is touched.
    const std::string chave = rtl::Trim(N.FieldByName("NFE_CHAVE")->AsString());
    if (chave.empty()) throw rtl::Exception("Nota não processada. Falta chave da NF-e");
    if (!dstCC.Active() || dstCC.IsEmpty()) throw rtl::Exception("Nenhuma carta de correção selecionada");
    const int idNota = dstCC.FieldByName("ID_NOTAFISCAL")->AsInteger();
    const int numero = dstCC.FieldByName("NUMERO")->AsInteger();
    // The batch number is derived from the note and the letter number. Both are read once here and
    // reused in the update below, which therefore does not depend on where dstCC stands after the
    // send.
    const int64_t lote = NumeroLoteEvento(idNota, numero);
    TREZoNFe& comp = *FNFe;
    // Model 65 selects the NFC-e services and any other model those of the NF-e. The emission form
    // is set back to normal because FNFe is shared with the other operations of the module.
    comp.Configuracoes().Geral().SetModeloDF(N.FieldByName("MODELO")->AsString() == "65" ? moNFCe : moNFe);
    comp.Configuracoes().Geral().FormaEmissao = teNormal;
    TEventoNFe& ev = comp.EventoNFe();
    // An event left in the list by an earlier call would be sent again, and RetornoPrimeiroEvento
    // would read its answer instead of this letter's.
    ev.Evento.Clear();
    TInfEvento& inf = ev.Evento.New().InfEvento;
    inf.chNFe = chave;
    // The access key has fixed positions: characters 1-2 are the state code and 7-20 the issuer's
    // CNPJ. A key starting with 352403 gives cOrgao 35, and the 14 digits after those six become
    // the CNPJ. cOrgao must be set before dhEvento, which is computed from it.
    inf.SetcOrgao(std::stoi(chave.substr(0, 2)));
    inf.CNPJ = chave.substr(6, 14);
    inf.dhEvento = AgoraParaOrgao(inf.cOrgao());
    bool ok = false;
    inf.tpEvento = StrParaTipoEventoNFe(ok, "110110");
    // The letter's own number serves as the event sequence: letter 2 of a note goes out as
    // sequence 2 of the correction event 110110.
    inf.nSeqEvento = numero;
    inf.versaoEvento = "1.00";
    inf.detEvento.xCorrecao = dstCC.FieldByName("TEXTO_CORRECAO")->AsString();
    inf.detEvento.SetxCondUso("");   // the letter's conditions of use
    comp.EnviarEvento(lote);
    const TRetornoEvento r = RetornoPrimeiroEvento();
    ui::MessageDlg(rtl::Format("Resultado do processamento do evento obtido:\r\n\r\n%d - %s\r\nNúmero do protocolo: %s",
                               {r.cStat, r.xMotivo, r.nProt}),
                   ui::mtInformation, ui::mbOK);
    // A protocol is the proof that the authority registered the event. Without one the letter's
    // row stays as it was and can still be altered, see AlterarCartaCorrecao.
    if (!r.nProt.empty()) {
        try {
            NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                // The hook runs inside the try, so an exception from it takes the same path as a
                // failed update: the XML goes to the events folder.
                if (AntesDeRegistrarCarta) AntesDeRegistrarCarta();
                q.SQL().SetText("update NF_CC set PROTOCOLO_AUTORIZACAO = :PROTOCOLO_AUTORIZACAO, DATAHORA_AUTORIZACAO = "
                                ":DATAHORA_AUTORIZACAO, CC_XML = :CC_XML where ID_NOTAFISCAL = :ID_NOTAFISCAL and NUMERO "
                                "= :NUMERO");
                q.ParamByName("PROTOCOLO_AUTORIZACAO")->SetAsString(r.nProt);
                q.ParamByName("DATAHORA_AUTORIZACAO")->SetAsDateTime(r.dhRegEvento);
                q.ParamByName("CC_XML")->SetAsString(r.XML);
                q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(idNota);
                q.ParamByName("NUMERO")->SetAsInteger(numero);
                q.ExecQuery();
                return 0;
            });
        } catch (const std::exception& e) {
            // The event is registered at the authority: its XML must not be
            // lost with the failed update, so it stays in the events folder.
            const std::string arquivo = guardarXMLEvento("110110" + chave + rtl::Format("%2.2d", {numero}), r.XML);
            // The failure is shown but not rethrown. The caller still gets r with its protocol,
            // since the event does exist at the authority.
            ui::MessageDlg(rtl::Format("Erro ao gravar a carta de correção: %s\r\n\r\nO evento foi registrado na SEFAZ; "
                                       "o XML do evento foi salvo em %s",
                                       {std::string(e.what()), arquivo}),
                           ui::mtError, ui::mbOK);
        }
    }
    // The bookmark is a first attempt at the old position. Locate runs last, so the letter just
    // sent is the row it looks for in the reopened set.
    const db::TBookmark b = dstCC.GetBookmark();
    reabrirCartas();
    if (b && dstCC.BookmarkValid(b)) dstCC.GotoBookmark(b);
    dstCC.Locate("NUMERO", rtl::Variant(numero));
    return r;
}

// The name passed in is event code, key and letter number with at least two digits, so letter 1
// ends in "01". The folder comes from the component's configuration, and the result is the path
// shown to the user.
std::string TDMNotasFiscais::guardarXMLEvento(const std::string& Nome, const std::string& XML) {
    return GuardarXMLEventoDFe(FNFe->Configuracoes().Arquivos().PathEvento, Nome, "-procEventoNFe.xml", XML);
}

// Letters are written through other transactions and data modules, not through dstCC, so the set
// has to be closed and queried again to show them. The cursor position is lost; callers restore it
// by letter number.
void TDMNotasFiscais::reabrirCartas() {
    dstCC.Close();
    dstCC.ParamByName("ID_NOTAFISCAL")->SetAsInteger(GetIDNotaFiscal());
    dstCC.Open();
}

// Leaves dstCC on the registered letter with the latest authorisation time, which
// SalvarXMLCartaCorrecao then reads from the current row. On false the cursor may be anywhere,
// because the search itself walks the set.
bool TDMNotasFiscais::LocalizarUltimaCartaCorrecao() {
    if (!dstCC.Active()) return false;
    rtl::TDateTime maior = 0;
    int numero = -1;
    for (dstCC.First(); !dstCC.Eof(); dstCC.Next()) {
        if (rtl::Trim(dstCC.FieldByName("PROTOCOLO_AUTORIZACAO")->AsString()).empty()) continue;
        const rtl::TDateTime d = dstCC.FieldByName("DATAHORA_AUTORIZACAO")->AsDateTime();
        // The test on numero accepts the first registered letter whatever its date, and >= lets
        // the later row win a tie. With letter 1 at 10:00, letter 2 at 10:30 and letter 3 without
        // protocol, the result is 2.
        if (numero < 0 || d >= maior) {
            maior = d;
            numero = dstCC.FieldByName("NUMERO")->AsInteger();
        }
    }
    return numero >= 0 && dstCC.Locate("NUMERO", rtl::Variant(numero));
}

// False means nothing was written, either for lack of a letter or because the user kept the
// existing file. A letter that exists but has no protocol or no stored XML is reported by
// exception instead.
bool TDMNotasFiscais::SalvarXMLCartaCorrecao(const std::string& Arquivo) {
    if (TabelaPrincipal.IsEmpty() || !dstCC.Active() || dstCC.IsEmpty()) return false;
    if (!LocalizarUltimaCartaCorrecao()) throw rtl::Exception("Nenhuma carta de correção autorizada foi encontrada");
    if (dstCC.FieldByName("CC_XML")->IsNull()) throw rtl::Exception("Arquivo XML do evento não está disponível");
    if (rtl::FileExists(Arquivo) &&
        !Confirmar(rtl::Format("Arquivo '%s' já existe, deseja sobrescrever?", {Arquivo}), true))
        return false;
    rtl::WriteFileBytes(Arquivo, dstCC.FieldByName("CC_XML")->AsString());
    return true;
}

// ---- Batches -------------------------------------------------------------------------------

namespace {

// Reads the note from the current row of n, so the cursor must be on the note being logged.
std::string linhaLog(const char* operacao, TDataSet& n, const std::string& erro) {
    return LinhaLogLote(operacao, n.FieldByName("MODELO")->AsString(), n.FieldByName("SERIE")->AsString(),
                        n.FieldByName("NUMERO")->AsString(), erro);
}

// The progress form is released through ui::Free, so the unique_ptr needs this deleter; it then
// closes the form on early returns and exceptions too.
struct TLiberarProgresso {
    void operator()(TFProgresso* p) const { ui::Free(p); }
};

}  // namespace

// Body of both batches: filter the pending notes, consult each at the authority, then judge the
// result by what the note's row holds afterwards. One note's failure is logged and counted, and
// the pass goes on; answer 656 is the one result that ends it.
TResultadoLote TDMNotasFiscais::processarLote(bool Offline) {
    if (db::InEditModes(TabelaPrincipal.State())) throw rtl::Exception("Operação não permitida. Dados em edição");
    const char* operacao = Offline ? "TransmitirNFCeOffline" : "AtualizarSituacaoNFeEmEdicao";
    std::unique_ptr<TFProgresso, TLiberarProgresso> progresso(TFProgresso::Inicializar(
        Offline ? "Autorizando NFC-e's emitidas em modo offline" : "Atualizando situação de NF-e's e NFC-e's", 0, true));
    FFiltro.Clear();
    if (Offline) {
        for (const char* l : {"NOTASFISCAIS.MODELO = '65'", "and NOTASFISCAIS.REPOSITORIO_ID is not null",
                              "and NOTASFISCAIS.NFE_PROTOCOLO_AUTORIZACAO is null",
                              "and NOTASFISCAIS.SITUACAO in (0, 4, 5)"})
            FFiltro.Add(l);
    } else {
        // Takes notes without a protocol or in situation 4, except numbers already voided. The
        // voided range is inclusive at both ends: a range 10 to 12 of the same model and series
        // leaves out 10, 11 and 12.
        for (const char* l : {"((NOTASFISCAIS.MODELO = '65') or (NOTASFISCAIS.MODELO = '55'))",
                              "and NOTASFISCAIS.REPOSITORIO_ID is not null",
                              "and ((NOTASFISCAIS.NFE_PROTOCOLO_AUTORIZACAO is null) or (NOTASFISCAIS.SITUACAO = 4))",
                              "and not exists (", "  select ID from NFE_INUTILIZACAO i",
                              "  WHeRE i.MODELO = NOTASFISCAIS.MODELO", "  and i.SERIE = NOTASFISCAIS.SERIE",
                              "  and i.NUMERO_INICIAL <= NOTASFISCAIS.NUMERO",
                              "  and i.NUMERO_FINAL >= NOTASFISCAIS.NUMERO", ")"})
            FFiltro.Add(l);
    }
    AplicarFiltro();
    if (!TabelaPrincipal.Active()) TabelaPrincipal.Open();
    // Going to the last row fetches the whole set, so that RecordCount gives the full number of
    // notes and not just the rows read so far.
    TabelaPrincipal.Last();
    progresso->SetMaxValue(TabelaPrincipal.RecordCount());
    progresso->SetProgresso(0);
    // The documents authorised here go to the vault: its log must be writable.
    if (Offline && !TabelaPrincipal.IsEmpty()) TIntegracaoSIEG::ValidarDiretorios();
    TResultadoLote r;
    TDataSet& N = TabelaPrincipal;
    auto status = [&](const std::string& s) {
        progresso->SetStatus(s);
        r.Mensagens.push_back(s);
    };
    for (N.First(); !N.Eof();) {
        // The consultation works on this same data set, so the loop does not count on the cursor
        // staying put. The bookmark and the copies of series and number identify the note whatever
        // happens to the current row.
        const db::TBookmark atual = N.GetBookmark();
        const std::string serie = N.FieldByName("SERIE")->AsString(), numero = N.FieldByName("NUMERO")->AsString();
        int cStat = 0;
        bool parar = false;
        try {
            try {
                cStat = ConsultarNFe(false, true);
            } catch (const std::exception&) {
                // A refusal for excessive use can also arrive as an exception. The code is then
                // taken from the web service; any other failure goes on to the outer catch and
                // counts as an error of this note.
                if (FNFe->WebServices().Consulta.cStat != 656) throw;
                cStat = 656;
            }
            if (cStat == 656) {
                parar = true;
            } else if (Offline && (cStat == 124 || cStat == 217)) {
                // Code 217 says the authority does not have the note. In the offline batch this
                // call comes before the protocol is read below, so a protocol it obtains is
                // counted.
                AtualizarSituacaoNFCe();
            }
            if (!parar) {
                if (N.BookmarkValid(atual)) N.GotoBookmark(atual);
                // Settled only when the note now holds its protocol.
                const std::string protocolo = rtl::Trim(N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString());
                // Offline, holding a protocol is enough: a note that answered 217 and was then
                // authorised counts. In the other batch the answer must also be 100 or 150, so a
                // note with a protocol that answers 101 is reported with its code but not counted.
                if (!protocolo.empty() && (Offline || cStat == 100 || cStat == 150)) {
                    ++r.Autorizadas;
                    status(rtl::Format("Serie: %s Número: %s : Protocolo: %s", {serie, numero, protocolo}));
                } else if (Offline) {
                    quarv::GravarLog(
                        linhaLog(operacao, N, rtl::Format("Retorno %d sem protocolo de autorização", {cStat})));
                    ++r.Erros;
                    status(rtl::Format("Série: %s Número: %s : Erro na autorização da NFC-e", {serie, numero}));
                } else {
                    status(rtl::Format("Serie: %s Número: %s : Retorno: %d", {serie, numero, cStat}));
                }
            }
        } catch (const std::exception& e) {
            quarv::GravarLog(linhaLog(operacao, N, e.what()));
            ++r.Erros;
            status(rtl::Format("Série: %s Número: %s : Erro na autorização da NFC-e", {serie, numero}));
        }
        // Further consultations would only prolong the block, so the batch ends here with no
        // summary. Notes already settled keep their result, and r carries the counts reached so
        // far.
        if (parar) {
            progresso->SetTipoParada(ppSistema);
            progresso->SetParar(true);
            r.Interrompido = true;
            ui::MessageDlg("Consumo indevido detectado. Tente novamente em 1 hora", ui::mtError, ui::mbOK);
            return r;
        }
        // Next must start from the note just handled; from another row the pass could skip a note
        // or consult it twice.
        if (N.BookmarkValid(atual)) N.GotoBookmark(atual);
        progresso->IncProgresso();
        progresso->SetProgresso(progresso->Progresso());
        N.Next();
    }
    // The progress form goes away before the summary opens, so the two windows are never up
    // together.
    progresso.reset();
    if (r.Autorizadas + r.Erros > 0)
        ui::MessageDlg(rtl::Format(Offline ? "Processamento de NFC-e's pendentes concluído.\r\n\r\n%d notas autorizadas\r\n"
                                             "%d notas com erro na autorização"
                                           : "Processamento de NF-e's pendentes concluído.\r\n\r\n%d notas autorizadas\r\n"
                                             "%d notas com erro na autorização",
                                   {r.Autorizadas, r.Erros}),
                       ui::mtInformation, ui::mbOK);
    else
        ui::MessageDlg(Offline ? "Nenhuma NFC-e pendente de autorização" : "Nenhuma NF-e a consultar encontrada",
                       ui::mtInformation, ui::mbOK);
    return r;
}

TResultadoLote TDMNotasFiscais::TransmitirNFCeOffline() { return processarLote(true); }
TResultadoLote TDMNotasFiscais::AtualizarSituacaoNFeEmEdicao() { return processarLote(false); }

}  // namespace quarv
