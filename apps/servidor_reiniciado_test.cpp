// The shop's Firebird server dies in the middle of a sale (killed, as a power
// cut) and is started again, while the counter (PDVQUARV's sale screen and
// payment window) and QUARVERP's sale window each have a sale typed: the
// same counter and the same window, never started again, save that sale
// whole and then the next, the user of each told once what happened (the
// connection lost, in Portuguese), and every sale is in the database once
// with its items. Then the server is killed inside the commit of a sale (it
// kept the sale, the counter never heard): the counter finds it kept once
// the server is back and says it is saved; so are a settlement of
// receivables and one of payables, a generation of boletos and a purchase,
// and the counter's note goes on with the number the server kept for it; a
// sale paid by card and one by PIX keep their payment, confirmed once.
// The server is one of this test's own
// (db::test::TServidorProprio), so that the others' tests never meet it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "business/banking/QuitacaoPagarDados.h"
#include "business/boleto/BoletoDados.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "business/invoices/NotasTeste.h"
#include "business/invoices/issuing/CofreSIEGFalso.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/products/ProdutosTeste.h"
#include "business/purchases/DMSintegraR50.h"
#include "business/purchases/DadosCompras.h"
#include "business/sales/FecharVendaForm.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "framework/UnitPesquisar.h"
#include "common/ContasIntegracao.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/TransacaoPropria.h"
#include "common/Senhas.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/TentativasConflito.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/db/RespostaCommit.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/testing/PSPFalso.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "pos/Acesso.h"
#include "pos/CobrancasPIXLocais.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/FecharVenda.h"
#include "pos/QrCodePIXForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TesteVenda.h"
#include "pos/uTEFClass.h"
#include "pos/nfce/NFCeDados.h"
#include "pos/nfce/NFCeTeste.h"
#include "schema/Esquema.h"

using namespace quarv;
using rtl::Currency;

namespace {

// The user at both programs: every message read and answered OK, every
// modal window handled by the test's hand for its name, each time it shows.
class TUsuarioDosDois : public ui::IInteraction {
public:
    std::vector<std::string> Mensagens;
    std::map<std::string, std::function<void(ui::TCustomForm&)>> Janelas;
    // The questions answered No (by a part of their text); every other Yes.
    std::vector<std::string> Nao;
    int repetidas = 0;
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        // A question asked again and again is a loop the user would leave:
        // answered No from its twentieth time in a row, and the test fails.
        repetidas = !Mensagens.empty() && Mensagens.back() == r.Text ? repetidas + 1 : 0;
        Mensagens.push_back(r.Text);
        if (repetidas >= 19 && r.Buttons & ui::mbNo) {
            ADD_FAILURE() << "the same question asked 20 times in a row: " << r.Text;
            return ui::mrNo;
        }
        for (const std::string& n : Nao)
            if (r.Buttons & ui::mbNo && r.Text.find(n) != std::string::npos) return ui::mrNo;
        return r.Buttons & ui::mbYes ? ui::mrYes : ui::mrOk;
    }
    bool Input(const ui::TInputRequest&, std::string& valor) override {
        valor.clear();
        return true;
    }
    bool FileDialog(const ui::TFileRequest&, std::vector<std::string>&) override { return false; }
    void ModalStarted(ui::TCustomForm& form) override {
        auto j = Janelas.find(form.Name());
        if (j != Janelas.end()) j->second(form);
        else form.SetModalResult(ui::mrCancel);
    }
    // How many messages told a lost connection, since the last count.
    int Perdas() {
        int n = 0;
        for (size_t i = lidas_; i < Mensagens.size(); ++i)
            n += Mensagens[i].find(db::ConnectionLostText()) != std::string::npos;
        lidas_ = Mensagens.size();
        return n;
    }

private:
    size_t lidas_ = 0;
};

// A new database named Banco on the server, with forced writes as a shop's
// database has them (a server killed keeps what it committed), Sql opened on
// it; its options, for the programs' connections.
TOpcoesBaseDados BaseNoServidor(const db::test::TServidorProprio& Servidor, const std::string& Banco,
                                db::TIBDatabase& Sql) {
    TOpcoesBaseDados o;
    o.Usuario = Servidor.Settings().at("QUARV_FB_USER");
    o.Senha = Servidor.Settings().at("QUARV_FB_PASSWORD");
    o.GravacaoForcada = true;
    CriarBaseDados(Banco, o);
    Sql.DatabaseName = Banco;
    AplicarOpcoes(Sql, o);
    Sql.ConectarSobDemanda = true;
    Sql.Open();
    return o;
}

