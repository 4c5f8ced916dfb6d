// The transporters of a note: a transporter of the register with a tractor
// and three trailers (one of another owner) ticked in the vehicle window;
// an interested transporter added through its dialog (a CPF refused) and its
// event sent to the fake authority, valid against the event's schema, with
// protocol and XML recorded on the row.
#include <gtest/gtest.h>

#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/InclusaoAutorizacaoTransportadorNFeDialog.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "framework/FiltrosTeste.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ServicosPessoas.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

// The tests drive the real data module and dialogs against the test database, with user actions
// scripted in advance: each expected window or message is queued on dialogs before the call that
// opens it. The fixture adds transporter 9501 with one tractor and three trailers to what
// TEmissaoTeste prepares. One test fills a note's row from that register entry, one checks the
// document field of the authorisation dialog alone, and the last goes from issuing a note through
// adding the transporter to the stored event XML.
class Transportadores : public TEmissaoTeste {
protected:
    void SetUp() override {
        TEmissaoTeste::SetUp();
        RegistrarCadastrosPessoas();
        // The transporter is removed and the person updated or inserted, so the set-up can run
        // again over its own data. Only RRR2R22 has PROPRIEDADE 1 and an RNTRC of its own, which
        // sets the owner's number apart from the register's 12345678.
        Executar(bd, {"delete from TRANSPORTADORES where CODIGO = 9501",
                      "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, ENDERECO, "
                      "SITUACAO) values (9501, 'J', 'TRANSPORTES RAPIDOS LTDA', '11.444.777/0001-61', '110042490114', "
                      "9201, 0) matching (CODIGO)",
                      "insert into TRANSPORTADORES (CODIGO, RNTRC) values (9501, '12345678')",
                      "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF) "
                      "values (9501, '11111111111', 'AAA1A11', 0, 0, 'SP')",
                      "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF) "
                      "values (9501, '22222222222', 'RRR1R11', 1, 0, 'SP')",
                      "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF, "
                      "RNTRC_PROPRIETARIO) values (9501, '33333333333', 'RRR2R22', 1, 1, 'PR', '99887766')",
                      "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF) "
                      "values (9501, '44444444444', 'RRR3R33', 1, 0, 'SC')"});
    }
    // Reads from the current row of dstTransportador, so the dataset must be open and on the
    // wanted row.
    db::TField& T(const char* c) { return *dm->dstTransportador.FieldByName(c); }
};

TEST_F(Transportadores, ATractorAndTwoTrailersComeFromTheRegister) {
    const int id = NotaDeVenda(bd, "55", 9411, 9201, {{"NF1", "UN", 1, 10, "10"}}, 31);
    AbrirNota(*dm, id);
    dm->Alterar();
    // The search comes first and the vehicle window second, as the method opens them. The second
    // script only confirms, so the vehicles expected below are those the window has ticked when it
    // opens.
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CODIGO", "9501"))
        .ExpectModal("dlgSelecaoVeiculosMotorista", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrOk); });
    dm->PesquisarTransportador();
    EXPECT_EQ(T("NOME").AsString(), "TRANSPORTES RAPIDOS LTDA");
    EXPECT_EQ(T("CPF_CNPJ").AsString(), "11.444.777/0001-61");
    const std::string veiculos = T("PLACA_VEICULO").AsString() + "/" + T("UF_PLACAVEICULO").AsString() + "/" +
                                 T("RNTRC_VEICULO").AsString() + " " + T("PLACA_VEICULO2").AsString() + "/" +
                                 T("RNTRC_VEICULO2").AsString() + " " + T("PLACA_VEICULO3").AsString() + "/" +
                                 T("UF_PLACAVEICULO3").AsString() + "/" + T("RNTRC_VEICULO3").AsString();
    // The third trailer is left out; the other owner's trailer carries its RNTRC.
    EXPECT_EQ(veiculos, "AAA1A11/SP/12345678 RRR1R11/12345678 RRR2R22/PR/99887766");
    // The edit is dropped, so the transporter row is not saved with the note.
    dm->Desistir();
}

