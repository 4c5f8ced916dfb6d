// The look-ups of the entry window: the sender, carrier, instalment and
// freight boxes with their searches (F5) and typed names, the expense and
// group lists, the destinations, and the locks of an entry another module made.
#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/UnitCompras.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/RelatorioDados.h"
#include "framework/UnitPesquisar.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class PesquisasCompras : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        static bool dados = false;
        if (!dados) {
            dados = true;
            Executar(*bd, {
                "update or insert into CIDADES (CODIGO, CIDADE, UF) values (8390, 'SANTOS', 'SP') matching (CODIGO)",
                "update or insert into CIDADES (CODIGO, CIDADE, UF) values (8391, 'SALVADOR', 'BA') matching (CODIGO)",
                "update or insert into ENDERECOS (ID, LOGRADOURO, CEP, CIDADE) values (8390, 'RUA DO PORTO', '11000-000', 8390) "
                "matching (ID)",
                "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values "
                "(8301, 'ATACADO PLANALTO', 0, 8390) matching (CODIGO)",
                "update or insert into FORNECEDORES (CODIGO) values (8301) matching (CODIGO)",
                "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values "
                "(8302, 'ATACADO PARADO', 1) matching (CODIGO)",
                "update or insert into FORNECEDORES (CODIGO) values (8302) matching (CODIGO)",
                "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values "
                "(8303, 'TRANSPORTES RAPIDO', 0, 8390) matching (CODIGO)",
                "update or insert into TRANSPORTADORES (CODIGO) values (8303) matching (CODIGO)",
                "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values "
                "(8305, 'COMPRADOR JOSE', 0) matching (CODIGO)",
                "update or insert into FUNCIONARIOS (CODIGO) values (8305) matching (CODIGO)",
                "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, ANALITICA) "
                "values (8311, 1, 'B', current_date, '7788-1', 'BANCO DO VALE', 1, 0) matching (CODIGO)",
                "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, TIPO_CONTA) values "
                "(8312, 'CAIXA INTERNO', 1, 0, 'C') matching (CODIGO)",
                "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, TIPO_CONTA) values "
                "(8313, 'FORMA ANTIGA', 0, 1, '0') matching (CODIGO)",
                "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, TIPO_CONTA, TIPO_CONVENIO, "
                "PESSOA) values (8314, 'CARTAO DA LOJA', 1, 1, '0', 1, 8301) matching (CODIGO)",
                "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('CPRAS', 'COMPRAS CENTRAL') "
                "matching (CODIGO)",
                "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('ADM', 'ADMINISTRACAO') "
                "matching (CODIGO)",
                "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('INSUMOS', 'CPRAS') matching (GRUPO)",
                "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('ESCRITORIO', 'ADM') matching (GRUPO)",
                "update or insert into DESPESA (DESPESA, GRUPO) values ('EMBALAGENS', 'INSUMOS') matching (DESPESA)",
                "update or insert into DESPESA (DESPESA, GRUPO) values ('PAPELARIA', 'ESCRITORIO') matching (DESPESA)",
            });
        }
        dm = ui::New<TDMCompras>(nullptr, bd);
        f = ui::New<TFormCompras>(nullptr, dm, false);
        f->Show();
    }
    void TearDown() override {
        if (dm->EmEdicao()) dm->Desistir();
        ui::Free(f);
        ui::Free(dm);
        teste::TesteProdutos::TearDown();
    }
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& P(const char* c) { return *dm->dstParcelamento.FieldByName(c); }
    db::TField& F(const char* c) { return *dm->dstEntradaFrete.FieldByName(c); }
    // The search window: lists the text (or everything), checks what must
    // not be listed, and confirms the row whose column holds the value.
    void Escolher(const std::string& campo, const std::string& valor, const std::string& texto = {},
                  const std::string& ausente = {}) {
        dialogs->ExpectModal("FormPesquisar", [=](ui::TCustomForm& janela) {
            auto& p = dynamic_cast<TFormPesquisar&>(janela);
            if (!texto.empty()) {
                EXPECT_EQ(p.edPesquisa->Text(), texto) << "the typed text searched";
            } else {
                p.edPesquisa->SetText("");
            }
            p.Pesquisar();
            if (!ausente.empty()) {
                EXPECT_FALSE(p.QyPesquisa().Locate(campo, rtl::Variant(ausente))) << ausente;
            }
            ASSERT_TRUE(p.QyPesquisa().Locate(campo, rtl::Variant(valor))) << valor << " not listed";
            p.BtnOKClick();
        });
    }
    void Desistir() {
        dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& janela) { janela.SetModalResult(ui::mrCancel); });
    }
    static std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.what();
        }
        return "(nenhum)";
    }
    TDMCompras* dm = nullptr;
    TFormCompras* f = nullptr;
};

