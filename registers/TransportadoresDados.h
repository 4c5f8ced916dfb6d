#pragma once
// Carriers (a person with a TRANSPORTADORES row) with their vehicles and
// drivers, for the screens that name the carrier of a transport; the user
// ticks the vehicles, and the drivers when asked, that take part. The ticks
// live in memory only: nothing is written here.
#include "framework/DadosMCadastro1xNQUARV.h"

namespace quarv {

class TDMTransportadores : public TDMCadastro1xNQUARV {
public:
    explicit TDMTransportadores(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                bool ModoInterno = false);

    db::TIBDataSet dstMotoristas;
    bool FMostrarInativos = true;

    std::string GetSQLPrincipal() override;
    void AoAlterarBancoDados() override;
    // Only the carrier: the ticks of vehicles and drivers are never saved.
    void GetDataSets(TADataSets& DataSets) override { DataSets = {&TabelaPrincipal}; }
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }

    void MarcarTodos(db::TDataSet& DataSet);
    void DesmarcarTodos(db::TDataSet& DataSet);
    // True when the user may go on with the ticked rows: without asking when
    // there is at most one vehicle and (drivers not wanted or fewer than two
    // drivers); otherwise when the dialog closes with "&Ok".
    bool SelecionarVeiculoMotorista(int A, int B, int C, int D, bool ComMotoristas);

    // Marks every row of both sets ticked (as read).
    void AbrirVeiculosMotoristas();
};

// The text shown for the road-modal codes of the vehicle fields: value, "-"
// and the name; the value alone when unknown; nothing when empty.
std::string TextoCodigoVeiculo(const std::string& Campo, const db::TField& Valor);

}  // namespace quarv
