// The header rules, choice lists, address routines and save hooks of the
// issuing module, on stored notes of the notes database.
#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Fixture for the tests on a stored note. After the base SetUp it deletes the settings whose NOME
// starts with 'notasfiscais.permitir_edicao.', so that an edit permission stored by an earlier run
// cannot decide what PodeEditarNota answers.
class RegrasNota : public teste::TModuloNotasTeste {
protected:
    void SetUp() override {
        teste::TModuloNotasTeste::SetUp();
        Executar(bd, {"delete from CONFIGURACAO where NOME starting with 'notasfiscais.permitir_edicao.'"});
    }
    // The note's key as text, ready to be joined into the SQL of the tests. It comes from a
    // number, so it needs no quotes.
    std::string id() const { return std::to_string(nota); }
};

// A delivery place takes the part of the recipient's state: SP delivering in MG counts as another
// state, while MG delivering in SP does not. EX is decided first and gives false even with a
// delivery in MG.
TEST_F(RegrasNota, AnotherStateFollowsTheDeliveryPlace) {
    struct Caso {
        const char* uf;
        const char* entrega;   // "" without a delivery place
        bool outraUF;
    } const casos[] = {
        {"SP", "", false},   {"MG", "", true},   {"EX", "", false},
        {"EX", "MG", false}, {"SP", "MG", true}, {"MG", "SP", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + "/" + c.entrega);
        // The cases share one note, so the delivery row of the case before must go first.
        // Otherwise "EX" with "MG" would leave its row behind for the next case.
        Executar(bd, {"delete from NF_ENTREGA where ID_NOTAFISCAL = " + id(),
                      "update NOTASFISCAIS set UF_DESTINATARIO = '" + std::string(c.uf) + "' where ID_NOTAFISCAL = " + id()});
        if (*c.entrega)
            Executar(bd, {"insert into NF_ENTREGA (ID_NOTAFISCAL, NOME, UF) values (" + id() + ", 'DEPOSITO', '" +
                          c.entrega + "')"});
        // The rows were changed by SQL and not through dm, so the note is opened again before the
        // rule is asked.
        abrir();
        EXPECT_EQ(dm->EhOutraUF(), c.outraUF);
    }
}

// Without a stored XML the note can be edited. With one, four conditions must hold together: model
// 65, emission type 9, no authorization protocol and the permission. The first four cases each
// break exactly one of them, and only the last meets them all.
TEST_F(RegrasNota, AnOfflineNFCeIsEditableOnlyWhileAllowed) {
    EXPECT_TRUE(dm->PodeEditarNota()) << "no stored XML";
    // gen_id with step 1 advances the generator and gives the new row its ID; step 0 reads that
    // same value without advancing. The two statements must therefore stay in this order, with no
    // other use of the generator between them.
    Executar(bd, {"insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (gen_id(GEN_REPOSITORIO_XML_ID, 1), "
                  "0, '<NFe/>')",
                  "update NOTASFISCAIS set REPOSITORIO_ID = gen_id(GEN_REPOSITORIO_XML_ID, 0) where ID_NOTAFISCAL = " + id()});
    struct Caso {
        const char* modelo;
        int tipoEmissao;
        const char* protocolo;
        bool permitida;
        bool editavel;
    } const casos[] = {
        {"55", 9, "", true, false},  {"65", 1, "", true, false}, {"65", 9, "135260000001", true, false},
        {"65", 9, "", false, false}, {"65", 9, "", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.tipoEmissao) + " " + c.protocolo);
        // An empty protocol in the table is written as null, which is how a note without
        // authorization is stored here.
        Executar(bd, {"update NOTASFISCAIS set MODELO = '" + std::string(c.modelo) + "', NFE_TIPO_EMISSAO = " +
                      std::to_string(c.tipoEmissao) + ", NFE_PROTOCOLO_AUTORIZACAO = " +
                      (*c.protocolo ? "'" + std::string(c.protocolo) + "'" : std::string("null")) +
                      " where ID_NOTAFISCAL = " + id()});
        abrir();
        // The permission is set anew in each case, after the note is opened, because the case
        // before may have left the other value. Reading it back first tells a failure of the
        // setting from one of the rule.
        dm->SetPermitirEdicao(c.permitida);
        EXPECT_EQ(dm->PermitirEdicao(), c.permitida);
        EXPECT_EQ(dm->PodeEditarNota(), c.editavel);
    }
}