// The sender and the carrier: F5 in their frames, a name typed in place of
// the code, a search given up, a code that is no one's.
TEST_F(PesquisasCompras, SenderAndCarrierAreSearchedByTheFramesAndByName) {
    EXPECT_FALSE(f->FrameRemetente->Enabled()) << "nothing edited";
    dm->PesquisarFornecedor();   // nothing edited: no search
    dm->Novo();
    EXPECT_TRUE(f->FrameRemetente->Enabled());
    EXPECT_TRUE(f->FrameTransportador->Enabled());
    EXPECT_EQ(f->FrameRemetente->lbCaption->Caption(), "Remetente");
    // F5: the people, inactive ones left out.
    Escolher("CODIGO", "8301", "", "8302");
    ui::SendKeyDown(f->FrameRemetente->edCodigo, ui::VK_F5);
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 8301);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "ATACADO PLANALTO");
    EXPECT_EQ(T("CIDADE").AsString(), "SANTOS");
    // A name typed: the search on it.
    Escolher("CODIGO", "7001", "FORNECEDOR");
    T("NOME_FORNECEDOR").SetAsString("FORNECEDOR");
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "FORNECEDOR UM");
    // Given up: the sender's name comes back; the same name in other case searches nothing.
    Desistir();
    T("NOME_FORNECEDOR").SetAsString("'; delete from PESSOAS; --");
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "FORNECEDOR UM");
    T("NOME_FORNECEDOR").SetAsString("fornecedor um");   // no search window
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
    T("NOME_FORNECEDOR").SetAsString("FORNECEDOR UM");
    // A code of no one keeps the sender.
    EXPECT_EQ(Erro([&] { T("FORNECEDOR").SetAsInteger(8399); }), "Remetente '8399' não encontrado");
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "FORNECEDOR UM");

    // The carrier: F5, a typed name, a code of no carrier.
    Escolher("CODIGO", "8303");
    f->FrameTransportador->btnPesquisar->Click();
    EXPECT_EQ(T("TRANSPORTADOR").AsInteger(), 8303);
    EXPECT_EQ(T("NOME_TRANSPORTADOR").AsString(), "TRANSPORTES RAPIDO");
    EXPECT_EQ(Erro([&] { T("TRANSPORTADOR").SetAsInteger(7001); }), "Transportador '7001' não encontrado");
    EXPECT_EQ(T("TRANSPORTADOR").AsInteger(), 8303);
    T("TRANSPORTADOR").Clear();
    Escolher("CODIGO", "8303", "TRANSP");
    T("NOME_TRANSPORTADOR").SetAsString("TRANSP");
    EXPECT_EQ(T("TRANSPORTADOR").AsInteger(), 8303);
    EXPECT_EQ(T("NOME_TRANSPORTADOR").AsString(), "TRANSPORTES RAPIDO");
    // F6 opens the people register only when the menu offers it (none here).
    EXPECT_FALSE(f->FrameRemetente->TemClasseForm());
    ui::SendKeyDown(f->FrameRemetente->edCodigo, ui::VK_F6);
    dm->Desistir();
    EXPECT_FALSE(f->FrameRemetente->Enabled());
    EXPECT_FALSE(f->FrameTransportador->Enabled());
}

