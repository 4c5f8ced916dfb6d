#include "common/Credenciais.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "common/BackupTeste.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "schema/Esquema.h"

using namespace quarv;

namespace {

// A station at its first start: none of the test program's keys. (These
// tests are about the key a start makes in the machine-wide folder: that
// folder is not watched here.)
class Credenciais : public teste::PastasTemporarias {
protected:
    void SetUp() override {
        vigia::Esquecer(maquina);
        rtl::DeleteFile(ArquivoChaveCredenciaisMaquina());
        rtl::DeleteFile(ArquivoChaveCredenciaisUsuario());
    }
    static mode_t Modo(const std::string& arquivo) {
        struct stat st {};
        return ::stat(arquivo.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
};

// The first start makes the key: beside the machine-wide settings, read by
// the folder's group, where the user may write there; in the user's own
// folder, the user's alone, where not (a file where the folder should be
// binds root as well). The next starts keep it; programs starting at once
// end with one key.
TEST_F(Credenciais, AChaveEFeitaNoPrimeiroInicioEGuardadaForaDaBase) {
    const std::string pastaMaquina = ExtractFileDir(ArquivoChaveCredenciaisMaquina());
    rtl::ForceDirectories(pastaMaquina);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(pastaMaquina.c_str(), static_cast<uid_t>(-1), 65534), 0);
    }