TEST_F(RegrasNota, ChoiceListsAndTheInvoiceNet) {
    // The list starts with a stray entry to show that ListaPresenca replaces its contents. The
    // call for model 55 likewise receives the three values of model 65 and must leave exactly its
    // own six.
    std::vector<std::string> valores{"lixo"};
    EXPECT_EQ(TDMNotasFiscais::ListaPresenca("65", valores),
              (std::vector<std::string>{"Presencial", "NFC-e com entrega", "Presencial externa"}));
    EXPECT_EQ(valores, (std::vector<std::string>{"1", "4", "5"}));
    EXPECT_EQ(TDMNotasFiscais::ListaPresenca("55", valores).size(), 6u);
    EXPECT_EQ(valores, (std::vector<std::string>{"0", "1", "2", "3", "5", "9"}));
    const auto bandeiras = TDMNotasFiscais::ListaBandeirasCartao();
    // 29 entries are one empty choice, the codes 01 to 27 and then 99. The index equals the code
    // at 1 and 27, but 99 sits at index 28, so the index cannot serve as the code throughout.
    ASSERT_EQ(bandeiras.size(), 29u);
    EXPECT_EQ(bandeiras[0], "");
    EXPECT_EQ(bandeiras[1].substr(0, 5), "01 - ");
    EXPECT_EQ(bandeiras[27].substr(0, 5), "27 - ");
    EXPECT_EQ(bandeiras[28].substr(0, 5), "99 - ");
    const auto formas = TDMNotasFiscais::ListaFormasPagamento();
    ASSERT_EQ(formas.size(), 22u);
    EXPECT_EQ(formas[1].substr(0, 5), "01 - ");
    // Here too the position is not the code: index 13 holds 16 and index 14 holds 90.
    const auto motivos = TDMNotasFiscais::ListaMotivoDesoneracao();
    ASSERT_EQ(motivos.size(), 15u);
    EXPECT_EQ(motivos[13], "16 - Olimpíadas Rio 2016");
    EXPECT_EQ(motivos[14], "90 - Solicitado pelo Fisco");
    EXPECT_EQ(TDMNotasFiscais::ListaModalidadeBC().back(), "");
    EXPECT_EQ(TDMNotasFiscais::ListaModalidadeBCST().size(), 7u);
    EXPECT_EQ(dm->MascaraVersaoDF(), "00.00;0");

    // The net follows the subtotal and the discount as they are assigned: 100.00 less 10.00 gives
    // 90.00. It is never assigned here, and the field is read-only because its value is derived.
    dm->Alterar();
    Nota("FATURA_SUBTOTAL").SetAsCurrency(rtl::Currency::FromDouble(100.00));
    Nota("FATURA_DESCONTO").SetAsCurrency(rtl::Currency());
    Nota("FATURA_DESCONTO").SetAsCurrency(rtl::Currency::FromDouble(10.00));
    EXPECT_EQ(Nota("FATURA_LIQUIDO").AsCurrency(), rtl::Currency::FromDouble(90.00));
    EXPECT_TRUE(Nota("FATURA_LIQUIDO").ReadOnly);
    dm->Desistir();
}

