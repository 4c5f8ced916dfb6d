/*
 * Checks the finance windows and dialogs together with their modules on a test database:
 * receivables, payables, accounts, payment methods, the account chooser and the instalment split.
 * Each test on the main fixture starts from the same few titles and a master user. A modal window
 * is answered by a handler that has to be queued before the key or click that opens it. Tests that
 * change registers beyond the seeded titles mostly put them back themselves. The screenshot part
 * is compiled only for the Qt build and prepares its own data.
 */
#include "business/finance/UnitReceber.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ManutencaoReceberForm.h"
#include "business/finance/PagarDados.h"
#include "business/finance/ParcelarDialog.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/SelecionarContaContabil.h"
#include "business/finance/UnitPagar.h"
#include "business/finance/filtroConta.h"
#include "business/finance/ContasDados.h"
#include "business/finance/FormaPagamento.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/UnitContas.h"
#include "common/Funcoes.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/FiltrosTeste.h"
#include "framework/Interfaces.h"
#include "framework/JanelasCadastro.h"
#include "framework/UnitPesquisar.h"
#include "framework/VariantesTeste.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Receipts and payments are deleted before the titles they belong to. Each kind then gets one
// title tied to an origin and one without: V1 has invoice 77 and 123/1 none, payable 1 has
// purchase 12 and payable 2 none. Title 123/1 is worth 100, fell due 20 days ago and had 40
// received the day before that, so 60 is still open.
void Titulos(db::TIBDatabase& bd) {
    Executar(bd, {"delete from RECEBIMENTOS", "delete from RECEBER", "delete from PAGAMENTOS", "delete from PAGAR",
                  "insert into RECEBER (NUMDOC, CLIENTE, VALOR, DATAVENCTO, NUMFATURA, PROMOCIONAL, HISTORICO) values "
                  "('V1', 501, 50, current_date, 77, 0, 'VENDA 77')",
                  "insert into RECEBER (NUMDOC, CLIENTE, VALOR, DATAVENCTO, PROMOCIONAL, HISTORICO, TAXAJUROS, "
                  "TAXAMULTA, CARENCIA) values ('123/1', 501, 100, current_date - 20, 0, 'VENDA DE TESTE', 3, 2, 5)",
                  "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, CONFIRMADO, "
                  "RESPONSAVEL) values ('123/1', 1, current_date - 21, 40, 1, 99999, 1, 7)",
                  "insert into PAGAR (ID, NUMERO_DOCUMENTO, NOME_CREDOR, HISTORICO, DATAEMISSAO, DATALANCTO, "
                  "DATAVENCTO, VALOR, COMPRA) values (1, '0000012/01', 'FORNECEDOR', 'COMPRA 12', current_date, "
                  "current_date, current_date, 80, 12)",
                  "insert into PAGAR (ID, NUMERO_DOCUMENTO, NOME_CREDOR, HISTORICO, DATAEMISSAO, DATALANCTO, "
                  "DATAVENCTO, VALOR) values (2, '55', 'ENERGIA', 'LUZ', current_date, current_date, current_date, 90)",
                  "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, JUROPAGO, DESCONTO, CONTA) values "
                  "(2, 1, current_date, 50, 2, 0, 99999)"});
}

class FormsFinanceiro : public teste::TesteFinanceiro {
protected:
    // The base goes first because it supplies the database that Titulos fills. The global user is
    // copied before it is changed, and its code 7 is the one recorded on the seeded receipt.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Master = 1;
        Titulos(*bd);
    }
    // Undone in the reverse order of SetUp. Usuario is global, so without the copy going back
    // later tests would run as this master.
    void TearDown() override {
        Usuario = usuarioAntes;
        pastas.reset();
        TesteFinanceiro::TearDown();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    TUsuario usuarioAntes;
};

TEST_F(FormsFinanceiro, AReceivableFromASaleIsLockedAndATypedOneIsNot) {
    auto dm = teste::NovoModulo<TDMReceber>(*bd);
    // Passing false leaves the module with dm, so freeing the window does not free the module as
    // well.
    auto* form = ui::New<TFormReceber>(nullptr, dm.get(), false);
    form->Show();
    // Moving to the title raises the data change that sets the locks, so the expectations below
    // read the result of DSLocalDataChange.
    ASSERT_TRUE(dm->Localizar("NUMDOC", "V1"));
    EXPECT_FALSE(form->edValor->Enabled());
    EXPECT_FALSE(form->edVencimento->Enabled());
    EXPECT_FALSE(form->BtExcluir->Enabled());
    EXPECT_FALSE(form->edNumParc->Visible());
    ASSERT_TRUE(dm->Localizar("NUMDOC", "123/1"));
    EXPECT_TRUE(form->edValor->Enabled());
    // The seeded receipt holds 1. The tick comes from the text handler that ligarModulo put on the
    // field.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("CONFIRMADO")->DisplayText(), "☑");
    form->BtNovo->Click();
    EXPECT_TRUE(form->edNumParc->Visible()) << "instalments only while inserting";
    // The value travels through the spin box's OnChange to the module, which is where the number
    // of instalments is kept.
    form->edNumParc->SetValue(3);
    EXPECT_EQ(dm->FNumeroParcelas, 3);
    form->BtDesistir->Click();
    // Giving up ends the insertion, and the button update hides the box again.
    EXPECT_FALSE(form->edNumParc->Visible());
    ui::Free(form);
}

