// Special kinds, companion defaults and text forms, inputs, value lists and
// the product XML of another issuer.
#include <gtest/gtest.h>

#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosModuloTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class ProdutosEspeciais : public teste::TesteModuloProdutos {
protected:
    // Puts back the parameter that the input numbering test turns on, before the base class takes
    // down what this statement needs. Otherwise later tests would run with renumbering active.
    void TearDown() override {
        Executar(*bd, {"update PARAMETROS set ATUITEXC = 'N'"});
        teste::TesteModuloProdutos::TearDown();
    }
};

// Sets marks one after the other on the same unsaved product, so each step also shows that the
// previous mark was cleared.
TEST_F(ProdutosEspeciais, OneSpecialKindAtATime) {
    auto dm = ModuloProdutos();
    NovoProduto(*dm, "ESPECIAL");
    db::TDataSet& t = dm->TabelaPrincipal;
    // Joins the marks into ten digits: seven kinds of the main row, then FRETE, SEGURO and
    // DESPESA. A single comparison thus shows both the mark set and all the others cleared.
    auto marcas = [&] {
        std::string r;
        for (const char* n : {"AGROTOXICO", "VEICULO", "VACINA", "ARMAMENTO", "MEDICAMENTO", "COMBUSTIVEL",
                              "PAPEL_IMUNE"})
            r += t.FieldByName(n)->AsString();
        for (const char* n : {"FRETE", "SEGURO", "DESPESA"})
            r += dm->dstServicoEspecifico.FieldByName(n)->AsString();
        return r;
    };
    t.FieldByName("AGROTOXICO")->SetAsInteger(1);
    // SEGURO is the ninth digit. Setting it must also clear AGROTOXICO, which lives on another
    // dataset.
    dm->dstServicoEspecifico.FieldByName("SEGURO")->SetAsInteger(1);
    EXPECT_EQ(marcas(), "0000000010") << "a service mark clears the kinds";
    // The opposite direction: a kind on the main row, the fifth digit, clears the service mark.
    t.FieldByName("MEDICAMENTO")->SetAsInteger(1);
    EXPECT_EQ(marcas(), "0000100000");
    t.FieldByName("COMBUSTIVEL")->SetAsInteger(1);
    EXPECT_EQ(marcas(), "0000010000");
    t.FieldByName("COMBUSTIVEL")->SetAsInteger(0);
    EXPECT_EQ(marcas(), "0000000000") << "unmarking changes nothing else";
    // Saved, the kind and its data are read with the product's row.
    t.FieldByName("MEDICAMENTO")->SetAsInteger(1);
    // The companion row has to be prepared before its fields can be written.
    dm->PrepararMedicamento();
    dm->dstProdutoMedicamento.FieldByName("VALOR_PMC")->SetAsFloat(12.5);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(t.FieldByName("MEDICAMENTO")->AsInteger(), 1);
    // VALOR_PMC was written to the medicine row but is read here from the main dataset, which
    // shows that the companion's columns come back with the product.
    EXPECT_EQ(t.FieldByName("VALOR_PMC")->AsFloat(), 12.5);
    // COMBUSTIVEL was marked for a while, but no fuel row was prepared, so its column stays null.
    EXPECT_TRUE(t.FieldByName("CODIGO_ANP")->IsNull());
}

