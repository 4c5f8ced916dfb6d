// The NFC-e monitor on a virtual clock against the fake authority: one
// station monitors a company at a time; a counter sale without NFC-e gets
// one; a lost connection turns emission offline and its return back to
// normal, and the notes stored meanwhile are sent.
#include "business/invoices/windows/MonitorNFeForm.h"

#include <gtest/gtest.h>

#include <string>

#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "common/Parametro.h"
#include "platform/db/TestDatabase.h"
#include "platform/net/Conectividade.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using teste::Configurar;
using teste::Executar;
using teste::Valor;

namespace {

class Monitor : public teste::TEmissaoTeste {
protected:
    void SetUp() override {
        teste::TEmissaoTeste::SetUp();
        teste::PrepararTelasNotas(bd);
        Configurar(bd, "nfce.idtoken", "1");
        {
            TParametros par(&bd);
            par.SetNFCeCSC("0123456789ABCDEF");
            par.SetMonitorarNFe(true);
        }
        Executar(bd, {"delete from CONFIGURACAO where NOME starting with 'nfce.contingencia' or NOME starting with "
                      "'nfce.motivo' or NOME = 'nfce.datahora_contingencia'",
                      "delete from MONITOR_NFCE"});
        Configurar(bd, "nfce.freq_atualizacao_tipo", "1");
        Configurar(bd, "nfce.auto_autorizar_pendentes_tempo", "1000");
        Configurar(bd, "nfce.urls_verificacao", autoridade.Url("NFeAutorizacao4"));
        Configurar(bd, "nfce.atualizar_tipo_emissao", "1", 1);
    }
    void TearDown() override {
        for (TFormMonitorNFe* f : {form, outro}) ui::Free(f);
        if (outra.Connected()) outra.Close();
        teste::EncerrarTelasNotas();
        teste::TEmissaoTeste::TearDown();
    }
    TFormMonitorNFe* abrir(db::TIBDatabase* banco) {
        auto* f = ui::New<TFormMonitorNFe>(nullptr, banco);
        ApontarAutoridadeFalsa(f->Notas());
        f->Show();
        return f;
    }
    // A counter sale of today asking for an NFC-e.
    void vendaBalcao(int numero) {
        teste::VendaTeste(bd, numero, 9202, {{"NF1", "UN", 1, 1, "100"}});
        Executar(bd, {"update VENDAS set EMITIUCUPOM = 'X', NUMCTRLVEND = 1, DATA = current_date, TIPO_ENTREGA = 0 "
                      "where NUMERO = " + std::to_string(numero)});
    }
    std::string notaDaVenda(int venda, const char* coluna) {
        return Valor(bd, std::string("select ") + coluna + " from NOTASFISCAIS N join VENDAS_NOTASFISCAIS V on "
                         "V.ID_NOTAFISCAL = N.ID_NOTAFISCAL where V.NUMERO = " + std::to_string(venda));
    }
    int linhasA() const {
        int n = 0;
        for (int i = 0; i < form->mmLog->Lines().Count(); ++i)
            if (form->mmLog->Lines()[i].find("[A] MonitorNFe: Tipo de emissão alterado automaticamente para") !=
                std::string::npos)
                ++n;
        return n;
    }
    TFormMonitorNFe* form = nullptr;
    TFormMonitorNFe* outro = nullptr;
    db::TIBDatabase outra;
};

TEST_F(Monitor, OneStationMonitorsACompanyAtATime) {
    form = abrir(&bd);
    EXPECT_TRUE(form->Monitorando());
    EXPECT_TRUE(form->chkMonitorarNFe->Checked());
    EXPECT_FALSE(form->chkMonitorarNFe->Enabled());
    EXPECT_TRUE(form->tmrNFe->Enabled());
    EXPECT_EQ(form->tmrNFe->Interval(), 500u);
    // Another station of the company is refused while the first monitors.
    outra.DatabaseName = bd.DatabaseName;
    db::test::SetTestParams(outra);
    outra.Open();
    dialogs->ExpectMessage("Arquivo de controle (11222333000181-NFCeMon.lck) já está em uso", ui::mrOk, ui::mtError);
    outro = abrir(&outra);
    EXPECT_FALSE(outro->Monitorando());
    EXPECT_FALSE(outro->tmrNFe->Enabled());
    // Closed, the first frees the company: the other may monitor.
    form->Close();
    EXPECT_FALSE(form->Monitorando());
    ui::Free(outro);
    outro = abrir(&outra);
    EXPECT_TRUE(outro->Monitorando());
}

TEST_F(Monitor, SalesAreIssuedAndTheEmissionTypeFollowsTheConnection) {
    vendaBalcao(9801);
    form = abrir(&bd);
    ASSERT_TRUE(form->Monitorando());
    EXPECT_EQ(form->cbTipoEmissaoNFe->Text(), "Normal");
    // The next tick issues the counter sale's NFC-e and the authority
    // authorises it.
    clock->Advance(500);
    EXPECT_EQ(notaDaVenda(9801, "N.MODELO"), "65");
    EXPECT_EQ(notaDaVenda(9801, "char_length(N.NFE_PROTOCOLO_AUTORIZACAO)"), "15");
    EXPECT_EQ(linhasA(), 0);

    // The connection lost: offline, the three keys written, one line; a
    // second tick still offline writes nothing more.
    form->TestarConexao = [](const std::string&) { return net::TestarConexaoURL("https://127.0.0.1:1/ws", 1000); };
    clock->Advance(500);
    EXPECT_EQ(form->cbTipoEmissaoNFe->Text(), "Offline");
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"), "1");
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.motivo_contingencia'"),
              "Contingência automática por problemas de conectividade com Internet");
    EXPECT_FALSE(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.datahora_contingencia'").empty());
    EXPECT_EQ(linhasA(), 1);
    // A sale made meanwhile is issued offline, stored and not sent.
    vendaBalcao(9802);
    const int antes = autoridade.Requisicoes("NFeAutorizacao4");
    clock->Advance(500);
    EXPECT_EQ(linhasA(), 1);
    EXPECT_EQ(notaDaVenda(9802, "N.NFE_TIPO_EMISSAO"), "9");
    EXPECT_EQ(notaDaVenda(9802, "coalesce(N.NFE_PROTOCOLO_AUTORIZACAO, '-')"), "-");
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), antes);

    // Back: normal again, and the pending-notes tick sends the stored note.
    form->TestarConexao = [this](const std::string&) {
        return net::TestarConexaoURL(autoridade.Url("NFeAutorizacao4"), 5000);
    };
    clock->Advance(500);
    EXPECT_EQ(form->cbTipoEmissaoNFe->Text(), "Normal");
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"), "0");
    EXPECT_EQ(linhasA(), 2);
    clock->Advance(1000);
    EXPECT_EQ(notaDaVenda(9802, "char_length(N.NFE_PROTOCOLO_AUTORIZACAO)"), "15");
    semErros();
}

