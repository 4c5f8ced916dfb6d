// The product module's look-ups, searches, automatic references, taxable
// units, CST per state and the approximate tax burden.
#include <gtest/gtest.h>

#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosModuloTeste.h"
#include "business/products/TiposProduto.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/UnitDados.h"
#include "framework/UnitPesquisar.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "registers/IBPTDados.h"
#include "registers/ContatosDados.h"
#include "framework/InterfacesProdutos.h"
#include "common/MenuPrincipal.h"
#include "business/products/ServicosProdutos.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class ProdutosPesquisas : public teste::TesteModuloProdutos {
protected:
    void SetUp() override {
        teste::TesteModuloProdutos::SetUp();
        // The rows go in once per process and stay for the tests that follow; a second insert
        // would repeat their codes. A test that changes one of them has to put it back.
        static bool feitas = false;
        if (!feitas) {
            feitas = true;
            Executar(*bd, {"insert into MARCAS (CODIGO, DESCRICAO) values (1, 'ACME')",
                           "insert into TIPO_COMBUSTIVEL_ANP (CODIGO, DESCRICAO) values ('210203001', 'GLP')",
                           "insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                           "(2, '1', '1', '00', 12)",
                           "insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                           "(3, '1', '0', '40', 0)"});
        }
    }
    void TearDown() override {
        // The settings live in the shared database, so they return to their neutral values after
        // each test, whatever its result. This comes before the base class's TearDown, while bd is
        // still available.
        Executar(*bd, {"update CONFIGURACAO set VALOR = '0' where NOME in ('impostos.origem_tributos', "
                       "'compras.gerar_cst_uf_tipo', 'produtos.tipo_referencia_automatica')",
                       "update PARAMETROS set GERAUTREFERENCIA = 'N'"});
        teste::TesteModuloProdutos::TearDown();
    }
    teste::TModulo<TDMProdutos> Modulo() { return ModuloProdutos(); }
    static void Novo(TDMProdutos& dm, const std::string& descricao) { NovoProduto(dm, descricao); }
    static void Configurar(db::TIBDatabase& bd, const std::string& nome, const std::string& valor) {
        // Works whether or not the setting is already there, which matters because one test
        // deletes a setting.
        Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('" + nome + "', 0, '" + valor +
                      "') matching (NOME)"});
    }
    // The search window: picks the row whose column holds the value (empty:
    // cancels).
    void Escolher(const std::string& coluna, const std::string& valor) {
        // Announces the answer to the next search window, so it must be called before the action
        // that opens it. The handler runs later and therefore keeps copies of coluna and valor.
        dialogs->ExpectModal("FormPesquisar", [=](ui::TCustomForm& form) {
            auto& p = static_cast<TFormPesquisar&>(form);
            p.Pesquisar();
            // A value that the search does not list ends as a cancel too. A wrong value in a test
            // thus shows up as a field left unchanged, not as an error here.
            if (!valor.empty() && p.QyPesquisa().Locate(coluna, rtl::Variant(valor)))
                p.BtnOKClick();
            else
                form.SetModalResult(ui::mrCancel);
        });
    }
};

