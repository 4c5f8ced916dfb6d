#pragma once
// Test helpers of the backup routines: a small company database and the
// maker's backup-log service faked on loopback. Include only from tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/Funcoes.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "schema/Esquema.h"

namespace quarv::teste {

// Fills a new database (connected) with PARAMETROS holding the company's
// CNPJ, and closes it; its path.
inline std::string PreencherBancoEmpresa(db::TIBDatabase& bd, const std::string& cnpj) {
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText("create table PARAMETROS (EMPRESA integer not null, CNPJ varchar(18))");
    q.ExecQuery();
    tr.Commit();
    tr.StartTransaction();
    q.SQL().SetText("insert into PARAMETROS (EMPRESA, CNPJ) values (1, :CNPJ)");
    q.ParamByName("CNPJ")->SetAsString(cnpj);
    q.ExecQuery();
    tr.Commit();
    const std::string caminho = bd.DatabaseName;
    bd.Close();
    return caminho;
}

// A database in the test folder holding PARAMETROS with the company's CNPJ;
// its path.
inline std::string CriarBancoEmpresa(const std::string& nome, const std::string& cnpj) {
    db::TIBDatabase bd;
    db::test::CreateTestDatabase(bd, nome);
    return PreencherBancoEmpresa(bd, cnpj);
}

// The private Firebird server on loopback that scripts/test-services.sh
// starts; Servidor is empty when none runs (the tests that need it skip).
struct TServidorFirebirdTeste {
    std::string Servidor;     // "127.0.0.1/port"
    std::string PastaDados;   // where it may keep databases
    std::string Usuario, Senha;
};
inline TServidorFirebirdTeste ServidorFirebirdTeste() {
    auto v = db::test::ServerSettings();
    return {v["QUARV_FB_SERVER"], v["QUARV_FB_DATA"], v["QUARV_FB_USER"], v["QUARV_FB_PASSWORD"]};
}

// A company database on that server (replacing one of the same name); its
// path as the programs name it ("127.0.0.1/port:/folder/name").
inline std::string CriarBancoEmpresaServidor(const TServidorFirebirdTeste& s, const std::string& nome,
                                             const std::string& cnpj) {
    const std::string arquivo = s.PastaDados + "/" + nome;
    std::filesystem::remove(arquivo);
    db::TIBDatabase bd;
    bd.DatabaseName = s.Servidor + ":" + arquivo;
    bd.Params().Add("user_name=" + s.Usuario);
    bd.Params().Add("password=" + s.Senha);
    bd.Params().Add("lc_ctype=ISO8859_1");
    bd.Params().Add("page_size=8192");
    bd.CreateDatabase();
    return PreencherBancoEmpresa(bd, cnpj);
}

// A new schema database in the test folder (replacing one of the same
// name), connected through bd.
inline std::string CriarBaseEsquemaTeste(const std::string& nome, db::TIBDatabase& bd) {
    const std::string caminho = db::test::TempFolder() + "/" + nome;
    std::filesystem::remove(caminho);
    TOpcoesBaseDados o;
    o.GravacaoForcada = false;
    CriarBaseDados(caminho, o);
    bd.DatabaseName = caminho;
    db::test::SetTestParams(bd);
    bd.Open();
    return caminho;
}

// A station of the business program on a schema database of its own whose
// company has the CNPJ: the main data module connected to it while the
// object lives (inside the test's temporary folders).
class TEstacaoTeste {
public:
    TEstacaoTeste(const std::string& nome, const std::string& cnpj) {
        db::TIBDatabase bd;
        caminho = CriarBaseEsquemaTeste(nome, bd);
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText("update PARAMETROS set CNPJ = :CNPJ where EMPRESA = 1");
        q.ParamByName("CNPJ")->SetAsString(cnpj);
        q.ExecQuery();
        tr.Commit();
        bd.Close();
        auto& c = TFormCaminhoBD::Configuracao();
        c.SetTipoServidor(tsLocal);
        c.SetProtocolo(pbLocal);
        c.SetCaminhoBD(caminho);
        dm = std::make_unique<TDMDados>(nullptr, std::vector<std::string>{"-x"});
    }
    std::string caminho;
    std::unique_ptr<TDMDados> dm;
};

// "/ws/WsLogBackup.php" on 127.0.0.1, made the program's web-services address
// (machine-wide INI of the program, in the folder the test gives).
class TServicoLogBackupFalso {
public:
    explicit TServicoLogBackupFalso(const std::string& pastaTeste) {
        servidor.Rota("POST", "/ws/WsLogBackup.php", [this](const net::teste::TRequisicaoTeste& r) {
            std::lock_guard<std::mutex> l(m_);
            relatos_.push_back(r);
            return net::teste::TRespostaTeste{};
        });
        const std::string pem = pastaTeste + "/autoridade.pem";
        rtl::WriteFileBytes(pem, net::teste::TServidorTeste::Autoridade().CertPem);
        quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
        comum.WriteString("ServicosWeb", "Endereco", servidor.Url(""));
        comum.WriteString("ServicosWeb", "Autoridades", pem);
    }
    std::vector<net::teste::TRequisicaoTeste> Relatos() {
        std::lock_guard<std::mutex> l(m_);
        return relatos_;
    }
    net::teste::TServidorTeste servidor;

private:
    std::mutex m_;
    std::vector<net::teste::TRequisicaoTeste> relatos_;
};

}  // namespace quarv::teste
