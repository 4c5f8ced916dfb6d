/*
 * Drives the NFC-e emission window through its controls and methods and checks what they enable,
 * fill, refuse and store. A test first puts the rows or settings it needs into the database, then
 * opens the window with Abrir, acts on it and frees it at the end. Sales are loaded through the
 * order selector, and edits go through SetText, which also sets off the window's change handling.
 * Answers to dialogs are queued before the action that opens them, and the postal code service is
 * a fake server reached through a setting.
 */
#include "business/invoices/windows/EmitirNFCeForm.h"

#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/sales/filtroPedido.h"
#include "platform/net/testing/ServidorCEP.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using teste::Executar;
using teste::Valor;

namespace {

// Abrir gives the window no owner, so a test that opens one must end with ui::Free. The base
// fixture supplies the database, the scripted dialogs and the reading of settings.
class JanelaNFCe : public teste::TelasNotasTeste {
protected:
    TFormEmitirNFCe* Abrir() {
        auto* f = ui::New<TFormEmitirNFCe>(nullptr);
        f->Show();
        return f;
    }
    // Takes the two steps without catching anything, so a refusal by the selector or by the load
    // reaches the test as an exception.
    void Carregar(TFormEmitirNFCe& f, int venda) {
        f.framePedido->SetNumero(venda);
        f.CarregarPedido();
    }
};

// A sale loads with its customer's CPF, name and address. The selector
// refuses a quotation and an unknown number; a sale whose customer has no
// address is refused by the load, which leaves the window empty.
TEST_F(JanelaNFCe, LoadsTheSaleAndRefusesOthers) {
    teste::VendaTeste(*bd, 7501, 9202, {{"NF1", "UN", 1, 2, "10"}});
    teste::VendaTeste(*bd, 7502, 9202, {{"NF1", "UN", 1, 1, "10"}});
    // The address row 9209 exists, but the person's ENDERECO is null, so sale 7504 has a customer
    // with a valid CPF and no address. "update or insert ... matching" lets the rows be written
    // again if they are already there.
    Executar(*bd, {"update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9209, "
                   "'RUA UM', '1', 'CENTRO', '30160010', (select first 1 CODIGO from CIDADES)) matching (ID)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, CPF_CNPJ, TIPO_IE, SITUACAO, "
                   "ENDERECO) values (9209, 'SEM ENDERECO', 'F', '111.444.777-35', '9', 0, null) matching (CODIGO)",
                   "update or insert into CLIENTES (CODIGO) values (9209) matching (CODIGO)"});
    teste::VendaTeste(*bd, 7504, 9209, {{"NF1", "UN", 1, 1, "10"}});
    // These updates need the sales to exist already. TIPO 'O' is what turns 7502 into the
    // quotation, and OBS_CUPOM is the text expected in the observations after the load.
    Executar(*bd, {"update VENDAS set OBS_CUPOM = 'MESA 4' where NUMERO = 7501",
                   "update VENDAS set TIPO = 'O' where NUMERO = 7502"});
    auto* f = Abrir();
    EXPECT_FALSE(f->btnEmitirCupom->Enabled());
    Carregar(*f, 7501);
    EXPECT_TRUE(f->btnEmitirCupom->Enabled());
    EXPECT_EQ(f->edCodCliente->Text(), "09202");
    // Two units at 10 make 20,00; the customer code 9202 is shown padded to five digits.
    EXPECT_EQ(f->edValorTotal->Text(), "20,00");
    EXPECT_EQ(f->edCPFCNPJ->Text(), "529.982.247-25");
    EXPECT_EQ(f->edNomeDestinatario->Text(), "JOAO DA SILVA");
    EXPECT_EQ(f->edCEP->Text(), "30160010");
    EXPECT_EQ(f->edUF->Text(), "MG");
    EXPECT_EQ(f->edEmail->Text(), "") << "e-mail and phone stay empty";
    EXPECT_EQ(f->mmObservacoes->Text(), "MESA 4");
    EXPECT_TRUE(f->gbEndereco->Enabled());
    // 7504 comes last on purpose: the checks after the loop then look at the window as the failed
    // load left it.
    const std::pair<int, const char*> recusas[] = {{7502, "Pedido 7502 não localizado"},
                                                   {99999, "Pedido 99999 não localizado"},
                                                   {7504, "Nº do pedido inválido!"}};
    for (const auto& [venda, texto] : recusas) {
        try {
            Carregar(*f, venda);
            // ADD_FAILURE records the failure without throwing, so the handler below does not
            // catch it and the next sale is still tried.
            ADD_FAILURE() << venda;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), texto);
        }
    }
    EXPECT_EQ(f->edNomeCliente->Text(), "");
    EXPECT_FALSE(f->btnEmitirCupom->Enabled());
    ui::Free(f);
}

