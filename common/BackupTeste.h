#pragma once
// Test helpers of the backup routines: a small company database and the
// maker's backup-log service faked on loopback. Include only from tests.
#include <mutex>
#include <string>
#include <vector>

#include "common/Funcoes.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"

namespace quarv::teste {

// A database in the test folder holding PARAMETROS with the company's CNPJ;
// its path.
inline std::string CriarBancoEmpresa(const std::string& nome, const std::string& cnpj) {
    db::TIBDatabase bd;
    db::test::CreateTestDatabase(bd, nome);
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
        rtl::TIniFile comum(ArquivoIniComum());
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
