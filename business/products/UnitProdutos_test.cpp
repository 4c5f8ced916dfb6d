#include "business/products/UnitProdutos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <functional>
#include <cstdlib>

#include "framework/MascarasTeste.h"
#include "business/products/MovimentoEstoqueSelecao.h"
#include "framework/filtroProduto.h"
#include "business/products/ProdutosDados.h"
#include "business/products/ServicosProdutos.h"
#include "common/MenuPrincipal.h"
#include "business/products/ProdutosTeste.h"
#include "common/Usuario.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoConta.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/InterfacesProdutos.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/Files.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Jpeg.h"
#include "business/products/ProdutosModuloTeste.h"
#include "registers/CadastrosProdutoForm.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Types into a data-aware edit and leaves it, as a user does.
void Digitar(ui::TDBEdit* e, ui::TWinControl* proximo, const std::string& texto) {
    e->SetFocus();
    ui::TypeText(e, texto);
    proximo->SetFocus();
}

class FormProdutos : public teste::TesteProdutos {};

// The register as a user meets it: opened from the main menu, a product
// typed into its pages with unit, section, tax rule, supplier, costs
// 100/10/5/2/7 and expenses 10 + 2, the cash price from a margin, both price
// tables, a box of 12, a promotion and a 3000 x 2000 photo; saved with its
// audit row; stock from scripted movements shown by the window; a user who
// does not see costs reads "*****". Screenshots of each page when Foto is given.
void CriarProdutoPelaJanela(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogs, const std::string& pasta,
                            const std::function<void(TFormProdutos&, const std::string&)>& Foto) {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    TDMProdutos* modulo = nullptr;
    RegistrarTela("ProdutosServios1",
                  TTela{&typeid(TFormProdutos), [&](ui::TComponent* dono) -> ui::TCustomForm* {
                            modulo = ui::New<TDMProdutos>(nullptr, &bd);
                            return ui::New<TFormProdutos>(dono, modulo, true);
                        }, {}});
    menu->Item("ProdutosServios1")->Click();
    auto* f = ui::Screen().FindForm<TFormProdutos>();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(modulo, nullptr);
    TDMProdutos& dm = *modulo;
    ui::Application().ProcessMessages();
    f->BtNovo->Click();
    Digitar(f->edDescricao, f->edUnidade, "FURADEIRA DE IMPACTO");
    Digitar(f->edUnidade, f->edSecao, "UN");
    Digitar(f->edSecao, f->edTributacao, "5");
    Digitar(f->edTributacao, f->edFornecedor, "1");
    Digitar(f->edFornecedor, f->edPCompra, "7001");
    for (auto [e, texto] : {std::pair{f->edPCompra, "100"}, {f->edImpostos, "10"}, {f->edFrete, "5"},
                            {f->edOutros, "2"}, {f->edDesconto, "7"}, {f->edDespOperacionais, "10"},
                            {f->edOutrasDespesas, "2"}})
        Digitar(e, f->edDescricao, texto);
    EXPECT_EQ(f->edPCustoR->Text(), "110,00");
    EXPECT_EQ(f->edPCustoG->Text(), "125,00");
    dm.CalcularPrecoVista(60);   // the cash price's calculator: a 60 % margin over 125
    EXPECT_EQ(f->edPVista->Text(), "200,00");
    // Both price tables, the second from its own margin.
    dm.TabelaDetalhe.First();
    dm.TabelaDetalhe.Edit();
    dm.TabelaDetalhe.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(180));
    dm.TabelaDetalhe.Post();
    dm.TabelaDetalhe.Next();
    dm.CalcularPrecoTabela(40);
    dm.TabelaDetalhe.Post();
    // A reference of its own.
    dm.TBReferencias.Append();
    dm.TBReferencias.FieldByName("REFERENCIA")->SetAsString("REF-FURA");
    dm.TBReferencias.Post();
    // A box of 12 in the units grid.
    f->PCEdicao->SetActivePage(f->TSDadosAdicionais);
    dm.dstUnidades.Append();
    dm.dstUnidades.FieldByName("UNIDADE")->SetAsString("CX");
    dm.dstUnidades.Post();
    EXPECT_EQ(dm.dstUnidades.FieldByName("FATOR_UNIDADE")->AsFloat(), 12);
    // A promotion of 10 %.
    f->PCEdicao->SetActivePage(f->TSPromocao);
    f->BtNovaPromocao->Click();
    dm.dstPromocao.FieldByName("PROMG")->SetAsFloat(10);
    dm.dstPromocao.Post();
    // The photo, from a file.
    f->PCEdicao->SetActivePage(f->TSFotos);
    const std::string arquivo = pasta + "/foto-grande.jpg";
    rtl::WriteFileBytes(arquivo, ui::GravarJPEG(ui::TBitmap(3000, 2000), 70));
    dialogs.ExpectFile(ui::TDialogKind::OpenFile, {arquivo});
    f->BtCarregarFoto->Click();
    if (Foto) Foto(*f, "FormProdutos_Novo");
    f->BtGravar->SetFocus();
    f->BtGravar->Click();
    ASSERT_FALSE(dm.EmEdicao());
    const std::string c = dm.TabelaPrincipal.FieldByName("CODIGO")->AsString();
    const std::string onde = " where CODIGO = '" + c + "'";
    EXPECT_EQ(Valor(bd, "select UNIDADE || '/' || SECAO || '/' || FORNECEDOR_CUSTO || '/' || cast(PCUSTOR as integer) "
                        "|| '/' || cast(PCUSTOG as integer) || '/' || cast(PVISTA as integer) from PRODUTOS" + onde),
              "UN/5/7001/110/125/200");
    EXPECT_EQ(Valor(bd, "select TRIB_SAIDA from PRODUTOS_TRIBUTACOES where PRODUTO = '" + c + "'"), "1");
    EXPECT_EQ(Valor(bd, "select list(cast(VALOR as integer), ';') from (select VALOR from PRODUTOS_PRECOS where "
                        "PRODUTO = '" + c + "' order by PRECO)"),
              "180;175");
    EXPECT_EQ(Valor(bd, "select FATOR_UNIDADE from PRODUTOS_UNIDADES where PRODUTO = '" + c + "'"), "12");
    EXPECT_EQ(Valor(bd, "select PROMG from PRODUTOS_PROMOCAO" + onde), "10");
    EXPECT_EQ(Valor(bd, "select count(*) from LOG_TABELAS where TABELA = 'PRODUTOS' and CHAVE = '" + c + "'"), "1");
    // The stored photo, read by the system's JPEG tool: 960 x 640.
    const std::string foto = Valor(bd, "select I.IMAGEM from IMAGEM I join FOTO_PRODUTO F on F.IMAGEM_ID = I.ID "
                                       "where F.PRODUTO = '" + c + "'");
    const std::string gravada = pasta + "/gravada.jpg";
    rtl::WriteFileBytes(gravada, foto);
    const std::string saida = pasta + "/gravada.pnm";
    ASSERT_EQ(std::system(("djpeg -pnm -outfile '" + saida + "' '" + gravada + "'").c_str()), 0);
    const std::string pnm = rtl::ReadFileBytes(saida).substr(0, 16);
    EXPECT_EQ(pnm.substr(0, pnm.find('\n', 3) + 1), "P6\n960 640\n") << pnm;
    // Scripted movements: a count of 2 boxes, then a sale of 5 units.
    Executar(bd, {"insert into AJUSTE (NUMERO, DATA) values (90101, current_date)",
                  "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
                  "values (90101, 1, '" + c + "', 'CX', 12, 0, 2)",
                  "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 90101, 'V', current_date, "
                  "1, 1)",
                  "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (90101, 1, '" +
                      c + "', 5, 'UN', 1)"});
    dm.Atualizar();
    f->PCEdicao->SetActivePage(f->TSPrincipal);
    ui::Application().ProcessMessages();
    EXPECT_EQ(f->edEstoque->Text(), "19");
    // What other modules read under older names.
    EXPECT_EQ(Valor(bd, "select PRIMREF || '/' || cast(ESTOQUE as integer) || '/' || FORNECEDOR from PRODUTOS" + onde),
              "REF-FURA/19/7001");
    if (Foto) Foto(*f, "FormProdutos_Gravado");
    // A user without the right to see costs.
    const TUsuario antes = Usuario;
    Usuario.Master = 0;
    Usuario.VerPCusto = false;
    // Every cost, margin and price-formation field the right hides, found
    // from the module's own setter.
    {
        TADataSets conjuntos;
        dm.GetDataSets(conjuntos);
        std::vector<db::TDataSet*> todos(conjuntos.begin(), conjuntos.end());
        todos.push_back(&dm.qryHistoricoVenda);
        EXPECT_GE(teste::ConferirMascarasDoDireito(todos,
                                                   [&dm](bool pode) {
                                                       Usuario.VerPCusto = pode;
                                                       dm.ConfigurarFormatosCusto();
                                                   })
                      .size(),
                  7u);
        Usuario.VerPCusto = false;
    }
    for (TDMProdutos* p : TDMProdutos::Abertos()) p->ConfigurarFormatosCusto();
    dm.Atualizar();
    ui::Application().ProcessMessages();
    EXPECT_EQ(f->edPCustoR->Text(), "*****");
    EXPECT_EQ(f->edPCompra->Text(), "*****");
    EXPECT_EQ(f->edPVista->Text(), "200,00");
    if (Foto) Foto(*f, "FormProdutos_SemCustos");
    Usuario = antes;
    // A change of its outgoing taxation keeps the one it had under the
    // previous year's two last digits, where the ICMS assessment reads the
    // taxation of 31 December; a second change that year keeps that row.
    const std::string ano = Valor(bd, "select lpad(mod(extract(year from current_date) - 1, 100), 2, '0') from "
                                      "RDB$DATABASE");
    Executar(bd, {"update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) "
                  "values (9801, '1', '0', '60', 17) matching (CODIGO)"});
    const std::string outra = "9801";
    for (const std::string& t : {outra, std::string("1")}) {
        f->BtAlterar->Click();
        Digitar(f->edTributacao, f->edFornecedor, t);
        f->BtGravar->Click();
        ASSERT_FALSE(dm.EmEdicao());
        EXPECT_EQ(Valor(bd, "select TRIB_SAIDA from PRODUTOS_TRIBUTACOES where PRODUTO = '" + c + "' and UF = "
                            "(select CI.UF from PARAMETROS PA join ENDERECOS EN on EN.ID = PA.ENDERECO join CIDADES CI "
                            "on CI.CODIGO = EN.CIDADE where PA.EMPRESA = 1)"),
                  t);
        EXPECT_EQ(Valor(bd, "select TRIB_SAIDA from PRODUTOS_TRIBUTACOES where PRODUTO = '" + c + "' and UF = '" + ano +
                            "'"),
                  "1");
    }
    Executar(bd, {"delete from ITVENDA where NUMERO = 90101", "delete from VENDAS where NUMERO = 90101",
                  "delete from ITAJUSTE where NUMERO = 90101", "delete from AJUSTE where NUMERO = 90101"});
    f->Close();
    ui::Application().ProcessMessages();
    ui::Free(principal);
    LimparRegistrosMenu();
}

