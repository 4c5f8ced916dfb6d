// A counter sale's NFC-e against the fake authority and the fake vault on
// 127.0.0.1, printed on the virtual receipt printer: authorised, taken into
// offline contingency for each technical failure and later sent by the
// issuing module's offline batch, denied, rejected; the sale screen's
// issuer; the number of two stations on one cash number.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <thread>

#include "common/Parametro.h"
#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/issuing/CofreSIEGFalso.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "fiscal/nfe/NFeDANFeESCPOS.h"
#include "platform/xml/Schema.h"
#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "framework/VariantesTeste.h"
#include "platform/devices/PosPrinter.h"
#include "platform/db/RespostaCommit.h"
#include "platform/db/SharedEngine.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/net/testing/TestServer.h"
#include "payments/pix/testing/PSPFalso.h"
#include "common/ContasIntegracao.h"
#include "platform/rtl/IniFile.h"
#include "platform/os/Process.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/report/Preview.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Strings.h"
#include "common/Senhas.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/FecharVenda.h"
#include "pos/MsgAlertaForm.h"
#include "pos/QrCodePIXForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TesteVenda.h"
#include "payments/tef/TEFD.h"
#include "pos/uTEFClass.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/StdCtrls.h"
#include "pos/nfce/NFCeDados.h"
#include "pos/nfce/NFCeTeste.h"

namespace quarv::pdv::teste {
namespace {

using rtl::Currency;

const std::string Schemas = SchemasNFCe();

int Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

void Chave(const std::string& nome, const std::string& valor, int tipo = 4) {
    ChaveNFCe([](const std::string& t) { ExecutarSQL(t); }, nome, valor, tipo);
}

std::string Entre(const std::string& xml, const std::string& tag) {
    const size_t a = xml.find("<" + tag + ">");
    if (a == std::string::npos) return {};
    const size_t b = xml.find("</" + tag + ">", a);
    return xml.substr(a + tag.size() + 2, b - a - tag.size() - 2);
}

// A child run of one of this program's disabled tests.
struct TFilho {
    bool morto = false;     // ended by SIGKILL
    bool saiuBem = false;   // exited with 0
    std::string recado;     // what it wrote to its channel
    double ms = 0;          // from its first byte to its end
};

// Runs the test in a child with the environment given plus `extras` and a
// channel (QUARV_PDV_PRONTO, a descriptor): killed (SIGKILL) the given
// milliseconds after its first byte on the channel (never when negative);
// iniciado, when given, learns its process id as it starts.
// Each child has an engine lock folder of its own: one killed inside the
// engine's shared lock table leaves its mutex held, and the next one
// attaching through that table would wait on it for ever.
TFilho RodarFilho(const std::vector<std::string>& ambiente, const std::string& teste,
                  const std::vector<std::string>& extras, int matarEmMs,
                  const std::function<void(pid_t)>& iniciado = {}) {
    char exe[4096] = {};
    EXPECT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    int canal[2];
    EXPECT_EQ(::pipe(canal), 0);
    static int partidas = 0;
    const std::string travas = db::PrepararPastaTravasMotor() + "/partida-" + std::to_string(++partidas);
    std::filesystem::create_directories(travas);
    std::vector<std::string> env = ambiente;
    env.push_back("FIREBIRD_LOCK=" + travas);
    env.push_back("QUARV_PDV_PRONTO=" + std::to_string(canal[1]));
    env.insert(env.end(), extras.begin(), extras.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string a0 = exe, a1 = "--gtest_filter=" + teste, a2 = "--gtest_also_run_disabled_tests";
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(canal[0]);
        ::execve(exe, argv, envp.data());
        const char erro[] = "execve falhou\n";
        (void)!::write(2, erro, sizeof erro - 1);
        ::_exit(127);
    }
    ::close(canal[1]);
    if (iniciado) iniciado(pid);
    TFilho f;
    pollfd p{canal[0], POLLIN, 0};
    const bool pronto = ::poll(&p, 1, 60000) > 0;
    const auto inicio = std::chrono::steady_clock::now();
    bool matou = false;
    if (pronto && matarEmMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(matarEmMs));
        matou = ::kill(pid, SIGKILL) == 0;
    }
    // The rest of what it says, up to its end.
    char b[512];
    for (ssize_t n; (n = ::read(canal[0], b, sizeof b)) > 0;) f.recado.append(b, static_cast<size_t>(n));
    int st = 0;
    const pid_t w = ::waitpid(pid, &st, 0);
    if (w != pid) ADD_FAILURE() << "waitpid " << w << " errno " << errno;
    ::close(canal[0]);
    f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    f.morto = WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL && (matou || matarEmMs < 0);
    f.saiuBem = WIFEXITED(st) && WEXITSTATUS(st) == 0;
    return f;
}

class EmissaoNFCe : public VendaTeste {
protected:
    static void SetUpTestSuite() {
        VendaTeste::SetUpTestSuite();
        CadastrosNFCe([](const std::string& t) { ExecutarSQL(t); });
    }
    void SetUp() override {
        VendaTeste::SetUp();
        raiz = rtl::CreateTempDir({}, "quarv-nfce");
        for (const char* s : {"delete from VENDAS_NOTASFISCAIS", "delete from NF_PAGAMENTOS", "delete from NOTASFISCAIS",
                              "delete from NFE_CODIGO",
                              "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero' or NOME "
                              "starting with 'nfce.' or NOME starting with 'sieg.'",
                              "update PRODUTOS set CSOSN = null"})
            ExecutarSQL(s);
        ConfigurarNFCe([](const std::string& t) { ExecutarSQL(t); }, dados->ConexaoQUARV, raiz, cofre.URLBase());
        LiberarParametros();
        autoridade.emplace(Schemas);
        ArquivosDaAutoridade(raiz, *autoridade);
        quarv::teste::TCofreSIEGFalso::Preparar(&dados->ConexaoQUARV);
        impressora.Iniciar();
        pos.SetModelo(dev::TREZoPosPrinterModelo(1));
        pos.Porta = impressora.NomePorta();
        esc.PosPrinter = &pos;
        DMVenda = venda.get();
    }
    void TearDown() override {
        DMVenda = nullptr;
        if (autoridade) {
            for (const auto& e : autoridade->Erros()) ADD_FAILURE() << e;
        }
        autoridade.reset();
        impressora.Parar();
        TIntegracaoSIEG::SetDatabase(nullptr);
        VendaTeste::TearDown();
        rtl::DeleteTree(raiz);
    }
    // The module pointed at the fakes.
    void Preparar(TDMNFCe& m) { ApontarParaFalsos(m, raiz); }
    // The embedded engine of a test program holds the database file while
    // it has a connection: this process lets go of it while children run.
    // Their environment: this program's folders and database, these fakes.
    std::vector<std::string> SoltarParaFilhos() {
        DMVenda = nullptr;
        TIntegracaoSIEG::SetDatabase(nullptr);
        venda.reset();
        dados.reset();
        std::vector<std::string> ambiente;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("FIREBIRD_LOCK=", 0) != 0) ambiente.emplace_back(*e);
        ambiente.push_back("QUARV_PDV_AMBIENTE=" + Ambiente().raiz);
        ambiente.push_back("QUARV_PDV_NFCE=" + raiz);
        ambiente.push_back("QUARV_PDV_IMPRESSORA=" + impressora.NomePorta());
        return ambiente;
    }
    void Reconectar() {
        dados = std::make_unique<TDMDados>();
        venda = std::make_unique<TDMVenda>(*dados);
        DMVenda = venda.get();
        quarv::teste::TCofreSIEGFalso::Preparar(&dados->ConexaoQUARV);
    }
    std::unique_ptr<TDMNFCe> Modulo() {
        auto m = std::make_unique<TDMNFCe>(&dados->ConexaoQUARV);
        Preparar(*m);
        return m;
    }
    // A cash sale of three items paid with 50.00 (20.00 of change); its number.
    int Vender(const std::vector<std::string>& produtos = {"P1", "P2", "P3"}) {
        Abrir();
        for (const std::string& p : produtos) Item(p, 1, Currency(10));
        TelaPagamentoOK = [&] {
            venda->CancelarPagamentosPendentes();
            Pagamento(1, Currency(50));
            return true;
        };
        EXPECT_TRUE(venda->FecharVenda());
        EXPECT_TRUE(venda->GravarVenda());
        const int numero = std::stoi(ValorSQL("select max(NUMERO) from VENDAS"));
        venda->LimparVenda();
        return numero;
    }
    // The open sale closed with one cash payment, its consumer checked as at
    // the closing, recorded, and its NFC-e issued for that consumer; its
    // number.
    int EmitirAoConsumidor(Currency valor) {
        TelaPagamentoOK = [this, valor] {
            venda->CancelarPagamentosPendentes();
            Pagamento(1, valor);
            venda->ValidarFechamento();
            return true;
        };
        EXPECT_TRUE(venda->FecharVenda());
        EXPECT_TRUE(venda->GravarVenda());
        const int numero = std::stoi(ValorSQL("select max(NUMERO) from VENDAS"));
        const TDadosClienteCupom cliente = venda->DadosClienteCupom;
        venda->LimparVenda();
        auto m = Modulo();
        m->ClienteCupom = &cliente;
        m->EmitirNFCe(numero, &esc, {});
        return numero;
    }
    std::string Nota(int venda, const std::string& expr) {
        return ValorSQL("select " + expr + " from NOTASFISCAIS n inner join VENDAS_NOTASFISCAIS vn on "
                        "(vn.ID_NOTAFISCAL = n.ID_NOTAFISCAL) where vn.NUMERO = " + std::to_string(venda));
    }
    std::string XMLGuardado(int venda) {
        const std::string id = Nota(venda, "REPOSITORIO_ID");
        return id.empty() ? std::string() : TDMRepositorioXML::LerXML(std::stoi(id), &dados->ConexaoQUARV);
    }
    // The NFe element of a stored XML, valid against the schema and signed
    // as the independent tools see it.
    std::string ConferirNFe(const std::string& xml, const std::string& nome) {
        const size_t a = xml.find("<NFe"), b = xml.find("</NFe>");
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos);
        if (a == std::string::npos || b == std::string::npos) return {};
        const std::string nfe = xml.substr(a, b + 6 - a);
        const std::string arquivo = raiz + "/" + nome + ".xml";
        rtl::WriteFileBytes(arquivo, nfe);
        EXPECT_EQ(Executa("command -v xmllint"), 0) << "xmllint ausente (pacote libxml2-utils)";
        if (Executa("command -v xmllint") == 0) {
            EXPECT_EQ(Executa("xmllint --noout --schema '" + Schemas + "/nfe_v4.00.xsd' '" + arquivo + "'"), 0) << nome;
        }
        EXPECT_EQ(Executa("command -v xmlsec1"), 0) << "xmlsec1 ausente (pacote xmlsec1)";
        if (Executa("command -v xmlsec1") == 0) {
            EXPECT_EQ(Executa("xmlsec1 --verify --insecure --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe '" +
                              arquivo + "'"),
                      0)
                << nome;
        }
        return nfe;
    }
    // The QR code the printer printed.
    std::string QRImpresso() {
        EXPECT_TRUE(impressora.EsperarCupons(1));
        const auto c = impressora.Cupons();
        return c.empty() || c.back().QRCodes.empty() ? std::string() : c.back().QRCodes.back();
    }
    // The lines of the log naming the sale, from the first.
    std::vector<std::string> LinhasLog(int numero) {
        std::vector<std::string> r;
        const std::string marca = rtl::Format("[%7.7d]", {numero});
        for (const std::string& l : rtl::SplitString(Log(), "\n"))
            if (l.find(marca) != std::string::npos) {
                const size_t p = l.find(" [");
                const size_t ini = l.rfind(' ', p == std::string::npos ? 0 : p - 1);
                r.push_back(l.substr(ini == std::string::npos ? 0 : ini + 1, p - (ini == std::string::npos ? 0 : ini + 1)));
            }
        return r;
    }

    std::string raiz;
    std::optional<quarv::teste::TAutoridadeFalsa> autoridade;
    quarv::teste::TCofreSIEGFalso cofre;
    dev::teste::TImpressoraVirtual impressora{1, 48};
    dev::TREZoPosPrinter pos;
    TREZoNFeDANFeESCPOS esc;
};

TEST_F(EmissaoNFCe, VendaAutorizadaRegistradaEnviadaAoCofreEImpressa) {
    Chave("nfce.urls_verificacao", autoridade->Url("NFeAutorizacao4"));
    const int numero = Vender();
    auto m = Modulo();
    m->EmitirNFCe(numero, &esc, {"Pedido 77"});
    const std::string chave = Nota(numero, "NFE_CHAVE");
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(chave.substr(20, 2), "65");
    EXPECT_EQ(chave[34], '1');
    EXPECT_EQ(Nota(numero, "SITUACAO"), "0");
    EXPECT_EQ(Nota(numero, "NFE_TIPO_EMISSAO"), "1");
    EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(chave));
    EXPECT_FALSE(Nota(numero, "NFE_DATAHORA_AUTORIZACAO").empty());
    EXPECT_EQ(Nota(numero, "n.NUMERO"), "1");
    EXPECT_EQ(ValorSQL("select VALOR from CONFIGURACAO where NOME = 'notafiscal.proximo_numero_65_1'"), "2");
    const std::string xml = XMLGuardado(numero);
    ASSERT_NE(xml.find("<nfeProc"), std::string::npos);
    ConferirNFe(xml, "autorizada");
    // Cash with its change; the additional information in its order.
    EXPECT_NE(xml.find("<detPag><indPag>0</indPag><tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>20.00</vTroco>"),
              std::string::npos)
        << Entre(xml, "pag");
    EXPECT_EQ(Entre(xml, "infCpl"), rtl::Format("Nº Pedido: %7.7d Operador: 00101-ANA;Pedido 77", {numero}));
    EXPECT_EQ(Entre(xml, "verProc").substr(0, 9), "PDVQUARV ");
    // The printed QR is the document's.
    EXPECT_EQ(QRImpresso(), rtl::StringReplace(Entre(xml, "qrCode"), "&amp;", "&", rtl::rfReplaceAll));
    // The vault got the authorised document.
    const auto r = cofre.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Corpo, xml);
    EXPECT_EQ(LinhasLog(numero),
              (std::vector<std::string>{"GerarNotaFiscal", "GerarNFCeXML", "InternetCheckConnection", "AssinarNFCe",
                                        "ValidarNFCe", "EnviarNFCe", "TIntegracaoSIEG.Enviar",
                                        "AtualizarBDNFCeAutorizada", "ImprimirNFCe"}));
    // The payment row and the audit row of the note.
    EXPECT_EQ(Nota(numero, "(select count(*) from NF_PAGAMENTOS p where p.ID_NOTAFISCAL = n.ID_NOTAFISCAL)"), "1");
    EXPECT_EQ(Nota(numero, "(select count(*) from LOG_TABELAS l where l.TABELA = 'NOTASFISCAIS' and l.CHAVE = "
                           "cast(n.ID_NOTAFISCAL as varchar(20)))"),
              "1");
    // Printed again, from the store.
    EXPECT_EQ(Erro([&] { m->ReemitirNFCe(numero + 1000); }), "NFC-e não foi gerada!");
}

