#include "common/UnitDados.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "common/ConfiguracaoCaminhoBD.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Splash.h"
#include "common/UnitBaseDados.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/DB.h"
#include "platform/db/IBScript.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "schema/Esquema.h"

namespace quarv {

using namespace db;

TDMDados* DMDados = nullptr;

// Identifiers put into SQL text come from the program, never from input;
// anything else is refused.
void ValidarIdentificador(std::string_view nome) {
    bool ok = !nome.empty() && nome.size() <= 63;
    for (char c : nome)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
            ok = false;
    if (!ok) throw rtl::Exception("Nome inválido de objeto do banco de dados: " + std::string(nome));
}

namespace {

std::vector<IModuloVendasBloqueio*>& ModulosVendas() {
    static std::vector<IModuloVendasBloqueio*> lista;
    return lista;
}

void Log(std::string_view linha) {
    try {
        GravarLog(linha);
    } catch (const rtl::Exception&) {
        // A log that cannot be written must not stop the caller.
    }
}

// The process's own arguments, after the program's name.
std::vector<std::string> ArgumentosProcesso() {
    std::vector<std::string> args;
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    std::string a;
    bool primeiro = true;
    while (std::getline(f, a, '\0')) {
        if (!primeiro) args.push_back(a);
        primeiro = false;
    }
    return args;
}


void ValidarTipo(std::string_view tipo) {
    bool ok = !tipo.empty();
    for (char c : tipo)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' ||
              c == '(' || c == ')' || c == ','))
            ok = false;
    if (!ok) throw rtl::Exception("Tipo inválido de campo: " + std::string(tipo));
}

TIBDatabase* BancoOuPrincipal(TIBDatabase* bd);

// The embedded engine keeps its lock files in the user's private folder
// unless the installation names another (main() has done it already where
// the program prepares its engine).
void PrepararEngineEmbarcado() { db::PrepararPastaTravasMotor(PastaTravasEstacao()); }

// The connection string to open: a local path (no host, the embedded
// engine opens it) in the system's form.
std::string CadeiaParaAbrir(const std::string& caminho) {
    db::TConexao c = db::TConexao::Ler(caminho);
    if (!c.Local()) return caminho;
    PrepararEngineEmbarcado();
    return rtl::ToNativePath(caminho);
}

}  // namespace

db::TConexao ParametrosConexao(const std::string& usuario, const std::string& senha, bool win1252) {
    db::TConexao c;
    c.Usuario = usuario;
    c.Senha = senha;
    c.CharacterSet = win1252 ? "WIN1252" : "ISO8859_1";
    return c;
}

void RegistrarModuloVendas(IModuloVendasBloqueio* modulo) {
    auto& l = ModulosVendas();
    if (std::find(l.begin(), l.end(), modulo) == l.end()) l.push_back(modulo);
}

void RemoverModuloVendas(IModuloVendasBloqueio* modulo) {
    auto& l = ModulosVendas();
    l.erase(std::remove(l.begin(), l.end(), modulo), l.end());
}

TServicosDados& ServicosDados() {
    static TServicosDados servicos;
    return servicos;
}

bool TemChaveCI(const std::vector<std::string>& argumentos) {
    for (const auto& a : argumentos)
        if (a.size() == 3 && (a[0] == '/' || a[0] == '-') && rtl::SameText(a.substr(1), "ci")) return true;
    return false;
}

std::string NomeBaseDadosDe(std::string_view caminho) {
    std::string nome(caminho);
    size_t p = nome.find_last_of("\\:");
    if (p != std::string::npos) nome.erase(0, p + 1);
    if ((p = nome.find_last_of('/')) != std::string::npos) nome.erase(0, p + 1);
    if ((p = nome.find_last_of('\\')) != std::string::npos) nome.erase(0, p + 1);
    if ((p = nome.find('.')) != std::string::npos) nome.erase(p);
    return nome;
}

std::string PrepararPrimeiroUso(bool gravacaoForcada) {
    return PrepararPrimeiroUso(ConfiguracaoCaminhoBD(), NomeAplicacao(), gravacaoForcada);
}

std::string PrepararPrimeiroUso(TConfiguracaoCaminhoBDIni& config, std::string_view programa, bool gravacaoForcada) {
    if (config.Configurado()) return {};
    config.ConferirArquivoDaMaquina();
    const std::string caminho = PastaDadosDe(programa) + "DADOS/QUARV.FDB";
    if (!rtl::FileExists(caminho)) {
        rtl::ForceDirectories(rtl::ExtractFilePath(caminho));
        PrepararEngineEmbarcado();
        MensagemSplash("Criando o banco de dados...");
        TOpcoesBaseDados opcoes;
        opcoes.Usuario = config.GetUsername();
        opcoes.Senha = config.GetPassword();
        opcoes.EmpresaDemonstracao = true;
        opcoes.CadastrosBalcao = true;
        opcoes.GravacaoForcada = gravacaoForcada;
        CriarBaseDados(caminho, opcoes);
    }
    config.GravarBaseUsuario(caminho);
    return caminho;
}

TConfiguracaoCaminhoBDIni ConfiguracaoBDQUARVERP() {
    TConfiguracaoCaminhoBDIni quarverp = TConfiguracaoCaminhoBDIni::DoPrograma(ProgramaQUARVERP);
    PrepararPrimeiroUso(quarverp, ProgramaQUARVERP);
    return quarverp;
}

// ---- TDMDados -------------------------------------------------------------------

