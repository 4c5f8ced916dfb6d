#include "common/UnitDados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <thread>

#include "common/BackupAutomatico.h"
#include "common/BaseTesteParametros.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Inicializacao.h"
#include "common/PastasTeste.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitBaseDados.h"
#include "common/UnitFormBaseDados.h"
#include "platform/db/DB.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "schema/Esquema.h"

using namespace quarv;

namespace {

// The database of this test program, made once from the schema.
const std::string& BaseTeste() {
    static const std::string caminho = [] {
        (void)db::test::TempFolder();
        static db::test::TempFolderCleanup limpeza;
        std::string c = db::test::TempFolder() + "/dados.fdb";
        TOpcoesBaseDados o;
        o.GravacaoForcada = false;
        CriarBaseDados(c, o);
        return c;
    }();
    return caminho;
}

TEST(NomeBaseDados, Casos) {
    EXPECT_EQ(NomeBaseDadosDe("C:\\Dados\\EMPRESA"), "EMPRESA");
    EXPECT_EQ(NomeBaseDadosDe("servidor/3051:C:\\Dados\\EMPRESA.FDB"), "EMPRESA");
    EXPECT_EQ(NomeBaseDadosDe("localhost:base.novo.fdb"), "base");
    EXPECT_EQ(NomeBaseDadosDe("/home/ana/.local/share/QUARV.FDB"), "QUARV");
    EXPECT_EQ(NomeBaseDadosDe(""), "");
}

TEST(ChaveCI, UmaVezEmQualquerCaixa) {
    EXPECT_TRUE(TemChaveCI({"/CI"}));
    EXPECT_TRUE(TemChaveCI({"x", "-ci"}));
    EXPECT_FALSE(TemChaveCI({"ci"}));
    EXPECT_FALSE(TemChaveCI({"/cix"}));
}

TEST(MascaraTelefone, NavegacaoEEdicao) {
    db::TDataSet ds;
    ds.AddField("FONE", db::TFieldType::ftString, 15);
    ds.Open();
    ds.Append();
    ds.FieldByName("FONE")->SetAsString("123456789");
    ds.Post();
    std::string m = "x";
    MascaraTelefone(ds, "123456789", m);
    EXPECT_EQ(m, "") << "9 digits while browsing: as stored";
    MascaraTelefone(ds, "69999998888", m);
    EXPECT_EQ(m, "(99) 99999-9999;0;_");
    MascaraTelefone(ds, "", m);
    EXPECT_EQ(m, "(99) 9999-99999;0;_");
    ds.Edit();
    MascaraTelefone(ds, "123456789", m);
    EXPECT_EQ(m, "(99) 9999-99999;0;_");
    ds.Cancel();

    int mudancas = 0;
    ds.FieldByName("FONE")->OnChange = [&](db::TField&) { ++mudancas; };
    ds.Edit();
    AtribuirSemOnChange(*ds.FieldByName("FONE"), rtl::Variant(std::string("6933334444")));
    EXPECT_EQ(mudancas, 0);
    EXPECT_EQ(ds.FieldByName("FONE")->AsString(), "6933334444");
    ds.FieldByName("FONE")->SetAsString("1");
    EXPECT_EQ(mudancas, 1) << "the handler is back";
    ds.Cancel();
}

class Dados : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    void SetUp() override {
        ui::UiTest::SetUp();
        ::setenv("XDG_DATA_HOME", (pastas.raiz + "/dadosusuario").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        ui::UiTest::TearDown();
    }
    void Configurar(const std::string& caminho, int tipo = tsLocal) {
        auto& c = TFormCaminhoBD::Configuracao();
        c.SetTipoServidor(tipo);
        c.SetProtocolo(pbLocal);
        c.SetCaminhoBD(caminho);
    }
    // This user's list of databases holds the test's, and the list shown at
    // the start is answered by choosing it.
    void EscolherNaListaDeBases(const std::string& descricao) {
        TBaseDados lista(ArquivoBaseDados());
        lista.Adicionar({0, BaseTeste(), descricao, 0});
        lista.Salvar();
        dialogs->ExpectModal("FormBaseDados", [](ui::TCustomForm& form) {
            auto& f = dynamic_cast<TFormBaseDados&>(form);
            f.lvBases->UserSelect(0);
            f.btOK->Click();
        });
    }
    // Runs the loop until the condition holds (events arrive on their own thread).
    bool Esperar(const std::function<bool()>& condicao) {
        for (int i = 0; i < 250 && !condicao(); ++i) {
            ui::Application().ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return condicao();
    }
};

TEST_F(Dados, ConectaPelasConfiguracoesComChaveCI) {
    Configurar(BaseTeste());
    TDMDados dm(nullptr, {"/CI", "-ci"});
    ASSERT_TRUE(dm.Conectado());
    EXPECT_EQ(DMDados, &dm);
    EXPECT_EQ(GetBancoDados(), &dm.BDDados);
    const auto& p = dm.BDDados.Params();
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p[2], "lc_ctype=WIN1252");   // in place of ISO8859_1
    EXPECT_EQ(dm.BDDados.ParamValue("password"), TConfiguracaoCaminhoBD::SenhaPadrao());
    EXPECT_EQ(dm.NomeBaseDados(), "dados");
    EXPECT_EQ(dm.GetNomeBaseSelecionada(), "");
    EXPECT_EQ(dm.GetVersaoBanco(), VersaoPrograma());
    TInfoBaseDados info;
    dm.GetInfoBaseDados(info);
    EXPECT_EQ(info.TamanhoPagina, 8192);
    EXPECT_FALSE(info.VersaoServidor.empty());
    EXPECT_TRUE(info.ODS == "12" || info.ODS == "13") << info.ODS;
    dm.Desconectar();
    EXPECT_FALSE(dm.Conectado());
    EXPECT_EQ(dm.GetCaminhoBaseDados(), BaseTeste()) << "the remembered name";
}

// The automatic backup, at the entry and at the exit, into a folder out of
// reach (a file where the drive should be): told each time, and the station
// connects and disconnects as ever.
TEST_F(Dados, BackupAutomaticoQueFalhaNaoImpedeAConexao) {
    Configurar(BaseTeste());
    rtl::WriteFileBytes(pastas.raiz + "/unidade", "");
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteBool("Configurações", "AutoCopia", true);
        ini.WriteInteger("Configurações", "VerificarCopia", 2);
        ini.WriteString("Configurações", "DestinoCopia", pastas.raiz + "/unidade/copias");
    }
    RegistrarBackupAutomatico();
    dialogs->ExpectMessage("Não foi possível fazer o backup da base de dados.", ui::mrOk, ui::mtError)
        .ExpectMessage("Não foi possível fazer o backup da base de dados.", ui::mrOk, ui::mtError);
    {
        TDMDados dm(nullptr, {"-x"});
        EXPECT_TRUE(dm.Conectado()) << "the backup at the entry failed: the connection goes on";
        EXPECT_NO_THROW(dm.Desconectar());
        EXPECT_FALSE(dm.Conectado());
    }
    ServicosDados().BackupAutomatico = nullptr;
    ServicosDados().CopiarBackups = nullptr;
    EXPECT_EQ(dialogs->Shown().size(), 2u);
}