// A sale whose commit's answer is lost (the connection dropped as the
// server confirmed it): the next connection finds it kept and the operator
// is told it is saved; its NFC-e then goes to the authority once, with the
// number the cash had next, and the next sale's note takes the one after.
TEST_F(EmissaoNFCe, AVendaCortadaNoCommitTemSuaNFCeEnviadaUmaVezComSeuNumero) {
    Abrir();
    for (const char* p : {"P1", "P2"}) Item(p, 1, Currency(10));
    TelaPagamentoOK = [&] {
        venda->CancelarPagamentosPendentes();
        Pagamento(1, Currency(20));
        return true;
    };
    ASSERT_TRUE(venda->FecharVenda());
    const int numero = V("NUMERO").AsInteger();
    const std::string n = std::to_string(numero);
    bool cortado = false, dentro = false;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction&) {
        if (cortado || dentro) return false;
        rtl::TFlagGuard g(dentro);   // (the query's own commit)
        if (ValorSQL("select count(*) from VENDAS where NUMERO = " + n) != "1") return false;
        cortado = true;
        return true;
    };
    bool gravada = false;
    {
        TDialogos d;
        d.script.ExpectMessage("mas o servidor a guardou: a venda está gravada", ui::mrOk, ui::mtInformation);
        gravada = venda->GravarVenda();
    }
    db::teste::RespostaDoCommitPerdida() = nullptr;
    ASSERT_TRUE(cortado) << "the sale's commit was never cut";
    ASSERT_TRUE(gravada);
    venda->LimparVenda();
    Modulo()->EmitirNFCe(numero, &esc, {});
    const std::string chave = Nota(numero, "NFE_CHAVE");
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(autoridade->ChavesRecebidas(), std::vector<std::string>{chave}) << "sent once";
    EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4"), 1);
    EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(chave));
    EXPECT_EQ(Nota(numero, "count(*) || ':' || min(n.NUMERO)"), "1:1") << "one note, the cash's next number";
    EXPECT_EQ(ValorSQL("select count(*) || ':' || min(TOTALGERAL) from VENDAS where NUMERO = " + n), "1:20.0000");
    EXPECT_TRUE(impressora.EsperarCupons(1));
    const int proxima = Vender({"P3"});
    Modulo()->EmitirNFCe(proxima, &esc, {});
    EXPECT_EQ(Nota(proxima, "n.NUMERO"), "2");
    EXPECT_EQ(autoridade->ChavesRecebidas().size(), 2u);
}

// A scale label's item, whose quantity the counter takes from the label's
// price at the shelf price per kg: the NFC-e declares the shelf price where
// the quantity times it is the item's total within the authority's cent
// (the total over the quantity only where it is not).
TEST_F(EmissaoNFCe, AScaleLabelsItemDeclaresTheShelfPriceWhereItFits) {
    Chave("nfce.urls_verificacao", autoridade->Url("NFeAutorizacao4"));
    struct TCaso {
        const char* etiqueta;
        const char* preco;
        const char* vUnCom;
    } casos[] = {{"2.34", "100.38", "100.3800000000"}, {"12.50", "39.90", "39.9000000000"}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        const Currency etiqueta = Currency::FromDouble(std::stod(c.etiqueta)), preco = Currency::FromDouble(std::stod(c.preco));
        Abrir();
        Item("P1", venda->QuantidadeDaEtiqueta(etiqueta, preco), preco);
        TelaPagamentoOK = [&] {
            venda->CancelarPagamentosPendentes();
            Pagamento(1, etiqueta);
            return true;
        };
        ASSERT_TRUE(venda->FecharVenda());
        ASSERT_TRUE(venda->GravarVenda());
        const int numero = std::stoi(ValorSQL("select max(NUMERO) from VENDAS"));
        venda->LimparVenda();
        Modulo()->EmitirNFCe(numero, &esc, {});
        const std::string xml = XMLGuardado(numero);
        EXPECT_EQ(Entre(xml, "vUnCom"), c.vUnCom) << Entre(xml, "prod");
        EXPECT_EQ(Entre(xml, "vProd"), c.etiqueta);
        EXPECT_EQ(Nota(numero, "SITUACAO"), "0") << "authorised";
    }
}

// Every technical failure, the forced contingency, an incompatible CSOSN
// and a missing NCM give an offline NFC-e, signed, stored and printed; the
// issuing module's offline batch then sends the stored XML unchanged.
// A card approved through the TEF goes to the authority as integrated with
// the acquirer's CNPJ, the brand and the authorisation the terminal
// recorded; a card typed by hand goes as not integrated, though its
// account names an institution and the operator typed its code.
TEST_F(EmissaoNFCe, CartaoDoTEFIntegradoECartaoDigitadoNao) {
    for (const char* sql :
         {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TEF, TIPO_NFCE) "
          "values (720, 'CARTAO CREDITO TEF', 'CCT', 1, 0, 99999, 1, '03')",
          "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (7702, 'CREDENCIADORA', "
          "0, '60.701.190/0001-04') matching (CODIGO)",
          "update or insert into CONTAS (CODIGO, TIPO, NUMERO, DESCRICAO, CODIGO_INSTITUICAO) values (7701, 'B', "
          "'7701', 'CONTA CARTOES', 7702) matching (CODIGO)"})
        ExecutarSQL(sql);
    Chave("nfce.urls_verificacao", autoridade->Url("NFeAutorizacao4"));
    // The TEF's approval as the terminal records it (the card dialogue is
    // the TEF tests').
    venda->ExecutarTEF = [&](db::TDataSet& p) {
        if (p.FieldByName("FORMA_PAGAMENTO")->AsInteger() != 720) return true;
        tef::TREZoTEFDResp r;
        r.Rede = "REDECARD";
        r.NSU = "900";
        r.NFCeSAT.CNPJCredenciadora = "01.425.787/0001-04";
        r.NFCeSAT.Bandeira = "2";
        r.NFCeSAT.Autorizacao = "A900";
        venda->InserirPagamentoTEF(r);
        return true;
    };
    Abrir();
    for (const char* p : {"P1", "P2", "P3"}) Item(p, 1, Currency(10));
    TelaPagamentoOK = [&] {
        venda->CancelarPagamentosPendentes();
        Pagamento(720, Currency(20));
        venda->NovoPagamento();
        db::TDataSet& p = venda->cdsPagamento;
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(7);
        p.FieldByName("VALOR")->SetAsCurrency(Currency(10));
        p.FieldByName("CONTA")->SetAsInteger(7701);
        p.FieldByName("COD_AUTORIZACAO")->SetAsString("654321");
        venda->ConfirmarPagamento();
        return true;
    };
    ASSERT_TRUE(venda->FecharVenda());
    ASSERT_TRUE(venda->GravarVenda());
    const int numero = std::stoi(ValorSQL("select max(NUMERO) from VENDAS"));
    venda->LimparVenda();
    auto m = Modulo();
    m->EmitirNFCe(numero, &esc, {});
    ASSERT_EQ(Nota(numero, "SITUACAO"), "0");
    const std::string pag = Entre(ConferirNFe(XMLGuardado(numero), "cartoes"), "pag");
    EXPECT_NE(pag.find("<tPag>03</tPag><vPag>20.00</vPag><card><tpIntegra>1</tpIntegra><CNPJ>01425787000104</CNPJ>"
                       "<tBand>02</tBand><cAut>A900</cAut>"),
              std::string::npos)
        << pag;
    EXPECT_NE(pag.find("<tPag>04</tPag><vPag>10.00</vPag><card><tpIntegra>2</tpIntegra><cAut>654321</cAut>"),
              std::string::npos)
        << pag;
}