// A valid CPF enables the name; a name the address; leaving the box
// unchanged looks nothing up; an invalid one is refused.
TEST_F(JanelaNFCe, RecipientChain) {
    teste::VendaTeste(*bd, 7503, 9202, {{"NF1", "UN", 1, 1, "10"}});
    // Blanks the document that the load would otherwise bring, so the chain starts from an empty
    // recipient.
    Executar(*bd, {"update PESSOAS set CPF_CNPJ = '' where CODIGO = 9202"});
    auto* f = Abrir();
    Carregar(*f, 7503);
    EXPECT_EQ(f->edCPFCNPJ->Text(), "") << "no valid document: the recipient stays empty";
    EXPECT_FALSE(f->edNomeDestinatario->Enabled());
    EXPECT_FALSE(f->gbEndereco->Enabled());
    // Eleven digits without punctuation are enough, and the name is enabled while typing, before
    // the box is left.
    f->edCPFCNPJ->SetText("11144477735");
    EXPECT_TRUE(f->edNomeDestinatario->Enabled());
    EXPECT_FALSE(f->gbEndereco->Enabled());
    f->edNomeDestinatario->SetText("CONSUMIDOR");
    EXPECT_TRUE(f->gbEndereco->Enabled());
    EXPECT_TRUE(f->edLogradouro->Enabled());
    f->edNomeDestinatario->SetText("");
    EXPECT_FALSE(f->gbEndereco->Enabled());
    // Leaving with the text as it came in does nothing.
    f->edCPFCNPJ->SetFocus();
    f->edNomeDestinatario->SetText("JOSE");
    // The handler is called directly, so the check does not depend on where the focus goes. JOSE
    // staying in place shows that no lookup rewrote the recipient.
    f->edCPFCNPJ->OnExit(f->edCPFCNPJ);
    EXPECT_EQ(f->edNomeDestinatario->Text(), "JOSE");
    // A known person fills the recipient.
    f->edCPFCNPJ->SetText("11.444.777/0001-61");
    f->edCPFCNPJ->OnExit(f->edCPFCNPJ);
    EXPECT_EQ(f->edNomeDestinatario->Text(), "MERCADO BOM LTDA");
    EXPECT_EQ(f->edLogradouro->Text(), "AV. PAULISTA");
    // Three digits fit neither a CPF (11) nor a CNPJ (14). The text differs from the last one
    // accepted, so leaving the box does check it, and the refusal comes out of the exit handler.
    f->edCPFCNPJ->SetText("123");
    EXPECT_THROW(f->edCPFCNPJ->OnExit(f->edCPFCNPJ), rtl::Exception);
    ui::Free(f);
}