// The counter on a database of the server: its sale registers, an operator
// of the code and registration (password "1"), the sale screen's questions
// off, and the station's settings naming that database; the connection
// string they give, and the operator's login answered as the user's.
std::string BalcaoNoServidor(const db::test::TServidorProprio& Servidor, const std::string& Banco,
                             const TOpcoesBaseDados& o, db::TIBDatabase& Sql, int Codigo, const std::string& Matricula,
                             TUsuarioDosDois& Usuario) {
    const auto executar = [&](const std::string& t) { db::test::ExecuteStatements(Sql, {t}); };
    pdv::teste::CriarCadastrosVenda(executar, [&](const std::string& t) { return db::test::FirstValue(Sql, t); });
    executar("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (" + std::to_string(Codigo) + ", '" +
             Matricula + "', 0)");
    executar("insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, VENDEDOR, USUARIO, MASTER) values (" +
             std::to_string(Codigo) + ", '" + Matricula + "', '" + GerarHashSenha("1") + "', 'S', 'S', 1)");
    for (const char* chave : {"pdv.1.informar_cpfcnpj_consumidor_abertura_venda", "pdv.1.bloquear_ncm_invalido",
                              "pdv.1.usar_tela_inteira"})
        executar(std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('") + chave +
                 "', 1, '0') matching (NOME)");
    TConfiguracaoCaminhoBDIni c;
    const std::string servidorPorta = Servidor.Settings().at("QUARV_FB_SERVER");
    c.SetTipoServidor(tsRemoto);
    c.SetProtocolo(pbTCPIP);
    c.SetNomeServidor(servidorPorta.substr(0, servidorPorta.find('/')));
    c.SetPorta(servidorPorta.substr(servidorPorta.find('/') + 1));
    c.SetCaminhoBD(Banco.substr(Banco.find(':') + 1));
    c.SetUsername(o.Usuario);
    c.SetPassword(o.Senha);
    Usuario.Janelas["FAcesso"] = [Matricula](ui::TCustomForm& f) {
        auto& a = static_cast<pdv::TFAcesso&>(f);
        a.edMatricula->SetText(Matricula);
        a.edSenha->SetText("1");
        a.BTOKClick();
    };
    return c.GetStringConnection();
}

// The station's receipt printer: the virtual printer on this TCP port, or
// (0) the serial one the station's settings start with.
void ImpressoraDoBalcao(int PortaTcp) {
    pdv::TConfiguracoes& c = pdv::Configuracoes();
    if (PortaTcp > 0) {
        c.INF_Modelo = dev::ppEscPosEpson;
        c.INF_Tipo = pdv::tcTCP;
        c.INF_EnderecoTcp = "127.0.0.1";
        c.INF_PortaTcp = PortaTcp;
    } else {
        c.INF_Modelo = 1;
        c.INF_Tipo = pdv::tcSerial;
    }
    c.Gravar();
    pdv::LiberarConfiguracoes();
}

TEST(ServidorReiniciado, OBalcaoEAJanelaDeVendasGravamAVendaEmCursoEAProximaSemSeremReiniciados) {
    (void)pdv::teste::Ambiente();
    db::test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const std::string banco = servidor.Banco("loja.fdb");
    db::TIBDatabase sql;   // the test's own connection
    const TOpcoesBaseDados o = BaseNoServidor(servidor, banco, sql);
    const auto valor = [&](const std::string& t) { return db::test::FirstValue(sql, t); };
    auto usuario = std::make_shared<TUsuarioDosDois>();
    ui::Application().SetInteraction(usuario);
    // The station's settings name the shop's server.
    ASSERT_EQ(BalcaoNoServidor(servidor, banco, o, sql, 711, "CAIXA1", *usuario), banco);
    // The counter: its connection, the sale screen, the operator logged in.
    LimparUsuario(Usuario);
    LiberarParametros();
    auto dados = std::make_unique<pdv::TDMDados>();
    ASSERT_TRUE(dados->Conectado()) << dados->UltimoErro();
    LiberarParametros();
    auto venda = std::make_unique<pdv::TDMVenda>(*dados);
    auto* tela = ui::New<pdv::TFTelaPrinc>(&ui::Application());
    tela->Venda = venda.get();
    auto digitar = [tela](const std::string& texto) {
        tela->EDProduto->SetText(texto);
        char32_t enter = U'\r';
        tela->EDProdutoKeyPress(enter);
    };
    usuario->Janelas["FFecharVenda"] = [&](ui::TCustomForm& f) {
        pdv::teste::PagarNaJanela(*venda, static_cast<pdv::TFFecharVenda&>(f), 1, Currency(50));
    };
    // Closes the counter's sale (Enter on an empty product), again as its
    // operator does while it stays open.
    auto fecharBalcao = [&] {
        for (int vez = 0; vez < 3 && tela->EstadoVenda != pdv::evVendaFechada; ++vez) digitar("");
        return tela->EstadoVenda == pdv::evVendaFechada;
    };
    const int operador = Usuario.Codigo;

    // QUARVERP's sale window, on its own connection as the program opens it.
    db::TIBDatabase erp;
    erp.DatabaseName = banco;
    AplicarOpcoes(erp, o);
    erp.Open();
    erp.ConectarSobDemanda = true;
    AcertarRelogioLoja(erp);
    RegistrarBancoPrincipal([&erp] { return &erp; });
    RegistrarFecharVendaForm();
    auto* dm = ui::New<TDMVendas>(nullptr, &erp);
    auto* vendas = ui::New<TFormVendas>(nullptr, dm, false);
    vendas->Show();
    usuario->Janelas["FormFecharVenda"] = [&](ui::TCustomForm& janela) {
        auto& f = dynamic_cast<TFormFecharVenda&>(janela);
        if (dm->dstAVista.IsEmpty()) dm->dstAVista.Append();
        else dm->dstAVista.Edit();
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(1);
        dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(50));
        dm->dstAVista.Post();
        f.btnConfirmar->Click();
        f.btnFechar->Click();
    };
    auto novaVendaErp = [&](const std::string& token) {
        vendas->BtNovo->Click();
        dm->TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(201);
        dm->TabelaPrincipal.FieldByName("PRAZO")->SetAsInteger(1);
        dm->TabelaPrincipal.FieldByName("OBS_CUPOM")->SetAsString(token);
        for (const char* produto : {"P1", "P2"}) {
            dm->TabelaDetalhe.Append();
            dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(produto);
            dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(2);
            dm->TabelaDetalhe.Post();
        }
    };
    // Saves the window's sale, again as its user does while it stays in edit.
    auto gravarErp = [&] {
        for (int vez = 0; vez < 3 && dm->TabelaPrincipal.State() != db::TDataSetState::dsBrowse; ++vez)
            vendas->BtGravar->Click();
        return dm->TabelaPrincipal.State() == db::TDataSetState::dsBrowse;
    };

    const auto todas = [&] {
        std::string t;
        for (const std::string& m : usuario->Mensagens) t += "\n  " + m;
        return t;
    };
    // Before: a sale of each, saved.
    digitar("2*P1");
    ASSERT_TRUE(fecharBalcao()) << todas();
    novaVendaErp("ERP-ANTES");
    ASSERT_TRUE(gravarErp());
    ASSERT_EQ(usuario->Perdas(), 0);

    // A sale typed at each, and the server killed and started again.
    digitar("2*P1");
    digitar("P2");
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 2);
    const int numeroBalcao = venda->cdsVenda.FieldByName("NUMERO")->AsInteger();
    novaVendaErp("ERP-DURANTE");
    ASSERT_TRUE(servidor.Matar());
    ASSERT_TRUE(servidor.Reiniciar());
    sql.Close();   // the test's own connection, opened again
    sql.Open();

    // Each saves its sale as it was typed, its user told once.
    EXPECT_TRUE(fecharBalcao()) << "the counter's sale";
    EXPECT_EQ(usuario->Perdas(), 1) << "the counter's operator";
    EXPECT_TRUE(gravarErp()) << "QUARVERP's sale";
    EXPECT_EQ(usuario->Perdas(), 1) << "QUARVERP's user";
    // And the next, without a word.
    digitar("P3");
    EXPECT_TRUE(fecharBalcao()) << todas();
    novaVendaErp("ERP-DEPOIS");
    EXPECT_TRUE(gravarErp());
    EXPECT_EQ(usuario->Perdas(), 0);
    for (const std::string& m : usuario->Mensagens) std::printf("mensagem: %s\n", m.c_str());

    const std::string n = std::to_string(numeroBalcao);
    EXPECT_EQ(valor("select count(*) || ':' || sum((select count(*) from ITVENDA I where I.NUMERO = V.NUMERO)) from "
                    "VENDAS V where V.FUNCIONARIO = " + std::to_string(operador) + " and V.OBS_CUPOM is null"),
              "3:4")
        << "the counter's three sales, once each, with their items";
    EXPECT_EQ(valor("select count(*) from ITVENDA where NUMERO = " + n), "2");
    EXPECT_EQ(valor("select list(OBS_CUPOM || ':' || (select count(*) from ITVENDA I where I.NUMERO = V.NUMERO), ' ') "
                    "from (select * from VENDAS where OBS_CUPOM starting with 'ERP-' order by NUMERO) V"),
              "ERP-ANTES:2 ERP-DURANTE:2 ERP-DEPOIS:2");
    EXPECT_EQ(valor("select count(*) from (select OBS_CUPOM from VENDAS where OBS_CUPOM is not null group by 1 "
                    "having count(*) > 1)"),
              "0");

    // The server killed inside the commit of the counter's sale: it kept the
    // sale, the counter never heard. Told not yet known while the server is
    // down; once it is back, the next finish finds the sale kept, completes
    // it and says it is saved: no second booking, no key violation, never
    // "not done".
    digitar("2*P1");
    digitar("P3");
    const int cortada = venda->cdsVenda.FieldByName("NUMERO")->AsInteger();
    const std::string nCortada = std::to_string(cortada);
    bool armado = true, dentro = false;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction&) {
        if (!armado || dentro) return false;
        rtl::TFlagGuard g(dentro);
        if (valor("select count(*) from VENDAS where NUMERO = " + nCortada) != "1") return false;
        armado = false;
        return servidor.Matar();
    };
    const size_t antes = usuario->Mensagens.size();
    EXPECT_FALSE(fecharBalcao()) << "closed while the server is down";
    db::teste::RespostaDoCommitPerdida() = nullptr;
    EXPECT_FALSE(armado) << "the sale's commit was never cut";
    ASSERT_TRUE(servidor.Reiniciar());
    sql.Close();
    sql.Open();
    EXPECT_TRUE(fecharBalcao()) << "the sale the server kept is closed" << todas();
    std::vector<std::string> ditas(usuario->Mensagens.begin() + static_cast<long>(antes), usuario->Mensagens.end());
    ASSERT_GE(ditas.size(), 2u) << todas();
    // (While the server is down, what else the counter reads says so too.)
    EXPECT_EQ(ditas.front(), pdv::TDMVenda::TextoVendaNaoConfirmada(cortada)) << "at the commit's loss";
    EXPECT_NE(ditas.back().find("a venda está gravada"), std::string::npos) << ditas.back();
    for (const std::string& m : ditas)
        EXPECT_TRUE(m.find("PRIMARY or UNIQUE KEY") == std::string::npos && m.find("VIOLAÇÃO") == std::string::npos)
            << m;
    EXPECT_EQ(valor("select count(*) || ':' || (select count(*) from ITVENDA where NUMERO = " + nCortada +
                    ") from VENDAS where NUMERO = " + nCortada),
              "1:2")
        << "the sale cut at its commit, once, with its items";
    EXPECT_EQ(valor("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'I' and CHAVE = '" + nCortada +
                    "'"),
              "1");
    // The next sale, without a word.
    const size_t antesDaProxima = usuario->Mensagens.size();
    digitar("P1");
    EXPECT_TRUE(fecharBalcao()) << todas();
    EXPECT_EQ(usuario->Mensagens.size(), antesDaProxima) << todas();

    // The same inside the commit of QUARVERP's sale window: told not yet
    // known while the server is down, and once it is back the next save finds
    // the sale kept and says it is saved, never writing it twice.
    novaVendaErp("ERP-CORTADA");
    armado = true;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction&) {
        if (!armado || dentro) return false;
        rtl::TFlagGuard g(dentro);
        if (valor("select count(*) from VENDAS where OBS_CUPOM = 'ERP-CORTADA'") != "1") return false;
        armado = false;
        return servidor.Matar();
    };
    const size_t antesDaJanela = usuario->Mensagens.size();
    vendas->BtGravar->Click();
    db::teste::RespostaDoCommitPerdida() = nullptr;
    EXPECT_FALSE(armado) << "the window's commit was never cut";
    ASSERT_TRUE(servidor.Reiniciar());
    sql.Close();
    sql.Open();
    EXPECT_TRUE(gravarErp()) << "the sale the server kept is saved" << todas();
    std::vector<std::string> daJanela(usuario->Mensagens.begin() + static_cast<long>(antesDaJanela),
                                      usuario->Mensagens.end());
    ASSERT_GE(daJanela.size(), 2u) << todas();
    EXPECT_NE(daJanela.front().find("ainda não se sabe"), std::string::npos) << daJanela.front();
    EXPECT_NE(daJanela.back().find("está gravado"), std::string::npos) << daJanela.back();
    for (const std::string& m : daJanela)
        EXPECT_TRUE(m.find("PRIMARY or UNIQUE KEY") == std::string::npos && m.find("não foi feita") == std::string::npos)
            << m;
    EXPECT_EQ(valor("select count(*) || ':' || sum((select count(*) from ITVENDA I where I.NUMERO = V.NUMERO)) from "
                    "VENDAS V where V.OBS_CUPOM = 'ERP-CORTADA'"),
              "1:2")
        << "the window's sale cut at its commit, once, with its items";

    // Two more counters of the shop, each on its connection of its own with
    // the same operator logged in: their sale module as the screen drives
    // it, paid in cash at the payment window.
    struct TOutroBalcao {
        std::unique_ptr<pdv::TDMDados> Dados;
        std::unique_ptr<pdv::TDMVenda> Venda;
    };
    std::vector<TOutroBalcao> outros(2);
    for (TOutroBalcao& b : outros) {
        b.Dados = std::make_unique<pdv::TDMDados>();
        ASSERT_TRUE(b.Dados->Conectado()) << b.Dados->UltimoErro();
        b.Venda = std::make_unique<pdv::TDMVenda>(*b.Dados);
        pdv::TDMVenda& v = *b.Venda;
        v.MostrarTelaPagamento = [&v](bool) {
            v.CancelarPagamentosPendentes();
            v.NovoPagamento();
            v.cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            v.cdsPagamento.FieldByName("VALOR")->SetAsCurrency(v.TotalGeral());
            v.ConfirmarPagamento();
            return true;
        };
        v.Pausar = [](int) {};
    }
    // A sale of product P3 opened at one of them: its number (0: not opened).
    const auto abrirNoOutro = [&](pdv::TDMVenda& v) {
        if (!v.AbrirVenda(operador)) return 0;
        db::TDataSet& i = v.cdsItemVenda;
        i.Append();
        i.FieldByName("PRODUTO")->SetAsString("P3");
        i.FieldByName("QUANT")->SetAsFloat(1);
        i.FieldByName("UNIDADE")->SetAsString("UN");
        i.FieldByName("FATOR_UNIDADE")->SetAsFloat(1);
        for (const char* c : {"VALORUNIT", "VALORNORMAL", "VALORAUT", "VALORORIG"})
            i.FieldByName(c)->SetAsCurrency(Currency(10));
        i.Post();
        return v.cdsVenda.FieldByName("NUMERO")->AsInteger();
    };

    // The server killed and started again between sales: each station's
    // next sale, begun at once after the restart (the three counters and
    // the desk, none logged in again), is saved with its term and seller
    // (QUARVERP's sale window and search list a sale only with a term), and
    // the desk's sale search finds each.
    ASSERT_TRUE(servidor.Matar());
    ASSERT_TRUE(servidor.Reiniciar());
    const auto reinicio = std::chrono::steady_clock::now();
    const auto desde = [&reinicio] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - reinicio).count();
    };
    // The first try on the dead connection tells it lost, as the program's
    // loop shows what an event raised; the next reconnects.
    const auto peloLaco = [](const std::function<void()>& acao) {
        try {
            acao();
        } catch (const std::exception&) {
            ui::Application().HandleException(std::current_exception());
        }
    };
    for (int vez = 0; vez < 3 && venda->cdsItemVenda.RecordCount() == 0; ++vez) peloLaco([&] { digitar("P1"); });
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 1) << "the counter's next sale begun" << todas();
    const int balcaoReinicio = venda->cdsVenda.FieldByName("NUMERO")->AsInteger();
    std::vector<int> dosOutros;
    std::vector<double> quando = {desde()};
    for (TOutroBalcao& b : outros) {
        int numero = 0;
        for (int vez = 0; vez < 3 && numero == 0; ++vez) peloLaco([&] { numero = abrirNoOutro(*b.Venda); });
        ASSERT_GT(numero, 0) << "another counter's next sale begun" << todas();
        quando.push_back(desde());
        dosOutros.push_back(numero);
    }
    for (int vez = 0; vez < 3 && dm->TabelaPrincipal.State() != db::TDataSetState::dsInsert; ++vez)
        peloLaco([&] { vendas->BtNovo->Click(); });
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert) << todas();
    const double abertas =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - reinicio).count();
    dm->TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(201);
    dm->TabelaPrincipal.FieldByName("PRAZO")->SetAsInteger(1);
    dm->TabelaPrincipal.FieldByName("OBS_CUPOM")->SetAsString("ERP-REINICIO");
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("P2");
    dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(1);
    dm->TabelaDetalhe.Post();
    std::printf("the counters' next sales begun %.0f, %.0f and %.0f ms after the restart, the desk's at %.0f ms\n",
                quando[0], quando[1], quando[2], abertas);
    EXPECT_TRUE(fecharBalcao()) << todas();
    for (TOutroBalcao& b : outros) {
        EXPECT_TRUE(b.Venda->FecharVenda()) << todas();
        EXPECT_TRUE(b.Venda->GravarVenda()) << todas();
        b.Venda->LimparVenda();
    }
    EXPECT_TRUE(gravarErp()) << todas();
    sql.Close();
    sql.Open();
    const int erpReinicio = dm->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    const std::vector<int> reiniciadas = {balcaoReinicio, dosOutros[0], dosOutros[1], erpReinicio};
    EXPECT_EQ(std::set<int>(reiniciadas.begin(), reiniciadas.end()).size(), 4u) << "no number given twice";
    for (const int numero : reiniciadas)
        EXPECT_EQ(valor("select count(*) || ':' || sum((select count(*) from ITVENDA I where I.NUMERO = V.NUMERO)) "
                        "from VENDAS V join PRAZOS P on P.CODIGO = V.PRAZO join FUNCIONARIOS F on F.CODIGO = "
                        "V.FUNCIONARIO where V.NUMERO = " + std::to_string(numero)),
                  "1:1")
            << "sale " << numero << " saved once with its term, its seller and its item";
    EXPECT_EQ(valor("select count(*) from VENDAS where PRAZO is null or FUNCIONARIO is null"), "0");
    std::set<int> achadas;
    usuario->Janelas["FormPesquisar"] = [&](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        p.Pesquisar();
        db::TIBQuery& q = p.QyPesquisa();
        for (q.First(); !q.Eof(); q.Next()) achadas.insert(q.FieldByName("NUMERO")->AsInteger());
        form.SetModalResult(ui::mrCancel);
    };
    vendas->BtPesquisar->Click();
    for (const int numero : reiniciadas)
        EXPECT_TRUE(achadas.count(numero)) << "sale " << numero << " not found by QUARVERP's sale search";
    for (TOutroBalcao& b : outros) {
        b.Venda.reset();
        b.Dados.reset();
    }

    ui::Free(vendas);
    ui::Free(dm);
    RegistrarBancoPrincipal({});
    ui::Free(tela);
    venda.reset();
    dados.reset();
    LimparUsuario(Usuario);
    erp.Close();
    sql.Close();
    TConfiguracaoCaminhoBDIni().GravarBaseUsuario(pdv::teste::Ambiente().banco);
    ui::Application().SetInteraction(nullptr);
}

