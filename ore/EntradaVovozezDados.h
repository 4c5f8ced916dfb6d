#pragma once
// An ore lot (ENTRADA) and its billing: the valuation that turns weights and
// analysis into the amount due to the member (LME price, dollar rate, LME
// percentage by tin grade, iron and impurity penalties, retention), and the
// purchase, item, instalment and payable it becomes in the business-
// management database, with their audit rows; the reversal that removes them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ore/LacreDados.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TField;
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
}  // namespace db

namespace quarv::vovozez {

// SITUACAO of a lot.
enum TSituacaoLote { slPesado = 0, slAnalisado = 1, slFaturado = 2, slReservado = 3, slEmbarcado = 4, slEstornado = 5 };
// The text grids show for a situation (empty outside 0..5).
std::string TextoSituacao(int situacao);

inline constexpr const char* MsgLoteNaoAnalisado = "Alteração não permitida: lote ainda não foi analisado";
inline constexpr const char* MsgSituacaoInvalida = "Situação inválida";
// The text the data layer gives a change that reached no row.
inline constexpr const char* MsgLoteAlteradoOutraEstacao =
    "O registro não foi alterado: ele foi excluído ou modificado por outro usuário";
inline constexpr const char* MsgEntradaNaoEncontrada = "Entrada não encontrada";
inline constexpr const char* MsgDataFaturamento = "'Data de Faturamento' não pode ser inferior a 'Data'";
inline constexpr const char* MsgEstornoNotaFiscal = "Impossível estornar entrada. Há nota fiscal ativa ou pendente.";
inline constexpr const char* MsgEstornoPagamentos = "Impossível estornar entrada. Há pagamentos efetuados.";
inline constexpr const char* MsgErroGeracao = "Erro na geração da entrada.\r\rMensagem: ";
inline constexpr const char* MsgErroExclusao = "Erro na exclusão da entrada.\r\rMensagem: ";
// A lot a saved shipment holds is not reversed.
inline std::string MsgLoteEmbarcado(int lote, int embarque) {
    return "O lote " + std::to_string(lote) + " está no embarque nº " + std::to_string(embarque) +
           ": retire-o do embarque antes de estorná-lo ou excluí-lo.";
}
inline constexpr const char* MsgParcelasAdicionais =
    "ATENÇÃO!\r\n\r\nHá parcelas adicionais para o lançamento desta entrada. Elas serão excluídas e se houver "
    "pagamentos já efetuados, estes serão estornados\r\n\r\nDeseja continuar?";
inline constexpr const char* MsgInterrompido = "Processo interrompido pelo usuário";
inline constexpr const char* MsgAtualizarCotacoes = "Deseja atualizar o valor do LME e Dólar para o dia informado?";

// The row of ENTRADA the valuation and billing read and write.
struct TLote {
    int ID = 0;
    int NumeroLote = 0;
    int Situacao = 0;
    rtl::TDateTime Data = 0;
    rtl::TDateTime DataFaturamento = 0;   // 0: none
    rtl::TDateTime DataAnalise = 0;       // 0: none
    int Cooperado = 0;
    std::string NomeCooperado;
    int Destinatario = 0;
    std::string NomeDestinatario;
    std::string Produto;
    std::string ProcessoDNPM;
    int CondicaoPagamento = 1;
    double ValorLME = 0, ValorDolar = 0;
    double PercLMEBase = 0, PercLMEMulta = 0, PercLMETaxa = 0, PercLME = 0;
    double TeorFerro = 0, PercPenalFerro = 0;
    double Teor[7] = {}, DescTeor[7] = {}, PenalTeor[7] = {};
    rtl::Currency ValorPenalPorcTeor[7] = {}, ValorPenalTeor[7] = {};
    int Calcular = 1;
    double PesoUmido = 0, PercUmidade = 0, PesoSeco = 0, TeorEstanho = 0, EstanhoContido = 0;
    rtl::Currency ValorKgSeco, ValorLote;
    double PercRetencao = 0;
    rtl::Currency ValorRetencao, ValorAReceber, ValorTaxa;
    int NumPedido = 0;   // 0: none (null)
    int NumeroEmbarque = 0;

    // The sum of the seven impurity penalties.
    rtl::Currency ValorPenalTotal() const;
};

// A row of TABELA_LME.
struct TLinhaLME {
    double SnContido = 0, LMEPrazo = 0, LMEVista = 0;
};

// Rounding to cents with halves away from zero, in binary floating point.
double Arredondar2(double v);

// The percentage of the LME for the grade and condition: the row with the
// greatest threshold not above the grade (rows in ascending order), its cash
// (0) or term (1) column; 100 when none or when that percentage is not
// positive.
double PercLMEBase(const std::vector<TLinhaLME>& tabela, double teorEstanho, int condicao);

// The valuation of the record (nothing while Calcular is 0).
void CalcularValores(TLote& lote);

// What the start of a billing reads: quotations of the billing date, the
// parameters, the LME table and the retention of the program's product.
struct TDadosFaturamento {
    rtl::TDateTime DataServidor = 0;
    double CotacaoLME = 0, CotacaoDolar = 0;
    bool ProcessoDNPMAutomatico = false;
    std::string ProcessoDNPMProduto;
    double TeorFerroPenalidade = 0, TaxaLME = 0, PercRetencao = 0;
    double DescTeor[7] = {};
    rtl::Currency ValorPenalPorcTeor[7] = {};
    std::vector<TLinhaLME> TabelaLME;
};

// A lot in situation 1 opened for billing becomes 2 with the billing date,
// quotations, parameters and its valuation; any other lot is left as it is.
void IniciarFaturamento(TLote& lote, const TDadosFaturamento& dados);

// ---- On the databases ---------------------------------------------------------------

// Reads the lot (with its shipment number) when its situation is within the
// bounds; false otherwise, the record left as it was.
bool LerEntrada(db::TIBDatabase& bd, int id, TLote& lote, int situacaoMinima, int situacaoMaxima);
// One change-log row of a lot (table "ENTRADA_VOVOZEZ") on the business
// database, committed.
void GravarLogEntrada(db::TIBDatabase& quarv, int id, char tipo, int usuario);
// The same for another register's table ("EMBARQUE_VOVOZEZ").
void GravarLogEntradaTabela(db::TIBDatabase& quarv, const std::string& tabela, int id, char tipo, int usuario);

// The billing data module: the register of the analysed and later lots of
// the own database (its change log on the business one), and the purchase
// each becomes in the business-management database. Each purchase run
// (GerarCompra, EstornarCompra) is one transaction there; the lot and its
// purchase number are written in transactions of their own on the own
// database. Lote is the record as the valuation and the purchase read it:
// read from the register's fields, its computed values written back.
class TDMEntradaVovozez : public TDMLacre {
public:
    explicit TDMEntradaVovozez(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                               bool ModoInterno = false);
    // The purchase side alone, on the given databases (no register use).
    TDMEntradaVovozez(db::TIBDatabase& dados, db::TIBDatabase& quarv);
    ~TDMEntradaVovozez() override;