TDMDados::TDMDados(ui::TComponent* AOwner, std::vector<std::string> argumentos)
    : ui::TComponent(AOwner), EventosBD(&BDDados) {
    SetName("DMDados");
    BDDados.Name = "BDDados";
    BDDados.LoginPrompt = false;
    EventosBD.Name = "EventosBD";
    EventosBD.OnEventAlert = [this](TIBEvents&, const std::string& evento, int) { EventosBDEventAlert(evento); };
    // Notifications reach the handlers on the loop's thread.
    SetEventPoster([](std::function<void()> f) { ui::Application().Post(std::move(f)); });
    BDDados.BeforeConnect = [this](TIBDatabase&) { BackupAutomatico(0, true); };
    BDDados.AfterConnect = [this](TIBDatabase&) { BDDadosAfterConnect(); };
    BDDados.BeforeDisconnect = [](TIBDatabase&) {
        if (ServicosDados().AtualizarStatusSessao) ServicosDados().AtualizarStatusSessao(0);
    };
    BDDados.AfterDisconnect = [this](TIBDatabase&) { BackupAutomatico(1, true); };
    if (!DMDados) DMDados = this;
    DataModuleCreate(argumentos.empty() ? ArgumentosProcesso() : argumentos);
}

TDMDados::~TDMDados() {
    try {
        if (BDDados.Connected()) BDDados.Close();
    } catch (const rtl::Exception& e) {
        Log(std::string("[E] DMDados.Desconectar: ") + e.Message());
    }
    SetEventPoster({});
    if (DMDados == this) DMDados = nullptr;
}

void TDMDados::DataModuleCreate(const std::vector<std::string>& argumentos) {
    {
        std::lock_guard<std::mutex> g(mutex_);
        nomeLembrado_.clear();
        nomeBaseSelecionada_.clear();
    }
    BDDados.DatabaseName.clear();

    // Machine-wide settings that cannot be read leave the module without a
    // connection: neither a database of the user's own nor the default path.
    bool configuracaoIlegivel = false;
    try {
        PrepararPrimeiroUso();
    } catch (const EConfiguracaoIlegivel& e) {
        configuracaoIlegivel = true;
        Log("[E] " + e.Message());
        ui::MessageBox("", e.Message(), ui::mtError, ui::mbOK);
    } catch (const EIBError& e) {
        MostrarErroFirebird(e, "Não foi possível criar o banco de dados inicial.");
    } catch (const rtl::Exception& e) {
        ui::MessageBox("", "Não foi possível criar o banco de dados inicial.\r\rMensagem: " + e.Message(),
                       ui::mtError, ui::mbOK);
    }

    std::string caminho = configuracaoIlegivel ? std::string() : ConfiguracaoCaminhoBD().GetStringConnection();
    if (caminho.empty() && !configuracaoIlegivel) {
        std::string descricao;
        SelecionarBaseDados(descricao, caminho);
        std::lock_guard<std::mutex> g(mutex_);
        nomeBaseSelecionada_ = descricao;
    }

    ParametrosConexao(ConfiguracaoCaminhoBD().GetUsername(), ConfiguracaoCaminhoBD().GetPassword(), TemChaveCI(argumentos))
        .AplicarParametros(BDDados);

    if (!caminho.empty()) {
        try {
            BDDados.Close();
            BDDados.DatabaseName = CadeiaParaAbrir(caminho);
            BDDados.Open();
            // A connection lost later (the server restarted, the network
            // dropped it) is opened again by the next operation.
            BDDados.ConectarSobDemanda = true;
        } catch (const EIBError& e) {
            MostrarErroFirebird(e);
        } catch (const rtl::Exception& e) {
            ui::MessageBox("", "Erro ao conectar-se à base de dados.\r\rMensagem: " + e.Message(), ui::mtError,
                           ui::mbOK);
        }
    }
    // Nothing is read or written of a database not at the program's level.
    if (Conectado() && ConferirNivelEsquema()) {
        if (ServicosDados().VincularModulos) ServicosDados().VincularModulos(BDDados);
        if (ServicosDados().ImportarRelatoriosPasta) ServicosDados().ImportarRelatoriosPasta();
        CriarCampo("NF_PAGAMENTOS", "CNPJ_RECEBEDOR", "DM_CPF_CNPJ", false);
    }
    AplicarSkin();
}

bool TDMDados::ConferirNivelEsquema() {
    // The log takes a message of the dialogs on one line.
    const auto linha = [](std::string t) {
        return rtl::StringReplace(rtl::StringReplace(t, "\r\r", " / ", rtl::rfReplaceAll), "\r", " / ",
                                  rtl::rfReplaceAll);
    };
    bancoAdiante_ = false;
    std::string erro;
    try {
        const int passos = AtualizarBaseDados(BDDados, [](const std::string& m) {
            MensagemSplash(m);
            Log("[I] ConferirNivelEsquema: " + m);
        });
        if (passos > 0)
            Log("[I] Banco de dados atualizado para a versão " + VersaoPrograma() + ": " + std::to_string(passos) +
                " passo(s) executado(s)");
        return true;
    } catch (const EEsquemaIncompativel& e) {
        Log("[A] ConferirNivelEsquema: " + linha(e.Message()));
        // A newer release's database: the main window offers the program's
        // update (reading it only).
        bancoAdiante_ = e.Nivel().Adiante();
        if (bancoAdiante_) return false;
        Desconectar();
        ui::MessageBox("", e.Message(), ui::mtError, ui::mbOK);
        return false;
    } catch (const EIBError& e) {
        erro = "Erro ao atualizar o banco de dados:\r" + e.Message();
    } catch (const rtl::Exception& e) {
        erro = e.Message();
    }
    Log("[E] ConferirNivelEsquema: " + linha(erro));
    Desconectar();
    ui::MessageBox("", erro, ui::mtError, ui::mbOK);
    return false;
}

void TDMDados::BDDadosAfterConnect() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        nomeLembrado_ = BDDados.DatabaseName;
    }
    AcertarRelogioLoja(BDDados);
    RegistrarEventos();
    if (ServicosDados().AtualizarStatusSessao) ServicosDados().AtualizarStatusSessao(1);
    if (ServicosDados().ConfigurarAposConexao) ServicosDados().ConfigurarAposConexao(BDDados);
}