TEST_F(Dados, CaminhoErradoMostraErroENadaGrava) {
    const std::string errado = pastas.raiz + "/nao/existe.fdb";
    Configurar(errado);
    auto ini = [] {
        std::string t;
        for (const std::string& a : {ArquivoIniComum(), ArquivoIniComumUsuario()})
            t += (rtl::FileExists(a) ? rtl::ReadFileBytes(a) : std::string()) + "\n--\n";
        return t;
    };
    const std::string iniAntes = ini();
    dialogs->ExpectMessage("Erro de E/S. O arquivo não existe", ui::mrOk, ui::mtError)
        .ExpectMessage("Erro de E/S. O arquivo não existe", ui::mrOk, ui::mtError);
    {
        TDMDados dm(nullptr, {"-x"});
        EXPECT_FALSE(dm.Conectado());
        EXPECT_FALSE(CampoExiste("PESSOAS", "CODIGO"));
        CriarCampo("PESSOAS", "X", "DM_DATA", true);   // nothing without a connection
    }
    ASSERT_GE(dialogs->Shown().size(), 1u);
    EXPECT_EQ(dialogs->Shown()[0].Caption, "Firebird");
    EXPECT_NE(dialogs->Shown()[0].Text.find("Código de Erro Firebird: 335544344"), std::string::npos);
    EXPECT_FALSE(rtl::FileExists(errado));
    EXPECT_EQ(std::string(), TDMDados(nullptr, {"-x"}).GetVersaoBanco()) << "not connected";
    EXPECT_FALSE(rtl::DirectoryExists(pastas.raiz + "/nao"));
    EXPECT_EQ(ini(), iniAntes);
    EXPECT_EQ(DMDados, nullptr);
}

TEST_F(Dados, SemCaminhoMostraListaDeBases) {
    Configurar("", tsMultiplo);
    EscolherNaListaDeBases("Empresa de teste");
    TDMDados dm(nullptr, {"-x"});
    EXPECT_TRUE(dm.Conectado());
    EXPECT_EQ(dm.GetNomeBaseSelecionada(), "Empresa de teste");

    // Cancelled, the module lives without a connection.
    dm.Desconectar();
    dialogs->ExpectModal("FormBaseDados", [](ui::TCustomForm& form) { form.SetModalResult(ui::mrCancel); });
    TDMDados outro(nullptr, {"-x"});
    EXPECT_FALSE(outro.Conectado());
    EXPECT_EQ(outro.GetNomeBaseSelecionada(), "");
}