    TLote Lote;
    // The user the audit rows name.
    int CodigoUsuario = 0;
    int CodigoSupervisor = 0;
    // Asked before the extra instalments of a purchase are deleted (the
    // confirmation box by default).
    std::function<bool()> ConfirmarExclusaoParcelas;
    // Asked when the billing date changes on a lot with quotations (the
    // confirmation box by default, No preselected).
    std::function<bool()> ConfirmarAtualizarCotacoes;
    // A failure to write a purchase number is only logged; tests make it fail.
    std::function<void()> AntesAtualizarNumPedido;

    // ---- The register ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "ENTRADA_VOVOZEZ"; }
    void DataModuleCreate() override;
    // The lot read again; one not analysed is refused.
    void ConferirAlteracao() override;
    // Starts the edit (lock, then the billing of an analysed lot prepared).
    void Alterar() override;
    // The checks of a save, the per-product process remembered, and the
    // reversal of a lot saved as "Estornado" (before the lot is written).
    void AntesGravar(bool& Cancelar) override;
    // The lock released, then the lot's purchase written (its failure shown;
    // the lot stays saved), the record read again.
    void AposGravar() override;
    // The reversal: purchase and payables removed, the lot back to analysed.
    bool Excluir() override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    // The lot (situation above 0) shown; false when there is none.
    bool Abrir(int id);
    void Refresh();
    // The failure of the last save's purchase (empty: written).
    const std::string& FalhaCompra() const { return falhaCompra_; }

    void SetDataFaturamento(rtl::TDateTime data);
    void SetCondicaoPagamento(int condicao);
    // The valuation of the record's fields (while editing).
    void CalcularValores();
    void AtualizarPercLMEBase();
    double CotacaoLME(rtl::TDateTime data);
    double CotacaoDolar(rtl::TDateTime data);
    // A column of the product (only the columns the billing reads: CEFEM,
    // NCM, CEST, DESCRICAO, UNIDADE).
    std::string ValorCampoProdutoTexto(const std::string& coluna, const std::string& produto);
    double ValorCampoProdutoNumero(const std::string& coluna, const std::string& produto);
    TDadosFaturamento LerDadosFaturamento(rtl::TDateTime dataServidor);

    // ---- The purchase, on Lote ----
    void GerarCompra();
    void EstornarCompra();
    void LancarContasPagar(db::TIBTransaction& tr, int numPedido);
    void ExcluirContasPagar(db::TIBTransaction& tr, int numPedido);
    bool LancarComprasContasPagar();
    int NumPedidoEntrada(int id);
    void AtualizarNumPedido(int id, int numPedido);
    void GravarLogQuarv(db::TIBTransaction& tr, const std::string& tabela, const std::string& chave, char tipo);
    std::string NomeFornecedor(int codigo);
    // The lot's template ("EntradaVovozez", "DemonstrativoLacres") with the
    // parameter "ID", previewed at the page's width; nothing without a lot.
    void ImprimirDemonstrativo(const std::string& relatorio);

private:
    // Lote from the fields, and its values back into them.
    void lerRegistro();
    void escreverRegistro();
    void campoAlterado(db::TField& campo);
    // The statement of the text on the connection, prepared once.
    db::TIBSQL& Instrucao(db::TIBDatabase& bd, db::TIBTransaction& tr, const char* sql);
    db::TIBTransaction& trQuarvUpd();
    db::TIBTransaction& trDados();
    std::string lerConfiguracaoQuarv(db::TIBTransaction& tr, const std::string& chave, const std::string& padrao);
    std::string produtoTexto(db::TIBTransaction& tr, const char* sql, const std::string& produto);
    bool lancarContasPagar(db::TIBTransaction& tr);
    std::string nomeFornecedor(db::TIBTransaction& tr, int codigo);
    void antesGravar();
    int compraDoLote(db::TIBTransaction& tr, int id);
    db::TIBDatabase* dadosProprios_ = nullptr;   // given for the purchase side alone
    db::TIBDatabase* quarvProprio_ = nullptr;
    db::TIBDatabase& dados();
    db::TIBDatabase& quarv();
    bool escrevendo_ = false;
    bool calculando_ = false;
    std::string falhaCompra_;
    std::string terminal_;
    std::unique_ptr<db::TIBTransaction> trQuarvUpd_, trDados_;
    std::map<std::pair<const db::TIBDatabase*, std::string>, std::unique_ptr<db::TIBSQL>> instrucoes_;
};

}  // namespace quarv::vovozez
