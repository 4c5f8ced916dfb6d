// The transporters of a note: a row filled from the transporter register
// with the vehicles the user picks, an interested transporter recorded
// through its dialog, and its NF-e event ("Ator interessado na NF-e") sent
// and recorded.
#include <exception>
#include <string>

#include "business/invoices/issuing/InclusaoAutorizacaoTransportadorNFeDialog.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "schema/Esquema.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

using db::TDataSet;

// The transporter row is worked on in three ways that meet in dstTransportador.
// PesquisarTransportador copies a register entry and its ticked vehicles into the row and leaves
// it unposted, for the note's own saving. IncluirAutorizacaoTransportador appends and saves a row
// with TIPO_ENVIO 2 and the next SEQUENCIAL_EVENTO of the note. EnviarEventoAtorInteressado
// accepts only such a row, sends its event under that number and writes the protocol back. The
// note's ID and the sequence together identify the row throughout, so the number must not change
// between saving and sending.
void TDMNotasFiscais::PesquisarTransportador() {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    auto* t = ui::New<TDMTransportadores>(this, FBancoDados);
    // Frees the register module on every way out, the early returns and exceptions included.
    struct TLiberar {
        TDMTransportadores* m;
        ~TLiberar() { ui::Free(m); }
    } liberar{t};
    if (!t->Pesquisar() || !t->TabelaPrincipal.Active() || t->TabelaPrincipal.IsEmpty()) return;
    TDataSet& r = t->TabelaPrincipal;
    TDataSet& d = dstTransportador;
    if (!dstTransportador.Active()) AbrirTransportador();
    // A note that already has a transporter row gets that row overwritten; one is appended only
    // when there is none.
    if (!db::InEditModes(d.State())) {
        if (d.IsEmpty()) d.Append();
        else d.Edit();
    }
    d.FieldByName("NOME")->SetAsString(r.FieldByName("NOME_RAZAOSOCIAL")->AsString());
    {
        // The register's document as it stands, without the field's check.
        db::TField* cpf = d.FieldByName("CPF_CNPJ");
        // The handler is put back on both the normal and the failing path. Left at nullptr, it
        // would leave later typing in this field unchecked.
        const db::TFieldNotifyEvent validar = cpf->OnValidate;
        cpf->OnValidate = nullptr;
        try {
            cpf->SetAsString(r.FieldByName("CPF_CNPJ")->AsString());
        } catch (...) {
            cpf->OnValidate = validar;
            throw;
        }
        cpf->OnValidate = validar;
    }
    d.FieldByName("IE")->SetAsString(r.FieldByName("RG_IE")->AsString());
    for (const char* c : {"ENDERECO", "BAIRRO", "CIDADE", "UF"}) d.FieldByName(c)->SetAsString(r.FieldByName(c)->AsString());
    // Declining the vehicle window keeps the name, document and address just copied, and leaves
    // the vehicle fields as they were, because they are cleared only after this point.
    if (!t->SelecionarVeiculoMotorista(0, 0, 0, 0, false)) return;
    // Row 0 is the tractor's, rows 1 and 2 the trailers'; each holds plate, state and RNTRC in
    // that order, which the indexes below rely on.
    static const char* const campos[3][3] = {{"PLACA_VEICULO", "UF_PLACAVEICULO", "RNTRC_VEICULO"},
                                             {"PLACA_VEICULO2", "UF_PLACAVEICULO2", "RNTRC_VEICULO2"},
                                             {"PLACA_VEICULO3", "UF_PLACAVEICULO3", "RNTRC_VEICULO3"}};
    // All nine fields are emptied first, so picking fewer vehicles than before leaves no old plate
    // behind.
    for (const auto& linha : campos)
        for (const char* c : linha) d.FieldByName(c)->Clear();
    // The vehicles ticked, by type and plate: the first tractor, then the
    // first two trailers; any further one is left out.
    const std::string rntrc = r.FieldByName("RNTRC")->AsString();
    bool tracao = false;
    int reboques = 0;
    TDataSet& v = t->TabelaDetalhe;
    for (v.First(); !v.Eof(); v.Next()) {
        if (v.FieldByName("ACAO")->AsInteger() == 0) continue;
        int linha = -1;
        if (v.FieldByName("TIPO_VEICULO")->AsInteger() == 0) {
            if (tracao) continue;
            tracao = true;
            linha = 0;
        } else {
            if (reboques == 2) continue;
            // The first trailer gets row 1 and the second row 2. The check above stops a third,
            // which would index past the end of campos.
            linha = 1 + reboques++;
        }
        d.FieldByName(campos[linha][0])->SetAsString(rtl::Trim(v.FieldByName("PLACA")->AsString()));
        d.FieldByName(campos[linha][1])->SetAsString(v.FieldByName("UF")->AsString());
        // A vehicle with PROPRIEDADE 1 carries its owner's RNTRC; the others carry the
        // transporter's own.
        d.FieldByName(campos[linha][2])
            ->SetAsString(v.FieldByName("PROPRIEDADE")->AsInteger() == 1 ? v.FieldByName("RNTRC_PROPRIETARIO")->AsString()
                                                                          : rntrc);
    }
}

