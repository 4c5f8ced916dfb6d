// What the issuing module does around the save of a note, and the
// maintenance operations of the note screen and the batches: the counter
// sale of a cancelled NFC-e, the edition of an offline NFC-e, the
// correction-letter dialogs and the renumbering of items.
#include <memory>

#include "business/invoices/NotaFiscalDados.h"
#include "business/sales/ExclusaoVenda.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitAcesso.h"
#include "common/Usuario.h"
#include "fiscal/issuing/CartaCorrecaoDados.h"
#include "fiscal/issuing/CartaCorrecaoDialog.h"
#include "fiscal/issuing/NotasFiscaisDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

using db::TDataSet;

namespace {

// The data set's controls off while a pass walks it.
class TSemControlesGravacao {
public:
    explicit TSemControlesGravacao(TDataSet& d) : d_(d) { d_.DisableControls(); }
    ~TSemControlesGravacao() { d_.EnableControls(); }

private:
    TDataSet& d_;
};

bool vazio(TDataSet& d, const char* campo) { return rtl::Trim(d.FieldByName(campo)->AsString()).empty(); }

// Deletes every row of an open side set.
void apagarLinhas(db::TIBDataSet& d) {
    if (!d.Active()) return;
    d.First();
    while (!d.IsEmpty()) d.Delete();
}

}  // namespace

// ---- Save hooks --------------------------------------------------------------------------

void TDMNotasFiscais::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    TDataSet& N = TabelaPrincipal;
    // Optional rows that carry nothing are not kept.
    AbrirLocalEntrega();
    AbrirLocalRetirada();
    if (N.FieldByName("TEM_LOCAL_ENTREGA")->AsInteger() == 0) {
        apagarLinhas(dstLocalEntrega);
        apagarLinhas(dstLocalRetirada);
    }
    AbrirRepositorioXML();
    if (!dstRepositorioXML.IsEmpty() && dstRepositorioXML.FieldByName("ARQUIVO_XML")->IsNull() &&
        vazio(dstRepositorioXML, "NOME_ARQUIVO")) {
        const int id = dstRepositorioXML.FieldByName("ID")->AsInteger();
        dstRepositorioXML.Delete();
        // The note does not keep pointing at the row removed.
        db::TField* ponteiro = N.FieldByName("REPOSITORIO_ID");
        if (!ponteiro->IsNull() && ponteiro->AsInteger() == id) {
            if (!db::InEditModes(N.State())) N.Edit();
            ponteiro->Clear();
        }
    }
    AbrirIntermediador();
    if (!dstIntermediador.IsEmpty() && vazio(dstIntermediador, "CPF_CNPJ")) apagarLinhas(dstIntermediador);
    AbrirRetencao();
    if (!dstRetencao.IsEmpty()) {
        bool zerada = true;
        for (const char* c : {"BASECALC_INSS", "VALOR_INSS", "BASECALC_IRRF", "VALOR_IRRF", "VALOR_CSLL", "VALOR_PIS",
                              "VALOR_COFINS"})
            zerada = zerada && dstRetencao.FieldByName(c)->AsCurrency() == rtl::Currency();
        if (zerada) apagarLinhas(dstRetencao);
    }
    AbrirGuiaTransitoAgro();
    if (!dstGuiaTransitoAgro.IsEmpty() && vazio(dstGuiaTransitoAgro, "NUMERO") && vazio(dstGuiaTransitoAgro, "SERIE"))
        apagarLinhas(dstGuiaTransitoAgro);

    const std::string modelo = N.FieldByName("MODELO")->AsString();
    if ((modelo == "3E" || modelo == "3R") && dstServicos.Active()) {
        // The CNAE last used for each service-list code.
        TSemControlesGravacao desabilitados(dstServicos);
        for (dstServicos.First(); !dstServicos.Eof(); dstServicos.Next())
            GravarConfiguracao("notasfiscais.servicos.cnae_lst." + dstServicos.FieldByName("TIPO_SERVICO")->AsString(),
                               TipoConfigTexto, rtl::Variant(dstServicos.FieldByName("CNAE_LST")->AsString()),
                               FBancoDados, false, rtl::Variant(std::string()));
    }
    if (FConfig.DadosAtualizando || FImportandoXML) return;
    if (modelo == "55" && N.FieldByName("NFE_FINALIDADE")->AsInteger() == 2 &&
        (!dstNFNFe.Active() || dstNFNFe.IsEmpty()) && (!dstNFDF.Active() || dstNFDF.IsEmpty()))
        throw rtl::Exception("Para NF-e complementar, informe a NF ou NF-e referenciada (Dados Adicionais -> "
                             "Documentos referenciados)");
    if (FVerificarNumero) {
        TDMNotaFiscal geracao(nullptr, FBancoDados);
        if (!geracao.VerificarUltimoNumero(modelo, N.FieldByName("SERIE")->AsString(),
                                           N.FieldByName("NUMERO")->AsInteger(), GetIDNotaFiscal()))
            Cancelar = true;
    }
}

