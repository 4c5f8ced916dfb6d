// A service note as a user meets it in the note register opened through the
// menu: "Imprimir" asks, sends the DPS to the fake national service and
// records the NFS-e; the status query shows it; "Cancelar NF-e" asks the code
// and the justification and records the cancellation; the e-mail button
// mails it.
#include <gtest/gtest.h>

#include <random>

#include "business/invoices/windows/NotasFiscais.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/invoices/issuing/EmissaoNFSeTeste.h"
#include "common/MenuPrincipal.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

class RegistroNFSe : public TEmissaoNFSeTeste {
protected:
    void SetUp() override {
        TEmissaoNFSeTeste::SetUp();
        PrepararTelasNotas(bd);
    }
    void TearDown() override {
        EncerrarTelasNotas();
        TEmissaoNFSeTeste::TearDown();
    }
};

TEST_F(RegistroNFSe, PrintQueryCancelAndMailFromTheRegister) {
    id = notaServico(9711, 52);
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    TDMNotasFiscais& m = form->DMNotas();
    ApontarCidadeFalsa(m);
    ASSERT_TRUE(m.Localizar("ID_NOTAFISCAL", std::to_string(id)));

    // The DANFSe of the NFS-e just authorised comes up in its preview.
    bool previsto = false;
    dialogs->ExpectMessage("NFS-e gerada e pronta para o envio.", ui::mrYes)
        .ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) {
            previsto = true;
            f.SetModalResult(ui::mrCancel);
        });
    form->btnImprimir->Click();
    EXPECT_TRUE(previsto);
    EXPECT_EQ(nota(id, "MODELO"), "3E");
    EXPECT_EQ(nota(id, "NUMERO"), "77");
    EXPECT_EQ(nota(id, "NFE_CHAVE"), Chave);
    EXPECT_NE(dpsRecebida.find("<nDPS>52</nDPS>"), std::string::npos);

    dialogs->ExpectMessage("Número da NFSe: 77", ui::mrOk, ui::mtInformation);
    form->btnConsultar->Click();

    dialogs->ExpectInput("Informe os e-mails dos destinatários", std::string("compras@cliente.com.br"))
        .ExpectMessage("Confirma o envio?", ui::mrYes)
        .ExpectInput("Senha do SMTP", std::string("segredo"));
    form->btnEmail->Click();
    EXPECT_EQ(smtp.Recebidos().size(), 1u);

    rotaEvento();
    dialogs->ExpectInput("Informe o código de cancelamento:", std::string("2"))
        .ExpectInput("Justificativa para o cancelamento:", std::string("Servico nao prestado"))
        .ExpectMessage("Confirma o cancelamento da NFS-e", ui::mrYes);
    form->btnCancelarNFe->Click();
    EXPECT_EQ(nota(id, "SITUACAO"), "1");
    EXPECT_EQ(nota(id, "NFE_PROTOCOLO_CANCELAMENTO"), Chave + "101101001");
    ui::Free(form);
}

// Municipalities picked at random from the federal table: the company set in
// one issues its service note from the register through the national
// service, which the program's city table names for every municipality
// whose own provider it does not know.
TEST_F(RegistroNFSe, AnyMunicipalityIssuesThroughTheNationalService) {
    rtl::TStringList linhas;
    linhas.SetText(rtl::ReadFileBytes(std::string(QUARV_DATA_DIR) + "/referencia/municipios-ibge-siafi.csv"));
    const unsigned semente = std::random_device{}();
    SCOPED_TRACE("semente " + std::to_string(semente));
    std::mt19937 sorteio(semente);
    const nfse::TIniCidades tabela(nfse::TextoServicosNFSe());
    for (int vez = 0; vez < 3; ++vez) {
        std::string ibge;
        do
            ibge = rtl::SplitString(linhas[1 + int(sorteio() % unsigned(linhas.Count() - 1))], ",")[0];
        while (tabela.ReadString(ibge, "Provedor") != "PadraoNacional");
        SCOPED_TRACE("municipio " + ibge);
        Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = " + ibge +
                      ") where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)"});
        id = notaServico(9721 + vez, 61 + vez);
        TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
        ASSERT_NE(form, nullptr);
        TDMNotasFiscais& m = form->DMNotas();
        ApontarCidadeFalsa(m);
        EXPECT_EQ(m.NFSe().Configuracoes().Geral().CodigoMunicipio(), std::stoi(ibge));
        EXPECT_EQ(m.NFSe().Configuracoes().Geral().Provedor, nfse::proPadraoNacional);
        ASSERT_TRUE(m.Localizar("ID_NOTAFISCAL", std::to_string(id)));
        dialogs->ExpectMessage("NFS-e gerada e pronta para o envio.", ui::mrYes)
            .ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
        dpsRecebida.clear();
        form->btnImprimir->Click();
        EXPECT_EQ(nota(id, "MODELO"), "3E");
        EXPECT_EQ(nota(id, "NUMERO"), "77");
        EXPECT_NE(dpsRecebida.find("<cLocEmi>" + ibge + "</cLocEmi>"), std::string::npos) << dpsRecebida;
        EXPECT_NE(dpsRecebida.find("<nDPS>" + std::to_string(61 + vez) + "</nDPS>"), std::string::npos);
        ui::Free(form);
        // The main form of this round goes with it: the next opens its own.
        for (int i = ui::Screen().FormCount() - 1; i >= 0; --i)
            if (ui::Screen().Forms(i)->Name() == "FormPrincipal") ui::Free(ui::Screen().Forms(i));
    }
}

// The NFS-e the city authorised, imported from the register's menu into a
// database without it, comes back as the service note.
TEST_F(RegistroNFSe, AnNFSeFileImportsFromTheRegistersMenu) {
    id = notaServico(9712, 53);
    ASSERT_EQ(emitida(), "3E");
    const std::string arquivo = pastas.raiz + "/77-nfse.xml";
    rtl::WriteFileBytes(arquivo, TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd));
    Executar(bd, {"delete from NOTASFISCAIS"});
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    form->btnImportarXML->Click();
    EXPECT_EQ(form->MenuImportarXML->Items().Items(1)->Caption(),
              "Nota Fiscal de Serviços Eletrônica (NFS-e) - Padrão atual (PadraoNacional)...");
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivo})
        .ExpectMessage("Importação concluída. 1 registros importados", ui::mrOk);
    form->MenuImportarXML->Items().Items(1)->Click();
    EXPECT_EQ(Valor(bd, "select MODELO || '/' || NUMERO from NOTASFISCAIS"), "3E/77");
    ui::Free(form);
}

}  // namespace
