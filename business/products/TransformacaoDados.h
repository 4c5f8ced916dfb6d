#pragma once
// Production runs: raw materials consumed and products made, each a stock
// movement (MOVIMENTO_PRODUTO 13 out, 14 in). A production run (TIPO 0)
// derives its raw materials from the finished products' bills of materials
// and values the products made by them; industrialisation (1) and other
// runs (9) have both lists typed. A run carries percentage cost items copied
// from the default cost table. TDMTabelaCusto is the cost tables' register.
#include <functional>
#include <map>
#include <string>

#include "framework/DadosMCadastro1xN.h"
#include "platform/rtl/Currency.h"

namespace quarv {

// A serial captured for a finished product, stored with the run.
struct TSerieTransformacao {
    std::string Produto, NumeroSerie, Chassi, Motor, Renavam, TipoPintura, Laboratorio, Lote, Fabricacao, Vencimento,
        SerieCano;
    int AnoFabricacao = 0, AnoModelo = 0, Restricao = 0;
    double QtdLote = 0;
    rtl::TDateTime DataFabricacao = 0, DataValidade = 0;
};

// What the "Seriação" dialog of a run is asked: Modo 2 chooses a raw
// material's serial (with the quantity taken while a bill is expanded),
// Modo 1 captures a finished product's new serial.
struct TPedidoSeriacaoTransformacao {
    int Modo = 2;
    std::string Produto, Descricao, Unidade;
    bool InformarQuantidade = false;
    double QtdOriginal = 0, QtdPrevista = 0, FatorUnidade = 1;
    TSerieTransformacao Serie;   // the serial shown first
};
struct TRespostaSeriacaoTransformacao {
    TSerieTransformacao Serie;
    double Quantidade = 0;
    bool FaltaSobra = false;   // the difference is recorded as shortage or surplus
};
// The dialog, answered by the window layer; false when it was given up.
using TDialogoSeriacaoTransformacao =
    std::function<bool(const TPedidoSeriacaoTransformacao&, TRespostaSeriacaoTransformacao&)>;
void RegistrarDialogoSeriacaoTransformacao(TDialogoSeriacaoTransformacao Dialogo);
// The registered dialog (the runs' and the purchase entries' capture of a
// new serial); false, asking nothing, when none is registered.
bool DialogoSeriacao(const TPedidoSeriacaoTransformacao& Pedido, TRespostaSeriacaoTransformacao& Resposta);

class TDMTransformacao : public TDMCadastro {
public:
    explicit TDMTransformacao(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                              bool ModoInterno = false);

    db::TIBDataSet TBEntrada;      // products made, with their movement's columns
    db::TIBDataSet TBSaida;        // raw materials, with their movement's columns
    db::TIBDataSet TBMovEntrada;   // the movements of the products made
    db::TIBDataSet TBMovSaida;     // the movements of the raw materials
    db::TIBDataSet TBCusto;        // cost items

    std::string GetSQLPrincipal() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesGravar(bool& Cancelar) override;
    void AposGravar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // 0 production, 1 industrialisation, 2 other (9 too), 255 anything else.
    uint8_t GetTipo();
    // The unit value of the current raw material by the value source.
    void CustoInsumo();
    // The current finished product's generated raw materials, from its bill
    // of materials (production runs); its unit value from their totals.
    void ExpandirInsumos();
    // The "Seriação" dialog for the current raw material (choosing a serial;
    // while a bill is expanded, also the quantity taken from it) and for the
    // current finished product (capturing its new serial).
    void SeriacaoInsumo();
    void SeriacaoProduto();
    void AntesConfirmar() override;
    // Serials captured in an edit given up are forgotten with it.
    void Desistir(bool Manter = false) override;

    using TSerieNova = TSerieTransformacao;
    // By finished-product item.
    const std::map<int, TSerieNova>& SeriesNovas() const { return FSeriesNovas; }

private:
    void abrirListas();
    void copiarTabelaCusto();
    void campoProduto(db::TIBDataSet& ds, bool insumo);
    void produtoDigitado(db::TIBDataSet& ds, bool insumo);
    void unidadeDigitada(db::TIBDataSet& ds, bool insumo);
    void gravarMovimento(db::TIBDataSet& item, db::TIBDataSet& movimento, int tipo);
    void dataFinalAlterada(db::TField& campo);
    void removerOrfaos();
    void atualizarPrecosCompra();
    // The product's value of the source (0 PCUSTOR, 1 PVISTA, 2 average
    // cost) at the date; current values when Atual.
    rtl::Currency valorBase(const std::string& produto, rtl::TDateTime data, bool atual, int fonte);
    int FUltimoEntrada = 0, FUltimoSaida = 0, FUltimoCusto = 0;
    int FCustoInsumo = 0;
    bool FUsarCustoAtual = true;
    bool FExpandindo = false;
    bool FInterno = false;
    // Noted before a save.
    int FIdGravado = 0;
    bool FProducaoGravada = false, FNovaGravada = false;
    rtl::TDateTime FDataFinalAnterior = 0;
    // While a bill is expanded: what the current input still needs.
    double FNecessario = 0;
    std::map<int, TSerieNova> FSeriesNovas;
};

class TDMTabelaCusto : public TDMCadastro1xN {
public:
    explicit TDMTabelaCusto(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    // Whether the current table is "transformacao.tabela_custo_padrao".
    bool EhPadrao();
    // Writes the current table's code (or 0) as the default at once.
    void SetPadrao(bool Padrao);

private:
    void abrirItens();
    int FUltimoItem = 0;
};

// A run's TIPO as listed: "0 - Produção", "1 - Industrialização", "9 - Outros".
std::string TextoTipoTransformacao(int Tipo);
std::string TextoTipoProducao(int Tipo);

}  // namespace quarv