void TDMNotasFiscais::AposGravar() {
    // Not the master/detail step: the note and its items are refreshed here.
    TDMCadastro::AposGravar();
    FVerificarNumero = false;
    FEditandoObservacoes = false;
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    TabelaPrincipal.RefreshRecord();
    AtualizarItens();
}

void TDMNotasFiscais::AtualizarItens() {
    db::TIBDataSet& I = TabelaDetalhe;
    if (!I.Active()) return;
    TSemControlesGravacao desabilitados(I);
    const int item = I.IsEmpty() ? 0 : I.FieldByName("ITEM")->AsInteger();
    // The rows as stored, read again in one query.
    I.Close();
    I.ParamByName("ID_NOTAFISCAL")->SetAsInteger(GetIDNotaFiscal());
    I.Open();
    if (item > 0 && !I.Locate("ITEM", rtl::Variant(item))) I.First();
}

void TDMNotasFiscais::ConverterDadosVersao25() {}

TResultadoLote TDMNotasFiscais::AtualizarNCMsNFeEmEdicao() {
    throw rtl::Exception("Esta tela não está disponível nesta versão.");
}
TResultadoLote TDMNotasFiscais::GerarNFCesEmEdicao() {
    throw rtl::Exception("Esta tela não está disponível nesta versão.");
}

// ---- The counter sale of a cancelled NFC-e ----------------------------------------------------------

int TDMNotasFiscais::VendaDaNota() {
    const int id = GetIDNotaFiscal();
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select NUMERO from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL = :ID_NOTAFISCAL");
        q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
        int venda = 0, linhas = 0;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            venda = q.Fields(0)->AsInteger();
            ++linhas;
        }
        if (linhas > 1) throw rtl::Exception("Há mais de um pedido vinculado a esta NFC-e. Exclusão não permitida");
        return venda;
    });
}

bool TDMNotasFiscais::PodeExcluirVenda() {
    if (LerConfiguracaoBool("parametros.vendas.bloquear_alteracao_venda_em_lote", false, true, FBancoDados)) {
        const int id = GetIDNotaFiscal();
        const int lote = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText("select first 1 lv.LOTE\nfrom LOTE_VENDA lv\n"
                            "left join VENDAS_NOTASFISCAIS vn on (vn.NUMERO = lv.VENDA)\n"
                            "where vn.ID_NOTAFISCAL = :ID_NOTAFISCAL");
            q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
            q.ExecQuery();
            return q.Eof() ? 0 : q.Fields(0)->AsInteger();
        });
        if (lote > 0) {
            ui::MessageDlg(rtl::Format("Pedido incluído no lote nº %7.7d. Não é possível excluir.", {lote}),
                           ui::mtError, ui::mbOK);
            return false;
        }
    }
    if (Usuario.Master || Usuario.ExcluirVenda) return true;
    const std::string texto =
        "Exclusão de Venda Nº " + TabelaPrincipal.FieldByName("NUMERO")->AsString() + " por cancelamento de NFC-e";
    for (;;) {
        TUsuario autorizador;
        const bool ok = PedirSupervisor ? PedirSupervisor(texto, autorizador) : [&] {
            auto* f = ui::New<TFormAcesso>(nullptr, FBancoDados);
            f->SetCaption(CaptionAutorizacao);
            f->Info = texto;
            f->SetUsuario(&autorizador);
            const bool confirmado = f->ShowModal() == ui::mrOk;
            ui::Free(f);
            return confirmado;
        }();
        if (!ok || autorizador.Codigo < 1) return false;
        if (autorizador.Master || autorizador.ExcluirVenda) {
            FSupervisor = autorizador.Codigo;
            return true;
        }
        ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtError, ui::mbOK);
    }
}