TEST_F(FormProdutos, AUserCreatesAProductFromTheMenu) {
    CriarProdutoPelaJanela(*bd, *dialogs, pastas->raiz, nullptr);
}

TEST_F(FormProdutos, TheWindowCreatesAProductTypedIntoItsPages) {
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    EXPECT_EQ(f->Caption(), "Produtos");
    EXPECT_EQ(f->PCEdicao->PageCount(), 9);
    f->BtNovo->Click();
    Digitar(f->edDescricao, f->edUnidade, "PARAFUSO");
    Digitar(f->edUnidade, f->edSecao, "PC");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("DESCUNIDADE")->AsString(), "PECA");
    Digitar(f->edSecao, f->edFornecedor, "5");
    Digitar(f->edFornecedor, f->edPCompra, "7001");
    Digitar(f->edPCompra, f->edPVista, "2,50");
    Digitar(f->edPVista, f->edDescricao, "4");
    EXPECT_EQ(f->edPCustoR->Text(), "2,50");
    f->BtGravar->SetFocus();
    f->BtGravar->Click();
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from PRODUTOS where CODIGO = '" + codigo + "'"), "PARAFUSO");
    EXPECT_EQ(Valor(*bd, "select PCUSTOR from PRODUTOS where CODIGO = '" + codigo + "'"), "2,5");
    // Assets and inputs pages follow the type.
    EXPECT_FALSE(f->TSAtivoImobilizado->TabVisible());
    EXPECT_FALSE(f->TSInsumos->TabVisible());
    ui::Free(f);
}

