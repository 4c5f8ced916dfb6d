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
    void TearDown() override {
        Executar(*bd, {"update PARAMETROS set ATUITEXC = 'N'"});
        teste::TesteModuloProdutos::TearDown();
    }
};

TEST_F(ProdutosEspeciais, OneSpecialKindAtATime) {
    auto dm = ModuloProdutos();
    NovoProduto(*dm, "ESPECIAL");
    db::TDataSet& t = dm->TabelaPrincipal;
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
    dm->dstServicoEspecifico.FieldByName("SEGURO")->SetAsInteger(1);
    EXPECT_EQ(marcas(), "0000000010") << "a service mark clears the kinds";
    t.FieldByName("MEDICAMENTO")->SetAsInteger(1);
    EXPECT_EQ(marcas(), "0000100000");
    t.FieldByName("COMBUSTIVEL")->SetAsInteger(1);
    EXPECT_EQ(marcas(), "0000010000");
    t.FieldByName("COMBUSTIVEL")->SetAsInteger(0);
    EXPECT_EQ(marcas(), "0000000000") << "unmarking changes nothing else";
    // Saved, the kind and its data are read with the product's row.
    t.FieldByName("MEDICAMENTO")->SetAsInteger(1);
    dm->PrepararMedicamento();
    dm->dstProdutoMedicamento.FieldByName("VALOR_PMC")->SetAsFloat(12.5);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(t.FieldByName("MEDICAMENTO")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("VALOR_PMC")->AsFloat(), 12.5);
    EXPECT_TRUE(t.FieldByName("CODIGO_ANP")->IsNull());
}

TEST_F(ProdutosEspeciais, CompanionDefaultsTextFormsAndInputNumbering) {
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'produtos.ativo_imobilizado.parcelas'",
                   "update PARAMETROS set ATUITEXC = 'S'"});
    auto dm = ModuloProdutos();
    NovoProduto(*dm, "COMPANHEIROS");
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(8);
    dm->PrepararAtivoImobilizado();
    EXPECT_EQ(dm->dstProdutoAtivoImob.FieldByName("PARCELAS_APROPRIADAS")->AsInteger(), 48);
    dm->dstProdutoAtivoImob.FieldByName("CENTRO_CUSTO")->SetText("");
    EXPECT_TRUE(dm->dstProdutoAtivoImob.FieldByName("CENTRO_CUSTO")->IsNull());
    dm->TabelaPrincipal.FieldByName("ARMAMENTO")->SetAsInteger(1);
    dm->PrepararArmamento();
    db::TField& arma = *dm->dstProdutoArmamento.FieldByName("TIPO");
    EXPECT_EQ(arma.AsInteger(), 0);
    arma.SetText("1 - Uso restrito");
    EXPECT_EQ(arma.AsInteger(), 1);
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
    EXPECT_THROW(dm->dstSeriacao.FieldByName("VENCIMENTO")->SetText("5/27"), rtl::Exception);
    dm->dstSeriacao.Cancel();

    // Four inputs, the second deleted: renumbered 1, 2, 3; the next is 4.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) values "
                   "('INS-1', 'INSUMO', 1, 'UN', 1, 7001) matching (CODIGO)"});
    db::TIBDataSet& i = dm->dstProdutoInsumos;
    for (int n = 0; n < 4; ++n) {
        i.Append();
        i.FieldByName("COD_INSUMO")->SetAsString("INS-1");
        i.Post();
    }
    EXPECT_EQ(i.FieldByName("DESCRICAO")->AsString(), "INSUMO");
    i.First();
    i.Next();
    i.Delete();
    std::string itens;
    for (i.First(); !i.Eof(); i.Next()) itens += i.FieldByName("ITEM")->AsString();
    EXPECT_EQ(itens, "123");
    i.Append();
    EXPECT_EQ(i.FieldByName("ITEM")->AsInteger(), 4);
    i.Cancel();
    dm->Desistir();
}

TEST_F(ProdutosEspeciais, ValueListsOfTheForm) {
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, LOCACAO) values "
                   "('LOC-1', 'LOCADO', 1, 'UN', 1, 7001, ' B2 ') matching (CODIGO)",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, LOCACAO) values "
                   "('LOC-2', 'LOCADO', 1, 'UN', 1, 7001, 'A1') matching (CODIGO)"});
    auto dm = ModuloProdutos();
    ui::TDBValueComboBox combo;
    dm->CarregarCondicoesVeiculo(combo);
    EXPECT_EQ(combo.Items().CommaText(), "Acabado,Inacabado,Semi-acabado");
    EXPECT_EQ(combo.Values().CommaText(), "1,2,3");
    dm->CarregarTiposVeiculo(combo);
    ASSERT_GT(combo.Items().Count(), 1);
    EXPECT_EQ(combo.Items()[0], "") << "a blank entry first";
    dm->CarregarCoresDenatran(combo);
    EXPECT_EQ(combo.Items().Count(), combo.Values().Count());
    ui::TComboBox locais;
    PreencherComboValoresDistintos("PRODUTOS", "LOCACAO", locais, bd);
    ASSERT_GE(locais.Items().Count(), 2);
    EXPECT_NE(locais.Items().IndexOf("A1"), -1);
    EXPECT_NE(locais.Items().IndexOf("B2"), -1) << "trimmed";
    EXPECT_EQ(locais.Items().IndexOf(""), -1) << "empty values left out";
    // Names come from the code's own list only.
    EXPECT_THROW(PreencherComboValoresDistintos("PRODUTOS", "CODIGO from PRODUTOS; --", locais, bd), rtl::Exception);
    EXPECT_THROW(ListaValoresDistintos("USUARIOS", "SENHA", bd), rtl::Exception);
    EXPECT_EQ(ListaEnquadramentoIPI(false, bd)->Count() >= 1, true);
    EXPECT_EQ((*dm->ListaNaturezaReceita("04"))[0], "");
}

