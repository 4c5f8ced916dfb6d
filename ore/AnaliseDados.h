#pragma once
// The laboratory analysis of a lot: moisture, tin, iron and impurity grades,
// the dry weight and contained tin computed from them; saving moves the lot
// to "Analisado", "Excluir" back to "Pesado" with the results zeroed.
#include <string>

#include "ore/EntradaVovozezDados.h"

namespace db {
class TIBDatabase;
}

namespace quarv::vovozez {

inline constexpr const char* MsgLoteFaturado = "Alteração não permitida: lote já faturado";
inline constexpr const char* MsgDataAnalise = "'Data de análise' não pode ser inferior a 'Data'";

// Dry weight and contained tin (nothing while Calcular is 0).
void CalcularAnalise(TLote& lote);

class TDMAnalise {
public:
    explicit TDMAnalise(db::TIBDatabase* dados = nullptr, db::TIBDatabase* quarv = nullptr);
    ~TDMAnalise();
    TLote Lote;
    int CodigoUsuario = 0;
    bool EmEdicao() const { return emEdicao_; }
    // A weighed or analysed lot; false for any other.
    bool Abrir(int id);
    // Refuses a billed lot; takes the edit lock; a weighed lot starts its
    // analysis today (server date) with the grades at 0.
    void Alterar();
    void SetDataAnalise(rtl::TDateTime data);
    void Gravar();
    void Desistir();
    // Back to "Pesado", results zeroed (the analysis date kept).
    void Excluir();

private:
    db::TIBDatabase& dados_;
    db::TIBDatabase& quarv_;
    bool emEdicao_ = false;
};

}  // namespace quarv::vovozez