// A counter sale paid by the new database's debit card and one paid by a
// cheque at sight and in cash (each into the account typed), each
// made into an NF-e for its client at the desk: the note's detPag rows are
// the sale's payment rows one by one, method and amount, and the authority
// authorises it.
TEST_F(EmissaoNFCe, UmaVendaDoBalcaoViraNFeComOsSeusPagamentos) {
    const struct {
        const char* nome;
        std::vector<std::pair<int, const char*>> pagamentos;
        const char* detPag;
    } casos[] = {
        {"debit card", {{7, "70.89"}}, "04:70.89"},
        {"cash and cheque", {{1, "20.00"}, {2, "50.89"}}, "01:20.00 02:50.89"},
        {"cheque alone", {{2, "70.89"}}, "02:70.89"},
    };
    // The shop's bank account, which the counter's operator types for the
    // card and the cheque (a new database's bank and cheque methods have no
    // account of their own, and their takings are an account's).
    ExecutarSQL("update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (7703, 1, 'B', "
                "'7703-0', 'BANCO DA LOJA') matching (CODIGO)");
    int numeroNota = 60;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Abrir();
        V("CLIENTE").SetAsInteger(201);
        Item("P1", 1, Currency::FromDouble(70.89));
        TelaPagamentoOK = [&] {
            venda->CancelarPagamentosPendentes();
            for (const auto& [forma, valor] : c.pagamentos) {
                if (forma == 1) {
                    Pagamento(forma, Currency::FromDouble(std::stod(valor)));
                    continue;
                }
                venda->NovoPagamento();
                venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
                venda->cdsPagamento.FieldByName("NUMERO_CONTA")->SetAsString("7703-0");
                venda->cdsPagamento.FieldByName("VALOR")->SetAsCurrency(Currency::FromDouble(std::stod(valor)));
                venda->ConfirmarPagamento();
            }
            return true;
        };
        ASSERT_TRUE(venda->FecharVenda());
        ASSERT_TRUE(venda->GravarVenda());
        const std::string numero = ValorSQL("select max(NUMERO) from VENDAS");
        venda->LimparVenda();
        int id = 0;
        {
            TDMNotaFiscal gerar(nullptr, &dados->ConexaoQUARV);
            const rtl::TDateTime hoje = rtl::Date();
            id = gerar.GerarNotaFiscal("55", "1", 0, 0, "", {numero}, numeroNota++, 0, 0, 1, 9, 0, hoje, hoje,
                                       TDadosAdicionais{}, TOpcoesNotaFiscal{});
        }
        auto dm = quarv::teste::NovoModulo<TDMNotasFiscais>(dados->ConexaoQUARV);
        dm->NFE().Configuracoes().Arquivos().SetIniServicos(raiz + "/servicos.ini");
        dm->NFE().Configuracoes().Certificados().SetArquivoCA(raiz + "/ca.pem");
        dm->NFE().CarregarIniServicos(false);
        dm->NFE().WebServices().Retorno.Aguardar = [](unsigned) {};
        ASSERT_TRUE(dm->Localizar("ID_NOTAFISCAL", std::to_string(id)));
        {
            TDialogos d;
            d.script.ExpectMessage("Confirma o envio?", ui::mrYes);
            dm->Alterar();
            dm->GerarNFe();
            dm->EnviarNFe();
            ASSERT_TRUE(dm->Gravar());
        }
        ASSERT_EQ(ValorSQL("select SITUACAO from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)), "0");
        const std::string pag = Entre(ConferirNFe(dm->GetXMLNota(), std::string("nfe-do-balcao-") + c.nome), "pag");
        std::string linhas;
        for (size_t i = pag.find("<detPag>"); i != std::string::npos; i = pag.find("<detPag>", i + 1)) {
            const std::string d = pag.substr(i, pag.find("</detPag>", i) - i);
            linhas += (linhas.empty() ? "" : " ") + Entre(d, "tPag") + ":" + Entre(d, "vPag");
        }
        EXPECT_EQ(linhas, c.detPag) << pag;
        // The sale's rows by a query of the test's own.
        EXPECT_EQ(ValorSQL("select list(trim(FP.TIPO_NFCE) || ':' || cast(VA.VALOR_RECEBIDO as numeric(18,2)), ' ') "
                           "from (select * from VENDA_AVISTA where NUMERO = " + numero + " order by ITEM) VA inner join "
                           "FORMA_PAGAMENTO FP on (FP.CODIGO = VA.FORMA_PAGAMENTO)"),
                  c.detPag);
    }
}

// A home delivery from the counter: the closing asks the carrier and the
// consumer's document and address, and the NFC-e carries both (the
// authority refuses one without either, 786 and 787).
TEST_F(EmissaoNFCe, EntregaADomicilioComTransportadorEConsumidor) {
    ExecutarSQL("update PESSOAS set CPF_CNPJ = '11.444.777/0001-61' where CODIGO = 301");
    Chave("nfce.urls_verificacao", autoridade->Url("NFeAutorizacao4"));
    Abrir();
    Item("P1", 1, Currency(10));
    TDadosClienteCupom& c = venda->DadosClienteCupom;
    c.Nome = "MARCOS SOUZA";
    c.CPFCNPJ = "111.444.777-35";
    c.Logradouro = "QUADRA 10 CASA 5";
    c.Numero = "5";
    c.Bairro = "ASA SUL";
    c.CEP = "70200-000";
    c.Cidade = "Brasília";
    c.UF = "DF";
    c.AEntregar = true;
    V("TRANSPORTADOR").SetAsInteger(301);
    const int numero = EmitirAoConsumidor(Currency(10));
    ASSERT_EQ(Nota(numero, "SITUACAO || '/' || NFE_PRESENCA"), "0/4");
    const std::string xml = ConferirNFe(XMLGuardado(numero), "entrega");
    EXPECT_EQ(Entre(Entre(xml, "transporta"), "CNPJ"), "11444777000161");
    EXPECT_EQ(Entre(Entre(xml, "enderDest"), "xLgr"), "QUADRA 10 CASA 5");
    ExecutarSQL("update PESSOAS set CPF_CNPJ = null where CODIGO = 301");
}

// A client registered without an address, chosen at the counter by code,
// is the NFC-e's consumer by name and document, without an address group.
TEST_F(EmissaoNFCe, ClienteSemEnderecoEOConsumidorSemEndereco) {
    ExecutarSQL("update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values (209, "
                "'SEM ENDERECO', '123.456.789-09', 0) matching (CODIGO)");
    ExecutarSQL("update or insert into CLIENTES (CODIGO, SITUACAO) values (209, 'P') matching (CODIGO)");
    Abrir();
    V("CLIENTE").SetAsInteger(209);
    Item("P1", 1, Currency(10));
    const int numero = EmitirAoConsumidor(Currency(10));
    ASSERT_EQ(Nota(numero, "SITUACAO"), "0");
    const std::string xml = ConferirNFe(XMLGuardado(numero), "cliente-sem-endereco");
    rtl::teste::GuardarAmostra("nfce", "cliente-sem-endereco.xml", xml);
    const std::string dest = Entre(xml, "dest");
    EXPECT_EQ(Entre(dest, "CPF"), "12345678909");
    EXPECT_EQ(Entre(dest, "xNome"), "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    EXPECT_EQ(dest.find("enderDest"), std::string::npos) << dest;
    ExecutarSQL("delete from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(numero));
    ExecutarSQL("delete from VENDAS where CLIENTE = 209");
    ExecutarSQL("delete from CLIENTES where CODIGO = 209");
    ExecutarSQL("delete from PESSOAS where CODIGO = 209");
}

TEST_F(EmissaoNFCe, ContingenciaOfflineEDepoisOLoteOffline) {
    using TFalha = quarv::teste::TAutoridadeFalsa::TFalha;
    struct Caso {
        const char* nome;
        std::function<void()> antes;               // before the module is made (its settings)
        std::function<void(TDMNFCe&)> preparar;    // on the module
        const char* motivo;                        // of the SetNFCeOffline line; null: no line
        bool enviada;                              // the authority saw a request
        std::vector<std::string> produtos = {"P1", "P2", "P3"};
    };
    auto nada = [] {};
    auto nenhum = [](TDMNFCe&) {};
    const std::vector<Caso> casos = {
        {"autoridade parada", nada, [&](TDMNFCe&) { autoridade.reset(); }, "", false},
        {"URL inalcançável", [&] { Chave("nfce.urls_verificacao", "https://127.0.0.1:1/ws"); }, nenhum,
         "Falha em InternetCheckConnection na URL https://127.0.0.1:1/ws", false},
        {"tempo esgotado", nada,
         [&](TDMNFCe& m) {
             m.NFE().Configuracoes().WebServices().SetTimeOut(1000);
             autoridade->Roteiro({"NFeAutorizacao4", TFalha::Demorar, 0, 4000, false});
         },
         "", true},
        {"108", nada, [&](TDMNFCe&) { autoridade->Roteiro({"NFeAutorizacao4", TFalha::Nenhuma, 108}); }, "", true},
        {"109", nada, [&](TDMNFCe&) { autoridade->Roteiro({"NFeAutorizacao4", TFalha::Nenhuma, 109}); }, "", true},
        {"forçada", nada, [&](TDMNFCe& m) { m.SetForcarContingenciaOffLine(true); }, "", false},
        {"CSOSN",
         [&] {
             Chave("nfce.permitir_csosn_incompativel", "1", 1);
             ExecutarSQL("update PRODUTOS set CSOSN = '500' where CODIGO = 'P2'");
         },
         nenhum, "CSOSN 500 incompatível", false},
        {"NCM", [&] { ExecutarSQL("update PRODUTOS set NCM = null where CODIGO = 'P6'"); }, nenhum, nullptr, false,
         {"P1", "P6"}},
    };
    std::vector<std::pair<int, std::string>> offline;   // sale, stored NFe
    // The sale whose first sending the authority processed before its HTTP
    // 500: the number is authorised under that first key.
    int processadaAntes = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecutarSQL("delete from CONFIGURACAO where NOME in ('nfce.urls_verificacao', "
                    "'nfce.permitir_csosn_incompativel')");
        if (!autoridade) {
            autoridade.emplace(Schemas);
            rtl::WriteFileBytes(raiz + "/servicos.ini", autoridade->IniServicos());
        }
        impressora.Limpar();
        const int numero = Vender(c.produtos);
        c.antes();
        auto m = Modulo();
        c.preparar(*m);
        const int pedidos = autoridade ? autoridade->Requisicoes("NFeAutorizacao4") : 0;
        m->EmitirNFCe(numero, &esc, {});
        if (autoridade) {
            EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4") > pedidos, c.enviada);
        }
        EXPECT_EQ(Nota(numero, "SITUACAO"), "4");
        EXPECT_EQ(Nota(numero, "NFE_TIPO_EMISSAO"), "9");
        EXPECT_EQ(Nota(numero, "coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "-");
        const std::string xml = XMLGuardado(numero);
        const std::string nfe = ConferirNFe(xml, std::string("offline-") + std::to_string(numero));
        EXPECT_EQ(Entre(xml, "tpEmis"), "9");
        EXPECT_EQ(Entre(xml, "xJust"), "Contingência automática por problemas técnicos");   // accents kept (UTF-8)
        {
            // The contingency's date is today's on the clock the document states
            // (its offset), whatever the station's zone and hour.
            const std::string dhCont = Entre(xml, "dhCont");
            ASSERT_EQ(dhCont.size(), 25u) << dhCont;
            const int sinal = dhCont[19] == '-' ? -1 : 1;
            const long desvio = sinal * (std::stol(dhCont.substr(20, 2)) * 3600 + std::stol(dhCont.substr(23, 2)) * 60);
            const std::time_t agora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + desvio;
            std::tm tm{};
            gmtime_r(&agora, &tm);
            char hoje[11];
            std::strftime(hoje, sizeof hoje, "%Y-%m-%d", &tm);
            EXPECT_EQ(dhCont.substr(0, 10), hoje) << dhCont;
        }
        const size_t id = xml.find("Id=\"NFe");
        ASSERT_NE(id, std::string::npos);
        EXPECT_EQ(xml[id + 7 + 34], '9');   // the key's emission type
        // The note keeps the contingency document's key.
        EXPECT_EQ(Nota(numero, "NFE_CHAVE"), xml.substr(id + 7, 44));
        EXPECT_EQ(QRImpresso(), rtl::StringReplace(Entre(xml, "qrCode"), "&amp;", "&", rtl::rfReplaceAll));
        bool achou = false;
        for (const std::string& l : rtl::SplitString(Log(), "\n"))
            if (l.find(rtl::Format("SetNFCeOffline [%7.7d]: ", {numero})) != std::string::npos)
                achou = achou || !c.motivo || l.find(c.motivo) != std::string::npos;
        EXPECT_EQ(achou, c.motivo != nullptr) << (c.motivo ? c.motivo : "");
        offline.emplace_back(numero, nfe);
        if (std::string(c.nome) == "HTTP 500") processadaAntes = numero;
        ExecutarSQL("update PRODUTOS set NCM = '09012100', CSOSN = null");
    }
    // With the authority back, the issuing module's batch sends what was stored.
    ExecutarSQL("delete from CONFIGURACAO where NOME in ('nfce.urls_verificacao', 'nfce.permitir_csosn_incompativel')");
    if (!autoridade) autoridade.emplace(Schemas);
    rtl::WriteFileBytes(raiz + "/servicos.ini", autoridade->IniServicos());
    auto dm = quarv::teste::NovoModulo<TDMNotasFiscais>(dados->ConexaoQUARV);
    dm->NFE().Configuracoes().Arquivos().SetIniServicos(raiz + "/servicos.ini");
    dm->NFE().Configuracoes().Certificados().SetArquivoCA(raiz + "/ca.pem");
    dm->NFE().CarregarIniServicos(false);
    {
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("%d notas autorizadas", {static_cast<int>(casos.size())}), ui::mrOk);
        dm->TransmitirNFCeOffline();
    }
    for (const auto& [numero, nfe] : offline) {
        SCOPED_TRACE(numero);
        const std::string xml = XMLGuardado(numero);
        const std::string chave = Nota(numero, "NFE_CHAVE");
        EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(chave));
        if (numero == processadaAntes) {
            // The offline key is refused (613): the note takes the authorised
            // document of its first key.
            EXPECT_EQ(nfe.find("Id=\"NFe" + chave + "\""), std::string::npos);
            EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
            EXPECT_NE(xml.find("Id=\"NFe" + chave + "\""), std::string::npos);
            continue;
        }
        EXPECT_NE(nfe.find("Id=\"NFe" + chave + "\""), std::string::npos);   // the printed key
        EXPECT_NE(xml.find(nfe), std::string::npos);                          // byte for byte
    }
}

// What the counter takes for a failure of the service (the note then goes
// into contingency) and what for the authority's word on the document: the
// authority's uncatalogued error is told as it writes it, accented.
TEST_F(EmissaoNFCe, FalhasTecnicasComoOServicoAsEscreve) {
    auto m = Modulo();
    const struct {
        const char* texto;
        int cStat;
        bool falha;
    } casos[] = {
        {"Rejeição: Erro não catalogado", 999, true},
        {"999 - Rejeicao: Erro nao catalogado", 999, true},
        {"Erro HTTP: 500", 0, true},
        {"Resposta ilegível do webservice", 0, true},
        {"Rejeição: Duplicidade de NF-e", 204, false},
        {"Rejeição: Total do Produto / Serviço difere do somatório dos itens", 564, false},
        {"Serviço Paralisado Momentaneamente", 108, true},
    };
    for (const auto& c : casos) EXPECT_EQ(m->FalhaTecnica(c.texto, c.cStat), c.falha) << c.texto;
}

// A technical failure after the authority processed the request (HTTP 500
// on the answer): the key is asked before any contingency, and the
// authorised document is recorded; no second key is made for the number.
TEST_F(EmissaoNFCe, FalhaTecnicaDepoisDeProcessadaConsultaAntesDaContingencia) {
    const int numero = Vender();
    autoridade->Roteiro({"NFeAutorizacao4", quarv::teste::TAutoridadeFalsa::TFalha::Http500});
    auto m = Modulo();
    m->EmitirNFCe(numero, &esc, {});
    ASSERT_EQ(autoridade->Autorizadas().size(), 1u);
    const std::string chave = autoridade->Autorizadas().begin()->first;
    EXPECT_EQ(Nota(numero, "SITUACAO || NFE_TIPO_EMISSAO"), "01");
    EXPECT_EQ(Nota(numero, "NFE_CHAVE"), chave);
    EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(chave));
    EXPECT_NE(XMLGuardado(numero).find("<nfeProc"), std::string::npos);
    EXPECT_EQ(autoridade->Requisicoes("NFeConsultaProtocolo4"), 1);
    EXPECT_FALSE(QRImpresso().empty());
}

// The authorisation's answer written here by hand from the retEnviNFe 4.00
// layout, with the NF-e's namespace under a prefix declared on the envelope,
// for the note the request carries (its key and digest read from it): its
// protocol with the code given (100 with a number, 204 without).
std::string RetEnviNFePrefixado(const std::string& pedido, int cStat, const std::string& nProt) {
    const auto entre = [&](const std::string& de, const std::string& ate) {
        const size_t a = pedido.find(de);
        if (a == std::string::npos) return std::string();
        const size_t b = pedido.find(ate, a + de.size());
        return pedido.substr(a + de.size(), b - a - de.size());
    };
    const std::string chave = entre("Id=\"NFe", "\"");
    const std::string digVal = entre("<DigestValue>", "</DigestValue>");
    const auto t = [](const std::string& tag, const std::string& v) { return "<n:" + tag + ">" + v + "</n:" + tag + ">"; };
    const std::string agora = quarv::teste::Agora();
    std::string prot = t("tpAmb", "2") + t("verAplic", "DF-NFCE-4") + t("chNFe", chave) + t("dhRecbto", agora);
    if (!nProt.empty()) prot += t("nProt", nProt) + t("digVal", digVal);
    prot += t("cStat", std::to_string(cStat)) +
            t("xMotivo", cStat == 100 ? "Autorizado o uso da NF-e" : "Rejeicao: Duplicidade de NF-e");
    const std::string ret = "<n:retEnviNFe versao=\"4.00\">" + t("tpAmb", "2") + t("verAplic", "DF-NFCE-4") +
                            t("cStat", "104") + t("xMotivo", "Lote processado") + t("cUF", "53") +
                            t("dhRecbto", agora) + "<n:protNFe versao=\"4.00\"><n:infProt>" + prot +
                            "</n:infProt></n:protNFe></n:retEnviNFe>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:n=\"http://www.portalfiscal.inf.br/nfe\"><s:Body><w:nfeResultMsg xmlns:w=\"http://"
           "www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">" + ret + "</w:nfeResultMsg></s:Body></s:Envelope>";
}

// At the counter, the authority's answer under a prefix of its own: a 100
// records the note with its protocol; a 204 (the authority holds the note
// from a sending whose answer was lost) has the key asked at once and the
// protocol the query brings recorded. The DANFCE is printed either way.
TEST_F(EmissaoNFCe, PrefixedAnswerAnd204AreRecordedAndPrinted) {
    struct Caso {
        const char* nome;
        int cStat;
        std::string nProt;
        int consultas;
    } const casos[] = {{"100", 100, "153270000000777", 0}, {"204", 204, "", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int numero = Vender();
        const int consultas = autoridade->Requisicoes("NFeConsultaProtocolo4");
        quarv::teste::TAutoridadeFalsa::TPasso p;
        p.Servico = "NFeAutorizacao4";
        p.Resposta = [c](const std::string& pedido) { return RetEnviNFePrefixado(pedido, c.cStat, c.nProt); };
        autoridade->Roteiro(p);
        const size_t cupons = impressora.Cupons().size();
        auto m = Modulo();
        m->EmitirNFCe(numero, &esc, {});
        const std::string chave = Nota(numero, "NFE_CHAVE");
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_EQ(Nota(numero, "SITUACAO || NFE_TIPO_EMISSAO"), "01");
        EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), c.nProt.empty() ? autoridade->ProtocoloDe(chave) : c.nProt);
        EXPECT_EQ(autoridade->Requisicoes("NFeConsultaProtocolo4") - consultas, c.consultas);
        std::string erros;
        EXPECT_TRUE(xml::ValidarXml(XMLGuardado(numero), Schemas + "/procNFe_v4.00.xsd", erros)) << erros;
        ASSERT_TRUE(impressora.EsperarCupons(cupons + 1));
        EXPECT_FALSE(impressora.Cupons().back().QRCodes.empty()) << "the DANFCE, not the summary";
    }
}