TEST_F(ProdutosPesquisas, ADescriptionTypedFindsItsCodeAndTheSearchButtonsWriteTheKey) {
    auto dm = Modulo();
    Novo(*dm, "BUSCAS");
    db::TDataSet& t = dm->TabelaPrincipal;
    // NovoProduto wrote section 1, and the row's rule brought its description.
    EXPECT_EQ(t.FieldByName("DESCSECAO")->AsString(), "GERAL");

    // The beginning of a description: the sections' search chooses the code.
    Escolher("CODIGO", "5");
    // FERR differs from the remembered GERAL, so the search opens. Code 5 is chosen, SECAO
    // receives it, and the typed beginning is replaced by the full description.
    t.FieldByName("DESCSECAO")->SetAsString("FERR");
    EXPECT_EQ(t.FieldByName("SECAO")->AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("DESCSECAO")->AsString(), "FERRAGENS");
    // Nothing chosen: the typed text goes back to the description of the code.
    Escolher("CODIGO", "");
    t.FieldByName("DESCSECAO")->SetAsString("NADA");
    EXPECT_EQ(t.FieldByName("SECAO")->AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("DESCSECAO")->AsString(), "FERRAGENS");
    // A supplier's name typed as a quote-laden text is only data.
    Escolher("CODIGO", "");
    // Nothing may be chosen by accident: were the text read as SQL, the condition would match
    // every supplier. The name and the code of supplier 7001 both have to survive.
    t.FieldByName("NOME_FORNECEDOR")->SetAsString("X' or 1=1 --");
    EXPECT_EQ(t.FieldByName("FORNECEDOR_CUSTO")->AsInteger(), 7001);
    EXPECT_EQ(t.FieldByName("NOME_FORNECEDOR")->AsString(), "FORNECEDOR UM");

    // Search buttons.
    Escolher("UNIDADE", "CX");
    dm->PesquisarUnidade();
    EXPECT_EQ(t.FieldByName("UNIDADE")->AsString(), "CX");
    // The key written by the button ran the unit's rule as if it had been typed, and the rule
    // brought the factor 12 of CX.
    EXPECT_EQ(t.FieldByName("FATOR_UNIDADE")->AsFloat(), 12);
    Escolher("CODIGO", "1");
    dm->PesquisarMarca();
    EXPECT_EQ(t.FieldByName("DESCMARCA")->AsString(), "ACME");
    t.FieldByName("COMBUSTIVEL")->SetAsInteger(1);
    Escolher("CODIGO", "210203001");
    // The search prepares the fuel companion itself, so the test reads its row without opening it
    // first.
    dm->PesquisarTipoCombustivelANP();
    EXPECT_EQ(dm->dstProdutoCombustivel.FieldByName("DESCRICAO_ANP")->AsString(), "GLP");
    try {
        dm->dstProdutoCombustivel.FieldByName("CODIGO_ANP")->SetAsString("999999999");
        FAIL() << "unknown fuel code";
    } catch (const rtl::Exception& e) {
        // The message begins with the field's display label, so the check looks for the part that
        // follows it.
        EXPECT_NE(std::string(e.what()).find("'999999999' não encontrado"), std::string::npos) << e.what();
    }
    // The refused 999999999 must not have stayed in the companion: the save succeeds and the query
    // below still finds 210203001.
    ASSERT_TRUE(dm->Gravar());
    const std::string cod = t.FieldByName("CODIGO")->AsString();
    // Reads the three keys in one comparison: the section from the typed description, the unit and
    // the brand from the buttons.
    EXPECT_EQ(Valor(*bd, "select SECAO || '/' || UNIDADE || '/' || MARCA from PRODUTOS where CODIGO = '" + cod + "'"),
              "5/CX/1");
    EXPECT_EQ(Valor(*bd, "select CODIGO_ANP from PRODUTO_COMBUSTIVEL where CODIGO = '" + cod + "'"), "210203001");

    // Browsing: the editing searches open nothing (no window expected).
    dm->PesquisarMarca();
    dm->PesquisarNCM();
}

