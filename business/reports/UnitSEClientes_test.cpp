// The client listings from the menu: the listing's parameters as a table of
// cases and its three templates, the stored variant and order; the clients
// of each seller with the repeated city and payment method in white; the
// authorised persons of a range of clients.
#include "business/reports/UnitSEClientes.h"

#include <gtest/gtest.h>

#include "business/reports/RelatoriosCadastrosTeste.h"
#include "common/Parametro.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class ListagensClientes : public teste::TTesteRelatoriosCadastros {
protected:
    void SetUp() override {
        TTesteRelatoriosCadastros::SetUp();
        Executar(*bd, {"delete from AUTORIZADOS where CLIENTE between 7501 and 7599",
                       "update or insert into FORMA_PAGAMENTO (CODIGO, SIGLA, DESCRICAO) values (1, 'DIN', 'DINHEIRO') "
                       "matching (CODIGO)",
                       "update or insert into FORMA_PAGAMENTO (CODIGO, SIGLA, DESCRICAO) values (5, 'DUP', 'DUPLICATA') "
                       "matching (CODIGO)",
                       "update CLIENTES set PADFUNCIONARIO = 7590, PADFORMAPAG = 5, PADTIPOCOM = 'V' "
                       "where CODIGO in (7501, 7502, 7503)",
                       "update CLIENTES set PADFUNCIONARIO = 7591, PADFORMAPAG = 1, PADTIPOCOM = 'P' "
                       "where CODIGO in (7504, 7505)",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA) values "
                       "(7591, 'OUTRO VENDEDOR', 'F') matching (CODIGO)",
                       // Their balances, as brought from before, whatever the sales above add.
                       "delete from PESSOAS_SALDO where PESSOA in (7501, 7502)",
                       "execute procedure SP_SALDO_PESSOA_SOMAR 7501, 150.5",
                       "execute procedure SP_SALDO_PESSOA_SOMAR 7502, -20",
                       "insert into AUTORIZADOS (CLIENTE, NUMORDEM, NOME) values (7502, 2, 'MARIA D''ÁVILA')",
                       "insert into AUTORIZADOS (CLIENTE, NUMORDEM, NOME) values (7502, 1, 'JOSÉ D''ÁVILA')",
                       "insert into AUTORIZADOS (CLIENTE, NUMORDEM, NOME) values (7504, 1, 'LUCIA ROCHA')",
                       "insert into AUTORIZADOS (CLIENTE, NUMORDEM, NOME) values (7506, 1, 'DO INATIVO')"});
    }
    static rtl::Variant Valor(const TParametroArray& p, const char* nome) {
        for (const TParametro& x : p)
            if (x.Nome == nome) return x.Valor;
        ADD_FAILURE() << nome;
        return {};
    }
    std::vector<std::string> cidades;
};