// A card sale and a PIX sale at the counter, each cut inside its commit with
// the server killed there (the server kept the sale, the counter never
// heard) and started again. While it is down the operator is told it is not
// yet known and the payment is neither undone nor refunded; once it is back
// the next finish finds the sale kept, tells the operator it is saved, and
// goes on as with any saved sale: the card confirmed once with its receipts,
// the PIX charge recorded with its sale and never refunded. Each sale, its
// payment and the terminal's record of it are booked once, and no second
// card or charge is made.
TEST(ServidorReiniciado, OCartaoEOPIXDaVendaCortadaNoCommitComOServidorMortoSaoCobradosUmaVez) {
    (void)pdv::teste::Ambiente();
    db::test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const std::string banco = servidor.Banco("pagamentos.fdb");
    db::TIBDatabase sql;   // the test's own connection
    const TOpcoesBaseDados o = BaseNoServidor(servidor, banco, sql);
    const auto executar = [&](const std::string& t) { db::test::ExecuteStatements(sql, {t}); };
    const auto valor = [&](const std::string& t) { return db::test::FirstValue(sql, t); };
    // A card method through the station's card library, and a PIX one on the
    // cash account's PSP.
    quarv::testepix::TPSPFalso psp;
    for (const std::string& t :
         {std::string("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TEF, TIPO_NFCE) "
                      "values (720, 'CARTAO CREDITO TEF', 'CCT', 1, 0, 99999, 1, '03')"),
          std::string("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                      "values (722, 'PIX BALCAO', 'PXB', 1, 0, 99999, '17')"),
          std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.provedor', 0, '1', "
                      "'0')"),
          std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.nome_servidor', 4, "
                      "'127.0.0.1', '')"),
          std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.codigo_loja', 4, "
                      "'42', '')"),
          std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')"),
          "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, '" +
              psp.Host() + "')"})
        executar(t);
    {
        TConfiguracaoPIX c;
        psp.PreencherConfiguracao(c);
        c.Gravar(99999, &sql);
    }
    const std::string registro = pdv::teste::Ambiente().raiz + "/clisitef-servidor.txt";
    const std::string roteiro = pdv::teste::Ambiente().raiz + "/roteiro-servidor.txt";
    rtl::DeleteFile(registro);
    ::setenv("QUARV_CLISITEF_REGISTRO", registro.c_str(), 1);
    ::setenv("QUARV_CLISITEF_ROTEIRO", roteiro.c_str(), 1);
    quarv::vigia::ComoAdministrador([&] {
        rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll",
                      pdv::teste::Ambiente().programa + "CliSiTef32I.dll");
    });
    const auto chamadas = [&](const std::string& tipo) {
        std::vector<std::string> r;
        if (rtl::FileExists(registro))
            for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(registro), "\n"))
                if (l.starts_with(tipo + "|")) r.push_back(l);
        return r;
    };
    dev::teste::TImpressoraVirtual impressora;
    impressora.Iniciar();
    ImpressoraDoBalcao(impressora.PortaTcp());
    auto usuario = std::make_shared<TUsuarioDosDois>();
    ui::Application().SetInteraction(usuario);
    // The station's settings name the shop's server.
    ASSERT_EQ(BalcaoNoServidor(servidor, banco, o, sql, 712, "CAIXA2", *usuario), banco);
    LimparUsuario(Usuario);
    LiberarParametros();
    auto dados = std::make_unique<pdv::TDMDados>();
    ASSERT_TRUE(dados->Conectado()) << dados->UltimoErro();
    LiberarParametros();
    LiberarDMIntegracaoPIX();
    DMIntegracaoPIX(&dados->BDDados()).Sicredi.HttpSend().AddTrustedAuthorities(quarv::testepix::TPSPFalso::AutoridadePem());
    auto venda = std::make_unique<pdv::TDMVenda>(*dados);
    // The customer pays while the QR code is shown.
    venda->MostrarQrCodePIX = [](pdv::TFormQrCodePIX& j) { j.tmrConsultaTimer(); };
    auto* tela = ui::New<pdv::TFTelaPrinc>(&ui::Application());
    tela->Venda = venda.get();
    pdv::ObterTEF().Pausar = [](int) {};
    auto digitar = [tela](const std::string& texto) {
        tela->EDProduto->SetText(texto);
        char32_t enter = U'\r';
        tela->EDProdutoKeyPress(enter);
    };
    // The payment window: the method paid the first time it shows, then
    // (the sale already paid) only its OK, as the operator finishing again.
    int forma = 0;
    usuario->Janelas["FFecharVenda"] = [&](ui::TCustomForm& f) {
        auto& j = static_cast<pdv::TFFecharVenda&>(f);
        if (venda->cdsPagamento.IsEmpty() || db::InEditModes(venda->cdsPagamento.State())) {
            venda->cdsPagamento.Cancel();
            if (venda->cdsPagamento.IsEmpty())
                pdv::teste::PagarNaJanela(*venda, j, forma, venda->TotalGeral());
            else
                j.OK();
        } else {
            j.OK();
        }
    };
    const auto todas = [&] {
        std::string t;
        for (const std::string& m : usuario->Mensagens) t += "\n  " + m;
        return t;
    };
    bool armado = false, dentro = false;
    int numero = 0;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction&) {
        if (!armado || dentro) return false;
        rtl::TFlagGuard g(dentro);
        if (valor("select count(*) from VENDAS where NUMERO = " + std::to_string(numero)) != "1") return false;
        armado = false;
        return servidor.Matar();
    };
    // One sale paid by the method, cut inside its commit with the server
    // killed, then finished again once the server is back: what the operator
    // was told, from the cut on.
    const auto venderCortada = [&](int metodo, const std::string& produto) {
        forma = metodo;
        digitar(produto);
        numero = venda->cdsVenda.FieldByName("NUMERO")->AsInteger();
        const size_t antes = usuario->Mensagens.size();
        armado = true;
        digitar("");
        EXPECT_FALSE(armado) << "the sale's commit was never cut";
        EXPECT_NE(tela->EstadoVenda, pdv::evVendaFechada) << "closed while the server is down";
        EXPECT_TRUE(servidor.Reiniciar()) << servidor.Relato();
        sql.Close();
        sql.Open();
        for (int vez = 0; vez < 3 && tela->EstadoVenda != pdv::evVendaFechada; ++vez) digitar("");
        EXPECT_EQ(tela->EstadoVenda, pdv::evVendaFechada) << todas();
        return std::vector<std::string>(usuario->Mensagens.begin() + static_cast<long>(antes), usuario->Mensagens.end());
    };
    const auto conferirDitas = [&](const std::vector<std::string>& ditas) {
        ASSERT_GE(ditas.size(), 2u) << todas();
        EXPECT_EQ(ditas.front(), pdv::TDMVenda::TextoVendaNaoConfirmada(numero)) << "at the commit's loss";
        EXPECT_NE(ditas.back().find("mas o servidor a guardou: a venda está gravada"), std::string::npos) << ditas.back();
        for (const std::string& m : ditas)
            EXPECT_TRUE(m.find("PRIMARY or UNIQUE KEY") == std::string::npos && m.find("não foi feita") == std::string::npos)
                << m;
        const std::string n = std::to_string(numero);
        EXPECT_EQ(valor("select count(*) || ':' || (select count(*) from ITVENDA where NUMERO = " + n +
                        ") || ':' || (select count(*) from VENDA_AVISTA where NUMERO = " + n + ") from VENDAS where "
                        "NUMERO = " + n),
                  "1:1:1")
            << "the sale, its item and its payment, once each";
        EXPECT_EQ(valor("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'I' and CHAVE = '" + n + "'"),
                  "1");
    };

    // The card: approved, the sale cut inside its commit.
    rtl::WriteFileBytes(roteiro, "inicia|10000\npasso|0|134|0|0|701\npasso|0|133|0|0|9701\npasso|0|156|0|0|REDECARD\n"
                                 "passo|0|950|0|0|01425787000104\npasso|0|951|0|0|2\npasso|0|952|0|0|A701\n"
                                 "passo|0|121|0|0|VIA CLIENTE\npasso|0|122|0|0|VIA ESTABELECIMENTO\nfim|0\n");
    {
        SCOPED_TRACE("card");
        const std::vector<std::string> ditas = venderCortada(720, "P1");
        conferirDitas(ditas);
        EXPECT_EQ(valor("select TEF_NSU from VENDA_AVISTA where NUMERO = " + std::to_string(numero)), "701");
        EXPECT_EQ(chamadas("Inicia").size(), 1u) << "one card charged";
        const std::vector<std::string> fins = chamadas("Finaliza");
        ASSERT_EQ(fins.size(), 1u) << rtl::JoinStrings(fins, "\n");
        EXPECT_TRUE(fins[0].starts_with("Finaliza|1|")) << "confirmed, never undone: " << fins[0];
        EXPECT_EQ(pdv::teste::ValorSQL(dados->ConexaoLOCAL, "select count(*) || '/' || min(NSU) from PAGAMENTOS"), "1/701");
        EXPECT_TRUE(impressora.EsperarCupons(2)) << "the card's two receipts";
        EXPECT_TRUE(rtl::FindFiles(pdv::teste::Ambiente().dados + "TEF", "REZo_CliSiTef_*.tef", {}).empty())
            << "the card's backup left behind";
    }

    // PIX: paid, the sale cut inside its commit.
    psp.DefinirRoteiroStatus({"CONCLUIDA"});
    {
        SCOPED_TRACE("PIX");
        const std::vector<std::string> ditas = venderCortada(722, "P2");
        conferirDitas(ditas);
        ASSERT_EQ(psp.Cobrancas().size(), 1u) << "one charge made";
        const auto cobranca = psp.Cobrancas().front();
        EXPECT_FALSE(cobranca.E2E.empty()) << "paid";
        EXPECT_EQ(cobranca.Devolucoes, 0) << "never refunded";
        EXPECT_EQ(valor("select PIX_SITUACAO || ':' || PIX_TXID from VENDA_AVISTA where NUMERO = " +
                        std::to_string(numero)),
                  "2:" + cobranca.TxId);
        for (const pdv::TCobrancaPIXLocal& p : pdv::TCobrancasPIXLocais().Pendentes())
            EXPECT_NE(p.TxId, cobranca.TxId) << "the terminal's record keeps the charge as not recorded with its sale";
        // The next start asks nothing of it and refunds nothing.
        EXPECT_TRUE(venda->RetomarCobrancasPIX().empty());
        EXPECT_EQ(psp.Cobrancas().front().Devolucoes, 0);
    }
    EXPECT_EQ(chamadas("Inicia").size(), 1u) << "no card charged for the PIX sale";

    db::teste::RespostaDoCommitPerdida() = nullptr;
    ui::Free(tela);
    venda.reset();
    pdv::LiberarTEF();
    LiberarDMIntegracaoPIX();
    dados.reset();
    LimparUsuario(Usuario);
    sql.Close();
    quarv::vigia::ComoAdministrador([&] { rtl::DeleteFile(pdv::teste::Ambiente().programa + "CliSiTef32I.dll"); });
    ::unsetenv("QUARV_CLISITEF_REGISTRO");
    ::unsetenv("QUARV_CLISITEF_ROTEIRO");
    ImpressoraDoBalcao(0);
    impressora.Parar();
    TConfiguracaoCaminhoBDIni().GravarBaseUsuario(pdv::teste::Ambiente().banco);
    ui::Application().SetInteraction(nullptr);
}

