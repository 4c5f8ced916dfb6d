#include "pos/Dados.h"

#include <cstdio>
#include <iostream>

#include "business/finance/ServicosFinanceiro.h"
#include "common/ConfiguracaoCaminhoBD.h"
#include "common/ErrosFirebird.h"
#include "common/Splash.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/Bloqueios.h"
#include "platform/db/Conexao.h"
#include "platform/db/DB.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/PessoasDados.h"
#include "schema/Esquema.h"

namespace quarv::pdv {

using db::EIBError;
using db::TIBDatabase;
using db::TIBSQL;
using db::TIBTransaction;

TDMDados* DMDados = nullptr;

namespace {

// One statement on its own transaction (CriarTransacaoFD with the binding
// flag): reads let it end, writes commit, a failure rolls back and raises.
template <class Preparar, class Ler>
void Executar(TIBDatabase& bd, const std::string& sql, Preparar preparar, Ler ler, bool gravar) {
    TIBSQL q(&bd);
    TIBTransaction* tr = CriarTransacaoBD(q, &bd);
    q.SQL().SetText(sql);
    db::TTransactionGuard guarda(*tr);
    preparar(q);
    q.ExecQuery();
    ler(q);
    q.Close();
    if (gravar) guarda.Commit();
    else guarda.Rollback();
}

void Nada(TIBSQL&) {}

// The local database's user and password: the settings of the database
// location, else the system's defaults.
db::TConexao ParametrosLocal() {
    return ParametrosConexao(ConfiguracaoCaminhoBD().GetUsername(), ConfiguracaoCaminhoBD().GetPassword(), false);
}

}  // namespace

std::string DobrarQuebras(const std::string& texto) {
    return rtl::StringReplace(rtl::StringReplace(texto, "\n", " ", rtl::rfReplaceAll), "\r", " / ",
                              rtl::rfReplaceAll);
}

// ---- Creation and connections -----------------------------------------------------

TDMDados::TDMDados(ui::TComponent* AOwner) : ui::TComponent(AOwner) {
    SetName("DMDados");
    ConexaoQUARV.Name = "ConexaoQUARV";
    ConexaoQUARV.LoginPrompt = false;
    ConexaoLOCAL.Name = "ConexaoLOCAL";
    ConexaoLOCAL.LoginPrompt = false;
    ConexaoQUARV.AfterConnect = [this](TIBDatabase&) { ConexaoAfterConnect(); };
    ConexaoQUARV.AfterDisconnect = [this](TIBDatabase&) {
        if (AoMudarConexao) AoMudarConexao();
    };
    if (!DMDados) DMDados = this;
    // The shared routines of the system (key store, stored files, access log)
    // reach the shared database through this module, which opens it again
    // when an idle disconnection closed it.
    RegistrarBancoPrincipal([this]() -> TIBDatabase* {
        Reconectar();
        return &ConexaoQUARV;
    });
    // Money is booked on the shop's day: the connection tells the database
    // the shop's clock.
    RegistrarRelogioLojaDaEmpresa();
    PrepararPrimeiroInicio();
    ConectarBancoDados();
    ConectarBancoLocal();
    LerConfiguracoesIniciais();
}

TDMDados::~TDMDados() {
    AoMudarConexao = nullptr;
    for (TIBDatabase* bd : {&ConexaoQUARV, &ConexaoLOCAL}) {
        try {
            if (bd->Connected()) bd->Close();
        } catch (const rtl::Exception& e) {
            std::cerr << "[E] DMDados: " << e.Message() << "\n";
        }
    }
    if (DMDados == this) {
        DMDados = nullptr;
        RegistrarBancoPrincipal({});
        // The parameters object reads through this module's connection.
        LiberarParametros();
    }
}

// What an installed copy needs on the first start for a user, made in that
// user's folders: the two local files in the program's data folder (each
// made when missing), and, while the location settings name no database,
// the one QUARVERP uses on this account (QUARVERP's settings copied into the
// user's own values of this program's; its first-use database made when
// QUARVERP has none yet). A failure is logged: the connections that follow
// say what is missing.
void TDMDados::PrepararPrimeiroInicio() {
    try {
        TOpcoesBaseDados opcoes;
        opcoes.Usuario = ConfiguracaoCaminhoBD().GetUsername();
        opcoes.Senha = ConfiguracaoCaminhoBD().GetPassword();
        for (const std::string& f : CriarBasesLocais(PastaDados(), opcoes))
            GravarLog("PrepararPrimeiroInicio: banco de dados local criado: " + f);
        if (!ConfiguracaoCaminhoBD().Configurado()) ConfiguracaoCaminhoBD().GravarUsuarioDe(ConfiguracaoBDQUARVERP());
    } catch (const std::exception& e) {
        GravarLog(std::string("[E] PrepararPrimeiroInicio: ") + e.what());
    }
}

void TDMDados::ConectarBancoDados() {
    const std::string caminho = ConfiguracaoCaminhoBD().GetStringConnection();
    ConexaoQUARV.Close();
    ParametrosConexao(ConfiguracaoCaminhoBD().GetUsername(), ConfiguracaoCaminhoBD().GetPassword(), false)
        .AplicarParametros(ConexaoQUARV);
    ConexaoQUARV.DatabaseName = db::TConexao::Ler(caminho).Local() ? rtl::ToNativePath(caminho) : caminho;
    // A connection lost under an operation (the server restarted, the
    // network dropped it) is opened again by the next one.
    ConexaoQUARV.ConectarSobDemanda = true;
    if (!Reconectar())
        ui::MessageBox("", "Erro ao conectar-se à base de dados remota.\r\rMensagem: " + ultimoErro_, ui::mtError,
                       ui::mbOK);
}

bool TDMDados::Reconectar() {
    if (ConexaoQUARV.Connected()) return true;
    // (The log of the level's check asks for the connection it is closing.)
    if (conferindoNivel_) return false;
    if (ConexaoQUARV.DatabaseName.empty()) {
        ultimoErro_ = "Nenhum banco de dados configurado.";
        return false;
    }
    try {
        ConexaoQUARV.Open();
        ultimoErro_.clear();
        ultimoErroBanco_.reset();
    } catch (const db::EIBError& e) {
        ultimoErro_ = e.Message();
        ultimoErroBanco_ = e;
        versaoRecusada_.clear();
        return false;
    } catch (const rtl::Exception& e) {
        ultimoErro_ = e.Message();
        ultimoErroBanco_.reset();
        versaoRecusada_.clear();
        return false;
    }
    if (ConferirNivelEsquema()) return true;
    ultimoErro_ = versaoRecusada_;
    return false;
}

bool TDMDados::ConferirNivelEsquema() {
    const rtl::TFlagGuard conferindo(conferindoNivel_);
    const std::string anterior = versaoRecusada_;
    versaoRecusada_.clear();
    bool recusada = false;
    int passos = 0;
    try {
        // Told in the splash only: the log's own settings are read from the
        // database, which is not written before it is at the program's level.
        passos = AtualizarBaseDados(ConexaoQUARV, [](const std::string& m) { MensagemSplash(m); });
    } catch (const EEsquemaIncompativel& e) {
        versaoRecusada_ = rtl::Format(
            "A versão do banco de dados é incompatível com esta versão do sistema.\r\rVersão do sistema: %s\r"
            "Versão do banco de dados: %s\r\r%s",
            {e.Nivel().DescricaoPrograma(), e.Nivel().DescricaoBanco(), e.Orientacao()});
        recusada = true;
    } catch (const rtl::Exception& e) {
        versaoRecusada_ = e.Message();
    }
    if (versaoRecusada_.empty()) {
        if (sobDemandaSuspensa_) ConexaoQUARV.ConectarSobDemanda = true;
        sobDemandaSuspensa_ = false;
        if (passos > 0)
            GravarLog("ConferirNivelEsquema: banco de dados atualizado para a versão " + VersaoPrograma() + ": " +
                      std::to_string(passos) + " passo(s) executado(s)");
        return true;
    }
    // A refused database is not opened again behind the operator's back by
    // the next operation: only a new login (Reconectar) tries it again.
    if (ConexaoQUARV.ConectarSobDemanda) {
        ConexaoQUARV.ConectarSobDemanda = false;
        sobDemandaSuspensa_ = true;
    }
    std::string erroAoFechar;
    try {
        ConexaoQUARV.Close();
    } catch (const rtl::Exception& e) {
        erroAoFechar = e.Message();
    }
    // A database of another level is refused, as the program should (told
    // once); an update that failed is an error.
    if (versaoRecusada_ != anterior)
        GravarLog((recusada ? "[A] ConferirNivelEsquema: " : "[E] ConferirNivelEsquema: ") + versaoRecusada_);
    if (!erroAoFechar.empty()) GravarLog("[E] ConferirNivelEsquema: " + erroAoFechar);
    return false;
}

void TDMDados::ExigirConexao() {
    if (Reconectar()) return;
    if (ultimoErroBanco_) throw *ultimoErroBanco_;
    throw rtl::Exception(ultimoErro_);
}

bool TDMDados::Conectado() const { return ConexaoQUARV.Connected(); }

void TDMDados::SetConectado(bool conectado) {
    if (conectado) Reconectar();
    else if (ConexaoQUARV.Connected()) ConexaoQUARV.Close();
}

void TDMDados::ConectarBancoLocal() {
    try {
        const std::string arquivo = PastaDados() + NomeArquivoBaseLocal(TBaseLocal::Pagamentos);
        ParametrosLocal().AplicarParametros(ConexaoLOCAL);
        ConexaoLOCAL.DatabaseName = rtl::ToNativePath(arquivo);
        // Made when missing at the start (PrepararPrimeiroInicio): not there
        // now, it could not be made.
        if (!rtl::FileExists(arquivo)) throw rtl::Exception("Arquivo não encontrado: " + arquivo);
        ConexaoLOCAL.Open();
        ValidarEstruturaBancoLocal();
        AtualizarBaseLocal(TBaseLocal::Pagamentos, ConexaoLOCAL);
    } catch (const rtl::Exception& e) {
        terminar_ = true;
        ui::MessageBox("", "Erro ao conectar-se à base de dados local.\r\rMensagem: " + e.Message(), ui::mtError,
                       ui::mbOK);
        try {
            ConexaoLOCAL.Close();
        } catch (...) {
        }
    }
}

void TDMDados::ValidarEstruturaBancoLocal() {
    if (!ConexaoLOCAL.Connected()) return;
    std::string modulo;
    try {
        Executar(ConexaoLOCAL, "select NOME_MODULO from GERAL", Nada,
                 [&](TIBSQL& q) {
                     if (!q.Eof()) modulo = rtl::Trim(q.Fields(0)->AsString());
                 },
                 false);
    } catch (const EIBError&) {
        modulo.clear();   // a file without the table is not this program's
    }
    if (modulo != NomeModuloLocal) throw rtl::Exception("Erro na estrutura do banco de dados local!");
}

void TDMDados::ConexaoAfterConnect() {
    AcertarRelogioLoja(ConexaoQUARV);
    // The instance rule of the next start follows the database's setting.
    try {
        rtl::TCustomIniFile& ini = GetIniFile();
        ini.WriteBool("OpcoesGerais", "PermitirMultiplasInstancias",
                      LerConfiguracaoBool("pdv.1.multiplas_instancias", false, false, &ConexaoQUARV));
        ini.UpdateFile();
    } catch (const rtl::Exception& e) {
        GravarLog("ConexaoAfterConnect: " + e.Message());
    }
    if (AoMudarConexao) AoMudarConexao();
}

void TDMDados::LerConfiguracoesIniciais() {
    // The calculation of item totals: read directly, -1 when off-line.
    FFormaCalculoValorTotal = -1;
    if (Conectado()) {
        FFormaCalculoValorTotal = 1;
        try {
            Executar(ConexaoQUARV, "select VALOR from CONFIGURACAO where NOME = :NOME",
                     [](TIBSQL& q) { q.ParamByName("NOME")->SetAsString("vendas.forma_calculo_valor_total"); },
                     [&](TIBSQL& q) {
                         int v = 0;
                         if (!q.Eof() && rtl::TryStrToInt(rtl::Trim(q.Fields(0)->AsString()), v))
                             FFormaCalculoValorTotal = v;
                     },
                     false);
        } catch (const rtl::Exception& e) {
            GravarLog("vendas.forma_calculo_valor_total: " + e.Message());
        }
    }
    if (!Conectado()) return;   // the rest needs the shared database
    try {
        const std::string orcamento = GetConfiguracao("pdv.atualizar_vendedor_orcamento", "0");
        FAtualizarVendedorAoCarregarPedido =
            rtl::StrToIntDef(GetConfiguracao("pdv.atualizar_vendedor_pedido", orcamento), 0) != 0;
        const std::string maximo = GetConfiguracao("nfce.valor_maximo_cons_nao_identificado",
                                                   rtl::FormatCurr("#,##0.00", rtl::Currency(10000)));
        FValorMaximoNFCeConsumidorNaoIdentificado = rtl::Currency(10000);
        try {
            FValorMaximoNFCeConsumidorNaoIdentificado = rtl::Currency::FromDouble(ConverterTextoValor(maximo));
            if (rtl::Trim(maximo).empty()) FValorMaximoNFCeConsumidorNaoIdentificado = rtl::Currency(10000);
        } catch (const rtl::Exception&) {
        }
        TParametros& p = Parametros();
        FFormaPagamentoVistaPadrao = p.GetFormaPagamentoVistaPadrao();
        FFormaPagamentoPrazoPadrao = p.GetFormaPagamentoPrazoPadrao();
        FPrazoPadraoVendaPDV = p.GetPrazoPadraoVendaPDV();
        FPermitirPIXNaoConfirmado =
            rtl::StrToIntDef(GetConfiguracao("parametros.pix.permitir_nao_confirmado", "1"), 0) != 0;
        FValidarIEHabilitada = p.GetValidarIEHabilitada();
        FRazaoIE.clear();
        FSituacaoIE.clear();
        FIEHabilitada = FValidarIEHabilitada &&
                        IEHabilitada(p.GetUF(), p.GetInscricaoEstadual(), FRazaoIE, FSituacaoIE);
    } catch (const rtl::Exception& e) {
        GravarLog("DataModuleCreate: " + e.Message());
    }
}

void TDMDados::ValidarIEHabilitada() {
    if (!FValidarIEHabilitada || FIEHabilitada) return;
    std::string ie;
    try {
        ie = Parametros().GetInscricaoEstadual();
    } catch (const rtl::Exception&) {
    }
    ui::MessageDlg(rtl::Format("IE do emitente não está habilitada na SEFAZ. Emissão de NFCe não permitida.\r\n\r\n"
                               "IE: %s\r\nRazão social: %s\r\nSituação: %s\r\n\r\n"
                               "Regularize a situação junto ao fisco.",
                               {ie, FRazaoIE, FSituacaoIE}),
                   ui::mtError, ui::mbOK);
}

// ---- Queries --------------------------------------------------------------------

rtl::TDateTime TDMDados::DataAtual() {
    ExigirConexao();
    // The server's clock on the shop's: a server kept in another zone never
    // moves a sale to another day.
    return AgoraLoja(&ConexaoQUARV);
}

std::string TDMDados::GetConfiguracao(const std::string& nome, const std::string& padrao) {
    std::string v;
    LerConfiguracao(nome, padrao, true, v, &ConexaoQUARV, TipoConfigTexto);
    return v;
}

std::string TDMDados::LerVersaoBanco() {
    if (!Conectado()) return {};
    std::string v;
    Executar(ConexaoQUARV, "select VERSAO_BANCO from GERAL", Nada,
             [&](TIBSQL& q) {
                 if (!q.Eof()) v = rtl::Trim(q.Fields(0)->AsString());
             },
             false);
    return v;
}

void TDMDados::ValidarVersao() {
    // A connection that opens is checked as it opens; one found open, here.
    const bool aberta = ConexaoQUARV.Connected();
    if (Reconectar() && (!aberta || ConferirNivelEsquema())) return;
    if (!versaoRecusada_.empty()) throw rtl::Exception(versaoRecusada_);
    throw rtl::Exception(rtl::Format(
        "A versão do banco de dados é incompatível com esta versão do sistema.\r\rVersão do sistema: %s\r"
        "Versão do banco de dados: %s",
        {VersaoPrograma(), std::string()}));
}

std::string TDMDados::DescreverBloqueio(const EIBError& erro) {
    try {
        if (!Reconectar()) return {};
    } catch (const rtl::Exception&) {
        return {};
    }
    return quarv::DescreverBloqueio(erro, &ConexaoQUARV);
}

// ---- Log, audit and events --------------------------------------------------------

std::string TDMDados::CaminhoArquivoLog() {
    std::string pasta;
    bool porDia = true;
    const bool conectado = Reconectar();
    if (conectado) {
        pasta = GetConfiguracao("pdv.path_log", "");
        porDia = rtl::StrToIntDef(rtl::Trim(GetConfiguracao("pdv.separar_log_dia", "1")), 0) != 0;
    }
    if (pasta.empty()) pasta = PastaLogs();
    pasta = rtl::IncludeTrailingPathDelimiter(rtl::ToNativePath(pasta));
    if (!rtl::DirectoryExists(pasta) && !rtl::CreateDir(pasta))
        throw rtl::Exception("Não foi possível criar a pasta \"" + pasta + "\"");
    std::string nome = "PDVQUARV";
    // The server's date: the terminal's clock does not choose the file,
    // unless the server cannot be reached (the line is not lost then).
    // station's clock: the log's file name while the server cannot be asked
    if (porDia) nome += "-" + rtl::FormatDateTime("yyyy-mm-dd", conectado ? DataAtual() : rtl::Date());
    return pasta + nome + ".log";
}

void TDMDados::GravarLog(const std::string& texto) {
    // station's clock: the log's line
    const std::string linha = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()) + " - " + DobrarQuebras(texto);
    try {
        const std::string arquivo = CaminhoArquivoLog();
        std::FILE* f = std::fopen(arquivo.c_str(), "ab");
        if (!f) throw rtl::Exception("Não foi possível abrir o arquivo \"" + arquivo + "\"");
        // UTF-8, as the other programs' logs.
        const std::string bytes = linha + "\r\n";
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (std::fclose(f) != 0 || !ok) throw rtl::Exception("Erro ao gravar \"" + arquivo + "\"");
    } catch (const std::exception& e) {
        // What logs it goes on: the line reaches the standard error instead.
        std::cerr << linha << "  [log: " << e.what() << "]\n";
    }
}