TEST_F(ProdutosPesquisas, OneNationalAndOneExportTaxableUnitAtMost) {
    auto dm = Modulo();
    Novo(*dm, "UNIDADES TRIBUTAVEIS");
    db::TIBDataSet& u = dm->dstUnidades;
    auto unidade = [&](const char* un, int nacional) {
        u.Append();
        u.FieldByName("UNIDADE")->SetAsString(un);
        u.FieldByName("TRIBUTAVEL_NACIONAL")->SetAsInteger(nacional);
        u.Post();
    };
    // The post records CX as the national taxable unit, because nothing was remembered before.
    unidade("CX", 1);
    EXPECT_EQ(dm->UnidadeTributavelNacional(), "CX");
    u.Append();
    u.FieldByName("UNIDADE")->SetAsString("PC");
    try {
        // Refused while CX holds the mark. The value is not taken, so the row can still be posted
        // below as an unmarked PC.
        u.FieldByName("TRIBUTAVEL_NACIONAL")->SetAsInteger(1);
        FAIL() << "a second national taxable unit";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Unidade tributável nacional já está definida como CX");
    }
    // Posting an unmarked PC must leave the mark of CX alone, as the row is not the one
    // remembered.
    u.Post();
    // The remembered row itself may be unmarked and marked again.
    ASSERT_TRUE(u.Locate("UNIDADE", rtl::Variant(std::string("CX"))));
    u.Edit();
    // The remembered unit changes at the post, not at the assignment. CX is still remembered
    // through these three writes, so marking it again is accepted, and the last value, 0, is the
    // one that counts.
    u.FieldByName("TRIBUTAVEL_NACIONAL")->SetAsInteger(0);
    u.FieldByName("TRIBUTAVEL_NACIONAL")->SetAsInteger(1);
    u.FieldByName("TRIBUTAVEL_NACIONAL")->SetAsInteger(0);
    u.Post();
    // The post of the unmarked CX freed the mark, so PC may take it next.
    EXPECT_EQ(dm->UnidadeTributavelNacional(), "");
    ASSERT_TRUE(u.Locate("UNIDADE", rtl::Variant(std::string("PC"))));
    u.Edit();
    // National and export marks are remembered apart, and the same unit may hold both.
    u.FieldByName("TRIBUTAVEL_NACIONAL")->SetAsInteger(1);
    u.FieldByName("TRIBUTAVEL_EXPORTACAO")->SetAsInteger(1);
    u.Post();
    EXPECT_EQ(dm->UnidadeTributavelNacional(), "PC");
    EXPECT_EQ(dm->UnidadeTributavelExportacao(), "PC");
    // CX with the main factor, or the main unit with another factor, is
    // inconsistent; CX with its own factor is not.
    ASSERT_TRUE(u.Locate("UNIDADE", rtl::Variant(std::string("CX"))));
    // The product's main unit is UN, set by NovoProduto. CX differs from it in the unit and in the
    // factor, which is the consistent case.
    EXPECT_FALSE(dm->UnidadeInconsistente());
    u.Edit();
    // Now the factor equals that of UN while the unit still differs. The 0 tried afterwards is
    // inconsistent by itself.
    u.FieldByName("FATOR_UNIDADE")->SetAsFloat(1);
    EXPECT_TRUE(dm->UnidadeInconsistente());
    u.FieldByName("FATOR_UNIDADE")->SetAsFloat(0);
    EXPECT_TRUE(dm->UnidadeInconsistente());
    // Drops the factor 0, so that the product is saved with the proper one.
    u.Cancel();
    ASSERT_TRUE(dm->Gravar());
    const std::string cod = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // The query lists every unit marked, so a second one would appear beside PC.
    EXPECT_EQ(Valor(*bd, "select list(UNIDADE) from PRODUTOS_UNIDADES where TRIBUTAVEL_NACIONAL = 1 and PRODUTO = '" +
                             cod + "'"),
              "PC");
    // Read again, the marks are remembered from the stored rows.
    auto outro = Modulo();
    // A new module has no memory of the edit above; opening the units makes it scan the stored
    // rows.
    ASSERT_TRUE(outro->Localizar("CODIGO", cod));
    EXPECT_EQ(outro->UnidadeTributavelNacional(), "PC");
}

// The main unit brings its factor (none for a unit of factor 0 or an
// emptied unit); an additional unit its conversion from the main one, and
// a conversion typed the row's factor on the main unit's base.
TEST_F(ProdutosPesquisas, UnitFactorsAndConversions) {
    // PR has a factor other than 1, so that the divisions below show which unit is the base; ZR
    // covers the factor 0.
    Executar(*bd, {"update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('PR', 'PAR', 2) matching "
                   "(UNIDADE)",
                   "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('ZR', 'SEM FATOR', 0) matching "
                   "(UNIDADE)"});
    auto dm = Modulo();
    Novo(*dm, "FATORES");
    db::TDataSet& t = dm->TabelaPrincipal;
    db::TField* fator = t.FieldByName("FATOR_UNIDADE");
    t.FieldByName("UNIDADE")->SetAsString("ZR");
    // A factor of 0 in the register is not copied: the product's factor becomes null.
    EXPECT_TRUE(fator->IsNull());
    t.FieldByName("UNIDADE")->SetAsString("");
    EXPECT_TRUE(fator->IsNull());
    EXPECT_TRUE(t.FieldByName("DESCUNIDADE")->IsNull());
    t.FieldByName("UNIDADE")->SetAsString("PR");
    EXPECT_EQ(fator->AsFloat(), 2);

    db::TIBDataSet& u = dm->dstUnidades;
    u.Append();
    try {
        // An additional unit must exist in the register. The row stays in insert after the
        // refusal, and the next line writes CX into it.
        u.FieldByName("UNIDADE")->SetAsString("XX");
        FAIL() << "a unit nobody has";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Unidade 'XX' não encontrada");
    }
    u.FieldByName("UNIDADE")->SetAsString("CX");
    EXPECT_EQ(u.FieldByName("DESCRICAO")->AsString(), "CAIXA");
    // CX has factor 12 and the main unit PR has 2, so one CX holds 12 / 2 = 6 PR.
    EXPECT_EQ(u.FieldByName("FATOR_CONVERSAO")->AsFloat(), 6);
    EXPECT_EQ(u.FieldByName("FATOR_UNIDADE")->AsFloat(), 12);
    // SetText enters the value as typed text. The conversion 3 on the base of PR gives the row the
    // factor 3 x 2 = 6.
    u.FieldByName("FATOR_CONVERSAO")->SetText("3");
    EXPECT_EQ(u.FieldByName("FATOR_UNIDADE")->AsFloat(), 6);
    u.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string cod = t.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Valor(*bd, "select FATOR_UNIDADE from PRODUTOS_UNIDADES where PRODUTO = '" + cod + "'"), "6");
    // Read again, the conversion comes from the stored factors.
    ASSERT_TRUE(dm->Localizar("CODIGO", cod));
    // Worked out again from what was saved: 6 / 2 = 3, not the 6 that the register's own factor
    // would give.
    EXPECT_EQ(u.FieldByName("FATOR_CONVERSAO")->AsFloat(), 3);
}