TEST_F(Dados, PrimeiroUsoCriaBaseComEmpresaDeDemonstracao) {
    // The database is made once (without forced writes, for speed); a start
    // on a station with no settings then takes it and connects.
    const std::string caminho = PrepararPrimeiroUso(false);
    EXPECT_EQ(caminho.rfind(pastas.raiz + "/dadosusuario/", 0), 0u) << caminho;
    EXPECT_TRUE(rtl::FileExists(caminho));
    // The path is this user's alone, even where the machine-wide file could
    // take it.
    EXPECT_FALSE(quarv::vigia::TIniAdministrador(ArquivoIniComum()).ValueExists("Configurações", "CaminhoBD"));
    EXPECT_EQ(rtl::TIniFile(ArquivoIniComumUsuario()).ReadString("Configurações", "CaminhoBD", ""), caminho);
    TDMDados dm(nullptr, {"-x"});
    ASSERT_TRUE(dm.Conectado());
    EXPECT_TRUE(TFormCaminhoBD::Configuracao().Configurado());
    EXPECT_EQ(TFormCaminhoBD::GetStringConnection(), dm.GetCaminhoBaseDados());
    EXPECT_EQ(dm.GetCaminhoBaseDados().rfind(pastas.raiz + "/dadosusuario/", 0), 0u) << dm.GetCaminhoBaseDados();
    db::TIBSQL q(&dm.BDDados);
    CriarTransacao(q)->StartTransaction();
    q.SQL().SetText("select NOMEEMPRESA from PARAMETROS where EMPRESA = 1");
    q.ExecQuery();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Fields(0)->AsString(), "EMPRESA DEMONSTRAÇÃO");
    q.Close();
    q.Transaction()->Commit();
    EXPECT_TRUE(CPFCNPJValido(LerCNPJBaseDados(caminho, "SYSDBA", "x")));
    dm.Desconectar();
    // Already configured: nothing more is made.
    EXPECT_EQ(PrepararPrimeiroUso(), "");
}

TEST_F(Dados, PrimeiroUsoRespeitaABaseDefinidaPeloAdministrador) {
    // The administrator named the database for every user of the machine
    // (the machine-wide file can be written here): no database of the
    // user's own is made.
    quarv::vigia::ComoAdministrador([] {
        TConfiguracaoCaminhoBDIni maquina(ArquivoIniComum());
        maquina.SetTipoServidor(tsLocal);
        maquina.SetProtocolo(pbLocal);
        maquina.SetCaminhoBD(BaseTeste());
    });
    EXPECT_EQ(quarv::vigia::TIniAdministrador(ArquivoIniComum()).ReadString("Configurações", "CaminhoBD", ""), BaseTeste());
    EXPECT_FALSE(rtl::FileExists(ArquivoIniComumUsuario()));
    EXPECT_EQ(PrepararPrimeiroUso(false), "");
    EXPECT_FALSE(rtl::DirectoryExists(pastas.raiz + "/dadosusuario/Teralim Rudaziza"));
    EXPECT_EQ(TFormCaminhoBD::GetStringConnection(), BaseTeste());
}

// The administrator types the station's settings by hand in an editor that
// saves UTF-8 without a BOM, naming the list of the server's databases:
// every account of the station follows them, none gets a database of its own
// nor a setting of its own that would hide the machine's next time.
TEST_F(Dados, ConfiguracoesDaMaquinaEmUTF8ValemParaCadaConta) {
    quarv::vigia::ComoAdministrador([] {
        rtl::ForceDirectories(rtl::ExtractFileDir(ArquivoIniComum()));
        rtl::WriteFileBytes(ArquivoIniComum(), "; servidor da loja\n[Configurações]\nTipoServidor=2\n");
    });
    const std::string configAntes = std::getenv("XDG_CONFIG_HOME");
    for (const std::string conta : {"maria", "joana"}) {
        ::setenv("XDG_CONFIG_HOME", (pastas.raiz + "/" + conta + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (pastas.raiz + "/" + conta + "/dados").c_str(), 1);
        EscolherNaListaDeBases("Servidor da loja");
        {
            TDMDados dm(nullptr, {"-x"});
            EXPECT_TRUE(dm.Conectado()) << conta;
            EXPECT_EQ(dm.GetNomeBaseSelecionada(), "Servidor da loja") << conta;
        }
        EXPECT_EQ(ConfiguracaoCaminhoBD().GetTipoServidor(), tsMultiplo) << conta;
        EXPECT_FALSE(rtl::DirectoryExists(pastas.raiz + "/" + conta + "/dados")) << conta << ": no database of her own";
        EXPECT_FALSE(rtl::TIniFile(ArquivoIniComumUsuario()).ValueExists("Configurações", "TipoServidor")) << conta;
    }
    ::setenv("XDG_CONFIG_HOME", configAntes.c_str(), 1);
    quarv::vigia::ComoAdministrador([] { rtl::DeleteFile(ArquivoIniComum()); });
}

// Machine-wide settings the program cannot read are said, naming the file
// and why, and the account gets no database of its own in their place.
TEST_F(Dados, ConfiguracoesDaMaquinaIlegiveisSaoDitasSemCriarBaseDaConta) {
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("[Configura\xE7\xF5" "es]\r\nTipoServidor=2\r\n")) utf16 += std::string{c, '\0'};
    const struct {
        const char* caso;
        std::string bytes;
        const char* motivo;
    } casos[] = {
        {"UTF-16", utf16, "o arquivo está gravado em UTF-16"},
        {"seção sem acentos", "[Configuracoes]\r\nTipoServidor=1\r\nCaminhoBD=servidor:/x.fdb\r\n",
         "a chave TipoServidor está na seção [Configuracoes]"},
    };
    for (const auto& c : casos) {
        quarv::vigia::ComoAdministrador([&] {
            rtl::ForceDirectories(rtl::ExtractFileDir(ArquivoIniComum()));
            rtl::WriteFileBytes(ArquivoIniComum(), c.bytes);
        });
        dialogs->ExpectMessage(ArquivoIniComum() + " não puderam ser lidas: " + c.motivo, ui::mrOk, ui::mtError);
        {
            TDMDados dm(nullptr, {"-x"});
            EXPECT_FALSE(dm.Conectado()) << c.caso;
        }
        EXPECT_FALSE(rtl::FileExists(PastaDadosDe(NomeAplicacao()) + "DADOS/QUARV.FDB")) << c.caso;
        EXPECT_FALSE(rtl::FileExists(ArquivoIniComumUsuario())) << c.caso;
        quarv::vigia::ComoAdministrador([] { rtl::DeleteFile(ArquivoIniComum()); });
    }
    EXPECT_EQ(dialogs->Shown().size(), 2u);
}