bool TDMDados::GerarLog(const std::string& tabela, const std::string& tipo, const std::string& chave, int usuario,
                        int supervisor, const std::string& terminal, const std::string& justificativa) {
    try {
        ExigirConexao();
        TIBSQL q(&ConexaoQUARV);
        TIBTransaction* tr = CriarTransacaoBD(q, &ConexaoQUARV);
        db::TTransactionGuard guarda(*tr);
        if (tipo == "I") {
            q.SQL().SetText(
                "select COUNT(*) from LOG_TABELAS where TIPO = :TIPO and TABELA = :TABELA and CHAVE = :CHAVE;");
            q.ParamByName("TIPO")->SetAsString(tipo);
            q.ParamByName("TABELA")->SetAsString(tabela);
            q.ParamByName("CHAVE")->SetAsString(chave);
            q.ExecQuery();
            const int n = q.Fields(0)->AsInteger();
            q.Close();
            if (n > 0) {
                guarda.Rollback();
                GravarLog(rtl::Format("GerarLOG: Inserção duplicada %s/%s/%d/%s", {tabela, chave, usuario, terminal}));
                return false;
            }
        }
        GravarLogTabela(*tr, tabela, chave, tipo, usuario, supervisor, justificativa);
        (void)terminal;   // SP_GERALOG takes the terminal from the connection
        guarda.Commit();
        return true;
    } catch (const rtl::Exception& e) {
        GravarLog(e.Message());
        return false;
    }
}