TEST_F(ProdutosPesquisas, AutomaticReferencesAreProvisionalUntilTheSave) {
    Executar(*bd, {"update PARAMETROS set GERAUTREFERENCIA = 'S'"});
    {
        // The mask is read from the user's INI file, so the test writes one and deletes it at the
        // end. Eight zeros ask for eight digits.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteString("Produtos", "MascaraReferencia", "00000000");
        ini.UpdateFile();
    }
    // Two modules with a product each in insert at the same time stand for two stations.
    auto a = Modulo();
    auto b = Modulo();
    Novo(*a, "REFERENCIA A");
    Novo(*b, "REFERENCIA B");
    const std::string provisoria = a->TBReferencias.FieldByName("REFERENCIA")->AsString();
    // Showing a provisional number does not advance the generator, so both products read the same
    // next value.
    EXPECT_EQ(provisoria, b->TBReferencias.FieldByName("REFERENCIA")->AsString())
        << "two stations see the same provisional number";
    EXPECT_EQ(provisoria.size(), 8u) << "the mask of the user's INI";
    EXPECT_TRUE(a->GetReferenciaAutomatica());
    // The order matters: the first save draws the number that was shown, and the second has to
    // draw the one after it.
    ASSERT_TRUE(a->Gravar());
    ASSERT_TRUE(b->Gravar());
    const std::string ra = Valor(*bd, "select REFERENCIA from REFERENCIAS where PRODUTO = '" +
                                          a->TabelaPrincipal.FieldByName("CODIGO")->AsString() + "'");
    const std::string rb = Valor(*bd, "select REFERENCIA from REFERENCIAS where PRODUTO = '" +
                                          b->TabelaPrincipal.FieldByName("CODIGO")->AsString() + "'");
    EXPECT_EQ(ra, provisoria);
    // Without the new draw at the save, both products would be stored with the same reference.
    EXPECT_NE(rb, ra) << "the final numbers are drawn at save";
    EXPECT_EQ(rb.size(), 8u);

    // A reference typed over a provisional one is the user's.
    Novo(*a, "DIGITADA");
    a->TBReferencias.Edit();
    // Typed text is trimmed before it is checked. Changing the reference also clears its automatic
    // mark, so a save would keep MINHA.
    a->TBReferencias.FieldByName("REFERENCIA")->SetText("  MINHA  ");
    EXPECT_EQ(a->TBReferencias.FieldByName("REFERENCIA")->AsString(), "MINHA");
    EXPECT_FALSE(a->GetReferenciaAutomatica());
    // Three blanks are trimmed to an empty text, which the validation refuses.
    EXPECT_THROW(a->TBReferencias.FieldByName("REFERENCIA")->SetText("   "), rtl::Exception);
    a->Desistir();

    // EAN-13 kind: the numeric code padded to twelve digits and its check
    // digit; a code with letters gets none.
    Configurar(*bd, "produtos.tipo_referencia_automatica", "1");
    // A new module is opened after the setting changes, so that it works with the EAN-13 kind.
    auto c = Modulo();
    Novo(*c, "EAN");
    const std::string cod = c->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    const std::string doze = cod + std::string(12 - cod.size(), '0');
    EXPECT_EQ(c->TBReferencias.FieldByName("REFERENCIA")->AsString(), doze + DigitoEAN13(doze));
    // The reference comes from the code and not from a shared generator, so it is not provisional
    // even before the save.
    EXPECT_FALSE(c->GetReferenciaAutomatica());
    c->Desistir();
    // With manual codes a new product starts without a code, and there is nothing to derive a
    // reference from.
    c->SetCodigoManual(true);
    c->Novo();
    EXPECT_TRUE(c->TBReferencias.IsEmpty()) << "manual codes: no automatic reference";
    c->Desistir();
    // Only a code of digits, twelve at most, makes one: letters or a
    // thirteenth digit give none (it would not fit the reference).
    struct TCaso {
        // In the first case the digits in odd places add to 26 and those in even places to 22; 26
        // + 3 x 22 = 92, and 8 is missing to reach 100. The check digit is 8, which gives
        // 1234567890128.
        const char* codigo;
        const char* referencia;   // empty: none
    };
    for (const TCaso& k : {TCaso{"123456789012", "1234567890128"}, TCaso{"AB123", ""}, TCaso{"12345A", ""},
                           TCaso{"1234567890123", ""}}) {
        Novo(*c, "EAN DIGITADO");
        c->TabelaPrincipal.FieldByName("CODIGO")->SetAsString(k.codigo);
        // Called by hand because the code was typed after Novo, which made no reference. The count
        // of 1 below therefore belongs to this call.
        c->GerarReferenciaAutomatica();
        if (*k.referencia) {
            ASSERT_EQ(c->TBReferencias.RecordCount(), 1) << k.codigo;
            EXPECT_EQ(c->TBReferencias.FieldByName("REFERENCIA")->AsString(), k.referencia);
        } else {
            EXPECT_TRUE(c->TBReferencias.IsEmpty()) << k.codigo;
        }
        // Gives up the product, so that the next case starts with a new row and no references.
        c->Desistir();
    }
    // The mask must not reach the tests that run later.
    rtl::DeleteFile(ArquivoIniUsuario());
}