// The look-up frames follow the title's lock and search with the module;
// in the receipts F5 searches the column's register: the at-once methods
// for the method, the employees in the "Responsável" dialog. A user who is
// not a master sees who recorded each receipt first.
TEST_F(FormsFinanceiro, TheReceivableFormsLookUps) {
    InstalarJanelasCadastro();
    // The person needs a row in both tables, because the responsible is searched among the
    // employees and the name comes from the people register.
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (8601, 'COBRADOR JOAO') "
                   "matching (CODIGO)",
                   "update or insert into FUNCIONARIOS (CODIGO) values (8601) matching (CODIGO)"});
    // Queues the answer to one search window: list everything, check that one code is not offered
    // when asked to, then pick the other. One call serves one search, so it is repeated before
    // each F5.
    auto escolher = [this](std::string valor, std::string ausente) {
        // The two codes are captured by value because the handler runs later, after escolher has
        // returned.
        dialogs->ExpectModal("FormPesquisar", [=](ui::TCustomForm& janela) {
            auto& p = dynamic_cast<TFormPesquisar&>(janela);
            p.edPesquisa->SetText("");
            p.Pesquisar();
            if (!ausente.empty()) {
                EXPECT_FALSE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(ausente))) << ausente;
            }
            // A failed ASSERT leaves only this handler. OK is then not pressed, and the failure
            // names the missing code.
            ASSERT_TRUE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(valor))) << valor;
            p.BtnOKClick();
        });
    };
    auto dm = teste::NovoModulo<TDMReceber>(*bd);
    auto* form = ui::New<TFormReceber>(nullptr, dm.get(), false);
    form->Show();
    db::TIBDataSet& r = dm->TabelaDetalhe;
    ASSERT_TRUE(dm->Localizar("NUMDOC", "V1"));
    EXPECT_FALSE(form->FrameDevedor->Enabled()) << "a title from a sale";
    ASSERT_TRUE(dm->Localizar("NUMDOC", "123/1"));
    EXPECT_TRUE(form->FrameFormaPagto->Enabled());
    // The title must be in editing before the searches, since what is picked is written into its
    // fields.
    dm->Alterar();
    escolher("6", "");
    ui::SendKeyDown(form->FrameFormaPagto->edCodigo, ui::VK_F5);
    // The abbreviation box shows BOL for method 6 without being typed in, so the search filled the
    // related fields as well as the code.
    EXPECT_EQ(form->edSiglaFP->Text(), "BOL");

    form->GrdDetalhe->SetSelectedField(r.FieldByName("FORMA_PAGAMENTO"));
    // Method 2 must be on offer and method 3 must not, which shows that the receipts' search is
    // narrower than the title's.
    escolher("2", "3");
    ui::SendKeyDown(form->GrdDetalhe, ui::VK_F5);
    EXPECT_EQ(r.FieldByName("FORMA_PAGAMENTO")->AsInteger(), 2);
    form->GrdDetalhe->SetSelectedField(r.FieldByName("DESCRICAO_RESPONSAVEL"));
    dialogs->ExpectModal("dlgResponsavel", [&](ui::TCustomForm& f) {
        // Queued from inside the dialog's handler, so the search is expected only once the dialog
        // is open and its own F5 can ask for it.
        escolher("8601", "");
        ui::SendKeyDown(dynamic_cast<TdlgResponsavel&>(f).frameEdicaoResponsavel->edCodigo, ui::VK_F5);
        f.SetModalResult(ui::mrOk);
    });
    ui::SendKeyDown(form->GrdDetalhe, ui::VK_F5);
    EXPECT_EQ(r.FieldByName("RESPONSAVEL")->AsInteger(), 8601);
    EXPECT_EQ(r.FieldByName("NOME_RESPONSAVEL")->AsString(), "COBRADOR JOAO");
    // The edits are dropped before the window goes, so the same module can serve the next one.
    dm->Desistir();
    ui::Free(form);

    // The column order is settled while the window is built, so the user has to change before the
    // new window is made. It need not be shown for the check.
    Usuario.Master = 0;
    form = ui::New<TFormReceber>(nullptr, dm.get(), false);
    EXPECT_EQ(form->GrdDetalhe->Columns()[0]->FieldName(), "DESCRICAO_RESPONSAVEL");
    ui::Free(form);
}