void TDMDados::GerarEvento(const std::string& evento) {
    ExigirConexao();
    Executar(ConexaoQUARV, "execute procedure SP_GERAEVENTO(:EVENTO)",
             [&](TIBSQL& q) { q.ParamByName("EVENTO")->SetAsString(evento.substr(0, 40)); }, Nada, true);
}

// ---- Rights -------------------------------------------------------------------------

const char* const SQLPermissoes =
    "select F.MASTER, max(GR.ALTERACLI), max(GR.EXCLUICLI), max(GR.ALTERAPADCLI), max(GR.ALTERAOPCOESCLI),\n"
    "max(GR.VERHISTOCLI), max(GR.ALTERAPRO), max(GR.EXCLUIPRO), max(GR.VERPCUSTO), max(GR.VERCOLECAO),\n"
    "max(GR.ALTERAENT), max(GR.EXCLUIENT), max(GR.ALTERAPED), max(GR.ALTERAOS), max(GR.EXCLUIPED),\n"
    "max(GR.ALTERAREC), max(GR.EXCLUIREC), max(GR.LIBERAVENDA), max(GR.LIBERASEST), max(GR.DIMINUIPRECO),\n"
    "max(GR.LIMITE), max(GR.ALTERACOM), max(GR.LIMDESCVENDA), max(GR.QTDATAANT), max(GR.ALTERAPROMOCAO),\n"
    "max(GR.MANTEMCAIXA), max(GR.ALTERAJUROSDESCREC), max(GR.EXCLUILOTEPED), max(GR.CONSULTAR_FUNCIONARIOS),\n"
    "max(GR.LIBERAR_PAGAMENTO), max(GR.ESTORNAR_COBRANCA_PIX), max(GR.PDV_RELATORIOS_FISCAIS),\n"
    "max(GR.PDV_LANCAMENTO_CAIXA), max(GR.PDV_VALE_TROCO), max(GR.PDV_MANUTENCAO), max(GR.PDV_EMITIR_2VIA)\n"
    "from FUNCIONARIOS F\n"
    "left join  FUNCIONARIO_GRUPO FG on (FG.FUNCIONARIO = F.CODIGO)\n"
    "left join GRUPOS GR on (GR.CODIGO = FG.GRUPO)\n"
    "where F.CODIGO = :FUNCIONARIO\n"
    "group by 1";