    const std::string arquivo = GarantirChaveCredenciais();
    EXPECT_EQ(arquivo, ArquivoChaveCredenciaisMaquina());
    const std::string chave = rtl::ReadFileBytes(arquivo);
    EXPECT_EQ(rtl::Trim(chave).size(), 64u);
    EXPECT_EQ(rtl::HexDecode(rtl::Trim(chave)).size(), 32u);
    EXPECT_EQ(Modo(arquivo), 0640u) << "the owner and the folder's group";
    if (root) {
        struct stat st {};
        ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, 65534u) << "the folder's group";
    }
    EXPECT_EQ(GarantirChaveCredenciais(), arquivo);
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), chave) << "kept at the next start";
    EXPECT_FALSE(rtl::FileExists(ArquivoChaveCredenciaisUsuario()));

    // A machine-wide folder that cannot be made: the user's own key.
    rtl::DeleteTree(maquina);
    rtl::WriteFileBytes(maquina, "");
    EXPECT_EQ(GarantirChaveCredenciais(), ArquivoChaveCredenciaisUsuario());
    EXPECT_EQ(Modo(ArquivoChaveCredenciaisUsuario()), 0600u);
    EXPECT_NE(rtl::ReadFileBytes(ArquivoChaveCredenciaisUsuario()), chave);
    const std::string propria = rtl::ReadFileBytes(ArquivoChaveCredenciaisUsuario());
    // The folder made later (the user given its group): the machine key is
    // made then, though she has a key of her own, which stays.
    rtl::DeleteFile(maquina);
    EXPECT_EQ(GarantirChaveCredenciais(), ArquivoChaveCredenciaisMaquina());
    EXPECT_EQ(Modo(ArquivoChaveCredenciaisMaquina()), 0640u);
    EXPECT_EQ(rtl::ReadFileBytes(ArquivoChaveCredenciaisUsuario()), propria);

    // Four programs starting at once.
    rtl::DeleteTree(maquina);
    rtl::DeleteFile(maquina);
    rtl::DeleteFile(ArquivoChaveCredenciaisUsuario());
    std::vector<pid_t> filhos;
    for (int i = 0; i < 4; ++i) {
        const pid_t p = ::fork();
        if (p == 0) {
            try {
                GarantirChaveCredenciais();
                ::_exit(0);
            } catch (...) {
                ::_exit(1);
            }
        }
        filhos.push_back(p);
    }
    for (pid_t p : filhos) {
        int status = 0;
        ::waitpid(p, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(rtl::FileExists(ArquivoChaveCredenciaisMaquina()));
    EXPECT_TRUE(rtl::FindFiles(ExtractFileDir(ArquivoChaveCredenciaisMaquina()), ".credenciais*").empty())
        << "no half-made key is left";
}

// Sealed by default; the older forms still read; a key made later
// machine-wide leaves readable what the user's own key sealed; without the
// key (a copy of the settings or of the database elsewhere) nothing reads,
// and the message says where the key belongs.
TEST_F(Credenciais, SegredosSeladosPorPadraoELidosComAsChavesDaEstacao) {
    rtl::DeleteTree(maquina);
    rtl::WriteFileBytes(maquina, "");   // the user's own key first, said in the log
    const std::string doUsuario = CodificarSegredo("senha-do-smtp");
    EXPECT_TRUE(SegredoSelado(doUsuario)) << doUsuario;
    const std::string avisoProprio = "[A] Chave das credenciais: " + TextoChaveDoUsuario();
    for (const std::string& parte : {ArquivoChaveCredenciaisUsuario(), ArquivoChaveCredenciaisMaquina(),
                                     std::string("adduser ")})
        EXPECT_NE(avisoProprio.find(parte), std::string::npos) << parte << "\n" << avisoProprio;
    EXPECT_NE(rtl::ReadFileBytes(ArquivoLog({}, rtl::Now())).find(avisoProprio), std::string::npos);
    EXPECT_EQ(doUsuario.find("senha-do-smtp"), std::string::npos);
    EXPECT_NE(CodificarSegredo("senha-do-smtp"), doUsuario) << "a fresh nonce each time";
    EXPECT_EQ(DecodificarSegredo(doUsuario), "senha-do-smtp");
    EXPECT_EQ(CodificarSegredo(""), "");

    struct Antigo {
        std::string armazenado, lido;
        bool senha;   // read as a password (an unmarked value is the codec's)
    } const antigos[] = {
        {"{qv1}" + CodificarTexto("Zé 1"), "Zé 1", false},
        {"em claro", "em claro", false},
        {CodificarTexto("pfx"), "pfx", true},
        {"{qv1}" + CodificarTexto("pfx"), "pfx", true},
    };
    for (const Antigo& a : antigos) {
        EXPECT_FALSE(SegredoSelado(a.armazenado)) << a.armazenado;
        EXPECT_EQ(a.senha ? DecodificarSenhaArmazenada(a.armazenado) : DecodificarSegredo(a.armazenado), a.lido);
    }

    // The administrator's first start makes the machine-wide key later: it
    // seals from then on, and what the user's key sealed still reads.
    rtl::DeleteFile(maquina);
    ::setenv("XDG_CONFIG_HOME", (raiz + "/administrador").c_str(), 1);
    EXPECT_EQ(GarantirChaveCredenciais(), ArquivoChaveCredenciaisMaquina());
    ::setenv("XDG_CONFIG_HOME", usuario.c_str(), 1);
    const std::string daMaquina = CodificarSegredo("outra");
    EXPECT_EQ(DecodificarSegredo(daMaquina), "outra");
    EXPECT_EQ(DecodificarSegredo(doUsuario), "senha-do-smtp");
    rtl::DeleteFile(ArquivoChaveCredenciaisUsuario());
    EXPECT_EQ(DecodificarSegredo(daMaquina), "outra");
    EXPECT_THROW(DecodificarSegredo(doUsuario), rtl::Exception) << "a key this station lacks";
    std::string mexido = daMaquina;
    mexido[8] = mexido[8] == 'A' ? 'B' : 'A';
    EXPECT_THROW(DecodificarSegredo(mexido), rtl::Exception) << "a changed value";
    rtl::DeleteFile(ArquivoChaveCredenciaisMaquina());
    try {
        DecodificarSegredo(daMaquina);
        ADD_FAILURE() << "read without any key";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find(ArquivoChaveCredenciaisMaquina()), std::string::npos) << e.Message();
    }
    const std::string lacrado = CodificarSegredo("outra");   // a key again

    // A key set by hand in the machine-wide INI seals first; the files' keys
    // still read.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("Configurações", "ChaveCredenciais", std::string(64, 'a'));
    const std::string doIni = CodificarSegredo("x");
    EXPECT_EQ(DecodificarSegredo(doIni), "x");
    EXPECT_EQ(DecodificarSegredo(lacrado), "outra");
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).DeleteKey("Configurações", "ChaveCredenciais");
    EXPECT_THROW(DecodificarSegredo(doIni), rtl::Exception);

    // A machine key that is there but cannot be read (another account's, out
    // of this user's reach; a folder in its place binds root as well) locks
    // nobody out: the user's own key is made, seals what this user types and
    // opens it; what the machine key sealed says why it does not open and
    // what the administrator does, and the log says it once.
    rtl::DeleteFile(ArquivoChaveCredenciaisUsuario());
    rtl::DeleteFile(ArquivoChaveCredenciaisMaquina());
    rtl::ForceDirectories(ArquivoChaveCredenciaisMaquina());
    EXPECT_EQ(GarantirChaveCredenciais(), ArquivoChaveCredenciaisUsuario());
    EXPECT_EQ(Modo(ArquivoChaveCredenciaisUsuario()), 0600u);
    const std::string proprio = CodificarSegredo("y");
    EXPECT_EQ(DecodificarSegredo(proprio), "y");
    try {
        DecodificarSegredo(lacrado);
        ADD_FAILURE() << "read without the machine key";
    } catch (const rtl::Exception& e) {
        for (const std::string& parte : {"A chave das credenciais deste computador (" +
                                             ArquivoChaveCredenciaisMaquina() + ") não pode ser lida pelo usuário",
                                         std::string("chmod 0640"), std::string("adduser ")})
            EXPECT_NE(e.Message().find(parte), std::string::npos) << parte << "\n" << e.Message();
    }
    EXPECT_EQ(GarantirChaveCredenciais(), ArquivoChaveCredenciaisUsuario());
    const std::string log = rtl::ReadFileBytes(ArquivoLog({}, rtl::Now()));
    size_t avisos = 0;
    for (size_t i = log.find("[A] Chave das credenciais: A chave das credenciais deste computador");
         i != std::string::npos; i = log.find("[A] Chave das credenciais:", i + 1))
        ++avisos;
    EXPECT_EQ(avisos, 1u) << log;
    EXPECT_EQ(log.find("[E] Chave das credenciais"), std::string::npos) << log;
}