TEST_F(ProdutosPesquisas, TheTaxBurdenComesFromTheProductOrTheIBPTTable) {
    // The tax table is reached through the registered main database, so this test's database takes
    // that place until the registration is emptied at the end.
    RegistrarBancoPrincipal([this] { return bd; });
    // The validity runs from yesterday to thirty days ahead, so the table is in force on whatever
    // day the test runs.
    const std::string de = rtl::DateToStr(rtl::Date() - 1), ate = rtl::DateToStr(rtl::Date() + 30);
    // Builds one line of the file in the column order of the header written below. taxas holds
    // four rates: national federal, imported federal, state and municipal.
    auto linha = [&](const char* codigo, const char* tipo, const char* taxas) {
        return std::string(codigo) + ";;" + tipo + ";\"x\";" + taxas + ";" + de + ";" + ate + ";K;1.0;IBPT\r\n";
    };
    const std::string arquivo = rtl::GetTempDir() + "/ibpt-produtos.csv";
    rtl::WriteFileBytes(arquivo, "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                                 "vigenciainicio;vigenciafim;chave;versao;fonte\r\n" +
                                     linha("22030000", "0", "16.65;20.40;25.00;0.00") +
                                     linha("00000000", "0", "13.45;15.45;17.00;0.00") +
                                     linha("0107", "2", "13.45;15.45;0.00;2.00"));
    // Loading ends with a message, which has to be announced before the call.
    dialogs->ExpectMessage("Arquivo IPBTax carregado.", ui::mrOk, ui::mtInformation);
    DMIbpt().CarregarArquivo(arquivo);
    rtl::DeleteFile(arquivo);
    DMIbpt().Atualizar();

    struct TCaso {
        // The setting that chooses the source of the burden: 1 takes the product's own figure, 2
        // the table, 0 none.
        int origem;
        int tipo;
        const char *ncm, *lst;
        // The tax rule supplies the origin of the goods. Rule 2 has origin 1 and takes the
        // imported rate; rules 1 and 3 take the national one.
        int regra;
        // The sum of the federal, state and municipal rates. National 22030000: 16.65 + 25.00 +
        // 0.00 = 41.65. Imported: 20.40 + 25.00 = 45.40. A service 0107: 13.45 + 0.00 + 2.00 =
        // 15.45.
        const char* carga;   // CARGA_TRIBUTARIA2
        // The burden applied to the price and rounded to cents, halves going up: 41.65% of 10.00
        // is 4.165, shown as 4.1700, and 30.45% is 3.045, shown as 3.0500.
        const char* valor;   // VALOR_TRIBUTOS on 10.00
    } casos[] = {
        {1, 0, "22030000", "", 1, "7,5", "0.7500"},      // the product's own figure
        {2, 0, "22030000", "", 1, "41,65", "4.1700"},    // national origin, 4.165 away from zero
        {2, 0, "22030000", "", 2, "45,4", "4.5400"},     // imported origin
        {2, 0, "22030000", "", 3, "41,65", "4.1700"},    // CST 040: national
        {2, 0, "84713012", "", 1, "30,45", "3.0500"},    // not in the table: the generic NCM
        {2, 9, "", "107", 1, "15,45", "1.5500"},        // a service by its list code
        {0, 0, "22030000", "", 1, "0", "0.0000"},        // no source
    };
    for (const TCaso& c : casos) {
        Configurar(*bd, "impostos.origem_tributos", std::to_string(c.origem));
        auto dm = Modulo();
        Novo(*dm, "CARGA");
        db::TDataSet& t = dm->TabelaPrincipal;
        t.FieldByName("TIPO")->SetAsInteger(c.tipo);
        t.FieldByName("NCM")->SetAsString(c.ncm);
        // The list code is written as 107 and still finds the 0107 of the file.
        t.FieldByName("LST")->SetAsString(c.lst);
        // Filled in all the cases, though it may appear in the result of the first one alone. The
        // others prove that the table, or no source, takes precedence over it.
        t.FieldByName("CARGA_TRIBUTARIA")->SetAsFloat(7.5);
        dm->PrepararTributacaoEstado();
        dm->dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsInteger(c.regra);
        t.FieldByName("PVISTA")->SetAsCurrency(rtl::Currency(10));
        // The burden is compared as text with a decimal comma, the value of the taxes with a point
        // and four decimals.
        EXPECT_EQ(rtl::FloatToStr(t.FieldByName("CARGA_TRIBUTARIA2")->AsFloat()), c.carga) << c.ncm << c.regra;
        EXPECT_EQ(rtl::CurrToDebugStr(t.FieldByName("VALOR_TRIBUTOS")->AsCurrency()), c.valor) << c.ncm << c.regra;
        dm->Desistir();
    }
    // Empties the registration, whose function refers to this test object and must not be called
    // once it is gone.
    RegistrarBancoPrincipal({});
}

