#pragma once
// Several stations at once on one database of the private test server
// (scripts/test-services.sh), each a process of its own as a shop's
// counters are: the registers a shop needs to sell; a station's run, which
// sells through the sales module (now cash, now on term), now and then
// enters a purchase from the one supplier and settles one of its own
// receivables, timing each save and writing its start and outcome to the
// station's journal; the sums of the journals; and the checks of what the
// stations left in the database. The load test of the sales tests and
// bench_estacoes use them.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "business/finance/QuitacaoReceberDados.h"
#include "business/purchases/DadosCompras.h"
#include "business/sales/VendasDados.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "schema/Esquema.h"
#include "schema/EsquemaTeste.h"

namespace quarv::teste::estacoes {

constexpr int kVendedor = 101;
constexpr int kFornecedor = 900;
constexpr int kPrimeiroCliente = 201;   // the separate clients: 201, 202 ...
constexpr int kItensVenda = 3;
constexpr int kEstoqueInicial = 1000000;
constexpr int kContaCaixa = 99999;      // the cash desk of a new database
constexpr int kFormaDinheiro = 1;
constexpr int kFormaAPrazo = 5;
// Of every 36 turns of a station: 33 sales, 2 purchases, 1 settlement (as
// the counters of a shop that enters its purchases and receipts there too).
constexpr int kCicloCompra = 18;
constexpr int kCicloQuitacao = 36;
constexpr int kVezQuitacao = 17;   // the turn of the cycle that settles

// The database of a run and what its stations sell with.
struct TBaseCarga {
    std::string Caminho;          // "host/port:file"
    TOpcoesBaseDados Opcoes;      // user and password of the server
    int ConsumidorFinal = 0;      // the counter's client of a new database
    int PrazoAVista = 0, PrazoAPrazo = 0;
    int Produtos = 20;            // P01, P02 ...: the fewer, the more the stations meet on their stock
    // Forced writes, as a shop's database has them (a run that kills its
    // server needs them: what was committed is then on disk).
    bool GravacaoForcada = false;
};

inline void Conectar(db::TIBDatabase& bd, const TBaseCarga& base) {
    bd.DatabaseName = base.Caminho;
    AplicarOpcoes(bd, base.Opcoes);
    bd.Open();
    // As the program's connection: one lost is opened again by the next
    // operation.
    bd.ConectarSobDemanda = true;
}

// A new database "nome" on the test server, made by the schema as a shop's
// first use makes it (the consumer client and the cash term, the company's
// settings as they come), with the registers the stations use: a seller who
// may do everything, the supplier, one client of each station, products
// with stock from an opening entry and a term of two instalments. False
// when no server was started. The server: the tests' shared one, or that
// of the settings given (a server of a test's own).
inline bool CriarBaseCarga(const std::string& nome, int estacoes, TBaseCarga& base,
                           std::map<std::string, std::string> s = db::test::ServerSettings()) {
    if (s.count("QUARV_FB_SERVER") == 0) return false;
    const std::string arquivo = s["QUARV_FB_DATA"] + "/" + nome;
    std::filesystem::remove(arquivo);
    base.Opcoes.Usuario = s["QUARV_FB_USER"];
    base.Opcoes.Senha = s["QUARV_FB_PASSWORD"];
    base.Opcoes.GravacaoForcada = base.GravacaoForcada;
    base.Opcoes.CadastrosBalcao = true;
    base.Caminho = s["QUARV_FB_SERVER"] + ":" + arquivo;
    CriarBaseDados(base.Caminho, base.Opcoes);
    db::TIBDatabase bd;
    Conectar(bd, base);
    base.ConsumidorFinal = std::stoi(Valor(bd, "select PDV_CLIENTE_PADRAO from PARAMETROS where EMPRESA = 1"));
    base.PrazoAVista = std::stoi(Valor(bd, "select PDV_PRAZO_PADRAO from PARAMETROS where EMPRESA = 1"));
    base.PrazoAPrazo = std::stoi(Valor(bd, "select gen_id(GEN_PRAZOS_CODIGO, 1) from RDB$DATABASE"));
    const std::string prazo = std::to_string(base.PrazoAPrazo);
    std::vector<std::string> sql = {
        "insert into SECOES (CODIGO, DESCRICAO, COMISSAOREL) values (1, 'GERAL', 100)",
        "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (101, 'VENDEDORA ANA', 0)",
        "insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER) values (101, 'ANA', 'S', 'S', 1)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, SITUACAO) values (900, 'DISTRIBUIDORA', 'J', 0)",
        "insert into FORNECEDORES (CODIGO) values (900)",
        "insert into PRAZOS (CODIGO, DESCRICAO, SITUACAO, TIPOVENDA, QTPARC, IGUAIS, COMISSAO_RELATIVA) values (" +
            prazo + ", '30/60', 'A', 'P  ', 2, 'S', 100)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (" + prazo + ", 1, 1, 0)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (" + prazo + ", 2, 2, 0)",
        "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values "
        "(gen_id(GEN_COMPRA_NUMPEDIDO, 1), 'CP', 900, dateadd(-30 day to current_date))",
    };
    for (int e = 0; e < estacoes; ++e) {
        const std::string c = std::to_string(kPrimeiroCliente + e);
        sql.push_back("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, SITUACAO) values (" + c +
                      ", 'CLIENTE " + c + "', 'F', 0)");
        sql.push_back("insert into CLIENTES (CODIGO, CLASSE, SITUACAO, LIMITE) values (" + c +
                      ", (select min(CODIGO) from CLASSESCLI), 'P', 0)");
    }
    for (int p = 1; p <= base.Produtos; ++p) {
        const std::string codigo = rtl::Format("'P%2.2d'", {p});
        sql.push_back("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                      "PVISTA, PCOMPRA) values (" + codigo + ", 'PRODUTO " + std::to_string(p) + "', 1, 'UN', 1, 900, " +
                      std::to_string(10 + p) + ", 5)");
        sql.push_back("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
                      "values (1, " + std::to_string(p) + ", " + codigo + ", " + std::to_string(kEstoqueInicial) +
                      ", 'UN', 1, " + std::to_string(5 * kEstoqueInicial) + ")");
    }
    Executar(bd, sql);
    bd.Close();
    return true;
}

// ---- A station --------------------------------------------------------------------------------

// What a station is told, through its environment.
struct TConfigEstacao {
    int Numero = 1;
    int Vida = 1;            // a station killed and started again counts its lives
    int Cliente = 0;
    double Segundos = 10;
    std::string Diario;      // its journal
    std::string Partida;     // the file whose appearance starts every station at once
    TBaseCarga Base;
};

inline std::vector<std::string> AmbienteEstacao(const TConfigEstacao& c) {
    return {"QUARV_CARGA_ESTACAO=" + std::to_string(c.Numero), "QUARV_CARGA_VIDA=" + std::to_string(c.Vida),
            "QUARV_CARGA_CLIENTE=" + std::to_string(c.Cliente), "QUARV_CARGA_SEGUNDOS=" + std::to_string(c.Segundos),
            "QUARV_CARGA_DIARIO=" + c.Diario, "QUARV_CARGA_PARTIDA=" + c.Partida,
            "QUARV_CARGA_BASE=" + c.Base.Caminho, "QUARV_CARGA_USUARIO=" + c.Base.Opcoes.Usuario,
            "QUARV_CARGA_SENHA=" + c.Base.Opcoes.Senha,
            "QUARV_CARGA_PRAZOS=" + std::to_string(c.Base.PrazoAVista) + ":" + std::to_string(c.Base.PrazoAPrazo),
            "QUARV_CARGA_PRODUTOS=" + std::to_string(c.Base.Produtos)};
}

// The station's settings when this process is one; false when it is not.
inline bool ConfigDoAmbiente(TConfigEstacao& c) {
    auto v = [](const char* nome) -> std::string {
        const char* s = std::getenv(nome);
        return s ? s : "";
    };
    if (v("QUARV_CARGA_ESTACAO").empty()) return false;
    c.Numero = std::stoi(v("QUARV_CARGA_ESTACAO"));
    c.Vida = std::stoi(v("QUARV_CARGA_VIDA"));
    c.Cliente = std::stoi(v("QUARV_CARGA_CLIENTE"));
    c.Segundos = std::stod(v("QUARV_CARGA_SEGUNDOS"));
    c.Diario = v("QUARV_CARGA_DIARIO");
    c.Partida = v("QUARV_CARGA_PARTIDA");
    c.Base.Caminho = v("QUARV_CARGA_BASE");
    c.Base.Opcoes.Usuario = v("QUARV_CARGA_USUARIO");
    c.Base.Opcoes.Senha = v("QUARV_CARGA_SENHA");
    const std::string prazos = v("QUARV_CARGA_PRAZOS");
    c.Base.PrazoAVista = std::stoi(prazos.substr(0, prazos.find(':')));
    c.Base.PrazoAPrazo = std::stoi(prazos.substr(prazos.find(':') + 1));
    c.Base.Produtos = std::stoi(v("QUARV_CARGA_PRODUTOS"));
    return true;
}

// The journal: one line written whole (and so kept by the system when the
// process is killed right after) before each save, "I <kind> <token>", and
// one after it, "F <kind> <token> ok|falha|perdida <microseconds> <number>"
// ("perdida": failed as the server's connection was lost, which the user was
// told: whether the server kept it is not known); kinds V sale, C
// purchase, Q settlement. "M <text>" is a message the station was shown.
class TDiario {
public:
    explicit TDiario(const std::string& arquivo) : fd_(::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600)) {}
    ~TDiario() {
        if (fd_ >= 0) ::close(fd_);
    }
    TDiario(const TDiario&) = delete;
    TDiario& operator=(const TDiario&) = delete;
    void Linha(std::string texto) {
        for (char& ch : texto)
            if (ch == '\n' || ch == '\r') ch = ' ';
        texto += '\n';
        if (fd_ >= 0 && ::write(fd_, texto.data(), texto.size()) < 0) return;
    }

private:
    int fd_;
};