// The instalment's frames follow its type and its method's agreement kind;
// each searches its register and refuses a code that is not there.
TEST_F(PesquisasCompras, TheInstalmentFramesFollowTheTypeAndSearchTheirRegisters) {
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    f->tsItensParcelamento->SetActivePage(f->tsParcelamento);
    dm->NovaParcela();
    // At once: from an account, by a responsible.
    EXPECT_TRUE(f->FrameConta->Visible());
    EXPECT_TRUE(f->FrameResponsavel->Visible());
    EXPECT_FALSE(f->FrameConvenio->Visible());
    EXPECT_EQ(f->lbDataVencto->Caption(), "Data pagto.");
    EXPECT_EQ(f->cbTipoParcela->Text(), "À Vista");
    EXPECT_EQ(P("NUMERO_CONTA").AsString(), "CAIXA");

    // F5 on the method: active methods only; on term, to a creditor.
    Escolher("CODIGO", "5", "", "8313");
    ui::SendKeyDown(f->FrameFormaPagto->edCodigo, ui::VK_F5);
    EXPECT_EQ(P("TIPO").AsInteger(), 1);
    EXPECT_FALSE(f->FrameConta->Visible());
    EXPECT_TRUE(f->FrameConvenio->Visible());
    EXPECT_EQ(f->lbDataVencto->Caption(), "Vencimento");
    EXPECT_EQ(P("CONVENIO").AsInteger(), 7001) << "the sender";
    EXPECT_FALSE(f->FrameConvenio->edCodigo->Enabled()) << "no agreement: the sender is the creditor";
    EXPECT_EQ(Erro([&] { P("FORMA_PAGAMENTO").SetAsInteger(8313); }), "Forma de Pagto. '8313' não encontrado");
    EXPECT_EQ(P("FORMA_PAGAMENTO").AsInteger(), 5);
    // An agreement's method: its partner, and the creditor may be chosen.
    P("FORMA_PAGAMENTO").SetAsInteger(8314);
    EXPECT_EQ(P("CONVENIO").AsInteger(), 8301);
    EXPECT_TRUE(f->FrameConvenio->edCodigo->Enabled());
    EXPECT_TRUE(f->FrameConvenio->btnPesquisar->Enabled());
    Escolher("CODIGO", "7001", "FORNECEDOR");
    P("NOME_CONVENIO").SetAsString("FORNECEDOR");
    EXPECT_EQ(P("CONVENIO").AsInteger(), 7001);
    EXPECT_EQ(P("NOME_CONVENIO").AsString(), "FORNECEDOR UM");
    Escolher("CODIGO", "8301");
    f->FrameConvenio->btnPesquisar->Click();
    EXPECT_EQ(P("NOME_CONVENIO").AsString(), "ATACADO PLANALTO");
    EXPECT_EQ(Erro([&] { P("CONVENIO").SetAsInteger(8399); }), "Convênio '8399' não encontrado");

    // A cash-desk method: the account by its number, among cash accounts only.
    P("FORMA_PAGAMENTO").SetAsInteger(8312);
    EXPECT_TRUE(P("CONTA").IsNull()) << "the method names no account";
    EXPECT_EQ(Erro([&] { P("NUMERO_CONTA").SetAsString("7788-1"); }), "Número da Conta '7788-1' não encontrada");
    EXPECT_TRUE(P("CONTA").IsNull());
    EXPECT_EQ(Erro([&] { P("CONTA").SetAsInteger(8311); }), "Conta '8311' não encontrado");
    P("NUMERO_CONTA").SetAsString("CAIXA");
    EXPECT_EQ(P("CONTA").AsInteger(), 99999);
    EXPECT_EQ(P("DESCRICAO_CONTA").AsString(), "CAIXA");
    Escolher("CODIGO", "99999", "", "8311");
    ui::SendKeyDown(f->FrameConta->edCodigo, ui::VK_F5);
    EXPECT_EQ(P("CONTA").AsInteger(), 99999);
    // Any account for a method without a kind; an emptied number, no account.
    P("FORMA_PAGAMENTO").SetAsInteger(1);
    P("NUMERO_CONTA").SetAsString("7788-1");
    EXPECT_EQ(P("CONTA").AsInteger(), 8311);
    EXPECT_EQ(P("DESCRICAO_CONTA").AsString(), "BANCO DO VALE");
    P("NUMERO_CONTA").SetAsString("");
    EXPECT_TRUE(P("CONTA").IsNull());
    EXPECT_TRUE(P("DESCRICAO_CONTA").IsNull());

    // The responsible: an employee, by code, name or search.
    EXPECT_TRUE(f->FrameResponsavel->Enabled()) << "a master user";
    EXPECT_EQ(Erro([&] { P("RESPONSAVEL").SetAsInteger(7001); }), "Responsável '7001' não encontrado");
    P("RESPONSAVEL").SetAsInteger(8305);
    EXPECT_EQ(P("NOME_RESPONSAVEL").AsString(), "COMPRADOR JOSE");
    EXPECT_EQ(Erro([&] { P("RESPONSAVEL").Clear(); }), "Responsável '' não encontrado") << "searched as 0";
    EXPECT_EQ(P("RESPONSAVEL").AsInteger(), 8305);
    Escolher("CODIGO", "8305", "COMPRADOR");
    P("NOME_RESPONSAVEL").SetAsString("COMPRADOR");
    EXPECT_EQ(P("RESPONSAVEL").AsInteger(), 8305);
    EXPECT_EQ(P("NOME_RESPONSAVEL").AsString(), "COMPRADOR JOSE");

    // The cost centre: by code, description or search.
    EXPECT_EQ(Erro([&] { P("CENTRO_CUSTO").SetAsString("NADA"); }), "Centro de Custo 'NADA' não encontrado");
    Escolher("CODIGO", "CPRAS", "COMPRAS");
    P("DESCRICAO_CCUSTO").SetAsString("COMPRAS");
    EXPECT_EQ(P("CENTRO_CUSTO").AsString(), "CPRAS");
    EXPECT_EQ(P("DESCRICAO_CCUSTO").AsString(), "COMPRAS CENTRAL");
    Escolher("CODIGO", "ADM");
    f->FrameCCusto->btnPesquisar->Click();
    EXPECT_EQ(P("DESCRICAO_CCUSTO").AsString(), "ADMINISTRACAO");

    // Browsing the entry: the searches write nothing.
    dm->dstParcelamento.Post();
    dm->Desistir();
    dm->PesquisarFormaPagamento();
    dm->PesquisarCentroCusto();
}