bool TDMDados::Conectado() const { return BDDados.Connected(); }

// A database closed on purpose (refused at its level, the program ending) is
// not opened again by the next operation, as a lost connection is.
void TDMDados::Desconectar() {
    BDDados.ConectarSobDemanda = false;
    BDDados.Close();
}

std::string TDMDados::GetCaminhoBaseDados() const {
    if (!BDDados.DatabaseName.empty()) return BDDados.DatabaseName;
    std::lock_guard<std::mutex> g(mutex_);
    return nomeLembrado_;
}

std::string TDMDados::NomeBaseDados() const { return NomeBaseDadosDe(GetCaminhoBaseDados()); }

std::string TDMDados::GetNomeBaseSelecionada() const {
    std::lock_guard<std::mutex> g(mutex_);
    return nomeBaseSelecionada_;
}

std::string TDMDados::GetVersaoBanco() {
    if (!Conectado()) return {};
    TIBSQL q(&BDDados);
    CriarTransacao(q);
    q.SQL().SetText("select VERSAO_BANCO from GERAL");
    TTransactionGuard leitura(*q.Transaction());
    q.ExecQuery();
    std::string v = q.Eof() ? std::string() : q.Fields(0)->AsString();
    q.Close();
    leitura.Commit();
    return v;
}

void TDMDados::GetInfoBaseDados(TInfoBaseDados& info) {
    TDatabaseInfo i = BDDados.GetInfo();
    info.VersaoServidor = i.ServerVersion;
    double menor = i.ODSMinor;
    while (menor >= 1) menor /= 10;
    info.ODS = rtl::FloatToStr(i.ODSMajor + menor, rtl::InvariantFormatSettings());
    info.TamanhoPagina = i.PageSize;
    info.TamanhoMB = i.Allocation * i.PageSize / 1024 / 1024;
}

void TDMDados::RegistrarEventos() {
    EventosBD.UnRegisterEvents();
    EventosBD.Events().Clear();
    for (const char* e : {EventoFechar, EventoNovaMensagem, EventoSessao, EventoNovaAutorizacao, EventoModAgenda})
        if (EventosBD.Events().IndexOf(e) < 0) EventosBD.Events().Add(e);
    EventosBD.RegisterEvents();
}

void TDMDados::EventosBDEventAlert(const std::string& evento) {
    TServicosDados& s = ServicosDados();
    if (evento == EventoFechar) {
        if (s.MostrarFechamento) s.MostrarFechamento();
    } else if (evento == EventoNovaMensagem) {
        if (s.ReceberMensagem)
            while (s.ReceberMensagem()) {
            }
    } else if (evento == EventoSessao) {
        const auto modulos = ModulosVendas();   // a reaction may close modules
        for (IModuloVendasBloqueio* m : modulos) {
            const auto& atuais = ModulosVendas();
            if (std::find(atuais.begin(), atuais.end(), m) == atuais.end()) continue;
            if (m->EmEdicao()) m->ReafirmarBloqueioPedido(m->NumeroPedido());
        }
    } else if (evento == EventoNovaAutorizacao) {
        if (s.VerificarAutorizacoesPendentes) s.VerificarAutorizacoesPendentes();
        if (s.RecarregarAutorizacoes) s.RecarregarAutorizacoes();
    } else if (evento == EventoModAgenda) {
        if (s.VerificarAgendaCobranca) s.VerificarAgendaCobranca();
    }
}

void TDMDados::BackupAutomatico(int momento, bool verificar) {
    if (!ServicosDados().BackupAutomatico) return;
    // Run before connecting and after disconnecting: whatever goes wrong is
    // told and logged, and the connection (or the end) goes on.
    try {
        ServicosDados().BackupAutomatico(momento, verificar);
    } catch (const std::exception& e) {
        Log(std::string("[E] BackupAutomatico: ") + e.what());
        ui::MessageDlg(std::string("Não foi possível fazer o backup da base de dados.\r\rMensagem: ") + e.what(),
                       ui::mtError, ui::mbOK);
    }
}

void TDMDados::AplicarSkin() {
    TServicosDados& s = ServicosDados();
    if (s.DesativarSkin) s.DesativarSkin();
    const rtl::TIniFile ini(ArquivoIniUsuario());
    const std::string secao = NomeBaseDados() + ".Configurações";
    const bool ativo = ini.ReadBool(secao, "AtivarSkins", ini.ReadBool("Configurações", "AtivarSkins", false));
    if (!ativo) return;
    const std::string nome = ini.ReadString(secao, "Skin", ini.ReadString("Configurações", "Skin", ""));
    if (nome.empty()) return;
    const std::string arquivo = ArquivoSkin(nome);
    if (!rtl::FileExists(arquivo)) {
        ui::MessageBox("", "Arquivo '" + arquivo + "' não encontrado.", ui::mtError, ui::mbOK);
        return;
    }
    if (s.CarregarSkin) s.CarregarSkin(arquivo);
}

// Without an owner: the windows, which the application owns and frees
// first, may still use the connection while they close.
void CriarDMDados() {
    if (!DMDados) new TDMDados(nullptr);
}

void LiberarDMDados() {
    if (DMDados) ui::Free(DMDados);
}

void CopiarBackups(const std::string& destino) {
    if (ServicosDados().CopiarBackups) ServicosDados().CopiarBackups(destino);
}

namespace {
std::function<TIBDatabase*()>& BancoRegistrado() {
    static std::function<TIBDatabase*()> banco;
    return banco;
}
}  // namespace

void RegistrarBancoPrincipal(std::function<TIBDatabase*()> banco) { BancoRegistrado() = std::move(banco); }
std::function<TIBDatabase*()> BancoPrincipalRegistrado() { return BancoRegistrado(); }