// At the counter, against an authority written apart from the program's and
// from this fixture's fake (the station's services settings naming it): a
// 100 under a prefix of its own in SOAP 1.1 with a BOM, and a 204 in the
// default namespace declared again on each group followed by the query's
// prefixed 100. Each note recorded with the protocol of its key and digest,
// its nfeProc valid by its schema, and the DANFCE printed.
TEST_F(EmissaoNFCe, AnAuthorityWrittenApartAuthorisesAndSettlesA204) {
    namespace t = quarv::teste;
    t::TAutoridadeAParte aparte;
    const std::string envio = "/ws/NFeAutorizacao4", consulta = "/ws/NFeConsultaProtocolo4";
    rtl::WriteFileBytes(raiz + "/servicos.ini",
                        "[NFCe_DF_H]\nNfeStatusServico_4.00=" + aparte.Url("/ws/NFeStatusServico4") +
                            "\nNfeAutorizacao_4.00=" + aparte.Url(envio) + "\nNfeRetAutorizacao_4.00=" +
                            aparte.Url("/ws/NFeRetAutorizacao4") + "\nNfeConsultaProtocolo_4.00=" + aparte.Url(consulta) +
                            "\nURL-QRCode=" + aparte.Url("/qrcode") + "\nURL-ConsultaNFCe=" + aparte.Url("/consulta") +
                            "\n");
    struct TCaso {
        const char* nome;
        int cStat;
        std::string prefixo;
        bool soap11;
        std::string nProt;
    } const casos[] = {{"100 prefixado em SOAP 1.1 com BOM", 100, "ns2", true, "153270000018801"},
                       {"204 com o namespace declarado de novo", 204, "", false, "153270000018802"}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int numero = Vender();
        std::string chave, digest;
        auto e = [](const std::string& prefixo, const std::string& nome, const std::string& valor) {
            return t::Elemento(prefixo, nome, valor);
        };
        // The protocol group, under the prefix or with the namespace declared on it.
        auto protocolo = [&](const std::string& prefixo, int cStat, bool comNumero) {
            const std::string p = prefixo.empty() ? "" : prefixo + ":";
            const std::string decl = prefixo.empty() ? " xmlns=\"http://www.portalfiscal.inf.br/nfe\"" : "";
            return "<" + p + "protNFe" + decl + " versao=\"4.00\"><" + p + "infProt" + decl + ">" + e(prefixo, "tpAmb", "2") +
                   e(prefixo, "verAplic", "DF-NFCE-4") + e(prefixo, "chNFe", chave) +
                   e(prefixo, "dhRecbto", t::AgoraBrasilia()) +
                   (comNumero ? e(prefixo, "nProt", c.nProt) + e(prefixo, "digVal", digest) : std::string()) +
                   e(prefixo, "cStat", std::to_string(cStat)) +
                   e(prefixo, "xMotivo", cStat == 100 ? "Autorizado o uso da NF-e" : "Rejeicao: Duplicidade de NF-e") +
                   "</" + p + "infProt></" + p + "protNFe>";
        };
        auto envelope = [&](const std::string& servico, const std::string& prefixo, const std::string& raizResp,
                            const std::string& corpo, bool soap11) {
            const std::string p = prefixo.empty() ? "" : prefixo + ":";
            const std::string decl = prefixo.empty() ? " xmlns=\"http://www.portalfiscal.inf.br/nfe\""
                                                     : " xmlns:" + prefixo + "=\"http://www.portalfiscal.inf.br/nfe\"";
            const std::string env = soap11 ? "http://schemas.xmlsoap.org/soap/envelope/" : "http://www.w3.org/2003/05/soap-envelope";
            return std::string(soap11 ? "\xEF\xBB\xBF" : "") + "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"" +
                   env + "\"><s:Body><nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + servico + "\"><" + p +
                   raizResp + decl + " versao=\"4.00\">" + e(prefixo, "tpAmb", "2") + e(prefixo, "verAplic", "DF-NFCE-4") +
                   corpo + "</" + p + raizResp + "></nfeResultMsg></s:Body></s:Envelope>";
        };
        t::TRespostaAParte r;
        r.Soap11 = c.soap11;
        r.Gerar = [&](const std::string& pedido) {
            const auto lido = t::ChaveEDigest(pedido, "NFe");
            chave = lido.Chave;
            digest = lido.Digest;
            return envelope("NFeAutorizacao4", c.prefixo, "retEnviNFe",
                            e(c.prefixo, "cStat", "104") + e(c.prefixo, "xMotivo", "Lote processado") +
                                e(c.prefixo, "cUF", "53") + e(c.prefixo, "dhRecbto", t::AgoraBrasilia()) +
                                protocolo(c.prefixo, c.cStat, c.cStat == 100),
                            c.soap11);
        };
        aparte.Responder(envio, r);
        t::TRespostaAParte q;
        q.Gerar = [&](const std::string&) {
            return envelope("NFeConsultaProtocolo4", "ns2", "retConsSitNFe",
                            e("ns2", "cStat", "100") + e("ns2", "xMotivo", "Autorizado o uso da NF-e") + e("ns2", "cUF", "53") +
                                e("ns2", "dhRecbto", t::AgoraBrasilia()) + e("ns2", "chNFe", chave) +
                                protocolo("ns2", 100, true),
                            false);
        };
        if (c.cStat == 204) aparte.Responder(consulta, q);
        const size_t cupons = impressora.Cupons().size(), envios = aparte.Pedidos(envio);
        auto m = Modulo();
        m->EmitirNFCe(numero, &esc, {});
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_EQ(Nota(numero, "NFE_CHAVE"), chave);
        EXPECT_EQ(Nota(numero, "SITUACAO || NFE_TIPO_EMISSAO"), "01");
        EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), c.nProt);
        EXPECT_EQ(aparte.Pedidos(envio) - envios, 1u) << "sent once, a 204 settled by the query";
        EXPECT_EQ(aparte.Pedidos(consulta), c.cStat == 204 ? 1u : 0u);
        EXPECT_EQ(t::Xmllint(raiz, XMLGuardado(numero), Schemas + "/procNFe_v4.00.xsd"), "") << XMLGuardado(numero);
        ASSERT_TRUE(impressora.EsperarCupons(cupons + 1));
        EXPECT_FALSE(impressora.Cupons().back().QRCodes.empty()) << "the DANFCE, not the summary";
    }
}

TEST_F(EmissaoNFCe, DenegadaExcluiAVendaSemImprimir) {
    const int numero = Vender();
    autoridade->Roteiro({"NFeAutorizacao4", quarv::teste::TAutoridadeFalsa::TFalha::Nenhuma, 302});
    auto m = Modulo();
    try {
        m->EmitirNFCe(numero, &esc, {});
        FAIL() << "a denegação não chegou à tela";
    } catch (const EMsgAlertaItem& e) {
        EXPECT_EQ(e.Message(), "NFCe emitida foi DENEGADA pelo fisco! DANFe NFC-e não será impresso!\r\nRegularize a "
                               "situação com o fisco.");
    }
    EXPECT_EQ(ValorSQL("select count(*) from VENDAS where NUMERO = " + std::to_string(numero)), "0");
    EXPECT_EQ(ValorSQL("select JUSTIFICATIVA from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'E' and CHAVE = '" +
                       std::to_string(numero) + "'"),
              "NFCe denegada pelo fisco!");
    EXPECT_FALSE(impressora.EsperarCupons(1, 300));
}

// Money received stays with its sale when the NFC-e is denied: a TEF card
// whose answer named no acquirer, a card the terminal alone recorded, and a
// PIX confirmed by hand in QUARVERP's window before the note went. The sale
// keeps its rows and no longer waits for a note; the alert names where each
// payment is refunded.
TEST_F(EmissaoNFCe, DenegadaMantemAVendaComPagamentoRecebido) {
    ExecutarSQL("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TEF, "
                "TIPO_NFCE) values (720, 'CARTAO CREDITO TEF', 'CCT', 1, 0, 99999, 1, '03')");
    const std::string e2e = "E0000000020270101120000000000009";
    struct Caso {
        const char* nome;
        int forma;
        const char* autorizacao;   // the TEF's answer (-: no card)
        std::string depois;        // what QUARVERP wrote on the sale before the note
        std::string aviso;
    } const casos[] = {
        {"a TEF card without the acquirer's CNPJ", 720, "A900", "",
         "- Cartão de R$ 30,00 (autorização A900): cancele-o pelo menu Administrador TEF"},
        {"a card the terminal alone recorded", 720, "", "",
         "- Cartão de R$ 30,00 (autorização NSU 900): cancele-o pelo menu Administrador TEF"},
        {"a PIX confirmed by hand", 1, "-",
         "update VENDA_AVISTA set FORMA_PAGAMENTO = 8, PIX_SITUACAO = 6, PIX_E2E = '" + e2e + "'",
         "- PIX de R$ 30,00 (E2E " + e2e + "): estorne-o pela tela de vendas do QUARVERP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        venda->ExecutarTEF = [&](db::TDataSet& p) {
            if (p.FieldByName("FORMA_PAGAMENTO")->AsInteger() != 720) return true;
            tef::TREZoTEFDResp r;
            r.Rede = "REDECARD";
            r.NSU = "900";
            r.NFCeSAT.Bandeira = "2";
            r.NFCeSAT.Autorizacao = c.autorizacao;
            venda->InserirPagamentoTEF(r);
            return true;
        };
        Abrir();
        for (const char* p : {"P1", "P2", "P3"}) Item(p, 1, Currency(10));
        TelaPagamentoOK = [&] {
            venda->CancelarPagamentosPendentes();
            Pagamento(c.forma, Currency(30));
            return true;
        };
        ASSERT_TRUE(venda->FecharVenda());
        ASSERT_TRUE(venda->GravarVenda());
        const std::string numero = ValorSQL("select max(NUMERO) from VENDAS");
        venda->LimparVenda();
        if (!c.depois.empty()) ExecutarSQL(c.depois + " where NUMERO = " + numero);
        autoridade->Roteiro({"NFeAutorizacao4", quarv::teste::TAutoridadeFalsa::TFalha::Nenhuma, 302});
        auto m = Modulo();
        std::string alerta;
        try {
            m->EmitirNFCe(std::stoi(numero), &esc, {});
        } catch (const EMsgAlertaItem& e) {
            alerta = e.Message();
        }
        EXPECT_EQ(alerta.rfind("NFCe emitida foi DENEGADA pelo fisco!", 0), 0u) << alerta;
        EXPECT_NE(alerta.find("A venda " + numero + " tem pagamento confirmado e não foi excluída"), std::string::npos)
            << alerta;
        EXPECT_NE(alerta.find(c.aviso), std::string::npos) << alerta;
        EXPECT_EQ(alerta.find("tela de pagamento"), std::string::npos) << alerta;
        EXPECT_EQ(ValorSQL("select EMITIUCUPOM || '|' || (select count(*) || '|' || sum(VALOR_RECEBIDO) from "
                           "VENDA_AVISTA A where A.NUMERO = V.NUMERO) from VENDAS V where NUMERO = " + numero),
                  "N|1|30.0000");
        EXPECT_EQ(Nota(std::stoi(numero), "SITUACAO"), "3");
        EXPECT_EQ(ValorSQL("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'E' and CHAVE = '" +
                           numero + "'"),
                  "0");
        EXPECT_FALSE(impressora.EsperarCupons(1, 300));
    }
}

TEST_F(EmissaoNFCe, RejeicaoMostraOTextoEImprimeOResumo) {
    const int numero = Vender();
    autoridade->Roteiro({"NFeAutorizacao4", quarv::teste::TAutoridadeFalsa::TFalha::Nenhuma, 539});
    auto m = Modulo();
    {
        TDialogos d;
        d.script.ExpectMessage("539", ui::mrOk, ui::mtError);
        m->EmitirNFCe(numero, &esc, {});
    }
    EXPECT_EQ(Nota(numero, "SITUACAO"), "4");
    EXPECT_EQ(Nota(numero, "coalesce(REPOSITORIO_ID, 0)"), "0");
    ASSERT_TRUE(impressora.EsperarCupons(1));
    const std::string resumo = impressora.Cupons().back().Texto();
    EXPECT_NE(resumo.find(rtl::Format("%7.7d 001 000000001 ", {numero})), std::string::npos) << resumo;
    EXPECT_NE(resumo.find("    30,00"), std::string::npos) << resumo;
}

// A sale recorded without its payment makes no NFC-e: the note is refused
// before anything is signed or sent, the operator told why.
TEST_F(EmissaoNFCe, VendaSemPagamentoNaoGeraNFCe) {
    const int numero = Vender();
    ExecutarSQL("delete from VENDA_AVISTA where NUMERO = " + std::to_string(numero));
    const int envios = autoridade->Requisicoes("NFeAutorizacao4");
    auto m = Modulo();
    {
        TDialogos d;
        d.script.ExpectMessage("não tem pagamentos (grupo pag): a venda foi gravada sem o pagamento", ui::mrOk,
                               ui::mtError);
        m->EmitirNFCe(numero, &esc, {});
    }
    EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4"), envios);
    EXPECT_EQ(Nota(numero, "SITUACAO || coalesce(REPOSITORIO_ID, '-') || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"),
              "4--");
}