TEST_F(PesquisasCompras, TheResponsibleIsChosenOnlyByAMasterUser) {
    Usuario.Master = 0;
    auto* g = ui::New<TFormCompras>(nullptr, dm, false);
    g->Show();
    EXPECT_FALSE(g->FrameResponsavel->Enabled());
    EXPECT_TRUE(g->FrameConta->Enabled());
    ui::Free(g);
}

// The expense and group lists: every one at first and on another
// instalment, the cost centre's groups, the group's expenses; typed text only
// with the company's setting.
TEST_F(PesquisasCompras, TheExpenseAndGroupListsFollowTheInstalment) {
    auto lista = [](ui::TComboBox* c, const char* item) { return c->Items().IndexOf(item) >= 0; };
    EXPECT_TRUE(lista(f->cbDespesa, "PAPELARIA"));
    EXPECT_TRUE(lista(f->cbGrupo, "ESCRITORIO"));
    EXPECT_EQ(f->cbDespesa->Style(), ui::csDropDown) << "typed text allowed by default";
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dm->NovaParcela();
    P("CENTRO_CUSTO").SetAsString("CPRAS");
    EXPECT_TRUE(lista(f->cbGrupo, "INSUMOS"));
    EXPECT_FALSE(lista(f->cbGrupo, "ESCRITORIO")) << "another centre's group";
    P("GRUPO").SetAsString("INSUMOS");
    EXPECT_TRUE(lista(f->cbDespesa, "EMBALAGENS"));
    EXPECT_FALSE(lista(f->cbDespesa, "PAPELARIA")) << "another group's expense";
    // An expense gives its group, the group its cost centre.
    P("DESPESA").SetAsString("PAPELARIA");
    EXPECT_EQ(P("GRUPO").AsString(), "ESCRITORIO");
    EXPECT_EQ(P("CENTRO_CUSTO").AsString(), "ADM");
    dm->dstParcelamento.Post();
    EXPECT_TRUE(lista(f->cbGrupo, "INSUMOS")) << "after the post the lists hold every one again";
    EXPECT_TRUE(lista(f->cbDespesa, "EMBALAGENS"));
    // Opening a list while the instalment is browsing edits it.
    f->cbDespesa->DropDown();
    EXPECT_EQ(dm->dstParcelamento.State(), db::TDataSetState::dsEdit);
    dm->dstParcelamento.Cancel();
    // F6 with no expenses menu: nothing opens, the key is taken.
    ui::TKey k = ui::VK_F6;
    f->TeclaDespesaGrupo(*f->cbDespesa, k);
    EXPECT_EQ(k, 0);
    dm->Desistir();

    // The company's setting off: chosen from the lists only.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('contabil.permitir_edicao_despesa_grupo', 1, '0') matching (NOME)"});
    auto* g = ui::New<TFormCompras>(nullptr, ui::New<TDMCompras>(nullptr, bd), true);
    g->Show();
    Executar(*bd, {"update CONFIGURACAO set VALOR = '1' where NOME = 'contabil.permitir_edicao_despesa_grupo'"});
    EXPECT_EQ(g->cbDespesa->Style(), ui::csDropDownList);
    EXPECT_EQ(g->cbGrupo->Style(), ui::csDropDownList);
    g->DMCompras()->Novo();
    g->DMCompras()->NovaParcela();
    g->DMCompras()->dstParcelamento.Post();
    g->cbDespesa->DropDown();
    EXPECT_EQ(g->DMCompras()->dstParcelamento.State(), db::TDataSetState::dsBrowse) << "a list-only box edits nothing";
    g->DMCompras()->Desistir();
    ui::Free(g);
}