TEST_F(ProdutosEspeciais, CompanionDefaultsTextFormsAndInputNumbering) {
    // The setting is removed so that the built-in 48 is what the test sees, and renumbering is
    // switched on. Both happen before the module is created.
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'produtos.ativo_imobilizado.parcelas'",
                   "update PARAMETROS set ATUITEXC = 'S'"});
    auto dm = ModuloProdutos();
    NovoProduto(*dm, "COMPANHEIROS");
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(8);
    dm->PrepararAtivoImobilizado();
    EXPECT_EQ(dm->dstProdutoAtivoImob.FieldByName("PARCELAS_APROPRIADAS")->AsInteger(), 48);
    // SetText goes through OnSetText as typing does; SetAsString would bypass the rule being
    // tested.
    dm->dstProdutoAtivoImob.FieldByName("CENTRO_CUSTO")->SetText("");
    EXPECT_TRUE(dm->dstProdutoAtivoImob.FieldByName("CENTRO_CUSTO")->IsNull());
    dm->TabelaPrincipal.FieldByName("ARMAMENTO")->SetAsInteger(1);
    dm->PrepararArmamento();
    db::TField& arma = *dm->dstProdutoArmamento.FieldByName("TIPO");
    EXPECT_EQ(arma.AsInteger(), 0);
    // The leading digit alone decides the value.
    arma.SetText("1 - Uso restrito");
    EXPECT_EQ(arma.AsInteger(), 1);
    // With no digit in front the field is cleared, not left at 1.
    arma.SetText("Outro");
    EXPECT_TRUE(arma.IsNull());

    // A lot month typed MMYYYY is kept YYYYMM and shown MM/YYYY.
    dm->dstSeriacao.Append();
    EXPECT_EQ(dm->dstSeriacao.FieldByName("CODIGO")->AsString(), dm->TabelaPrincipal.FieldByName("CODIGO")->AsString());
    EXPECT_EQ(dm->dstSeriacao.FieldByName("EM_ESTOQUE")->AsInteger(), 1);
    dm->dstSeriacao.FieldByName("NUMERO_SERIE")->SetAsString("LOTE1");
    dm->dstSeriacao.FieldByName("VENCIMENTO")->SetText("052027");
    EXPECT_EQ(dm->dstSeriacao.FieldByName("VENCIMENTO")->AsString(), "202705");
    EXPECT_EQ(dm->dstSeriacao.FieldByName("VENCIMENTO")->DisplayText(), "05/2027");
    // Without the slash "5/27" leaves the three characters "527", and six are required.
    EXPECT_THROW(dm->dstSeriacao.FieldByName("VENCIMENTO")->SetText("5/27"), rtl::Exception);
    // The lot was only needed for its defaults and text forms, so it is dropped before the product
    // goes on.
    dm->dstSeriacao.Cancel();

    // Four inputs, the second deleted: renumbered 1, 2, 3; the next is 4.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) values "
                   "('INS-1', 'INSUMO', 1, 'UN', 1, 7001) matching (CODIGO)"});
    db::TIBDataSet& i = dm->dstProdutoInsumos;
    // The test sets no ITEM: the numbers 1 to 4 come from the module.
    for (int n = 0; n < 4; ++n) {
        i.Append();
        i.FieldByName("COD_INSUMO")->SetAsString("INS-1");
        i.Post();
    }
    // Only the code was typed, so the description must have been fetched from the input's own
    // product.
    EXPECT_EQ(i.FieldByName("DESCRICAO")->AsString(), "INSUMO");
    i.First();
    // First and Next put the cursor on the second input, leaving 1, 3, 4 after the deletion.
    i.Next();
    i.Delete();
    std::string itens;
    for (i.First(); !i.Eof(); i.Next()) itens += i.FieldByName("ITEM")->AsString();
    EXPECT_EQ(itens, "123");
    i.Append();
    // The last number went down to 3 with the renumbering. Had it stayed at 4, this row would get
    // 5.
    EXPECT_EQ(i.FieldByName("ITEM")->AsInteger(), 4);
    i.Cancel();
    // The product was never saved, and the edit is given up here.
    dm->Desistir();
}

TEST_F(ProdutosEspeciais, ValueListsOfTheForm) {
    // One location is stored with blanks around it and another without, to show that the list
    // trims.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, LOCACAO) values "
                   "('LOC-1', 'LOCADO', 1, 'UN', 1, 7001, ' B2 ') matching (CODIGO)",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, LOCACAO) values "
                   "('LOC-2', 'LOCADO', 1, 'UN', 1, 7001, 'A1') matching (CODIGO)"});
    auto dm = ModuloProdutos();
    ui::TDBValueComboBox combo;
    dm->CarregarCondicoesVeiculo(combo);
    // Texts and codes are compared in order because the combo pairs them by position.
    EXPECT_EQ(combo.Items().CommaText(), "Acabado,Inacabado,Semi-acabado");
    EXPECT_EQ(combo.Values().CommaText(), "1,2,3");
    dm->CarregarTiposVeiculo(combo);
    // More than one entry is required, so that at least one real type follows the blank.
    ASSERT_GT(combo.Items().Count(), 1);
    EXPECT_EQ(combo.Items()[0], "") << "a blank entry first";
    dm->CarregarCoresDenatran(combo);
    // Lists of different lengths would pair a colour with the wrong code.
    EXPECT_EQ(combo.Items().Count(), combo.Values().Count());
    ui::TComboBox locais;
    PreencherComboValoresDistintos("PRODUTOS", "LOCACAO", locais, bd);
    ASSERT_GE(locais.Items().Count(), 2);
    EXPECT_NE(locais.Items().IndexOf("A1"), -1);
    EXPECT_NE(locais.Items().IndexOf("B2"), -1) << "trimmed";
    EXPECT_EQ(locais.Items().IndexOf(""), -1) << "empty values left out";
    // Names come from the code's own list only.
    EXPECT_THROW(PreencherComboValoresDistintos("PRODUTOS", "CODIGO from PRODUTOS; --", locais, bd), rtl::Exception);
    // The second function is held to the same list of columns. Here the table itself is not on it.
    EXPECT_THROW(ListaValoresDistintos("USUARIOS", "SENHA", bd), rtl::Exception);
    // The blank first entry is there even when the table has no rows, so one is the least possible
    // count.
    EXPECT_EQ(ListaEnquadramentoIPI(false, bd)->Count() >= 1, true);
    EXPECT_EQ((*dm->ListaNaturezaReceita("04"))[0], "");
}

