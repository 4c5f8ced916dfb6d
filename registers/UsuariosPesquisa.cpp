/*
 * Gives the login dialog its user search. The registered function opens a module over the login's
 * own select, lets the user search, and returns the login of the row found, or an empty text if
 * the search is cancelled or finds nothing.
 */
#include "registers/UsuariosPesquisa.h"

#include "common/AcessoDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/ui/Forms.h"

namespace quarv {

using db::TFieldType;

TDMUsuariosLogin::TDMUsuariosLogin(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : TDMCadastro(AOwner, BancoDados, true) {
    SetName("DMUsuariosLogin");
    // The FU and PE prefixes must match the table aliases in the select that GetSQLPrincipal
    // returns.
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1)->Origin = "FU.CODIGO";
    TabelaPrincipal.FieldByName("CODIGO")->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "MATRICULA", TFieldType::ftString, 15, "Matrícula")->Origin = "FU.MATRICULA";
    AdicionarCampo(TabelaPrincipal, "NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome")->Origin =
        "PE.NOME_RAZAOSOCIAL";
    AdicionarCampo(TabelaPrincipal, "APELIDO_FANTASIA", TFieldType::ftString, 60, "Apelido")->Origin =
        "PE.APELIDO_FANTASIA";
}

// Using the login's select keeps the search to the users the login itself reads.
std::string TDMUsuariosLogin::GetSQLPrincipal() { return TDMAcesso::GetSQLPrincipal(); }

void RegistrarPesquisaUsuariosLogin() {
    RegistrarPesquisaUsuarios([](ui::TCustomForm& dono, db::TIBDatabase* bd) {
        auto* dm = ui::New<TDMUsuariosLogin>(&dono, bd);
        std::string matricula;
        // The login is copied out before the module is freed, and an exception frees the module
        // too before going on.
        try {
            if (dm->Pesquisar() && !dm->TabelaPrincipal.IsEmpty()) {
                dm->TabelaPrincipal.First();
                matricula = dm->TabelaPrincipal.FieldByName("MATRICULA")->AsString();
            }
        } catch (...) {
            ui::Free(dm);
            throw;
        }
        ui::Free(dm);
        return matricula;
    });
}

}  // namespace quarv