TIBDatabase* GetBancoDados() {
    if (DMDados) return &DMDados->BDDados;
    return BancoRegistrado() ? BancoRegistrado()() : nullptr;
}
std::string GetCaminhoBaseDados() {
    if (DMDados) return DMDados->GetCaminhoBaseDados();
    TIBDatabase* bd = BancoRegistrado() ? BancoRegistrado()() : nullptr;
    return bd ? bd->DatabaseName : std::string();
}
namespace {
TIBDatabase* BancoOuPrincipal(TIBDatabase* bd) {
    if (bd) return bd;
    if (TIBDatabase* principal = GetBancoDados()) return principal;
    throw rtl::Exception("Módulo de dados não criado");
}
}  // namespace
std::string NomeBaseDados() { return DMDados ? DMDados->NomeBaseDados() : NomeBaseDadosDe(GetCaminhoBaseDados()); }
std::string GetNomeBaseSelecionada() { return DMDados ? DMDados->GetNomeBaseSelecionada() : std::string(); }

// ---- Shared routines ----------------------------------------------------------

std::unique_ptr<TIBTransaction> NovaTransacao(TIBDatabase* bd) {
    auto tr = std::make_unique<TIBTransaction>(BancoOuPrincipal(bd));
    tr->Params().Clear();
    for (const char* p : {"read_committed", "rec_version", "nowait"}) tr->Params().Add(p);
    return tr;
}

const std::vector<std::string>& ParametrosTransacaoGravacao() {
    static const std::vector<std::string> p = {"read_committed", "rec_version", "wait",
                                               "lock_timeout=" + std::to_string(EsperaBloqueioSegundos)};
    return p;
}

std::unique_ptr<TIBTransaction> NovaTransacaoGravacao(TIBDatabase* bd) {
    auto tr = std::make_unique<TIBTransaction>(BancoOuPrincipal(bd));
    tr->Params().Clear();
    for (const std::string& p : ParametrosTransacaoGravacao()) tr->Params().Add(p);
    return tr;
}

TIBTransaction* CriarTransacaoBD(TIBCustomDataSet& dono, TIBDatabase* bd) {
    TIBDatabase* banco = BancoOuPrincipal(bd);
    dono.SetDatabase(banco);
    return dono.OwnTransaction(NovaTransacao(banco));
}

TIBTransaction* CriarTransacaoBD(TIBSQL& dono, TIBDatabase* bd) {
    TIBDatabase* banco = BancoOuPrincipal(bd);
    dono.SetDatabase(banco);
    return dono.OwnTransaction(NovaTransacao(banco));
}

TIBTransaction* CriarTransacao(TIBCustomDataSet& dono) { return CriarTransacaoBD(dono, nullptr); }
TIBTransaction* CriarTransacao(TIBSQL& dono) { return CriarTransacaoBD(dono, nullptr); }

namespace {
// The first column of a one-row select, on a transaction of its own; the
// statement stays prepared on the connection (generators are drawn on every
// new record, and preparing cost more than running).
template <class F>
auto ValorUnico(TIBDatabase* bd, const std::string& sql, F ler) {
    TIBDatabase* banco = BancoOuPrincipal(bd);
    const std::unique_ptr<TIBTransaction> tr = NovaTransacao(banco);
    TTransactionGuard guarda(*tr);
    TIBSQL& q = db::InstrucaoCacheada(*banco, *tr, sql);
    q.ExecQuery();
    auto v = ler(*q.Fields(0));
    q.Close();
    guarda.Commit();
    return v;
}
}  // namespace

int32_t GenID(std::string_view gerador, int incremento, TIBDatabase* bd) {
    ValidarIdentificador(gerador);
    return ValorUnico(bd,
                      "select gen_id(" + std::string(gerador) + ", " + rtl::IntToStr(incremento) +
                          ") from RDB$DATABASE",
                      [](const TField& f) { return static_cast<int32_t>(f.AsLargeInt()); });
}

rtl::TDateTime DataHoraServidor(TIBDatabase* bd) {
    return ValorUnico(bd, "select LOCALTIMESTAMP from RDB$DATABASE", [](const TField& f) { return f.AsDateTime(); });
}