TEST_F(ProdutosEspeciais, AProductFromAnotherIssuersXml) {
    // Removes what the first import has to create: the unit FD and the rule 090 at rate 0. The
    // generator is moved well past the fixture's codes so that the new rule cannot collide with
    // one of them.
    Executar(*bd, {"delete from UNIDADES where UNIDADE = 'FD'", "delete from PRODUTOS where CODIGO in ('X-100', 'X-200')",
                   "delete from TRIBUTACOES where ICMS_ORIGEM = '0' and ICMS_TIPO = '90' and ALIQUOTA = 0",
                   // The fixture's rules were typed with their codes.
                   "set generator GEN_TRIBUTACOES_CODIGO to 1000"});
    const std::string arquivo = pastas->raiz + "/produto.xml";
    // Each import gets a module of its own, so nothing is carried over in memory and what the next
    // one finds comes from the database.
    auto importar = [&](const std::string& corpo) {
        rtl::WriteFileBytes(arquivo, "<?xml version=\"1.0\"?><produtos><item>" + corpo + "</item></produtos>");
        auto dm = ModuloProdutos();
        return dm->ImportarProdutoXML(arquivo, 5, 7001);
    };
    // No imposto group, so the rule must be 090 at 0.
    EXPECT_TRUE(importar("<prod><cProd>X-100</cProd><xProd>FARDO DE PAPEL</xProd><uCom>FD</uCom>"
                         "<NCM>48025610</NCM><vUnTrib>12.5</vUnTrib></prod>"));
    // The joins follow the product to its state tax row and on to the rule, so a single text
    // proves that all three were stored and linked. The price is multiplied by ten and cast, 12.5
    // to 125, to keep it independent of how decimals are written.
    EXPECT_EQ(Valor(*bd, "select P.DESCRICAO || '/' || P.UNIDADE || '/' || P.NCM || '/' || P.SECAO || '/' || "
                         "P.FORNECEDOR_CUSTO || '/' || cast(P.PVISTA * 10 as integer) || '/' || T.ICMS_CST || '/' || "
                         "cast(T.ALIQUOTA as integer) from PRODUTOS P join PRODUTOS_TRIBUTACOES PT on PT.PRODUTO = "
                         "P.CODIGO join TRIBUTACOES T on T.CODIGO = PT.TRIB_SAIDA where P.CODIGO = 'X-100'"),
              "FARDO DE PAPEL/FD/48025610/5/7001/125/090/0");
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from UNIDADES where UNIDADE = 'FD'"), "FD") << "the unit is registered";
    // Counted after the first import has added its rule; the later check expects the same number.
    const std::string regras = Valor(*bd, "select count(*) from TRIBUTACOES");
    // The same code again: nothing changes.
    EXPECT_FALSE(importar("<prod><cProd>X-100</cProd><xProd>OUTRO</xProd><vUnTrib>1</vUnTrib></prod>"));
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from PRODUTOS where CODIGO = 'X-100'"), "FARDO DE PAPEL");
    // With taxes: an existing rule of that CST and rate is used; no unit
    // means "UN".
    EXPECT_TRUE(importar("<prod><cProd>X-200</cProd><xProd>OUTRO</xProd><vUnTrib>3</vUnTrib></prod>"
                         "<imposto><ICMS><orig>0</orig><CST>00</CST></ICMS><pICMS>18</pICMS></imposto>"));
    // "UN" because the file gives no unit, 3 for the price, and 1 for the fixture's rule with CST
    // 000 at 18.
    EXPECT_EQ(Valor(*bd, "select P.UNIDADE || '/' || cast(P.PVISTA as integer) || '/' || PT.TRIB_SAIDA from PRODUTOS P "
                         "join PRODUTOS_TRIBUTACOES PT on PT.PRODUTO = P.CODIGO where P.CODIGO = 'X-200'"),
              "UN/3/1");
    // An unchanged count shows that the rule was found and not registered a second time.
    EXPECT_EQ(Valor(*bd, "select count(*) from TRIBUTACOES"), regras);
    // Fields are read in order, so the missing xProd already stops this file before the rate is
    // looked at.
    EXPECT_THROW(importar("<prod><cProd>X-300</cProd></prod><imposto><pICMS>dezoito</pICMS></imposto>"),
                 rtl::Exception);
    EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTOS where CODIGO = 'X-300'"), "0");
    // Quotes in the file's values are only data.
    Executar(*bd, {"delete from PRODUTOS where CODIGO = 'X-4''00'"});
    // Both the code and the description hold quotes, so the lookup and the insert are each
    // exercised with them.
    EXPECT_TRUE(importar("<prod><cProd>X-4'00</cProd><xProd>D'AGUA ' or '1'='1</xProd><uCom>UN</uCom>"
                         "<vUnTrib>1</vUnTrib></prod>"));
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from PRODUTOS where CODIGO = 'X-4''00'"), "D'AGUA ' or '1'='1");
    // The lookup must find the quoted code again. If it did not, a second insert would be tried.
    EXPECT_FALSE(importar("<prod><cProd>X-4'00</cProd><xProd>OUTRO</xProd><vUnTrib>1</vUnTrib></prod>"));
}