// The accounts of the taxes page are account frames: the classification
// typed brings the account and its description, F5 searches the accounts.
TEST_F(FormProdutos, TheAccountFramesTakeTheClassificationAndSearch) {
    Executar(*bd, {"update or insert into CONTAS (CODIGO, TIPO, CLASSIFICACAO, DESCRICAO) values (9201, 'O', "
                   "'1.1.05', 'MERCADORIAS') matching (CODIGO)"});
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    f->BtNovo->Click();
    f->PCEdicao->SetActivePage(f->TSTributacoes);
    ui::Application().ProcessMessages();
    EXPECT_EQ(f->FrameContaInventario->lbCaption->Caption(), "Conta inventário (EFD ICMS/IPI)");
    Digitar(f->edContaInventario, f->edContaReceitas, "1.1.05");
    EXPECT_EQ(dm->dstContabilidade.FieldByName("CONTA_CONTABIL_INVENTARIO")->AsInteger(), 9201);
    EXPECT_EQ(f->FrameContaInventario->edNome->Text(), "MERCADORIAS");
    bool pesquisou = false;
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& form) {
        pesquisou = true;
        form.SetModalResult(ui::mrCancel);
    });
    ui::SendKey(f->edContaReceitas, ui::VK_F5);
    EXPECT_TRUE(pesquisou);
    dm->Desistir();
    ui::Free(f);
}

// F6 in a code box opens the register the user's menu offers (nothing for a
// box without one); "Calcular" asks the days of the sales average.
TEST_F(FormProdutos, CodeBoxesOpenTheirRegistersAndTheSalesAverageAsksTheDays) {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    new TMenuPrincipal(*principal);
    RegistrarTelasCadastrosProduto();
    RegistrarTela<TFormMovimentoEstoqueSelecao>("Movimentodeestoque1");
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    ASSERT_EQ(ui::Screen().FindForm<TFormSecoes>(), nullptr);
    ui::SendKey(f->edSecao, ui::VK_F6);
    TFormSecoes* secoes = ui::Screen().FindForm<TFormSecoes>();
    ASSERT_NE(secoes, nullptr);
    ui::SendKey(f->edSecao, ui::VK_F6);   // the open window again
    EXPECT_EQ(ui::Screen().FindForm<TFormSecoes>(), secoes);
    const int abertas = ui::Screen().FormCount();
    ui::SendKey(f->edNCM, ui::VK_F6);   // no register window
    EXPECT_EQ(ui::Screen().FormCount(), abertas);

    dialogs->ExpectInput("quantidade de dias para média", std::string("15"));
    f->BitBtn1->Click();
    EXPECT_EQ(f->gbMediaVendas->Caption(), "Média diária de vendas (últimos 15 dias)");
    EXPECT_TRUE(dm->QyMedia.Active());
    dialogs->ExpectInput("quantidade de dias para média", std::string("0"));
    EXPECT_THROW(f->BitBtn1->Click(), rtl::Exception);
    dialogs->ExpectInput("quantidade de dias para média", std::string("15a"));
    try {
        f->BitBtn1->Click();
        ADD_FAILURE() << "15a taken";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'15a' não é um valor válido para o campo 'Dias para média'");
    }
    EXPECT_EQ(f->gbMediaVendas->Caption(), "Média diária de vendas (últimos 15 dias)");
    // The NCM check opens its window. The stock-movement report (offered
    // only by the menu; a user who does not see costs needs a supervisor
    // first) comes with the product fixed.
    dialogs->ExpectModal("FormValidarInconsistenciasProdutos", [](ui::TCustomForm& j) { j.Close(); });
    f->btnValidarInconsistencias->Click();
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO) values ('MOV-1', 'COM MOVIMENTO', 1, 'UN', 1, 7001) matching (CODIGO)"});
    ASSERT_TRUE(dm->Localizar("CODIGO", "MOV-1"));
    dialogs->ExpectModal("FormMovimentoEstoqueSelecao", [](ui::TCustomForm& janela) {
        auto& selecao = dynamic_cast<TFormMovimentoEstoqueSelecao&>(janela);
        EXPECT_EQ(selecao.FProduto, "MOV-1");
        EXPECT_FALSE(selecao.FrameProduto->Enabled());
        janela.Close();
    });
    f->Movimentodoestoque1->Click();
    Usuario.Master = 0;
    Usuario.VerPCusto = false;
    std::string pedido;
    dm->Autorizacao = [&](const std::string& descricao, const std::string&, TUsuario&) {
        pedido = descricao;
        return 0;
    };
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    f->Movimentodoestoque1->Click();
    EXPECT_NE(pedido.find("Emissão do relatório de movimento do estoque do produto"), std::string::npos) << pedido;
    Usuario.Master = 1;
    ui::Free(secoes);
    ui::Free(f);
    ui::Free(principal);
    LimparRegistrosMenu();
    // Without the menu's item the report is refused.
    auto* semMenu = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    semMenu->Show();
    try {
        semMenu->Movimentodoestoque1->Click();
        ADD_FAILURE() << "no menu";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Usuário sem permissão para esta operação");
    }
    ui::Free(semMenu);
}

TEST_F(FormProdutos, TheMenuOffersTheWindowOnceTheProductsAreRegistered) {
    RegistrarCadastrosProdutos();
    EXPECT_NE(TelaDoItem("ProdutosServios1"), nullptr);
    ASSERT_TRUE(ServicosProdutosDisponiveis());
    TDMCadastro* m = ServicosProdutos().CriarDMProdutos(nullptr, bd, true);
    EXPECT_TRUE(dynamic_cast<TDMProdutos*>(m)->ModoInterno());
    ui::Free(m);
    RegistrarServicosProdutos(nullptr);
    LimparRegistrosMenu();
}