// A note a counter put in contingency on its own after the monitor opened
// (a technical failure there; the company's mode stays normal) goes at the
// monitor's next pending tick, without reopening it.
TEST_F(Monitor, ACountersOwnOfflineNoteGoesAtTheNextTick) {
    form = abrir(&bd);
    ASSERT_TRUE(form->Monitorando());
    clock->Advance(1000);   // the first ticks, the pending notes' among them
    teste::EntrarEmContingenciaOffline(bd, *dm);
    const int id = teste::NotaDeVenda(bd, "65", 9811, 9202, {{"NF1", "UN", 1, 1, "100"}}, 41);
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"});
    emitir(id);   // stored signed, not sent
    ASSERT_EQ(nota(id, "NFE_TIPO_EMISSAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "9-");
    EXPECT_EQ(form->cbTipoEmissaoNFe->Text(), "Normal");
    clock->Advance(1000);
    EXPECT_EQ(nota(id, "char_length(NFE_PROTOCOLO_AUTORIZACAO)"), "15");
    semErros();
}

TEST_F(Monitor, TheManualSwitchAndTheServiceStatus) {
    form = abrir(&bd);
    // Offline by hand asks the reason; given up, nothing is written.
    dialogs->ExpectInput("Informe o motivo da entrada em contingência", std::nullopt);
    form->cbTipoEmissaoNFe->UserSelect(1);
    EXPECT_EQ(Valor(bd, "select count(*) from CONFIGURACAO where NOME = 'nfce.contingencia_offline' and VALOR = '1'"),
              "0");
    dialogs->ExpectInput("Informe o motivo da entrada em contingência", std::string("Queda do link"));
    form->cbTipoEmissaoNFe->UserSelect(0);
    form->cbTipoEmissaoNFe->UserSelect(1);
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.motivo_contingencia'"), "Queda do link");
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"), "1");
    ApontarAutoridadeFalsa(form->Notas());   // the switch configured the component again
    form->cbTipoEmissaoNFe->UserSelect(0);
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"), "0");
    form->btnConsultarDisponibilidadeServicoNFe->Click();
    EXPECT_EQ(form->lblStatusServico->Caption(), "107-Serviço em Operação");
    // "Automático" is kept company-wide.
    form->chkAtualizarTipoEmissaoNFCe->Toggle();
    EXPECT_FALSE(TParametros(&bd).GetAtualizarTipoEmissaoNFCe());
}

}  // namespace
