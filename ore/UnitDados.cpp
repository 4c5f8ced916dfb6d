#include "ore/UnitDados.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "business/finance/ServicosFinanceiro.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Splash.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "ore/ConfiguracaoBD.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBError.h"
#include "platform/db/IBScript.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "schema/Esquema.h"

namespace quarv::vovozez {

using db::TIBDatabase;
using db::TIBSQL;
using db::TIBTransaction;

TDMDados* DMDados = nullptr;

// ---- The data module -----------------------------------------------------------------

std::function<bool(std::string&, std::string&)>& TDMDados::EscolherBaseDados() {
    static std::function<bool(std::string&, std::string&)> f;
    return f;
}

namespace {
void AplicarCredenciais(TIBDatabase& bd, const std::string& usuario, const std::string& senha) {
    bd.Params().Clear();
    bd.Params().Add("user_name=" + usuario);
    bd.Params().Add("password=" + senha);
    bd.Params().Add("lc_ctype=ISO8859_1");
}

// A path without a host reaches the embedded engine in the system's form.
std::string NomeBanco(const std::string& caminho) {
    return db::TConexao::Ler(caminho).Local() ? rtl::ToNativePath(caminho) : caminho;
}

void MostrarErroConexao(const rtl::Exception& e) {
    if (auto* fb = dynamic_cast<const db::EIBError*>(&e)) MostrarErroFirebird(*fb);
    else ui::MessageBox("", "Erro ao conectar-se à base de dados.\r\rMensagem: " + e.Message(), ui::mtError, ui::mbOK);
}
}  // namespace

TDMDados::TDMDados(ui::TComponent* AOwner) : ui::TComponent(AOwner), EventosBD(&bdDados) {
    SetName("DMDados");
    bdDados.Name = "bdDados";
    bdQuarv.Name = "bdQuarv";
    // Both open on demand: a query on a closed one connects it first.
    bdDados.ConectarSobDemanda = true;
    bdQuarv.ConectarSobDemanda = true;
    EventosBD.Name = "EventosBD";
    EventosBD.OnEventAlert = [this](db::TIBEvents&, const std::string& nome, int) { EventosBDEventAlert(nome); };
    // The purchases and payables written into the business-management
    // database are booked on the shop's day, and so are the weighings,
    // analyses and billings of the own database: both told the clock of the
    // company's state (whichever of the two connects last tells the own).
    bdDados.AfterConnect = [this](TIBDatabase& bd) {
        RegistrarEventos();
        if (bdQuarv.Connected()) AcertarRelogioLoja(bd, bdQuarv);
    };
    RegistrarRelogioLojaDaEmpresa();
    bdQuarv.AfterConnect = [this](TIBDatabase& bd) {
        AcertarRelogioLoja(bd);
        if (bdDados.Connected()) AcertarRelogioLoja(bdDados, bd);
    };
    if (!DMDados) DMDados = this;
    // The system's shared routines (login, sessions, change log) work on
    // the business-management database.
    RegistrarBancoPrincipal([this]() -> TIBDatabase* { return &bdQuarv; });
    DataModuleCreate();
}

TDMDados::~TDMDados() {
    try {
        if (EventosBD.Registered()) EventosBD.UnRegisterEvents();
    } catch (...) {
    }
    for (TIBDatabase* bd : {&bdDados, &bdQuarv}) {
        try {
            if (bd->Connected()) bd->Close();
        } catch (const std::exception& e) {
            GravarLog(std::string("[E] DMDados: ") + e.what());
        }
    }
    if (DMDados == this) {
        DMDados = nullptr;
        RegistrarBancoPrincipal({});
        LiberarParametros();
    }
}

// What an installed copy needs on the first start for a user, made in that
// user's folders (the user's own values of the program's settings, a
// setting already there left as it is): the program's own database in its
// data folder (DADOS/VOVOZEZ.FDB), named in section "Vovozez", made when
// missing (brought up to date at each start by DataModuleCreate); the business database, while
// the program takes QUARVERP's settings ("UsarConfiguracoesQUARV") and its
// "Configurações" name none, the one QUARVERP uses on this account (its
// first-use database made when QUARVERP has none yet). A failure is logged:
// the connections that follow say what is missing.
void TDMDados::PrepararPrimeiroInicio() {
    try {
        rtl::TCustomIniFile& ini = GetIniFile();
        rtl::TIniFile usuario(ArquivoIniVovozezUsuario());
        TConfiguracaoBDVovozez proprio(ini);
        const std::string padrao = PastaDados() + "DADOS/VOVOZEZ.FDB";
        if (!ini.ValueExists(SecaoVovozez, "CaminhoBD")) {
            usuario.WriteInteger(SecaoVovozez, "TipoServidor", tsLocal);
            usuario.WriteInteger(SecaoVovozez, "db_ProtocoloFirebird", pbLocal);
            usuario.WriteString(SecaoVovozez, "CaminhoBD", padrao);
            usuario.UpdateFile();
        }
        if (proprio.GetStringConnection() == padrao) {
            TOpcoesBaseDados opcoes;
            opcoes.Usuario = proprio.GetUsername();
            opcoes.Senha = proprio.GetPassword();
            if (!rtl::FileExists(padrao)) {
                rtl::ForceDirectories(rtl::ExtractFilePath(padrao));
                CriarBaseVovozez(padrao, opcoes);
                GravarLog("PrepararPrimeiroInicio: banco de dados criado: " + padrao);
            }
        }
        TConfiguracaoBDQuarv quarv(ini, {});
        if (quarv.UsarConfiguracoesQuarv() && !ini.ValueExists(SecaoConfiguracoesQuarv, "CaminhoBD") &&
            !ini.ValueExists(SecaoConfiguracoesQuarv, "TipoServidor"))
            TConfiguracaoCaminhoBDIni(ArquivoIniVovozezUsuario()).GravarUsuarioDe(ConfiguracaoBDQUARVERP());
    } catch (const std::exception& e) {
        GravarLog(std::string("[E] PrepararPrimeiroInicio: ") + e.what());
    }
}

void TDMDados::DataModuleCreate() {
    PrepararPrimeiroInicio();
    TConfiguracaoBDVovozez proprio(GetIniFile());
    // 1, 2: the own database name, else one chosen from the list.
    std::string nome = proprio.GetStringConnection();
    if (nome.empty()) {
        nomeBaseSelecionada_.clear();
        std::string escolhido, caminho;
        if (EscolherBaseDados() && EscolherBaseDados()(escolhido, caminho)) {
            nomeBaseSelecionada_ = escolhido;
            nome = caminho;
        }
    }
    // 3, 4.
    AplicarCredenciais(bdDados, proprio.GetUsername(), proprio.GetPassword());
    if (nome.empty()) return;
    caminhoDados_ = nome;
    // 5.
    bdDados.Close();
    bdDados.DatabaseName = NomeBanco(nome);
    try {
        bdDados.Open();
    } catch (const rtl::Exception& e) {
        MostrarErroConexao(e);
    }
    try {
        // 6, 7.
        TConfiguracaoBDQuarv quarv(GetIniFile(), nomeBaseSelecionada_);
        const std::string nomeQuarv = quarv.GetStringConnection();
        AplicarCredenciais(bdQuarv, quarv.GetUsername(), quarv.GetPassword());
        bdQuarv.DatabaseName = NomeBanco(nomeQuarv);
        if (bdDados.Connected() && !nomeQuarv.empty()) bdQuarv.Open();
        // Nothing is written to a database not at the program's level.
        const bool niveis = ConferirNiveis();
        // 8, 9: the delivered templates into the own report store.
        if (bdDados.Connected() && niveis) {
            DMRelatorio().SetBancoDados(&bdDados);
            ImportarRelatoriosPasta(&bdDados, [](const std::string&) {});
            DMRelatorio().SetNomeEmpresa(NomeEmpresa());
        }
        // 10, 11: for the own database's templates (on demand on both).
        if (!bdQuarv.DatabaseName.empty() && niveis) {
            GravarConfiguracao(bdDados, "parametros.cnpj", 4, "", CNPJEmpresa());
            GravarConfiguracao(bdDados, "parametros.endereco", 4, "", EnderecoEmpresa());
        }
    } catch (const rtl::Exception& e) {
        ui::Application().ShowException(e);
    }
}

bool TDMDados::ConferirNiveis() {
    bool ok = true;
    const auto conferir = [&](TIBDatabase& bd, int (*atualizar)(TIBDatabase&, const TProgressoEsquema&)) {
        if (!bd.Connected()) return;
        const auto linha = [](const std::string& t) {
            return rtl::StringReplace(t, "\r", " / ", rtl::rfReplaceAll);
        };
        try {
            if (const int passos = atualizar(bd,
                                             [&](const std::string& m) {
                                                 MensagemSplash(m);
                                                 GravarLog("ConferirNiveis: " + m);
                                             });
                passos > 0)
                GravarLog("ConferirNiveis: " + std::to_string(passos) + " passo(s) do banco de dados " +
                          bd.DatabaseName + " executado(s)");
        } catch (const EEsquemaIncompativel& e) {
            ok = false;
            GravarLog("[A] ConferirNiveis: " + linha(e.Message()));
        } catch (const rtl::Exception& e) {
            ok = false;
            GravarLog("[E] ConferirNiveis: " + linha(e.Message()));
        }
    };
    conferir(bdDados, &AtualizarBaseVovozez);
    conferir(bdQuarv, &AtualizarBaseDados);
    return ok;
}

std::string TDMDados::NomeBaseDados() const { return NomeBaseDadosDe(caminhoDados_); }

bool ConectadaOuRefeita(TIBDatabase& bd) {
    if (bd.Connected()) return true;
    if (!bd.ConectarSobDemanda || bd.DatabaseName.empty()) return false;
    try {
        bd.GarantirConectado();
        return bd.Connected();
    } catch (const std::exception& e) {
        GravarLog("[E] Conectar " + bd.DatabaseName + ": " + e.what());
        return false;
    }
}

void TDMDados::Desconectar() {
    for (TIBDatabase* bd : {&bdDados, &bdQuarv}) {
        bd->ConectarSobDemanda = false;
        bd->Close();
    }
}

namespace {
// The first row's columns of a query on a transaction of its own. A
// connection found lost by it (the server restarted since the last
// operation) is made again and the row read again, once.
std::vector<std::string> PrimeiraLinha(TIBDatabase& bd, const std::string& sql) {
    const auto ler = [&] {
        auto tr = CriarTransacaoQuarv(bd);
        db::TTransactionGuard guarda(*tr);
        TIBSQL q(&bd, tr.get());
        q.SQL().SetText(sql);
        q.ExecQuery();
        std::vector<std::string> r;
        if (!q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i) r.push_back(q.Fields(i)->IsNull() ? "" : q.Fields(i)->AsString());
        q.Close();
        guarda.Commit();
        return r;
    };
    try {
        return ler();
    } catch (const db::EIBError& e) {
        if (!e.IsConnectionLost() || !ConectadaOuRefeita(bd)) throw;
        GravarLog("[A] " + bd.DatabaseName + ": " + e.Message() + " / lido de novo");
    }
    return ler();
}
}  // namespace

std::string TDMDados::NomeEmpresa() {
    if (!Conectado()) return "";
    auto r = PrimeiraLinha(bdQuarv, "select NOMEEMPRESA from PARAMETROS where EMPRESA = 1");
    return r.empty() ? "" : rtl::Trim(r[0]);
}

std::string TDMDados::CNPJEmpresa() {
    auto r = PrimeiraLinha(bdQuarv, "select CNPJ from PARAMETROS where EMPRESA = 1");
    return r.empty() ? "" : rtl::Trim(r[0]);
}

std::string TDMDados::EnderecoEmpresa() {
    auto r = PrimeiraLinha(bdQuarv,
                           "select EN.BAIRRO, CI.CIDADE, CI.UF from PARAMETROS PA "
                           "left join ENDERECOS EN on (EN.ID = PA.ENDERECO) "
                           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE) where PA.EMPRESA = 1");
    for (auto& v : r) v = rtl::Trim(v);
    return Concatenar(r, " - ");
}

std::string TDMDados::VersaoBancoDados() { return LerVersaoBanco(bdDados); }
std::string TDMDados::VersaoBancoQuarv() { return LerVersaoBanco(bdQuarv); }

std::string TDMDados::LerVersaoBanco(TIBDatabase& bd) {
    if (!ConectadaOuRefeita(bd)) return "";
    try {
        auto r = PrimeiraLinha(bd, "select VERSAO_BANCO from GERAL");
        return r.empty() ? "" : rtl::Trim(r[0]);
    } catch (const rtl::Exception& e) {
        ui::MessageBox("", "Ocorreu um erro inesperado.\r\rMensagem: \r\r" + e.Message(), ui::mtError, ui::mbOK);
        return "";
    }
}

void TDMDados::RegistrarEventos() {
    if (EventosBD.Registered()) EventosBD.UnRegisterEvents();
    EventosBD.Events().Clear();
    EventosBD.Events().Add(EventoSessao);
    EventosBD.RegisterEvents();
}

void TDMDados::EventosBDEventAlert(const std::string& evento) {
    if (evento != EventoSessao) return;
    // The session marked active (1) while the business-management
    // database is open; a failure is only logged.
    if (bdQuarv.Connected() && NumeroAcesso > 0) {
        try {
            auto tr = CriarTransacaoQuarv(bdQuarv);
            db::TTransactionGuard guarda(*tr);
            TIBSQL q(&bdQuarv, tr.get());
            q.SQL().SetText("update LOG_ACESSO set STATUS = :STATUS where ID_ACESSO = :ID_ACESSO");
            q.ParamByName("STATUS")->SetAsInteger(1);
            q.ParamByName("ID_ACESSO")->SetAsInteger(NumeroAcesso);
            q.ExecQuery();
            guarda.Commit();
        } catch (const std::exception& e) {
            GravarLog(std::string("[E] AtualizarStatusSessao: ") + e.what());
        }
    }
    ReafirmarBloqueios();
}

void TDMDados::GerarEvento(const std::string& evento) {
    try {
        auto tr = CriarTransacao();
        db::TTransactionGuard guarda(*tr);
        db::TIBScript script(&bdDados, tr.get());
        script.Script().SetText("set term ^ ;\nexecute block as begin\npost_event " + rtl::QuotedStr(evento) +
                                ";\nend^\nset term ; ^\n");
        script.ExecuteScript();
        guarda.Commit();
    } catch (const std::exception& e) {
        GravarLog(rtl::Format("[E] GerarEvento [%s] : %s", {evento, std::string(e.what())}));
    }
}

// ---- Free routines ----------------------------------------------------------------------

namespace {
std::unique_ptr<TIBTransaction> NovaTransacao(TIBDatabase& bd) {
    auto tr = std::make_unique<TIBTransaction>(&bd);
    for (const char* p : {"read_committed", "rec_version", "nowait"}) tr->Params().Add(p);
    return tr;
}
}  // namespace

db::TIBDatabase& BancoDados() {
    if (!DMDados) throw rtl::Exception("Módulo de dados não criado");
    return DMDados->bdDados;
}
db::TIBDatabase& BancoQuarv() {
    if (!DMDados) throw rtl::Exception("Módulo de dados não criado");
    return DMDados->bdQuarv;
}

std::unique_ptr<TIBTransaction> CriarTransacao() { return NovaTransacao(BancoDados()); }
std::unique_ptr<TIBTransaction> CriarTransacaoQuarv(TIBDatabase& bd) { return NovaTransacao(bd); }

rtl::TDateTime DataHoraServidor() { return AgoraLoja(&BancoDados()); }

int64_t GenID(const std::string& gerador, int incremento, TIBDatabase* bd) {
    const bool valido = !gerador.empty() && std::all_of(gerador.begin(), gerador.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '$';
    });
    if (!valido) throw rtl::Exception("Gerador inválido: " + gerador);
    TIBDatabase& banco = bd ? *bd : BancoQuarv();
    auto tr = CriarTransacaoQuarv(banco);
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&banco, tr.get());
    q.SQL().SetText("select gen_id(" + gerador + ", " + std::to_string(incremento) + ") from RDB$DATABASE");
    q.ExecQuery();
    const int64_t r = q.Fields(0)->AsInt64();
    q.Close();
    guarda.Commit();
    return r;
}

}  // namespace quarv::vovozez