TEST_F(Dados, InicioDoProgramaConectaAntesDaJanelaPrincipal) {
    Configurar(BaseTeste());
    bool conectado = false;
    ui::Application().Post([&] {
        conectado = DMDados && DMDados->Conectado();
        ui::Application().MainForm()->Close();
    });
    dialogs->ExpectMessage("Confirma a saída do sistema?", ui::mrYes, ui::mtConfirmation);
    EXPECT_EQ(ExecutarSistema(InicializacaoQUARVERP()), 0);
    EXPECT_TRUE(conectado);
    EXPECT_EQ(DMDados, nullptr) << "freed at the end";
}

TEST_F(Dados, SkinAusenteMostraErro) {
    Configurar(BaseTeste());
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteBool("dados.Configurações", "AtivarSkins", true);
    ini.WriteString("Configurações", "Skin", "Azul.skn");
    std::string carregado;
    const TServicosDados servicos = ServicosDados();
    ServicosDados().CarregarSkin = [&](const std::string& arquivo) { carregado = arquivo; };
    dialogs->ExpectMessage("Arquivo '" + PastaAplicacao() + "Skins/Azul.skn' não encontrado.", ui::mrOk,
                           ui::mtError);
    {
        TDMDados dm(nullptr, {"-x"});
        EXPECT_TRUE(carregado.empty());
        quarv::vigia::ComoAdministrador([&] {
            rtl::ForceDirectories(PastaAplicacao() + "Skins");
            rtl::WriteFileBytes(PastaAplicacao() + "Skins/Azul.skn", "x");
        });
        dm.AplicarSkin();
        EXPECT_EQ(carregado, PastaAplicacao() + "Skins/Azul.skn");
    }
    ServicosDados() = servicos;   // what the units registered at start-up stays
}

// QUARVERP's start-up gives the data module the windows' skin engine: the
// user's skin of "Skins/" is loaded and becomes active, as the point of
// sale's does.
TEST_F(Dados, OSkinDoUsuarioFicaAtivoNoQUARVERP) {
    Configurar(BaseTeste());
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteBool("dados.Configurações", "AtivarSkins", true);
    ini.WriteString("dados.Configurações", "Skin", "Azul.skn");
    quarv::vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(PastaAplicacao() + "Skins");
        rtl::WriteFileBytes(PastaAplicacao() + "Skins/Azul.skn", "QWidget { background: #DDEEFF; }");
    });
    const TServicosDados servicos = ServicosDados();
    TInicializacao inicio = InicializacaoQUARVERP();
    auto skin = std::find_if(inicio.Modulos.begin(), inicio.Modulos.end(),
                             [](const TInicializacao::TModulo& m) { return m.Nome == "Skin"; });
    ASSERT_NE(skin, inicio.Modulos.end());
    skin->Criar();
    {
        TDMDados dm(nullptr, {"-x"});
        EXPECT_EQ(ui::CurrentSkin(), "QWidget { background: #DDEEFF; }");
        ini.WriteBool("dados.Configurações", "AtivarSkins", false);
        dm.AplicarSkin();
        EXPECT_EQ(ui::CurrentSkin(), "") << "turned off";
    }
    skin->Liberar();
    ui::ApplySkin({});
    ServicosDados() = servicos;
}

class FakeVendas : public IModuloVendasBloqueio {
public:
    bool edicao = false;
    int numero = 0;
    std::vector<int> reafirmados;
    bool EmEdicao() const override { return edicao; }
    int NumeroPedido() const override { return numero; }
    void ReafirmarBloqueioPedido(int n) override { reafirmados.push_back(n); }
};