TEST_F(ProdutosPesquisas, TheCSTOfAnOperationWithAState) {
    // Makes rule 3 neither ICMS nor ISS for a moment. The row is shared with other tests, so the
    // incidence goes back to 1 right after the check.
    Executar(*bd, {"update TRIBUTACOES set INCIDENCIA = '3' where CODIGO = 3"});
    auto dm = Modulo();
    Novo(*dm, "CST POR UF");
    dm->PrepararTributacaoEstado();
    EXPECT_THROW(dm->dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsInteger(3), rtl::Exception)
        << "a rule of neither ICMS nor ISS";
    Executar(*bd, {"update TRIBUTACOES set INCIDENCIA = '1' where CODIGO = 3"});
    dm->dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsInteger(1);
    // The state comes from the prepared row, so the test does not depend on where the company is
    // set up.
    const std::string uf = dm->dstTributacaoEstado.FieldByName("UF")->AsString();
    // The company's own state among the per-state rows: one row, written
    // by both.
    for (auto [estado, saida, entrada] : {std::tuple{std::string("AP"), 3, 2}, std::tuple{uf, 1, 2}}) {
        dm->dstTributacoes.Append();
        dm->dstTributacoes.FieldByName("UF")->SetAsString(estado);
        dm->dstTributacoes.FieldByName("TRIB_SAIDA")->SetAsInteger(saida);
        dm->dstTributacoes.FieldByName("TRIB_ENTRADA")->SetAsInteger(entrada);
        dm->dstTributacoes.Post();
    }
    ASSERT_TRUE(dm->Gravar());
    const std::string cod = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // The query lists all the rows of the state, so a duplicate would show as a second pair after
    // 1/2.
    EXPECT_EQ(Valor(*bd, "select list(TRIB_SAIDA || '/' || TRIB_ENTRADA) from PRODUTOS_TRIBUTACOES where PRODUTO = '" +
                             cod + "' and UF = '" + uf + "'"),
              "1/2");
    struct TCaso {
        const char* porUF;   // empty: the setting's default
        // 0 asks for the entry rule and 1 for the exit rule, as the CSTs expected for AP show.
        int tipo;
        const char* uf;
        // Origin followed by type. Entry from AP by rule 2 gives 1 and 00, so 100; exit by rule 3
        // gives 0 and 40, so 040. RR has no row of its own and falls back on the company's rule,
        // 000.
        const char* cst;
    };
    for (const TCaso& c : {TCaso{"0", 0, "AP", "000"}, TCaso{"", 0, "AP", "100"}, TCaso{"1", 1, "AP", "040"},
                           TCaso{"1", 1, "RR", "000"}}) {
        if (*c.porUF)
            Configurar(*bd, "compras.gerar_cst_uf_tipo", c.porUF);
        else
            Executar(*bd, {"delete from CONFIGURACAO where NOME = 'compras.gerar_cst_uf_tipo'"});
        // The same module serves all the cases, so it has to be told to take up the changed
        // setting.
        dm->AoAlterarBancoDados();
        std::string cst;
        EXPECT_TRUE(dm->CSTPorUF(c.tipo, c.uf, cst));
        EXPECT_EQ(cst, c.cst) << c.porUF << c.tipo << c.uf;
    }
    // An exit inside the company's own state keeps the company rule.
    std::string cst;
    dm->CSTPorUF(1, uf, cst);
    EXPECT_EQ(cst, "000");
}

}  // namespace