// The renegotiations tab reads its list when shown, once per title, and
// again for each title reached while it shows: empty for a title never
// renegotiated. Opening one needs the menu entry.
TEST_F(FormsFinanceiro, TheRenegotiationsTab) {
    // The amounts fit the seeded title: 60 still open plus a fine of 2 and interest of 1.50 makes
    // 63.50. V1 gets no row, so it stands for the empty list.
    Executar(*bd, {"delete from RENEGOCIACAO_RECEBER_TITULO", "delete from RENEGOCIACAO_RECEBER",
                   "insert into RENEGOCIACAO_RECEBER (NUMERO, DATA) values (12, current_date)",
                   "insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_MULTA, VALOR_JUROS, VALOR_DESCONTO, "
                   "TAXA_COBRANCA, VALOR_COMISSAO, VALOR_RENEGOCIADO) values (12, '123/1', 2, 1.5, 0, 0, 0, 63.5)"});
    auto dm = teste::NovoModulo<TDMReceber>(*bd);
    auto* form = ui::New<TFormReceber>(nullptr, dm.get(), false);
    form->Show();
    ASSERT_TRUE(dm->Localizar("NUMDOC", "V1"));
    EXPECT_FALSE(dm->RenegociacoesCarregadas()) << "nothing read before the tab is shown";
    // The tab is chosen as a user would do it, so the page control's OnChange runs and the module
    // learns that the list is showing.
    form->PCEdicao->UserSelect(form->TSRenegociacoes);
    ASSERT_TRUE(dm->qryRenegociacoes.Active());
    EXPECT_TRUE(dm->qryRenegociacoes.IsEmpty());
    // With an empty list the double click must return quietly. The same action throws further down
    // once there is a row, so the permission is asked for only when there is something to open.
    form->grdRenegociacoes->OnDblClick(form->grdRenegociacoes);   // nothing to open
    // While the tab shows, the next title's list is read as it comes.
    ASSERT_TRUE(dm->Localizar("NUMDOC", "123/1"));
    EXPECT_TRUE(dm->RenegociacoesCarregadas());
    ASSERT_EQ(dm->qryRenegociacoes.RecordCount(), 1);
    // The number is stored as 12 and shown padded with zeros to seven digits.
    EXPECT_EQ(dm->qryRenegociacoes.FieldByName("NUMERO")->DisplayText(), "0000012");
    EXPECT_EQ(dm->qryRenegociacoes.FieldByName("VALOR_MULTA")->AsCurrency(), rtl::Currency(2));
    EXPECT_EQ(dm->qryRenegociacoes.FieldByName("VALOR_RENEGOCIADO")->DisplayText(), "63,50");
    try {
        dm->AbrirRenegociacao();
        // Reached only if nothing was thrown, so a missing permission check fails the test instead
        // of passing unnoticed.
        ADD_FAILURE() << "no main menu: no permission";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Usuário sem permissão para esta operação");
    }
    // On another tab a scroll forgets the list, read again when it shows.
    form->PCEdicao->UserSelect(form->PCEdicao->Pages(0));
    ASSERT_TRUE(dm->Localizar("NUMDOC", "V1"));
    EXPECT_FALSE(dm->RenegociacoesCarregadas());
    ui::Free(form);
}

// A window the menu opens makes its module when created: its renegotiations
// tab lists that module's renegotiations, titled with their captions.
TEST_F(FormsFinanceiro, TheMenusWindowListsItsOwnModulesRenegotiations) {
    // No module is passed and the window is not shown, yet the module must be there already:
    // creating the window is enough to make it.
    auto* form = ui::New<TFormReceber>(nullptr);
    auto* dm = form->DMReceber();
    ASSERT_NE(dm, nullptr);
    ASSERT_NE(form->grdRenegociacoes->DataSource(), nullptr);
    // The addresses are compared, so a source left unconnected or tied to another module's query
    // would fail.
    EXPECT_EQ(form->grdRenegociacoes->DataSource()->DataSet(), &dm->qryRenegociacoes);
    std::vector<std::string> titulos;
    for (int i = 0; i < form->grdRenegociacoes->Columns().Count(); ++i)
        titulos.push_back(form->grdRenegociacoes->Columns()[i]->TitleCaption());
    // The titles follow the order in which the window lays out its columns. They come from the
    // labels of the module's fields, and the test opens no list to get them.
    EXPECT_EQ(titulos, (std::vector<std::string>{"Renegociação nº", "Data", "Multa R$", "Juros R$", "Desconto R$",
                                                  "Taxa cob. R$", "Comissão R$", "Valor renegociado R$"}));
    ui::Free(form);
}

// The title's printouts take this station's settings: the trade bill the
// per-user value over the all-users one, the boleto each key of its section
// again for this database. Unregistered, they are not available; without a
// title they do nothing.
TEST_F(FormsFinanceiro, ThePrintoutsOfATitle) {
    auto dm = teste::NovoModulo<TDMReceber>(*bd);
    // An empty set clears anything registered earlier, so the first part starts with no printout
    // available.
    RegistrarImpressoesReceber({});
    // The module looks for a title before it looks for the printout, so with neither of them it
    // returns instead of throwing.
    EXPECT_NO_THROW(dm->ImprimirDuplicata()) << "no title";
    ASSERT_TRUE(dm->Localizar("NUMDOC", "123/1"));
    EXPECT_THROW(dm->ImprimirDuplicata(), EServicoIndisponivel);
    EXPECT_THROW(dm->ImprimirBoleto(), EServicoIndisponivel);
    EXPECT_THROW(dm->ImprimirPromissoria(), EServicoIndisponivel);

    // The numbers start at -1, which none of the settings below use, so a printout that was not
    // called would show.
    int tipo = -1, formulario = -1;
    std::string layout, numdoc;
    TPedidoBoletoReceber boleto;
    TImpressoesReceber imp;
    // The handlers write to locals of this test by reference, which is why the registration is
    // emptied again at the end. The order of the arguments differs: the trade bill takes the
    // layout before the document, the promissory note after it.
    imp.Duplicata = [&](int t, const std::string& l, const std::string& n) { tipo = t, layout = l, numdoc = n; };
    imp.Promissoria = [&](int f, const std::string& n, const std::string& l) { formulario = f, numdoc = n, layout = l; };
    imp.Boleto = [&](const TPedidoBoletoReceber& p) { boleto = p; };
    RegistrarImpressoesReceber(imp);
    {
        // The block closes the file before anything is printed, so the settings are on disk when
        // the module reads them.
        quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
        comum.WriteInteger("Duplicata", "TipoImpressao", 3);
        comum.WriteString("Duplicata", "Layout", "/modelos/todos.ldp");
        comum.UpdateFile();
    }
    // The user's file has no section for the trade bill yet, so both values come from the shared
    // one.
    dm->ImprimirDuplicata();
    EXPECT_EQ(tipo, 3);
    EXPECT_EQ(layout, "/modelos/todos.ldp");
    EXPECT_EQ(numdoc, "123/1");
    {
        rtl::TIniFile usuario(ArquivoIniUsuario());
        usuario.WriteInteger("Duplicata", "TipoImpressao", 2);
        usuario.WriteInteger("Boleto", "Formulario", 1);
        usuario.WriteInteger("Boleto", "Modelo", 4);
        // The section with the database's name overrides key by key. It holds only Formulario, so
        // 2 replaces the general 1, while Modelo stays at the 4 of the plain section and the 9
        // under another database's name is ignored.
        usuario.WriteInteger(NomeBaseDados() + ".Boleto", "Formulario", 2);
        usuario.WriteInteger("OUTRA.Boleto", "Modelo", 9);
        usuario.WriteInteger("Promissoria", "Formulario", 1);
        usuario.WriteString("Promissoria", "Layout", "/modelos/nota.lpr");
        usuario.UpdateFile();
    }
    // The title has not been selected again, so the new value shows that the settings are read at
    // each print and not kept from the first.
    dm->ImprimirDuplicata();
    EXPECT_EQ(tipo, 2) << "the user's own setting wins";
    dm->ImprimirBoleto();
    EXPECT_EQ(boleto.Formulario, 2) << "this database's section";
    EXPECT_EQ(boleto.Modelo, 4) << "another database's section is not read";
    EXPECT_EQ(boleto.NumDoc, "123/1");
    dm->ImprimirPromissoria();
    EXPECT_EQ(formulario, 1);
    EXPECT_EQ(layout, "/modelos/nota.lpr");
    // Must run before the locals captured above go out of scope, or a later print would call
    // handlers that refer to them.
    RegistrarImpressoesReceber({});
}