TEST_F(ListagensClientes, ListagemParametrosEModelos) {
    Modelos({"ListagemClientes1", "ListagemClientes2", "ListagemClientes3"});
    auto* f = AbrirPeloMenu<TFormSEClientes>("ListagemdeClientes1", "Listagem de clientes - Seleção");
    ASSERT_NE(f, nullptr);
    // Defaults: all clients, no situation (a quoted blank), contact line off.
    TParametroArray p = f->Parametros();
    ASSERT_EQ(p.size(), 21u);
    EXPECT_EQ(p[0].Nome, "AGRUPAR_SITUACAO");
    EXPECT_EQ(p[20].Nome, "TIPO_RELATORIO");
    struct {
        const char* nome;
        int esperado;
    } const inteiros[] = {{"CODIGO_INICIAL", 0}, {"CODIGO_FINAL", 0}, {"temSITUACAO", 0}, {"COOPERADO", 1},
                          {"NAO_COOPERADO", 1}, {"TIPO_RELATORIO", 2}, {"MOSTRAR_SALDO", 0}};
    for (const auto& c : inteiros) EXPECT_EQ(Valor(p, c.nome).AsInteger(), c.esperado) << c.nome;
    EXPECT_EQ(Valor(p, "SITUACAO").AsString(), " ");
    // A client chosen: both ends carry its code; a situation its letter; one grouping at a time.
    f->FrameCliente->SetCodigo(7502);
    f->CBSituacao->SetItemIndex(3);
    f->chkAgruparVendedor->SetChecked(true);
    f->chkAgruparVendedor->Click();
    f->chkAgruparClasse->SetChecked(true);
    f->chkAgruparClasse->Click();
    f->chkMostrar2Linha->SetChecked(true);
    p = f->Parametros();
    EXPECT_EQ(Valor(p, "CODIGO_INICIAL").AsInteger(), 7502);
    EXPECT_EQ(Valor(p, "CODIGO_FINAL").AsInteger(), 7502);
    EXPECT_EQ(Valor(p, "SITUACAO").AsString(), "N");
    EXPECT_EQ(Valor(p, "temSITUACAO").AsInteger(), 1);
    EXPECT_EQ(Valor(p, "AGRUPAR_VENDEDOR").AsInteger(), 0);
    EXPECT_EQ(Valor(p, "AGRUPAR_CLASSE").AsInteger(), 1);
    EXPECT_EQ(Valor(p, "TIPO_RELATORIO").AsInteger(), 1);
    f->NovaSelecao();
    EXPECT_TRUE(f->chkMostrar2Linha->Checked()) << "kept between runs";
    EXPECT_TRUE(f->chkMostrarSaldo->Enabled()) << "a master user";

    // Detailed, by seller, with the balance: the groups and their counts.
    f->chkAgruparVendedor->SetChecked(true);
    f->chkMostrarSaldo->SetChecked(true);
    f->chkMostrar2Linha->SetChecked(false);
    std::string t = Imprimir(*f, "ListagemClientes1");
    Conter(t, {"Vendedor:07590-VENDEDOR", "ANAPAULA", "BRUNOD'ÁVILA", "3clientes", "Vendedor:07591-OUTROVENDEDOR",
               "2clientes", "Vendedor:00000-07506FÁBIOINATIVO", "TotalGeral:6clientes", "130,50"},
           "detalhado: no situation lists every client");
    // Summary by nickname, situation "Com restrições".
    f->cbRelatorio->SetItemIndex(1);
    f->CBSituacao->SetItemIndex(2);
    t = Imprimir(*f, "ListagemClientes2");
    Conter(t, {"CARLASOUZA", "TotalGeral:1clientes"}, "resumido");
    // The variant and the order come back, also in a new window.
    f->cbRelatorio->SetItemIndex(2);
    f->cbRelatorioChange();
    EXPECT_TRUE(f->imgInfo->Visible());
    f->rgOrdenacao->SetItemIndex(1);
    t = Imprimir(*f, "ListagemClientes3");
    Conter(t, {"Clientessem", "ANAPAULA", "DANIELROCHA"}, "sem relacionamento");
    EXPECT_EQ(t.find("BRUNO"), std::string::npos) << "a VIP is not in the normal situation";
    EXPECT_EQ(f->cbRelatorio->ItemIndex(), 2);
    EXPECT_EQ(f->rgOrdenacao->ItemIndex(), 1);
    EXPECT_EQ(GetIniFile().ReadInteger("Listagem de clientes - Seleção", "Relatório", 0), 2);
    // An unreadable date stops the run.
    f->frameFiltroDataIniFin->SetDataInicial(rtl::EncodeDate(2026, 5, 1));
    f->frameFiltroDataIniFin->SetDataFinal(rtl::EncodeDate(2026, 4, 1));
    dialogs->ExpectMessage("", ui::mrOk);
    const size_t n = spooler.trabalhos.size();
    f->BtImprimir->Click();
    EXPECT_EQ(spooler.trabalhos.size(), n);
}

TEST_F(ListagensClientes, PorVendedorCidadeRepetidaEmBranco) {
    auto* f = AbrirPeloMenu<TFormSEClientesVendedor>("PorVendedor1", "Clientes por Vendedor - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkAgruparCidade->Checked());
    std::string pdf;
    auto visualizar = [&](const char* amostra) {
        dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
            const auto& r = dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio();
            pdf = report::RenderPdf(r);
            // The city texts as printed, black or white, in order.
            cidades.clear();
            for (const auto& pg : r.Pages)
                for (const auto& i : pg.Items)
                    if (i.kind == report::TPrimitive::Kind::Text &&
                        (i.Text == "ARIQUEMES" || i.Text == "JI-PARANÁ" || i.Text == "DIN" || i.Text == "DUP"))
                        cidades.push_back(i.Text + (i.Font.Color == 0xFFFFFF ? "-" : "+"));
            janela.Close();
        });
        f->BtVisualizar->Click();
        rtl::teste::GuardarAmostra("relatorios/compras-clientes", std::string(amostra) + ".pdf", pdf);
        return teste::TextoDoPdf(pdf, pasta);
    };
    // By city: seller 7590 has ANA and BRUNO in ARIQUEMES, CARLA in JI-PARANÁ;
    // seller 7591 starts with EDUARDO in JI-PARANÁ (hidden: same as the row before), then DANIEL.
    std::string t = visualizar("ClientesVendedor-cidade");
    EXPECT_EQ(cidades, (std::vector<std::string>{"ARIQUEMES+", "DUP+", "ARIQUEMES-", "DUP+", "JI-PARANÁ+", "DUP+",
                                                  "ARIQUEMES+", "DIN+", "JI-PARANÁ+", "DIN+"}));
    Conter(t, {"ClientesporVendedor", "Vendedor:07590-VENDEDOR", "Quant.:3", "Quant.:2", "TotalGeral", "Quant.:5"},
           "cidade");
    // By payment method: the city always shown, the method once while it repeats.
    f->chkAgruparFormaPagto->SetChecked(true);
    f->chkAgruparFormaPagto->Click();
    EXPECT_FALSE(f->chkAgruparCidade->Checked());
    t = visualizar("ClientesVendedor-formapagto");
    EXPECT_EQ(cidades, (std::vector<std::string>{"ARIQUEMES+", "DUP+", "ARIQUEMES+", "DUP-", "JI-PARANÁ+", "DUP-",
                                                  "ARIQUEMES+", "DIN+", "JI-PARANÁ+", "DIN-"}));
    // Filters: a region, a commission type, and "Inativo" empty by the fixed condition.
    f->frameFiltroCidadeRegiao->frameFiltroRegiao->SetText("NORTE");
    f->CBTipoComissao->SetItemIndex(0);
    t = visualizar("ClientesVendedor-regiao");
    Conter(t, {"CARLASOUZA", "Quant.:1"}, "região");
    f->CBSituacao->SetItemIndex(4);
    t = visualizar("ClientesVendedor-inativo");
    EXPECT_TRUE(cidades.empty()) << "the fixed condition leaves the inactive out: an empty report";
    Conter(t, {"ClientesporVendedor"}, "inativo");
}