// "Importar XML": each file chosen is imported with the section and
// supplier typed; a file that fails asks whether to go on.
TEST_F(FormProdutos, TheXmlImportImportsEachFileAndAsksAfterAnError) {
    // The fixture's tax rules were typed with their codes; the import numbers its own.
    Executar(*bd, {"delete from PRODUTOS where CODIGO in ('XF-1', 'XF-2')", "set generator GEN_TRIBUTACOES_CODIGO to 2000"});
    const std::string bom = pastas->raiz + "/bom.xml", ruim = pastas->raiz + "/ruim.xml";
    rtl::WriteFileBytes(bom, "<produtos><item><prod><cProd>XF-1</cProd><xProd>DO ARQUIVO</xProd><uCom>UN</uCom>"
                             "<vUnTrib>3.25</vUnTrib></prod></item></produtos>");
    rtl::WriteFileBytes(ruim, "<produtos><item><prod>");
    // A price that cannot be read is named, never a price of 0.
    const std::string semPreco = pastas->raiz + "/sem-preco.xml";
    rtl::WriteFileBytes(semPreco, "<produtos><item><prod><cProd>XF-2</cProd><xProd>SEM PRECO</xProd>"
                                  "<vUnTrib>3,25</vUnTrib></prod></item></produtos>");
    auto* dm = ui::New<TDMProdutos>(nullptr, bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm, false);
    f->Show();
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {ruim, semPreco, bom});
    dialogs->ExpectInput("código da seção", std::string("5"));
    dialogs->ExpectInput("código do fornecedor", std::string("7001"));
    dialogs->ExpectMessage("Ocorreu um erro ao carregar o arquivo " + ruim, ui::mrYes, ui::mtError);
    dialogs->ExpectMessage("Ocorreu um erro ao carregar o arquivo " + semPreco +
                               "\r\rMensagem: Valor inválido em vUnTrib: '3,25' (/produtos/item/prod/vUnTrib: não segue o "
                               "padrão",
                           ui::mrYes, ui::mtError);
    dialogs->ExpectMessage("Importação concluída. 1 registros importados", ui::mrOk);
    f->btnImportarNFe->Click();
    EXPECT_EQ(Valor(*bd, "select SECAO || '/' || FORNECEDOR_CUSTO from PRODUTOS where CODIGO = 'XF-1'"), "5/7001");
    EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTOS where CODIGO = 'XF-2'"), "0");
    // Cancelled at the supplier: nothing imported, no summary.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {bom});
    dialogs->ExpectInput("código da seção", std::string("5"));
    dialogs->ExpectInput("código do fornecedor", std::nullopt);
    f->btnImportarNFe->Click();
    ui::Free(f);
    ui::Free(dm);
}

// A product of the fixture for the window to show.
void ProdutoDaJanela(db::TIBDatabase& bd, const std::string& codigo, const std::string& colunas = "",
                     const std::string& valores = "") {
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA, PVISTA" + colunas + ") values ('" + codigo + "', 'NA JANELA', 5, 'PC', "
                  "1, 7001, 10, 20" + valores + ") matching (CODIGO)"});
}

// The code: read-only while browsing and editing, editable when inserting
// or after "&Alterar código", which is offered only while editing and lasts
// until the next state change; a replicated table keeps it read-only.
TEST_F(FormProdutos, TheCodeIsTypedOnlyWhenInsertingOrAfterAskingToChangeIt) {
    ProdutoDaJanela(*bd, "COD-1");
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "COD-1"));
    EXPECT_TRUE(f->edCodigo->ReadOnly());
    EXPECT_EQ(f->edCodigo->PopupMenu(), nullptr);
    f->BtAlterar->Click();
    EXPECT_TRUE(f->edCodigo->ReadOnly());
    EXPECT_EQ(f->edCodigo->PopupMenu(), f->PopupCodigo);
    f->Alterarcdigo1->Click();
    EXPECT_FALSE(f->edCodigo->ReadOnly());
    dm->Desistir();
    EXPECT_TRUE(f->edCodigo->ReadOnly());
    f->BtNovo->Click();
    EXPECT_FALSE(f->edCodigo->ReadOnly());
    EXPECT_EQ(f->edCodigo->PopupMenu(), nullptr);
    dm->Desistir();

    Executar(*bd, {"create trigger REPL_PRODUTOS_TESTE for PRODUTOS active after insert position 99 as begin end"});
    ASSERT_TRUE(dm->Localizar("CODIGO", "COD-1"));
    f->BtAlterar->Click();
    try {
        f->Alterarcdigo1->Click();
        ADD_FAILURE() << "replicated";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Alteração de código desativada pelo administrador do sistema");
    }
    EXPECT_TRUE(f->edCodigo->ReadOnly());
    dm->Desistir();
    f->BtNovo->Click();
    EXPECT_TRUE(f->edCodigo->ReadOnly());
    dm->Desistir();
    Executar(*bd, {"drop trigger REPL_PRODUTOS_TESTE"});
    ui::Free(f);
}

// By type: the assets and inputs pages, the product kinds (not for a
// service) and the service kinds, periodic service and "Serviço unificador"
// (only for a service, cleared when leaving it; saved into the setting).
TEST_F(FormProdutos, KindsAndPagesFollowTheType) {
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'efd_contribuicoes.servico_unificador.cod_item'"});
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    f->BtNovo->Click();
    struct TCaso {
        int Valor, Posicao;
        bool Ativo, Insumos, Servico;
    };
    for (const TCaso& c : {TCaso{9, 9, false, false, true}, TCaso{99, 11, false, false, false},
                           TCaso{8, 8, true, false, false}, TCaso{4, 4, false, true, false},
                           TCaso{3, 3, false, true, false}}) {
        SCOPED_TRACE(c.Valor);
        dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(c.Valor);
        EXPECT_EQ(f->cbTipo->ItemIndex(), c.Posicao);
        EXPECT_EQ(f->TSAtivoImobilizado->TabVisible(), c.Ativo);
        EXPECT_EQ(f->TSInsumos->TabVisible(), c.Insumos);
        for (ui::TDBCheckBox* k : {f->chkAgrotoxico, f->chkVacina, f->chkPapelImune})
            EXPECT_EQ(k->Enabled(), !c.Servico) << k->Name();
        for (ui::TDBCheckBox* k : {f->chkFrete, f->chkSeguro, f->chkDespesa})
            EXPECT_EQ(k->Enabled(), c.Servico) << k->Name();
        EXPECT_EQ(f->chkServicoUnificador->Enabled(), c.Servico);
        EXPECT_EQ(f->chkServicoPeriodico->Enabled(), c.Servico);
    }
    // Left unchecked by switching away: the setting stays as it was.
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(9);
    f->chkServicoUnificador->SetChecked(true);
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(0);
    EXPECT_FALSE(f->chkServicoUnificador->Checked());
    Digitar(f->edDescricao, f->edFator, "SERVICO DE ENTREGA");
    Digitar(f->edUnidade, f->edFator, "PC");
    Digitar(f->edSecao, f->edFator, "5");
    Digitar(f->edFornecedor, f->edFator, "7001");
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(9);
    f->BtGravar->Click();
    ASSERT_FALSE(dm->EmEdicao());
    EXPECT_EQ(Valor(*bd, "select count(*) from CONFIGURACAO where NOME = "
                         "'efd_contribuicoes.servico_unificador.cod_item'"),
              "0");
    // Checked: the saved product's code.
    f->BtAlterar->Click();
    f->chkServicoUnificador->SetChecked(true);
    f->BtGravar->Click();
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'efd_contribuicoes.servico_unificador.cod_item'"),
              codigo);
    dm->Atualizar();
    EXPECT_TRUE(f->chkServicoUnificador->Checked());
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'efd_contribuicoes.servico_unificador.cod_item'"});
    ui::Free(f);
}