// "Manutenção" opens the maintenance window on the form's own module; a
// second press brings that window forward instead of opening another.
TEST_F(FormsFinanceiro, TheMaintenanceButtonOpensOneWindowOnTheFormsModule) {
    auto dm = teste::NovoModulo<TDMReceber>(*bd);
    auto* form = ui::New<TFormReceber>(nullptr, dm.get(), false);
    form->Show();
    EXPECT_EQ(form->btnManutencao->Caption(), "Manutenção");
    form->btnManutencao->Click();
    // Looks through all open windows and collects those of the maintenance class, so the test can
    // check both how many there are and which ones.
    auto contar = [] {
        std::vector<TFormManutencaoReceber*> r;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* f = dynamic_cast<TFormManutencaoReceber*>(ui::Screen().Forms(i))) r.push_back(f);
        return r;
    };
    ASSERT_EQ(contar().size(), 1u);
    TFormManutencaoReceber* m = contar().front();
    EXPECT_EQ(m->DMReceber(), dm.get());
    EXPECT_TRUE(m->Visible());
    EXPECT_EQ(m->Caption(), "Manutenção de Contas a Receber");
    // OK in that window runs its selection, and the query that opens belongs to the module shared
    // with the receivable's window.
    m->btnOk->Click();
    EXPECT_TRUE(dm->qrySelecao.Active());
    form->btnManutencao->Click();
    // Comparing the whole list with the one pointer checks two things at once: no second window
    // appeared, and the first was not replaced.
    EXPECT_EQ(contar(), std::vector<TFormManutencaoReceber*>{m});
    // It has no owner to free it, so the test does, and before the module it works on goes away.
    ui::Free(m);
    ui::Free(form);
}

TEST_F(FormsFinanceiro, ThePayablesFormFollowsThePurchaseRules) {
    auto dm = teste::NovoModulo<TDMPagar>(*bd);
    auto* form = ui::New<TFormPagar>(nullptr, dm.get(), false);
    form->Show();
    // Payable 1 names purchase 12, so its value and number are locked and it cannot be deleted.
    // Payable 2 has no purchase and stays open.
    ASSERT_TRUE(dm->Localizar("ID", "1"));
    EXPECT_FALSE(form->edValor->Enabled());
    EXPECT_FALSE(form->edNumeroDoc->Enabled());
    EXPECT_FALSE(form->BtExcluir->Enabled());
    ASSERT_TRUE(dm->Localizar("ID", "2"));
    EXPECT_TRUE(form->edValor->Enabled());
    // Payable 2 has a seeded payment, so there is something to print a receipt for.
    EXPECT_TRUE(form->Imprimirrecibo1->Enabled());
    ui::Free(form);
}