// Every message is answered OK, as the user would, and written to the
// journal; one that tells the connection lost (or the server not reached)
// is counted.
class TMensagensNoDiario : public ui::TSempreOk {
public:
    explicit TMensagensNoDiario(TDiario& d) : diario_(d) {}
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        diario_.Linha("M " + r.Text);
        if (ConexaoPerdida(r.Text)) ++Perdidas;
        return ui::TSempreOk::MessageBox(r);
    }
    static bool ConexaoPerdida(const std::string& texto) {
        // (Also a save cut at its commit, whose fate the server tells later.)
        return texto.find(db::ConnectionLostText()) != std::string::npos ||
               texto.find(db::ServerUnreachableText()) != std::string::npos ||
               texto.find("e ainda não se sabe se o") != std::string::npos;
    }
    int Perdidas = 0;

private:
    TDiario& diario_;
};

// The station's run: waits for the start, then works until its time is up.
// Returns the process's exit status (0: it ran to its end).
inline int RodarEstacao(const TConfigEstacao& c) {
    TDiario diario(c.Diario);
    auto mensagens = std::make_shared<TMensagensNoDiario>(diario);
    ui::Application().SetInteraction(mensagens);
    // How a save that did not end ok ended: lost with the connection (the
    // user told so in this turn, as the sale was begun or saved) or failed.
    int perdidasAntes = 0;
    const auto comoFalhou = [&] {
        const bool perdida = mensagens->Perdidas > perdidasAntes;
        perdidasAntes = mensagens->Perdidas;
        return std::string(perdida ? " perdida " : " falha ");
    };
    db::TIBDatabase bd;
    try {
        Conectar(bd, c.Base);
    } catch (const std::exception& e) {
        diario.Linha(std::string("M conexão: ") + e.what());
        return 2;
    }
    RegistrarBancoPrincipal([&bd] { return &bd; });
    LimparUsuario(Usuario);
    Usuario.Codigo = kVendedor;
    Usuario.Nome = "VENDEDORA ANA";
    Usuario.Master = 1;
    RegistrarFecharVenda(nullptr);
    // The windows' modules, made as the user opens the windows: one whose
    // making fails is a failure the user sees, and is opened again.
    TDMVendas* vendas = nullptr;
    TDMCompras* compras = nullptr;
    std::unique_ptr<TDMQuitacaoReceber> quitacao;
    for (int tentativa = 1; !quitacao; ++tentativa) {
        try {
            if (!vendas) vendas = ui::New<TDMVendas>(nullptr, &bd);
            if (!compras) compras = ui::New<TDMCompras>(nullptr, &bd);
            quitacao = std::make_unique<TDMQuitacaoReceber>(nullptr, &bd);
        } catch (const std::exception& e) {
            diario.Linha(std::string("M ") + e.what());
            diario.Linha("F J janela falha 0 0");
            if (tentativa == 20) return 3;
        }
    }
    std::mt19937 sorteio(static_cast<unsigned>(c.Numero * 7919 + c.Vida * 104729));
    std::vector<int> aPrazo;     // this life's term sales, oldest first
    diario.Linha("P");          // ready
    while (!std::filesystem::exists(c.Partida)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    using relogio = std::chrono::steady_clock;
    const auto fim = relogio::now() + std::chrono::milliseconds(static_cast<int64_t>(c.Segundos * 1000));
    // Microseconds since then.
    auto ms = [](relogio::time_point desde) {
        return std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(relogio::now() - desde).count());
    };
    auto produto = [&] { return rtl::Format("P%2.2d", {static_cast<int>(sorteio() % static_cast<unsigned>(c.Base.Produtos)) + 1}); };
    for (int vez = 1; relogio::now() < fim; ++vez) {
        const std::string token = rtl::Format("E%d-%d-%d", {c.Numero, c.Vida, vez});
        perdidasAntes = mensagens->Perdidas;
        std::string tipo = "V";
        const auto inicio = relogio::now();
        try {
            if (vez % kCicloCompra == 0) {
                // A purchase from the shop's supplier, on term: its payable owes him.
                tipo = "C";
                compras->Novo();
                compras->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(kFornecedor);
                const int nota = c.Numero * 10000000 + c.Vida * 100000 + vez;
                compras->TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(nota);
                compras->TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
                // The supplier's prices change from one entry to the next:
                // each entry writes its products' purchase price.
                for (int i = 0; i < 2; ++i) {
                    compras->TabelaDetalhe.Append();
                    compras->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(produto());
                    compras->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(10);
                    compras->TabelaDetalhe.FieldByName("VALORUNIT")->SetAsCurrency(
                        rtl::Currency(5) + rtl::Currency::FromDouble(static_cast<double>(sorteio() % 100) / 100));
                    compras->TabelaDetalhe.Post();
                }
                compras->GerarParcelas(kFormaAPrazo, 1, "", "", "COMPRAS", kFornecedor, 30,
                                       rtl::IncDay(rtl::Date(), 30));
                diario.Linha("I C " + std::to_string(nota));
                const auto gravacao = relogio::now();
                const bool ok = compras->Gravar();
                diario.Linha("F C " + std::to_string(nota) + (ok ? " ok " : comoFalhou()) + ms(gravacao) + " " +
                             compras->TabelaPrincipal.FieldByName("NUMPEDIDO")->AsString());
                if (!ok) compras->Desistir();
                continue;
            }
            if (vez % kCicloQuitacao == kVezQuitacao && !aPrazo.empty()) {
                // The first open instalment of this station's oldest term sale.
                tipo = "Q";
                const std::string numdoc =
                    Valor(bd, "select first 1 NUMDOC from RECEBER where NUMFATURA = " + std::to_string(aPrazo.front()) +
                                  " and coalesce(VALORREC, 0) = 0 order by NUMPARCELA");
                if (numdoc.empty()) {
                    aPrazo.erase(aPrazo.begin());
                } else {
                    diario.Linha("I Q " + numdoc);
                    const auto gravacao = relogio::now();
                    quitacao->NovaQuitacao();
                    quitacao->ValidarDataQuitacao(rtl::Date());
                    quitacao->AdicionarTitulo(numdoc);
                    quitacao->Executar(kFormaDinheiro, kContaCaixa, kVendedor, "", false, false);
                    diario.Linha("F Q " + numdoc + " ok " + ms(gravacao) + " 0");
                    continue;
                }
            }
            // A sale of three items, every other one on term.
            tipo = "V";
            const bool prazo = vez % 2 == 1;
            vendas->Novo();
            vendas->TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(c.Cliente);
            vendas->TabelaPrincipal.FieldByName("PRAZO")->SetAsInteger(prazo ? c.Base.PrazoAPrazo : c.Base.PrazoAVista);
            vendas->TabelaPrincipal.FieldByName("OBS_CUPOM")->SetAsString(token);
            for (int i = 0; i < kItensVenda; ++i) {
                vendas->TabelaDetalhe.Append();
                vendas->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(produto());
                vendas->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(1);
                vendas->TabelaDetalhe.Post();
            }
            diario.Linha("I V " + token);
            const auto gravacao = relogio::now();
            const bool ok = vendas->Gravar();
            const int numero = vendas->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
            diario.Linha("F V " + token + (ok ? " ok " : comoFalhou()) + ms(gravacao) + " " + std::to_string(numero));
            if (!ok) {
                vendas->Desistir();
            } else if (prazo) {
                aPrazo.push_back(numero);
            }
        } catch (const std::exception& e) {
            // What the program would show and the user would meet: a failure.
            diario.Linha(std::string("M ") + e.what());
            const bool perdida = TMensagensNoDiario::ConexaoPerdida(e.what()) || mensagens->Perdidas > perdidasAntes;
            diario.Linha("F " + tipo + " " + token + (perdida ? " perdida " : " falha ") + ms(inicio) + " 0");
            try {
                vendas->Desistir();
                compras->Desistir();
            } catch (const std::exception&) {
            }
        }
    }
    quitacao.reset();
    ui::Free(compras);
    ui::Free(vendas);
    RegistrarBancoPrincipal({});
    bd.Close();
    diario.Linha("T");   // ended
    return 0;
}

