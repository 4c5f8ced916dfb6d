#pragma once
// The cooperative members register: a member is at once a member
// (COOPERADOS), a client (CLIENTES, with its class) and a supplier
// (FORNECEDORES). Saved with its address and the address link.
#include "registers/PessoasDados.h"

namespace quarv {

class TDMClassesCliente;

class TDMCooperados : public TDMPessoas {
public:
    explicit TDMCooperados(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                           bool ModoInterno = false);

    db::TIBDataSet dstCooperados;
    db::TIBDataSet dstClientes;
    db::TIBDataSet dstFornecedores;
    TDMClassesCliente* FDMClasses = nullptr;   // owned
    std::string FDescricaoClasse;

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterEdit(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    // Another member with the same CPF/CNPJ.
    bool CPFJaCadastrado();
};

}  // namespace quarv