// The payables window's look-ups: the creditor and cost-centre panels (F5
// their searches), the payments grid's F5 and ellipsis (the method's search,
// the responsible dialog, the account chooser, only while editing), and the
// purchase's document shown only when there is one.
TEST_F(FormsFinanceiro, ThePayablesFormLooksUpCreditorCostCentreAndPayments) {
    // Purchase 12 now exists with an instalment DUP-1 on method 6. Payable 1 points to that
    // purchase, which gives the window an original document to show.
    Executar(*bd, {"update or insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, DATAENTRADA) values "
                   "(12, 'CP', 0, 502, current_date) matching (NUMPEDIDO)",
                   "update or insert into PCCOMPRA (NUMPEDIDO, PARCELA, NUMERO_DOC, FORMA_PAGAMENTO) values "
                   "(12, 1, 'DUP-1', 6) matching (NUMPEDIDO, PARCELA)",
                   "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('ADM', 'ADMINISTRATIVO') "
                   "matching (CODIGO)",
                   "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values "
                   "(990300, 'F', 'PAGADOR DA LOJA') matching (CODIGO)",
                   "update or insert into FUNCIONARIOS (CODIGO, MATRICULA) values (990300, 'PAGADOR') "
                   "matching (CODIGO)"});
    auto escolher = [&](const std::string& valor) {
        dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", valor));
    };
    auto dm = teste::NovoModulo<TDMPagar>(*bd);
    auto* form = ui::New<TFormPagar>(nullptr, dm.get(), false);
    form->Show();
    EXPECT_EQ(form->FrameFornecedor->Caption(), "Credor:");
    EXPECT_EQ(form->FrameFornecedor->CampoCodigo(), "FORNECEDOR");
    EXPECT_EQ(form->FrameFornecedor->CampoNome(), "NOME_FORNECEDOR");
    EXPECT_EQ(form->FrameCCusto->Caption(), "Centro de Custo");
    EXPECT_EQ(form->FrameCCusto->CampoCodigo(), "CENTRO_CUSTO");
    EXPECT_EQ(form->FrameCCusto->CampoNome(), "DESCRICAO_CCUSTO");
    EXPECT_EQ(form->FrameCCusto->DataSource(), &form->DSLocal);
    ASSERT_TRUE(dm->Localizar("ID", "1"));
    EXPECT_FALSE(form->FrameFornecedor->edCodigo->Enabled()) << "a purchase's creditor stays";
    EXPECT_FALSE(form->FrameCCusto->edCodigo->Enabled());
    EXPECT_TRUE(form->edDocOrigem->Visible());
    // The text joins the method's abbreviation and the instalment's number: BOL for method 6, then
    // DUP-1.
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("DOC_ORIGEM")->AsString(), "BOL-DUP-1");
    ASSERT_TRUE(dm->Localizar("ID", "2"));
    EXPECT_FALSE(form->edDocOrigem->Visible()) << "no purchase document";
    EXPECT_FALSE(form->lbDocOrigem->Visible());
    EXPECT_TRUE(form->FrameFornecedor->edCodigo->Enabled());

    // F5 on the account column of a payable not being edited does nothing.
    ui::TDBGrid& grade = *form->GrdDetalhe;
    grade.SetFocus();   // entering the grid selects its first column
    grade.SetSelectedField(dm->TabelaDetalhe.FieldByName("DESCRICAO_CONTA"));
    // The payable has not been put into editing yet and no modal window has been queued, so the
    // key must leave everything as it was.
    ui::SendKeyDown(&grade, ui::VK_F5);
    // Both directions are checked: the two chooser columns have the ellipsis and no other column
    // does.
    for (int i = 0; i < grade.Columns().Count(); ++i) {
        const std::string& n = grade.Columns()[i]->FieldName();
        EXPECT_EQ(grade.Columns()[i]->ButtonStyle == ui::TColumn::cbsEllipsis,
                  n == "DESCRICAO_CONTA" || n == "DESC_RESPONSAVEL")
            << n;
    }

    form->BtAlterar->Click();
    escolher("502");
    form->FrameFornecedor->edCodigo->SetFocus();
    ui::SendKeyDown(form->FrameFornecedor->edCodigo, ui::VK_F5);
    // One pick fills the code and the name together. The name box is then closed, because the name
    // now follows the register.
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger(), 502);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME_CREDOR")->AsString(), "FORNECEDOR DOIS");
    EXPECT_FALSE(form->cbNomeCredor->Enabled()) << "a registered creditor";
    // Clearing the code makes the creditor a free one again, so its name can be typed.
    dm->TabelaPrincipal.FieldByName("FORNECEDOR")->Clear();
    EXPECT_TRUE(form->cbNomeCredor->Enabled());
    escolher("ADM");
    form->FrameCCusto->edCodigo->SetFocus();
    ui::SendKeyDown(form->FrameCCusto->edCodigo, ui::VK_F5);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("DESCRICAO_CCUSTO")->AsString(), "ADMINISTRATIVO");

    // The payment's method (F5 on its acronym) and its responsible (the
    // ellipsis: the dialog, whose F5 searches the employees).
    escolher("2");
    grade.SetFocus();   // entering the grid selects its first column
    grade.SetSelectedField(dm->TabelaDetalhe.FieldByName("SIGLA_FP"));
    ui::SendKeyDown(&grade, ui::VK_F5);
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->AsInteger(), 2);
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("DESCRICAO_FP")->AsString(), "CHEQUE À VISTA");
    dialogs->ExpectModal("dlgResponsavel", [&](ui::TCustomForm& f) {
        auto& r = dynamic_cast<TdlgResponsavel&>(f);
        EXPECT_EQ(r.frameEdicaoResponsavel->DataSource(), &form->DsDetalhe);
        EXPECT_EQ(r.frameEdicaoResponsavel->CampoCodigo(), "RESPONSAVEL");
        EXPECT_EQ(r.frameEdicaoResponsavel->CampoNome(), "NOME_RESPONSAVEL");
        // The search is started directly on the frame while the dialog is still open, and the
        // dialog is then closed by its own button.
        r.frameEdicaoResponsavel->Pesquisar(nullptr);
        r.btnFechar->Click();
    });
    // Queued after the dialog's handler because the windows open in that order: first the dialog,
    // then the search that starts inside it.
    escolher("990300");
    grade.SetSelectedField(dm->TabelaDetalhe.FieldByName("DESC_RESPONSAVEL"));
    grade.EditButtonClick();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("RESPONSAVEL")->AsInteger(), 990300);
    // The column joins the code with the employee's MATRICULA, not with the person's name.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("DESC_RESPONSAVEL")->AsString(), "990300 - PAGADOR");
    form->BtDesistir->Click();
    ui::Free(form);
    // The instalment goes before the purchase it belongs to. The fixture does not reset these
    // tables, so the test removes its own rows.
    Executar(*bd, {"delete from PCCOMPRA where NUMPEDIDO = 12", "delete from COMPRAS where NUMPEDIDO = 12"});
}