// ---- The run of several stations ---------------------------------------------------------------

// What the journals of a run tell.
struct TResumo {
    int Vendas = 0, Compras = 0, Quitacoes = 0;
    int Falhas = 0;                       // saves the user would have seen fail
    int Perdidas = 0;                     // saves lost with the server's connection (the user told so)
    std::vector<double> Tempos;           // of every save that ended, in ms
    std::vector<std::string> Mensagens;   // the first of each text shown
    int MortesGravando = 0, MortesFora = 0;   // kills that fell inside a save, and between saves
    double Segundos = 0;
    std::vector<std::string> Diarios;         // every station's, each life's
    double Percentil(double p) const {
        if (Tempos.empty()) return 0;
        std::vector<double> t = Tempos;
        std::sort(t.begin(), t.end());
        const size_t i = std::min(t.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(t.size())));
        return t[i];
    }
};

// One line of a journal, in its fields.
inline std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> r;
    std::istringstream in(linha);
    std::string s;
    while (in >> s) r.push_back(s);
    return r;
}

inline std::vector<std::string> LinhasDiario(const std::string& arquivo) {
    std::vector<std::string> r;
    std::ifstream in(arquivo);
    std::string l;
    while (std::getline(in, l))
        if (!l.empty()) r.push_back(l);
    return r;
}