TEST_F(RegrasNota, AddressesAndAdditionalInformation) {
    struct Caso {
        const char* lista;
        const char* texto;
        const char* resultado;
    } const casos[] = {
        {"", "a@x.com", "a@x.com"},
        {"a@x.com", "b@y.com; c@z.com", "a@x.com;b@y.com;c@z.com"},
        {"a@x.com", "a@x.com;b@y.com", "a@x.com;b@y.com"},
        {"a@x.com;", ";;b@y.com;", "a@x.com;b@y.com"},   // no empty part between
        {"maria@x.com", "ria@x.com", "maria@x.com"},   // held as a substring
    };
    for (const Caso& c : casos) {
        std::string lista = c.lista;
        AdicionarEmail(lista, c.texto);
        EXPECT_EQ(lista, c.resultado) << c.lista << " + " << c.texto;
    }
    // The third argument limits which names may be added, and an empty one sets no limit: vIPI is
    // left out because the list holds only vICMS. The flag after it suppresses zero amounts, so
    // the first call adds nothing and the second adds "vICMS:0,00". Entries are parted by a space,
    // and the mask "0.00" writes 12.5 as 12,50.
    std::string texto;
    AdicionarInformacao(texto, "vICMS", "", true, "0.00", 0);
    EXPECT_EQ(texto, "");
    AdicionarInformacao(texto, "vICMS", "", false, "0.00", 0);
    EXPECT_EQ(texto, "vICMS:0,00");
    AdicionarInformacao(texto, "vIPI", "vICMS", false, "0.00", 5);
    EXPECT_EQ(texto, "vICMS:0,00");
    AdicionarInformacao(texto, "vST", "vICMS;vST", true, "0.00", 12.5);
    EXPECT_EQ(texto, "vICMS:0,00 vST:12,50");

    // The note's address, then the person's addresses with the setting on,
    // each once.
    Executar(bd, {"update PESSOAS set EMAIL = 'compras@bom.com.br;fiscal@bom.com.br' where CODIGO = 9201",
                  "update NOTASFISCAIS set EMAIL_DESTINATARIO = 'compras@bom.com.br' where ID_NOTAFISCAL = " + id()});
    // The same string goes to both calls, so the second one starts with the note's address already
    // in it and must still list that address once.
    std::string emails;
    abrir();
    dm->GetEmailDestinatario(emails);
    EXPECT_EQ(emails, "compras@bom.com.br");
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                  "('parametros.email.incluir_todos_emails_destinatario', 1, '1') matching (NOME)"});
    abrir();
    dm->GetEmailDestinatario(emails);
    // The setting and the person's addresses lie outside the note, and SetUp clears only the edit
    // permissions. They are put back here so that later tests do not find them.
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'parametros.email.incluir_todos_emails_destinatario'",
                  "update PESSOAS set EMAIL = null where CODIGO = 9201"});
    EXPECT_EQ(emails, "compras@bom.com.br;fiscal@bom.com.br");

    // The message must name the address that failed, here the last of the three. If nothing is
    // thrown, erro stays empty and the comparison fails.
    std::string erro;
    try {
        dm->ValidarEmails("compras@bom.com.br", {"fiscal@bom.com.br", "fiscal(at)bom"});
    } catch (const rtl::Exception& e) {
        erro = e.what();
    }
    EXPECT_EQ(erro, "E-mail 'fiscal(at)bom' inválido");
}