// A settlement of receivables and one of payables, each cut at its commit
// (the server kept it, the desk never heard): with the server killed there,
// the user is told it is not yet known, and once it is back the next try
// finds it kept and says it is saved; with the connection back at once, the
// same try says so. Each title is received, each payable paid, once.
TEST(ServidorReiniciado, AsQuitacoesCortadasNoCommitSaoGravadasUmaVezEDitasGravadas) {
    db::test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const std::string banco = servidor.Banco("quitacoes.fdb");
    db::TIBDatabase sql;   // the test's own connection
    const TOpcoesBaseDados o = BaseNoServidor(servidor, banco, sql);
    const auto executar = [&](const std::string& t) { db::test::ExecuteStatements(sql, {t}); };
    const auto valor = [&](const std::string& t) { return db::test::FirstValue(sql, t); };
    // Titles due in some days of the shop's own day.
    const rtl::TDateTime hoje = DiaLoja(&sql);
    const auto dia = [&](int dias) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", hoje + dias) + "'"; };
    executar("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (301, 'CLIENTE UM', 0)");
    for (const char* numdoc : {"T-1", "T-2"})
        executar(std::string("insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, "
                             "FORMAPAGTO) values ('") +
                 numdoc + "', 301, " + dia(0) + ", " + dia(10) + ", 80, 0, 5)");
    for (const int id : {9001, 9002})
        executar("insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, NOME_CREDOR, "
                 "QUITADO) values (" + std::to_string(id) + ", 'NF-" + std::to_string(id) +
                 "', " + dia(0) + ", " + dia(0) + ", " + dia(id - 8991) + ", 60, 'FORNECEDOR UM', 'N')");
    db::TIBDatabase bd;   // the desk's connection
    bd.DatabaseName = banco;
    AplicarOpcoes(bd, o);
    bd.Open();
    bd.ConectarSobDemanda = true;
    RegistrarBancoPrincipal([&bd] { return &bd; });
    LimparUsuario(Usuario);
    Usuario.Codigo = 7;
    Usuario.Nome = "CAIXA";
    Usuario.Master = 1;
    auto usuario = std::make_shared<TUsuarioDosDois>();
    ui::Application().SetInteraction(usuario);

    // The next commit that leaves Consulta true on the server loses its
    // answer: the server killed (matar) or the connection alone dropped.
    bool armado = false, matar = false, dentro = false;
    std::string consulta;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction&) {
        if (!armado || dentro) return false;
        rtl::TFlagGuard g(dentro);
        if (valor(consulta) != "1") return false;
        armado = false;
        return !matar || servidor.Matar();
    };
    const std::string guardada = "a quitação está gravada";
    for (const bool morto : {true, false}) {
        SCOPED_TRACE(morto ? "the server killed inside the commit" : "the connection dropped inside the commit");
        const std::string numdoc = morto ? "T-1" : "T-2";
        const int id = morto ? 9001 : 9002;
        usuario->Mensagens.clear();

        TDMQuitacaoReceber receber(nullptr, &bd);
        receber.NovaQuitacao();
        receber.ValidarDataQuitacao(hoje);
        receber.AdicionarTitulo(numdoc);
        consulta = "select count(*) from RECEBIMENTOS where NUMDOC = '" + numdoc + "'";
        armado = true;
        matar = morto;
        std::string erro;
        auto quitarReceber = [&] {
            erro.clear();
            try {
                receber.Executar(1, 99999, 7, "", false, false);
            } catch (const std::exception& e) {
                erro = e.what();
            }
        };
        quitarReceber();
        EXPECT_FALSE(armado) << "the commit was never cut";
        if (morto) {
            EXPECT_EQ(erro, TDMQuitacaoReceber::TextoQuitacaoNaoConfirmada());
            ASSERT_TRUE(servidor.Reiniciar());
            sql.Close();
            sql.Open();
            EXPECT_TRUE(usuario->Mensagens.empty());
            quitarReceber();
        }
        EXPECT_EQ(erro, "");
        ASSERT_EQ(usuario->Mensagens.size(), 1u) << erro;
        EXPECT_NE(usuario->Mensagens.back().find(guardada), std::string::npos) << usuario->Mensagens.back();
        EXPECT_EQ(valor("select count(*) || ':' || sum(VALORREC) from RECEBIMENTOS where NUMDOC = '" + numdoc + "'"),
                  "1:80.0000");
        EXPECT_EQ(valor("select SITUACAO from RECEBER where NUMDOC = '" + numdoc + "'"), "1");

        usuario->Mensagens.clear();
        TDMQuitacaoPagar pagar(nullptr, &bd);
        pagar.SetDataQuitacao(hoje);
        pagar.NovaQuitacao();
        const rtl::TDateTime vencimento = hoje + (id - 8991);   // one payable a day
        pagar.AdicionarContas("", "", true, true, 1, nullptr, nullptr, 0, Currency(), 0, "FORNECEDOR UM", vencimento,
                              vencimento);
        ASSERT_EQ(pagar.cdsSelecao.RecordCount(), 1);
        ASSERT_EQ(pagar.cdsSelecao.FieldByName("ID")->AsInteger(), id);
        consulta = "select count(*) from PAGAMENTOS where ID = " + std::to_string(id);
        armado = true;
        int cheque = 0;
        const bool pago = pagar.Quitar(nullptr, nullptr, false, cheque, false, 7, 99999);
        EXPECT_FALSE(armado) << "the commit was never cut";
        if (morto) {
            EXPECT_FALSE(pago);
            ASSERT_EQ(usuario->Mensagens.size(), 1u);
            EXPECT_NE(usuario->Mensagens.back().find("ainda não se sabe"), std::string::npos)
                << usuario->Mensagens.back();
            ASSERT_TRUE(servidor.Reiniciar());
            sql.Close();
            sql.Open();
            EXPECT_TRUE(pagar.Quitar(nullptr, nullptr, false, cheque, false, 7, 99999));
        } else {
            EXPECT_TRUE(pago);
        }
        EXPECT_NE(usuario->Mensagens.back().find(guardada), std::string::npos) << usuario->Mensagens.back();
        EXPECT_EQ(pagar.ItensQuitados().size(), 1u);
        EXPECT_EQ(valor("select count(*) || ':' || sum(VALORPAGO) from PAGAMENTOS where ID = " + std::to_string(id)),
                  "1:60.0000");
        for (const std::string& m : usuario->Mensagens)
            EXPECT_EQ(m.find("não foi feita"), std::string::npos) << m;
    }
    db::teste::RespostaDoCommitPerdida() = nullptr;
    RegistrarBancoPrincipal({});
    LimparUsuario(Usuario);
    bd.Close();
    sql.Close();
    ui::Application().SetInteraction(nullptr);
}

