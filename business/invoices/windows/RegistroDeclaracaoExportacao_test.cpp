// "Declaração de exportação..." opened through the menu: a declaration with a
// registration and a direct and an indirect document saved and read back,
// the keys' model, series and number, a bad key refused, the issuer of an
// indirect document found by its CNPJ, the nature choosing the grid.
#include <gtest/gtest.h>

#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/invoices/issuing/DeclaracaoExportacaoDados.h"
#include "business/invoices/issuing/DeclaracaoExportacaoForm.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/DBCtrls.h"
#include "registers/ServicosPessoas.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

using RegistroDeclaracaoExportacao = TelasNotasTeste;

std::string chave(const std::string& cnpj, int numero) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2026, 3, 5), cnpj, 1, numero, 1, 12345678);
}

std::string pontuada(const std::string& k) {
    std::string r;
    for (size_t i = 0; i < k.size(); ++i) r += (i && i % 4 == 0 ? "." : "") + k.substr(i, 1);
    return r;
}

TEST_F(RegistroDeclaracaoExportacao, ADeclarationWithItsDocumentsIsSavedAndReadBack) {
    Executar(*bd, {"delete from DECLARACAO_EXPORTACAO",
                   "delete from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"});
    auto* form = AbrirTelaNotasPeloMenu<TFormDeclaracaoExportacao>("DeclaraodeExportao1");
    ASSERT_NE(form, nullptr);
    // The people register may be opened (the question of an unknown issuer).
    RegistrarCadastrosPessoas();
    EXPECT_EQ(form->Caption(), "Declaração de Exportação");
    EXPECT_GE(form->cbTipoConhecimento->Items().Count(), 20);
    EXPECT_EQ(form->cbTipoConhecimento->Items()[0], "01 - AWB");
    TDMDeclaracaoExportacao& dm = *form->DMDeclaracao();
    db::TDataSet& d = dm.TabelaPrincipal;
    dm.Novo();
    EXPECT_EQ(d.FieldByName("TIPO")->AsInteger(), 0);
    EXPECT_EQ(d.FieldByName("NATUREZA")->AsInteger(), 0);
    d.FieldByName("NUMERO")->SetAsString("2612345678");
    d.FieldByName("PAIS")->SetAsInteger(1058);
    EXPECT_EQ(d.FieldByName("NOME_PAIS")->AsString(), "BRASIL");
    d.FieldByName("PAIS")->Clear();
    EXPECT_EQ(d.FieldByName("NOME_PAIS")->AsString(), "");
    d.FieldByName("PAIS")->SetAsInteger(1058);
    EXPECT_TRUE(form->grdDocumentosDiretos->Visible());
    EXPECT_FALSE(form->grdDocumentosIndiretos->Visible());

    dm.NovoRE();
    db::TDataSet& re = dm.TabelaDetalhe;
    EXPECT_EQ(re.FieldByName("ITEM")->AsInteger(), 1);
    re.FieldByName("NUMERO")->SetAsString("260000000011");
    re.FieldByName("TIPO_CHC")->SetAsString("10");
    re.Post();

    // A direct document: the key typed with the mask's dots.
    db::TDataSet& df = dm.dstDocumentosDiretos;
    df.Append();
    EXPECT_EQ(df.FieldByName("ITEM")->AsInteger(), 1);
    const std::string propria = chave("11222333000181", 1234);
    std::string errada = propria;
    errada.back() = errada.back() == '0' ? '1' : '0';
    EXPECT_EQ(Erro([&] { df.FieldByName("DFE_CHAVE")->SetText(errada); }), "Chave '" + errada + "' inválida");
    EXPECT_TRUE(df.FieldByName("NUMERO")->IsNull());
    df.FieldByName("DFE_CHAVE")->SetText(pontuada(propria));
    EXPECT_EQ(df.FieldByName("DFE_CHAVE")->AsString(), propria);
    EXPECT_EQ(df.FieldByName("MODELO")->AsString() + "/" + df.FieldByName("SERIE")->AsString() + "/" +
                  df.FieldByName("NUMERO")->AsString(),
              "55/1/1234");
    df.FieldByName("COD_ITEM")->SetText("NF1");
    EXPECT_FALSE(df.FieldByName("DESCRICAO")->AsString().empty());
    df.Post();

    // The indirect nature shows the other grid; its issuer comes from the key.
    d.FieldByName("NATUREZA")->SetAsInteger(1);
    EXPECT_FALSE(form->grdDocumentosDiretos->Visible());
    EXPECT_TRUE(form->grdDocumentosIndiretos->Visible());
    db::TDataSet& ei = dm.dstDocumentosIndiretos;
    ei.Append();
    ei.FieldByName("DFE_CHAVE")->SetText(chave("11444777000161", 77));
    EXPECT_EQ(ei.FieldByName("PESSOA")->AsString(), "9201");
    EXPECT_EQ(ei.FieldByName("NOME_PESSOA")->AsString(), "MERCADO BOM LTDA");
    ei.FieldByName("NUMERO_MEMO")->SetAsLargeInt(123456789012345LL);
    ei.FieldByName("QUANTIDADE")->SetAsFloat(2.5);
    ei.Post();
    // An issuer not registered, not added: the row has no person.
    ei.Append();
    dialogs->ExpectMessage("CNPJ '33.000.167/0001-01' não cadastrado. Cadastrar agora?", ui::mrNo);
    ei.FieldByName("DFE_CHAVE")->SetText(chave("33000167000101", 78));
    EXPECT_TRUE(ei.FieldByName("PESSOA")->IsNull());
    EXPECT_NE(Erro([&] { ei.Post(); }), "(nenhum)");
    ei.Cancel();
    // The key of an issuer of an alphanumeric CNPJ is as sound as any, its
    // letters its own.
    ei.Append();
    // (its check digit by the layout: modulus 11 over the characters' codes
    // less 48, weights 2 to 9 from the right)
    std::string alfanumerica = "35260312ABC34501DE35550010000000791" "12345678";
    int soma = 0;
    for (size_t i = 0; i < alfanumerica.size(); ++i)
        soma += (alfanumerica[alfanumerica.size() - 1 - i] - '0') * static_cast<int>(2 + i % 8);
    alfanumerica += std::to_string(soma % 11 < 2 ? 0 : 11 - soma % 11);
    dialogs->ExpectMessage("CNPJ '12.ABC.345/01DE-35' não cadastrado. Cadastrar agora?", ui::mrNo);
    ei.FieldByName("DFE_CHAVE")->SetText(pontuada(alfanumerica));
    EXPECT_EQ(ei.FieldByName("DFE_CHAVE")->AsString(), alfanumerica);
    EXPECT_EQ(ei.FieldByName("NUMERO")->AsString(), "79");
    ei.Cancel();

    ASSERT_TRUE(dm.Gravar());
    const std::string id = d.FieldByName("ID")->AsString();
    EXPECT_EQ(Valor(*bd, "select NUMERO || '/' || NATUREZA || '/' || PAIS from DECLARACAO_EXPORTACAO where ID = " + id),
              "2612345678/1/1058");
    EXPECT_EQ(Valor(*bd, "select NUMERO || '/' || TIPO_CHC from DECLARACAO_EXPORTACAO_RE where ID = " + id),
              "260000000011/10");
    EXPECT_EQ(Valor(*bd, "select NUMERO || '/' || COD_ITEM from DECLARACAO_EXPORTACAO_DF where ID = " + id), "1234/NF1");
    EXPECT_EQ(Valor(*bd, "select PESSOA || '/' || NUMERO_MEMO from DECLARACAO_EXPORTACAO_EI where ID = " + id),
              "9201/123456789012345");
    // Read back by a new look at the declaration.
    ASSERT_TRUE(dm.Localizar("ID", id));
    EXPECT_EQ(dm.GetNatureza(), 1);
    EXPECT_EQ(dm.TabelaDetalhe.RecordCount(), 1);
    EXPECT_EQ(dm.dstDocumentosDiretos.RecordCount(), 1);
    EXPECT_EQ(dm.dstDocumentosIndiretos.RecordCount(), 1);
    ui::Free(form);
}

}  // namespace
