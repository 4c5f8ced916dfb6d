#pragma once
// The user groups: a group is one character (A to Z, 0 to 9) carrying
// operation flags and limits, the outgoing-document types, the accounts and
// the main-menu items its members may use. TDMGrupos is their register: the
// group, its members (FUNCIONARIO_GRUPO) and its accounts (CONTA_GRUPO,
// whose rows are never deleted: a removed account keeps its row with
// NIVEL 0).
#include <optional>
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// The letters a group code may be, in the pickers' order.
inline constexpr const char* LetrasGrupos = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// The outgoing-document types a group may issue, in their order.
inline constexpr const char* TiposSaida = "VOSCPM";
// The cash desk's account code.
inline constexpr int ContaCaixa = 99999;

// A permission column of GRUPOS and its label in the group window; Nivel:
// a level 0 to 2 rather than a flag, whose levels the hint tells.
struct TPermissaoGrupo {
    const char* Coluna;
    const char* Rotulo;
    bool Nivel;
    const char* Dica = "";
};
const std::vector<TPermissaoGrupo>& PermissoesGrupo();

// Every GRUPOS.CODIGO joined, in the order the server returns them.
std::string ListaGrupos(db::TIBDatabase* bd = nullptr);
// The group's description; empty when there is no such group.
std::string DescricaoGrupo(char letra, db::TIBDatabase* bd = nullptr);

class TDMFuncionarios;

class TDMGrupos : public TDMCadastro1xNQUARV {
public:
    explicit TDMGrupos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);

    // The group's accounts (NIVEL above 0), posted and applied with the group.
    db::TIBDataSet dstContaGrupo;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "GRUPOS"; }
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;

    // The employees look-up (owned): F5 in the members grid, and a typed
    // name finds the member.
    TDMFuncionarios* FDMFuncionarios = nullptr;
    void PesquisarFuncionario();

    // The group's letters of TIPO_SAIDA_HABILITADO in their order.
    std::string TiposSaidaHabilitados();
    // Writes the letters (kept in the order V, O, S, C, P, M).
    void SetTiposSaidaHabilitados(const std::string& letras);

private:
    void abrirDetalhes();
    bool FEscrevendoNome = false;
    void validarMembro(db::TField& campo);
    void validarConta(db::TField& campo);
    void validarCodigo(db::TField& campo);
    std::optional<std::vector<std::string>> linhaDoCodigo(const std::string& sql, int codigo);
};

}  // namespace quarv
