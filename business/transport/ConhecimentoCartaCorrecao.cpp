// Writing a new correction letter of a CT-e, sending it CT-e's correction letter by event and recording the answer.
#include <cstdint>
#include <memory>
#include <string>

#include "business/invoices/issuing/DocumentosFiscais.h"
#include "business/transport/CartaCorrecaoCTeDados.h"
#include "business/transport/CartaCorrecaoCTeDialog.h"
#include "business/transport/ConhecimentoDados.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

void TDMConhecimento::EnviarCartaCorrecao() {
    const std::string chave = rtl::Trim(TabelaPrincipal.FieldByName("CTE_CHAVE")->AsString());
    if (chave.empty()) throw rtl::Exception("Nota não processada. Falta chave da NF-e");
    if (!dstCC.Active() || dstCC.IsEmpty()) throw rtl::Exception("Não há carta de correção para enviar");
    const int id = dstCC.FieldByName("ID")->AsInteger();
    const int numero = dstCC.FieldByName("NUMERO")->AsInteger();
    const int64_t lote = std::stoll(std::to_string(id) + rtl::Format("%.2d", {numero}));

    // The letter's own CT-e, whichever the component held last.
    if (!rtl::Trim(TabelaPrincipal.FieldByName("CTE_XML")->AsString()).empty()) {
        carregarXMLArmazenado();
    } else {
        bool ok = true;
        const cte::TModeloCTe m = cte::StrToModeloCTe(ok, TabelaPrincipal.FieldByName("MODELO")->AsString());
        FCTe->Configuracoes().Geral().SetModeloDF(ok ? m : cte::moCTe);
        FCTe->Conhecimentos().Clear();
    }
    FCTe->Configuracoes().Geral().FormaEmissao = teNormal;
    cte::TEventoCTe& eventos = FCTe->EventoCTe();
    eventos.Evento.Clear();
    cte::TInfEvento& ev = eventos.Evento.New().InfEvento;
    ev.chCTe = chave;
    ev.SetcOrgao(rtl::StrToIntDef(chave.substr(0, 2), 0));
    ev.CNPJ = chave.size() >= 20 ? chave.substr(6, 14) : std::string();
    ev.dhEvento = AgoraNoFuso(UFDoOrgao(ev.cOrgao()), FCTe->Configuracoes().WebServices().TimeZoneConf);
    ev.tpEvento = teCCe;
    ev.nSeqEvento = numero;
    ev.versaoEvento = "1.00";
    for (dstCCItem.First(); !dstCCItem.Eof(); dstCCItem.Next()) {
        cte::TInfCorrecaoCollectionItem& c = ev.detEvento.infCorrecao.New();
        c.grupoAlterado = dstCCItem.FieldByName("GRUPO_ALTERADO")->AsString();
        c.campoAlterado = dstCCItem.FieldByName("CAMPO_ALTERADO")->AsString();
        c.valorAlterado = dstCCItem.FieldByName("VALOR_ALTERADO")->AsString();
        if (dstCCItem.FieldByName("ITEM_ALTERADO")->AsInteger() > 0)
            c.nroItemAlterado = dstCCItem.FieldByName("ITEM_ALTERADO")->AsInteger();
    }
    FCTe->EnviarEvento(lote);
    const cte::TRetInfEvento& r = eventos.Evento[0].RetInfEvento;
    ui::MessageBox("Informação",
                   "Resultado do processamento do evento obtido:\r\r" + std::to_string(r.cStat) + "-" + r.xMotivo +
                       "\r\r" + "Número do protocolo: " + r.nProt,
                   ui::mtInformation, ui::mbOK);
    if (!r.nProt.empty()) {
        try {
            NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                q.SQL().SetText(
                    "update CONHECIMENTO_CC set PROTOCOLO_AUTORIZACAO = :PROTOCOLO_AUTORIZACAO, "
                    "DATAHORA_AUTORIZACAO = :DATAHORA_AUTORIZACAO, CC_XML = :CC_XML where ID = :ID and "
                    "NUMERO = :NUMERO");
                q.ParamByName("PROTOCOLO_AUTORIZACAO")->SetAsString(r.nProt);
                q.ParamByName("DATAHORA_AUTORIZACAO")->SetAsDateTime(r.dhRegEvento);
                q.ParamByName("CC_XML")->SetAsString(r.XML);
                q.ParamByName("ID")->SetAsInteger(id);
                q.ParamByName("NUMERO")->SetAsInteger(numero);
                q.ExecQuery();
            });
        } catch (const std::exception& e) {
            // Registered at the authority: the event's XML outlives the failed
            // update, and the user is told where it is.
            const std::string arquivo = guardarXMLEvento("110110" + chave + rtl::Format("%.2d", {numero}), r.XML);
            ui::MessageBox("Erro",
                           rtl::Format("%s\r\n\r\nO evento foi registrado na SEFAZ; o XML do evento foi salvo em %s",
                                       {std::string(e.what()), arquivo}),
                           ui::mtError, ui::mbOK);
        }
    }
    reabrir(dstCC, "ID", TabelaPrincipal.FieldByName("ID")->AsInteger());
}

void TDMConhecimento::NovaCartaCorrecao() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    const int id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    int numero = 0;
    {
        auto liberar = [](ui::TComponent* c) { ui::Free(c); };
        std::unique_ptr<TDMCartaCorrecaoCTe, decltype(liberar)> carta(
            ui::New<TDMCartaCorrecaoCTe>(nullptr, FBancoDados, true), liberar);
        carta->SetIDConhecimento(id);
        carta->Novo();
        std::unique_ptr<TdlgCartaCorrecaoCTe, decltype(liberar)> dlg(ui::New<TdlgCartaCorrecaoCTe>(nullptr),
                                                                      liberar);
        dlg->SetModuloCarta(carta.get());
        if (dlg->ShowModal() == ui::mrOk && carta->Gravar())
            numero = carta->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
        else
            carta->Desistir();
    }
    reabrir(dstCC, "ID", id);
    if (numero > 0) dstCC.Locate("NUMERO", rtl::Variant(numero));
}

}  // namespace quarv