// Whether the station of the journal is inside a save now (its last line
// starts one), read just before it is killed.
inline bool Gravando(const std::string& arquivo) {
    const auto l = LinhasDiario(arquivo);
    return !l.empty() && l.back().rfind("I ", 0) == 0;
}

inline void SomarDiario(const std::string& arquivo, TResumo& r) {
    std::set<std::string> vistas;
    for (const std::string& l : LinhasDiario(arquivo)) {
        if (l.rfind("M ", 0) == 0) {
            const std::string texto = l.substr(2, 200);
            if (vistas.insert(texto).second && r.Mensagens.size() < 20) r.Mensagens.push_back(texto);
            continue;
        }
        const auto c = Campos(l);
        if (c.size() < 5 || c[0] != "F") continue;
        r.Tempos.push_back(static_cast<double>(std::stoll(c[4])) / 1000.0);
        if (c[3] == "perdida") {
            ++r.Perdidas;
        } else if (c[3] != "ok") {
            ++r.Falhas;
        } else if (c[1] == "V") {
            ++r.Vendas;
        } else if (c[1] == "C") {
            ++r.Compras;
        } else {
            ++r.Quitacoes;
        }
    }
}

// How a run starts a station's process (the test program or the benchmark
// started again with the station's environment, writing to the file named).
using TIniciarEstacao = std::function<pid_t(const std::vector<std::string>& Ambiente, const std::string& Saida)>;