// The PIS, COFINS and CSOSN lists show the product's stored codes; while
// browsing they change nothing (editing goes through "Alterar", which asks
// the product-edit right); "Alíquota" is open for 02, 03, 51 and 52 only,
// "Natureza da receita" for 04 to 09.
TEST_F(FormProdutos, TheTaxCodeListsShowTheProductsCodesAndOpenTheirRates) {
    auto lista = [](std::vector<std::pair<std::string, std::string>> itens) {
        return [itens](bool, bool SoCodigos) {
            std::vector<std::string> r;
            for (const auto& [c, d] : itens) r.push_back(SoCodigos ? c : c + " - " + d);
            return r;
        };
    };
    const auto cst = lista({{"01", "Tributável"}, {"02", "Alíquota diferenciada"}, {"04", "Monofásica"},
                            {"49", "Outras"}, {"51", "Crédito"}, {"52", "Crédito"}});
    const auto csosn = lista({{"101", "Com crédito"}, {"900", "Outros"}});
    RegistrarListasCST(cst, cst, [csosn](bool SoCodigos) { return csosn(false, SoCodigos); });
    ProdutoDaJanela(*bd, "CST-1", ", PIS_CST, COFINS_CST, CSOSN", ", '02', '04', 101");
    ProdutoDaJanela(*bd, "CST-2", ", PIS_CST, COFINS_CST, CSOSN", ", '49', '52', 900");
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    struct TCaso {
        const char* Codigo;
        const char *PIS, *COFINS, *CSOSN;
        bool AliquotaPIS, AliquotaCOFINS, NaturezaPIS, NaturezaCOFINS;
    };
    for (const TCaso& c : {TCaso{"CST-1", "02 - Alíquota diferenciada", "04 - Monofásica", "101 - Com crédito", true,
                                 false, false, true},
                           TCaso{"CST-2", "49 - Outras", "52 - Crédito", "900 - Outros", false, true, false,
                                 false}}) {
        SCOPED_TRACE(c.Codigo);
        ASSERT_TRUE(dm->Localizar("CODIGO", c.Codigo));
        EXPECT_EQ(f->cbCST_PIS->Text(), c.PIS);
        EXPECT_EQ(f->cbCST_COFINS->Text(), c.COFINS);
        EXPECT_EQ(f->cbCSOSN->Text(), c.CSOSN);
        EXPECT_EQ(f->edPISAliquota->Enabled(), c.AliquotaPIS);
        EXPECT_EQ(f->edCOFINSAliquota->Enabled(), c.AliquotaCOFINS);
        EXPECT_EQ(f->cbNaturezaPIS->Enabled(), c.NaturezaPIS);
        EXPECT_EQ(f->cbNaturezaCOFINS->Enabled(), c.NaturezaCOFINS);
    }
    // Browsing: a pick does not put the product in edit.
    f->PCEdicao->SetActivePage(f->TSTributacoes);
    f->cbCST_PIS->SetFocus();
    ui::SendKey(f->cbCST_PIS, ui::VK_UP);
    EXPECT_FALSE(dm->EmEdicao());
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("PIS_CST")->AsString(), "49");
    // Editing: the pick is the product's code.
    f->BtAlterar->Click();
    f->PCEdicao->SetActivePage(f->TSTributacoes);
    f->cbCST_PIS->SetFocus();
    ui::SendKey(f->cbCST_PIS, ui::VK_UP);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("PIS_CST")->AsString(), "04");
    EXPECT_TRUE(f->cbNaturezaPIS->Enabled());
    EXPECT_FALSE(f->edPISAliquota->Enabled());
    dm->Desistir();
    ui::Free(f);
    RegistrarListasCST(nullptr, nullptr, nullptr);
}