// The postal code fills street, district, city and state; one the service
// lacks is reported.
TEST_F(JanelaNFCe, PostalCodeLookup) {
    net::teste::TServidorCEPTeste cep(false);
    cep.Adicionar("01001000", {"Praça da Sé", "", "Sé", "São Paulo", "SP", "3550308"});
    // The lookup takes the service's address from this setting, so it must be stored before the
    // search runs.
    GravarConfiguracao("parametros.cep.url", TipoConfigTexto, rtl::Variant(cep.Url()), bd);
    auto* f = Abrir();
    f->edCEP->SetText("01001000");
    f->edNumeroEnderecoDestinatario->SetText("12");
    f->BuscarEnderecoPorCEP();
    // Street and district are turned to upper case, while the city keeps the spelling the service
    // sent.
    EXPECT_EQ(f->edLogradouro->Text(), "PRAÇA DA SÉ");
    EXPECT_EQ(f->edBairro->Text(), "SÉ");
    EXPECT_EQ(f->edCidade->Text(), "São Paulo");
    EXPECT_EQ(f->edNumeroEnderecoDestinatario->Text(), "12") << "number kept";
    // The fake server was given one code, 01001000, so this one is unknown to it.
    f->edCEP->SetText("99999999");
    try {
        f->BuscarEnderecoPorCEP();
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "CEP '99999999' não encontrado");
    }
    ui::Free(f);
}

// A note the issuing module cannot find once generated is reported, and
// the window is ready for the next sale.
TEST_F(JanelaNFCe, ANoteNotFoundAfterItsGenerationIsReported) {
    teste::VendaTeste(*bd, 7505, 9202, {{"NF1", "UN", 1, 1, "10"}});
    auto* f = Abrir();
    f->InformarPedido(7505);
    // The hook runs inside btnEmitirCupomClick, after the note is generated and its id kept, but
    // before the issuing module is used. Deleting the note here makes the module's search fail.
    // The link to the sale goes first, so that it never points to a missing note.
    f->AoCriarModuloNotas = [&](TDMNotasFiscais&) {
        const std::string id = std::to_string(f->IdNotaFiscal());
        Executar(*bd, {"delete from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL = " + id,
                       "delete from NOTASFISCAIS where ID_NOTAFISCAL = " + id});
    };
    try {
        f->btnEmitirCupomClick();
        ADD_FAILURE() << "emitted";
    } catch (const rtl::Exception& e) {
        // The id is still readable although its row is gone, because the window keeps it in a
        // field of its own.
        EXPECT_EQ(e.Message(), "Nota fiscal " + std::to_string(f->IdNotaFiscal()) +
                                   " gerada, mas não localizada para a emissão");
    }
    EXPECT_TRUE(f->btnEmitirCupom->Enabled());
    ui::Free(f);
}

// The emission type is the company's: "Offline" stores the reason, its
// cancel stores nothing.
TEST_F(JanelaNFCe, EmissionTypeIsACompanySetting) {
    auto* f = Abrir();
    // The expectation must be queued before UserSelect, which opens the input box. A nullopt
    // answer stands for a cancelled box, after which the choice has to fall back to item 0.
    dialogs->ExpectInput("Informe o motivo da entrada em contingência", std::nullopt);
    f->cbTipoEmissaoNFe->UserSelect(1);
    EXPECT_EQ(Cfg("nfce.contingencia_offline"), "0");
    EXPECT_EQ(Cfg("nfce.motivo_contingencia"), "");
    EXPECT_EQ(f->cbTipoEmissaoNFe->ItemIndex(), 0);
    dialogs->ExpectInput("Informe o motivo da entrada em contingência", std::string("QUEDA DE LINK"));
    f->cbTipoEmissaoNFe->UserSelect(1);
    EXPECT_EQ(Cfg("nfce.contingencia_offline"), "1");
    EXPECT_EQ(Cfg("nfce.motivo_contingencia"), "QUEDA DE LINK");
    // Going back to item 0 has no input queued, as no reason is asked for on the way out of
    // contingency.
    f->cbTipoEmissaoNFe->UserSelect(0);
    EXPECT_EQ(Cfg("nfce.contingencia_offline"), "0");
    ui::Free(f);
}

}  // namespace