// The accounts of a product: a classification typed (exactly) finds its
// account, an account code fills its classification, the "Contas contábeis"
// search offers only classified accounts.
TEST_F(ProdutosPesquisas, AccountsByClassificationAndTheClassifiedAccountsSearch) {
    // The accounts are inserted once per process, like the rows of SetUp. Account 9103 has no
    // classification and exists to be left out of the search.
    static bool contas = false;
    if (!contas) {
        contas = true;
        Executar(*bd, {"insert into CONTAS (CODIGO, TIPO, CLASSIFICACAO, DESCRICAO) values (9101, 'O', '1.1.04', "
                       "'ESTOQUES')",
                       "insert into CONTAS (CODIGO, TIPO, CLASSIFICACAO, DESCRICAO) values (9102, 'O', '3.1.01', "
                       "'RECEITA DE VENDAS')",
                       "insert into CONTAS (CODIGO, TIPO, DESCRICAO) values (9103, 'B', 'BANCO SEM CLASSIFICACAO')"});
    }
    auto dm = Modulo();
    Novo(*dm, "CONTAS");
    // The product becomes a fixed asset, type 8, converted to the value that the TIPO column
    // holds.
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(ValorDoTipoProduto(8));
    dm->PrepararAtivoImobilizado();
    db::TDataSet& ativo = dm->dstProdutoAtivoImob;
    // The classification finds the account, and the account brings its description. The next write
    // goes the other way, from the code 9102 to its classification.
    ativo.FieldByName("CLASS_CONTA")->SetAsString("1.1.04");
    EXPECT_EQ(ativo.FieldByName("CONTA")->AsInteger(), 9101);
    EXPECT_EQ(ativo.FieldByName("DESCRICAO_CONTA")->AsString(), "ESTOQUES");
    ativo.FieldByName("CONTA")->SetAsInteger(9102);
    EXPECT_EQ(ativo.FieldByName("CLASS_CONTA")->AsString(), "3.1.01");
    const struct {
        const char* Campo;
        const char* Texto;
        const char* Mensagem;
    } erros[] = {{"CONTA", "9999", "'9999' não encontrado"},
                 {"CLASS_CONTA", "1.1", "'1.1' não encontrada"},   // exact, not the beginning
                 {"CLASS_CONTA", "' or 1=1 --", "não encontrada"}};
    for (const auto& e : erros) {
        try {
            ativo.FieldByName(e.Campo)->SetAsString(e.Texto);
            // Records the failure and goes on, so that one accepted value does not hide the
            // results of the cases after it.
            ADD_FAILURE() << e.Campo << " " << e.Texto;
        } catch (const rtl::Exception& x) {
            EXPECT_NE(std::string(x.what()).find(e.Mensagem), std::string::npos) << x.what();
        }
        // A refused value leaves the account chosen before, for the code as well as for the
        // classification.
        EXPECT_EQ(ativo.FieldByName("CONTA")->AsInteger(), 9102) << e.Texto;
    }

    // The accounting accounts.
    dm->PrepararContabilidade();
    db::TDataSet& cont = dm->dstContabilidade;
    cont.FieldByName("CLASSIFICACAO_CC_INVENTARIO")->SetAsString("1.1.04");
    EXPECT_EQ(cont.FieldByName("CONTA_CONTABIL_INVENTARIO")->AsInteger(), 9101);
    EXPECT_EQ(cont.FieldByName("DESCRICAO_CC_INVENTARIO")->AsString(), "ESTOQUES");
    // An account is set first, so that the emptying below has something to clear.
    cont.FieldByName("CLASSIFICACAO_CC_DESPESAS")->SetAsString("1.1.04");
    cont.FieldByName("CLASSIFICACAO_CC_DESPESAS")->SetAsString("");   // emptied: no account
    EXPECT_TRUE(cont.FieldByName("CONTA_CONTABIL_DESPESAS")->IsNull());
    EXPECT_EQ(cont.FieldByName("DESCRICAO_CC_DESPESAS")->AsString(), "");
    // The search lists classified accounts only, searching by classification.
    bool semClassificacao = true;
    std::string campo, titulo;
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        p.Pesquisar();
        // Account 9103 must not be among the rows even after an unrestricted search.
        semClassificacao = p.QyPesquisa().Locate("CODIGO", rtl::Variant(9103));
        campo = p.CBCampoPesq->Text();
        ASSERT_TRUE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(9102)));
        p.BtnOKClick();
    });
    // The chosen 9102 is written as a code, and the classification checked below comes from the
    // account's rule.
    dm->PesquisarContaContabilReceitas();
    EXPECT_FALSE(semClassificacao);
    EXPECT_EQ(campo, "Classificação");
    EXPECT_EQ(cont.FieldByName("CONTA_CONTABIL_RECEITAS")->AsInteger(), 9102);
    EXPECT_EQ(cont.FieldByName("CLASSIFICACAO_CC_RECEITAS")->AsString(), "3.1.01");
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) { form.SetModalResult(ui::mrCancel); });
    // A cancelled search answers 0, the value on which the account buttons leave the row
    // untouched.
    EXPECT_EQ(dm->SelecionarContaContabil(), 0);

    ASSERT_TRUE(dm->Gravar());
    const std::string cod = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // The expenses account was emptied and is null. Joined as it is, it would turn the whole text
    // into null, hence the 0 put in its place.
    EXPECT_EQ(Valor(*bd, "select CONTA_CONTABIL_INVENTARIO || '/' || CONTA_CONTABIL_RECEITAS || '/' || "
                         "coalesce(CONTA_CONTABIL_DESPESAS, 0) from PRODUTOS_CONTABIL where CODIGO = '" + cod + "'"),
              "9101/9102/0");
    EXPECT_EQ(Valor(*bd, "select CONTA from PRODUTO_ATIVOIMOB where CODIGO = '" + cod + "'"), "9102");
    // Read back with the accounts' texts.
    dm->AbrirContabilidade();
    EXPECT_EQ(dm->dstContabilidade.FieldByName("DESCRICAO_CC_RECEITAS")->AsString(), "RECEITA DE VENDAS");
}