TEST_F(Dados, RotinasCompartilhadasEEventos) {
    Configurar(BaseTeste());
    TDMDados dm(nullptr, {"-x"});
    ASSERT_TRUE(dm.Conectado());

    // Generators and the server time.
    const int a = GenID("GEN_MENSAGENS_ID");
    EXPECT_EQ(GenID("GEN_MENSAGENS_ID", 5), a + 5);
    EXPECT_THROW(GenID("GEN_X; drop table GERAL"), rtl::Exception);
    EXPECT_LT(std::abs(DataHoraServidor() - rtl::Now()), 1.0 / 24 / 60 * 5);

    // A change-log row: supervisor 0 is stored as null, the time is the server's.
    {
        auto tr = NovaTransacao();
        tr->StartTransaction();
        GravarLogTabela(*tr, "PRODUTOS", "123", "A", 7, 0, "teste");
        GravarLogTabela(*tr, "PRODUTOS", "124", "E", 7, 3, "");
        tr->Commit();
        db::TIBSQL q(&dm.BDDados);
        CriarTransacao(q)->StartTransaction();
        q.SQL().SetText(
            "select CHAVE, TIPO, USUARIO, SUPERVISOR, TERMINAL, DATAHORA from LOG_TABELAS where TABELA = 'PRODUTOS' "
            "order by CHAVE");
        q.ExecQuery();
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldByName("TIPO")->AsString(), "A");
        EXPECT_TRUE(q.FieldByName("SUPERVISOR")->IsNull());
        EXPECT_EQ(q.FieldByName("TERMINAL")->AsString(), NomeComputador());
        EXPECT_FALSE(q.FieldByName("DATAHORA")->IsNull());
        q.Next();
        EXPECT_EQ(q.FieldByName("SUPERVISOR")->AsInteger(), 3);
        q.Close();
        q.Transaction()->Commit();
    }

    // Schema repairs.
    {
        db::TIBSQL q(&dm.BDDados);
        CriarTransacao(q)->StartTransaction();
        q.SQL().SetText("create table TESTE_REPARO (ID integer)");
        q.ExecQuery();
        q.Transaction()->Commit();
    }
    EXPECT_TRUE(CampoExiste("teste_reparo", "id"));
    EXPECT_FALSE(CampoExiste("TESTE_REPARO", "DOC"));
    CriarCampo("TESTE_REPARO", "DOC", "DM_DATA", true);
    EXPECT_TRUE(CampoExiste("TESTE_REPARO", "DOC"));
    CriarCampo("TESTE_REPARO", "DOC", "DM_CPF_CNPJ", true);   // the type changes
    {
        db::TIBSQL q(&dm.BDDados);
        CriarTransacao(q)->StartTransaction();
        q.SQL().SetText(
            "select trim(RDB$FIELD_SOURCE) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'TESTE_REPARO' and "
            "RDB$FIELD_NAME = 'DOC'");
        q.ExecQuery();
        EXPECT_EQ(q.Fields(0)->AsString(), "DM_CPF_CNPJ");
        q.Close();
        q.Transaction()->Commit();
    }
    EXPECT_NO_THROW(CriarCampo("NAO_EXISTE", "X", "DM_DATA", false));
    EXPECT_THROW(CriarCampo("NAO_EXISTE", "X", "DM_DATA", true), rtl::Exception);
    EXPECT_THROW(CriarCampo("TESTE_REPARO", "X", "DM_DATA'; drop", true), rtl::Exception);

    const std::string corpo = "select ID, DOC\r\nfrom TESTE_REPARO";
    const std::string corpoComBrancos = "\r\n  " + corpo + "\r\n";
    CriarView("V_TESTE_REPARO", {"ID", "DOCUMENTO"}, corpoComBrancos, true);
    EXPECT_TRUE(CampoExiste("V_TESTE_REPARO", "DOCUMENTO"));
    {
        // The server keeps the body without its surrounding blanks: that is
        // what the next call compares with, so it finds the view up to date.
        db::TIBSQL q(&dm.BDDados);
        CriarTransacao(q)->StartTransaction();
        q.SQL().SetText(
            "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'V_TESTE_REPARO' and RDB$VIEW_SOURCE = "
            ":FONTE");
        q.ParamByName("FONTE")->SetAsString(corpo);
        q.ExecQuery();
        EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
        q.Close();
        q.Transaction()->Commit();
    }
    CriarView("V_TESTE_REPARO", {}, "select ID from TESTE_REPARO", true);
    EXPECT_FALSE(CampoExiste("V_TESTE_REPARO", "DOCUMENTO"));
    EXPECT_THROW(CriarView("V_TESTE_REPARO", {}, "select nada from lugar", true), rtl::Exception);

    // The company's CNPJ through a connection of its own.
    {
        db::TIBSQL q(&dm.BDDados);
        CriarTransacao(q)->StartTransaction();
        q.SQL().SetText("update PARAMETROS set CNPJ = '11.222.333/0001-81' where EMPRESA = 1");
        q.ExecQuery();
        q.Transaction()->Commit();
    }
    EXPECT_EQ(LerCNPJBaseDados(BaseTeste(), "SYSDBA", "x"), "11.222.333/0001-81");

    // Events reach the registered reactions on the loop; one unregistered does nothing.
    int autorizacoes = 0, recargas = 0, agenda = 0, mensagens = 0;
    const TServicosDados servicos = ServicosDados();
    ServicosDados().VerificarAutorizacoesPendentes = [&] { ++autorizacoes; };
    ServicosDados().RecarregarAutorizacoes = [&] { ++recargas; };
    ServicosDados().VerificarAgendaCobranca = [&] { ++agenda; };
    ServicosDados().ReceberMensagem = [&] { return ++mensagens < 3; };
    FakeVendas editando, parado;
    editando.edicao = true;
    editando.numero = 41;
    RegistrarModuloVendas(&editando);
    RegistrarModuloVendas(&parado);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ui::Application().ProcessMessages();

    GerarEvento(EventoNovaAutorizacao);
    EXPECT_TRUE(Esperar([&] { return autorizacoes == 1; }));
    EXPECT_EQ(recargas, 1);
    GerarEvento(EventoModAgenda);
    EXPECT_TRUE(Esperar([&] { return agenda == 1; }));
    GerarEvento(EventoNovaMensagem);
    EXPECT_TRUE(Esperar([&] { return mensagens == 3; })) << "shown until none is left";
    GerarEvento(EventoSessao);
    EXPECT_TRUE(Esperar([&] { return !editando.reafirmados.empty(); }));
    EXPECT_EQ(editando.reafirmados, std::vector<int>{41});
    EXPECT_TRUE(parado.reafirmados.empty());
    GerarEvento(EventoFechar);   // no countdown registered: nothing happens
    ui::Application().ProcessMessages();
    RemoverModuloVendas(&editando);
    RemoverModuloVendas(&parado);
    ServicosDados() = servicos;

    // A failed post is logged and the caller goes on.
    dm.Desconectar();
    EXPECT_NO_THROW(GerarEvento(EventoSessao));
}

}  // namespace

