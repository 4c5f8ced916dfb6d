#pragma once
// The branch of the EFD-Contribuições tests: a schema database of its own on
// the test server (an embedded one when no server runs) with the company's
// establishment 0002 and the fixture month entered through the program, made
// once per test program; and the station set up to read it (its database
// user and password, the user's branch list), restored afterwards. Include
// only from *_test.cpp files.
#include <string>

#include "business/declarations/MesFiscalTeste.h"
#include "common/Funcoes.h"
#include "common/UnitCaminhoBD.h"
#include "framework/CadastroTeste.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ScriptedInteraction.h"
#include "schema/Esquema.h"
#include "schema/EsquemaTeste.h"

namespace quarv::teste {

// Its connection string, user and password, and the month entered there.
struct TFilialTeste {
    std::string Caminho, Usuario, Senha;
    TMesFiscal Mes;
};

inline const TFilialTeste& BaseFilial(ui::TScriptedInteraction& dialogos) {
    static db::TIBDatabase bd;
    static const TFilialTeste filial = [&] {
        TFilialTeste f;
        TOpcoesBaseDados o;
        if (BaseNoServidor("filial-efd.fdb", {&bd}, &o)) {
            f.Usuario = o.Usuario;
            f.Senha = o.Senha;
        } else {
            const std::string c = db::test::TempFolder() + "/filial.fdb";
            o.GravacaoForcada = false;
            CriarBaseDados(c, o);
            bd.DatabaseName = c;
            db::test::SetTestParams(bd);
            bd.Open();
            f.Usuario = bd.ParamValue("user_name");
            f.Senha = bd.ParamValue("password");
        }
        f.Caminho = bd.DatabaseName;
        Executar(bd, {"update PARAMETROS set CNPJ = '12.345.678/0002-76', INSCEST = '07.345.678/002-36' where "
                      "EMPRESA = 1"});
        f.Mes = EntrarMesFiscal(bd, dialogos);
        bd.Close();
        return f;
    }();
    return filial;
}

// A connection of the test to the branch's database.
inline void AbrirFilial(const TFilialTeste& f, db::TIBDatabase& bd) {
    bd.DatabaseName = f.Caminho;
    ParametrosConexao(f.Usuario, f.Senha, false).AplicarParametros(bd);
    bd.Open();
}

// The station reads the branch: its database user and password as the
// station's settings hold them, and the branch as the user's one list entry.
class TEstacaoComFilial {
public:
    explicit TEstacaoComFilial(const TFilialTeste& f)
        : estacao(TFormCaminhoBD::Configuracao()), usuario(estacao.GetUsername()), senha(estacao.GetPassword()) {
        estacao.SetUsername(f.Usuario);
        estacao.SetPassword(f.Senha);
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("DBFiliais", "DBCount", 1);
        ini.WriteString("DBFiliais", "CaminhoBD0", f.Caminho);
        ini.UpdateFile();
    }
    ~TEstacaoComFilial() {
        estacao.SetUsername(usuario);
        estacao.SetPassword(senha);
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.EraseSection("DBFiliais");
        ini.UpdateFile();
    }
    TEstacaoComFilial(const TEstacaoComFilial&) = delete;
    TEstacaoComFilial& operator=(const TEstacaoComFilial&) = delete;

private:
    TConfiguracaoCaminhoBDIni& estacao;
    std::string usuario, senha;
};

}  // namespace quarv::teste