void TDMNotasFiscais::RemoverVinculoVendaPDV() {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty() || N.FieldByName("MODELO")->AsString() != "65") return;
    const int modo = LerConfiguracaoInt("nfce.excluir_venda_cancelamento", 1, true, FBancoDados);
    bool excluir = modo == 0 || (modo == 1 && Confirmar("Excluir venda vinculada à NFC-e?", true));
    const int id = GetIDNotaFiscal();
    db::TIBTransaction tr(FBancoDados);
    try {
        if (excluir) excluir = PodeExcluirVenda();
        tr.StartTransaction();
        if (excluir) {
            const int venda = VendaDaNota();
            if (venda > 0)
                ExcluirVendaGravada(*this, tr, venda,
                                    "Exclusão automática pelo sistema: Cancelamento da NFCe vinculada");
        } else {
            db::TIBSQL q(FBancoDados, &tr);
            q.SQL().SetText("update VENDAS set EMITIUCUPOM = :NEW_EMITIUCUPOM where NUMERO = (select NUMERO from "
                            "VENDAS_NOTASFISCAIS where ID_NOTAFISCAL = :ID_NOTAFISCAL) and EMITIUCUPOM = "
                            ":OLD_EMITIUCUPOM");
            q.ParamByName("NEW_EMITIUCUPOM")->SetAsString("N");
            q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
            q.ParamByName("OLD_EMITIUCUPOM")->SetAsString("X");
            q.ExecQuery();
            q.Close();
        }
        tr.Commit();
        FSupervisor = 0;
    } catch (const std::exception& e) {
        if (tr.InTransaction()) tr.Rollback();
        FSupervisor = 0;
        quarv::GravarLog(rtl::Format("RemoverVinculoVendaPDV [%s-%s-%s]: %s",
                                     {N.FieldByName("MODELO")->AsString(), N.FieldByName("SERIE")->AsString(),
                                      N.FieldByName("NUMERO")->AsString(), std::string(e.what())}));
        ui::MessageDlg(std::string("Ocorreu um erro ao atualizar a venda vinculada à NFC-e\r\n\r\nMensagem: ") + e.what(),
                       ui::mtError, ui::mbOK);
    }
}

// ---- Offline NFC-e --------------------------------------------------------------------------

void TDMNotasFiscais::PrepararEdicaoNFCeOffline() {
    if (!db::InEditModes(TabelaPrincipal.State()) || !PermitirEdicao()) return;
    prepararRepositorio();
    dstRepositorioXML.FieldByName("ARQUIVO_XML")->Clear();
    dstRepositorioXML.Post();
}

void TDMNotasFiscais::AvisarEdicaoNFCeOffline() {
    if (GetXMLNota().empty()) return;
    ui::MessageDlg("ATENÇÃO!\r\n\r\nVocê está alterando uma NFC-e emitida em contingência off-line. Caso a NFC-e já "
                   "tenha sido entregue ao consumidor, apenas as informações que estão causando a rejeição podem ser "
                   "corrigidas\r\n\r\nEm caso de dúvidas, clique no botão \"Desistir\" a seguir.",
                   ui::mtWarning, ui::mbOK);
    prepararRepositorio();
    dstRepositorioXML.FieldByName("ARQUIVO_XML")->Clear();
    dstRepositorioXML.Post();
}

// ---- Correction letters ----------------------------------------------------------------------

namespace {

// The letter in the dialog: OK saves it, any other close gives it up; the
// letter's number, or 0 when nothing was kept.
int editarCarta(TDMCartaCorrecao& dm) {
    auto* dlg = ui::New<TdlgCartaCorrecao>(nullptr);
    dlg->SetDataModule(&dm);
    int numero = 0;
    try {
        if (dlg->ShowModal() == ui::mrOk && dm.Gravar()) numero = dm.TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
        else dm.Desistir();
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
    return numero;
}

}  // namespace

void TDMNotasFiscais::NovaCartaCorrecao() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    auto* dm = ui::New<TDMCartaCorrecao>(nullptr, true);
    std::unique_ptr<TDMCartaCorrecao, void (*)(TDMCartaCorrecao*)> guarda(dm, [](TDMCartaCorrecao* m) { ui::Free(m); });
    if (FBancoDados) dm->SetBancoDados(FBancoDados);
    dm->SetNotaFiscal(GetIDNotaFiscal());
    dm->Novo();
    const int numero = editarCarta(*dm);
    reabrirCartas();
    if (numero > 0) dstCC.Locate("NUMERO", rtl::Variant(numero));
}

void TDMNotasFiscais::AlterarCartaCorrecao() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || db::InEditModes(TabelaPrincipal.State())) return;
    if (!dstCC.Active() || dstCC.IsEmpty() || !vazio(dstCC, "PROTOCOLO_AUTORIZACAO")) return;
    const int numero = dstCC.FieldByName("NUMERO")->AsInteger();
    auto* dm = ui::New<TDMCartaCorrecao>(nullptr, true);
    std::unique_ptr<TDMCartaCorrecao, void (*)(TDMCartaCorrecao*)> guarda(dm, [](TDMCartaCorrecao* m) { ui::Free(m); });
    if (FBancoDados) dm->SetBancoDados(FBancoDados);
    dm->SetNotaFiscal(GetIDNotaFiscal());
    if (!dm->LocalizarVarios({{"ID_NOTAFISCAL", std::to_string(GetIDNotaFiscal())}, {"NUMERO", std::to_string(numero)}}))
        return;
    dm->Alterar();
    editarCarta(*dm);
    reabrirCartas();
    dstCC.Locate("NUMERO", rtl::Variant(numero));
}

void TDMNotasFiscais::RenumerarItens() { throw rtl::Exception("Esta tela não está disponível nesta versão."); }

}  // namespace quarv