namespace {

double AgoraUTC() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 + 25569.0;
}

std::vector<std::string> LinhaDe(db::TIBDatabase& bd, const std::string& sql) {
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();   // transaction by hand: a read whose transaction is told the shop's clock
    q.SQL().SetText(sql);
    q.ExecQuery();
    std::vector<std::string> r;
    for (int i = 0; i < q.FieldCount(); ++i) r.push_back(q.Fields(i)->AsString());
    q.Close();
    tr.Commit();
    return r;
}

// The shop in the zone fuso (hours from UTC), the station's clock the given
// minutes off the server's (the embedded engine: the machine's clock).
void ConferirRelogioLoja(db::TIBDatabase& bd, double fuso, int minutos) {
    SCOPED_TRACE("loja em UTC" + std::to_string(fuso) + ", estação " + std::to_string(minutos) + " min");
    RegistrarRelogioLoja([fuso](db::TIBDatabase&) { return rtl::TDateTime(AgoraUTC() + fuso / 24.0); });
    RegistrarRelogioEstacao([minutos] { return rtl::TDateTime(AgoraUTC() + minutos / (24.0 * 60)); });
    struct Volta {
        db::TIBDatabase& bd;
        ~Volta() {
            RegistrarRelogioEstacao(nullptr);
            RegistrarRelogioLoja({});
            bd.AfterStartTransaction = nullptr;
        }
    } volta{bd};
    AcertarRelogioLoja(bd);

    const double loja = AgoraUTC() + fuso / 24.0;
    const std::vector<std::string> agora = LinhaDe(bd, "select datediff(second from cast('1899-12-30' as timestamp) to "
                                                       "AGORA_LOJA()), datediff(day from cast('1899-12-30' as date) "
                                                       "to DIA_LOJA()) from RDB$DATABASE");
    const double agoraLoja = std::stod(agora[0]) / 86400.0;
    EXPECT_NEAR(agoraLoja, loja, 60.0 / 86400.0) << "the shop's instant, not half an hour off";
    EXPECT_EQ(std::stod(agora[1]), std::floor(agoraLoja)) << "its day";
    const double minutosDoDia = (loja - std::floor(loja)) * 24 * 60;
    if (minutosDoDia > 2 && minutosDoDia < 24 * 60 - 2) {
        EXPECT_EQ(std::stod(agora[1]), std::floor(loja)) << "the shop's day";
    }
    EXPECT_NEAR(double(AgoraLoja(&bd)), loja, 60.0 / 86400.0);

    const std::vector<std::string> log = LinhaDe(
        bd, "select datediff(second from cast('1899-12-30' as timestamp) to DATAHORA) from LOG_TABELAS where ID = "
            "(select ID_LOG from SP_GERALOG('TESTE_RELOGIO', 'I', '1', 1, null, 'T', null, ''))");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NEAR(std::stod(log[0]) / 86400.0, loja, 60.0 / 86400.0) << "the change log on the shop's clock";
}

}  // namespace

// The shop's clock is the server's moved to the company's state's zone, told
// each transaction: a station some minutes ahead of its server or behind it
// books the shop's instant and day all the same (its minutes move nothing, at
// 23:45 of a month's last day as at noon: the test runs then too), and the
// change log is stamped on the shop's clock, not the server's. The shop's
// zone is other than the machine's, whichever that is, and then the
// machine's own (a shop in São Paulo whose server is there too).
TEST(RelogioLoja, UmaEstacaoMinutosForaDoServidorContaOMomentoDaLojaEOHistoricoTambem) {
    db::TIBDatabase bd;
    teste::AbrirBaseNova(bd, "relogio-loja.fdb");
    const double zonaMaquina = std::round((rtl::UTCToLocal(AgoraUTC()) - AgoraUTC()) * 24.0);
    for (const double fuso : {zonaMaquina == -3 ? -5.0 : -3.0, zonaMaquina})   // Acre, else São Paulo
        for (const int minutos : {10, 20, -20, 25})
            ConferirRelogioLoja(bd, fuso, minutos);
}