// A user without the promotions right sees the promotion boxes closed
// until a supervisor releases them; a cash/term promotion opens its own
// boxes and is saved with its values.
TEST_F(FormProdutos, APromotionIsReleasedBySupervisorAndMayBeCashAndTerm) {
    ProdutoDaJanela(*bd, "PROM-1");
    Executar(*bd, {"delete from PRODUTOS_PROMOCAO where CODIGO = 'PROM-1'"});
    Usuario.Master = 0;
    Usuario.AlterarPromocao = false;
    Usuario.AlterarProduto = 2;
    Usuario.VerPCusto = true;
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    int pedidos = 0;
    bool libera = false;
    dm->Autorizacao = [&](const std::string& descricao, const std::string&, TUsuario& a) {
        ++pedidos;
        EXPECT_EQ(descricao, "Alteração de promoção de produto: PROM-1 - NA JANELA");
        a.Master = libera;
        return 1;
    };
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "PROM-1"));
    f->BtAlterar->Click();
    EXPECT_TRUE(f->BtAlterarProm->Visible());
    EXPECT_TRUE(f->BtAlterarProm->Enabled());
    EXPECT_FALSE(f->BtNovaPromocao->Enabled());
    // An authoriser without the right: nothing released.
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    f->BtAlterarProm->Click();
    EXPECT_FALSE(f->BtNovaPromocao->Enabled());
    libera = true;
    f->BtAlterarProm->Click();
    EXPECT_EQ(pedidos, 2);
    EXPECT_FALSE(f->BtAlterarProm->Enabled());
    ASSERT_TRUE(f->BtNovaPromocao->Enabled());
    f->PCEdicao->SetActivePage(f->TSPromocao);
    f->BtNovaPromocao->Click();
    EXPECT_TRUE(f->edPromG->Enabled());
    EXPECT_FALSE(f->edPromV->Enabled());
    f->cbTipoPromocao->SetFocus();
    ui::SendKey(f->cbTipoPromocao, ui::VK_DOWN);
    EXPECT_EQ(dm->dstPromocao.FieldByName("TIPO")->AsString(), "1");
    EXPECT_FALSE(f->edPromG->Enabled());
    for (ui::TDBEdit* e : {f->edPromV, f->edValorPromV, f->edPromP, f->edValorPromP, f->edHoraInicio})
        EXPECT_TRUE(e->Enabled()) << e->Name();
    Digitar(f->edPromV, f->edPromP, "10");
    Digitar(f->edPromP, f->edInicio, "5");
    EXPECT_EQ(dm->dstPromocao.FieldByName("VALOR_PROMV")->AsCurrency(), rtl::Currency(18));
    EXPECT_EQ(dm->dstPromocao.FieldByName("VALOR_PROMP")->AsCurrency(), rtl::Currency(19));
    f->BtGravar->Click();
    ASSERT_FALSE(dm->EmEdicao());
    EXPECT_EQ(Valor(*bd, "select TIPO || '/' || cast(PROMV as integer) || '/' || cast(PROMP as integer) "
                         "from PRODUTOS_PROMOCAO where CODIGO = 'PROM-1'"),
              "1/10/5");
    // Read again: closed until released once more.
    f->BtAlterar->Click();
    EXPECT_FALSE(f->BtAlterarPromocao->Enabled());
    dm->Desistir();
    ui::Free(f);
}

// F4: "Preço de venda" from the margin typed over the cost, an acquisition
// cost as a percentage of "Preço de compra", a price of "Outros preços"
// from its margin.
TEST_F(FormProdutos, TheCalculatorsSetPricesAndCostsFromTheTypedPercentage) {
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    f->BtNovo->Click();
    Digitar(f->edPCompra, f->edDescricao, "10");
    auto digitar = [this](const char* texto) {
        dialogs->ExpectModal("FormCalcula", [texto](ui::TCustomForm& c) {
            auto& calc = static_cast<TFormCalcula&>(c);
            EXPECT_EQ(calc.CasasDecimais(), 2);
            calc.edPercentual->SetText(texto);
            calc.btnOk->Click();
        });
    };
    digitar("10");
    ui::SendKey(f->edDesconto, ui::VK_F4);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("DESCONTO")->AsCurrency(), rtl::Currency(1));
    digitar("25");
    f->btnCalcFrete->Click();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("FRETE")->AsCurrency(), rtl::Currency(25) / 10);
    const double custo = dm->TabelaPrincipal.FieldByName("PCUSTOG")->AsFloat();
    digitar("50");
    ui::SendKey(f->edPVista, ui::VK_F4);
    const double esperado = dm->TabelaPrincipal.FieldByName("PVISTA")->AsFloat();
    EXPECT_GT(esperado, custo);
    EXPECT_NEAR(dm->TabelaPrincipal.FieldByName("MLC")->AsFloat(), 50, 0.01);
    ASSERT_FALSE(dm->TabelaDetalhe.IsEmpty());
    {
        dm->TabelaDetalhe.First();
        f->GrdDetalhe->SetSelectedField(dm->TabelaDetalhe.FieldByName("VALOR"));
        digitar("50");
        ui::SendKey(f->GrdDetalhe, ui::VK_F4);
        EXPECT_NEAR(dm->TabelaDetalhe.FieldByName("MLC")->AsFloat(), 50, 0.01);
    }
    dm->Desistir();
    ui::Free(f);
}

// The barcode box: red with the check's message for a bad code, olive when
// the GTIN service did not know it.
TEST_F(FormProdutos, TheBarcodeBoxShowsABadOrUnregisteredCode) {
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    f->BtNovo->Click();
    db::TField& codigo = *dm->TabelaPrincipal.FieldByName("CODIGO_BARRAS");
    codigo.SetAsString("7891234567890");
    EXPECT_EQ(f->edCodigoBarras->Font().Color, ui::clRed);
    EXPECT_FALSE(f->edCodigoBarras->Hint().empty());
    dm->TabelaPrincipal.FieldByName("TIPO_CODBARRA")->SetAsInteger(-1);
    codigo.SetAsString("7891000315507");
    EXPECT_EQ(f->edCodigoBarras->Font().Color, ui::clOlive);
    EXPECT_EQ(f->edCodigoBarras->Hint(), "GTIN não registrado. Faça a consulta do GTIN para atualizar");
    dm->TabelaPrincipal.FieldByName("TIPO_CODBARRA")->SetAsInteger(13);
    codigo.SetAsString("7891000315507");
    EXPECT_EQ(f->edCodigoBarras->Font().Color, ui::clWindowText);
    EXPECT_EQ(f->edCodigoBarras->Hint(), "");
    dm->Desistir();
    ui::Free(f);
}

// Entering an edit: the commission boxes are open when the company pays
// commission per product ('P'); "Total de tributos" is the product's own
// figure, typed, when the company keeps its own tax figures.
TEST_F(FormProdutos, CommissionAndTaxBurdenFollowTheCompany) {
    ProdutoDaJanela(*bd, "COM-1");
    for (auto [tipo, origem, comissao, propria] :
         {std::tuple{"P", "1", true, true}, std::tuple{"F", "0", false, false}}) {
        SCOPED_TRACE(tipo);
        Executar(*bd, {std::string("update PARAMETROS set TIPOCOMI = '") + tipo + "'",
                       std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                   "('impostos.origem_tributos', 1, '") + origem + "') matching (NOME)"});
        auto dm = teste::NovoModulo<TDMProdutos>(*bd);
        auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
        f->Show();
        ASSERT_TRUE(dm->Localizar("CODIGO", "COM-1"));
        f->BtAlterar->Click();
        EXPECT_EQ(f->edComissao->Enabled(), comissao);
        EXPECT_EQ(f->edComissaoP->TabStop, comissao);
        EXPECT_EQ(f->edCargaTributaria->Enabled(), propria);
        EXPECT_EQ(f->edCargaTributaria->DataField(), propria ? "CARGA_TRIBUTARIA" : "CARGA_TRIBUTARIA2");
        dm->Desistir();
        ui::Free(f);
    }
    Executar(*bd, {"update CONFIGURACAO set VALOR = '0' where NOME = 'impostos.origem_tributos'"});
}