// The freight's cities: searched only while the entry is edited, by the
// buttons or F5 in a name or state, and by a name or state typed.
TEST_F(PesquisasCompras, TheFreightCitiesAreSearchedByButtonNameAndState) {
    EXPECT_FALSE(f->btnPesquisarCidadeOrigem->Enabled());
    dm->Novo();
    T("MODELO").SetAsString("57");
    EXPECT_TRUE(f->btnPesquisarCidadeOrigem->Enabled());
    EXPECT_TRUE(f->btnPesquisarCidadeDestino->Enabled());
    Escolher("CODIGO", "8390");
    f->btnPesquisarCidadeOrigem->Click();
    EXPECT_EQ(F("CIDADE_ORIGEM").AsInteger(), 8390);
    EXPECT_EQ(F("NOME_CIDADE_ORIGEM").AsString(), "SANTOS");
    EXPECT_EQ(F("UF_ORIGEM").AsString(), "SP");
    Escolher("CODIGO", "8391");
    ui::SendKeyDown(f->Find<ui::TDBEdit>("edUFDestino"), ui::VK_F5);
    EXPECT_EQ(F("NOME_CIDADE_DESTINO").AsString(), "SALVADOR");
    // A typed name or state searches; given up, the city's name and state come back.
    Escolher("CODIGO", "8391", "SALV");
    F("NOME_CIDADE_ORIGEM").SetAsString("SALV");
    EXPECT_EQ(F("CIDADE_ORIGEM").AsInteger(), 8391);
    EXPECT_EQ(F("UF_ORIGEM").AsString(), "BA");
    Escolher("CODIGO", "8390", "SP");
    F("UF_ORIGEM").SetAsString("SP");
    EXPECT_EQ(F("CIDADE_ORIGEM").AsInteger(), 8390);
    EXPECT_EQ(F("NOME_CIDADE_ORIGEM").AsString(), "SANTOS");
    Desistir();
    F("NOME_CIDADE_DESTINO").SetAsString("NENHUMA");
    EXPECT_EQ(F("CIDADE_DESTINO").AsInteger(), 8391);
    EXPECT_EQ(F("NOME_CIDADE_DESTINO").AsString(), "SALVADOR");
    EXPECT_EQ(Erro([&] { F("CIDADE_DESTINO").SetAsInteger(8399); }), "Cidade de destino '8399' não encontrada");
    EXPECT_EQ(F("CIDADE_DESTINO").AsInteger(), 8391);
    dm->Desistir();
    EXPECT_FALSE(f->btnPesquisarCidadeOrigem->Enabled());
    dm->PesquisarCidadeOrigem();   // nothing edited: no search
}

