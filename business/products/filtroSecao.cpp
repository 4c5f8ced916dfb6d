#include "business/products/filtroSecao.h"

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/DadosMCadastro.h"

namespace quarv {

namespace {
// The sections as the filter looks them up (the sections register's own
// screen is not part of this build).
class TDMSecoesFiltro : public TDMCadastro {
public:
    explicit TDMSecoesFiltro(ui::TComponent* AOwner = nullptr, bool ModoInterno = true, bool Reservado = false)
        : TDMCadastro(AOwner, ModoInterno, Reservado) {
        SetName("DMSecoesFiltro");
        AdicionarCampo(TabelaPrincipal, "CODIGO", db::TFieldType::ftInteger, 0, "Código", 1)->DisplayFormat = "00000";
        AdicionarCampo(TabelaPrincipal, "DESCRICAO", db::TFieldType::ftString, 40, "Descrição");
    }
    std::string GetSQLPrincipal() override { return "select CODIGO, DESCRICAO from SECOES"; }
};
}  // namespace

TframeFiltroSecao::TframeFiltroSecao(ui::TComponent* AOwner) : TFrameFiltroCodigo(AOwner) {
    FDMSecoes = ui::New<TDMSecoesFiltro>(nullptr, true);
    if (db::TIBDatabase* bd = GetBancoDados()) FDMSecoes->SetBancoDados(bd);
    Inicializar("Seção", FDMSecoes, "CODIGO", "DESCRICAO", "00000");
}

TframeFiltroSecao::~TframeFiltroSecao() { ui::Free(FDMSecoes); }

}  // namespace quarv
