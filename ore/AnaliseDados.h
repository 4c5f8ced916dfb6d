#pragma once
// The laboratory analysis of a lot: moisture, tin, iron and impurity grades,
// the dry weight and contained tin computed from them; saving moves the lot
// to "Analisado", "Excluir" back to "Pesado" with the results zeroed.
#include <string>

#include "ore/EntradaVovozezDados.h"
#include "ore/LacreDados.h"

namespace quarv::vovozez {

inline constexpr const char* MsgLoteFaturado = "Alteração não permitida: lote já faturado";
inline constexpr const char* MsgDataAnalise = "'Data de análise' não pode ser inferior a 'Data'";

// Dry weight and contained tin (nothing while Calcular is 0).
void CalcularAnalise(TLote& lote);

// The register of the weighed (0) and analysed (1) lots of ENTRADA.
class TDMAnalise : public TDMLacre {
public:
    explicit TDMAnalise(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "ENTRADA_VOVOZEZ"; }
    void DataModuleCreate() override;
    // The row read again; a lot billed meanwhile is refused.
    void ConferirAlteracao() override;
    // Refuses a lot billed meanwhile; the lot goes back to weighed.
    bool Excluir() override;
    // Refuses a lot billed since the edit began.
    void PostarDataSets() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    // Dry weight and contained tin of the record (nothing while CALCULAR is 0).
    void Calcular();

private:
    bool calculando_ = false;
};

}  // namespace quarv::vovozez