namespace {
std::function<rtl::TDateTime(TIBDatabase&)>& relogioLoja() {
    static std::function<rtl::TDateTime(TIBDatabase&)> r;
    return r;
}

// The station's clock in UTC, from the system's clock.
rtl::TDateTime AgoraUTCSistema() {
    using namespace std::chrono;
    // station's clock: what the server's clock is compared with
    const double segundos = duration<double>(system_clock::now().time_since_epoch()).count();
    return segundos / 86400.0 + 25569.0;
}

std::function<rtl::TDateTime()>& relogioEstacao() {
    static std::function<rtl::TDateTime()> r = AgoraUTCSistema;
    return r;
}

// Tells the transaction (or the session) how many seconds the shop's clock
// is ahead of the server's (RELOGIO_LOJA: the shop's offset from UTC less
// the server's) and how many the station's clock is ahead of the server's
// (RELOGIO_ERRO, which the rows of money read); returns the latter. The
// server's offset is found from the station's clock in UTC. A station in the
// shop's zone (its state's, fusoMinutos) has its server there too when the
// server's clock is a whole number of hours from the shop's zone, give or
// take seven and a half minutes: those hours are the station's or the
// server's error (a clock set an hour off, a server keeping a summer time),
// told and refused as any other (a station whose own zone is not the shop's
// is not held to it: the server's clock cannot tell that zone's error from
// a station in another state's). Else the station's own zone's when the server's
// clock is less than an hour from the station's (the server in the
// station's zone, whatever minutes the station is off, in a zone of half or
// quarter hours too); else the quarter hour nearest the gap, a zone's (a
// server in another zone, the half-hour and the three-quarter zones as they
// are, the station then at most seven and a half minutes off); a gap that is
// no zone's (beyond 12 hours behind UTC or 14 ahead: a station a day off) is
// all the station's error. A server that changes its summer time is followed
// at the next transaction.
int ContarRelogio(TIBDatabase& bd, TIBTransaction& tr, const char* contexto, int fusoMinutos) {
    const std::string c = contexto;
    TIBSQL& q = db::InstrucaoCacheada(
        bd, tr,
        "select rdb$set_context('" + c + "', 'RELOGIO_LOJA', cast(:FUSO as integer) * 60 - O), rdb$set_context('" +
            c + "', 'RELOGIO_ERRO', O - G), O - G from (select G, iif(abs(E - F) < 60 and abs(G - F - H) <= 450, F, "
            "iif(abs(G - E) < 3600 or Q < -43200 or Q > 50400, E, Q)) O from (select G, E, F, Q, cast(round((G - F) / "
            "3600e0) as integer) * 3600 H from (select datediff(second from cast(:UTC as timestamp) to localtimestamp) "
            "G, cast(:ESTACAO as integer) E, cast(:FUSO as integer) * 60 F, cast(round(datediff(second from cast(:UTC "
            "as timestamp) to localtimestamp) / 900e0) as integer) * 900 Q from RDB$DATABASE)))");
    const rtl::TDateTime agora = AgoraUTCSistema();
    q.ParamByName("FUSO")->SetAsInteger(fusoMinutos);
    q.ParamByName("UTC")->SetAsDateTime(relogioEstacao()());
    q.ParamByName("ESTACAO")->SetAsInteger(static_cast<int>(std::llround((rtl::UTCToLocal(agora) - agora) * 86400.0)));
    q.ExecQuery();
    const int erro = q.Fields(2)->AsInteger();
    q.Close();
    return erro;
}

// The station's clock as the user reads it (its own zone's).
rtl::TDateTime AgoraEstacao() {
    const rtl::TDateTime real = AgoraUTCSistema();
    return relogioEstacao()() + (rtl::UTCToLocal(real) - real);
}

std::string TextoRelogio(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

// After the commit of a transaction that wrote money on a station past the
// warning's limit (the rows of money mark it), the user is told.
void AvisarAposGravarDinheiro(TIBDatabase& bd, TIBTransaction& tr, int erro) {
    if (std::abs(erro) <= LimiteAvisoRelogio) return;
    TIBSQL& q = db::InstrucaoCacheada(
        bd, tr, "select rdb$get_context('USER_TRANSACTION', 'MOVEU_DINHEIRO'), localtimestamp from RDB$DATABASE");
    q.ExecQuery();
    const bool moveu = !q.Fields(0)->IsNull();
    const rtl::TDateTime servidor = q.Fields(1)->AsDateTime();
    q.Close();
    if (!moveu) return;
    const std::string aviso = AvisoRelogioEstacao({true, erro, AgoraEstacao(), servidor});
    ui::Application().Post([aviso] { ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK); });
}
}  // namespace

namespace {
// The station's zone and the shop's hours apart: the station's clock a whole
// number of hours (give or take seven and a half minutes) from the shop's.
std::string AvisoFusoEstacao(const TRelogioEstacao& r) {
    if (r.Loja <= 0) return {};
    const double diferenca = (r.Estacao - r.Loja) * 86400.0;
    const long long horas = std::llround(diferenca / 3600.0);
    if (horas == 0 || std::abs(diferenca - horas * 3600.0) > 450) return {};
    const int fuso = std::abs(r.FusoEstacao);
    const std::string utc = rtl::Format("UTC%s%.2d:%.2d", {r.FusoEstacao < 0 ? "-" : "+", fuso / 60, fuso % 60});
    return "O relógio desta estação (" + TextoRelogio(r.Estacao) + ") está " + std::to_string(std::llabs(horas)) +
           (std::llabs(horas) == 1 ? " hora " : " horas ") + (horas > 0 ? "adiantado" : "atrasado") +
           " em relação ao relógio da loja (" + TextoRelogio(r.Loja) + "), que é o do estado da empresa: o fuso "
           "horário desta estação (" + utc + ") não é o da loja. Confira o fuso horário da estação (e se ela ainda "
           "segue um horário de verão que acabou): o que ela grava é datado pelo relógio da loja, que fica errado "
           "numa estação de fuso errado cujo relógio foi acertado à mão.";
}
}  // namespace

std::string AvisoRelogioEstacao(const TRelogioEstacao& r) {
    if (!r.Contado) return {};
    if (std::abs(r.Segundos) <= LimiteAvisoRelogio) return AvisoFusoEstacao(r);
    const std::string estacao = TextoRelogio(r.Estacao), servidor = TextoRelogio(r.Servidor);
    if (std::abs(r.Segundos) > LimiteRecusaRelogio)
        return "O relógio desta estação (" + estacao + ") está a mais de 30 minutos do relógio do servidor (" +
               servidor + "): nada que mova dinheiro é gravado nesta estação até que seu relógio seja acertado "
               "(ou siga a hora da rede).";
    return "O relógio desta estação (" + estacao + ") está " + std::to_string(std::abs(r.Segundos) / 60) +
           " minutos " + (r.Segundos > 0 ? "adiantado" : "atrasado") + " em relação ao relógio do servidor (" +
           servidor + "). Acerte o relógio da estação (ou faça-o seguir a hora da rede): a mais de 30 minutos, nada "
           "que mova dinheiro será gravado nela.";
}