// The server killed before the next commit on a connection whose own
// transaction reads Esperado from Consulta (what it wrote, which no other
// connection sees yet): the server never keeps it, and the station cannot
// ask it. The connection's own hook before each commit runs first, and is
// its only one again once disarmed.
class TMorteAntesDoCommit {
public:
    void Armar(db::TIBDatabase& Bd, db::test::TServidorProprio& Servidor, const std::string& Consulta,
               const std::string& Esperado) {
        Desarmar();
        bd_ = &Bd;
        morto_ = false;
        anterior_ = Bd.BeforeCommit;
        Bd.BeforeCommit = [this, &Bd, &Servidor, Consulta, Esperado](db::TIBTransaction& tr) {
            if (anterior_) anterior_(tr);
            if (morto_ || dentro_) return;
            rtl::TFlagGuard g(dentro_);
            db::TIBSQL q(&Bd, &tr);
            q.SQL().SetText(Consulta);
            q.ExecQuery();
            const std::string lido = q.Fields(0)->AsString();
            q.Close();
            if (lido == Esperado) morto_ = Servidor.Matar();
        };
    }
    // Whether it killed the server.
    bool Desarmar() {
        if (bd_) bd_->BeforeCommit = anterior_;
        bd_ = nullptr;
        anterior_ = nullptr;
        return std::exchange(morto_, false);
    }
    ~TMorteAntesDoCommit() { Desarmar(); }

private:
    db::TIBDatabase* bd_ = nullptr;
    std::function<void(db::TIBTransaction&)> anterior_;
    bool morto_ = false, dentro_ = false;
};

// A station (the desk or a counter) on a new database of the test's own
// server: the test's connection Sql, the station's Bd (made again on the
// next use once lost, told the shop's clock), the user reading every
// message and answering OK; and the cut of a commit whose answer is lost.
class TEstacaoNoServidor {
public:
    explicit TEstacaoNoServidor(const std::string& Base) {
        if (!Servidor.Iniciado()) return;
        const std::string banco = Servidor.Banco(Base);
        O = BaseNoServidor(Servidor, banco, Sql);
        Bd.DatabaseName = banco;
        AplicarOpcoes(Bd, O);
        Bd.Open();
        Bd.ConectarSobDemanda = true;
        AcertarRelogioLoja(Bd);
        RegistrarBancoPrincipal([this] { return &Bd; });
        LiberarParametros();
        LimparUsuario(Usuario);
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        ui::Application().SetInteraction(Usuario_);
    }
    ~TEstacaoNoServidor() {
        db::teste::RespostaDoCommitPerdida() = nullptr;
        antes_.Desarmar();
        if (!Servidor.Iniciado()) return;
        RegistrarBancoPrincipal({});
        LiberarParametros();
        LimparUsuario(Usuario);
        Bd.Close();
        Sql.Close();
        ui::Application().SetInteraction(nullptr);
    }
    bool Iniciado() const { return Servidor.Iniciado(); }
    std::string Valor(const std::string& sql) { return db::test::FirstValue(Sql, sql); }
    void Executar(const std::string& sql) { db::test::ExecuteStatements(Sql, {sql}); }
    std::vector<std::string>& Mensagens() { return Usuario_->Mensagens; }
    // The next commit after which Consulta reads Esperado on the server
    // loses its answer: the server killed there (Matar) or the connection
    // alone dropped.
    void CortarCommit(const std::string& Consulta, const std::string& Esperado, bool Matar) {
        cortado_ = false;
        db::teste::RespostaDoCommitPerdida() = [this, Consulta, Esperado, Matar](db::TIBTransaction&) {
            if (cortado_ || dentro_) return false;
            rtl::TFlagGuard g(dentro_);   // (the query's own commit)
            if (Valor(Consulta) != Esperado) return false;
            cortado_ = true;
            return !Matar || Servidor.Matar();
        };
    }
    // The commit of Consulta's rows cut: after the server kept it (Guardada)
    // or before it was sent, the server killed either way.
    void CortarComOServidorMorto(const std::string& Consulta, const std::string& Esperado, bool Guardada) {
        cortado_ = false;
        if (Guardada) CortarCommit(Consulta, Esperado, true);
        else antes_.Armar(Bd, Servidor, Consulta, Esperado);
    }
    // Whether the commit was cut (and the cut disarmed).
    bool Cortado() {
        db::teste::RespostaDoCommitPerdida() = nullptr;
        return antes_.Desarmar() || cortado_;
    }
    // The server started again, the test's connection opened on it again.
    bool Reiniciar() {
        if (!Servidor.Reiniciar()) return false;
        Sql.Close();
        Sql.Open();
        return true;
    }

    db::test::TServidorProprio Servidor;
    quarv::teste::TPastasTemporarias Pastas;
    db::TIBDatabase Sql, Bd;
    TOpcoesBaseDados O;

private:
    std::shared_ptr<TUsuarioDosDois> Usuario_ = std::make_shared<TUsuarioDosDois>();
    bool cortado_ = false, dentro_ = false;
    TMorteAntesDoCommit antes_;
};

// The payer 501 with its address, and wallet 17 of account 10 (Banco do
// Brasil) numbering from 1: the boletos' registers.
void CarteiraDeCobranca(TEstacaoNoServidor& e) {
    e.Executar("update or insert into CIDADES (CODIGO, CIDADE, UF, IBGE) values (9001, 'FLORIANOPOLIS', 'SC', "
               "4205407) matching (CODIGO)");
    e.Executar("insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9001, 'RUA A', '10', "
               "'CENTRO', '88.000-100', 9001)");
    e.Executar("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (501, 'CLIENTE UM', 0, "
               "9001)");
    e.Executar("update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, "
               "AGENCIADIGITO, CODCEDENTE, DESCRICAO) values (10, 1, 'B', '98765', '0', '001', '1234', '5', "
               "'1234567', 'BB') matching (CODIGO)");
    e.Executar("insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, "
               "MAX_NOSSO_NUMERO) values (10, '17', 1, '1234567', 1, 0)");
}

