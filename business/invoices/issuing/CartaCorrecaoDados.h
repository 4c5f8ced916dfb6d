#pragma once
// The correction letters of a note (NF_CC): numbered from 1 per note, each
// number also the event's sequence; sent and recorded by the issuing module.
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

// The next letter number of a note (1 for its first), read on a
// transaction of its own.
int ProximoNumeroCartaCorrecao(int IDNotaFiscal, db::TIBDatabase* BancoDados = nullptr);

class TDMCartaCorrecao : public TDMCadastro {
public:
    explicit TDMCartaCorrecao(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                              bool ModoInterno = false);

    std::string GetSQLPrincipal() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    // The note new letters belong to.
    void SetNotaFiscal(int IDNotaFiscal) { FNotaFiscal = IDNotaFiscal; }
    int NotaFiscal() const { return FNotaFiscal; }

private:
    int FNotaFiscal = 0;
};

}  // namespace quarv