TRelogioEstacao RelogioDaEstacao(TIBDatabase* bd) {
    TIBDatabase* banco = BancoOuPrincipal(bd);
    TRelogioEstacao r;
    if (!banco || !banco->Connected()) return r;
    const std::unique_ptr<TIBTransaction> tr = NovaTransacao(banco);
    TTransactionGuard guarda(*tr);
    TIBSQL& q = db::InstrucaoCacheada(
        *banco, *tr,
        "select coalesce(rdb$get_context('USER_TRANSACTION', 'RELOGIO_ERRO'), rdb$get_context('USER_SESSION', "
        "'RELOGIO_ERRO')), localtimestamp, coalesce(rdb$get_context('USER_TRANSACTION', 'RELOGIO_LOJA'), "
        "rdb$get_context('USER_SESSION', 'RELOGIO_LOJA')) from RDB$DATABASE");
    q.ExecQuery();
    r.Contado = !q.Fields(0)->IsNull();
    r.Segundos = r.Contado ? q.Fields(0)->AsInteger() : 0;
    r.Servidor = q.Fields(1)->AsDateTime();
    if (!q.Fields(2)->IsNull()) r.Loja = r.Servidor + q.Fields(2)->AsInteger() / 86400.0;
    r.Estacao = AgoraEstacao();
    const rtl::TDateTime utc = AgoraUTCSistema();
    r.FusoEstacao = static_cast<int>(std::llround((rtl::UTCToLocal(utc) - utc) * 24.0 * 60.0));
    q.Close();
    guarda.Commit();
    return r;
}

void AvisarRelogioEstacao(TIBDatabase* bd) {
    try {
        const std::string aviso = AvisoRelogioEstacao(RelogioDaEstacao(bd));
        if (aviso.empty()) return;
        Log("[A] " + aviso);
        ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK);
    } catch (const db::EIBError& e) {
        Log(std::string("[E] AvisarRelogioEstacao: ") + e.what());
    }
}

void RegistrarRelogioLoja(std::function<rtl::TDateTime(TIBDatabase&)> RelogioLoja) {
    relogioLoja() = std::move(RelogioLoja);
}

void RegistrarRelogioEstacao(std::function<rtl::TDateTime()> AgoraUTC) {
    relogioEstacao() = AgoraUTC ? std::move(AgoraUTC) : std::function<rtl::TDateTime()>(AgoraUTCSistema);
}

void AcertarRelogioLoja(TIBDatabase& bd) { AcertarRelogioLoja(bd, bd); }

namespace {
// The shop's offset from UTC now, in minutes: its clock less the system's in
// UTC (a shop's clock registered).
int FusoLojaMinutos(TIBDatabase& Empresa) {
    return static_cast<int>(std::llround((relogioLoja()(Empresa) - AgoraUTCSistema()) * 24.0 * 60.0));
}
}  // namespace

rtl::TDateTime NoRelogioLoja(rtl::TDateTime utc, TIBDatabase* bd) {
    TIBDatabase* banco = BancoOuPrincipal(bd);
    if (relogioLoja() && banco && banco->Connected()) {
        try {
            return utc + FusoLojaMinutos(*banco) / (24.0 * 60.0);
        } catch (const std::exception& e) {
            Log(std::string("[E] NoRelogioLoja: ") + e.what());
        }
    }
    return rtl::UTCToLocal(utc);
}

void AcertarRelogioLoja(TIBDatabase& bd, TIBDatabase& Empresa) {
    if (!relogioLoja()) return;
    try {
        const int fuso = FusoLojaMinutos(Empresa);
        // The station's error as the last transaction counted it.
        auto erro = std::make_shared<std::atomic<int>>(0);
        {
            const std::unique_ptr<TIBTransaction> tr = NovaTransacao(&bd);
            TTransactionGuard guarda(*tr);
            *erro = ContarRelogio(bd, *tr, "USER_SESSION", fuso);
            guarda.Commit();
        }
        bd.AfterStartTransaction = [&bd, fuso, erro](TIBTransaction& tr) {
            try {
                *erro = ContarRelogio(bd, tr, "USER_TRANSACTION", fuso);
            } catch (const std::exception& e) {
                Log(std::string("[E] AcertarRelogioLoja (transação): ") + e.what());
            }
        };
        bd.BeforeCommit = [&bd, erro](TIBTransaction& tr) {
            try {
                AvisarAposGravarDinheiro(bd, tr, *erro);
            } catch (const std::exception& e) {
                Log(std::string("[E] AcertarRelogioLoja (gravação): ") + e.what());
            }
        };
    } catch (const std::exception& e) {
        Log(std::string("[E] AcertarRelogioLoja: ") + e.what());
    }
}

void AcertarRelogioLoja(TIBDatabase& bd, rtl::TDateTime Agora) {
    // A clock given: the session keeps it, its transactions told nothing
    // (nor of the station's clock).
    bd.AfterStartTransaction = nullptr;
    bd.BeforeCommit = nullptr;
    const rtl::TDateTime servidor = ValorUnico(&bd, "select LOCALTIMESTAMP from RDB$DATABASE",
                                               [](const TField& f) { return f.AsDateTime(); });
    const long long segundos = std::llround((Agora - servidor) * 86400.0);
    const std::unique_ptr<TIBTransaction> tr = NovaTransacao(&bd);
    TTransactionGuard guarda(*tr);
    TIBSQL& q = db::InstrucaoCacheada(bd, *tr,
                                      "select rdb$set_context('USER_SESSION', 'RELOGIO_LOJA', :SEGUNDOS), "
                                      "rdb$set_context('USER_SESSION', 'RELOGIO_ERRO', null) from RDB$DATABASE");
    q.ParamByName("SEGUNDOS")->SetAsString(std::to_string(segundos));
    q.ExecQuery();
    q.Close();
    guarda.Commit();
}

rtl::TDateTime AgoraLoja(TIBDatabase* bd) {
    // As AGORA_LOJA() counts it, on a database of any schema.
    return ValorUnico(bd,
                      "select dateadd(coalesce(cast(coalesce(rdb$get_context('USER_TRANSACTION', 'RELOGIO_LOJA'), "
                      "rdb$get_context('USER_SESSION', 'RELOGIO_LOJA')) as integer), 0) second to LOCALTIMESTAMP) "
                      "from RDB$DATABASE",
                      [](const TField& f) { return f.AsDateTime(); });
}