// A note the authority rejects for its late emission (704: the sale waited
// past the authority's window for it) is issued in offline contingency,
// told as such and its DANFCE printed; one rejected for good (its content
// meets the same refusal again) stays in edition for the office, the
// cashier told once, and its sale no longer waits for it. At the counter
// and at the next start alike; neither is sent again at the start after.
TEST_F(EmissaoNFCe, RejeitadaPeloAtrasoVaiAContingenciaEAOutraFicaAoEscritorio) {
    using TFalha = quarv::teste::TAutoridadeFalsa::TFalha;
    RegistrarEmissorNFCePDV([this](TDMNFCe& m) { Preparar(m); });
    venda->EmitiuCupom = "X";
    const int aoVivo = Vender(), atrasada = Vender(), rejeitada = Vender();
    venda->EmitiuCupom = "N";
    auto emitiuCupom = [](int n) { return ValorSQL("select EMITIUCUPOM from VENDAS where NUMERO = " + std::to_string(n)); };
    // At the counter.
    autoridade->Roteiro({"NFeAutorizacao4", TFalha::Nenhuma, 778});
    {
        auto m = Modulo();
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("Venda %d: a SEFAZ rejeitou a NFC-e (778 - ", {aoVivo}), ui::mrOk,
                               ui::mtError);
        m->EmitirNFCe(aoVivo, &esc, {});
    }
    EXPECT_EQ(emitiuCupom(aoVivo), "N");
    EXPECT_EQ(Nota(aoVivo, "SITUACAO || coalesce(REPOSITORIO_ID, '-')"), "4-");
    ASSERT_TRUE(impressora.EsperarCupons(1));   // the summary
    // At the next start.
    autoridade->Roteiro({"NFeAutorizacao4", TFalha::Nenhuma, 704});
    autoridade->Roteiro({"NFeAutorizacao4", TFalha::Nenhuma, 778});
    const int envios = autoridade->Requisicoes("NFeAutorizacao4");
    impressora.Limpar();
    std::vector<std::string> linhas;
    {
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("Venda %d: a SEFAZ rejeitou a NFC-e (778 - ", {rejeitada}), ui::mrOk,
                               ui::mtError);
        linhas = EmissorNFCe()->RetomarVendas(&pos);
    }
    EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4"), envios + 2);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_NE(linhas[0].find(rtl::Format("Venda %d: a SEFAZ rejeitou a NFC-e (Rejeição 704: ", {atrasada})),
              std::string::npos)
        << linhas[0];
    EXPECT_NE(linhas[0].find("emitida em contingência off-line"), std::string::npos) << linhas[0];
    EXPECT_NE(linhas[1].find("ficou em edição nas notas fiscais do QUARVERP"), std::string::npos) << linhas[1];
    // The late one: its contingency document signed, stored under its key and printed.
    EXPECT_EQ(Nota(atrasada, "SITUACAO || NFE_TIPO_EMISSAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "49-");
    const std::string xml = XMLGuardado(atrasada);
    ConferirNFe(xml, "atrasada-" + std::to_string(atrasada));
    rtl::teste::GuardarAmostra("nfce", "contingencia-apos-704.xml", xml);
    EXPECT_EQ(Entre(xml, "tpEmis"), "9");
    const size_t id = xml.find("Id=\"NFe");
    ASSERT_NE(id, std::string::npos);
    EXPECT_EQ(Nota(atrasada, "NFE_CHAVE"), xml.substr(id + 7, 44));
    EXPECT_NE(Entre(xml, "xJust"), "");
    EXPECT_TRUE(impressora.EsperarCupons(1));
    EXPECT_EQ(QRImpresso(), rtl::StringReplace(Entre(xml, "qrCode"), "&amp;", "&", rtl::rfReplaceAll));
    // The one rejected for good: in edition, its sale no longer waiting.
    EXPECT_EQ(Nota(rejeitada, "SITUACAO || coalesce(REPOSITORIO_ID, '-')"), "4-");
    EXPECT_EQ(emitiuCupom(rejeitada), "N");
    // The start after sends neither again: the contingency note waits to be
    // transmitted, as any other.
    const auto pendentes = TDMNFCe::VendasPendentes(dados->ConexaoQUARV);
    ASSERT_EQ(pendentes.size(), 1u);
    EXPECT_EQ(pendentes[0].Numero, atrasada);
    EXPECT_TRUE(pendentes[0].Offline);
    EXPECT_TRUE(EmissorNFCe()->RetomarVendas(&pos).empty());
    EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4"), envios + 2);
    RegistrarEmissorNFCe(nullptr);
}

TEST_F(EmissaoNFCe, ImpressoraQueRecusaPerguntaSeTentaDeNovo) {
    const int numero = Vender();
    impressora.Recusar();
    auto m = Modulo();
    {
        TDialogos d;
        d.script.ExpectMessage("Ocorreu um erro ao imprimir o DANFe NFCe. Verifique se a impressora está ligada e "
                               "online\r\n\r\nTentar novamente?",
                               ui::mrYes);
        d.script.ExpectMessage("Tentar novamente?", ui::mrNo);
        m->EmitirNFCe(numero, &esc, {});
    }
    EXPECT_EQ(Nota(numero, "SITUACAO"), "0");   // the recorded NFC-e is untouched
}

// An authorised note that cannot be recorded is kept on disk: when each
// attempt's write fails, and when the connection is lost after the first
// (the second attempt's transaction does not even start).
TEST_F(EmissaoNFCe, AutorizadaQueNaoSeGravaFicaEmDisco) {
    auto emDisco = [&] {
        size_t n = 0;
        rtl::TFindOptions o;
        o.Recursive = true;
        for (const std::string& f : rtl::FindFiles(raiz + "/nfe", "*", o))
            if (f.find("-nfeProc.xml") != std::string::npos) ++n;
        return n;
    };
    for (const bool perderConexao : {false, true}) {
        SCOPED_TRACE(perderConexao ? "conexão perdida" : "falha de gravação");
        const int numero = Vender();
        auto m = Modulo();
        int tentativas = 0;
        m->AntesDeAtualizarNota = [&](int) {
            ++tentativas;
            // The server out of reach: closed, and not to be opened again
            // by the next operation.
            if (perderConexao) {
                dados->ConexaoQUARV.ConectarSobDemanda = false;
                dados->ConexaoQUARV.Close();
            }
            throw rtl::Exception("falha de gravação");
        };
        const bool sobDemanda = dados->ConexaoQUARV.ConectarSobDemanda;
        const size_t antes = emDisco();
        {
            TDialogos d;
            d.script.ExpectMessage(rtl::Format("A NFC-e da venda %d (chave ", {numero}), ui::mrOk, ui::mtError);
            m->EmitirNFCe(numero, &esc, {});
        }
        dados->ConexaoQUARV.ConectarSobDemanda = sobDemanda;
        if (!dados->ConexaoQUARV.Connected()) dados->ConexaoQUARV.Open();
        EXPECT_EQ(tentativas, perderConexao ? 1 : 2);
        EXPECT_EQ(Nota(numero, "SITUACAO"), "4");
        bool achou = false;
        for (const std::string& l : rtl::SplitString(Log(), "\n"))
            achou = achou || (l.find(rtl::Format("EmitirNFCePDV [%d]: A NFC-e da venda %d (chave ",
                                                 {numero, numero})) != std::string::npos);
        EXPECT_TRUE(achou);
        EXPECT_EQ(emDisco(), antes + 1);
    }
}

// What an earlier run left at each bad moment, completed by the next start
// without sending any document twice: a sale recorded without its note, a
// note authorised by the authority but not recorded, a note signed
// offline but not recorded (the row in edition without XML is built again
// with its key and asked first).
TEST_F(EmissaoNFCe, AProximaAberturaCompletaAsVendasNaoConcluidas) {
    RegistrarEmissorNFCePDV([this](TDMNFCe& m) { Preparar(m); });
    venda->EmitiuCupom = "X";
    const int semNota = Vender();
    const int autorizada = Vender();
    const int offline = Vender();
    venda->EmitiuCupom = "N";
    const int semPedido = Vender();   // not in NFC-e mode: nothing to resume
    auto morrerAoGravar = [&](int numero) {
        auto m = Modulo();
        m->AntesDeAtualizarNota = [](int) { throw rtl::Exception("processo encerrado"); };
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("A NFC-e da venda %d (chave ", {numero}), ui::mrOk, ui::mtError);
        m->EmitirNFCe(numero, &esc, {});
    };
    morrerAoGravar(autorizada);
    Chave("nfce.urls_verificacao", "https://127.0.0.1:1/ws");
    morrerAoGravar(offline);
    ExecutarSQL("delete from CONFIGURACAO where NOME = 'nfce.urls_verificacao'");
    for (int n : {autorizada, offline})
        EXPECT_EQ(Nota(n, "SITUACAO || coalesce(REPOSITORIO_ID, '-') || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"),
                  "4--");
    EXPECT_EQ(TDMNFCe::VendasPendentes(dados->ConexaoQUARV).size(), 3u);
    const int envios = autoridade->Requisicoes("NFeAutorizacao4");
    impressora.Limpar();
    const std::vector<std::string> linhas = EmissorNFCe()->RetomarVendas(&pos);
    ASSERT_EQ(linhas.size(), 3u);
    for (int n : {semNota, autorizada, offline}) {
        SCOPED_TRACE(n);
        const std::string chave = Nota(n, "NFE_CHAVE");
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_EQ(Nota(n, "SITUACAO"), "0");
        EXPECT_EQ(Nota(n, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(chave));
        const std::string xml = XMLGuardado(n);
        EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
        EXPECT_NE(xml.find("<nProt>" + autoridade->ProtocoloDe(chave) + "</nProt>"), std::string::npos);
    }
    EXPECT_NE(linhas[1].find(rtl::Format("Venda %d: NFC-e", {autorizada})), std::string::npos) << linhas[1];
    EXPECT_NE(linhas[1].find("autorizada"), std::string::npos) << linhas[1];
    // The authorised one was only asked; the other two were sent once.
    EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4"), envios + 2);
    EXPECT_TRUE(impressora.EsperarCupons(3));
    EXPECT_TRUE(TDMNFCe::VendasPendentes(dados->ConexaoQUARV).empty());
    EXPECT_TRUE(EmissorNFCe()->RetomarVendas(&pos).empty());
    EXPECT_EQ(Nota(semPedido, "count(*)"), "0");
    RegistrarEmissorNFCe(nullptr);
}

// With the authority out of reach at the start, the first note that must
// be asked is reported and the others wait for the next start without a
// question each (and without a summary print): nothing is sent.
TEST_F(EmissaoNFCe, SemRespostaDaSEFAZAsNotasEsperamAProximaAbertura) {
    RegistrarEmissorNFCePDV([this](TDMNFCe& m) { Preparar(m); });
    venda->EmitiuCupom = "X";
    const int a = Vender(), b = Vender();
    venda->EmitiuCupom = "N";
    for (int n : {a, b}) {
        auto m = Modulo();
        m->AntesDeAtualizarNota = [](int) { throw rtl::Exception("processo encerrado"); };
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("A NFC-e da venda %d (chave ", {n}), ui::mrOk, ui::mtError);
        m->EmitirNFCe(n, &esc, {});
    }
    autoridade.reset();
    impressora.Limpar();
    std::vector<std::string> linhas;
    {
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("Não foi possível consultar a NFC-e da venda %d", {a}), ui::mrOk,
                               ui::mtError);
        linhas = EmissorNFCe()->RetomarVendas(&pos);
    }
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_NE(linhas[0].find("será retomada"), std::string::npos) << linhas[0];
    EXPECT_NE(linhas[1].find(rtl::Format("Venda %d: SEFAZ sem resposta", {b})), std::string::npos) << linhas[1];
    for (int n : {a, b}) EXPECT_EQ(Nota(n, "SITUACAO || coalesce(REPOSITORIO_ID, '-')"), "4-");
    EXPECT_FALSE(impressora.EsperarCupons(1, 300));
    EXPECT_EQ(TDMNFCe::VendasPendentes(dados->ConexaoQUARV).size(), 2u);
    RegistrarEmissorNFCe(nullptr);
}

// The authority refuses a document signed with an expired certificate, in
// contingency too. A minute after the certificate's end a sale gets no
// NFC-e, whatever road would have made it (sent, the contingency forced by
// the screen, the authority out of reach, an incompatible CSOSN, the
// company's offline key): no note, nothing signed, sent or stored; the
// operator is told why and what to do, and the sale waits for the next
// start. Started again while it is still expired, the first waiting sale
// says so and the others wait without a box each. A minute before its end
// (valid for a minute more) a sale is authorised at the counter, and the
// next start issues every sale that waited.
TEST_F(EmissaoNFCe, CertificadoVencidoNaoEmiteNemEmContingencia) {
    rtl::TDateTime agora = 0;
    RegistrarEmissorNFCePDV([this, &agora](TDMNFCe& m) {
        Preparar(m);
        m.Agora = [&agora] { return agora; };
    });
    const rtl::TDateTime fim = Modulo()->NFE().SSL().CertDataVenc();
    const rtl::TDateTime minuto = 1.0 / (24 * 60);
    struct Caso {
        const char* nome;
        std::function<void()> antes;
        bool forcada = false;
    };
    const std::vector<Caso> casos = {
        {"enviada", [] {}},
        {"forçada pela tela", [] {}, true},
        {"URL inalcançável", [] { Chave("nfce.urls_verificacao", "https://127.0.0.1:1/ws"); }},
        {"CSOSN",
         [] {
             Chave("nfce.permitir_csosn_incompativel", "1", 1);
             ExecutarSQL("update PRODUTOS set CSOSN = '500' where CODIGO = 'P2'");
         }},
        {"chave da empresa", [] { Chave("nfce.contingencia_offline", "1", 1); }},
    };
    auto emitir = [&](int numero, bool forcada) {
        TPedidoNFCe p;
        p.Numero = numero;
        p.Impressora = &pos;
        p.ForcarContingencia = forcada;
        std::string motivo;
        EXPECT_TRUE(EmissorNFCe()->EmitirNFCe(p, motivo)) << motivo;
    };
    // The certificate's end on Brasília's clock (UTC-3).
    const std::string recusa = "O certificado digital expirou em " +
                               rtl::FormatDateTime("dd/mm/yyyy hh:nn", fim - 3.0 / 24) + ": a NFC-e da venda %d não "
                               "foi emitida (a SEFAZ recusa a nota assinada com ele, também em contingência).\r\r"
                               "Acesse o QUARV e carregue um novo certificado digital; a NFC-e será emitida na "
                               "próxima abertura do PDV.";
    venda->EmitiuCupom = "X";
    agora = fim + minuto;
    const int envios = autoridade->Requisicoes("NFeAutorizacao4");
    const std::string guardados = ValorSQL("select count(*) from REPOSITORIO_XML");
    std::vector<int> vendas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int numero = Vender();
        c.antes();
        {
            TDialogos d;
            d.script.ExpectMessage(rtl::Format(recusa, {numero}), ui::mrOk, ui::mtError);
            emitir(numero, c.forcada);
        }
        EXPECT_EQ(Nota(numero, "count(*)"), "0");
        ExecutarSQL("delete from CONFIGURACAO where NOME in ('nfce.urls_verificacao', "
                    "'nfce.permitir_csosn_incompativel', 'nfce.contingencia_offline')");
        ExecutarSQL("update PRODUTOS set CSOSN = null");
        vendas.push_back(numero);
    }
    EXPECT_EQ(ValorSQL("select count(*) from NOTASFISCAIS"), "0");
    EXPECT_EQ(ValorSQL("select count(*) from REPOSITORIO_XML"), guardados);
    EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4"), envios);
    EXPECT_EQ(TDMNFCe::VendasPendentes(dados->ConexaoQUARV).size(), vendas.size());
    // The next start, still expired.
    std::vector<std::string> linhas;
    {
        TDialogos d;
        d.script.ExpectMessage(rtl::Format(recusa, {vendas[0]}), ui::mrOk, ui::mtError);
        linhas = EmissorNFCe()->RetomarVendas(&pos);
    }
    ASSERT_EQ(linhas.size(), vendas.size());
    EXPECT_EQ(linhas[0], rtl::Format("Venda %d: NFC-e não emitida; será retomada na próxima abertura do PDV", {vendas[0]}));
    for (size_t i = 1; i < vendas.size(); ++i)
        EXPECT_EQ(linhas[i], rtl::Format("Venda %d: certificado digital expirado; a NFC-e será retomada na próxima "
                                         "abertura do PDV",
                                         {vendas[i]}));
    EXPECT_EQ(ValorSQL("select count(*) from NOTASFISCAIS"), "0");
    EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4"), envios);
    // Valid for a minute more: authorised at the counter; the next start
    // issues the sales that waited.
    agora = fim - minuto;
    const int valida = Vender();
    emitir(valida, false);
    EXPECT_EQ(Nota(valida, "SITUACAO || NFE_TIPO_EMISSAO"), "01");
    linhas = EmissorNFCe()->RetomarVendas(&pos);
    ASSERT_EQ(linhas.size(), vendas.size());
    for (int n : vendas) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Nota(n, "SITUACAO || NFE_TIPO_EMISSAO"), "01");
        EXPECT_EQ(Nota(n, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(Nota(n, "NFE_CHAVE")));
    }
    EXPECT_TRUE(TDMNFCe::VendasPendentes(dados->ConexaoQUARV).empty());
    RegistrarEmissorNFCe(nullptr);
}

// The answer of an authorised NFC-e lost (time-out) and the authority out
// of reach for the query that follows: the sale goes to contingency under a
// second key. The offline batch asks the authority for the normal key before
// it sends the stored contingency document, finds it authorised and records
// that document on the note: the second key never goes out (no 539), and
// nothing is left for the next start.
// Um produto de PIS CST 03 (alíquota por unidade de medida) sem a sua
// alíquota em reais por unidade: a NFC-e da venda não é emitida (nada de um
// PIS 0), a venda espera a próxima abertura; com R$ 0,25 por unidade a NFC-e
// vai pelo PISQtde, a quantidade vezes a alíquota, válida pelo schema.
TEST_F(EmissaoNFCe, ProdutoDoCST03SoEmiteComAAliquotaPorUnidade) {
    struct TRestaurar {
        ~TRestaurar() {
            ExecutarSQL("update PRODUTOS set PIS_CST = '01' where CODIGO = 'P1'");
            ExecutarSQL("delete from CONFIGURACAO where NOME = 'produtos.P1.pis_aliquota'");
        }
    } restaurar;
    ExecutarSQL("update PRODUTOS set PIS_CST = '03' where CODIGO = 'P1'");
    ExecutarSQL("delete from CONFIGURACAO where NOME = 'produtos.P1.pis_aliquota'");
    Chave("nfce.urls_verificacao", autoridade->Url("NFeAutorizacao4"));
    auto emitir = [&](int numero) { Modulo()->EmitirNFCe(numero, &esc, {}); };
    venda->EmitiuCupom = "X";
    const int sem = Vender();
    {
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("O produto P1 tem o CST 03 do PIS (alíquota por unidade de medida) sem a "
                                           "alíquota em reais por unidade: a NFC-e da venda %d não foi emitida.\r\r"
                                           "Informe a alíquota do PIS em reais por unidade do produto; a NFC-e será "
                                           "emitida na próxima abertura do PDV.",
                                           {sem}),
                               ui::mrOk, ui::mtError);
        emitir(sem);
    }
    EXPECT_EQ(Nota(sem, "count(*)"), "0");
    bool pendente = false;
    for (const TDMNFCe::TVendaPendente& v : TDMNFCe::VendasPendentes(dados->ConexaoQUARV))
        pendente = pendente || v.Numero == sem;
    EXPECT_TRUE(pendente) << "the sale waits for the next opening";
    Chave("produtos.P1.pis_aliquota", "0.25");
    const int com = Vender();
    emitir(com);
    EXPECT_EQ(Nota(com, "SITUACAO"), "0");
    const std::string xml = XMLGuardado(com);
    rtl::teste::GuardarAmostra("nfce", "cst03-por-unidade-procNFe.xml", xml);
    ConferirNFe(xml, "cst03");
    EXPECT_NE(xml.find("<PIS><PISQtde><CST>03</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.2500</vAliqProd><vPIS>0.25"
                       "</vPIS></PISQtde></PIS>"),
              std::string::npos)
        << xml;
}