// Every stored credential written as the programs write them, on a new
// database: a copy of its file holds none of them in any form the programs
// could read without the installation's key, and no row of the settings
// decodes to one, by any of the programs' codecs, once the key is gone.
TEST_F(Credenciais, UmaCopiaDaBaseNaoGuardaCredencialLegivel) {
    db::TIBDatabase bd;
    const std::string caminho = teste::CriarBaseEsquemaTeste("credenciais.fdb", bd);

    // Each secret distinct, with no character repeated in a row (kept as
    // written in the database's pages).
    std::vector<std::string> segredos;
    auto segredo = [&](const std::string& nome) {
        segredos.push_back("Sgr" + nome + "x9Qw");
        return segredos.back();
    };
    {
        TParametros par(&bd);
        int n = 0;
        const TPropriedade* p = Propriedades(n);
        int gravados = 0;
        for (int i = 0; i < n; ++i)
            if ((p[i].Tipo == TTipoPropriedade::Senha || p[i].Tipo == TTipoPropriedade::Segredo) &&
                p[i].Armazem != TArmazemPropriedade::Empresa && p[i].TipoGravacao >= 0) {
                par.Gravar(p[i], rtl::Variant(segredo(p[i].Nome)));
                ++gravados;
            }
        EXPECT_GE(gravados, 6) << "certificate, CSRT, CSC, NFS-e, SIEG and SMTP";
        auto pix = GetConfiguracaoPIX(3, &bd);
        pix->SetClientSecret(segredo("PixCS"));
        pix->SetAccessKey(segredo("PixAK"));
        pix->SetChavePrivada(segredo("PixPK"));
        pix->Gravar(3, &bd);
        auto boleto = GetConfiguracaoBoleto(3, "17", 1, "123", &bd);
        boleto->SetClientSecret(segredo("BolCS"));
        boleto->Gravar(3, "17", 1, "123", &bd);
    }
    bd.Close();

    // The file's bytes: no secret as written, as the older codec or Base64
    // would keep it.
    const std::string bytes = rtl::ReadFileBytes(caminho);
    for (const std::string& s : segredos) {
        SCOPED_TRACE(s);
        EXPECT_EQ(bytes.find(s), std::string::npos);
        EXPECT_EQ(bytes.find(CodificarTexto(s).substr(1)), std::string::npos);
        EXPECT_EQ(bytes.find(rtl::Base64Encode(s).substr(0, 12)), std::string::npos);
    }

    // The copy on a station without the key: every settings row, through
    // every decoder the programs have, gives none of them.
    rtl::DeleteFile(ArquivoChaveCredenciaisMaquina());
    rtl::DeleteFile(ArquivoChaveCredenciaisUsuario());
    bd.Open();
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText("select NOME, VALOR from CONFIGURACAO");
    int selados = 0;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const std::string nome = q.Fields(0)->AsString(), valor = q.Fields(1)->AsString();
        std::set<std::string> lidos = {valor};
        for (auto decodificar : {&DecodificarSegredo, &DecodificarSenhaArmazenada}) {
            try {
                lidos.insert(decodificar(valor));
            } catch (const rtl::Exception&) {
            }
        }
        for (size_t corte : {size_t(0), size_t(5)}) {
            if (valor.size() <= corte) continue;
            try {
                lidos.insert(DecodificarTexto(valor.substr(corte)));
            } catch (const rtl::Exception&) {
            }
            try {
                lidos.insert(rtl::Base64Decode(valor.substr(corte)));
            } catch (const rtl::Exception&) {
            }
        }
        if (SegredoSelado(valor)) ++selados;
        for (const std::string& lido : lidos)
            for (const std::string& s : segredos) EXPECT_EQ(lido.find(s), std::string::npos) << nome << " = " << valor;
    }
    tr.Commit();
    bd.Close();
    EXPECT_EQ(selados, static_cast<int>(segredos.size()));
}

}  // namespace