// The carrier's CNPJ as typed, an alphanumeric one's letters kept: a valid
// one (small letters taken as capitals) closes the dialog, a wrong check
// digit does not.
TEST_F(Transportadores, TheAuthorisationDialogTakesAnAlphanumericCnpj) {
    // In an alphanumeric CNPJ each character counts as its ASCII code less 48, so A is 17. For
    // 12ABC34501DE the weighted sum is 459, which leaves 8 when divided by 11 and gives the check
    // digit 3; with that digit added the sum is 424, which leaves 6 and gives 5. The ending 35 is
    // therefore valid and 36 is not.
    struct Caso {
        const char* digitado;
        const char* cnpj;
        bool aceito;
    } casos[] = {{"12.ABC.345/01DE-35", "12ABC34501DE35", true},
                 {"12.abc.345/01de-35", "12ABC34501DE35", true},
                 {"11.444.777/0001-61", "11444777000161", true},
                 {"12.ABC.345/01DE-36", "12ABC34501DE36", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        auto* d = ui::New<TdlgInclusaoAutorizacaoTransportadorNFe>(nullptr);
        d->edNome->SetText("TRANSPORTES ALFA LTDA");
        d->edCPFCNPJ->SetText(c.digitado);
        // The message is expected only for the refused case, and has to be queued before the click
        // that raises it.
        if (!c.aceito) dialogs->ExpectMessage("CNPJ inválido", ui::mrOk);
        d->btnOk->Click();
        // mrNone means the dialog would stay open for a correction.
        EXPECT_EQ(d->ModalResult(), c.aceito ? ui::mrOk : ui::mrNone);
        // The getter drops the punctuation and raises the letters even for a refused number, so it
        // is no sign that the number was valid.
        EXPECT_EQ(d->GetCNPJ(), c.cnpj);
        ui::Free(d);
    }
}

TEST_F(Transportadores, AnInterestedTransporterIsAddedAndItsEventSent) {
    // The setting is written before novoModulo, so the module that issues the note is created with
    // it in place.
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    novoModulo();
    const int id = NotaDeVenda(bd, "55", 9412, 9201, {{"NF1", "UN", 1, 10, "10"}}, 32);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    // The event needs an access key, so the note is issued first. Without the key, the call below
    // would stop at the missing key and never reach the check on TIPO_ENVIO.
    emitir(id);
    AbrirNota(*dm, id);
    // Without a row by event nothing is sent.
    dm->AbrirTransportador();
    EXPECT_EQ(Erro([&] { dm->EnviarEventoAtorInteressado(); }), "Tipo de envio do condutor selecionado não é por evento");

    dialogs
        ->ExpectModal("dlgInclusaoAutorizacaoTransportadorNFe",
                      [](ui::TCustomForm& f) {
                          auto& d = dynamic_cast<TdlgInclusaoAutorizacaoTransportadorNFe&>(f);
                          d.edNome->SetText("  TRANSPORTES RAPIDOS LTDA  ");
                          d.edCPFCNPJ->SetText("529.982.247-25");   // a valid CPF
                          // The CPF has correct check digits and is still refused, which shows
                          // that the dialog takes a CNPJ only. The script then corrects the field
                          // in the same window and confirms again.
                          d.btnOk->Click();
                          EXPECT_EQ(d.ModalResult(), ui::mrNone);
                          d.edCPFCNPJ->SetText("11.444.777/0001-61");
                          d.edIE->SetText("110042490114");
                          d.chkPermitirAutorizar->SetChecked(true);
                          d.btnOk->Click();
                      })
        .ExpectMessage("CNPJ inválido", ui::mrOk);
    // The message queued after the window is raised while the window's script is still running, at
    // its first click on OK.
    dm->IncluirAutorizacaoTransportador();
    const std::string onde = " from NF_TRANSPORTADOR where ID_NOTAFISCAL = " + std::to_string(id) + " and TIPO_ENVIO = 2";
    // The name is stored without the surrounding blanks and the document without punctuation. The
    // sequence is 1 because the note had no event before. A null in any of the four columns would
    // make the whole joined text null, so this also shows that all are filled.
    EXPECT_EQ(Valor(bd, "select NOME || '|' || CPF_CNPJ || '|' || PERMITE_AUTORIZAR || '|' || SEQUENCIAL_EVENTO" + onde),
              "TRANSPORTES RAPIDOS LTDA|11444777000161|1|1");

    // The text stops after the status code and dash, since the full message goes on with the
    // reason and a protocol number.
    dialogs->ExpectMessage("Resultado do processamento do evento obtido:\r\n\r\n135 - ", ui::mrOk);
    dm->EnviarEventoAtorInteressado();
    semErros();
    EXPECT_FALSE(Valor(bd, "select PROTOCOLO_AUTORIZACAO" + onde).empty());
    const std::string repositorio = Valor(bd, "select REPOSITORIO_ID" + onde);
    ASSERT_FALSE(repositorio.empty());
    const std::string xml = TDMRepositorioXML::LerXML(std::stoi(repositorio), &bd);
    // The event is cut out of the stored XML, from its opening tag to the end of its closing one;
    // the 9 added below is the length of "</evento>".
    const size_t a = xml.find("<evento"), b = xml.find("</evento>");
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos);
    // The schema describes a whole batch, so the single event is wrapped in an envelope again,
    // with a batch number of the same form as the one sent: the note's ID followed by 01.
    const std::string env = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><envEvento versao=\"1.00\" "
                            "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>" +
                            std::to_string(id) + "01</idLote>" + xml.substr(a, b + 9 - a) + "</envEvento>";
    EXPECT_NE(env.find("<tpEvento>110150</tpEvento>"), std::string::npos);
    EXPECT_NE(env.find("<CNPJ>11444777000161</CNPJ>"), std::string::npos);
    const std::string amostra = rtl::teste::GuardarAmostra("nfe", "evento-ator-interessado.xml", env);
    // xmllint must be installed where the tests run; it ends with 0 when the document is valid
    // against the schema.
    EXPECT_EQ(Executa("xmllint --noout --schema '" + SchemasEmissao + "/envEventoAtorInteressado_v1.00.xsd' '" +
                      amostra + "'"),
              0);
}

}  // namespace