// Entering the destination lists the destinations typed before; only the
// window's own columns are listed.
TEST_F(PesquisasCompras, TheDestinationListsTheDestinationsOfTheEntries) {
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO between 980001 and 980002",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, DESTINO) values "
                   "(980001, 'CP', 7001, current_date, current_date, 'DEPOSITO NORTE')",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, DESTINO) values "
                   "(980002, 'CP', 7001, current_date, current_date, 'LOJA 2')"});
    dm->Novo();
    f->CBDestino->OnEnter(f->CBDestino);
    EXPECT_GE(f->CBDestino->Items().IndexOf("DEPOSITO NORTE"), 0);
    EXPECT_GE(f->CBDestino->Items().IndexOf("LOJA 2"), 0);
    EXPECT_LT(f->CBDestino->Items().IndexOf(""), 0) << "no empty destination";
    EXPECT_THROW(dm->CarregarValoresDistintos(*f->CBDestino, "PESSOAS", "SENHA"), rtl::Exception);
}

// An entry another module made cannot be deleted, and its type, situation,
// control number, sender and instalment buttons stay as that module left them.
TEST_F(PesquisasCompras, AnEntryFromAnotherModuleKeepsItsOrigin) {
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO = 980010",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, MODULO_ORIGEM, "
                   "LANCAMENTO_ORIGEM) values (980010, 'CP', 7001, current_date, current_date, 'VENDAS', '123')"});
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "980010"));
    EXPECT_FALSE(f->BtExcluir->Enabled());
    dm->Alterar();
    EXPECT_FALSE(f->cbTipo->Enabled());
    EXPECT_FALSE(f->cbSituacaoPedido->Enabled());
    EXPECT_FALSE(f->edNumCtrlForn->Enabled()) << "the control number that module gave";
    EXPECT_FALSE(f->FrameRemetente->Enabled());
    EXPECT_TRUE(f->FrameTransportador->Enabled());
    EXPECT_FALSE(f->btnIncluirParcela->Enabled());
    EXPECT_FALSE(f->btnParcelar->Enabled());
    dm->Desistir();
    dm->Novo();
    EXPECT_TRUE(f->cbTipo->Enabled());
    EXPECT_TRUE(f->edNumCtrlForn->Enabled());
    EXPECT_TRUE(f->FrameRemetente->Enabled());
    EXPECT_TRUE(f->btnParcelar->Enabled());
}

// The save's item checks: the first failing item becomes current and its
// failing field gets the focus in the window.
TEST_F(PesquisasCompras, TheItemChecksFocusTheFirstFailingField) {
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, PCOMPRA, SITUACAO, TIPO) values ('P8', 'ARAME', 1, 'UN', 1, 7001, 2, 'A', 0) "
                   "matching (CODIGO)"});
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    for (int i = 0; i < 3; ++i) {
        dm->TabelaDetalhe.Append();
        // The second without a product, the third in a unit nobody converted.
        if (i != 1) dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("P8");
        else dm->TabelaDetalhe.FieldByName("UNIDADE")->SetAsString("UN");
        if (i == 2) dm->TabelaDetalhe.FieldByName("FATOR_CONVERSAO")->SetAsFloat(0);
        dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(1);
        dm->TabelaDetalhe.Post();
    }
    dm->dstParcelamento.First();
    dm->dstParcelamento.Edit();
    P("VALOR").SetAsCurrency(T("TOTALNOTA").AsCurrency());
    dm->dstParcelamento.Post();
    f->GrdDetalhe->SetSelectedField(dm->TabelaDetalhe.FieldByName("QUANT"));
    dialogs->ExpectMessage("Produto não informado [Item: 2]\r\n"
                           "Fator unitário não informado para o produto P8 - ARAME [Item: 3]",
                           ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ITEM")->AsInteger(), 2);
    EXPECT_TRUE(f->GrdDetalhe->Focused());
    ASSERT_NE(f->GrdDetalhe->SelectedField(), nullptr);
    EXPECT_EQ(f->GrdDetalhe->SelectedField()->FieldName(), "PRODUTO");
}