rtl::TDateTime DiaLoja(TIBDatabase* bd) { return std::floor(AgoraLoja(bd)); }

rtl::TDateTime DiaLojaPadrao(TIBDatabase* bd) { return std::floor(AgoraLojaPadrao(bd)); }

rtl::TDateTime AgoraLojaPadrao(TIBDatabase* bd) {
    try {
        TIBDatabase* banco = BancoOuPrincipal(bd);
        if (banco && banco->Connected()) return AgoraLoja(banco);
    } catch (const std::exception& e) {
        Log(std::string("[E] AgoraLojaPadrao: ") + e.what());
    }
    return rtl::Now();   // station's clock: no database to ask
}

std::string VersaoBanco(TIBDatabase* bd) {
    return ValorUnico(bd, "select coalesce((select first 1 trim(VERSAO_BANCO) from GERAL), '') from RDB$DATABASE",
                      [](const TField& f) { return f.AsString(); });
}

void GravarLogTabela(TIBTransaction& transacao, std::string_view tabela, std::string_view chave,
                     std::string_view tipo, int usuario, int supervisor, std::string_view justificativa,
                     int64_t marca) {
    // Kept prepared on the connection: a run that logs every row it writes
    // (boleto generation) prepares it once.
    const char* sql =
        "execute procedure SP_GERALOG(:TABELA, :TIPO, :CHAVE, :USUARIO, :SUPERVISOR, :TERMINAL, :DATAHORA, "
        ":JUSTIFICATIVA, :MARCA);";
    std::unique_ptr<TIBSQL> propria;
    TIBSQL* instrucao = nullptr;
    if (TIBDatabase* bd = transacao.DefaultDatabase()) {
        instrucao = &db::InstrucaoCacheada(*bd, transacao, sql);
    } else {
        propria = std::make_unique<TIBSQL>(nullptr, &transacao);
        propria->SQL().SetText(sql);
        instrucao = propria.get();
    }
    TIBSQL& q = *instrucao;
    q.ParamByName("TABELA")->SetAsString(tabela);
    q.ParamByName("TIPO")->SetAsString(tipo);
    q.ParamByName("CHAVE")->SetAsString(chave);
    q.ParamByName("USUARIO")->SetAsInteger(usuario);
    if (supervisor > 0) q.ParamByName("SUPERVISOR")->SetAsInteger(supervisor);
    else q.ParamByName("SUPERVISOR")->Clear();
    q.ParamByName("TERMINAL")->SetAsString(NomeComputador());
    q.ParamByName("DATAHORA")->Clear();
    q.ParamByName("JUSTIFICATIVA")->SetAsString(justificativa);
    if (marca != 0) q.ParamByName("MARCA")->SetAsLargeInt(marca);
    else q.ParamByName("MARCA")->Clear();
    transacao.EnsureStarted();
    q.ExecQuery();
}

int64_t MarcaDeGravacao() {
    // Drawn from the system's own source at each save: two processes of one
    // station (or one forked) never share a sequence.
    std::random_device r;
    for (;;) {
        const uint64_t m = (static_cast<uint64_t>(r()) << 32) | static_cast<uint64_t>(r());
        if (m != 0) return static_cast<int64_t>(m);
    }
}

void GerarEvento(std::string_view evento, TIBDatabase* bd) {
    TIBTransaction* tr = nullptr;
    try {
        TIBSQL q;
        tr = CriarTransacaoBD(q, bd);
        q.SQL().SetText("execute procedure SP_GERAEVENTO(:EVENTO)");
        q.ParamByName("EVENTO")->SetAsString(evento);
        TTransactionGuard guarda(*tr);
        q.ExecQuery();
        guarda.Commit();
    } catch (const std::exception& e) {
        Log(rtl::Format("[%s] %s.%s(%s): %s", {"E", "DMDados", "GerarEvento", std::string(evento), e.what()}));
    }
}

bool CampoExiste(std::string_view tabela, std::string_view campo) {
    if (!DMDados || !DMDados->Conectado()) return false;
    for (const auto& nome : DMDados->BDDados.GetFieldNames(std::string(tabela)))
        if (rtl::SameText(nome, campo)) return true;
    return false;
}

namespace {
// The column exists with the type (domain) asked for; false when it cannot be told.
bool campoComoPedido(std::string_view tabela, std::string_view campo, std::string_view tipo) {
    try {
        auto tr = NovaTransacao();
        TTransactionGuard guarda(*tr);
        TIBSQL q(&DMDados->BDDados, tr.get());
        q.SQL().SetText("select RDB$FIELD_SOURCE from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :TABELA and "
                        "RDB$FIELD_NAME = :CAMPO");
        q.ParamByName("TABELA")->SetAsString(std::string(tabela));
        q.ParamByName("CAMPO")->SetAsString(std::string(campo));
        q.ExecQuery();
        return !q.Eof() && rtl::Trim(q.Fields(0)->AsString()) == tipo;
    } catch (const std::exception&) {
        return false;
    }
}

void criarCampo(std::string_view tabela, std::string_view campo, std::string_view tipo) {
    ValidarIdentificador(tabela);
    ValidarIdentificador(campo);
    ValidarTipo(tipo);
    MensagemSplash("Criando campo " + std::string(tabela) + "." + std::string(campo));
    const std::string t(tabela), c(campo), ti(tipo);
    const auto tr = NovaTransacao();
    TIBScript script(&DMDados->BDDados, tr.get());
    for (const std::string& linha : std::vector<std::string>{
             "set term ^ ;", "", "execute block", "as", "declare variable FIELD_NAME RDB$FIELD_NAME;",
             "declare variable FIELD_SOURCE RDB$FIELD_NAME;", "begin", "", "  FIELD_NAME = null;", "",
             "  select RDB$FIELD_NAME, RDB$FIELD_SOURCE", "  from RDB$RELATION_FIELDS",
             "  where RDB$RELATION_NAME = " + rtl::QuotedStr(t), "  and RDB$FIELD_NAME = " + rtl::QuotedStr(c),
             "  into FIELD_NAME, FIELD_SOURCE;", "", "  if (FIELD_NAME is null) then",
             "    execute statement 'alter table " + t + " add " + c + " " + ti + "';",
             "  else if (FIELD_SOURCE is distinct from " + rtl::QuotedStr(ti) + ") then",
             "    execute statement 'alter table " + t + " alter " + c + " type " + ti + "';", "", "end^", "",
             "set term ; ^"})
        script.Script().Add(linha);
    TTransactionGuard guarda(*tr);
    script.ExecuteScript();
    guarda.Commit();
}
}  // namespace