// One kind at a time: checking "Vacina" after "Agrotóxico" clears it and
// hides the notebook (no page for vaccines); "Combustível" shows page 4.
// The serial page follows "Controlar números de série", its groups the kind;
// the asset's use group shows for a "Bem" only.
TEST_F(FormProdutos, TheKindsDataAndSerialPagesFollowTheMarks) {
    ProdutoDaJanela(*bd, "ESP-1", ", TIPO", ", 8");
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "ESP-1"));
    EXPECT_EQ(f->PaginaDadosEspecificos(), -1);
    EXPECT_FALSE(f->TSSeriacao->TabVisible());
    f->BtAlterar->Click();
    f->PCEdicao->SetActivePage(f->TSDadosEspecificos);
    f->chkAgrotoxico->SetFocus();
    ui::SendKeyPress(f->chkAgrotoxico, U' ');
    ASSERT_EQ(dm->TabelaPrincipal.FieldByName("AGROTOXICO")->AsInteger(), 1);
    EXPECT_EQ(f->PaginaDadosEspecificos(), 0);
    f->chkVacina->SetFocus();
    ui::SendKeyPress(f->chkVacina, U' ');
    EXPECT_FALSE(f->chkAgrotoxico->Checked());
    EXPECT_EQ(f->PaginaDadosEspecificos(), -1);
    dm->TabelaPrincipal.FieldByName("COMBUSTIVEL")->SetAsString("1");
    EXPECT_EQ(f->PaginaDadosEspecificos(), 4);

    dm->TabelaPrincipal.FieldByName("SERIACAO")->SetAsString("1");
    EXPECT_TRUE(f->TSSeriacao->TabVisible());
    EXPECT_TRUE(f->gbDetalhes->Visible());
    EXPECT_TRUE(f->edQtdEstoqueSerie->Visible());
    dm->TabelaPrincipal.FieldByName("VEICULO")->SetAsString("1");
    EXPECT_TRUE(f->gbVeiculos->Visible());
    EXPECT_FALSE(f->gbDetalhes->Visible());
    EXPECT_FALSE(f->edQtdEstoqueSerie->Visible());
    EXPECT_EQ(f->PaginaDadosEspecificos(), 1);

    EXPECT_TRUE(f->TSAtivoImobilizado->TabVisible());
    EXPECT_TRUE(f->gbUtilizacaoBem->Visible());
    dm->dstProdutoAtivoImob.FieldByName("TIPO")->SetAsString("1");
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(8);
    EXPECT_FALSE(f->gbUtilizacaoBem->Visible());
    dm->Desistir();
    ui::Free(f);
}

// "Custo médio": the module's average cost on "&Calcular", "*****" for a user
// who does not see costs.
TEST_F(FormProdutos, TheAverageCostIsShownOnAskingAndMaskedWithoutTheRight) {
    ProdutoDaJanela(*bd, "MED-1");
    for (bool verCusto : {true, false}) {
        SCOPED_TRACE(verCusto);
        Usuario.Master = verCusto;
        Usuario.VerPCusto = verCusto;
        auto dm = teste::NovoModulo<TDMProdutos>(*bd);
        auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
        f->Show();
        ASSERT_TRUE(dm->Localizar("CODIGO", "MED-1"));
        EXPECT_EQ(f->edCustoMedio->Text(), "");
        f->Calcular1->Click();
        const std::string esperado =
            verCusto ? rtl::FormatFloat(",0.00##", dm->CustoMedio(rtl::Date()).ToDouble()) : std::string("*****");
        EXPECT_EQ(f->edCustoMedio->Text(), esperado);
        ui::Free(f);
    }
}

// The units grid: its marks are check boxes toggled while editing, a
// conversion contradicting the main unit is yellow and a bad barcode red;
// a provisional reference is red.
TEST_F(FormProdutos, TheGridsShowTheRowsToCheck) {
    ProdutoDaJanela(*bd, "UNI-1");
    Executar(*bd, {"delete from PRODUTOS_UNIDADES where PRODUTO = 'UNI-1'",
                   "insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS, PERMITIR_VENDA, "
                   "PERMITIR_VENDA_PDV, TRIBUTAVEL_NACIONAL, TRIBUTAVEL_EXPORTACAO, FRACIONADO) values ('UNI-1', "
                   "'CX', 1, '7891234567890', 1, 1, 0, 0, 0)"});
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "UNI-1"));
    f->BtAlterar->Click();
    f->PCEdicao->SetActivePage(f->TSDadosAdicionais);
    auto coluna = [](ui::TDBGrid* g, const std::string& campo) {
        for (int i = 0; i < g->Columns().Count(); ++i)
            if (g->Columns().Items(i)->FieldName() == campo) return i;
        return -1;
    };
    ui::TColor fundo = ui::clWindow;
    ui::TFont fonte;
    f->grdUnidades->CellColors(0, coluna(f->grdUnidades, "FATOR_CONVERSAO"), fundo, fonte);
    EXPECT_EQ(fundo, ui::clYellow);
    fonte = ui::TFont();
    f->grdUnidades->CellColors(0, coluna(f->grdUnidades, "CODIGO_BARRAS"), fundo, fonte);
    EXPECT_EQ(fonte.Color, ui::clRed);
    f->grdUnidades->CellColors(0, coluna(f->grdUnidades, "PRECO"), fundo, fonte);
    EXPECT_EQ(fundo, ui::clBtnFace);
    for (const char* marca : {"FRACIONADO", "TRIBUTAVEL_EXPORTACAO"}) {
        f->grdUnidades->SetSelectedIndex(coluna(f->grdUnidades, marca));
        EXPECT_TRUE(f->grdUnidades->ToggleCheckBox()) << marca;
        EXPECT_EQ(dm->dstUnidades.FieldByName(marca)->AsInteger(), 1) << marca;
    }
    dm->TBReferencias.Append();
    dm->TBReferencias.FieldByName("REFERENCIA")->SetAsString("PROVISORIA");
    dm->TBReferencias.FieldByName("FLAG_AUTOMATICO")->SetAsInteger(1);
    dm->TBReferencias.Post();
    fonte = ui::TFont();
    f->GrdReferencias->CellColors(f->GrdReferencias->Row(), 0, fundo, fonte);
    EXPECT_EQ(fonte.Color, ui::clRed);
    dm->Desistir();
    ui::Free(f);
}