// Another issuer's export read field by field: a field absent, empty or not
// of its form is refused naming it, before anything is stored (neither the
// product nor the unit nor the tax rule the file would have registered).
TEST_F(ProdutosEspeciais, AnExportWithAFieldMissingOrUnreadableStoresNothing) {
    // The refused files name a unit and a rule that do not exist beforehand, so a row stored too
    // early would show up in the counts.
    Executar(*bd, {"delete from UNIDADES where UNIDADE = 'CX9'", "delete from PRODUTOS where CODIGO = 'X-900'",
                   "delete from TRIBUTACOES where ICMS_ORIGEM = '1' and ICMS_TIPO = '20'"});
    // The fixture's rules were typed with their codes.
    Executar(*bd, {"set generator GEN_TRIBUTACOES_CODIGO to " +
                   Valor(*bd, "select coalesce(max(CODIGO), 0) + 1000 from TRIBUTACOES")});
    const std::string arquivo = pastas->raiz + "/produto-recusado.xml";
    // A sound export, from which each case spoils exactly one field.
    const std::string prod = "<cProd>X-900</cProd><xProd>CAIXA DE PAPEL</xProd><uCom>CX9</uCom><NCM>48025610</NCM>"
                             "<vUnTrib>12.50</vUnTrib>";
    const std::string imposto = "<ICMS><orig>1</orig><CST>20</CST></ICMS><pICMS>7.00</pICMS>";
    // The export with `de` replaced by `para` in its prod and imposto.
    const auto arquivoCom = [&](const std::string& de, const std::string& para) {
        std::string corpo = "<prod>" + prod + "</prod><imposto>" + imposto + "</imposto>";
        // An empty `de` leaves the export as it is, which the last import of the test uses.
        if (!de.empty()) {
            const size_t p = corpo.find(de);
            // Guards against a case whose text no longer occurs in the export and which would
            // therefore test nothing.
            EXPECT_NE(p, std::string::npos) << de;
            corpo.replace(p, de.size(), para);
        }
        rtl::WriteFileBytes(arquivo, "<?xml version=\"1.0\"?><produtos><item>" + corpo + "</item></produtos>");
    };
    const auto contagem = [&] {
        // RDB$DATABASE holds exactly one row, so the three counts come back as a single line such
        // as "12/5/8".
        return Valor(*bd, "select (select count(*) from PRODUTOS) || '/' || (select count(*) from UNIDADES) || '/' || "
                          "(select count(*) from TRIBUTACOES) from RDB$DATABASE");
    };
    const std::string antes = contagem();
    const struct {
        // `erro` is only the beginning of the expected message. The field's path may follow it, as
        // the case of the empty price spells out.
        const char *de, *para, *erro;
    } casos[] = {
        {"<vUnTrib>12.50</vUnTrib>", "<vUnTrib>abc</vUnTrib>", "Valor inválido em vUnTrib: 'abc'"},
        {"<vUnTrib>12.50</vUnTrib>", "<vUnTrib></vUnTrib>", "Valor inválido em vUnTrib: '' (/produtos/item/prod/vUnTrib: campo vazio)"},
        {"<vUnTrib>12.50</vUnTrib>", "", "Campo obrigatório ausente: vUnTrib (em /produtos/item/prod)"},
        {"<vUnTrib>12.50</vUnTrib>", "<vUnTrib>12,50</vUnTrib>", "Valor inválido em vUnTrib: '12,50'"},
        {"<vUnTrib>12.50</vUnTrib>", "<vUnTrib>1.234.50</vUnTrib>", "Valor inválido em vUnTrib: '1.234.50'"},
        {"<vUnTrib>12.50</vUnTrib>", "<vUnTrib>-12.50</vUnTrib>", "Valor inválido em vUnTrib: '-12.50'"},
        {"<vUnTrib>12.50</vUnTrib>", "<vUnTrib>1e2</vUnTrib>", "Valor inválido em vUnTrib: '1e2'"},
        {"<cProd>X-900</cProd>", "", "Campo obrigatório ausente: cProd (em /produtos/item/prod)"},
        {"<cProd>X-900</cProd>", "<cProd> </cProd>", "Valor inválido em cProd: ''"},
        {"<xProd>CAIXA DE PAPEL</xProd>", "", "Campo obrigatório ausente: xProd (em /produtos/item/prod)"},
        {"<NCM>48025610</NCM>", "<NCM>4802</NCM>", "Valor inválido em NCM: '4802'"},
        {"<pICMS>7.00</pICMS>", "<pICMS>sete</pICMS>", "Valor inválido em pICMS: 'sete'"},
        {"<pICMS>7.00</pICMS>", "", "Campo obrigatório ausente: pICMS (em /produtos/item/imposto)"},
        {"<orig>1</orig>", "<orig>A</orig>", "Valor inválido em orig: 'A'"},
        {"<CST>20</CST>", "", "Campo obrigatório ausente: CST (em /produtos/item/imposto/ICMS)"},
        {"<ICMS><orig>1</orig><CST>20</CST></ICMS>", "", "Grupo obrigatório ausente: ICMS (em /produtos/item/imposto)"},
    };
    for (const auto& c : casos) {
        // Names the failing case in the report, since all of them share the same lines.
        SCOPED_TRACE(std::string(c.de) + " -> " + c.para);
        arquivoCom(c.de, c.para);
        // A fresh module per case, so a refused import cannot influence the next.
        auto dm = ModuloProdutos();
        try {
            dm->ImportarProdutoXML(arquivo, 5, 7001);
            // Reached only if nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "imported";
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.erro)) << e.what();
        }
        // Checked after each case, so a leftover row is reported with the file that caused it. The
        // cases that fail on the tax fields matter most here: by then the unit has already been
        // read.
        EXPECT_EQ(contagem(), antes);
    }
    // The sound export is imported.
    arquivoCom("", "");
    auto dm = ModuloProdutos();
    EXPECT_TRUE(dm->ImportarProdutoXML(arquivo, 5, 7001));
    // Origin 1 and situation 20 give CST 120. The unit CX9 and the rule at 7 did not exist before,
    // so this import had to register both.
    EXPECT_EQ(Valor(*bd, "select P.UNIDADE || '/' || P.PVISTA || '/' || T.ICMS_CST || '/' || T.ALIQUOTA from PRODUTOS P "
                         "join PRODUTOS_TRIBUTACOES PT on PT.PRODUTO = P.CODIGO join TRIBUTACOES T on "
                         "T.CODIGO = PT.TRIB_SAIDA where P.CODIGO = 'X-900'"),
              "CX9/12.5000/120/7.0000");
}

}  // namespace
