#pragma once
// The suppliers register (FORNECEDORES with the person), used by purchases,
// returns and products to choose and create suppliers. Saved with its
// address and the address link.
#include "registers/PessoasDados.h"

namespace quarv {

class TDMFornecedores : public TDMPessoas {
public:
    explicit TDMFornecedores(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                             bool ModoInterno = false);

    db::TIBDataSet dstFornecedores;
    bool FMostrarInativos = false;

    std::string GetSQLPrincipal() override;
    void GetDataSets(TADataSets& DataSets) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterEdit(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }
    // The IE against the main address's state: "Inscrição Estadual inválida
    // para o estado %s" raised, or shown as a warning (the value stays).
    void ValidarIE(bool Levantar);
};

}  // namespace quarv