namespace {

// The two clocks a message names, in its order ("dd/mm/yyyy hh:nn:ss").
std::vector<double> RelogiosDaMensagem(const std::string& m) {
    std::vector<double> r;
    for (size_t i = m.find('('); i != std::string::npos; i = m.find('(', i + 1)) {
        rtl::TDateTime d = 0;
        if (rtl::TryStrToDateTime(m.substr(i + 1, 19), d)) r.push_back(d);
    }
    return r;
}

class RelogioEstacao : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        teste::AbrirBaseNova(bd, std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".fdb");
        // The station in the shop's zone, as a shop's is.
        RegistrarRelogioLoja([z = zonaMaquina](db::TIBDatabase&) { return rtl::TDateTime(AgoraUTC() + z / 24); });
    }
    void TearDown() override {
        RegistrarRelogioEstacao(nullptr);
        RegistrarRelogioLoja({});
        bd.AfterStartTransaction = nullptr;
        bd.BeforeCommit = nullptr;
        ui::UiTest::TearDown();
    }
    // The station's clock `segundos` off the server's (the embedded engine:
    // the machine's clock), the connection told as a program's is.
    void Estacao(double segundos) {
        RegistrarRelogioEstacao([segundos] { return rtl::TDateTime(AgoraUTC() + segundos / 86400.0); });
        AcertarRelogioLoja(bd);
    }
    // A payable typed at the station: the error of the database, "" when stored.
    std::string Lancar(int id) {
        try {
            LinhaDe(bd, "insert into PAGAR (ID, NUMERO_DOCUMENTO, NOME_CREDOR, DATAEMISSAO, DATALANCTO, DATAVENCTO, "
                        "VALOR) values (" + std::to_string(id) + ", 'NF-" + std::to_string(id) + "', 'ENERGIA', "
                        "DIA_LOJA(), DIA_LOJA(), DIA_LOJA() + 10, 50)");
        } catch (const db::EIBError& e) {
            const auto recusa = RecusaDoBanco(e);
            return recusa ? *recusa : std::string("?") + e.what();
        }
        return {};
    }
    std::string Contagem() { return LinhaDe(bd, "select count(*) from PAGAR")[0]; }
    // The machine's zone, hours from UTC.
    const double zonaMaquina = std::round((rtl::UTCToLocal(AgoraUTC()) - AgoraUTC()) * 24.0);
    // The station `fora` seconds off its server, past the limit: told so at
    // login and its payable refused, each naming both clocks, nothing stored.
    void ConferirRecusada(double fora, int id) {
        SCOPED_TRACE(fora);
        const double segundo = 1.0 / 86400;
        const std::string antes = Contagem();
        Estacao(fora);
        for (const std::string& texto : {AvisoRelogioEstacao(RelogioDaEstacao(&bd)), Lancar(id)}) {
            EXPECT_NE(texto.find("está a mais de 30 minutos do relógio do servidor"), std::string::npos) << texto;
            EXPECT_NE(texto.find("nada que mova dinheiro é gravado nesta estação"), std::string::npos) << texto;
            const std::vector<double> relogios = RelogiosDaMensagem(texto);
            ASSERT_EQ(relogios.size(), 2u) << texto;
            EXPECT_NEAR(relogios[0], rtl::Now() + fora * segundo, 3 * segundo) << texto;
            EXPECT_NEAR(relogios[1], rtl::Now(), 3 * segundo) << texto;
        }
        EXPECT_EQ(Contagem(), antes) << "nothing booked";
    }
    db::TIBDatabase bd;
};

// A station more than five minutes off its server is told so, naming both
// clocks, at login and after each save of money, which it keeps; one more
// than thirty minutes off, or a day off, books no money: the row of money
// refuses it, naming both clocks, and nothing is stored. Two minutes off
// are told nothing.
TEST_F(RelogioEstacao, UmaEstacaoForaDoServidorEhAvisadaEAlemDoLimiteNadaGravaDeDinheiro) {
    const double segundo = 1.0 / 86400;
    Estacao(120);
    EXPECT_EQ(AvisoRelogioEstacao(RelogioDaEstacao(&bd)), "");
    EXPECT_EQ(Lancar(1), "");
    ui::Application().ProcessMessages();

    Estacao(6 * 60);
    const TRelogioEstacao seis = RelogioDaEstacao(&bd);
    EXPECT_TRUE(seis.Contado);
    EXPECT_NEAR(seis.Segundos, 360, 2);
    const std::string aviso = AvisoRelogioEstacao(seis);
    EXPECT_NE(aviso.find("6 minutos adiantado em relação ao relógio do servidor"), std::string::npos) << aviso;
    std::vector<double> relogios = RelogiosDaMensagem(aviso);
    ASSERT_EQ(relogios.size(), 2u) << aviso;
    EXPECT_NEAR(relogios[0], rtl::Now() + 360 * segundo, 3 * segundo) << aviso;
    EXPECT_NEAR(relogios[1], rtl::Now(), 3 * segundo) << aviso;
    dialogs->ExpectMessage("6 minutos adiantado", ui::mrOk, ui::mtWarning);
    AvisarRelogioEstacao(&bd);
    // Saved, and told after the save.
    dialogs->ExpectMessage("6 minutos adiantado", ui::mrOk, ui::mtWarning);
    EXPECT_EQ(Lancar(2), "");
    ui::Application().ProcessMessages();
    EXPECT_EQ(Contagem(), "2");
    Estacao(-7 * 60);
    EXPECT_NE(AvisoRelogioEstacao(RelogioDaEstacao(&bd)).find("7 minutos atrasado"), std::string::npos);

    for (const double fora : {31.0 * 60, -31.0 * 60, 86400.0, -86400.0}) ConferirRecusada(fora, 3);
    EXPECT_EQ(Contagem(), "2");
    // Its clock set, it books again.
    Estacao(0);
    EXPECT_EQ(Lancar(3), "");
    EXPECT_EQ(Contagem(), "3");
    // A connection told nothing (a tool's) is refused nothing.
    bd.AfterStartTransaction = nullptr;
    bd.BeforeCommit = nullptr;
    AcertarRelogioLoja(bd, DataHoraServidor(&bd));
    RegistrarRelogioEstacao([] { return rtl::TDateTime(AgoraUTC() + 1); });
    EXPECT_EQ(Lancar(4), "");
}