// The expense (revenue) and group boxes list what the registers hold, a
// group's expenses once a group is chosen, typed text only where the company
// allows it; the creditor box offers the names already used.
TEST_F(FormsFinanceiro, ExpenseGroupAndCreditorBoxesListTheRegisters) {
    // Groups are written before the expenses that refer to them. The last row switches typed text
    // off for the payables part of the test.
    Executar(*bd, {"update or insert into GRUPO (GRUPO) values ('UTILIDADES') matching (GRUPO)",
                   "update or insert into GRUPO (GRUPO) values ('VENDAS') matching (GRUPO)",
                   "update or insert into DESPESA (DESPESA, GRUPO) values ('ENERGIA ELETRICA', 'UTILIDADES') matching "
                   "(DESPESA)",
                   "update or insert into DESPESA (DESPESA, GRUPO) values ('MERCADORIAS', 'VENDAS') matching (DESPESA)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('contabil.permitir_edicao_despesa_grupo', 0, '0') matching (NOME)"});
    // Joins a box's items with commas, so that a whole list can be compared, or searched, as one
    // text.
    auto itens = [](const ui::TComboBox& c) {
        std::string r;
        for (int i = 0; i < c.Items().Count(); ++i) r += (r.empty() ? "" : ",") + c.Items()[i];
        return r;
    };
    auto dm = teste::NovoModulo<TDMPagar>(*bd);
    auto* form = ui::New<TFormPagar>(nullptr, dm.get(), false);
    form->Show();
    // Called by hand so that the test does not depend on the window system activating the window.
    form->FormActivate(form);
    ui::TComboBox& despesa = *form->DespesaGrupo.Despesa;
    EXPECT_EQ(despesa.Style(), ui::csDropDownList);
    EXPECT_NE(itens(despesa).find("ENERGIA ELETRICA"), std::string::npos);
    EXPECT_NE(itens(despesa).find("MERCADORIAS"), std::string::npos);
    EXPECT_NE(itens(*form->DespesaGrupo.Grupo).find("UTILIDADES"), std::string::npos);
    form->cbNomeCredor->OnEnter(form->cbNomeCredor);
    // The two names come from the two seeded payables and are listed alphabetically, not in the
    // order they were inserted.
    EXPECT_EQ(itens(*form->cbNomeCredor), "ENERGIA,FORNECEDOR");
    ASSERT_TRUE(dm->Localizar("ID", "2"));
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("GRUPO")->SetAsString("UTILIDADES");
    // With the group set the list shrinks to its one expense; MERCADORIAS belongs to VENDAS and
    // drops out.
    EXPECT_EQ(itens(despesa), "ENERGIA ELETRICA");
    dm->Desistir();
    ui::Free(form);

    // With the setting's row gone, the receivables part below runs on the default, which allows
    // typing.
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'contabil.permitir_edicao_despesa_grupo'"});
    auto receber = teste::NovoModulo<TDMReceber>(*bd);
    auto* formReceber = ui::New<TFormReceber>(nullptr, receber.get(), false);
    formReceber->Show();
    formReceber->FormActivate(formReceber);
    EXPECT_EQ(formReceber->ReceitaGrupo.Despesa->Style(), ui::csDropDown) << "typed text allowed by default";
    EXPECT_EQ(formReceber->ReceitaGrupo.Despesa->Name(), "cbReceita");
    // Revenue and expense share one register, so the item seeded for the payables is listed here
    // too.
    EXPECT_NE(itens(*formReceber->ReceitaGrupo.Despesa).find("MERCADORIAS"), std::string::npos);
    ui::Free(formReceber);
}

TEST_F(FormsFinanceiro, TheAccountChooser) {
    // The cash desk, account 99999, is kept and one bank account is added, so each kind has
    // exactly one account to choose.
    Executar(*bd, {"delete from CONTAS where CODIGO <> 99999",
                   "insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values (7, 1, 'B', '4567-8', '001')"});
    auto* dlg = ui::New<TFormSelecionarContaContabil>(nullptr, bd);
    dlg->SetConta(99999);
    EXPECT_TRUE(dlg->rbCaixa->Checked());
    // While the cash desk is chosen the bank account's number is closed, because the answer is
    // already known to be 99999.
    EXPECT_FALSE(dlg->FrameConta->edNumConta->Enabled());
    EXPECT_EQ(dlg->GetConta(), 99999);
    dlg->rbBanco->SetChecked(true);
    dlg->AplicarEscolha();
    // The bank side is chosen with no account given, so OK must refuse instead of returning an
    // empty account.
    EXPECT_THROW(dlg->btnOkClick(), rtl::Exception) << "Conta inválida";
    dlg->FrameConta->edNumConta->SetText("4567-8");
    // The typed number is looked up and answered with the account's code: 4567-8 gives 7, and the
    // bank's name comes with it.
    EXPECT_EQ(dlg->GetConta(), 7);
    EXPECT_EQ(dlg->FrameConta->edNomeBanco->Text(), "BANCO DO BRASIL");
    // The quotes are part of the text being looked up. No account has that number, so the answer
    // is 0.
    dlg->FrameConta->edNumConta->SetText("x' or '1'='1");
    EXPECT_EQ(dlg->GetConta(), 0);
    // The way back: from the code the dialog finds the kind and the number, and the bank option is
    // ticked without a click.
    dlg->SetConta(7);
    EXPECT_TRUE(dlg->rbBanco->Checked());
    EXPECT_EQ(dlg->FrameConta->edNumConta->Text(), "4567-8");
    dlg->FrameConta->edNumConta->SetText("CAIXA");
    EXPECT_EQ(dlg->FrameConta->CodigoConta, 0) << "the cash desk is not offered by default";
    ui::Free(dlg);
}