void TDMDados::CarregarPermissoes(TUsuario& u, int codigo) {
    if (codigo == 0) return;
    bool achou = false;
    Executar(ConexaoQUARV, SQLPermissoes, [&](TIBSQL& q) { q.ParamByName("FUNCIONARIO")->SetAsInteger(codigo); },
             [&](TIBSQL& q) {
                 if (q.Eof()) return;
                 achou = true;
                 int i = 0;
                 auto inteiro = [&] { return q.Fields(i++)->AsInteger(); };
                 auto um = [&] { return q.Fields(i++)->AsInteger() == 1; };
                 auto decimal = [&] { return q.Fields(i++)->AsFloat(); };
                 const std::string master = rtl::Trim(q.Fields(i++)->AsString());
                 u.Master = master == "S" || master == "1" ? 1 : 0;
                 u.AlterarPessoa = inteiro();
                 u.ExcluirPessoa = um();
                 u.AlterarPadroesCli = um();
                 u.AlterarOpcoesCli = um();
                 u.VerHistoCli = um();
                 u.AlterarProduto = inteiro();
                 u.ExcluirProduto = um();
                 u.VerPCusto = um();
                 u.VerColecao = um();
                 u.AlterarEntrada = um();
                 u.ExcluirEntrada = um();
                 u.AlterarVenda = um();
                 u.AlterarOS = inteiro();
                 u.ExcluirVenda = um();
                 u.AlterarRec = um();
                 u.ExcluirRec = um();
                 u.LiberarVenda = um();
                 u.LiberarSEst = um();
                 u.DiminuirPreco = um();
                 u.LimiteDimPreco = decimal();
                 u.AlteraCom = um();
                 u.LimiteDescVenda = decimal();
                 u.QtDataAnt = um();
                 u.AlterarPromocao = um();
                 u.ManterCaixa = um();
                 u.AlterarJurosDescRec = um();
                 u.ExcluirLotePed = um();
                 u.ConsultarOutrosVendedores = um();
                 u.LiberarPagamento = um();
                 u.EstornarCobrancaPIX = um();
                 u.PDV_RelatoriosFiscais = um();
                 u.PDV_LancamentoEmCaixa = um();
                 u.PDV_ValeTroco = um();
                 u.PDV_Manutencao = um();
                 u.PDV_Emitir2viaDocFiscal = um();
             },
             false);
    if (!achou) {
        // A user that no longer exists has no right.
        LimparPermissoes(u);
        u.Master = 0;
    }
}