// A station in the shop's zone whose clock is a whole hour or more off a
// server in that zone (a clock set an hour wrong, a summer time still kept)
// is no server in another zone: it is told at login and refused at its
// first money row, naming both clocks, and nothing is stored.
TEST_F(RelogioEstacao, UmaEstacaoHorasForaDeUmServidorNoFusoDaLojaEhRecusada) {
    for (const double fora : {3600.0, 61.0 * 60, -3600.0, 7200.0}) ConferirRecusada(fora, 20);
    EXPECT_EQ(Contagem(), "0");
    Estacao(0);
    EXPECT_EQ(Lancar(20), "");
}

// A station whose own zone is not the shop's state's, by whole hours, is
// told so at login, naming both clocks and its zone, and books its money on
// the shop's clock: its clock right in that zone (a zone set wrong, or a
// station in another state), or set by hand to the shop's hour (its zone
// keeping an old summer time: then the server seems in the station's zone).
// A station in the shop's zone is told nothing of it.
TEST_F(RelogioEstacao, UmaEstacaoDeOutroFusoEhAvisadaNomeandoOsDoisRelogios) {
    const double segundo = 1.0 / 86400;
    int id = 30;
    for (const double horas : {1.0, -1.0, 2.0})
        for (const bool aMao : {false, true}) {
            SCOPED_TRACE(std::to_string(horas) + (aMao ? " (acertado à mão)" : ""));
            // The shop `horas` behind the station's zone.
            const double zonaLoja = zonaMaquina - horas;
            RegistrarRelogioLoja([zonaLoja](db::TIBDatabase&) { return rtl::TDateTime(AgoraUTC() + zonaLoja / 24); });
            Estacao(aMao ? -horas * 3600 : 0);
            const double loja = AgoraUTC() + (zonaMaquina - horas) / 24 - (aMao ? horas / 24 : 0);
            const std::string aviso = AvisoRelogioEstacao(RelogioDaEstacao(&bd));
            const std::string fuso = rtl::Format("(UTC%s%.2d:00)", {zonaMaquina < 0 ? "-" : "+",
                                                                    static_cast<int>(std::abs(zonaMaquina))});
            EXPECT_NE(aviso.find(std::string(std::abs(horas) == 1 ? "1 hora " : "2 horas ") +
                                 (horas > 0 ? "adiantado" : "atrasado") + " em relação ao relógio da loja"),
                      std::string::npos)
                << aviso;
            EXPECT_NE(aviso.find("o fuso horário desta estação " + fuso + " não é o da loja"), std::string::npos)
                << aviso;
            const std::vector<double> relogios = RelogiosDaMensagem(aviso);
            ASSERT_EQ(relogios.size(), 2u) << aviso;
            EXPECT_NEAR(relogios[0], rtl::Now() - (aMao ? horas / 24 : 0), 3 * segundo) << aviso;
            EXPECT_NEAR(relogios[1], loja, 3 * segundo) << aviso;
            EXPECT_NEAR(double(AgoraLoja(&bd)), loja, 3 * segundo) << "the shop's clock the notice names";
            dialogs->ExpectMessage("não é o da loja", ui::mrOk, ui::mtWarning);
            AvisarRelogioEstacao(&bd);
            EXPECT_EQ(Lancar(++id), "") << "told, not refused";
            ui::Application().ProcessMessages();
        }
    // In the shop's zone, nothing.
    RegistrarRelogioLoja([z = zonaMaquina](db::TIBDatabase&) { return rtl::TDateTime(AgoraUTC() + z / 24); });
    Estacao(0);
    EXPECT_EQ(AvisoRelogioEstacao(RelogioDaEstacao(&bd)), "");
}

// A server in a zone of half an hour (India's, five and a half hours from a
// station whose clock is right) is taken as it is: the shop's clock is the
// shop's instant, not half an hour off, and the station is told nothing.
TEST_F(RelogioEstacao, UmServidorNumFusoDeMeiaHoraEhTomadoComoEh) {
    int id = 10;
    for (const double meia : {5.5 * 3600, -3.5 * 3600, 5.75 * 3600}) {
        SCOPED_TRACE(meia);
        // The server's clock as the station sees it: `meia` from its own.
        Estacao(-meia);
        const double loja = AgoraUTC() - meia / 86400.0 + zonaMaquina / 24;
        EXPECT_NEAR(double(AgoraLoja(&bd)), loja, 2.0 / 86400);
        EXPECT_EQ(AvisoRelogioEstacao(RelogioDaEstacao(&bd)), "");
        EXPECT_EQ(Lancar(++id), "");
    }
}

}  // namespace