// What the save drops or refuses before anything is written.
TEST_F(RegrasNota, TheSaveDropsEmptyRowsAndRefusesWhatCannotBeIssued) {
    // Delivery and pick-up rows typed without the delivery mark are not kept.
    dm->Alterar();
    // No Append or Edit is needed for these two datasets, as Alterar leaves them ready for typing.
    // The intermediary below has to be appended first.
    for (db::TIBDataSet* d : {&dm->dstLocalEntrega, &dm->dstLocalRetirada}) {
        d->FieldByName("NOME")->SetAsString("DEPOSITO");
        d->FieldByName("UF")->SetAsString("MG");
        d->Post();
    }
    // A withholding with all amounts 0 goes; the intermediary without CPF/CNPJ too.
    dm->dstRetencao.Post();
    dm->dstIntermediador.Append();
    dm->dstIntermediador.FieldByName("NOME")->SetAsString("MARKETPLACE");
    dm->dstIntermediador.Post();
    // The steps that follow edit the note again, so a failed save ends the test here.
    ASSERT_TRUE(dm->Gravar());
    for (const char* t : {"NF_ENTREGA", "NF_RETIRADA", "NF_RETENCAO", "NF_INTERMEDIADOR"})
        EXPECT_EQ(Valor(bd, std::string("select count(*) from ") + t + " where ID_NOTAFISCAL = " + id()), "0") << t;
    // With the mark the delivery row stays; a withholding with only the IRRF base stays.
    dm->Alterar();
    // The mark is what keeps the row: the same name typed without it was dropped by the save
    // above. It is stored with the note as TEM_LOCAL_ENTREGA = 1.
    dm->SetTemLocalEntrega(true);
    dm->dstLocalEntrega.FieldByName("NOME")->SetAsString("DEPOSITO");
    dm->dstLocalEntrega.Post();
    dm->dstRetencao.FieldByName("BASECALC_IRRF")->SetAsCurrency(rtl::Currency::FromDouble(50.00));
    dm->dstRetencao.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select count(*) from NF_ENTREGA where ID_NOTAFISCAL = " + id()), "1");
    EXPECT_EQ(Valor(bd, "select count(*) from NF_RETENCAO where ID_NOTAFISCAL = " + id()), "1");
    EXPECT_EQ(Nota("TEM_LOCAL_ENTREGA").AsInteger(), 1);

    // A complementary NF-e needs a referenced document, except while a file is imported.
    dm->Alterar();
    Nota("NFE_FINALIDADE").SetAsInteger(2);
    // This refusal comes as an exception, unlike the declined number further down, which only
    // makes Gravar return false. ADD_FAILURE catches a save that goes through.
    try {
        dm->Gravar();
        ADD_FAILURE() << "saved";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Para NF-e complementar, informe a NF ou NF-e referenciada (Dados Adicionais -> "
                               "Documentos referenciados)");
    }
    // After the refusal the note is still being edited and the stored purpose is still 1. That is
    // why the next Gravar can save the same edit without another Alterar.
    EXPECT_TRUE(db::InEditModes(dm->TabelaPrincipal.State()));
    EXPECT_EQ(Valor(bd, "select NFE_FINALIDADE from NOTASFISCAIS where ID_NOTAFISCAL = " + id()), "1");
    dm->FImportandoXML = true;
    EXPECT_TRUE(dm->Gravar());
    // The flag stays on dm until it is reset, and would switch off the check for the saves below.
    dm->FImportandoXML = false;
    EXPECT_EQ(Valor(bd, "select NFE_FINALIDADE from NOTASFISCAIS where ID_NOTAFISCAL = " + id()), "2");

    // An out-of-sequence number declined stops the save without a message.
    dm->Alterar();
    // The purpose goes back to 1, since a 2 without a referenced document would be refused before
    // the number could be tested.
    Nota("NFE_FINALIDADE").SetAsInteger(1);
    Nota("NUMERO").SetAsInteger(7);
    dm->FVerificarNumero = true;
    dialogs->ExpectMessage("Número da nota fiscal a gerar parece estar fora da sequência", ui::mrNo);
    EXPECT_FALSE(dm->Gravar());
    // GravacaoCancelada tells that the user stopped the save. The edit stays open with number 7,
    // so answering yes to the same question then saves it.
    EXPECT_TRUE(dm->GravacaoCancelada());
    EXPECT_EQ(Valor(bd, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + id()), "1");
    dialogs->ExpectMessage("Número da nota fiscal a gerar parece estar fora da sequência", ui::mrYes);
    EXPECT_TRUE(dm->Gravar());
    EXPECT_FALSE(dm->FVerificarNumero) << "cleared after the save";
    EXPECT_EQ(Valor(bd, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + id()), "7");
}

}  // namespace

#include "business/invoices/issuing/RateioValorNotaFiscalDialog.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Needs only the expected dialogs of UiTest, with no note or database behind it.
class DialogoRateio : public ui::UiTest {};