TEST_F(EmissaoNFCe, RespostaPerdidaContingenciaE539NoLote) {
    using TFalha = quarv::teste::TAutoridadeFalsa::TFalha;
    RegistrarEmissorNFCePDV([this](TDMNFCe& m) { Preparar(m); });
    venda->EmitiuCupom = "X";
    const int numero = Vender();
    venda->EmitiuCupom = "N";
    {
        auto m = Modulo();
        m->NFE().Configuracoes().WebServices().SetTimeOut(1000);
        autoridade->Roteiro({"NFeAutorizacao4", TFalha::Demorar, 0, 2500, true});
        autoridade->Roteiro({"NFeConsultaProtocolo4", TFalha::Http500});
        m->EmitirNFCe(numero, &esc, {});
    }
    ASSERT_EQ(autoridade->Autorizadas().size(), 1u);
    const std::string normal = autoridade->Autorizadas().begin()->first;
    EXPECT_EQ(normal[34], '1');
    EXPECT_EQ(Nota(numero, "SITUACAO || NFE_TIPO_EMISSAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "49-");
    auto dm = quarv::teste::NovoModulo<TDMNotasFiscais>(dados->ConexaoQUARV);
    dm->NFE().Configuracoes().Arquivos().SetIniServicos(raiz + "/servicos.ini");
    dm->NFE().Configuracoes().Certificados().SetArquivoCA(raiz + "/ca.pem");
    dm->NFE().CarregarIniServicos(false);
    {
        TDialogos d;
        d.script.ExpectMessage("1 notas autorizadas\r\n0 notas com erro", ui::mrOk);
        const TResultadoLote r = dm->TransmitirNFCeOffline();
        EXPECT_EQ(r.Erros, 0);
    }
    EXPECT_EQ(autoridade->Respostas(539), 0);
    EXPECT_EQ(Nota(numero, "SITUACAO || NFE_TIPO_EMISSAO"), "01");
    EXPECT_EQ(Nota(numero, "NFE_CHAVE"), normal);
    EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(normal));
    // The next start finds nothing left to do.
    EXPECT_TRUE(EmissorNFCe()->RetomarVendas(&pos).empty());
    const std::string xml = XMLGuardado(numero);
    EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
    EXPECT_NE(xml.find("Id=\"NFe" + normal + "\""), std::string::npos);
    {
        TDialogos d;
        d.script.ExpectMessage("Nenhuma NFC-e pendente de autorização", ui::mrOk);
        dm->TransmitirNFCeOffline();
    }
    EXPECT_EQ(autoridade->Respostas(539), 0);
    EXPECT_EQ(autoridade->Autorizadas().size(), 1u);
    RegistrarEmissorNFCe(nullptr);
}

// The point of sale killed after the authority authorised its NFC-e and
// before recording it: the register's pending chain does not turn the note
// into a contingency document of another key (it reports it), and the next
// start of the point of sale records the authorised one.
TEST_F(EmissaoNFCe, OLoteNaoGeraOutraChaveParaNFCeJaAutorizada) {
    RegistrarEmissorNFCePDV([this](TDMNFCe& m) { Preparar(m); });
    venda->EmitiuCupom = "X";
    const int numero = Vender();
    venda->EmitiuCupom = "N";
    {
        auto m = Modulo();
        m->AntesDeAtualizarNota = [](int) { throw rtl::Exception("processo encerrado"); };
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("A NFC-e da venda %d (chave ", {numero}), ui::mrOk, ui::mtError);
        m->EmitirNFCe(numero, &esc, {});
    }
    ASSERT_EQ(autoridade->Autorizadas().size(), 1u);
    const std::string chave = autoridade->Autorizadas().begin()->first;
    auto dm = quarv::teste::NovoModulo<TDMNotasFiscais>(dados->ConexaoQUARV);
    dm->NFE().Configuracoes().Arquivos().SetIniServicos(raiz + "/servicos.ini");
    dm->NFE().Configuracoes().Certificados().SetArquivoCA(raiz + "/ca.pem");
    dm->NFE().CarregarIniServicos(false);
    {
        TDialogos d;
        d.script.ExpectMessage("Há 1 NFC-e's não geradas. Tentar gerar agora?", ui::mrYes);
        d.script.ExpectMessage("0 notas geradas\r\n1 notas com erro na geração", ui::mrOk);
        dm->GerarNFCesEmEdicao();
    }
    EXPECT_EQ(Nota(numero, "SITUACAO || NFE_TIPO_EMISSAO || coalesce(REPOSITORIO_ID, '-')"), "41-");
    {
        TDialogos d;
        d.script.ExpectMessage("Nenhuma NFC-e pendente de autorização", ui::mrOk);
        dm->TransmitirNFCeOffline();
    }
    EXPECT_EQ(autoridade->Respostas(539), 0);
    const std::vector<std::string> linhas = EmissorNFCe()->RetomarVendas(&pos);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(Nota(numero, "SITUACAO || NFE_TIPO_EMISSAO"), "01");
    EXPECT_EQ(Nota(numero, "NFE_CHAVE"), chave);
    EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(chave));
    EXPECT_NE(XMLGuardado(numero).find("<nfeProc"), std::string::npos);
    EXPECT_EQ(autoridade->Autorizadas().size(), 1u);
    RegistrarEmissorNFCe(nullptr);
}

// A sale with a typed CPF and lines of additional information, recorded
// for its NFC-e: the next start issues the same document whether the
// program died before its NFC-e (nothing sent: issued with the CPF and the
// lines) or after the authority authorised it (rebuilt with the same digest
// and recorded). A sale recorded without them (an older version) whose
// document is rebuilt with another digest gets the authority's protocol and
// its authorised XML, from the distribution by key, and the operator is
// told.
TEST_F(EmissaoNFCe, RetomadaComCPFDigitadoEmiteOMesmoDocumento) {
    RegistrarEmissorNFCePDV([this](TDMNFCe& m) { Preparar(m); });
    const std::vector<std::string> linhas = {"Pedido 77", "Volte sempre"};
    auto vender = [&] {
        Abrir();
        Item("P1", 1, Currency(10));
        TelaPagamentoOK = [&] {
            venda->CancelarPagamentosPendentes();
            Pagamento(1, Currency(10));
            return true;
        };
        EXPECT_TRUE(venda->FecharVenda());
        venda->DadosClienteCupom.Nome = "MARCOS SOUZA";
        venda->DadosClienteCupom.CPFCNPJ = "111.444.777-35";
        venda->EmitiuCupom = "X";
        venda->MensagensNFCe = linhas;
        EXPECT_TRUE(venda->GravarVenda());
        venda->EmitiuCupom = "N";
        const int numero = std::stoi(ValorSQL("select max(NUMERO) from VENDAS"));
        const TDadosClienteCupom cliente = venda->DadosClienteCupom;
        venda->LimparVenda();
        return std::pair{numero, cliente};
    };
    // Killed after the authority answered, before the note was updated.
    auto emitirEMorrer = [&](int numero, const TDadosClienteCupom& cliente) {
        auto m = Modulo();
        m->ClienteCupom = &cliente;
        m->AntesDeAtualizarNota = [](int) { throw rtl::Exception("processo encerrado"); };
        TDialogos d;
        d.script.ExpectMessage(rtl::Format("A NFC-e da venda %d (chave ", {numero}), ui::mrOk, ui::mtError);
        m->EmitirNFCe(numero, &esc, linhas);
    };
    auto conferir = [&](int numero) {
        EXPECT_EQ(Nota(numero, "SITUACAO || NFE_TIPO_EMISSAO"), "01");
        const std::string chave = Nota(numero, "NFE_CHAVE");
        EXPECT_EQ(Nota(numero, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade->ProtocoloDe(chave));
        const std::string xml = XMLGuardado(numero);
        EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
        EXPECT_EQ(Entre(Entre(xml, "dest"), "CPF"), "11144477735");
        EXPECT_NE(Entre(xml, "infCpl").find("Pedido 77;Volte sempre"), std::string::npos) << Entre(xml, "infCpl");
        return chave;
    };

    // 1. Died before its NFC-e: issued with the consumer and the lines.
    const auto [antes, c1] = vender();
    std::vector<std::string> r = EmissorNFCe()->RetomarVendas(&pos);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0].find("autorizada (protocolo"), std::string::npos) << r[0];
    conferir(antes);

    // 2. Died after the authorisation: the same document, recorded.
    const auto [depois, c2] = vender();
    emitirEMorrer(depois, c2);
    const size_t autorizadas = autoridade->Autorizadas().size();
    r = EmissorNFCe()->RetomarVendas(&pos);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0].find("autorizada (protocolo"), std::string::npos) << r[0];
    conferir(depois);
    EXPECT_EQ(autoridade->Autorizadas().size(), autorizadas);

    // 3. Recorded without its lines: rebuilt with another digest; the
    // authority's document is the note's, the operator is told.
    const auto [outra, c3] = vender();
    emitirEMorrer(outra, c3);
    ExecutarSQL("delete from VENDAS_NFCE where NUMERO = " + std::to_string(outra));
    r = EmissorNFCe()->RetomarVendas(&pos);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0].find("com um conteúdo diferente do gerado agora. O XML autorizado foi obtido pela distribuição"),
              std::string::npos)
        << r[0];
    const std::string chave = conferir(outra);
    EXPECT_NE(r[0].find(autoridade->ProtocoloDe(chave)), std::string::npos);
    EXPECT_TRUE(EmissorNFCe()->RetomarVendas(&pos).empty());
    RegistrarEmissorNFCe(nullptr);
}

TEST_F(EmissaoNFCe, ATelaDeVendaEmiteAtravesDoEmissorRegistrado) {
    RegistrarEmissorNFCePDV([this](TDMNFCe& m) { Preparar(m); });
    const int numero = Vender();
    TDadosClienteCupom cliente;
    cliente.Nome = "MARCOS SOUZA";
    cliente.CPFCNPJ = "111.444.777-35";
    // Sold at the counter: a home delivery needs its carrier's data, which
    // the point of sale does not take (the authority refuses it, 786).
    cliente.AEntregar = false;
    TPedidoNFCe p;
    p.Numero = numero;
    p.Cliente = &cliente;
    p.Impressora = &pos;
    std::string motivo;
    EXPECT_TRUE(EmissorNFCe()->EmitirNFCe(p, motivo)) << motivo;
    RegistrarEmissorNFCe(nullptr);
    EXPECT_EQ(Nota(numero, "SITUACAO"), "0");
    EXPECT_EQ(Nota(numero, "CPFCNPJ_DESTINATARIO || '/' || NFE_PRESENCA || '/' || TIPO_IE_DESTINATARIO"),
              "11144477735/1/9");
    EXPECT_FALSE(QRImpresso().empty());
    std::string semEmissor;
    EXPECT_FALSE(EmissorNFCe()->EmitirNFCe(p, semEmissor));
    EXPECT_EQ(semEmissor, "Emissão de NFC-e não disponível nesta versão");
}


// Shift+F9 reaches the registered issuer with the chosen sale: the NFC-e the
// authority authorised is printed again from the store, as the DANFCE in
// the preview, without a second send; a sale without a note is refused.
TEST_F(EmissaoNFCe, SegundaViaImprimeODANFCEAutorizado) {
    Chave("nfce.urls_verificacao", autoridade->Url("NFeAutorizacao4"));
    const int numero = Vender();
    Modulo()->EmitirNFCe(numero, &esc, {});
    ASSERT_EQ(Nota(numero, "SITUACAO"), "0");
    ASSERT_TRUE(impressora.EsperarCupons(1));
    const int pedidos = autoridade->Requisicoes("NFeAutorizacao4");
    const std::string chave = Nota(numero, "NFE_CHAVE");
    // The DANFCE's template installed beside the program, as the build lays it out.
    quarv::vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(Ambiente().programa + "Report");
        rtl::WriteFileBytes(Ambiente().programa + "Report/DANFeNFCe.fr3",
                            rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/DANFeNFCe.fr3"));
    });
    RegistrarEmissorNFCePDV([this](TDMNFCe& m) { Preparar(m); });
    std::string texto;
    {
        TDialogos d;
        // The printout module's warning for a station whose receipt printer
        // it does not drive, then the graphic DANFCE's preview.
        d.script.ExpectMessage("Não foi possível conectar à impressora não fiscal", ui::mrOk, ui::mtWarning);
        d.script.ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) {
            auto& v = static_cast<report::TFormVisualizaRelatorio&>(f);
            const std::string pdf = rtl::teste::PastaAmostras("pos") + "/danfce-segunda-via.pdf";
            v.ExportarPdf(pdf);
            const std::string txt = raiz + "/danfce.txt";
            EXPECT_EQ(os::RunProgram("pdftotext", {"-layout", pdf, txt}, 20000).ExitCode, 0);
            texto = rtl::ReadFileBytes(txt);
            f.Close();
        });
        EmissorNFCe()->ReemitirNFCe(numero);
    }
    std::string chaveAgrupada;
    for (size_t i = 0; i < chave.size(); i += 4) chaveAgrupada += (i ? " " : "") + chave.substr(i, 4);
    EXPECT_NE(texto.find(chaveAgrupada), std::string::npos) << texto;
    EXPECT_NE(texto.find(autoridade->ProtocoloDe(chave)), std::string::npos) << texto;
    EXPECT_EQ(autoridade->Requisicoes("NFeAutorizacao4"), pedidos) << "the second copy sends nothing";
    EXPECT_EQ(Erro([&] { EmissorNFCe()->ReemitirNFCe(numero + 1000); }), "NFC-e não foi gerada!");
    RegistrarEmissorNFCe(nullptr);
}