// The dialog comes back after a failed save with the same object, so what was typed is still
// there. The loop ends when a row is saved, when the user closes the dialog without OK, or when an
// abort passes through.
void TDMNotasFiscais::IncluirAutorizacaoTransportador() {
    auto* dlg = ui::New<TdlgInclusaoAutorizacaoTransportadorNFe>(nullptr);
    struct TLiberar {
        ui::TComponent* d;
        ~TLiberar() { ui::Free(d); }
    } liberar{dlg};
    const int id = GetIDNotaFiscal();
    const int sequencia = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select MAX(SEQUENCIAL_EVENTO) from NF_TRANSPORTADOR where ID_NOTAFISCAL = :ID_NOTAFISCAL");
        q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
        q.ExecQuery();
        // MAX over no rows still returns one row, holding null, which counts as 0. The first event
        // of a note is therefore 1, and a highest number of 2 leads to 3.
        return q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
    });
    for (;;) {
        if (dlg->ShowModal() != ui::mrOk) return;
        try {
            // Each attempt enters edit anew, because a failed one ends in Desistir.
            Alterar();
            AbrirTransportador();
            TDataSet& d = dstTransportador;
            d.Append();
            d.FieldByName("NOME")->SetAsString(dlg->GetNome());
            d.FieldByName("CPF_CNPJ")->SetAsString(dlg->GetCNPJ());
            d.FieldByName("IE")->SetAsString(dlg->GetIE());
            d.FieldByName("PERMITE_AUTORIZAR")->SetAsInteger(dlg->GetPermiteAutorizar() ? 1 : 0);
            d.FieldByName("TIPO_ENVIO")->SetAsInteger(2);
            d.FieldByName("SEQUENCIAL_EVENTO")->SetAsInteger(sequencia + 1);
            d.Post();
            if (Gravar()) {
                // The rows are read again and the new one made current, since
                // EnviarEventoAtorInteressado works on the current row.
                AbrirTransportador();
                dstTransportador.Locate("SEQUENCIAL_EVENTO", rtl::Variant(sequencia + 1));
                return;
            }
            Desistir();
        } catch (const rtl::EAbort&) {
            // An abort goes to the caller without a log entry or message. This handler has to come
            // before the general one, which would otherwise take it.
            throw;
        } catch (const std::exception& e) {
            quarv::GravarLog(rtl::Format("[%s] %s.%s: %s", {std::string("E"), Name(),
                                                            std::string("IncluirAutorizacaoTransportador"),
                                                            std::string(e.what())}));
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            // The failure may have come before the edit began or after it ended, so there is not
            // always something to cancel.
            if (EmEdicao()) Desistir();
        }
    }
}