// Both kinds checked when the dialog opens; the set follows the boxes, and
// none checked gives an empty set with OK.
TEST_F(DialogoRateio, TheKindsFollowTheBoxes) {
    struct Caso {
        bool produtos, servicos;
        ui::TModalResult resultado;
        bool ok;
        TTiposItensNota tipos;
    } const casos[] = {
        {true, true, ui::mrOk, true, {true, true}},
        {true, false, ui::mrOk, true, {true, false}},
        {false, true, ui::mrOk, true, {false, true}},
        {false, false, ui::mrOk, true, {false, false}},
        {true, true, ui::mrCancel, false, {true, true}},   // left as it was
    };
    for (const Caso& c : casos) {
        // The handler is registered before the dialog opens and plays the user once it is shown.
        // It may capture by reference because SelecionarTiposItensRateio opens the dialog within
        // the same pass of the loop.
        dialogs->ExpectModal("dlgRateioValorNotaFiscal", [&](ui::TCustomForm& f) {
            auto& d = dynamic_cast<TdlgRateioValorNotaFiscal&>(f);
            EXPECT_EQ(d.Caption(), "Rateio");
            EXPECT_TRUE(d.chkProdutos->Checked());
            EXPECT_TRUE(d.chkServicos->Checked());
            d.chkProdutos->SetChecked(c.produtos);
            d.chkServicos->SetChecked(c.servicos);
            f.SetModalResult(c.resultado);
        });
        // The set is passed in and changed in place. With OK it takes the state of the boxes, so
        // products alone give {true, false}; with Cancel the function returns false and the set is
        // left alone.
        TTiposItensNota tipos{true, true};
        EXPECT_EQ(SelecionarTiposItensRateio(tipos), c.ok);
        EXPECT_TRUE(tipos == c.tipos);
    }
}

}  // namespace

#include "business/invoices/issuing/CartaCorrecaoDialog.h"
#include "platform/ui/DBCtrls.h"

namespace {

// A new letter saved from its dialog, changed while not registered; a
// dialog closed otherwise keeps nothing.
TEST_F(RegrasNota, CorrectionLettersFromTheirDialog) {
    // Announces what one letter shows, in order: first the legal notice, answered with OK, then
    // the dialog, where the text is typed and closed with r. The inner handler captures by value
    // because it runs after carta has returned.
    auto carta = [&](const char* texto, ui::TModalResult r) {
        dialogs->ExpectMessage("A Carta de Correção é disciplinada", ui::mrOk)
            .ExpectModal("dlgCartaCorrecao", [=](ui::TCustomForm& f) {
                dynamic_cast<TdlgCartaCorrecao&>(f).mmCorrecao->SetText(texto);
                f.SetModalResult(r);
            });
    };
    carta("Primeira correcao do endereco", ui::mrOk);
    dm->NovaCartaCorrecao();
    carta("Desistida", ui::mrCancel);
    dm->NovaCartaCorrecao();
    // list() joins the rows of the note into one text, so a row left by the cancelled letter would
    // show up behind the first.
    EXPECT_EQ(Valor(bd, "select list(NUMERO || ' ' || TEXTO_CORRECAO) from NF_CC where ID_NOTAFISCAL = " + id()),
              "1 Primeira correcao do endereco");
    // AlterarCartaCorrecao is called without a number, so the test first makes sure that dstCC
    // stands on letter 1.
    EXPECT_EQ(dm->dstCC.FieldByName("NUMERO")->AsInteger(), 1);
    carta("Correcao do endereco de entrega", ui::mrOk);
    dm->AlterarCartaCorrecao();
    EXPECT_EQ(Valor(bd, "select TEXTO_CORRECAO from NF_CC where ID_NOTAFISCAL = " + id() + " and NUMERO = 1"),
              "Correcao do endereco de entrega");
    // A registered letter is not changed.
    Executar(bd, {"update NF_CC set PROTOCOLO_AUTORIZACAO = '135260000000001' where ID_NOTAFISCAL = " + id()});
    abrir();
    // No dialog is announced for this call, as a letter with a protocol must not reach the editing
    // dialog.
    dm->AlterarCartaCorrecao();
    // Nothing pending means that the notices and dialogs announced above were all really shown.
    EXPECT_EQ(dialogs->Pending(), 0u);
}

}  // namespace