// "Locação" offers the places already typed, trimmed, in order, blanks left
// out, and takes no more than the column holds.
TEST_F(FormProdutos, TheLocationListsThePlacesTyped) {
    ProdutoDaJanela(*bd, "LOC-1", ", LOCACAO", ", ' PRATELEIRA B '");
    ProdutoDaJanela(*bd, "LOC-2", ", LOCACAO", ", 'ARMARIO A'");
    ProdutoDaJanela(*bd, "LOC-3", ", LOCACAO", ", '  '");
    ProdutoDaJanela(*bd, "LOC-4", ", LOCACAO", ", 'ARMARIO A  '");
    auto dm = teste::NovoModulo<TDMProdutos>(*bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
    f->Show();
    const rtl::TStringList& itens = f->cbLocacao->Items();
    ASSERT_GE(itens.Count(), 2);
    EXPECT_EQ(itens.IndexOf("PRATELEIRA B"), itens.IndexOf("ARMARIO A") + 1);
    EXPECT_EQ(itens.IndexOf(""), -1);
    int armarios = 0;
    for (int i = 0; i < itens.Count(); ++i) armarios += itens[i] == "ARMARIO A";
    EXPECT_EQ(armarios, 1);
    EXPECT_EQ(f->cbLocacao->MaxLength(), dm->TabelaPrincipal.FieldByName("LOCACAO")->Size());
    EXPECT_GT(f->cbLocacao->MaxLength(), 0);
    ui::Free(f);
}

// Without other price tables the references grid stands where "Outros
// preços:" would be.
TEST_F(FormProdutos, WithoutOtherPricesTheReferencesTakeTheirPlace) {
    for (const char* usar : {"S", "N"}) {
        SCOPED_TRACE(usar);
        Executar(*bd, {std::string("update PARAMETROS set USARPRECOS = '") + usar + "'"});
        auto dm = teste::NovoModulo<TDMProdutos>(*bd);
        auto* f = ui::New<TFormProdutos>(nullptr, dm.get(), false);
        f->Show();
        const bool outros = std::string(usar) == "S";
        EXPECT_EQ(f->GrdDetalhe->Visible(), outros);
        EXPECT_EQ(f->lbOutrosPrecos->Visible(), outros);
        EXPECT_EQ(f->GrdReferencias->Parent() == f->pnOutrosPrecos, !outros);
        if (!outros) {
            EXPECT_EQ(f->GrdReferencias->Height(), 154);
        }
        ui::Free(f);
    }
    Executar(*bd, {"update PARAMETROS set USARPRECOS = 'S'"});
}

#ifdef QUARV_TESTE_QT
class FormProdutosJanela : public ui::qt::QtUiTest {};

// The register as a real window with a product shown (screenshot kept).
TEST_F(FormProdutosJanela, Screenshot) {
    teste::TAmbienteProdutos ambiente;
    db::TIBDatabase& bd = ambiente.bd;
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA, PVISTA) values ('JAN-1', 'PRODUTO NA JANELA', 5, 'PC', 1, 7001, 10, 15) "
                  "matching (CODIGO)"});
    auto* dm = ui::New<TDMProdutos>(nullptr, &bd);
    auto* f = ui::New<TFormProdutos>(nullptr, dm, false);
    f->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "JAN-1"));
    ui::Application().ProcessMessages();
    const std::string arquivo = OutputDir() + "/FormProdutos.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    // Each page shown, kept as its own screenshot.
    for (int i = 1; i < f->PCEdicao->PageCount(); ++i) {
        ui::TTabSheet* pagina = f->PCEdicao->Pages(i);
        if (!pagina->TabVisible()) continue;
        f->PCEdicao->SetActivePage(pagina);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormProdutos_Pagina" + std::to_string(i + 1) + ".png"));
    }
    // A serial-numbered fixed asset: its pages too, and each kind's page of
    // "Dados específicos".
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, TIPO, SERIACAO) values ('JAN-2', 'ATIVO COM SERIE', 5, 'PC', 1, 7001, 8, '1') "
                  "matching (CODIGO)"});
    ASSERT_TRUE(dm->Localizar("CODIGO", "JAN-2"));
    f->BtAlterar->Click();
    // One kind at a time, as the check boxes leave it.
    const char* anterior = nullptr;
    for (const char* kind : {"AGROTOXICO", "VEICULO", "ARMAMENTO", "MEDICAMENTO", "COMBUSTIVEL", "PAPEL_IMUNE", "VACINA"}) {
        if (anterior) dm->TabelaPrincipal.FieldByName(anterior)->SetAsString("0");
        dm->TabelaPrincipal.FieldByName(kind)->SetAsString("1");
        anterior = kind;
        for (int i : {2, 6, 7}) {
            f->PCEdicao->SetActivePage(f->PCEdicao->Pages(i));
            ui::Application().ProcessMessages();
            for (const std::string& falha : ui::qt::UnknownLayoutFaults(*f)) ADD_FAILURE() << kind << ": " << falha;
            EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormProdutos_" + kind + std::to_string(i + 1) +
                                                   ".png"));
        }
    }
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
}

// The same user's work in a real window, each page kept as a screenshot.
TEST_F(FormProdutosJanela, AUserCreatesAProductFromTheMenu) {
    teste::TAmbienteProdutos ambiente;
    db::TIBDatabase& bd = ambiente.bd;
    CriarProdutoPelaJanela(bd, *dialogs, ambiente.pastas.raiz, [](TFormProdutos& f, const std::string& nome) {
        ui::Application().ProcessMessages();
        const std::string arquivo = OutputDir() + "/" + nome + ".png";
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, arquivo));
    });
}
#endif

}  // namespace