void TDMNotasFiscais::EnviarEventoAtorInteressado() {
    TDataSet& N = TabelaPrincipal;
    const std::string chave = rtl::Trim(N.FieldByName("NFE_CHAVE")->AsString());
    if (chave.empty()) throw rtl::Exception("Nota fiscal não processada. Falta chave da NF-e");
    TDataSet& d = dstTransportador;
    // The order matters: the field is read only once the dataset is known to be open and to hold a
    // row.
    if (!d.Active() || d.IsEmpty() || d.FieldByName("TIPO_ENVIO")->AsInteger() != 2)
        throw rtl::Exception("Tipo de envio do condutor selecionado não é por evento");
    const int idNota = GetIDNotaFiscal();
    const int sequencia = d.FieldByName("SEQUENCIAL_EVENTO")->AsInteger();
    // 64 bits: the note's ID followed by two digits outgrows an int.
    const int64_t lote = NumeroLoteEvento(idNota, sequencia);
    TREZoNFe& comp = *FNFe;
    comp.Configuracoes().Geral().SetModeloDF(moNFe);
    comp.Configuracoes().Geral().FormaEmissao = teNormal;
    TEventoNFe& ev = comp.EventoNFe();
    // Events left from an earlier sending would go out again in this batch, and the answer read
    // below is that of the first event.
    ev.Evento.Clear();
    TInfEvento& inf = ev.Evento.New().InfEvento;
    inf.chNFe = chave;
    // An access key starts with the two-digit code of the issuer's state, so a key beginning with
    // 35 gives 35. It has to be set before dhEvento, which takes its time from this body.
    inf.SetcOrgao(std::stoi(chave.substr(0, 2)));
    inf.CNPJ = ExtrairCNPJCPFChave(chave);
    inf.dhEvento = AgoraParaOrgao(inf.cOrgao());
    bool ok = false;
    inf.tpEvento = StrParaTipoEventoNFe(ok, "110150");
    inf.nSeqEvento = sequencia;
    inf.versaoEvento = "1.00";
    TDetEvento& det = inf.detEvento;
    det.nProt = rtl::Trim(N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString());
    det.cOrgaoAutor = std::stoi(chave.substr(0, 2));
    det.tpAutor = taEmpresaEmitente;
    det.verAplic = "QUARV " + VersaoPrograma();
    det.xNome = d.FieldByName("NOME")->AsString();
    det.autXML.New().CNPJCPF = rtl::CaracteresCPFCNPJ(d.FieldByName("CPF_CNPJ")->AsString());
    det.tpAutorizacao = d.FieldByName("PERMITE_AUTORIZAR")->AsInteger() != 0 ? taPermite : taNaoPermite;
    comp.EnviarEvento(lote);
    const TRetornoEvento r = RetornoPrimeiroEvento();
    ui::MessageDlg(rtl::Format("Resultado do processamento do evento obtido:\r\n\r\n%d - %s\r\nNúmero do protocolo: %s",
                               {r.cStat, r.xMotivo, r.nProt}),
                   ui::mtInformation, ui::mbOK);
    // Without a protocol nothing is written, and the row stays as it was.
    if (!r.nProt.empty()) {
        try {
            // The XML and the row's reference to it share one transaction, so neither is committed
            // without the other.
            db::TIBTransaction tr(FBancoDados);
            db::TTransactionGuard guarda(tr);
            const int repositorio = TDMRepositorioXML::GravarXML(r.XML, tr);
            db::TIBSQL q(FBancoDados, &tr);
            q.SQL().SetText(
                "update NF_TRANSPORTADOR set PROTOCOLO_AUTORIZACAO = :PROTOCOLO_AUTORIZACAO, DATAHORA_AUTORIZACAO = "
                ":DATAHORA_AUTORIZACAO, REPOSITORIO_ID = :REPOSITORIO_ID where ID_NOTAFISCAL = :ID_NOTAFISCAL and "
                "SEQUENCIAL_EVENTO = :SEQUENCIAL_EVENTO");
            q.ParamByName("PROTOCOLO_AUTORIZACAO")->SetAsString(r.nProt);
            q.ParamByName("DATAHORA_AUTORIZACAO")->SetAsDateTime(r.dhRegEvento);
            q.ParamByName("REPOSITORIO_ID")->SetAsInteger(repositorio);
            q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(idNota);
            q.ParamByName("SEQUENCIAL_EVENTO")->SetAsInteger(sequencia);
            q.ExecQuery();
            guarda.Commit();
        } catch (const std::exception& e) {
            // Registered at the authority: the event's XML stays in the
            // events folder when it cannot be recorded.
            const std::string arquivo =
                guardarXMLEvento("110150" + chave + rtl::Format("%2.2d", {sequencia}), r.XML);
            // The error is shown and not passed on, so the note is still reopened below. The
            // sequence in the file's name has two digits, 1 becoming 01.
            ui::MessageDlg(rtl::Format("%s\r\n\r\nO evento foi registrado na SEFAZ; o XML do evento foi salvo em %s",
                                       {std::string(e.what()), arquivo}),
                           ui::mtError, ui::mbOK);
        }
    }
    // The update went straight to the table, so the row must be read again to show its protocol;
    // the cursor then returns to the transporter just sent.
    reabrirNota(dstTransportador, idNota);
    dstTransportador.Locate("SEQUENCIAL_EVENTO", rtl::Variant(sequencia));
}

}  // namespace quarv