TEST_F(ProdutosEspeciais, AProductFromAnotherIssuersXml) {
    Executar(*bd, {"delete from UNIDADES where UNIDADE = 'FD'", "delete from PRODUTOS where CODIGO in ('X-100', 'X-200')",
                   "delete from TRIBUTACOES where ICMS_ORIGEM = '0' and ICMS_TIPO = '90' and ALIQUOTA = 0",
                   // The fixture's rules were typed with their codes.
                   "set generator GEN_TRIBUTACOES_CODIGO to 1000"});
    const std::string arquivo = pastas->raiz + "/produto.xml";
    auto importar = [&](const std::string& corpo) {
        rtl::WriteFileBytes(arquivo, "<?xml version=\"1.0\"?><produtos><item>" + corpo + "</item></produtos>");
        auto dm = ModuloProdutos();
        return dm->ImportarProdutoXML(arquivo, 5, 7001);
    };
    EXPECT_TRUE(importar("<prod><cProd>X-100</cProd><xProd>FARDO DE PAPEL</xProd><uCom>FD</uCom>"
                         "<NCM>48025610</NCM><vUnTrib>12.5</vUnTrib></prod>"));
    EXPECT_EQ(Valor(*bd, "select P.DESCRICAO || '/' || P.UNIDADE || '/' || P.NCM || '/' || P.SECAO || '/' || "
                         "P.FORNECEDOR_CUSTO || '/' || cast(P.PVISTA * 10 as integer) || '/' || T.ICMS_CST || '/' || "
                         "cast(T.ALIQUOTA as integer) from PRODUTOS P join PRODUTOS_TRIBUTACOES PT on PT.PRODUTO = "
                         "P.CODIGO join TRIBUTACOES T on T.CODIGO = PT.TRIB_SAIDA where P.CODIGO = 'X-100'"),
              "FARDO DE PAPEL/FD/48025610/5/7001/125/090/0");
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from UNIDADES where UNIDADE = 'FD'"), "FD") << "the unit is registered";
    const std::string regras = Valor(*bd, "select count(*) from TRIBUTACOES");
    // The same code again: nothing changes.
    EXPECT_FALSE(importar("<prod><cProd>X-100</cProd><xProd>OUTRO</xProd></prod>"));
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from PRODUTOS where CODIGO = 'X-100'"), "FARDO DE PAPEL");
    // With taxes: an existing rule of that CST and rate is used; no unit
    // means "UN"; a price that is no number gives 0.
    EXPECT_TRUE(importar("<prod><cProd>X-200</cProd><xProd>OUTRO</xProd><vUnTrib>abc</vUnTrib></prod>"
                         "<imposto><ICMS><orig>0</orig><CST>00</CST></ICMS><pICMS>18</pICMS></imposto>"));
    EXPECT_EQ(Valor(*bd, "select P.UNIDADE || '/' || cast(P.PVISTA as integer) || '/' || PT.TRIB_SAIDA from PRODUTOS P "
                         "join PRODUTOS_TRIBUTACOES PT on PT.PRODUTO = P.CODIGO where P.CODIGO = 'X-200'"),
              "UN/0/1");
    EXPECT_EQ(Valor(*bd, "select count(*) from TRIBUTACOES"), regras);
    EXPECT_THROW(importar("<prod><cProd>X-300</cProd></prod><imposto><pICMS>dezoito</pICMS></imposto>"),
                 rtl::Exception);
    EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTOS where CODIGO = 'X-300'"), "0");
    // Quotes in the file's values are only data.
    Executar(*bd, {"delete from PRODUTOS where CODIGO = 'X-4''00'"});
    EXPECT_TRUE(importar("<prod><cProd>X-4'00</cProd><xProd>D'AGUA ' or '1'='1</xProd><uCom>UN</uCom></prod>"));
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from PRODUTOS where CODIGO = 'X-4''00'"), "D'AGUA ' or '1'='1");
    EXPECT_FALSE(importar("<prod><cProd>X-4'00</cProd><xProd>OUTRO</xProd></prod>"));
}

}  // namespace