// A generation of boletos cut at its commit (the server kept them and took
// their numbers, the desk never heard): with the server killed there, the
// user is told it is not yet known, and once it is back the next generation
// finds them kept and says so; with the connection back at once, the same
// generation says so. Each title has one boleto, each nosso número is given
// once, and the next generation numbers after them.
TEST(ServidorReiniciado, OsBoletosCortadosNoCommitSaoGeradosUmaVezEDitosGravados) {
    TEstacaoNoServidor e("boletos.fdb");
    if (!e.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    CarteiraDeCobranca(e);
    const rtl::TDateTime hoje = DiaLoja(&e.Bd);
    int titulos = 0;
    const auto titulo = [&] {
        ++titulos;
        e.Executar(rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                               "FORMAPAGTO) values ('B-%d', '%s', 0, 501, '%s', %d, 5)",
                               {titulos, rtl::FormatDateTime("yyyy-mm-dd", hoje),
                                rtl::FormatDateTime("yyyy-mm-dd", hoje + 20 + titulos), 100 + titulos}));
    };
    auto dm = teste::NovoModulo<TDMBoleto>(e.Bd);
    const TCarteiraBoleto carteira{10, "17", 1, "1234567"};
    rtl::TStringList instrucoes;
    instrucoes.Add("Não receber após 30 dias");
    const auto gerar = [&] { return dm->GerarBoletos(carteira, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM"); };
    std::vector<std::string>& ditas = e.Mensagens();
    int boletos = 0;
    for (const bool morto : {true, false}) {
        SCOPED_TRACE(morto ? "the server killed inside the commit" : "the connection dropped inside the commit");
        titulo();
        titulo();
        dm->AbrirSelecao();
        ASSERT_EQ(dm->SelecionarTitulos({}), 2);
        ditas.clear();
        boletos += 2;
        e.CortarCommit("select count(*) from BOLETOS_BANCARIOS", std::to_string(boletos), morto);
        int64_t ultimo = gerar();
        EXPECT_TRUE(e.Cortado()) << "the commit was never cut";
        if (morto) {
            EXPECT_EQ(ultimo, 0);
            ASSERT_EQ(ditas.size(), 1u);
            EXPECT_EQ(ditas.back(), TDMBoleto::TextoBoletosNaoConfirmados());
            ASSERT_TRUE(e.Reiniciar());
            ditas.clear();
            ultimo = gerar();
        }
        EXPECT_EQ(ultimo, boletos);
        ASSERT_EQ(ditas.size(), 1u);
        EXPECT_EQ(ditas.back(), TDMBoleto::TextoBoletosGuardados());
        EXPECT_EQ(dm->BoletosGerados().size(), 2u);
        EXPECT_EQ(e.Valor("select count(*) || ':' || count(distinct NOSSO_NUMERO) || ':' || max(NOSSO_NUMERO) from "
                          "BOLETOS_BANCARIOS"),
                  rtl::Format("%d:%d:%d", {boletos, boletos, boletos}));
        EXPECT_EQ(e.Valor("select count(*) || ':' || count(distinct RECEBER_NUMDOC) from BOLETOS_RECEBER"),
                  rtl::Format("%d:%d", {boletos, boletos}))
            << "each title on one boleto";
        EXPECT_EQ(e.Valor("select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS where CODIGO = 10"),
                  std::to_string(boletos + 1));
    }
    // The next generation, without a word, numbered after them.
    titulo();
    dm->AbrirSelecao();
    ASSERT_EQ(dm->SelecionarTitulos({}), 1);
    ditas.clear();
    EXPECT_EQ(gerar(), boletos + 1);
    EXPECT_TRUE(ditas.empty()) << ditas.front();
}

// A run over a selection of titles cut at its commit with the server killed
// (after the server kept it, or before it was sent), the server started
// again, and the next run of another selection (other titles, or the same
// title with another amount): the user is told the earlier run's fate, as
// the server kept it, and the new selection is then made, or refused by its
// own rule; never told saved for what was not written. For the generation
// of boletos and the settlements of receivables and of payables.
TEST(ServidorReiniciado, OutraSelecaoDepoisDeUmaCortadaNoCommitEFeitaEACortadaDitaAParte) {
    TEstacaoNoServidor e("selecoes.fdb");
    if (!e.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    CarteiraDeCobranca(e);
    const rtl::TDateTime hoje = DiaLoja(&e.Bd);
    const auto dia = [&](int dias) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", hoje + dias) + "'"; };
    int titulos = 0;
    // A receivable of 80 due in some days; its number.
    const auto titulo = [&] {
        const std::string numdoc = "T-" + std::to_string(++titulos);
        e.Executar("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, FORMAPAGTO) "
                   "values ('" + numdoc + "', " + dia(0) + ", 0, 501, " + dia(20 + titulos) + ", 80, 5)");
        return numdoc;
    };
    const auto contar = [&](const std::string& tabela, const std::string& onde) {
        return e.Valor("select count(*) from " + tabela + " where " + onde);
    };
    std::vector<std::string>& ditas = e.Mensagens();
    const std::string naoSeSabe = "ainda não se sabe";
    for (const bool guardada : {true, false}) {
        SCOPED_TRACE(guardada ? "the earlier run kept by the server" : "the earlier run not kept");

        // Boletos: two titles cut; then the list as the window shows it again.
        {
            auto dm = teste::NovoModulo<TDMBoleto>(e.Bd);
            const TCarteiraBoleto carteira{10, "17", 1, "1234567"};
            rtl::TStringList instrucoes;
            const auto gerar = [&] { return dm->GerarBoletos(carteira, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0,
                                                             "DM"); };
            const std::string a = titulo(), b = titulo();
            dm->AbrirSelecao();
            ASSERT_EQ(dm->SelecionarTitulos({}), 2);
            const std::string antes = contar("BOLETOS_BANCARIOS", "1 = 1");
            ditas.clear();
            e.CortarComOServidorMorto("select count(*) from BOLETOS_BANCARIOS", std::to_string(std::stoi(antes) + 2),
                                      guardada);
            EXPECT_EQ(gerar(), 0);
            EXPECT_TRUE(e.Cortado()) << "the commit was never cut";
            ASSERT_EQ(ditas.size(), 1u);
            EXPECT_EQ(ditas.back(), TDMBoleto::TextoBoletosNaoConfirmados());
            ASSERT_TRUE(e.Reiniciar());
            const std::string c = titulo();
            dm->AbrirSelecao();
            ASSERT_EQ(dm->SelecionarTitulos({}), guardada ? 1 : 3) << "the titles without a boleto";
            ditas.clear();
            EXPECT_GT(gerar(), 0);
            ASSERT_EQ(ditas.size(), 1u);
            EXPECT_EQ(ditas.back(), TDMBoleto::TextoBoletosAnteriores(a + ", " + b, guardada));
            for (const std::string& t : {a, b, c})
                EXPECT_EQ(contar("BOLETOS_RECEBER", "RECEBER_NUMDOC = '" + t + "'"), "1") << t;
            // (kept: the earlier two opened and registered with this one)
            EXPECT_EQ(dm->BoletosGerados().size(), 3u);
        }

        // Receivables: one title cut; then another title, and (kept) the
        // same title with another amount, refused as settled.
        {
            TDMQuitacaoReceber receber(nullptr, &e.Bd);
            const auto quitar = [&]() -> std::string {
                try {
                    receber.Executar(1, 99999, 1, "", false, false);
                    return "";
                } catch (const std::exception& ex) {
                    return ex.what();
                }
            };
            const std::string a = titulo(), b = titulo();
            receber.NovaQuitacao();
            receber.ValidarDataQuitacao(hoje);
            receber.AdicionarTitulo(a);
            ditas.clear();
            e.CortarComOServidorMorto("select count(*) from RECEBIMENTOS where NUMDOC = '" + a + "'", "1", guardada);
            EXPECT_EQ(quitar(), TDMQuitacaoReceber::TextoQuitacaoNaoConfirmada());
            EXPECT_TRUE(e.Cortado()) << "the commit was never cut";
            ASSERT_TRUE(e.Reiniciar());
            receber.NovaQuitacao();
            receber.ValidarDataQuitacao(hoje);
            receber.AdicionarTitulo(b);
            EXPECT_EQ(quitar(), "");
            ASSERT_EQ(ditas.size(), 1u);
            EXPECT_EQ(ditas.back(), TDMQuitacaoReceber::TextoQuitacaoAnterior(a, guardada));
            EXPECT_EQ(contar("RECEBIMENTOS", "NUMDOC = '" + a + "'"), guardada ? "1" : "0");
            EXPECT_EQ(e.Valor("select count(*) || ':' || sum(VALORREC) from RECEBIMENTOS where NUMDOC = '" + b + "'"),
                      "1:80.0000");
            // Kept: the same title again, with 50 received of it.
            if (guardada) {
                const std::string d = titulo();
                receber.NovaQuitacao();
                receber.ValidarDataQuitacao(hoje);
                receber.AdicionarTitulo(d);
                ditas.clear();
                e.CortarComOServidorMorto("select count(*) from RECEBIMENTOS where NUMDOC = '" + d + "'", "1", true);
                EXPECT_EQ(quitar(), TDMQuitacaoReceber::TextoQuitacaoNaoConfirmada());
                EXPECT_TRUE(e.Cortado()) << "the commit was never cut";
                ASSERT_TRUE(e.Reiniciar());
                receber.cdsSelecao.Edit();
                receber.cdsSelecao.FieldByName("VALOR_RECEBIDO")->SetAsCurrency(Currency(50));
                receber.cdsSelecao.Post();
                const std::string erro = quitar();
                ASSERT_EQ(ditas.size(), 1u);
                EXPECT_EQ(ditas.back(), TDMQuitacaoReceber::TextoQuitacaoAnterior(d, true));
                EXPECT_NE(erro.find("foi quitado"), std::string::npos) << erro;
                EXPECT_EQ(e.Valor("select count(*) || ':' || sum(VALORREC) from RECEBIMENTOS where NUMDOC = '" + d +
                                  "'"),
                          "1:80.0000");
            }
        }

        // Payables: one payable cut; then another.
        {
            const int um = guardada ? 9001 : 9003, outro = um + 1;
            for (const int id : {um, outro})
                e.Executar("insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, "
                           "NOME_CREDOR, QUITADO) values (" + std::to_string(id) + ", 'NF-" + std::to_string(id) +
                           "', " + dia(0) + ", " + dia(0) + ", " + dia(id - 8991) + ", 60, 'FORNECEDOR UM', 'N')");
            TDMQuitacaoPagar pagar(nullptr, &e.Bd);
            const auto selecionar = [&](int id) {
                pagar.SetDataQuitacao(hoje);
                pagar.NovaQuitacao();
                const rtl::TDateTime vencimento = hoje + (id - 8991);   // one payable a day
                pagar.AdicionarContas("", "", true, true, 1, nullptr, nullptr, 0, Currency(), 0, "FORNECEDOR UM",
                                      vencimento, vencimento);
                ASSERT_EQ(pagar.cdsSelecao.RecordCount(), 1);
                ASSERT_EQ(pagar.cdsSelecao.FieldByName("ID")->AsInteger(), id);
            };
            selecionar(um);
            ditas.clear();
            e.CortarComOServidorMorto("select count(*) from PAGAMENTOS where ID = " + std::to_string(um), "1",
                                      guardada);
            int cheque = 0;
            EXPECT_FALSE(pagar.Quitar(nullptr, nullptr, false, cheque, false, 1, 99999));
            EXPECT_TRUE(e.Cortado()) << "the commit was never cut";
            ASSERT_EQ(ditas.size(), 1u);
            EXPECT_NE(ditas.back().find(naoSeSabe), std::string::npos) << ditas.back();
            ASSERT_TRUE(e.Reiniciar());
            selecionar(outro);
            ditas.clear();
            EXPECT_TRUE(pagar.Quitar(nullptr, nullptr, false, cheque, false, 1, 99999));
            ASSERT_EQ(ditas.size(), 1u);
            EXPECT_EQ(ditas.back(), TDMQuitacaoReceber::TextoQuitacaoAnterior("NF-" + std::to_string(um), guardada));
            ASSERT_EQ(pagar.ItensQuitados().size(), 1u);
            EXPECT_EQ(pagar.ItensQuitados().front().Documento, std::to_string(outro));
            EXPECT_EQ(contar("PAGAMENTOS", "ID = " + std::to_string(um)), guardada ? "1" : "0");
            EXPECT_EQ(e.Valor("select count(*) || ':' || sum(VALORPAGO) from PAGAMENTOS where ID = " +
                              std::to_string(outro)),
                      "1:60.0000");
        }
    }
}

// The counter's NFC-e with the shop's server killed inside the commit of
// its note, after the server kept it or before it was sent: the operator is
// told it is not yet known, and the sale waits. Once the server is back the
// next start finds what the server kept (the note with its number, or none)
// and the note reaches the fake authority once, authorised and printed; no
// sale has two notes, and the next sale's note takes the next number.
TEST(ServidorReiniciado, ANFCeCortadaNoCommitComOServidorMortoEEnviadaUmaVezQuandoEleVolta) {
    (void)pdv::teste::Ambiente();
    db::test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const std::string banco = servidor.Banco("nfce-autoridade.fdb");
    db::TIBDatabase sql;   // the test's own connection
    const TOpcoesBaseDados o = BaseNoServidor(servidor, banco, sql);
    const auto executar = [&](const std::string& t) { db::test::ExecuteStatements(sql, {t}); };
    const auto valor = [&](const std::string& t) { return db::test::FirstValue(sql, t); };
    const std::string raiz = rtl::CreateTempDir({}, "quarv-nfce");
    quarv::teste::TCofreSIEGFalso cofre;
    quarv::teste::TAutoridadeFalsa autoridade(pdv::teste::SchemasNFCe());
    pdv::teste::ArquivosDaAutoridade(raiz, autoridade);
    dev::teste::TImpressoraVirtual impressora;
    impressora.Iniciar();
    ImpressoraDoBalcao(impressora.PortaTcp());
    auto usuario = std::make_shared<TUsuarioDosDois>();
    // With the server down the summary cannot be read for its print: the
    // operator gives it up.
    usuario->Nao.push_back("Tentar novamente?");
    ui::Application().SetInteraction(usuario);
    // The station's settings name the shop's server; the company and the
    // station issue NFC-e.
    ASSERT_EQ(BalcaoNoServidor(servidor, banco, o, sql, 713, "CAIXA3", *usuario), banco);
    pdv::teste::CadastrosNFCe(executar);
    pdv::teste::ConfigurarNFCe(executar, sql, raiz, cofre.URLBase());
    LimparUsuario(Usuario);
    LiberarParametros();
    auto dados = std::make_unique<pdv::TDMDados>();
    ASSERT_TRUE(dados->Conectado()) << dados->UltimoErro();
    LiberarParametros();
    quarv::teste::TCofreSIEGFalso::Preparar(&dados->ConexaoQUARV);
    pdv::RegistrarEmissorNFCePDV([&raiz](pdv::TDMNFCe& m) { pdv::teste::ApontarParaFalsos(m, raiz); });
    auto venda = std::make_unique<pdv::TDMVenda>(*dados);
    auto* tela = ui::New<pdv::TFTelaPrinc>(&ui::Application());
    tela->Venda = venda.get();
    tela->ModoImpressaoCupom = pdv::micNFCe;
    auto digitar = [tela](const std::string& texto) {
        tela->EDProduto->SetText(texto);
        char32_t enter = U'\r';
        tela->EDProdutoKeyPress(enter);
    };
    usuario->Janelas["FFecharVenda"] = [&](ui::TCustomForm& f) {
        pdv::teste::PagarNaJanela(*venda, static_cast<pdv::TFFecharVenda&>(f), 1, venda->TotalGeral());
    };
    const auto todas = [&] {
        std::string t;
        for (const std::string& m : usuario->Mensagens) t += "\n  " + m;
        return t;
    };
    const auto notas = [&](int numero) {
        return valor("select count(*) || ':' || coalesce(list(N.NUMERO), '-') || ':' || coalesce(list(N.SITUACAO), "
                     "'-') from VENDAS_NOTASFISCAIS V join NOTASFISCAIS N on N.ID_NOTAFISCAL = V.ID_NOTAFISCAL where "
                     "V.NUMERO = " + std::to_string(numero));
    };
    const auto chaveDa = [&](int numero) {
        return valor("select N.NFE_CHAVE from VENDAS_NOTASFISCAIS V join NOTASFISCAIS N on N.ID_NOTAFISCAL = "
                     "V.ID_NOTAFISCAL where V.NUMERO = " + std::to_string(numero));
    };
    // A sale of one item closed at the counter as its operator does.
    const auto vender = [&](const std::string& produto) {
        digitar(produto);
        const int numero = venda->cdsVenda.FieldByName("NUMERO")->AsInteger();
        for (int vez = 0; vez < 3 && tela->EstadoVenda != pdv::evVendaFechada; ++vez) digitar("");
        EXPECT_EQ(tela->EstadoVenda, pdv::evVendaFechada) << todas();
        return numero;
    };

    int proximoNumero = 1;
    bool armado = false, dentro = false;
    int numero = 0;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction&) {
        if (!armado || dentro) return false;
        rtl::TFlagGuard g(dentro);
        if (valor("select count(*) from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(numero)) != "1")
            return false;
        armado = false;
        return servidor.Matar();
    };
    TMorteAntesDoCommit antes;
    for (const bool guardada : {true, false}) {
        SCOPED_TRACE(guardada ? "the note kept by the server" : "the note not kept");
        usuario->Mensagens.clear();
        impressora.Limpar();
        const int enviadas = autoridade.Requisicoes("NFeAutorizacao4");
        // The next sale's number, as the screen opens it.
        digitar("P1");
        numero = venda->cdsVenda.FieldByName("NUMERO")->AsInteger();
        if (guardada)
            armado = true;
        else
            antes.Armar(dados->ConexaoQUARV, servidor,
                        "select count(*) from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(numero), "1");
        for (int vez = 0; vez < 3 && tela->EstadoVenda != pdv::evVendaFechada; ++vez) digitar("");
        EXPECT_EQ(tela->EstadoVenda, pdv::evVendaFechada) << "the sale itself was saved" << todas();
        EXPECT_TRUE(guardada ? !armado : antes.Desarmar()) << "the note's commit was never cut";
        armado = false;
        EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), enviadas) << "nothing sent while not known";
        ASSERT_FALSE(usuario->Mensagens.empty());
        EXPECT_EQ(usuario->Mensagens.front(), pdv::TDMNFCe::TextoNotaNaoConfirmada(numero)) << todas();
        ASSERT_TRUE(servidor.Reiniciar()) << servidor.Relato();
        sql.Close();
        sql.Open();
        EXPECT_EQ(notas(numero), guardada ? rtl::Format("1:%d:4", {proximoNumero}) : "0:-:-")
            << "what the server kept";

        // The next start.
        const std::vector<std::string> linhas = pdv::EmissorNFCe()->RetomarVendas(tela->ImpressoraCaixa());
        ASSERT_EQ(linhas.size(), 1u) << todas();
        EXPECT_NE(linhas[0].find(rtl::Format("Venda %d: NFC-e", {numero})), std::string::npos) << linhas[0];
        EXPECT_EQ(notas(numero), rtl::Format("1:%d:0", {proximoNumero})) << "authorised with the cash's number";
        const std::string chave = chaveDa(numero);
        ASSERT_EQ(chave.size(), 44u);
        int vezes = 0;
        for (const std::string& c : autoridade.ChavesRecebidas()) vezes += c == chave;
        EXPECT_EQ(vezes, 1) << "sent once";
        EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), enviadas + 1);
        EXPECT_EQ(valor("select NFE_PROTOCOLO_AUTORIZACAO from NOTASFISCAIS where NFE_CHAVE = '" + chave + "'"),
                  autoridade.ProtocoloDe(chave));
        EXPECT_TRUE(impressora.EsperarCupons(1)) << "its DANFCE printed: " << linhas[0] << todas();
        EXPECT_TRUE(pdv::TDMNFCe::VendasPendentes(dados->ConexaoQUARV).empty());
        for (const std::string& m : usuario->Mensagens)
            EXPECT_EQ(m.find("não foi feita"), std::string::npos) << m;
        ++proximoNumero;
    }
    db::teste::RespostaDoCommitPerdida() = nullptr;
    // The next sale, without a word, with the next number.
    usuario->Mensagens.clear();
    const int seguinte = vender("P2");
    EXPECT_EQ(notas(seguinte), rtl::Format("1:%d:0", {proximoNumero})) << todas();
    EXPECT_TRUE(usuario->Mensagens.empty()) << todas();
    EXPECT_EQ(valor("select count(*) || ':' || count(distinct NUMERO) from NOTASFISCAIS where MODELO = '65'"), "3:3");
    for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;

    pdv::RegistrarEmissorNFCe(nullptr);
    TIntegracaoSIEG::SetDatabase(nullptr);
    ui::Free(tela);
    venda.reset();
    dados.reset();
    LimparUsuario(Usuario);
    sql.Close();
    ImpressoraDoBalcao(0);
    impressora.Parar();
    TConfiguracaoCaminhoBDIni().GravarBaseUsuario(pdv::teste::Ambiente().banco);
    ui::Application().SetInteraction(nullptr);
    rtl::DeleteTree(raiz);
}

// The counter's note of a sale cut at its commit (the server kept it and
// took its number, the counter never heard): with the connection back at
// once the emission goes on with that note; with the server killed the
// operator is told it is not yet known, and once it is back the next start
// resumes the sale with the note the server kept. No sale has two notes, no
// number is given twice, and the next note takes the next number.
TEST(ServidorReiniciado, ANotaDoBalcaoCortadaNoCommitSegueComSeuNumeroUmaVez) {
    TEstacaoNoServidor e("nfce.fdb");
    if (!e.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    quarv::teste::PrepararCadastrosNotas(e.Sql);
    // A sale the counter saved for its NFC-e: its row marked to wait for
    // the note and its audit row naming this station, as the counter
    // writes them with the sale.
    const auto venda = [&](int numero) {
        quarv::teste::VendaTeste(e.Sql, numero, 9201, {{"NF1", "UN", 1, 1, "10"}});
        NaTransacaoPropria(&e.Bd, [&](db::TIBSQL& q) {
            q.SQL().SetText("update VENDAS set EMITIUCUPOM = 'X' where NUMERO = " + std::to_string(numero));
            q.ExecQuery();
            GravarLogTabela(*q.Transaction(), "VENDAS", std::to_string(numero), "I", Usuario.Codigo, 0, "");
        });
    };
    const auto notaDa = [&](int numero) {
        return e.Valor("select count(*) || ':' || list(N.NUMERO) || ':' || list(N.ID_NOTAFISCAL) from "
                       "VENDAS_NOTASFISCAIS V join NOTASFISCAIS N on N.ID_NOTAFISCAL = V.ID_NOTAFISCAL where "
                       "V.NUMERO = " + std::to_string(numero));
    };
    const auto gerarNota = [&](int numero) { return pdv::TDMNFCe(&e.Bd).GerarNotaFiscal(numero); };
    const auto cortarNota = [&](int numero, bool matar) {
        e.CortarCommit("select count(*) from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(numero), "1",
                       matar);
    };
    std::vector<std::string>& ditas = e.Mensagens();

    // The connection alone dropped inside the commit: the note goes on.
    venda(9301);
    cortarNota(9301, false);
    int id = gerarNota(9301);
    EXPECT_TRUE(e.Cortado()) << "the commit was never cut";
    EXPECT_GT(id, 0) << (ditas.empty() ? "" : ditas.back());
    EXPECT_TRUE(ditas.empty()) << ditas.back();
    EXPECT_EQ(notaDa(9301), "1:1:" + std::to_string(id));

    // The server killed inside the commit: not yet known; the next start
    // finds the kept note and resumes the sale with it.
    venda(9302);
    cortarNota(9302, true);
    EXPECT_EQ(gerarNota(9302), 0);
    EXPECT_TRUE(e.Cortado()) << "the commit was never cut";
    ASSERT_EQ(ditas.size(), 1u);
    EXPECT_EQ(ditas.back(), pdv::TDMNFCe::TextoNotaNaoConfirmada(9302));
    ASSERT_TRUE(e.Reiniciar());
    const std::string guardada = notaDa(9302);
    ASSERT_EQ(guardada.substr(0, 4), "1:2:") << guardada;
    const int idGuardada = std::stoi(guardada.substr(4));
    bool retomada = false;
    for (const pdv::TDMNFCe::TVendaPendente& v : pdv::TDMNFCe::VendasPendentes(e.Bd))
        if (v.Numero == 9302) {
            retomada = true;
            EXPECT_EQ(v.IDNotaFiscal, idGuardada) << "resumed with the note the server kept";
        }
    EXPECT_TRUE(retomada);

    // The next note, without a word, with the next number.
    ditas.clear();
    venda(9303);
    id = gerarNota(9303);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ditas.empty()) << ditas.back();
    EXPECT_EQ(notaDa(9303), "1:3:" + std::to_string(id));
    EXPECT_EQ(e.Valor("select count(*) || ':' || count(distinct NUMERO) from NOTASFISCAIS where MODELO = '65'"),
              "3:3");
}

// The shop's product P1 from supplier 7001, its purchases on term.
void ProdutoDeCompra(TEstacaoNoServidor& e) {
    quarv::teste::ReferenciasProdutos(e.Sql);
    e.Executar("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, "
               "SITUACAO, TIPO) values ('P1', 'PARAFUSO', 1, 'UN', 1, 7001, 2, 'A', 0)");
    e.Executar("update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'S', ATUITEXC = 'N'");
    LiberarParametros();
}

// A new purchase of ten P1 under the supplier's note, one instalment on term.
void ComecarCompra(TDMCompras& dm, int Nota, db::TIBDatabase& Bd) {
    dm.Novo();
    dm.TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    dm.TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(Nota);
    dm.TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
    dm.TabelaDetalhe.Append();
    dm.TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("P1");
    dm.TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(10);
    dm.TabelaDetalhe.Post();
    dm.GerarParcelas(5, 1, "", "", "COMPRAS", 7001, 30, DiaLoja(&Bd) + 30);
}

// A purchase saved in its window's data, cut at its commit (the server kept
// it, the desk never heard): told not yet known while the server is down,
// and once it is back the next save finds it kept and says it is saved. The
// purchase, its payable and its stock are booked once.
TEST(ServidorReiniciado, ACompraCortadaNoCommitEGravadaUmaVezEDitaGravada) {
    TEstacaoNoServidor e("compras.fdb");
    if (!e.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    ProdutoDeCompra(e);
    auto dm = teste::NovoModulo<TDMCompras>(e.Bd);
    ComecarCompra(*dm, 4567, e.Bd);
    const std::string estoque = "select cast(coalesce(ESTOQUEC, 0) as integer) from PRODUTOS where CODIGO = 'P1'";
    const int antes = std::stoi(e.Valor(estoque));

    e.CortarCommit("select count(*) from COMPRAS where NOTAFISCAL = 4567", "1", true);
    EXPECT_FALSE(dm->Gravar()) << "saved while the server is down";
    EXPECT_TRUE(e.Cortado()) << "the purchase's commit was never cut";
    ASSERT_TRUE(e.Reiniciar());
    EXPECT_TRUE(dm->Gravar()) << "the purchase the server kept is saved";
    const std::vector<std::string>& ditas = e.Mensagens();
    ASSERT_GE(ditas.size(), 2u);
    EXPECT_NE(ditas.front().find("ainda não se sabe"), std::string::npos) << ditas.front();
    EXPECT_NE(ditas.back().find("está gravado"), std::string::npos) << ditas.back();
    for (const std::string& m : ditas)
        EXPECT_TRUE(m.find("PRIMARY or UNIQUE KEY") == std::string::npos && m.find("não foi feita") == std::string::npos)
            << m;
    EXPECT_EQ(e.Valor("select count(*) from COMPRAS where NOTAFISCAL = 4567"), "1");
    EXPECT_EQ(e.Valor("select count(*) || ':' || sum(VALOR) from PAGAR where COMPRA = (select NUMPEDIDO from "
                      "COMPRAS where NOTAFISCAL = 4567)"),
              "1:20.0000");
    EXPECT_EQ(std::stoi(e.Valor(estoque)) - antes, 10) << "the stock raised once";
    EXPECT_EQ(e.Valor("select count(*) from LOG_TABELAS where TABELA = 'COMPRAS' and TIPO = 'I'"), "1");
}

// A purchase begun as the server is killed, when the entry's fiscal records
// are first read: the user is told the connection was lost; once the server
// is back the same window begins it again and saves it, its fiscal record
// with it, never a module left without its transaction.
TEST(ServidorReiniciado, ACompraComecadaComOServidorMortoEGravadaQuandoEleVolta) {
    TEstacaoNoServidor e("compras-morto.fdb");
    if (!e.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    ProdutoDeCompra(e);
    auto dm = teste::NovoModulo<TDMCompras>(e.Bd);
    const auto comecar = [&] { ComecarCompra(*dm, 4568, e.Bd); };
    // The server killed as the fiscal records' first read begins.
    const auto relogio = e.Bd.AfterStartTransaction;
    bool morto = false;
    e.Bd.AfterStartTransaction = [&](db::TIBTransaction& tr) {
        if (relogio) relogio(tr);
        TDMSintegraR50* r = dm->SintegraR50Criado();
        if (!morto && r && &tr == &r->TRQuery) morto = e.Servidor.Matar();
    };
    std::string falha;
    try {
        comecar();
    } catch (const std::exception& x) {
        falha = x.what();
    }
    e.Bd.AfterStartTransaction = relogio;
    ASSERT_TRUE(morto) << "the fiscal records were never read";
    EXPECT_NE(falha.find(db::ConnectionLostText()), std::string::npos) << falha;
    dm->Desistir();
    ASSERT_TRUE(e.Reiniciar());
    comecar();
    EXPECT_TRUE(dm->Gravar());
    EXPECT_EQ(e.Valor("select count(*) from COMPRAS C join SINTEGRA_R50M R on R.ID_R50M = C.ID_R50M where "
                      "C.NOTAFISCAL = 4568"),
              "1");
}

}  // namespace