TEST_F(ListagensClientes, PessoasAutorizadas) {
    auto* f = AbrirPeloMenu<TFormSEPessoasAut>("AutorizadosdoCliente1", "Pessoas Autorizadas - Seleção");
    ASSERT_NE(f, nullptr);
    std::string t = Visualizar(*f, "PessoasAutorizadas-todos");
    Conter(t, {"PessoasAutorizadas", "Cliente:07502-BRUNOD'ÁVILA", "1JOSÉD'ÁVILA", "2MARIAD'ÁVILA",
               "Cliente:07504-DANIELROCHA", "1LUCIAROCHA"},
           "todos");
    EXPECT_EQ(t.find("DOINATIVO"), std::string::npos) << t;
    f->frameFiltroClienteIni->SetCodigo(7503);
    t = Visualizar(*f, "PessoasAutorizadas-faixa");
    EXPECT_EQ(t.find("BRUNO"), std::string::npos) << t;
    Conter(t, {"LUCIAROCHA"}, "faixa");
}

}  // namespace

#include "business/reports/UnitSEFichaCli.h"

namespace {

TEST_F(ListagensClientes, FichaDoClienteLegendasPorTipo) {
    Executar(*bd, {"update PESSOAS set TIPO_PESSOA = 'J', CPF_CNPJ = '11.222.333/0001-81' where CODIGO = 7503",
                   "update PESSOAS set ESTADO_CIVIL = 'C', CPF_CNPJ = '111.444.777-35' where CODIGO = 7501",
                   "update PESSOAS set ESTADO_CIVIL = 'X' where CODIGO = 7502",
                   "update CLIENTES set AVALISTA = 7504, AVALNOME = 'DANIEL ROCHA' where CODIGO = 7501"});
    auto* f = AbrirPeloMenu<TFormSEFichaCli>("FichadoCliente1", "Ficha do Cliente");
    ASSERT_NE(f, nullptr);
    // Every active client, a card each.
    std::string t = Visualizar(*f, "FichaCliente-todos");
    Conter(t, {"FichadoCliente", "Nome:ANAPAULA", "CPF:111.444.777-35", "EstadoCivil:Casado", "Temficha:07504",
               "RazãoSocial:CARLASOUZA", "CNPJ:11.222.333/0001-81", "DataFund.:", "Nome:BRUNOD'ÁVILA", "Temficha:-",
               "Nome:EDUARDOLIMA"},
           "todos");
    EXPECT_EQ(t.find("FÁBIO"), std::string::npos) << "the inactive left out of the full listing";
    // The title on the first page only, the footer once after the last card.
    EXPECT_EQ(t.find("FolhaNº"), std::string::npos) << t;
    EXPECT_EQ(t.find("EMPRESADOTESTE"), t.rfind("EMPRESADOTESTE"));
    EXPECT_EQ(t.find("QUARVERP1.2.3"), t.rfind("QUARVERP1.2.3"));
    EXPECT_GT(t.find("QUARVERP1.2.3"), t.find("EDUARDOLIMA"));
    EXPECT_EQ(t.find("Desquitado"), std::string::npos);
    // An inactive client chosen by code gets his card.
    f->frameFiltroCliente->SetCodigo(7506);
    t = Visualizar(*f, "FichaCliente-inativo");
    Conter(t, {"Nome:FÁBIOINATIVO", "Código:07506"}, "inativo");
    EXPECT_EQ(t.find("ANAPAULA"), std::string::npos);
    Executar(*bd, {"update PESSOAS set TIPO_PESSOA = 'F', ESTADO_CIVIL = null where CODIGO in (7501, 7502, 7503)",
                   "update CLIENTES set AVALISTA = null, AVALNOME = null where CODIGO = 7501"});
}

}  // namespace
