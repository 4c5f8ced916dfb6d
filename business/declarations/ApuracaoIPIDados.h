#pragma once
// The monthly IPI assessment ("Apuração do IPI"): the month's values
// consolidated by CFOP and IPI CST (rebuilt from the purchases and the issued
// notes by RecalcularApuracao), the manual adjustments and the balance. The
// SPED Fiscal file copies it into E500 to E530.
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Currency.h"

namespace quarv {

class TDMApuracaoIPI : public TDMCadastro1xNQUARV {
public:
    explicit TDMApuracaoIPI(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);

    db::TIBDataSet dstAjustes;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "APURACAO_IPI"; }
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AposGravar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;

    void CalcularSaldoFinal();
    // The adjustment codes as a pick list ("code - description").
    rtl::TStringList ListarAjustesIPI();
    // The consolidation rebuilt from the month's purchases and issued notes
    // (the adjustments stay); only while the record is being edited.
    void RecalcularApuracao();

private:
    bool emEdicao();
    void somarConsolidacao(int CFOP, rtl::Currency Valor, int Sinal);
    void somarAjuste(int Tipo, rtl::Currency Valor, int Sinal);
    std::string FMesAnoGravado, FMesAnoAtual;
    int FCFOP = 0, FTipoAjuste = 0, FUltimoAjuste = 0;
    rtl::Currency FValorIPI, FValorAjuste;
    bool FPadroes = false;
};

}  // namespace quarv