// Counter sales in NFC-e mode, in cash and on term, on line and off line,
// each killed (SIGKILL) at a random moment between the closing and the end
// of its NFC-e, each followed by a fresh start; then the station's batch of
// offline notes. Every document the authority authorised is recorded with
// its nfeProc, every sale is complete (receivables, note, NFC-e), no number
// is skipped and no number went to the authority under two keys.
TEST_F(EmissaoNFCe, VendasMortasEmMomentosAleatoriosSaoConcluidasNaAberturaSeguinte) {
    const std::vector<std::string> ambiente = SoltarParaFilhos();
    // Runs the child in a mode; killed the given milliseconds after it says
    // it is closing the sale (never when negative). True when killed.
    auto filho = [&](const std::string& modo, int matarEmMs, double* duracaoMs = nullptr) {
        const TFilho f = RodarFilho(ambiente, "MortesPDV.DISABLED_Filho", {"QUARV_PDV_FILHO=" + modo}, matarEmMs);
        if (duracaoMs) *duracaoMs = f.ms;
        if (!f.morto) {
            EXPECT_TRUE(f.saiuBem) << modo;
        }
        return f.morto;
    };
    const std::vector<std::string> modos = {"vista", "prazo", "vista-offline", "prazo-offline"};
    auto conexao = [&](const std::string& modo) {
        if (modo.find("offline") != std::string::npos) Chave("nfce.urls_verificacao", "https://127.0.0.1:1/ws");
        else ExecutarSQL("delete from CONFIGURACAO where NOME = 'nfce.urls_verificacao'");
    };
    // One whole sale of each kind gives the window the kills fall in.
    std::map<std::string, double> duracao;
    for (const std::string& m : modos) {
        conexao(m);
        filho(m, -1, &duracao[m]);
    }
    std::mt19937 sorteio(20261217);
    const int rodadas = 16;
    int mortos = 0;
    for (int r = 0; r < rodadas; ++r) {
        const std::string& m = modos[r % modos.size()];
        conexao(m);
        std::uniform_int_distribution<int> momento(0, static_cast<int>(duracao[m]));
        if (filho(m, momento(sorteio))) ++mortos;
        filho("retomar", -1);   // the next start, on the same network
    }
    // The network back: a last start, then the batch of offline notes.
    conexao("vista");
    filho("retomar", -1);
    Reconectar();
    auto dm = quarv::teste::NovoModulo<TDMNotasFiscais>(dados->ConexaoQUARV);
    dm->NFE().Configuracoes().Arquivos().SetIniServicos(raiz + "/servicos.ini");
    dm->NFE().Configuracoes().Certificados().SetArquivoCA(raiz + "/ca.pem");
    dm->NFE().CarregarIniServicos(false);
    {
        TDialogos d;
        d.script.ExpectMessage("NFC-e", ui::mrOk);
        dm->TransmitirNFCeOffline();
    }
    dm.reset();

    // Every sale recorded asked for an NFC-e and has exactly one, authorised.
    const int vendas = std::stoi(ValorSQL("select count(*) from VENDAS"));
    EXPECT_GE(vendas, static_cast<int>(modos.size()));
    EXPECT_EQ(ValorSQL("select count(*) from VENDAS v where (select count(*) from VENDAS_NOTASFISCAIS vn inner join "
                       "NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL) where vn.NUMERO = v.NUMERO and "
                       "n.MODELO = '65' and n.SITUACAO = 0) <> 1"),
              "0");
    // Term sales have their three receivables.
    EXPECT_EQ(ValorSQL("select count(*) from VENDAS v where v.PRAZO = 2 and (select count(*) from RECEBER r where "
                       "r.NUMFATURA = v.NUMERO) <> 3"),
              "0");
    EXPECT_EQ(ValorSQL("select count(*) from VENDAS v where v.PRAZO <> 2 and exists (select 1 from RECEBER r where "
                       "r.NUMFATURA = v.NUMERO)"),
              "0");
    // Every authorised document is a note's, with its protocol and nfeProc.
    const auto autorizadas = autoridade->Autorizadas();
    EXPECT_EQ(static_cast<int>(autorizadas.size()), vendas);
    for (const auto& [chave, protocolo] : autorizadas) {
        SCOPED_TRACE(chave);
        const std::string id =
            ValorSQL("select ID_NOTAFISCAL from NOTASFISCAIS where NFE_CHAVE = '" + chave + "' and SITUACAO = 0");
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(ValorSQL("select NFE_PROTOCOLO_AUTORIZACAO from NOTASFISCAIS where ID_NOTAFISCAL = " + id), protocolo);
        const std::string xml = TDMRepositorioXML::LerXML(
            std::stoi(ValorSQL("select REPOSITORIO_ID from NOTASFISCAIS where ID_NOTAFISCAL = " + id)),
            &dados->ConexaoQUARV);
        EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
        EXPECT_NE(xml.find("Id=\"NFe" + chave + "\""), std::string::npos);
    }
    // No number skipped, none under two keys.
    const int notas = std::stoi(ValorSQL("select count(*) from NOTASFISCAIS where MODELO = '65'"));
    EXPECT_EQ(ValorSQL("select count(distinct NUMERO) || '/' || max(NUMERO) from NOTASFISCAIS where MODELO = '65'"),
              std::to_string(notas) + "/" + std::to_string(notas));
    EXPECT_EQ(notas, vendas);
    EXPECT_EQ(autoridade->Respostas(539), 0);
    EXPECT_EQ(autoridade->Respostas(204), 0);
    const int offline = std::stoi(ValorSQL("select count(*) from NOTASFISCAIS where MODELO = '65' and "
                                           "NFE_TIPO_EMISSAO = '9'"));
    std::cout << "[ rodadas ] " << rodadas << " vendas, " << mortos << " mortas; " << vendas << " gravadas, "
              << notas << " NFC-e autorizadas (" << offline << " em contingência off-line)" << std::endl;
}

// The sale screen killed (SIGKILL) at each critical moment of its closing,
// ten times each, every start after a kill settling what the killed run
// left through the screen's own start (the card records, then the sales'
// NFC-e): after the NFC-e was sent and before the authority's answer came
// (the authority holds its answer; the kill falls while it does); after the
// authority authorised the NFC-e and before the note was updated; between
// the sale's commit and its NFC-e; after the offline NFC-e was signed and
// before it was recorded; after the card's approval and the NFC-e, before
// the card's confirmation. After every start each sale is complete (its
// NFC-e authorised with its nfeProc, or stored offline), every document the
// authority authorised is a note's with its protocol, every card is
// confirmed with its sale, and no card backup is left in the data folder's
// "TEF", where the program keeps them. Then a PIX sale against the fake PSP,
// killed after its charge was created and kept (before its QR code), after
// the charge was paid and before the sale was recorded, and a start killed
// after it asked the PSP to refund a charge paid without a sale: after every
// start no charge is left open, every paid one is the payment of a recorded
// sale or refunded once and recorded so, and no sale has two charges.
TEST_F(EmissaoNFCe, TelaMortaEmCadaMomentoCriticoConcluiNaAberturaSeguinte) {
    static bool operador = [] {
        CriarOperador(781, "MORTE", "CAIXA MORTE", GerarHashSenha("1"), 1);
        return true;
    }();
    (void)operador;
    for (const char* sql :
         {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TEF, TIPO_NFCE) "
          "values (720, 'CARTAO CREDITO TEF', 'CCT', 1, 0, 99999, 1, '03')",
          "delete from CONFIGURACAO where NOME starting with 'tef.'",
          "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.provedor', 0, '1', '0')",
          "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.nome_servidor', 4, '127.0.0.1', '')",
          "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.codigo_loja', 4, '42', '')",
          "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
          "('pdv.1.informar_cpfcnpj_consumidor_abertura_venda', 1, '0') matching (NOME)",
          "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.usar_tela_inteira', 1, '0') "
          "matching (NOME)",
          "update or insert into NCM (CODIGO, TIPO, DESCRICAO) values ('09012100', 4, 'CAFE TORRADO')"})
        ExecutarSQL(sql);
    const std::string registro = raiz + "/clisitef.txt", roteiro = raiz + "/roteiro.txt";
    quarv::vigia::ComoAdministrador([&] { rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll", Ambiente().programa + "CliSiTef32I.dll"); });
    // The card backups live in the user's data folder of the program.
    const std::string pastaTEF = Ambiente().dados + "TEF";
    std::filesystem::remove_all(pastaTEF);
    {
        TConfiguracoes& c = Configuracoes();
        c.INF_Modelo = dev::ppEscPosEpson;
        c.INF_Tipo = pdv::tcTCP;
        c.INF_EnderecoTcp = "127.0.0.1";
        c.INF_PortaTcp = impressora.PortaTcp();
        c.Gravar();
    }
    LiberarConfiguracoes();
    // The PSP of the cash account and a PIX method on it; the station trusts
    // the fakes' authority.
    quarv::testepix::TPSPFalso psp;
    for (const std::string& sql :
         {std::string("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, "
                      "TIPO_NFCE) values (722, 'PIX BALCAO', 'PXB', 1, 0, 99999, '17')"),
          std::string("delete from CONFIGURACAO where NOME starting with 'parametros.pix.'"),
          std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')"),
          "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, '" +
              psp.Host() + "')"})
        ExecutarSQL(sql);
    {
        TConfiguracaoPIX c;
        psp.PreencherConfiguracao(c);
        c.Gravar(99999, &dados->BDDados());
    }
    rtl::TIniFile(ArquivoIniUsuario()).WriteString("Certificado", "ArquivoCA", raiz + "/ca.pem");
    const std::string recuperacao = Ambiente().dados + "PDVQUARV.FDB";
    auto valorLocal = [&](const std::string& sql) {
        db::TIBDatabase bd;
        bd.DatabaseName = recuperacao;
        db::test::SetTestParams(bd);
        bd.Open();
        std::string v = ValorSQL(bd, sql);
        bd.Close();
        return v;
    };
    db::TIBSQL(&dados->ConexaoLOCAL);   // the terminal's database exists
    std::vector<std::string> ambiente = SoltarParaFilhos();
    ambiente.push_back("QUARV_CLISITEF_REGISTRO=" + registro);
    ambiente.push_back("QUARV_CLISITEF_ROTEIRO=" + roteiro);
    auto conexao = [&](bool online) {
        if (online) ExecutarSQL("delete from CONFIGURACAO where NOME = 'nfce.urls_verificacao'");
        else Chave("nfce.urls_verificacao", "https://127.0.0.1:1/ws");
    };
    auto linhasDoRegistro = [&](const std::string& tipo) {
        int n = 0;
        if (rtl::FileExists(registro))
            for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(registro), "\n")) n += l.starts_with(tipo);
        return n;
    };
    // What a start must leave after each case.
    std::set<std::string> conferidas;
    int desfeitos = 0;   // the cards a case leaves without a sale, undone at the next start
    auto conferir = [&](const std::string& quando) {
        SCOPED_TRACE(quando);
        const int vendas = std::stoi(ValorSQL("select count(*) from VENDAS"));
        EXPECT_EQ(ValorSQL("select count(*) from VENDAS v where (select count(*) from VENDAS_NOTASFISCAIS vn inner join "
                           "NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL) where vn.NUMERO = v.NUMERO and "
                           "n.MODELO = '65' and n.REPOSITORIO_ID is not null and (n.SITUACAO = 0 or (n.SITUACAO = 4 "
                           "and n.NFE_TIPO_EMISSAO = '9'))) <> 1"),
                  "0");
        // The authorised notes as key:protocol:XML id.
        std::map<std::string, std::pair<std::string, int>> notas;
        for (const std::string& n :
             rtl::SplitString(ValorSQL("select list(NFE_CHAVE || ':' || NFE_PROTOCOLO_AUTORIZACAO || ':' || "
                                       "REPOSITORIO_ID, ',') from NOTASFISCAIS where MODELO = '65' and SITUACAO = 0"),
                              ","))
            if (const auto c = rtl::SplitString(n, ":"); c.size() == 3) notas[c[0]] = {c[1], std::stoi(c[2])};
        for (const auto& [chave, protocolo] : autoridade->Autorizadas()) {
            const auto n = notas.find(chave);
            ASSERT_NE(n, notas.end()) << chave;
            EXPECT_EQ(n->second.first, protocolo);
            if (!conferidas.insert(chave).second) continue;   // its XML was seen after an earlier start
            EXPECT_NE(TDMRepositorioXML::LerXML(n->second.second, nullptr).find("<nfeProc"), std::string::npos)
                << chave;
        }
        // One card per sale, confirmed once; a card of no sale undone and
        // never confirmed too; none left. Each end the library was told
        // belongs to the last card started for its coupon (a coupon's number
        // serves again later): per card, (confirmations, undoings).
        std::vector<std::pair<int, int>> cartoes;
        std::map<std::string, size_t> ultimo;   // coupon: its last card
        if (rtl::FileExists(registro))
            for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(registro), "\n")) {
                const auto c = rtl::SplitString(l, "|");
                if (c.size() > 3 && c[0] == "Inicia") {
                    ultimo[c[3]] = cartoes.size();
                    cartoes.emplace_back(0, 0);
                } else if (c.size() > 2 && c[0] == "Finaliza") {
                    const auto u = ultimo.find(c[2]);
                    if (u == ultimo.end()) {
                        ADD_FAILURE() << "fim de um cartão nunca iniciado: " << l;
                        continue;
                    }
                    ++(c[1] == "1" ? cartoes[u->second].first : cartoes[u->second].second);
                }
            }
        int confirmados = 0;
        for (size_t i = 0; i < cartoes.size(); ++i) {
            const auto& n = cartoes[i];
            EXPECT_LE(n.first, 1) << "o cartão " << i + 1 << " confirmado " << n.first << " vezes";
            EXPECT_FALSE(n.first > 0 && n.second > 0) << "o cartão " << i + 1 << " confirmado e desfeito";
            confirmados += n.first;
        }
        EXPECT_EQ(confirmados, vendas);
        EXPECT_EQ(linhasDoRegistro("Finaliza|0|"), desfeitos) << "undone: the cards of no sale only";
        EXPECT_TRUE(rtl::FindFiles(pastaTEF, "REZo_CliSiTef_*.tef", {}).empty()) << "a card backup left in " << pastaTEF;
        // The PIX charges: none open, each paid one a recorded sale's payment
        // or refunded once, and the terminal's record settled.
        for (const auto& c : psp.Cobrancas()) {
            SCOPED_TRACE(c.TxId);
            EXPECT_NE(c.Status, "ATIVA");
            EXPECT_LE(c.Devolucoes, 1);
            if (c.E2E.empty()) continue;
            const bool vendida = ValorSQL("select count(*) from VENDA_AVISTA where PIX_SITUACAO = 2 and PIX_TXID = '" +
                                          c.TxId + "'") == "1";
            const bool estornada =
                c.Devolucoes == 1 && valorLocal("select SITUACAO from PIX_COBRANCA where TXID = '" + c.TxId + "'") == "4";
            EXPECT_NE(vendida, estornada) << "paga: vendida " << vendida << ", estornada " << estornada;
        }
        EXPECT_EQ(valorLocal("select count(*) from PIX_COBRANCA where SITUACAO not in (3, 4) and (GRAVADA = 0 or "
                             "SITUACAO = 1)"),
                  "0");
        EXPECT_EQ(valorLocal("select count(*) from (select NUMERO from PIX_COBRANCA group by NUMERO having count(*) > 1)"),
                  "0");
    };
    // The card's moments: in the middle of its exchange with the library
    // ("troca", the library killing the process at its third step); approved
    // and kept, before the sale's commit ("antes-de-gravar"); right after the
    // library took its confirmation, before the backup went ("finalizada");
    // approved with the terminal's record of it lost, before the sale's
    // commit ("sem-registro-antes-de-gravar") and right after it
    // ("sem-registro-gravada"), where the sale's own row decides.
    struct TJanela {
        const char* nome;
        bool online;
        int vezes = 10;
        const char* morte = "";   // the script's line that kills inside the library
    };
    const TJanela janelas[] = {{"enviada", true},
                               {"autorizada", true},
                               {"gravada", true},
                               {"assinada-offline", false},
                               {"aprovada", true},
                               {"troca", true, 4, "morre|continua|3|troca\n"},
                               {"antes-de-gravar", true, 4},
                               {"finalizada", true, 4, "morre|finaliza|1|finalizada\n"},
                               {"sem-registro-antes-de-gravar", true, 4},
                               {"sem-registro-gravada", true, 4}};
    std::map<std::string, int> mortes;
    // "enviada": the authority holds the answer of each note it authorised
    // and, while it holds it, kills the child that sent it.
    std::atomic<pid_t> alvo{0};
    std::atomic<bool> mortaNaEspera{false};
    int nsu = 900;
    const auto inicio = std::chrono::steady_clock::now();
    for (const TJanela& j : janelas) {
        for (int r = 0; r < j.vezes; ++r) {
            conexao(j.online);
            ++nsu;
            rtl::WriteFileBytes(roteiro, "inicia|10000\npasso|0|134|0|0|" + std::to_string(nsu) +
                                             "\npasso|0|133|0|0|9" + std::to_string(nsu) +
                                             "\npasso|0|156|0|0|REDECARD\npasso|0|950|0|0|01425787000104\n"
                                             "passo|0|121|0|0|VIA CLIENTE\npasso|0|122|0|0|VIA ESTABELECIMENTO\nfim|0\n" +
                                             j.morte);
            // A card cut in its exchange or kept without its sale is undone at the next start.
            if (std::string(j.nome) == "troca" || std::string(j.nome).ends_with("antes-de-gravar")) ++desfeitos;
            const bool enviada = std::string(j.nome) == "enviada";
            mortaNaEspera = false;
            if (enviada)
                autoridade->AtrasarRespostas("NFeAutorizacao4", 3000, [&] {
                    if (const pid_t p = alvo.exchange(0); p > 0 && ::kill(p, SIGKILL) == 0) mortaNaEspera = true;
                });
            const TFilho f = RodarFilho(ambiente, "MortesTela.DISABLED_Filho",
                                        {std::string("QUARV_PDV_JANELA=") + j.nome}, -1,
                                        [&](pid_t p) { alvo = enviada ? p : 0; });
            alvo = 0;
            autoridade->AtrasarRespostas("NFeAutorizacao4", 0);
            if (f.morto && (enviada ? mortaNaEspera.load() : f.recado == j.nome)) ++mortes[j.nome];
            else ADD_FAILURE() << j.nome << ": não morreu no momento (" << f.recado << ")";
            // The next start, on the same network.
            const TFilho retomada = RodarFilho(ambiente, "MortesTela.DISABLED_Filho", {"QUARV_PDV_JANELA="}, -1);
            EXPECT_TRUE(retomada.saiuBem) << retomada.recado;
            Reconectar();
            conferir(std::string(j.nome) + " " + std::to_string(r));
            SoltarParaFilhos();
        }
    }
    // The library's own failures: its time-out to the host ("-5", no
    // communication with it) and a refusal ("-40"), the card then neither
    // confirmed nor the sale closed.
    int falhas = 0;
    for (const char* status : {"-5", "-40"}) {
        conexao(true);
        rtl::WriteFileBytes(roteiro, "inicia|10000\npasso|0|134|0|0|" + std::to_string(++nsu) +
                                         "\npasso|0|156|0|0|REDECARD\nfim|" + status + "\n");
        const int antes = linhasDoRegistro("Finaliza|0|");
        const TFilho f = RodarFilho(ambiente, "MortesTela.DISABLED_Filho", {"QUARV_PDV_JANELA=falha"}, -1);
        EXPECT_TRUE(f.saiuBem) << status << ": " << f.recado;
        falhas += f.saiuBem;
        desfeitos += linhasDoRegistro("Finaliza|0|") - antes;   // the failed card's end, told to the library
        const TFilho retomada = RodarFilho(ambiente, "MortesTela.DISABLED_Filho", {"QUARV_PDV_JANELA="}, -1);
        EXPECT_TRUE(retomada.saiuBem) << retomada.recado;
        Reconectar();
        conferir(std::string("falha ") + status);
        SoltarParaFilhos();
    }
    // The PIX moments: the charge kept, then killed; paid, then killed; a
    // start killed after asking the refund of a charge paid without a sale.
    const char* const momentosPIX[] = {"pix-criada", "pix-paga", "pix-estorno"};
    int vendasPIX = 0;
    conexao(true);
    for (const char* momento : momentosPIX) {
        const std::string m = momento;
        for (int r = 0; r < 4; ++r) {
            psp.DefinirRoteiroStatus({m == "pix-criada" ? "ATIVA" : "CONCLUIDA"});
            ++vendasPIX;
            const std::string venda = m == "pix-estorno" ? "pix-paga" : m;
            const TFilho f = RodarFilho(ambiente, "MortesTela.DISABLED_Filho", {"QUARV_PDV_JANELA=" + venda}, -1);
            if (f.morto && f.recado == venda) ++mortes[venda];
            else ADD_FAILURE() << venda << ": não morreu no momento (" << f.recado << ")";
            if (m == "pix-estorno") {
                const TFilho e = RodarFilho(ambiente, "MortesTela.DISABLED_Filho", {"QUARV_PDV_JANELA=" + m}, -1);
                if (e.morto && e.recado == m) ++mortes[m];
                else ADD_FAILURE() << m << ": não morreu no momento (" << e.recado << ")";
            }
            const TFilho retomada = RodarFilho(ambiente, "MortesTela.DISABLED_Filho", {"QUARV_PDV_JANELA="}, -1);
            EXPECT_TRUE(retomada.saiuBem) << retomada.recado;
            Reconectar();
            conferir(m + " " + std::to_string(r));
            SoltarParaFilhos();
        }
    }
    // One charge for each PIX sale, none made twice.
    EXPECT_EQ(static_cast<int>(psp.Cobrancas().size()), vendasPIX);
    int pagas = 0, estornadas = 0;
    for (const auto& c : psp.Cobrancas()) {
        pagas += !c.E2E.empty();
        estornadas += c.Devolucoes;
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    Reconectar();
    for (const TJanela& j : janelas) EXPECT_GE(mortes[j.nome], j.vezes) << j.nome;
    EXPECT_EQ(falhas, 2);
    EXPECT_GE(mortes["pix-criada"], 4);
    EXPECT_GE(mortes["pix-paga"], 8);
    EXPECT_GE(mortes["pix-estorno"], 4);
    std::cout << "[ mortes ]";
    for (const TJanela& j : janelas) std::cout << " " << j.nome << ": " << mortes[j.nome];
    std::cout << " falhas da biblioteca: " << falhas;
    for (const char* m : momentosPIX) std::cout << " " << m << ": " << mortes[m];
    std::cout << "; PIX: " << psp.Cobrancas().size() << " cobranças, " << pagas << " pagas, " << estornadas
              << " estornadas";
    std::cout << "; " << ValorSQL("select count(*) from VENDAS") << " vendas, " << autoridade->Autorizadas().size()
              << " NFC-e autorizadas, "
              << ValorSQL("select count(*) from NOTASFISCAIS where MODELO = '65' and NFE_TIPO_EMISSAO = '9'")
              << " em contingência off-line, em " << static_cast<int>(segundos) << " s" << std::endl;
    quarv::vigia::ComoAdministrador([&] { rtl::DeleteFile(Ambiente().programa + "CliSiTef32I.dll"); });
    ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'tef.' or NOME starting with 'parametros.pix.'");
    rtl::TIniFile(ArquivoIniUsuario()).DeleteKey("Certificado", "ArquivoCA");
    TConfiguracoes& c = Configuracoes();
    c.INF_Modelo = 1;
    c.INF_Tipo = pdv::tcSerial;
    c.Gravar();
    LiberarConfiguracoes();
}

}  // namespace