#ifdef QUARV_TESTE_QT
class FormsFinanceiroJanela : public ui::qt::QtUiTest {};

// A shown window's screenshot kept, its layout checked.
void Fotografar(ui::TCustomForm& form, const std::string& arquivo) {
    // Waiting events are handled first, so the window is laid out and painted before its picture
    // is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(form, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
}

// Opens a register's window on one record and keeps its screenshot.
template <class TModulo, class TForm>
void Capturar(db::TIBDatabase& bd, const char* campo, const char* valor, const std::string& arquivo) {
    auto dm = teste::NovoModulo<TModulo>(bd);
    auto* form = ui::New<TForm>(nullptr, dm.get(), false);
    form->Show();
    // An EXPECT and not an ASSERT, so a record that is not found still gets its picture and the
    // window is still freed.
    EXPECT_TRUE(dm->Localizar(campo, valor)) << arquivo;
    Fotografar(*form, arquivo);
    ui::Free(form);
}

// The finance windows as real windows (screenshots kept): a receivable, a
// payable, an account with a wallet and group access, a method with rates
// for 1, 3 and 6 instalments.
TEST_F(FormsFinanceiroJanela, Screenshots) {
    // This fixture does not share the other one's SetUp, so the temporary folders, the titles and
    // the user are prepared here and put back at the end.
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseFinanceiro();
    Titulos(bd);
    const TUsuario antes = Usuario;
    Usuario.Master = 1;
    // Account 8 comes before the wallet and the group access that refer to it. The rates belong to
    // method 4, the one photographed with its instalments.
    Executar(bd, {"insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, DESCRICAO) values "
                  "(8, 1, 'B', '9876-5', '001', 'CONTA MOVIMENTO')",
                  "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO) values (8, '17', 0, '123456')",
                  "insert into CONTA_GRUPO (CONTA, GRUPO, NIVEL) values (8, 'A', 1)",
                  "insert into FORMA_PAGAMENTO_TAXA (CODIGO, NUM_PARCELAS, TAXA_ADM) values (4, 1, 2.5)",
                  "insert into FORMA_PAGAMENTO_TAXA (CODIGO, NUM_PARCELAS, TAXA_ADM) values (4, 3, 3.25)",
                  "insert into FORMA_PAGAMENTO_TAXA (CODIGO, NUM_PARCELAS, TAXA_ADM) values (4, 6, 4)"});
    Capturar<TDMReceber, TFormReceber>(bd, "NUMDOC", "123/1", OutputDir() + "/FormReceber.png");
    Capturar<TDMPagar, TFormPagar>(bd, "ID", "2", OutputDir() + "/FormPagar.png");
    Capturar<TDMContas, TFormContas>(bd, "CODIGO", "8", OutputDir() + "/FormContas.png");
    Capturar<TDMFormaPagamento, TFormFormaPagamento>(bd, "CODIGO", "4", OutputDir() + "/FormFormaPagamento.png");
    // Method 1 is photographed as well because the at-once methods show a different panel from the
    // term ones.
    Capturar<TDMFormaPagamento, TFormFormaPagamento>(bd, "CODIGO", "1", OutputDir() + "/FormFormaPagamentoAVista.png");
    // The split dialog and the account chooser with its account frame.
    auto* parcelar = ui::New<TdlgParcelar>(nullptr, &bd);
    parcelar->SetQuantidadeParcelas(3);
    // The last day of January makes the following due dates fall in a shorter month.
    parcelar->SetPrimeiroVencimento(rtl::EncodeDate(2027, 1, 31));
    parcelar->SetFormaPagamento(4);
    parcelar->Show();
    Fotografar(*parcelar, OutputDir() + "/dlgParcelar.png");
    ui::Free(parcelar);
    auto* escolha = ui::New<TFormSelecionarContaContabil>(nullptr, &bd);
    escolha->SetConta(8);
    escolha->Show();
    Fotografar(*escolha, OutputDir() + "/FormSelecionarContaContabil.png");
    ui::Free(escolha);
    // Removed in the reverse order, with the account last, since the wallet and the group access
    // refer to it.
    Executar(bd, {"delete from FORMA_PAGAMENTO_TAXA where CODIGO = 4", "delete from CONTA_GRUPO where CONTA = 8",
                  "delete from CARTEIRAS_BANCARIAS where CODIGO = 8", "delete from CONTAS where CODIGO = 8"});
    Usuario = antes;
}
#endif

}  // namespace

#include "business/finance/FormaPagamento.h"
#include "business/finance/UnitContas.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/ContasDados.h"

namespace {

// A third of 100 is cut to 33.33; three of those make 99.99, and the missing cent goes to the
// first instalment, giving 33.34. The raw values carry four decimals, so 33.34 is 333400. Zero
// instalments give an empty list instead of a division by zero.
TEST(Parcelar, TheShareIsCutToCentsAndTheRemainderGoesFirst) {
    const auto p = DividirEmParcelas(rtl::Currency(100), 3);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], rtl::Currency::FromRaw(333400));
    EXPECT_EQ(p[1], rtl::Currency::FromRaw(333300));
    EXPECT_EQ(p[2], rtl::Currency::FromRaw(333300));
    EXPECT_TRUE(DividirEmParcelas(rtl::Currency(10), 0).empty());
}