struct TCarga {
    int Estacoes = 4;
    bool UmCliente = true;       // all sell to the counter's consumer; else each to its own client
    double Segundos = 10;
    int Mortes = 0;              // stations killed (SIGKILL) at random moments and started again
    std::string Pasta;           // the journals
    // The server killed and started again at this share of the run (none
    // when empty): while it is down, the stations' saves fail and are told.
    std::function<void()> ReiniciarServidor;
    double MomentoReinicio = 0.4;
};

// Runs the stations together and sums their journals. The stations start
// selling at once, when every one is ready; a killed one starts again at
// once and sells to the end of the run.
inline TResumo RodarCarga(const TCarga& carga, const TBaseCarga& base, const TIniciarEstacao& iniciar) {
    std::filesystem::create_directories(carga.Pasta);
    TResumo r;
    r.Segundos = carga.Segundos;
    const std::string partida = carga.Pasta + "/partida";
    std::filesystem::remove(partida);
    struct TViva {
        TConfigEstacao config;
        pid_t pid = -1;
    };
    std::vector<TViva> vivas(static_cast<size_t>(carga.Estacoes));
    std::vector<std::string> diarios;
    auto comecar = [&](TViva& v) {
        v.config.Diario = carga.Pasta + rtl::Format("/estacao%d-%d.diario", {v.config.Numero, v.config.Vida});
        std::filesystem::remove(v.config.Diario);
        diarios.push_back(v.config.Diario);
        v.pid = iniciar(AmbienteEstacao(v.config), v.config.Diario + ".saida");
    };
    for (int e = 0; e < carga.Estacoes; ++e) {
        TViva& v = vivas[static_cast<size_t>(e)];
        v.config.Numero = e + 1;
        v.config.Cliente = carga.UmCliente ? base.ConsumidorFinal : kPrimeiroCliente + e;
        v.config.Segundos = carga.Segundos;
        v.config.Partida = partida;
        v.config.Base = base;
        comecar(v);
    }
    // Every station ready (its module made), or gone.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    auto pronta = [](const std::string& diario) {
        const auto l = LinhasDiario(diario);
        return std::find(l.begin(), l.end(), "P") != l.end();
    };
    for (TViva& v : vivas)
        while (std::chrono::steady_clock::now() < limite && !pronta(v.config.Diario) && v.pid > 0 &&
               waitpid(v.pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(partida) << "já\n";
    const auto inicio = std::chrono::steady_clock::now();
    if (carga.ReiniciarServidor) {
        std::this_thread::sleep_until(inicio + std::chrono::milliseconds(
                                                   static_cast<int64_t>(carga.Segundos * carga.MomentoReinicio * 1000)));
        carga.ReiniciarServidor();
    }
    std::mt19937 sorteio(12345);
    for (int k = 0; k < carga.Mortes; ++k) {
        // Evenly over the first three quarters of the run, each at a moment drawn in its share.
        const double parte = carga.Segundos * 0.75 / carga.Mortes;
        const double quando = parte * k + parte * (0.2 + 0.6 * (sorteio() % 1000) / 1000.0);
        std::this_thread::sleep_until(inicio + std::chrono::milliseconds(static_cast<int64_t>(quando * 1000)));
        TViva& v = vivas[sorteio() % vivas.size()];
        if (v.pid <= 0) continue;
        // Every other kill waits for the station to be inside a save, and
        // falls a few milliseconds into it; a save over by then (a short
        // one) is let go, and the kill waits for the next.
        if (k % 2 == 0) {
            const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            do {
                while (!Gravando(v.config.Diario) && std::chrono::steady_clock::now() < ate)
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                std::this_thread::sleep_for(std::chrono::microseconds(sorteio() % 15000));
            } while (!Gravando(v.config.Diario) && std::chrono::steady_clock::now() < ate);
        }
        (Gravando(v.config.Diario) ? r.MortesGravando : r.MortesFora)++;
        kill(v.pid, SIGKILL);
        waitpid(v.pid, nullptr, 0);
        const double resta = carga.Segundos - std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        v.config.Vida++;
        v.config.Segundos = std::max(resta, 0.5);
        comecar(v);
    }
    for (TViva& v : vivas)
        if (v.pid > 0) waitpid(v.pid, nullptr, 0);
    for (const std::string& d : diarios) SomarDiario(d, r);
    r.Diarios = diarios;
    return r;
}

// ---- What the stations left ------------------------------------------------------------------

// Every problem found in the database after a run (none: it holds). The
// journals say what each station tried: a save told as done is there once,
// one told as failed is not there, one a kill cut short is there whole or
// not at all; no sale, purchase or receipt is there twice; each sale has its
// items and its cash rows or receivables; the stock of each product is its
// entries less its sales; every receivable has received what its receipts
// say; the balance of every person is what its movements add up to; and
// the sums kept of the stock (per product and month, and per product and
// year) and of the accounts (per account, responsible and month) are what a
// plain sum of the rows that move them gives, whatever the stations joined
// at once and whatever a kill cut short.
inline std::vector<std::string> ConferirCarga(db::TIBDatabase& bd, const std::vector<std::string>& diarios) {
    std::vector<std::string> problemas;
    auto conferir = [&](const std::string& sql, const std::string& esperado, const std::string& oque) {
        const std::string v = Valor(bd, sql);
        if (v != esperado) problemas.push_back(oque + ": " + v);
    };
    // What the journals expect of each token: 1 saved, 0 failed, -1 cut short.
    std::map<std::string, int> vendas, compras;
    for (const std::string& d : diarios)
        for (const std::string& l : LinhasDiario(d)) {
            const auto c = Campos(l);
            if (c.size() < 3 || (c[1] != "V" && c[1] != "C")) continue;
            auto& mapa = c[1] == "V" ? vendas : compras;
            if (c[0] == "I") mapa[c[2]] = -1;
            // Lost with the connection: there whole or not at all.
            if (c[0] == "F" && c.size() >= 4) mapa[c[2]] = c[3] == "ok" ? 1 : c[3] == "perdida" ? -1 : 0;
        }
    std::map<std::string, int> gravadas, gravadasCompras;
    {
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText("select OBS_CUPOM, count(*) from VENDAS where OBS_CUPOM starting with 'E' group by 1");
        for (q.ExecQuery(); !q.Eof(); q.Next()) gravadas[q.Fields(0)->AsString()] = q.Fields(1)->AsInteger();
        q.Close();
        q.SQL().SetText("select NOTAFISCAL, count(*) from COMPRAS where NOTAFISCAL is not null group by 1");
        for (q.ExecQuery(); !q.Eof(); q.Next()) gravadasCompras[q.Fields(0)->AsString()] = q.Fields(1)->AsInteger();
        q.Close();
        tr.Commit();
    }
    auto confrontar = [&](const std::map<std::string, int>& esperadas, const std::map<std::string, int>& achadas,
                          const char* tipo) {
        for (const auto& [token, n] : achadas) {
            auto e = esperadas.find(token);
            if (n > 1) problemas.push_back(std::string(tipo) + " " + token + " gravada " + std::to_string(n) + " vezes");
            if (e == esperadas.end()) problemas.push_back(std::string(tipo) + " " + token + " sem diário");
            else if (e->second == 0) problemas.push_back(std::string(tipo) + " " + token + " falhou e foi gravada");
        }
        for (const auto& [token, n] : esperadas)
            if (n == 1 && achadas.find(token) == achadas.end())
                problemas.push_back(std::string(tipo) + " " + token + " dada como gravada e ausente");
    };
    confrontar(vendas, gravadas, "venda");
    confrontar(compras, gravadasCompras, "compra");
    // Each sale whole: its items, its total paid at once or on term, its audit row.
    conferir("select count(*) from VENDAS V where V.OBS_CUPOM starting with 'E' and ((select count(*) from ITVENDA I "
             "where I.NUMERO = V.NUMERO) <> " + std::to_string(kItensVenda) +
                 " or V.TOTALGERAL <> (select sum(I.VALORTOTAL) from ITVENDA I where I.NUMERO = V.NUMERO)"
                 " or V.TOTALGERAL <> coalesce((select sum(A.VALOR_RECEBIDO - coalesce(A.VALOR_TROCO, 0)) from "
                 "VENDA_AVISTA A where A.NUMERO = V.NUMERO), 0) + coalesce((select sum(R.VALOR) from RECEBER R where "
                 "R.NUMFATURA = V.NUMERO), 0)"
                 " or not exists(select 1 from LOG_TABELAS L where L.TABELA = 'VENDAS' and L.TIPO = 'I' and "
                 "L.CHAVE = cast(V.NUMERO as varchar(20))))",
             "0", "vendas incompletas");
    conferir("select count(*) from COMPRAS C where C.NOTAFISCAL is not null and ((select count(*) from ITCOMPRA I "
             "where I.NUMPEDIDO = C.NUMPEDIDO) <> 2 or (select sum(I.VALORTOTAL) from ITCOMPRA I where I.NUMPEDIDO = "
             "C.NUMPEDIDO) <> (select sum(P.VALOR) from PCCOMPRA P where P.NUMPEDIDO = C.NUMPEDIDO) or (select "
             "sum(P.VALOR) from PAGAR P where P.COMPRA = C.NUMPEDIDO) <> (select sum(P.VALOR) from PCCOMPRA P where "
             "P.NUMPEDIDO = C.NUMPEDIDO))",
             "0", "compras incompletas");
    conferir("select count(*) from RECEBER R where R.NUMFATURA is not null and not exists(select 1 from VENDAS V "
             "where V.NUMERO = R.NUMFATURA)",
             "0", "contas a receber sem venda");
    conferir("select count(*) from (select NUMDOC from RECEBIMENTOS group by NUMDOC having count(*) > 1)", "0",
             "títulos recebidos mais de uma vez");
    conferir("select count(*) from RECEBER R where coalesce(R.VALORREC, 0) <> coalesce((select sum(RC.VALORREC) "
             "from RECEBIMENTOS RC where RC.NUMDOC = R.NUMDOC), 0)",
             "0", "títulos cujo recebido difere dos recebimentos");
    conferir("select count(*) from PRODUTOS P where P.ESTOQUEC <> coalesce((select sum(I.QUANT) from ITCOMPRA I "
             "where I.PRODUTO = P.CODIGO), 0) - coalesce((select sum(I.QUANT) from ITVENDA I where I.PRODUTO = "
             "P.CODIGO), 0)",
             "0", "produtos cujo estoque difere das entradas menos as vendas");
    conferir("select count(*) from PESSOAS P where P.SALDO <> coalesce((select sum(H.VALOR_DC) from "
             "SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', P.CODIGO) H), 0)",
             "0", "pessoas cujo saldo difere dos seus movimentos");
    // The kept sums against a plain sum of the moving rows: each period of
    // either side missing from the other, or of another amount, is listed.
    const std::string movimentosEstoque =
        "(select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from ITVENDA union all select PRODUTO, DATA_ESTOQUE, "
        "ESTOQUE_BASE from ITCOMPRA union all select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from ITAJUSTE union all "
        "select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from ITTRANSF union all select PRODUTO_ESTOQUE, DATA_ESTOQUE, "
        "ESTOQUE_BASE from ITTROCA union all select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from MOVIMENTO_PRODUTO)";
    auto diferencas = [](const std::string& guardadas, const std::string& somadas) {
        return "select coalesce(list(coalesce(K.C, S.C) || ': ' || coalesce(K.Q, 0) || ' <> ' || coalesce(S.Q, 0), "
               "'; '), '') from (" + guardadas + ") K full join (" + somadas + ") S on S.C = K.C where "
               "abs(coalesce(K.Q, 0) - coalesce(S.Q, 0)) > 0.00001";
    };
    for (const auto& [tabela, periodo, inicio] :
         {std::tuple{"ESTOQUE_SALDO_MES", "MES", "dateadd(1 - extract(day from DATA_ESTOQUE) day to DATA_ESTOQUE)"},
          std::tuple{"ESTOQUE_SALDO_ANO", "ANO", "dateadd(-extract(yearday from DATA_ESTOQUE) day to DATA_ESTOQUE)"}})
        conferir(diferencas(std::string("select PRODUTO || ' ' || ") + periodo + " C, sum(QTD_BASE) Q from " +
                                tabela + " group by 1",
                            std::string("select PRODUTO || ' ' || ") + inicio + " C, sum(ESTOQUE_BASE) Q from " +
                                movimentosEstoque +
                                " where PRODUTO is not null and DATA_ESTOQUE is not null group by 1"),
                 "", std::string("estoque guardado em ") + tabela + " diferente da soma dos movimentos");
    const std::string contaResponsavel = "CONTA || ' ' || coalesce(cast(RESPONSAVEL as varchar(12)), '-') || ' ' || ";
    conferir(diferencas("select " + contaResponsavel + "MES C, sum(VALOR) Q from MOVCONTAS_SALDO group by 1",
                        "select " + contaResponsavel + "dateadd(1 - extract(day from DATA) day to DATA) C, sum(VALOR) "
                        "Q from (select CONTA_CREDITO CONTA, RESPONSAVEL, DATA, VALOR from MOVCONTAS where "
                        "CONTA_CREDITO is not null union all select CONTA_DEBITO, RESPONSAVEL, DATA, -VALOR from "
                        "MOVCONTAS where CONTA_DEBITO is not null) group by 1"),
             "", "saldo guardado em MOVCONTAS_SALDO diferente da soma dos movimentos");
    // Stations saving at once joined the rows kept (one change in 16 joins
    // its product's): fewer rows than the changes that made them.
    conferir("select trim(iif((select count(*) from ESTOQUE_SALDO_MES) < (select count(*) from " + movimentosEstoque +
                 " where ESTOQUE_BASE <> 0), 'juntadas', 'não')) from RDB$DATABASE",
             "juntadas", "as somas guardadas do estoque não foram juntadas durante a carga");
    return problemas;
}

}  // namespace quarv::teste::estacoes
