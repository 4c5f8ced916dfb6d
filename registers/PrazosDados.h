#pragma once
// The payment-terms register (PRAZOS) with its instalments (ITPRAZO): each
// instalment falls due some months and days after the sale, or on a fixed
// date, and carries its share (TAXA, percent) of the total; the shares add up
// to 100, or are split equally when the term has equal rates.
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"

namespace quarv {

class TDMPrazos : public TDMCadastro1xNQUARV {
public:
    explicit TDMPrazos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);

    bool FMostrarInativos = true;
    int FMaiorParcela = 0;       // highest PARCELA of the open instalments
    double FTaxaAnterior = 0;    // TAXA of the current instalment before its edit

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;

    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }
    // AJUSTE_DIA_UTIL 1 -> 1, -1 -> 2, anything else -> 0.
    int AjusteDiaUtil();
    int Arredondar();
    // First character of TIPOVENDA: 'V' -> 0, 'C' -> 2, anything else -> 1.
    int TipoVenda();
    bool EhTaxasIguais();
    bool EhDataEspecifica();
    // Instalments numbered below DaParcela keep their TAXA; the others share
    // what is left of 100 equally (each posted).
    void DistribuirTaxas(int DaParcela);
    // QTPARC := the number of instalments.
    void AtualizarQtdParcelas();

    // The refusal of instalment lines not numbered 1 to n (empty: numbered so).
    std::string RecusaNumeracaoParcelas();

    // Read-only instalment fields by IGUAIS and DATAESP.
    void AplicarRegrasCampos();

private:
    void abrirParcelas();
    int quantidadeParcelas();
    bool termoEmEdicao() const;
    void somarAmortizacao(double delta);
};

}  // namespace quarv