int VerificarPermissao(bool TUsuario::*direito, const std::string& motivo,
                       const std::function<int(const std::string& motivo)>& pedirSupervisor) {
    if (Usuario.Master || Usuario.*direito) return 0;
    const int codigo = pedirSupervisor ? pedirSupervisor(motivo) : 0;
    TUsuario supervisor;
    if (codigo != 0 && DMDados) DMDados->CarregarPermissoes(supervisor, codigo);
    if (codigo == 0 || !(supervisor.Master || supervisor.*direito)) throw rtl::Exception(MsgSemPermissao);
    return codigo;
}

// ---- State registration ---------------------------------------------------------------

// The people register's check serves both programs: only Rondônia's registrations are asked, only
// their digits go into the service's path, and a failed query is logged and counts as enabled.
bool IEHabilitada(const std::string& uf, const std::string& ie, std::string& razao, std::string& situacao) {
    return TDMPessoas::ConsultarIEHabilitada(uf, ie, razao, situacao, DMDados ? &DMDados->ConexaoQUARV : nullptr);
}

void SalvarCampoEmArquivo(const db::TField& Campo, const std::string& NomeArquivo) {
    rtl::TStringList linhas;
    linhas.SetText(Campo.AsString());
    rtl::WriteFileBytes(NomeArquivo, rtl::FromUtf8(linhas.Text(), rtl::TEncoding::Windows1252), true);
}

}  // namespace quarv::pdv