// The child of the test above: one counter sale as the sale screen closes
// it (recorded with its receivables and its NFC-e mark, then the NFC-e
// through the registered issuer), or the start's resumption.
TEST(MortesPDV, DISABLED_Filho) {
    const char* modo = std::getenv("QUARV_PDV_FILHO");
    const char* nfce = std::getenv("QUARV_PDV_NFCE");
    ASSERT_TRUE(modo && nfce);
    const std::string m = modo, raiz = nfce;
    const int pronto = std::atoi(std::getenv("QUARV_PDV_PRONTO") ? std::getenv("QUARV_PDV_PRONTO") : "-1");
    (void)Ambiente();
    LimparUsuario(Usuario);
    Usuario.Codigo = 101;
    Usuario.Nome = "ANA MARIA";
    Usuario.Master = 1;
    LiberarParametros();
    TDMDados dados;
    TDMVenda venda(dados);
    DMVenda = &venda;
    RegistrarEmissorNFCePDV([raiz](TDMNFCe& mod) { ApontarParaFalsos(mod, raiz); });
    dev::TREZoPosPrinter pos;
    pos.SetModelo(dev::TREZoPosPrinterModelo(1));
    pos.Porta = std::getenv("QUARV_PDV_IMPRESSORA") ? std::getenv("QUARV_PDV_IMPRESSORA") : "";
    auto avisar = [&] {
        if (pronto >= 0) {
            EXPECT_EQ(::write(pronto, "1", 1), 1);
            ::close(pronto);
        }
    };
    if (m == "retomar") {
        avisar();
        EmissorNFCe()->RetomarVendas(&pos);
    } else {
        const bool prazo = m.find("prazo") != std::string::npos;
        venda.Pausar = [](int) {};
        venda.ModoImpressaoCupom = [] { return TModoCupomVenda::NFCe; };
        venda.SolicitarAutorizacao = [](const std::string&) { return 0; };
        ASSERT_TRUE(venda.AbrirVenda(101));
        if (prazo) {
            venda.cdsVenda.FieldByName("CLIENTE")->SetAsInteger(201);
            venda.cdsVenda.FieldByName("PRAZO")->SetAsInteger(2);
        }
        for (const char* produto : {"P1", "P2"}) {
            db::TDataSet& i = venda.cdsItemVenda;
            i.Append();
            i.FieldByName("PRODUTO")->SetAsString(produto);
            i.FieldByName("QUANT")->SetAsFloat(1);
            i.FieldByName("UNIDADE")->SetAsString("UN");
            i.FieldByName("FATOR_UNIDADE")->SetAsFloat(1);
            for (const char* c : {"VALORUNIT", "VALORNORMAL", "VALORAUT", "VALORORIG"})
                i.FieldByName(c)->SetAsCurrency(Currency(10));
            i.Post();
        }
        venda.MostrarTelaPagamento = [&](bool) {
            venda.CancelarPagamentosPendentes();
            venda.NovoPagamento();
            db::TDataSet& p = venda.cdsPagamento;
            p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(prazo ? 5 : 1);
            p.FieldByName("VALOR")->SetAsCurrency(Currency(prazo ? 20 : 50));
            if (prazo) p.FieldByName("NUM_PARCELAS")->SetAsInteger(3);
            venda.ConfirmarPagamento();
            return true;
        };
        ASSERT_TRUE(venda.FecharVenda());
        const int numero = venda.cdsVenda.FieldByName("NUMERO")->AsInteger();
        venda.EmitiuCupom = "X";
        const auto trava = TravarVenda(numero);
        avisar();
        ASSERT_TRUE(venda.GravarVenda());
        venda.LimparVenda();
        TPedidoNFCe p;
        p.Numero = numero;
        p.Impressora = &pos;
        std::string motivo;
        EXPECT_TRUE(EmissorNFCe()->EmitirNFCe(p, motivo)) << motivo;
    }
    RegistrarEmissorNFCe(nullptr);
    DMVenda = nullptr;
}


namespace {

// The child's dialogs: every message answered with its first positive
// button and written to stderr; the login, the payment (the whole amount
// by credit card) and the alerts answered as an operator would.
class TOperadorAutomatico : public ui::IInteraction {
public:
    int Forma = 720;   // the method of the whole amount
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        std::cerr << "[mensagem] " << r.Text << std::endl;
        for (ui::TMsgDlgBtn b : {ui::mbOK, ui::mbYes})
            if (r.Buttons & b) return ui::ButtonResult(b);
        return ui::mrCancel;
    }
    bool Input(const ui::TInputRequest&, std::string&) override { return false; }
    bool FileDialog(const ui::TFileRequest&, std::vector<std::string>&) override { return false; }
    void ModalStarted(ui::TCustomForm& f) override {
        const std::string nome = f.Name();
        if (nome == "FAcesso") {
            auto& a = static_cast<TFAcesso&>(f);
            a.edMatricula->SetText("MORTE");
            a.edSenha->SetText("1");
            a.BTOKClick();
        } else if (nome == "FFecharVenda") {
            auto& j = static_cast<TFFecharVenda&>(f);
            db::TDataSet& p = DMVenda->cdsPagamento;
            if (!db::InEditModes(p.State())) DMVenda->NovoPagamento();
            p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(Forma);
            p.FieldByName("VALOR")->SetAsCurrency(DMVenda->TotalGeral());
            try {
                j.Confirmar();
            } catch (const rtl::EAbort&) {
            }
            if (j.ModalResult() != ui::mrOk) j.SetModalResult(ui::mrCancel);
        } else if (nome == "FormMsgAlerta") {
            std::cerr << "[alerta] " << static_cast<TFormMsgAlerta&>(f).MsgAlerta() << std::endl;
            ui::TKey esc = ui::VK_ESCAPE;
            static_cast<TFormMsgAlerta&>(f).FormKeyDown(esc, 0);
        } else {
            std::cerr << "[janela] " << nome << std::endl;
            f.SetModalResult(ui::mrCancel);
        }
    }
};

}  // namespace

// The child of the screen's kill loop: a start of the sale screen (which
// settles what an earlier run left) and, with a moment named, one card sale
// closed by Enter and killed at that moment.
TEST(MortesTela, DISABLED_Filho) {
    const std::string janela = std::getenv("QUARV_PDV_JANELA") ? std::getenv("QUARV_PDV_JANELA") : "";
    const std::string raiz = std::getenv("QUARV_PDV_NFCE") ? std::getenv("QUARV_PDV_NFCE") : "";
    const int pronto = std::atoi(std::getenv("QUARV_PDV_PRONTO") ? std::getenv("QUARV_PDV_PRONTO") : "-1");
    (void)Ambiente();
    LiberarParametros();
    LiberarConfiguracoes();
    LimparUsuario(Usuario);
    auto matar = [&] {
        (void)!::write(pronto, janela.data(), janela.size());
        ::kill(::getpid(), SIGKILL);
    };
    TDMDados dados;
    TDMVenda venda(dados);
    DMVenda = &venda;
    RegistrarEmissorNFCePDV([&](TDMNFCe& m) {
        ApontarParaFalsos(m, raiz);
        if (janela == "autorizada" || janela == "assinada-offline") m.AntesDeAtualizarNota = [&](int) { matar(); };
    });
    auto operador = std::make_shared<TOperadorAutomatico>();
    const bool pix = janela.starts_with("pix-");
    if (pix) operador->Forma = 722;
    ui::Application().SetInteraction(operador);
    // The customer pays while the QR code is shown (when the PSP says so).
    venda.MostrarQrCodePIX = [](TFormQrCodePIX& j) { j.tmrConsultaTimer(); };
    venda.MomentoPIX = [&](const std::string& m) {
        if (janela == "pix-" + m) matar();
    };
    venda.Pausar = [](int) {};
    auto* t = ui::New<TFTelaPrinc>(&ui::Application());
    ObterTEF().Pausar = [](int) {};
    // The card approved and kept, the sale not yet recorded; or the
    // terminal's record of it lost, as a failed write leaves it.
    if (janela.ends_with("antes-de-gravar") || janela.starts_with("sem-registro"))
        venda.ExecutarTEF = [&, tef = venda.ExecutarTEF](db::TDataSet& pagamento) {
            const bool aprovado = tef(pagamento);
            if (aprovado && janela.starts_with("sem-registro")) {
                EXPECT_EQ(ValorSQL(dados.ConexaoLOCAL, "select count(*) from PAGAMENTOS where NSU = '" +
                                                           pagamento.FieldByName("TEF_NSU")->AsString() + "'"),
                          "1");
                db::TIBTransaction tr(&dados.ConexaoLOCAL);
                tr.StartTransaction();
                db::TIBSQL q(&dados.ConexaoLOCAL, &tr);
                q.SQL().SetText("delete from PAGAMENTOS where NSU = :NSU");
                q.ParamByName("NSU")->SetAsString(pagamento.FieldByName("TEF_NSU")->AsString());
                q.ExecQuery();
                tr.Commit();
            }
            if (aprovado && janela.ends_with("antes-de-gravar")) matar();
            return aprovado;
        };
    if (!janela.empty() && janela != "pix-estorno") {
        t->AntesDoPasso = [&](int passo) {
            if ((janela == "gravada" && passo == 9) || (janela == "aprovada" && passo == 10) ||
                (janela == "sem-registro-gravada" && passo == 5))
                matar();
        };
        for (const char* texto : {"P1", "P2", ""}) {
            t->EDProduto->SetText(texto);
            char32_t enter = U'\r';
            t->EDProdutoKeyPress(enter);
        }
    }
    ui::Free(t);
    LiberarTEF();
    RegistrarEmissorNFCe(nullptr);
    DMVenda = nullptr;
}

}  // namespace quarv::pdv::teste