TEST_F(FormsFinanceiro, TheSplitDialogOnlyCollects) {
    // Method 4 is turned into an agreement with person 502 for this test, so that the dialog has a
    // recipient other than the default to find.
    Executar(*bd, {"update FORMA_PAGAMENTO set TIPO = 1, TIPO_CONVENIO = 1, PESSOA = 502 where CODIGO = 4"});
    auto* dlg = ui::New<TdlgParcelar>(nullptr, bd);
    dlg->SetDestinatarioPadrao(501);
    dlg->SetFormaPagamento(4);   // a card administrator's term method
    // The method's own person takes precedence over the default of 501 set before it.
    EXPECT_EQ(dlg->GetDestinatario(), 502);
    dlg->SetFormaPagamento(5);   // term without agreement: the default
    EXPECT_EQ(dlg->GetDestinatario(), 501);
    dlg->SetFormaPagamento(77);  // unknown: unchanged
    // The recipient was already 501, and an unknown method must neither clear it nor raise an
    // error.
    EXPECT_EQ(dlg->GetDestinatario(), 501);
    dlg->SetQuantidadeParcelas(0);
    // No instalments is refused at OK, not while the number is being set.
    EXPECT_THROW(dlg->btnOkClick(), rtl::Exception);
    dlg->SetQuantidadeParcelas(3);
    dlg->SetPrimeiroVencimento(rtl::EncodeDate(2027, 1, 31));
    EXPECT_EQ(dlg->GetPrimeiroVencimento(), rtl::EncodeDate(2027, 1, 31));
    // The interval was not set by the test, so 30 is the dialog's own starting value.
    EXPECT_EQ(dlg->GetIntervalo(), 30);
    ui::Free(dlg);
    // The fixture reseeds titles but not payment methods, so method 4 is put back here for the
    // tests that follow.
    Executar(*bd, {"update FORMA_PAGAMENTO set TIPO = 0, TIPO_CONVENIO = 0, PESSOA = null where CODIGO = 4"});
}

TEST_F(FormsFinanceiro, BuiltInMethodsKeepTheirNamesAndTheCashDeskItsKind) {
    auto dm = teste::NovoModulo<TDMFormaPagamento>(*bd);
    auto* form = ui::New<TFormFormaPagamento>(nullptr, dm.get(), false);
    form->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "5"));
    EXPECT_FALSE(form->edDescricao->Enabled());
    EXPECT_FALSE(form->BtExcluir->Enabled());
    // Method 5 is a term method, so its panel shows in place of the at-once one; method 1 below is
    // the opposite case.
    EXPECT_TRUE(form->pnAPrazo->Visible());
    EXPECT_FALSE(form->pnAVista->Visible());
    // A bank method with no account of its own (the debit card as it ships)
    // says what the counter asks of it; the cash, with its cash desk, not.
    ASSERT_TRUE(dm->Localizar("CODIGO", "7"));
    EXPECT_TRUE(form->lbContaBancaria->Visible());
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    EXPECT_TRUE(form->pnAVista->Visible());
    EXPECT_FALSE(form->lbContaBancaria->Visible());
    ui::Free(form);

    // The NFC-e kind picked in its list is stored as its code, and shown
    // again as the list's item.
    auto nova = teste::NovoModulo<TDMFormaPagamento>(*bd);
    auto* fn = ui::New<TFormFormaPagamento>(nullptr, nova.get(), false);
    fn->Show();
    fn->BtNovo->Click();
    nova->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("PIX BALCAO");
    nova->TabelaPrincipal.FieldByName("SIGLA")->SetAsString("PXB");
    const int pix = fn->cbTipoNFCe->Items().IndexOf("17 - PIX - Dinâmico");
    // Greater than zero rules out both an item that is not there (-1) and the first place in the
    // list.
    ASSERT_GT(pix, 0);
    fn->cbTipoNFCe->SetItemIndex(pix);
    // Click runs the box's handler after the index is set, as a pick by hand would, and the code
    // then reaches the field.
    fn->cbTipoNFCe->Click();
    EXPECT_EQ(nova->TabelaPrincipal.FieldByName("TIPO_NFCE")->AsString(), "17");
    fn->BtGravar->Click();
    // The code is read after saving and used both to check the stored row and to delete it at the
    // end.
    const std::string codigo = nova->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Texto("select TIPO_NFCE from FORMA_PAGAMENTO where CODIGO = " + codigo), "17");
    // The table holds just 17, so the full text in the box shows that the code was matched back to
    // its item.
    EXPECT_EQ(fn->cbTipoNFCe->Text(), "17 - PIX - Dinâmico");
    ui::Free(fn);
    Executar(*bd, {"delete from FORMA_PAGAMENTO where CODIGO = " + codigo});

    auto contas = teste::NovoModulo<TDMContas>(*bd);
    auto* fc = ui::New<TFormContas>(nullptr, contas.get(), false);
    fc->Show();
    // Account 99999 is the cash desk: its kind cannot be changed, and the bank details are hidden
    // because it has none.
    ASSERT_TRUE(contas->Localizar("CODIGO", "99999"));
    EXPECT_FALSE(fc->CBTipo->Enabled());
    EXPECT_FALSE(fc->gbBancaria->Visible());
    ui::Free(fc);
}

}  // namespace