// The people register's F5 on a client's tax rule runs the tax rules'
// search of this subsystem.
TEST_F(ProdutosPesquisas, ThePeopleRegisterSearchesTaxRulesThroughTheProducts) {
    // Makes the products' searches known to the other registers; the people register reaches the
    // tax rules through this registration.
    RegistrarCadastrosProdutos();
    auto pessoas = teste::NovoModulo<TDMContatos>(*bd);
    pessoas->PesquisarTributacoes();   // browsing: no window
    pessoas->Novo();
    // Rule 3 is one of those inserted by SetUp. The window belongs to the tax rules' search,
    // though a client is being edited.
    Escolher("CODIGO", "3");
    pessoas->PesquisarTributacoes();
    EXPECT_EQ(pessoas->dstClientes.FieldByName("PADTRIBUTACAO")->AsInteger(), 3);
    Escolher("CODIGO", "");
    pessoas->PesquisarTributacoes();   // cancelled: the rule stays
    EXPECT_EQ(pessoas->dstClientes.FieldByName("PADTRIBUTACAO")->AsInteger(), 3);
    pessoas->Desistir();
    // Both registrations are global to the process and are undone here, so that later tests do not
    // find them in place.
    RegistrarServicosProdutos(nullptr);
    LimparRegistrosMenu();
}