// Whoever puts an instalment in edit answers for it, when an employee; a
// user who is none leaves the responsible as it was.
TEST_F(PesquisasCompras, AnInstalmentEditedIsTheEditingEmployees) {
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dm->NovaParcela();
    P("RESPONSAVEL").SetAsInteger(8305);
    dm->dstParcelamento.Post();
    Usuario.Codigo = 7001;   // no employee
    dm->dstParcelamento.Edit();
    EXPECT_EQ(P("RESPONSAVEL").AsInteger(), 8305);
    dm->dstParcelamento.Cancel();
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (8306, 'COMPRADORA ANA', "
                   "0) matching (CODIGO)",
                   "update or insert into FUNCIONARIOS (CODIGO) values (8306) matching (CODIGO)"});
    Usuario.Codigo = 8306;
    dm->dstParcelamento.Edit();
    EXPECT_EQ(P("RESPONSAVEL").AsInteger(), 8306);
    EXPECT_EQ(P("NOME_RESPONSAVEL").AsString(), "COMPRADORA ANA");
    dm->dstParcelamento.Post();
}

// The entry's reports run the stored templates with the entry's number:
// an order's "PedCompra1", any other entry's "ListagemEntrada1" (with the
// setting of the supplier's item codes, stored as off when missing); a
// draft lists nothing.
TEST_F(PesquisasCompras, TheReportsRunTheStoredTemplatesOfTheEntry) {
    LiberarDMRelatorio();
    DMRelatorio().SetBancoDados(bd);
    const std::string pasta = rtl::CreateTempDir({}, "relat-compras");
    auto importar = [&](const std::string& nome, const std::string& texto) {
        const std::string arq = pasta + "/" + nome + ".xml";
        rtl::WriteFileBytes(arq, "<report title=\"" + nome + "\"><page size=\"A4\"/><title height=\"10\"><text "
                                 "left=\"0\" top=\"0\" width=\"150\" height=\"6\">" + texto +
                                     "</text></title></report>");
        DMRelatorio().ImportarRelatorio(nome, nome, 0, arq);
    };
    importar("PedCompra1", "PEDIDO [NUMPEDIDO] [FORNECEDOR] [RESPONSAVEL]");
    importar("ListagemEntrada1", "ENTRADA [NUMPEDIDO] [MOSTRAR_CODIGO_ITEM_NF]");
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'relatorios.listagem_entrada.mostrar_codigo_item_nf'",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, DATAFATURA, "
                   "TIPO_NOTA_FISCAL) values (980201, 'CP', 7001, current_date, current_date, current_date, 1)",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, DATAFATURA, "
                   "TIPO_NOTA_FISCAL) values (980202, 'PC', 7001, current_date, current_date, current_date, 1)",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, DATAFATURA, "
                   "TIPO_NOTA_FISCAL) values (980203, 'RA', 7001, current_date, current_date, current_date, 1)"});
    auto item = [&](const char* nome) {
        for (int i = 0; i < f->MenuRelatorios->Items().Count(); ++i)
            if (f->MenuRelatorios->Items().Items(i)->Name() == nome) return f->MenuRelatorios->Items().Items(i);
        return static_cast<ui::TMenuItem*>(nullptr);
    };
    auto texto = [&](const char* menu) {
        std::string t;
        dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
            for (const auto& pagina : dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio().Pages)
                for (const auto& p : pagina.Items) t += p.Text;
            janela.SetModalResult(ui::mrOk);
        });
        item(menu)->Click();
        return t;
    };
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "980201"));
    EXPECT_NE(texto("Listagem1").find("ENTRADA 980201 "), std::string::npos);
    EXPECT_EQ(teste::Valor(*bd, "select VALOR from CONFIGURACAO where NOME = "
                                "'relatorios.listagem_entrada.mostrar_codigo_item_nf'"),
              "0");
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "980202"));
    EXPECT_EQ(texto("PedidodeCompra1"), "PEDIDO 980202 0 0");
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "980203"));
    dm->ImprimirListagem();   // a draft: no preview
    dm->ImprimirPedidoCompra();
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO between 980201 and 980203"});
    LiberarDMRelatorio();
    rtl::DeleteTree(pasta);
}

}  // namespace