void CriarCampo(std::string_view tabela, std::string_view campo, std::string_view tipo, bool relancarErro) {
    if (!DMDados || !DMDados->Conectado()) return;
    // Several stations starting together make the same column at the same
    // moment: one of them makes it and the others, meeting its change, find
    // the column as asked once it committed.
    for (int tentativa = 1;; ++tentativa) {
        try {
            criarCampo(tabela, campo, tipo);
            return;
        } catch (const std::exception& e) {
            if (campoComoPedido(tabela, campo, tipo)) return;
            const auto* erro = dynamic_cast<const EIBError*>(&e);
            // ("cannot update erased record": the other's change of the
            // column committed meanwhile.)
            if (tentativa < 5 && erro &&
                (erro->IsUpdateConflict() || erro->Message().find("erased record") != std::string::npos)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100 * tentativa));
                continue;
            }
            Log(rtl::Format("[E] %s [%s.%s]: %s", {"CriarCampo", std::string(tabela), std::string(campo), e.what()}));
            if (relancarErro) throw;
            return;
        }
    }
}

void CriarView(std::string_view nome, const std::vector<std::string>& campos, const std::string& corpo,
               bool relancarErro) {
    if (!DMDados || !DMDados->Conectado()) return;
    std::unique_ptr<TIBTransaction> tr;
    try {
        ValidarIdentificador(nome);
        for (const auto& c : campos) ValidarIdentificador(c);
        // The server keeps the source without its leading and trailing blanks.
        const std::string fonte = rtl::Trim(corpo);
        tr = NovaTransacao();
        TTransactionGuard guarda(*tr);
        {
            TIBSQL q(&DMDados->BDDados, tr.get());
            q.SQL().SetText(
                "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$RELATION_NAME= :VIEW_NAME and "
                "RDB$RELATION_TYPE = :RELATION_TYPE_VIEW and RDB$VIEW_SOURCE = :VIEW_SOURCE");
            q.ParamByName("VIEW_NAME")->SetAsString(nome);
            q.ParamByName("RELATION_TYPE_VIEW")->SetAsInteger(1);
            q.ParamByName("VIEW_SOURCE")->SetAsString(fonte);
            q.ExecQuery();
            const bool atual = !q.Eof();
            q.Close();
            if (atual) {
                guarda.Commit();
                return;
            }
        }
        std::string ddl = "create or alter view " + std::string(nome);
        if (!campos.empty()) ddl += " (" + rtl::JoinStrings(campos, ", ") + ")";
        ddl += " as\r\n" + corpo;
        TIBSQL criar(&DMDados->BDDados, tr.get());
        criar.SetParamCheck(false);
        criar.SQL().SetText(ddl);
        criar.ExecQuery();
        guarda.Commit();
    } catch (const std::exception& e) {
        Log(rtl::Format("[E] %s.%s: %s", {"CriarView", std::string(nome), e.what()}));
        if (relancarErro) throw;
    }
}

std::string LerCNPJBaseDados(const std::string& caminho, const std::string& usuario, const std::string& senha,
                             std::string* uf) {
    TIBDatabase bd;
    bd.LoginPrompt = false;
    bd.DatabaseName = CadeiaParaAbrir(caminho);
    ParametrosConexao(usuario, senha, false).AplicarParametros(bd);
    bd.Open();
    std::string cnpj;
    {
        TIBTransaction tr(&bd);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText("select CNPJ from PARAMETROS where EMPRESA = :EMPRESA_ATUAL");
        q.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
        TTransactionGuard leitura(tr);
        q.ExecQuery();
        if (!q.Eof()) cnpj = q.Fields(0)->AsString();
        q.Close();
        // The company's state where the database has the system's address
        // tables (any database with PARAMETROS is backed up).
        if (uf) {
            uf->clear();
            try {
                TIBSQL e(&bd, &tr);
                e.SQL().SetText("select CI.UF from PARAMETROS PA\n"
                                "inner join ENDERECOS EN on (EN.ID = PA.ENDERECO)\n"
                                "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
                                "where PA.EMPRESA = :EMPRESA_ATUAL");
                e.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
                e.ExecQuery();
                if (!e.Eof()) *uf = rtl::Trim(e.Fields(0)->AsString());
                e.Close();
            } catch (const db::EDatabaseError&) {
            }
        }
        leitura.Commit();
    }
    bd.Close();
    return cnpj;
}

void AtribuirSemOnChange(TField& campo, const rtl::Variant& valor) {
    TFieldNotifyEvent evento = std::move(campo.OnChange);
    campo.OnChange = nullptr;
    try {
        campo.SetAsVariant(valor);
    } catch (...) {
        campo.OnChange = std::move(evento);
        throw;
    }
    campo.OnChange = std::move(evento);
}

void MascaraTelefone(const TDataSet& dataSet, std::string_view telefone, std::string& mascara) {
    const int n = rtl::Length(telefone);
    if (dataSet.State() == TDataSetState::dsBrowse && n != 0 && n != 10 && n != 11) {
        mascara.clear();
        return;
    }
    mascara = n == 11 ? "(99) 99999-9999;0;_" : "(99) 9999-99999;0;_";
}

}  // namespace quarv
